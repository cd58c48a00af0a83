#include "platform/win/menu.h"

#include <map>
#include <memory>

struct HACCEL__ {
    std::vector<ACCEL> entries;
};

namespace {

std::map<UINT, const MenuTemplate*>& Menus()
{
    static auto* m = new std::map<UINT, const MenuTemplate*>;
    return *m;
}

std::map<UINT, std::unique_ptr<HACCEL__>>& Accels()
{
    static auto* m = new std::map<UINT, std::unique_ptr<HACCEL__>>;
    return *m;
}

void Fill(CMenu& menu, const std::vector<MenuItemTemplate>& items)
{
    for (const auto& t : items) {
        if (t.flags & MF_POPUP) {
            menu.AppendMenu(t.flags, 0, t.text.c_str());
            Fill(*menu.GetSubMenu(int(menu.GetMenuItemCount()) - 1), t.items);
        } else {
            menu.AppendMenu(t.flags, t.id, t.text.c_str());
        }
    }
}

} // namespace

void vistrel::RegisterMenuTemplate(const MenuTemplate* menu)
{
    if (menu)
        Menus()[menu->id] = menu;
}

void vistrel::RegisterAcceleratorTemplate(const AcceleratorTemplate* table)
{
    if (!table)
        return;
    auto h = std::make_unique<HACCEL__>();
    h->entries = table->entries;
    Accels()[table->id] = std::move(h);
}

HACCEL LoadAccelerators(void*, UINT nID)
{
    auto it = Accels().find(nID);
    return it == Accels().end() ? nullptr : it->second.get();
}

