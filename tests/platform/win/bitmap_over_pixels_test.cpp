// Bitmaps and memory surfaces that draw on a pixel buffer in place and hand it back.

#include "platform/gfx/graphics.h"
#include "platform/gfx/surface.h"
#include "platform/win/dc.h"
#include "platform/win/gdi_objects.h"

#include <gtest/gtest.h>

namespace gp = vistrel::Gdiplus;

namespace {

// Opaque, translucent and transparent pixels.
vistrel::PixelBuffer Sample()
{
    vistrel::PixelBuffer px(5, 3, 0xFF102030u);
    px.SetPixel(1, 0, 0x80FF8041u);
    px.SetPixel(2, 0, 0x00000000u);
    px.SetPixel(4, 2, 0x3312FE07u);
    return px;
}

} // namespace

TEST(BitmapOverPixels, ADcDrawsOnTheBufferWhichComesBackAsACopyingBitmapReadsIt)
{
    // What a bitmap holding a copy reads back, after the same fill.
    CDC screen, mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    auto drawn = [&](CBitmap& bitmap) {
        CBitmap* old = mem.SelectObject(&bitmap);
        mem.FillSolidRect(3, 1, 2, 1, RGB(0xAA, 0xBB, 0xCC));
        mem.SelectObject(old);
    };
    CBitmap copying;
    ASSERT_TRUE(copying.CreateFromPixels(Sample()));
    drawn(copying);
    const vistrel::PixelBuffer want = vistrel::BitmapPixels(HBITMAP(copying.m_hObject));

    vistrel::PixelBuffer px = Sample();
    const uint32_t* memory = px.Data();
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateOverPixels(std::move(px)));
    drawn(bitmap);
    EXPECT_EQ(vistrel::BitmapPixels(HBITMAP(bitmap.m_hObject)), want);
    const vistrel::PixelBuffer back = bitmap.TakePixels();
    EXPECT_EQ(back.Data(), memory);
    EXPECT_EQ(back, want);
    EXPECT_EQ(back.GetPixel(3, 1), 0xFFAABBCCu);
    EXPECT_EQ(back.GetPixel(2, 0), 0u);
    // The bitmap is gone; a copying bitmap hands back a copy of its pixels.
    EXPECT_EQ(bitmap.m_hObject, nullptr);
    EXPECT_EQ(copying.TakePixels(), want);
    EXPECT_FALSE(bitmap.CreateOverPixels(vistrel::PixelBuffer()));
}

TEST(BitmapOverPixels, NothingStillHoldingTheSurfaceDrawsOnTheBufferOnceHandedBack)
{
    gp::MemorySurface surface(Sample());
    ASSERT_EQ(surface.GetStatus(), gp::Ok);
    gp::Graphics g(&surface);
    const vistrel::PixelBuffer back = surface.TakePixels();
    const vistrel::PixelBuffer kept = back;
    g.Clear(gp::Color(255, 255, 0, 0));
    g.Flush();
    EXPECT_EQ(back, kept);
    EXPECT_EQ(back.GetPixel(0, 0), 0xFF102030u);
    EXPECT_NE(surface.GetStatus(), gp::Ok);
    EXPECT_EQ(surface.Width(), 0);
    EXPECT_TRUE(surface.TakePixels().IsEmpty());
}
