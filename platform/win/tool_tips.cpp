// The tool-tip filter of windows: which tool of which window shows its tip now.

#include "platform/win/tool_tips.h"

#include "platform/win/toolbar.h"
#include "platform/win/win_messages.h"
#include "platform/win/window_backend.h"

#include <algorithm>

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

// ---------------------------------------------------------------------------------------------
// CToolTipCtrl

namespace {

constexpr UINT_PTR kLeaveTimer = 0x5454; // checks that the pointer is still over the shown tool
constexpr UINT kLeaveCheck = 100;

} // namespace

CToolTipCtrl::~CToolTipCtrl()
{
    if (m_hWnd)
        HideTip();
}

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    if (!pParentWnd || !pParentWnd->m_hWnd)
        return FALSE;
    // The tip itself is the backend's; this window only keeps the tools and their timer.
    return CWnd::CreateEx(0, "tooltips_class32", "", WS_CHILD | (dwStyle & ~WS_VISIBLE), CRect(0, 0, 0, 0), pParentWnd,
                          0);
}

CToolTipCtrl::Tool* CToolTipCtrl::FindTool(HWND hwnd, UINT_PTR id)
{
    auto it = std::find_if(m_tools.begin(), m_tools.end(), [&](const Tool& t) { return t.hwnd == hwnd && t.id == id; });
    return it == m_tools.end() ? nullptr : &*it;
}

const CToolTipCtrl::Tool* CToolTipCtrl::FindTool(HWND hwnd, UINT_PTR id) const
{
    return const_cast<CToolTipCtrl*>(this)->FindTool(hwnd, id);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    if (!m_hWnd || !pWnd || !pWnd->m_hWnd)
        return FALSE;
    Tool tool;
    tool.hwnd = pWnd->m_hWnd;
    tool.id = nIDTool;
    tool.wholeClient = lpRectTool == nullptr;
    if (lpRectTool)
        tool.rect = *lpRectTool;
    tool.text = lpszText ? lpszText : "";
    if (Tool* old = FindTool(tool.hwnd, nIDTool))
        *old = tool;
    else
        m_tools.push_back(tool);
    return TRUE;
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    CString text;
    AfxLoadString(nIDText, text);
    return AddTool(pWnd, text.c_str(), lpRectTool, nIDTool);
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    const HWND h = pWnd ? pWnd->m_hWnd : nullptr;
    if (m_shownWnd == h && m_shownId == nIDTool)
        HideTip();
    std::erase_if(m_tools, [&](const Tool& t) { return t.hwnd == h && t.id == nIDTool; });
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    Tool* tool = FindTool(pWnd ? pWnd->m_hWnd : nullptr, nIDTool);
    if (!tool)
        return;
    tool->text = lpszText ? lpszText : "";
    if (m_shownWnd == tool->hwnd && m_shownId == tool->id)
        ShowTip(tool); // the tip showing takes the new text at once
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const
{
    const Tool* tool = FindTool(pWnd ? pWnd->m_hWnd : nullptr, nIDTool);
    str = CString(tool ? tool->text : std::string());
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect)
{
    if (Tool* tool = FindTool(pWnd ? pWnd->m_hWnd : nullptr, nIDTool); tool && lpRect) {
        tool->rect = *lpRect;
        tool->wholeClient = false;
    }
}

void CToolTipCtrl::Activate(BOOL bActivate)
{
    m_active = bActivate;
    if (!m_active)
        HideTip();
}

CRect CToolTipCtrl::AreaOf(const Tool& tool) const
{
    if (!tool.wholeClient)
        return tool.rect;
    CRect r;
    if (CWnd* w = CWnd::FromHandle(tool.hwnd))
        w->GetClientRect(&r);
    return r;
}

void CToolTipCtrl::ShowTip(const Tool* tool)
{
    CWnd* w = CWnd::FromHandle(tool->hwnd);
    if (!w)
        return;
    m_shownWnd = tool->hwnd;
    m_shownId = tool->id;
    TOOLINFO ti;
    ti.hwnd = tool->hwnd;
    ti.uId = tool->id;
    ti.rect = AreaOf(*tool);
    ti.text = CString(tool->text);
    Show(w, INT_PTR(tool->id), ti, !tool->text.empty());
    SetTimer(kLeaveTimer, kLeaveCheck);
}

void CToolTipCtrl::HideTip()
{
    if (!m_shownWnd)
        return;
    CWnd* w = CWnd::FromHandle(m_shownWnd);
    const bool ours = State().hwnd == m_shownWnd && State().tool == INT_PTR(m_shownId);
    m_shownWnd = nullptr;
    m_shownId = 0;
    if (m_hWnd)
        KillTimer(kLeaveTimer);
    if (ours)
        Show(w, -1, TOOLINFO(), false);
}

void CToolTipCtrl::RelayEvent(LPMSG lpMsg)
{
    if (!lpMsg || !m_hWnd)
        return;
    switch (lpMsg->message) {
    case WM_MOUSEMOVE: {
        if (!m_active)
            return;
        // The mouse message's point is in the client coordinates of its window.
        const CPoint p(GET_X_LPARAM(lpMsg->lParam), GET_Y_LPARAM(lpMsg->lParam));
        const Tool* hit = nullptr;
        for (const Tool& t : m_tools)
            if (t.hwnd == lpMsg->hwnd && AreaOf(t).PtInRect(p)) {
                hit = &t;
                break;
            }
        if (!hit) {
            if (m_shownWnd == lpMsg->hwnd)
                HideTip();
            return;
        }
        if (m_shownWnd != hit->hwnd || m_shownId != hit->id)
            ShowTip(hit);
        return;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_MOUSELEAVE:
        if (m_shownWnd == lpMsg->hwnd)
            HideTip();
        return;
    default:
        return;
    }
}

LRESULT CToolTipCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == kLeaveTimer) {
        // The pointer left the tool: the tip goes.
        const Tool* tool = FindTool(m_shownWnd, m_shownId);
        CWnd* w = CWnd::FromHandle(m_shownWnd);
        CPoint p;
        GetCursorPos(&p);
        if (w)
            w->ScreenToClient(&p);
        if (!tool || !w || !AreaOf(*tool).PtInRect(p))
            HideTip();
        return 0;
    }
    if (message == WM_DESTROY)
        HideTip();
    return CWnd::WindowProc(message, wParam, lParam);
}
