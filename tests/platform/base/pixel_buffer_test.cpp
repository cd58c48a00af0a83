#include "platform/base/pixel_buffer.h"

#include "platform/base/memory_pages.h"

#include <gtest/gtest.h>

using vistrel::PixelBuffer;

TEST(PixelBuffer, RefusesSizesThatCannotBeAllocated)
{
    for (auto [w, h] :
         std::initializer_list<std::pair<int, int>>{{0, 5}, {5, 0}, {-1, 4}, {1 << 21, 1}, {1 << 16, 1 << 16}}) {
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

// A crop keeps the pixels of its rectangle, in order, in the buffer's own memory; a rectangle
// that is empty or passes an edge leaves the buffer as it was.
TEST(PixelBuffer, CropsInPlaceOnlyRectanglesInsideIt)
{
    constexpr int kW = 7, kH = 5;
    auto original = [] {
        PixelBuffer b(kW, kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                b.SetPixel(x, y, 0xFF000000u | uint32_t(y) << 8 | uint32_t(x));
        return b;
    };
    struct Crop {
        int x, y, w, h;
        bool done;
    };
    const Crop crops[] = {
        {0, 0, 3, 2, true},      // top left
        {4, 0, 3, 4, true},      // top right, wider rows moved over narrower ones
        {0, 3, 6, 2, true},      // bottom left
        {5, 4, 2, 1, true},      // bottom right
        {0, 0, kW, kH, true},    // the whole buffer
        {3, 2, 1, 1, true},      // one pixel
        {1, 1, kW - 1, 3, true}, // all but the first column
        {5, 0, 3, 1, false},     // past the right edge
        {0, 4, 1, 2, false},     // past the bottom
        {-1, 0, 2, 2, false},    // before the left edge
        {0, -1, 2, 2, false},    // above the top
        {2, 2, 0, 1, false},     // no width
        {2, 2, 1, 0, false},     // no height
        {1, 1, kW, kH, false},   // the buffer's size from inside it
    };
    for (const Crop& c : crops) {
        PixelBuffer b = original();
        const uint32_t* memory = b.Data();
        EXPECT_EQ(b.CropInPlace(c.x, c.y, c.w, c.h), c.done) << c.x << "," << c.y << " " << c.w << "x" << c.h;
        EXPECT_EQ(b.Data(), memory) << c.x << "," << c.y << " " << c.w << "x" << c.h;
        if (!c.done) {
            EXPECT_TRUE(b == original()) << c.x << "," << c.y << " " << c.w << "x" << c.h;
            continue;
        }
        ASSERT_EQ(b.Width(), c.w);
        ASSERT_EQ(b.Height(), c.h);
        ASSERT_EQ(b.PixelCount(), size_t(c.w) * size_t(c.h));
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                EXPECT_EQ(b.GetPixel(x, y), original().GetPixel(c.x + x, c.y + y))
                    << c.x << "," << c.y << " " << c.w << "x" << c.h << " at " << x << "," << y;
    }
}

// Buffers of a page's size and more live in blocks of their own that start on a huge page
// boundary; they hold their fill to the last pixel, and copy, crop and move as small ones do.
TEST(PixelBuffer, LargeBuffersKeepTheirPixelsInBlocksOfTheirOwn)
{
    struct Size {
        int w, h;
    };
    // Just under and at the block size, a canvas of odd rows, and one past a whole huge page.
    const Size sizes[] = {{1024, 511}, {1024, 512}, {1171, 1500}, {1000, 1049}};
    for (const Size& s : sizes) {
        const size_t bytes = size_t(s.w) * size_t(s.h) * sizeof(uint32_t);
        PixelBuffer b(s.w, s.h, 0xFF336699u);
        ASSERT_EQ(b.PixelCount(), size_t(s.w) * size_t(s.h)) << s.w << "x" << s.h;
        const size_t huge = vistrel::HugePageBytes();
        if (bytes >= vistrel::kLargePixelBlockBytes && huge != 0 && bytes >= huge) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(b.Data()) % huge, 0u) << s.w << "x" << s.h;
        }
        EXPECT_EQ(b.GetPixel(0, 0), 0xFF336699u);
        EXPECT_EQ(b.GetPixel(s.w - 1, s.h - 1), 0xFF336699u);
        b.SetPixel(s.w - 1, s.h - 1, 0x01020304u);
        PixelBuffer copy = b;
        EXPECT_TRUE(copy == b) << s.w << "x" << s.h;
        EXPECT_NE(copy.Data(), b.Data());
        ASSERT_TRUE(copy.CropInPlace(s.w / 2, s.h / 2, s.w - s.w / 2, s.h - s.h / 2));
        EXPECT_EQ(copy.GetPixel(copy.Width() - 1, copy.Height() - 1), 0x01020304u);
        EXPECT_EQ(copy.GetPixel(0, 0), 0xFF336699u);
        const uint32_t* memory = b.Data();
        PixelBuffer moved = std::move(b);
        EXPECT_EQ(moved.Data(), memory);
        EXPECT_EQ(moved.GetPixel(s.w - 1, s.h - 1), 0x01020304u);
        EXPECT_EQ(PixelBuffer(s.w, s.h).GetPixel(s.w - 1, s.h - 1), 0u);
    }
}
