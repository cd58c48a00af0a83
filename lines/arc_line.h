#pragma once
// The arc line: an arc of an ellipse from the start to the end, bulging to one side of the chord.
// The frame is the chord's (centre at its middle, Width its length, Angle the direction from the
// start to the end, Height from the chord to the top of the ellipse); the ellipse and the two
// handles on it are kept as scales of that frame, so the arc runs through both ends whatever
// moves them. The arc tool draws it; documents read it from archives and from the XML element of
// type "Arc".

#include "lines/line.h"

class CArcLine : public CLine {
    DECLARE_SERIAL(CArcLine)

public:
    CArcLine();
    CArcLine(CPoint p1, CPoint p2);
    ~CArcLine() override;

    // Overrides, in the order of the root interface.
    void Serialize(CArchive& ar) override;
    void MoveBy(Gdiplus::PointF d) override;
    void SetSize(float w, float h, float cx, float cy) override;
    void ScaleAt(float angle, float gw, float gh, float dw, float dh, float ox, float oy) override;
    void RotateGeometry(float angle, Gdiplus::PointF c) override;
    CBaseObj* Clone(IKanvoDoc* document) override;
    void CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document) override;
    int HitTestHandle(int x, int y) override;
    void EndTrack(UINT flags, int x, int y) override;
    void DrawCtrlPts(CDC* ctx) override;
    void Draw(CDC* ctx) override;
    void CreateAdjustHandles() override;
    void MoveAdjustHandle(int hit, int x, int y) override;
    void BuildPath() override;
    void WriteXml(CXmlNavigator& nav) override;
    void ReadXml(CXmlNavigator& nav, const char* name) override;
    void ScaleEnds(float angle, float w, float h, float dw, float dh, float cx, float cy) override;
    void SetStartPoint(Gdiplus::PointF p) override;
    void SetEndPoint(Gdiplus::PointF p) override;
    void PlaceCurveHandles(float w, float h, float x0, float y0) override;
    void ShowCurveHandles(BOOL show) override;
    void FitFrame(Gdiplus::PointF start, Gdiplus::PointF end) override;
    void DrawCurveHandles(CDC* ctx) override;
    int HitTestCurveHandles(int x, int y) override;

    // The ellipse's start angle and sweep for an arc from s to e about the ellipse centre d, all
    // in the arc's own frame: directions seen from d, in degrees.
    static void ArcAngles(Gdiplus::PointF s, Gdiplus::PointF e, Gdiplus::PointF d, float* start, float* sweep);

    // A handle on the arc (hit code 1100) and the top of the ellipse (1101).
    CCtrlPt ArcHandle;
    CCtrlPt CrownHandle;
    // The ellipse: its semi-axes in the own frame, its centre on the page, the centre relative to
    // the frame centre over Width and Height (own frame), and the semi-axes over Width and Height.
    float XRadius = 0;
    float YRadius = 0;
    float ptXDot = 0;
    float ptYDot = 0;
    float XDotScale = 0;
    float YDotScale = 0;
    float XCorScale = 0;
    float YCorScale = 0;

private:
    // The arc's angle convention: the direction from the start to the end.
    float ChordAngle() const;
    // The frame from the two ends, then the ellipse centre, the semi-axis along the chord and the
    // handles from their scales, turned onto the page, and the path.
    void FollowEndsOnEllipse();
    // The ellipse centre and both handles from their scales, turned by Angle onto the page; the
    // path rebuilt.
    void PlaceOnEllipse();
    void DragArcHandle(Gdiplus::PointF m);
    void DragCrownHandle(Gdiplus::PointF m);
    // Whether ArcHandle lies on the ellipse within 0.05.
    bool HandleOnEllipse() const;
    // The ellipse's scales against the frame: its semi-axes, and its centre dot given in the own
    // frame.
    void TakeEllipseScales(Gdiplus::PointF dot);
    // The scales of the ellipse and of both handles taken afresh from the places and radii held,
    // as the handle drag takes them.
    void TakeScalesOfPlaces();
};
