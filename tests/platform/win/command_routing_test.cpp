/*
 * Sends commands, keys and menu choices to a frame, view and document built by a single-document
 * template, and checks which handlers run and in what order. App builds the three, and their
 * handlers append a word to the shared g_calls, which the tests compare with an exact list.
 * Commands go in as WM_COMMAND to the frame, as synthesized keys through the accelerator table, or
 * as a choice returned by the test backend's popup hook. The enabling and checking of items is
 * watched separately, through a CCmdUI that records what is set on it. Because g_calls outlives
 * each test, App clears it once its windows are up.
 */
#include "platform/win/doc_view.h"
#include "platform/win/menu.h"
#include "platform/win/win_app.h"

#include "win_test_support.h"

namespace {

constexpr UINT ID_VIEW_ONLY = 40001;
constexpr UINT ID_DOC_ONLY = 40002;
constexpr UINT ID_FRAME_ONLY = 40003;
constexpr UINT ID_BOTH = 40004;
constexpr UINT ID_PASS_ON = 40005;
// Must stay out of the message maps: the tests rely on it finding no handler and being greyed for
// that reason.
constexpr UINT ID_NOBODY = 40006;
constexpr UINT ID_CHECKED = 40007;
constexpr UINT ID_DISABLED = 40008;
// An update handler that only sets the check, with and without a command handler.
constexpr UINT ID_CHECK_ONLY = 40009;
constexpr UINT ID_CHECK_NO_COMMAND = 40010;
constexpr UINT kKeyF3 = 0x72;
constexpr UINT IDR_TEST_FRAME = 300;

// One word for each handler run, in order. A test that sends several commands and wants each one's
// own calls has to clear it in between.
std::vector<std::string> g_calls;

class RouteDoc : public CDocument {
    // The template creates the document, frame and view from their runtime classes, so each of the
    // three needs this declaration, its IMPLEMENT_DYNCREATE and a constructor without arguments.
    DECLARE_DYNCREATE(RouteDoc)
public:
    void OnDocOnly() { g_calls.push_back("doc"); }
    void OnBoth() { g_calls.push_back("doc-both"); }
    void OnPassOn() { g_calls.push_back("doc-pass"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(RouteDoc, CDocument)
BEGIN_MESSAGE_MAP(RouteDoc, CDocument)
ON_COMMAND(ID_DOC_ONLY, OnDocOnly)
ON_COMMAND(ID_BOTH, OnBoth)
ON_COMMAND(ID_PASS_ON, OnPassOn)
END_MESSAGE_MAP()

class RouteView : public CView {
    DECLARE_DYNCREATE(RouteView)
public:
    std::vector<std::string> keys;
    void OnDraw(CDC*) override {}
    void OnViewOnly() { g_calls.push_back("view"); }
    void OnBoth() { g_calls.push_back("view-both"); }
    // Mapped with ON_COMMAND_EX, whose handler says by its result whether the command is finished.
    // FALSE sends it on, so the document's OnPassOn runs too.
    BOOL OnPassOn(UINT)
    {
        g_calls.push_back("view-pass");
        return FALSE;
    }
    void OnUpdateChecked(CCmdUI* ui)
    {
        ui->SetCheck(1);
        ui->Enable(TRUE);
    }
    void OnDisabled() { g_calls.push_back("disabled"); }
    void OnUpdateDisabled(CCmdUI* ui) { ui->Enable(FALSE); }
    // Does nothing, but its entry in the map is what makes ID_CHECK_ONLY count as having a command
    // handler, and so enabled.
    void OnCheckOnly() {}
    // Serves two ids, ID_CHECK_ONLY and ID_CHECK_NO_COMMAND, and leaves the enabling alone so that
    // the default decides it for each.
    void OnUpdateCheckOnly(CCmdUI* ui) { ui->SetCheck(1); }
    // Only keys that no accelerator took arrive here, so this log shows what the view was left
    // with.
    void OnKeyDown(UINT c, UINT, UINT) { keys.push_back("KEY " + std::to_string(c)); }
    void OnChar(UINT c, UINT, UINT) { keys.push_back("CHAR " + std::to_string(c)); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(RouteView, CView)
BEGIN_MESSAGE_MAP(RouteView, CView)
ON_COMMAND(ID_VIEW_ONLY, OnViewOnly)
ON_COMMAND(ID_BOTH, OnBoth)
ON_COMMAND_EX(ID_PASS_ON, OnPassOn)
ON_UPDATE_COMMAND_UI(ID_CHECKED, OnUpdateChecked)
ON_COMMAND(ID_DISABLED, OnDisabled)
ON_UPDATE_COMMAND_UI(ID_DISABLED, OnUpdateDisabled)
ON_COMMAND(ID_CHECK_ONLY, OnCheckOnly)
ON_UPDATE_COMMAND_UI(ID_CHECK_ONLY, OnUpdateCheckOnly)
ON_UPDATE_COMMAND_UI(ID_CHECK_NO_COMMAND, OnUpdateCheckOnly)
ON_WM_KEYDOWN()
ON_WM_CHAR()
END_MESSAGE_MAP()

class RouteFrame : public CFrameWnd {
    DECLARE_DYNCREATE(RouteFrame)
public:
    int idleUpdates = 0;
    void OnFrameOnly() { g_calls.push_back("frame"); }
    void OnBoth() { g_calls.push_back("frame-both"); }
    // The command half of ID_CHECKED, whose update handler sits in the view: the two need not be
    // in the same class.
    void OnChecked() {}
    LRESULT OnIdle(WPARAM, LPARAM)
    {
        ++idleUpdates;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(RouteFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(RouteFrame, CFrameWnd)
ON_COMMAND(ID_FRAME_ONLY, OnFrameOnly)
ON_COMMAND(ID_BOTH, OnBoth)
ON_COMMAND(ID_CHECKED, OnChecked)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdle)
END_MESSAGE_MAP()

// Counts WM_IDLEUPDATECMDUI arriving at a grandchild of the frame.
class IdleCounter : public CWnd {
public:
    int count = 0;
    LRESULT OnIdle(WPARAM, LPARAM)
    {
        ++count;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(IdleCounter, CWnd)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdle)
END_MESSAGE_MAP()

// Records what update-UI set on one item.
class RecordingCmdUI : public CCmdUI {
public:
    // -1 means that nothing set the value, which the tests tell apart from an explicit 0.
    int enabled = -1;
    int check = -1;
    void Enable(BOOL on) override
    {
        enabled = on;
        // The override replaces the base method, so it has to set this flag itself. Without it
        // DoUpdate would take the item for untouched and apply its default enabling over the
        // handler's choice.
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int c) override { check = c; }
};

// Registered by address, hence an object of static life. It carries the same resource id as the
// template in App, which ties these keys to the frame.
const AcceleratorTemplate kAccel{IDR_TEST_FRAME,
                                 {{FVIRTKEY | FCONTROL, 'C', WORD(ID_VIEW_ONLY)},
                                  {FVIRTKEY, VK_F2, WORD(ID_FRAME_ONLY)},
                                  {FVIRTKEY, WORD(kKeyF3), WORD(ID_DISABLED)}}};

struct App {
    CSingleDocTemplate tmpl{IDR_TEST_FRAME, RUNTIME_CLASS(RouteDoc), RUNTIME_CLASS(RouteFrame),
                            RUNTIME_CLASS(RouteView)};
    RouteDoc* doc = nullptr;
    RouteFrame* frame = nullptr;
    RouteView* view = nullptr;
    App()
    {
        // The keys are registered before OpenDocumentFile creates the frame they belong to. The
        // null path asks for a new, empty document.
        vistrel::RegisterAcceleratorTemplate(&kAccel);
        doc = static_cast<RouteDoc*>(tmpl.OpenDocumentFile(nullptr));
        view = static_cast<RouteView*>(doc->Views().at(0));
        frame = static_cast<RouteFrame*>(view->GetParentFrame());
        // Drops whatever was logged while the windows were created, and by earlier tests.
        g_calls.clear();
    }
    ~App()
    {
        if (CWnd::FromHandle(frame->m_hWnd))
            frame->DestroyWindow();
    }
    // A zero high word and a zero lParam mark the command as coming from a menu; one from a
    // control has the control's window in lParam.
    void Command(UINT id) { frame->SendMessage(WM_COMMAND, MAKEWPARAM(int(id), 0), 0); }
};

} // namespace

TEST_F(WinTest, TemplateBuildsFrameViewAndDocument)
{
    App app;
    EXPECT_EQ(app.frame->GetActiveView(), app.view);
    EXPECT_EQ(app.frame->GetActiveDocument(), app.doc);
    EXPECT_EQ(app.view->GetDlgCtrlID(), int(AFX_IDW_PANE_FIRST));
    EXPECT_EQ(app.tmpl.GetDocument(), app.doc);
    EXPECT_EQ(AfxGetMainWnd(), app.frame);
    CRect fc, vr;
    app.frame->GetClientRect(&fc);
    app.view->GetClientRect(&vr);
    EXPECT_EQ(vr.Size(), fc.Size()); // the single pane fills the frame
    EXPECT_TRUE(app.frame->IsWindowVisible());
    EXPECT_EQ(CWnd::GetFocus(), app.view);
}

TEST_F(WinTest, CommandsRouteThroughViewThenDocumentThenFrame)
{
    App app;
    struct Case {
        UINT id;
        std::vector<std::string> calls;
    };
    // ID_BOTH has handlers in all three classes, yet the view's ends the search. With ID_PASS_ON
    // the view returns FALSE and the document's plain ON_COMMAND handler then ends it.
    for (const Case& c : std::vector<Case>{{ID_VIEW_ONLY, {"view"}},
                                           {ID_DOC_ONLY, {"doc"}},
                                           {ID_FRAME_ONLY, {"frame"}},
                                           {ID_BOTH, {"view-both"}},
                                           {ID_PASS_ON, {"view-pass", "doc-pass"}},
                                           {ID_NOBODY, {}}}) {
        g_calls.clear();
        app.Command(c.id);
        EXPECT_EQ(g_calls, c.calls) << c.id;
    }
}

TEST_F(WinTest, UpdateUIEnablesByHandlerAndReachesEveryDescendant)
{
    App app;
    struct Case {
        UINT id;
        int enabled;
        int check;
    };
    // An update handler that leaves the enabling alone is enabled by whether a command handler
    // exists, as one without an update handler is: an item disabled once comes back.
    for (const Case& c : std::vector<Case>{{ID_CHECKED, 1, 1},
                                           {ID_DOC_ONLY, 1, -1},
                                           {ID_NOBODY, 0, -1},
                                           {ID_CHECK_ONLY, 1, 1},
                                           {ID_CHECK_NO_COMMAND, 0, 1}}) {
        // A new recorder for each id, so a value left from the case before cannot pass for this
        // one's.
        RecordingCmdUI ui;
        ui.m_nID = c.id;
        // TRUE asks for items without a command handler to be disabled. ID_CHECK_NO_COMMAND shows
        // both effects: its update handler sets check to 1, and the missing command handler gives
        // enabled 0.
        ui.DoUpdate(app.frame, TRUE);
        EXPECT_EQ(ui.enabled, c.enabled) << c.id;
        EXPECT_EQ(ui.check, c.check) << c.id;
    }

    IdleCounter deep;
    deep.Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 5, 5), app.view, 99);
    vistrel::PumpMessages();
    // Exactly one: the update must reach a window two levels below the frame, and one run of the
    // pump must not send it twice.
    EXPECT_EQ(deep.count, 1);
    EXPECT_EQ(app.frame->idleUpdates, 1);
    deep.DestroyWindow();
}

TEST_F(WinTest, AcceleratorsTurnKeysIntoCommandsBeforeTheView)
{
    App app;
    vistrel::InputKeyDown(VK_CONTROL);
    vistrel::InputKeyDown('C', 'c');
    vistrel::InputKeyUp('C');
    vistrel::InputKeyUp(VK_CONTROL);
    vistrel::InputKeyDown(VK_F2);
    vistrel::InputKeyDown('C', 'c'); // without Ctrl it is an ordinary key
    EXPECT_EQ(g_calls, (std::vector<std::string>{"view", "frame"}));
    // Ctrl itself is no accelerator, so the view sees KEY 17, but the C pressed with it is taken
    // and leaves neither a key nor a character. After Ctrl is released, the plain C gives KEY 67
    // and CHAR 99.
    EXPECT_EQ(app.view->keys, (std::vector<std::string>{"KEY 17", "KEY 67", "CHAR 99"}));
}

TEST_F(WinTest, PopupMenuItemsAreUpdatedAndTheChoiceIsRouted)
{
    App app;
    static const MenuTemplate menuTemplate{501,
                                           {{"Right Menu",
                                             0,
                                             MF_POPUP,
                                             {{"&Copy\tCtrl+C", ID_VIEW_ONLY, 0, {}},
                                              {"", 0, MF_SEPARATOR, {}},
                                              {"&Nobody", ID_NOBODY, 0, {}},
                                              {"C&hecked", ID_CHECKED, 0, {}}}}}};
    vistrel::RegisterMenuTemplate(&menuTemplate);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(501));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);

    std::vector<vistrel::PopupMenuItem> shown;
    // Stands in for the user: it keeps the items as they would be shown, already updated, and
    // returns the id chosen.
    backend->onPopupMenu = [&](const std::vector<vistrel::PopupMenuItem>& items, POINT) {
        shown = items;
        return ID_NOBODY; // greyed: choosing it does nothing
    };
    EXPECT_FALSE(popup->TrackPopupMenu(TPM_RETURNCMD, 10, 10, app.frame));
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].text, "&Copy\tCtrl+C");
    EXPECT_FALSE(shown[0].grayed);
    EXPECT_TRUE(shown[1].separator);
    EXPECT_TRUE(shown[2].grayed);
    EXPECT_TRUE(shown[3].checked);

    backend->onPopupMenu = [](const std::vector<vistrel::PopupMenuItem>&, POINT) { return ID_VIEW_ONLY; };
    EXPECT_TRUE(popup->TrackPopupMenu(TPM_LEFTALIGN, 10, 10, app.frame));
    // Without TPM_RETURNCMD the choice goes to the frame as a command, so messages are pumped
    // before the log is read. The single "view" also shows that the greyed choice above ran
    // nothing.
    vistrel::PumpMessages();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"view"}));
}

