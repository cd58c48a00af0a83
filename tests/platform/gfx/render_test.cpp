#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include <cairo.h>

#include "platform/gfx/graphics.h"
#include "platform/peak_memory.h"

using namespace vistrel::Gdiplus;

namespace {

constexpr ARGB kWhite = 0xFFFFFFFF;
constexpr ARGB kRed = 0xFFFF0000;
constexpr ARGB kBlue = 0xFF0000FF;

struct Canvas {
    explicit Canvas(int w = 100, int h = 100) : surface(w, h), g(&surface) { surface.Clear(Color(kWhite)); }
    ARGB At(int x, int y)
    {
        g.Flush();
        return surface.GetPixel(x, y);
    }
    MemorySurface surface;
    Graphics g;
};

} // namespace

TEST(Render, SolidFillCoversTheRectangleOnly)
{
    Canvas c;
    SolidBrush red{Color(kRed)};
    ASSERT_EQ(c.g.FillRectangle(&red, 10, 10, 30, 20), Ok);
    EXPECT_EQ(c.At(10, 10), kRed);
    EXPECT_EQ(c.At(39, 29), kRed);
    EXPECT_EQ(c.At(40, 15), kWhite);
    EXPECT_EQ(c.At(15, 30), kWhite);
    EXPECT_EQ(c.At(9, 9), kWhite);
}

