#pragma once
// A window's system menu (CWnd::GetSystemMenu): the standard commands, and the items a program
// appends, each sending WM_SYSCOMMAND with its id. The GTK backend shows it as a menu button in the
// window's header bar; a window manager's own menu cannot be extended by a program there.

#include "platform/win/menu.h"
#include "platform/win/wnd.h"

constexpr UINT SC_SIZE = 0xF000;
constexpr UINT SC_MOVE = 0xF010;
constexpr UINT SC_MINIMIZE = 0xF020;
constexpr UINT SC_MAXIMIZE = 0xF030;
constexpr UINT SC_CLOSE = 0xF060;
constexpr UINT SC_RESTORE = 0xF120;

// System commands: an item of the window's system menu was chosen (id in wParam).
#define ON_WM_SYSCOMMAND() AFX_MSG_ENTRY(WM_SYSCOMMAND, self->OnSysCommand(UINT(wParam), lParam); return 0;)

namespace vistrel {

// The window's system menu if it was made (GetSystemMenu), else null.
CMenu* FindSystemMenu(HWND window);
// Whether a program added items of its own to the window's system menu.
bool SystemMenuExtended(HWND window);
// Chooses an item of the window's system menu as the user does: WM_SYSCOMMAND with its id.
void ChooseSystemCommand(CWnd* window, UINT id);
// WM_SYSCOMMAND's default handling: SC_CLOSE closes the window; SC_MINIMIZE, SC_MAXIMIZE and
// SC_RESTORE set the window's state; other ids do nothing.
void DefaultSystemCommand(CWnd* window, UINT id);
void ForgetSystemMenu(HWND window);

} // namespace vistrel
