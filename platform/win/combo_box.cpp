// The combo box: drop-down list, editable drop-down and simple boxes, sorted or not, with item data,
// and owner-drawn fixed and variable boxes whose owner measures and draws the entries.

#include "platform/win/controls.h"
#include "platform/win/dc.h"
#include "platform/win/gdi_objects.h"
#include "platform/win/window_backend.h"

#include <algorithm>
#include <cctype>
#include <strings.h>

namespace {

// The face's frame and arrow button around the owner's part.
constexpr int kFaceEdge = 3;
constexpr int kArrowWidth = 17;
constexpr unsigned kVkF4 = 0x73;

} // namespace

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("COMBOBOX", "", dwStyle, rect, pParentWnd, nID);
}

void CComboBox::Notify(UINT code)
{
    vistrel::NotifyParent(this, code);
}

int CComboBox::SortedPlace(const std::string& text, DWORD_PTR data)
{
    if (!(GetStyle() & CBS_SORT))
        return int(m_items.size());
    for (size_t i = 0; i < m_items.size(); ++i) {
        int order = 0;
        if (HasStrings()) {
            order = strcasecmp(text.c_str(), m_items[i].text.c_str());
        } else {
            // Entries without text are ordered by their owner.
            COMPAREITEMSTRUCT cis;
            cis.CtlType = ODT_COMBOBOX;
            cis.CtlID = UINT(GetDlgCtrlID());
            cis.hwndItem = m_hWnd;
            cis.itemID1 = UINT(-1);
            cis.itemData1 = data;
            cis.itemID2 = UINT(i);
            cis.itemData2 = m_items[i].data;
            CWnd* parent = GetParent();
            order = parent ? int(parent->SendMessage(WM_COMPAREITEM, WPARAM(cis.CtlID), reinterpret_cast<LPARAM>(&cis)))
                           : 0;
        }
        if (order < 0)
            return int(i);
    }
    return int(m_items.size());
}

int CComboBox::AddString(LPCTSTR s)
{
    return InsertAt(-1, s, true);
}

int CComboBox::InsertString(int nIndex, LPCTSTR s)
{
    return InsertAt(nIndex, s, false);
}

int CComboBox::InsertAt(int nIndex, LPCTSTR s, bool sorted)
{
    Item item;
    if (HasStrings())
        item.text = s ? s : "";
    else
        item.data = reinterpret_cast<DWORD_PTR>(s);
    item.height = m_itemHeight;
    if (sorted)
        nIndex = SortedPlace(item.text, item.data);
    else if (nIndex < 0 || nIndex > int(m_items.size()))
        nIndex = int(m_items.size());
    if (GetStyle() & CBS_OWNERDRAWVARIABLE) {
        CRect rc;
        GetClientRect(&rc);
        item.height = int(vistrel::SendMeasureItem(this, ODT_COMBOBOX, UINT(nIndex), UINT(rc.Width()),
                                                   UINT(m_itemHeight), item.data));
    }
    m_items.insert(m_items.begin() + nIndex, item);
    if (m_cur >= nIndex)
        ++m_cur;
    vistrel::Backend().WindowChanged(this);
    return nIndex;
}

void CComboBox::DeleteNotify(UINT index)
{
    if (index < m_items.size() && m_items[index].data)
        vistrel::SendDeleteItem(this, ODT_COMBOBOX, index, m_items[index].data);
}

int CComboBox::DeleteString(UINT nIndex)
{
    if (nIndex >= m_items.size())
        return int(CB_ERR);
    DeleteNotify(nIndex);
    if (nIndex >= m_items.size())
        return int(CB_ERR); // the owner changed the list meanwhile
    m_items.erase(m_items.begin() + nIndex);
    if (m_cur == int(nIndex))
        m_cur = -1;
    else if (m_cur > int(nIndex))
        --m_cur;
    Invalidate();
    vistrel::Backend().WindowChanged(this);
    return int(m_items.size());
}

void CComboBox::ResetContent()
{
    for (UINT i = 0; i < m_items.size(); ++i)
        DeleteNotify(i);
    m_items.clear();
    m_cur = -1;
    m_text.clear();
    Invalidate();
    vistrel::Backend().WindowChanged(this);
}

