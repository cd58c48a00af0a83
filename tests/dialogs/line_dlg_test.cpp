// The Line dialog and the Line Width dialog driven through their controls: what the lists, the
// slider and the percentage show for a record, what choosing, sliding and typing write into it, the
// Apply rule with Apply then Cancel, the preview's line, and the dialog reached through the view's
// command and through automation.

#include "dialogs/format_dialog.h"
#include "dialogs/line_dlg.h"
#include "dialogs/line_width_dlg.h"

#include "editor/command_enable_probe.h"
#include "editor/view_input_fixture.h"

#include "platform/win/dialog.h"
#include "shapes/pack_obj.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// The view's command for the Line dialog, sent through Command and looked up in the menu state.
constexpr UINT kLineCommand = 32786;

// Works for the lists whose entries are items with a Label, read through GetCount and ItemAt. An
// entry without an item becomes "?", so the result keeps one string for each entry and positions
// still match.
template <class Combo> std::vector<std::string> Labels(const Combo& combo)
{
    std::vector<std::string> out;
    for (int i = 0; i < combo.GetCount(); ++i)
        out.push_back(combo.ItemAt(i) ? combo.ItemAt(i)->Label.str() : std::string("?"));
    return out;
}

// The counterpart of Labels for plain combo boxes, whose entries are strings.
std::vector<std::string> Texts(const CComboBox& combo)
{
    std::vector<std::string> out;
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString s;
        combo.GetLBText(i, s);
        out.push_back(s.str());
    }
    return out;
}

// Both ends are included and numbers below ten get a leading zero: Numbered(0, 7) gives the eight
// labels "00" to "07".
std::vector<std::string> Numbered(int from, int to)
{
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i)
        out.push_back((i < 10 ? "0" : "") + std::to_string(i));
    return out;
}

} // namespace

// Fixture for dialogs opened directly through Run or by the view through Hook. The backend calls
// the hook for each dialog that opens, so a Line Width dialog opened from within the Line dialog
// passes through the same hook, nested in the first call.
class LineDialogTest : public ViewInputTest {
protected:
    // Runs the Line dialog on a copy of record; `user` acts inside it, `widthUser` inside the Line
    // Width dialog it opens (left unanswered, that one is cancelled).
    INT_PTR Run(const LINEINFO& record, std::function<void(CLineDlg&)> user)
    {
        // The hook has to be in place before DoModal, which returns only when the dialog has
        // ended.
        Hook(std::move(user));
        CLineDlg dialog(&record, View(), nullptr);
        return dialog.DoModal();
    }
    // Used alone when the view's command or automation opens the dialog. The function is copied
    // into the hook, but what it captures by reference must live until the dialog has closed.
    void Hook(std::function<void(CLineDlg&)> user)
    {
        // The type of the dialog decides who answers it. widthUser is read when the Line Width
        // dialog opens, so a test may set it before or after Hook.
        backend->onDialog = [this, user](CDialog& d) {
            if (auto* line = dynamic_cast<CLineDlg*>(&d))
                user(*line);
            else if (auto* width = dynamic_cast<CLineWidthDlg*>(&d); width && widthUser)
                widthUser(*width);
        };
    }
    static bool ApplyEnabled(CLineDlg& d) { return d.GetDlgItem(CLineDlg::kApplyButton)->IsWindowEnabled(); }

    // While this is empty the Line Width dialog gets no answer. Once set, it stays in force for
    // later cases until it is replaced.
    std::function<void(CLineWidthDlg&)> widthUser;
};

