// Whole-file reading takes regular files within a bound and nothing else, without blocking.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/base/regular_file.h"

namespace {

class Folder {
public:
    Folder()
    {
        char pattern[] = "/tmp/vistrel-file-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        path_ = made ? made : "/tmp";
    }
    ~Folder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // Only joins the path and creates nothing, so a case can also name a file that does not exist.
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

} // namespace

TEST(RegularFile, ReadsRegularFilesWithinTheBoundAndRefusesTheRestAtOnce)
{
    Folder dir;
    const std::string text = dir.File("text");
    std::ofstream(text) << "twelve bytes";
    const std::string fifo = dir.File("pipe");
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a
    // reader that blocks would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = dir.File("folder");
    std::filesystem::create_directory(folder);
    // A sparse file: large by its size, without taking the disk.
    const std::string large = dir.File("large");
    std::ofstream(large).close();
    // Extends the empty file to 1048576 zero bytes, one more than the lower of its two bounds in
    // the table.
    std::filesystem::resize_file(large, 1 << 20);
    const std::string linkToDevice = dir.File("device");
    std::filesystem::create_symlink("/dev/zero", linkToDevice);

    // The bound is inclusive: the 12-byte text is read at 12 and refused at 11. The devices get a
    // bound of 2^40 bytes, so their refusal comes from their kind and not from the bound.
    struct Case {
        const char* what;
        std::string path;
        uint64_t bound;
        bool reads;
        size_t size;
    } cases[] = {
        {"a regular file", text, 100, true, 12},
        {"a regular file exactly at the bound", text, 12, true, 12},
        {"a regular file above the bound", text, 11, false, 0},
        {"an empty path", "", 100, false, 0},
        {"a missing file", dir.File("none"), 100, false, 0},
        {"a named pipe with no writer", fifo, 100, false, 0},
        {"a folder", folder, 100, false, 0},
        {"a character device", "/dev/zero", uint64_t(1) << 40, false, 0},
        {"a link to a device", linkToDevice, uint64_t(1) << 40, false, 0},
        {"a sparse file above the bound", large, (1 << 20) - 1, false, 0},
        {"a sparse file at the bound", large, 1 << 20, true, 1 << 20},
    };
    for (const Case& c : cases) {
        // Both outputs start with old contents, so a refused read passes only if it empties them
        // and a successful one only if it replaces them.
        std::string s = "old";
        EXPECT_EQ(vistrel::ReadRegularFile(c.path.c_str(), c.bound, s), c.reads) << c.what;
        EXPECT_EQ(s.size(), c.size) << c.what;
        std::vector<uint8_t> v{1, 2, 3};
        EXPECT_EQ(vistrel::ReadRegularFile(c.path.c_str(), c.bound, v), c.reads) << c.what;
        EXPECT_EQ(v.size(), c.size) << c.what;
    }
    std::string s;
    // The table compares sizes only; this checks the bytes themselves.
    ASSERT_TRUE(vistrel::ReadRegularFile(text.c_str(), 100, s));
    EXPECT_EQ(s, "twelve bytes");
    EXPECT_FALSE(vistrel::ReadRegularFile(nullptr, 100, s));
}
