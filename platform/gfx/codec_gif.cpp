// GIF through giflib, from and to memory. Reading gives the first frame over a transparent logical
// screen; writing quantises to at most 256 colours (exactly when the picture has no more), with
// one transparent entry for pixels whose alpha is below one half.

#include <gif_lib.h>

#include <cstring>
#include <unordered_map>

#include "platform/gfx/codec_formats.h"

namespace vistrel::Gdiplus::codec {

namespace {

// An LZW code of at most 12 bits stands for at most 4096 pixels: no more than about 2,731 pixels
// per byte of picture data, rounded up.
constexpr uint64_t kGifPixelsPerByte = 4096;

struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

int ReadFromMemory(GifFileType* gif, GifByteType* dest, int length)
{
    auto* r = static_cast<MemoryReader*>(gif->UserData);
    if (length < 0)
        return 0;
    size_t n = std::min(size_t(length), r->size - r->pos);
    std::memcpy(dest, r->data + r->pos, n);
    r->pos += n;
    return int(n);
}

size_t FileSizeOf(const GifFileType* gif)
{
    return static_cast<const MemoryReader*>(gif->UserData)->size;
}

int WriteToVector(GifFileType* gif, const GifByteType* src, int length)
{
    auto* v = static_cast<std::vector<uint8_t>*>(gif->UserData);
    v->insert(v->end(), src, src + length);
    return length;
}

// Reads the first image of the file into out; false on any error.
bool ReadFirstFrame(GifFileType* gif, DecodedImage& out)
{
    const int sw = gif->SWidth, sh = gif->SHeight;
    // The whole logical screen is made, so it is held to what the file can hold as well.
    if (!DecodedSizeFits(sw, sh, FileSizeOf(gif), kGifPixelsPerByte))
        return false;
    int transparent = -1;
    GifRecordType type;
    do {
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return false;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR)
                return false;
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4 && (ext[1] & 1))
                transparent = ext[4];
            while (ext) {
                if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR)
                    return false;
            }
        } else if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) == GIF_ERROR)
                return false;
            const GifImageDesc& d = gif->Image;
            const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
            if (!map || d.Width <= 0 || d.Height <= 0 ||
                !DecodedSizeFits(d.Width, d.Height, FileSizeOf(gif), kGifPixelsPerByte))
                return false;
            std::vector<uint32_t> palette(256, 0xFF000000u);
            for (int i = 0; i < map->ColorCount && i < 256; ++i)
                palette[i] = Argb(255, map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
            if (transparent >= 0)
                palette[transparent] = 0;
            std::vector<GifPixelType> line(size_t(d.Width));
            PixelBuffer px(sw, sh, 0);
            // Interlaced rows come in four passes.
            static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
            std::vector<int> order;
            order.reserve(size_t(d.Height));
            if (d.Interlace) {
                for (int p = 0; p < 4; ++p)
                    for (int y = kStart[p]; y < d.Height; y += kStep[p])
                        order.push_back(y);
            } else {
                for (int y = 0; y < d.Height; ++y)
                    order.push_back(y);
            }
            for (int y : order) {
                if (DGifGetLine(gif, line.data(), d.Width) == GIF_ERROR)
                    return false;
                const int sy = d.Top + y;
                if (sy < 0 || sy >= sh)
                    continue;
                uint32_t* row = px.Row(sy);
                for (int x = 0; x < d.Width; ++x) {
                    const int sx = d.Left + x;
                    if (sx >= 0 && sx < sw)
                        row[sx] = palette[line[size_t(x)]];
                }
            }
            out.pixels = std::move(px);
            out.hasAlpha = transparent >= 0;
            out.bitsPerPixel = 8;
            out.kind = ImageFileKind::Gif;
            return true;
        }
    } while (type != TERMINATE_RECORD_TYPE);
    return false;
}

} // namespace

bool DecodeGif(const uint8_t* data, size_t size, DecodedImage& out)
{
    out = DecodedImage{};
    if (size < 6 || std::memcmp(data, "GIF8", 4) != 0)
        return false;
    MemoryReader reader{data, size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &error);
    if (!gif)
        return false;
    DecodedImage img;
    bool ok = ReadFirstFrame(gif, img);
    DGifCloseFile(gif, &error);
    if (ok)
        out = std::move(img);
    return ok;
}

