#pragma once
// The smart connector: an orthogonal polyline whose two ends glue to connection points of other
// shapes and whose route is re-made whenever an end or a glued shape moves. The route (TempPT)
// is the list of its corner points from start to end; the saved route (TempPT2) is the route as of
// the last rebuild; the route handles (ConnectPoint) are derived from it: the ends and corners at
// even indices, a segment handle at the middle of every segment at the odd ones.

#include "lines/con_vector_obj.h"

#include <vector>

class CConnectLine : public CConVectorObj {
    DECLARE_SERIAL(CConnectLine)

public:
    CConnectLine();
    // The connector tool's form: the press point as both points, drawing until the release.
    CConnectLine(CPoint p1, CPoint p2);
    ~CConnectLine() override;

    // Overrides, in the order of the root interface.
    void Serialize(CArchive& ar) override;
    void HashOwnedState(vistrel::StateHasher& hasher) const override;
    int GetTrackPoints(Gdiplus::PointF* p1, Gdiplus::PointF* p2, Gdiplus::PointF* p3) override;
    void MoveBy(Gdiplus::PointF d) override;
    void ScaleAt(float angle, float gw, float gh, float dw, float dh, float ox, float oy) override;
    void RotateGeometry(float angle, Gdiplus::PointF c) override;
    int HitFreeEnd(Gdiplus::PointF* pt) override;
    CBaseObj* Clone(IKanvoDoc* document) override;
    void CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document) override;
    void UpdateBounds() override;
    CRect GetStrokeBounds(CRect* out) override;
    Gdiplus::RectF GetBounds(Gdiplus::RectF* out, BOOL store) override;
    // Labels first, then near the route's segments only: the corner a filled outline would close
    // between two segments is empty page, and the frame's size, which the route does not keep in
    // step, does not make it one.
    BOOL HitTest(int x, int y) override;
    int HitTestHandle(int x, int y) override;
    ViewCursor GetHandleCursor(int hit, UINT flags) override;
    void TrackHandle(int hit, int x, int y) override;
    void EndTrack(UINT flags, int x, int y) override;
    void TrackMouse(UINT flags, int x, int y) override;
    void DrawCtrlPts(CDC* ctx) override;
    void Draw(CDC* ctx) override;
    void DrawBody(CDC* ctx) override;
    void DrawDragOutline(CDC* ctx, float dx, float dy) override;
    void DrawSelectMarks(CDC* ctx) override;
    void MoveAdjustHandle(int hit, int x, int y) override;
    void BuildPath() override;
    void WriteXml(CXmlNavigator& nav) override;
    void ReadXml(CXmlNavigator& nav, const char* name) override;
    void ScaleWithLabels(float angle, float gw, float gh, float dw, float dh, float ox, float oy) override;
    void MoveCenterTo(Gdiplus::PointF p) override;
    void MoveConnectedEnd(int end, Gdiplus::PointF p) override;
    void RotateBy(float angle) override;
    // A drag cancelled: the route goes back to the saved route, which the drag started from.
    void ResetTrack() override;

    // The connector operations it overrides.
    void ScaleEnds(float angle, float w, float h, float dw, float dh, float cx, float cy) override;
    void GlueEndsAfterTrack() override;
    void UpdateEndStyle(int end) override;
    void SetStartPoint(Gdiplus::PointF p) override;
    void SetEndPoint(Gdiplus::PointF p) override;
    void UpdateRouteScales(float w, float h, Gdiplus::PointF c) override;
    void GetFrameRatios(FrameRatios* out) const override;
    void PutFrameRatios(const FrameRatios& ratios) override;

    // Routing.
    // A straight or elbow route from (x0, y0) to (x1, y1); empty when both lie within 10 on both axes.
    void ProvisionalRoute(float x0, float y0, float x1, float y1, BOOL glued);
    // Removes segments shorter than tol, keeping every segment on its axis and glued ends in place;
    // whatever tol, no segment of zero length stays.
    void SimplifyRoute(float tol);
    // SimplifyRoute, then handles, ends, path and saved route renewed from the route.
    void RebuildRoute(float tol);
    // TRUE: the saved route := the route; FALSE: the route := the saved route.
    void SaveRoute(BOOL save);
    // The route := the positions of the ends and corner handles.
    void RouteFromHandles();
    // Re-makes the route for route handle k dragged to pt.
    void DragSegment(int k, Gdiplus::PointF pt);
    // The route being made, dashed, while a handle or an end is dragged.
    void DrawRoutePreview(CDC* ctx);
    void DeleteRouteHandles();
    // Whether the handles and the saved route have the layout the route gives them.
    bool RouteHandlesFitRoute() const;

    // Route handles, owned; 2n - 1 of them for a route of n >= 2 points.
    CTypedPtrList<CObList, CCtrlPt*> ConnectPoint;
    // The route and the saved route.
    std::vector<Gdiplus::PointF> TempPT;
    std::vector<Gdiplus::PointF> TempPT2;
    BOOL bSpecial = FALSE;
    BOOL bDrawing = FALSE;

private:
    void InitConnectLine();
    CCtrlPt* RouteHandle(int index) const;
    // Renews handles, path and saved route from the route as it stands, without removing jogs
    // (only segments of zero length go).
    void RenewFromRoute() { RebuildRoute(0.0f); }
    // The parts of SimplifyRoute: points on the spot of the one before them removed (with a
    // corner the route then runs straight through), and the jogs shorter than tol.
    void DropZeroLengthSegments();
    void RemoveShortJogs(float tol);
    // Bounds, shadow anchor and repaint area after the route changed.
    void RefreshArea();
    // Finishes or discards a new connector at the release; true when it was deleted.
    bool FinishDrawing();
    // Glues end e at q when a connection point lies within reach; true when one was found.
    bool GlueEndAt(int end, Gdiplus::PointF* q);
    // Set when a body drop put an end onto a connection point.
    bool EndSetOnDrop = false;
};
