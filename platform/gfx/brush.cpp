#include "platform/gfx/brush.h"

#include "platform/gfx/metafile.h"

#include <algorithm>
#include <memory>

#include <cmath>

namespace vistrel::Gdiplus {

namespace {

constexpr double kPi = 3.14159265358979323846;

bool FiniteRect(const RectF& r)
{
    return std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.Width) && std::isfinite(r.Height);
}

// The largest side of a recorded picture replayed into a texture.
constexpr float kMaxReplaySide = 8192.0f;

bool ValidWrap(WrapMode w)
{
    return w >= WrapModeTile && w <= WrapModeClamp;
}

// Bell ramp from 0 at u = 0 to 1 at u = 1 (a normalised error function).
double Bell(double u)
{
    constexpr double kappa = 4.0;
    return 0.5 * (1.0 + std::erf(kappa * (u - 0.5)) / std::erf(kappa / 2));
}

Status BellBlend(GradientBlend& blend, REAL focus, REAL scale)
{
    if (!std::isfinite(focus) || !std::isfinite(scale) || focus < 0 || focus > 1 || scale < 0 || scale > 1)
        return InvalidParameter;
    blend.factors.clear();
    blend.positions.clear();
    blend.presetColors.clear();
    blend.presetPositions.clear();
    constexpr int kSteps = 16;
    if (focus > 0)
        for (int i = 0; i < kSteps; ++i) {
            double s = focus * i / kSteps;
            blend.positions.push_back(REAL(s));
            blend.factors.push_back(REAL(scale * Bell(s / focus)));
        }
    blend.positions.push_back(focus);
    blend.factors.push_back(scale);
    if (focus < 1)
        for (int i = 1; i <= kSteps; ++i) {
            double s = focus + (1 - focus) * i / kSteps;
            blend.positions.push_back(REAL(s));
            blend.factors.push_back(REAL(scale * Bell((1 - s) / (1 - focus))));
        }
    return Ok;
}

Status TriangularBlend(GradientBlend& blend, REAL focus, REAL scale)
{
    if (!std::isfinite(focus) || !std::isfinite(scale) || focus < 0 || focus > 1 || scale < 0 || scale > 1)
        return InvalidParameter;
    blend.presetColors.clear();
    blend.presetPositions.clear();
    blend.positions.clear();
    blend.factors.clear();
    if (focus > 0) {
        blend.positions.push_back(0);
        blend.factors.push_back(0);
    }
    blend.positions.push_back(focus);
    blend.factors.push_back(scale);
    if (focus < 1) {
        blend.positions.push_back(1);
        blend.factors.push_back(0);
    }
    return Ok;
}

Status SetBlendValues(GradientBlend& blend, const REAL* factors, const REAL* positions, int count)
{
    if (!factors || !positions || count < 2)
        return InvalidParameter;
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(factors[i]) || !std::isfinite(positions[i]) || positions[i] < 0 || positions[i] > 1 ||
            (i > 0 && positions[i] < positions[i - 1]))
            return InvalidParameter;
    if (positions[0] != 0 || positions[count - 1] != 1)
        return InvalidParameter;
    blend.factors.assign(factors, factors + count);
    blend.positions.assign(positions, positions + count);
    blend.presetColors.clear();
    blend.presetPositions.clear();
    return Ok;
}

Status SetPresetValues(GradientBlend& blend, const Color* colors, const REAL* positions, int count)
{
    if (!colors || !positions || count < 2)
        return InvalidParameter;
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(positions[i]) || positions[i] < 0 || positions[i] > 1 ||
            (i > 0 && positions[i] < positions[i - 1]))
            return InvalidParameter;
    if (positions[0] != 0 || positions[count - 1] != 1)
        return InvalidParameter;
    blend.presetColors.assign(colors, colors + count);
    blend.presetPositions.assign(positions, positions + count);
    blend.factors.clear();
    blend.positions.clear();
    return Ok;
}

