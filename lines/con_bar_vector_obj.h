#pragma once
// The bar connector: a connector with a thickness. Its frame is the rectangle whose centre line
// runs from the end end (left, un-rotated) to the start end (right); two side handles in the
// middles of the long sides set the thickness, and the four corners serve for bounds and marks.
// It has no outline of its own: the block arrows build theirs into this frame. Documents read it
// from archives only.

#include "lines/con_vector_obj.h"

class CConBarVectorObj : public CConVectorObj {
    DECLARE_SERIAL(CConBarVectorObj)

public:
    CConBarVectorObj();
    ~CConBarVectorObj() override;

    // Overrides, in the order of the root interface.
    void Serialize(CArchive& ar) override;
    void MoveBy(Gdiplus::PointF d) override;
    void RotateGeometry(float angle, Gdiplus::PointF c) override;
    CBaseObj* Clone(IKanvoDoc* document) override;
    void CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document) override;
    CRect GetStrokeBounds(CRect* out) override;
    int HitTestHandle(int x, int y) override;
    ViewCursor GetHandleCursor(int hit, UINT flags) override;
    void TrackHandle(int hit, int x, int y) override;
    void DrawCtrlPts(CDC* ctx) override;
    void DrawDragOutline(CDC* ctx, float dx, float dy) override;
    void DrawSelectMarks(CDC* ctx) override;
    void UpdateCtrlPts() override;
    void InitParts() override;
    void SetPosition(Gdiplus::PointF c, float w, float h, int subID) override;
    void SetStartPoint(Gdiplus::PointF p) override;
    void SetEndPoint(Gdiplus::PointF p) override;

    // The cursor of both side handles on a bar turned by angle degrees.
    static ViewCursor SideHandleCursor(float angle);

    // The side handles in the middles of the top (hit code 100) and bottom (101) long sides.
    CCtrlPt TopHandle;
    CCtrlPt BottomHandle;
    // The frame's corners on the page: top-left, top-right, bottom-right, bottom-left of the
    // un-rotated frame.
    Gdiplus::PointF Corners[4];

private:
    // The polygon through the corners.
    void CornerOutline(Gdiplus::GraphicsPath* path) const;
    void DragSide(int hit);
    // The frame from the two ends; a width that comes out negative becomes shortest.
    void FrameFromEnds(float shortest);
};
