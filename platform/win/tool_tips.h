#pragma once
// The one tool tip of the process: the window and tool it belongs to, its text and its area.

#include "platform/win/wnd.h"

#include <string>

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
