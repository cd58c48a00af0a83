// The view's format and dialog commands through the dialog seam: what each dialog is given, the
// step it records after OK and none after Cancel, the Apply rule, the protection of a multiple
// selection, new text, hyperlinks, the page picture, the numbered dialogs, and what an empty seam
// leaves of all of it.

#include "command_enable_probe.h"
#include "dialog_stand_in.h"
#include "view_input_fixture.h"

#include "platform/win/dialog.h"
#include "shapes/text_obj.h"

#include <string>

namespace {

// The commands that open a dialog.
constexpr UINT kDialogCommands[] = {32786, 32787, 32868, 32869, 32880, 32790, 32899, 32825, 32895, 57664, 32770};

} // namespace

// The tests lean on the fixture's shapes a and b being in the document from the start. One drawn
// rectangle brings the count to three further down, so a change to the fixture's shapes breaks
// that number.
class ViewDialogsTest : public ViewInputTest {
protected:
    CTextObj* AddText(float cx, float cy, const char* text)
    {
        auto* t = new CTextObj;
        Doc()->AddObject(t);
        t->SetPosition(Gdiplus::PointF(cx, cy), 80, 30, 0);
        t->Text = text;
        return t;
    }
};

// Table-driven: each row of cases runs twice, first answered with Cancel and then with OK, from
// the same starting records. The dialog must open and be handed the right record under both
// answers; the written values are checked after OK alone.
TEST_F(ViewDialogsTest, EachCommandHandsItsRecordToItsDialogAndRecordsOnlyAfterOk)
{
    DialogStandIn dialogs;
    CTextObj* text = AddText(700, 400, "hello");
    // The records every run starts from: the selected shape's and the defaults differ.
    auto reset = [&] {
        a->LineInfo.Width = 2.5f;
        a->FillInfo.ForeColor = 0xFF00FF00;
        a->ShadowInfo.OffsetX = 3;
        a->LockState = LOCK_X;
        View()->DefaultLine.Width = 4.0f;
        View()->DefaultRegion.ForeColor = 0xFF0000FF;
        View()->DefaultShadow.OffsetX = 5;
        text->Text = "hello";
        text->TextInfo.FontName = "Arial";
    };
    // A reference, not a copy: the lambdas in the table are built once but must see the record of
    // the current run, which the loop clears and the dialog then fills again.
    const auto& given = dialogs.given;
    CKanvoView* view = View();
    struct Case {
        UINT command;
        CBaseObj* selected;
        const char* dialog;
        const char* step; // after OK; null: none
        std::function<void()> checkGiven;
        std::function<void()> checkWritten; // after OK
    };
    const Case cases[] = {
        {32786, a, "line", "Line Setup", [&] { EXPECT_FLOAT_EQ(given.line.Width, 2.5f); },
         [&] { EXPECT_FLOAT_EQ(a->LineInfo.Width, 7.0f); }},
        {32786, nullptr, "line", "Line Setup", [&] { EXPECT_FLOAT_EQ(given.line.Width, 4.0f); },
         [&] {
             // With nothing selected the chosen record goes to the view's defaults, and shape a
             // must keep its 2.5 although it is in the document.
             EXPECT_FLOAT_EQ(view->DefaultLine.Width, 7.0f);
             EXPECT_FLOAT_EQ(a->LineInfo.Width, 2.5f);
         }},
        {32787, a, "fill", "Fill Setup",
         [&] {
             // The fill dialog carries two records, fill and shadow. OK writes both to the shape,
             // yet the loop expects a single step for them.
             EXPECT_EQ(given.fill.ForeColor, 0xFF00FF00u);
             EXPECT_EQ(given.shadow.OffsetX, 3);
         },
         [&] {
             EXPECT_EQ(a->FillInfo.ForeColor, 0xFF123456u);
             EXPECT_EQ(a->ShadowInfo.OffsetX, 9);
         }},
        {32787, nullptr, "fill", "Fill Setup", [&] { EXPECT_EQ(given.fill.ForeColor, 0xFF0000FFu); },
         [&] { EXPECT_EQ(view->DefaultRegion.ForeColor, 0xFF123456u); }},
        {32868, a, "shadow", "Shadow Setup", [&] { EXPECT_EQ(given.shadow.OffsetX, 3); },
         [&] { EXPECT_EQ(a->ShadowInfo.OffsetX, 9); }},
        {32868, nullptr, "shadow", "Shadow Setup", [&] { EXPECT_EQ(given.shadow.OffsetX, 5); },
         [&] { EXPECT_EQ(view->DefaultShadow.OffsetX, 9); }},
        {32869, a, "protection", "Properity Setup", [&] { EXPECT_EQ(given.mask, DWORD(LOCK_X)); },
         [&] { EXPECT_EQ(a->LockState, DWORD(LOCK_X)); }},
        {32869, nullptr, "protection", "Properity Setup", [&] { EXPECT_EQ(given.mask, 0u); }, [] {}},
        {32880, nullptr, "color schemes", "Color Schemes", [&] { EXPECT_EQ(given.scheme, ""); }, [] {}},
        {32790, text, "text edit", "Text Setup",
         [&] {
             // Target is the text shape itself, so the dialog knows which object it edits; after
             // OK both the text and its font have changed.
             EXPECT_EQ(given.body, "hello");
             EXPECT_EQ(given.target, text);
         },
         [&] {
             EXPECT_EQ(text->Text, "edited");
             EXPECT_EQ(text->TextInfo.FontName, "Courier");
         }},
        {32899, a, "hyperlink", nullptr,
         [&] {
             // Url is not among the records that reset restores. Both fields are still empty in
             // the OK run only because the Cancel run comes first and writes nothing.
             EXPECT_EQ(given.href, "");
             EXPECT_EQ(given.alt, "");
         },
         [&] { EXPECT_EQ(a->Url, "page.htm,Next"); }},
        {32825, nullptr, "full screen", nullptr, [&] { EXPECT_NE(given.page, nullptr); }, [] {}},
        {32895, nullptr, "about", nullptr, [] {}, [] {}},
        {57664, nullptr, "about plain", nullptr, [] {}, [] {}},
        {32770, nullptr, "page setup", nullptr, [&] { EXPECT_EQ(given.document, Doc()); }, [] {}},
    };
    for (const Case& c : cases) {
        // The order matters: with OK first, the hyperlink row's Cancel run would be handed the
        // link that OK had stored.
        for (INT_PTR answer : {IDCANCEL, IDOK}) {
            SCOPED_TRACE(std::to_string(c.command) + (answer == IDOK ? " OK" : " Cancel"));
            reset();
            View()->DeselectAll();
            if (c.selected)
                View()->Select(c.selected, FALSE);
            // Asked after the selection is made, so the menu state belongs to the same situation
            // in which the command then runs.
            EXPECT_EQ(MenuEnabled(View(), c.command), 1);
            dialogs.answer = answer;
            dialogs.opened.clear();
            // Without this, a record left by the previous run could satisfy checkGiven even if the
            // command handed over nothing.
            dialogs.given = {};
            const size_t steps = Steps();
            const std::string last = LastStep();
            Command(c.command);
            // Comparing the whole list also catches a second dialog opened by the same command. A
            // mismatch ends the test, since the checks below would read a record that is not this
            // dialog's.
            ASSERT_EQ(dialogs.opened, std::vector<std::string>{c.dialog});
            c.checkGiven();
            if (answer == IDOK)
                c.checkWritten();
            if (answer == IDOK && c.step) {
                EXPECT_EQ(Steps(), steps + 1);
                EXPECT_EQ(LastStep(), c.step);
            } else {
                // Reached after Cancel, and also after OK for rows with a null step, such as the
                // hyperlink, which changes the shape without recording anything.
                EXPECT_EQ(Steps(), steps);
                EXPECT_EQ(LastStep(), last);
            }
        }
    }
}