TEST(Render, PdfPageIsWrittenAndNotEmpty)
{
    auto dir = std::filesystem::temp_directory_path() / ("vistrel-gfx-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto file = dir / "page.pdf";
    {
        PdfSurface pdf(file.string(), 200, 100);
        ASSERT_EQ(pdf.GetStatus(), Ok);
        Graphics g(&pdf);
        SolidBrush blue{Color(kBlue)};
        g.FillEllipse(&blue, 10, 10, 100, 50);
        Pen pen(Color(kRed), 2);
        g.DrawLine(&pen, 0, 0, 200, 100);
        EXPECT_EQ(pdf.Finish(), Ok);
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
    EXPECT_NE(bytes.find("/Type /Page"), std::string::npos);
    EXPECT_GT(bytes.size(), 500u);
    std::filesystem::remove_all(dir);
}

namespace {

int Red(ARGB v)
{
    return int((v >> 16) & 0xFF);
}
int Blue(ARGB v)
{
    return int(v & 0xFF);
}
int Alpha(ARGB v)
{
    return int(v >> 24);
}

} // namespace

TEST(Render, HatchTilesFollowDevicePixelsFromTheRenderingOrigin)
{
    Canvas c;
    HatchBrush horizontal(HatchStyleHorizontal, Color(kRed), Color(kWhite));
    c.g.FillRectangle(&horizontal, 0, 0, 16, 16);
    EXPECT_EQ(c.At(5, 0), kRed);
    EXPECT_EQ(c.At(5, 8), kRed);
    EXPECT_EQ(c.At(5, 1), kWhite);
    EXPECT_EQ(c.At(5, 7), kWhite);

    // The world transform does not move the tile; the rendering origin does.
    c.g.TranslateTransform(0, 3);
    c.g.SetRenderingOrigin(0, 2);
    c.g.FillRectangle(&horizontal, 20.f, 0.f, 16.f, 16.f);
    EXPECT_EQ(c.At(25, 10), kRed);
    EXPECT_EQ(c.At(25, 11), kWhite);

    HatchBrush checker(HatchStyleLargeCheckerBoard, Color(kBlue), Color(kWhite));
    c.g.ResetTransform();
    c.g.SetRenderingOrigin(0, 0);
    c.g.FillRectangle(&checker, 40, 40, 16, 16);
    EXPECT_EQ(c.At(41, 41), kBlue);
    EXPECT_EQ(c.At(45, 41), kWhite);
    EXPECT_EQ(c.At(45, 45), kBlue);
}

TEST(Render, FailedBrushesExistAndPaintNothing)
{
    Canvas c;
    HatchBrush bad(HatchStyle(53), Color(kRed), Color(kBlue));
    EXPECT_FALSE(bad.IsUsable());
    EXPECT_EQ(bad.GetLastStatus(), InvalidParameter);
    LinearGradientBrush empty(RectF(0, 0, 0, 10), Color(kRed), Color(kBlue), LinearGradientModeHorizontal);
    TextureBrush noImage(static_cast<const Image*>(nullptr));
    for (const Brush* b : std::initializer_list<const Brush*>{&bad, &empty, &noImage}) {
        EXPECT_EQ(c.g.FillRectangle(b, 0, 0, 100, 100), Ok);
        EXPECT_EQ(c.At(50, 50), kWhite);
    }
}

TEST(Render, LinearGradientModesGammaAndBell)
{
    Canvas c(100, 100);
    c.g.SetSmoothingMode(SmoothingModeHighQuality);
    LinearGradientBrush h(RectF(0, 0, 100, 10), Color(kRed), Color(kBlue), LinearGradientModeHorizontal);
    c.g.FillRectangle(&h, 0, 0, 100, 10);
    EXPECT_GT(Red(c.At(1, 5)), 240);
    EXPECT_GT(Blue(c.At(98, 5)), 240);
    int plainMid = Red(c.At(50, 5));
    EXPECT_NEAR(plainMid, 128, 8);

    LinearGradientBrush gamma(RectF(0, 20, 100, 10), Color(kRed), Color(kBlue), LinearGradientModeHorizontal);
    gamma.SetGammaCorrection(true);
    c.g.FillRectangle(&gamma, 0, 20, 100, 10);
    EXPECT_NEAR(Red(c.At(50, 25)), 186, 10); // (0.5 ^ (1 / 2.2)) * 255

    LinearGradientBrush bell(RectF(0, 40, 100, 10), Color(kRed), Color(kBlue), LinearGradientModeHorizontal);
    bell.SetBlendBellShape(0.5f, 1.0f);
    c.g.FillRectangle(&bell, 0, 40, 100, 10);
    EXPECT_GT(Red(c.At(1, 45)), 230);
    EXPECT_GT(Blue(c.At(50, 45)), 240);
    EXPECT_GT(Red(c.At(98, 45)), 230);

    LinearGradientBrush v(RectF(0, 60, 10, 40), Color(kRed), Color(kBlue), LinearGradientModeVertical);
    c.g.FillRectangle(&v, 0, 60, 10, 40);
    EXPECT_GT(Red(c.At(5, 61)), 230);
    EXPECT_GT(Blue(c.At(5, 98)), 230);

    // At an angle of 90 degrees the gradient runs downwards.
    LinearGradientBrush a(RectF(50, 60, 40, 40), Color(kRed), Color(kBlue), 90.f);
    c.g.FillRectangle(&a, 50, 60, 40, 40);
    EXPECT_GT(Red(c.At(70, 61)), 230);
    EXPECT_GT(Blue(c.At(70, 98)), 230);
}

TEST(Render, PathGradientPutsTheCentreColourAtTheCentrePoint)
{
    Canvas c;
    c.g.SetSmoothingMode(SmoothingModeHighQuality);
    PointF square[] = {{10, 10}, {90, 10}, {90, 90}, {10, 90}};
    PathGradientBrush g(square, 4);
    g.SetCenterColor(Color(kRed));
    Color surround(kBlue);
    int count = 1;
    ASSERT_EQ(g.SetSurroundColors(&surround, &count), Ok);
    PointF centre;
    g.GetCenterPoint(&centre);
    EXPECT_EQ(centre, PointF(50, 50));
    c.g.FillRectangle(&g, 0, 0, 100, 100);
    EXPECT_GT(Red(c.At(50, 50)), 230);
    EXPECT_GT(Blue(c.At(11, 50)), 220);
    // Clamp: nothing outside the boundary.
    EXPECT_EQ(c.At(5, 5), kWhite);

    Canvas moved;
    PathGradientBrush corner(square, 4);
    corner.SetCenterPoint(PointF(10, 10));
    Color preset[] = {Color(kBlue), Color(kRed)};
    REAL positions[] = {0, 1};
    corner.SetInterpolationColors(preset, positions, 2);
    moved.g.FillRectangle(&corner, 0, 0, 100, 100);
    EXPECT_GT(Red(moved.At(12, 12)), 200);
    EXPECT_GT(Blue(moved.At(88, 88)), 200);
}

TEST(Render, TextureBrushTilesWithAnAlphaMatrix)
{
    vistrel::PixelBuffer pixels(4, 4, kRed);
    pixels.SetPixel(0, 0, kBlue);
    Bitmap picture(pixels);
    ColorMatrix half = {{{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 0.5f, 0}, {0, 0, 0, 0, 1}}};
    ImageAttributes attributes;
    attributes.SetColorMatrix(&half);
    TextureBrush brush(&picture, RectF(0, 0, 4, 4), &attributes);
    ASSERT_TRUE(brush.IsUsable());
    MemorySurface s(20, 20);
    Graphics g(&s);
    g.FillRectangle(&brush, 0, 0, 20, 20);
    g.Flush();
    EXPECT_NEAR(Alpha(s.GetPixel(1, 1)), 128, 2);
    EXPECT_EQ(Blue(s.GetPixel(4, 8)), 255); // tile repeats every 4 pixels
    EXPECT_EQ(Red(s.GetPixel(5, 8)), 255);

    // A part outside the picture fails.
    TextureBrush outside(&picture, RectF(2, 2, 4, 4));
    EXPECT_FALSE(outside.IsUsable());
}

TEST(Render, DashesLeaveGapsInPenWidths)
{
    Canvas c(120, 20);
    Pen pen(Color(kRed), 2);
    pen.SetDashStyle(DashStyleDash); // 3 on, 1 off, in pen widths: 6 px dash, 2 px gap
    c.g.DrawLine(&pen, 0, 10, 120, 10);
    EXPECT_EQ(c.At(3, 10), kRed);
    EXPECT_EQ(c.At(7, 10), kWhite);
    EXPECT_EQ(c.At(9, 10), kRed);

    Canvas custom(120, 20);
    REAL pattern[] = {5, 5};
    Pen p2(Color(kRed), 1);
    p2.SetDashPattern(pattern, 2);
    EXPECT_EQ(p2.GetDashStyle(), DashStyleCustom);
    custom.g.DrawLine(&p2, 0, 10, 120, 10);
    EXPECT_EQ(custom.At(2, 10), kRed);
    EXPECT_EQ(custom.At(7, 10), kWhite);
    EXPECT_EQ(custom.At(12, 10), kRed);
    // Triangle dash caps point out of both ends of every dash; flat ones stop at the dash.
    for (DashCap cap : {DashCapFlat, DashCapTriangle}) {
        Canvas t(120, 40);
        Pen p4(Color(kRed), 4);
        REAL twoTwo[] = {2, 2}; // 8 px dashes, 8 px gaps
        p4.SetDashPattern(twoTwo, 2);
        p4.SetDashCap(cap);
        t.g.DrawLine(&p4, 0, 20, 120, 20);
        EXPECT_EQ(t.At(4, 20), kRed);
        EXPECT_EQ(t.At(9, 20), cap == DashCapTriangle ? kRed : kWhite);
        EXPECT_EQ(t.At(12, 20), kWhite);
        EXPECT_EQ(t.At(10, 21), kWhite);
        EXPECT_EQ(t.At(20, 20), kRed);
    }
    REAL bad[] = {1, 0};
    EXPECT_EQ(p2.SetDashPattern(bad, 2), InvalidParameter);
}

// A pattern repeated more than 65,536 times along one stroke is drawn solid, so that the dashes
// made one by one stay bounded; a stroke just under the bound keeps its dashes.
TEST(Render, StrokesOfTooManyDashesAreDrawnSolid)
{
    struct Case {
        float length; // in 16-unit repeats of the pattern below: 61,035 and 68,750
        bool dashed;
    } cases[] = {{1.0e6f, true}, {1.1e6f, false}};
    for (DashCap cap : {DashCapFlat, DashCapTriangle})
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << "cap " << int(cap) << ", length " << k.length);
            Canvas t(120, 40);
            Pen pen(Color(kRed), 4);
            REAL twoTwo[] = {2, 2};
            pen.SetDashPattern(twoTwo, 2);
            pen.SetDashCap(cap);
            EXPECT_EQ(t.g.DrawLine(&pen, 0.0f, 20.0f, k.length, 20.0f), Ok);
            EXPECT_EQ(t.At(4, 20), kRed);
            EXPECT_EQ(t.At(12, 20), k.dashed ? kWhite : kRed);
        }
}