TEST_F(LineDialogTest, WidthListStartsWithTheRecordsOwnWidthWhenItIsNotOneToSix)
{
    struct Case {
        float width;
        std::vector<std::string> labels;
        int selected;
    };
    // Eight labels: the record's own width as "00", the widths 1 to 6, and "07" for the entry that
    // asks for more.
    std::vector<std::string> withOwn = Numbered(0, 7);
    // A width of 3 is already in the list, at position 2 as "03", so no entry is added. A width of
    // 7 is not one of 1 to 6 and gets its own entry at the front, although the last entry carries
    // width 7 as well.
    for (const Case& c : std::vector<Case>{{2.5f, withOwn, 0}, {3.0f, Numbered(1, 7), 2}, {7.0f, withOwn, 0}}) {
        SCOPED_TRACE(c.width);
        LINEINFO record;
        record.Width = c.width;
        Run(record, [&](CLineDlg& d) {
            EXPECT_EQ(Labels(d.m_widthList), c.labels);
            EXPECT_EQ(d.m_widthList.GetCurSel(), c.selected);
            const WeightComboItem* chosen = d.m_widthList.SelectedItem();
            // A failed ASSERT leaves only this lambda. The test around it goes on after the
            // dialog.
            ASSERT_NE(chosen, nullptr);
            EXPECT_EQ(chosen->Width, c.width);
            // The last entry is "More Line Weights...": index 7, width 7.
            const WeightComboItem* more = d.m_widthList.ItemAt(d.m_widthList.GetCount() - 1);
            EXPECT_EQ(more->Index, 7);
            EXPECT_EQ(more->Width, 7.0f);
            // Eight labels mean that the record's own width stands in front, and that entry has
            // index 0.
            if (c.labels.size() == 8) {
                EXPECT_EQ(d.m_widthList.ItemAt(0)->Index, 0);
            }
        });
    }
}

TEST_F(LineDialogTest, AnEntryOfWidthSevenAsksForAWidthAndAppendsIt)
{
    // The selected shape is where OK writes the record, which the last check of each case reads.
    View()->Select(a, FALSE);
    struct Case {
        float width;       // the record's
        int chosen;        // the entry of width 7 chosen
        const char* typed; // into the Line Width dialog; null: Cancel
        const char* label; // of the entry appended; null: none
        int index;
        float result; // the width after OK
    };
    // The new entry's label and index are the old count plus one. For width 3 the list has seven
    // entries, so the new one is "08" with index 8; for 2.5 and 7.0 the own entry makes it eight,
    // which gives "09" and 9.
    for (const Case& c : std::vector<Case>{
             {3.0f, 6, "12.5", "08", 8, 12.5f},
             {2.5f, 7, "12.5", "09", 9, 12.5f},
             {7.0f, 0, "0.5", "09", 9, 0.5f}, // the record's own 7.0 asks too
             {3.0f, 6, nullptr, nullptr, 0, 3.0f},
         }) {
        SCOPED_TRACE(c.width);
        // None of the expected results is 1, so the check after OK can pass only if the dialog
        // wrote to the shape.
        a->LineInfo.Width = 1.0f;
        // This start value tells a Line Width dialog that never opened from one that opened with
        // some other text.
        std::string shown = "unset";
        widthUser = [&](CLineWidthDlg& w) {
            shown = w.GetDlgItem(CLineWidthDlg::kWidthEdit)->GetWindowText();
            if (!c.typed)
                return w.ClickButton(IDCANCEL);
            w.GetDlgItem(CLineWidthDlg::kWidthEdit)->SetWindowText(c.typed);
            w.ClickButton(IDOK);
        };
        LINEINFO record;
        record.Width = c.width;
        const INT_PTR result = Run(record, [&](CLineDlg& d) {
            // The count is taken first because ChooseItem opens the Line Width dialog and returns
            // only once that has been answered.
            const int before = d.m_widthList.GetCount();
            d.m_widthList.ChooseItem(c.chosen);
            if (!c.label) {
                EXPECT_EQ(d.m_widthList.GetCount(), before);
                // After Cancel the list keeps the entry that was picked, although the record keeps
                // its old width, so selection and record differ here.
                EXPECT_EQ(d.m_widthList.GetCurSel(), c.chosen);
            } else {
                ASSERT_EQ(d.m_widthList.GetCount(), before + 1);
                EXPECT_EQ(d.m_widthList.GetCurSel(), before);
                const WeightComboItem* added = d.m_widthList.SelectedItem();
                ASSERT_NE(added, nullptr);
                EXPECT_EQ(added->Label, c.label);
                EXPECT_EQ(added->Index, c.index);
                EXPECT_EQ(added->Width, c.result);
            }
            // The record follows the choice at once, before OK is pressed.
            EXPECT_EQ(d.Record().Width, c.result);
            d.ClickButton(CLineDlg::kOkButton);
        });
        EXPECT_EQ(result, IDOK);
        // The Line Width dialog opens showing 0, not the current width.
        EXPECT_EQ(shown, "0");
        EXPECT_EQ(a->LineInfo.Width, c.result);
    }
}

