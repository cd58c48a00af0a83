// Input: the pointer and keys the backends report, turned into queued or dispatched mouse and
// keyboard messages for the window under the pointer, the capturing one or the focused one.

#include "platform/win/wnd.h"

#include "platform/win/window_backend.h"
#include "platform/win/window_system.h"

#include <cstdlib>

namespace vistrel {

namespace {

// Input goes through the queue to a blocking message read that waits for it.
void PumpUnlessReading()
{
    if (!Sys().reading)
        PumpMessages();
}

UINT MouseKeyFlags()
{
    auto& k = Sys().keys;
    UINT f = 0;
    if (k[VK_LBUTTON])
        f |= MK_LBUTTON;
    if (k[VK_RBUTTON])
        f |= MK_RBUTTON;
    if (k[VK_MBUTTON])
        f |= MK_MBUTTON;
    if (k[VK_SHIFT])
        f |= MK_SHIFT;
    if (k[VK_CONTROL])
        f |= MK_CONTROL;
    return f;
}

// Sends WM_SETCURSOR to the window under the pointer when no window holds the capture.
void SetCursorFor(CWnd* w, UINT mouseMsg)
{
    if (!w || CWnd::GetCapture())
        return;
    w->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(w->m_hWnd), MAKELPARAM(HTCLIENT, int(mouseMsg)));
}

void PostMouse(UINT msg, POINT screen)
{
    auto& s = Sys();
    s.cursorPos = screen;
    CWnd* target = CWnd::GetCapture();
    if (!target)
        target = CWnd::WindowFromPoint(screen);
    if (!target)
        return;
    SetCursorFor(target, msg);
    if (!CWnd::FromHandle(target->m_hWnd))
        return;
    CPoint client = screen;
    target->ScreenToClient(&client);
    s.queue.push_back(MSG{target->m_hWnd, msg, MouseKeyFlags(), MAKELPARAM(client.x, client.y), Now(), screen});
    PumpUnlessReading();
}

UINT ButtonVk(MouseButton b)
{
    return b == MouseButton::Left ? VK_LBUTTON : b == MouseButton::Right ? VK_RBUTTON : VK_MBUTTON;
}

UINT ButtonDownMsg(MouseButton b)
{
    return b == MouseButton::Left ? WM_LBUTTONDOWN : b == MouseButton::Right ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
}

} // namespace

void InputMouseMove(POINT screen)
{
    PostMouse(WM_MOUSEMOVE, screen);
}

void InputMouseDown(MouseButton b, POINT screen)
{
    auto& s = Sys();
    s.keys[ButtonVk(b)] = true;
    UINT msg = ButtonDownMsg(b);
    CWnd* target = CWnd::GetCapture();
    if (!target)
        target = CWnd::WindowFromPoint(screen);
    // A second press of the same button on the same window, soon enough and near enough, is a double
    // click for windows whose class asks for them; the press after it starts a new sequence.
    uint64_t now = Backend().TickCount();
    if (target && s.lastDownValid && s.lastDownWnd == target->m_hWnd && s.lastDownMsg == msg &&
        now - s.lastDownTime <= GetDoubleClickTime() && std::abs(screen.x - s.lastDownPt.x) <= 2 &&
        std::abs(screen.y - s.lastDownPt.y) <= 2 && (WindowSystemAccess::ClassStyle(target) & CS_DBLCLKS)) {
        s.lastDownValid = false;
        PostMouse(msg + 2, screen);
        return;
    }
    s.lastDownValid = target != nullptr;
    s.lastDownWnd = target ? target->m_hWnd : nullptr;
    s.lastDownMsg = msg;
    s.lastDownTime = now;
    s.lastDownPt = screen;
    PostMouse(msg, screen);
}

void InputMouseUp(MouseButton b, POINT screen)
{
    Sys().keys[ButtonVk(b)] = false;
    PostMouse(ButtonDownMsg(b) + 1, screen);
}

void InputMouseWheel(int delta, POINT screen, UINT keys)
{
    auto& s = Sys();
    s.cursorPos = screen;
    CWnd* target = CWnd::GetCapture();
    if (!target)
        target = CWnd::WindowFromPoint(screen);
    if (!target)
        return;
    const UINT flags = (MouseKeyFlags() & ~UINT(MK_SHIFT | MK_CONTROL)) | (keys & (MK_SHIFT | MK_CONTROL));
    s.queue.push_back(MSG{target->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(int(flags), delta), MAKELPARAM(screen.x, screen.y),
                          Now(), screen});
    PumpUnlessReading();
}

void InputKeyDown(UINT vk, UINT ch)
{
    auto& s = Sys();
    PumpUnlessReading();
    bool repeat = vk < 256 && s.keys[vk];
    if (vk < 256)
        s.keys[vk] = true;
    CWnd* target = CWnd::GetFocus();
    if (!target) {
        CWnd* active = CWnd::GetActiveWindow();
        target = active ? active : AfxGetMainWnd();
    }
    if (!target)
        return;
    bool alt = s.keys[VK_MENU];
    LPARAM lp = LPARAM(1) | (repeat ? LPARAM(1) << 30 : 0);
    HWND h = target->m_hWnd;
    if (s.reading) {
        s.queue.push_back(MSG{h, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, lp, Now(), s.cursorPos});
        if (ch && !s.keys[VK_CONTROL])
            s.queue.push_back(MSG{h, alt ? WM_SYSCHAR : WM_CHAR, ch, lp, Now(), s.cursorPos});
        return;
    }
    // An accelerator or dialog key eats the key; otherwise the character follows, as TranslateMessage
    // would add it. Ctrl+letter keys carry no character here.
    bool eaten = DispatchWithTranslation(MSG{h, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, lp, Now(), s.cursorPos});
    if (!eaten && ch && !s.keys[VK_CONTROL] && CWnd::FromHandle(h))
        DispatchWithTranslation(MSG{h, alt ? WM_SYSCHAR : WM_CHAR, ch, lp, Now(), s.cursorPos});
    PumpUnlessReading();
}

void InputKeyUp(UINT vk)
{
    auto& s = Sys();
    if (vk < 256)
        s.keys[vk] = false;
    CWnd* target = CWnd::GetFocus();
    if (!target)
        return;
    s.queue.push_back(MSG{target->m_hWnd, s.keys[VK_MENU] ? WM_SYSKEYUP : WM_KEYUP, vk, LPARAM(1) | (LPARAM(3) << 30),
                          Now(), s.cursorPos});
    PumpUnlessReading();
}

void ResetInputState()
{
    auto& s = Sys();
    std::fill(std::begin(s.keys), std::end(s.keys), false);
    s.lastDownValid = false;
}

} // namespace vistrel
