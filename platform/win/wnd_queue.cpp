// The message queue: posting and reading messages, dispatch through the pre-translation chain,
// the pump and modal loops, idle updates, timers and the quit request.

#include "platform/win/wnd.h"

#include "platform/afx/exception.h"
#include "platform/win/dialog.h"
#include "platform/win/window_backend.h"
#include "platform/win/window_system.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <vector>

using vistrel::Sys;
using vistrel::WindowSystemAccess;

namespace vistrel {

namespace {

void UpdateTree(CWnd* w)
{
    if (!w->IsWindowVisible())
        return;
    HWND h = w->m_hWnd;
    w->UpdateWindow();
    if (CWnd::FromHandle(h) != w)
        return;
    std::vector<HWND> kids;
    for (CWnd* c : w->Children())
        kids.push_back(c->m_hWnd);
    for (HWND k : kids)
        if (CWnd* c = CWnd::FromHandle(k))
            UpdateTree(c);
}

} // namespace

void UpdateAllWindows()
{
    for (CWnd* w : TopLevelWindows())
        UpdateTree(w);
}

bool AnyUpdatePending()
{
    auto pending = [](auto&& self, CWnd* w) -> bool {
        if (!w->IsWindowVisible())
            return false;
        if (w->GetUpdateRect(nullptr))
            return true;
        for (CWnd* c : w->Children())
            if (self(self, c))
                return true;
        return false;
    };
    for (CWnd* w : TopLevelWindows())
        if (pending(pending, w))
            return true;
    return false;
}

bool MessagesPending()
{
    return !Sys().queue.empty();
}

std::vector<CWnd*> TopLevelWindows()
{
    std::vector<CWnd*> out;
    for (HWND h : Sys().topLevels)
        if (CWnd* w = CWnd::FromHandle(h))
            out.push_back(w);
    return out;
}

namespace {

// A class-library exception leaving a handler of a dispatched message: reported in the standard
// message box, and the message answered as failed.
LRESULT ReportHandlerException(const CException& e, UINT message)
{
    const std::string what = e.what();
    AfxMessageBox(what.empty() || what == "CException" ? "An unsupported operation was attempted." : what.c_str(),
                  MB_OK | MB_ICONEXCLAMATION);
    return message == WM_CREATE ? -1 : 0;
}

} // namespace

bool DispatchWithTranslation(const MSG& msg)
{
    CWnd* target = CWnd::FromHandle(msg.hwnd);
    if (!target)
        return false;
    MSG m = msg;
    // The pre-translation chain: the target, then each parent up to its top-level window.
    std::vector<HWND> chain;
    for (CWnd* w = target; w; w = WindowSystemAccess::Parent(w))
        chain.push_back(w->m_hWnd);
    // An accelerator runs its command here: a handler's exception is reported as at dispatch.
    try {
        for (HWND h : chain) {
            CWnd* w = CWnd::FromHandle(h);
            if (w && w->PreTranslateMessage(&m))
                return true;
        }
    } catch (const CException& e) {
        ReportHandlerException(e, msg.message);
        return true;
    }
    DispatchGuarded(msg);
    return false;
}

namespace {

// The message at the head of the queue, taken off it. Mouse moves to one window that wait one after
// another are read as the last of them, as Windows reads the pointer's latest position rather
// than every place it passed: a loop slower than the pointer then handles, and paints, each run of
// moves once, and a button's press or release still comes between the moves before and after it.
MSG TakeQueued(std::deque<MSG>& queue)
{
    MSG m = queue.front();
    queue.pop_front();
    while (m.message == WM_MOUSEMOVE && !queue.empty() && queue.front().message == WM_MOUSEMOVE &&
           queue.front().hwnd == m.hwnd) {
        m = queue.front();
        queue.pop_front();
    }
    return m;
}

} // namespace

std::optional<int> TakeQuitRequest()
{
    std::optional<int> code = Sys().quitCode;
    Sys().quitCode.reset();
    return code;
}

bool PumpOneMessage()
{
    auto& s = Sys();
    if (s.queue.empty())
        return false;
    const MSG m = TakeQueued(s.queue);
    if (m.message == WM_QUIT) {
        // The outer loop's quit request: kept for whoever runs the program's loop.
        s.quitCode = int(m.wParam);
        return true;
    }
    DispatchWithTranslation(m);
    return true;
}

void RunIdleUpdate()
{
    for (CWnd* w : TopLevelWindows()) {
        HWND h = w->m_hWnd;
        if (!w->IsWindowVisible())
            continue;
        w->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        if ((w = CWnd::FromHandle(h)) != nullptr)
            w->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
    }
}

int PumpMessages()
{
    int n = 0;
    while (PumpOneMessage())
        ++n;
    RunIdleUpdate();
    return n;
}

uint64_t NextTimerDue()
{
    uint64_t due = UINT64_MAX;
    for (const auto& t : Sys().timers)
        due = std::min(due, t.due);
    return due;
}

void FireDueTimers()
{
    auto& s = Sys();
    if (s.reading)
        return; // the message read takes them from here
    uint64_t now = Backend().TickCount();
    for (;;) {
        // The earliest due timer first; a handler may kill or re-arm any timer.
        TimerEntry* next = nullptr;
        for (auto& t : s.timers)
            if (t.due <= now && (!next || t.due < next->due || (t.due == next->due && t.order < next->order)))
                next = &t;
        if (!next)
            return;
        HWND h = next->hwnd;
        UINT_PTR id = next->id;
        // Re-arm from now: missed periods do not pile up (Windows coalesces WM_TIMER).
        next->due = now + next->elapse;
        next->order = ++s.timerOrder;
        if (CWnd::FromHandle(h))
            DispatchWithTranslation(MSG{h, WM_TIMER, id, 0, DWORD(now), s.cursorPos});
    }
}

bool RunModalLoop(bool (*Continue)(void*), void* ctx)
{
    if (CWnd::GetCapture())
        ReleaseCapture();
    while (Continue(ctx)) {
        if (PumpOneMessage())
            continue;
        RunIdleUpdate();
        if (!Continue(ctx))
            break;
        if (!Backend().WaitForEvents())
            return false;
    }
    return true;
}

DispatchHold::DispatchHold()
{
    ++Sys().reading;
}

DispatchHold::~DispatchHold()
{
    --Sys().reading;
}

bool DispatchHold::Active()
{
    return Sys().reading > 0;
}

LRESULT DispatchGuarded(const MSG& msg)
{
    CWnd* t = CWnd::FromHandle(msg.hwnd);
    if (!t)
        return 0;
    try {
        if (msg.message == WM_PAINT) {
            t->UpdateWindow();
            return 0;
        }
        return t->SendMessage(msg.message, msg.wParam, msg.lParam);
    } catch (const CException& e) {
        return ReportHandlerException(e, msg.message);
    }
}

} // namespace vistrel

