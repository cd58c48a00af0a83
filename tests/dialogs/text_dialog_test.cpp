// The Text dialog driven through its controls from the answer hook: what the Font page shows of a
// record, the text boxes it creates and edits through Apply and OK, what it leaves alone, the
// colour list, the face list, the preview, and the automation methods that open it.

#include "dialogs/text_dialog.h"

#include "dialogs/format_dialog.h"
#include "dialogs/page_setup_dlg.h"
#include "editor/view_input_fixture.h"
#include "platform/gfx/gdiplus.h"
#include "platform/win/dc.h"
#include "shapes/text_obj.h"
#include "support/window_rect_support.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace {

constexpr UINT kTextCommand = 32790;
constexpr UINT kTextToolCommand = 32784;
constexpr UINT kPageSetupCommand = 32770;

std::vector<std::string> Entries(CComboBox& box)
{
    std::vector<std::string> out;
    for (int i = 0; i < box.GetCount(); ++i) {
        CString s;
        box.GetLBText(i, s);
        out.emplace_back(s.GetString());
    }
    return out;
}

// The preview static's picture.
vistrel::PixelBuffer Preview(CTextFontPage& page)
{
    return vistrel::BitmapPixels(page.m_preview.GetBitmap());
}

// How many pixels of a picture have this colour (0xRRGGBB), and how many are not white.
int CountColour(const vistrel::PixelBuffer& px, uint32_t rgb)
{
    int n = 0;
    for (int y = 0; y < px.Height(); ++y)
        for (int x = 0; x < px.Width(); ++x)
            n += (px.GetPixel(x, y) & 0xFFFFFFu) == rgb;
    return n;
}
int CountInk(const vistrel::PixelBuffer& px)
{
    return px.Width() * px.Height() - CountColour(px, 0xFFFFFF);
}

} // namespace

class TextDialogTest : public ViewInputTest {
protected:
    CTextObj* AddText(float cx, float cy, const char* text)
    {
        auto* t = new CTextObj;
        Doc()->AddObject(t);
        t->SetPosition(Gdiplus::PointF(cx, cy), 80, 30, 0);
        t->Text = text;
        t->TextInfo.FontName = "Liberation Sans";
        return t;
    }
    // Runs the hook on the Text dialog the next modal loop shows; false when none showed.
    void OnTextDialog(std::function<void(CTextDlg&, CTextFontPage&)> hook)
    {
        shown = false;
        backend->onDialog = [this, hook](CDialog& d) {
            auto* dlg = dynamic_cast<CTextDlg*>(&d);
            ASSERT_NE(dlg, nullptr);
            shown = true;
            hook(*dlg, dlg->FontPage());
        };
    }
    static CEdit& TextEdit(CTextFontPage& page)
    {
        return *dynamic_cast<CEdit*>(page.GetDlgItem(CTextFontPage::kTextEdit));
    }
    // The next Text dialog: `opened` looks at it as it opens, then the text is typed in Liberation
    // Sans and the dialog closed with OK.
    void OnTextDialogTyping(const char* text, std::function<void(CTextDlg&)> opened = nullptr)
    {
        OnTextDialog([text, opened](CTextDlg& dlg, CTextFontPage& page) {
            if (opened)
                opened(dlg);
            page.m_faceBox.ChooseItem(page.m_faceBox.FindStringExact(-1, "Liberation Sans"));
            TextEdit(page).TypeText(text);
            dlg.ClickButton(IDOK);
        });
    }
    // The header label of box `a`, made as a new box has it when it has none.
    CTextObj* HeaderLabel()
    {
        if (a->Labels.IsEmpty()) {
            auto* made = new CTextObj;
            made->SetSelectBits(SELECT_LABEL, TRUE);
            made->SetDocument(Doc());
            a->Labels.AddTail(made);
        }
        return dynamic_cast<CTextObj*>(a->Labels.GetHead());
    }
    static bool ApplyEnabled(CTextDlg& dlg) { return dlg.GetDlgItem(CTextDlg::kApplyButton)->IsWindowEnabled(); }
    // The size of a text in a format, as the dialog measures it on the view.
    CSize Measured(const CString& text, const char* face, int points, int style)
    {
        CClientDC dc(View());
        Gdiplus::Graphics g(dc.GetSafeHdc());
        const Gdiplus::Font font(face, float(points), style, Gdiplus::UnitPoint);
        Gdiplus::RectF box;
        g.MeasureString(text.GetString(), -1, &font, Gdiplus::PointF(0, 0), nullptr, &box);
        return CSize(int(box.Width), int(box.Height));
    }

