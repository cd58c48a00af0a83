// The shadow pages under both of their owners, the Fill and Shadow dialog and the Shadow dialog:
// the fourteen styles, the colour controls they enable, and the Hatch and Gradient rows.

#include "fill_shadow_test_support.h"

#include <gtest/gtest.h>

#include <string>

using namespace fill_shadow_test;

namespace {

class ShadowPagesTest : public ::testing::Test, public DialogWorld {
protected:
    // What a page step of one owner sees: its record, pages and colour controls.
    struct Owner {
        SHADOWINFO& shadow;
        CPropertySheet& sheet;
        CShapeStypePage& style;
        CShapeHatchPage& hatch;
        CShapeGradPage& grad;
        CWnd& fore;
        CWnd& back;
    };
    // Runs drive under each owner in turn: the Fill and Shadow dialog, then the Shadow dialog.
    void UnderEachOwner(const std::function<void(Owner&, bool shadowDialog)>& drive)
    {
        {
            SCOPED_TRACE("Fill and Shadow dialog");
            RunFill([&](CFillShadowDlg& d) {
                Owner o{d.m_shadowInfo,     d.m_shadowSheet,        d.m_shadowStylePage,   d.m_shadowHatchPage,
                        d.m_shadowGradPage, d.m_wndShadowForeColor, d.m_wndShadowBackColor};
                drive(o, false);
            });
        }
        {
            SCOPED_TRACE("Shadow dialog");
            RunShadow([&](CShadowSetupDlg& d) {
                Owner o{d.m_shadowInfo, d.m_sheet,        d.m_stylePage,   d.m_hatchPage,
                        d.m_gradPage,   d.m_wndForeColor, d.m_wndBackColor};
                drive(o, true);
            });
        }
    }
};

} // namespace

TEST_F(ShadowPagesTest, EachStyleSetsOrKeepsOffsetsAngleAndScale)
{
    constexpr int kKept = 1000;
    const struct {
        int offsetX, offsetY, angle;
        float scale;
    } styles[14] = {
        {kKept, kKept, kKept, 0}, {15, 12, 0, 1.0f},        {-15, 12, 0, 1.0f},   {15, -12, 0, 1.0f},
        {-15, -12, 0, 1.0f},      {-30, -24, 0, 1.25f},     {-45, -36, 0, 0.75f}, {0, 0, 60, 1.0f},
        {0, 0, -60, 1.0f},        {0, 0, 120, 1.0f},        {0, 0, -120, 1.0f},   {0, 0, 180, 1.0f},
        {kKept, kKept, -1, 0},    {kKept, kKept, kKept, 0},
    };
    UnderEachOwner([&](Owner& o, bool shadowDialog) {
        CListCtrl& list = o.style.m_wndList;
        ASSERT_EQ(list.GetItemCount(), 14);
        EXPECT_EQ(list.GetItemText(1), "Right-Down Offset");
        EXPECT_EQ(list.GetItemText(11), "Downware Slope");
        EXPECT_EQ(list.GetSelectionMark(), -1);
        for (int s = 0; s < 14; ++s) {
            SCOPED_TRACE("style " + std::to_string(s));
            // The previous style let go first: its notification sets that style once more.
            list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
            o.shadow.OffsetX = 7;
            o.shadow.OffsetY = 8;
            o.shadow.Angle = 33;
            o.shadow.ShadowScale = 0.5f;
            o.shadow.FillMode = 0;
            ClickItem(list, s);
            const auto& e = styles[s];
            EXPECT_EQ(o.shadow.ShadowMode, s);
            EXPECT_EQ(o.shadow.OffsetX, e.offsetX == kKept ? 7 : e.offsetX);
            EXPECT_EQ(o.shadow.OffsetY, e.offsetY == kKept ? 8 : e.offsetY);
            // "Customize Offset" levels the slope only under the Shadow dialog.
            const int angle = e.angle == kKept ? 33 : e.angle == -1 ? (shadowDialog ? 0 : 33) : e.angle;
            EXPECT_EQ(o.shadow.Angle, angle);
            EXPECT_FLOAT_EQ(o.shadow.ShadowScale, e.scale == 0 ? 0.5f : e.scale);
            // A style on a shadow without fill makes it solid; "None" takes the fill away.
            EXPECT_EQ(o.shadow.FillMode, s == 0 ? 0 : 2);
        }
    });
}

