#include "platform/base/win_geometry.h"

#include <gtest/gtest.h>

TEST(WinTypes, ColourMacrosKeepRedInTheLowByte)
{
    static_assert(RGB(0x12, 0x34, 0x56) == 0x00563412u);
    EXPECT_EQ(GetRValue(0x00563412u), 0x12);
    EXPECT_EQ(GetGValue(0x00563412u), 0x34);
    EXPECT_EQ(GetBValue(0x00563412u), 0x56);
    EXPECT_EQ(RGB(256 + 1, -1, 0), RGB(1, 255, 0));
}

TEST(CRect, RightAndBottomEdgesAreOutside)
{
    CRect r(10, 20, 30, 40);
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_TRUE(r.PtInRect(CPoint(29, 39)));
    EXPECT_FALSE(r.PtInRect(CPoint(30, 25)));
    EXPECT_FALSE(r.PtInRect(CPoint(15, 40)));
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 20);
    EXPECT_EQ(r.CenterPoint(), CPoint(20, 30));
}

TEST(CRect, NormalizeInflateOffset)
{
    CRect r(30, 40, 10, 20);
    EXPECT_TRUE(r.IsRectEmpty());
    r.NormalizeRect();
    EXPECT_EQ(r, CRect(10, 20, 30, 40));
    r.InflateRect(2, 3);
    EXPECT_EQ(r, CRect(8, 17, 32, 43));
    r.DeflateRect(1, 1, 2, 2);
    EXPECT_EQ(r, CRect(9, 18, 30, 41));
    r.OffsetRect(-9, 2);
    EXPECT_EQ(r, CRect(0, 20, 21, 43));
    EXPECT_EQ(CPoint(5, 5) - CPoint(2, 1), CSize(3, 4));
}

TEST(CRect, IntersectAndUnionIgnoreEmptyOperands)
{
    struct Case {
        CRect a, b, inter, uni;
        bool interOk;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, {0, 0, 15, 15}, true},
        // Touching edges do not overlap.
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, {0, 0, 20, 10}, false},
        // An empty operand contributes nothing to a union.
        {{0, 0, 10, 10}, {50, 50, 50, 60}, {0, 0, 0, 0}, {0, 0, 10, 10}, false},
        {{3, 3, 1, 1}, {2, 2, 4, 4}, {0, 0, 0, 0}, {2, 2, 4, 4}, false},
    };
    for (const Case& c : cases) {
        CRect i, u;
        EXPECT_EQ(bool(i.IntersectRect(c.a, c.b)), c.interOk);
        EXPECT_EQ(i, c.inter);
        u.UnionRect(c.a, c.b);
        EXPECT_EQ(u, c.uni);
    }
}
