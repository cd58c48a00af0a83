#pragma once
// The frame of the view's region-save tool: a rectangle over the page that veils everything outside
// it, marks its edge with a dashed line that the view's timer animates, and saves the page area
// inside it as a picture file.

#include "shapes/extend_obj.h"

class CClipObj : public CExtendObj {
    DECLARE_SERIAL(CClipObj)

public:
    CClipObj();
    // The frame of a drag from start to end; frame handle 0 lies exactly on start.
    CClipObj(CPoint start, CPoint end);
    ~CClipObj() override;

    // Overrides, in the order of the root interface.
    CBaseObj* Clone(IKanvoDoc* document) override;
    void CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document) override;
    void DrawCtrlPts(CDC* ctx) override;
    void DrawBody(CDC* ctx) override;
    void DrawDragOutline(CDC* ctx, float dx, float dy) override;
    void SetPosition(Gdiplus::PointF c, float w, float h, int subID) override;
    void CreateConnectPoints() override;

    // Writes a bitmap as a Windows bitmap file (24 bits a pixel); FALSE when the file cannot be
    // written.
    BOOL SaveAsDib(HBITMAP bitmap, const CString& path);

    // Switches the dash pattern of the frame line and repaints it (the view's 800 ms timer).
    void AnimateFrame();
    // Asks for a picture file and saves the framed area of the page into it. FALSE when the user
    // cancels or the picture cannot be written (then with a message), so the view keeps the frame.
    BOOL SaveAsImage(IKanvoView* view);

    // 0 or 1: the dash pattern {5, 5, 5, 5} or {5, 3, 5, 3}.
    int FramePhase = 0;

private:
    void HideFrameParts();
};
