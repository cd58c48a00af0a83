#include "platform/zip/zip_writer.h"
#include "support/doc_test_support.h"

#include <gtest/gtest.h>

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
