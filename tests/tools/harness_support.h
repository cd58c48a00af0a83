#pragma once
// Runs the script harness as a program against the built control library.

#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace harness_test {

namespace fs = std::filesystem;

inline const std::string kHarness = std::string(VISTREL_BINARY_DIR) + "/tools/vistrel-script";
inline const std::string kLibrary = std::string(VISTREL_BINARY_DIR) + "/control/libvistrel.so";

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the harness with a registry file of the test's own and DISPLAY unset; prefix goes before it
// (a shell command such as "ulimit -f 0;").
class HarnessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("vistrel-harness-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        registry = dir / "registry.ini";
    }
    void TearDown() override { fs::remove_all(dir); }

    Outcome Harness(const std::string& args, const std::string& input = "", const std::string& prefix = "")
    {
        const fs::path in = dir / "stdin.txt", out = dir / "stdout.txt", err = dir / "stderr.txt";
        std::ofstream(in) << input;
        const std::string cmd = prefix + " env -u DISPLAY VISTREL_BACKEND=gtk VISTREL_REGISTRY='" + registry.string() +
                                "' '" + kHarness + "' " + args + " <'" + in.string() + "' >'" + out.string() + "' 2>'" +
                                err.string() + "'";
        Outcome r;
        const int raw = std::system(cmd.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = test_files::ReadText(out);
        r.err = test_files::ReadText(err);
        return r;
    }
    fs::path dir, registry;
};

} // namespace harness_test
