// Scrolling, zoom and the grid of the editing view. The drawing is not scaled when it is painted:
// zooming rescales every shape about the page's top-left corner, and the page rectangle, the grid
// tile, the scroll sizes and the rulers follow the page record's zoom.

#include "document/kanvo_doc.h"
#include "editor/kanvo_view.h"
#include "editor/main_frame.h"
#include "editor/scale_factor_dlg.h"
#include "editor/zoom_combo_box.h"
#include "shapes/mul_sel_obj.h"
#include "shapes/pen_factory.h"

#include <algorithm>
#include <cmath>
#include <memory>

using Gdiplus::PointF;

namespace {

constexpr DWORD kMultiSelectionType = 0x20100002;

} // namespace

// ---------------------------------------------------------------------------------------------
// Rulers and scrolling

void CKanvoView::UpdateRulers(int mode, CPoint scroll, int count, PointF p1, PointF p2, PointF p3)
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (!m_pRulerFrame || !doc)
        return;
    const PAGEINFO& page = doc->m_PageInfo;
    RulerUpdate r;
    r.Mode = mode;
    r.Unit = page.RulerUnit;
    r.ScrollX = scroll.x;
    r.ScrollY = scroll.y;
    r.PageWidth = page.PageWidth;
    r.PageHeight = page.PageHeight;
    r.Left = page.LeftMargin;
    r.Top = page.TopMargin;
    r.Right = page.RightMargin;
    r.Bottom = page.BottomMargin;
    r.Zoom = page.Zoom;
    r.Markers[0] = p1;
    r.Markers[1] = p2;
    r.Markers[2] = p3;
    r.MarkerCount = count;
    m_pRulerFrame->UpdateRulers(r);
}

void CKanvoView::UpdateBothRulers()
{
    const CPoint scroll = GetScrollPosition();
    UpdateRulers(2, scroll, 0, PointF(), PointF(), PointF());
    UpdateRulers(1, scroll, 0, PointF(), PointF(), PointF());
}

void CKanvoView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // Rulers and guidelines take the position before this step; the closing end-of-scroll
    // notification brings them to the final one.
    const CPoint scroll = GetScrollPosition();
    UpdateRulers(2, scroll, 0, PointF(), PointF(), PointF());
    if (CKanvoDoc* doc = GetKanvoDocument())
        for (POSITION pos = doc->GetGuidelines().GetHeadPosition(); pos;)
            static_cast<CGuidelineObj*>(doc->GetGuidelines().GetNext(pos))->SetScrollPos(scroll.x, scroll.y);
    CScrollView::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CKanvoView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    const CPoint scroll = GetScrollPosition();
    UpdateRulers(1, scroll, 0, PointF(), PointF(), PointF());
    if (CKanvoDoc* doc = GetKanvoDocument())
        for (POSITION pos = doc->GetGuidelines().GetHeadPosition(); pos;)
            static_cast<CGuidelineObj*>(doc->GetGuidelines().GetNext(pos))->SetScrollPos(scroll.x, scroll.y);
    CScrollView::OnVScroll(nSBCode, nPos, pScrollBar);
}

BOOL CKanvoView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    // The scroll bars' messages hand the rulers the position before their step and only the bars'
    // closing end-of-scroll brings them to the final one; the wheel and the keys send none, so the
    // rulers take the position here, after the step.
    const BOOL scrolled = CScrollView::OnScrollBy(sizeScroll, bDoScroll);
    if (scrolled && bDoScroll)
        UpdateBothRulers();
    return scrolled;
}

void CKanvoView::UpdateScrollSizes()
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (!doc)
        return;
    // Sizes from the page extent.
    SetScrollSizes(MM_TEXT, doc->GetScrollExtent(), CSize(500, 500), CSize(20, 20));
    // Nothing more without a client area.
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    // The canvas centred.
    CentreCanvas();
    // Rulers shown, updated and repainted.
    if (m_pRulerFrame) {
        m_pRulerFrame->ShowRulers(TRUE);
        UpdateBothRulers();
        m_pRulerFrame->RepaintRulers();
    }
}

void CKanvoView::InvalidateClient()
{
    if (m_hWnd)
        Invalidate(FALSE);
}

// ---------------------------------------------------------------------------------------------
// Grid