TEST_F(LineDialogTest, LineWidthDialogTakesZeroToAHundred)
{
    struct Case {
        const char* typed;
        const char* message; // null: accepted
        float width;
    };
    // Both limits are accepted, and spaces around the number are ignored. The text "nan" counts as
    // no number at all, so it gets the first message and not the one about the range.
    for (const Case& c : std::vector<Case>{
             {"abc", "Please enter a number.", 0.0f},
             {"100.01", "Please enter a number between 0 and 100.", 0.0f},
             {"-1", "Please enter a number between 0 and 100.", 0.0f},
             {"nan", "Please enter a number.", 0.0f},
             {"0", nullptr, 0.0f},
             {"100", nullptr, 100.0f},
             {" 12.5 ", nullptr, 12.5f},
         }) {
        SCOPED_TRACE(c.typed);
        // The message log is emptied for each row, since a refused entry must add exactly one
        // message box.
        backend->Reset();
        CLineWidthDlg dialog;
        backend->onDialog = [&](CDialog& d) {
            CWnd* edit = d.GetDlgItem(CLineWidthDlg::kWidthEdit);
            EXPECT_EQ(edit->GetWindowText(), "0");
            EXPECT_EQ(Texts(dialog.m_unitList), std::vector<std::string>{"Pixel"});
            EXPECT_EQ(dialog.m_unitList.GetCurSel(), 0);
            edit->SetWindowText(c.typed);
            d.ClickButton(IDOK);
            if (c.message) {
                // Refused: the standard message, the dialog still open with the field focused.
                ASSERT_EQ(backend->MessageBoxLog().size(), 1u);
                EXPECT_EQ(backend->MessageBoxLog()[0].text, c.message);
                EXPECT_TRUE(d.IsModalLoopRunning());
                EXPECT_EQ(CWnd::GetFocus(), edit);
                // The refused dialog is still running, so it is cancelled here, and that is the
                // result DoModal is expected to give.
                d.ClickButton(IDCANCEL);
            }
        };
        EXPECT_EQ(dialog.DoModal(), c.message ? IDCANCEL : IDOK);
        if (!c.message) {
            EXPECT_TRUE(backend->MessageBoxLog().empty());
            // The accepted width is read from the dialog object after its window has closed.
            EXPECT_EQ(dialog.m_width, c.width);
        }
    }
}

