// The style combo boxes of the format dialogs: item drawing by sampled pixels, item records and
// the colour lookup with its custom colour steps.

#include "dialogs/format_dialog.h"
#include "dialogs/style_combos.h"
#include "platform/gfx/gdiplus.h"
#include "platform/win/dialog.h"
#include "platform/win/dialog_template.h"
#include "platform/win/toolbar.h"
#include "tests/platform/win/win_test_support.h"
#include "tests/support/canvas_test_support.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT IDD_COMBOS = 940;
constexpr int IDC_STYLE = 101;
constexpr int IDC_WEIGHT = 102;
constexpr int IDC_COLOUR = 103;
constexpr int IDC_BEGIN = 104;
constexpr int IDC_END = 105;
constexpr int IDC_TEXTS = 106;
constexpr DWORD kOwnerList = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL;

const DialogTemplate kCombos{IDD_COMBOS,
                             "Combos",
                             WS_POPUP | WS_CAPTION,
                             0,
                             0,
                             200,
                             140,
                             "Arial",
                             9,
                             {{"COMBOBOX", "", IDC_STYLE, kOwnerList, 5, 5, 120, 100},
                              {"COMBOBOX", "", IDC_WEIGHT, kOwnerList, 5, 25, 120, 100},
                              {"COMBOBOX", "", IDC_COLOUR, kOwnerList, 5, 45, 120, 100},
                              {"COMBOBOX", "", IDC_BEGIN, kOwnerList, 5, 65, 120, 100},
                              {"COMBOBOX", "", IDC_END, kOwnerList, 5, 85, 120, 100},
                              {"COMBOBOX", "", IDC_TEXTS, CBS_DROPDOWNLIST, 5, 105, 120, 60, 0, {"Round", "Square"}},
                              {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON, 140, 120, 50, 14}}};

class CombosDlg : public CDialog {
public:
    CombosDlg() : CDialog(IDD_COMBOS) {}
    CLineStyleCombo style;
    CLineWeightCombo weight;
    CColorCombo colour;
    CBeginArrowCombo begin;
    CEndArrowCombo end;
    COwnerDrawTextCombo texts;
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_STYLE, style);
        DDX_Control(pDX, IDC_WEIGHT, weight);
        DDX_Control(pDX, IDC_COLOUR, colour);
        DDX_Control(pDX, IDC_BEGIN, begin);
        DDX_Control(pDX, IDC_END, end);
        DDX_Control(pDX, IDC_TEXTS, texts);
    }
};

constexpr int kW = 200, kH = 18, kMid = 9;

// Draws item `index` of a box into a fresh white canvas at (0, 0, 200, 18).
template <typename Combo>
void DrawInto(canvas_test::Canvas& canvas, Combo& combo, int index, UINT state = 0, UINT action = ODA_DRAWENTIRE)
{
    DRAWITEMSTRUCT request;
    request.CtlType = ODT_COMBOBOX;
    request.CtlID = UINT(combo.GetDlgCtrlID());
    request.itemID = UINT(index);
    request.itemAction = action;
    request.itemState = state;
    request.hwndItem = combo.m_hWnd;
    request.hDC = canvas.mem.GetSafeHdc();
    request.rcItem = {0, 0, kW, kH};
    request.itemData = index >= 0 ? combo.GetItemData(index) : 0;
    combo.DrawItem(&request);
}

bool IsDark(COLORREF c)
{
    return GetRValue(c) < 96 && GetGValue(c) < 96 && GetBValue(c) < 96;
}

// Whether any pixel of row y between x0 and x1 is dark.
bool DarkInRow(const canvas_test::Canvas& canvas, int y, int x0, int x1)
{
    for (int x = x0; x <= x1; ++x)
        if (IsDark(canvas.At(x, y)))
            return true;
    return false;
}

// A text drawn as the boxes draw their content texts: black, 8 points, centred in the item.
void DrawCentredText(canvas_test::Canvas& canvas, const char* text)
{
    Gdiplus::Graphics g(canvas.mem.GetSafeHdc());
    CString face;
    AfxLoadString(51447, face);
    Gdiplus::Font font(face.str(), 8.0f);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    Gdiplus::SolidBrush black{Gdiplus::Color(Gdiplus::Color::Black)};
    g.DrawString(text, -1, &font, Gdiplus::RectF(0, 0, kW, kH), &format, &black);
}

