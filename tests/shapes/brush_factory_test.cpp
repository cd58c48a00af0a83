/*
 * Checks how a fill or shadow record becomes a GDI+ brush, how a shadow record's transform moves
 * points, and what the angle and distance helpers return. The brush tests build a record with
 * Fill, get an owned brush from MakeBrush, and then read its properties or paint with FillRect and
 * sample pixels of a Canvas. The shadow tests run ApplyShadowTransform on a matrix and mostly send
 * single points through it with Apply. Each test builds its own records and canvases, so no order
 * between tests is needed.
 */
#include "shapes/brush_factory.h"
#include "support/style_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Gdiplus;
using style_test::Canvas;
using style_test::Near;

namespace {

REGIONINFO Fill(int mode, ARGB fore = 0xFFFF0000, ARGB back = 0xFF0000FF)
{
    REGIONINFO info;
    info.Mode = mode;
    info.ForeColor = fore;
    info.BackColor = back;
    return info;
}

std::unique_ptr<Brush> MakeBrush(const REGIONINFO& info, int x, int y, int w, int h)
{
    return std::unique_ptr<Brush>(CreateFillBrush(nullptr, &info, x, y, w, h));
}

// Fills the rectangle (x, y, w, h) with the brush of the record made over the same rectangle.
void FillRect(Canvas& canvas, const REGIONINFO& info, int x, int y, int w, int h)
{
    auto brush = MakeBrush(info, x, y, w, h);
    // A fatal assertion returns from this helper only; the calling test goes on and samples a
    // canvas that was not painted.
    ASSERT_NE(brush, nullptr);
    canvas->FillRectangle(brush.get(), x, y, w, h);
}

PointF Apply(const Matrix& m, PointF p)
{
    m.TransformPoints(&p);
    return p;
}

} // namespace

TEST(BrushFactory, CodesThatNameNoFillGiveNoBrush)
{
    // 9 and 63 lie just outside the hatch codes 10 to 62, 69 and 92 just outside the gradient
    // codes that start at 70 and end at 91.
    for (int code : {0, 3, 9, 63, 69, 92, 500, -1})
        EXPECT_EQ(MakeBrush(Fill(code), 0, 0, 10, 10), nullptr) << code;
    // A texture code without a picture, and no record at all.
    EXPECT_EQ(MakeBrush(Fill(1), 0, 0, 10, 10), nullptr);
    EXPECT_EQ(CreateFillBrush(nullptr, nullptr, 0, 0, 10, 10), nullptr);
}

TEST(BrushFactory, SolidFillUsesBackColourWithRecordAlpha)
{
    // A default record fills white.
    REGIONINFO plain;
    auto brush = MakeBrush(plain, 0, 0, 10, 10);
    ASSERT_EQ(brush->GetType(), BrushTypeSolidColor);
    EXPECT_EQ(static_cast<SolidBrush*>(brush.get())->ColorValue().GetValue(), 0xFFFFFFFFu);

    // As read from XML: opaque top byte, opacity in Alpha. The fill stays translucent.
    REGIONINFO read = Fill(2, 0xFF000000, 0xFF00FF00);
    // Alpha 100 is 0x64 and takes the place of the colour's top byte, so 0xFF00FF00 fills as
    // 0x6400FF00.
    read.Alpha = 100;
    brush = MakeBrush(read, 0, 0, 10, 10);
    EXPECT_EQ(static_cast<SolidBrush*>(brush.get())->ColorValue().GetValue(), 0x6400FF00u);

    Canvas canvas(20, 20);
    FillRect(canvas, Fill(2, 0xFF000000, 0xFF00FF00), 2, 2, 10, 10);
    EXPECT_EQ(canvas.At(6, 6), 0xFF00FF00u);
    EXPECT_TRUE(canvas.IsWhite(15, 15));
}