// A pen far wider than its target: cairo is handed no more width than the target can show, so
// the stroke takes little memory (cairo's pen for round joins grows with the width: a width of a
// billion asked for gigabytes) and covers what a pen wide enough to cover the target covers,
// whatever the caps, joins, alignment and transforms.
TEST(Render, APenWiderThanItsTargetCoversWhatItCanShow)
{
    struct Case {
        const char* what;
        LineCap cap;
        LineJoin join;
        PenAlignment alignment;
        REAL worldScale, worldTurn, penScale;
    } cases[] = {
        {"flat, miter", LineCapFlat, LineJoinMiter, PenAlignmentCenter, 1, 0, 1},
        {"round, round", LineCapRound, LineJoinRound, PenAlignmentCenter, 1, 0, 1},
        {"square, bevel", LineCapSquare, LineJoinBevel, PenAlignmentCenter, 1, 0, 1},
        {"triangle caps", LineCapTriangle, LineJoinRound, PenAlignmentCenter, 1, 0, 1},
        {"inset", LineCapFlat, LineJoinRound, PenAlignmentInset, 1, 0, 1},
        {"scaled and turned world", LineCapFlat, LineJoinMiter, PenAlignmentCenter, 0.001f, 30, 1},
        {"flattened pen", LineCapRound, LineJoinRound, PenAlignmentCenter, 1, 0, 0.001f},
    };
    const PointF figure[] = {PointF(20, 24), PointF(40, 30), PointF(34, 44), PointF(24, 40)};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto draw = [&](REAL deviceWidth) {
            auto c = std::make_unique<Canvas>(64, 64);
            c->g.TranslateTransform(32, 32);
            c->g.RotateTransform(k.worldTurn);
            c->g.ScaleTransform(k.worldScale, k.worldScale);
            c->g.TranslateTransform(-32, -32);
            Pen pen(Color(kRed), deviceWidth / k.worldScale);
            pen.SetLineCap(k.cap, k.cap, DashCapFlat);
            pen.SetLineJoin(k.join);
            pen.SetAlignment(k.alignment);
            pen.ScaleTransform(1, k.penScale);
            GraphicsPath path;
            path.AddLines(figure, 4);
            if (k.alignment == PenAlignmentInset)
                path.CloseFigure();
            else
                path.AddBezier(PointF(24, 40), PointF(10, 60), PointF(60, 60), PointF(50, 20));
            c->g.DrawPath(&pen, &path);
            c->g.Flush();
            return c;
        };
        std::unique_ptr<Canvas> huge;
        const long peak = test_memory::PeakGrowthKiB([&] { huge = draw(1e9f); });
        if (peak >= 0) {
            EXPECT_LT(peak, 32 * 1024);
        }
        // 2,000 device pixels: wide enough to cover the whole target, and handed to cairo as it is.
        const std::unique_ptr<Canvas> wide = draw(2000);
        int differing = 0, red = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                differing += huge->surface.GetPixel(x, y) != wide->surface.GetPixel(x, y);
                red += wide->surface.GetPixel(x, y) == kRed;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(red, 0);
    }
}