// Whether the two canvases agree on the sample area right of the label (x from 40).
bool SameContent(const canvas_test::Canvas& a, const canvas_test::Canvas& b)
{
    for (int y = 4; y < kH - 4; ++y)
        for (int x = 40; x < kW - 6; ++x)
            if (a.At(x, y) != b.At(x, y))
                return false;
    return true;
}

class StyleCombos : public WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        vistrel::RegisterDialogTemplate(&kCombos);
    }
    void TearDown() override
    {
        vistrel::UnregisterDialogTemplate(IDD_COMBOS);
        WinTest::TearDown();
    }
    void Run(std::function<void(CombosDlg&)> hook)
    {
        CombosDlg dlg;
        backend->onDialog = [&](CDialog&) {
            hook(dlg);
            dlg.EndDialog(IDOK);
        };
        ASSERT_EQ(dlg.DoModal(), IDOK);
    }
};

TEST_F(StyleCombos, ItemsAreEighteenPixelsAndCarryTheirRecords)
{
    Run([](CombosDlg& d) {
        EXPECT_EQ(d.style.AddItem(3, "03"), 0);
        EXPECT_EQ(d.style.AddItem(0, "01"), 1); // appended, not sorted
        EXPECT_EQ(d.weight.AddItem(7, 0.0f, "07"), 0);
        EXPECT_EQ(d.colour.AddColor(0, RGB(1, 2, 3), "01"), 0);
        EXPECT_EQ(d.style.GetItemHeight(0), 18);
        EXPECT_EQ(d.colour.GetItemHeight(0), 18);
        ASSERT_NE(d.style.ItemAt(1), nullptr);
        EXPECT_EQ(d.style.ItemAt(1)->Value, 0);
        EXPECT_EQ(d.style.ItemAt(1)->Label, "01");
        EXPECT_EQ(d.weight.ItemAt(0)->Index, 7);
        EXPECT_EQ(d.colour.ItemAt(0)->Colour, RGB(1, 2, 3));
        EXPECT_EQ(d.colour.ItemAt(5), nullptr);
        EXPECT_EQ(d.colour.SelectedItem(), nullptr);
        d.style.SetCurSel(0);
        EXPECT_EQ(d.style.SelectedItem()->Value, 3);
        // Item data set from outside is not read as a record.
        d.style.SetItemData(0, 12345);
        EXPECT_EQ(d.style.ItemAt(0), nullptr);
        // The plain text lists stay text lists.
        EXPECT_EQ(d.texts.GetCount(), 2);
        CString text;
        d.texts.GetLBText(1, text);
        EXPECT_EQ(text, "Square");
    });
}

TEST_F(StyleCombos, TheCommonFrameShowsSelectionMarkAndSampleFrame)
{
    Run([](CombosDlg& d) {
        d.colour.AddColor(4, RGB(0, 0, 255), "05");
        canvas_test::Canvas plain, selected;
        DrawInto(plain, d.colour, 0);
        DrawInto(selected, d.colour, 0, ODS_SELECTED);
        // The selection mark at the left end, above the label: window colour, or the highlight
        // when selected; the label's text colour follows.
        EXPECT_EQ(plain.At(12, 1), GetSysColor(COLOR_WINDOW));
        EXPECT_EQ(selected.At(12, 1), GetSysColor(COLOR_HIGHLIGHT));
        EXPECT_EQ(selected.At(0, 1), RGB(255, 255, 255)); // left of the mark
        EXPECT_TRUE(DarkInRow(plain, kMid, 0, 20));
        // The sample frame's top edge in the middle: light grey outside, black inside when not
        // selected; black two pixels wide when selected.
        const int x = 150;
        EXPECT_EQ(plain.At(x, 1), RGB(0xDE, 0xDE, 0xDE));
        EXPECT_EQ(plain.At(x, 2), RGB(0, 0, 0));
        EXPECT_EQ(selected.At(x, 1), RGB(0, 0, 0));
        EXPECT_EQ(selected.At(x, 2), RGB(0, 0, 0));
        // The swatch's centre.
        EXPECT_EQ(plain.At(23 + (kW - 28) / 2, 3 + (kH - 6) / 2), RGB(0, 0, 255));
        // The empty face and a focus change alone draw nothing.
        canvas_test::Canvas face, focus;
        DrawInto(face, d.colour, -1);
        DrawInto(focus, d.colour, 0, ODS_FOCUS, ODA_FOCUS);
        for (int px = 0; px < kW; px += 7) {
            EXPECT_EQ(face.At(px, kMid), RGB(255, 255, 255));
            EXPECT_EQ(focus.At(px, kMid), RGB(255, 255, 255));
        }
    });
}

