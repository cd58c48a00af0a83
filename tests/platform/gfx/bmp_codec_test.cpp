// The BMP reader against small files assembled here field by field, and the writer's exact bytes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/image_codec.h"

using namespace vistrel;
using namespace vistrel::Gdiplus;

namespace {

using Bytes = std::vector<uint8_t>;

void U16(Bytes& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void U32(Bytes& b, uint32_t v)
{
    U16(b, v & 0xFFFF);
    U16(b, v >> 16);
}
void Raw(Bytes& b, std::initializer_list<uint8_t> v)
{
    b.insert(b.end(), v);
}

// A file: 14-byte file header, a 40-byte (or larger) info header, then `rest` (masks, palette,
// pixels). The data offset points past `tableBytes` bytes of rest.
Bytes InfoFile(int32_t w, int32_t h, uint16_t bpp, uint32_t compression, uint32_t clrUsed, size_t tableBytes,
               const Bytes& rest, uint32_t headerSize = 40, const Bytes& headerTail = {})
{
    Bytes b;
    Raw(b, {'B', 'M'});
    U32(b, uint32_t(14 + headerSize + rest.size()));
    U32(b, 0);
    U32(b, uint32_t(14 + headerSize + tableBytes));
    U32(b, headerSize);
    U32(b, uint32_t(w));
    U32(b, uint32_t(h));
    U16(b, 1);
    U16(b, bpp);
    U32(b, compression);
    U32(b, 0);
    U32(b, 2835);
    U32(b, 2835);
    U32(b, clrUsed);
    U32(b, 0);
    b.insert(b.end(), headerTail.begin(), headerTail.end());
    b.resize(14 + headerSize, 0);
    b.insert(b.end(), rest.begin(), rest.end());
    return b;
}

constexpr uint32_t R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, W = 0xFFFFFFFF, K = 0xFF000000;

struct Variant {
    const char* name;
    Bytes file;
    int width, height;
    std::vector<uint32_t> expected; // top row first
    bool alpha;
};

std::vector<Variant> Variants()
{
    std::vector<Variant> v;
    // 1 bit, bottom-up, 3 x 2, palette {black, white}; rows padded to 4 bytes.
    v.push_back({"1-bit",
                 InfoFile(3, 2, 1, 0, 0, 8, {0, 0, 0, 0, 255, 255, 255, 0, 0xA0, 0, 0, 0, 0x40, 0, 0, 0}),
                 3,
                 2,
                 {K, W, K, W, K, W},
                 false});
    // 4 bit, two palette entries used (red, blue), bottom-up 2 x 2.
    v.push_back({"4-bit",
                 InfoFile(2, 2, 4, 0, 2, 8, {0, 0, 255, 0, 255, 0, 0, 0, 0x01, 0, 0, 0, 0x10, 0, 0, 0}),
                 2,
                 2,
                 {B, R, R, B},
                 false});
    // 8 bit, top-down (negative height), three colours.
    v.push_back({"8-bit top-down",
                 InfoFile(2, -2, 8, 0, 3, 12, {0, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0, 0, 1, 0, 0, 2, 0, 0, 0}),
                 2,
                 2,
                 {G, R, B, G},
                 false});
    // 16 bit BI_RGB is 5-5-5: 0x7C00 red, 0x03E0 green; bottom row first.
    v.push_back({"16-bit 555",
                 InfoFile(2, 2, 16, 0, 0, 0, {0x1F, 0x00, 0xFF, 0x7F, 0x00, 0x7C, 0xE0, 0x03}),
                 2,
                 2,
                 {R, G, B, W},
                 false});
    // 16 bit bit fields 5-6-5, masks right after the 40-byte header.
    {
        Bytes rest;
        U32(rest, 0xF800);
        U32(rest, 0x07E0);
        U32(rest, 0x001F);
        Raw(rest, {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0x00, 0x00});
        v.push_back({"16-bit 565 bit fields", InfoFile(2, 1, 16, 3, 0, 12, rest), 2, 1, {R, G}, false});
    }
    // 24 bit bottom-up: B, G, R order, rows padded from 6 to 8 bytes.
    v.push_back({"24-bit",
                 InfoFile(2, 2, 24, 0, 0, 0, {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0}),
                 2,
                 2,
                 {R, W, B, G},
                 false});
    // 32 bit BI_RGB: the fourth byte is no alpha, the picture reads opaque.
    v.push_back(
        {"32-bit BI_RGB", InfoFile(2, 1, 32, 0, 0, 0, {0, 0, 255, 0x00, 0, 255, 0, 0x40}), 2, 1, {R, G}, false});
    // 32 bit bit fields in a version 5 header with an alpha mask.
    {
        Bytes tail;
        U32(tail, 0x00FF0000);
        U32(tail, 0x0000FF00);
        U32(tail, 0x000000FF);
        U32(tail, 0xFF000000);
        v.push_back({"32-bit V5 alpha",
                     InfoFile(2, 1, 32, 3, 0, 0, {0, 0, 255, 0x80, 255, 0, 0, 0x00}, 124, tail),
                     2,
                     1,
                     {0x80FF0000, 0x000000FF},
                     true});
    }
    // Core header (12 bytes) with a 3-byte-entry palette.
    {
        Bytes b;
        Raw(b, {'B', 'M'});
        U32(b, 14 + 12 + 6 + 4);
        U32(b, 0);
        U32(b, 14 + 12 + 6);
        U32(b, 12);
        U16(b, 2);
        U16(b, 1);
        U16(b, 1);
        U16(b, 1);
        Raw(b, {0, 0, 255, 0, 255, 0, 0x40, 0, 0, 0});
        v.push_back({"core header", b, 2, 1, {R, G}, false});
    }
    // Run-length 8: bottom row two runs, then end of line, an absolute run of 3, end of picture.
    v.push_back({"RLE8",
                 InfoFile(3, 2, 8, 1, 2, 8, {0, 0, 255, 0, 255, 0, 0, 0, 2, 0, 1, 1, 0, 0, 0, 3, 1, 0, 1, 0, 0, 1}),
                 3,
                 2,
                 {B, R, B, R, R, B},
                 false});
    // Run-length 4: a run of 4 alternating nibbles, end of picture.
    v.push_back(
        {"RLE4", InfoFile(4, 1, 4, 2, 2, 8, {0, 0, 255, 0, 0, 255, 0, 0, 4, 0x01, 0, 1}), 4, 1, {R, G, R, G}, false});
    return v;
}

} // namespace

TEST(BmpCodec, ReadsEveryVariant)
{
    for (const auto& v : Variants()) {
        DecodedImage img;
        ASSERT_TRUE(DecodeImage(v.file.data(), v.file.size(), img)) << v.name;
        ASSERT_EQ(img.pixels.Width(), v.width) << v.name;
        ASSERT_EQ(img.pixels.Height(), v.height) << v.name;
        EXPECT_EQ(img.hasAlpha, v.alpha) << v.name;
        EXPECT_EQ(img.kind, ImageFileKind::Bmp);
        for (int y = 0; y < v.height; ++y)
            for (int x = 0; x < v.width; ++x)
                EXPECT_EQ(img.pixels.GetPixel(x, y), v.expected[size_t(y * v.width + x)])
                    << v.name << " at " << x << "," << y;
    }
}

TEST(BmpCodec, WritesBottomUpRgbWithPaddedRows)
{
    PixelBuffer px(1, 2);
    px.SetPixel(0, 0, 0xFF112233);
    px.SetPixel(0, 1, 0x80445566);
    std::vector<uint8_t> out;
    ASSERT_TRUE(EncodeImage({px, false}, ImageFileKind::Bmp, out));
    Bytes expected;
    Raw(expected, {'B', 'M'});
    U32(expected, 14 + 40 + 8);
    U32(expected, 0);
    U32(expected, 54);
    U32(expected, 40);
    U32(expected, 1);
    U32(expected, 2);
    U16(expected, 1);
    U16(expected, 24);
    U32(expected, 0);
    U32(expected, 8);
    U32(expected, 3780);
    U32(expected, 3780);
    U32(expected, 0);
    U32(expected, 0);
    Raw(expected, {0x66, 0x55, 0x44, 0, 0x33, 0x22, 0x11, 0});
    EXPECT_EQ(out, expected);

    // With alpha: 32 bits, the fourth byte holding alpha.
    ASSERT_TRUE(EncodeImage({px, true}, ImageFileKind::Bmp, out));
    ASSERT_EQ(out.size(), 54u + 8u);
    EXPECT_EQ(out[28], 32);
    EXPECT_EQ(Bytes(out.begin() + 54, out.end()), (Bytes{0x66, 0x55, 0x44, 0x80, 0x33, 0x22, 0x11, 0xFF}));
}

TEST(BmpCodec, RejectsHostileFiles)
{
    const Bytes good = InfoFile(2, 2, 8, 0, 2, 8, {0, 0, 255, 0, 255, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0});
    struct Case {
        const char* name;
        Bytes file;
    };
    std::vector<Case> cases = {
        {"zero width", InfoFile(0, 2, 24, 0, 0, 0, Bytes(16))},
        {"zero height", InfoFile(2, 0, 24, 0, 0, 0, Bytes(16))},
        {"negative width", InfoFile(-2, 2, 24, 0, 0, 0, Bytes(16))},
        {"most negative height", InfoFile(2, INT32_MIN, 24, 0, 0, 0, Bytes(16))},
        {"huge size, few bytes", InfoFile(60000, 60000, 24, 0, 0, 0, Bytes(16))},
        {"rows beyond the end", InfoFile(100, 100, 24, 0, 0, 0, Bytes(16))},
        {"bad depth", InfoFile(2, 2, 7, 0, 0, 0, Bytes(16))},
        {"unknown compression", InfoFile(2, 2, 24, 9, 0, 0, Bytes(16))},
        {"RLE with top-down rows", InfoFile(2, -2, 8, 1, 0, 0, Bytes(16))},
        {"RLE without end", InfoFile(2, 2, 8, 1, 2, 8, {0, 0, 0, 0, 0, 0, 0, 0, 2, 1})},
        {"RLE literal past the end", InfoFile(2, 2, 8, 1, 2, 8, {0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 1})},
        {"gappy bit field", InfoFile(1, 1, 32, 3, 0, 12, {0x0F, 0xF0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0, 1, 2, 3, 4})},
        {"palette past the end", InfoFile(2, 2, 8, 0, 200, 0, Bytes(8))},
        {"data offset past the end", [] {
             Bytes b = InfoFile(1, 1, 24, 0, 0, 0, Bytes(4));
             b[10] = 0xFF;
             b[11] = 0xFF;
             return b;
         }()},
        {"unknown header size", [] {
             Bytes b = InfoFile(1, 1, 24, 0, 0, 0, Bytes(4));
             b[14] = 41;
             return b;
         }()},
        {"header larger than the file", [] {
             Bytes b = InfoFile(1, 1, 24, 0, 0, 0, Bytes(4));
             b[14] = 124;
             b.resize(60);
             return b;
         }()},
    };
    for (size_t n :
         {size_t(0), size_t(1), size_t(2), size_t(14), size_t(17), size_t(30), size_t(53), size_t(60), good.size() - 3})
        cases.push_back({"truncated", Bytes(good.begin(), good.begin() + long(n))});
    for (const auto& c : cases) {
        DecodedImage img;
        EXPECT_FALSE(DecodeImage(c.file.data(), c.file.size(), img)) << c.name << " " << c.file.size();
        EXPECT_TRUE(img.pixels.IsEmpty()) << c.name;
    }
    DecodedImage img;
    EXPECT_TRUE(DecodeImage(good.data(), good.size(), img));
}
