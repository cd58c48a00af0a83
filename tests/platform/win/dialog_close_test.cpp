#include "platform/afx/exception.h"
#include "platform/win/dialog.h"

#include "win_test_support.h"

namespace {

constexpr UINT IDD_CLOSE_TEST = 3701;
constexpr int IDC_THROWS = 10;

class ThrowingDialog : public CDialog {
public:
    ThrowingDialog() : CDialog(IDD_CLOSE_TEST) {}
    int cancels = 0;
    void OnThrows() { throw CException(); }
    void OnCancel() override
    {
        ++cancels;
        CDialog::OnCancel();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ThrowingDialog, CDialog)
ON_BN_CLICKED(IDC_THROWS, OnThrows)
END_MESSAGE_MAP()

const DialogTemplate kDialog{IDD_CLOSE_TEST,
                             "Close",
                             WS_POPUP | WS_CAPTION | WS_SYSMENU,
                             0,
                             0,
                             100,
                             40,
                             "MS Sans Serif",
                             8,
                             {{"BUTTON", "Throws", IDC_THROWS, BS_PUSHBUTTON, 5, 5, 40, 14}}};

} // namespace

TEST_F(WinTest, AButtonsHandlerThatThrowsIsReportedAndClosingADialogCancelsIt)
{
    vistrel::RegisterDialogTemplate(&kDialog);
    ThrowingDialog dlg;
    backend->onDialog = [&](CDialog& d) {
        // The exception leaves the click's handler: the standard message box, and the dialog goes on.
        d.ClickButton(IDC_THROWS);
        EXPECT_TRUE(d.IsModalLoopRunning());
        ASSERT_EQ(backend->MessageBoxLog().size(), 1u);
        EXPECT_EQ(backend->MessageBoxLog()[0].text, "An unsupported operation was attempted.");
        // The window's close box, as a dialog takes it: Cancel.
        d.SendMessage(WM_CLOSE);
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.cancels, 1);
    vistrel::UnregisterDialogTemplate(IDD_CLOSE_TEST);
}
