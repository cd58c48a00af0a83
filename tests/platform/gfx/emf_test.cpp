// Enhanced metafiles built by hand from the record layouts: loading checks, size, enumeration and
// rewriting, playing by sampled pixels onto a rectangle and a turned parallelogram, hostile records.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/emf.h"
#include "platform/gfx/graphics.h"
#include "platform/peak_memory.h"
#include "support/emf_test_support.h"

using namespace vistrel::Gdiplus;

namespace {

using namespace emf_test;

struct Canvas {
    Bitmap bitmap{200, 200, PixelFormat32bppARGB};
    Canvas()
    {
        Graphics g(&bitmap);
        g.Clear(Color(0xFFFFFFFF));
    }
    uint32_t At(int x, int y) const { return bitmap.Pixels().GetPixel(x, y); }
};

// A DejaVu Sans font 20 high, object 4, of the weight given.
Bytes FontRec(int weight)
{
    Build font;
    font.u32(4).i32(-20).i32(0).i32(0).i32(0).i32(weight).u32(0).u32(0);
    for (char c : std::string("DejaVu Sans"))
        font.u16(uint16_t(c));
    while (font.b.size() < 96)
        font.u8(0);
    return Rec(82, font.b);
}

// EMR_EXTTEXTOUTW of the UTF-16 units at (x, y), no spacing array.
Bytes TextRec(int x, int y, const std::vector<uint16_t>& units)
{
    Build text;
    text.i32(0).i32(0).i32(0).i32(0).u32(1).f32(0).f32(0).i32(x).i32(y).u32(uint32_t(units.size()));
    text.u32(76).u32(0).i32(0).i32(0).i32(0).i32(0).u32(0);
    for (uint16_t u : units)
        text.u16(u);
    while (text.b.size() % 4)
        text.u8(0);
    return Rec(84, text.b);
}

} // namespace

TEST(Emf, LoadingChecksHeaderAndChain)
{
    const Bytes good = Emf({BrushRec(1, 0x0000FF), SelectRec(1), RectangleRec(0, 0, 50, 50)});
    auto emf = EnhMetafile::FromBytes(good.data(), good.size());
    ASSERT_NE(emf, nullptr);
    EXPECT_EQ(emf->GetWidth(), 100u);
    EXPECT_EQ(emf->GetHeight(), 100u);
    EXPECT_EQ(emf->Bits(), good);
    // Bytes after nBytes are not kept.
    Bytes tail = good;
    tail.push_back(0);
    auto trimmed = EnhMetafile::FromBytes(tail.data(), tail.size());
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->Bits(), good);

    Bytes badSignature = good;
    badSignature[40] ^= 1;
    Bytes pastEnd = good;
    pastEnd[88 + 4] = 0xF0; // the first record's size runs past the end
    Bytes notFour = good;
    notFour[88 + 4] = 22;
    Bytes nBytesPast = good;
    nBytesPast[48] += 4;
    Bytes noHandles = good;
    noHandles[56] = 0;
    const Bytes noEof = Emf({BrushRec(1, 0x0000FF)}, 8, false);
    const Bytes small(good.begin(), good.begin() + 80);
    Bytes zeroSize = good;
    zeroSize[88 + 4] = 0;
    const std::pair<const char*, const Bytes*> bad[] = {{"signature", &badSignature},
                                                        {"record past the end", &pastEnd},
                                                        {"size not a multiple of 4", &notFour},
                                                        {"nBytes past the data", &nBytesPast},
                                                        {"no handles", &noHandles},
                                                        {"no EOF", &noEof},
                                                        {"shorter than a header", &small},
                                                        {"record of size 0", &zeroSize}};
    for (const auto& [name, b] : bad)
        EXPECT_EQ(EnhMetafile::FromBytes(b->data(), b->size()), nullptr) << name;
    EXPECT_EQ(EnhMetafile::FromBytes(nullptr, 100), nullptr);
}

