#include "platform/win/controls.h"

#include "platform/base/text_encoding.h"
#include "platform/win/list_ctrl.h"
#include "platform/win/tab_ctrl.h"
#include "platform/win/trackbar.h"
#include "platform/win/up_down.h"
#include "platform/win/window_backend.h"

#include <algorithm>
#include <cctype>
#include <strings.h>

namespace {

void NotifyParent(CWnd* ctl, UINT code)
{
    if (CWnd* parent = ctl->GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(ctl->GetDlgCtrlID(), int(code)),
                            reinterpret_cast<LPARAM>(ctl->m_hWnd));
}

} // namespace

CWnd* AfxCreateControlObject(const std::string& className)
{
    std::string n = className;
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    if (n == "BUTTON")
        return new CButton;
    if (n == "EDIT")
        return new CEdit;
    if (n == "STATIC")
        return new CStatic;
    if (n == "COMBOBOX")
        return new CComboBox;
    if (n == "SYSLISTVIEW32")
        return new CListCtrl;
    if (n == "MSCTLS_TRACKBAR32")
        return new CSliderCtrl;
    if (n == "MSCTLS_UPDOWN32")
        return new CSpinButtonCtrl;
    if (n == "SYSTABCONTROL32")
        return new CTabCtrl;
    return new CWnd;
}

// ---------------------------------------------------------------------------------------------

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

// ---------------------------------------------------------------------------------------------

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

void CButton::SetCheck(int nCheck)
{
    if (m_check != nCheck) {
        m_check = nCheck;
        Invalidate();
        vistrel::Backend().WindowChanged(this);
    }
}

void CButton::Click()
{
    if (!m_hWnd || !IsWindowEnabled())
        return;
    switch (ButtonType()) {
    case BS_AUTOCHECKBOX:
        SetCheck(m_check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        break;
    case BS_AUTO3STATE:
        SetCheck((m_check + 1) % 3);
        break;
    case BS_AUTORADIOBUTTON:
        if (CWnd* parent = GetParent()) {
            // The group runs from the nearest WS_GROUP sibling at or before this one to the next.
            const auto& sib = parent->Children();
            auto self = std::find(sib.begin(), sib.end(), this);
            auto first = self;
            while (first != sib.begin() && !((*first)->GetStyle() & WS_GROUP))
                --first;
            for (auto it = first; it != sib.end(); ++it) {
                if (it != first && ((*it)->GetStyle() & WS_GROUP))
                    break;
                auto* b = dynamic_cast<CButton*>(*it);
                if (b && b != this && b->ButtonType() == BS_AUTORADIOBUTTON)
                    b->SetCheck(BST_UNCHECKED);
            }
        }
        SetCheck(BST_CHECKED);
        break;
    default:
        break;
    }
    NotifyParent(this, BN_CLICKED);
}

LRESULT CButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case BM_GETCHECK:
        return m_check;
    case BM_SETCHECK:
        SetCheck(int(wParam));
        return 0;
    case BM_CLICK:
        Click();
        return 0;
    case WM_GETDLGCODE:
        return 0;
    default:
        break;
    }
    LRESULT r = CWnd::WindowProc(message, wParam, lParam);
    if (message == WM_LBUTTONDOWN) {
        m_pressed = true;
        SetCapture();
    } else if (message == WM_LBUTTONUP && m_pressed) {
        m_pressed = false;
        ReleaseCapture();
        CRect rc;
        GetClientRect(&rc);
        if (rc.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))))
            Click();
    } else if (message == WM_KEYDOWN && wParam == VK_SPACE) {
        Click();
    }
    return r;
}

// ---------------------------------------------------------------------------------------------

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("EDIT", "", dwStyle, rect, pParentWnd, nID);
}

void CEdit::Notify(UINT code)
{
    NotifyParent(this, code);
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL)
{
    int len = GetWindowTextLength();
    if (nStartChar < 0) {
        // (-1, x) removes the selection, leaving the caret at its start.
        m_selEnd = m_selStart;
        return;
    }
    if (nEndChar < 0 || nEndChar > len)
        nEndChar = len;
    m_selStart = std::min(nStartChar, len);
    m_selEnd = nEndChar;
    if (m_selStart > m_selEnd)
        std::swap(m_selStart, m_selEnd);
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    nStartChar = m_selStart;
    nEndChar = m_selEnd;
}

void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL)
{
    std::string t = GetWindowText();
    std::string ins = lpszNewText ? lpszNewText : "";
    int s = std::min<int>(m_selStart, int(t.size()));
    int e = std::min<int>(m_selEnd, int(t.size()));
    size_t room = m_limit > t.size() - size_t(e - s) ? m_limit - (t.size() - size_t(e - s)) : 0;
    if (ins.size() > room)
        ins.resize(room);
    t.replace(size_t(s), size_t(e - s), ins);
    m_text = t;
    m_selStart = m_selEnd = s + int(ins.size());
    m_modified = TRUE;
    Invalidate();
    vistrel::Backend().WindowChanged(this);
    Notify(EN_UPDATE);
    Notify(EN_CHANGE);
}

void CEdit::TypeText(LPCTSTR lpszText)
{
    std::string t = lpszText ? lpszText : "";
    if (t.size() > m_limit)
        t.resize(m_limit);
    if (t == m_text)
        return;
    m_text = t;
    m_selStart = m_selEnd = int(t.size());
    m_modified = TRUE;
    Notify(EN_UPDATE);
    Notify(EN_CHANGE);
}

void CEdit::SetReadOnly(BOOL bReadOnly)
{
    ModifyStyle(bReadOnly ? 0 : ES_READONLY, bReadOnly ? ES_READONLY : 0);
}