TEST_F(LineDialogTest, TransparencyShowsOnTheSliderAndAsAPercentage)
{
    // Selected for the last part of the test, where OK writes the slider's value into this shape.
    View()->Select(a, FALSE);
    struct Case {
        BYTE alpha;
        int position;
        const char* percent;
    };
    // The position is 255 minus Alpha, and the percentage is cut off, not rounded. Alpha 128 gives
    // position 127, and 127 * 100 / 255 is 49.8, shown as "49".
    for (const Case& c : std::vector<Case>{{255, 0, "0"}, {0, 255, "100"}, {128, 127, "49"}}) {
        SCOPED_TRACE(int(c.alpha));
        LINEINFO record;
        record.Alpha = c.alpha;
        Run(record, [&](CLineDlg& d) {
            // Neither start value is a valid limit, so the checks fail if GetRange leaves them
            // untouched.
            int lo = -1, hi = -1;
            d.m_slider.GetRange(lo, hi);
            EXPECT_EQ(lo, 0);
            EXPECT_EQ(hi, 255);
            EXPECT_EQ(d.m_slider.GetPos(), c.position);
            EXPECT_EQ(d.m_transparency, c.position);
            EXPECT_EQ(d.m_percent.GetWindowText(), c.percent);
        });
    }
    // A page to the right from 0 is a fifth of the range, 51: Alpha 204, 20 percent.
    LINEINFO record;
    record.Color = 0xFF112233;
    Run(record, [&](CLineDlg& d) {
        // Apply stays disabled until something in the dialog has changed.
        EXPECT_FALSE(ApplyEnabled(d));
        d.m_slider.SendMessage(WM_KEYDOWN, VK_NEXT, 0);
        ASSERT_EQ(d.m_slider.GetPos(), 51);
        EXPECT_EQ(d.Record().Alpha, 204);
        EXPECT_EQ(d.m_transparency, 51);
        EXPECT_EQ(d.m_percent.GetWindowText(), "20");
        EXPECT_TRUE(ApplyEnabled(d));
        d.ClickButton(CLineDlg::kOkButton);
    });
    // OK also puts Alpha into the top byte of the colour: 204 is 0xCC, so 0xFF112233 becomes
    // 0xCC112233.
    EXPECT_EQ(a->LineInfo.Alpha, 204);
    EXPECT_EQ(a->LineInfo.Color, 0xCC112233u);
}

TEST_F(LineDialogTest, ColourListShowsTheRecordsColourOrAppendsIt)
{
    struct Case {
        DWORD colour;
        int count;
        int selected;
        const char* label;
        int index;
    };
    // The list holds 24 swatches and, at position 24, the entry for more colours. A colour found
    // among the swatches is selected there; another is appended after that entry, at position 25.
    // The marker's colour is appended too, so it does not select the entry for more colours that
    // carries the same value.
    for (const Case& c : std::vector<Case>{
             {0xFF00FF00, 25, 3, "04", 3},   // pure green
             {0x4000FF00, 25, 3, "04", 3},   // the colour's alpha byte is ignored
             {0xFFFFFFFF, 25, 1, "02", 1},   // white
             {0xFF1A1A1A, 25, 23, "24", 23}, // the last grey
             {0xFF123456, 26, 25, "26", 25}, // outside the list
             {0xFFFFFEFD, 26, 25, "26", 25}, // the marker's colour is a plain swatch
         }) {
        SCOPED_TRACE(c.colour);
        LINEINFO record;
        record.Color = c.colour;
        Run(record, [&](CLineDlg& d) {
            ASSERT_EQ(d.m_colorList.GetCount(), c.count);
            // A label is the position plus one, while Index is the position itself: the appended
            // entry has the label "26" and index 25.
            std::vector<std::string> labels = Numbered(1, c.count);
            EXPECT_EQ(Labels(d.m_colorList), labels);
            EXPECT_EQ(d.m_colorList.GetCurSel(), c.selected);
            const ColorComboItem* chosen = d.m_colorList.SelectedItem();
            ASSERT_NE(chosen, nullptr);
            EXPECT_EQ(chosen->Label, c.label);
            EXPECT_EQ(chosen->Index, c.index);
            // The entry holds a COLORREF, which has no alpha and has red in the lowest byte:
            // 0xFF123456 is compared as 0x563412.
            EXPECT_EQ(chosen->Colour, vistrel::ColorRefFromArgb(c.colour));
            // The greys and the entry that opens the colour dialog.
            EXPECT_EQ(d.m_colorList.ItemAt(14)->Colour, COLORREF(0xE6E6E6));
            EXPECT_EQ(d.m_colorList.ItemAt(14)->Index, 14);
            EXPECT_EQ(d.m_colorList.ItemAt(19)->Colour, COLORREF(0x808080));
            const ColorComboItem* more = d.m_colorList.ItemAt(24);
            // The entry for more colours breaks the rule that Index is the position. It has -1 and
            // is known by the marker colour.
            EXPECT_EQ(more->Index, -1);
            EXPECT_EQ(more->Colour, vistrel::kMoreColorsMarker);
        });
    }
}