int CComboBox::SetCurSel(int nSelect)
{
    if (nSelect < 0 || nSelect >= int(m_items.size())) {
        m_cur = -1;
        m_text.clear();
        Invalidate();
        vistrel::Backend().WindowChanged(this);
        return nSelect == -1 ? -1 : int(CB_ERR);
    }
    m_cur = nSelect;
    m_text = m_items[size_t(nSelect)].text;
    Invalidate();
    vistrel::Backend().WindowChanged(this);
    return nSelect;
}

int CComboBox::GetLBText(int nIndex, CString& rString) const
{
    if (nIndex < 0 || nIndex >= int(m_items.size()))
        return int(CB_ERR);
    rString = CString(m_items[size_t(nIndex)].text);
    return rString.GetLength();
}

int CComboBox::GetLBTextLen(int nIndex) const
{
    if (nIndex < 0 || nIndex >= int(m_items.size()))
        return int(CB_ERR);
    return int(m_items[size_t(nIndex)].text.size());
}

int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    std::string want = lpszFind ? lpszFind : "";
    int n = int(m_items.size());
    for (int k = 1; k <= n; ++k) {
        int i = nIndexStart < 0 ? k - 1 : (nIndexStart + k) % n;
        if (HasStrings() ? strcasecmp(m_items[size_t(i)].text.c_str(), want.c_str()) == 0
                         : m_items[size_t(i)].data == reinterpret_cast<DWORD_PTR>(lpszFind))
            return i;
    }
    return int(CB_ERR);
}

int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString)
{
    std::string want = lpszString ? lpszString : "";
    int n = int(m_items.size());
    for (int k = 1; k <= n; ++k) {
        int i = nStartAfter < 0 ? k - 1 : (nStartAfter + k) % n;
        const std::string& t = m_items[size_t(i)].text;
        if (HasStrings() && t.size() >= want.size() && strncasecmp(t.c_str(), want.c_str(), want.size()) == 0)
            return SetCurSel(i);
    }
    return int(CB_ERR);
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    if (nIndex < 0 || nIndex >= int(m_items.size()))
        return int(CB_ERR);
    m_items[size_t(nIndex)].data = dwItemData;
    vistrel::Backend().WindowChanged(this);
    return 0;
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const
{
    if (nIndex < 0 || nIndex >= int(m_items.size()))
        return DWORD_PTR(CB_ERR);
    return m_items[size_t(nIndex)].data;
}

int CComboBox::GetItemHeight(int nIndex) const
{
    if (nIndex == -1)
        return m_faceHeight;
    if ((GetStyle() & CBS_OWNERDRAWVARIABLE) && nIndex >= 0 && nIndex < int(m_items.size()))
        return m_items[size_t(nIndex)].height;
    if (nIndex < -1 || ((GetStyle() & CBS_OWNERDRAWVARIABLE) && nIndex >= int(m_items.size())))
        return int(CB_ERR);
    return m_itemHeight;
}

int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight)
{
    if (cyItemHeight == 0 || cyItemHeight > 255)
        return int(CB_ERR);
    if (nIndex == -1) {
        m_faceHeight = int(cyItemHeight);
        if (IsOwnerDrawn() && (GetStyle() & 0x3) != CBS_SIMPLE) {
            // The face keeps its frame around the owner's part.
            CRect r;
            GetWindowRect(&r);
            if (CWnd* parent = GetParent())
                parent->ScreenToClient(&r);
            MoveWindow(r.left, r.top, r.Width(), m_faceHeight + 2 * kFaceEdge);
        }
    } else if (GetStyle() & CBS_OWNERDRAWVARIABLE) {
        if (nIndex < 0 || nIndex >= int(m_items.size()))
            return int(CB_ERR);
        m_items[size_t(nIndex)].height = int(cyItemHeight);
    } else {
        m_itemHeight = int(cyItemHeight);
        for (Item& item : m_items)
            item.height = m_itemHeight;
    }
    Invalidate();
    vistrel::Backend().WindowChanged(this);
    return 0;
}

void CComboBox::ShowDropDown(BOOL bShowIt)
{
    if ((GetStyle() & 0x3) == CBS_SIMPLE || bool(m_dropped) == bool(bShowIt))
        return;
    m_dropped = bShowIt;
    vistrel::Backend().WindowChanged(this);
    Notify(bShowIt ? CBN_DROPDOWN : CBN_CLOSEUP);
}

void CComboBox::ChooseItem(int nIndex)
{
    SetCurSel(nIndex);
    Notify(CBN_SELCHANGE);
    Notify(CBN_SELENDOK);
    if (m_hWnd && m_dropped)
        ShowDropDown(FALSE);
}

