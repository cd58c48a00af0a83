// TIFF through libtiff over memory. Reading gives the first directory as RGBA; writing stores
// 8-bit RGB or RGBA, LZW-compressed.

#include <tiffio.h>

#include <algorithm>
#include <cstring>

#include "platform/gfx/codec_formats.h"

namespace vistrel::Gdiplus::codec {

namespace {

// A file in memory for libtiff: read-only over the input, or growing for output.
struct MemoryFile {
    const uint8_t* data = nullptr;
    size_t size = 0;
    std::vector<uint8_t>* sink = nullptr;
    uint64_t pos = 0;

    size_t Size() const { return sink ? sink->size() : size; }
};

tmsize_t ReadProc(thandle_t h, void* buf, tmsize_t n)
{
    auto* f = static_cast<MemoryFile*>(h);
    const uint8_t* base = f->sink ? f->sink->data() : f->data;
    if (n < 0 || f->pos >= f->Size())
        return 0;
    size_t len = std::min<uint64_t>(uint64_t(n), f->Size() - f->pos);
    std::memcpy(buf, base + f->pos, len);
    f->pos += len;
    return tmsize_t(len);
}

tmsize_t WriteProc(thandle_t h, void* buf, tmsize_t n)
{
    auto* f = static_cast<MemoryFile*>(h);
    if (!f->sink || n < 0)
        return 0;
    uint64_t end = f->pos + uint64_t(n);
    if (end > (uint64_t(1) << 32))
        return 0;
    if (f->sink->size() < end)
        f->sink->resize(size_t(end));
    std::memcpy(f->sink->data() + f->pos, buf, size_t(n));
    f->pos = end;
    return n;
}

toff_t SeekProc(thandle_t h, toff_t off, int whence)
{
    auto* f = static_cast<MemoryFile*>(h);
    uint64_t base = whence == SEEK_CUR ? f->pos : whence == SEEK_END ? f->Size() : 0;
    f->pos = base + off;
    return f->pos;
}

int CloseProc(thandle_t)
{
    return 0;
}

toff_t SizeProc(thandle_t h)
{
    return static_cast<MemoryFile*>(h)->Size();
}

int MapProc(thandle_t, void**, toff_t*)
{
    return 0;
}

void UnmapProc(thandle_t, void*, toff_t) {}

void SilenceLibtiff()
{
    static const bool once = [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
        return true;
    }();
    (void)once;
}

// 8-bit contiguous RGB with at most one unassociated alpha sample, strip by strip: read exactly,
// without the premultiplication of libtiff's RGBA interface.
bool ReadPlainRgb(TIFF* tif, uint16_t samples, uint16_t bits, uint16_t extra, const uint16_t* extraTypes,
                  PixelBuffer& px)
{
    uint16_t photometric = 0, planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric) || photometric != PHOTOMETRIC_RGB || bits != 8 ||
        planar != PLANARCONFIG_CONTIG || TIFFIsTiled(tif))
        return false;
    const bool alpha = extra == 1 && extraTypes && extraTypes[0] == EXTRASAMPLE_UNASSALPHA;
    if (!(samples == 3 && extra == 0) && !(samples == 4 && alpha))
        return false;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    if (orientation != ORIENTATION_TOPLEFT || TIFFScanlineSize64(tif) != uint64_t(px.Width()) * samples)
        return false;
    std::vector<uint8_t> row(size_t(px.Width()) * samples);
    for (int y = 0; y < px.Height(); ++y) {
        if (TIFFReadScanline(tif, row.data(), uint32_t(y), 0) < 0)
            return false;
        const uint8_t* s = row.data();
        uint32_t* d = px.Row(y);
        for (int x = 0; x < px.Width(); ++x, s += samples)
            d[x] = Argb(samples == 4 ? s[3] : 255, s[0], s[1], s[2]);
    }
    return true;
}