template <typename T>
Status CopyOut(const std::vector<T>& a, const std::vector<REAL>& b, T* outA, REAL* outB, int count)
{
    if (!outA || !outB || count < int(a.size()))
        return InvalidParameter;
    std::copy(a.begin(), a.end(), outA);
    std::copy(b.begin(), b.end(), outB);
    return Ok;
}

// Tiles of 8x8, one byte per row, bit 7 leftmost; set bits are foreground.
constexpr uint8_t kHatch[HatchStyleTotal][8] = {
    {0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, // Horizontal
    {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}, // Vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // ForwardDiagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // BackwardDiagonal
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}, // Cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // DiagonalCross
    {0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00}, // 05Percent
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00}, // 10Percent
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00}, // 20Percent
    {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}, // 25Percent
    {0xAA, 0x44, 0xAA, 0x00, 0xAA, 0x44, 0xAA, 0x00}, // 30Percent
    {0xAA, 0x44, 0xAA, 0x55, 0xAA, 0x44, 0xAA, 0x55}, // 40Percent
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}, // 50Percent
    {0x55, 0xBB, 0x55, 0xAA, 0x55, 0xBB, 0x55, 0xAA}, // 60Percent
    {0x55, 0xBB, 0x55, 0xFF, 0x55, 0xBB, 0x55, 0xFF}, // 70Percent
    {0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD}, // 75Percent
    {0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF}, // 80Percent
    {0x7F, 0xFF, 0xF7, 0xFF, 0x7F, 0xFF, 0xF7, 0xFF}, // 90Percent
    {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11}, // LightDownwardDiagonal
    {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88}, // LightUpwardDiagonal
    {0xCC, 0x66, 0x33, 0x99, 0xCC, 0x66, 0x33, 0x99}, // DarkDownwardDiagonal
    {0x33, 0x66, 0xCC, 0x99, 0x33, 0x66, 0xCC, 0x99}, // DarkUpwardDiagonal
    {0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83, 0xC1}, // WideDownwardDiagonal
    {0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1, 0x83}, // WideUpwardDiagonal
    {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88}, // LightVertical
    {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}, // LightHorizontal
    {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}, // NarrowVertical
    {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00}, // NarrowHorizontal
    {0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC}, // DarkVertical
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00}, // DarkHorizontal
    {0x00, 0x00, 0x00, 0x00, 0x88, 0x44, 0x22, 0x11}, // DashedDownwardDiagonal
    {0x00, 0x00, 0x00, 0x00, 0x11, 0x22, 0x44, 0x88}, // DashedUpwardDiagonal
    {0xF0, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00}, // DashedHorizontal
    {0x80, 0x80, 0x80, 0x80, 0x08, 0x08, 0x08, 0x08}, // DashedVertical
    {0x80, 0x04, 0x20, 0x01, 0x40, 0x08, 0x02, 0x10}, // SmallConfetti
    {0x8D, 0x0C, 0xC0, 0xD8, 0x1B, 0x03, 0x30, 0xB1}, // LargeConfetti
    {0x81, 0x42, 0x24, 0x18, 0x81, 0x42, 0x24, 0x18}, // ZigZag
    {0x00, 0x18, 0xA4, 0x03, 0x00, 0x18, 0xA4, 0x03}, // Wave
    {0x01, 0x02, 0x04, 0x08, 0x18, 0x24, 0x42, 0x81}, // DiagonalBrick
    {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08}, // HorizontalBrick
    {0x88, 0x54, 0x22, 0x45, 0x88, 0x14, 0x22, 0x51}, // Weave
    {0xAA, 0x55, 0xAA, 0x55, 0xF0, 0xF0, 0xF0, 0xF0}, // Plaid
    {0x80, 0x40, 0x80, 0x00, 0x04, 0x08, 0x04, 0x00}, // Divot
    {0xAA, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00}, // DottedGrid
    {0x80, 0x00, 0x22, 0x00, 0x08, 0x00, 0x22, 0x00}, // DottedDiamond
    {0x03, 0x84, 0x48, 0x30, 0x0C, 0x02, 0x01, 0x01}, // Shingle
    {0xFF, 0x66, 0xFF, 0x99, 0xFF, 0x66, 0xFF, 0x99}, // Trellis
    {0x77, 0x98, 0xF8, 0xF8, 0x77, 0x89, 0x8F, 0x8F}, // Sphere
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88}, // SmallGrid
    {0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33}, // SmallCheckerBoard
    {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F}, // LargeCheckerBoard
    {0x80, 0x41, 0x22, 0x14, 0x08, 0x14, 0x22, 0x41}, // OutlinedDiamond
    {0x10, 0x38, 0x7C, 0xFE, 0x7C, 0x38, 0x10, 0x00}, // SolidDiamond
};

} // namespace

