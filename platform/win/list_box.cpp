/*
 * Implements a single-selection list box that holds its own items, selection and first visible
 * row, and paints them itself. Window messages, mouse and arrow keys lead to the same methods that
 * code calls directly, so both routes keep the same state. Changes made by the user go through
 * ChooseItem, which tells the parent, while changes made by code go through SetCurSel and stay
 * silent. Methods that alter the list or its position ask for a repaint and inform the window
 * backend.
 */
#include "platform/win/list_box.h"

#include "platform/win/dc.h"
#include "platform/win/gdi_objects.h"
#include "platform/win/window_backend.h"

#include <algorithm>
#include <strings.h>

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("LISTBOX", "", dwStyle, rect, pParentWnd, nID);
}

void CListBox::Notify(UINT code)
{
    // Only a box with the notify style tells its parent.
    if (GetStyle() & LBS_NOTIFY)
        vistrel::NotifyParent(this, code);
}

int CListBox::AddString(LPCTSTR lpszItem)
{
    std::string text = lpszItem ? lpszItem : "";
    int at = int(m_items.size());
    // The new item goes before the first one that sorts after it, ignoring case, so equal texts
    // keep their order of arrival: "b" added to a, B, c lands at 2. This relies on the items being
    // in order already, which InsertString does not ensure.
    if (GetStyle() & LBS_SORT) {
        auto it = std::find_if(m_items.begin(), m_items.end(),
                               [&](const Item& i) { return strcasecmp(text.c_str(), i.text.c_str()) < 0; });
        at = int(it - m_items.begin());
    }
    return InsertString(at, text.c_str());
}

int CListBox::InsertString(int nIndex, LPCTSTR lpszItem)
{
    // Any index out of range, -1 included, appends, and the position actually used is returned.
    if (nIndex < 0 || nIndex > int(m_items.size()))
        nIndex = int(m_items.size());
    m_items.insert(m_items.begin() + nIndex, Item{lpszItem ? lpszItem : "", 0});
    // Keeps the selection on the same item when something is inserted at or above it. With no
    // selection m_cur is -1 and is not touched.
    if (m_cur >= nIndex)
        ++m_cur;
    Invalidate();
    vistrel::Backend().WindowChanged(this);
    return nIndex;
}

int CListBox::DeleteString(UINT nIndex)
{
    // The index is unsigned, so a negative one arrives as a huge value and is refused here too.
    if (nIndex >= m_items.size())
        return LB_ERR;
    m_items.erase(m_items.begin() + nIndex);
    // Deleting the selected item leaves nothing selected; deleting one above moves the selection
    // up with its item, so deleting 1 with 3 selected gives 2. The parent is not notified.
    if (m_cur == int(nIndex))
        m_cur = -1;
    else if (m_cur > int(nIndex))
        --m_cur;
    // Keeps the first visible row on an existing item: with 5 items and top 4, deleting one moves
    // the top to 3. The inner max gives 0 for an emptied list.
    m_top = std::clamp(m_top, 0, std::max(0, int(m_items.size()) - 1));
    Invalidate();
    vistrel::Backend().WindowChanged(this);
    return int(m_items.size());
}

void CListBox::ResetContent()
{
    m_items.clear();
    m_cur = -1;
    m_top = 0;
    Invalidate();
    vistrel::Backend().WindowChanged(this);
}

int CListBox::SetCurSel(int nSelect)
{
    if (nSelect < -1 || nSelect >= int(m_items.size()))
        return LB_ERR;
    m_cur = nSelect;
    ScrollIntoView(nSelect);
    Invalidate();
    vistrel::Backend().WindowChanged(this);
    // Clearing the selection with -1 succeeds but still returns LB_ERR, so the result alone does
    // not tell it from a bad index.
    return nSelect == -1 ? LB_ERR : nSelect;
}

int CListBox::GetText(int nIndex, CString& rString) const
{
    if (nIndex < 0 || nIndex >= int(m_items.size()))
        return LB_ERR;
    rString = CString(m_items[size_t(nIndex)].text);
    return rString.GetLength();
}

int CListBox::GetTextLen(int nIndex) const
{
    if (nIndex < 0 || nIndex >= int(m_items.size()))
        return LB_ERR;
    return int(m_items[size_t(nIndex)].text.size());
}

int CListBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    std::string want = lpszFind ? lpszFind : "";
    int n = int(m_items.size());
    // The search begins after nIndexStart, wraps round and tries the start item last: with 4 items
    // and start 2 the order is 3, 0, 1, 2. A negative start goes from the top. An empty list skips
    // the loop, and with it the modulo by zero.
    for (int k = 1; k <= n; ++k) {
        int i = nIndexStart < 0 ? k - 1 : (nIndexStart + k) % n;
        if (strcasecmp(m_items[size_t(i)].text.c_str(), want.c_str()) == 0)
            return i;
    }
    return LB_ERR;
}

int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    if (nIndex < 0 || nIndex >= int(m_items.size()))
        return LB_ERR;
    m_items[size_t(nIndex)].data = dwItemData;
    return 0;
}

DWORD_PTR CListBox::GetItemData(int nIndex) const
{
    // The error has the same bits as data of -1, so an item storing that value cannot be told from
    // a bad index.
    if (nIndex < 0 || nIndex >= int(m_items.size()))
        return DWORD_PTR(LB_ERR);
    return m_items[size_t(nIndex)].data;
}

int CListBox::VisibleRows() const
{
    CRect rc;
    GetClientRect(&rc);
    // Only whole rows count: a height of 50 with rows of 16 gives 3. The minimum of 1 stops
    // ScrollIntoView from moving the top past the item it is meant to show.
    return std::max(1, rc.Height() / m_itemHeight);
}