TEST_F(StyleCombos, LineStyleSamples)
{
    Run([](CombosDlg& d) {
        d.style.AddItem(1, "02");  // solid
        d.style.AddItem(3, "04");  // dashed
        d.style.AddItem(0, "01");  // "None"
        d.style.AddItem(24, "25"); // past the styles: frame and label only
        canvas_test::Canvas solid, dashed, none, past, noneText;
        DrawInto(solid, d.style, 0);
        DrawInto(dashed, d.style, 1);
        DrawInto(none, d.style, 2);
        DrawInto(past, d.style, 3);
        // The solid sample runs from left + 28 to right - 10 along the middle.
        for (int x = 30; x < kW - 12; x += 5)
            EXPECT_TRUE(IsDark(solid.At(x, kMid))) << x;
        // The dashed one has gaps.
        int gaps = 0, marks = 0;
        for (int x = 30; x < kW - 12; ++x)
            (IsDark(dashed.At(x, kMid)) ? marks : gaps) += 1;
        EXPECT_GT(marks, 20);
        EXPECT_GT(gaps, 20);
        // "None" shows its text and no line; 24 shows neither.
        EXPECT_FALSE(DarkInRow(none, kMid, 150, kW - 12));
        EXPECT_FALSE(DarkInRow(past, kMid, 40, kW - 12));
        DrawCentredText(noneText, "None");
        EXPECT_TRUE(SameContent(none, noneText));
    });
}

TEST_F(StyleCombos, WeightItemsDrawLinesOrTheirTexts)
{
    Run([](CombosDlg& d) {
        d.weight.AddItem(3, 4.0f, "03");
        d.weight.AddItem(0, 2.5f, "00");
        d.weight.AddItem(7, 9.0f, "07");
        d.weight.AddItem(8, 12.5f, "08");
        canvas_test::Canvas line, width, more, custom;
        DrawInto(line, d.weight, 0);
        DrawInto(width, d.weight, 1);
        DrawInto(more, d.weight, 2);
        DrawInto(custom, d.weight, 3);
        // Index 1 to 6: a black line as thick as its width.
        int thick = 0;
        for (int y = 0; y < kH; ++y)
            thick += IsDark(line.At(120, y)) ? 1 : 0;
        EXPECT_GE(thick, 4 + 2); // the line and the frame's top and bottom
        // Other indexes show the width as text, 7 the entry that asks for more.
        canvas_test::Canvas t1, t2, t3;
        DrawCentredText(t1, "2.500000Pixel");
        DrawCentredText(t2, "More Line Weights...");
        DrawCentredText(t3, "12.500000Pixel");
        EXPECT_TRUE(SameContent(width, t1));
        EXPECT_TRUE(SameContent(more, t2));
        EXPECT_TRUE(SameContent(custom, t3));
    });
}

TEST_F(StyleCombos, ArrowSamplesAndTheMoreColoursEntry)
{
    Run([](CombosDlg& d) {
        d.begin.AddItem(0, "01");
        d.begin.AddItem(1, "02");
        d.end.AddItem(1, "02");
        d.begin.AddItem(47, "48");
        canvas_test::Canvas none, beginHead, endHead, past;
        DrawInto(none, d.begin, 0);
        DrawInto(beginHead, d.begin, 1);
        DrawInto(endHead, d.end, 0);
        DrawInto(past, d.begin, 2);
        EXPECT_FALSE(DarkInRow(none, kMid, 150, kW - 20));
        EXPECT_TRUE(DarkInRow(beginHead, kMid, 40, kW - 20));
        // The heads sit at opposite ends: the two samples differ.
        EXPECT_FALSE(SameContent(beginHead, endHead));
        EXPECT_FALSE(DarkInRow(past, kMid, 40, kW - 12));

        vistrel::AddMoreColorsEntry(d.colour, vistrel::kMoreColorsMarker);
        canvas_test::Canvas more, moreText;
        DrawInto(more, d.colour, 0);
        DrawCentredText(moreText, "More Line Colors...");
        EXPECT_TRUE(SameContent(more, moreText));
        EXPECT_EQ(d.colour.ItemAt(0)->Label, "1");
    });
}