Status Brush::GetLastStatus() const
{
    Status s = lastStatus_;
    lastStatus_ = Ok;
    return s;
}

Status Brush::SetTransform(const Matrix* matrix)
{
    if (!matrix || !matrix->IsInvertible())
        return Fail(InvalidParameter);
    transform_ = *matrix;
    return Done();
}

Status Brush::GetTransform(Matrix* matrix) const
{
    if (!matrix)
        return Fail(InvalidParameter);
    *matrix = transform_;
    return Done();
}

Status Brush::ResetTransform()
{
    transform_.Reset();
    return Done();
}

Status Brush::MultiplyTransform(const Matrix* matrix, MatrixOrder order)
{
    return Fail(transform_.Multiply(matrix, order));
}

Status Brush::TranslateTransform(REAL dx, REAL dy, MatrixOrder order)
{
    return Fail(transform_.Translate(dx, dy, order));
}

Status Brush::ScaleTransform(REAL sx, REAL sy, MatrixOrder order)
{
    return Fail(transform_.Scale(sx, sy, order));
}

Status Brush::RotateTransform(REAL angle, MatrixOrder order)
{
    return Fail(transform_.Rotate(angle, order));
}

Status SolidBrush::GetColor(Color* color) const
{
    if (!color)
        return Fail(InvalidParameter);
    *color = color_;
    return Done();
}

Status SolidBrush::SetColor(const Color& color)
{
    color_ = color;
    return Done();
}

HatchBrush::HatchBrush(HatchStyle hatchStyle, const Color& foreColor, const Color& backColor)
    : Brush(BrushTypeHatchFill), style_(hatchStyle), fore_(foreColor), back_(backColor)
{
    if (hatchStyle < HatchStyleMin || hatchStyle > HatchStyleMax)
        Broken(InvalidParameter);
}

const uint8_t* HatchBrush::Pattern(HatchStyle style)
{
    if (style < HatchStyleMin || style > HatchStyleMax)
        return nullptr;
    return kHatch[style];
}

Status HatchBrush::GetForegroundColor(Color* color) const
{
    if (!color)
        return Fail(InvalidParameter);
    *color = fore_;
    return Done();
}

Status HatchBrush::GetBackgroundColor(Color* color) const
{
    if (!color)
        return Fail(InvalidParameter);
    *color = back_;
    return Done();
}

TextureBrush::TextureBrush(const Image* image, WrapMode wrapMode) : Brush(BrushTypeTextureFill)
{
    wrap_ = ValidWrap(wrapMode) ? wrapMode : WrapModeTile;
    Build(image, nullptr, nullptr);
}

TextureBrush::TextureBrush(const Image* image, WrapMode wrapMode, const RectF& dstRect) : Brush(BrushTypeTextureFill)
{
    wrap_ = ValidWrap(wrapMode) ? wrapMode : WrapModeTile;
    Build(image, &dstRect, nullptr);
}