int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, MSG* lpMsg)
{
    CWnd* target = CWnd::FromHandle(hWnd);
    if (!target || !hAccTable || !lpMsg)
        return 0;
    bool isKey = lpMsg->message == WM_KEYDOWN || lpMsg->message == WM_SYSKEYDOWN;
    bool isChar = lpMsg->message == WM_CHAR || lpMsg->message == WM_SYSCHAR;
    if (!isKey && !isChar)
        return 0;
    BYTE mods = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        mods |= FSHIFT;
    if (GetKeyState(VK_CONTROL) < 0)
        mods |= FCONTROL;
    if (GetKeyState(VK_MENU) < 0)
        mods |= FALT;
    for (const ACCEL& a : hAccTable->entries) {
        bool match;
        if (a.fVirt & FVIRTKEY)
            match = isKey && a.key == lpMsg->wParam && (a.fVirt & (FSHIFT | FCONTROL | FALT)) == mods;
        else
            match = isChar && a.key == lpMsg->wParam && ((a.fVirt & FALT) != 0) == ((mods & FALT) != 0);
        if (match) {
            target->SendMessage(WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
            return 1;
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    auto it = Menus().find(nIDResource);
    if (it == Menus().end())
        return FALSE;
    m_items.clear();
    Fill(*this, it->second->items);
    m_bLoaded = TRUE;
    return TRUE;
}

BOOL CMenu::CreatePopupMenu()
{
    m_items.clear();
    m_bLoaded = TRUE;
    return TRUE;
}

BOOL CMenu::DestroyMenu()
{
    m_items.clear();
    m_bLoaded = FALSE;
    return TRUE;
}

CMenu* CMenu::GetSubMenu(int nPos)
{
    if (nPos < 0 || nPos >= int(m_items.size()))
        return nullptr;
    return m_items[size_t(nPos)].popup.get();
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    if (nPos < 0 || nPos >= int(m_items.size()))
        return UINT(-1);
    const Item& it = m_items[size_t(nPos)];
    return it.popup ? UINT(-1) : it.id;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    Item item;
    item.flags = nFlags;
    item.text = lpszNewItem ? lpszNewItem : "";
    if (nFlags & MF_POPUP)
        item.popup = std::make_unique<CMenu>();
    else
        item.id = UINT(nIDNewItem);
    m_items.push_back(std::move(item));
    return TRUE;
}

CMenu::Item* CMenu::Find(UINT nID, UINT nFlags)
{
    if (nFlags & MF_BYPOSITION)
        return nID < m_items.size() ? &m_items[nID] : nullptr;
    for (auto& it : m_items) {
        if (!it.popup && !(it.flags & MF_SEPARATOR) && it.id == nID)
            return &it;
        if (it.popup)
            if (Item* sub = it.popup->Find(nID, nFlags))
                return sub;
    }
    return nullptr;
}

const CMenu::Item* CMenu::Find(UINT nID, UINT nFlags) const
{
    return const_cast<CMenu*>(this)->Find(nID, nFlags);
}

UINT CMenu::EnableMenuItem(UINT nID, UINT nEnable)
{
    Item* it = Find(nID, nEnable);
    if (!it)
        return UINT(-1);
    UINT old = it->flags & (MF_GRAYED | MF_DISABLED);
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (nEnable & (MF_GRAYED | MF_DISABLED));
    return old;
}

UINT CMenu::CheckMenuItem(UINT nID, UINT nCheck)
{
    Item* it = Find(nID, nCheck);
    if (!it)
        return UINT(-1);
    UINT old = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~MF_CHECKED) | (nCheck & MF_CHECKED);
    return old;
}

BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    if (nFlags & MF_BYPOSITION) {
        if (nPosition >= m_items.size())
            return FALSE;
        m_items.erase(m_items.begin() + nPosition);
        return TRUE;
    }
    for (size_t i = 0; i < m_items.size(); ++i)
        if (!m_items[i].popup && m_items[i].id == nPosition) {
            m_items.erase(m_items.begin() + long(i));
            return TRUE;
        }
    return FALSE;
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
    const Item* it = Find(nID, nFlags);
    return it ? it->flags : UINT(-1);
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    const Item* it = Find(nIDItem, nFlags);
    rString = CString(it ? it->text : std::string());
    return rString.GetLength();
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    Item* it = Find(nPosition, nFlags);
    if (!it)
        return FALSE;
    it->flags = nFlags & ~MF_BYPOSITION;
    it->id = UINT(nIDNewItem);
    if (lpszNewItem)
        it->text = lpszNewItem;
    return TRUE;
}

std::vector<vistrel::PopupMenuItem> CMenu::Describe() const
{
    std::vector<vistrel::PopupMenuItem> out;
    for (const auto& it : m_items) {
        vistrel::PopupMenuItem p;
        p.id = it.popup ? 0 : it.id;
        p.text = it.text;
        p.separator = (it.flags & MF_SEPARATOR) != 0;
        p.grayed = (it.flags & (MF_GRAYED | MF_DISABLED)) != 0;
        p.checked = (it.flags & MF_CHECKED) != 0;
        if (it.popup)
            p.submenu = it.popup->Describe();
        out.push_back(std::move(p));
    }
    return out;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT)
{
    if (!pWnd || !pWnd->m_hWnd)
        return FALSE;
    HWND owner = pWnd->m_hWnd;
    if (CWnd::GetCapture())
        ReleaseCapture();
    pWnd->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(this), 0);
    if (!CWnd::FromHandle(owner))
        return FALSE;
    UINT chosen = vistrel::Backend().TrackPopupMenu(pWnd, Describe(), POINT{x, y});
    // Only an enabled command of this menu can be chosen.
    const Item* it = chosen ? Find(chosen, MF_BYCOMMAND) : nullptr;
    if (!it || (it->flags & (MF_GRAYED | MF_DISABLED)))
        chosen = 0;
    if (nFlags & TPM_RETURNCMD)
        return BOOL(chosen);
    if (chosen)
        if (CWnd* w = CWnd::FromHandle(owner))
            w->PostMessage(WM_COMMAND, MAKEWPARAM(int(chosen), 0), 0);
    return chosen != 0;
}

void CMenuCmdUI::Enable(BOOL bOn)
{
    if (m_pMenu)
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
    m_bEnableChanged = TRUE;
}

void CMenuCmdUI::SetCheck(int nCheck)
{
    if (m_pMenu)
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
}

void CMenuCmdUI::SetText(LPCTSTR lpszText)
{
    if (m_pMenu && m_nIndex < m_pMenu->Items().size())
        m_pMenu->Items()[m_nIndex].text = lpszText ? lpszText : "";
}