void CComboBox::TypeText(LPCTSTR lpszText)
{
    m_text = lpszText ? lpszText : "";
    m_cur = -1;
    Notify(CBN_EDITUPDATE);
    Notify(CBN_EDITCHANGE);
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}

void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT)
{
    return 0;
}

void CComboBox::DeleteItem(LPDELETEITEMSTRUCT) {}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_DRAWITEM:
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        *pResult = TRUE;
        return TRUE;
    case WM_MEASUREITEM:
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        *pResult = TRUE;
        return TRUE;
    case WM_COMPAREITEM:
        *pResult = CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        return TRUE;
    case WM_DELETEITEM:
        DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
        *pResult = TRUE;
        return TRUE;
    default:
        return FALSE;
    }
}

CRect CComboBox::FaceRect() const
{
    CRect rc;
    GetClientRect(&rc);
    if ((GetStyle() & 0x3) == CBS_SIMPLE)
        return CRect(rc.left, rc.top, rc.right, rc.top + m_faceHeight);
    return CRect(rc.left + kFaceEdge, rc.top + kFaceEdge,
                 std::max(rc.left + kFaceEdge, rc.right - kFaceEdge - kArrowWidth),
                 std::max(rc.top + kFaceEdge, rc.bottom - kFaceEdge));
}

void CComboBox::DrawListItem(CDC& dc, int nIndex, const RECT& rc, UINT state)
{
    if (nIndex < 0 || nIndex >= int(m_items.size()))
        return;
    if (!IsWindowEnabled())
        state |= ODS_DISABLED;
    vistrel::SendDrawItem(this, ODT_COMBOBOX, dc, UINT(nIndex), ODA_DRAWENTIRE, state, rc,
                          m_items[size_t(nIndex)].data);
}

void CComboBox::PaintFace()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    const bool enabled = IsWindowEnabled();
    // The frame, the face and the arrow button; the owner draws the current entry inside.
    dc.FillSolidRect(&rc, RGB(0x80, 0x80, 0x80));
    CRect inner = rc;
    inner.DeflateRect(1, 1);
    dc.FillSolidRect(&inner, enabled ? RGB(0xFF, 0xFF, 0xFF) : RGB(0xF0, 0xF0, 0xF0));
    CRect face = FaceRect();
    if ((GetStyle() & 0x3) != CBS_SIMPLE) {
        CRect arrow(face.right, inner.top, inner.right, inner.bottom);
        dc.FillSolidRect(&arrow, RGB(0xE1, 0xE1, 0xE1));
        CPoint c = arrow.CenterPoint();
        for (int k = 0; k < 4; ++k)
            dc.FillSolidRect(c.x - 3 + k, c.y - 1 + k, 7 - 2 * k, 1, enabled ? RGB(0, 0, 0) : RGB(0xA0, 0xA0, 0xA0));
    }
    UINT state = ODS_COMBOBOXEDIT;
    if (!enabled)
        state |= ODS_DISABLED;
    else if (CWnd::GetFocus() == this && !m_dropped)
        state |= ODS_SELECTED | ODS_FOCUS;
    DWORD_PTR data = m_cur >= 0 ? m_items[size_t(m_cur)].data : 0;
    vistrel::SendDrawItem(this, ODT_COMBOBOX, dc, UINT(m_cur), ODA_DRAWENTIRE, state, face, data);
}

void CComboBox::CopyControlState(const CWnd& previous)
{
    CWnd::CopyControlState(previous);
    auto* from = dynamic_cast<const CComboBox*>(&previous);
    if (!from)
        return;
    m_items = from->m_items;
    m_cur = from->m_cur;
    if (GetStyle() & CBS_OWNERDRAWVARIABLE) {
        // Entries measured by no owner yet are measured by this one.
        CRect rc;
        GetClientRect(&rc);
        for (size_t i = 0; i < m_items.size(); ++i)
            m_items[i].height = int(vistrel::SendMeasureItem(this, ODT_COMBOBOX, UINT(i), UINT(rc.Width()),
                                                             UINT(m_items[i].height), m_items[i].data));
    } else if (!IsOwnerDrawn()) {
        m_itemHeight = from->m_itemHeight;
    }
    Invalidate();
    vistrel::Backend().WindowChanged(this);
}

