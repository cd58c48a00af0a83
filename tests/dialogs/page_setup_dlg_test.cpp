// The Page Setup dialog driven through its controls inside the answer hook: what it shows of the
// page record, what Apply and OK write into the document, and what they refuse.

#include "dialogs/custom_page_size_dlg.h"
#include "dialogs/format_dialog.h"
#include "dialogs/page_setup_dlg.h"
#include "editor/automation_fixture.h"
#include "editor/editor_window.h"
#include "shapes/vector_rect.h"
#include "support/dialog_input.h"
#include "support/stack_doc.h"

#include <functional>
#include <string>

namespace {

using dialog_input::Entry;
using dialog_input::Text;
using dialog_input::Type;

using PageUser = std::function<void(CPageSetupDlg&)>;
using SizeUser = std::function<void(CCustomPageSizeDlg&)>;

// Runs Page Setup on the document's own page record as the view's command does; the hook acts as
// the user, and answers a Custom Page Size dialog that the paper list opens with `size`.
INT_PTR RunPageSetup(vistrel::HeadlessBackend* backend, CKanvoDoc* doc, const PageUser& user, const SizeUser& size = {})
{
    // Set only when Page Setup reaches the hook. Without it, a dialog that never opened would skip
    // every check in `user` and the test could still pass.
    bool shown = false;
    // The same hook is called for a dialog opened from within Page Setup, so the type decides who
    // answers. Nothing here ends a dialog: `user` and `size` have to press a button themselves.
    backend->onDialog = [&](CDialog& d) {
        if (auto* page = dynamic_cast<CPageSetupDlg*>(&d)) {
            shown = true;
            user(*page);
        } else if (auto* custom = dynamic_cast<CCustomPageSizeDlg*>(&d); custom && size) {
            size(*custom);
        }
    };
    // The dialog gets the document's own record, not a copy, so what Apply writes can be read
    // through the document while the dialog is still open.
    CPageSetupDlg dialog(&doc->m_PageInfo, doc, nullptr);
    const INT_PTR result = dialog.DoModal();
    backend->onDialog = nullptr;
    EXPECT_TRUE(shown);
    return result;
}

bool Focused(CDialog& d, int id)
{
    return CWnd::GetFocus() == d.GetDlgItem(id);
}

bool ApplyEnabled(CDialog& d)
{
    return d.GetDlgItem(CPageSetupDlg::kApplyButton)->IsWindowEnabled();
}

// Each test gets its own editor window, and changes the page record before Run to set the scene.
// The message log grows through a test, so tests compare its size with a count taken earlier
// instead of expecting a fixed number.
class PageSetupTest : public ::testing::Test {
protected:
    INT_PTR Run(const PageUser& user, const SizeUser& size = {}) { return RunPageSetup(w.backend, w.doc, user, size); }
    // A reference to the live record: a test that wants to compare with the old state has to copy
    // it into a PAGEINFO first.
    PAGEINFO& Page() { return w.doc->m_PageInfo; }
    size_t Messages() const { return w.backend->MessageBoxLog().size(); }
    // Gives an empty string when nothing was logged, since back() must not be called on an empty
    // log. An older message stays the last one until another arrives, so the text alone does not
    // prove that a step raised it.
    std::string LastMessage() const
    {
        const auto& log = w.backend->MessageBoxLog();
        return log.empty() ? std::string() : log.back().text;
    }
    // Takes the record's own pixels, not the number shown in the edit fields.
    void SetMargins(float m) { Page().LeftMargin = Page().TopMargin = Page().RightMargin = Page().BottomMargin = m; }

    EditorWindow w;
};

} // namespace

