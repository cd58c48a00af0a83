// The GTK backend as a module: found beside the platform library wherever that was loaded from, and a
// module that cannot be had leaves the program headless with the reason, not a crash.

#include "platform/win/window_backend.h"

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

const fs::path kPlatformDir = fs::canonical(fs::path(VISTREL_BINARY_DIR) / "platform");

} // namespace

TEST(BackendModule, FoundBesideThePlatformLibrary)
{
    EXPECT_EQ(vistrel::BackendModulePath("libvistrel-gtk.so"), (kPlatformDir / "libvistrel-gtk.so").string());
}

TEST(BackendModule, ModuleThatCannotBeHadGivesItsReason)
{
    const fs::path dir = fs::temp_directory_path() / ("vistrel-module-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "text.so") << "not a library\n";
    fs::create_directories(dir / "writable");
    fs::copy_file(kPlatformDir / "libvistrel-gtk.so", dir / "writable" / "libvistrel-gtk.so");
    fs::permissions(dir / "writable" / "libvistrel-gtk.so", fs::perms(0666));
    struct Case {
        std::string path;
        const char* name;
        std::string reason; // a part of the error
    };
    const Case cases[] = {
        {(dir / "missing.so").string(), "gtk", "cannot load " + (dir / "missing.so").string() + ": "},
        {(dir / "text.so").string(), "gtk", "cannot load " + (dir / "text.so").string() + ": "},
        {"libvistrel-gtk.so", "gtk", "libvistrel-gtk.so: not an absolute path"},
        {"./libvistrel-gtk.so", "gtk", "./libvistrel-gtk.so: not an absolute path"},
        {"", "gtk", "not an absolute path"},
        // The module itself, where others could have written it: refused before its code runs.
        {(dir / "writable" / "libvistrel-gtk.so").string(), "gtk",
         "cannot load " + (dir / "writable" / "libvistrel-gtk.so").string() + ": writable by others"},
        // Loads (it is this very platform library) but makes no backend of that name.
        {vistrel::BackendModulePath("libvistrel-platform.so"), "nothing", "registers no backend named nothing"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(vistrel::LoadBackendModule(c.path, c.name, &error)) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
    }
    fs::remove_all(dir);
}

// Run by the test below in a process of its own (outside any share of the tests the parent runs in):
// the backend chosen and where this process's own libraries were mapped from.
TEST(BackendModuleChild, DISABLED_ChooseTheBackend)
{
    std::printf("backend %s\n", vistrel::Backend().Name());
    std::istringstream maps(test_files::ReadText("/proc/self/maps"));
    for (std::string line; std::getline(maps, line);)
        if (line.find("libvistrel-") != std::string::npos)
            std::printf("%s\n", line.substr(line.find('/')).c_str());
    std::fflush(stdout);
    // GTK keeps what its failed start allocated: the leak check at exit has nothing to say about us.
    std::_Exit(0);
}

// The platform library and the module copied into a folder of their own, as an installation has
// them: the module is loaded from that folder, not the build tree's; without it the program says why
// and runs headless. Without a display GTK does not start, so the backend is headless either way.
TEST(BackendModule, InstalledLayoutLoadsTheModuleBesideItsPlatformLibrary)
{
    const fs::path dir = fs::temp_directory_path() / ("vistrel-installed-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "lib");
    fs::copy_file(kPlatformDir / "libvistrel-platform.so", dir / "lib" / "libvistrel-platform.so");
    const fs::path self = fs::read_symlink("/proc/self/exe");
    for (const bool withModule : {true, false}) {
        SCOPED_TRACE(withModule ? "with the module" : "without it");
        if (withModule)
            fs::copy_file(kPlatformDir / "libvistrel-gtk.so", dir / "lib" / "libvistrel-gtk.so");
        else
            fs::remove(dir / "lib" / "libvistrel-gtk.so");
        const std::string cmd = "cd / && env -u DISPLAY -u WAYLAND_DISPLAY -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX "
                                "VISTREL_BACKEND=gtk LD_LIBRARY_PATH='" +
                                (dir / "lib").string() + "' '" + self.string() +
                                "' --gtest_also_run_disabled_tests --gtest_filter=BackendModuleChild.* >'" +
                                (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
        const int raw = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << test_files::ReadText(dir / "err");
        const std::string out = test_files::ReadText(dir / "out"), err = test_files::ReadText(dir / "err");
        EXPECT_NE(out.find("backend headless\n"), std::string::npos) << out;
        EXPECT_NE(out.find((dir / "lib" / "libvistrel-platform.so").string() + "\n"), std::string::npos) << out;
        EXPECT_EQ(out.find(kPlatformDir.string()), std::string::npos)
            << "the build tree's libraries were used: " << out;
        if (withModule) {
            EXPECT_NE(out.find((dir / "lib" / "libvistrel-gtk.so").string() + "\n"), std::string::npos) << out;
            EXPECT_EQ(err.find("no display backend"), std::string::npos) << err;
        } else {
            EXPECT_NE(err.find("vistrel: no display backend, running headless: cannot load " +
                               (dir / "lib" / "libvistrel-gtk.so").string() + ": "),
                      std::string::npos)
                << err;
        }
    }
    fs::remove_all(dir);
}
