// The window layer on a real display: windows appear and paint, synthesized input arrives as the
// model's messages, timers fire on the GLib clock.

#include "platform/win/dc.h"
#include "platform/win/doc_view.h"
#include "platform/win/menu.h"
#include "platform/win/resources.h"
#include "platform/win/splitter.h"
#include "platform/win/toolbar.h"

#include "gtk_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// Adds nothing to CDocument; it exists so that the document template below has a runtime class to
// create the document from.
class PlainDoc : public CDocument {
    DECLARE_DYNCREATE(PlainDoc)
};
IMPLEMENT_DYNCREATE(PlainDoc, CDocument)

// A view that fills itself with one colour: red, or blue for the second pane.
class ColourView : public CView {
    DECLARE_DYNCREATE(ColourView)
public:
    int paints = 0;
    void OnDraw(CDC* pDC) override
    {
        ++paints;
        CRect r;
        GetClientRect(&r);
        // The splitter gives its pane at row 0, column 0 the id AFX_IDW_PANE_FIRST and the other
        // pane a different one, so one view class can paint both colours without being told its
        // place.
        pDC->FillSolidRect(&r, GetDlgCtrlID() == int(AFX_IDW_PANE_FIRST) ? RGB(255, 0, 0) : RGB(0, 0, 255));
    }
};
IMPLEMENT_DYNCREATE(ColourView, CView)

constexpr UINT ID_TOOL_A = 42001;
constexpr UINT ID_TOOL_B = 42002;

// A frame with a toolbar on top and a splitter of two colour views below it.
class BarSplitFrame : public CFrameWnd {
    DECLARE_DYNCREATE(BarSplitFrame)
public:
    CToolBar bar;
    CSplitterWnd split;
    // Builds the splitter as the frame's client area, so both views come from CreateView and not
    // from the frame's default client creation. The chain stops at the first step that fails, and
    // its result is what the frame gets back.
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* ctx) override
    {
        return split.CreateStatic(this, 1, 2) &&
               split.CreateView(0, 0, RUNTIME_CLASS(ColourView), CSize(150, 100), ctx) &&
               split.CreateView(0, 1, RUNTIME_CLASS(ColourView), CSize(150, 100), ctx);
    }
};
IMPLEMENT_DYNCREATE(BarSplitFrame, CFrameWnd)

} // namespace

TEST_F(GtkTest, FrameWithToolbarSplitterAndViewsAppearsAndPaints)
{
    // Registered by address and not unregistered here, so it is static: the address stays valid
    // after the test returns.
    static ToolBarTemplate tb;
    tb.id = 7100;
    tb.strip = vistrel::PixelBuffer(32, 16, 0xFF000000u); // two black button pictures
    tb.items = {ID_TOOL_A, ID_TOOL_B};
    vistrel::RegisterToolBarTemplate(&tb);

    CSingleDocTemplate tmpl(1, RUNTIME_CLASS(PlainDoc), RUNTIME_CLASS(BarSplitFrame), RUNTIME_CLASS(ColourView));
    // A null path asks for a new, empty document together with its frame. The frame is then
    // reached through the document's first view.
    CDocument* doc = tmpl.OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    auto* frame = static_cast<BarSplitFrame*>(doc->Views().at(0)->GetParentFrame());
    // The bar is added once the frame and its splitter already exist, so the RecalcLayout below is
    // what makes room for it above the panes.
    ASSERT_TRUE(frame->bar.CreateEx(frame));
    ASSERT_TRUE(frame->bar.LoadToolBar(7100));
    frame->MoveWindow(40, 40, 400, 300);
    frame->ShowWindow(SW_SHOW);
    frame->RecalcLayout();

    vistrel::PixelBuffer shot = backend->CaptureWindow(frame);
    ASSERT_EQ(shot.Width(), 400);
    ASSERT_EQ(shot.Height(), 300);

    CRect barRect = RectIn(frame, &frame->bar);
    CRect left = RectIn(frame, frame->split.GetPane(0, 0));
    CRect right = RectIn(frame, frame->split.GetPane(0, 1));
    ASSERT_GT(barRect.Height(), 0);
    ASSERT_GT(left.Width(), 0);
    // Edges are whole numbers, so this accepts right.left equal to left.right or beyond it: the
    // panes may touch but not overlap.
    ASSERT_GT(right.left, left.right - 1);

    // The toolbar's face beside its buttons, its first button picture (greyed: no handler), and both panes.
    EXPECT_EQ(Rgb(shot, barRect.right - 5, barRect.CenterPoint().y), ColourOf(GetSysColor(COLOR_3DFACE)));
    CRect button;
    frame->bar.GetItemRect(0, &button);
    // GetItemRect answers in the bar's own coordinates, so the bar's place in the frame is added
    // to reach a pixel of the screenshot.
    EXPECT_EQ(Rgb(shot, barRect.left + button.CenterPoint().x, barRect.top + button.CenterPoint().y),
              ColourOf(GetSysColor(COLOR_3DSHADOW)));
    EXPECT_EQ(Rgb(shot, left.CenterPoint().x, left.CenterPoint().y), 0xFF0000u);
    // Rectangles exclude their right and bottom edges, so the corner samples stay one or two
    // pixels inside. They show that the fill reaches the pane's edges and not just its centre.
    EXPECT_EQ(Rgb(shot, left.left + 1, left.bottom - 2), 0xFF0000u);
    EXPECT_EQ(Rgb(shot, right.CenterPoint().x, right.CenterPoint().y), 0x0000FFu);
    EXPECT_EQ(Rgb(shot, right.right - 2, right.top + 1), 0x0000FFu);

    // Moving the split repaints both panes at their new places.
    frame->split.SetColumnInfo(0, 250, 10);
    frame->split.RecalcLayout();
    shot = backend->CaptureWindow(frame);
    left = RectIn(frame, frame->split.GetPane(0, 0));
    right = RectIn(frame, frame->split.GetPane(0, 1));
    // The pane may come out up to 10 pixels narrower than the ideal 250, which leaves room for
    // borders.
    EXPECT_GE(left.Width(), 240);
    EXPECT_EQ(Rgb(shot, left.right - 2, left.CenterPoint().y), 0xFF0000u);
    EXPECT_EQ(Rgb(shot, right.left + 1, right.CenterPoint().y), 0x0000FFu);
    // The fixture's TearDown expects no top-level windows, and this frame is not held by a
    // TestFrame that would destroy it.
    frame->DestroyWindow();
}

