// The Fill and Shadow dialog through the view's Fill command: what it opens with, the percent boxes
// and sliders, the colour lists, the preview by sampled pixels, Apply and its texture rule, and the
// places of the two sheets.

#include "fill_shadow_test_support.h"
#include "support/window_rect_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace fill_shadow_test;

namespace {

constexpr int kMorePosition = 14; // "More Line Colors..." after the fourteen swatches

class FillShadowDialogTest : public ::testing::Test, public DialogWorld {};

bool Overlap(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

TEST_F(FillShadowDialogTest, PercentBoxesTakeTypedPercentagesAndRefuseOthers)
{
    struct Case {
        const char* typed;
        int transparency; // slider position afterwards
        BYTE alpha;
        bool refused;
    };
    // Both records start at Alpha 200 (transparency 55).
    const Case cases[] = {
        {"100", 254, 1, false}, {"0", 0, 255, false}, {"50", 127, 128, false},
        {"101", 55, 200, true}, {"", 0, 255, false},
    };
    for (bool fill : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(fill ? "fill " : "shadow ") + "\"" + c.typed + "\"");
            window.view->DefaultRegion.Alpha = 200;
            window.view->DefaultShadow.Alpha = 200;
            const size_t messages = window.backend->MessageBoxLog().size();
            RunFill([&](CFillShadowDlg& d) {
                CEdit& box = fill ? d.m_wndFillPercent : d.m_wndShadowPercent;
                CSliderCtrl& slider = fill ? d.m_wndFillSlider : d.m_wndShadowSlider;
                EXPECT_EQ(box.GetWindowText(), "21"); // 55 x 100 / 255
                EXPECT_EQ(slider.GetPos(), 55);
                TypeAndLeave(box, c.typed);
                EXPECT_EQ(slider.GetPos(), c.transparency);
                EXPECT_EQ(box.GetWindowText(), c.typed);
                const BYTE alpha = fill ? d.m_fillInfo.Alpha : d.m_shadowInfo.Alpha;
                const DWORD fore = fill ? d.m_fillInfo.ForeColor : d.m_shadowInfo.ForeColor;
                const DWORD back = fill ? d.m_fillInfo.BackColor : d.m_shadowInfo.BackColor;
                EXPECT_EQ(alpha, c.alpha);
                EXPECT_EQ(fore >> 24, c.alpha);
                EXPECT_EQ(back >> 24, c.alpha);
                // The other side is left alone.
                EXPECT_EQ(fill ? d.m_shadowInfo.Alpha : d.m_fillInfo.Alpha, 200);
                EXPECT_TRUE(d.GetDlgItem(kApplyButton)->IsWindowEnabled());
            });
            EXPECT_EQ(window.backend->MessageBoxLog().size(), messages + (c.refused ? 1 : 0));
        }
    }
}

TEST_F(FillShadowDialogTest, SlidersShowTheirPercentageAndSetAlpha)
{
    const struct {
        int position;
        const char* percent;
        BYTE alpha;
    } cases[] = {{255, "100", 0}, {128, "50", 127}, {0, "0", 255}};
    RunFill([&](CFillShadowDlg& d) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.position);
            Slide(d.m_wndFillSlider, c.position);
            EXPECT_EQ(d.m_wndFillPercent.GetWindowText(), c.percent);
            EXPECT_EQ(d.m_fillInfo.Alpha, c.alpha);
            EXPECT_EQ(d.m_fillInfo.BackColor >> 24, c.alpha);
            Slide(d.m_wndShadowSlider, c.position);
            EXPECT_EQ(d.m_wndShadowPercent.GetWindowText(), c.percent);
            EXPECT_EQ(d.m_shadowInfo.Alpha, c.alpha);
            EXPECT_EQ(d.m_shadowInfo.ForeColor >> 24, c.alpha);
        }
    });
}

