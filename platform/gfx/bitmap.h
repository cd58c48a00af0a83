#pragma once
// Image is the root of pictures (bitmaps here; recorded pictures elsewhere in the layer). Bitmap
// keeps its pixels in a vistrel::PixelBuffer as 0xAARRGGBB; a 24-bit RGB bitmap keeps every alpha
// at 255.

#include <string>
#include <vector>

#include "platform/base/guid.h"
#include "platform/base/pixel_buffer.h"
#include "platform/gfx/types.h"

namespace vistrel::Gdiplus {

enum ImageFlags {
    ImageFlagsNone = 0,
    ImageFlagsScalable = 0x0001,
    ImageFlagsHasAlpha = 0x0002,
    ImageFlagsColorSpaceRGB = 0x0010,
};

// Encoder parameters are accepted and not used: every encoder writes its defaults.
struct EncoderParameter {
    GUID Guid;
    uint32_t NumberOfValues;
    uint32_t Type;
    void* Value;
};
struct EncoderParameters {
    uint32_t Count;
    EncoderParameter Parameter[1];
};

using GetThumbnailImageAbort = bool (*)(void*);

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

    // Encodes the picture with the encoder of that class id (image_codec.h) into a file or bytes.
    Status Save(const std::string& filename, const CLSID* clsidEncoder,
                const EncoderParameters* encoderParams = nullptr) const;
    Status Save(std::vector<uint8_t>& stream, const CLSID* clsidEncoder,
                const EncoderParameters* encoderParams = nullptr) const;
    unsigned GetFlags() const;
    // A new bitmap of the picture scaled to thumbWidth x thumbHeight (120 x 120 for 0 x 0).
    Image* GetThumbnailImage(unsigned thumbWidth, unsigned thumbHeight, GetThumbnailImageAbort callback = nullptr,
                             void* callbackData = nullptr) const;

protected:
    Image() = default;
    Image(const Image&) = default;
    Image& operator=(const Image&) = default;
    Status Fail(Status s) const { return lastStatus_ = s; }

    REAL dpiX_ = 96;
    REAL dpiY_ = 96;
    mutable Status lastStatus_ = Ok;
};

} // namespace vistrel::Gdiplus
struct HBITMAP__;
using HBITMAP = HBITMAP__*;
struct HPALETTE__;
using HPALETTE = HPALETTE__*;
namespace vistrel::Gdiplus {

class Bitmap : public Image {
public:
    // A transparent (32-bit) or black (24-bit) bitmap. A size that cannot be allocated, or a pixel
    // format other than 24bppRGB, 32bppRGB, 32bppARGB or 32bppPARGB, gives an empty bitmap whose
    // status is InvalidParameter or OutOfMemory.
    Bitmap(int width, int height, PixelFormat format = PixelFormat32bppARGB);
    explicit Bitmap(const PixelBuffer& pixels, PixelFormat format = PixelFormat32bppARGB);
    explicit Bitmap(PixelBuffer&& pixels, PixelFormat format = PixelFormat32bppARGB);
    // A picture read from a BMP, PNG, JPEG, GIF or TIFF file or from its bytes; one that cannot be
    // read gives an empty bitmap (0 x 0) whose status tells why.
    explicit Bitmap(const std::string& filename, bool useEmbeddedColorManagement = false);
    Bitmap(const uint8_t* data, size_t size, bool useEmbeddedColorManagement = false);
    static Bitmap* FromFile(const std::string& filename, bool useEmbeddedColorManagement = false);
    static Bitmap* FromStream(const std::vector<uint8_t>& stream, bool useEmbeddedColorManagement = false);
    // A 32bppRGB copy of a window-layer bitmap (the palette is not used), or null for a handle that is
    // not a live bitmap; and a new bitmap handle of these pixels laid over an opaque background, which
    // the caller deletes. The window layer supplies both conversions.
    static Bitmap* FromHBITMAP(HBITMAP hbm, HPALETTE hpal);
    Status GetHBITMAP(const Color& colorBackground, HBITMAP* hbmReturn) const;
    using HandleToPixels = PixelBuffer (*)(HBITMAP);
    using PixelsToHandle = HBITMAP (*)(const PixelBuffer&);
    static void SetBitmapHandleConverters(HandleToPixels toPixels, PixelsToHandle toHandle);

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
    void LoadEncoded(const uint8_t* data, size_t size, bool useEmbeddedColorManagement);

    PixelBuffer pixels_;
    PixelFormat format_ = PixelFormat32bppARGB;
};

} // namespace vistrel::Gdiplus
