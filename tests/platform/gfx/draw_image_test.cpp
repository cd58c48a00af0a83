// Pictures drawn onto rectangles and parallelograms, with colour key and opacity; recorded
// pictures replayed; files and thumbnails.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/font.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/image_attributes.h"
#include "platform/gfx/image_codec.h"
#include "platform/gfx/metafile.h"
#include "platform/gfx/surface.h"

using namespace vistrel;
using namespace vistrel::Gdiplus;

namespace {

void ExpectColour(const MemorySurface& s, int x, int y, ARGB expected, int tolerance = 2)
{
    const ARGB got = s.GetPixel(x, y);
    for (int shift : {0, 8, 16, 24}) {
        const int a = int((got >> shift) & 0xFF), b = int((expected >> shift) & 0xFF);
        EXPECT_NEAR(a, b, tolerance) << "at " << x << "," << y << std::hex << " got 0x" << got << " expected 0x"
                                     << expected;
    }
}

// Four quadrant colours: red, green / blue, yellow.
Bitmap Quadrants()
{
    Bitmap b(2, 2, PixelFormat32bppARGB);
    b.SetPixel(0, 0, Color(Color::Red));
    b.SetPixel(1, 0, Color(0xFF00FF00));
    b.SetPixel(0, 1, Color(Color::Blue));
    b.SetPixel(1, 1, Color(Color::Yellow));
    return b;
}

} // namespace

TEST(DrawImage, ParallelogramRuleMapsCorners)
{
    MemorySurface s(100, 100);
    Graphics g(&s);
    g.Clear(Color(Color::White));
    g.SetInterpolationMode(InterpolationModeNearestNeighbor);
    Bitmap b = Quadrants();
    // Turned a quarter clockwise: the picture's top edge runs down from (80, 10).
    const PointF pts[3] = {PointF(80, 10), PointF(80, 90), PointF(20, 10)};
    ASSERT_EQ(g.DrawImage(&b, pts, 3), Ok);
    g.Flush();
    ExpectColour(s, 65, 25, Color::Red);
    ExpectColour(s, 65, 75, 0xFF00FF00);
    ExpectColour(s, 35, 25, Color::Blue);
    ExpectColour(s, 35, 75, Color::Yellow);
    ExpectColour(s, 90, 50, Color::White);
    ExpectColour(s, 10, 50, Color::White);

    // A source rectangle picks the right column only.
    g.Clear(Color(Color::White));
    ASSERT_EQ(g.DrawImage(&b, RectF(0, 0, 40, 40), 1, 0, 1, 2, UnitPixel), Ok);
    g.Flush();
    ExpectColour(s, 20, 10, 0xFF00FF00);
    ExpectColour(s, 20, 30, Color::Yellow);
}

TEST(DrawImage, ColourKeyHidesExactRgbAndMatrixScalesOpacity)
{
    Bitmap b(4, 2, PixelFormat32bppARGB);
    for (int y = 0; y < 2; ++y) {
        b.SetPixel(0, y, Color(Color::Red));
        b.SetPixel(1, y, Color(Color::Red));
        b.SetPixel(2, y, Color(0xFFFFFEFD)); // the key
        b.SetPixel(3, y, Color(0xFFFFFEFC)); // one off the key: drawn
    }
    MemorySurface s(80, 40);
    Graphics g(&s);
    g.Clear(Color(0xFF000000));
    g.SetInterpolationMode(InterpolationModeNearestNeighbor);
    ImageAttributes attrs;
    attrs.SetColorKey(Color(0xFFFFFEFD), Color(0xFFFFFEFD), ColorAdjustTypeBitmap);
    ColorMatrix m = {{{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 128 / 255.0f, 0}, {0, 0, 0, 0, 1}}};
    attrs.SetColorMatrix(&m, ColorMatrixFlagsDefault, ColorAdjustTypeBitmap);
    const PointF pts[3] = {PointF(0, 0), PointF(80, 0), PointF(0, 40)};
    ASSERT_EQ(g.DrawImage(&b, pts, 3, 0, 0, 4, 2, UnitPixel, &attrs), Ok);
    g.Flush();
    ExpectColour(s, 10, 20, 0xFF800000, 3); // red at half opacity over black
    ExpectColour(s, 50, 20, 0xFF000000);    // keyed out
    ExpectColour(s, 70, 20, 0xFF807F7E, 3); // near-key colour, half opacity

    // Alpha 0 draws nothing at all.
    ColorMatrix clear = m;
    clear.m[3][3] = 0;
    attrs.SetColorMatrix(&clear, ColorMatrixFlagsDefault, ColorAdjustTypeBitmap);
    g.Clear(Color(0xFF000000));
    g.DrawImage(&b, pts, 3, 0, 0, 4, 2, UnitPixel, &attrs);
    g.Flush();
    ExpectColour(s, 10, 20, 0xFF000000);
    ExpectColour(s, 70, 20, 0xFF000000);
}

