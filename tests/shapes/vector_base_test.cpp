/*
 * Checks how a CVectorBase scales its adjust value, stores its own fields and answers hit tests.
 * The two record tests serialize the object with RecordOf and inspect the final 20 bytes: a 32-bit
 * integer, then four floats. The hit test fills the path by hand and compares the result with that
 * of a plain CExtendObj.
 */
#include "shapes/vector_base.h"
#include "support/archive_support.h"

#include <cstring>
#include <gtest/gtest.h>

using Gdiplus::PointF;

// The value follows the rescaled width untruncated, so that rescaling back gives it back; its
// record holds it truncated, as a whole number.
TEST(VectorBase, AdjustValueFollowsTheRescaledWidth)
{
    for (auto [gw, dw, want, stored] :
         {std::tuple{150.0f, 50.0f, 30.0f, 30}, {133.0f, 33.0f, 26.6f, 26}, {100.0f, 100.0f, 20.0f, 20}}) {
        CVectorBase s;
        s.AdjustValue = 20;
        // The second argument is the width after the change and the fourth is the change, so 20
        // becomes 20 * 150 / (150 - 50) = 30. For 100 and 100 the old width is zero, and the value
        // stays 20.
        s.ScaleWithLabels(0, gw, 100, dw, 0, 0, 0);
        EXPECT_NEAR(s.AdjustValue, want, 1e-4) << gw << " " << dw;
        const std::vector<BYTE> bytes = doc_test::RecordOf(s);
        ASSERT_GE(bytes.size(), 20u);
        int32_t adjust;
        std::memcpy(&adjust, bytes.data() + bytes.size() - 20, 4);
        EXPECT_EQ(adjust, stored) << gw << " " << dw;
        // And back, from a width it had.
        if (gw - dw > 0) {
            s.ScaleWithLabels(0, gw - dw, 100, -dw, 0, 0, 0);
            EXPECT_FLOAT_EQ(s.AdjustValue, 20.0f) << gw << " " << dw;
        }
    }
}

TEST(VectorBase, MemberBoundsTravelAsEdgesAndAreNotCopied)
{
    CVectorBase s;
    s.AdjustValue = 12;
    s.MemberBounds = Gdiplus::RectF(10, 20, 30, 40);
    const std::vector<BYTE> bytes = doc_test::RecordOf(s);
    ASSERT_GE(bytes.size(), 20u);
    const BYTE* tail = bytes.data() + bytes.size() - 20;
    int32_t adjust;
    float edges[4];
    std::memcpy(&adjust, tail, 4);
    std::memcpy(edges, tail + 4, 16);
    EXPECT_EQ(adjust, 12);
    EXPECT_EQ(edges[0], 10);
    EXPECT_EQ(edges[1], 20);
    // The third and fourth floats are right and bottom, 10 + 30 and 20 + 40, not width and height.
    EXPECT_EQ(edges[2], 40);
    EXPECT_EQ(edges[3], 60);

    CVectorBase back;
    doc_test::ReadRecord(back, bytes);
    EXPECT_EQ(back.MemberBounds.Width, 30);
    EXPECT_EQ(back.MemberBounds.Height, 40);
    EXPECT_EQ(back.TypeCode, 0x08000000u);

    CVectorBase copy;
    s.CopyTo(&copy, &s, nullptr);
    EXPECT_EQ(copy.AdjustValue, 12);
    EXPECT_EQ(copy.MemberBounds.Width, 0);
}

TEST(VectorBase, HitsByItsPathNotItsFrame)
{
    CVectorBase s;
    s.SetPosition(PointF(100, 100), 80, 40, 0);
    // The path has the frame's own extent, 60 to 140 by 80 to 120, so a differing answer at the
    // centre comes from the fill mode alone.
    s.Path.Path.AddRectangle(Gdiplus::RectF(60, 80, 80, 40));
    s.FillInfo.Mode = 0;
    EXPECT_FALSE(s.HitTest(100, 100)); // inside, but unfilled
    EXPECT_TRUE(s.HitTest(61, 100));   // near the outline
    s.FillInfo.Mode = 2;
    EXPECT_TRUE(s.HitTest(100, 100));
    // A plain extended shape hits anywhere inside its frame.
    CExtendObj plain;
    plain.SetPosition(PointF(100, 100), 80, 40, 0);
    plain.FillInfo.Mode = 0;
    EXPECT_TRUE(plain.HitTest(100, 100));
}
