#include "win_test_support.h"

#include <limits>

using vistrel::InputMouseDown;
using vistrel::InputMouseMove;
using vistrel::InputMouseUp;
using vistrel::MouseButton;

namespace {

// A top-level window at (100, 100) with two children side by side, each 50 x 50.
struct TwoPanes {
    CWnd top;
    RecordingWnd left, right;
    TwoPanes(const char* cls = nullptr)
    {
        top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, CRect(100, 100, 200, 150), nullptr, 0);
        left.Create(cls, "left", WS_VISIBLE, CRect(0, 0, 50, 50), &top, 1);
        right.Create(cls, "right", WS_VISIBLE, CRect(50, 0, 100, 50), &top, 2);
    }
};

} // namespace

TEST_F(WinTest, PointerGoesToTheWindowUnderItEvenWithAButtonHeld)
{
    TwoPanes w;
    InputMouseDown(MouseButton::Left, {110, 120});
    InputMouseMove({160, 120});
    InputMouseUp(MouseButton::Left, {160, 120});
    EXPECT_EQ(w.left.log, (std::vector<std::string>{"LDOWN 10,20 f=1"}));
    EXPECT_EQ(w.right.log, (std::vector<std::string>{"MOVE 10,20 f=1", "LUP 10,20 f=0"}));
}

TEST_F(WinTest, CaptureTakesAllPointerInputWithSignedClientCoordinates)
{
    TwoPanes w;
    InputMouseDown(MouseButton::Left, {110, 120});
    w.left.SetCapture();
    EXPECT_EQ(CWnd::GetCapture(), &w.left);
    InputMouseMove({160, 90}); // over the other pane, then above the window
    InputMouseMove({95, 95});
    InputMouseUp(MouseButton::Left, {95, 95});
    EXPECT_EQ(w.left.log,
              (std::vector<std::string>{"LDOWN 10,20 f=1", "MOVE 60,-10 f=1", "MOVE -5,-5 f=1", "LUP -5,-5 f=0"}));
    EXPECT_TRUE(w.right.log.empty());

    ReleaseCapture();
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    InputMouseMove({160, 120});
    EXPECT_EQ(w.right.log.size(), 1u);
}

namespace {

// A pane that repaints at once on every mouse move, as a drag step does, and counts its paints.
class PaintingPane : public RecordingWnd {
public:
    int paints = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT) {
            ++paints;
            ValidateRect(nullptr);
            return 0;
        }
        const LRESULT r = RecordingWnd::WindowProc(message, wParam, lParam);
        if (message == WM_MOUSEMOVE) {
            Invalidate(FALSE);
            UpdateWindow();
        }
        return r;
    }
};

} // namespace

// Moves that wait in the queue while the loop is busy are read as the last of each run to one
// window: one paint a run, at the final position; the buttons keep their place between the runs,
// and a run over another window is that window's.
TEST_F(WinTest, QueuedMouseMovesAreReadAsTheLastOfEachRun)
{
    CWnd top;
    top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, CRect(100, 100, 200, 150), nullptr, 0);
    PaintingPane left, right;
    left.Create(nullptr, "left", WS_VISIBLE, CRect(0, 0, 50, 50), &top, 1);
    right.Create(nullptr, "right", WS_VISIBLE, CRect(50, 0, 100, 50), &top, 2);
    vistrel::PumpMessages();
    {
        vistrel::DispatchHold busy;
        InputMouseMove({101, 101});
        InputMouseMove({102, 103});
        InputMouseMove({105, 106});
        InputMouseDown(MouseButton::Left, {105, 106});
        InputMouseMove({110, 110});
        InputMouseMove({120, 115});
        InputMouseUp(MouseButton::Left, {120, 115});
        InputMouseMove({125, 120});
        InputMouseMove({160, 120}); // over the right pane
        InputMouseMove({170, 125});
        InputMouseMove({130, 125}); // and back
    }
    EXPECT_TRUE(left.log.empty());
    vistrel::PumpMessages();
    EXPECT_EQ(left.log, (std::vector<std::string>{"MOVE 5,6 f=0", "LDOWN 5,6 f=1", "MOVE 20,15 f=1", "LUP 20,15 f=0",
                                                  "MOVE 25,20 f=0", "MOVE 30,25 f=0"}));
    EXPECT_EQ(right.log, (std::vector<std::string>{"MOVE 20,25 f=0"}));
    EXPECT_EQ(left.paints, 4);
    EXPECT_EQ(right.paints, 1);
    // Without a busy loop every move is handled as it comes.
    left.Clear();
    InputMouseMove({111, 111});
    InputMouseMove({112, 112});
    EXPECT_EQ(left.log, (std::vector<std::string>{"MOVE 11,11 f=0", "MOVE 12,12 f=0"}));
}

