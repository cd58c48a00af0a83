// The automation methods that reach the Fill and Shadow and Shadow dialogs now open them, and the
// menu entries are no longer greyed.

#include "editor/automation_fixture.h"

#include "dialogs/fill_shadow_dlg.h"
#include "dialogs/shadow_setup_dlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST_F(AutomationTest, FillDlgAndShowDialog6OpenTheFillAndShadowAndTheShadowDialogs)
{
    std::vector<std::string> opened;
    backend->onDialog = [&](CDialog& d) {
        if (dynamic_cast<CFillShadowDlg*>(&d))
            opened.push_back("fill and shadow");
        else if (dynamic_cast<CShadowSetupDlg*>(&d))
            opened.push_back("shadow");
        d.EndDialog(IDCANCEL);
    };
    EXPECT_TRUE(View()->HasDialogFor(32787));
    EXPECT_TRUE(View()->HasDialogFor(32868));
    EXPECT_EQ(CallError("FillDlg"), "");
    EXPECT_EQ(CallError("ShowDialog", {L(6)}), "");
    EXPECT_EQ(opened, (std::vector<std::string>{"fill and shadow", "shadow"}));
    backend->onDialog = nullptr;
}
