#include "win_test_support.h"

TEST_F(WinTest, TimersFireOnTheVirtualClockInOrder)
{
    RecordingWnd w;
    w.CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    w.SetTimer(1, 100);
    w.SetTimer(2, 160);
    backend->AdvanceClock(99);
    EXPECT_TRUE(w.log.empty());
    backend->AdvanceClock(1);
    backend->AdvanceClock(200); // now 300: timer 1 at 200 and 300, timer 2 at 160
    EXPECT_EQ(w.log, (std::vector<std::string>{"TIMER 1", "TIMER 2", "TIMER 1", "TIMER 1"}));

    // Restarting an id re-arms it from now with the new period; killing stops it.
    w.Clear();
    w.SetTimer(1, 50);
    EXPECT_TRUE(w.KillTimer(2));
    EXPECT_FALSE(w.KillTimer(2));
    backend->AdvanceClock(120);
    EXPECT_EQ(w.log, (std::vector<std::string>{"TIMER 1", "TIMER 1"}));
    uint64_t before = GetTickCount();
    backend->AdvanceClock(5);
    EXPECT_EQ(GetTickCount(), before + 5);
    w.DestroyWindow();
}

namespace {
// Kills its own timer from the handler after the second tick.
class OneShot : public CWnd {
public:
    int ticks = 0;
    void OnTimer(UINT_PTR id)
    {
        if (++ticks == 2)
            KillTimer(id);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(OneShot, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()
} // namespace

TEST_F(WinTest, ATimerKilledInItsHandlerStops)
{
    OneShot w;
    w.CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    w.SetTimer(3, 10);
    backend->AdvanceClock(1000);
    EXPECT_EQ(w.ticks, 2);
    w.DestroyWindow();
}
