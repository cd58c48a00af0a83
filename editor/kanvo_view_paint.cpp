// Painting of the editing view: the layers of the drawing, back to front, through the off-screen
// context over the clip box only.

#include "document/kanvo_doc.h"
#include "editor/kanvo_view.h"
#include "editor/view_memory_dc.h"
#include "platform/gfx/gdiplus.h"
#include "shapes/back_obj.h"

using Gdiplus::Color;
using Gdiplus::Graphics;
using Gdiplus::Pen;
using Gdiplus::RectF;
using Gdiplus::SolidBrush;

namespace {

const Gdiplus::REAL kDash3[] = {3.0f, 3.0f};

RectF ToRectF(const PAGERECTF& r)
{
    return RectF(r.X, r.Y, r.Width, r.Height);
}

void DrawHighlight(Graphics& g, const Pen& pen, Gdiplus::PointF p)
{
    g.DrawRectangle(&pen, p.X - 5.0f, p.Y - 5.0f, 10.0f, 10.0f);
}

} // namespace

void CKanvoView::OnDraw(CDC* pDC)
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (!pDC || !doc)
        return;
    const PAGEINFO& page = doc->m_PageInfo;
    const BOOL printing = pDC->IsPrinting();

    // The off-screen context over the clip box, filled with the background colour.
    CViewMemoryDC mem(pDC);
    CDC* dc = mem.Target();
    mem.FillBackground();
    {
        // The page with its grid is drawn whole even when a part is repainted: the grid's texture
        // lands on the same pixels only when it is filled from the same place.
        const int saved = mem.IsOffScreen() && !mem.DrawsWhole() ? dc->SaveDC() : 0;
        if (saved)
            dc->SelectClipRgnNull();
        Graphics g(dc->GetSafeHdc());
        // Desk, shadow strips and the page's border.
        if (!printing) {
            g.Clear(Color(page.DeskColor));
            SolidBrush shadow{Color(page.ShadowColor)};
            g.FillRectangle(&shadow, ToRectF(page.RightShadowRect));
            g.FillRectangle(&shadow, ToRectF(page.BottomShadowRect));
            Pen border(Color(0xFF000000), 2.0f);
            g.DrawRectangle(&border, ToRectF(page.PageRect));
        }
        // The paper.
        SolidBrush paper{Color(page.PaperColor)};
        g.FillRectangle(&paper, ToRectF(page.PageRect));
        // The grid.
        if (!printing && page.bShowGrid)
            DrawGrid(&g);
        g.Flush();
        if (saved)
            dc->RestoreDC(saved);
    }
    // The page background, then every shape with its marks that reaches the repainted area.
    DrawPageArea(dc, &mem.ClipBox());
    {
        Graphics g(dc->GetSafeHdc());
        // The frame of a box being dragged.
        if (ActionState == ToolState::TextFrameDrag || ActionState == ToolState::RegionOpening) {
            Pen dashed(Color(0xFF000000), 1.0f);
            dashed.SetDashPattern(kDash3, 2);
            g.DrawRectangle(&dashed, ToolRect.left, ToolRect.top, ToolRect.Width(), ToolRect.Height());
        }
        // The guidelines.
        if (!printing && page.bShowGuideline)
            DrawGuidelineList(&g, 1);
        // The rubber band, solid black under green dashes.
        if (!printing && ActionState == ToolState::RubberBand && !BandOff) {
            Pen solid(Color(0xFF000000), 1.0f);
            g.DrawRectangle(&solid, BandRect.left, BandRect.top, BandRect.Width(), BandRect.Height());
            Pen green(Color(0xFF00FF00), 1.0f);
            green.SetDashPattern(kDash3, 2);
            g.DrawRectangle(&green, BandRect.left, BandRect.top, BandRect.Width(), BandRect.Height());
        }
        g.Flush();
    }
    // The handles of the first selected shape, and its drag outline while its body is dragged.
    if (!printing && !Selection.IsEmpty()) {
        CBaseObj* first = Selection.GetHead();
        first->DrawCtrlPts(dc);
        if (first->HitCode == HIT_BODY_MOVING)
            first->DrawDragOutline(dc, first->DragDelta.X, first->DragDelta.Y);
    }
    if (!printing) {
        Graphics g(dc->GetSafeHdc());
        // The selected and the placed guidelines.
        DrawGuidelineList(&g, 2);
        DrawGuidelineList(&g, 3);
        // Highlighted connection points.
        Pen red(Color(0xFFFF0000), 3.0f);
        for (const Gdiplus::PointF& p : HighlightPoints)
            DrawHighlight(g, red, p);
        if (SnapPointHighlight.X > 0.0f)
            DrawHighlight(g, red, SnapPointHighlight);
        // The cross point.
        if (MarkerPoint.X > 0.0f) {
            const int x = int(MarkerPoint.X), y = int(MarkerPoint.Y);
            Pen magenta(Color(0xFFFF00FF), 2.0f);
            g.DrawLine(&magenta, x - 3, y - 3, x + 3, y + 3);
            g.DrawLine(&magenta, x + 3, y - 3, x - 3, y + 3);
        }
        g.Flush();
    }
    // The memory context copies its box to the window as it closes.
}

void CKanvoView::DrawPage(CDC* ctx)
{
    DrawPageArea(ctx, nullptr);
}

void CKanvoView::DrawPageArea(CDC* ctx, const CRect* area)
{
    if (BackgroundShape)
        BackgroundShape->DrawBody(ctx);
    if (CKanvoDoc* doc = GetKanvoDocument())
        doc->DrawAllShapes(ctx, this, TRUE, area);
}