float CKanvoView::GridCellSize()
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (!doc)
        return 0.0f;
    const PAGEINFO& page = doc->m_PageInfo;
    const float s = page.GridSpace, z = page.Zoom;
    float c;
    switch (page.GridSpaceUnit) {
    case 1:
        c = s * float(GetScreenDpi().cx) * z;
        break;
    case 2:
        c = s * z * 37.8f;
        break;
    default:
        c = s * z;
        break;
    }
    // A cell that is not a number, under a pixel, or larger than a tile can be drawn gives no grid.
    if (!std::isfinite(c) || c < 1.0f || c > kMaxGridCellSize)
        return 0.0f;
    return c;
}

void CKanvoView::BuildGridTile()
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (!doc)
        return;
    const PAGEINFO& page = doc->m_PageInfo;
    const float c = GridCellSize();
    GridTile.reset();
    if (c > 0.0f) {
        // A recording of one cell.
        auto tile = std::make_unique<Gdiplus::Metafile>(Gdiplus::RectF(1.0f, 1.0f, c, c),
                                                        Gdiplus::MetafileFrameUnitPixel, Gdiplus::EmfTypeEmfPlusDual);
        {
            Gdiplus::Graphics g(tile.get());
            g.Clear(Gdiplus::Color(page.PaperColor));
            g.SetInterpolationMode(Gdiplus::InterpolationModeLowQuality);
            // The main lines.
            LINEINFO main;
            main.Style = page.GridStyle == 0 ? 0 : page.GridStyle + 8;
            main.Color = page.GridColor;
            std::unique_ptr<Gdiplus::Pen> mainPen(CreatePenFromLineInfo(&main));
            if (mainPen)
                g.DrawRectangle(mainPen.get(), 0.0f, 0.0f, c, c);
            // The subdivisions, half transparent; no more than the cell has pixels, as closer
            // lines would only fill it.
            LINEINFO sub;
            sub.Style = 10;
            sub.Color = (page.GridColor & 0x00FFFFFF) | 0x80000000;
            sub.Alpha = 128;
            std::unique_ptr<Gdiplus::Pen> subPen(CreatePenFromLineInfo(&sub));
            const int n = GridSubdivisionsDrawn(page.GridSubdivisions, c);
            for (int i = 1; subPen && i < n; ++i) {
                const float p = float(i) * c / float(n);
                g.DrawLine(subPen.get(), p, 0.0f, p, c);
                g.DrawLine(subPen.get(), 0.0f, p, c, p);
            }
        }
        GridTile = std::move(tile);
    }
    // Scroll sizes without centring.
    SetScrollSizes(MM_TEXT, doc->GetScrollExtent(), CSize(500, 500), CSize(20, 20));
}

int GridSubdivisionsDrawn(int subdivisions, float cellSide)
{
    // One line a pixel at most.
    const float most = std::isfinite(cellSide) && cellSide > 1.0f ? std::floor(cellSide) : 1.0f;
    return float(subdivisions) > most ? int(most) : subdivisions;
}

void CKanvoView::DrawGrid(Gdiplus::Graphics* graphics)
{
    CKanvoDoc* doc = GetKanvoDocument();
    const float c = GridCellSize();
    if (!graphics || !doc || !GridTile || c <= 0.0f)
        return;
    const PAGEINFO& page = doc->m_PageInfo;
    Gdiplus::TextureBrush brush(GridTile.get(), Gdiplus::WrapModeTile, Gdiplus::RectF(0.0f, 0.0f, c, c));
    const Gdiplus::Bitmap* image = brush.GetImage();
    if (brush.GetLastStatus() != Gdiplus::Ok || !image || image->GetWidth() == 0 || image->GetHeight() == 0)
        return;
    brush.TranslateTransform(page.LeftMargin, page.TopMargin);
    brush.ScaleTransform(c / float(image->GetWidth()), c / float(image->GetHeight()));
    const Gdiplus::SizeF size = doc->GetZoomedPageSize();
    graphics->FillRectangle(&brush, page.LeftMargin, page.TopMargin, size.Width, size.Height);
}

// ---------------------------------------------------------------------------------------------
// Zoom

