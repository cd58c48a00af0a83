#include "automation_fixture.h"

#include "platform/win/clipboard.h"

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

TEST_F(AutomationTest, CutCopyAndPasteGoThroughTheClipboardOnlyWhenTheyCan)
{
    // Nothing selected: Cut and Copy leave the clipboard as it is; text alone is nothing to paste.
    vistrel::SetClipboardFromOutside({{CF_TEXT, {'h', 'i', 0}}}, vistrel::PixelBuffer());
    CVectorRect* r = AddRect(300, 300, 100, 60);
    const size_t steps = Doc()->GetUndoStack().GetUndoList().size();
    Call("Copy");
    Call("Cut");
    Call("Paste");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(Doc()->GetObjects().GetCount(), 1);
    EXPECT_EQ(Doc()->GetUndoStack().GetUndoList().size(), steps);
    // Copy then Paste gives a second rectangle; Cut takes the selection away and leaves it to paste.
    View()->Select(r, FALSE);
    Call("Copy");
    EXPECT_TRUE(IsClipboardFormatAvailable(RegisterClipboardFormat("Lumaplan")));
    Call("Paste");
    EXPECT_EQ(Doc()->GetObjects().GetCount(), 2);
    Call("Cut");
    EXPECT_EQ(Doc()->GetObjects().GetCount(), 1);
    Call("Paste");
    EXPECT_EQ(Doc()->GetObjects().GetCount(), 2);
}