TEST(BrushFactory, HatchCodesMapToHatchStyles)
{
    // The style is the code less 10, so 10 gives style 0, 30 gives 20 and 62 gives 52.
    for (int code : {10, 30, 62}) {
        auto brush = MakeBrush(Fill(code), 0, 0, 10, 10);
        ASSERT_NE(brush, nullptr) << code;
        ASSERT_EQ(brush->GetType(), BrushTypeHatchFill);
        auto* hatch = static_cast<HatchBrush*>(brush.get());
        EXPECT_EQ(hatch->GetHatchStyle(), HatchStyle(code - 10));
        EXPECT_EQ(hatch->ForegroundColor().GetValue(), 0xFFFF0000u);
        EXPECT_EQ(hatch->BackgroundColor().GetValue(), 0xFF0000FFu);
    }

    // A hatched area shows both colours and nothing else.
    Canvas canvas(40, 40);
    FillRect(canvas, Fill(14 /* cross */), 0, 0, 40, 40);
    int fore = 0, back = 0;
    for (int x = 4; x < 36; ++x)
        for (int y = 4; y < 36; ++y) {
            const ARGB c = canvas.At(x, y);
            fore += c == 0xFFFF0000;
            back += c == 0xFF0000FF;
        }
    EXPECT_GT(fore, 0);
    EXPECT_GT(back, fore);
    // Adding up to all 1024 pixels rules out blended colours and unpainted white.
    EXPECT_EQ(fore + back, 32 * 32);
}

TEST(BrushFactory, LinearGradientsRunByCode)
{
    // Fore red, back blue over a 100 x 50 area; samples near the start and end edges and in the
    // middle.
    const ARGB red = 0xFFFF0000, blue = 0xFF0000FF;
    // 71 and 75 are 70 and 74 with the colours swapped. An atMiddle of 0 means the midpoint is a
    // mixture and is not compared.
    const struct {
        int code;
        PointF start, middle, end;
        ARGB atStart, atMiddle, atEnd;
    } cases[] = {
        {70, {1, 25}, {50, 25}, {98, 25}, red, 0, blue},
        {71, {1, 25}, {50, 25}, {98, 25}, blue, 0, red},
        {74, {50, 1}, {50, 25}, {50, 48}, red, 0, blue},
        {75, {50, 1}, {50, 25}, {50, 48}, blue, 0, red},
        // Bell blends have the first colour at both ends and the second in the middle.
        {72, {1, 25}, {50, 25}, {98, 25}, red, blue, red},
        {77, {50, 1}, {50, 25}, {50, 48}, blue, red, blue},
    };
    for (const auto& c : cases) {
        Canvas canvas(100, 50);
        FillRect(canvas, Fill(c.code, red, blue), 0, 0, 100, 50);
        // Gamma correction lifts a small share of the other colour, so the ends are compared loosely.
        EXPECT_TRUE(Near(canvas.At(int(c.start.X), int(c.start.Y)), c.atStart, 70)) << c.code;
        EXPECT_TRUE(Near(canvas.At(int(c.end.X), int(c.end.Y)), c.atEnd, 70)) << c.code;
        if (c.atMiddle) {
            EXPECT_TRUE(Near(canvas.At(int(c.middle.X), int(c.middle.Y)), c.atMiddle, 30)) << c.code;
        }
    }
}

TEST(BrushFactory, AngledGradientsUseTheFrameDiagonalAngle)
{
    // The expected angle is the arctangent of width over height: 100 / 50 gives 63.43 degrees, 50
    // / 100 gives 26.57. Codes 82 and 85 take the same angle with a negative sign.
    const struct {
        int code, w, h;
        double degrees;
    } cases[] = {{78, 100, 50, 63.43}, {78, 50, 100, 26.57}, {82, 100, 50, -63.43}, {85, 50, 100, -26.57}};
    for (const auto& c : cases) {
        auto brush = MakeBrush(Fill(c.code), 0, 0, c.w, c.h);
        ASSERT_EQ(brush->GetType(), BrushTypeLinearGradient) << c.code;
        auto* g = static_cast<LinearGradientBrush*>(brush.get());
        // The direction is taken from the brush's own end points; y grows downward, so a positive
        // angle runs down and to the right.
        const PointF d = g->End() - g->Start();
        EXPECT_NEAR(std::atan2(d.Y, d.X) * 180 / M_PI, c.degrees, 0.05) << c.code << " " << c.w << "x" << c.h;
        EXPECT_TRUE(g->GetGammaCorrection());
        EXPECT_EQ(g->GetWrapMode(), WrapModeTile);
    }
    // A frame without height does not divide by zero.
    EXPECT_NE(MakeBrush(Fill(78), 0, 0, 10, 0), nullptr);
    EXPECT_NE(MakeBrush(Fill(78), 0, 0, 0, 0), nullptr);
}