TextureBrush::TextureBrush(const Image* image, WrapMode wrapMode, REAL dstX, REAL dstY, REAL dstWidth, REAL dstHeight)
    : TextureBrush(image, wrapMode, RectF(dstX, dstY, dstWidth, dstHeight))
{
}

TextureBrush::TextureBrush(const Image* image, const RectF& dstRect, const ImageAttributes* imageAttributes)
    : Brush(BrushTypeTextureFill)
{
    Build(image, &dstRect, imageAttributes);
}

TextureBrush::TextureBrush(const Image* image, const Rect& dstRect, const ImageAttributes* imageAttributes)
    : TextureBrush(image, RectF(dstRect), imageAttributes)
{
}

void TextureBrush::Build(const Image* image, const RectF* dstRect, const ImageAttributes* attributes)
{
    // A recorded picture is replayed into a bitmap of its frame's pixel size first.
    std::unique_ptr<Bitmap> replayed;
    if (const auto* metafile = dynamic_cast<const Metafile*>(image)) {
        const RectF frame = metafile->Frame();
        if (!FiniteRect(frame) || frame.Width <= 0 || frame.Height <= 0) {
            Broken(InvalidParameter);
            return;
        }
        if (frame.Width > kMaxReplaySide || frame.Height > kMaxReplaySide) {
            Broken(OutOfMemory);
            return;
        }
        const int w = std::max(1, int(std::lround(frame.Width)));
        const int h = std::max(1, int(std::lround(frame.Height)));
        replayed = std::make_unique<Bitmap>(metafile->Render(w, h), PixelFormat32bppARGB);
        image = replayed.get();
    }
    const auto* bitmap = dynamic_cast<const Bitmap*>(image);
    if (!bitmap || bitmap->Pixels().IsEmpty()) {
        Broken(InvalidParameter);
        return;
    }
    const PixelBuffer& src = bitmap->Pixels();
    int x = 0, y = 0, w = src.Width(), h = src.Height();
    if (dstRect) {
        // The part must lie inside the picture.
        if (!FiniteRect(*dstRect) || dstRect->X < 0 || dstRect->Y < 0 || dstRect->Width <= 0 || dstRect->Height <= 0 ||
            dstRect->X + dstRect->Width > w + 1e-3f || dstRect->Y + dstRect->Height > h + 1e-3f) {
            Broken(InvalidParameter);
            return;
        }
        x = int(dstRect->X);
        y = int(dstRect->Y);
        w = std::max(1, std::min(int(std::lround(dstRect->Width)), src.Width() - x));
        h = std::max(1, std::min(int(std::lround(dstRect->Height)), src.Height() - y));
    }
    PixelBuffer tile(w, h);
    for (int row = 0; row < h; ++row)
        std::copy(src.Row(y + row) + x, src.Row(y + row) + x + w, tile.Row(row));
    if (attributes)
        attributes->Apply(tile, ColorAdjustTypeBrush);
    tile_ = std::make_shared<const Bitmap>(std::move(tile), PixelFormat32bppARGB);
}

Status TextureBrush::SetWrapMode(WrapMode wrapMode)
{
    if (!ValidWrap(wrapMode))
        return Fail(InvalidParameter);
    wrap_ = wrapMode;
    return Done();
}

LinearGradientBrush::LinearGradientBrush(const PointF& p1, const PointF& p2, const Color& color1, const Color& color2)
    : Brush(BrushTypeLinearGradient), color1_(color1), color2_(color2)
{
    if (!std::isfinite(p1.X) || !std::isfinite(p1.Y) || !std::isfinite(p2.X) || !std::isfinite(p2.Y) || p1 == p2) {
        Broken(InvalidParameter);
        return;
    }
    start_ = p1;
    end_ = p2;
    rect_ = RectF(std::min(p1.X, p2.X), std::min(p1.Y, p2.Y), std::fabs(p2.X - p1.X), std::fabs(p2.Y - p1.Y));
}