    bool shown = false;
};

TEST_F(TextDialogTest, ThePageShowsTheRecordOfTheEditedText)
{
    CTextObj* text = AddText(400, 200, "hello");
    struct Case {
        int fontSize;
        BOOL bold, italic, underline;
        const char* strike;
        DWORD colour;
        const char* sizeShown;
        int sizeValue;
        int styleEntry;
        int colourPosition; // selected in the colour list
        int colourCount;    // entries of the list
    };
    const Case cases[] = {
        // Sizes above 72 are twentieths of a point.
        {240, FALSE, FALSE, FALSE, "0", 0xFF000000, "12", 12, 0, 0, 15},
        {72, FALSE, TRUE, TRUE, "1", 0xFFFF0000, "72", 72, 1, 2, 15},
        {100, TRUE, FALSE, FALSE, "", 0xFF0000FF, "5", 5, 2, 4, 15},
        // A size no entry begins with is shown as it is; a colour of no swatch is added as "16".
        {13, TRUE, TRUE, FALSE, "x", 0xFF123456, "13", 13, 3, 15, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fontSize);
        TEXTINFO& r = text->TextInfo;
        r.FontSize = c.fontSize;
        r.bBold = c.bold;
        r.bItalic = c.italic;
        r.bUnderline = c.underline;
        r.Strikeout = c.strike;
        r.Color = c.colour;
        View()->Select(text, FALSE);
        OnTextDialog([&](CTextDlg& dlg, CTextFontPage& page) {
            EXPECT_EQ(page.m_sizeBox.GetWindowText(), c.sizeShown);
            EXPECT_EQ(page.m_size, c.sizeValue);
            EXPECT_EQ(page.m_styleBox.GetCurSel(), c.styleEntry);
            EXPECT_EQ(page.m_bUnderline, c.underline);
            EXPECT_EQ(page.m_bStrikethrough != 0, std::string(c.strike) == "1");
            EXPECT_EQ(dynamic_cast<CButton*>(page.GetDlgItem(CTextFontPage::kUnderlineCheck))->GetCheck(), c.underline);
            EXPECT_EQ(page.m_colorBox.GetCount(), c.colourCount);
            EXPECT_EQ(page.m_colorBox.GetCurSel(), c.colourPosition);
            EXPECT_EQ(page.m_textColor, vistrel::ColorRefFromArgb(c.colour));
            if (c.colourCount == 16) {
                EXPECT_EQ(page.m_colorBox.ItemAt(15)->Label, "16");
                EXPECT_EQ(page.m_colorBox.ItemAt(14)->Index, -1);
            }
            // The text selected whole, nothing to apply yet.
            EXPECT_EQ(TextEdit(page).GetWindowText(), "hello");
            int from = -1, to = -1;
            TextEdit(page).GetSel(from, to);
            EXPECT_EQ(from, 0);
            EXPECT_EQ(to, 5);
            EXPECT_FALSE(ApplyEnabled(dlg));
            EXPECT_FALSE(dlg.IsModified());
            dlg.EndDialog(IDCANCEL);
        });
        Command(kTextCommand);
        EXPECT_TRUE(shown);
    }
}

TEST_F(TextDialogTest, EachStyleEntryGivesItsBoldAndItalic)
{
    CTextObj* text = AddText(400, 200, "hello");
    struct Case {
        int entry;
        BOOL bold, italic;
    };
    const Case cases[] = {{0, FALSE, FALSE}, {1, FALSE, TRUE}, {2, TRUE, FALSE}, {3, TRUE, TRUE}};
    for (const Case& from : cases) {
        for (const Case& to : cases) {
            SCOPED_TRACE(std::to_string(from.entry) + " to " + std::to_string(to.entry));
            text->TextInfo.bBold = from.bold;
            text->TextInfo.bItalic = from.italic;
            View()->Select(text, FALSE);
            OnTextDialog([&](CTextDlg& dlg, CTextFontPage& page) {
                EXPECT_EQ(page.m_styleBox.GetCurSel(), from.entry);
                page.m_styleBox.ChooseItem(to.entry);
                EXPECT_TRUE(ApplyEnabled(dlg));
                dlg.ClickButton(IDOK);
            });
            Command(kTextCommand);
            EXPECT_EQ(text->TextInfo.bBold, to.bold);
            EXPECT_EQ(text->TextInfo.bItalic, to.italic);
        }
    }
}

