// Our own BMP reader (core and info headers up to version 5; 1, 4, 8, 16, 24 and 32 bits; palettes;
// bit fields; run-length 4 and 8; bottom-up and top-down rows) and writer (24-bit, or 32-bit with
// alpha in the fourth byte as the Windows encoder writes it).

#include <bit>
#include <climits>

#include "platform/gfx/codec_formats.h"

namespace vistrel::Gdiplus::codec {

namespace {

constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiAlphaBitfields = 6;

// Run-length data codes at most 255 pixels in two bytes; row ends and skips over blank parts leave
// more untouched, and are allowed up to 16 times that.
constexpr uint64_t kRlePixelsPerByte = 2048;

struct Bytes {
    const uint8_t* d;
    size_t n;
    bool Has(uint64_t off, uint64_t len) const { return off <= n && len <= n - off; }
    uint16_t U16(size_t o) const { return uint16_t(d[o] | d[o + 1] << 8); }
    uint32_t U32(size_t o) const
    {
        return uint32_t(d[o]) | uint32_t(d[o + 1]) << 8 | uint32_t(d[o + 2]) << 16 | uint32_t(d[o + 3]) << 24;
    }
    int32_t I32(size_t o) const { return static_cast<int32_t>(U32(o)); }
};

// One channel of a bit-field pixel: where its bits are and how to widen them to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    static bool Make(uint32_t mask, Channel& c)
    {
        c = Channel{};
        if (mask == 0)
            return true;
        c.mask = mask;
        c.shift = std::countr_zero(mask);
        uint32_t v = mask >> c.shift;
        if ((v & (v + 1)) != 0) // the bits of a channel must be contiguous
            return false;
        c.bits = std::popcount(v);
        return true;
    }
    uint32_t Extract(uint32_t px) const
    {
        if (bits == 0)
            return 0;
        uint32_t v = (px & mask) >> shift;
        if (bits >= 8)
            return v >> (bits - 8);
        uint32_t maxv = (1u << bits) - 1;
        return (v * 255 + maxv / 2) / maxv;
    }
};

double DpiFromPelsPerMeter(int32_t ppm)
{
    return ppm > 0 ? ppm * 0.0254 : 96.0;
}

// Run-length data into palette indices (row 0 = bottom row). Pixels the data skips keep index 0.
bool DecodeRle(const Bytes& b, size_t pos, int width, int height, bool four, std::vector<uint8_t>& idx)
{
    idx.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    int x = 0, y = 0;
    auto put = [&](uint8_t v) {
        if (x < width && y < height)
            idx[static_cast<size_t>(y) * width + x] = v;
        ++x;
    };
    while (y < height) {
        if (!b.Has(pos, 2))
            return false;
        uint8_t count = b.d[pos], value = b.d[pos + 1];
        pos += 2;
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                put(four ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of picture
            return true;
        } else if (value == 2) { // move right and up
            if (!b.Has(pos, 2))
                return false;
            x += b.d[pos];
            y += b.d[pos + 1];
            pos += 2;
        } else { // a literal run of `value` pixels, padded to 16 bits
            size_t len = four ? (value + 1u) / 2u : value;
            if (!b.Has(pos, len))
                return false;
            for (int i = 0; i < value; ++i) {
                uint8_t byte = b.d[pos + (four ? i / 2 : i)];
                put(four ? ((i & 1) ? (byte & 0x0F) : (byte >> 4)) : byte);
            }
            pos += (len + 1) & ~size_t(1);
        }
    }
    return true;
}

void Put16(std::vector<uint8_t>& v, uint32_t x)
{
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}

void Put32(std::vector<uint8_t>& v, uint32_t x)
{
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

} // namespace

bool DecodeBmp(const uint8_t* data, size_t size, DecodedImage& out)
{
    out = DecodedImage{};
    const Bytes b{data, size};
    if (!b.Has(0, 18) || data[0] != 'B' || data[1] != 'M')
        return false;
    const uint32_t offBits = b.U32(10);
    const uint32_t hdrSize = b.U32(14);
    if (!b.Has(14, hdrSize))
        return false;

    int64_t width = 0, height = 0;
    uint32_t bpp = 0, compression = kBiRgb, clrUsed = 0;
    int32_t xppm = 0, yppm = 0;
    size_t paletteEntrySize = 4;
    if (hdrSize == 12) {
        width = b.U16(18);
        height = b.U16(20);
        bpp = b.U16(24);
        paletteEntrySize = 3;
    } else if (hdrSize == 40 || hdrSize == 52 || hdrSize == 56 || hdrSize == 108 || hdrSize == 124) {
        width = b.I32(18);
        height = b.I32(22);
        bpp = b.U16(28);
        compression = b.U32(30);
        xppm = b.I32(38);
        yppm = b.I32(42);
        clrUsed = b.U32(46);
    } else {
        return false;
    }
    const bool topDown = height < 0;
    if (topDown)
        height = -height;
    // Uncompressed rows are checked against the bytes present below, before anything is made.
    const bool rle = compression == kBiRle8 || compression == kBiRle4;
    if (!DecodedSizeFits(width, height, size, rle ? kRlePixelsPerByte : 0))
        return false;

    const bool bitfields = compression == kBiBitfields || compression == kBiAlphaBitfields;
    switch (compression) {
    case kBiRgb:
        if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
            return false;
        break;
    case kBiRle8:
    case kBiRle4:
        if (bpp != (compression == kBiRle8 ? 8u : 4u) || topDown)
            return false;
        break;
    case kBiBitfields:
    case kBiAlphaBitfields:
        if (bpp != 16 && bpp != 32)
            return false;
        break;
    default:
        return false;
    }

    // Bit-field masks: inside headers of 52 bytes and more, else right after the 40-byte header.
    uint32_t masks[4] = {0, 0, 0, 0};
    size_t afterHeader = 14 + size_t(hdrSize);
    if (bitfields) {
        if (hdrSize >= 52) {
            masks[0] = b.U32(54);
            masks[1] = b.U32(58);
            masks[2] = b.U32(62);
            masks[3] = hdrSize >= 56 ? b.U32(66) : 0;
        } else {
            size_t n = compression == kBiAlphaBitfields ? 4 : 3;
            if (!b.Has(afterHeader, 4 * n))
                return false;
            for (size_t i = 0; i < n; ++i)
                masks[i] = b.U32(afterHeader + 4 * i);
            afterHeader += 4 * n;
        }
    } else if (bpp == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    } else if (bpp == 32) {
        // 32-bit BI_RGB: the fourth byte is not alpha; the picture reads as opaque RGB.
        masks[0] = 0x00FF0000;
        masks[1] = 0x0000FF00;
        masks[2] = 0x000000FF;
    }
    Channel ch[4];
    for (int i = 0; i < 4; ++i)
        if (!Channel::Make(masks[i], ch[i]))
            return false;

    std::vector<uint32_t> palette;
    if (bpp <= 8) {
        uint32_t entries = 1u << bpp;
        if (clrUsed != 0 && clrUsed < entries)
            entries = clrUsed;
        if (!b.Has(afterHeader, uint64_t(entries) * paletteEntrySize))
            return false;
        palette.resize(1u << bpp, 0xFF000000u);
        for (uint32_t i = 0; i < entries; ++i) {
            const uint8_t* p = data + afterHeader + i * paletteEntrySize;
            palette[i] = Argb(255, p[2], p[1], p[0]);
        }
    }

    const int w = static_cast<int>(width), h = static_cast<int>(height);
    DecodedImage img;
    img.kind = ImageFileKind::Bmp;
    img.bitsPerPixel = static_cast<int>(bpp);
    img.hasAlpha = ch[3].bits > 0;
    img.dpiX = DpiFromPelsPerMeter(xppm);
    img.dpiY = DpiFromPelsPerMeter(yppm);

    if (compression == kBiRle8 || compression == kBiRle4) {
        std::vector<uint8_t> idx;
        if (offBits >= size || !DecodeRle(b, offBits, w, h, compression == kBiRle4, idx))
            return false;
        img.pixels = PixelBuffer(w, h);
        for (int r = 0; r < h; ++r) {
            uint32_t* row = img.pixels.Row(h - 1 - r);
            for (int x = 0; x < w; ++x)
                row[x] = palette[idx[static_cast<size_t>(r) * w + x]];
        }
        out = std::move(img);
        return true;
    }

    const uint64_t stride = (uint64_t(width) * bpp + 31) / 32 * 4;
    const uint64_t lastRow = (uint64_t(width) * bpp + 7) / 8;
    if (!b.Has(offBits, stride * uint64_t(h - 1) + lastRow))
        return false;
    img.pixels = PixelBuffer(w, h);
    if (img.pixels.IsEmpty())
        return false;
    for (int r = 0; r < h; ++r) {
        const uint8_t* src = data + offBits + stride * uint64_t(r);
        uint32_t* row = img.pixels.Row(topDown ? r : h - 1 - r);
        for (int x = 0; x < w; ++x) {
            switch (bpp) {
            case 1:
                row[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
                break;
            case 4:
                row[x] = palette[(x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4)];
                break;
            case 8:
                row[x] = palette[src[x]];
                break;
            case 24:
                row[x] = Argb(255, src[3 * x + 2], src[3 * x + 1], src[3 * x]);
                break;
            default: {
                uint32_t px = bpp == 16 ? uint32_t(src[2 * x] | src[2 * x + 1] << 8)
                                        : b.U32(static_cast<size_t>(src - data) + 4 * size_t(x));
                uint32_t a = img.hasAlpha ? ch[3].Extract(px) : 255;
                row[x] = Argb(a, ch[0].Extract(px), ch[1].Extract(px), ch[2].Extract(px));
            }
            }
        }
    }
    out = std::move(img);
    return true;
}

bool EncodeBmp(const EncodeSource& source, std::vector<uint8_t>& out)
{
    // 96 dpi, as the Windows encoder writes.
    constexpr uint32_t kPixelsPerMetre96Dpi = 3780;
    return !source.pixels.IsEmpty() && WriteBmpFile(source, {kPixelsPerMetre96Dpi, true}, out);
}

} // namespace vistrel::Gdiplus::codec

namespace vistrel::Gdiplus {

bool WriteBmpFile(const EncodeSource& source, const BmpFields& fields, std::vector<uint8_t>& out)
{
    using namespace codec;
    const PixelBuffer& px = source.pixels;
    const uint32_t bpp = source.hasAlpha ? 32 : 24;
    const uint64_t stride = (uint64_t(px.Width()) * bpp + 31) / 32 * 4;
    const uint64_t imageSize = stride * uint64_t(px.Height());
    if (imageSize > UINT32_MAX - 54)
        return false;
    out.clear();
    out.reserve(54 + imageSize);
    out.push_back('B');
    out.push_back('M');
    Put32(out, uint32_t(54 + imageSize));
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, uint32_t(px.Width()));
    Put32(out, uint32_t(px.Height()));
    Put16(out, 1);
    Put16(out, uint16_t(bpp));
    Put32(out, kBiRgb);
    Put32(out, fields.writesImageSize ? uint32_t(imageSize) : 0);
    Put32(out, fields.pixelsPerMetre);
    Put32(out, fields.pixelsPerMetre);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = px.Height() - 1; y >= 0; --y) {
        const uint32_t* row = px.Row(y);
        size_t start = out.size();
        for (int x = 0; x < px.Width(); ++x) {
            uint32_t c = row[x];
            out.push_back(uint8_t(c));
            out.push_back(uint8_t(c >> 8));
            out.push_back(uint8_t(c >> 16));
            if (bpp == 32)
                out.push_back(uint8_t(c >> 24));
        }
        out.resize(start + stride, 0);
    }
    return true;
}

} // namespace vistrel::Gdiplus
