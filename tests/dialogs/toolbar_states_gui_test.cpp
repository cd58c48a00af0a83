// The toolbar's buttons on a real display show what the view's update handlers answer after each
// modal dialog: the Text dialog run by its command records a step and Undo comes up; run by a double
// click it leaves the view in text-edit mode, where Undo follows the in-place editor, until the next
// press on the page records "Edit Text"; the Line dialog and a cancelled Save As change nothing.
#include "dialogs/text_dialog.h"
#include "dialogs/text_pages.h"
#include "document/kanvo_doc.h"
#include "document/undo_stack.h"
#include "editor/command_enable_probe.h"
#include "editor/control_window_gui.h"
#include "editor/kanvo_view.h"
#include "editor/main_frame.h"
#include "platform/win/gtk/gtk_backend.h"

namespace {

constexpr int kTextEdit = CTextFontPage::kTextEdit;

// Every button whose state differs from its update handler's answer, by command id.
std::string ButtonsOffTheirHandlers(CMainFrame& frame)
{
    return ToolbarOffItsHandlers(&frame, frame.GetToolBar());
}

bool ButtonEnabled(CMainFrame& frame, UINT id)
{
    CToolBar& bar = frame.GetToolBar();
    const int i = bar.CommandToIndex(id);
    EXPECT_GE(i, 0) << "the toolbar has command " << id;
    return i >= 0 && !(bar.GetButtonStyle(i) & TBBS_DISABLED);
}

// Lets the control's own loop run for a while, as a container's message loop does between input.
void RunFor(vistrel::GtkBackend& backend, int ms)
{
    const uint64_t end = backend.TickCount() + uint64_t(ms);
    while (backend.TickCount() < end)
        backend.RunUntilIdle();
}

} // namespace

TEST(ToolbarStatesGui, UndoFollowsTheStepATextDialogRecords)
{
    vistrel::GtkBackend* backend = vistrel::GtkBackend::Current();
    ASSERT_NE(backend, nullptr) << "the gui tests need a display and VISTREL_BACKEND=gtk";
    backend->Reset();
    CWnd host;
    CVistrelCtrl* control = gui_test::OpenControl(host, "toolbar states", CRect(0, 0, 810, 480));
    ASSERT_NE(control, nullptr);
    CKanvoView* view = control->GetKanvoView();
    CKanvoDoc* doc = control->GetKanvoDoc();
    auto* frame = view ? dynamic_cast<CMainFrame*>(view->GetParentFrame()) : nullptr;
    ASSERT_TRUE(view && doc && frame);
    backend->RunUntilIdle();

    // A filled rectangle drawn with its tool, then the steps forgotten: Undo shows greyed.
    view->DefaultRegion.Mode = 2;
    view->OnCmdMsg(CKanvoView::kRectangleToolCommand, CN_COMMAND, nullptr, nullptr);
    ASSERT_TRUE(backend->SimulateMouseMove(view, CPoint(200, 150)));
    ASSERT_TRUE(backend->SimulatePressPath(view, {CPoint(200, 150), CPoint(220, 170), CPoint(320, 250)}));
    view->OnCmdMsg(CKanvoView::kSelectToolCommand, CN_COMMAND, nullptr, nullptr);
    ASSERT_EQ(doc->GetShapeList().size(), 1u);
    doc->GetUndoStack().ResetAction();
    doc->GetUndoStack().AddAction("");
    RunFor(*backend, 400);
    ASSERT_FALSE(doc->GetUndoStack().CanUndo());
    ASSERT_FALSE(ButtonEnabled(*frame, ID_EDIT_UNDO));

    // The shape selected, its Text dialog closed with OK after a text was typed.
    view->Select(doc->GetShapeList().front(), FALSE);
    backend->RunUntilIdle();
    ASSERT_EQ(view->GetSelection().size(), 1u);
    bool answered = false;
    backend->onDialog = [&](CDialog& d) {
        backend->onDialog = nullptr;
        backend->RunUntilIdle();
        CWnd* edit = d.GetDescendantWindow(kTextEdit);
        ASSERT_NE(edit, nullptr) << "the Text dialog's text box";
        edit->SetWindowText("Label");
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        answered = true;
    };
    view->OnCmdMsg(CKanvoView::kFormatTextCommand, CN_COMMAND, nullptr, nullptr);
    ASSERT_TRUE(answered);
    ASSERT_TRUE(doc->GetUndoStack().CanUndo()) << "the dialog recorded its step";
    RunFor(*backend, 400);
    EXPECT_TRUE(ButtonEnabled(*frame, ID_EDIT_UNDO)) << "the toolbar shows the step";
    EXPECT_EQ(ButtonsOffTheirHandlers(*frame), "");

    // A double click on the shape: the Text dialog again, then text-edit mode.
    answered = false;
    backend->onDialog = [&](CDialog& d) {
        backend->onDialog = nullptr;
        backend->RunUntilIdle();
        CWnd* edit = d.GetDescendantWindow(kTextEdit);
        ASSERT_NE(edit, nullptr);
        edit->SetWindowText("Other");
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        answered = true;
    };
    ASSERT_TRUE(backend->SimulateMouseMove(view, CPoint(270, 200)));
    ASSERT_TRUE(backend->SimulateClick(view, CPoint(270, 200)));
    ASSERT_TRUE(backend->SimulateClick(view, CPoint(270, 200)));
    RunFor(*backend, 400);
    ASSERT_TRUE(answered) << "the double click opened the Text dialog";
    ASSERT_TRUE((view->GetEditMode() == ViewEditMode::Text));
    EXPECT_EQ(ButtonsOffTheirHandlers(*frame), "");
    EXPECT_FALSE(ButtonEnabled(*frame, ID_EDIT_UNDO)) << "the editor has nothing to undo";
    // A press on the empty page ends the mode with its step: Undo comes up at once.
    CRect client;
    view->GetClientRect(&client);
    const CPoint empty(client.right - 40, client.bottom - 40);
    ASSERT_TRUE(backend->SimulateMouseMove(view, empty));
    RunFor(*backend, 600); // past the double-click time
    ASSERT_TRUE(backend->SimulateClick(view, empty));
    RunFor(*backend, 100);
    ASSERT_FALSE((view->GetEditMode() == ViewEditMode::Text));
    EXPECT_TRUE(ButtonEnabled(*frame, ID_EDIT_UNDO));
    EXPECT_EQ(ButtonsOffTheirHandlers(*frame), "");

    // The Line dialog closed with OK on the selected shape, and a Save As cancelled.
    view->Select(doc->GetShapeList().front(), FALSE);
    for (const UINT command : {UINT(CKanvoView::kFormatLineCommand), UINT(ID_FILE_SAVE_AS)}) {
        SCOPED_TRACE(command);
        answered = false;
        backend->onDialog = [&](CDialog& d) {
            backend->onDialog = nullptr;
            d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            answered = true;
        };
        backend->onFileDialog = [&](vistrel::FileDialogRequest&) {
            answered = true;
            return false;
        };
        view->OnCmdMsg(command, CN_COMMAND, nullptr, nullptr);
        backend->onDialog = nullptr;
        backend->onFileDialog = nullptr;
        EXPECT_TRUE(answered);
        RunFor(*backend, 400);
        EXPECT_EQ(ButtonsOffTheirHandlers(*frame), "");
        EXPECT_TRUE(ButtonEnabled(*frame, ID_EDIT_UNDO));
    }

    control->Release();
    host.DestroyWindow();
    backend->RunUntilIdle();
    backend->Reset();
}
