// Windows bitmap files written from device bitmaps.

#include "platform/win/bitmap_file.h"

#include "support/doc_test_support.h"
#include "support/file_size_limit.h"
#include "win_test_support.h"

#include <filesystem>

using doc_test::ReadText;
using doc_test::TempDir;
using doc_test::WriteText;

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
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        entries += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 1u);

    ASSERT_TRUE(WriteBitmapFile(bitmap, path.c_str()));
    const std::vector<uint8_t> expected = BitmapFileBytes(bitmap);
    EXPECT_EQ(ReadText(path), std::string(expected.begin(), expected.end()));
    ::DeleteObject(bitmap);
}