TEST_F(PageSetupTest, OpensWithThePagesFieldsListsAndColours)
{
    Page().GridStyle = 3;
    Page().bShowGuideline = FALSE;
    Page().PageOrient = 1;
    Run([&](CPageSetupDlg& d) {
        for (int id : {CPageSetupDlg::kLeftMarginEdit, CPageSetupDlg::kRightMarginEdit, CPageSetupDlg::kTopMarginEdit,
                       CPageSetupDlg::kBottomMarginEdit})
            EXPECT_EQ(Text(d, id), "50") << id;
        EXPECT_EQ(Text(d, CPageSetupDlg::kGridSpaceEdit), "1");
        EXPECT_EQ(Text(d, CPageSetupDlg::kSubdivisionsEdit), "2");
        EXPECT_EQ(d.m_orientation, 1);
        EXPECT_EQ(dynamic_cast<CButton*>(d.GetDlgItem(CPageSetupDlg::kLandscapeRadio))->GetCheck(), BST_CHECKED);
        EXPECT_EQ(dynamic_cast<CButton*>(d.GetDlgItem(CPageSetupDlg::kShowGuidelineCheck))->GetCheck(), BST_UNCHECKED);
        // Filling the controls on opening must not count as a change by the user.
        EXPECT_FALSE(ApplyEnabled(d));
        // The paper list with its own texts; A4 selected.
        ASSERT_EQ(d.m_paperList.GetCount(), 32);
        EXPECT_EQ(d.m_paperList.GetCurSel(), 12);
        // The trailing spaces belong to the entry's text and are compared too.
        EXPECT_EQ(Entry(d.m_paperList, 29), "A0:841mm*1189mm     ");
        EXPECT_EQ(Entry(d.m_paperList, 30), "2A:1189mm*1862mm ");
        EXPECT_EQ(Entry(d.m_paperList, 31), "Custom Page Size");
        // Units: grid space in Cm (disabled list), rulers in Cm.
        EXPECT_EQ(d.m_gridUnitList.GetCurSel(), 2);
        EXPECT_FALSE(d.m_gridUnitList.IsWindowEnabled());
        EXPECT_EQ(d.m_rulerUnitList.GetCurSel(), 2);
        EXPECT_EQ(d.m_gridStyleList.GetCurSel(), 3);
        // An item's Value is separate from its place in the list: the item at index 3 carries 11.
        EXPECT_EQ(d.m_gridStyleList.SelectedItem()->Value, 11);
        // White paper is swatch "02"; the light-blue grid colour is in no swatch and comes as 16.
        EXPECT_EQ(d.m_paperColorList.GetCount(), 15);
        EXPECT_EQ(d.m_paperColorList.SelectedItem()->Label, "02");
        ASSERT_EQ(d.m_gridColorList.GetCount(), 16);
        // The colour that matches no swatch is added at the end, after the entry at index 14 that
        // opens the colour dialog. Its label is its index plus one.
        EXPECT_EQ(d.m_gridColorList.GetCurSel(), 15);
        EXPECT_EQ(d.m_gridColorList.SelectedItem()->Label, "16");
        // The lists hold colours with blue in the high byte and red in the low one: red AD, green
        // D8, blue E6.
        EXPECT_EQ(d.m_gridColorList.SelectedItem()->Colour, 0xE6D8ADu);
        // The grid list: five swatches, the greys, then the entry that opens the colour dialog.
        EXPECT_EQ(d.m_gridColorList.ItemAt(4)->Colour, 0xFF0000u);
        EXPECT_EQ(d.m_gridColorList.ItemAt(5)->Colour, 0xCDCDCDu);
        EXPECT_EQ(d.m_gridColorList.ItemAt(13)->Colour, 0x1A1A1Au);
        // An Index of -1 sets this entry apart from the swatches.
        EXPECT_EQ(d.m_gridColorList.ItemAt(14)->Index, -1);
        EXPECT_EQ(d.m_gridColorList.ItemAt(14)->Colour, vistrel::kMoreColorsMarker);
        d.ClickButton(IDCANCEL);
    });
}