// Any other layout through libtiff's RGBA interface, whose alpha comes premultiplied.
bool ReadThroughRgba(TIFF* tif, bool alpha, PixelBuffer& px)
{
    if (!TIFFReadRGBAImageOriented(tif, uint32_t(px.Width()), uint32_t(px.Height()), px.Data(), ORIENTATION_TOPLEFT, 0))
        return false;
    // libtiff packs A, B, G, R from the high byte down; ours is A, R, G, B.
    for (size_t i = 0; i < px.PixelCount(); ++i) {
        uint32_t p = px.Data()[i];
        uint32_t a = TIFFGetA(p), r = TIFFGetR(p), g = TIFFGetG(p), b = TIFFGetB(p);
        if (alpha && a > 0 && a < 255) {
            r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
            g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
            b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
        }
        px.Data()[i] = Argb(a, r, g, b);
    }
    return true;
}

} // namespace

bool DecodeTiff(const uint8_t* data, size_t size, DecodedImage& out)
{
    out = DecodedImage{};
    if (size < 8 || !((data[0] == 'I' && data[1] == 'I') || (data[0] == 'M' && data[1] == 'M')))
        return false;
    SilenceLibtiff();
    MemoryFile file;
    file.data = data;
    file.size = size;
    TIFF* tif =
        TIFFClientOpen("memory", "rm", &file, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, MapProc, UnmapProc);
    if (!tif)
        return false;
    bool ok = false;
    uint32_t w = 0, h = 0;
    uint16_t samples = 1, extra = 0, bits = 1;
    uint16_t* extraTypes = nullptr;
    char message[1024];
    if (TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w) && TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h) &&
        DecodedSizeFits(w, h, size, 0) && TIFFRGBAImageOK(tif, message)) {
        TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
        TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
        TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extra, &extraTypes);
        DecodedImage img;
        img.pixels = PixelBuffer(int(w), int(h));
        img.hasAlpha = extra > 0;
        if (!img.pixels.IsEmpty() && (ReadPlainRgb(tif, samples, bits, extra, extraTypes, img.pixels) ||
                                      ReadThroughRgba(tif, img.hasAlpha, img.pixels))) {
            img.bitsPerPixel = img.hasAlpha ? 32 : 24;
            img.kind = ImageFileKind::Tiff;
            float rx = 0, ry = 0;
            uint16_t unit = RESUNIT_INCH;
            TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
            if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &rx) && TIFFGetField(tif, TIFFTAG_YRESOLUTION, &ry) && rx > 0 &&
                ry > 0 && unit != RESUNIT_NONE) {
                const double f = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
                img.dpiX = rx * f;
                img.dpiY = ry * f;
            }
            out = std::move(img);
            ok = true;
        }
    }
    TIFFClose(tif);
    return ok;
}

bool EncodeTiff(const EncodeSource& source, std::vector<uint8_t>& out)
{
    const PixelBuffer& px = source.pixels;
    if (px.IsEmpty())
        return false;
    SilenceLibtiff();
    std::vector<uint8_t> bytes;
    MemoryFile file;
    file.sink = &bytes;
    TIFF* tif =
        TIFFClientOpen("memory", "w", &file, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, MapProc, UnmapProc);
    if (!tif)
        return false;
    const uint16_t samples = source.hasAlpha ? 4 : 3;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(px.Width()));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(px.Height()));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 96.0f);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 96.0f);
    if (source.hasAlpha) {
        uint16_t kind = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(1), &kind);
    }
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    std::vector<uint8_t> row(size_t(px.Width()) * samples);
    bool ok = true;
    for (int y = 0; ok && y < px.Height(); ++y) {
        const uint32_t* src = px.Row(y);
        uint8_t* d = row.data();
        for (int x = 0; x < px.Width(); ++x) {
            *d++ = uint8_t(src[x] >> 16);
            *d++ = uint8_t(src[x] >> 8);
            *d++ = uint8_t(src[x]);
            if (source.hasAlpha)
                *d++ = uint8_t(src[x] >> 24);
        }
        ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) >= 0;
    }
    TIFFClose(tif);
    if (ok)
        out = std::move(bytes);
    return ok;
}

} // namespace vistrel::Gdiplus::codec