TEST_F(TextDialogTest, TheFaceListHoldsEachNameOnce)
{
    // A hand-made list with repeats: the sorted box keeps one entry of each name, and names that
    // differ in letter case are different names.
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "faces", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 200), nullptr, 0));
    CComboBox box;
    ASSERT_TRUE(box.Create(CBS_SIMPLE | CBS_SORT, CRect(0, 0, 100, 100), &parent, 1));
    CTextFontPage::AddFaceNames(box, {"Liberation Sans", "DejaVu Sans", "Liberation Sans", "DejaVu Serif",
                                      "DejaVu Sans", "Liberation Sans", "Zed", "zed"});
    const std::vector<std::string> faces = Entries(box);
    EXPECT_EQ(std::set<std::string>(faces.begin(), faces.end()),
              (std::set<std::string>{"DejaVu Sans", "DejaVu Serif", "Liberation Sans", "Zed", "zed"}));
    EXPECT_EQ(faces.size(), 5u);
    box.DestroyWindow();
    parent.DestroyWindow();

    // The dialog's face box: every installed family, once.
    CTextObj* text = AddText(400, 200, "hello");
    View()->Select(text, FALSE);
    OnTextDialog([&](CTextDlg& dlg, CTextFontPage& page) {
        const std::vector<std::string> shown = Entries(page.m_faceBox);
        const std::vector<std::string>& installed = Gdiplus::InstalledFontCollection().Names();
        EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()),
                  std::set<std::string>(installed.begin(), installed.end()));
        EXPECT_EQ(shown.size(), installed.size());
        // The record's face is shown and selected.
        EXPECT_EQ(page.m_faceBox.GetWindowText(), "Liberation Sans");
        EXPECT_EQ(page.m_face, "Liberation Sans");
        dlg.EndDialog(IDCANCEL);
    });
    Command(kTextCommand);
    EXPECT_TRUE(shown);
}

