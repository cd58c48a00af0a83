#include "shapes/brush_factory.h"
#include "shapes/frame_math.h"

#include "platform/base/float_int.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Gdiplus;

namespace {

// The fields of either record that a brush is made from.
struct FillSource {
    int mode;
    ARGB fore;
    ARGB back;
    BYTE alpha;
    const vistrel::PixelBuffer* texture;
};

std::unique_ptr<Brush> MakeTextureBrush(const FillSource& src, bool fromShadow, int x, int y)
{
    if (!src.texture || src.texture->IsEmpty())
        return nullptr;
    const Bitmap picture(*src.texture);
    ColorMatrix cm{};
    for (int i = 0; i < 5; ++i)
        cm.m[i][i] = 1;
    cm.m[3][3] = REAL(src.alpha * 0.00392157);
    ImageAttributes attributes;
    attributes.SetColorMatrix(&cm);
    if (fromShadow)
        return std::make_unique<TextureBrush>(&picture, RectF(REAL(x), REAL(y), 64, 64), &attributes);
    auto brush = std::make_unique<TextureBrush>(
        &picture, RectF(0, 0, REAL(picture.GetWidth()), REAL(picture.GetHeight())), &attributes);
    brush->SetWrapMode(WrapModeTile);
    return brush;
}

// Linear gradients 70 to 85: direction, colour order and blend by code.
std::unique_ptr<Brush> MakeLinearGradient(int code, ARGB fore, ARGB back, int x, int y, int width, int height)
{
    const int n = code - 70;     // 0..15
    const int family = n / 4;    // horizontal, vertical, angle a, angle -a
    const bool reversed = n % 2; // BackColor to ForeColor
    const bool bell = (n / 2) % 2;
    const Color c1(reversed ? back : fore), c2(reversed ? fore : back);
    const Rect rect(x, y, width, height);

    std::unique_ptr<LinearGradientBrush> brush;
    if (family < 2) {
        brush = std::make_unique<LinearGradientBrush>(
            rect, c1, c2, family == 0 ? LinearGradientModeHorizontal : LinearGradientModeVertical);
    } else {
        // a = atan(width / height); a frame of height 0 gives the limit of that quotient.
        double a = 0;
        if (height != 0)
            a = std::atan(double(width) / double(height)) * kRadToDeg;
        else if (width != 0)
            a = width > 0 ? 90 : -90;
        if (family == 3)
            a = -a;
        brush = std::make_unique<LinearGradientBrush>(rect, c1, c2, REAL(a), false);
    }
    brush->SetGammaCorrection(true);
    brush->SetWrapMode(WrapModeTile);
    if (bell)
        brush->SetBlendBellShape(0.5f, 1.0f);
    return brush;
}

// Path gradients 86 to 91 over the four corners of the rectangle.
std::unique_ptr<Brush> MakePathGradient(int code, ARGB fore, ARGB back, int x, int y, int width, int height)
{
    const REAL left = REAL(x), top = REAL(y), right = left + REAL(width), bottom = top + REAL(height);
    const PointF corners[4] = {PointF(left, top), PointF(right, top), PointF(right, bottom), PointF(left, bottom)};
    auto brush = std::make_unique<PathGradientBrush>(corners, 4, WrapModeClamp);
    brush->SetGammaCorrection(true);
    if (code <= 89) {
        // Centre at the top-left, top-right, bottom-left or bottom-right corner.
        static constexpr int kCornerOf[4] = {0, 1, 3, 2};
        brush->SetCenterPoint(corners[kCornerOf[code - 86]]);
        brush->SetCenterColor(Color(fore));
        Color surround(back);
        int count = 1;
        brush->SetSurroundColors(&surround, &count);
        const Color presets[2] = {Color(back), Color(fore)};
        const REAL positions[2] = {0, 1};
        brush->SetInterpolationColors(presets, positions, 2);
    } else {
        const ARGB edge = code == 90 ? back : fore, inner = code == 90 ? fore : back;
        const Color presets[3] = {Color(edge), Color(inner), Color(inner)};
        const REAL positions[3] = {0, 0.9f, 1};
        brush->SetInterpolationColors(presets, positions, 3);
    }
    return brush;
}

} // namespace