TEST(BrushFactory, PathGradientCentreColourAtTheNamedCorner)
{
    const ARGB red = 0xFFFF0000, blue = 0xFF0000FF;
    // The rectangle spans x 10 to 110 and y 20 to 70, so the centres are its exact corners. The
    // samples lie just inside, since pixels at 110 or 70 are not painted.
    const struct {
        int code;
        PointF centre;
        Point nearCentre, farFromCentre;
    } cases[] = {
        {86, {10, 20}, {11, 21}, {108, 68}},
        {87, {110, 20}, {108, 21}, {11, 68}},
        {88, {10, 70}, {11, 68}, {108, 21}},
        {89, {110, 70}, {108, 68}, {11, 21}},
    };
    for (const auto& c : cases) {
        auto brush = MakeBrush(Fill(c.code, red, blue), 10, 20, 100, 50);
        ASSERT_EQ(brush->GetType(), BrushTypePathGradient);
        auto* g = static_cast<PathGradientBrush*>(brush.get());
        EXPECT_EQ(g->CenterPoint(), c.centre) << c.code;
        EXPECT_EQ(g->GetWrapMode(), WrapModeClamp);
        EXPECT_TRUE(g->GetGammaCorrection());

        Canvas canvas(130, 80);
        FillRect(canvas, Fill(c.code, red, blue), 10, 20, 100, 50);
        EXPECT_TRUE(Near(canvas.At(c.nearCentre.X, c.nearCentre.Y), red, 40)) << c.code;
        EXPECT_TRUE(Near(canvas.At(c.farFromCentre.X, c.farFromCentre.Y), blue, 40)) << c.code;
    }

    // 90: the centre of the rectangle, the fore colour from 0.9 on; 91 the reverse.
    Canvas canvas(130, 80);
    FillRect(canvas, Fill(90, red, blue), 10, 20, 100, 50);
    EXPECT_TRUE(Near(canvas.At(60, 45), red, 30));
    EXPECT_TRUE(Near(canvas.At(11, 45), blue, 40));
    // Painted over the first result on the same canvas; both colours are opaque, so nothing of
    // code 90 shows through.
    FillRect(canvas, Fill(91, red, blue), 10, 20, 100, 50);
    EXPECT_TRUE(Near(canvas.At(60, 45), blue, 30));
    EXPECT_TRUE(Near(canvas.At(11, 45), red, 40));
}

TEST(BrushFactory, TextureAlphaComesFromTheRecord)
{
    vistrel::PixelBuffer picture(100, 80);
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 80; ++y)
            picture.SetPixel(x, y, x < 50 ? 0xFF00FF00 : 0xFFFF00FF);

    REGIONINFO fill = Fill(1);
    fill.Alpha = 128;
    fill.Texture = std::make_unique<vistrel::PixelBuffer>(picture);
    auto brush = MakeBrush(fill, 5, 5, 10, 10);
    ASSERT_EQ(brush->GetType(), BrushTypeTextureFill);
    auto* texture = static_cast<TextureBrush*>(brush.get());
    EXPECT_EQ(texture->GetWrapMode(), WrapModeTile);
    ASSERT_EQ(texture->GetImage()->GetWidth(), 100u);
    Color c;
    texture->GetImage()->GetPixel(10, 10, &c);
    EXPECT_NEAR(c.GetA(), 128, 1);

    // A shadow uses the 64 x 64 area of its picture at the rectangle's position.
    SHADOWINFO shadow;
    shadow.FillMode = 1;
    shadow.Alpha = 255;
    shadow.Texture = std::make_unique<vistrel::PixelBuffer>(picture);
    brush.reset(CreateFillBrush(&shadow, &fill, 30, 10, 40, 40));
    ASSERT_NE(brush, nullptr);
    // The reset above freed the first brush, so the old texture pointer is dead and must be
    // fetched again.
    texture = static_cast<TextureBrush*>(brush.get());
    ASSERT_EQ(texture->GetImage()->GetWidth(), 64u);
    ASSERT_EQ(texture->GetImage()->GetHeight(), 64u);
    // The area starts at picture pixel (30, 10): its column 0 is picture column 30, green, and its
    // column 63 is 93, magenta.
    texture->GetImage()->GetPixel(0, 0, &c);
    EXPECT_EQ(c.GetValue(), 0xFF00FF00u);
    texture->GetImage()->GetPixel(63, 0, &c);
    EXPECT_EQ(c.GetValue(), 0xFFFF00FFu);
}