TEST_F(TextDialogTest, ThePreviewShowsTheFontAndAFaceNotInstalledInTheFallback)
{
    CTextObj* text = AddText(400, 200, "hello");
    text->TextInfo.FontSize = 14;
    auto previewOf = [&](const char* face, DWORD colour) {
        text->TextInfo.FontName = face;
        text->TextInfo.Color = colour;
        View()->Select(text, FALSE);
        vistrel::PixelBuffer px;
        OnTextDialog([&](CTextDlg& dlg, CTextFontPage&) {
            px = Preview(dlg.FontPage());
            dlg.EndDialog(IDCANCEL);
        });
        Command(kTextCommand);
        return px;
    };
    const vistrel::PixelBuffer missing = previewOf("No Such Face Anywhere", 0xFF000000);
    const vistrel::PixelBuffer fallback = previewOf(CTextFontPage::FallbackFace().GetString(), 0xFF000000);
    const vistrel::PixelBuffer serif = previewOf("DejaVu Serif", 0xFF000000);
    ASSERT_FALSE(missing.IsEmpty());
    EXPECT_GT(CountInk(missing), 20) << "the sample word is drawn";
    EXPECT_EQ(missing, fallback) << "a face not installed shows in " << CTextFontPage::FallbackFace().GetString();
    EXPECT_NE(missing, serif) << "another face shows otherwise";
    // The white ground, and the text in its colour: red text has red pixels and no black ones.
    const vistrel::PixelBuffer red = previewOf("Liberation Sans", 0xFFFF0000);
    EXPECT_EQ(red.GetPixel(0, 0) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_GT(CountColour(red, 0xFF0000), 5);
    EXPECT_EQ(CountColour(red, 0x000000), 0);
}

TEST_F(TextDialogTest, TheControlsChangeThePreviewAndEnableApply)
{
    CTextObj* text = AddText(400, 200, "hello");
    View()->Select(text, FALSE);
    OnTextDialog([&](CTextDlg& dlg, CTextFontPage& page) {
        vistrel::PixelBuffer last = Preview(page);
        // Each change redraws the preview and enables Apply; Apply disables it again.
        const std::vector<std::pair<const char*, std::function<void()>>> changes = {
            {"size", [&] { page.m_sizeBox.ChooseItem(page.m_sizeBox.FindStringExact(-1, "20")); }},
            {"face", [&] { page.m_faceBox.ChooseItem(page.m_faceBox.FindStringExact(-1, "DejaVu Serif")); }},
            {"style", [&] { page.m_styleBox.ChooseItem(CTextFontPage::kBold); }},
            {"underline", [&] { dynamic_cast<CButton*>(page.GetDlgItem(CTextFontPage::kUnderlineCheck))->Click(); }},
            {"strikethrough",
             [&] { dynamic_cast<CButton*>(page.GetDlgItem(CTextFontPage::kStrikethroughCheck))->Click(); }},
            {"colour", [&] { page.m_colorBox.ChooseItem(4); }},
        };
        for (const auto& [name, change] : changes) {
            SCOPED_TRACE(name);
            change();
            EXPECT_TRUE(ApplyEnabled(dlg));
            const vistrel::PixelBuffer now = Preview(page);
            EXPECT_NE(now, last);
            last = now;
            dlg.ClickButton(CTextDlg::kApplyButton);
            EXPECT_FALSE(ApplyEnabled(dlg));
        }
        // Typing the text enables Apply but leaves the preview.
        TextEdit(page).TypeText("other");
        EXPECT_TRUE(ApplyEnabled(dlg));
        EXPECT_EQ(Preview(page), last);
        dlg.EndDialog(IDCANCEL);
    });
    Command(kTextCommand);
    // What the Applies wrote stays after Cancel; the text typed after them does not.
    EXPECT_EQ(text->Text, "hello");
    EXPECT_EQ(text->TextInfo.FontSize, 20);
    EXPECT_EQ(text->TextInfo.FontName, "DejaVu Serif");
    EXPECT_TRUE(text->TextInfo.bBold);
    EXPECT_TRUE(text->TextInfo.bUnderline);
    EXPECT_EQ(text->TextInfo.Strikeout, "1");
    EXPECT_EQ(text->TextInfo.Color, 0xFF0000FFu) << "swatch 05, blue";
}

TEST_F(TextDialogTest, CreateModePutsTheNewTextBelowThePointAndThenEditsIt)
{
    View()->DefaultText.FontName = "Liberation Sans";
    View()->DefaultText.FontSize = 12;
    const size_t shapes = Shapes().size();
    const size_t steps = Steps();
    CTextObj* made = nullptr;
    OnTextDialog([&](CTextDlg& dlg, CTextFontPage& page) {
        EXPECT_EQ(dlg.GetMode(), CTextDlg::kCreateMode);
        EXPECT_EQ(dlg.Record().InsertX, 200);
        EXPECT_EQ(dlg.Record().InsertY, 150);
        EXPECT_EQ(TextEdit(page).GetWindowText(), "");
        TextEdit(page).TypeText("Hello");
        dlg.ClickButton(CTextDlg::kApplyButton);
        ASSERT_EQ(Shapes().size(), shapes + 1);
        made = dynamic_cast<CTextObj*>(Shapes().back());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->Text, "Hello");
        const CSize size = Measured("Hello", "Liberation Sans", 12, 0);
        EXPECT_FLOAT_EQ(made->Width, float(size.cx));
        EXPECT_FLOAT_EQ(made->Height, float(size.cy));
        // The point AddTextAt passes is the middle of the text's top edge.
        EXPECT_FLOAT_EQ(made->CenterX, 200.0f);
        EXPECT_FLOAT_EQ(made->CenterY - made->Height / 2, 150.0f);
        EXPECT_EQ(View()->GetSelection(), std::vector<CBaseObj*>{made});
        EXPECT_EQ(dlg.GetMode(), CTextDlg::kEditMode);
        // A further change edits the new text, about its centre.
        page.m_sizeBox.ChooseItem(page.m_sizeBox.FindStringExact(-1, "24"));
        TextEdit(page).TypeText("Hello again");
        dlg.ClickButton(IDOK);
    });
    // The text tool passes the point pressed.
    Command(kTextToolCommand);
    Click(CPoint(200, 150));
    ASSERT_TRUE(shown);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Shapes().size(), shapes + 1) << "no second text";
    EXPECT_EQ(made->Text, "Hello again");
    EXPECT_EQ(made->TextInfo.FontSize, 24);
    const CSize bigger = Measured("Hello again", "Liberation Sans", 24, 0);
    EXPECT_NEAR(made->Width, float(bigger.cx), 0.01);
    EXPECT_NEAR(made->Height, float(bigger.cy), 0.01);
    EXPECT_NEAR(made->CenterX, 200.0f, 0.01);
    // The view's step, and the format for the next text.
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(LastStep(), "Add Text");
    EXPECT_EQ(View()->DefaultText.FontSize, 24);
}

