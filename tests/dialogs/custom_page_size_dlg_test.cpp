// The Custom Page Size dialog on its own and as Page Setup's paper list opens it: the limits of
// width and height per unit, the unit switch, and the page size and paper entry that follow.

#include "dialogs/custom_page_size_dlg.h"
#include "dialogs/page_setup_dlg.h"
#include "editor/editor_window.h"
#include "support/dialog_input.h"

#include <string>

using dialog_input::Entry;
using dialog_input::Type;

// Each case runs a fresh dialog inside DoModal: the handler picks the unit, types both texts and
// clicks OK. An accepted size must close the dialog with no message. A refused one must leave it
// open with one message and the focus on the offending field.
TEST(CustomPageSize, WidthAndHeightWithinTheUnitsLimit)
{
    vistrel::HeadlessBackend& backend = vistrel::HeadlessBackend::Install();
    struct Case {
        int unit;
        const char* width;
        const char* height;
        bool passes;
        int refusedField; // focused after the message
        const char* message;
    };
    constexpr int W = CCustomPageSizeDlg::kWidthEdit;
    constexpr int H = CCustomPageSizeDlg::kHeightEdit;
    const char* mmRange = "The digit must be a value between 0 to 8000.";
    const char* inRange = "The digit must be a value between 0 to 315.";
    // The upper limits are inclusive: 8000 mm passes and 8001 does not, 315 in passes and 316 does
    // not. The sides differ at the bottom: a width of 0 or less is refused, while such a height
    // passes.
    const Case cases[] = {
        {0, "210", "297", true, 0, nullptr},
        {0, "8000", "8000", true, 0, nullptr},
        {0, "8001", "297", false, W, mmRange},
        {0, "0", "297", false, W, mmRange},
        {0, "-3", "297", false, W, mmRange},
        {0, "abc", "297", false, W, mmRange},
        {0, "210", "8001", false, H, mmRange},
        {0, "210", "1000000", false, H, mmRange},
        {1, "315", "315", true, 0, nullptr},
        {1, "316", "11", false, W, inRange},
        {1, "8.5", "316", false, H, inRange},
        // Texts that read as infinite or not a number are out of range, however signed.
        {0, "inf", "297", false, W, mmRange},
        {0, "210", "INF", false, H, mmRange},
        {0, "210", "nan", false, H, mmRange},
        {0, "210", "-infinity", false, H, mmRange},
        {0, "210", "1e999", false, H, mmRange},
        // A height of 0 or below, or none at all, passes (the caller ignores it).
        {0, "210", "0", true, 0, nullptr},
        {0, "210", "-5", true, 0, nullptr},
        {1, "10", "", true, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unit << " " << c.width << " x " << c.height);
        // The checks below expect exactly one message or none, so every case must start with an
        // empty message log.
        backend.Reset();
        backend.onDialog = [&](CDialog& d) {
            // The unit is chosen before OK because it decides which limit applies: 316 is refused
            // in inches but lies well within the 8000 allowed in millimetres.
            dynamic_cast<CComboBox*>(d.GetDlgItem(CCustomPageSizeDlg::kUnitList))->ChooseItem(c.unit);
            Type(d, W, c.width);
            Type(d, H, c.height);
            d.ClickButton(IDOK);
            // OK validates before ClickButton returns, so the state of the loop already tells
            // whether the size was accepted.
            EXPECT_EQ(d.IsModalLoopRunning(), !c.passes);
            if (!c.passes) {
                ASSERT_EQ(backend.MessageBoxLog().size(), 1u);
                EXPECT_EQ(backend.MessageBoxLog()[0].text, c.message);
                EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(c.refusedField));
                // After a refusal the loop is still running. Cancel ends it and gives DoModal the
                // IDCANCEL expected below.
                d.ClickButton(IDCANCEL);
            }
        };
        CCustomPageSizeDlg dlg;
        EXPECT_EQ(dlg.DoModal(), c.passes ? IDOK : IDCANCEL);
        if (c.passes) {
            EXPECT_TRUE(backend.MessageBoxLog().empty());
            // The members hold the texts as typed, not parsed numbers, so a height of "-5" or an
            // empty one reaches the caller unchanged.
            EXPECT_EQ(dlg.m_unit, c.unit);
            EXPECT_EQ(dlg.m_widthText, c.width);
            EXPECT_EQ(dlg.m_heightText, c.height);
        }
    }
    backend.Reset();
}