TEST_F(WinTest, WindowFromPointSkipsHiddenAndDisabledChildren)
{
    TwoPanes w;
    EXPECT_EQ(CWnd::WindowFromPoint({160, 120}), &w.right);
    w.right.EnableWindow(FALSE);
    EXPECT_EQ(CWnd::WindowFromPoint({160, 120}), &w.top);
    w.right.EnableWindow(TRUE);
    w.right.ShowWindow(SW_HIDE);
    EXPECT_EQ(CWnd::WindowFromPoint({160, 120}), &w.top);
    EXPECT_EQ(CWnd::WindowFromPoint({99, 120}), nullptr);

    CPoint p(5, 5);
    w.right.ClientToScreen(&p);
    EXPECT_EQ(p, CPoint(155, 105));
    w.right.ScreenToClient(&p);
    EXPECT_EQ(p, CPoint(5, 5));
}

namespace {
// Converts each case's client value to the screen and its screen value back, point or rectangle alike.
template <class Cases> void ExpectConversions(const Cases& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto value = c.client;
        c.window->ClientToScreen(&value);
        EXPECT_EQ(value, c.screen);
        value = c.fromScreen;
        c.window->ScreenToClient(&value);
        EXPECT_EQ(value, c.backIn);
    }
}
} // namespace

// Client and screen coordinates of windows far out and of points and rectangles at the ends of
// the int range: each coordinate is the exact sum or difference clamped to the range, never a
// wrapped one, and a rectangle moves as its corner does.
TEST_F(WinTest, ClientAndScreenCoordinatesSaturateAtTheIntRange)
{
    const LONG big = std::numeric_limits<LONG>::max(), small = std::numeric_limits<LONG>::min();
    CWnd top;
    top.CreateEx(0, nullptr, "far", WS_POPUP, CRect(2147483000, -2147483000, 2147483600, -2147482400), nullptr, 0);
    CWnd child;
    child.Create(nullptr, "child", WS_VISIBLE, CRect(500, -500, 550, -450), &top, 1);
    TwoPanes near;

    const struct {
        const char* name;
        const CWnd* window;
        CPoint client, screen;     // ClientToScreen of client
        CPoint fromScreen, backIn; // ScreenToClient of fromScreen
    } points[] = {
        {"ordinary", &near.right, {5, 5}, {155, 105}, {155, 105}, {5, 5}},
        {"past the top-level window", &top, {1000, -1000}, {big, small}, {small, big}, {small, big}},
        {"through a child", &child, {200, -200}, {big, small}, {0, 0}, {-2147483500, 2147483500}},
        {"ends of the range", &near.right, {big, big}, {big, big}, {small, small}, {small, small}},
        {"back inside", &top, {-2147483000, 2147483000}, {0, 0}, {big, small}, {647, -648}},
    };
    ExpectConversions(points);

    const struct {
        const char* name;
        const CWnd* window;
        CRect client, screen;     // ClientToScreen of client
        CRect fromScreen, backIn; // ScreenToClient of fromScreen
    } rects[] = {
        {"ordinary", &near.right, {1, 2, 30, 40}, {151, 102, 180, 140}, {151, 102, 180, 140}, {1, 2, 30, 40}},
        {"reaching past the range",
         &near.right,
         {-10, -20, big, big},
         {140, 80, big, big},
         {small, small, 0, 0},
         {small, small, -150, -100}},
        {"past the top-level window",
         &top,
         {0, 0, 1000, 1000},
         {2147483000, -2147483000, big, -2147482000},
         {0, 0, 10, 10},
         {-2147483000, 2147483000, -2147482990, 2147483010}},
    };
    ExpectConversions(rects);
}