TEST_F(TextDialogTest, ApplyThenCancelInCreateModeKeepsTheTextButNotTheFormat)
{
    View()->DefaultText.FontSize = 12;
    const size_t shapes = Shapes().size();
    const size_t steps = Steps();
    OnTextDialog([&](CTextDlg& dlg, CTextFontPage& page) {
        TextEdit(page).TypeText("kept");
        page.m_sizeBox.ChooseItem(page.m_sizeBox.FindStringExact(-1, "36"));
        dlg.ClickButton(CTextDlg::kApplyButton);
        dlg.ClickButton(IDCANCEL);
    });
    View()->AddTextAt(300, 100);
    EXPECT_EQ(Shapes().size(), shapes + 1);
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(View()->DefaultText.FontSize, 12);
}

TEST_F(TextDialogTest, OkWithNothingChangedCreatesAndEditsNothing)
{
    // Create mode: no text box, but the view records its step and keeps the unchanged format.
    View()->DefaultText.FontSize = 240;
    const size_t shapes = Shapes().size();
    const size_t steps = Steps();
    OnTextDialog([&](CTextDlg& dlg, CTextFontPage&) { dlg.ClickButton(IDOK); });
    View()->AddTextAt(200, 150);
    EXPECT_TRUE(shown);
    EXPECT_EQ(Shapes().size(), shapes);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(View()->DefaultText.FontSize, 240) << "the record is taken back as it came";

    // Edit mode: the text keeps its size, though the page shows the record's 240 as 12.
    CTextObj* text = AddText(400, 200, "hello");
    text->TextInfo.FontSize = 240;
    View()->Select(text, FALSE);
    OnTextDialog([&](CTextDlg& dlg, CTextFontPage&) { dlg.ClickButton(IDOK); });
    Command(kTextCommand);
    EXPECT_EQ(text->TextInfo.FontSize, 240);
    EXPECT_FLOAT_EQ(text->Width, 80.0f);
    EXPECT_EQ(LastStep(), "Text Setup");

    // An empty text applies nothing either.
    OnTextDialog([&](CTextDlg& dlg, CTextFontPage& page) {
        TextEdit(page).TypeText("");
        dlg.ClickButton(IDOK);
    });
    Command(kTextCommand);
    EXPECT_EQ(text->Text, "hello");
}

