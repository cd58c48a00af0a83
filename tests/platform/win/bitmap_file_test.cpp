// Windows bitmap files written from device bitmaps.

#include "platform/win/bitmap_file.h"

#include "platform/gfx/image_codec.h"

#include "support/doc_test_support.h"
#include "support/file_size_limit.h"
#include "win_test_support.h"

#include <cstdint>
#include <filesystem>
#include <vector>

using doc_test::ReadText;
using doc_test::TempDir;
using doc_test::WriteText;

// A 40 by 30 bitmap at 24 bits needs 54 + 30 * 120 = 3654 bytes, far past the 64 allowed below, so
// the first write cannot finish. The old text is written before the limit starts, and the limit's
// block ends before the second write, which needs the room.
TEST(BitmapFile, AWriteThatFailsKeepsTheOldFileAndASuccessReplacesIt)
{
    vistrel::PixelBuffer px(40, 30);
    HBITMAP bitmap = vistrel::CreateBitmapHandle(px);
    ASSERT_NE(bitmap, nullptr);
    TempDir dir;
    const std::string path = dir.File("picture.bmp");
    WriteText(path, "the old picture");
    {
        FileSizeLimit limit(64);
        EXPECT_FALSE(WriteBitmapFile(bitmap, path.c_str()));
    }
    EXPECT_EQ(ReadText(path), "the old picture");
    // Counting the directory's files catches a partial or temporary file left beside the picture:
    // the failed write must leave one entry, the old file itself.
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        entries += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 1u);

    ASSERT_TRUE(WriteBitmapFile(bitmap, path.c_str()));
    // This compares the file with what BitmapFileBytes gives, so it shows only that those bytes
    // reach the disk; the test below checks the bytes themselves.
    const std::vector<uint8_t> expected = BitmapFileBytes(bitmap);
    EXPECT_EQ(ReadText(path), std::string(expected.begin(), expected.end()));
    ::DeleteObject(bitmap);
}

TEST(BitmapFile, BothBmpWritersWriteTheirBytes)
{
    // Three by two pixels: rows of 9 or 12 bytes, the 24-bit ones padded to 12, bottom row first.
    // The device bitmap's file leaves the resolution and image size at 0; the encoder gives 96 dpi
    // (3780 pixels a metre) and the image size, and keeps alpha when asked to.
    vistrel::PixelBuffer px(3, 2);
    // Written as 0xAARRGGBB, first index the row from the top. The bottom left pixel 0xFFA0B0C0
    // therefore opens the file's pixel data as C0 B0 A0.
    const uint32_t colours[2][3] = {{0xFF102030, 0xFF405060, 0xFF708090}, {0xFFA0B0C0, 0xFFD0E0F0, 0xFF010203}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            px.SetPixel(x, y, colours[y][x]);
    vistrel::PixelBuffer translucent = px;
    translucent.SetPixel(1, 0, 0x80405060);

    // Builds the 54 bytes before the pixels: 14 of file header, then 40 of info header. The size
    // of 3 by 2 is fixed here, so other dimensions need changes in this helper as well as in the
    // rows.
    const auto header = [](uint32_t fileSize, uint16_t bits, uint32_t imageSize, uint32_t perMetre) {
        std::vector<uint8_t> b;
        // Appends the low n bytes of v, lowest first, as the format stores its numbers: put(78, 4)
        // adds 4E 00 00 00.
        const auto put = [&b](uint32_t v, int n) {
            for (int i = 0; i < n; ++i)
                b.push_back(uint8_t(v >> (8 * i)));
        };
        b = {'B', 'M'};
        put(fileSize, 4);
        put(0, 4);
        put(54, 4);
        put(40, 4);
        put(3, 4);
        put(2, 4);
        put(1, 2);
        put(bits, 2);
        put(0, 4);
        put(imageSize, 4);
        put(perMetre, 4);
        put(perMetre, 4);
        put(0, 4);
        put(0, 4);
        return b;
    };
    const auto with = [](std::vector<uint8_t> head, const std::vector<uint8_t>& rows) {
        head.insert(head.end(), rows.begin(), rows.end());
        return head;
    };
    const std::vector<uint8_t> rows24 = {0xC0, 0xB0, 0xA0, 0xF0, 0xE0, 0xD0, 0x03, 0x02, 0x01, 0, 0, 0,
                                         0x30, 0x20, 0x10, 0x60, 0x50, 0x40, 0x90, 0x80, 0x70, 0, 0, 0};
    // Four bytes a pixel need no padding, so these rows also take 2 * 12 = 24 bytes and both kinds
    // of file are 54 + 24 = 78 long. The 0x80 in the second line is the translucent pixel of the
    // top row.
    const std::vector<uint8_t> rows32 = {0xC0, 0xB0, 0xA0, 0xFF, 0xF0, 0xE0, 0xD0, 0xFF, 0x03, 0x02, 0x01, 0xFF,
                                         0x30, 0x20, 0x10, 0xFF, 0x60, 0x50, 0x40, 0x80, 0x90, 0x80, 0x70, 0xFF};

    HBITMAP bitmap = vistrel::CreateBitmapHandle(px);
    ASSERT_NE(bitmap, nullptr);
    std::vector<uint8_t> opaque, alpha;
    ASSERT_TRUE(vistrel::Gdiplus::EncodeImage({px, false}, vistrel::Gdiplus::ImageFileKind::Bmp, opaque));
    ASSERT_TRUE(vistrel::Gdiplus::EncodeImage({translucent, true}, vistrel::Gdiplus::ImageFileKind::Bmp, alpha));
    const struct {
        const char* writer;
        std::vector<uint8_t> bytes, expected;
    } cases[] = {
        {"device bitmap", BitmapFileBytes(bitmap), with(header(78, 24, 0, 0), rows24)},
        {"encoder, opaque", opaque, with(header(78, 24, 24, 3780), rows24)},
        {"encoder, alpha", alpha, with(header(78, 32, 24, 3780), rows32)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bytes, c.expected) << c.writer;
    ::DeleteObject(bitmap);
}
