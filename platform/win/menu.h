#pragma once
// Menus and accelerator tables from resource descriptions.

#include "platform/win/window_backend.h"
#include "platform/win/wnd.h"

#include <string>
#include <vector>

// One item of a menu resource: a command, a separator or a popup with its own items.
struct MenuItemTemplate {
    std::string text; // with '&' mnemonics and an optional "\t" key hint
    UINT id = 0;
    UINT flags = 0; // MF_SEPARATOR, MF_POPUP, MF_GRAYED, MF_CHECKED
    std::vector<MenuItemTemplate> items;
};

struct MenuTemplate {
    UINT id = 0;
    std::vector<MenuItemTemplate> items;
};

struct ACCEL {
    BYTE fVirt = 0; // FVIRTKEY, FSHIFT, FCONTROL, FALT
    WORD key = 0;   // virtual-key code, or the character without FVIRTKEY
    WORD cmd = 0;
};

struct AcceleratorTemplate {
    UINT id = 0;
    std::vector<ACCEL> entries;
};

namespace vistrel {
void RegisterMenuTemplate(const MenuTemplate* menu);
void RegisterAcceleratorTemplate(const AcceleratorTemplate* table);
} // namespace vistrel

// The table registered under nID (hInstance is ignored), or null.
HACCEL LoadAccelerators(void* hInstance, UINT nID);
// Turns a key message matching an entry into WM_COMMAND (HIWORD 1) sent to hWnd; TRUE when it did.
int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, MSG* lpMsg);

class CMenu {
public:
    CMenu() = default;
    BOOL LoadMenu(UINT nIDResource);
    BOOL CreatePopupMenu();
    BOOL DestroyMenu();
    // The popup at nPos of this menu, owned by this menu.
    CMenu* GetSubMenu(int nPos);
    UINT GetMenuItemCount() const { return UINT(m_items.size()); }
    UINT GetMenuItemID(int nPos) const;
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);

    // Shows the menu as a popup at a screen point. Before it shows, the owner gets WM_INITMENUPOPUP (a
    // frame then runs update-UI for each item). With TPM_RETURNCMD the chosen id is returned; otherwise
    // the owner is sent WM_COMMAND for it and the result is TRUE when something was chosen.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

    struct Item {
        std::string text;
        UINT id = 0;
        UINT flags = 0;
        std::unique_ptr<CMenu> popup;
    };
    std::vector<Item>& Items() { return m_items; }
    std::vector<vistrel::PopupMenuItem> Describe() const;

private:
    Item* Find(UINT nID, UINT nFlags);
    const Item* Find(UINT nID, UINT nFlags) const;
    std::vector<Item> m_items;
    BOOL m_bLoaded = FALSE;
};

// Update-UI for menu items: Enable and SetCheck change the item's flags.
class CMenuCmdUI : public CCmdUI {
public:
    CMenu* m_pMenu = nullptr;
    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    void SetText(LPCTSTR lpszText) override;
};
