#pragma once
// The editor in a control sited as a container sites it, on a fresh headless backend: the frame
// with its toolbar, zoom box, template bar and ruler splitter around the editing view.

#include "document/kanvo_doc.h"
#include "document/undo_stack.h"
#include "editor/control_module.h"
#include "editor/kanvo_view.h"
#include "editor/main_frame.h"
#include "editor/vistrel_ctrl.h"
#include "platform/win/headless/headless_backend.h"
#include "sdk/vistrel_ids.h"

#include <gtest/gtest.h>

struct EditorWindow {
    vistrel::HeadlessBackend* backend = &vistrel::HeadlessBackend::Install();
    CWnd host;
    CVistrelCtrl* control = nullptr;
    CKanvoDoc* doc = nullptr;
    CKanvoView* view = nullptr;
    CMainFrame* frame = nullptr;

    // The control at the given size (810 by 480 is its own extent).
    explicit EditorWindow(int width = 810, int height = 480)
    {
        backend->Reset();
        EXPECT_TRUE(
            host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, CRect(0, 0, width + 40, height + 40), nullptr, 0));
        IClassFactory* factory = nullptr;
        EXPECT_EQ(DllGetClassObject(vistrel::ids::CLSID_Vistrel, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
                  S_OK);
        IDispatch* dispatch = nullptr;
        EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
        factory->Release();
        control = static_cast<CVistrelCtrl*>(static_cast<COleControl*>(dispatch));
        EXPECT_EQ(control->Activate(&host, CRect(0, 0, width, height)), S_OK);
        frame = control->GetMainFrame();
        doc = control->GetKanvoDoc();
        view = control->GetKanvoView();
        EXPECT_TRUE(frame && doc && view);
    }
    ~EditorWindow()
    {
        control->Release();
        if (host.m_hWnd)
            host.DestroyWindow();
        backend->Reset();
    }
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    CRect RectIn(CWnd* w) const
    {
        CRect r;
        w->GetWindowRect(&r);
        frame->ScreenToClient(&r);
        return r;
    }
    CZoomComboBox& ZoomBox() { return frame->m_wndZoomBox; }
    CString ZoomText()
    {
        CString s;
        if (ZoomBox().GetCurSel() >= 0)
            ZoomBox().GetLBText(ZoomBox().GetCurSel(), s);
        return s;
    }
};