TEST(BrushFactory, ShadowRecordWinsOverTheFillRecord)
{
    SHADOWINFO shadow;
    shadow.FillMode = 2;
    shadow.BackColor = 0xFF123456;
    shadow.Alpha = 64;
    // Code 70 alone would give a linear gradient, so a solid brush proves that the shadow record
    // was used.
    REGIONINFO fill = Fill(70);
    auto brush = std::unique_ptr<Brush>(CreateFillBrush(&shadow, &fill, 0, 0, 10, 10));
    ASSERT_EQ(brush->GetType(), BrushTypeSolidColor);
    EXPECT_EQ(static_cast<SolidBrush*>(brush.get())->ColorValue().GetValue(), 0x40123456u);
    shadow.FillMode = 0;
    // A shadow record without a fill gives no brush; the valid fill record is not used in its
    // place.
    EXPECT_EQ(CreateFillBrush(&shadow, &fill, 0, 0, 10, 10), nullptr);
}

TEST(ShadowTransform, OffsetModesScaleAboutTheAnchorAndMove)
{
    for (int mode : {1, 5, 12}) {
        SHADOWINFO s;
        s.ShadowMode = mode;
        s.OffsetX = 5;
        s.OffsetY = 7;
        s.ShadowScale = 2;
        Matrix m;
        ApplyShadowTransform(&s, 50, 100, &m);
        // The corner lies (-10, -20) from the anchor; doubled, that leads to (30, 60), and the
        // offset moves it to (35, 67). Moving before scaling would double the offset as well.
        const PointF anchor = Apply(m, {50, 100}), corner = Apply(m, {40, 80});
        EXPECT_NEAR(anchor.X, 55, 1e-4) << mode;
        EXPECT_NEAR(anchor.Y, 107, 1e-4) << mode;
        EXPECT_NEAR(corner.X, 35, 1e-4) << mode;
        EXPECT_NEAR(corner.Y, 67, 1e-4) << mode;
    }
}

TEST(ShadowTransform, SlopeModesLeanAndFlattenAboveTheAnchor)
{
    for (int mode : {7, 8, 9, 10, 11, 13}) {
        SHADOWINFO s;
        s.ShadowMode = mode;
        s.Angle = 30;
        Matrix m;
        ApplyShadowTransform(&s, 50, 100, &m);
        const PointF anchor = Apply(m, {50, 100}), top = Apply(m, {50, 0});
        EXPECT_NEAR(anchor.X, 50, 1e-4);
        EXPECT_NEAR(anchor.Y, 100, 1e-4);
        // 100 above the anchor: leaned right by 100 sin 30, lowered to 100 cos 30 above it.
        EXPECT_NEAR(top.X, 100, 1e-3) << mode;
        EXPECT_NEAR(top.Y, 100 - 86.6025, 1e-3) << mode;
    }
    // The transform is appended to what the matrix holds.
    SHADOWINFO s;
    s.ShadowMode = 1;
    s.OffsetX = 3;
    Matrix m;
    m.Translate(10, 0);
    // The 10 already in the matrix and the offset 3 add up to 13; a transform that replaced the
    // contents would give 3.
    ApplyShadowTransform(&s, 0, 0, &m);
    EXPECT_NEAR(Apply(m, {0, 0}).X, 13, 1e-4);
}