TEST_F(PageSetupTest, MarginsKeepTheirPixelsUntilAnyMarginIsEdited)
{
    struct Case {
        float margin;
        const char* shown;
        const char* typedLeft; // null: no margin touched
        float left, others;    // after OK
    };
    // Fields show whole units of 3.78 pixels, cut off and not rounded: 200 / 3.78 is 52.9 and
    // shows as 52. Editing one margin writes all four back from their texts, so the untouched ones
    // become 52 * 3.78 = 196.56. At 189 nothing is lost, because 50 * 3.78 is 189 again.
    const Case cases[] = {
        {189.0f, "50", nullptr, 189.0f, 189.0f},
        {189.0f, "50", "40", 151.2f, 189.0f},
        {200.0f, "52", nullptr, 200.0f, 200.0f},
        {200.0f, "52", "60", 226.8f, 196.56f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.margin << " " << (c.typedLeft ? c.typedLeft : "-"));
        // Set again for each row, since the OK of the row before has written its own margins.
        SetMargins(c.margin);
        EXPECT_EQ(Run([&](CPageSetupDlg& d) {
                      EXPECT_EQ(Text(d, CPageSetupDlg::kTopMarginEdit), c.shown);
                      if (c.typedLeft)
                          Type(d, CPageSetupDlg::kLeftMarginEdit, c.typedLeft);
                      d.ClickButton(IDOK);
                  }),
                  IDOK);
        EXPECT_FLOAT_EQ(Page().LeftMargin, c.left);
        EXPECT_FLOAT_EQ(Page().TopMargin, c.others);
        EXPECT_FLOAT_EQ(Page().RightMargin, c.others);
        EXPECT_FLOAT_EQ(Page().BottomMargin, c.others);
    }
    // Untouched, 189 stays exactly 189.
    SetMargins(189.0f);
    Run([](CPageSetupDlg& d) { d.ClickButton(IDOK); });
    // EXPECT_EQ on purpose: EXPECT_FLOAT_EQ accepts a few units in the last place and would let a
    // value recomputed from the text pass.
    EXPECT_EQ(Page().LeftMargin, 189.0f);
}

TEST_F(PageSetupTest, RulerUnitsResetTheGridInTheirUnit)
{
    struct Case {
        int unit;
        const char* name;
        const char* space;
        float gridSpace;
    };
    for (const Case& c : {Case{1, "Inch", "1", 1.0f}, Case{0, "Pixel", "100", 100.0f}, Case{2, "Cm", "1", 1.0f}}) {
        SCOPED_TRACE(c.name);
        // 7 is none of the expected results, so a grid space that was not reset would show.
        Page().GridSpace = 7.0f;
        // Starts from a unit other than the one under test, so that choosing it is a real change:
        // inches start from 2, pixels and centimetres from 1.
        Page().RulerUnit = c.unit == 1 ? 2 : 1;
        EXPECT_EQ(Run([&](CPageSetupDlg& d) {
                      d.m_rulerUnitList.ChooseItem(c.unit);
                      EXPECT_EQ(Text(d, CPageSetupDlg::kGridSpaceEdit), c.space);
                      // The grid's unit list is disabled for the user and follows the ruler's
                      // unit.
                      EXPECT_EQ(Entry(d.m_gridUnitList, d.m_gridUnitList.GetCurSel()), c.name);
                      EXPECT_TRUE(ApplyEnabled(d));
                      d.ClickButton(IDOK);
                  }),
                  IDOK);
        EXPECT_EQ(Page().RulerUnit, c.unit);
        EXPECT_EQ(Page().GridSpaceUnit, c.unit);
        EXPECT_FLOAT_EQ(Page().GridSpace, c.gridSpace);
    }
}

