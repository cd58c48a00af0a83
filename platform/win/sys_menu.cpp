#include "platform/win/sys_menu.h"

#include "platform/win/window_backend.h"

#include <map>
#include <memory>

namespace {

struct SystemMenu {
    CMenu menu;
    UINT standardCount = 0; // the standard items come first
};

std::map<HWND, std::unique_ptr<SystemMenu>>& Menus()
{
    static auto* m = new std::map<HWND, std::unique_ptr<SystemMenu>>;
    return *m;
}

void FillStandard(SystemMenu& m, DWORD style)
{
    m.menu.CreatePopupMenu();
    const bool sizable = (style & WS_THICKFRAME) != 0;
    if (sizable) {
        m.menu.AppendMenu(MF_STRING | MF_GRAYED, SC_RESTORE, "&Restore");
    }
    m.menu.AppendMenu(MF_STRING, SC_MOVE, "&Move");
    if (sizable) {
        m.menu.AppendMenu(MF_STRING, SC_SIZE, "&Size");
        m.menu.AppendMenu(MF_STRING, SC_MINIMIZE, "Mi&nimize");
        m.menu.AppendMenu(MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    }
    m.menu.AppendMenu(MF_SEPARATOR);
    m.menu.AppendMenu(MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    m.standardCount = m.menu.GetMenuItemCount();
}

} // namespace

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const
{
    if (!m_hWnd || !(m_dwStyle & WS_SYSMENU))
        return nullptr;
    auto& slot = Menus()[m_hWnd];
    const bool made = slot != nullptr;
    if (!slot || bRevert) {
        slot = std::make_unique<SystemMenu>();
        FillStandard(*slot, m_dwStyle);
    }
    // The backend shows the menu from the window's next change on.
    if (!made || bRevert)
        vistrel::Backend().WindowChanged(const_cast<CWnd*>(this));
    return bRevert ? nullptr : &slot->menu;
}

CMenu* vistrel::FindSystemMenu(HWND window)
{
    auto it = Menus().find(window);
    return it == Menus().end() ? nullptr : &it->second->menu;
}

bool vistrel::SystemMenuExtended(HWND window)
{
    auto it = Menus().find(window);
    return it != Menus().end() && it->second->menu.GetMenuItemCount() > it->second->standardCount;
}

void vistrel::ChooseSystemCommand(CWnd* window, UINT id)
{
    if (window && window->m_hWnd && id != 0)
        window->SendMessage(WM_SYSCOMMAND, WPARAM(id), 0);
}

void vistrel::DefaultSystemCommand(CWnd* window, UINT id)
{
    // The low four bits are the system's own.
    switch (id & 0xFFF0) {
    case SC_CLOSE:
        window->SendMessage(WM_CLOSE);
        break;
    case SC_MINIMIZE:
        window->ModifyStyle(WS_MAXIMIZE, WS_MINIMIZE);
        break;
    case SC_MAXIMIZE:
        window->ModifyStyle(WS_MINIMIZE, WS_MAXIMIZE);
        break;
    case SC_RESTORE:
        window->ModifyStyle(WS_MINIMIZE | WS_MAXIMIZE, 0);
        break;
    default:
        break;
    }
}

void vistrel::ForgetSystemMenu(HWND window)
{
    Menus().erase(window);
}
