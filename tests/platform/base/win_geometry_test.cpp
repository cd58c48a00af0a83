/*
 * Checks the Windows-style colour macros and the integer point, size and rectangle types as plain
 * values, with no window involved. The first tests fix the ordinary rules on small numbers: which
 * edges belong to a rectangle, what makes one empty, and how sizes change. The last one runs the
 * same operations at both ends of the int range through tables, where each row carries its inputs
 * or a small function together with the expected result. Nothing is shared between the tests, so
 * they can run in any order.
 */
#include "platform/base/win_geometry.h"

#include <gtest/gtest.h>

#include <limits>

TEST(WinTypes, ColourMacrosKeepRedInTheLowByte)
{
    // A static_assert also requires RGB to be usable in constant expressions. Red 0x12 ends up
    // lowest and blue 0x56 in the third byte, with the top byte zero.
    static_assert(RGB(0x12, 0x34, 0x56) == 0x00563412u);
    EXPECT_EQ(GetRValue(0x00563412u), 0x12);
    EXPECT_EQ(GetGValue(0x00563412u), 0x34);
    EXPECT_EQ(GetBValue(0x00563412u), 0x56);
    // Each component is cut to its low byte, 257 to 1 and -1 to 255, so an out-of-range value
    // cannot spill into its neighbour.
    EXPECT_EQ(RGB(256 + 1, -1, 0), RGB(1, 255, 0));
}

TEST(CRect, RightAndBottomEdgesAreOutside)
{
    CRect r(10, 20, 30, 40);
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    // With right = 30 and bottom = 40, column 29 and row 39 are the last ones inside, which is why
    // Width is simply 30 - 10.
    EXPECT_TRUE(r.PtInRect(CPoint(29, 39)));
    EXPECT_FALSE(r.PtInRect(CPoint(30, 25)));
    EXPECT_FALSE(r.PtInRect(CPoint(15, 40)));
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 20);
    EXPECT_EQ(r.CenterPoint(), CPoint(20, 30));
}