TEST_F(FillShadowDialogTest, TheFillSheetOpensOnThePageOfTheFillWithItsItemMarked)
{
    const struct {
        int mode;
        int page; // 0 Hatch, 1 Gradient
        int mark; // on that page's list; -1 none
    } cases[] = {{1, 0, -1}, {2, 0, 1}, {0, 0, 0}, {5, 0, -1}, {12, 0, 4}, {75, 1, 5}, {91, 1, 21}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        window.view->DefaultRegion.Mode = c.mode;
        RunFill([&](CFillShadowDlg& d) {
            EXPECT_EQ(d.m_fillSheet.GetActiveIndex(), c.page);
            EXPECT_EQ(d.m_shadowSheet.GetActiveIndex(), 0);
            CListCtrl& list = c.page == 0 ? d.m_fillHatchPage.m_wndList : d.m_fillGradientPage.m_wndList;
            EXPECT_EQ(list.GetSelectionMark(), c.mark);
            // Marked, neither selected nor highlighted.
            EXPECT_EQ(list.GetSelectedCount(), 0);
            EXPECT_EQ(d.m_fillInfo.Mode, c.mode);
        });
    }
}

TEST_F(FillShadowDialogTest, ColourListsShowTheRecordsColoursAddingOutsideOnes)
{
    window.view->DefaultRegion.ForeColor = 0xFF123456; // in no swatch
    window.view->DefaultRegion.BackColor = 0xFFFFFFFF; // white, "02"
    window.view->DefaultShadow.ForeColor = 0xFF0000FF; // blue, "05"
    window.view->DefaultShadow.BackColor = 0xFF000000; // black, "01"
    window.view->DefaultRegion.Alpha = 128;
    int colourDialogs = 0;
    window.backend->onColorDialog = [&](vistrel::ColorDialogRequest& request) {
        ++colourDialogs;
        EXPECT_EQ(request.color, RGB(255, 255, 255)); // it starts at white
        request.color = RGB(1, 2, 3);
        return colourDialogs == 1; // the second is cancelled
    };
    RunFill([&](CFillShadowDlg& d) {
        EXPECT_EQ(CurrentLabel(d.m_wndFillForeColor), "16");
        EXPECT_EQ(d.m_wndFillForeColor.SelectedItem()->Colour, COLORREF(0x563412));
        EXPECT_EQ(CurrentLabel(d.m_wndFillBackColor), "02");
        EXPECT_EQ(CurrentLabel(d.m_wndShadowForeColor), "05");
        EXPECT_EQ(CurrentLabel(d.m_wndShadowBackColor), "01");

        // The colour dialog's colour becomes the next swatch, "17", under the record's alpha.
        d.m_wndFillForeColor.ChooseItem(kMorePosition);
        EXPECT_EQ(colourDialogs, 1);
        EXPECT_EQ(CurrentLabel(d.m_wndFillForeColor), "17");
        EXPECT_EQ(d.m_fillForeColor, RGB(1, 2, 3));
        EXPECT_EQ(d.m_fillInfo.ForeColor, 0x80010203u);

        // Cancelled: the entry stays chosen and nothing else changes.
        d.m_wndFillBackColor.ChooseItem(kMorePosition);
        EXPECT_EQ(colourDialogs, 2);
        EXPECT_EQ(d.m_wndFillBackColor.GetCurSel(), kMorePosition);
        EXPECT_EQ(d.m_wndFillBackColor.GetCount(), kMorePosition + 1);
        EXPECT_EQ(d.m_fillInfo.BackColor, 0x80FFFFFFu);

        // A swatch, white included, opens no dialog and keeps the transparency.
        d.m_wndFillBackColor.ChooseItem(1);
        d.m_wndFillForeColor.ChooseItem(2);
        EXPECT_EQ(colourDialogs, 2);
        EXPECT_EQ(d.m_fillInfo.BackColor, 0x80FFFFFFu);
        EXPECT_EQ(d.m_fillInfo.ForeColor, 0x80FF0000u);
        EXPECT_EQ(d.m_fillForeColor, RGB(255, 0, 0));
        d.m_wndShadowBackColor.ChooseItem(4);
        EXPECT_EQ(d.m_shadowInfo.BackColor, 0xFF0000FFu);
    });
    window.backend->onColorDialog = nullptr;
}

// The preview, sampled: the shape rectangle is the preview less 10 pixels a side.
class FillShadowPreviewTest : public FillShadowDialogTest {
protected:
    vistrel::PixelBuffer Preview(const SHADOWINFO& shadow, const REGIONINFO& fill)
    {
        window.view->DefaultShadow.CopyFrom(shadow);
        window.view->DefaultRegion.CopyFrom(fill);
        vistrel::PixelBuffer shown;
        RunFill([&](CFillShadowDlg& d) { shown = Pixels(d.PreviewPicture()); });
        EXPECT_FALSE(shown.IsEmpty());
        return shown;
    }
    static REGIONINFO SolidFill(DWORD colour)
    {
        REGIONINFO fill;
        fill.Mode = 2;
        fill.BackColor = colour;
        return fill;
    }
};

