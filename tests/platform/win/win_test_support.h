#pragma once
// Shared fixture of the window-layer tests: a fresh headless backend and clean input state.

#include "platform/win/headless/headless_backend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class WinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend = &vistrel::HeadlessBackend::Install();
        backend->Reset();
    }
    void TearDown() override
    {
        backend->Reset();
        // A test must not leave windows behind for the next one.
        EXPECT_TRUE(vistrel::TopLevelWindows().empty());
    }
    vistrel::HeadlessBackend* backend = nullptr;
};

// A window that records the messages it receives, as text ("LDOWN 10,20 f=1").
class RecordingWnd : public CWnd {
public:
    std::vector<std::string> log;
    void Clear() { log.clear(); }

    void OnLButtonDown(UINT f, CPoint p) { Add("LDOWN", f, p); }
    void OnLButtonUp(UINT f, CPoint p) { Add("LUP", f, p); }
    void OnLButtonDblClk(UINT f, CPoint p) { Add("LDBL", f, p); }
    void OnMouseMove(UINT f, CPoint p) { Add("MOVE", f, p); }
    void OnKeyDown(UINT c, UINT, UINT) { log.push_back("KEY " + std::to_string(c)); }
    void OnChar(UINT c, UINT, UINT) { log.push_back("CHAR " + std::to_string(c)); }
    void OnTimer(UINT_PTR id) { log.push_back("TIMER " + std::to_string(id)); }
    BOOL OnMouseWheel(UINT f, short delta, CPoint p)
    {
        Add(("WHEEL " + std::to_string(delta)).c_str(), f, p);
        return TRUE;
    }

    DECLARE_MESSAGE_MAP()

private:
    void Add(const char* what, UINT f, CPoint p)
    {
        log.push_back(std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y) +
                      " f=" + std::to_string(f));
    }
};
