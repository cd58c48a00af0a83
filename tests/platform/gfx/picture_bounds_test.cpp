// Small files that claim huge pictures decode within a stated memory bound or fail; picture files
// are read only when they are regular files within their bound.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/image_codec.h"
#include "platform/peak_memory.h"

using namespace vistrel;
using namespace vistrel::Gdiplus;

namespace {

struct Le {
    std::vector<uint8_t> b;
    Le& u8(uint32_t v)
    {
        b.push_back(uint8_t(v));
        return *this;
    }
    Le& u16(uint32_t v) { return u8(v).u8(v >> 8); }
    Le& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Le& be16(uint32_t v) { return u8(v >> 8).u8(v); }
    Le& fill(size_t n, uint8_t v)
    {
        b.insert(b.end(), n, v);
        return *this;
    }
};

// A GIF with a two-colour table and one frame of fw x fh at the corner of a sw x sh screen, whose
// picture data is a clear code and an end code and nothing more.
std::vector<uint8_t> Gif(uint16_t sw, uint16_t sh, uint16_t fw, uint16_t fh)
{
    Le g;
    for (char c : std::string("GIF89a"))
        g.u8(uint8_t(c));
    g.u16(sw).u16(sh).u8(0x80).u8(0).u8(0); // global table of 2 entries
    g.u8(0).u8(0).u8(0).u8(255).u8(255).u8(255);
    g.u8(0x2C).u16(0).u16(0).u16(fw).u16(fh).u8(0);
    g.u8(2);                         // LZW minimum code size
    g.u8(2).u8(0x44).u8(0x01).u8(0); // codes 4 (clear), 0 and 5 (end) in 3 bits each
    g.u8(0x3B);
    return g.b;
}

// A baseline grey JPEG of w x h whose tables give one-bit codes and whose scan holds a few bytes.
std::vector<uint8_t> Jpeg(uint16_t w, uint16_t h, size_t scanBytes)
{
    Le j;
    j.u8(0xFF).u8(0xD8);
    j.u8(0xFF).u8(0xDB).be16(67).u8(0).fill(64, 1); // quantisation table 0, all ones
    j.u8(0xFF).u8(0xC0).be16(11).u8(8).be16(h).be16(w).u8(1).u8(1).u8(0x11).u8(0);
    for (uint8_t tableClass : {0x00, 0x10}) { // DC then AC table 0: one code of one bit, symbol 0
        j.u8(0xFF).u8(0xC4).be16(2 + 1 + 16 + 1).u8(tableClass).u8(1).fill(15, 0).u8(0);
    }
    j.u8(0xFF).u8(0xDA).be16(8).u8(1).u8(1).u8(0x00).u8(0).u8(63).u8(0);
    j.fill(scanBytes, 0x00);
    j.u8(0xFF).u8(0xD9);
    return j.b;
}

// An 8-bit run-length BMP of w x h with a full palette whose data ends the picture at once.
std::vector<uint8_t> RleBmp(int32_t w, int32_t h)
{
    Le b;
    b.u8('B').u8('M').u32(14 + 40 + 1024 + 2).u32(0).u32(14 + 40 + 1024);
    b.u32(40).u32(uint32_t(w)).u32(uint32_t(h)).u16(1).u16(8).u32(1).u32(2).u32(0).u32(0).u32(0).u32(0);
    b.fill(1024, 0x80);
    b.u8(0).u8(1); // end of picture
    return b.b;
}

} // namespace

TEST(TinyPictures, DecodeWithinTheBoundOrFail)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool decodes;
    } cases[] = {
        {"gif: a 1 x 1 frame on an 8000 x 8000 screen", Gif(8000, 8000, 1, 1), false},
        {"gif: an 8000 x 8000 frame with no data", Gif(8000, 8000, 8000, 8000), false},
        {"gif: 16384 x 16384, beyond the pixel cap", Gif(16384, 16384, 1, 1), false},
        {"gif: 64 x 64, small enough for any file", Gif(64, 64, 1, 1), true},
        {"jpeg: 8000 x 8000 from a few bytes", Jpeg(8000, 8000, 8), false},
        {"jpeg: 16000 x 16000, beyond the pixel cap", Jpeg(16000, 16000, 8), false},
        {"jpeg: 64 x 64 whose data ends early", Jpeg(64, 64, 0), false},
        {"jpeg: 64 x 64 with all its blocks", Jpeg(64, 64, 16), true},
        {"bmp: run-length 8000 x 8000", RleBmp(8000, 8000), false},
        {"bmp: run-length 16384 x 16384", RleBmp(16384, 16384), false},
        {"bmp: run-length 300 x 200", RleBmp(300, 200), true},
    };
    // The largest of these pictures that may decode is 1 Mi pixels (4 MiB as ARGB); with the
    // decoders' own tables, the peak must stay below 32 MiB.
    constexpr long kBoundKiB = 32 * 1024;
    for (const Case& c : cases) {
        DecodedImage img;
        bool ok = false;
        const long grown = test_memory::PeakGrowthKiB([&] { ok = DecodeImage(c.bytes.data(), c.bytes.size(), img); });
        EXPECT_EQ(ok, c.decodes) << c.what << " (" << c.bytes.size() << " bytes)";
        EXPECT_EQ(img.pixels.IsEmpty(), !c.decodes) << c.what;
        if (grown >= 0) {
            EXPECT_LT(grown, kBoundKiB) << c.what;
        }
    }
    // What the file can hold is the bound: a real 24-bit BMP of 2000 x 1000 decodes.
    EXPECT_TRUE(DecodedSizeFits(2000, 1000, 6000054, 0));
    EXPECT_FALSE(DecodedSizeFits(8192, 8193, 1u << 30, 0)) << "above the pixel cap";
    EXPECT_TRUE(DecodedSizeFits(1024, 1024, 1, 4096)) << "small pictures from any file";
    EXPECT_FALSE(DecodedSizeFits(2048, 1024, 511, 4096));
    EXPECT_TRUE(DecodedSizeFits(2048, 1024, 512, 4096));
}

TEST(PictureFiles, OnlyRegularFilesWithinTheBoundAreRead)
{
    char pattern[] = "/tmp/vistrel-pictures-XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    const std::string fifo = dir + "/pipe.bmp", folder = dir + "/folder.bmp", device = dir + "/zero.bmp",
                      large = dir + "/large.bmp", good = dir + "/good.bmp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(folder);
    std::filesystem::create_symlink("/dev/zero", device);
    std::ofstream(large).close();
    std::filesystem::resize_file(large, kMaxPictureFileBytes + 1);
    std::vector<uint8_t> bmp;
    ASSERT_TRUE(EncodeImage({PixelBuffer(3, 2, 0xFF102030u), false}, ImageFileKind::Bmp, bmp));
    ASSERT_TRUE(WriteWholeFile(good, bmp));
    for (const std::string& path : {fifo, folder, device, large, dir + "/missing.bmp"}) {
        std::unique_ptr<Bitmap> b(Bitmap::FromFile(path));
        EXPECT_NE(b->GetLastStatus(), Ok) << path;
        EXPECT_EQ(b->GetWidth(), 0u) << path;
    }
    std::unique_ptr<Bitmap> b(Bitmap::FromFile(good));
    EXPECT_EQ(b->GetLastStatus(), Ok);
    EXPECT_EQ(b->GetWidth(), 3u);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