TEST_F(ShadowPagesTest, StylesAndLeavingTheStylePageSetTheColourControls)
{
    UnderEachOwner([&](Owner& o, bool) {
        CListCtrl& list = o.style.m_wndList;
        // A shadow without fill turned solid: only its background colour applies.
        o.shadow.FillMode = 0;
        ClickItem(list, 3);
        EXPECT_EQ(o.shadow.FillMode, 2);
        EXPECT_FALSE(o.fore.IsWindowEnabled());
        EXPECT_TRUE(o.back.IsWindowEnabled());
        // A hatched shadow keeps its fill and both colours.
        o.shadow.FillMode = 20;
        ClickItem(list, 4);
        EXPECT_EQ(o.shadow.FillMode, 20);
        EXPECT_TRUE(o.fore.IsWindowEnabled());
        EXPECT_TRUE(o.back.IsWindowEnabled());
        // "None": no fill, both greyed, until the page is left.
        ClickItem(list, 0);
        EXPECT_EQ(o.shadow.FillMode, 0);
        EXPECT_FALSE(o.fore.IsWindowEnabled());
        EXPECT_FALSE(o.back.IsWindowEnabled());
        ASSERT_TRUE(o.sheet.SetActivePage(2));
        EXPECT_TRUE(o.fore.IsWindowEnabled());
        EXPECT_TRUE(o.back.IsWindowEnabled());
    });
}

TEST_F(ShadowPagesTest, HatchAndGradientSetTheShadowsFill)
{
    window.view->DefaultShadow.FillMode = 12;
    window.view->DefaultShadow.ShadowMode = 1;
    UnderEachOwner([&](Owner& o, bool shadowDialog) {
        ASSERT_TRUE(o.sheet.SetActivePage(1));
        CListCtrl& hatch = o.hatch.m_wndList;
        ASSERT_EQ(hatch.GetItemCount(), 55);
        EXPECT_EQ(o.sheet.GetPage(1)->GetCaption(), "Hacth");
        // The present hatch marked, nothing highlighted.
        EXPECT_EQ(hatch.GetSelectionMark(), 4);
        EXPECT_EQ(hatch.GetSelectedCount(), 0);
        EXPECT_EQ(hatch.GetItemText(3), "");
        const struct {
            int item, fillMode;
            BOOL fore, back;
        } rows[] = {{1, 2, FALSE, TRUE}, {9, 17, TRUE, TRUE}, {0, 0, FALSE, FALSE}};
        for (const auto& r : rows) {
            SCOPED_TRACE(r.item);
            ClickItem(hatch, r.item);
            EXPECT_EQ(o.shadow.FillMode, r.fillMode);
            EXPECT_EQ(o.fore.IsWindowEnabled(), r.fore);
            EXPECT_EQ(o.back.IsWindowEnabled(), r.back);
        }
        // "None" turns the shadow off under the Shadow dialog only.
        EXPECT_EQ(o.shadow.ShadowMode, shadowDialog ? 0 : 1);

        ASSERT_TRUE(o.sheet.SetActivePage(2));
        CListCtrl& grad = o.grad.m_wndList;
        ASSERT_EQ(grad.GetItemCount(), 22);
        EXPECT_EQ(grad.GetSelectionMark(), -1);
        for (int i : {0, 7, 21}) {
            ClickItem(grad, i);
            EXPECT_EQ(o.shadow.FillMode, 70 + i);
        }
    });
}
