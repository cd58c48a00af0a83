// The demo host's dialog headless, with the built control found through a registry file of the test's own.

#include "host/demo_app.h"
#include "host_test_support.h"
#include "platform/win/icons.h"
#include "platform/win/sys_menu.h"

#include <filesystem>

using host_test::HostTest;
using namespace vistrel::host;

namespace {

// The control's window inside the site window of control 1000.
CWnd* ControlWindow(CDemoDlg& dlg)
{
    CWnd* site = dlg.GetDlgItem(int(IDC_VISTREL));
    return site && !site->Children().empty() ? site->Children().front() : nullptr;
}

} // namespace

TEST_F(HostTest, TheDialogComesUpWithTheControlSitedAtItsPlaceAndItsToolbarShown)
{
    RunDialog([&](CDemoDlg& dlg) {
        ASSERT_NE(dlg.Control(), nullptr);
        EXPECT_EQ(static_cast<CWnd*>(dlg.Control()), dlg.GetDlgItem(int(IDC_VISTREL)));
        EXPECT_EQ(dlg.GetWindowText(), "Vistrel Online Demo");
        // Control 1000 at (7, 36), 527 x 360 dialog units, the control filling it.
        CRect want(7, 36, 7 + 527, 36 + 360);
        dlg.MapDialogRect(&want);
        CRect site;
        dlg.Control()->GetWindowRect(&site);
        dlg.ScreenToClient(&site);
        EXPECT_EQ(site, want);
        CWnd* control = ControlWindow(dlg);
        ASSERT_NE(control, nullptr);
        CRect inner;
        control->GetClientRect(&inner);
        EXPECT_EQ(inner.Size(), want.Size());
        EXPECT_TRUE(dlg.Control()->GetBShowToolBar());

        // The system menu ends in a separator and the About entry, id 16.
        CMenu* menu = dlg.GetSystemMenu(FALSE);
        ASSERT_NE(menu, nullptr);
        const UINT n = menu->GetMenuItemCount();
        ASSERT_GE(n, 2u);
        EXPECT_TRUE(menu->GetMenuState(n - 2, MF_BYPOSITION) & MF_SEPARATOR);
        EXPECT_EQ(menu->GetMenuItemID(int(n - 1)), 16u);
        CString text;
        menu->GetMenuString(16, text, MF_BYCOMMAND);
        EXPECT_EQ(text, "&About Vistrel...");

        // Icon 128 as the big and the small icon, and as the drag icon.
        HICON icon = LoadIcon(nullptr, MAKEINTRESOURCE(int(IDR_MAINFRAME)));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(vistrel::IconPixels(icon).Width(), 32);
        EXPECT_EQ(vistrel::IconPixels(icon, true).Width(), 16);
        EXPECT_EQ(dlg.GetIcon(TRUE), icon);
        EXPECT_EQ(dlg.GetIcon(FALSE), icon);
        EXPECT_EQ(dlg.SendMessage(WM_QUERYDRAGICON), reinterpret_cast<LRESULT>(icon));
    });
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(HostTest, TheCaptionsProductNameIsASetting)
{
    setenv("VISTREL_HOST_PRODUCT", "Acme Draw", 1);
    RegisterHostResources(LoadHostSettings().productName, host_test::ClassId());
    RunDialog([&](CDemoDlg& dlg) { EXPECT_EQ(dlg.GetWindowText(), "Acme Draw Online Demo"); });
}

TEST_F(HostTest, ShowHideToolbarTwiceBringsTheToolbarBack)
{
    RunDialog([&](CDemoDlg& dlg) {
        ASSERT_NE(dlg.Control(), nullptr);
        dlg.ClickButton(int(IDC_SHOW_HIDE_TOOLBAR));
        EXPECT_FALSE(dlg.Control()->GetBShowToolBar());
        dlg.ClickButton(int(IDC_SHOW_HIDE_TOOLBAR));
        EXPECT_TRUE(dlg.Control()->GetBShowToolBar());
    });
}

TEST_F(HostTest, LocalFilesOpenAndSaveThroughTheControlsOwnDialogs)
{
    // The fixture: the two shapes of the automation fixture as an archive, written by the harness.
    doc_test::TempDir dir;
    const std::string fixture = dir.File("two_shapes.kvd");
    const std::string script = dir.File("make.txt");
    doc_test::WriteText(script, "OpenDocument(\"" + std::string(VISTREL_FIXTURES_DIR) +
                                    "/automation/two_shapes.xml\")\nSaveDocument(\"" + fixture + "\")\n");
    ASSERT_EQ(host_test::RunHarness(host_test::TestRegistry(), host_test::Quoted(script)), "TRUE\nTRUE\n");
    const std::string saved = dir.File("saved again.kvd");

    std::vector<vistrel::FileDialogRequest> asked;
    backend->onFileDialog = [&](vistrel::FileDialogRequest& r) {
        asked.push_back(r);
        r.fileName = r.open ? fixture : saved;
        return true;
    };
    RunDialog([&](CDemoDlg& dlg) {
        ASSERT_NE(dlg.Control(), nullptr);
        EXPECT_EQ(LineWidth(dlg, 1), 0.0f) << "an empty drawing at first";
        dlg.ClickButton(int(IDC_OPEN_LOCAL_FILE));
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_TRUE(asked[0].open);
        EXPECT_EQ(LineWidth(dlg, 1), 2.0f) << "the rectangle";
        EXPECT_EQ(LineWidth(dlg, 3), 1.0f) << "the ellipse";
        dlg.ClickButton(int(IDC_SAVE_LOCAL_FILE));
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_FALSE(asked[1].open);
    });
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_TRUE(doc_test::ReadText(saved) == doc_test::ReadText(fixture)) << "the fixture's bytes again";
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(HostTest, TheAboutEntryOpensTheAboutDialogAndOtherCommandsGetTheDefault)
{
    std::vector<std::string> abouts;
    RunDialog(
        [&](CDemoDlg& dlg) {
            // 16 is the entry; its low four bits are ignored, so 31 is it too.
            vistrel::ChooseSystemCommand(&dlg, 16);
            vistrel::ChooseSystemCommand(&dlg, 31);
            EXPECT_EQ(abouts.size(), 2u);
            // 32 is no entry of the host's: the default handling, which does nothing for it.
            vistrel::ChooseSystemCommand(&dlg, 32);
            EXPECT_EQ(abouts.size(), 2u);
            EXPECT_TRUE(dlg.IsModalLoopRunning());
            // Close is the default's own: the dialog ends.
            vistrel::ChooseSystemCommand(&dlg, SC_CLOSE);
            EXPECT_FALSE(dlg.IsModalLoopRunning());
        },
        [&](CDialog& d) {
            EXPECT_EQ(d.GetTemplateID(), IDD_ABOUTBOX);
            EXPECT_EQ(d.GetWindowText(), "About Vistrel");
            std::string texts;
            for (CWnd* c : d.Children())
                texts += c->GetWindowText() + "|";
            EXPECT_NE(texts.find("Vistrel Version 1.0|"), std::string::npos) << texts;
            abouts.push_back(texts);
            d.ClickButton(IDOK);
        });
    EXPECT_EQ(abouts.size(), 2u);
}

TEST_F(HostTest, WithoutARegisteredControlThereIsNoControlAndTheButtonsDoNothing)
{
    RegisterHostResources("Vistrel", "{0D00DB79-F2EF-4976-B5AF-000000000000}");
    int fileDialogs = 0;
    backend->onFileDialog = [&](vistrel::FileDialogRequest&) {
        ++fileDialogs;
        return false;
    };
    testing::internal::CaptureStderr();
    RunDialog([&](CDemoDlg& dlg) {
        EXPECT_EQ(dlg.Control(), nullptr);
        EXPECT_EQ(dlg.GetDlgItem(int(IDC_VISTREL)), nullptr);
        for (UINT id : {IDC_OPEN_LOCAL_FILE, IDC_SAVE_LOCAL_FILE, IDC_OPEN_FROM_SERVER, IDC_SAVE_TO_SERVER,
                        IDC_SHOW_HIDE_TOOLBAR})
            dlg.ClickButton(int(id));
        EXPECT_TRUE(dlg.IsModalLoopRunning());
    });
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("dialog item 1000"), std::string::npos) << errors;
    EXPECT_NE(errors.find("registry: no entry for {0D00DB79-F2EF-4976-B5AF-000000000000}"), std::string::npos)
        << errors;
    EXPECT_EQ(fileDialogs, 0);
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(HostTest, OnlineDemoHandsOnlyWebAddressesToTheOpenService)
{
    struct Case {
        const char* address;
        bool handlerStarts;
        bool opened;         // reaches the open service
        const char* message; // what the message box begins with, or "" for none
    };
    const Case cases[] = {
        {"https://www.example.org/vistrel/", true, true, ""},
        {"http://127.0.0.1:9/a page?x=1", true, false, "The address \"http://127.0.0.1:9/a page?x=1\" is not"},
        {"file:///etc/passwd", true, false, "The address \"file:///etc/passwd\" is not a web or mail address"},
        {"/usr/bin/xterm -e sh", true, false, "The address \"/usr/bin/xterm -e sh\" is not"},
        {"HTTP://example.org/?q=a&b=c", false, true,
         "No program could open the address \"HTTP://example.org/?q=a&b=c\""},
    };
    for (const Case& c : cases) {
        backend->Reset();
        backend->SetUrlOpensFail(!c.handlerStarts);
        setenv("VISTREL_HOST_HOME_URL", c.address, 1);
        RunDialog([&](CDemoDlg& dlg) { dlg.ClickButton(int(IDC_ONLINE_DEMO)); });
        EXPECT_EQ(backend->OpenedUrls(), c.opened ? std::vector<std::string>{c.address} : std::vector<std::string>{})
            << c.address;
        const std::vector<std::string> texts = MessageTexts();
        if (*c.message) {
            ASSERT_EQ(texts.size(), 1u) << c.address;
            EXPECT_EQ(texts[0].rfind(c.message, 0), 0u) << texts[0];
        } else {
            EXPECT_TRUE(texts.empty()) << c.address;
        }
    }
}

// The drawing a fresh control starts with counts as not saved (its first undo step marks it
// modified): closing asks, and the first answer, Yes, ends the program.
TEST_F(HostTest, ClosingTheDialogAsksAboutTheNewDrawingThenEndsTheProgram)
{
    CDemoApp app;
    int dialogs = 0;
    backend->onDialog = [&](CDialog& d) {
        ++dialogs;
        EXPECT_EQ(d.GetTemplateID(), IDD_DEMO_DIALOG);
        d.SendMessage(WM_CLOSE);
    };
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"The drawing has not been saved. Close and discard it?"});
    EXPECT_TRUE(vistrel::TopLevelWindows().empty());
}

