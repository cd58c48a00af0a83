// Pictures from and to files and memory through the image codecs; thumbnails.

#include <cmath>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/cairo_internal.h"
#include "platform/gfx/image_codec.h"
#include "platform/gfx/metafile.h"

namespace vistrel::Gdiplus {

namespace {

PixelFormat FormatOf(const DecodedImage& img)
{
    if (img.hasAlpha)
        return PixelFormat32bppARGB;
    return img.bitsPerPixel == 32 ? PixelFormat32bppRGB : PixelFormat24bppRGB;
}

bool HasAlpha(PixelFormat f)
{
    return f == PixelFormat32bppARGB || f == PixelFormat32bppPARGB;
}

} // namespace

Bitmap::Bitmap(const std::string& filename, bool useEmbeddedColorManagement) : Bitmap(0, 0)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(filename, bytes)) {
        Fail(FileNotFound);
        return;
    }
    LoadEncoded(bytes.data(), bytes.size(), useEmbeddedColorManagement);
}

Bitmap::Bitmap(const uint8_t* data, size_t size, bool useEmbeddedColorManagement) : Bitmap(0, 0)
{
    LoadEncoded(data, size, useEmbeddedColorManagement);
}

void Bitmap::LoadEncoded(const uint8_t* data, size_t size, bool)
{
    DecodedImage img;
    if (!data || !DecodeImage(data, size, img)) {
        pixels_ = PixelBuffer();
        Fail(UnknownImageFormat);
        return;
    }
    format_ = FormatOf(img);
    pixels_ = std::move(img.pixels);
    dpiX_ = REAL(img.dpiX);
    dpiY_ = REAL(img.dpiY);
    Fail(Ok);
}

Bitmap* Bitmap::FromFile(const std::string& filename, bool useEmbeddedColorManagement)
{
    return new Bitmap(filename, useEmbeddedColorManagement);
}

Bitmap* Bitmap::FromStream(const std::vector<uint8_t>& stream, bool useEmbeddedColorManagement)
{
    return new Bitmap(stream.data(), stream.size(), useEmbeddedColorManagement);
}

Status Image::Save(std::vector<uint8_t>& stream, const CLSID* clsidEncoder, const EncoderParameters*) const
{
    if (!clsidEncoder)
        return Fail(InvalidParameter);
    if (!FindImageEncoder(*clsidEncoder))
        return Fail(UnknownImageFormat);
    PixelBuffer rendered;
    const PixelBuffer* pixels = nullptr;
    bool alpha = true;
    if (GetType() == ImageTypeBitmap) {
        const auto* b = static_cast<const Bitmap*>(this);
        pixels = &b->Pixels();
        alpha = HasAlpha(b->GetPixelFormat());
    } else if (GetType() == ImageTypeMetafile) {
        rendered = static_cast<const Metafile*>(this)->Render(int(GetWidth()), int(GetHeight()));
        pixels = &rendered;
    }
    if (!pixels || pixels->IsEmpty())
        return Fail(InvalidParameter);
    std::vector<uint8_t> bytes;
    if (!EncodeImage({*pixels, alpha}, *clsidEncoder, bytes))
        return Fail(GenericError);
    stream = std::move(bytes);
    return Fail(Ok);
}

Status Image::Save(const std::string& filename, const CLSID* clsidEncoder, const EncoderParameters* encoderParams) const
{
    std::vector<uint8_t> bytes;
    Status s = Save(bytes, clsidEncoder, encoderParams);
    if (s != Ok)
        return s;
    return Fail(WriteWholeFile(filename, bytes) ? Ok : Win32Error);
}

unsigned Image::GetFlags() const
{
    if (GetWidth() == 0 || GetHeight() == 0)
        return ImageFlagsNone;
    unsigned flags = ImageFlagsColorSpaceRGB;
    if (HasAlpha(GetPixelFormat()))
        flags |= ImageFlagsHasAlpha;
    if (GetType() == ImageTypeMetafile)
        flags |= ImageFlagsScalable;
    return flags;
}

Image* Image::GetThumbnailImage(unsigned thumbWidth, unsigned thumbHeight, GetThumbnailImageAbort, void*) const
{
    // GDI+ picks 120 x 120 when asked for 0 x 0.
    const int w = int(thumbWidth ? thumbWidth : 120), h = int(thumbHeight ? thumbHeight : 120);
    auto* thumb = new Bitmap(w, h, PixelFormat32bppARGB);
    if (thumb->GetWidth() == 0)
        return thumb;
    if (GetType() == ImageTypeMetafile) {
        thumb->SetPixels(static_cast<const Metafile*>(this)->Render(w, h));
        return thumb;
    }
    const auto* b = static_cast<const Bitmap*>(this);
    if (GetType() != ImageTypeBitmap || b->Pixels().IsEmpty())
        return thumb;
    cairo_surface_t* src = detail::ImageSurfaceFrom(b->Pixels());
    cairo_surface_t* dst = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(dst);
    cairo_scale(cr, double(w) / b->GetWidth(), double(h) / b->GetHeight());
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_destroy(cr);
    thumb->SetPixels(detail::PixelsFrom(dst));
    cairo_surface_destroy(dst);
    cairo_surface_destroy(src);
    return thumb;
}

} // namespace vistrel::Gdiplus
