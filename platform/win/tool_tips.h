#pragma once
// The one tool tip of the process: the window and tool it belongs to, its text and its area. It is
// fed either by a window's tool-tip filter (OnToolHitTest) or by a tool-tip control whose owner relays
// its messages to it from the pre-translate step.

#include "platform/win/wnd.h"

#include <string>
#include <vector>

namespace vistrel {

struct ToolTipState {
    HWND hwnd = nullptr;
    INT_PTR tool = -1;
    std::string text; // empty while no tip shows
    RECT area{0, 0, 0, 0};
};

const ToolTipState& CurrentToolTip();
// Passes a message of the window, with the pointer's position, to the window's tool-tip filter, as a
// window procedure does before its own processing.
void RelayToToolTips(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam);
// A destroyed window's tip goes with it.
void ForgetToolTipsOf(HWND hwnd);

} // namespace vistrel

// A tool-tip control: tools over areas of windows (by default a window's whole client rectangle),
// each with its text. The owner passes the messages of those windows to RelayEvent, usually from
// PreTranslateMessage; the tip of the tool under the pointer then shows, goes on a press or a key,
// and goes when the pointer leaves the tool. The control is an invisible child of its parent and
// goes with it.
class CToolTipCtrl : public CWnd {
public:
    CToolTipCtrl() = default;
    ~CToolTipCtrl() override;

    using CWnd::Create;
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);

    // A tool of pWnd over lpRectTool (client coordinates), or over its client rectangle as it is
    // when the pointer comes (null). A second tool of the same window and id replaces the first.
    BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
    int GetToolCount() const { return int(m_tools.size()); }
    // An inactive control shows nothing.
    void Activate(BOOL bActivate);
    BOOL IsActive() const { return m_active; }
    void RelayEvent(LPMSG lpMsg);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Tool {
        HWND hwnd = nullptr;
        UINT_PTR id = 0;
        bool wholeClient = true;
        CRect rect;
        std::string text;
    };
    Tool* FindTool(HWND hwnd, UINT_PTR id);
    const Tool* FindTool(HWND hwnd, UINT_PTR id) const;
    // The tool's area now, in its window's client coordinates.
    CRect AreaOf(const Tool& tool) const;
    void ShowTip(const Tool* tool);
    void HideTip();

    std::vector<Tool> m_tools;
    BOOL m_active = TRUE;
    // The tool whose tip shows (its window and id), if any.
    HWND m_shownWnd = nullptr;
    UINT_PTR m_shownId = 0;
};