TEST_F(LineDialogTest, ChoosingColoursKeepsTheTransparency)
{
    View()->Select(a, FALSE);
    LINEINFO record;
    record.Alpha = 128;
    // The top byte 0x80 and Alpha 128 are the same transparency, held in both fields.
    record.Color = 0x80000000;
    std::vector<COLORREF> initial;
    // Zero means that the colour dialog is cancelled, so black cannot be used as an answer here.
    COLORREF answer = 0;
    backend->onColorDialog = [&](vistrel::ColorDialogRequest& r) {
        // The colour that the request starts with is kept, to be checked after the dialog has
        // closed.
        initial.push_back(r.color);
        if (!answer)
            return false;
        r.color = answer;
        return true;
    };
    Run(record, [&](CLineDlg& d) {
        // The white swatch.
        d.m_colorList.ChooseItem(1);
        // While the dialog is open a chosen colour is held opaque. The transparency is kept apart
        // in Alpha and is joined to the colour on OK.
        EXPECT_EQ(d.Record().Color, 0xFFFFFFFFu);
        EXPECT_EQ(d.Record().Alpha, 128);
        // "More Line Colors..." cancelled: nothing changes, the entry stays chosen.
        d.m_colorList.ChooseItem(24);
        EXPECT_EQ(d.Record().Color, 0xFFFFFFFFu);
        EXPECT_EQ(d.m_colorList.GetCount(), 25);
        EXPECT_EQ(d.m_colorList.GetCurSel(), 24);
        // Then answered: the colour appended as "26" and chosen.
        answer = 0x336699;
        // The entry is already the current one, and choosing it again must still open the colour
        // dialog.
        d.m_colorList.ChooseItem(24);
        // The answer is a COLORREF: 0x336699 has red 0x99, green 0x66 and blue 0x33, which is
        // 0xFF996633 as ARGB.
        EXPECT_EQ(d.Record().Color, 0xFF996633u);
        ASSERT_EQ(d.m_colorList.GetCount(), 26);
        EXPECT_EQ(d.m_colorList.GetCurSel(), 25);
        EXPECT_EQ(d.m_colorList.SelectedItem()->Label, "26");
        EXPECT_EQ(d.m_colorList.SelectedItem()->Colour, COLORREF(0x336699));
        EXPECT_EQ(d.Record().Alpha, 128);
        d.ClickButton(CLineDlg::kOkButton);
    });
    // The colour dialog starts at the entry's own colour, the marker.
    EXPECT_EQ(initial, (std::vector<COLORREF>{vistrel::kMoreColorsMarker, vistrel::kMoreColorsMarker}));
    EXPECT_EQ(a->LineInfo.Alpha, 128);
    // OK has replaced the opaque top byte by Alpha, and 128 is 0x80.
    EXPECT_EQ(a->LineInfo.Color, 0x80996633u);
}

