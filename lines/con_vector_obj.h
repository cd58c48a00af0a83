#pragma once
// The connector base: a shape with two ends, each of which can be glued to a connection point of
// another shape. It holds the two end points and their glue records, keeps its frame (centre,
// length, angle) derived from the ends, follows glued shapes, and drags its ends and its body with
// the mouse, gluing and ungluing on both sides. Lines and connectors derive from it.

#include "shapes/base_obj.h"
#include "shapes/extend_obj.h"
#include "shapes/pack_obj_connector.h"

#include <functional>

// Union of two integer rectangles given as x, y, width, height; TRUE when the result is at least
// 1 x 1. The rectangle is written in either case; empty inputs take part like any other.
BOOL UnionBounds(int* out, const int* a, const int* b);

// End numbers of a connector.
enum : int { END_START = 1, END_END = 2 };

class CConVectorObj : public CBaseObj, public IGroupConnector {
    DECLARE_SERIAL(CConVectorObj)

public:
    CConVectorObj();
    CConVectorObj(CPoint p1, CPoint p2);
    ~CConVectorObj() override;

    // Overrides, in the order of the root interface.
    void Serialize(CArchive& ar) override;
    int GetTrackPoints(Gdiplus::PointF* p1, Gdiplus::PointF* p2, Gdiplus::PointF* p3) override;
    BOOL TrackMove(int x, int y) override;
    void Offset(int dx, int dy) override;
    void SnapDrag(int x, int y) override;
    void MoveBy(Gdiplus::PointF d) override;
    void ScaleAt(float angle, float gw, float gh, float dw, float dh, float ox, float oy) override;
    void RotateAt(float angle, float cx, float cy) override;
    void RotateGeometry(float angle, Gdiplus::PointF c) override;
    void ClearConnections() override;
    void Connect(int index, int end, CBaseObj* target) override;
    int HitFreeEnd(Gdiplus::PointF* pt) override;
    void ClearConnection(int end) override;
    void Disconnect(int end) override;
    void CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document) override;
    void UpdateBounds() override;
    void BeginTrack(UINT flags, int x, int y) override;
    void TrackHandle(int hit, int x, int y) override;
    void EndTrack(UINT flags, int x, int y) override;
    void TrackMouse(UINT flags, int x, int y) override;
    void ScaleWithLabels(float angle, float gw, float gh, float dw, float dh, float ox, float oy) override;
    void MoveConnectedEnd(int end, Gdiplus::PointF p) override;
    void SetAnchorRatios(float x, float y, float w, float h) override;
    void GetFrameRatios(FrameRatios* out) const override;
    void PutFrameRatios(const FrameRatios& ratios) override;
    void RotateBy(float angle) override;
    // A drag cancelled: a dragged end goes back where it was and glues again.
    void ResetTrack() override;

    // The connector operations.
    void ScaleEnds(float angle, float w, float h, float dw, float dh, float cx, float cy) override;
    virtual void GlueEndsAfterTrack();
    void UpdateEndStyle(int end) override;
    virtual void SetStartPoint(Gdiplus::PointF p);
    virtual void SetEndPoint(Gdiplus::PointF p);
    virtual void MoveStartTo(Gdiplus::PointF p);
    virtual void MoveEndTo(Gdiplus::PointF p);
    virtual void PlaceEndInFrame(float angle, float w, float h, float x0, float y0, int end);
    virtual void PlaceEndRotated(float angle, float cx, float cy, int end);
    virtual void OffsetEnd(float dx, float dy, int end);

    // What groups ask of a member connector.
    ConnectionRecord* GetEndRecord(int end) override;
    void PlaceEndInFrame(float angle, float w, float h, Gdiplus::PointF c, int end) override
    {
        PlaceEndInFrame(angle, w, h, c.X, c.Y, end);
    }
    void PlaceEndRotated(float angle, Gdiplus::PointF c, int end) override { PlaceEndRotated(angle, c.X, c.Y, end); }
    void OffsetEnd(Gdiplus::PointF d, int end) override { OffsetEnd(d.X, d.Y, end); }
    void UpdateRouteScales(float, float, Gdiplus::PointF) override {}

    // The end point of end 1 or 2; null for other end numbers.
    CCtrlPt* GetEndPoint(int end);
    Gdiplus::PointF GetStartPos() const { return StartPt.GetPos(); }
    Gdiplus::PointF GetEndPos() const { return EndPt.GetPos(); }
    bool IsEndGlued(int end)
    {
        const ConnectionRecord* r = GetEndRecord(end);
        return r && r->Index >= 0;
    }

    // The start end (end 1) and the end end (end 2).
    CCtrlPt StartPt;
    CCtrlPt EndPt;
    // Their glue records: Index, Port, ObjID, PackCode.
    ConnectionRecord StartRec{-1, -1, 0, 0};
    ConnectionRecord EndRec{-1, 0, 0, 0};

protected:
    // What an end drag changed, so that a cancelled drag (ResetTrack) puts it back: the end it
    // moved (0 for none) and where that end was, and the glue it let go of (its end, 0 for none,
    // and its record). A finished drag forgets them (ForgetDragEnds).
    int DragMovedEnd = 0;
    Gdiplus::PointF DragEndFrom;
    int DragUngluedEnd = 0;
    ConnectionRecord DragUnglued{-1, -1, 0, 0};
    // Takes the glue of end off its point for a drag, keeping it for ResetTrack.
    void UnglueForDrag(int end);
    void ForgetDragEnds();
    // Group scaling of both ends: the ends re-placed from their scales in the frame, turned by
    // angle about its origin, and the frame derived from them. With storeEnds the turned positions
    // become the ends; with growHeight the second angle follows and the thickness grows.
    void ScaleEndsInFrame(float angle, float gw, float gh, float dw, float dh, float ox, float oy, bool storeEnds,
                          bool growHeight);
    // One mouse step of a body drag (hit 1000 at the first step, 1005 after it): the drag delta
    // follows the mouse, snapped; only the frame and the covered area move, the geometry moves at
    // the release. firstArea gives the area the drag covers, asked at the first step.
    void TrackBodyDrag(int hit, int x, int y, const std::function<Gdiplus::RectF()>& firstArea);
    // Appends a new handle for each "CtrlPt" child of the next child element called element (up
    // to its Count attribute when counted is set). The children are counted first, then read.
    static void ReadXmlHandles(CXmlNavigator& nav, const char* element, CTypedPtrList<CObList, CCtrlPt*>& handles,
                               bool counted);
    // The green dashed outline of a connector being edited: alone while only the frame shows or the
    // connection-point tool is on, else under the handles of a selected connector. TRUE when the
    // caller draws the handles next.
    BOOL DrawEditOutline(CDC* ctx, Gdiplus::GraphicsPath* outline);
    // The outline of the anchor (magenta, black dashes along it) or of a member (thin magenta)
    // of a multiple selection; nothing otherwise.
    void DrawSelectionOutline(CDC* ctx, Gdiplus::GraphicsPath* outline);
    // Empties the view's highlighted points.
    void ClearHighlights();

private:
    void InitConnector();
};
