#include "platform/win/controls.h"

#include "platform/base/text_encoding.h"
#include "platform/win/dc.h"
#include "platform/win/icons.h"
#include "platform/win/list_box.h"
#include "platform/win/list_ctrl.h"
#include "platform/win/tab_ctrl.h"
#include "platform/win/trackbar.h"
#include "platform/win/up_down.h"
#include "platform/win/window_backend.h"

#include <algorithm>
#include <cctype>
#include <strings.h>

void vistrel::NotifyParent(CWnd* ctl, UINT code)
{
    if (CWnd* parent = ctl->GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(ctl->GetDlgCtrlID(), int(code)),
                            reinterpret_cast<LPARAM>(ctl->m_hWnd));
}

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
    if (n == "LISTBOX")
        return new CListBox;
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
    // The parent's handler runs as for a dispatched message: a class-library exception leaving it is
    // reported in the standard message box, and the program goes on.
    if (CWnd* parent = GetParent())
        vistrel::DispatchGuarded(
            MSG{parent->m_hWnd, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd)});
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM || ButtonType() != BS_OWNERDRAW)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    *pResult = TRUE;
    return TRUE;
}

void CButton::PaintOwnerDrawn()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    UINT state = 0;
    if (m_pressed)
        state |= ODS_SELECTED;
    if (CWnd::GetFocus() == this)
        state |= ODS_FOCUS;
    if (!IsWindowEnabled())
        state |= ODS_DISABLED;
    vistrel::SendDrawItem(this, ODT_BUTTON, dc, 0, ODA_DRAWENTIRE, state, rc, 0);
}

void CButton::CopyControlState(const CWnd& previous)
{
    CWnd::CopyControlState(previous);
    if (auto* from = dynamic_cast<const CButton*>(&previous)) {
        SetCheck(from->m_check);
        m_hIcon = from->m_hIcon;
        m_hBitmap = from->m_hBitmap;
    }
}

HICON CButton::SetIcon(HICON hIcon)
{
    return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(hIcon)));
}

HBITMAP CButton::SetBitmap(HBITMAP hBitmap)
{
    return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
}

BOOL CButton::ShowsImage() const
{
    return ((GetStyle() & BS_ICON) && m_hIcon) || ((GetStyle() & BS_BITMAP) && m_hBitmap);
}

void CButton::PaintImage()
{
    // The push button's face and edge, the picture centred (one pixel lower while pressed).
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
    if (m_pressed)
        dc.Draw3dRect(&rc, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT));
    else
        dc.Draw3dRect(&rc, GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_3DDKSHADOW));
    const int shift = m_pressed ? 1 : 0;
    if ((GetStyle() & BS_ICON) && m_hIcon) {
        const vistrel::PixelBuffer px = vistrel::IconPixels(m_hIcon);
        dc.DrawIcon(rc.left + (rc.Width() - px.Width()) / 2 + shift, rc.top + (rc.Height() - px.Height()) / 2 + shift,
                    m_hIcon);
    } else if (m_hBitmap) {
        const vistrel::PixelBuffer px = vistrel::BitmapPixels(m_hBitmap);
        CDC mem;
        mem.CreateCompatibleDC(&dc);
        CBitmap bitmap;
        bitmap.Attach(m_hBitmap);
        CBitmap* old = mem.SelectObject(&bitmap);
        dc.BitBlt(rc.left + (rc.Width() - px.Width()) / 2 + shift, rc.top + (rc.Height() - px.Height()) / 2 + shift,
                  px.Width(), px.Height(), &mem, 0, 0, SRCCOPY);
        mem.SelectObject(old);
        bitmap.Detach();
    }
}

LRESULT CButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        if (ButtonType() == BS_OWNERDRAW) {
            PaintOwnerDrawn();
            return 0;
        }
        if (ShowsImage()) {
            PaintImage();
            return 0;
        }
        break;
    case BM_SETIMAGE: {
        LRESULT old = 0;
        if (wParam == IMAGE_ICON) {
            old = reinterpret_cast<LRESULT>(m_hIcon);
            m_hIcon = vistrel::IsIcon(reinterpret_cast<HICON>(lParam)) ? reinterpret_cast<HICON>(lParam) : nullptr;
        } else if (wParam == IMAGE_BITMAP) {
            old = reinterpret_cast<LRESULT>(m_hBitmap);
            m_hBitmap = reinterpret_cast<HBITMAP>(lParam);
        } else {
            return 0;
        }
        Invalidate();
        vistrel::Backend().WindowChanged(this);
        return old;
    }
    case BM_GETIMAGE:
        return wParam == IMAGE_ICON     ? reinterpret_cast<LRESULT>(m_hIcon)
               : wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(m_hBitmap)
                                        : 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (ButtonType() == BS_OWNERDRAW)
            Invalidate();
        break;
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
    case WM_NCHITTEST:
        // A group box lets the mouse through to what lies under it.
        if (ButtonType() == BS_GROUPBOX)
            return HTTRANSPARENT;
        break;
    default:
        break;
    }
    LRESULT r = CWnd::WindowProc(message, wParam, lParam);
    if (message == WM_LBUTTONDOWN) {
        m_pressed = true;
        SetCapture();
        if (ButtonType() == BS_OWNERDRAW)
            Invalidate();
    } else if (message == WM_LBUTTONUP && m_pressed) {
        m_pressed = false;
        ReleaseCapture();
        if (ButtonType() == BS_OWNERDRAW)
            Invalidate();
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
    vistrel::NotifyParent(this, code);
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
    if ((GetStyle() & ES_NUMBER) && t.find_first_not_of("0123456789") != std::string::npos) {
        // A digits-only edit refuses the change; a native widget is set back to the kept text.
        vistrel::Backend().WindowChanged(this);
        return;
    }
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
            } else if ((GetStyle() & ES_NUMBER) && !(wParam >= '0' && wParam <= '9')) {
                // A digits-only edit takes no other character.
            } else if ((wParam >= 0x20 && wParam < 0xD800) || (wParam >= 0xE000 && wParam <= 0x10FFFF)) {
                std::string c;
                vistrel::AppendUtf8(c, uint32_t(wParam));
                ReplaceSel(c.c_str());
            }
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN && (GetStyle() & ES_MULTILINE) && !(GetStyle() & ES_READONLY)) {
            // A multi-line edit starts a new line (in a dialog only with ES_WANTRETURN or Ctrl held).
            ReplaceSel("\r\n");
            return 0;
        }
        if (wParam == VK_DELETE && !(GetStyle() & ES_READONLY)) {
            if (m_selStart == m_selEnd && m_selEnd < int(m_text.size()))
                ++m_selEnd;
            ReplaceSel("");
            return 0;
        }
        break;
    case WM_GETDLGCODE:
        // A dialog leaves Return to a multi-line edit that wants it.
        if (wParam == VK_RETURN && (GetStyle() & ES_MULTILINE) &&
            ((GetStyle() & ES_WANTRETURN) || GetKeyState(VK_CONTROL) < 0))
            return DLGC_WANTALLKEYS;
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