TEST(CRect, NormalizeInflateOffset)
{
    // The edges are given the wrong way round, so the rectangle counts as empty until
    // NormalizeRect swaps them.
    CRect r(30, 40, 10, 20);
    EXPECT_TRUE(r.IsRectEmpty());
    r.NormalizeRect();
    EXPECT_EQ(r, CRect(10, 20, 30, 40));
    r.InflateRect(2, 3);
    EXPECT_EQ(r, CRect(8, 17, 32, 43));
    // The four amounts go to left, top, right and bottom in that order: 8 + 1, 17 + 1, 32 - 2, 43
    // - 2.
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
    // The last row is reversed and counts as empty as it stands. Were it normalized first, it
    // would span 1 to 3 and overlap the other operand.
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

// Every operation is defined for every int: a result beyond the 32-bit range is clamped to it
// (saturating), never wrapped, so a rectangle far outside a window neither turns inside out nor
// lands inside it.
TEST(CRect, ArithmeticSaturatesAtTheIntRange)
{
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();

    // Widths and heights (as a view left them after zooms: 1476395303 - -671088356).
    struct Span {
        // The first row's true width is 2147483659, 12 more than an int holds; wrapped, it would
        // turn negative and the rectangle would look empty.
        int from, to, expected;
    } spans[] = {
        {-671088356, 1476395303, kMax},
        {kMin, kMax, kMax},
        {kMax, kMin, kMin},
        {kMin, 0, kMax},
        {0, kMin, kMin},
        {10, 30, 20},
        {-5, -5, 0},
    };
    for (const Span& s : spans) {
        const CRect r(s.from, s.from, s.to, s.to);
        EXPECT_EQ(r.Width(), s.expected) << s.from << " " << s.to;
        EXPECT_EQ(r.Height(), s.expected) << s.from << " " << s.to;
        EXPECT_EQ(r.Size(), CSize(s.expected, s.expected));
        EXPECT_EQ(bool(r.IsRectEmpty()), s.expected <= 0);
    }
    // Adding the two edges in 32 bits would overflow here, so the midpoint needs a wider sum. In
    // the next check the sum is -1, and the half is expected to round toward zero.
    EXPECT_EQ(CRect(kMax, kMax, kMax, kMax).CenterPoint(), CPoint(kMax, kMax));
    EXPECT_EQ(CRect(kMin, kMin, kMax, kMax).CenterPoint(), CPoint(0, 0));

    // Inflating, deflating and moving clamp each edge.
    struct Change {
        const char* what;
        // A plain function pointer accepts only lambdas without captures; they can still use kMin
        // and kMax because those are constexpr.
        CRect (*apply)();
        CRect expected;
    } changes[] = {
        {"inflate past the minimum",
         [] {
             CRect r(kMin, -10, 10, kMax - 2);
             r.InflateRect(6, 6);
             return r;
         },
         CRect(kMin, -16, 16, kMax)},
        {"inflate by the extremes",
         [] {
             CRect r(0, 0, 0, 0);
             // Here -kMin does not fit an int, so left, 0 - kMin, clamps to kMax, while top, 0 -
             // kMax, is exact.
             r.InflateRect(kMin, kMax, kMax, kMin);
             return r;
         },
         CRect(kMax, -kMax, kMax, kMin)},
        {"deflate by the minimum",
         [] {
             CRect r(-1, 1, 1, -1);
             // Only left and right are clamped: top is 1 + kMin, which is -kMax, and bottom is -1
             // - kMin, which is exactly kMax.
             r.DeflateRect(kMin, kMin);
             return r;
         },
         CRect(kMin, -kMax, kMax, kMax)},
        {"deflate by a size of the minimum",
         [] {
             CRect r(5, 5, 5, 5);
             r.DeflateRect(CSize(kMin, kMin));
             return r;
         },
         CRect(kMin + 5, kMin + 5, kMax, kMax)},
        {"offset below the minimum",
         [] {
             CRect r(-2026473350, 0, 100, 10);
             // The left edge would be -2160690788 and clamps, while the right edge, 100 -
             // 134217438, still fits. Each edge is clamped by itself, so the width may change.
             r.OffsetRect(-134217438, kMax);
             return r;
         },
         CRect(kMin, kMax, -134217338, kMax)},
        {"move to the extremes",
         [] {
             CRect r(kMin, kMin, kMax, kMax);
             // Top is already at kMin, so bottom must stay at kMax. Adding the clamped height to
             // the new top would give -1 instead.
             r.MoveToXY(kMax, kMin);
             return r;
         },
         CRect(kMax, kMin, kMax, kMax)},
        {"minus the minimum point", [] { return CRect(0, 0, 10, 10) - CPoint(kMin, kMin); },
         CRect(kMax, kMax, kMax, kMax)},
        {"plus and minus in place",
         [] {
             CRect r(kMax - 1, kMin + 1, 0, 0);
             r += CPoint(5, -5);
             // Right goes from 0 to 5 and then past the maximum, while left has already been
             // clamped by the step before and stays there.
             r -= CPoint(kMin, 0);
             return r;
         },
         CRect(kMax, kMin, kMax, -5)},
        {"from a corner and a size", [] { return CRect(CPoint(kMax - 3, kMin + 3), CSize(10, -10)); },
         CRect(kMax - 3, kMin + 3, kMax, kMin)},
    };
    for (const Change& c : changes)
        EXPECT_EQ(c.apply(), c.expected) << c.what;

    // Points and sizes likewise.
    CPoint p(kMax, kMin);
    p.Offset(1, -1);
    EXPECT_EQ(p, CPoint(kMax, kMin));
    EXPECT_EQ(-CPoint(kMin, kMax), CPoint(kMax, -kMax));
    EXPECT_EQ(CPoint(kMin, 0) - CPoint(1, kMin), CSize(kMin, kMax));
    EXPECT_EQ(CPoint(kMax, 0) + CSize(1, 1), CPoint(kMax, 1));
    EXPECT_EQ(CSize(kMax, kMin) + CSize(kMax, kMin), CSize(kMax, kMin));
    EXPECT_EQ(-CSize(kMin, 0), CSize(kMax, 0));

    // Intersections and unions of extreme rectangles keep their meaning.
    const CRect client(0, 0, 640, 480);
    // This is the rectangle whose width does not fit an int; the intersection must still come out
    // exact from its edges.
    EXPECT_EQ(CRect(-671088356, -671088356, 1476395303, 1476395303) & client, client);
    EXPECT_TRUE((CRect(kMin, kMin, kMin + 5, kMin + 5) & client).IsRectNull());
    EXPECT_EQ(CRect(kMin, 0, 0, 1) | CRect(0, 0, kMax, 1), CRect(kMin, 0, kMax, 1));
}
