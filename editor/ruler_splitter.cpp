#include "editor/ruler_splitter.h"

IMPLEMENT_DYNAMIC(CRulerSplitterWnd, CSplitterWnd)

CRulerSplitterWnd::CRulerSplitterWnd()
{
    m_cxSplitterGap = 1;
    m_cySplitterGap = 1;
}

BOOL CRulerSplitterWnd::CreatePanes(CFrameWnd* parent, CCreateContext* context)
{
    if (!context || !CreateStatic(parent, 2, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
        return FALSE;
    if (!CreateView(0, 0, RUNTIME_CLASS(CRulerCornerView), CSize(0, 0), context) ||
        !CreateView(0, 1, RUNTIME_CLASS(CRulerView), CSize(0, 0), context) ||
        !CreateView(1, 0, RUNTIME_CLASS(CRulerView), CSize(0, 0), context) ||
        !CreateView(1, 1, context->m_pNewViewClass, CSize(0, 0), context))
        return FALSE;
    // Rulers hidden until the view shows them.
    SetColumnInfo(0, 0, 0);
    SetRowInfo(0, 0, 0);
    HorizontalRuler()->m_orientation = 1;
    VerticalRuler()->m_orientation = 0;
    if (auto* view = dynamic_cast<CView*>(GetPane(1, 1)))
        parent->SetActiveView(view);
    return TRUE;
}

// By run-time class rather than dynamic_cast: the view asks for the rulers at every mouse move.
CRulerView* CRulerSplitterWnd::HorizontalRuler() const
{
    return DynamicDowncast<CRulerView>(GetPane(0, 1));
}

CRulerView* CRulerSplitterWnd::VerticalRuler() const
{
    return DynamicDowncast<CRulerView>(GetPane(1, 0));
}

void CRulerSplitterWnd::ShowRulers(BOOL show)
{
    const int size = show ? CRulerView::kThickness : 0;
    SetRowInfo(0, size, 0);
    SetColumnInfo(0, size, 0);
    m_bRulersShown = show;
    RecalcLayout();
}

void CRulerSplitterWnd::UpdateRulers(const RulerUpdate& update)
{
    if (CRulerView* h = HorizontalRuler())
        h->UpdateRuler(update);
    if (CRulerView* v = VerticalRuler())
        v->UpdateRuler(update);
}

void CRulerSplitterWnd::RepaintRulers()
{
    for (CRulerView* ruler : {HorizontalRuler(), VerticalRuler()}) {
        if (!ruler)
            continue;
        ruler->BuildRulerPicture(ruler->m_orientation);
        ruler->Invalidate(TRUE);
    }
}

BOOL CRulerSplitterWnd::IsRulerPressed() const
{
    const CRulerView* h = HorizontalRuler();
    const CRulerView* v = VerticalRuler();
    return (h && h->m_pressed) || (v && v->m_pressed);
}

void CRulerSplitterWnd::ClearRulerPressed()
{
    for (CRulerView* ruler : {HorizontalRuler(), VerticalRuler()})
        if (ruler)
            ruler->m_pressed = FALSE;
}