TEST_F(LineDialogTest, StyleCapAndLineEndsShowTheRecordAndWriteTheChosenPositions)
{
    View()->Select(a, FALSE);
    // This and selections below list the six values in the same order, so both can be compared
    // with the rows of the table.
    auto fields = [](const LINEINFO& l) {
        return std::vector<int>{l.Style, l.Cap, l.StartStyle, l.EndStyle, l.StartSize, l.EndSize};
    };
    auto selections = [](CLineDlg& d) {
        return std::vector<int>{d.m_styleList.GetCurSel(), d.m_capList.GetCurSel(),       d.m_beginList.GetCurSel(),
                                d.m_endList.GetCurSel(),   d.m_beginSizeList.GetCurSel(), d.m_endSizeList.GetCurSel()};
    };
    struct Case {
        std::vector<int> record; // Style, Cap, StartStyle, EndStyle, StartSize, EndSize
        std::vector<int> shown;
    };
    // In the last row each value lies beyond the end of its list: the styles stop at 23, the caps
    // at 2, the line ends at 46 and the sizes at 5. OK must not replace such a value with the
    // missing selection, -1.
    for (const Case& c : std::vector<Case>{
             {{3, 1, 5, 46, 0, 5}, {3, 1, 5, 46, 0, 5}},
             {{0, 2, 0, 0, 2, 2}, {0, 2, 0, 0, 2, 2}},
             // Values no list holds leave it without a selection and stay in the record.
             {{24, 3, 47, 99, 6, 6}, {-1, -1, -1, -1, -1, -1}},
         }) {
        SCOPED_TRACE(c.record[0]);
        LINEINFO record;
        record.Style = c.record[0];
        record.Cap = c.record[1];
        record.StartStyle = c.record[2];
        record.EndStyle = c.record[3];
        record.StartSize = c.record[4];
        record.EndSize = c.record[5];
        Run(record, [&](CLineDlg& d) {
            EXPECT_EQ(selections(d), c.shown);
            d.ClickButton(CLineDlg::kOkButton);
        });
        EXPECT_EQ(fields(a->LineInfo), c.record);
    }
    // The lists and what choosing in each writes.
    Run(LINEINFO(), [&](CLineDlg& d) {
        // The lists are compared in full, which fixes their lengths too: 24 styles and 47 line
        // ends, both counted from "00".
        EXPECT_EQ(Labels(d.m_styleList), Numbered(0, 23));
        EXPECT_EQ(Labels(d.m_beginList), Numbered(0, 46));
        EXPECT_EQ(Labels(d.m_endList), Numbered(0, 46));
        EXPECT_EQ(d.m_endList.ItemAt(46)->Value, 46);
        EXPECT_EQ(Texts(d.m_capList), (std::vector<std::string>{"Round", "Square", "Extented"}));
        const std::vector<std::string> sizes{"Very Small", "Small", "Medium", "Large", "Extra Large", "Jumbo"};
        EXPECT_EQ(Texts(d.m_beginSizeList), sizes);
        EXPECT_EQ(Texts(d.m_endSizeList), sizes);
        d.m_styleList.ChooseItem(7);
        d.m_capList.ChooseItem(2);
        d.m_beginList.ChooseItem(12);
        d.m_endList.ChooseItem(3);
        d.m_beginSizeList.ChooseItem(4);
        d.m_endSizeList.ChooseItem(1);
        d.ClickButton(CLineDlg::kOkButton);
    });
    // Each field holds the position chosen in its list. The six picks are all different, so a
    // value written to the wrong field would show.
    EXPECT_EQ(fields(a->LineInfo), (std::vector<int>{7, 2, 12, 3, 4, 1}));
}

