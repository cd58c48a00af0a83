#pragma once
// The editor's tests under a window manager: the control sited in a top-level window that the
// window manager shows and gives the keyboard, driven by real clicks and keys.

#include "editor/control_window_gui.h"
#include "editor/kanvo_view.h"
#include "editor/main_frame.h"
#include "support/wm_session.h"

class ControlWm : public WmTest {
protected:
    void SetUp() override
    {
        WmTest::SetUp();
        if (HasFatalFailure())
            return;
        control = gui_test::OpenControl(host, "Vistrel", CRect(80, 60, 80 + 900, 60 + 640));
        ASSERT_NE(control, nullptr);
        view = control->GetKanvoView();
        doc = control->GetKanvoDoc();
        frame = view ? dynamic_cast<CMainFrame*>(view->GetParentFrame()) : nullptr;
        ASSERT_TRUE(view && doc && frame);
        hostWindow = backend->NativeWindowId(&host);
        ASSERT_NE(hostWindow, 0u);
        ASSERT_TRUE(wm_test::WaitFor([&] {
            const auto s = wm_test::Stacking();
            return std::find(s.begin(), s.end(), hostWindow) != s.end() && HasFocus(hostWindow);
        })) << "the window manager shows the host and gives it the keyboard";
    }

    void TearDown() override
    {
        if (control)
            control->Release();
        control = nullptr;
        if (host.m_hWnd)
            host.DestroyWindow();
        WmTest::TearDown();
    }

    static bool HasFocus(Window w) { return wm_test::HasFocus(w); }

    // Lets the control's loop run for a while, as a container's loop does between a user's input.
    void RunFor(int ms)
    {
        const uint64_t end = backend->TickCount() + uint64_t(ms);
        while (backend->TickCount() < end)
            backend->RunUntilIdle();
    }

    // A click on the toolbar's button of a command (on its face, or on its drop-down arrow).
    bool ClickToolbarButton(UINT command, bool arrow = false)
    {
        CToolBar& bar = frame->GetToolBar();
        const int i = bar.CommandToIndex(command);
        if (i < 0)
            return false;
        CRect r;
        bar.GetItemRect(i, &r);
        const CPoint at(arrow ? r.right - 4 : r.left + 8, (r.top + r.bottom) / 2);
        return backend->SimulateMouseMove(&bar, at) && backend->SimulateClick(&bar, at);
    }

    bool ButtonEnabled(UINT command)
    {
        CToolBar& bar = frame->GetToolBar();
        const int i = bar.CommandToIndex(command);
        return i >= 0 && !(bar.GetButtonStyle(i) & TBBS_DISABLED);
    }

    bool ButtonChecked(UINT command)
    {
        CToolBar& bar = frame->GetToolBar();
        const int i = bar.CommandToIndex(command);
        return i >= 0 && (bar.GetButtonStyle(i) & TBBS_CHECKED);
    }

    CWnd host;
    CVistrelCtrl* control = nullptr;
    CKanvoView* view = nullptr;
    CKanvoDoc* doc = nullptr;
    CMainFrame* frame = nullptr;
    Window hostWindow = 0;
};
