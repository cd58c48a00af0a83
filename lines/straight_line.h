#pragma once
// The straight line: one segment between its two ends, with a handle in the middle that drags the
// whole line. The line tool draws it; documents read it from archives and from the XML element of
// type "Beeline".

#include "lines/line.h"

class CStraightLine : public CLine {
    DECLARE_SERIAL(CStraightLine)

public:
    CStraightLine();
    CStraightLine(CPoint p1, CPoint p2);
    ~CStraightLine() override;

    // Overrides, in the order of the root interface.
    void Serialize(CArchive& ar) override;
    void MoveBy(Gdiplus::PointF d) override;
    void RotateGeometry(float angle, Gdiplus::PointF c) override;
    CBaseObj* Clone(IKanvoDoc* document) override;
    void CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document) override;
    Gdiplus::RectF GetBounds(Gdiplus::RectF* out, BOOL store) override;
    int HitTestHandle(int x, int y) override;
    void EndTrack(UINT flags, int x, int y) override;
    void DrawCtrlPts(CDC* ctx) override;
    void Draw(CDC* ctx) override;
    void CreateAdjustHandles() override;
    void UpdateCtrlPts() override;
    void BuildPath() override;
    void WriteXml(CXmlNavigator& nav) override;
    void ReadXml(CXmlNavigator& nav, const char* name) override;
    void SetStartPoint(Gdiplus::PointF p) override;
    void SetEndPoint(Gdiplus::PointF p) override;

    // The handle at the line's centre.
    CCtrlPt MiddlePt{0, 0, CPT_HANDLE, CPT_SHOWN, 4};
};