TEST_F(FillShadowPreviewTest, TheSceneShrinksOnlyForAShadowReachingOutside)
{
    const struct {
        const char* name;
        int style, offsetX, angle;
        float scale;
        bool shrinks;
    } cases[] = {
        {"no shadow, however far its offsets", 0, 200, 0, 1.0f, false},
        {"an offset shadow under the shape", 1, 0, 0, 1.0f, false},
        {"a large offset", 1, 200, 0, 1.0f, true},
        {"a slope angle under an offset style", 1, 0, 60, 1.0f, true},
        {"a scale that is no number", 1, 0, 0, std::nanf(""), false},
        {"an offset beyond all measure: the shape alone", 1, 2147483647, 0, 1.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SHADOWINFO shadow;
        shadow.ShadowMode = c.style;
        shadow.FillMode = 2;
        shadow.OffsetX = c.offsetX;
        shadow.Angle = c.angle;
        shadow.ShadowScale = c.scale;
        const vistrel::PixelBuffer px = Preview(shadow, SolidFill(0xFFFF0000));
        const int w = px.Width(), h = px.Height();
        // The centre always shows the fill; the shape's own corner only while nothing shrinks.
        EXPECT_EQ(Rgb(px.GetPixel(w / 2, h / 2)), 0xFF0000u);
        EXPECT_EQ(Rgb(px.GetPixel(13, 13)) == 0xFF0000u, !c.shrinks);
        // Outside the shape rectangle the white veil.
        EXPECT_EQ(Rgb(px.GetPixel(5, 5)), 0xFFFFFFu);
    }
}

TEST_F(FillShadowPreviewTest, WithoutAFillTheShadowIsOnlyOutlined)
{
    SHADOWINFO shadow;
    shadow.ShadowMode = 1;
    shadow.OffsetX = 15;
    shadow.OffsetY = 12;
    shadow.FillMode = 2;
    shadow.BackColor = 0xFF0000FF;
    for (int fillMode : {2, 0}) {
        SCOPED_TRACE(fillMode);
        REGIONINFO fill = SolidFill(0xFFFF0000);
        fill.Mode = fillMode;
        const vistrel::PixelBuffer px = Preview(shadow, fill);
        // Shape and shadow fitted into the shape rectangle (the union of both, centred).
        const double X = 10, Y = 10, W = px.Width() - 20, H = px.Height() - 20;
        const double k = std::min(W / (W + 15), H / (H + 12));
        const double ux = X + (W + 15) / 2, uy = Y + (H + 12) / 2;
        const double cx = X + std::floor(W / 2), cy = Y + std::floor(H / 2);
        auto at = [&](double x, double y) { return Rgb(px.GetPixel(int(cx + (x - ux) * k), int(cy + (y - uy) * k))); };
        // Inside the shadow, beyond the shape: filled blue, or empty (white veil).
        EXPECT_EQ(at(X + W + 8, Y + H + 6), fillMode == 2 ? 0x0000FFu : 0xFFFFFFu);
        // The shape's inside: red, or nothing at all.
        EXPECT_EQ(at(X + W / 2, Y + H / 2), fillMode == 2 ? 0xFF0000u : 0xFFFFFFu);
    }
}

TEST_F(FillShadowPreviewTest, TheVeilIsOpaqueAtFullAlphaAndGoneBelow192)
{
    SHADOWINFO shadow;
    for (BYTE alpha : {BYTE(255), BYTE(150)}) {
        SCOPED_TRACE(int(alpha));
        REGIONINFO fill = SolidFill(0xFFFF0000);
        fill.Alpha = alpha;
        const vistrel::PixelBuffer px = Preview(shadow, fill);
        // (3, 3) lies in a 0xECE9D8 square of the checkerboard, (20, 3) on its white.
        EXPECT_EQ(Rgb(px.GetPixel(3, 3)), alpha == 255 ? 0xFFFFFFu : 0xECE9D8u);
        EXPECT_EQ(Rgb(px.GetPixel(20, 3)), 0xFFFFFFu);
        EXPECT_EQ(Rgb(px.GetPixel(0, px.Height() / 2)), 0u); // the frame
    }
}

TEST_F(FillShadowDialogTest, ApplyWritesTheSelectionOrOnlyTheDefaultsAndDropsANonTextureFillsPicture)
{
    CVectorRect* shape = AddRect(300, 300, 100, 60);
    shape->FillInfo.Mode = 2;
    shape->FillInfo.ForeColor = 0xFF00FF00;
    // Nothing selected: a texture fill turned into a solid one loses its picture, in the defaults only.
    window.view->DeselectAll();
    window.view->DefaultRegion.Mode = 1;
    window.view->DefaultRegion.Texture = std::make_unique<vistrel::PixelBuffer>(4, 4, 0xFF336699u);
    size_t steps = Steps();
    RunFill([&](CFillShadowDlg& d) {
        ClickItem(d.m_fillHatchPage.m_wndList, 1);
        EXPECT_EQ(d.m_fillInfo.Mode, 2);
        d.m_wndFillForeColor.ChooseItem(2);
        d.ClickButton(kApplyButton);
        EXPECT_FALSE(d.GetDlgItem(kApplyButton)->IsWindowEnabled());
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(window.view->DefaultRegion.Mode, 2);
    EXPECT_EQ(window.view->DefaultRegion.Texture, nullptr);
    EXPECT_EQ(window.view->DefaultRegion.ForeColor, 0xFFFF0000u);
    EXPECT_EQ(shape->FillInfo.ForeColor, 0xFF00FF00u);
    EXPECT_EQ(Steps(), steps); // Cancel after Apply records nothing

    // The selected shape: a texture fill keeps its picture when the texture page holds none; OK
    // records "Fill Setup".
    shape->FillInfo.Mode = 1;
    shape->FillInfo.Texture = std::make_unique<vistrel::PixelBuffer>(2, 2, 0xFF112233u);
    window.view->Select(shape, FALSE);
    RunFill([&](CFillShadowDlg& d) {
        EXPECT_EQ(d.m_fillInfo.Mode, 1);
        ClickItem(d.m_shadowStylePage.m_wndList, 1);
        d.ClickButton(kOkButton);
    });
    ASSERT_NE(shape->FillInfo.Texture, nullptr);
    EXPECT_EQ(shape->FillInfo.Texture->GetPixel(0, 0), 0xFF112233u);
    EXPECT_EQ(shape->ShadowInfo.ShadowMode, 1);
    EXPECT_EQ(shape->ShadowInfo.OffsetX, 15);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(window.doc->GetUndoStack().GetUndoName(), "Fill Setup");
}

TEST_F(FillShadowDialogTest, BothSheetsFitBesideTheLabelsAndTheControlsOnTheRight)
{
    RunFill([&](CFillShadowDlg& d) {
        CRect client;
        d.GetClientRect(&client);
        const CRect fill = RectIn(&d, &d.m_fillSheet), shadow = RectIn(&d, &d.m_shadowSheet);
        for (const CRect& sheet : {fill, shadow}) {
            EXPECT_GE(sheet.left, client.left);
            EXPECT_GE(sheet.top, client.top);
            EXPECT_LE(sheet.right, client.right);
            EXPECT_LE(sheet.bottom, client.bottom);
        }
        EXPECT_FALSE(Overlap(fill, shadow));
        // The labels, their etched lines, the controls on the right and the buttons below.
        for (CWnd* child : d.Children()) {
            if (child == &d.m_fillSheet || child == &d.m_shadowSheet || !child->IsWindowVisible())
                continue;
            const CRect r = RectIn(&d, child);
            SCOPED_TRACE(child->GetWindowText() + " " + std::to_string(child->GetDlgCtrlID()));
            EXPECT_FALSE(Overlap(fill, r));
            EXPECT_FALSE(Overlap(shadow, r));
        }
        // Each sheet under its own label.
        EXPECT_GE(fill.top, RectIn(&d, d.GetDlgItem(kFillLine)).bottom);
        EXPECT_GE(shadow.top, RectIn(&d, d.GetDlgItem(kShadowLine)).bottom);
    });
}
