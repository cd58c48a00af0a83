#include "automation_fixture.h"

namespace {

bool Handles(CKanvoView* view, UINT command)
{
    AFX_CMDHANDLERINFO info;
    return view->OnCmdMsg(command, CN_COMMAND, nullptr, &info) != FALSE;
}

} // namespace

TEST_F(AutomationTest, UndoAndRedoRunTheirCommandsTheGivenNumberOfTimes)
{
    CVectorRect* r = AddRect(300, 300, 100, 60);
    Doc()->GetUndoStack().AddAction("Add");
    r->CenterX = 400;
    Doc()->GetUndoStack().AddAction("Move");
    ASSERT_EQ(Doc()->GetUndoStack().GetUndoList().size(), 3u);
    // None for a count of 0 or less, with or without a handler.
    Call("Undo", {S(0)});
    Call("Redo", {S(-2)});
    EXPECT_EQ(Doc()->GetUndoStack().GetUndoList().size(), 3u);
    if (!Handles(View(), 57643)) {
        EXPECT_EQ(CallError("Undo", {S(1)}), "exception: not available yet");
        EXPECT_EQ(Doc()->GetUndoStack().GetUndoList().size(), 3u);
        return;
    }
    // Three runs with two steps to undo: the third changes nothing.
    Call("Undo", {S(3)});
    EXPECT_EQ(Doc()->GetUndoStack().GetUndoList().size(), 1u);
    EXPECT_EQ(Doc()->GetUndoStack().GetRedoList().size(), 2u);
    Call("Redo", {S(1)});
    EXPECT_EQ(Doc()->GetUndoStack().GetUndoList().size(), 2u);
}