BOOL GetMessage(LPMSG lpMsg, HWND, UINT, UINT)
{
    using namespace vistrel;
    auto& s = Sys();
    MSG m;
    std::optional<DispatchHold> hold(std::in_place);
    const HWND holder = s.capture;
    for (;;) {
        // A loop holding the capture wakes when another window takes it.
        if (holder && s.capture != holder) {
            m = MSG{};
            break;
        }
        if (!s.queue.empty()) {
            m = vistrel::TakeQueued(s.queue);
            break;
        }
        // A due timer is read as a message; it re-arms from now.
        const uint64_t now = Backend().TickCount();
        TimerEntry* next = nullptr;
        for (auto& t : s.timers)
            if (t.due <= now && (!next || t.due < next->due || (t.due == next->due && t.order < next->order)))
                next = &t;
        if (next) {
            next->due = now + next->elapse;
            next->order = ++s.timerOrder;
            m = MSG{next->hwnd, WM_TIMER, next->id, 0, DWORD(now), s.cursorPos};
            break;
        }
        if (!Backend().WaitForEvents()) {
            // Nothing can come any more: the read ends as if the capture were lost.
            hold.reset();
            if (s.capture)
                ReleaseCapture();
            Backend().MessageReadRanDry();
            *lpMsg = MSG{};
            return TRUE;
        }
    }
    *lpMsg = m;
    return m.message != WM_QUIT;
}

LRESULT DispatchMessage(const MSG* lpMsg)
{
    return lpMsg ? vistrel::DispatchGuarded(*lpMsg) : 0;
}

void PostQuitMessage(int nExitCode)
{
    Sys().queue.push_back(MSG{nullptr, WM_QUIT, WPARAM(nExitCode), 0, vistrel::Now(), Sys().cursorPos});
}

void AfxPostQuitMessage(int nExitCode)
{
    PostQuitMessage(nExitCode);
}

void Sleep(DWORD dwMilliseconds)
{
    vistrel::Backend().Sleep(dwMilliseconds);
}
