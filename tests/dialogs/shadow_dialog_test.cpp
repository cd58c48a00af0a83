// The Shadow dialog through the view's Shadow command: the nudge buttons, sliders and angle spin,
// the dial and its needle, EnableShadowControls, the preview's slope choice, and Apply.

#include "fill_shadow_test_support.h"

#include "platform/win/icons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace fill_shadow_test;

namespace {

// Fixture for driving the Shadow dialog with raw mouse messages. The helpers take their points
// from the dialog's own rectangles at run time, so the tests hold no absolute screen positions.
class ShadowDialogTest : public ::testing::Test, public DialogWorld {
protected:
    // Sends one mouse message straight to the dialog, with the point in its client coordinates. A
    // button-up carries no MK_LBUTTON because the button is already released by then; presses and
    // moves carry it, so a move reads as a drag.
    static void Press(CShadowSetupDlg& d, UINT message, CPoint p)
    {
        d.SendMessage(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(p.x, p.y));
    }
    static CPoint DialCentre(const CShadowSetupDlg& d)
    {
        return CPoint((d.m_rcDial.left + d.m_rcDial.right) / 2, (d.m_rcDial.top + d.m_rcDial.bottom) / 2);
    }
    // A point on the needle (on its axis, 17 pixels below the dial's top at angle 0), turned by angle.
    static CPoint OnNeedle(const CShadowSetupDlg& d, int angle)
    {
        const CPoint c = DialCentre(d);
        // The radius runs from the centre up to the point 17 pixels below the top. Sine gives x
        // and minus cosine gives y because y grows downward: angle 0 lands straight above the
        // centre, 90 to its right.
        const double r = c.y - (d.m_rcDial.top + 17), a = angle * 3.1415926 / 180;
        return CPoint(int(std::lround(c.x + r * std::sin(a))), int(std::lround(c.y - r * std::cos(a))));
    }
    // One press and release on an arrow, which the tests count as one step of the spin: from 180,
    // one click down gives 179.
    static void ClickSpin(CSpinButtonCtrl& spin, bool up)
    {
        const CPoint p = (up ? spin.UpperArrowRect() : spin.LowerArrowRect()).CenterPoint();
        spin.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        spin.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    }
};

} // namespace

TEST_F(ShadowDialogTest, NudgeButtonsMoveTheOffsetsWithoutBound)
{
    // The ids run row by row over a three by three pad. Each outer button moves by 2 per axis, so
    // 3120 takes (10, -4) to (8, -6), while the middle one, 3124, sets both offsets to zero
    // whatever they were.
    const struct {
        int button, x, y; // from (10, -4)
    } steps[] = {{3120, 8, -6},  {3121, 10, -6}, {3122, 12, -6}, {3123, 8, -4}, {3124, 0, 0},
                 {3125, 12, -4}, {3126, 8, -2},  {3127, 10, -2}, {3128, 12, -2}};
    RunShadow([&](CShadowSetupDlg& d) {
        for (int k = 0; k < 9; ++k) {
            auto* button = dynamic_cast<CButton*>(d.GetDlgItem(3120 + k));
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(vistrel::IsIcon(button->GetIcon()));
            EXPECT_EQ(vistrel::IconPixels(button->GetIcon()).Width(), 32);
        }
        for (const auto& s : steps) {
            SCOPED_TRACE(s.button);
            // Both the record and the dialog's own copy are reset before each row. Otherwise a row
            // would start from the result of the one before, and the expected values hold only
            // from (10, -4).
            d.m_shadowInfo.OffsetX = d.m_nOffsetX = 10;
            d.m_shadowInfo.OffsetY = d.m_nOffsetY = -4;
            d.ClickButton(s.button);
            EXPECT_EQ(d.m_shadowInfo.OffsetX, s.x);
            EXPECT_EQ(d.m_shadowInfo.OffsetY, s.y);
            EXPECT_EQ(d.GetDlgItem(kOffsetXEdit)->GetWindowText(), std::to_string(s.x));
            EXPECT_EQ(d.GetDlgItem(kOffsetYEdit)->GetWindowText(), std::to_string(s.y));
        }
        // Past 100, while the offset spins keep to their range.
        d.ClickButton(3124);
        // Starting at zero, 60 clicks of 2 give 120 on each axis, which is beyond the spin's upper
        // end.
        for (int i = 0; i < 60; ++i)
            d.ClickButton(3128);
        EXPECT_EQ(d.m_shadowInfo.OffsetX, 120);
        EXPECT_EQ(d.m_shadowInfo.OffsetY, 120);
        // 120 clicks are more than enough to reach the spin's end at 100. The record must still
        // hold 120 afterwards, so a spin resting at its limit may not pull the offset back.
        for (int i = 0; i < 120; ++i)
            ClickSpin(d.m_wndOffsetXSpin, true);
        EXPECT_EQ(d.m_wndOffsetXSpin.GetPos(), 100);
        EXPECT_EQ(d.m_shadowInfo.OffsetX, 120);
    });
}

