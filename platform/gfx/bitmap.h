#pragma once
// Image is the root of pictures (bitmaps here; recorded pictures elsewhere in the layer). Bitmap
// keeps its pixels in a vistrel::PixelBuffer as 0xAARRGGBB; a 24-bit RGB bitmap keeps every alpha
// at 255.

#include "platform/base/pixel_buffer.h"
#include "platform/gfx/types.h"

namespace vistrel::Gdiplus {

enum ImageType { ImageTypeUnknown = 0, ImageTypeBitmap = 1, ImageTypeMetafile = 2 };

class Image {
public:
    virtual ~Image() = default;
    virtual Image* Clone() const = 0;
    virtual ImageType GetType() const = 0;
    virtual unsigned GetWidth() const = 0;
    virtual unsigned GetHeight() const = 0;
    virtual PixelFormat GetPixelFormat() const { return PixelFormat32bppARGB; }
    virtual Status RotateFlip(RotateFlipType rotateFlipType) = 0;
    virtual REAL GetHorizontalResolution() const { return dpiX_; }
    virtual REAL GetVerticalResolution() const { return dpiY_; }
    Status GetBounds(RectF* srcRect, Unit* srcUnit) const;
    Status GetLastStatus() const;

protected:
    Image() = default;
    Image(const Image&) = default;
    Image& operator=(const Image&) = default;
    Status Fail(Status s) const { return lastStatus_ = s; }

    REAL dpiX_ = 96;
    REAL dpiY_ = 96;
    mutable Status lastStatus_ = Ok;
};

class Bitmap : public Image {
public:
    // A transparent (32-bit) or black (24-bit) bitmap. A size that cannot be allocated, or a pixel
    // format other than 24bppRGB, 32bppRGB, 32bppARGB or 32bppPARGB, gives an empty bitmap whose
    // status is InvalidParameter or OutOfMemory.
    Bitmap(int width, int height, PixelFormat format = PixelFormat32bppARGB);
    explicit Bitmap(const PixelBuffer& pixels, PixelFormat format = PixelFormat32bppARGB);
    explicit Bitmap(PixelBuffer&& pixels, PixelFormat format = PixelFormat32bppARGB);

    Bitmap* Clone() const override { return new Bitmap(*this); }
    // A copy of the part rect (which must lie inside the bitmap) in format.
    Bitmap* Clone(const Rect& rect, PixelFormat format) const;
    Bitmap* Clone(const RectF& rect, PixelFormat format) const;
    Bitmap* Clone(int x, int y, int width, int height, PixelFormat format) const;

    ImageType GetType() const override { return ImageTypeBitmap; }
    unsigned GetWidth() const override { return unsigned(pixels_.Width()); }
    unsigned GetHeight() const override { return unsigned(pixels_.Height()); }
    PixelFormat GetPixelFormat() const override { return format_; }
    Status RotateFlip(RotateFlipType rotateFlipType) override;

    Status GetPixel(int x, int y, Color* color) const;
    Status SetPixel(int x, int y, const Color& color);
    Status SetResolution(REAL xdpi, REAL ydpi);

    const PixelBuffer& Pixels() const { return pixels_; }
    // Replaces the pixels (24-bit bitmaps force alpha to 255).
    void SetPixels(PixelBuffer pixels);

private:
    static bool FormatSupported(PixelFormat format);
    void NormaliseAlpha();

    PixelBuffer pixels_;
    PixelFormat format_ = PixelFormat32bppARGB;
};

} // namespace vistrel::Gdiplus