// Switching the unit converts nothing: 210 x 297 mm becomes 210 x 297 in. Switching back shows
// that the labels follow the selection in both directions.
TEST(CustomPageSize, TheUnitSwitchChangesTheLabelsAndKeepsTheNumbers)
{
    vistrel::HeadlessBackend& backend = vistrel::HeadlessBackend::Install();
    backend.Reset();
    backend.onDialog = [&](CDialog& d) {
        // Reads the control anew on each call, so the same lambda serves before and after a
        // switch.
        auto text = [&](int id) { return d.GetDlgItem(id)->GetWindowText(); };
        EXPECT_EQ(text(CCustomPageSizeDlg::kWidthEdit), "210");
        EXPECT_EQ(text(CCustomPageSizeDlg::kHeightEdit), "297");
        EXPECT_EQ(text(CCustomPageSizeDlg::kWidthUnitLabel), "mm");
        auto* unit = dynamic_cast<CComboBox*>(d.GetDlgItem(CCustomPageSizeDlg::kUnitList));
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->GetCurSel(), 0);
        EXPECT_EQ(Entry(*unit, 1), "Inch");
        unit->ChooseItem(1);
        EXPECT_EQ(text(CCustomPageSizeDlg::kWidthUnitLabel), "in");
        EXPECT_EQ(text(CCustomPageSizeDlg::kHeightUnitLabel), "in");
        EXPECT_EQ(text(CCustomPageSizeDlg::kWidthEdit), "210");
        EXPECT_EQ(text(CCustomPageSizeDlg::kHeightEdit), "297");
        unit->ChooseItem(0);
        EXPECT_EQ(text(CCustomPageSizeDlg::kHeightUnitLabel), "mm");
        d.ClickButton(IDCANCEL);
    };
    CCustomPageSizeDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    backend.Reset();
}