TEST_F(GtkTest, ClickAndDoubleClickArriveAtClientPointsInWin32Order)
{
    TestFrame frame(CRect(60, 60, 360, 260));
    // Windows sends WM_LBUTTONDBLCLK only to classes with CS_DBLCLKS; other windows get a second
    // WM_LBUTTONDOWN instead.
    auto* pad = frame.AddPad(CRect(20, 30, 220, 180), AfxRegisterWndClass(CS_DBLCLKS));

    ASSERT_TRUE(backend->SimulateClick(pad, POINT{10, 20}));
    // The f value is wParam, the buttons held after the event: 1 is MK_LBUTTON on the press, and 0
    // on the release because the button is already up.
    EXPECT_EQ(pad->Buttons(), (std::vector<std::string>{"LDOWN 10,20 f=1", "LUP 10,20 f=0"}));

    // Two quick presses: the second is the double click, and GTK's own double press adds nothing.
    pad->Clear();
    // This lies 40 pixels from the previous click on both axes, so its press has to start a new
    // click and log LDOWN, however soon it comes.
    backend->SimulateClick(pad, POINT{50, 60});
    backend->SimulateClick(pad, POINT{50, 60});
    EXPECT_EQ(pad->Buttons(),
              (std::vector<std::string>{"LDOWN 50,60 f=1", "LUP 50,60 f=0", "LDBL 50,60 f=1", "LUP 50,60 f=0"}));

    // The right button and a move with no button held.
    pad->Clear();
    backend->SimulateMouseMove(pad, POINT{70, 80});
    backend->SimulateClick(pad, POINT{71, 81}, vistrel::MouseButton::Right);
    ASSERT_FALSE(pad->log.empty());
    // Only the first entry is compared exactly, since the click one pixel further on may log a
    // move of its own. Buttons() leaves moves out for the same reason.
    EXPECT_EQ(pad->log.front(), "MOVE 70,80 f=0");
    EXPECT_EQ(pad->Buttons(), (std::vector<std::string>{"RDOWN 71,81 f=2", "RUP 71,81 f=0"}));
}