TEST(Emf, RecordsAreEnumeratedAndRewrittenInPlace)
{
    // Three pens and an extended pen: the pens' colour lies at byte 24 of their records.
    const Bytes ext =
        Rec(95, Build().u32(4).u32(0).u32(0).u32(0).u32(0).u32(0).u32(1).u32(0).u32(0x00123456).u32(0).u32(0).b);
    const Bytes bits = Emf({PenRec(1, 0x11), PenRec(2, 0x22), PenRec(3, 0x33), ext});
    auto emf = EnhMetafile::FromBytes(bits.data(), bits.size());
    ASSERT_NE(emf, nullptr);
    std::vector<uint32_t> types;
    emf->EnumerateRecords([&](uint32_t type, uint8_t* r, size_t n) {
        types.push_back(type);
        if (type == 38 && n >= 28)
            std::memcpy(r + 24, "\x00\x00\xFF\x00", 4);
        return true;
    });
    EXPECT_EQ(types, (std::vector<uint32_t>{1, 38, 38, 38, 95, 14}));
    Bytes want = bits;
    for (size_t at : {88u + 24, 88u + 28 + 24, 88u + 56 + 24})
        std::memcpy(want.data() + at, "\x00\x00\xFF\x00", 4);
    EXPECT_EQ(emf->Bits(), want);
    auto copy = emf->Clone();
    EXPECT_EQ(copy->Bits(), want);
}

TEST(Emf, PlaysOntoARectangleAndATurnedParallelogram)
{
    // A red square in the frame's top-left quarter (no outline), a blue line along its bottom, text,
    // a green triangle at the bottom right, a 2 x 2 picture at (60, 0)-(80, 20).
    Bytes dib = Build()
                    .u32(40)
                    .i32(2)
                    .i32(2)
                    .u16(1)
                    .u16(24)
                    .u32(0)
                    .u32(16)
                    .i32(0)
                    .i32(0)
                    .u32(0)
                    .u32(0) // header
                    .b;
    const Bytes pixels(16, 0); // two rows of two black pixels, each row padded to 8 bytes
    Build sdib;
    sdib.i32(0).i32(0).i32(0).i32(0);                // bounds
    sdib.i32(60).i32(0).i32(0).i32(0).i32(2).i32(2); // xDest yDest xSrc ySrc cxSrc cySrc
    sdib.u32(80).u32(40).u32(120).u32(16).u32(0).u32(0x00CC0020).i32(20).i32(20);
    sdib.raw(dib).raw(pixels);
    // Bold "Hi" 20 high in black at (10, 60).
    const Bytes bits =
        Emf({FontRec(700), Rec(37, Build().u32(4).b), Rec(24, Build().u32(0).b), TextRec(10, 60, {'H', 'i'}),
             Rec(37, Build().u32(kNullPen).b), BrushRec(1, 0x0000FF), SelectRec(1), RectangleRec(0, 0, 50, 50),
             PenRec(2, 0xFF0000, 3), SelectRec(2), Rec(27, Build().i32(0).i32(49).b),
             Rec(54, Build().i32(50).i32(49).b), SelectRec(kNullPen), BrushRec(3, 0x00FF00), SelectRec(3),
             Polygon16({{60, 60}, {100, 60}, {100, 100}}), Rec(81, sdib.b)});
    auto emf = EnhMetafile::FromBytes(bits.data(), bits.size());
    ASSERT_NE(emf, nullptr);

    Canvas onto;
    {
        Graphics g(&onto.bitmap);
        ASSERT_EQ(emf->Play(g, RectF(0, 0, 200, 200)), Ok);
    }
    EXPECT_EQ(onto.At(40, 40), 0xFFFF0000u);   // red square, doubled
    EXPECT_EQ(onto.At(40, 98), 0xFF0000FFu);   // the blue line
    EXPECT_EQ(onto.At(150, 180), 0xFFFFFFFFu); // below the triangle's diagonal
    EXPECT_EQ(onto.At(190, 150), 0xFF00FF00u); // inside the triangle
    EXPECT_EQ(onto.At(130, 10), 0xFF000000u);  // the picture
    EXPECT_EQ(onto.At(110, 10), 0xFFFFFFFFu);
    // The text: dark pixels in its box (doubled), none left of it.
    int dark = 0, left = 0;
    for (int y = 110; y < 190; ++y)
        for (int x = 0; x < 110; ++x)
            if ((onto.At(x, y) & 0xFF) < 96)
                ++(x < 18 ? left : dark);
    EXPECT_GT(dark, 40);
    EXPECT_EQ(left, 0);

    // A quarter turn: upper left to (200, 0), upper right to (200, 200), lower left to (0, 0).
    Canvas turned;
    {
        Graphics g(&turned.bitmap);
        const PointF plg[3] = {PointF(200, 0), PointF(200, 200), PointF(0, 0)};
        ASSERT_EQ(emf->Play(g, plg, 3), Ok);
    }
    EXPECT_EQ(turned.At(160, 40), 0xFFFF0000u); // the square now at the top right
    EXPECT_EQ(turned.At(40, 40), 0xFFFFFFFFu);
    EXPECT_EQ(turned.At(50, 190), 0xFF00FF00u); // the triangle at the bottom left
}