TEST_F(WinTest, DoubleClickSequenceForWindowsThatAskForIt)
{
    const char* dbl = AfxRegisterWndClass(CS_DBLCLKS);
    TwoPanes w(dbl);
    auto click = [](POINT p) {
        InputMouseDown(MouseButton::Left, p);
        InputMouseUp(MouseButton::Left, p);
    };
    click({110, 110});
    click({111, 111}); // second press within the time and distance: a double click
    click({111, 111}); // the third press starts a new sequence
    EXPECT_EQ(w.left.log, (std::vector<std::string>{"LDOWN 10,10 f=1", "LUP 10,10 f=0", "LDBL 11,11 f=1",
                                                    "LUP 11,11 f=0", "LDOWN 11,11 f=1", "LUP 11,11 f=0"}));

    // Too slow, too far, or on another window: two single clicks.
    w.left.Clear();
    backend->AdvanceClock(GetDoubleClickTime() + 1);
    click({110, 110});
    backend->AdvanceClock(GetDoubleClickTime() + 1);
    click({110, 110});
    click({120, 110});
    EXPECT_EQ(std::count(w.left.log.begin(), w.left.log.end(), "LDBL 10,10 f=1"), 0);
    EXPECT_EQ(w.left.log[4], "LDOWN 20,10 f=1");
}

TEST_F(WinTest, WindowsWithoutTheClassStyleGetNoDoubleClicks)
{
    TwoPanes w;
    for (int i = 0; i < 2; ++i) {
        InputMouseDown(MouseButton::Left, {110, 110});
        InputMouseUp(MouseButton::Left, {110, 110});
    }
    EXPECT_EQ(w.left.log,
              (std::vector<std::string>{"LDOWN 10,10 f=1", "LUP 10,10 f=0", "LDOWN 10,10 f=1", "LUP 10,10 f=0"}));
}

TEST_F(WinTest, KeysGoToTheFocusedWindowWithModifierFlags)
{
    TwoPanes w;
    w.right.SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), &w.right);
    vistrel::InputKeyDown(VK_SHIFT);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    vistrel::InputKeyDown('A', 'A');
    vistrel::InputKeyUp('A');
    InputMouseDown(MouseButton::Left, {110, 110});
    vistrel::InputKeyUp(VK_SHIFT);
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(w.right.log, (std::vector<std::string>{"KEY 16", "KEY 65", "CHAR 65"}));
    EXPECT_EQ(w.left.log, (std::vector<std::string>{"LDOWN 10,10 f=5"})); // MK_LBUTTON | MK_SHIFT
}

// The wheel goes where the pointer input goes, whichever window has the focus, with the modifiers the
// backend saw held with it (not the keys the focused window saw) and the buttons held.
TEST_F(WinTest, TheWheelGoesToTheWindowUnderThePointerOrTheCaptureWithItsOwnModifiers)
{
    using Log = std::vector<std::string>;
    TwoPanes w;
    w.left.SetFocus();
    vistrel::InputMouseWheel(-120, {160, 120}, MK_SHIFT);
    vistrel::InputMouseWheel(240, {160, 120}, MK_CONTROL);
    vistrel::InputKeyDown(VK_SHIFT);
    vistrel::InputMouseWheel(120, {160, 120}, 0);
    vistrel::InputKeyUp(VK_SHIFT);
    EXPECT_EQ(w.right.log, (Log{"WHEEL -120 160,120 f=4", "WHEEL 240 160,120 f=8", "WHEEL 120 160,120 f=0"}));
    EXPECT_EQ(w.left.log, (Log{"KEY 16"}));

    w.left.Clear();
    w.right.Clear();
    InputMouseDown(MouseButton::Left, {110, 120});
    w.left.SetCapture();
    vistrel::InputMouseWheel(120, {160, 120}, MK_SHIFT);
    ReleaseCapture();
    InputMouseUp(MouseButton::Left, {110, 120});
    EXPECT_EQ(w.left.log, (Log{"LDOWN 10,20 f=1", "WHEEL 120 160,120 f=5", "LUP 10,20 f=0"}));
    EXPECT_TRUE(w.right.log.empty());
}

TEST_F(WinTest, DestroyingAWindowDropsItsCaptureFocusAndTimers)
{
    auto* w = new TwoPanes;
    w->left.SetCapture();
    w->right.SetFocus();
    w->right.SetTimer(7, 100);
    HWND h = w->right.m_hWnd;
    delete w;
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(CWnd::GetFocus(), nullptr);
    EXPECT_EQ(CWnd::FromHandle(h), nullptr);
    EXPECT_EQ(vistrel::NextTimerDue(), UINT64_MAX);
}