TEST_F(PageSetupTest, GridSpaceOutsideItsUnitsRangeKeepsTheDialogOpen)
{
    // Half a pixel is refused; OK leaves the dialog open at the grid space and the page as it was.
    const size_t before = Messages();
    // 0.5 lies within the field's own 0 to 500, so typing it raises nothing. The single message
    // comes from OK, which checks the range of the grid's unit.
    EXPECT_EQ(Run([&](CPageSetupDlg& d) {
                  d.m_rulerUnitList.ChooseItem(0);
                  Type(d, CPageSetupDlg::kGridSpaceEdit, "0.5");
                  d.ClickButton(IDOK);
                  EXPECT_TRUE(d.IsModalLoopRunning());
                  EXPECT_EQ(LastMessage(), "Grid line every must be a value between 1 pixel to 1000 pixel.");
                  EXPECT_TRUE(Focused(d, CPageSetupDlg::kGridSpaceEdit));
                  d.ClickButton(IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_EQ(Messages(), before + 1);
    // The ruler change was valid by itself, yet it is not written either: one refused field holds
    // back the whole record.
    EXPECT_EQ(Page().RulerUnit, 2);
    EXPECT_EQ(Page().GridSpaceUnit, 2);
    EXPECT_FLOAT_EQ(Page().GridSpace, 1.0f);
    // No grid space at all in centimetres is taken.
    EXPECT_EQ(Run([&](CPageSetupDlg& d) {
                  // Zero passes in centimetres, while the pixel range starts at 1.
                  Type(d, CPageSetupDlg::kGridSpaceEdit, "0");
                  d.ClickButton(IDOK);
              }),
              IDOK);
    EXPECT_EQ(Messages(), before + 1);
    EXPECT_EQ(Page().GridSpace, 0.0f);
    // Inches go to 50.
    Page().GridSpaceUnit = 1;
    // Only the grid's unit was set to inches and the ruler still has 2, so the limit goes by the
    // grid's unit. 51 is again fine for the field itself and is refused only by Apply.
    Run([&](CPageSetupDlg& d) {
        Type(d, CPageSetupDlg::kGridSpaceEdit, "51");
        d.ClickButton(CPageSetupDlg::kApplyButton);
        EXPECT_EQ(LastMessage(), "Grid line every must be a value between 0 inches to 50 inches.");
        d.ClickButton(IDCANCEL);
    });
    // Still the zero that the run before stored.
    EXPECT_EQ(Page().GridSpace, 0.0f);
}

TEST_F(PageSetupTest, RefusedFieldsStopApplyAndNothingReachesTheDocument)
{
    struct Case {
        int field;
        const char* typed;
        const char* message; // shown while typing and again by Apply
    };
    const Case cases[] = {
        {CPageSetupDlg::kLeftMarginEdit, "-5", "Please enter a number between 0 and 500."},
        {CPageSetupDlg::kBottomMarginEdit, "501", "Please enter a number between 0 and 500."},
        {CPageSetupDlg::kTopMarginEdit, "abc", "Please enter a number."},
        {CPageSetupDlg::kGridSpaceEdit, "abc", "Please enter a number."},
        {CPageSetupDlg::kSubdivisionsEdit, "32768", "Please enter an integer between -32768 and 32767."},
    };
    // A pixel grid of 100 is valid, so in the margin and subdivision rows the typed field is the
    // only thing that can be refused.
    Page().GridSpaceUnit = 0;
    Page().GridSpace = 100.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A copy taken before the dialog runs; a reference would follow the record and the
        // comparisons below could never fail.
        const PAGEINFO before = Page();
        EXPECT_EQ(Run([&](CPageSetupDlg& d) {
                      // Another change comes along, so that Apply has something to write.
                      d.m_gridStyleList.ChooseItem(2);
                      // Counted after the style was chosen, so the numbers that follow are one
                      // message for typing, a second for Apply and a third for OK.
                      const size_t shown = Messages();
                      Type(d, c.field, c.typed);
                      EXPECT_EQ(Messages(), shown + 1);
                      EXPECT_EQ(LastMessage(), c.message);
                      d.ClickButton(CPageSetupDlg::kApplyButton);
                      EXPECT_EQ(Messages(), shown + 2);
                      EXPECT_EQ(LastMessage(), c.message);
                      // Apply stays enabled because the changes are still waiting to be written.
                      EXPECT_TRUE(ApplyEnabled(d));
                      EXPECT_TRUE(Focused(d, c.field));
                      d.ClickButton(IDOK);
                      EXPECT_TRUE(d.IsModalLoopRunning());
                      EXPECT_EQ(Messages(), shown + 3);
                      d.ClickButton(IDCANCEL);
                  }),
                  IDCANCEL);
        EXPECT_EQ(Page().LeftMargin, before.LeftMargin);
        EXPECT_EQ(Page().TopMargin, before.TopMargin);
        EXPECT_EQ(Page().BottomMargin, before.BottomMargin);
        EXPECT_EQ(Page().GridSpace, before.GridSpace);
        // Style 2 was chosen and is valid, but it must not reach the page while another field is
        // refused.
        EXPECT_EQ(Page().GridStyle, before.GridStyle);
        EXPECT_EQ(Page().GridSubdivisions, before.GridSubdivisions);
    }
}

TEST_F(PageSetupTest, APixelGridSpaceBeyondTheFieldsRangeIsTakenByApplyAndOk)
{
    // 600 pixels: the field's message while it is typed, then Apply's range of 1 to 1000 takes
    // it and OK closes. A margin typed after it, which no change handler could read past the
    // grid space, reaches the page too.
    Page().GridSpaceUnit = 0;
    Page().GridSpace = 100.0f;
    SetMargins(189.0f);
    const size_t before = Messages();
    EXPECT_EQ(Run([&](CPageSetupDlg& d) {
                  Type(d, CPageSetupDlg::kGridSpaceEdit, "600");
                  EXPECT_EQ(Messages(), before + 1);
                  EXPECT_EQ(LastMessage(), "Please enter a number between 0 and 500.");
                  Type(d, CPageSetupDlg::kLeftMarginEdit, "40");
                  // Counted only after the margin is typed, because the grid space is still beyond
                  // the field's range and that typing may raise a message of its own.
                  const size_t typed = Messages();
                  d.ClickButton(CPageSetupDlg::kApplyButton);
                  EXPECT_EQ(Messages(), typed);
                  EXPECT_FALSE(ApplyEnabled(d));
                  // Read while the dialog is open: Apply writes to the page at once and does not
                  // wait for OK.
                  EXPECT_FLOAT_EQ(Page().GridSpace, 600.0f);
                  d.ClickButton(IDOK);
                  EXPECT_FALSE(d.IsModalLoopRunning());
                  EXPECT_EQ(Messages(), typed);
              }),
              IDOK);
    EXPECT_FLOAT_EQ(Page().GridSpace, 600.0f);
    EXPECT_EQ(Page().GridSpaceUnit, 0);
    EXPECT_FLOAT_EQ(Page().LeftMargin, 40 * 3.78f);
    // This margin was not typed, but editing the left one writes it again from its shown 50.
    EXPECT_FLOAT_EQ(Page().TopMargin, 50 * 3.78f);
    // The pixel range's own edges: 1000 taken by OK alone, 1001 refused by it.
    struct Case {
        const char* typed;
        bool taken;
    };
    // The order of the rows matters: the refused 1001 is checked against the 1000 stored by the
    // row before it.
    for (const Case& c : {Case{"1000", true}, Case{"1001", false}}) {
        SCOPED_TRACE(c.typed);
        const size_t shown = Messages();
        EXPECT_EQ(Run([&](CPageSetupDlg& d) {
                      Type(d, CPageSetupDlg::kGridSpaceEdit, c.typed);
                      EXPECT_EQ(LastMessage(), "Please enter a number between 0 and 500.");
                      d.ClickButton(IDOK);
                      EXPECT_EQ(d.IsModalLoopRunning(), !c.taken);
                      if (!c.taken) {
                          // One message from typing, as 1001 is beyond the field's 500, and one
                          // from OK for the pixel range.
                          EXPECT_EQ(Messages(), shown + 2);
                          EXPECT_EQ(LastMessage(), "Grid line every must be a value between 1 pixel to 1000 pixel.");
                          d.ClickButton(IDCANCEL);
                      }
                  }),
                  c.taken ? IDOK : IDCANCEL);
        // The refused 1001 leaves the 1000 of the row before.
        EXPECT_FLOAT_EQ(Page().GridSpace, 1000.0f);
    }
}

TEST_F(PageSetupTest, CancelAfterApplyKeepsWhatApplyWrote)
{
    EXPECT_EQ(Run([&](CPageSetupDlg& d) {
                  d.m_gridStyleList.ChooseItem(4);
                  d.ClickButton(CPageSetupDlg::kShowGridCheck);
                  d.ClickButton(CPageSetupDlg::kLandscapeRadio);
                  Type(d, CPageSetupDlg::kSubdivisionsEdit, "5");
                  EXPECT_TRUE(ApplyEnabled(d));
                  d.ClickButton(CPageSetupDlg::kApplyButton);
                  EXPECT_FALSE(ApplyEnabled(d));
                  // Chosen after Apply and dropped by Cancel, so the page must end with style 4
                  // and not 1.
                  d.m_gridStyleList.ChooseItem(1);
                  d.ClickButton(IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_EQ(Page().GridStyle, 4);
    // The check box was clicked once, so FALSE here means the grid was shown to begin with.
    EXPECT_EQ(Page().bShowGrid, FALSE);
    EXPECT_EQ(Page().PageOrient, 1);
    EXPECT_EQ(Page().GridSubdivisions, 5);
    // Landscape A4.
    EXPECT_FLOAT_EQ(Page().PageWidth, float(297 * kPixelsPerMillimetre));
}

TEST_F(PageSetupTest, ColourListsSetThePaperAndGridColours)
{
    // Plays the user: it fills in the colour and returns true for a dialog that was accepted.
    w.backend->onColorDialog = [](vistrel::ColorDialogRequest& r) {
        r.color = RGB(10, 20, 30);
        return true;
    };
    Run([&](CPageSetupDlg& d) {
        d.m_paperColorList.ChooseItem(5); // yellow
        d.m_gridColorList.ChooseItem(14); // the colour dialog
        // The list opens with 16 items, the last added for the page's own grid colour. The picked
        // colour matches none of them and is added as the seventeenth.
        EXPECT_EQ(d.m_gridColorList.GetCount(), 17);
        EXPECT_EQ(d.m_gridColorList.SelectedItem()->Label, "17");
        d.ClickButton(IDOK);
    });
    // The page stores alpha first and then red, green and blue, the reverse of the order in the
    // lists. RGB(10, 20, 30) therefore ends up as FF 0A 14 1E.
    EXPECT_EQ(Page().PaperColor, 0xFFFFFF00u);
    EXPECT_EQ(Page().GridColor, 0xFF0A141Eu);
}

TEST_F(PageSetupTest, APaperChangeSizesTheScrollingAgain)
{
    const CSize before = w.view->GetTotalSize();
    EXPECT_EQ(Run([&](CPageSetupDlg& d) {
                  d.m_paperList.ChooseItem(27); // A2
                  d.ClickButton(IDOK);
              }),
              IDOK);
    EXPECT_EQ(Page().PaperIndex, 27);
    EXPECT_FLOAT_EQ(Page().PageWidth, float(420 * kPixelsPerMillimetre));
    // Two checks are needed: the first shows that the scroll size changed at all, the second that
    // it is the size the document now asks for.
    EXPECT_NE(w.view->GetTotalSize(), before);
    EXPECT_EQ(w.view->GetTotalSize(), w.doc->GetScrollExtent());
}

TEST_F(PageSetupTest, ARulerChangeLeavesNoSelection)
{
    auto* a = new CVectorRect;
    w.doc->AddObject(a);
    a->SetPosition(Gdiplus::PointF(300, 300), 60, 40, 0);
    auto* b = new CVectorRect;
    w.doc->AddObject(b);
    b->SetPosition(Gdiplus::PointF(500, 300), 60, 40, 0);
    // A change elsewhere keeps the selection.
    w.view->Select(a, FALSE);
    // The counter-example: a new grid style goes through the same OK and leaves the selection
    // alone, so the loss below is due to the ruler.
    Run([&](CPageSetupDlg& d) {
        d.m_gridStyleList.ChooseItem(1);
        d.ClickButton(IDOK);
    });
    EXPECT_TRUE(w.view->IsSelected(a));
    for (const PageUser& change : {PageUser([](CPageSetupDlg& d) { d.m_rulerUnitList.ChooseItem(1); }),
                                   PageUser([](CPageSetupDlg& d) { d.ClickButton(CPageSetupDlg::kShowRulerCheck); })}) {
        // Selected anew each time, because the change before has emptied the selection.
        w.view->Select(a, FALSE);
        Run([&](CPageSetupDlg& d) {
            change(d);
            d.ClickButton(IDOK);
        });
        EXPECT_TRUE(w.view->Selection.IsEmpty());
        // Only the selection goes: both shapes stay in the document and the first keeps its place.
        EXPECT_EQ(w.doc->GetShapeList().size(), 2u);
        EXPECT_FLOAT_EQ(a->CenterX, 300.0f);
    }
    // The second run changed only the ruler's visibility, so the unit chosen in the first one has
    // to survive it.
    EXPECT_EQ(Page().RulerUnit, 1);
    EXPECT_EQ(Page().bShowRuler, FALSE);
}

TEST(PageSetupWithoutFrame, SaysSoAndLeavesTheDocumentAlone)
{
    vistrel::HeadlessBackend& backend = vistrel::HeadlessBackend::Install();
    // The tests share this backend, and the log has to start empty for the exact count of one
    // message at the end.
    backend.Reset();
    StackDoc doc;
    CKanvoView view;
    doc.AddView(&view);
    const PAGEINFO before = doc.m_PageInfo;
    EXPECT_EQ(RunPageSetup(&backend, &doc,
                           [&](CPageSetupDlg& d) {
                               // Both changes are valid in themselves, so only the absent main
                               // frame can be the reason for the refusal.
                               d.ClickButton(CPageSetupDlg::kShowGridCheck);
                               Type(d, CPageSetupDlg::kLeftMarginEdit, "10");
                               d.ClickButton(IDOK);
                               EXPECT_TRUE(d.IsModalLoopRunning());
                               // Stops the function before back() is called on an empty log.
                               ASSERT_FALSE(backend.MessageBoxLog().empty());
                               EXPECT_EQ(backend.MessageBoxLog().back().text, "Error! The Main Frame is NULL.");
                               EXPECT_TRUE(Focused(d, CPageSetupDlg::kGridSpaceEdit));
                               d.ClickButton(IDCANCEL);
                           }),
              IDCANCEL);
    EXPECT_EQ(backend.MessageBoxLog().size(), 1u);
    EXPECT_EQ(doc.m_PageInfo.bShowGrid, before.bShowGrid);
    EXPECT_EQ(doc.m_PageInfo.LeftMargin, before.LeftMargin);
    backend.Reset();
}

// The view's command, its menu entry and automation open the dialog; it records no undo step.
class PageSetupAutomation : public AutomationTest {};

TEST_F(PageSetupAutomation, TheCommandAndBothMethodsOpenTheDialog)
{
    EXPECT_TRUE(CKanvoView::HasDialogFor(CKanvoView::kPageSetupCommand));
    // Two ways lead through automation and the third sends the command to the frame as a menu
    // would.
    const std::function<void()> openers[] = {
        [&] { EXPECT_EQ(CallError("PageSetupDlg"), ""); },
        [&] { EXPECT_EQ(CallError("ShowDialog", {L(4)}), ""); },
        [&] { Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(CKanvoView::kPageSetupCommand, 0), 0); },
    };
    // Goes 1, 2, 3 over the openers. Each one picks a style that the one before did not leave
    // behind, so a match proves that its own dialog wrote the page.
    int style = 0;
    for (const auto& open : openers) {
        SCOPED_TRACE(style);
        ++style;
        int shown = 0;
        backend->onDialog = [&](CDialog& d) {
            auto* setup = dynamic_cast<CPageSetupDlg*>(&d);
            ASSERT_NE(setup, nullptr);
            ++shown;
            setup->m_gridStyleList.ChooseItem(style);
            d.ClickButton(IDOK);
        };
        // Taken just before opening, so the comparison covers this one dialog only.
        const size_t steps = Doc()->GetUndoStack().GetUndoList().size();
        open();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(Doc()->m_PageInfo.GridStyle, style);
        EXPECT_EQ(Doc()->GetUndoStack().GetUndoList().size(), steps);
    }
    // The hook refers to `shown`, which is gone once the loop ends, so it must not stay set.
    backend->onDialog = nullptr;
}