TEST_F(ShadowDialogTest, SlidersAndTheAngleSpinWriteTheRecord)
{
    // Style 7 is one that enables the angle controls. The angle starts two steps below 180, so
    // four clicks up are enough to show the stop.
    window.view->DefaultShadow.ShadowMode = 7;
    window.view->DefaultShadow.Angle = 178;
    RunShadow([&](CShadowSetupDlg& d) {
        // The slider counts transparency, so alpha is 255 minus the position: 128 gives 127. The
        // percentage is the position over 255, where 128 comes to 50.2 and shows as 50.
        const struct {
            int position;
            BYTE alpha;
            const char* percent;
        } transparency[] = {{0, 255, "0"}, {255, 0, "100"}, {128, 127, "50"}};
        for (const auto& t : transparency) {
            Slide(d.m_wndTransparencySlider, t.position);
            EXPECT_EQ(d.m_shadowInfo.Alpha, t.alpha);
            // The alpha is held twice, in its own field and in the top byte of the background
            // colour, and the two must stay equal.
            EXPECT_EQ(d.m_shadowInfo.BackColor >> 24, t.alpha);
            EXPECT_EQ(d.GetDlgItem(kTransparencyEdit)->GetWindowText(), t.percent);
        }
        Slide(d.m_wndScaleSlider, 150);
        EXPECT_FLOAT_EQ(d.m_shadowInfo.ShadowScale, 1.5f);
        EXPECT_EQ(d.GetDlgItem(kScaleEdit)->GetWindowText(), "150");
        // The spin stops at 180.
        EXPECT_EQ(d.m_wndAngleSpin.GetPos(), 178);
        for (int i = 0; i < 4; ++i)
            ClickSpin(d.m_wndAngleSpin, true);
        EXPECT_EQ(d.m_shadowInfo.Angle, 180);
        EXPECT_EQ(d.GetDlgItem(kAngleEdit)->GetWindowText(), "180");
        ClickSpin(d.m_wndAngleSpin, false);
        EXPECT_EQ(d.m_shadowInfo.Angle, 179);
        // Picking a colour must keep the transparency: the last slide, to 128, left alpha 127,
        // which is the 0x7F on top of the record's red. The dialog's own colour is a COLORREF with
        // red in the low byte, whereas the record keeps red above green and blue.
        d.m_wndBackColor.ChooseItem(2);
        EXPECT_EQ(d.m_backColor, RGB(255, 0, 0));
        EXPECT_EQ(d.m_shadowInfo.BackColor, 0x7FFF0000u);
    });
}

