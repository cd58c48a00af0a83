// The tool-tip filter of windows: which tool of which window shows its tip now.

#include "platform/win/tool_tips.h"

#include "platform/win/win_messages.h"
#include "platform/win/window_backend.h"

namespace {

vistrel::ToolTipState& State()
{
    static vistrel::ToolTipState state;
    return state;
}

void Show(CWnd* wnd, INT_PTR tool, const TOOLINFO& ti, bool shown)
{
    auto& s = State();
    s.hwnd = wnd ? wnd->m_hWnd : nullptr;
    s.tool = tool;
    s.area = ti.rect;
    s.text = shown ? std::string(ti.text.c_str()) : std::string();
    vistrel::Backend().ToolTipChanged(wnd, s.text, s.area);
}

} // namespace

namespace vistrel {

const ToolTipState& CurrentToolTip()
{
    return State();
}

void RelayToToolTips(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg;
    msg.hwnd = wnd.m_hWnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    GetCursorPos(&msg.pt);
    wnd.FilterToolTipMessage(&msg);
}

void ForgetToolTipsOf(HWND hwnd)
{
    if (hwnd && State().hwnd == hwnd)
        State() = ToolTipState();
}

} // namespace vistrel

INT_PTR CWnd::OnToolHitTest(CPoint, TOOLINFO*) const
{
    return -1;
}

void CWnd::FilterToolTipMessage(MSG* pMsg)
{
    if (!pMsg || !m_hWnd)
        return;
    auto& s = State();
    switch (pMsg->message) {
    case WM_MOUSEMOVE: {
        CPoint p(pMsg->pt);
        ScreenToClient(&p);
        TOOLINFO ti;
        ti.hwnd = m_hWnd;
        const INT_PTR tool = OnToolHitTest(p, &ti);
        if (s.hwnd == m_hWnd && s.tool == tool)
            return; // still over the same tool (or over none)
        if (tool < 0) {
            if (s.hwnd == m_hWnd)
                Show(this, -1, TOOLINFO(), false);
            return;
        }
        Show(this, tool, ti, !ti.text.IsEmpty());
        return;
    }
    case WM_MOUSELEAVE:
        if (s.hwnd == m_hWnd)
            Show(this, -1, TOOLINFO(), false);
        return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_KEYDOWN:
        // The tip goes, and comes back only over another tool.
        if (s.hwnd == m_hWnd && !s.text.empty()) {
            TOOLINFO ti;
            ti.rect = s.area;
            Show(this, s.tool, ti, false);
        }
        return;
    default:
        return;
    }
}