LRESULT CComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        if (r != -1 && IsOwnerDrawn()) {
            // The owner gives the face's and (fixed boxes) the entries' height; a drop-down box's window is
            // its face, the template's height being that of the open list.
            CRect rc;
            GetClientRect(&rc);
            UINT face = vistrel::SendMeasureItem(this, ODT_COMBOBOX, UINT(-1), UINT(rc.Width()), UINT(m_faceHeight), 0);
            if (GetStyle() & CBS_OWNERDRAWFIXED)
                m_itemHeight =
                    int(vistrel::SendMeasureItem(this, ODT_COMBOBOX, 0, UINT(rc.Width()), UINT(m_itemHeight), 0));
            SetItemHeight(-1, std::clamp<UINT>(face, 1, 255));
        } else if (r != -1 && (GetStyle() & 0x3) != CBS_SIMPLE) {
            // A plain drop-down box's window is its face too: one line of text in its frame.
            CRect wr;
            GetWindowRect(&wr);
            if (CWnd* parent = GetParent())
                parent->ScreenToClient(&wr);
            if (wr.Height() > m_faceHeight + 2 * kFaceEdge)
                MoveWindow(wr.left, wr.top, wr.Width(), m_faceHeight + 2 * kFaceEdge);
        }
        return r;
    }
    case WM_DESTROY:
        // The owner frees what the entries hold.
        for (UINT i = 0; i < m_items.size(); ++i)
            DeleteNotify(i);
        m_items.clear();
        m_cur = -1;
        break;
    case WM_PAINT:
        if (IsOwnerDrawn()) {
            PaintFace();
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
        if ((GetStyle() & 0x3) == CBS_SIMPLE) {
            // The list shown under the edit: a press on an entry chooses it.
            const int listTop = m_faceHeight + kFaceEdge;
            const int y = GET_Y_LPARAM(lParam);
            const int row = y >= listTop ? (y - listTop) / std::max(1, m_itemHeight) : -1;
            SetFocus();
            if (row >= 0 && row < int(m_items.size()))
                ChooseItem(row);
            return 0;
        }
        if (IsOwnerDrawn()) {
            SetFocus();
            ShowDropDown(!m_dropped);
            return 0;
        }
        break;
    case WM_KEYDOWN:
        // Arrow keys step through the entries of a closed box; F4 opens and closes it.
        if (wParam == VK_DOWN || wParam == VK_UP) {
            int next = m_cur + (wParam == VK_DOWN ? 1 : -1);
            if (m_cur < 0)
                next = 0;
            if (next >= 0 && next < int(m_items.size()) && next != m_cur)
                ChooseItem(next);
            return 0;
        }
        if (wParam == kVkF4) {
            ShowDropDown(!m_dropped);
            return 0;
        }
        break;
    case WM_KILLFOCUS:
        if (m_dropped)
            ShowDropDown(FALSE);
        Invalidate();
        break;
    case WM_SETFOCUS:
        Invalidate();
        break;
    case WM_GETDLGCODE:
        return 0;
    case CB_GETCURSEL:
        return m_cur;
    case CB_SETCURSEL:
        return SetCurSel(int(wParam));
    case CB_ADDSTRING:
        return AddString(reinterpret_cast<LPCTSTR>(lParam));
    case CB_INSERTSTRING:
        return InsertString(int(wParam), reinterpret_cast<LPCTSTR>(lParam));
    case CB_DELETESTRING:
        return DeleteString(UINT(wParam));
    case CB_GETCOUNT:
        return GetCount();
    case CB_RESETCONTENT:
        ResetContent();
        return 0;
    case CB_GETITEMDATA:
        return LRESULT(GetItemData(int(wParam)));
    case CB_SETITEMDATA:
        return SetItemData(int(wParam), DWORD_PTR(lParam));
    case CB_GETLBTEXTLEN:
        return GetLBTextLen(int(wParam));
    case CB_FINDSTRINGEXACT:
        return FindStringExact(int(wParam), reinterpret_cast<LPCTSTR>(lParam));
    case CB_SELECTSTRING:
        return SelectString(int(wParam), reinterpret_cast<LPCTSTR>(lParam));
    case CB_GETITEMHEIGHT:
        return GetItemHeight(int(wParam));
    case CB_SETITEMHEIGHT:
        return SetItemHeight(int(wParam), UINT(lParam));
    case CB_SHOWDROPDOWN:
        ShowDropDown(BOOL(wParam));
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return m_dropped;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