LinearGradientBrush::LinearGradientBrush(const Point& p1, const Point& p2, const Color& color1, const Color& color2)
    : LinearGradientBrush(PointF(p1), PointF(p2), color1, color2)
{
}

void LinearGradientBrush::FromRect(const RectF& r, double gx, double gy)
{
    // The gradient runs along (gx, gy) from the rectangle's corner lowest in that direction to the
    // highest, so that colour 1 lies on the start boundary and colour 2 on the end boundary.
    rect_ = r;
    double corners[4][2] = {{r.X, r.Y}, {r.X + r.Width, r.Y}, {r.X, r.Y + r.Height}, {r.X + r.Width, r.Y + r.Height}};
    double len = std::hypot(gx, gy);
    gx /= len;
    gy /= len;
    double lo = 1e300, hi = -1e300;
    for (auto& c : corners) {
        double d = c[0] * gx + c[1] * gy;
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    // Points on the gradient line through the rectangle's centre at the two extremes.
    double cx = r.X + r.Width / 2.0, cy = r.Y + r.Height / 2.0, dc = cx * gx + cy * gy;
    start_ = PointF(REAL(cx + (lo - dc) * gx), REAL(cy + (lo - dc) * gy));
    end_ = PointF(REAL(cx + (hi - dc) * gx), REAL(cy + (hi - dc) * gy));
}

LinearGradientBrush::LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2,
                                         LinearGradientMode mode)
    : Brush(BrushTypeLinearGradient), color1_(color1), color2_(color2)
{
    if (!FiniteRect(rect) || rect.Width == 0 || rect.Height == 0 || mode < LinearGradientModeHorizontal ||
        mode > LinearGradientModeBackwardDiagonal) {
        Broken(InvalidParameter);
        rect_ = rect;
        return;
    }
    double w = rect.Width, h = rect.Height;
    switch (mode) {
    case LinearGradientModeHorizontal:
        FromRect(rect, 1, 0);
        break;
    case LinearGradientModeVertical:
        FromRect(rect, 0, 1);
        break;
    case LinearGradientModeForwardDiagonal:
        // Boundaries parallel to the upper-right to lower-left diagonal.
        FromRect(rect, 1 / w, 1 / h);
        break;
    case LinearGradientModeBackwardDiagonal:
        FromRect(rect, -1 / w, 1 / h);
        break;
    }
}

LinearGradientBrush::LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2,
                                         LinearGradientMode mode)
    : LinearGradientBrush(RectF(rect), color1, color2, mode)
{
}

LinearGradientBrush::LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, REAL angle,
                                         bool isAngleScalable)
    : Brush(BrushTypeLinearGradient), color1_(color1), color2_(color2)
{
    if (!FiniteRect(rect) || rect.Width == 0 || rect.Height == 0 || !std::isfinite(angle)) {
        Broken(InvalidParameter);
        rect_ = rect;
        return;
    }
    double theta = angle * kPi / 180.0;
    double beta = isAngleScalable ? std::atan2(rect.Width * std::sin(theta), rect.Height * std::cos(theta)) : theta;
    FromRect(rect, std::cos(beta), std::sin(beta));
}

LinearGradientBrush::LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2, REAL angle,
                                         bool isAngleScalable)
    : LinearGradientBrush(RectF(rect), color1, color2, angle, isAngleScalable)
{
}

Status LinearGradientBrush::SetLinearColors(const Color& color1, const Color& color2)
{
    color1_ = color1;
    color2_ = color2;
    return Done();
}

Status LinearGradientBrush::GetLinearColors(Color* colors) const
{
    if (!colors)
        return Fail(InvalidParameter);
    colors[0] = color1_;
    colors[1] = color2_;
    return Done();
}

Status LinearGradientBrush::GetRectangle(RectF* rect) const
{
    if (!rect)
        return Fail(InvalidParameter);
    *rect = rect_;
    return Done();
}