namespace {
constexpr UINT ID_APP_ONLY = 40010;
class RouteApp : public CWinApp {
public:
    void OnAppOnly() { g_calls.push_back("app"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(RouteApp, CWinApp)
ON_COMMAND(ID_APP_ONLY, OnAppOnly)
END_MESSAGE_MAP()
} // namespace

TEST_F(WinTest, TheApplicationIsTheLastCommandTarget)
{
    // Constructed before App so that it is the current application, as the next line requires, by
    // the time the frame exists and commands are sent.
    RouteApp theApp;
    ASSERT_EQ(AfxGetApp(), &theApp);
    App app;
    app.Command(ID_APP_ONLY);
    app.Command(ID_FRAME_ONLY);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"app", "frame"}));
    DEVMODE dm;
    EXPECT_TRUE(theApp.GetPrinterDeviceDefaults(&dm));
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_A4);
}

// A menu or key command whose update handler disables it is taken and not run; the same id from a
// control window (which the class library enables by its own means) still runs.
TEST_F(WinTest, DisabledMenuAndKeyCommandsAreNotRun)
{
    App app;
    app.Command(ID_DISABLED);
    vistrel::InputKeyDown(kKeyF3);
    vistrel::InputKeyUp(kKeyF3);
    EXPECT_EQ(g_calls, std::vector<std::string>{});
    // The F3 press is absent from the view's keys although its command did not run: the
    // accelerator still consumes it.
    EXPECT_EQ(app.view->keys, std::vector<std::string>{});

    CWnd button;
    ASSERT_TRUE(button.Create(nullptr, "", WS_CHILD, CRect(0, 0, 5, 5), app.frame, ID_DISABLED));
    // The same id and the same frame as above; only the window handle in lParam differs, and that
    // makes it a control's command, which skips the disabling.
    app.frame->SendMessage(WM_COMMAND, MAKEWPARAM(int(ID_DISABLED), 0), LPARAM(button.m_hWnd));
    EXPECT_EQ(g_calls, std::vector<std::string>{"disabled"});
    button.DestroyWindow();
}