TEST(Emf, HostileRecordsAreSkipped)
{
    // Each bad record stands between a red square and a green square; both must still be drawn.
    Bytes longText = Build()
                         .i32(0)
                         .i32(0)
                         .i32(0)
                         .i32(0)
                         .u32(1)
                         .u32(0)
                         .u32(0)
                         .i32(0)
                         .i32(0)
                         .u32(1000000)
                         .u32(76)
                         .u32(0)
                         .i32(0)
                         .i32(0)
                         .i32(0)
                         .i32(0)
                         .u32(0)
                         .b;
    Bytes dibPastRecord = Build()
                              .i32(0)
                              .i32(0)
                              .i32(0)
                              .i32(0)
                              .i32(0)
                              .i32(0)
                              .i32(0)
                              .i32(0)
                              .i32(2)
                              .i32(2)
                              .u32(80)
                              .u32(40)
                              .u32(4000)
                              .u32(16)
                              .u32(0)
                              .u32(0)
                              .i32(20)
                              .i32(20)
                              .b;
    Bytes polyPoly = Build()
                         .i32(0)
                         .i32(0)
                         .i32(0)
                         .i32(0)
                         .u32(2)
                         .u32(3)
                         .u32(3)
                         .u32(0x7FFFFFFF)
                         .u16(0)
                         .u16(0)
                         .u16(1)
                         .u16(1)
                         .u16(2)
                         .u16(2)
                         .b;
    struct Case {
        const char* name;
        std::vector<Bytes> records;
    } cases[] = {
        {"object index past the handle count", {BrushRec(50, 0xFF0000), SelectRec(50), SelectRec(0x7FFFFFFF)}},
        {"huge point count", {Polygon16({{0, 0}, {10, 0}, {10, 10}}, 0x40000000)}},
        {"text past its record", {Rec(84, longText)}},
        {"picture past its record", {Rec(81, dibPastRecord)}},
        {"poly counts past the points", {Rec(91, polyPoly)}},
        {"short records", {Rec(43), Rec(38), Rec(39), Rec(36), Rec(84), Rec(81), Rec(86)}},
        {"unbalanced restore", {Rec(34, Build().i32(-5).b), Rec(34, Build().i32(7).b)}},
        {"deep saves", std::vector<Bytes>(200, Rec(33))},
        {"unknown and EMF+ comment", {Rec(200, Build().u32(1).b), Rec(70, Build().u32(8).u32(0x2B464D45).u32(0).b)}},
        {"non-finite transform",
         {Rec(35, Build().f32(1).f32(0).f32(0).f32(1).f32(std::numeric_limits<float>::infinity()).f32(0).b)}},
    };
    for (const auto& c : cases) {
        std::vector<Bytes> records = {SelectRec(kNullPen), BrushRec(1, 0x0000FF), SelectRec(1),
                                      RectangleRec(0, 0, 40, 40)};
        records.insert(records.end(), c.records.begin(), c.records.end());
        for (const Bytes& r :
             {SelectRec(kNullPen), BrushRec(2, 0x00FF00), SelectRec(2), RectangleRec(60, 60, 100, 100)})
            records.push_back(r);
        const Bytes bits = Emf(records, 4);
        auto emf = EnhMetafile::FromBytes(bits.data(), bits.size());
        ASSERT_NE(emf, nullptr) << c.name;
        Canvas canvas;
        {
            Graphics g(&canvas.bitmap);
            emf->Play(g, RectF(0, 0, 100, 100));
        }
        EXPECT_EQ(canvas.At(20, 20), 0xFFFF0000u) << c.name;
        EXPECT_EQ(canvas.At(80, 80), 0xFF00FF00u) << c.name;
    }
}

