#pragma once
// The Bezier line: one cubic Bezier curve from the start to the end, shaped by two control points.
// The control points are kept as scales in the line's own frame (the page turned by -Angle about
// the centre), so the curve keeps its shape relative to the ends when they move, turn or scale.
// The Bezier tool draws it; documents read it from archives and from the XML element of type
// "Bezier".

#include "lines/line.h"

class CBezierLine : public CLine {
    DECLARE_SERIAL(CBezierLine)

public:
    CBezierLine();
    CBezierLine(CPoint p1, CPoint p2);
    ~CBezierLine() override;

    // Overrides, in the order of the root interface.
    void Serialize(CArchive& ar) override;
    void MoveBy(Gdiplus::PointF d) override;
    void SetSize(float w, float h, float cx, float cy) override;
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
    void SetStartPoint(Gdiplus::PointF p) override;
    void SetEndPoint(Gdiplus::PointF p) override;
    void PlaceCurveHandles(float w, float h, float x0, float y0) override;
    void UpdateCurveHandleScales(float w, float h, float x0, float y0) override;
    void ShowCurveHandles(BOOL show) override;
    void FitFrame(Gdiplus::PointF start, Gdiplus::PointF end) override;
    void DrawCurveHandles(CDC* ctx) override;
    int HitTestCurveHandles(int x, int y) override;

    // The second and third points of the curve (hit codes 1100 and 1101).
    CCtrlPt ControlPt1;
    CCtrlPt ControlPt2;
};
