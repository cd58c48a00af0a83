#pragma once
// The state the window layer keeps behind CWnd and the free window functions: the handle table,
// top-level windows, window classes, the message queue, timers, capture, focus and input state.
// Shared by the window tree (wnd.cpp), the message queue (wnd_queue.cpp) and input (wnd_input.cpp).

#include "platform/win/wnd.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vistrel {

// Grants the window system's free functions access to CWnd internals.
class WindowSystemAccess {
public:
    static CRect& Rect(CWnd* w) { return w->m_rect; }
    static CWnd* Parent(CWnd* w) { return w->m_pParent; }
    static std::vector<CWnd*>& Kids(CWnd* w) { return w->m_children; }
    static UINT ClassStyle(CWnd* w) { return w->m_classStyle; }
    static HCURSOR ClassCursor(CWnd* w) { return w->m_hClassCursor; }
    static void SetCurrentMessage(CWnd* w, const MSG& m) { w->m_currentMsg = m; }
};

struct TimerEntry {
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    uint64_t due;
    uint64_t order; // arming order breaks ties between equal due times
};

struct WindowClass {
    UINT style;
    HCURSOR cursor;
};

struct WindowSystem {
    std::unordered_map<HWND, CWnd*> handles;
    std::vector<HWND> topLevels;
    uintptr_t nextHandle = 0x1000;
    std::deque<MSG> queue;
    std::vector<TimerEntry> timers;
    uint64_t timerOrder = 0;
    HWND capture = nullptr;
    HWND focus = nullptr;
    HWND active = nullptr;
    CWnd* mainWnd = nullptr;
    std::map<std::string, WindowClass> classes;
    // Input state.
    bool keys[256] = {};
    POINT cursorPos{0, 0};
    HWND lastDownWnd = nullptr;
    UINT lastDownMsg = 0;
    uint64_t lastDownTime = 0;
    POINT lastDownPt{0, 0};
    bool lastDownValid = false;
    // > 0 while a blocking message read waits: input is queued for it rather than dispatched, and
    // due timers are left for it to read.
    int reading = 0;
    std::optional<int> quitCode; // a WM_QUIT the outer loop took
};

// The one window system of the process.
WindowSystem& Sys();
// The message time stamp: the backend's tick count.
DWORD Now();

} // namespace vistrel
