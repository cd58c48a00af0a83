#include "platform/gfx/bitmap.h"

#include <cmath>

namespace vistrel::Gdiplus {

Status Image::GetBounds(RectF* srcRect, Unit* srcUnit) const
{
    if (!srcRect || !srcUnit)
        return Fail(InvalidParameter);
    *srcRect = RectF(0, 0, REAL(GetWidth()), REAL(GetHeight()));
    *srcUnit = UnitPixel;
    return Fail(Ok);
}

Status Image::GetLastStatus() const
{
    Status s = lastStatus_;
    lastStatus_ = Ok;
    return s;
}

bool Bitmap::FormatSupported(PixelFormat format)
{
    return format == PixelFormat24bppRGB || format == PixelFormat32bppRGB || format == PixelFormat32bppARGB ||
           format == PixelFormat32bppPARGB;
}

Bitmap::Bitmap(int width, int height, PixelFormat format)
{
    if (!FormatSupported(format) || width <= 0 || height <= 0) {
        lastStatus_ = InvalidParameter;
        return;
    }
    if (!PixelBuffer::SizeAcceptable(width, height)) {
        lastStatus_ = OutOfMemory;
        return;
    }
    format_ = format;
    bool opaque = format == PixelFormat24bppRGB || format == PixelFormat32bppRGB;
    pixels_ = PixelBuffer(width, height, opaque ? 0xFF000000u : 0u);
}

Bitmap::Bitmap(const PixelBuffer& pixels, PixelFormat format) : Bitmap(PixelBuffer(pixels), format) {}

namespace {
Bitmap::HandleToPixels g_handleToPixels = nullptr;
Bitmap::PixelsToHandle g_pixelsToHandle = nullptr;
} // namespace

void Bitmap::SetBitmapHandleConverters(HandleToPixels toPixels, PixelsToHandle toHandle)
{
    g_handleToPixels = toPixels;
    g_pixelsToHandle = toHandle;
}

Bitmap* Bitmap::FromHBITMAP(HBITMAP hbm, HPALETTE)
{
    PixelBuffer pixels = g_handleToPixels && hbm ? g_handleToPixels(hbm) : PixelBuffer();
    if (pixels.IsEmpty())
        return nullptr;
    return new Bitmap(std::move(pixels), PixelFormat32bppRGB);
}

Status Bitmap::GetHBITMAP(const Color& colorBackground, HBITMAP* hbmReturn) const
{
    if (!hbmReturn)
        return InvalidParameter;
    *hbmReturn = nullptr;
    if (pixels_.IsEmpty() || !g_pixelsToHandle)
        return InvalidParameter;
    // Each pixel over the background, whose own alpha is ignored.
    PixelBuffer out(pixels_.Width(), pixels_.Height());
    const uint32_t bg = colorBackground.GetValue();
    for (int y = 0; y < out.Height(); ++y) {
        const uint32_t* src = pixels_.Row(y);
        uint32_t* dst = out.Row(y);
        for (int x = 0; x < out.Width(); ++x) {
            uint32_t p = src[x], a = p >> 24;
            uint32_t c = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                uint32_t f = (p >> shift) & 0xFF, b = (bg >> shift) & 0xFF;
                c |= ((f * a + b * (255 - a) + 127) / 255) << shift;
            }
            dst[x] = c;
        }
    }
    *hbmReturn = g_pixelsToHandle(out);
    return *hbmReturn ? Ok : OutOfMemory;
}

Bitmap::Bitmap(PixelBuffer&& pixels, PixelFormat format)
{
    if (!FormatSupported(format) || pixels.IsEmpty()) {
        lastStatus_ = InvalidParameter;
        return;
    }
    format_ = format;
    pixels_ = std::move(pixels);
    NormaliseAlpha();
}

void Bitmap::NormaliseAlpha()
{
    if (format_ != PixelFormat24bppRGB && format_ != PixelFormat32bppRGB)
        return;
    uint32_t* p = pixels_.Data();
    for (size_t i = 0; i < pixels_.PixelCount(); ++i)
        p[i] |= 0xFF000000u;
}