TEST_F(ShadowDialogTest, AStoredScaleOutOfMeasureOpensAtTheSlidersEnds)
{
    // Any comparison with NaN is false, so the expected position below is 0 for NaN as well as for
    // the huge negative value; only the huge positive one opens at 200.
    for (float scale : {std::nanf(""), 1.0e30f, -1.0e30f}) {
        SCOPED_TRACE(scale);
        window.view->DefaultShadow.ShadowScale = scale;
        RunShadow([&](CShadowSetupDlg& d) {
            EXPECT_EQ(d.m_wndScaleSlider.GetPos(), scale > 0 ? 200 : 0);
            // Forces a paint at once, so that the preview is drawn from the out-of-range scale
            // before it is checked.
            d.Invalidate();
            d.UpdateWindow();
            EXPECT_NE(d.PreviewPicture(), nullptr);
        });
    }
}

TEST_F(ShadowDialogTest, ScaleZeroCollapsesTheOffsetShadow)
{
    // An offset shadow in solid black beside a solid white shape, so that one sampled pixel tells
    // shadow from no shadow.
    window.view->DefaultShadow.ShadowMode = 1;
    window.view->DefaultShadow.FillMode = 2;
    window.view->DefaultShadow.OffsetX = 15;
    window.view->DefaultShadow.OffsetY = 12;
    window.view->DefaultShadow.BackColor = 0xFF000000;
    window.view->DefaultRegion.Mode = 2;
    window.view->DefaultRegion.BackColor = 0xFFFFFFFF;
    RunShadow([&](CShadowSetupDlg& d) {
        // Full size comes first as the control: it proves that the sampled point does hit the
        // shadow, without which white at scale 0 would mean nothing.
        for (int scale : {100, 0}) {
            SCOPED_TRACE(scale);
            Slide(d.m_wndScaleSlider, scale);
            const vistrel::PixelBuffer px = Pixels(d.PreviewPicture());
            ASSERT_FALSE(px.IsEmpty());
            // Under the shape's lower right corner, where the offset shadow lies at full size.
            const int w = px.Width(), h = px.Height();
            // The shape fills the picture less a margin of 10 on each side. With a shadow, shape
            // and shadow together are scaled by k to fit that area and centred on their union,
            // whose middle is (ux, uy).
            const double W = w - 20, H = h - 20;
            const double k = scale ? std::min(W / (W + 15), H / (H + 12)) : 1.0;
            const double ux = scale ? 10 + (W + 15) / 2 : 10 + W / 2, uy = scale ? 10 + (H + 12) / 2 : 10 + H / 2;
            // The point lies 8 right of and 6 below the shape's corner, inside a shadow offset by
            // 15 and 12. With W and H both 100, k is 100/115 and x comes to 103, between the
            // shape's edge near 97 and the shadow's at 110.
            const int x = int(10 + std::floor(W / 2) + (10 + W + 8 - ux) * k);
            const int y = int(10 + std::floor(H / 2) + (10 + H + 6 - uy) * k);
            EXPECT_EQ(Rgb(px.GetPixel(x, y)), scale ? 0u : 0xFFFFFFu);
        }
    });
}

