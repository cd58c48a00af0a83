#include "platform/win/sys_menu.h"

#include "win_test_support.h"

namespace {

class SysCommandWnd : public CWnd {
public:
    std::vector<UINT> commands;
    void OnSysCommand(UINT nID, LPARAM lParam)
    {
        commands.push_back(nID);
        if (nID != 16)
            CWnd::OnSysCommand(nID, lParam);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SysCommandWnd, CWnd)
ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

std::vector<UINT> Ids(CMenu& m)
{
    std::vector<UINT> ids;
    for (UINT i = 0; i < m.GetMenuItemCount(); ++i)
        ids.push_back(m.GetMenuItemID(int(i)));
    return ids;
}

} // namespace

TEST_F(WinTest, SystemMenusTakeAppendedItemsThatSendSystemCommands)
{
    SysCommandWnd w;
    ASSERT_TRUE(w.CreateEx(0, "Top", "Top", WS_POPUP | WS_CAPTION | WS_SYSMENU, CRect(0, 0, 200, 100), nullptr, 0));
    CMenu* menu = w.GetSystemMenu(FALSE);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(w.GetSystemMenu(FALSE), menu) << "one menu per window";
    const std::vector<UINT> standard = Ids(*menu);
    EXPECT_EQ(standard.back(), SC_CLOSE);
    EXPECT_FALSE(vistrel::SystemMenuExtended(w.m_hWnd));

    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, 16, "&About...");
    EXPECT_TRUE(vistrel::SystemMenuExtended(w.m_hWnd));
    EXPECT_EQ(vistrel::FindSystemMenu(w.m_hWnd), menu);
    CString text;
    menu->GetMenuString(16, text, MF_BYCOMMAND);
    EXPECT_EQ(text, "&About...");

    vistrel::ChooseSystemCommand(&w, 16);
    vistrel::ChooseSystemCommand(&w, 0x20); // not a standard command: the default does nothing
    EXPECT_EQ(w.commands, (std::vector<UINT>{16, 0x20}));
    EXPECT_TRUE(w.m_hWnd);

    // Reverting puts the standard menu back.
    EXPECT_EQ(w.GetSystemMenu(TRUE), nullptr);
    EXPECT_FALSE(vistrel::SystemMenuExtended(w.m_hWnd));
    EXPECT_EQ(Ids(*w.GetSystemMenu(FALSE)), standard);

    // Close, with the low four bits set as the system may set them, closes the window, and its menu goes.
    const HWND h = w.m_hWnd;
    vistrel::ChooseSystemCommand(&w, SC_CLOSE | 0x3);
    EXPECT_EQ(w.m_hWnd, nullptr);
    EXPECT_EQ(vistrel::FindSystemMenu(h), nullptr);
}

TEST_F(WinTest, OnlyWindowsWithASystemMenuHaveOne)
{
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, "Top", "Top", WS_POPUP | WS_CAPTION, CRect(0, 0, 200, 100), nullptr, 0));
    EXPECT_EQ(plain.GetSystemMenu(FALSE), nullptr);
    EXPECT_FALSE(plain.IsIconic());
    // Minimise and restore through the default handling.
    plain.ModifyStyle(0, WS_SYSMENU);
    vistrel::ChooseSystemCommand(&plain, SC_MINIMIZE);
    EXPECT_TRUE(plain.IsIconic());
    vistrel::ChooseSystemCommand(&plain, SC_RESTORE);
    EXPECT_FALSE(plain.IsIconic());
    plain.DestroyWindow();
}