TEST_F(GtkTest, DragLeavingTheWindowStaysWithTheCapture)
{
    TestFrame frame(CRect(60, 60, 360, 260));
    auto* pad = frame.AddPad(CRect(20, 30, 120, 130));
    auto* other = frame.AddPad(CRect(150, 30, 250, 130));
    // Makes the pad call SetCapture on the press. Without it the moves below would belong to
    // whichever window lies under the pointer.
    pad->captureOnDown = true;

    // Press and release are sent separately, so that the button stays down during the moves
    // between them.
    backend->SimulateButton(pad, POINT{10, 10}, vistrel::MouseButton::Left, true);
    EXPECT_EQ(CWnd::GetCapture(), pad);
    // Over the sibling, then beyond the frame's right and bottom edges.
    backend->SimulateMouseMove(pad, POINT{180, 40});
    backend->SimulateMouseMove(pad, POINT{400, 300});
    backend->SimulateButton(pad, POINT{410, 310}, vistrel::MouseButton::Left, false);
    EXPECT_TRUE(other->log.empty());
    // Looks anywhere in the log, so extra moves between the two points do no harm.
    auto has = [&](const std::string& s) { return std::find(pad->log.begin(), pad->log.end(), s) != pad->log.end(); };
    EXPECT_TRUE(has("MOVE 180,40 f=1"));
    EXPECT_TRUE(has("MOVE 400,300 f=1"));
    ASSERT_FALSE(pad->log.empty());
    EXPECT_EQ(pad->log.back(), "LUP 410,310 f=0");
    // The pad gives the capture back when it handles the release, so reaching null also depends on
    // the button-up having arrived outside the frame.
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(GtkTest, KeysArriveAsVirtualKeysAfterAcceleratorsWithTypedCharacters)
{
    static const AcceleratorTemplate accel{
        7200, {{FVIRTKEY, VK_F5, WORD(ID_TOOL_A)}, {FVIRTKEY | FCONTROL, 'K', WORD(ID_TOOL_B)}}};
    vistrel::RegisterAcceleratorTemplate(&accel);
    TestFrame frame(CRect(60, 60, 360, 260));
    // The table belongs to the frame, so a matching key becomes a command recorded in the frame's
    // list, while other keys go to the focused pad.
    frame.wnd->LoadAccelTable(7200);
    auto* pad = frame.AddPad(CRect(0, 0, 300, 200));
    pad->SetFocus();

    struct Case {
        std::vector<UINT> keys; // pressed in order, released in reverse
        std::vector<std::string> padLog;
        std::vector<UINT> commands;
    };
    // The numbers are virtual keys and characters: A is key 65 and types 97, a small a, because
    // Shift is up. Shift with 3 types 35, the number sign of a US layout. For Ctrl+K the Control
    // press (17) reaches the pad and the K press goes to the accelerator, yet the release of K
    // (75) still arrives. The left arrow types nothing, so it has no CHAR.
    const Case cases[] = {
        {{'A'}, {"KEY 65", "CHAR 97", "KEYUP 65"}, {}},
        {{VK_F5}, {"KEYUP 116"}, {ID_TOOL_A}}, // the accelerator eats the press
        {{VK_SHIFT, '3'}, {"KEY 16", "KEY 51", "CHAR 35", "KEYUP 51", "KEYUP 16"}, {}},
        {{VK_CONTROL, 'K'}, {"KEY 17", "KEYUP 75", "KEYUP 17"}, {ID_TOOL_B}},
        {{VK_RETURN}, {"KEY 13", "CHAR 13", "KEYUP 13"}, {}},
        {{VK_LEFT}, {"KEY 37", "KEYUP 37"}, {}},
        {{VK_MULTIPLY}, {"KEY 106", "CHAR 42", "KEYUP 106"}, {}},
    };
    for (const Case& c : cases) {
        pad->Clear();
        frame.wnd->commands.clear();
        // Listing the modifier first keeps it down while the second key is pressed; releasing in
        // reverse order holds it until that key is up again.
        for (UINT k : c.keys)
            ASSERT_TRUE(backend->SimulateKey(k, true)) << k;
        for (auto it = c.keys.rbegin(); it != c.keys.rend(); ++it)
            backend->SimulateKey(*it, false);
        EXPECT_EQ(pad->log, c.padLog) << c.keys.back();
        EXPECT_EQ(frame.wnd->commands, c.commands) << c.keys.back();
    }
}

TEST_F(GtkTest, TimersFireOnTheLoopsClock)
{
    TestFrame frame(CRect(60, 60, 260, 160));
    auto* pad = frame.AddPad(CRect(0, 0, 100, 100));
    uint64_t start = GetTickCount();
    // The longer timer is set first, so the order in the log has to come from the due times and
    // not from the order of the calls.
    pad->SetTimer(7, 60);
    pad->SetTimer(8, 20);
    auto timers = [&] {
        std::vector<std::string> t;
        for (const std::string& s : pad->log)
            if (s.rfind("TIMER", 0) == 0)
                t.push_back(s);
        return t;
    };
    // Four entries are enough to reach the long timer: ticks near 20 and 40 ms, then both timers
    // near 60. The 3000 ms limit is checked between waits and ends the loop if too few arrive.
    while (timers().size() < 4 && GetTickCount() - start < 3000)
        backend->WaitForEvents();
    uint64_t elapsed = GetTickCount() - start;
    // Both timers are stopped before the assertions, since a failing ASSERT leaves the test at
    // once.
    pad->KillTimer(7);
    pad->KillTimer(8);
    std::vector<std::string> t = timers();
    ASSERT_GE(t.size(), 4u);
    // The short timer first, and the long one not before its time.
    EXPECT_EQ(t[0], "TIMER 8");
    auto firstLong = std::find(t.begin(), t.end(), "TIMER 7");
    ASSERT_NE(firstLong, t.end());
    // With periods of 20 and 60 ms, at least the ticks near 20 and 40 must come before the first
    // long one.
    EXPECT_GE(std::count(t.begin(), firstLong, "TIMER 8"), 2);
    EXPECT_GE(elapsed, 60u);
}

TEST_F(GtkTest, ClientDcInversionOutsidePaintingShowsInTheNextScreenshot)
{
    TestFrame frame(CRect(60, 60, 360, 260));
    auto* pad = frame.AddPad(CRect(10, 10, 210, 160));
    pad->fill = RGB(255, 255, 255);
    vistrel::PixelBuffer before = backend->CaptureWindow(frame.wnd);
    int paints = pad->paints;
    ASSERT_GT(paints, 0);
    EXPECT_EQ(Rgb(before, 10 + 50, 10 + 50), 0xFFFFFFu);
    {
        // A marker line as the rulers draw it: inverted through a client DC, no repaint.
        CClientDC dc(pad);
        // DSTINVERT flips the pixels already there, white to black, in columns 40 and 41. The
        // block ends the DC's life before the next capture.
        dc.PatBlt(40, 0, 2, 150, DSTINVERT);
    }
    vistrel::PixelBuffer after = backend->CaptureWindow(frame.wnd);
    // An unchanged count shows that the capture did not send WM_PAINT, whose solid fill would have
    // wiped the marker out.
    EXPECT_EQ(pad->paints, paints);
    EXPECT_EQ(Rgb(after, 10 + 40, 10 + 70), 0x000000u);
    EXPECT_EQ(Rgb(after, 10 + 41, 10 + 70), 0x000000u);
    EXPECT_EQ(Rgb(after, 10 + 42, 10 + 70), 0xFFFFFFu);
    EXPECT_EQ(Rgb(after, 10 + 39, 10 + 70), 0xFFFFFFu);
    // Inverting again takes it away.
    {
        CClientDC dc(pad);
        // Inversion undoes itself, so the same call on the same rectangle restores the white
        // without a repaint.
        dc.PatBlt(40, 0, 2, 150, DSTINVERT);
    }
    EXPECT_EQ(Rgb(backend->CaptureWindow(frame.wnd), 10 + 40, 10 + 70), 0xFFFFFFu);
}

TEST_F(GtkTest, WindowsFollowTheModelsPlaceVisibilityAndStacking)
{
    TestFrame frame(CRect(60, 60, 360, 260));
    auto* low = frame.AddPad(CRect(10, 10, 110, 110));
    auto* high = frame.AddPad(CRect(60, 60, 160, 160));
    low->fill = RGB(0, 128, 0);
    high->fill = RGB(200, 0, 200);
    vistrel::PixelBuffer shot = backend->CaptureWindow(frame.wnd);
    // Point (80, 80) lies in both pads, which overlap from 60 to 110 on each axis, so its colour
    // tells which is on top. Point (20, 20) lies in the lower pad alone.
    EXPECT_EQ(Rgb(shot, 80, 80), 0xC800C8u); // the later sibling is on top
    EXPECT_EQ(Rgb(shot, 20, 20), 0x008000u);

    // Sibling order is stacking order, with later windows on top, so moving one before the other
    // puts it underneath.
    vistrel::MoveBefore(high, low); // now below
    shot = backend->CaptureWindow(frame.wnd);
    EXPECT_EQ(Rgb(shot, 80, 80), 0x008000u);

    high->MoveWindow(150, 20, 100, 100);
    low->ShowWindow(SW_HIDE);
    shot = backend->CaptureWindow(frame.wnd);
    // The moved pad now covers 150..250 by 20..120, which holds (200, 50) but not (20, 20). With
    // the other pad hidden, the second point must no longer be green.
    EXPECT_EQ(Rgb(shot, 200, 50), 0xC800C8u);
    EXPECT_NE(Rgb(shot, 20, 20), 0x008000u);
    // A click where the hidden window was goes to the frame, not to it.
    low->Clear();
    backend->SimulateClick(frame.wnd, POINT{20, 20});
    EXPECT_TRUE(low->log.empty());
}

// ----- choosing the backend, seen from a child process of this test program -----

namespace {

// Returns the whole file, or a marker text when it cannot be opened, so a file that was not
// written differs from an empty one.
std::string ReadAll(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return "<missing>";
    std::string s;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        s.append(buf, n);
    std::fclose(f);
    return s;
}

} // namespace

// Run only as the child: writes the name of the backend it gets to VISTREL_PROBE_OUT.
TEST(BackendProbe, WritesTheBackendName)
{
    const char* out = std::getenv("VISTREL_PROBE_OUT");
    if (!out)
        GTEST_SKIP() << "runs as a child process only";
    std::FILE* f = std::fopen(out, "wb");
    ASSERT_NE(f, nullptr);
    // Written without a newline, because the parent compares the whole file with the bare name.
    std::fputs(vistrel::Backend().Name(), f);
    std::fclose(f);
}

TEST(BackendChoice, WithoutADisplayFallsBackToHeadlessAndPrintsNothing)
{
    const std::string dir = ::testing::TempDir();
    struct Case {
        const char* env; // VISTREL_BACKEND setting of the child
        const char* want;
    };
    // Even an explicit request for GTK has to end in the headless backend when there is no
    // display.
    const Case cases[] = {{"VISTREL_BACKEND=gtk", "headless"},
                          {"VISTREL_BACKEND=", "headless"},
                          {"VISTREL_BACKEND=headless", "headless"}};
    for (const Case& c : cases) {
        std::string out = dir + "/probe_out.txt", err = dir + "/probe_err.txt";
        // Removes the previous case's answer; otherwise a child that wrote nothing would seem to
        // have answered correctly.
        std::remove(out.c_str());
        // The path uses this process's number because /proc/self/exe would name the env program
        // that opens it. Both display variables are unset for the child only, and stderr goes to a
        // file of its own to be checked for silence.
        std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + c.env + " VISTREL_PROBE_OUT=" + out +
                          " /proc/" + std::to_string(getpid()) + "/exe --gtest_filter=BackendProbe.* >/dev/null 2>" +
                          err;
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        EXPECT_EQ(ReadAll(out), c.want) << c.env;
        EXPECT_EQ(ReadAll(err), "") << c.env; // nothing from the display libraries
    }
    // With the display this program has, the child gets GTK.
    std::string out = dir + "/probe_out.txt";
    // The file still holds the last case's "headless", so reading "gtk" afterwards shows that this
    // child wrote it.
    std::string cmd = "VISTREL_BACKEND=gtk VISTREL_PROBE_OUT=" + out + " /proc/" + std::to_string(getpid()) +
                      "/exe --gtest_filter=BackendProbe.* >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(ReadAll(out), "gtk");
}

TEST_F(GtkTest, TheCaretBlinksInTheWindowThatHoldsItUntilHidden)
{
    TestFrame frame(CRect(60, 60, 360, 260));
    auto* pad = frame.AddPad(CRect(0, 0, 200, 100));
    ASSERT_TRUE(CreateCaret(pad, 2, 20));
    // The caret covers columns 30 and 31 and rows 10 to 29, so the sample at (31, 20) falls inside
    // it. The pad sits at the frame's origin, so its coordinates need no offset.
    SetCaretPos(30, 10);
    ShowCaret(pad);
    bool on = false, off = false;
    uint64_t start = GetTickCount();
    // Samples until both phases have been seen, black for the caret and white for the pad beneath
    // it, or until 4 seconds have passed.
    while (!(on && off) && GetTickCount() - start < 4000) {
        uint32_t p = Rgb(backend->CaptureWindow(frame.wnd), 31, 20);
        on = on || p == 0x000000u;
        off = off || p == 0xFFFFFFu;
    }
    EXPECT_TRUE(on);
    EXPECT_TRUE(off);
    // Hidden, it stays away for more than a blink.
    HideCaret(pad);
    bool shown = false;
    start = GetTickCount();
    // Samples for the whole period and keeps any sighting, so a caret that returns only briefly
    // between captures' start and end still counts if one capture shows it.
    while (GetTickCount() - start < 1200)
        shown = shown || Rgb(backend->CaptureWindow(frame.wnd), 31, 20) == 0x000000u;
    EXPECT_FALSE(shown);
    DestroyCaret();
}
