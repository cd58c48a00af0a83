#include "platform/win/tab_ctrl.h"

#include "platform/win/control_paint.h"

#include <algorithm>

namespace {

constexpr int kTabPad = 6;  // each side of a label
constexpr int kRowLeft = 2; // the first tab from the left edge
constexpr int kRaise = 2;   // the current tab stands this much higher and wider
constexpr int kBorder = 4;  // the display area within the frame
constexpr UINT DLGC_WANTARROWS = 0x0001;

} // namespace

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_TABCONTROL, "", dwStyle, rect, pParentWnd, nID);
}

int CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    if (nItem < 0 || nItem > GetItemCount())
        nItem = GetItemCount();
    m_items.insert(m_items.begin() + nItem, lpszItem ? lpszItem : "");
    if (m_cur < 0)
        m_cur = 0;
    else if (m_cur >= nItem && GetItemCount() > 1)
        ++m_cur;
    if (m_hWnd)
        Invalidate();
    return nItem;
}

BOOL CTabCtrl::DeleteItem(int nItem)
{
    if (nItem < 0 || nItem >= GetItemCount())
        return FALSE;
    m_items.erase(m_items.begin() + nItem);
    if (m_cur == nItem)
        m_cur = -1; // as the system's: no tab is current until one is chosen
    else if (m_cur > nItem)
        --m_cur;
    if (m_hWnd)
        Invalidate();
    return TRUE;
}

BOOL CTabCtrl::DeleteAllItems()
{
    m_items.clear();
    m_cur = -1;
    if (m_hWnd)
        Invalidate();
    return TRUE;
}

CString CTabCtrl::GetItemText(int nItem) const
{
    return nItem >= 0 && nItem < GetItemCount() ? CString(m_items[size_t(nItem)]) : CString();
}

int CTabCtrl::SetCurSel(int nItem)
{
    if (nItem < 0 || nItem >= GetItemCount())
        return -1;
    const int old = m_cur;
    m_cur = nItem;
    if (m_hWnd && old != nItem)
        Invalidate();
    return old;
}

CFont* CTabCtrl::TabFont() const
{
    return m_hFont ? CFont::FromHandle(m_hFont) : CFont::FromHandle(GetStockObject(DEFAULT_GUI_FONT));
}

int CTabCtrl::TabHeight() const
{
    CDC dc;
    CFont* old = dc.SelectObject(TabFont());
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    dc.SelectObject(old);
    return int(tm.tmHeight) + 7;
}

BOOL CTabCtrl::GetItemRect(int nItem, LPRECT lpRect) const
{
    if (!lpRect || nItem < 0 || nItem >= GetItemCount())
        return FALSE;
    CDC dc;
    CFont* old = dc.SelectObject(TabFont());
    int x = kRowLeft;
    for (int i = 0;; ++i) {
        const std::string& t = m_items[size_t(i)];
        const int w = int(dc.GetTextExtent(t.c_str(), int(t.size())).cx) + 2 * kTabPad;
        if (i == nItem) {
            *lpRect = CRect(x, kRaise, x + w, TabHeight());
            break;
        }
        x += w;
    }
    dc.SelectObject(old);
    return TRUE;
}

int CTabCtrl::HitTest(CPoint pt) const
{
    for (int i = 0; i < GetItemCount(); ++i) {
        CRect r;
        GetItemRect(i, &r);
        if (i == m_cur)
            r.InflateRect(kRaise, kRaise, kRaise, 0);
        if (r.PtInRect(pt))
            return i;
    }
    return -1;
}

void CTabCtrl::AdjustRect(BOOL bLarger, LPRECT lpRect) const
{
    if (!lpRect)
        return;
    const int top = TabHeight() + kBorder - 1;
    if (bLarger) {
        lpRect->left -= kBorder;
        lpRect->top -= top;
        lpRect->right += kBorder;
        lpRect->bottom += kBorder;
    } else {
        lpRect->left += kBorder;
        lpRect->top += top;
        lpRect->right -= kBorder;
        lpRect->bottom -= kBorder;
    }
}