TEST_F(ViewDialogsTest, LineWithNothingSelectedStylesTheNextRectangleDrawn)
{
    DialogStandIn dialogs;
    dialogs.chosenLineWidth = 6.0f;
    Command(32786);
    EXPECT_EQ(LastStep(), "Line Setup");
    EXPECT_FLOAT_EQ(a->LineInfo.Width, 1.0f);
    Command(CKanvoView::kRectangleToolCommand);
    Drag(CPoint(100, 100), CPoint(200, 180));
    const std::vector<CBaseObj*> shapes = Shapes();
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_FLOAT_EQ(shapes.back()->LineInfo.Width, 6.0f);
    // The colour is compared as well as the width, to show that more of the default line record
    // than the one field set above reaches the new shape.
    EXPECT_EQ(shapes.back()->LineInfo.Color, 0xFF123456u);
}

// The dialog is given the lock bits that both members share: a has X and TEXT, b has TEXT, so the
// mask is TEXT. After OK only the bits changed in the dialog are carried over. Setting Y and
// clearing TEXT turns a into X and Y, and b into Y. Copying the returned mask to the members would
// lose a's X.
TEST_F(ViewDialogsTest, ProtectionOfAMultipleSelectionReachesEveryMemberAndKeepsTheirOtherBits)
{
    DialogStandIn dialogs;
    a->LockState = LOCK_X | LOCK_TEXT;
    b->LockState = LOCK_TEXT;
    View()->Select(a, FALSE);
    View()->Select(b, TRUE);
    View()->BuildMultiSelection(FALSE);
    ASSERT_EQ(Members().size(), 2u);
    CBaseObj* multiple = View()->Selection.GetHead();
    // Cancel changes no bit.
    dialogs.answer = IDCANCEL;
    // Set while the answer is still Cancel, so a change that leaked through would appear as LOCK_Y
    // on a.
    dialogs.setBits = LOCK_Y;
    Command(32869);
    EXPECT_EQ(dialogs.given.mask, DWORD(LOCK_TEXT));
    EXPECT_EQ(a->LockState, DWORD(LOCK_X | LOCK_TEXT));
    // OK: the bit checked reaches both, the one cleared leaves both, each keeps its others.
    dialogs.answer = IDOK;
    dialogs.clearBits = LOCK_TEXT;
    Command(32869);
    // The same mask as before the Cancel, so the cancelled choice did not linger in the selection
    // either.
    EXPECT_EQ(dialogs.given.mask, DWORD(LOCK_TEXT));
    EXPECT_EQ(LastStep(), "Properity Setup");
    EXPECT_EQ(multiple->LockState, DWORD(LOCK_Y));
    View()->DeselectAll();
    // Read after deselecting, to show that the bits stay with the shapes themselves once the
    // multiple selection is gone.
    EXPECT_EQ(a->LockState, DWORD(LOCK_X | LOCK_Y));
    EXPECT_EQ(b->LockState, DWORD(LOCK_Y));
}