LRESULT CEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case EM_SETSEL:
        SetSel(int(wParam), int(lParam));
        return 0;
    case EM_GETSEL:
        return MAKELONG(WORD(m_selStart), WORD(m_selEnd));
    case EM_REPLACESEL:
        ReplaceSel(reinterpret_cast<LPCTSTR>(lParam), BOOL(wParam));
        return 0;
    case EM_LIMITTEXT:
        m_limit = wParam ? UINT(wParam) : 0x7FFFFFFE;
        return 0;
    case WM_SETTEXT: {
        LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        m_selStart = m_selEnd = 0;
        m_modified = FALSE;
        Invalidate();
        Notify(EN_UPDATE);
        Notify(EN_CHANGE);
        return r;
    }
    case WM_SETFOCUS:
        SetSel(0, -1);
        Notify(EN_SETFOCUS);
        break;
    case WM_KILLFOCUS:
        Notify(EN_KILLFOCUS);
        break;
    case WM_CHAR:
        if (!(GetStyle() & ES_READONLY)) {
            if (wParam == VK_BACK) {
                if (m_selStart == m_selEnd && m_selStart > 0) {
                    // Remove one whole UTF-8 character before the caret.
                    int p = m_selStart - 1;
                    while (p > 0 && (static_cast<unsigned char>(m_text[size_t(p)]) & 0xC0) == 0x80)
                        --p;
                    m_selStart = p;
                }
                ReplaceSel("");
            } else if ((wParam >= 0x20 && wParam < 0xD800) || (wParam >= 0xE000 && wParam <= 0x10FFFF)) {
                std::string c;
                vistrel::AppendUtf8(c, uint32_t(wParam));
                ReplaceSel(c.c_str());
            }
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_DELETE && !(GetStyle() & ES_READONLY)) {
            if (m_selStart == m_selEnd && m_selEnd < int(m_text.size()))
                ++m_selEnd;
            ReplaceSel("");
            return 0;
        }
        break;
    case WM_GETDLGCODE:
        return 0;
    case WM_SETFONT:
        m_hFont = reinterpret_cast<void*>(wParam);
        vistrel::Backend().WindowChanged(this);
        if (lParam)
            Invalidate();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_hFont);
    case EM_SCROLLCARET:
        ++m_caretScrolls;
        return TRUE;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("COMBOBOX", "", dwStyle, rect, pParentWnd, nID);
}

void CComboBox::Notify(UINT code)
{
    NotifyParent(this, code);
}

int CComboBox::AddString(LPCTSTR s)
{
    m_items.push_back({s ? s : "", 0});
    vistrel::Backend().WindowChanged(this);
    return int(m_items.size()) - 1;
}

int CComboBox::InsertString(int nIndex, LPCTSTR s)
{
    if (nIndex < 0 || nIndex > int(m_items.size()))
        nIndex = int(m_items.size());
    m_items.insert(m_items.begin() + nIndex, Item{s ? s : "", 0});
    if (m_cur >= nIndex)
        ++m_cur;
    vistrel::Backend().WindowChanged(this);
    return nIndex;
}

int CComboBox::DeleteString(UINT nIndex)
{
    if (nIndex >= m_items.size())
        return int(CB_ERR);
    m_items.erase(m_items.begin() + nIndex);
    if (m_cur == int(nIndex))
        m_cur = -1;
    else if (m_cur > int(nIndex))
        --m_cur;
    vistrel::Backend().WindowChanged(this);
    return int(m_items.size());
}

void CComboBox::ResetContent()
{
    m_items.clear();
    m_cur = -1;
    m_text.clear();
    vistrel::Backend().WindowChanged(this);
}

int CComboBox::SetCurSel(int nSelect)
{
    if (nSelect < 0 || nSelect >= int(m_items.size())) {
        m_cur = -1;
        m_text.clear();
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
    auto lower = [](std::string s) {
        for (char& c : s)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    want = lower(want);
    int n = int(m_items.size());
    for (int k = 1; k <= n; ++k) {
        int i = (nIndexStart + k) % n;
        if (nIndexStart < 0)
            i = k - 1;
        if (lower(m_items[size_t(i)].text) == want)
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
        if (t.size() >= want.size() && strncasecmp(t.c_str(), want.c_str(), want.size()) == 0)
            return SetCurSel(i);
    }
    return int(CB_ERR);
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    if (nIndex < 0 || nIndex >= int(m_items.size()))
        return int(CB_ERR);
    m_items[size_t(nIndex)].data = dwItemData;
    return 0;
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const
{
    if (nIndex < 0 || nIndex >= int(m_items.size()))
        return DWORD_PTR(CB_ERR);
    return m_items[size_t(nIndex)].data;
}

void CComboBox::ChooseItem(int nIndex)
{
    SetCurSel(nIndex);
    Notify(CBN_SELCHANGE);
    Notify(CBN_SELENDOK);
}

void CComboBox::TypeText(LPCTSTR lpszText)
{
    m_text = lpszText ? lpszText : "";
    m_cur = -1;
    Notify(CBN_EDITUPDATE);
    Notify(CBN_EDITCHANGE);
}

LRESULT CComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case CB_GETCURSEL:
        return m_cur;
    case CB_SETCURSEL:
        return SetCurSel(int(wParam));
    case CB_ADDSTRING:
        return AddString(reinterpret_cast<LPCTSTR>(lParam));
    case CB_GETCOUNT:
        return GetCount();
    case CB_RESETCONTENT:
        ResetContent();
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
