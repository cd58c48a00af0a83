#include "editor/qm_list_ctrl.h"

#include "editor/kanvo_view.h"
#include "editor/main_frame.h"
#include "platform/win/cursor.h"
#include "platform/win/image_list.h"
#include "platform/win/win_messages.h"

CQmListCtrl::~CQmListCtrl()
{
    if (m_pDragImage) {
        CImageList::EndDrag();
        delete m_pDragImage;
    }
}

CWnd* CQmListCtrl::DropView() const
{
    return m_pFrame ? dynamic_cast<CKanvoView*>(m_pFrame->GetActiveView()) : nullptr;
}

BOOL CQmListCtrl::OnReflectedNotify(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* nm = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    if (pNMHDR->code == LVN_BEGINDRAG) {
        BeginItemDrag(nm->iItem);
        *pResult = 0;
        return TRUE;
    }
    if (pNMHDR->code == LVN_ITEMCHANGED)
        m_nItem = nm->iItem; // noted, and passed on
    return FALSE;
}

void CQmListCtrl::FillPicturesNow()
{
    if (!m_fillPictures)
        return;
    // Taken out first: the filling may set the list's image lists, which repaints.
    const std::function<void()> fill = std::move(m_fillPictures);
    m_fillPictures = nullptr;
    fill();
}

void CQmListCtrl::BeginItemDrag(int nItem)
{
    m_nItem = nItem;
    m_bDragging = TRUE;
    FillPicturesNow();
    delete m_pDragImage;
    CPoint corner;
    m_pDragImage = CreateDragImage(nItem, &corner);
    if (!m_pDragImage)
        return;
    // The hot spot: the press point from the picture's corner, 16 pixels further left.
    m_ptHotSpot = CPoint(m_ptPress.x - corner.x, m_ptPress.y - corner.y);
    m_ptHotSpot.x -= 16;
    m_pDragImage->BeginDrag(0, m_ptHotSpot);
    CPoint screen = m_ptPress;
    ClientToScreen(&screen);
    CImageList::DragEnter(nullptr, screen);
    SetCapture();
}

void CQmListCtrl::ReleaseDrop(UINT nFlags)
{
    m_ptPress = CPoint(0, 0);
    CPoint screen;
    GetCursorPos(&screen);
    // Only the drawing view of this gallery's own frame hears of the drop; over any other window,
    // another control's view included, nothing is sent.
    CWnd* under = CWnd::WindowFromPoint(screen);
    CWnd* view = DropView();
    if (m_bDragging && under && under != this && view && under == view) {
        CPoint client = screen;
        view->ScreenToClient(&client);
        view->SendMessage(WM_LBUTTONUP, nFlags, MAKELPARAM(client.x, client.y));
    }
    if (m_pDragImage) {
        CImageList::DragLeave(nullptr);
        CImageList::EndDrag();
        delete m_pDragImage;
        m_pDragImage = nullptr;
    }
    m_bDragging = FALSE;
}

LRESULT CQmListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT r = CListCtrl::WindowProc(message, wParam, lParam);
        if (r == -1)
            return r;
        SetExtendedStyle(LVS_EX_ONECLICKACTIVATE);
        SetHotCursor(LoadCursor(nullptr, MAKEINTRESOURCE(kHotCursor)));
        SetTextBkColor(CLR_NONE);
        SetBkColor(RGB(160, 193, 238));
        return r;
    }
    case WM_PAINT:
        FillPicturesNow();
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        m_ptPress = CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        break;
    case WM_MOUSEMOVE:
        if (m_bDragging) {
            ::SetCursor(LoadCursor(nullptr, MAKEINTRESOURCE(kDragCursor)));
            CPoint screen;
            GetCursorPos(&screen);
            CImageList::DragMove(screen);
            return 0;
        }
        break;
    case WM_LBUTTONUP: {
        const bool dragged = m_bDragging || m_pDragImage;
        ReleaseDrop(UINT(wParam));
        if (dragged && GetCapture() == this)
            ReleaseCapture();
        break;
    }
    case WM_CAPTURECHANGED:
        if (m_pDragImage && CWnd::GetCapture() != this) {
            // The capture went elsewhere mid-drag: the picture goes, nothing is dropped.
            CImageList::DragLeave(nullptr);
            CImageList::EndDrag();
            delete m_pDragImage;
            m_pDragImage = nullptr;
            m_bDragging = FALSE;
        }
        break;
    default:
        break;
    }
    return CListCtrl::WindowProc(message, wParam, lParam);
}