TEST_F(ViewDialogsTest, TextEditsATextShapeOrAFirstLabelAndNothingOnAGroup)
{
    DialogStandIn dialogs;
    // A group: nothing opens.
    CPackObj* group = GroupAlone(b);
    View()->Select(group, FALSE);
    Command(32790);
    // The same refusal is expected from the direct call, which does not pass through the command.
    View()->EditSelectedText();
    EXPECT_TRUE(dialogs.opened.empty());
    // A shape with labels: its first label.
    a->AddTextLabel();
    ASSERT_FALSE(a->Labels.IsEmpty());
    auto* label = dynamic_cast<CTextObj*>(a->Labels.GetHead());
    ASSERT_NE(label, nullptr);
    label->Text = "label";
    View()->Select(a, FALSE);
    Command(32790);
    ASSERT_EQ(dialogs.opened, std::vector<std::string>{"text edit"});
    EXPECT_EQ(dialogs.given.target, label);
    EXPECT_EQ(dialogs.given.body, "label");
    EXPECT_EQ(label->Text, "edited");
    EXPECT_EQ(LastStep(), "Text Setup");
    // Nothing selected: nothing opens.
    View()->DeselectAll();
    Command(32790);
    // The list was not cleared, so the one entry is still the label's dialog from above.
    EXPECT_EQ(dialogs.opened.size(), 1u);
}