void Bitmap::SetPixels(PixelBuffer pixels)
{
    pixels_ = std::move(pixels);
    NormaliseAlpha();
}

Bitmap* Bitmap::Clone(int x, int y, int width, int height, PixelFormat format) const
{
    if (!FormatSupported(format) || width <= 0 || height <= 0 || x < 0 || y < 0 ||
        int64_t(x) + width > pixels_.Width() || int64_t(y) + height > pixels_.Height()) {
        lastStatus_ = InvalidParameter;
        return nullptr;
    }
    PixelBuffer part(width, height);
    for (int row = 0; row < height; ++row)
        std::copy(pixels_.Row(y + row) + x, pixels_.Row(y + row) + x + width, part.Row(row));
    auto* copy = new Bitmap(std::move(part), format);
    copy->dpiX_ = dpiX_;
    copy->dpiY_ = dpiY_;
    lastStatus_ = Ok;
    return copy;
}

Bitmap* Bitmap::Clone(const Rect& rect, PixelFormat format) const
{
    return Clone(rect.X, rect.Y, rect.Width, rect.Height, format);
}

Bitmap* Bitmap::Clone(const RectF& rect, PixelFormat format) const
{
    if (!std::isfinite(rect.X) || !std::isfinite(rect.Y) || !std::isfinite(rect.Width) || !std::isfinite(rect.Height) ||
        std::fabs(rect.X) > 1e9f || std::fabs(rect.Y) > 1e9f || std::fabs(rect.Width) > 1e9f ||
        std::fabs(rect.Height) > 1e9f) {
        lastStatus_ = InvalidParameter;
        return nullptr;
    }
    return Clone(int(rect.X), int(rect.Y), int(rect.Width), int(rect.Height), format);
}

Status Bitmap::RotateFlip(RotateFlipType type)
{
    if (type < RotateNoneFlipNone || type > Rotate270FlipX)
        return Fail(InvalidParameter);
    int rotation = type & 3; // quarter turns clockwise
    bool flipX = (type & 4) != 0;
    int w = pixels_.Width(), h = pixels_.Height();
    if (w == 0 || h == 0)
        return Fail(Ok);
    int nw = (rotation % 2) ? h : w, nh = (rotation % 2) ? w : h;
    PixelBuffer out(nw, nh);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int nx = 0, ny = 0;
            switch (rotation) {
            case 0:
                nx = x, ny = y;
                break;
            case 1:
                nx = h - 1 - y, ny = x;
                break;
            case 2:
                nx = w - 1 - x, ny = h - 1 - y;
                break;
            default:
                nx = y, ny = w - 1 - x;
                break;
            }
            if (flipX)
                nx = nw - 1 - nx;
            out.SetPixel(nx, ny, pixels_.GetPixel(x, y));
        }
    }
    pixels_ = std::move(out);
    if (rotation % 2)
        std::swap(dpiX_, dpiY_);
    return Fail(Ok);
}

Status Bitmap::GetPixel(int x, int y, Color* color) const
{
    if (!color || !pixels_.Contains(x, y))
        return Fail(InvalidParameter);
    *color = Color(pixels_.GetPixel(x, y));
    return Fail(Ok);
}

Status Bitmap::SetPixel(int x, int y, const Color& color)
{
    if (!pixels_.Contains(x, y))
        return Fail(InvalidParameter);
    ARGB v = color.GetValue();
    if (format_ == PixelFormat24bppRGB || format_ == PixelFormat32bppRGB)
        v |= 0xFF000000u;
    pixels_.SetPixel(x, y, v);
    return Fail(Ok);
}

Status Bitmap::SetResolution(REAL xdpi, REAL ydpi)
{
    if (!std::isfinite(xdpi) || !std::isfinite(ydpi) || xdpi <= 0 || ydpi <= 0)
        return Fail(InvalidParameter);
    dpiX_ = xdpi;
    dpiY_ = ydpi;
    return Fail(Ok);
}

} // namespace vistrel::Gdiplus
