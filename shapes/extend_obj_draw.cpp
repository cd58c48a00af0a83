// Handles, selection marks, connection points and drag outlines of the extended shape.

#include "shapes/extend_obj.h"
#include "shapes/shape_graphics.h"
#include "shapes/vector_base.h"

using Gdiplus::PointF;

namespace {

// The green dashed pen of frames and pivot lines.
Gdiplus::Pen FramePen()
{
    Gdiplus::Pen pen(Gdiplus::Color(0xFF00FF00), 1.0f);
    const float dashes[] = {4, 4};
    pen.SetDashPattern(dashes, 2);
    return pen;
}

} // namespace

void CExtendObj::DrawCtrlPts(CDC* ctx)
{
    std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx);
    PointF frame[4];
    GetFramePolygon(frame);
    Gdiplus::Pen pen = FramePen();
    auto drawFrame = [&] {
        if (g)
            g->DrawPolygon(&pen, frame, 4);
    };
    // A frame-only shape shows just its frame.
    if (SelectState & SELECT_FRAME_ONLY) {
        drawFrame();
        return;
    }
    // Some tools show the connection points.
    if (IKanvoView* view = GetView()) {
        if (IsConnectPointToolState(view->GetActionState()) || IsConnectPointToolState(view->GetPrevActionState())) {
            drawFrame();
            return;
        }
    }
    // The rest only when selected.
    if (!IsSelected())
        return;
    // Frame, rotation line and handles.
    drawFrame();
    if (g && FrameHandles[HANDLE_ROTATE].GetVisible() == CPT_SHOWN) {
        if (FrameHandles[HANDLE_PIVOT].GetVisible() == CPT_SHOWN)
            g->DrawLine(&pen, FrameHandles[HANDLE_PIVOT].GetPos(), FrameHandles[HANDLE_ROTATE].GetPos());
        else if (AnchorOff == 0)
            g->DrawLine(&pen, FrameHandles[HANDLE_ROTATE].GetPos(), RotAnchor);
    }
    // The frame lines are on the surface before the points draw over them.
    if (g)
        g->Flush();
    CBaseObj::DrawCtrlPts(ctx);
    FrameHandles[HANDLE_PIVOT].Draw(ctx);
    for (int n = 0; n <= HANDLE_ROTATE; ++n)
        FrameHandles[n].Draw(ctx);
}

void CExtendObj::DrawSelectMarks(CDC* ctx)
{
    const bool anchor = (SelectState & SELECT_MULSEL_ANCHOR) != 0;
    const bool member = (SelectState & SELECT_MULSEL_MEMBER) && !(SelectState & SELECT_GROUP_MEMBER);
    if (!anchor && !member)
        return;
    std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx);
    if (!g)
        return;
    g->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    PointF frame[4];
    GetFramePolygon(frame);
    if (anchor) {
        Gdiplus::Pen wide(Gdiplus::Color(0xFFFF00FF), 3.0f);
        g->DrawPolygon(&wide, frame, 4);
        Gdiplus::Pen dashed(Gdiplus::Color(0xFF000000), 1.0f);
        const float dashes[] = {4, 4};
        dashed.SetDashPattern(dashes, 2);
        g->DrawPolygon(&dashed, frame, 4);
    } else {
        Gdiplus::Pen thin(Gdiplus::Color(0xFFFF00FF), 1.0f);
        g->DrawPolygon(&thin, frame, 4);
    }
}

void CExtendObj::DrawConnectPoints(CDC* ctx)
{
    for (POSITION pos = ConnectCpt.GetHeadPosition(); pos;)
        if (CCtrlPt* pt = ConnectCpt.GetNext(pos))
            pt->Draw(ctx);
}

void CExtendObj::DrawDragOutline(CDC* ctx, float dx, float dy)
{
    if (!(SelectState & (SELECT_LABEL | SELECT_MULSEL_MEMBER)))
        for (POSITION pos = ConnectCpt.GetHeadPosition(); pos;)
            if (CCtrlPt* pt = ConnectCpt.GetNext(pos))
                pt->DrawOffset(ctx, dx, dy);
    CBaseObj::DrawDragOutline(ctx, dx, dy);
}

void CVectorBase::DrawDragOutline(CDC* ctx, float dx, float dy)
{
    // The whole shape, rendered where the drag has taken it.
    RenderShapeOffset(this, ctx, dx, dy);
    // The dashed frame.
    CExtendObj::DrawDragOutline(ctx, dx, dy);
}