TEST_F(ViewDialogsTest, AddTextHandsOverItsPointAndKeepsTheChosenFormatForTheNextText)
{
    DialogStandIn dialogs;
    dialogs.answer = IDCANCEL;
    const size_t steps = Steps();
    View()->AddTextAt(200, 150);
    EXPECT_EQ(Steps(), steps);
    // Cancel must leave the default text format alone; the OK below is what moves it on to
    // Courier.
    EXPECT_EQ(View()->DefaultText.FontName, "Arial");
    dialogs.answer = IDOK;
    View()->AddTextAt(200, 150);
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"text create", "text create"}));
    EXPECT_EQ(dialogs.given.text.InsertX, 200);
    EXPECT_EQ(dialogs.given.text.InsertY, 150);
    EXPECT_EQ(dialogs.given.text.FontName, "Arial");
    // No shape exists yet when the dialog opens, hence a null target and an empty body.
    EXPECT_EQ(dialogs.given.target, nullptr);
    EXPECT_EQ(dialogs.given.body, "");
    EXPECT_EQ(LastStep(), "Add Text");
    // The next text starts with the font just chosen.
    View()->AddTextAt(10, 20);
    EXPECT_EQ(dialogs.given.text.FontName, "Courier");
    // The font carries over from the last text but the insertion point does not: it is 10 from
    // this call, not the earlier 200.
    EXPECT_EQ(dialogs.given.text.InsertX, 10);
}

TEST_F(ViewDialogsTest, InsertHyperlinkStoresBothFieldsWithoutAStep)
{
    DialogStandIn dialogs;
    const size_t steps = Steps();
    // Nothing selected: no dialog.
    Command(32899);
    EXPECT_TRUE(dialogs.opened.empty());
    View()->Select(a, FALSE);
    Command(32899);
    EXPECT_EQ(a->Url, "page.htm,Next");
    dialogs.chosenHref = "";
    dialogs.chosenAlt = "";
    Command(32899);
    // The comma is stored even between two empty fields, so a link confirmed empty gives "," and
    // differs from the empty Url of an untouched shape.
    EXPECT_EQ(a->Url, ",");
    EXPECT_EQ(Steps(), steps);
}

TEST_F(ViewDialogsTest, NumberedDialogsReachTheirCommands)
{
    DialogStandIn dialogs;
    // 0 and 1 ask for a file (open, save as), 2 and 3 for a printer (print, print setup).
    std::vector<std::string> asked;
    // Both callbacks return false without filling in a choice; the test is about which of them is
    // asked, and in what order.
    backend->onFileDialog = [&](vistrel::FileDialogRequest&) {
        asked.push_back("file");
        return false;
    };
    backend->onPrintDialog = [&](vistrel::PrintDialogRequest&) {
        asked.push_back("printer");
        return false;
    };
    for (int n = 0; n <= 3; ++n)
        View()->OpenDialogByNumber(n);
    EXPECT_EQ(asked, (std::vector<std::string>{"file", "file", "printer", "printer"}));
    // Numbers 5 to 8 open dialogs that work on a shape, so one is selected first.
    View()->Select(a, FALSE);
    for (int n = 4; n <= 8; ++n)
        View()->OpenDialogByNumber(n);
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"page setup", "line", "shadow", "text edit", "protection"}));
    // 9 and -1: the message, nothing else.
    dialogs.opened.clear();
    // The log accumulates, so the messages are counted from here: entry shown comes from the
    // automation call with 9, the next from the direct call with -1.
    const size_t shown = backend->MessageBoxLog().size();
    const size_t steps = Steps();
    Call("ShowDialog", {L(9)});
    View()->OpenDialogByNumber(-1);
    EXPECT_TRUE(dialogs.opened.empty());
    EXPECT_EQ(Steps(), steps);
    const auto& log = backend->MessageBoxLog();
    ASSERT_EQ(log.size(), shown + 2);
    EXPECT_EQ(log[shown].text, "The dialog type hasn't defined!");
    EXPECT_EQ(log[shown + 1].text, "The dialog type hasn't defined!");
}