TEST_F(LineDialogTest, ApplyWritesTheSelectionOrTheDefaultsAndCancelKeepsIt)
{
    // The group holds b, so selecting the group has to carry the line through to b itself.
    CPackObj* group = GroupAlone(b);
    struct Case {
        const char* name;
        std::vector<CBaseObj*> selected;
        std::vector<CBaseObj*> receive; // the shapes whose line Apply sets
        bool defaults;                  // whether the view's default line changes
    };
    // With a selection the shapes get the line and the view's default stays as it was. With
    // nothing selected only the default changes.
    for (const Case& c : std::vector<Case>{
             {"one shape", {a}, {a}, false},
             {"nothing", {}, {}, true},
             {"a shape and a group", {a, group}, {a, b}, false},
         }) {
        SCOPED_TRACE(c.name);
        View()->DeselectAll();
        for (CBaseObj* s : c.selected)
            View()->Select(s, TRUE);
        if (c.selected.size() > 1)
            View()->BuildMultiSelection(FALSE);
        // Everything that Apply could reach is set back to 1, so a width of 5 afterwards comes
        // from this case.
        a->LineInfo.Width = b->LineInfo.Width = 1.0f;
        View()->DefaultLine.Width = 1.0f;
        const size_t steps = Steps();
        // The dialog is opened by the view's command further down, so only the hook is installed
        // here.
        Hook([&](CLineDlg& d) {
            EXPECT_FALSE(ApplyEnabled(d));
            d.m_widthList.ChooseItem(4); // "05"
            EXPECT_TRUE(ApplyEnabled(d));
            d.ClickButton(CLineDlg::kApplyButton);
            // Applying takes the changes over, so there is nothing left to apply until the next
            // change.
            EXPECT_FALSE(ApplyEnabled(d));
            for (CBaseObj* s : c.receive)
                EXPECT_EQ(s->LineInfo.Width, 5.0f);
            d.ClickButton(IDCANCEL);
        });
        Command(kLineCommand);
        // Cancel keeps what Apply wrote; the command records no step after Cancel.
        EXPECT_EQ(a->LineInfo.Width, std::count(c.receive.begin(), c.receive.end(), a) ? 5.0f : 1.0f);
        // The count tells whether the shape is among those that should receive the line. If not,
        // it must still have the width 1 set above.
        EXPECT_EQ(b->LineInfo.Width, std::count(c.receive.begin(), c.receive.end(), b) ? 5.0f : 1.0f);
        EXPECT_EQ(View()->DefaultLine.Width, c.defaults ? 5.0f : 1.0f);
        // Even though Apply changed shapes, a dialog that ends with Cancel leaves the undo list at
        // its old length.
        EXPECT_EQ(Steps(), steps);
    }
}

TEST_F(LineDialogTest, PreviewDrawsTheRecordsLineAsAStep)
{
    LINEINFO record;
    // A line six pixels wide gives the single pixels probed below some room to fall inside it.
    record.Width = 6.0f;
    record.Color = 0xFFFF0000;
    Run(record, [&](CLineDlg& d) {
        backend->PaintAll();
        CRect c;
        d.m_preview.GetClientRect(&c);
        // The probes lie 30 pixels from the sides and 20 from the top and bottom. A smaller
        // preview would bring them too close to each other and to the rise in the middle.
        ASSERT_GT(c.Width(), 80);
        ASSERT_GT(c.Height(), 60);
        const int midX = (c.left + c.right) / 2;
        // Each probe takes a new snapshot, so the same lambda serves after every later choice. The
        // mask drops the alpha byte.
        auto at = [&](int x, int y) { return backend->Snapshot(&d.m_preview).GetPixel(x, y) & 0xFFFFFFu; };
        auto check = [&](uint32_t line) {
            EXPECT_EQ(at(c.left + 30, c.bottom - 20), line);   // the lower run
            EXPECT_EQ(at(midX, (c.top + c.bottom) / 2), line); // the rise
            EXPECT_EQ(at(c.right - 30, c.top + 20), line);     // the upper run
            // White beside the step.
            EXPECT_EQ(at(c.left + 30, c.top + 20), 0xFFFFFFu);
            EXPECT_EQ(at(c.right - 30, c.bottom - 20), 0xFFFFFFu);
            // The line does not begin at the very edge: five pixels in, the preview is still
            // white.
            EXPECT_EQ(at(c.left + 5, c.bottom - 20), 0xFFFFFFu);
        };
        check(0xFF0000u);
        // The blue swatch "05": the preview follows.
        d.m_colorList.ChooseItem(4);
        check(0x0000FFu);
        // Dash style "00" draws nothing.
        d.m_styleList.ChooseItem(0);
        // The same point showed the line a moment ago, so white here means that the line is gone.
        EXPECT_EQ(at(c.left + 30, c.bottom - 20), 0xFFFFFFu);
    });
}

