/*
 * Checks bitmaps, regions, surfaces and paths by asking single pixels or points for their state.
 * Bitmap tests use a tiny picture with numbered pixels, so a moved or lost pixel shows up as a
 * number out of place. Region tests probe one point for each part of an overlap, then draw the
 * same area both as a fill and as a clip. Surfaces are read back after drawing is flushed, and
 * path tests place points just inside and just outside the stroke. Bad sizes and ranges must come
 * back as a status, not an exception.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/gfx/graphics.h"

using namespace vistrel::Gdiplus;

namespace {

// A 3 x 2 picture whose pixels are numbered 1..6 row by row.
Bitmap Numbered()
{
    vistrel::PixelBuffer p(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            p.SetPixel(x, y, 0xFF000000u | uint32_t(1 + x + 3 * y));
    return Bitmap(p);
}

// Lists the numbers row by row in the bitmap's present shape, so a wrong width changes the list as
// well.
std::vector<int> Numbers(const Bitmap& b)
{
    std::vector<int> out;
    for (unsigned y = 0; y < b.GetHeight(); ++y)
        for (unsigned x = 0; x < b.GetWidth(); ++x)
            out.push_back(int(b.Pixels().GetPixel(int(x), int(y)) & 0xFF));
    return out;
}

} // namespace

TEST(Bitmap, RotateFlipMovesEveryPixel)
{
    struct Case {
        RotateFlipType type;
        unsigned w, h;
        std::vector<int> pixels;
    } cases[] = {
        {RotateNoneFlipNone, 3, 2, {1, 2, 3, 4, 5, 6}}, {Rotate90FlipNone, 2, 3, {4, 1, 5, 2, 6, 3}},
        {Rotate180FlipNone, 3, 2, {6, 5, 4, 3, 2, 1}},  {Rotate270FlipNone, 2, 3, {3, 6, 2, 5, 1, 4}},
        {RotateNoneFlipX, 3, 2, {3, 2, 1, 6, 5, 4}},    {RotateNoneFlipY, 3, 2, {4, 5, 6, 1, 2, 3}},
        {Rotate90FlipX, 2, 3, {1, 4, 2, 5, 3, 6}},
    };
    for (const auto& c : cases) {
        Bitmap b = Numbered();
        ASSERT_EQ(b.RotateFlip(c.type), Ok);
        EXPECT_EQ(b.GetWidth(), c.w) << c.type;
        EXPECT_EQ(b.GetHeight(), c.h) << c.type;
        EXPECT_EQ(Numbers(b), c.pixels) << c.type;
    }
}

TEST(Bitmap, CloneOfASubRectangleAndFormats)
{
    Bitmap b = Numbered();
    // Clone hands back a new bitmap that the caller must delete, hence the unique_ptr.
    std::unique_ptr<Bitmap> part(b.Clone(1, 0, 2, 2, PixelFormat32bppARGB));
    ASSERT_TRUE(part);
    EXPECT_EQ(Numbers(*part), (std::vector<int>{2, 3, 5, 6}));
    // Columns 2 and 3 are asked for but the picture ends at column 2. The request is refused whole
    // rather than cropped, and the source bitmap records the error.
    EXPECT_EQ(b.Clone(2, 0, 2, 2, PixelFormat32bppARGB), nullptr);
    EXPECT_EQ(b.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(b.Clone(-1, 0, 1, 1, PixelFormat32bppARGB), nullptr);

    // 24-bit pixels are always opaque.
    Bitmap rgb(2, 2, PixelFormat24bppRGB);
    // The alpha of 0x10 is dropped on writing, and the pixel reads back with 0xFF.
    rgb.SetPixel(0, 0, Color(0x10203040));
    Color c;
    rgb.GetPixel(0, 0, &c);
    EXPECT_EQ(c.GetValue(), 0xFF203040u);
    std::unique_ptr<Bitmap> argb(rgb.Clone(0, 0, 2, 2, PixelFormat32bppARGB));
    EXPECT_EQ(argb->GetPixelFormat(), PixelFormat32bppARGB);

    // Each side fits an int, but their product is 2 to the power 40 pixels, so the size has to be
    // checked without overflowing. The failed bitmap reports zero width.
    Bitmap huge(1 << 20, 1 << 20);
    EXPECT_EQ(huge.GetLastStatus(), OutOfMemory);
    EXPECT_EQ(huge.GetWidth(), 0u);
    Bitmap none(0, 5);
    EXPECT_EQ(none.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(b.GetPixel(3, 0, &c), InvalidParameter);
}

TEST(Region, CombinationsAnswerPointTests)
{
    // The squares overlap from 5 to 10 on both axes. The points probed below lie in a alone (2,
    // 2), in both (7, 7), in b alone (12, 12) and in neither (20, 2).
    RectF a(0, 0, 10, 10), b(5, 5, 10, 10);
    struct Case {
        CombineMode mode;
        bool onlyA, both, onlyB, neither;
    } cases[] = {
        {CombineModeUnion, true, true, true, false},        {CombineModeIntersect, false, true, false, false},
        {CombineModeXor, true, false, true, false},         {CombineModeExclude, true, false, false, false},
        {CombineModeComplement, false, false, true, false},
    };
    for (const auto& c : cases) {
        // Combine changes the region it is called on, so both are built anew for each mode.
        Region r(a);
        Region other(b);
        ASSERT_EQ(r.Combine(other, c.mode), Ok);
        EXPECT_EQ(r.IsVisible(2.f, 2.f), c.onlyA) << c.mode;
        EXPECT_EQ(r.IsVisible(7.f, 7.f), c.both) << c.mode;
        EXPECT_EQ(r.IsVisible(12.f, 12.f), c.onlyB) << c.mode;
        EXPECT_EQ(r.IsVisible(20.f, 2.f), c.neither) << c.mode;
    }
}

TEST(Region, EmptyInfiniteBoundsAndTransforms)
{
    // A region made without arguments covers the whole plane; an empty one has to be asked for
    // with MakeEmpty.
    Region inf;
    EXPECT_TRUE(inf.IsInfinite());
    EXPECT_TRUE(inf.IsVisible(1e6f, -1e6f));
    Region empty;
    empty.MakeEmpty();
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(empty.IsVisible(0.f, 0.f));

    GraphicsPath circle;
    circle.AddEllipse(0, 0, 20, 20);
    Region r(&circle);
    r.Translate(100, 50);
    EXPECT_TRUE(r.IsVisible(110.f, 60.f));
    // This point lies within the bounds but about 12.7 from the centre (110, 60) of a circle of
    // radius 10, so testing the bounding box alone would fail.
    EXPECT_FALSE(r.IsVisible(101.f, 51.f));
    RectF bounds;
    r.GetBounds(&bounds);
    EXPECT_NEAR(bounds.X, 100, 1e-3);
    EXPECT_NEAR(bounds.Y, 50, 1e-3);
    EXPECT_NEAR(bounds.Width, 20, 1e-3);

    Region u(RectF(0, 0, 10, 10));
    u.Union(RectF(20, 0, 10, 30));
    u.GetBounds(&bounds);
    EXPECT_EQ(bounds, RectF(0, 0, 30, 30));
    Matrix rot;
    // A quarter turn takes (x, y) to (-y, x), so the point (5, 5) of the first rectangle lands on
    // (-5, 5).
    rot.Rotate(90);
    u.Transform(&rot);
    EXPECT_TRUE(u.IsVisible(-5.f, 5.f));
}

TEST(Region, FillAndComplexClipFollowTheArea)
{
    MemorySurface s(40, 40);
    s.Clear(Color(0xFFFFFFFF));
    Graphics g(&s);
    Region ring(RectF(0, 0, 30, 30));
    // The inner square lies wholly inside the outer one, so the exclusive or cuts a hole from 10
    // to 20.
    ring.Xor(RectF(10, 10, 10, 10));
    SolidBrush red{Color(0xFFFF0000)};
    g.FillRegion(&red, &ring);
    g.Flush();
    EXPECT_EQ(s.GetPixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(s.GetPixel(15, 15), 0xFFFFFFFFu);
    EXPECT_EQ(s.GetPixel(35, 35), 0xFFFFFFFFu);

    // The same area as a clip.
    MemorySurface s2(40, 40);
    s2.Clear(Color(0xFFFFFFFF));
    Graphics g2(&s2);
    g2.SetClip(&ring);
    // The brush covers the entire surface, so only the clip can keep the hole white.
    g2.FillRectangle(&red, 0, 0, 40, 40);
    g2.Flush();
    EXPECT_EQ(s2.GetPixel(5, 25), 0xFFFF0000u);
    EXPECT_EQ(s2.GetPixel(15, 15), 0xFFFFFFFFu);
    Region clip;
    g2.GetClip(&clip);
    // The clip read back must still have its hole and not have been reduced to its bounds.
    EXPECT_TRUE(clip.IsVisible(5.f, 5.f));
    EXPECT_FALSE(clip.IsVisible(15.f, 15.f));
}

TEST(Surface, BitBltCopiesAndCombinesBlocks)
{
    MemorySurface src(10, 10), dst(10, 10);
    src.Clear(Color(0xFF00FF00));
    dst.Clear(Color(0xFFFF0000));
    // The block covers columns and rows 2 to 4, so (5, 5) keeps its red.
    ASSERT_EQ(BitBlt(dst, 2, 2, 3, 3, src, 0, 0), Ok);
    EXPECT_EQ(dst.GetPixel(2, 2), 0xFF00FF00u);
    EXPECT_EQ(dst.GetPixel(4, 4), 0xFF00FF00u);
    EXPECT_EQ(dst.GetPixel(5, 5), 0xFFFF0000u);
    // Only the colour bits are combined, and the result stays opaque. Red with green gives yellow,
    // while the block that is already green cancels out to black.
    ASSERT_EQ(BitBlt(dst, 0, 0, 10, 10, src, 0, 0, BlitXor), Ok);
    EXPECT_EQ(dst.GetPixel(0, 0), 0xFFFFFF00u);
    EXPECT_EQ(dst.GetPixel(3, 3), 0xFF000000u);

    vistrel::PixelBuffer read = dst.ReadPixels();
    EXPECT_EQ(read.Width(), 10);
    EXPECT_EQ(read.GetPixel(0, 0), 0xFFFFFF00u);

    MemorySurface bad(0, 10);
    EXPECT_EQ(bad.GetStatus(), InvalidParameter);
    EXPECT_EQ(BitBlt(bad, 0, 0, 1, 1, src, 0, 0), InvalidParameter);
    Graphics onBad(&bad);
    SolidBrush red{Color(0xFFFF0000)};
    // A copy onto a surface that failed to be created reports the error, whereas a fill through
    // Graphics is expected to return Ok.
    EXPECT_EQ(onBad.FillRectangle(&red, 0, 0, 5, 5), Ok);
}

TEST(GraphicsPath, PenBoundsAndOutlineHits)
{
    GraphicsPath line;
    line.AddLine(10, 10, 90, 10);
    Pen pen(Color(0xFF000000), 4);
    pen.SetLineJoin(LineJoinRound);
    RectF b;
    line.GetBounds(&b, nullptr, &pen);
    // A pen 4 wide reaches 2 to each side of y = 10, from 8 to 12.
    EXPECT_NEAR(b.Y, 8, 1e-4);
    EXPECT_NEAR(b.Height, 4, 1e-4);
    pen.SetLineJoin(LineJoinMiter);
    line.GetBounds(&b, nullptr, &pen);
    // The margin allows for the longest possible miter, 2 * 10, even though a single line has no
    // join.
    EXPECT_NEAR(b.Y, 10 - 2 * 10, 1e-4); // half width times the miter limit

    EXPECT_TRUE(line.IsOutlineVisible(50.f, 11.5f, &pen));
    EXPECT_FALSE(line.IsOutlineVisible(50.f, 13.f, &pen));
    Pen wide(Color(0xFF000000), 10);
    EXPECT_TRUE(line.IsOutlineVisible(50.f, 14.f, &wide));

    // An arrow cap widens the hit area near the end.
    Pen arrowPen(Color(0xFF000000), 2);
    AdjustableArrowCap arrow(4, 4);
    arrowPen.SetCustomEndCap(&arrow);
    // The cap grows with the pen width, so this arrow is 8 long and 8 wide and starts at x = 82.
    // At 84 it reaches 3 from the axis and takes in the point 2.5 away, while the line itself
    // reaches only 1.
    EXPECT_TRUE(line.IsOutlineVisible(84.f, 12.5f, &arrowPen));
    EXPECT_FALSE(line.IsOutlineVisible(50.f, 12.5f, &arrowPen));

    GraphicsPath widened(line);
    // Widen replaces the line with the outline of its stroke, so IsVisible, which tests the filled
    // area, now answers for the band from 8 to 12.
    widened.Widen(&pen);
    EXPECT_TRUE(widened.IsVisible(50.f, 11.f));
    EXPECT_FALSE(widened.IsVisible(50.f, 13.f));
}