TEST_F(ViewDialogsTest, WithTheSeamEmptyDialogCommandsAreGreyedAndDoNothing)
{
    EmptyDialogSeam empty;
    // A shape is selected so that the greyed entries are explained by the empty seam and not by an
    // empty selection.
    View()->Select(a, FALSE);
    const size_t steps = Steps();
    const DWORD lock = a->LockState;
    for (UINT id : kDialogCommands) {
        SCOPED_TRACE(id);
        EXPECT_EQ(MenuEnabled(View(), id), 0);
        // Sent although the entry is greyed, to show that the handler itself also does nothing.
        Command(id);
    }
    // Direct calls and the text tool's and double click's way in.
    for (int n = 4; n <= 8; ++n)
        View()->OpenDialogByNumber(n);
    View()->AddTextAt(200, 150);
    View()->OnFullScreen();
    View()->OnInsertHyperlink();
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(a->LockState, lock);
    EXPECT_EQ(a->Url, "");
    // Automation keeps answering "not available yet".
    for (const char* method : {"LineDlg", "FillDlg", "TextDlg", "PortectDlg", "AboutDlg", "PageSetupDlg"})
        EXPECT_EQ(CallError(method), "exception: not available yet") << method;
    // The same numbers that the direct call above ignores silently must raise an error when they
    // come through automation.
    for (int n = 4; n <= 8; ++n)
        EXPECT_EQ(CallError("ShowDialog", {L(n)}), "exception: not available yet") << n;
    EXPECT_EQ(Steps(), steps);
}

TEST_F(ViewDialogsTest, ApplyReachesEveryMemberOfAMultipleSelectionOrOnlyTheDefaults)
{
    CVectorRect* c = AddRect(300, 500, 80, 40);
    View()->Select(a, FALSE);
    View()->Select(c, TRUE);
    View()->BuildMultiSelection(FALSE);
    View()->GroupSelection();
    ASSERT_EQ(View()->Selection.GetCount(), 1);
    View()->Select(b, TRUE);
    View()->BuildMultiSelection(FALSE);
    ASSERT_EQ(Members().size(), 2u);

    // Remembered before the first Apply, so the checks below can show that applying to a selection
    // leaves the default width alone.
    const float defaultWidth = View()->DefaultLine.Width;
    LINEINFO line;
    line.Width = 5.0f;
    line.Color = 0xFF00FF00;
    SHADOWINFO shadow;
    shadow.OffsetX = 9;
    View()->ApplyLineRecord(line);
    View()->ApplyShadowRecord(shadow);
    View()->DeselectAll();
    // The casts give the braced list one element type, which the loop needs to deduce it.
    for (CBaseObj* shape : {static_cast<CBaseObj*>(a), static_cast<CBaseObj*>(b), static_cast<CBaseObj*>(c)}) {
        EXPECT_FLOAT_EQ(shape->LineInfo.Width, 5.0f);
        EXPECT_EQ(shape->LineInfo.Color, 0xFF00FF00u);
        EXPECT_EQ(shape->ShadowInfo.OffsetX, 9);
    }
    EXPECT_FLOAT_EQ(View()->DefaultLine.Width, defaultWidth);

    // One shape: only it.
    View()->Select(b, FALSE);
    line.Width = 3.0f;
    View()->ApplyLineRecord(line);
    EXPECT_FLOAT_EQ(b->LineInfo.Width, 3.0f);
    // Still 5 from the multiple selection, while b alone has moved to 3.
    EXPECT_FLOAT_EQ(a->LineInfo.Width, 5.0f);
    EXPECT_FLOAT_EQ(View()->DefaultLine.Width, defaultWidth);

    // Nothing selected: the defaults only.
    View()->DeselectAll();
    line.Width = 7.0f;
    View()->ApplyLineRecord(line);
    // The default finally takes the 7, and b keeps its 3 now that it is no longer selected.
    EXPECT_FLOAT_EQ(View()->DefaultLine.Width, 7.0f);
    EXPECT_FLOAT_EQ(b->LineInfo.Width, 3.0f);
}