Status LinearGradientBrush::SetGammaCorrection(bool useGammaCorrection)
{
    blend_.gammaCorrection = useGammaCorrection;
    return Done();
}

Status LinearGradientBrush::SetBlend(const REAL* f, const REAL* p, int count)
{
    return Fail(SetBlendValues(blend_, f, p, count));
}

Status LinearGradientBrush::GetBlend(REAL* f, REAL* p, int count) const
{
    return Fail(CopyOut(blend_.factors, blend_.positions, f, p, count));
}

Status LinearGradientBrush::SetInterpolationColors(const Color* c, const REAL* p, int count)
{
    return Fail(SetPresetValues(blend_, c, p, count));
}

Status LinearGradientBrush::GetInterpolationColors(Color* c, REAL* p, int count) const
{
    return Fail(CopyOut(blend_.presetColors, blend_.presetPositions, c, p, count));
}

Status LinearGradientBrush::SetBlendBellShape(REAL focus, REAL scale)
{
    return Fail(BellBlend(blend_, focus, scale));
}

Status LinearGradientBrush::SetBlendTriangularShape(REAL focus, REAL scale)
{
    return Fail(TriangularBlend(blend_, focus, scale));
}

Status LinearGradientBrush::SetWrapMode(WrapMode wrapMode)
{
    if (!ValidWrap(wrapMode) || wrapMode == WrapModeClamp)
        return Fail(InvalidParameter);
    wrap_ = wrapMode;
    return Done();
}

PathGradientBrush::PathGradientBrush(const PointF* points, int count, WrapMode wrapMode) : Brush(BrushTypePathGradient)
{
    wrap_ = ValidWrap(wrapMode) ? wrapMode : WrapModeClamp;
    if (!points || count < 2) {
        Broken(count < 2 && points ? OutOfMemory : InvalidParameter);
        return;
    }
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(points[i].X) || !std::isfinite(points[i].Y)) {
            Broken(InvalidParameter);
            return;
        }
    Build(std::vector<PointF>(points, points + count));
}

PathGradientBrush::PathGradientBrush(const Point* points, int count, WrapMode wrapMode) : Brush(BrushTypePathGradient)
{
    wrap_ = ValidWrap(wrapMode) ? wrapMode : WrapModeClamp;
    if (!points || count < 2) {
        Broken(InvalidParameter);
        return;
    }
    std::vector<PointF> pts;
    for (int i = 0; i < count; ++i)
        pts.emplace_back(points[i]);
    Build(std::move(pts));
}

PathGradientBrush::PathGradientBrush(const GraphicsPath* path) : Brush(BrushTypePathGradient)
{
    if (!path || path->GetPointCount() < 2) {
        Broken(path ? OutOfMemory : InvalidParameter);
        return;
    }
    GraphicsPath flat(*path);
    flat.Flatten(nullptr, 0.25f);
    std::vector<PointF> pts = flat.Points();
    // Only the first figure bounds the gradient.
    for (size_t i = 1; i < pts.size(); ++i)
        if ((flat.Types()[i] & PathPointTypePathTypeMask) == PathPointTypeStart) {
            pts.resize(i);
            break;
        }
    if (pts.size() < 2) {
        Broken(OutOfMemory);
        return;
    }
    Build(std::move(pts));
}

void PathGradientBrush::Build(std::vector<PointF> boundary)
{
    boundary_ = std::move(boundary);
    // The centre point defaults to the centroid of the boundary points.
    double sx = 0, sy = 0;
    for (const auto& p : boundary_) {
        sx += p.X;
        sy += p.Y;
    }
    center_ = PointF(REAL(sx / boundary_.size()), REAL(sy / boundary_.size()));
    surround_ = {Color(0xFFFFFFFF)};
}

Status PathGradientBrush::GetCenterColor(Color* color) const
{
    if (!color)
        return Fail(InvalidParameter);
    *color = center_color_;
    return Done();
}

