#pragma once
// The curve line: a smooth curve from the start through clicked points to the end. While it is
// drawn it shows the cardinal spline through those points; when it is finished the spline becomes
// a chain of Bezier segments, kept as path data in the curve's own frame, and every point of it
// between the ends is a handle with scales of the frame. The curve tool draws it; documents read
// it from archives and from the XML element of type "Curve".

#include "lines/line.h"

class CCurveLine : public CLine {
    DECLARE_SERIAL(CCurveLine)

public:
    CCurveLine();
    CCurveLine(CPoint p1, CPoint p2);
    ~CCurveLine() override;

    // Overrides, in the order of the root interface.
    void Serialize(CArchive& ar) override;
    void HashOwnedState(vistrel::StateHasher& hasher) const override;
    void MoveBy(Gdiplus::PointF d) override;
    void SetSize(float w, float h, float cx, float cy) override;
    void RotateGeometry(float angle, Gdiplus::PointF c) override;
    CBaseObj* Clone(IKanvoDoc* document) override;
    void CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document) override;
    BOOL HitTest(int x, int y) override;
    int HitTestHandle(int x, int y) override;
    void ShowContextMenu(UINT flags, int x, int y) override;
    void EndTrack(UINT flags, int x, int y) override;
    void OnDoubleClick(UINT flags, int x, int y) override;
    void DrawCtrlPts(CDC* ctx) override;
    void Draw(CDC* ctx) override;
    void CreateAdjustHandles() override;
    void MoveAdjustHandle(int hit, int x, int y) override;
    void BuildPath() override;
    void WriteXml(CXmlNavigator& nav) override;
    void ReadXml(CXmlNavigator& nav, const char* name) override;
    void SetStartPoint(Gdiplus::PointF p) override;
    void SetEndPoint(Gdiplus::PointF p) override;
    void PlaceCurveHandles(float w, float h, float x0, float y0) override;
    void UpdateCurveHandleScales(float w, float h, float x0, float y0) override;
    void ShowCurveHandles(BOOL show) override;
    void FitFrame(Gdiplus::PointF start, Gdiplus::PointF end) override;
    void DrawCurveHandles(CDC* ctx) override;
    int HitTestCurveHandles(int x, int y) override;

    // Appends a clicked point while the curve is drawn; FALSE when it lies level with the last
    // point (or the start) in either axis.
    BOOL AddCurvePoint(int x, int y, int type);
    // Whether the path data fits the list: one point for each list point and the two ends. Only
    // such path data is read or written by the curve; without it the curve is the cardinal spline
    // through its points.
    bool PathDataFits() const;

    // The points between the ends (owned): the clicked points while drawing, afterwards every
    // point of the Bezier path but its first and last.
    CTypedPtrList<CObList, CCtrlPt*> CurveCtlPts;
    // The spline's tension: 1.0 by default, 0.8 when drawn with the tool.
    float Tension = 1.0f;
    // The finished curve's Bezier path (points and GDI+ point types): made in the own frame, and
    // on the page, where the list points are, after every rebuild.
    Gdiplus::PathData CurvePathData;

private:
    // The list's points as positions, in order.
    std::vector<Gdiplus::PointF> ListPositions() const;
    void ClearPoints();
    // Replaces the path data by count entries, points at (0, 0) and types 0.
    void ResetPathData(int count);
    // Ends drawing at the click (x, y); a double click first takes back the point its first
    // click added.
    void FinishDrawing(int x, int y, bool doubleClick);
    // TRUE when the start, the clicked points and the end all lie within a few pixels in both axes.
    bool HasNoExtent(Gdiplus::PointF end) const;
    // The path from s, the list points and e (in that order) in one frame: the path data's types
    // when they fit, else a cardinal spline.
    void SetPathThrough(Gdiplus::PointF s, Gdiplus::PointF e);
};