// Every way of ending the host asks before a drawing with changes goes: No keeps the host open with
// the drawing, Yes ends it. A drawing just opened from a file ends without a question.
TEST_F(HostTest, EndingTheHostWithAChangedDrawingAsksFirst)
{
    const std::string sample = std::string(VISTREL_FIXTURES_DIR) + "/automation/two_shapes.xml";
    struct Way {
        const char* name;
        std::function<void(CDemoDlg&)> end;
    };
    // The keys as a user presses them while one of the host's own buttons has the focus.
    auto key = [](UINT vk) {
        return [vk](CDemoDlg& dlg) {
            dlg.GetDlgItem(int(IDC_SHOW_HIDE_TOOLBAR))->SetFocus();
            vistrel::InputKeyDown(vk);
            vistrel::InputKeyUp(vk);
        };
    };
    const Way ways[] = {
        {"the close button", [](CDemoDlg& dlg) { dlg.SendMessage(WM_CLOSE); }},
        {"the header's Close entry", [](CDemoDlg& dlg) { vistrel::ChooseSystemCommand(&dlg, SC_CLOSE); }},
        {"Escape", key(VK_ESCAPE)},
        {"Return", key(VK_RETURN)},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        backend->Reset();
        std::vector<int> answers = {IDNO, IDYES};
        backend->onMessageBox = [&](const vistrel::MessageBoxRecord& r) {
            EXPECT_EQ(r.type & MB_TYPEMASK, UINT(MB_YESNO));
            const int a = answers.empty() ? IDNO : answers.front();
            if (!answers.empty())
                answers.erase(answers.begin());
            return a;
        };
        bool keptOpen = false, endedAfterYes = false;
        // Just opened, the drawing has no changes: the host ends at once, and starts again for the
        // changed drawing.
        RunDialog([&](CDemoDlg& dlg) {
            CVistrel* control = dlg.Control();
            ASSERT_NE(control, nullptr);
            ASSERT_TRUE(control->InvokeHelper(14, DISPATCH_METHOD, VT_BOOL, {VT_BSTR}, {VARIANT::String(sample)}).lVal);
            ASSERT_FALSE(control->IsDocumentModified());
            w.end(dlg);
            EXPECT_FALSE(dlg.IsModalLoopRunning()) << "a drawing without changes";
            EXPECT_TRUE(MessageTexts().empty());
        });
        RunDialog([&](CDemoDlg& dlg) {
            CVistrel* control = dlg.Control();
            ASSERT_TRUE(control->InvokeHelper(14, DISPATCH_METHOD, VT_BOOL, {VT_BSTR}, {VARIANT::String(sample)}).lVal);
            control->InvokeHelper(21, DISPATCH_METHOD, VT_EMPTY, {}, {});
            control->InvokeHelper(116, DISPATCH_METHOD, VT_EMPTY, {}, {});
            ASSERT_TRUE(control->IsDocumentModified());
            w.end(dlg);
            keptOpen = dlg.IsModalLoopRunning() && dlg.IsWindowVisible() && control->IsDocumentModified();
            w.end(dlg);
            endedAfterYes = !dlg.IsModalLoopRunning();
        });
        EXPECT_TRUE(keptOpen) << "No keeps the host open with the drawing";
        EXPECT_TRUE(endedAfterYes) << "Yes ends it";
        const std::vector<std::string> texts = MessageTexts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0], "The drawing has not been saved. Close and discard it?");
        EXPECT_EQ(texts[1], texts[0]);
    }
}
