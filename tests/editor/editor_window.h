#pragma once
// An editor window made headless through the document template: the frame with its toolbar, zoom
// box, template bar and ruler splitter around the editing view, on a fresh headless backend.

#include "document/kanvo_doc.h"
#include "editor/kanvo_view.h"
#include "editor/main_frame.h"
#include "platform/win/headless/headless_backend.h"

#include <gtest/gtest.h>

struct EditorWindow {
    vistrel::HeadlessBackend* backend = &vistrel::HeadlessBackend::Install();
    CSingleDocTemplate tmpl{1, RUNTIME_CLASS(CKanvoDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CKanvoView)};
    CKanvoDoc* doc = nullptr;
    CKanvoView* view = nullptr;
    CMainFrame* frame = nullptr;

    explicit EditorWindow(int width = 810, int height = 480)
    {
        backend->Reset();
        doc = static_cast<CKanvoDoc*>(tmpl.OpenDocumentFile(nullptr));
        for (CView* v : doc->Views())
            if (auto* k = dynamic_cast<CKanvoView*>(v))
                view = k;
        frame = static_cast<CMainFrame*>(view->GetParentFrame());
        frame->MoveWindow(0, 0, width, height);
    }
    ~EditorWindow()
    {
        frame->DestroyWindow();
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