TEST(RecordedPicture, ReplaysOntoARotatedParallelogram)
{
    Metafile picture(RectF(0, 0, 100, 50), MetafileFrameUnitPixel);
    {
        Graphics rec(&picture);
        SolidBrush red{Color(Color::Red)}, blue{Color(Color::Blue)};
        rec.FillRectangle(&red, RectF(0, 0, 50, 50));
        rec.FillRectangle(&blue, RectF(50, 0, 50, 50));
    }
    EXPECT_EQ(picture.GetWidth(), 100u);
    EXPECT_EQ(picture.GetHeight(), 50u);

    MemorySurface s(160, 160);
    Graphics g(&s);
    g.Clear(Color(Color::White));
    // The frame's top edge goes down from (100, 20) to (100, 120), its left edge to (50, 20).
    const PointF pts[3] = {PointF(100, 20), PointF(100, 120), PointF(50, 20)};
    ASSERT_EQ(g.DrawImage(&picture, pts, 3), Ok);
    g.Flush();
    ExpectColour(s, 75, 45, Color::Red);
    ExpectColour(s, 75, 95, Color::Blue);
    ExpectColour(s, 75, 130, Color::White);
    ExpectColour(s, 40, 45, Color::White);
    ExpectColour(s, 110, 45, Color::White);

    // Turned by 30 degrees about its first corner, the vectors stay sharp at any scale.
    g.Clear(Color(Color::White));
    const double a = 30 * 3.14159265358979 / 180;
    const PointF q0(20, 20);
    const PointF q[3] = {q0, PointF(REAL(20 + 120 * std::cos(a)), REAL(20 + 120 * std::sin(a))),
                         PointF(REAL(20 - 60 * std::sin(a)), REAL(20 + 60 * std::cos(a)))};
    ASSERT_EQ(g.DrawImage(&picture, q, 3), Ok);
    g.Flush();
    auto at = [&](double u, double v) { // frame coordinates to device pixels
        return std::pair<int, int>(int(20 + u * 1.2 * std::cos(a) - v * 1.2 * std::sin(a)),
                                   int(20 + u * 1.2 * std::sin(a) + v * 1.2 * std::cos(a)));
    };
    auto [rx, ry] = at(25, 25);
    auto [bx, by] = at(75, 25);
    ExpectColour(s, rx, ry, Color::Red);
    ExpectColour(s, bx, by, Color::Blue);
}

TEST(RecordedPicture, FrameComesFromTheDrawingWhenNoneIsGiven)
{
    Metafile picture;
    {
        Graphics rec(&picture);
        SolidBrush black{Color(Color::Black)};
        rec.FillRectangle(&black, RectF(10, 20, 30, 15));
    }
    const RectF f = picture.Frame();
    EXPECT_FLOAT_EQ(f.X, 10);
    EXPECT_FLOAT_EQ(f.Y, 20);
    EXPECT_FLOAT_EQ(f.Width, 30);
    EXPECT_FLOAT_EQ(f.Height, 15);
    std::unique_ptr<Metafile> copy(picture.Clone());
    EXPECT_EQ(copy->GetWidth(), 30u);
    MemorySurface s(60, 60);
    Graphics g(&s);
    g.Clear(Color(Color::White));
    g.DrawImage(copy.get(), RectF(0, 0, 60, 60));
    g.Flush();
    ExpectColour(s, 30, 30, Color::Black);
}

TEST(BitmapFiles, SaveByEncoderAndLoadBack)
{
    char dir[] = "/tmp/vistrel-bitmap-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    Bitmap b = Quadrants();
    for (const char* mime : {"image/bmp", "image/png", "image/tiff", "image/gif"}) {
        const ImageCodecInfo* enc = FindImageEncoder(std::string(mime));
        ASSERT_NE(enc, nullptr);
        const std::string path = std::string(dir) + "/picture";
        ASSERT_EQ(b.Save(path, &enc->Clsid), Ok) << mime;
        std::unique_ptr<Bitmap> back(Bitmap::FromFile(path));
        ASSERT_EQ(back->GetLastStatus(), Ok) << mime;
        ASSERT_EQ(back->GetWidth(), 2u);
        EXPECT_TRUE(back->Pixels() == b.Pixels()) << mime;
        std::remove(path.c_str());
    }
    std::vector<uint8_t> stream;
    ASSERT_EQ(b.Save(stream, &FindImageEncoder(std::string("image/bmp"))->Clsid), Ok);
    std::unique_ptr<Bitmap> fromStream(Bitmap::FromStream(stream));
    EXPECT_EQ(fromStream->GetWidth(), 2u);
    // BMP keeps no alpha: the picture comes back as opaque RGB.
    EXPECT_EQ(fromStream->GetPixelFormat(), PixelFormat32bppRGB);

    Bitmap missing(std::string(dir) + "/none.png");
    EXPECT_NE(missing.GetLastStatus(), Ok);
    EXPECT_EQ(missing.GetWidth(), 0u);
    EXPECT_EQ(missing.GetHeight(), 0u);
    EXPECT_EQ(missing.GetFlags(), 0u);
    EXPECT_NE(b.GetFlags(), 0u);
    rmdir(dir);
}

