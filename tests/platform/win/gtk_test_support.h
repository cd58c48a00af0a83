#pragma once
// Shared fixture of the window-layer tests on a real display: the GTK backend, a frame to put
// windows in, and a window that records what it receives.

#include "platform/win/dc.h"
#include "platform/win/doc_view.h"
#include "platform/win/gtk/gtk_backend.h"
#include "support/window_rect_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class GtkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend = vistrel::GtkBackend::Current();
        ASSERT_NE(backend, nullptr) << "the gui tests need a display and VISTREL_BACKEND=gtk";
        backend->Reset();
    }
    void TearDown() override
    {
        if (!backend)
            return;
        backend->RunUntilIdle();
        backend->Reset();
        // A test must not leave windows behind for the next one.
        EXPECT_TRUE(vistrel::TopLevelWindows().empty()) << "a test must not leave windows behind";
    }
    vistrel::GtkBackend* backend = nullptr;
};

// The colour of a screenshot pixel as 0xRRGGBB.
inline uint32_t Rgb(const vistrel::PixelBuffer& shot, int x, int y)
{
    return shot.Contains(x, y) ? shot.GetPixel(x, y) & 0xFFFFFFu : 0xDEADBEEFu;
}

// A COLORREF as 0xRRGGBB.
inline uint32_t ColourOf(COLORREF c)
{
    return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

// A window that fills itself with one colour and records its input as text ("LDOWN 10,20 f=1").
class Pad : public CWnd {
public:
    std::vector<std::string> log;
    COLORREF fill = RGB(255, 255, 255);
    int paints = 0;
    bool captureOnDown = false;

    void Clear() { log.clear(); }
    // The log without the moves.
    std::vector<std::string> Buttons() const
    {
        std::vector<std::string> out;
        for (const std::string& s : log)
            if (s.rfind("MOVE", 0) != 0)
                out.push_back(s);
        return out;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        auto at = [&](const char* what) {
            log.push_back(std::string(what) + " " + std::to_string(GET_X_LPARAM(lParam)) + "," +
                          std::to_string(GET_Y_LPARAM(lParam)) + " f=" + std::to_string(wParam));
        };
        switch (message) {
        case WM_LBUTTONDOWN:
            at("LDOWN");
            if (captureOnDown)
                SetCapture();
            return 0;
        case WM_LBUTTONUP:
            at("LUP");
            if (GetCapture() == this)
                ReleaseCapture();
            return 0;
        case WM_LBUTTONDBLCLK:
            at("LDBL");
            return 0;
        case WM_RBUTTONDOWN:
            at("RDOWN");
            return 0;
        case WM_RBUTTONUP:
            at("RUP");
            return 0;
        case WM_MOUSEMOVE:
            at("MOVE");
            return 0;
        case WM_KEYDOWN:
            log.push_back("KEY " + std::to_string(wParam));
            return 0;
        case WM_KEYUP:
            log.push_back("KEYUP " + std::to_string(wParam));
            return 0;
        case WM_CHAR:
            log.push_back("CHAR " + std::to_string(wParam));
            return 0;
        case WM_COMMAND:
            log.push_back("CMD " + std::to_string(LOWORD(wParam)));
            return 1;
        case WM_MOUSEWHEEL:
            log.push_back("WHEEL " + std::to_string(short(HIWORD(wParam))));
            return 0;
        case WM_TIMER:
            log.push_back("TIMER " + std::to_string(wParam));
            return 0;
        case WM_PAINT: {
            CPaintDC dc(this);
            CRect r;
            GetClientRect(&r);
            dc.FillSolidRect(&r, fill);
            ++paints;
            return 0;
        }
        default:
            return CWnd::WindowProc(message, wParam, lParam);
        }
    }
};

// A frame that records the commands and the controls' notifications it gets.
class CommandFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;
    std::vector<std::pair<UINT, UINT>> notifications; // control id, code
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (lParam == 0)
            commands.push_back(LOWORD(wParam));
        else
            notifications.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return CFrameWnd::OnCommand(wParam, lParam);
    }
    int Count(UINT id, UINT code) const
    {
        return int(std::count(notifications.begin(), notifications.end(), std::make_pair(id, code)));
    }
};

// A visible frame at a screen rectangle with pads in it; destroyed with the test.
struct TestFrame {
    CommandFrame* wnd = new CommandFrame; // deletes itself when destroyed
    HWND handle = nullptr;
    std::vector<std::unique_ptr<Pad>> pads;

    explicit TestFrame(const CRect& screen)
    {
        wnd->Create(nullptr, "test frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, screen);
        handle = wnd->m_hWnd;
    }
    ~TestFrame()
    {
        if (CWnd::FromHandle(handle) == wnd)
            wnd->DestroyWindow();
    }
    Pad* AddPad(const CRect& r, const char* cls = nullptr)
    {
        pads.push_back(std::make_unique<Pad>());
        Pad* p = pads.back().get();
        p->Create(cls, "", WS_CHILD | WS_VISIBLE, r, wnd, UINT(100 + pads.size()));
        return p;
    }
};