bool EncodeGif(const EncodeSource& source, std::vector<uint8_t>& out)
{
    const PixelBuffer& px = source.pixels;
    if (px.IsEmpty() || px.Width() > 0xFFFF || px.Height() > 0xFFFF)
        return false;
    const size_t count = px.PixelCount();
    auto transparentPixel = [&](uint32_t c) { return source.hasAlpha && (c >> 24) < 128; };

    // Exact palette when the opaque colours fit beside the transparent entry.
    bool anyTransparent = false;
    std::unordered_map<uint32_t, int> exact;
    const size_t room = source.hasAlpha ? 255 : 256;
    bool fits = true;
    for (size_t i = 0; i < count && fits; ++i) {
        uint32_t c = px.Data()[i];
        if (transparentPixel(c)) {
            anyTransparent = true;
            continue;
        }
        c &= 0xFFFFFF;
        if (!exact.count(c)) {
            if (exact.size() == room)
                fits = false;
            else
                exact.emplace(c, int(exact.size()));
        }
    }
    std::vector<GifColorType> colors;
    std::vector<GifByteType> indices(count);
    if (fits) {
        colors.resize(exact.size());
        for (auto& [c, i] : exact)
            colors[size_t(i)] = GifColorType{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
        for (size_t i = 0; i < count; ++i) {
            uint32_t c = px.Data()[i];
            indices[i] = transparentPixel(c) ? 0 : GifByteType(exact[c & 0xFFFFFF]);
        }
    } else {
        std::vector<GifByteType> r(count), g(count), b(count);
        for (size_t i = 0; i < count; ++i) {
            uint32_t c = px.Data()[i];
            r[i] = uint8_t(c >> 16);
            g[i] = uint8_t(c >> 8);
            b[i] = uint8_t(c);
        }
        int n = int(room);
        colors.resize(size_t(n));
        if (GifQuantizeBuffer(unsigned(px.Width()), unsigned(px.Height()), &n, r.data(), g.data(), b.data(),
                              indices.data(), colors.data()) == GIF_ERROR)
            return false;
        colors.resize(size_t(n));
    }
    int transparentIndex = -1;
    if (anyTransparent) {
        transparentIndex = int(colors.size());
        colors.push_back(GifColorType{0, 0, 0});
        for (size_t i = 0; i < count; ++i)
            if (transparentPixel(px.Data()[i]))
                indices[i] = GifByteType(transparentIndex);
    }
    int bits = 1;
    while ((1u << bits) < colors.size())
        ++bits;
    colors.resize(size_t(1) << bits, GifColorType{0, 0, 0});

    int error = 0;
    std::vector<uint8_t> bytes;
    GifFileType* gif = EGifOpen(&bytes, WriteToVector, &error);
    if (!gif)
        return false;
    ColorMapObject* map = GifMakeMapObject(1 << bits, colors.data());
    bool ok = map != nullptr;
    if (ok) {
        EGifSetGifVersion(gif, transparentIndex >= 0);
        ok = EGifPutScreenDesc(gif, px.Width(), px.Height(), bits, 0, map) != GIF_ERROR;
    }
    if (ok && transparentIndex >= 0) {
        GifByteType ext[4] = {1, 0, 0, GifByteType(transparentIndex)};
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) != GIF_ERROR;
    }
    if (ok)
        ok = EGifPutImageDesc(gif, 0, 0, px.Width(), px.Height(), false, nullptr) != GIF_ERROR;
    for (int y = 0; ok && y < px.Height(); ++y)
        ok = EGifPutLine(gif, indices.data() + size_t(y) * size_t(px.Width()), px.Width()) != GIF_ERROR;
    if (EGifCloseFile(gif, &error) == GIF_ERROR)
        ok = false;
    GifFreeMapObject(map);
    if (ok)
        out = std::move(bytes);
    return ok;
}

} // namespace vistrel::Gdiplus::codec