TEST(Emf, TextIsDecodedFromUtf16WithSurrogatePairs)
{
    // Each record's text, played at scale 1, must draw as the same text drawn directly: a pair of
    // surrogates is one character, a surrogate without its partner one U+FFFD.
    const auto played = [](const std::vector<uint16_t>& units) {
        const Bytes bits =
            Emf({FontRec(400), Rec(37, Build().u32(4).b), Rec(24, Build().u32(0).b), TextRec(10, 60, units)});
        auto emf = EnhMetafile::FromBytes(bits.data(), bits.size());
        Canvas onto;
        if (emf) {
            Graphics g(&onto.bitmap);
            emf->Play(g, RectF(0, 0, 100, 100));
        }
        return onto;
    };
    const auto drawn = [](const std::string& utf8) {
        Canvas onto;
        Graphics g(&onto.bitmap);
        const Font f("DejaVu Sans", 20, FontStyleRegular, UnitPixel);
        const SolidBrush black(Color(0xFF000000));
        g.DrawString(utf8.c_str(), int(utf8.size()), &f, PointF(10, 60), &black);
        return onto;
    };
    const auto differing = [](const Canvas& a, const Canvas& b) {
        int count = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                count += a.At(x, y) != b.At(x, y);
        return count;
    };
    const std::string smile = "\xF0\x9F\x98\x80", replacement = "\xEF\xBF\xBD";
    ASSERT_GT(differing(drawn(smile), drawn(replacement + replacement)), 0) << "the font draws both alike";
    const std::pair<std::vector<uint16_t>, std::string> cases[] = {
        {{'H', 'i'}, "Hi"},
        {{0xD83D, 0xDE00}, smile},
        {{'a', 0xD83D, 0xDE00, 'b'}, "a" + smile + "b"},
        {{0xD83D, 'A'}, replacement + "A"},
        {{'A', 0xDE00}, "A" + replacement},
        {{0xDE00, 0xD83D}, replacement + replacement},
        {{0xD83D}, replacement},
    };
    for (const auto& [units, utf8] : cases)
        EXPECT_EQ(differing(played(units), drawn(utf8)), 0) << utf8;
}

// A metafile found by fuzzing: its pen (EMR_CREATEPEN) is 888,235,516 units wide. Played onto
// 64 x 64 pixels, cairo's stroke asked for 2 GB for the polygon of such a pen; the stroke handed
// over is bounded by what the bitmap can show, and the picture is the one the full width drew.
TEST(Emf, APenWiderThanTheBitmapPlaysInLittleMemory)
{
    std::ifstream in(VISTREL_SOURCE_DIR "/fuzz/seeds/fuzz_emf/wide_pen.emf", std::ios::binary);
    const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_EQ(bytes.size(), 348u);
    auto emf = EnhMetafile::FromBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(emf);
    Bitmap bitmap(64, 64, PixelFormat32bppARGB);
    const long peak = test_memory::PeakGrowthKiB([&] {
        Graphics g(&bitmap);
        emf->Play(g, RectF(0, 0, 64, 64));
    });
    if (peak >= 0) {
        EXPECT_LT(peak, 32 * 1024);
    }
    // The wide pen's blue band along the top, the black of a later stroke below it, the rest
    // untouched.
    for (int x = 0; x < 64; x += 7) {
        EXPECT_EQ(bitmap.Pixels().GetPixel(x, 0), 0xFF0000FFu) << x;
        EXPECT_EQ(bitmap.Pixels().GetPixel(x, 8), 0xFF000000u) << x;
        EXPECT_EQ(bitmap.Pixels().GetPixel(x, 40), 0u) << x;
    }
}