TEST(Render, ZeroWidthPenDrawsOnePixel)
{
    Canvas c;
    Pen hairline(Color(kRed), 0);
    c.g.ScaleTransform(4, 4);
    c.g.DrawLine(&hairline, 0.f, 5.f, 25.f, 5.f);
    EXPECT_EQ(c.At(50, 20), kRed);
    EXPECT_EQ(c.At(50, 19), kWhite);
    EXPECT_EQ(c.At(50, 21), kWhite);
}

TEST(Render, ArrowCapsAreDrawnAlongTheEndTangents)
{
    // Filled arrow at the end: tip at (90, 50), base 6 px back, 6 px wide.
    Canvas c;
    Pen pen(Color(kRed), 2);
    AdjustableArrowCap arrow(3, 3);
    pen.SetCustomEndCap(&arrow);
    c.g.DrawLine(&pen, 10, 50, 90, 50);
    EXPECT_EQ(c.At(88, 50), kRed);
    EXPECT_EQ(c.At(86, 51), kRed);
    EXPECT_EQ(c.At(86, 53), kWhite);
    EXPECT_EQ(c.At(91, 50), kWhite);

    // Open V of stroke lines at both ends; the start cap points backwards.
    Canvas v;
    Pen thin(Color(kRed), 1);
    GraphicsPath arms;
    arms.AddLine(0, 0, -6, -6);
    arms.StartFigure();
    arms.AddLine(0, 0, 6, -6);
    CustomLineCap vee(nullptr, &arms);
    thin.SetCustomStartCap(&vee);
    thin.SetCustomEndCap(&vee);
    EXPECT_EQ(thin.GetStartCap(), LineCapCustom);
    v.g.DrawLine(&thin, 20, 50, 80, 50);
    EXPECT_EQ(v.At(77, 53), kRed); // arm towards (74, 56)
    EXPECT_EQ(v.At(77, 47), kRed); // arm towards (74, 44)
    EXPECT_EQ(v.At(23, 47), kRed); // start arm towards (26, 44)
    EXPECT_EQ(v.At(17, 47), kWhite);

    // Arrow anchors and triangles reach beyond a flat end; a flat end does not.
    Canvas t(100, 40);
    Pen wide(Color(kRed), 6);
    wide.SetStartCap(LineCapTriangle);
    wide.SetEndCap(LineCapFlat);
    t.g.DrawLine(&wide, 20, 20, 80, 20);
    EXPECT_EQ(t.At(18, 20), kRed);
    EXPECT_EQ(t.At(82, 20), kWhite);
}

