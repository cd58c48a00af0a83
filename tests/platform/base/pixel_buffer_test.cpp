#include "platform/base/pixel_buffer.h"

#include <gtest/gtest.h>

using vistrel::PixelBuffer;

TEST(PixelBuffer, RefusesSizesThatCannotBeAllocated)
{
    for (auto [w, h] : std::initializer_list<std::pair<int, int>>{{0, 5}, {5, 0}, {-1, 4}, {1 << 21, 1}, {1 << 16, 1 << 16}}) {
        PixelBuffer b(w, h);
        EXPECT_TRUE(b.IsEmpty()) << w << "x" << h;
        EXPECT_EQ(b.PixelCount(), 0u);
    }
}

TEST(PixelBuffer, StoresRowsTopFirst)
{
    PixelBuffer b(3, 2, 0xFF000000u);
    b.SetPixel(2, 1, 0x80112233u);
    EXPECT_EQ(b.Row(1)[2], 0x80112233u);
    EXPECT_EQ(b.Data()[5], 0x80112233u);
    EXPECT_EQ(b.GetPixel(0, 0), 0xFF000000u);
    EXPECT_FALSE(b.Contains(3, 0));
}
