// Colour requests (WM_CTLCOLOR*) with their defaults and their reflection to the control, the
// warning beep, and moving a top-level window by a press as its caption is dragged.

#include "platform/win/window_colors.h"

#include "platform/win/dc.h"
#include "platform/win/window_backend.h"

namespace vistrel {

HBRUSH DefaultCtlColor(HDC hDC, UINT message)
{
    const bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    const int background = window ? COLOR_WINDOW : COLOR_3DFACE;
    if (CDC* dc = CDC::FromHandle(hDC)) {
        dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        dc->SetBkColor(GetSysColor(background));
    }
    return GetSysColorBrush(background);
}

ControlColors QueryControlColors(CWnd* control, UINT message)
{
    // A context of the control's own, drawing nowhere: only what the answer sets on it is read.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    if (CFont* font = control->GetFont())
        dc.SelectObject(font);
    HBRUSH brush = nullptr;
    CWnd* parent = control->GetParent();
    if (parent && parent->m_hWnd)
        brush = reinterpret_cast<HBRUSH>(parent->SendMessage(message, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                                             reinterpret_cast<LPARAM>(control->m_hWnd)));
    else
        brush = DefaultCtlColor(dc.GetSafeHdc(), message);
    ControlColors colors;
    colors.text = dc.GetTextColor();
    colors.textBackground = dc.GetBkColor();
    colors.opaqueText = dc.GetBkMode() == OPAQUE;
    if (CBrush* b = CBrush::FromHandle(brush); b && !b->m_bNull) {
        colors.hasBrush = true;
        colors.brush = b->m_color;
    }
    return colors;
}

void TrackWindowMove(CWnd* top, POINT start)
{
    const HWND h = top->m_hWnd;
    CRect origin;
    top->GetWindowRect(&origin);
    top->SetCapture();
    // The window follows the pointer's travel from the press; a release, a key or the loss of the
    // capture ends the move where it is.
    for (;;) {
        MSG msg;
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            PostQuitMessage(int(msg.wParam));
            break;
        }
        CWnd* w = CWnd::FromHandle(h);
        if (!w || CWnd::GetCapture() != w)
            break;
        if (msg.message == WM_MOUSEMOVE) {
            w->SetWindowPos(nullptr, origin.left + msg.pt.x - start.x, origin.top + msg.pt.y - start.y, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else if (msg.message == WM_LBUTTONUP || msg.message == WM_KEYDOWN || msg.message == WM_RBUTTONDOWN) {
            break;
        } else if (msg.message != WM_LBUTTONDOWN) {
            DispatchMessage(&msg);
        }
    }
    if (CWnd* w = CWnd::FromHandle(h); w && CWnd::GetCapture() == w)
        ReleaseCapture();
}

} // namespace vistrel

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    // The control's own answer first (reflection), then the system's.
    LRESULT brush = 0;
    if (pWnd && pWnd != this && pWnd->m_hWnd &&
        pWnd->OnChildNotify(m_currentMsg.message, m_currentMsg.wParam, m_currentMsg.lParam, &brush))
        return reinterpret_cast<HBRUSH>(brush);
    return reinterpret_cast<HBRUSH>(Default());
}

BOOL MessageBeep(UINT uType)
{
    vistrel::Backend().Beep(uType);
    return TRUE;
}