TEST(Render, ClipSaveRestoreAndGuard)
{
    Canvas c;
    SolidBrush red{Color(kRed)};
    {
        GraphicsStateGuard guard(c.g);
        c.g.SetClip(RectF(10, 10, 20, 20));
        c.g.ExcludeClip(RectF(15, 15, 5, 5));
        c.g.TranslateTransform(100, 100);
        c.g.FillRectangle(&red, -100, -100, 100, 100);
        EXPECT_EQ(c.At(12, 12), kRed);
        EXPECT_EQ(c.At(16, 16), kWhite);
        EXPECT_EQ(c.At(35, 35), kWhite);
    }
    Matrix m;
    c.g.GetTransform(&m);
    EXPECT_TRUE(m.IsIdentity());
    c.g.FillRectangle(&red, 40, 40, 10, 10);
    EXPECT_EQ(c.At(45, 45), kRed);

    GraphicsState s = c.g.Save();
    c.g.SetClip(RectF(0, 0, 5, 5));
    c.g.Restore(s);
    c.g.FillRectangle(&red, 60, 60, 10, 10);
    EXPECT_EQ(c.At(65, 65), kRed);
}

TEST(Render, SmoothingOnAndOff)
{
    Canvas aliased, smooth;
    SolidBrush red{Color(kRed)};
    smooth.g.SetSmoothingMode(SmoothingModeAntiAlias);
    aliased.g.FillEllipse(&red, 10.f, 10.f, 50.f, 50.f);
    smooth.g.FillEllipse(&red, 10.f, 10.f, 50.f, 50.f);
    int partial = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            ARGB a = aliased.At(x, y);
            EXPECT_TRUE(a == kRed || a == kWhite);
            ARGB s = smooth.At(x, y);
            if (s != kRed && s != kWhite)
                ++partial;
        }
    EXPECT_GT(partial, 20);
}

TEST(Render, DrawingIntoABitmapReachesItsPixels)
{
    Bitmap bitmap(20, 10, PixelFormat24bppRGB);
    {
        Graphics g(&bitmap);
        SolidBrush red{Color(kRed)};
        g.FillRectangle(&red, 0, 0, 5, 5);
    }
    Color c;
    bitmap.GetPixel(2, 2, &c);
    EXPECT_EQ(c.GetValue(), kRed);
    bitmap.GetPixel(10, 5, &c);
    EXPECT_EQ(c.GetValue(), 0xFF000000u);
}

// Two surfaces over one buffer, drawn on from two threads at once, each on its own half: the buffer
// holds both halves, as it would after drawing on it alone, and a surface without pixels shares none.
TEST(Render, SurfacesSharingMemoryDrawOnTheSamePixels)
{
    MemorySurface owner(vistrel::PixelBuffer(64, 32, kWhite));
    std::unique_ptr<MemorySurface> shared = owner.ShareMemory();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->Width(), 64);
    EXPECT_EQ(shared->Height(), 32);
    auto drawHalf = [](MemorySurface* target, float left, ARGB colour) {
        Graphics g(target);
        g.SetSmoothingMode(SmoothingModeHighQuality);
        SolidBrush brush{Color(colour)};
        for (int i = 0; i < 200; ++i)
            g.FillEllipse(&brush, left + 4, 4.0f, 20.5f, 20.5f);
    };
    std::thread other(drawHalf, shared.get(), 32.0f, kBlue);
    drawHalf(&owner, 0.0f, kRed);
    other.join();
    shared.reset();
    MemorySurface alone(vistrel::PixelBuffer(64, 32, kWhite));
    drawHalf(&alone, 0.0f, kRed);
    drawHalf(&alone, 32.0f, kBlue);
    EXPECT_TRUE(owner.TakePixels() == alone.TakePixels());
    EXPECT_EQ(owner.ShareMemory(), nullptr);
}