TEST_F(LineDialogTest, CommandAndAutomationOpenTheDialogAndRecordTheStepAfterOk)
{
    EXPECT_EQ(MenuEnabled(View(), kLineCommand), 1);
    View()->Select(a, FALSE);
    struct Case {
        const char* method;
        std::vector<VARIANT> args;
        int button;
        bool recorded;
    };
    // Both methods open the same dialog, ShowDialog by the number 5 and LineDlg without an
    // argument.
    for (const Case& c : std::vector<Case>{
             {"ShowDialog", {L(5)}, CLineDlg::kOkButton, true},
             {"ShowDialog", {L(5)}, IDCANCEL, false},
             {"LineDlg", {}, CLineDlg::kOkButton, true},
             {"LineDlg", {}, IDCANCEL, false},
         }) {
        SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.button));
        // A width that marks the shape, so that the check inside the dialog shows the record was
        // read from it.
        a->LineInfo.Width = 2.5f;
        bool opened = false;
        const size_t steps = Steps();
        Hook([&](CLineDlg& d) {
            opened = true;
            // The first selected shape's record.
            EXPECT_EQ(d.Record().Width, 2.5f);
            d.ClickButton(c.button);
        });
        EXPECT_EQ(CallError(c.method, c.args), "");
        EXPECT_TRUE(opened);
        // OK is pressed without any change in the dialog and still records one step; Cancel
        // records none.
        EXPECT_EQ(Steps(), steps + (c.recorded ? 1 : 0));
        if (c.recorded) {
            EXPECT_EQ(LastStep(), "Line Setup");
        }
    }
}

// Apply repaints where the line was and where it is now: a wider line grows the shape's repaint
// area before it is repainted, and a thinner one repaints the old, wider area too.
TEST_F(LineDialogTest, ApplyRepaintsTheOldAndTheNewExtentOfTheLine)
{
    View()->Select(a, FALSE);
    // a's frame is (250, 270)-(350, 330); a 30-pixel line reaches 15 pixels beyond it.
    const CRect wideStroke(236, 256, 364, 344);
    struct Case {
        float before;
        int chosen; // the entry chosen
        float after;
    };
    // A record of width 1 has the plain list of seven, so entry 6 asks for a width and gets 30. A
    // record of width 30 has its own entry in front, which moves the width 1 to entry 1.
    for (const Case& c : std::vector<Case>{{1.0f, 6, 30.0f}, {30.0f, 1, 1.0f}}) {
        SCOPED_TRACE(c.before);
        a->LineInfo.Width = c.before;
        // The width was set directly in the record, so the shape's bounds have to be brought in
        // line with it before the dialog works from them.
        a->UpdateBounds();
        // Only the first case comes here, since entry 1 of the second case has a width of its own.
        widthUser = [](CLineWidthDlg& w) {
            w.GetDlgItem(CLineWidthDlg::kWidthEdit)->SetWindowText("30");
            w.ClickButton(IDOK);
        };
        LINEINFO record;
        a->GetLineInfo(&record);
        Run(record, [&](CLineDlg& d) {
            d.m_widthList.ChooseItem(c.chosen);
            ASSERT_EQ(d.Record().Width, c.after);
            // This clears the view's pending update area, so what is found after the click comes
            // from Apply alone.
            View()->ValidateRect(nullptr);
            d.ClickButton(CLineDlg::kApplyButton);
            CRect dirty;
            ASSERT_TRUE(View()->GetUpdateRect(&dirty));
            CRect both;
            // The union equals dirty exactly when dirty already contains wideStroke. That
            // rectangle is one pixel smaller on each side than the frame widened by 15, which
            // leaves room for rounding, and it must be covered whether the wide line is the new
            // one or the old one.
            both.UnionRect(dirty, wideStroke);
            EXPECT_EQ(both, dirty);
        });
        // The dialog was never confirmed with OK, so the width in the shape is what Apply wrote.
        EXPECT_EQ(a->LineInfo.Width, c.after);
    }
}
