// JPEG through libjpeg, from and to memory. Writes baseline JPEG at quality 75, the encoder's default.

#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
// The message codes, to tell data that ends early.
#include <jerror.h>

#include <csetjmp>

#include "platform/gfx/codec_formats.h"

namespace vistrel::Gdiplus::codec {

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr cinfo)
{
    longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void OnMessage(j_common_ptr) {}

// Data that ends before the picture does (the file, or the scan at a marker) fails the decoding
// instead of reading as grey rows.
void OnWarning(j_common_ptr cinfo, int level)
{
    const int code = cinfo->err->msg_code;
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER))
        longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Huffman-coded data spends at least one bit on every 8 x 8 block of every component (its first
// DC value), so one byte stands for at most 512 pixels. Arithmetic coding has no such floor.
constexpr uint64_t kHuffmanPixelsPerByte = 512;
// What the library may take for its own whole-picture buffers (progressive coefficients).
constexpr long kLibraryMemory = 256L << 20;

constexpr int kDefaultQuality = 75;

} // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, DecodedImage& out)
{
    out = DecodedImage{};
    if (size < 3 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnError;
    err.base.output_message = OnMessage;
    err.base.emit_message = OnWarning;
    auto* img = new DecodedImage;
    auto* row = new std::vector<uint8_t>;
    volatile bool ok = false;
    if (setjmp(err.jump) == 0) {
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
        cinfo.mem->max_memory_to_use = kLibraryMemory;
        jpeg_read_header(&cinfo, TRUE);
        if (DecodedSizeFits(cinfo.image_width, cinfo.image_height, size,
                            cinfo.arith_code ? 0 : kHuffmanPixelsPerByte)) {
            const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
            cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
            if (cinfo.density_unit == 1 && cinfo.X_density && cinfo.Y_density) {
                img->dpiX = cinfo.X_density;
                img->dpiY = cinfo.Y_density;
            } else if (cinfo.density_unit == 2 && cinfo.X_density && cinfo.Y_density) {
                img->dpiX = cinfo.X_density * 2.54;
                img->dpiY = cinfo.Y_density * 2.54;
            }
            jpeg_start_decompress(&cinfo);
            const int w = int(cinfo.output_width), h = int(cinfo.output_height);
            const int comps = cinfo.output_components;
            img->pixels = PixelBuffer(w, h);
            row->resize(size_t(w) * size_t(comps));
            const bool adobeInverted = cmyk && cinfo.saw_Adobe_marker;
            while (cinfo.output_scanline < cinfo.output_height) {
                JSAMPROW rows[1] = {row->data()};
                const int y = int(cinfo.output_scanline);
                jpeg_read_scanlines(&cinfo, rows, 1);
                uint32_t* dst = img->pixels.Row(y);
                const uint8_t* s = row->data();
                for (int x = 0; x < w; ++x, s += comps) {
                    if (comps == 4) {
                        uint32_t c = s[0], m = s[1], yy = s[2], k = s[3];
                        if (!adobeInverted) {
                            c = 255 - c;
                            m = 255 - m;
                            yy = 255 - yy;
                            k = 255 - k;
                        }
                        dst[x] = Argb(255, c * k / 255, m * k / 255, yy * k / 255);
                    } else {
                        dst[x] = Argb(255, s[0], s[1], s[2]);
                    }
                }
            }
            jpeg_finish_decompress(&cinfo);
            img->bitsPerPixel = 24;
            img->kind = ImageFileKind::Jpeg;
            ok = true;
        }
    }
    jpeg_destroy_decompress(&cinfo);
    if (ok)
        out = std::move(*img);
    delete row;
    delete img;
    return ok;
}

bool EncodeJpeg(const EncodeSource& source, std::vector<uint8_t>& out)
{
    const PixelBuffer& px = source.pixels;
    if (px.IsEmpty())
        return false;
    jpeg_compress_struct cinfo;
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnError;
    err.base.output_message = OnMessage;
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    auto* row = new std::vector<uint8_t>(size_t(px.Width()) * 3);
    volatile bool ok = false;
    if (setjmp(err.jump) == 0) {
        jpeg_create_compress(&cinfo);
        jpeg_mem_dest(&cinfo, &buffer, &length);
        cinfo.image_width = JDIMENSION(px.Width());
        cinfo.image_height = JDIMENSION(px.Height());
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, kDefaultQuality, TRUE);
        cinfo.density_unit = 1;
        cinfo.X_density = 96;
        cinfo.Y_density = 96;
        jpeg_start_compress(&cinfo, TRUE);
        while (cinfo.next_scanline < cinfo.image_height) {
            const uint32_t* src = px.Row(int(cinfo.next_scanline));
            uint8_t* d = row->data();
            for (int x = 0; x < px.Width(); ++x) {
                *d++ = uint8_t(src[x] >> 16);
                *d++ = uint8_t(src[x] >> 8);
                *d++ = uint8_t(src[x]);
            }
            JSAMPROW rows[1] = {row->data()};
            jpeg_write_scanlines(&cinfo, rows, 1);
        }
        jpeg_finish_compress(&cinfo);
        ok = true;
    }
    jpeg_destroy_compress(&cinfo);
    if (ok)
        out.assign(buffer, buffer + length);
    free(buffer);
    delete row;
    return ok;
}

} // namespace vistrel::Gdiplus::codec