// A surface over a buffer premultiplies the buffer in place, and hands it back unpremultiplied,
// passing runs of eight opaque or transparent black pixels over whole: the pixels are those of a
// surface that copies the buffer, pixel by pixel, and of reading that surface back. Each row mixes
// runs of each kind with runs holding one half-transparent, coloured-but-clear, opaque or
// transparent pixel at each place, and ends in a part run.
TEST(Render, BuffersTakenOverInPlaceConvertAsCopiesDo)
{
    const uint32_t odd[] = {0x80FF4020u, 0x00FFFFFFu, 0x01010203u, 0xFF102030u, 0x00000000u, 0xFE7F8081u};
    const uint32_t runs[] = {0xFF123456u, 0x00000000u};
    constexpr int kWidth = 8 * 2 * 8 + 5;
    const int height = int(std::size(odd)) * int(std::size(runs));
    vistrel::PixelBuffer pixels(kWidth, height);
    for (int y = 0; y < height; ++y) {
        const uint32_t base = runs[size_t(y) % std::size(runs)], one = odd[size_t(y) / std::size(runs)];
        for (int x = 0; x < kWidth; ++x) {
            // Runs 0-7 hold the odd pixel at place 0-7; runs 8-15 are base or its opposite whole.
            const int run = x / 8, place = x % 8;
            uint32_t p = base;
            if (run < 8 && place == run)
                p = one;
            else if (run >= 8 && run % 2)
                p = base == 0 ? 0xFF000000u | uint32_t(x) : 0u;
            else if (x >= 8 * 16)
                p = place % 2 ? one : base;
            pixels.SetPixel(x, y, p);
        }
    }
    const MemorySurface copied(pixels);
    const vistrel::PixelBuffer want = copied.ReadPixels();
    MemorySurface inPlace{vistrel::PixelBuffer(pixels)};
    ASSERT_EQ(inPlace.GetStatus(), Ok);
    const vistrel::PixelBuffer read = inPlace.ReadPixels();
    EXPECT_TRUE(read == want);
    const vistrel::PixelBuffer taken = inPlace.TakePixels();
    EXPECT_TRUE(taken == want);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (taken.GetPixel(x, y) != want.GetPixel(x, y) || read.GetPixel(x, y) != want.GetPixel(x, y)) {
                ADD_FAILURE() << "first difference at " << x << "," << y << ": " << std::hex << taken.GetPixel(x, y)
                              << " / " << read.GetPixel(x, y) << " beside " << want.GetPixel(x, y);
                return;
            }
}

TEST(Render, NativeContextKeepsItsOwnTransformAndClip)
{
    // A window backend hands over a context already moved and clipped to the window's area.
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 60, 60);
    cairo_t* cr = cairo_create(target);
    cairo_translate(cr, 20, 20);
    cairo_rectangle(cr, 0, 0, 30, 30);
    cairo_clip(cr);
    {
        NativeSurface window(cr, 30, 30);
        ASSERT_EQ(window.GetStatus(), Ok);
        Graphics g(&window);
        SolidBrush red{Color(kRed)};
        g.SetClip(RectF(0, 0, 10, 10));
        g.ResetClip();
        g.FillRectangle(&red, -20, -20, 100, 100);
    }
    cairo_destroy(cr);
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    int stride = cairo_image_surface_get_stride(target);
    auto at = [&](int x, int y) { return reinterpret_cast<uint32_t*>(data + y * stride)[x]; };
    EXPECT_EQ(at(25, 25), kRed);
    EXPECT_EQ(at(49, 49), kRed);
    EXPECT_EQ(at(10, 10), 0u); // outside the context's clip
    EXPECT_EQ(at(55, 55), 0u);
    cairo_surface_destroy(target);
}