LRESULT CTabCtrl::Notify(UINT code)
{
    CWnd* parent = GetParent();
    if (!parent || !m_hWnd)
        return 0;
    NMHDR nm;
    nm.hwndFrom = m_hWnd;
    nm.idFrom = UINT_PTR(GetDlgCtrlID());
    nm.code = code;
    return parent->SendMessage(WM_NOTIFY, WPARAM(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&nm));
}

bool CTabCtrl::ChooseItem(int nItem)
{
    if (nItem < 0 || nItem >= GetItemCount() || nItem == m_cur)
        return false;
    HWND self = m_hWnd;
    if (Notify(TCN_SELCHANGING) != 0)
        return false; // the parent keeps the current tab
    if (CWnd::FromHandle(self) != this || nItem >= GetItemCount())
        return false;
    SetCurSel(nItem);
    Notify(TCN_SELCHANGE);
    return true;
}

void CTabCtrl::Paint(CDC& dc)
{
    CRect c;
    GetClientRect(&c);
    dc.FillSolidRect(&c, GetSysColor(COLOR_3DFACE));
    // The frame of the display area, open under the current tab.
    CRect frame(c.left, TabHeight() - 1, c.right, c.bottom);
    dc.Draw3dRect(&frame, GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_3DDKSHADOW));
    CFont* oldFont = dc.SelectObject(TabFont());
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldText = dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    for (int i = 0; i < GetItemCount(); ++i) {
        CRect r;
        GetItemRect(i, &r);
        if (i == m_cur)
            r.InflateRect(kRaise, kRaise, kRaise, 1);
        dc.FillSolidRect(&r, GetSysColor(COLOR_3DFACE));
        dc.FillSolidRect(r.left, r.top, 1, r.Height(), GetSysColor(COLOR_3DHILIGHT));
        dc.FillSolidRect(r.left, r.top, r.Width(), 1, GetSysColor(COLOR_3DHILIGHT));
        dc.FillSolidRect(r.right - 1, r.top, 1, r.Height(), GetSysColor(COLOR_3DDKSHADOW));
        CRect label = r;
        const std::string& t = m_items[size_t(i)];
        dc.DrawText(t.c_str(), int(t.size()), &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (i == m_cur && GetFocus() == this) {
            label.DeflateRect(3, 3);
            dc.DrawFocusRect(&label);
        }
    }
    dc.SetTextColor(oldText);
    dc.SetBkMode(oldMode);
    dc.SelectObject(oldFont);
}

void CTabCtrl::CopyControlState(const CWnd& previous)
{
    CWnd::CopyControlState(previous);
    auto* from = dynamic_cast<const CTabCtrl*>(&previous);
    if (!from)
        return;
    m_items = from->m_items;
    m_cur = from->m_cur;
    m_hFont = from->m_hFont;
    Invalidate();
}

LRESULT CTabCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TCM_GETITEMCOUNT:
        return GetItemCount();
    case TCM_GETCURSEL:
        return m_cur;
    case TCM_SETCURSEL:
        return SetCurSel(int(wParam));
    case WM_SETFONT:
        m_hFont = reinterpret_cast<void*>(wParam);
        if (lParam)
            Invalidate();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_hFont);
    case WM_PAINT:
        vistrel::PaintControl(*this, wParam, [this](CDC& dc) { Paint(dc); });
        return 0;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_SIZE:
        Invalidate();
        break;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: {
        const int hit = HitTest(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        if (hit >= 0) {
            SetFocus();
            ChooseItem(hit);
        }
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_LEFT && m_cur > 0) {
            ChooseItem(m_cur - 1);
            return 0;
        }
        if (wParam == VK_RIGHT && m_cur + 1 < GetItemCount()) {
            ChooseItem(m_cur + 1);
            return 0;
        }
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
