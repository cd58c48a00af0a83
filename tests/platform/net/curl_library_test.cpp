// libcurl is loaded under the rule of every library loaded by path: from the first of the loader's
// folders that holds it, and only where no one but the user or root could have written it. Where it
// cannot be had the program says so once, and every transfer fails.

#include "platform/net/curl_library.h"

#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs the child test below in a process of its own, with LD_LIBRARY_PATH set to folder (none when
// empty); its standard output and error.
struct ChildRun {
    std::string out, err;
};
ChildRun RunChild(const fs::path& dir, const std::string& folder)
{
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const std::string env = folder.empty() ? "-u LD_LIBRARY_PATH" : "LD_LIBRARY_PATH='" + folder + "'";
    const std::string cmd = "cd / && env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX " + env + " '" + self.string() +
                            "' --gtest_also_run_disabled_tests --gtest_filter=CurlLibraryChild.* >'" +
                            (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
    const int raw = std::system(cmd.c_str());
    ChildRun run{test_files::ReadText(dir / "out"), test_files::ReadText(dir / "err")};
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << run.err;
    return run;
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

// Asks for libcurl twice and prints whether it was had, and the file it was mapped from.
TEST(CurlLibraryChild, DISABLED_LoadCurl)
{
    const bool had = vistrel::net::Curl() != nullptr;
    vistrel::net::Curl();
    std::printf("%s\n", had ? "loaded" : "none");
    std::istringstream maps(test_files::ReadText("/proc/self/maps"));
    for (std::string line; std::getline(maps, line);)
        if (line.find("libcurl") != std::string::npos && line.find('/') != std::string::npos) {
            std::printf("from %s\n", line.substr(line.find('/')).c_str());
            break;
        }
    std::fflush(stdout);
    std::_Exit(0);
}

TEST(CurlLibrary, LoadedFromTheLoadersFoldersOnlyWhereNoOneElseCouldHaveWrittenIt)
{
    const fs::path dir = fs::temp_directory_path() / ("vistrel-curl-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "lib");
    // Where the system has it.
    const ChildRun system = RunChild(dir, "");
    const size_t from = system.out.find("\nfrom ");
    if (system.out.find("\nloaded\n") == std::string::npos || from == std::string::npos)
        GTEST_SKIP() << "no libcurl here: " << system.out << system.err;
    const size_t start = from + 6;
    const std::string systemPath = system.out.substr(start, system.out.find('\n', start) - start);
    EXPECT_TRUE(system.err.empty()) << system.err;

    const fs::path copy = dir / "lib" / "libcurl.so.4";
    fs::copy_file(systemPath, copy);
    const struct {
        const char* name;
        int mode;
        bool text; // a file that is no library
        const char* result;
        std::string message; // once on standard error; empty: nothing there
    } cases[] = {
        {"the user's own copy", 0644, false, "loaded", ""},
        {"a copy others can write", 0666, false, "none",
         "vistrel: transfers fail: libcurl not loaded: " + copy.string() + ": writable by others\n"},
        {"a copy its group can write", 0664, false, "none",
         "vistrel: transfers fail: libcurl not loaded: " + copy.string() + ": writable by others\n"},
        {"no library", 0644, true, "none", "vistrel: transfers fail: libcurl not loaded: " + copy.string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text) {
            fs::remove(copy);
            std::ofstream(copy) << "not a library\n";
        }
        fs::permissions(copy, fs::perms(c.mode));
        // A relative folder before it is passed over.
        const ChildRun run = RunChild(dir, "lib:" + (dir / "lib").string());
        EXPECT_NE(run.out.find("\n" + std::string(c.result) + "\n"), std::string::npos) << run.out;
        if (std::string(c.result) == "loaded") {
            EXPECT_NE(run.out.find("from " + copy.string() + "\n"), std::string::npos) << run.out;
        }
        if (c.message.empty()) {
            EXPECT_TRUE(run.err.empty()) << run.err;
        } else {
            EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
            EXPECT_EQ(Count(run.err, "transfers fail"), 1u) << run.err;
        }
    }
    fs::remove_all(dir);
}
