#include "editor/outbar_edit.h"

#include "editor/outbar_ctrl.h"
#include "platform/win/cursor.h"
#include "platform/win/dc.h"
#include "platform/win/win_messages.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CKVEditItem, CEdit)

namespace {

constexpr UINT kEditId = 1;

// Opens a rename box on r and fills it with the text, focused and all selected.
void OpenBox(CKVOutBarCtrl* bar, CKVEditItem* box, DWORD style, const CRect& r, const std::string& text)
{
    if (!box->Create(style, r, bar, kEditId)) {
        delete box;
        return;
    }
    box->SetWindowText(text);
    box->SetFocus();
    box->SendMessage(EM_SETSEL, 0, LPARAM(-1));
    box->SendMessage(EM_SCROLLCARET);
}

} // namespace

void CKVOutBarCtrl::EditFolderLabel(int index)
{
    // The folder's band; none to edit without folders.
    CRect r;
    if (GetFolderCount() == 0 || !GetFolderRect(index, r))
        return;
    r.DeflateRect(2, 2);
    // A centred multi-line box; its client edge comes with a frame change.
    auto* box = new CKVEditItem;
    box->m_iIndex = index;
    box->m_nCode = CKVEditItem::kFolderCode;
    if (!box->Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_CENTER, r, this, kEditId)) {
        delete box;
        return;
    }
    box->ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    // The box opens on the folder's name, focused.
    box->SetWindowText(GetFolder(index)->m_name);
    box->SetFocus();
    box->SendMessage(EM_SETSEL, 0, LPARAM(-1));
    box->SendMessage(EM_SCROLLCARET);
}

void CKVOutBarCtrl::EditItemLabel(int index)
{
    // Only an existing item of a folder can be renamed.
    if (GetFolderCount() == 0 || !IsValidItem(index))
        return;
    // The item's label rectangle places the box.
    CRect r, a;
    GetLabelRect(m_nSelFolder, index, r);
    GetItemAreaRect(a);
    auto* box = new CKVEditItem;
    DWORD style = 0;
    if (!HasSmallIcons(m_nSelFolder)) {
        // Large icons: across the item area under the icon.
        r.left = a.left + 5;
        r.right = a.right - 5;
        r.bottom += 5;
        style = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_CENTER;
    } else {
        // Small icons: one line beside the icon, growing to the right.
        CRect icon;
        GetIconRect(m_nSelFolder, index, icon);
        r.OffsetRect(icon.Width() + 1, -6);
        style = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;
        box->m_bSingleLine = TRUE;
    }
    // The box knows which item it renames.
    box->m_iIndex = index;
    box->m_nCode = CKVEditItem::kItemCode;
    OpenBox(this, box, style, r, GetItem(m_nSelFolder, index)->m_label);
}

LRESULT CKVOutBarCtrl::OnEditEnded(int code, CKVEditItem* pEdit)
{
    if (!pEdit || (code != CKVEditItem::kFolderCode && code != CKVEditItem::kItemCode))
        return 0;
    // The record of the box's index and text.
    OutBarNotifyInfo info;
    info.index = pEdit->m_iIndex;
    info.text = pEdit->m_text.c_str();
    info.isFolder = code == CKVEditItem::kFolderCode;
    const std::string text = pEdit->m_text;
    if (code == CKVEditItem::kFolderCode) {
        // The owner may refuse the new name.
        if (Notify(NM_OB_ONGROUPENDEDIT, info) == 1) {
            CRect m;
            if (GetFolderRect(info.index, m)) {
                SetFolderText(info.index, text.c_str());
                InvalidateRect(&m, FALSE);
            }
        }
    } else if (Notify(NM_OB_ONLABELENDEDIT, info) == 1) {
        // The item area repainted with the name taken.
        CRect m;
        GetItemAreaRect(m);
        SetItemText(info.index, text.c_str());
        InvalidateRect(&m, TRUE);
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------

BOOL CKVEditItem::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        if (pMsg->wParam == VK_ESCAPE)
            m_bEscapeKey = TRUE;
        PostMessage(WM_CLOSE);
        return TRUE;
    }
    return CEdit::PreTranslateMessage(pMsg);
}

void CKVEditItem::FitText()
{
    auto* bar = dynamic_cast<CKVOutBarCtrl*>(GetParent());
    if (!bar)
        return;
    // The box in the bar's coordinates, its text measured in the bar's font.
    CRect r, p;
    GetClientRect(&r);
    ClientToScreen(&r);
    bar->ScreenToClient(&r);
    bar->GetClientRect(&p);
    CClientDC dc(this);
    CFont* old = dc.SelectObject(bar->GetBarFont());
    const std::string text = GetWindowText();
    CRect m(r.left, r.top, r.right, r.top);
    if (m_bSingleLine) {
        // One line: the width follows the text, at most one pixel short of the bar's edge.
        dc.DrawText(text.c_str(), int(text.size()), &m, DT_CALCRECT);
        const int right = std::min(int(m.right), int(p.right) - 1);
        MoveWindow(r.left, r.top, right - r.left, r.Height(), TRUE);
    } else {
        // Wrapped: wider up to the edge when a word needs it, else taller up to the bottom.
        dc.DrawText(text.c_str(), int(text.size()), &m, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
        const int tw = m.Width(), th = m.Height();
        if (tw > r.Width())
            MoveWindow(r.left, r.top, std::min(int(r.left) + tw, int(p.right)) - r.left, r.Height(), TRUE);
        else if (th > r.Height())
            MoveWindow(r.left, r.top, r.Width(), std::min(int(r.top) + th, int(p.bottom)) - r.top, TRUE);
    }
    dc.SelectObject(old);
}

LRESULT CKVEditItem::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT r = CEdit::WindowProc(message, wParam, lParam);
        if (r == -1)
            return r;
        if (auto* bar = dynamic_cast<CKVOutBarCtrl*>(GetParent()))
            SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(bar->GetBarFont()->m_hObject), TRUE);
        return r;
    }
    case WM_SETCURSOR:
        ::SetCursor(LoadCursor(nullptr, IDC_IBEAM));
        return TRUE;
    case WM_CHAR:
        if (m_nCode == kFolderCode)
            break;
        if (wParam == VK_ESCAPE || wParam == VK_RETURN) {
            if (wParam == VK_ESCAPE)
                m_bEscapeKey = TRUE;
            if (CWnd* bar = GetParent())
                bar->SetFocus();
            return 0;
        } else {
            const LRESULT r = CEdit::WindowProc(message, wParam, lParam);
            FitText();
            return r;
        }
    case WM_KILLFOCUS: {
        // Closes after the current message; 2. reports a non-empty text unless cancelled.
        PostMessage(WM_CLOSE);
        if (!m_bEscapeKey) {
            m_text = GetWindowText();
            if (!m_text.empty())
                if (CWnd* owner = GetOwner())
                    owner->SendMessage(OutBarNotify, WPARAM(m_nCode), reinterpret_cast<LPARAM>(this));
        }
        break;
    }
    case WM_CLOSE:
        // The box loses the focus as it goes, which reports its text.
        if (GetFocus() == this)
            if (CWnd* bar = GetParent())
                bar->SetFocus();
        DestroyWindow();
        return 0;
    default:
        break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}