Status PathGradientBrush::SetCenterColor(const Color& color)
{
    center_color_ = color;
    return Done();
}

Status PathGradientBrush::GetCenterPoint(PointF* point) const
{
    if (!point)
        return Fail(InvalidParameter);
    *point = center_;
    return Done();
}

Status PathGradientBrush::SetCenterPoint(const PointF& point)
{
    if (!std::isfinite(point.X) || !std::isfinite(point.Y))
        return Fail(InvalidParameter);
    center_ = point;
    return Done();
}

Status PathGradientBrush::SetSurroundColors(const Color* colors, int* count)
{
    if (!colors || !count || *count <= 0 || *count > GetPointCount())
        return Fail(InvalidParameter);
    surround_.assign(colors, colors + *count);
    return Done();
}

Status PathGradientBrush::GetSurroundColors(Color* colors, int* count) const
{
    if (!colors || !count || *count < int(surround_.size()))
        return Fail(InvalidParameter);
    std::copy(surround_.begin(), surround_.end(), colors);
    *count = int(surround_.size());
    return Done();
}

Color PathGradientBrush::SurroundColorAt(int index) const
{
    if (surround_.empty())
        return Color(0xFFFFFFFF);
    // Missing colours repeat the last one.
    return surround_[size_t(std::clamp(index, 0, int(surround_.size()) - 1))];
}

Status PathGradientBrush::SetInterpolationColors(const Color* c, const REAL* p, int count)
{
    return Fail(SetPresetValues(blend_, c, p, count));
}

Status PathGradientBrush::GetInterpolationColors(Color* c, REAL* p, int count) const
{
    return Fail(CopyOut(blend_.presetColors, blend_.presetPositions, c, p, count));
}

Status PathGradientBrush::SetBlend(const REAL* f, const REAL* p, int count)
{
    return Fail(SetBlendValues(blend_, f, p, count));
}

Status PathGradientBrush::GetBlend(REAL* f, REAL* p, int count) const
{
    return Fail(CopyOut(blend_.factors, blend_.positions, f, p, count));
}

Status PathGradientBrush::SetBlendBellShape(REAL focus, REAL scale)
{
    return Fail(BellBlend(blend_, focus, scale));
}

Status PathGradientBrush::SetBlendTriangularShape(REAL focus, REAL scale)
{
    return Fail(TriangularBlend(blend_, focus, scale));
}

Status PathGradientBrush::SetFocusScales(REAL xScale, REAL yScale)
{
    if (!std::isfinite(xScale) || !std::isfinite(yScale))
        return Fail(InvalidParameter);
    focusX_ = xScale;
    focusY_ = yScale;
    return Done();
}

Status PathGradientBrush::GetFocusScales(REAL* xScale, REAL* yScale) const
{
    if (!xScale || !yScale)
        return Fail(InvalidParameter);
    *xScale = focusX_;
    *yScale = focusY_;
    return Done();
}

Status PathGradientBrush::SetGammaCorrection(bool useGammaCorrection)
{
    blend_.gammaCorrection = useGammaCorrection;
    return Done();
}

Status PathGradientBrush::SetWrapMode(WrapMode wrapMode)
{
    if (!ValidWrap(wrapMode))
        return Fail(InvalidParameter);
    wrap_ = wrapMode;
    return Done();
}

Status PathGradientBrush::GetRectangle(RectF* rect) const
{
    if (!rect || boundary_.empty())
        return Fail(InvalidParameter);
    REAL x0 = boundary_[0].X, x1 = x0, y0 = boundary_[0].Y, y1 = y0;
    for (const auto& p : boundary_) {
        x0 = std::min(x0, p.X);
        x1 = std::max(x1, p.X);
        y0 = std::min(y0, p.Y);
        y1 = std::max(y1, p.Y);
    }
    *rect = RectF(x0, y0, x1 - x0, y1 - y0);
    return Done();
}

} // namespace vistrel::Gdiplus