// Two dialogs go through one handler. Choosing the custom entry in Page Setup opens the size
// dialog, which calls the handler again while the outer call is still inside ChooseItem.
TEST(CustomPageSize, PageSetupTakesTheSizeAsItsPaper)
{
    struct Case {
        int unit;
        const char* width;
        const char* height;
        float pageWidth, pageHeight;
        const char* entry;
    };
    // Page sizes are in drawing units, 3.78 to the millimetre and 96 to the inch: 210 mm gives
    // 793.8 and 297 mm gives 1122.66, while 8.5 in gives 816 and 210 in gives 20160. A null width
    // leaves the dialog's initial 210 x 297 in place.
    const Case cases[] = {
        {0, nullptr, nullptr, 793.8f, 1122.66f, "Custom Size: 210.000mm x 297.000mm"},
        {1, "8.5", "11", 816.0f, 1056.0f, "Custom Size: 8.500in x 11.000in"},
        // The unit switched, the numbers kept: they now mean inches.
        {1, nullptr, nullptr, 20160.0f, 28512.0f, "Custom Size: 210.000in x 297.000in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EditorWindow w;
        // A reference into the document, whose address the dialog receives, so the checks after
        // DoModal read the document's own page.
        PAGEINFO& page = w.doc->m_PageInfo;
        w.backend->onDialog = [&](CDialog& d) {
            // Tells the inner call from the outer one. Without the return at its end, the
            // reference cast below would throw std::bad_cast for the size dialog.
            if (dynamic_cast<CCustomPageSizeDlg*>(&d)) {
                dynamic_cast<CComboBox*>(d.GetDlgItem(CCustomPageSizeDlg::kUnitList))->ChooseItem(c.unit);
                if (c.width) {
                    Type(d, CCustomPageSizeDlg::kWidthEdit, c.width);
                    Type(d, CCustomPageSizeDlg::kHeightEdit, c.height);
                }
                d.ClickButton(IDOK);
                return;
            }
            auto& setup = dynamic_cast<CPageSetupDlg&>(d);
            // Returns only once the size dialog has closed, so the list can be checked straight
            // away.
            setup.m_paperList.ChooseItem(CPageSetupDlg::kCustomSizeEntry);
            // An accepted size adds one entry after the 32 present otherwise, at index 32, and
            // selects it.
            ASSERT_EQ(setup.m_paperList.GetCount(), 33);
            EXPECT_EQ(setup.m_paperList.GetCurSel(), 32);
            EXPECT_EQ(Entry(setup.m_paperList, 32), c.entry);
            // The entry's data points at the page held inside the dialog itself, so it is valid
            // only as long as that dialog lives.
            EXPECT_EQ(setup.m_paperList.GetItemDataPtr(32), &setup.m_page);
            d.ClickButton(IDOK);
        };
        CPageSetupDlg dlg(&page, w.doc);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        // An index of -1 marks a page with its own size instead of a listed paper.
        EXPECT_EQ(page.PaperIndex, -1);
        EXPECT_FLOAT_EQ(page.PageWidth, c.pageWidth);
        EXPECT_FLOAT_EQ(page.PageHeight, c.pageHeight);
        // The view's scroll size has to follow the new page size once Page Setup closes.
        EXPECT_EQ(w.view->GetTotalSize(), w.doc->GetScrollExtent());
    }
}

// The size dialog accepts such a height, but Page Setup then adds no entry and keeps the page's
// width. Both heights run on the same window, the second starting from what the first left.
TEST(CustomPageSize, AHeightOfZeroPassesAndPageSetupIgnoresIt)
{
    EditorWindow w;
    PAGEINFO& page = w.doc->m_PageInfo;
    const float width = page.PageWidth;
    for (const char* height : {"0", "-20"}) {
        SCOPED_TRACE(height);
        // Shows that the size dialog really opened and accepted the height. Without it, a dialog
        // that never appeared would also leave the list and the width unchanged.
        bool sizeDialogPassed = false;
        w.backend->onDialog = [&](CDialog& d) {
            if (dynamic_cast<CCustomPageSizeDlg*>(&d)) {
                // Only the height is typed, so the width keeps its valid initial text and cannot
                // be the cause of a refusal.
                Type(d, CCustomPageSizeDlg::kHeightEdit, height);
                d.ClickButton(IDOK);
                sizeDialogPassed = !d.IsModalLoopRunning();
                return;
            }
            auto& setup = dynamic_cast<CPageSetupDlg&>(d);
            setup.m_paperList.ChooseItem(CPageSetupDlg::kCustomSizeEntry);
            // Still 32 entries, with the selection left on the entry that opened the size dialog.
            EXPECT_EQ(setup.m_paperList.GetCount(), 32);
            EXPECT_EQ(setup.m_paperList.GetCurSel(), CPageSetupDlg::kCustomSizeEntry);
            d.ClickButton(IDOK);
        };
        CPageSetupDlg dlg(&page, w.doc);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(sizeDialogPassed);
        EXPECT_EQ(page.PaperIndex, 12);
        EXPECT_FLOAT_EQ(page.PageWidth, width);
    }
}

TEST(CustomPageSize, APageOfItsOwnSizeOpensWithItsEntry)
{
    EditorWindow w;
    PAGEINFO& page = w.doc->m_PageInfo;
    // The page gets its own size before the dialog is built, so the extra entry comes from the
    // page and not from the size dialog.
    page.PaperIndex = -1;
    page.PageWidth = 793.8f;
    page.PageHeight = 1122.66f;
    w.backend->onDialog = [&](CDialog& d) {
        auto& setup = dynamic_cast<CPageSetupDlg&>(d);
        ASSERT_EQ(setup.m_paperList.GetCount(), 33);
        EXPECT_EQ(setup.m_paperList.GetCurSel(), 32);
        // 793.8 / 3.78 is 210 and 1122.66 / 3.78 is 297. An entry made from the page shows them
        // without the three decimals that a size just entered gets.
        EXPECT_EQ(Entry(setup.m_paperList, 32), "Custom Size: 210mm x 297mm");
        // Choosing a listed paper and then the page's own entry again keeps the page's size.
        setup.m_paperList.ChooseItem(0);
        setup.m_paperList.ChooseItem(32);
        d.ClickButton(IDOK);
    };
    CPageSetupDlg dlg(&page, w.doc);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(page.PaperIndex, -1);
    EXPECT_FLOAT_EQ(page.PageWidth, 793.8f);
    EXPECT_FLOAT_EQ(page.PageHeight, 1122.66f);
}