Gdiplus::Brush* CreateFillBrush(const SHADOWINFO* shadow, const REGIONINFO* fill, int x, int y, int width, int height)
{
    FillSource src{};
    if (shadow)
        src = {shadow->FillMode, shadow->ForeColor, shadow->BackColor, shadow->Alpha, shadow->Texture.get()};
    else if (fill)
        src = {fill->Mode, fill->ForeColor, fill->BackColor, fill->Alpha, fill->Texture.get()};
    else
        return nullptr;

    // Readers of XML set the colours' top byte to 0xFF and keep the opacity in Alpha, so the brush
    // takes its alpha from Alpha, as the pen does.
    const ARGB fore = WithAlpha(src.fore, src.alpha), back = WithAlpha(src.back, src.alpha);
    const int code = src.mode;
    std::unique_ptr<Brush> brush;
    if (code == kTextureFill) {
        // Texture.
        brush = MakeTextureBrush(src, shadow != nullptr, x, y);
    } else if (code == kSolidFill) {
        // Solid.
        brush = std::make_unique<SolidBrush>(Color(back));
    } else if (code >= kFirstHatchFill && code <= kLastHatchFill) {
        // Hatch; codes 63 to 69 name no hatch style and give no brush.
        brush = std::make_unique<HatchBrush>(HatchStyle(code - kFirstHatchFill), Color(fore), Color(back));
    } else if (code >= kFirstGradientFill && code < kFirstPathGradientFill) {
        // Gradients.
        brush = MakeLinearGradient(code, fore, back, x, y, width, height);
    } else if (code >= kFirstPathGradientFill && code <= kLastGradientFill) {
        brush = MakePathGradient(code, fore, back, x, y, width, height);
    }
    return brush ? brush->Clone() : nullptr;
}

void ApplyShadowTransform(const SHADOWINFO* shadow, float ax, float ay, Gdiplus::Matrix* matrix)
{
    if (!shadow || !matrix)
        return;
    // Move the anchor to the origin.
    matrix->Translate(-ax, -ay, MatrixOrderAppend);
    // Lean and flatten for the slope modes, scale for the others.
    const int mode = shadow->ShadowMode;
    const bool slope = (mode >= 7 && mode <= 11) || mode == 13;
    if (slope) {
        const double t = shadow->Angle * kDegToRad;
        matrix->Scale(1, shadow->ShadowScale, MatrixOrderAppend);
        matrix->Shear(REAL(-std::sin(t)), 0, MatrixOrderAppend);
        matrix->Scale(1, REAL(std::cos(t)), MatrixOrderAppend);
    } else {
        matrix->Scale(shadow->ShadowScale, shadow->ShadowScale, MatrixOrderAppend);
    }
    // Back to the anchor, moved by the offsets.
    matrix->Translate(REAL(shadow->OffsetX) + ax, REAL(shadow->OffsetY) + ay, MatrixOrderAppend);
}

float VertexAngle(const Gdiplus::PointF& a, const Gdiplus::PointF& v, const Gdiplus::PointF& b)
{
    const double sa = std::pow(double(a.X) - v.X, 2) + std::pow(double(a.Y) - v.Y, 2);
    const double sb = std::pow(double(b.X) - v.X, 2) + std::pow(double(b.Y) - v.Y, 2);
    const double sc = std::pow(double(a.X) - b.X, 2) + std::pow(double(a.Y) - b.Y, 2);
    if (sa == 0 || sb == 0)
        return 0;
    const double cosine = std::clamp((sa + sb - sc) / (2 * std::sqrt(sa) * std::sqrt(sb)), -1.0, 1.0);
    const double angle = std::acos(cosine) * 57.29582790879778;

    bool negative;
    if (a.Y == v.Y) {
        negative = b.Y < a.Y;
    } else if (a.X == v.X) {
        negative = b.X < a.X;
    } else {
        // The x at which the line through a and v reaches the height of b.
        const double t = a.X - (double(a.Y) - b.Y) * (double(a.X) - v.X) / (double(a.Y) - v.Y);
        negative = (t > b.X && a.Y < v.Y) || (t < b.X && a.Y > v.Y);
    }
    return float(negative ? -angle : angle);
}

int SnappedVertexAngle(const Gdiplus::PointF& a, const Gdiplus::PointF& v, const Gdiplus::PointF& b, int step)
{
    const int n = TruncToInt(VertexAngle(a, v, b));
    if (step == 0)
        return n;
    return n - n % step;
}

float PointDistance(float x1, float y1, float x2, float y2)
{
    return float(std::sqrt(std::pow(double(x1) - x2, 2) + std::pow(double(y1) - y2, 2)));
}

float DirectionAngle(float x1, float y1, float x2, float y2)
{
    if (x1 == x2) {
        if (y1 == y2)
            return 0;
        return y1 > y2 ? 90.0f : -90.0f;
    }
    double d = std::atan((double(y1) - y2) / (double(x1) - x2)) * kRadToDeg;
    if (x1 < x2)
        d += y1 >= y2 ? 180 : -180;
    return float(d);
}
