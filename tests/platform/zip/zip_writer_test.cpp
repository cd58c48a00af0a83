#include "platform/zip/zip_writer.h"
#include "support/doc_test_support.h"
#include "support/file_size_limit.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>

using doc_test::ReadText;
using doc_test::TempDir;
using doc_test::WriteText;

TEST(ZipWriter, EntryNamesAreBareAndEveryStepReports)
{
    TempDir dir;
    WriteText(dir.File("a.txt"), "a");
    vistrel::ZipWriter zip;
    EXPECT_FALSE(zip.AddFile("a.txt", dir.File("a.txt"))); // nothing open
    EXPECT_FALSE(zip.Close());
    EXPECT_FALSE(zip.Create(dir.File("no/such/folder.zip")));
    ASSERT_TRUE(zip.Create(dir.File("a.zip")));
    for (const char* bad : {"", ".", "..", "sub/a.txt", "..\\a.txt", "/a.txt"})
        EXPECT_FALSE(zip.AddFile(bad, dir.File("a.txt"))) << bad;
    EXPECT_FALSE(zip.AddFile("gone.txt", dir.File("gone.txt")));
    EXPECT_TRUE(zip.AddFile("a.txt", dir.File("a.txt")));
    EXPECT_TRUE(zip.Close());
}

TEST(ZipWriter, TheOldArchiveStaysUntilTheNewOneIsComplete)
{
    TempDir dir;
    // Bytes that do not deflate, so that the archive is larger than they are.
    std::mt19937 random(7);
    std::string noise(16384, '\0');
    for (char& c : noise)
        c = char(random() & 0xFF);
    WriteText(dir.File("noise.bin"), noise);
    const std::string target = dir.File("package.zip");
    WriteText(target, "the old package");
    {
        vistrel::ZipWriter zip;
        ASSERT_TRUE(zip.Create(target));
        EXPECT_EQ(ReadText(target), "the old package");
        bool ok;
        {
            FileSizeLimit limit(4096);
            ok = zip.AddFile("noise.bin", dir.File("noise.bin"));
            ok = zip.Close() && ok;
        }
        EXPECT_FALSE(ok);
    }
    EXPECT_EQ(ReadText(target), "the old package");
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        entries += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 2u);
    vistrel::ZipWriter zip;
    ASSERT_TRUE(zip.Create(target));
    ASSERT_TRUE(zip.AddFile("noise.bin", dir.File("noise.bin")));
    ASSERT_TRUE(zip.Close());
    const std::string written = ReadText(target);
    EXPECT_GT(written.size(), noise.size());
    EXPECT_EQ(written.substr(0, 4), std::string("PK\x03\x04", 4));
}
