// Print Preview in a real window, as a user meets it: the preview opened from the print button's
// menu and closed by its Close button or by Escape gives the drawing back as it was: the view
// active, the toolbar following the view's update handlers, the tool and the selection of before.

#include "control_window_wm.h"
#include "document/kanvo_doc.h"
#include "editor/command_enable_probe.h"
#include "platform/win/print_preview.h"
#include "shapes/base_obj.h"

#include <set>

namespace {

// The toolbar's drawing tools.
const UINT kTools[] = {CKanvoView::kSelectToolCommand,    CKanvoView::kRectangleToolCommand,
                       CKanvoView::kEllipseToolCommand,   CKanvoView::kLineToolCommand,
                       CKanvoView::kConnectorToolCommand, CKanvoView::kTextToolCommand};

class PrintPreviewWm : public ControlWm {
protected:
    CPreviewView* Preview() { return dynamic_cast<CPreviewView*>(frame->GetActiveView()); }

    // The print button's menu opened with a click on its arrow, and Print Preview chosen in it
    // with the keyboard, as a user does.
    void OpenPreviewFromThePrintMenu()
    {
        const std::vector<Window> before = wm_test::UnmanagedWindows();
        bool chosen = false;
        wm_test::WhenReady(
            [&] {
                for (Window w : wm_test::UnmanagedWindows())
                    if (std::find(before.begin(), before.end(), w) == before.end())
                        return true;
                return false;
            },
            [&](bool ready) {
                chosen = ready;
                // The second item of Print Page Setup, Print Preview, Print.
                wm_test::PressKey(XK_Down);
                wm_test::PressKey(XK_Down);
                wm_test::PressKey(XK_Return);
            });
        ASSERT_TRUE(ClickToolbarButton(CMainFrame::kPrintButton, true));
        ASSERT_TRUE(wm_test::WaitFor([&] { return chosen && Preview() != nullptr; }, 6000))
            << "the print menu opened and its Print Preview item showed the preview";
        RunFor(200);
    }

    std::set<int> SelectedIds()
    {
        std::set<int> ids;
        for (CBaseObj* s : view->GetSelection())
            ids.insert(s->GetID());
        return ids;
    }

    // The drawing as a user sees it after the preview closed.
    void ExpectTheDrawingBack(const std::string& how, const std::set<int>& selectedIds)
    {
        SCOPED_TRACE(how);
        RunFor(300);
        EXPECT_EQ(Preview(), nullptr);
        EXPECT_EQ(frame->GetActiveView(), view) << "the view is the active view again";
        EXPECT_TRUE(view->IsWindowVisible());
        EXPECT_EQ(view->PreviewOpen, 0);
        for (UINT tool : kTools)
            EXPECT_TRUE(ButtonEnabled(tool)) << "tool button " << tool;
        EXPECT_EQ(ToolbarOffItsHandlers(frame, frame->GetToolBar()), "");
        // The tool and the selection of before.
        EXPECT_TRUE(ButtonChecked(CKanvoView::kRectangleToolCommand));
        EXPECT_FALSE(ButtonChecked(CKanvoView::kSelectToolCommand));
        EXPECT_EQ(SelectedIds(), selectedIds);
        EXPECT_TRUE(HasFocus(hostWindow));
    }

    // Draws a rectangle with the armed tool by a drag from `from`.
    void DragRectangle(CPoint from)
    {
        ASSERT_TRUE(backend->SimulateMouseMove(view, from));
        ASSERT_TRUE(backend->SimulatePressPath(
            view, {from, from + CPoint(20, 15), from + CPoint(90, 60), from + CPoint(100, 70)}));
        RunFor(100);
    }
};

} // namespace

TEST_F(PrintPreviewWm, ClosingThePreviewGivesBackTheViewItsToolAndItsSelection)
{
    // The Rectangle tool armed from its button, a rectangle drawn: it is selected, the tool stays.
    RunFor(200);
    ASSERT_TRUE(ClickToolbarButton(CKanvoView::kRectangleToolCommand));
    RunFor(100);
    ASSERT_TRUE(ButtonChecked(CKanvoView::kRectangleToolCommand));
    DragRectangle(CPoint(200, 150));
    ASSERT_EQ(doc->GetShapeList().size(), 1u);
    const std::set<int> selected = SelectedIds();
    ASSERT_EQ(selected.size(), 1u);

    struct Case {
        const char* how;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"the Close button",
         [&] {
             CWnd* close = Preview()->m_pToolBar->GetDlgItem(int(AFX_ID_PREVIEW_CLOSE));
             ASSERT_NE(close, nullptr);
             CRect r;
             close->GetClientRect(&r);
             ASSERT_TRUE(backend->SimulateMouseMove(close, r.CenterPoint()));
             ASSERT_TRUE(backend->SimulateClick(close, r.CenterPoint()));
         }},
        {"Escape", [&] { wm_test::PressKey(XK_Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        OpenPreviewFromThePrintMenu();
        ASSERT_NE(Preview(), nullptr);
        ASSERT_TRUE(wm_test::WaitFor([&] { return HasFocus(hostWindow); }));
        c.close();
        ExpectTheDrawingBack(c.how, selected);
        if (HasFailure())
            break;
    }

    // The tools answer again: Select from its button, then a drag selects rather than draws.
    ASSERT_TRUE(ClickToolbarButton(CKanvoView::kSelectToolCommand));
    RunFor(100);
    EXPECT_TRUE(ButtonChecked(CKanvoView::kSelectToolCommand));
    DragRectangle(CPoint(500, 300));
    EXPECT_EQ(doc->GetShapeList().size(), 1u) << "a drag with the Select tool draws nothing";
    // And Ctrl+8 arms the smart connector.
    Display* d = wm_test::XDisplay();
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Control_L), True, CurrentTime);
    wm_test::PressKey(XK_8);
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Control_L), False, CurrentTime);
    XSync(d, False);
    RunFor(200);
    EXPECT_TRUE(ButtonChecked(CKanvoView::kConnectorToolCommand));
}

// The window's close box while the preview shows: the window goes with the preview, its bar and
// the view, and the control is released afterwards without touching what went.
TEST_F(PrintPreviewWm, TheWindowsCloseBoxTakesThePreviewWithTheWindow)
{
    RunFor(200);
    OpenPreviewFromThePrintMenu();
    ASSERT_NE(Preview(), nullptr);
    // What the window manager sends when the close box is clicked.
    Display* d = wm_test::XDisplay();
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = hostWindow;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, hostWindow, False, NoEventMask, &e);
    XSync(d, False);
    EXPECT_TRUE(wm_test::WaitFor([&] { return host.m_hWnd == nullptr; })) << "the window closed";
    EXPECT_EQ(control->m_hWnd, nullptr);
}
