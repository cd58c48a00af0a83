// PNG through libpng, from and to memory.

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "platform/gfx/codec_formats.h"

namespace vistrel::Gdiplus::codec {

namespace {

struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep dest, png_size_t length)
{
    auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > r->size - r->pos)
        png_error(png, "truncated");
    std::memcpy(dest, r->data + r->pos, length);
    r->pos += length;
}

void WriteToVector(png_structp png, png_bytep src, png_size_t length)
{
    auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    v->insert(v->end(), src, src + length);
}

void FlushNothing(png_structp) {}

void Quiet(png_structp, png_const_charp) {}

[[noreturn]] void Fail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

} // namespace

bool DecodePng(const uint8_t* data, size_t size, DecodedImage& out)
{
    out = DecodedImage{};
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    MemoryReader reader{data, size, 0};
    // Declared before setjmp so that a long jump leaves nothing to unwind.
    DecodedImage* img = new DecodedImage;
    std::vector<png_bytep>* rows = new std::vector<png_bytep>;
    volatile bool ok = false;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &reader, ReadFromMemory);
        png_set_user_limits(png, 1u << 20, 1u << 20);
        png_read_info(png, info);
        png_uint_32 w = 0, h = 0;
        int depth = 0, colorType = 0, interlace = 0;
        png_get_IHDR(png, info, &w, &h, &depth, &colorType, &interlace, nullptr, nullptr);
        // Deflate compresses at most about 1032:1, so a file too small for its rows is truncated.
        uint64_t rawBytes = uint64_t(h) * (1 + (uint64_t(w) * depth * png_get_channels(png, info) + 7) / 8);
        if (DecodedSizeFits(w, h, size, 0) && rawBytes / 1032 <= size) {
            img->hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
            img->bitsPerPixel = img->hasAlpha ? 32 : 24;
            png_uint_32 resX = 0, resY = 0;
            int unit = 0;
            if (png_get_pHYs(png, info, &resX, &resY, &unit) && unit == PNG_RESOLUTION_METER && resX && resY) {
                img->dpiX = resX * 0.0254;
                img->dpiY = resY * 0.0254;
            }
            png_set_expand(png);
            png_set_strip_16(png);
            png_set_gray_to_rgb(png);
            png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
            png_set_bgr(png); // B, G, R, A in memory: a little-endian 0xAARRGGBB
            if (interlace != PNG_INTERLACE_NONE)
                png_set_interlace_handling(png);
            png_read_update_info(png, info);
            if (png_get_rowbytes(png, info) == size_t(w) * 4) {
                img->pixels = PixelBuffer(int(w), int(h));
                rows->resize(h);
                for (png_uint_32 y = 0; y < h; ++y)
                    (*rows)[y] = reinterpret_cast<png_bytep>(img->pixels.Row(int(y)));
                png_read_image(png, rows->data());
                png_read_end(png, nullptr);
                ok = true;
            }
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (ok) {
        img->kind = ImageFileKind::Png;
        out = std::move(*img);
    }
    delete rows;
    delete img;
    return ok;
}

bool EncodePng(const EncodeSource& source, std::vector<uint8_t>& out)
{
    const PixelBuffer& px = source.pixels;
    if (px.IsEmpty())
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    auto* bytes = new std::vector<uint8_t>;
    // Room for the file at once, about the rows' own size (no more than deflate's stored blocks
    // add): the pages are touched only as the file is written, where a growing vector would copy
    // what it holds into fresh memory each time it doubles. Without the room it grows as usual.
    try {
        const size_t rows = size_t(px.Height()) * (1 + size_t(px.Width()) * (source.hasAlpha ? 4 : 3));
        bytes->reserve(rows + rows / 64 + 4096);
    } catch (const std::exception&) {
    }
    auto* row = new std::vector<uint8_t>(size_t(px.Width()) * 4);
    volatile bool ok = false;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, bytes, WriteToVector, FlushNothing);
        const bool alpha = source.hasAlpha;
        png_set_IHDR(png, info, png_uint_32(px.Width()), png_uint_32(px.Height()), 8,
                     alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_pHYs(png, info, 3780, 3780, PNG_RESOLUTION_METER);
        // Rows stored unfiltered and deflated at a fast level: libpng's default tries every filter
        // on every row and compresses at level 6, about five times the instructions, while drawings
        // of flat colours come out no larger this way.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_level(png, 3);
        png_write_info(png, info);
        for (int y = 0; y < px.Height(); ++y) {
            const uint32_t* src = px.Row(y);
            uint8_t* d = row->data();
            for (int x = 0; x < px.Width(); ++x) {
                uint32_t c = src[x];
                *d++ = uint8_t(c >> 16);
                *d++ = uint8_t(c >> 8);
                *d++ = uint8_t(c);
                if (alpha)
                    *d++ = uint8_t(c >> 24);
            }
            png_write_row(png, row->data());
        }
        png_write_end(png, info);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    if (ok)
        out = std::move(*bytes);
    delete row;
    delete bytes;
    return ok;
}

} // namespace vistrel::Gdiplus::codec