TEST_F(ShadowDialogTest, TheNeedleDragsOnlyOnAnActiveDial)
{
    // Style 7 has an active dial and style 1 has not; both open with the same angle, so only the
    // style can make the difference.
    for (int style : {7, 1}) {
        SCOPED_TRACE(style);
        window.view->DefaultShadow.ShadowMode = style;
        window.view->DefaultShadow.Angle = 60;
        RunShadow([&](CShadowSetupDlg& d) {
            const bool active = style == 7;
            EXPECT_EQ(d.m_bDialActive, active ? TRUE : FALSE);
            const CPoint c = DialCentre(d);
            // Off the needle: no drag.
            Press(d, WM_LBUTTONDOWN, OnNeedle(d, 60 + 180));
            EXPECT_FALSE(d.m_bDragging);
            Press(d, WM_LBUTTONUP, OnNeedle(d, 60 + 180));
            // On it: a drag on an active dial only.
            Press(d, WM_LBUTTONDOWN, OnNeedle(d, 60));
            EXPECT_EQ(d.m_bDragging, active ? TRUE : FALSE);
            if (!active) {
                // A move with the button held, which would give 90 on an active dial, must leave
                // the angle at 60 here.
                Press(d, WM_MOUSEMOVE, c + CPoint(40, 0));
                EXPECT_EQ(d.m_shadowInfo.Angle, 60);
                return;
            }
            // The rows are one continuous drag and their order matters: the last point is the
            // centre itself, which has no direction, so it must keep the -45 of the row before.
            const struct {
                CPoint at;
                int angle;
            } moves[] = {{c + CPoint(40, 0), 90},   {c + CPoint(0, 30), 180},    {c + CPoint(20, -20), 45},
                         {c + CPoint(-40, 0), -90}, {c + CPoint(-20, -20), -45}, {c, -45}};
            for (const auto& m : moves) {
                SCOPED_TRACE(m.angle);
                Press(d, WM_MOUSEMOVE, m.at);
                EXPECT_EQ(d.m_shadowInfo.Angle, m.angle);
                EXPECT_EQ(d.GetDlgItem(kAngleEdit)->GetWindowText(), std::to_string(m.angle));
            }
            Press(d, WM_LBUTTONUP, c);
            EXPECT_FALSE(d.m_bDragging);
            // The same point gave 90 during the drag; after the release it must change nothing.
            Press(d, WM_MOUSEMOVE, c + CPoint(40, 0));
            EXPECT_EQ(d.m_shadowInfo.Angle, -45);
            // The needle drawn where the angle says: black on the dial's face.
            const vistrel::PixelBuffer dial = Pixels(d.DialPicture());
            ASSERT_FALSE(dial.IsEmpty());
            const CPoint at = OnNeedle(d, -45);
            // The dial's picture starts at its own corner, so the point is shifted from dialog to
            // picture coordinates.
            const CPoint tip(at.x - d.m_rcDial.left, at.y - d.m_rcDial.top);
            EXPECT_EQ(Rgb(dial.GetPixel(tip.x, tip.y)), 0u);
        });
    }
}

TEST(ShadowDialAngle, RightOfTheCentreIsPositiveAndTheCentreKeepsTheAngle)
{
    // The centre and the point straight above it, which marks angle 0. The 33 passed below stands
    // for the present angle, and only the point on the centre returns it.
    const CPoint c(50, 50), t(50, 0);
    const struct {
        CPoint p;
        // Straight below is 180, not -180. One pixel to either side is about 178.57 degrees, and
        // the fraction is cut toward zero, giving 178 and -178 rather than 179 and -179.
        int angle;
    } cases[] = {{{50, 10}, 0},   {{90, 50}, 90},   {{10, 50}, -90}, {{50, 90}, 180},
                 {{51, 90}, 178}, {{49, 90}, -178}, {{50, 50}, 33}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.p.x) + "," + std::to_string(k.p.y));
        EXPECT_EQ(CShadowSetupDlg::DialAngle(c, t, k.p, 33), k.angle);
    }
}

TEST_F(ShadowDialogTest, StylePicksEnableTheOffsetAndSlopeControls)
{
    // Style 0 greys both groups, 1 and 12 free the offsets and scale only, and 7 and 13 free the
    // angle as well.
    const struct {
        int style;
        BOOL offsets, slope;
    } cases[] = {{0, FALSE, FALSE}, {1, TRUE, FALSE}, {12, TRUE, FALSE}, {7, TRUE, TRUE}, {13, TRUE, TRUE}};
    RunShadow([&](CShadowSetupDlg& d) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.style);
            ClickItem(d.m_stylePage.m_wndList, c.style);
            for (int id : {3120, 3124, 3128, kScaleSlider, kScaleEdit, kOffsetXEdit, kOffsetYEdit, kOffsetXSpin,
                           kOffsetYSpin, 3138, 3144})
                EXPECT_EQ(d.GetDlgItem(id)->IsWindowEnabled(), c.offsets) << id;
            for (int id : {kAngleSpin, kAngleEdit, kAngleLabel})
                EXPECT_EQ(d.GetDlgItem(id)->IsWindowEnabled(), c.slope) << id;
            // The dial has no control id to query, so its flag is checked; it must go along with
            // the angle spin and edit.
            EXPECT_EQ(d.m_bDialActive, c.slope);
            // The edits show the style's values.
            EXPECT_EQ(d.GetDlgItem(kAngleEdit)->GetWindowText(), std::to_string(d.m_shadowInfo.Angle));
        }
    });
}

