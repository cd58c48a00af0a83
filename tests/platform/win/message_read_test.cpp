// The blocking message read of press loops, from scripted input: what the loop reads, what ends
// it, and how a failing handler is reported.
#include "win_test_support.h"

#include "platform/afx/exception.h"
#include "platform/win/win_messages.h"

namespace {

// Takes the capture on a press and reads messages until the release, as a pressed button would:
// moves and timers are logged, keys other than Escape are discarded, the rest dispatched.
class PressWnd : public CWnd {
public:
    std::vector<std::string> log;
    bool quit = false;
    void OnLButtonDown(UINT, CPoint)
    {
        SetCapture();
        SetTimer(2, 300);
        while (GetCapture() == this) {
            MSG m;
            if (!GetMessage(&m, nullptr, 0, 0)) {
                quit = true;
                AfxPostQuitMessage(int(m.wParam));
                break;
            }
            switch (m.message) {
            case WM_MOUSEMOVE:
                log.push_back("move " + std::to_string(short(LOWORD(m.lParam))));
                break;
            case WM_TIMER:
                log.push_back("timer " + std::to_string(m.wParam));
                break;
            case WM_KEYDOWN:
                if (m.wParam == VK_ESCAPE)
                    DispatchMessage(&m);
                break;
            case WM_LBUTTONUP:
                ReleaseCapture();
                log.push_back("up");
                break;
            case WM_NULL:
                log.push_back("null");
                break;
            default:
                DispatchMessage(&m);
            }
        }
        KillTimer(2);
        log.push_back("end");
    }
    void OnKeyDown(UINT nChar, UINT, UINT) { log.push_back("key " + std::to_string(nChar)); }
    void OnTimer(UINT_PTR id) { log.push_back("dispatched timer " + std::to_string(id)); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(PressWnd, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
ON_WM_TIMER()
END_MESSAGE_MAP()

// Fails inside a handler, as a library that cannot be read would.
class FailingWnd : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP)
            throw CArchiveException(CArchiveException::endOfFile, "lib.fcl");
        if (message == WM_APP + 1)
            throw CException();
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // An accelerator whose command fails.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_APP + 2)
            throw CException();
        return FALSE;
    }
};

struct Loop {
    PressWnd w;
    CWnd other;
    explicit Loop()
    {
        w.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0);
        other.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, CRect(300, 0, 400, 100), nullptr, 0);
        w.SetFocus(); // keys go to it
    }
    ~Loop()
    {
        other.DestroyWindow();
        w.DestroyWindow();
    }
};

} // namespace

TEST_F(WinTest, PressLoopReadsScriptedInputTimersAndQueuedMessagesInOrder)
{
    Loop l;
    auto& script = backend->LoopScript;
    script.push_back([] { vistrel::InputMouseMove(CPoint(10, 5)); });
    script.push_back([&] { backend->AdvanceClock(300); }); // timer 2 read by the loop, not dispatched
    script.push_back([] { vistrel::InputKeyDown('A', 'a'); });
    script.push_back([] { vistrel::InputKeyDown(VK_ESCAPE); });
    script.push_back([&] { l.w.PostMessage(WM_KEYDOWN, VK_F2, 0); });
    script.push_back([] { vistrel::InputMouseMove(CPoint(20, 5)); });
    script.push_back([] { vistrel::InputMouseUp(vistrel::MouseButton::Left, CPoint(20, 5)); });
    vistrel::InputMouseDown(vistrel::MouseButton::Left, CPoint(5, 5));
    EXPECT_EQ(l.w.log, (std::vector<std::string>{"move 10", "timer 2", "key 27", "move 20", "up", "end"}));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(backend->ReadsRanDry(), 0);
    EXPECT_TRUE(script.empty());
    // Outside a loop, input is dispatched at once again.
    vistrel::InputKeyDown(VK_F5);
    EXPECT_EQ(l.w.log.back(), "key " + std::to_string(VK_F5));
}

TEST_F(WinTest, PressLoopEndsWhenTheCaptureGoesTheScriptRunsDryOrQuitIsAsked)
{
    {
        // Another window takes the capture.
        Loop l;
        backend->LoopScript.push_back([] { vistrel::InputMouseMove(CPoint(10, 5)); });
        backend->LoopScript.push_back([&] { l.other.SetCapture(); });
        vistrel::InputMouseDown(vistrel::MouseButton::Left, CPoint(5, 5));
        EXPECT_EQ(l.w.log, (std::vector<std::string>{"move 10", "null", "end"}));
        EXPECT_EQ(CWnd::GetCapture(), &l.other);
        EXPECT_EQ(backend->ReadsRanDry(), 0);
        ReleaseCapture();
    }
    {
        // Nothing left to read: the loop ends as if its capture were lost, and the test is told.
        Loop l;
        vistrel::InputMouseDown(vistrel::MouseButton::Left, CPoint(5, 5));
        EXPECT_EQ(l.w.log, (std::vector<std::string>{"null", "end"}));
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        EXPECT_EQ(backend->ReadsRanDry(), 1);
    }
    {
        // A quit request stops the loop and stays queued for the outer loop.
        Loop l;
        backend->LoopScript.push_back([] { PostQuitMessage(3); });
        vistrel::InputMouseDown(vistrel::MouseButton::Left, CPoint(5, 5));
        EXPECT_TRUE(l.w.quit) << ::testing::PrintToString(l.w.log);
        EXPECT_EQ(vistrel::TakeQuitRequest(), std::optional<int>(3));
        EXPECT_EQ(vistrel::TakeQuitRequest(), std::nullopt);
        ReleaseCapture();
    }
}

TEST_F(WinTest, AnExceptionLeavingAHandlerIsReportedAndTheMessageAnsweredZero)
{
    FailingWnd w;
    w.CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    w.PostMessage(WM_APP);
    w.PostMessage(WM_APP + 1);
    vistrel::PumpMessages();
    ASSERT_EQ(backend->MessageBoxLog().size(), 2u);
    EXPECT_EQ(backend->MessageBoxLog()[0].text, CArchiveException(CArchiveException::endOfFile, "lib.fcl").what());
    EXPECT_EQ(backend->MessageBoxLog()[1].text, "An unsupported operation was attempted.");
    MSG direct{w.m_hWnd, WM_APP, 0, 0, 0, {0, 0}};
    EXPECT_EQ(DispatchMessage(&direct), 0);
    EXPECT_EQ(backend->MessageBoxLog().size(), 3u);
    // A failure in the pre-translation chain is reported the same way and the message taken.
    EXPECT_TRUE(vistrel::DispatchWithTranslation(MSG{w.m_hWnd, WM_APP + 2, 0, 0, 0, {0, 0}}));
    EXPECT_EQ(backend->MessageBoxLog().size(), 4u);
    w.DestroyWindow();
}

TEST_F(WinTest, SleepMovesTheVirtualClockWithoutFiringTimers)
{
    RecordingWnd w;
    w.CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    w.SetTimer(1, 100);
    const DWORD before = GetTickCount();
    Sleep(250);
    EXPECT_EQ(GetTickCount(), before + 250);
    EXPECT_TRUE(w.log.empty());
    // The next pump finds it due once: missed periods do not pile up.
    backend->AdvanceClock(0);
    EXPECT_EQ(w.log, (std::vector<std::string>{"TIMER 1"}));
    w.DestroyWindow();
}