TEST(ShadowTransform, SlopeShadowIsPaintedWhereTheLeanPutsIt)
{
    // A 40 x 60 rectangle standing on y = 100, its shadow leaned 45 degrees to the right.
    GraphicsPath path;
    path.AddRectangle(RectF(40, 40, 40, 60));
    SHADOWINFO s;
    s.ShadowMode = 7;
    s.Angle = 45;
    s.FillMode = 2;
    s.BackColor = 0xFF000000;
    Matrix m;
    ApplyShadowTransform(&s, 60, 100, &m);
    path.Transform(&m);
    // A solid brush does not depend on position, so the rectangle before the lean serves here
    // although the path has already been transformed.
    auto brush = std::unique_ptr<Brush>(CreateFillBrush(&s, nullptr, 40, 40, 40, 60));
    Canvas canvas(160, 120);
    canvas->FillPath(brush.get(), &path);

    // At y = 65, 35 above the base, the lean moves the outline right by 35, so the shadow covers x
    // 75 to 115 there: 100 is inside, 50 is not.
    EXPECT_EQ(canvas.At(100, 65), 0xFF000000u); // leaned to the right at the top
    EXPECT_TRUE(canvas.IsWhite(50, 65));        // where the upright shape's top would be
    EXPECT_TRUE(canvas.IsWhite(60, 50));        // flattened: nothing above 100 - 60 cos 45
    EXPECT_EQ(canvas.At(62, 98), 0xFF000000u);  // the base stays where it stood
}

TEST(Geometry, DirectionAngle)
{
    // The angle is that of the direction from the second point to the first, in degrees with y
    // downward: (10, 10) and (0, 0) differ by (10, 10), which gives 45. Equal points give 0.
    const struct {
        float x1, y1, x2, y2, expected;
    } cases[] = {
        {0, 0, 10, 10, -135}, {10, 10, 0, 0, 45}, {0, 10, 10, 0, 135}, {5, 0, 5, 10, -90},
        {5, 10, 5, 0, 90},    {1, 1, 1, 1, 0},    {0, 0, -10, 0, 0},   {0, 0, 10, 0, 180},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(DirectionAngle(c.x1, c.y1, c.x2, c.y2), c.expected, 1e-3)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
}

TEST(Geometry, VertexAngleSignAndDegenerateCases)
{
    const PointF v(0, 0);
    EXPECT_NEAR(VertexAngle({10, 0}, v, {0, 10}), 90, 1e-3);
    EXPECT_NEAR(VertexAngle({10, 0}, v, {0, -10}), -90, 1e-3);
    // Going round the same way as the first pair, this one has the opposite sign: with a on the
    // vertical through the vertex, the side on which b lies decides.
    EXPECT_NEAR(VertexAngle({0, 10}, v, {-10, 0}), -90, 1e-3); // same x: b left of a
    EXPECT_NEAR(VertexAngle({0, 10}, v, {10, 0}), 90, 1e-3);
    EXPECT_NEAR(VertexAngle({10, 10}, v, {10, -10}), -90, 1e-3);
    EXPECT_NEAR(VertexAngle({10, 0}, v, {-10, 0}), 180, 1e-3);
    // Nearly straight: the cosine may round past -1 and must not give NaN.
    const float straight = VertexAngle({1e6f, 1}, v, {-1e6f, -1});
    EXPECT_FALSE(std::isnan(straight));
    EXPECT_NEAR(std::abs(straight), 180, 1e-3);
    // Coincident points make no angle.
    EXPECT_EQ(VertexAngle(v, v, {3, 4}), 0);
    EXPECT_EQ(VertexAngle({3, 4}, v, v), 0);
}

TEST(Geometry, SnappedVertexAngleTruncatesTowardZero)
{
    const double t = -47.6 * M_PI / 180;
    const PointF b(float(10 * std::cos(t)), float(10 * std::sin(t)));
    ASSERT_NEAR(VertexAngle({10, 0}, {0, 0}, b), -47.6, 1e-3);
    EXPECT_EQ(SnappedVertexAngle({10, 0}, {0, 0}, b, 15), -45);
    // 47.6 / 10 is 4.76, cut to 4 steps; rounding to the nearest would give -50.
    EXPECT_EQ(SnappedVertexAngle({10, 0}, {0, 0}, b, 10), -40);
    // A step of 0 means no grid and only drops the fraction; rounding down would give -48.
    EXPECT_EQ(SnappedVertexAngle({10, 0}, {0, 0}, b, 0), -47);
    // An exact multiple must keep its value: an angle a hair below 90 would be cut to 75.
    EXPECT_EQ(SnappedVertexAngle({10, 0}, {0, 0}, {0, 10}, 15), 90);
}

TEST(Geometry, PointDistance)
{
    EXPECT_FLOAT_EQ(PointDistance(1, 2, 4, 6), 5);
    EXPECT_FLOAT_EQ(PointDistance(3, 3, 3, 3), 0);
}