int CListBox::SetTopIndex(int nIndex)
{
    // The max lets an empty list accept 0, its only valid top.
    if (nIndex < 0 || nIndex >= std::max(1, int(m_items.size())))
        return LB_ERR;
    m_top = nIndex;
    Invalidate();
    vistrel::Backend().WindowChanged(this);
    return 0;
}

void CListBox::ScrollIntoView(int nIndex)
{
    if (nIndex < 0)
        return;
    // Scrolls no further than needed: an item above becomes the first row, one below becomes the
    // last. With top 0 and 3 rows, item 5 gives top 3, showing 3, 4 and 5.
    if (nIndex < m_top)
        m_top = nIndex;
    else if (nIndex >= m_top + VisibleRows())
        m_top = nIndex - VisibleRows() + 1;
}

int CListBox::ItemFromPoint(CPoint point) const
{
    CRect rc;
    GetClientRect(&rc);
    if (!rc.PtInRect(point))
        return -1;
    // With top 3 and rows of 16, y = 20 hits item 4. A row cut off at the bottom edge can be hit
    // as well.
    int i = m_top + point.y / m_itemHeight;
    return i < int(m_items.size()) ? i : -1;
}

void CListBox::ChooseItem(int nIndex)
{
    // A click below the last item arrives as -1 and leaves the selection alone.
    if (nIndex < 0 || nIndex >= int(m_items.size()) || !IsWindowEnabled())
        return;
    // Compared before SetCurSel overwrites m_cur; choosing the selected item again still scrolls
    // it into view but sends nothing.
    bool changed = nIndex != m_cur;
    SetCurSel(nIndex);
    if (changed)
        Notify(LBN_SELCHANGE);
}

void CListBox::DoubleClickItem(int nIndex)
{
    if (nIndex < 0 || nIndex >= int(m_items.size()) || !IsWindowEnabled())
        return;
    ChooseItem(nIndex);
    // The parent may destroy this window while it handles the selection change, so the handle is
    // tested again before the second notification.
    if (m_hWnd)
        Notify(LBN_DBLCLK);
}

void CListBox::Paint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, GetSysColor(COLOR_WINDOW));
    CFont* old = GetFont() ? dc.SelectObject(GetFont()) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    // Starts at the first visible item and stops at the bottom edge, so a last row that fits only
    // in part is still drawn.
    for (int i = m_top, y = 0; i < int(m_items.size()) && y < rc.Height(); ++i, y += m_itemHeight) {
        CRect row(0, y, rc.right, y + m_itemHeight);
        const bool selected = i == m_cur;
        if (selected)
            dc.FillSolidRect(&row, GetSysColor(COLOR_HIGHLIGHT));
        dc.SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        CRect text = row;
        text.left += 2;
        // DT_NOPREFIX makes an ampersand in an item show as itself rather than underline the next
        // letter.
        dc.DrawText(m_items[size_t(i)].text.c_str(), int(m_items[size_t(i)].text.size()), &text,
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // The previous font goes back before the paint context ends, so the control's font is not left
    // selected in it.
    if (old)
        dc.SelectObject(old);
}

void CListBox::CopyControlState(const CWnd& previous)
{
    CWnd::CopyControlState(previous);
    // A previous window of another class passes on only what the base class copies.
    if (auto* from = dynamic_cast<const CListBox*>(&previous)) {
        m_items = from->m_items;
        m_cur = from->m_cur;
        m_top = from->m_top;
        Invalidate();
        vistrel::Backend().WindowChanged(this);
    }
}

LRESULT CListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus();
        ChooseItem(ItemFromPoint(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))));
        return 0;
    case WM_LBUTTONDBLCLK:
        DoubleClickItem(ItemFromPoint(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))));
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_DOWN || wParam == VK_UP) {
            // Without a selection either arrow goes to the first item. At the ends the index is
            // clamped, so with 5 items and the last one selected, Down stays on 4 and the parent
            // hears nothing.
            int next = m_cur < 0 ? 0 : m_cur + (wParam == VK_DOWN ? 1 : -1);
            ChooseItem(std::clamp(next, 0, int(m_items.size()) - 1));
            return 0;
        }
        break;
    case WM_SETFOCUS:
        // Focus changes are reported to the parent and then still reach the base class.
        Notify(LBN_SETFOCUS);
        break;
    case WM_KILLFOCUS:
        Notify(LBN_KILLFOCUS);
        break;
    case WM_GETDLGCODE:
        return 0;
    case LB_ADDSTRING:
        return AddString(reinterpret_cast<LPCTSTR>(lParam));
    case LB_INSERTSTRING:
        return InsertString(int(wParam), reinterpret_cast<LPCTSTR>(lParam));
    case LB_DELETESTRING:
        return DeleteString(UINT(wParam));
    case LB_RESETCONTENT:
        ResetContent();
        return 0;
    case LB_SETCURSEL:
        return SetCurSel(int(wParam));
    case LB_GETCURSEL:
        // With nothing selected this is -1, the value of LB_ERR.
        return m_cur;
    case LB_GETTEXTLEN:
        return GetTextLen(int(wParam));
    case LB_GETCOUNT:
        return GetCount();
    case LB_GETTOPINDEX:
        return m_top;
    case LB_SETTOPINDEX:
        return SetTopIndex(int(wParam));
    case LB_GETITEMDATA:
        return LRESULT(GetItemData(int(wParam)));
    case LB_SETITEMDATA:
        return SetItemData(int(wParam), DWORD_PTR(lParam));
    case LB_GETITEMHEIGHT:
        return m_itemHeight;
    case LB_FINDSTRINGEXACT:
        return FindStringExact(int(wParam), reinterpret_cast<LPCTSTR>(lParam));
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
