#include "editor/kanvo_view.h"

#include "document/kanvo_doc.h"
#include "platform/win/menu.h"

IMPLEMENT_DYNCREATE(CKanvoView, CScrollView)

CKanvoView::CKanvoView() = default;

CKanvoView::~CKanvoView()
{
    ClearDragGuidelines();
}

CKanvoDoc* CKanvoView::GetKanvoDocument() const
{
    return dynamic_cast<CKanvoDoc*>(GetDocument());
}

void CKanvoView::LogicalToClientRect(CRect* rect)
{
    if (!rect)
        return;
    const CPoint scroll = GetScrollPosition();
    rect->OffsetRect(-scroll.x, -scroll.y);
}

void CKanvoView::InvalidateClientRect(const CRect& rect)
{
    if (m_hWnd)
        InvalidateRect(&rect, FALSE);
}

void CKanvoView::AddTextAt(int, int)
{
    // FIXME: opens the Text dialog for a new text at the point once the dialogs exist.
}

void CKanvoView::TrackContextMenu(UINT menuId, CPoint clientPoint)
{
    CMenu menu;
    if (!menu.LoadMenu(menuId))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    ClientToScreen(&clientPoint);
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, clientPoint.x, clientPoint.y, this);
    menu.DestroyMenu();
}

CRect CKanvoView::GetViewClientRect() const
{
    CRect r(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&r);
    return r;
}

CPoint CKanvoView::GetViewScrollPosition() const
{
    return GetScrollPosition();
}

void CKanvoView::OnDraw(CDC*) {}