TEST(BitmapFiles, ThumbnailScalesThePicture)
{
    Bitmap b(40, 20, PixelFormat32bppARGB);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            b.SetPixel(x, y, Color(x < 20 ? Color::Red : Color::Blue));
    std::unique_ptr<Image> thumb(b.GetThumbnailImage(8, 4));
    ASSERT_EQ(thumb->GetWidth(), 8u);
    ASSERT_EQ(thumb->GetHeight(), 4u);
    Color c;
    static_cast<Bitmap*>(thumb.get())->GetPixel(1, 2, &c);
    EXPECT_EQ(c.GetValue(), ARGB(Color::Red));
    static_cast<Bitmap*>(thumb.get())->GetPixel(6, 1, &c);
    EXPECT_EQ(c.GetValue(), ARGB(Color::Blue));
}

TEST(RecordedPicture, RecordedTextSpansItsLayoutRectangle)
{
    Metafile picture;
    {
        Graphics rec(&picture);
        Font font("Arial", 16, FontStyleRegular, UnitPixel);
        StringFormat format;
        format.SetAlignment(StringAlignmentCenter);
        SolidBrush black{Color(Color::Black)};
        rec.DrawString("Label", -1, &font, RectF(0, 0, 120, 40), &format, &black);
    }
    const RectF f = picture.Frame();
    EXPECT_FLOAT_EQ(f.X, 0);
    EXPECT_FLOAT_EQ(f.Y, 0);
    EXPECT_FLOAT_EQ(f.Width, 120);
    EXPECT_FLOAT_EQ(f.Height, 40);
    // Replayed at twice the size, the text stays centred and is not stretched to the frame.
    MemorySurface s(240, 80);
    Graphics g(&s);
    g.Clear(Color(Color::White));
    g.DrawImage(&picture, RectF(0, 0, 240, 80));
    g.Flush();
    const PixelBuffer px = s.ReadPixels();
    int left = 240, right = -1;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 240; ++x)
            if (((px.GetPixel(x, y) >> 8) & 0xFF) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GT(right, left);
    EXPECT_NEAR((left + right + 1) / 2.0, 120.0, 3.0);
    EXPECT_GT(left, 40);
}

TEST(DrawImage, LeavesTheGraphicsStateAsItWas)
{
    MemorySurface s(60, 60);
    Graphics g(&s);
    g.Clear(Color(Color::White));
    g.TranslateTransform(10, 10);
    Bitmap b = Quadrants();
    Font font("Arial", 10, FontStyleRegular, UnitPixel);
    SolidBrush black{Color(Color::Black)}, green{Color(0xFF00FF00)};
    RectF box;
    ASSERT_EQ(g.DrawImage(&b, RectF(0, 0, 10, 10)), Ok);
    ASSERT_EQ(g.DrawString("x", -1, &font, RectF(0, 20, 20, 20), nullptr, &black), Ok);
    ASSERT_EQ(g.MeasureString("x", -1, &font, RectF(0, 20, 20, 20), nullptr, &box), Ok);
    // The transform still applies and later drawing still lands.
    ASSERT_EQ(g.FillRectangle(&green, RectF(30, 30, 10, 10)), Ok);
    g.Flush();
    ExpectColour(s, 45, 45, 0xFF00FF00);
    ExpectColour(s, 12, 12, Color::Red);
}

TEST(RecordedPicture, RecordsAtScreenResolution)
{
    Metafile picture;
    Graphics rec(&picture);
    MemorySurface s(10, 10);
    Graphics screen(&s);
    EXPECT_EQ(rec.GetDpiX(), screen.GetDpiX());
    Font font("Arial", 12, FontStyleRegular, UnitPoint);
    EXPECT_FLOAT_EQ(font.GetHeight(&rec), font.GetHeight(&screen));
}