TEST_F(TextDialogTest, AGroupOrAMultipleSelectionIsLeftAlone)
{
    CTextObj* first = AddText(300, 100, "one");
    CTextObj* second = AddText(500, 100, "two");
    // Neither the command nor the dialog itself edits them.
    auto unchanged = [&] {
        EXPECT_EQ(first->Text, "one");
        EXPECT_EQ(second->Text, "two");
        EXPECT_FLOAT_EQ(first->Width, 80.0f);
    };
    auto runDirectly = [&] {
        TEXTINFO record;
        CTextDlg dlg(&record, "", CTextDlg::kEditMode, View(), nullptr);
        OnTextDialog([&](CTextDlg& d, CTextFontPage& page) {
            TextEdit(page).TypeText("changed");
            d.ClickButton(CTextDlg::kApplyButton);
            d.ClickButton(IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
    };
    View()->Select(first, FALSE);
    View()->Select(second, TRUE);
    View()->RebuildMultiSelection();
    ASSERT_EQ(View()->GetSelection().size(), 1u);
    ASSERT_EQ(View()->GetSelection()[0]->TypeCode, TYPE_MULSEL);
    OnTextDialog([&](CTextDlg& dlg, CTextFontPage&) { dlg.EndDialog(IDOK); });
    Command(kTextCommand);
    EXPECT_FALSE(shown);
    runDirectly();
    unchanged();

    View()->DeselectAll();
    CPackObj* group = GroupAlone(first);
    View()->Select(group, FALSE);
    const size_t steps = Steps();
    OnTextDialog([&](CTextDlg& dlg, CTextFontPage&) { dlg.EndDialog(IDOK); });
    Command(kTextCommand);
    EXPECT_FALSE(shown);
    EXPECT_EQ(Steps(), steps);
    runDirectly();
    unchanged();
}

TEST_F(TextDialogTest, TheColourDialogsCancelKeepsTheColourAndItsOkAddsASwatch)
{
    CTextObj* text = AddText(400, 200, "hello");
    text->TextInfo.Color = 0xFF00FF00; // swatch 04
    View()->Select(text, FALSE);
    std::vector<COLORREF> initial;
    bool pick = false;
    backend->onColorDialog = [&](vistrel::ColorDialogRequest& r) {
        initial.push_back(r.color);
        r.color = RGB(0x12, 0x34, 0x56);
        return pick;
    };
    OnTextDialog([&](CTextDlg& dlg, CTextFontPage& page) {
        const int more = 14;
        ASSERT_EQ(page.m_colorBox.ItemAt(more)->Colour, vistrel::kMoreColorsMarker);
        page.m_colorBox.ChooseItem(more);
        EXPECT_EQ(page.m_textColor, RGB(0, 255, 0));
        EXPECT_EQ(page.m_colorBox.GetCount(), 15);
        EXPECT_TRUE(ApplyEnabled(dlg));
        EXPECT_TRUE(dlg.IsModified());
        dlg.ClickButton(CTextDlg::kApplyButton);
        EXPECT_EQ(text->TextInfo.Color, 0xFF00FF00u);
        // Chosen there, the colour is added as swatch "16", selected and applied.
        pick = true;
        page.m_colorBox.ChooseItem(more);
        EXPECT_EQ(page.m_textColor, RGB(0x12, 0x34, 0x56));
        ASSERT_EQ(page.m_colorBox.GetCount(), 16);
        EXPECT_EQ(page.m_colorBox.GetCurSel(), 15);
        EXPECT_EQ(page.m_colorBox.ItemAt(15)->Label, "16");
        dlg.ClickButton(IDOK);
    });
    Command(kTextCommand);
    EXPECT_EQ(initial, (std::vector<COLORREF>{RGB(255, 255, 255), RGB(255, 255, 255)})) << "it starts at white";
    EXPECT_EQ(text->TextInfo.Color, 0xFF123456u);
}

TEST_F(TextDialogTest, ALabelWithoutHeightGetsTheMeasuredFrame)
{
    // The header label of a new box is placed with a height of 0, so it cannot be scaled.
    CTextObj* label = HeaderLabel();
    ASSERT_NE(label, nullptr);
    label->Text = "";
    label->SetPositionMarked(Gdiplus::PointF(300, 270), 100, 0, 0);
    ASSERT_FLOAT_EQ(label->Height, 0.0f);
    View()->Select(a, FALSE);
    OnTextDialogTyping("Header", [](CTextDlg& dlg) { EXPECT_EQ(dlg.OpeningText(), ""); });
    Command(kTextCommand);
    ASSERT_TRUE(shown);
    const CSize size = Measured("Header", "Liberation Sans", label->TextInfo.FontSize, 0);
    EXPECT_EQ(label->Text, "Header");
    EXPECT_FLOAT_EQ(label->Width, float(size.cx));
    EXPECT_FLOAT_EQ(label->Height, float(size.cy));
    EXPECT_FLOAT_EQ(label->CenterX, 300.0f);
    EXPECT_FLOAT_EQ(label->CenterY, 270.0f);
    const CRect frame = label->RepaintRect;
    EXPECT_GT(frame.Height(), 0);
    EXPECT_LT(frame.Height(), 1000);
}

// The text is measured at zoom 1 and drawn with the zoom; away from 100 % the Text command sizes
// the label to the text at the zoom the drawing shows, about the label's centre.
TEST_F(TextDialogTest, AwayFromAHundredPercentTheLabelIsSizedToTheTextAtTheZoom)
{
    CTextObj* label = HeaderLabel();
    ASSERT_NE(label, nullptr);
    for (const float zoom : {2.0f, 0.5f}) {
        SCOPED_TRACE(zoom);
        Call("ZoomView", {F(zoom)});
        label->Text = "";
        label->SetPositionMarked(Gdiplus::PointF(300, 270), 100, 30, 0);
        View()->Select(a, FALSE);
        OnTextDialogTyping("Read input");
        shown = false;
        Command(kTextCommand);
        ASSERT_TRUE(shown);
        const CSize size = Measured("Read input", "Liberation Sans", label->TextInfo.FontSize, 0);
        EXPECT_EQ(label->Text, "Read input");
        EXPECT_NEAR(label->Width, float(size.cx) * zoom, 0.01);
        EXPECT_NEAR(label->Height, float(size.cy) * zoom, 0.01);
        EXPECT_NEAR(label->CenterX, 300.0f, 0.01);
        EXPECT_NEAR(label->CenterY, 270.0f, 0.01);
        Call("ZoomView", {F(1.0f)});
    }
}

TEST_F(TextDialogTest, TheAutomationMethodsOpenIt)
{
    CTextObj* text = AddText(400, 200, "hello");
    for (const std::string call : {"TextDlg", "ShowDialog"}) {
        SCOPED_TRACE(call);
        View()->Select(text, FALSE);
        OnTextDialog([&](CTextDlg& dlg, CTextFontPage& page) {
            TextEdit(page).TypeText(call.c_str());
            dlg.ClickButton(IDOK);
        });
        const std::vector<VARIANT> args = call == "ShowDialog" ? std::vector<VARIANT>{L(7)} : std::vector<VARIANT>{};
        EXPECT_EQ(CallError(call, args), "");
        EXPECT_TRUE(shown);
        EXPECT_EQ(text->Text, call.c_str());
    }
}

TEST_F(TextDialogTest, ClearingTheSelectionEndsTheTextEditKeepingTheTypedText)
{
    // Each way the selection is cleared while a text is edited in place: the edit ends first,
    // with its step, the typed text stays, and keys reach the shapes again.
    struct Row {
        const char* name;
        std::function<void()> clear;
    };
    const Row rows[] = {
        {"the view's DeselectAll", [&] { View()->DeselectAll(); }},
        {"Page Setup hiding the rulers",
         [&] {
             backend->onDialog = [](CDialog& d) {
                 auto* setup = dynamic_cast<CPageSetupDlg*>(&d);
                 ASSERT_NE(setup, nullptr);
                 setup->ClickButton(CPageSetupDlg::kShowRulerCheck);
                 setup->ClickButton(IDOK);
             };
             Command(kPageSetupCommand);
             backend->onDialog = nullptr;
         }},
        {"a zoom", [&] { Call("ZoomView", {F(1.5f)}); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CTextObj* text = AddText(400, 200, "before");
        const std::string typed = std::string("typed for ") + row.name;
        OnTextDialog([&](CTextDlg& dlg, CTextFontPage& page) {
            TextEdit(page).TypeText(typed.c_str());
            dlg.ClickButton(IDOK);
        });
        // A double click: two presses close in time and place.
        Move({400, 200});
        for (int i = 0; i < 2; ++i) {
            Down({400, 200});
            Up({400, 200});
        }
        vistrel::PumpMessages();
        backend->onDialog = nullptr;
        backend->AdvanceClock(1000);
        ASSERT_TRUE(shown);
        ASSERT_EQ(View()->EditMode, ViewEditMode::Text);
        ASSERT_EQ(text->Text, typed.c_str());
        const size_t steps = Steps();
        row.clear();
        EXPECT_EQ(View()->EditMode, ViewEditMode::None);
        EXPECT_TRUE(View()->GetSelection().empty());
        EXPECT_EQ(text->Text, typed.c_str());
        EXPECT_EQ(Steps(), steps + 1);
        EXPECT_EQ(LastStep(), "Edit Text");
        // Delete takes the shape now, not a character of the editor; the next press on the page
        // records no second end of the edit.
        View()->Select(text, FALSE);
        Key({}, VK_DELETE);
        const std::vector<CBaseObj*> left = Shapes();
        EXPECT_EQ(std::count(left.begin(), left.end(), text), 0);
        const size_t afterDelete = Steps();
        Click({200, 450});
        EXPECT_EQ(Steps(), afterDelete);
        Call("ZoomView", {F(1.0f)});
        View()->ScrollToPosition(CPoint(0, 0));
    }
}

TEST_F(TextDialogTest, TheSheetLeavesTheButtonsFree)
{
    CTextObj* text = AddText(400, 200, "hello");
    View()->Select(text, FALSE);
    OnTextDialog([&](CTextDlg& dlg, CTextFontPage& page) {
        CRect client;
        dlg.GetClientRect(&client);
        const CRect sheet = RectIn(&dlg, &dlg.Sheet());
        EXPECT_EQ(sheet.TopLeft(), CPoint(0, 0));
        EXPECT_LE(sheet.right, client.right);
        EXPECT_LE(sheet.bottom, client.bottom);
        for (int id : {IDOK, IDCANCEL, CTextDlg::kApplyButton}) {
            CRect overlap;
            EXPECT_FALSE(overlap.IntersectRect(sheet, RectIn(&dlg, dlg.GetDlgItem(id)))) << id;
        }
        // Every control of the page lies inside the sheet.
        for (CWnd* c : page.Children()) {
            CRect r = RectIn(&dlg, c), inside;
            inside.IntersectRect(r, sheet);
            EXPECT_EQ(inside, r) << c->GetDlgCtrlID();
        }
        // Only the Font page is on the sheet, and the text has the focus.
        EXPECT_EQ(dlg.Sheet().GetPageCount(), 1);
        EXPECT_EQ(CWnd::GetFocus(), page.GetDlgItem(CTextFontPage::kTextEdit));
        dlg.EndDialog(IDCANCEL);
    });
    Command(kTextCommand);
    EXPECT_TRUE(shown);
}

TEST(TextPages, TheCharAndFontPagesAreMadeByName)
{
    for (const char* name : {"CTextFontPage", "CTextCharPage"}) {
        std::unique_ptr<CObject> page(CRuntimeClass::CreateObject(name));
        ASSERT_NE(page, nullptr) << name;
        EXPECT_NE(dynamic_cast<CPropertyPage*>(page.get()), nullptr) << name;
    }
}

TEST_F(TextDialogTest, TheParagraphPageShowsTheAlignmentAndKeepsItsIndentsInRange)
{
    struct Case {
        int alignMode;
        int selected;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{5, -1}, Case{-1, -1}}) {
        SCOPED_TRACE(c.alignMode);
        CTextParaPage page;
        page.m_alignMode = c.alignMode;
        CPropertySheet sheet;
        sheet.AddPage(&page);
        ASSERT_TRUE(sheet.Create(&host, WS_CHILD | WS_VISIBLE));
        EXPECT_EQ(page.m_alignBox.GetCurSel(), c.selected);
        EXPECT_EQ(page.m_alignBox.GetCount(), 3);
        // The indents are hidden and read 0.
        for (int id : {CTextParaPage::kFirstLineEdit, CTextParaPage::kBeforeEdit, CTextParaPage::kAfterEdit}) {
            EXPECT_FALSE(page.GetDlgItem(id)->IsWindowVisible()) << id;
            EXPECT_EQ(page.GetDlgItem(id)->GetWindowText(), "0") << id;
        }
        sheet.DestroyWindow();
    }
    // An indent beyond 360 is refused with the standard range message; 360 is taken.
    CTextParaPage page;
    CPropertySheet sheet;
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.Create(&host, WS_CHILD | WS_VISIBLE));
    const size_t messages = backend->MessageBoxLog().size();
    page.GetDlgItem(CTextParaPage::kBeforeEdit)->SetWindowText("-361");
    EXPECT_FALSE(page.UpdateData(TRUE));
    ASSERT_EQ(backend->MessageBoxLog().size(), messages + 1);
    EXPECT_EQ(backend->MessageBoxLog().back().text, "Please enter an integer between -360 and 360.");
    page.GetDlgItem(CTextParaPage::kBeforeEdit)->SetWindowText("-360");
    EXPECT_TRUE(page.UpdateData(TRUE));
    EXPECT_EQ(page.m_before, -360);
    sheet.DestroyWindow();
}

TEST_F(TextDialogTest, AFaceNotInstalledIsMeasuredInTheFaceTheTextIsDrawnWith)
{
    CTextObj* text = AddText(400, 200, "hello");
    text->TextInfo.FontName = "No Such Face Anywhere";
    View()->Select(text, FALSE);
    OnTextDialog([&](CTextDlg& dlg, CTextFontPage& page) {
        TextEdit(page).TypeText("Measured words");
        dlg.ClickButton(IDOK);
    });
    Command(kTextCommand);
    const CSize drawn = Measured("Measured words", "Arial", 12, 0);
    EXPECT_EQ(text->TextInfo.FontName, "No Such Face Anywhere");
    EXPECT_NEAR(text->Width, float(drawn.cx), 0.01);
    EXPECT_NEAR(text->Height, float(drawn.cy), 0.01);
    EXPECT_NE(Measured("Measured words", "No Such Face Anywhere", 12, 0), drawn) << "the fixture shows the difference";
}