TEST_F(StyleCombos, FindColorIndexAndShowCurrentColor)
{
    Run([this](CombosDlg& d) {
        vistrel::AddPalette(d.colour);
        vistrel::AddMoreColorsEntry(d.colour, vistrel::kMoreColorsMarker);
        ASSERT_EQ(d.colour.GetCount(), 15);
        EXPECT_EQ(d.colour.ItemAt(14)->Label, "15");
        EXPECT_EQ(d.colour.ItemAt(14)->Index, -1);
        EXPECT_EQ(d.colour.ItemAt(3)->Colour, RGB(0, 255, 0));
        EXPECT_EQ(d.colour.ItemAt(13)->Label, "14");
        EXPECT_EQ(vistrel::FindColorIndex(RGB(0, 255, 0), d.colour), 3);
        EXPECT_EQ(vistrel::ShowCurrentColor(d.colour, RGB(0, 255, 0)), 3);
        EXPECT_EQ(d.colour.GetCurSel(), 3);
        // The marker is "not found" (its Index is -1): appended as a plain swatch.
        EXPECT_EQ(vistrel::FindColorIndex(vistrel::kMoreColorsMarker, d.colour), -1);
        EXPECT_EQ(vistrel::ShowCurrentColor(d.colour, vistrel::kMoreColorsMarker), 15);
        EXPECT_EQ(d.colour.ItemAt(15)->Index, 15);
        EXPECT_EQ(d.colour.ItemAt(15)->Label, "16");
        // An unknown colour: the next number, selected.
        EXPECT_EQ(vistrel::ShowCurrentColor(d.colour, RGB(10, 20, 30)), 16);
        EXPECT_EQ(d.colour.GetCurSel(), 16);
        EXPECT_EQ(d.colour.SelectedItem()->Label, "17");

        // The custom colour steps: Cancel changes nothing, OK appends and selects.
        COLORREF chosen = RGB(9, 9, 9);
        backend->onColorDialog = [](vistrel::ColorDialogRequest&) { return false; };
        EXPECT_FALSE(vistrel::ChooseCustomColor(d.colour, RGB(1, 1, 1), chosen));
        EXPECT_EQ(chosen, RGB(9, 9, 9));
        EXPECT_EQ(d.colour.GetCount(), 17);
        backend->onColorDialog = [](vistrel::ColorDialogRequest& r) {
            EXPECT_EQ(r.color, RGB(1, 1, 1));
            r.color = RGB(200, 100, 50);
            return true;
        };
        EXPECT_TRUE(vistrel::ChooseCustomColor(d.colour, RGB(1, 1, 1), chosen));
        EXPECT_EQ(chosen, RGB(200, 100, 50));
        EXPECT_EQ(d.colour.GetCurSel(), 17);
        EXPECT_EQ(d.colour.SelectedItem()->Colour, RGB(200, 100, 50));
        EXPECT_EQ(d.colour.SelectedItem()->Label, "18");
        backend->onColorDialog = nullptr;
    });
}

TEST(FormatConversions, ColoursAndTransparency)
{
    EXPECT_EQ(vistrel::ColorRefFromArgb(0x80112233), COLORREF(0x332211));
    EXPECT_EQ(vistrel::ArgbFromColorRef(0x332211), DWORD(0xFF112233));
    EXPECT_EQ(vistrel::SliderFromAlpha(255), 0);
    EXPECT_EQ(vistrel::SliderFromAlpha(0), 255);
    EXPECT_EQ(vistrel::AlphaFromSlider(51), 204);
    EXPECT_EQ(vistrel::PercentText(51), "20");
    EXPECT_EQ(vistrel::PercentText(127), "49"); // truncated, not rounded
    EXPECT_EQ(vistrel::PercentText(255), "100");
}

} // namespace