TEST_F(ShadowDialogTest, ThePreviewDrawsASlopeByStyleNotByAngle)
{
    // All three rows have the angle 60, yet style 1 must draw no slope: a nonzero angle alone does
    // not count.
    const struct {
        int style, angle;
        bool shrinks;
    } cases[] = {{1, 60, false}, {7, 60, true}, {13, 60, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        window.view->DefaultShadow.ShadowMode = c.style;
        window.view->DefaultShadow.Angle = c.angle;
        window.view->DefaultShadow.FillMode = 2;
        window.view->DefaultRegion.Mode = 2;
        window.view->DefaultRegion.BackColor = 0xFFFF0000;
        RunShadow([&](CShadowSetupDlg& d) {
            // The first painting draws the preview.
            EXPECT_EQ(d.PreviewPicture(), nullptr);
            d.Invalidate();
            d.UpdateWindow();
            const vistrel::PixelBuffer px = Pixels(d.PreviewPicture());
            ASSERT_FALSE(px.IsEmpty());
            EXPECT_EQ(Rgb(px.GetPixel(px.Width() / 2, px.Height() / 2)), 0xFF0000u);
            // This pixel is just inside the 10-pixel margin, so it is red when the shape fills the
            // whole area. A sloped shadow needs room, the shape shrinks, and its corner moves away
            // from here; the centre stays red either way.
            EXPECT_EQ(Rgb(px.GetPixel(13, 13)) == 0xFF0000u, !c.shrinks);
        });
    }
}

TEST_F(ShadowDialogTest, ApplyThenCancelKeepsTheShadowAndRecordsNoStep)
{
    CVectorRect* shape = AddRect(300, 300, 100, 60);
    window.view->Select(shape, FALSE);
    // Counted after the shape is added and selected, so that only what the dialog does can alter
    // the number.
    const size_t steps = Steps();
    RunShadow([&](CShadowSetupDlg& d) {
        EXPECT_FALSE(d.GetDlgItem(kApplyButton)->IsWindowEnabled());
        ClickItem(d.m_stylePage.m_wndList, 2);
        EXPECT_TRUE(d.GetDlgItem(kApplyButton)->IsWindowEnabled());
        d.ClickButton(kApplyButton);
        EXPECT_FALSE(d.GetDlgItem(kApplyButton)->IsWindowEnabled());
        // Moves the dialog's own record by 2 to the right, from -15 to -13, after the shape has
        // already taken the applied values.
        d.ClickButton(3125);
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(shape->ShadowInfo.ShadowMode, 2);
    EXPECT_EQ(shape->ShadowInfo.OffsetX, -15); // the nudge after Apply did not reach it
    EXPECT_EQ(Steps(), steps);

    // Nothing selected: only the default shadow changes; OK records "Shadow Setup".
    window.view->DeselectAll();
    // The second run ends with OK instead of Cancel: the one new step comes from here, and the
    // deselected shape must keep style 2 from the earlier Apply.
    RunShadow([&](CShadowSetupDlg& d) {
        ClickItem(d.m_stylePage.m_wndList, 4);
        d.ClickButton(kOkButton);
    });
    EXPECT_EQ(window.view->DefaultShadow.ShadowMode, 4);
    EXPECT_EQ(shape->ShadowInfo.ShadowMode, 2);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(window.doc->GetUndoStack().GetUndoName(), "Shadow Setup");
}