BOOL CKanvoView::SetZoom(float factor)
{
    CKanvoDoc* doc = GetKanvoDocument();
    // Nothing before the first update.
    if (!m_pFrame || !doc)
        return FALSE;
    PAGEINFO& page = doc->m_PageInfo;
    // In-place text editing ends.
    if (EditMode == ViewEditMode::Text)
        DeselectAll();
    // The client area and the zoomed page before.
    CRect client;
    GetClientRect(&client);
    const float oldZoom = page.Zoom;
    // The new zoom; one that is not a positive number leaves everything as it is.
    float zoom = factor;
    if (factor == -1.0f) {
        zoom = (float(client.Width()) - 20.0f) / page.PageWidth;
    } else if (factor == -2.0f) {
        zoom = std::min((float(client.Width()) - 20.0f) / page.PageWidth,
                        (float(client.Height()) - 20.0f) / page.PageHeight);
    } else if (factor == -3.0f) {
        CScaleFactorDlg dlg(doc, this);
        if (dlg.DoModal() == IDOK) {
            if (CZoomComboBox* box = m_pFrame->GetZoomBox())
                box->AddUserZoom(doc->m_PageInfo.Zoom);
        }
        zoom = page.Zoom;
    } else if (factor == -4.0f) {
        CZoomComboBox* box = m_pFrame->GetZoomBox();
        zoom = box ? float(box->GetEntryValue(9)) : -4.0f;
    }
    if (!std::isfinite(zoom) || zoom <= 0.0f)
        return FALSE;
    // A zoom that would carry a shape past the rule for numbers of files, where neither its undo
    // step nor its file could be read back, is refused before anything changes.
    if (!doc->CanRescale(oldZoom, zoom))
        return FALSE;
    page.Zoom = zoom;
    // The page rectangles at the new zoom.
    doc->UpdatePageRects();
    // The selection, remembered by id.
    std::vector<int> remembered;
    if (!Selection.IsEmpty()) {
        CBaseObj* first = Selection.GetHead();
        if (first->GetTypeCode() == kMultiSelectionType) {
            for (CBaseObj* member : static_cast<CMulSelObj*>(first)->GetMembers())
                remembered.push_back(member->GetID());
        } else {
            remembered.push_back(first->GetID());
        }
    }
    // Every shape rescaled about the left and top margins.
    if (!doc->GetObjects().IsEmpty()) {
        ReleaseSelection();
        doc->ScaleWithLabels(doc->GetShapeList(), oldZoom, zoom);
    }
    // The selection restored.
    if (remembered.size() == 1) {
        Select(doc->FindObjectById(remembered.front()), FALSE);
    } else if (remembered.size() > 1) {
        for (int id : remembered)
            Select(doc->FindObjectById(id), TRUE);
        RebuildMultiSelection();
    }
    // Guidelines take the scroll position.
    const CPoint scroll = GetScrollPosition();
    for (POSITION pos = doc->GetGuidelines().GetHeadPosition(); pos;)
        static_cast<CGuidelineObj*>(doc->GetGuidelines().GetNext(pos))->SetScrollPos(scroll.x, scroll.y);
    // The zoom of the last rescale.
    page.LastZoom = zoom;
    // Grid, rulers and scroll sizes.
    BuildGridTile();
    UpdateBothRulers();
    m_pFrame->RepaintRulers();
    UpdateScrollSizes();
    // The zoom-box index.
    if (CZoomComboBox* box = m_pFrame->GetZoomBox())
        ZoomBoxIndex = box->GetCurSel();
    // Repaint.
    InvalidateClient();
    return TRUE;
}

void CKanvoView::SetViewZoom(float zoom, int zoomBoxIndex)
{
    SetZoom(zoom);
    ZoomBoxIndex = zoomBoxIndex;
}

BOOL CKanvoView::SelectZoomBoxEntry(int index)
{
    CZoomComboBox* box = m_pFrame ? m_pFrame->GetZoomBox() : nullptr;
    if (!m_pFrame)
        return FALSE;
    if (box)
        box->SetCurSel(index);
    return TRUE;
}

void CKanvoView::UpdatePageDisplay()
{
    BuildGridTile();
    UpdateBothRulers();
}

BOOL CKanvoView::RepaintRulers()
{
    if (!m_pFrame)
        return FALSE;
    m_pFrame->RepaintRulers();
    return TRUE;
}
