// Measurements kept between runs: given back only while what they depended on is as it was.

#include "platform/gfx/font_measures.h"

#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using vistrel::Gdiplus::FontMeasureStore;

namespace {

class FontMeasures : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("vistrel-font-measures-" + std::to_string(getpid()));
        fs::remove_all(dir);
        file = (dir / "cache" / "font-measures").string();
        // fontconfig's user configuration is looked for here: the test makes it appear.
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadConfigHome = old != nullptr;
        oldConfigHome = old ? old : "";
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    }
    void TearDown() override
    {
        if (hadConfigHome)
            setenv("XDG_CONFIG_HOME", oldConfigHome.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(dir);
    }
    std::string Found(const std::string& key)
    {
        FontMeasureStore later(file);
        std::string value = "(none)";
        later.Find(key, &value);
        return value;
    }
    fs::path dir;
    std::string file;
    bool hadConfigHome = false;
    std::string oldConfigHome;
};

} // namespace

TEST_F(FontMeasures, AKeptValueIsFoundByALaterRunWithTheOthersKept)
{
    {
        FontMeasureStore store(file);
        EXPECT_FALSE(store.Find("units Arial 9", nullptr));
        store.Keep("units Arial 9", "7 14");
        store.Keep("units Arial 20", "15 31");
        store.Keep("units Arial 9", "7 15");
        std::string v;
        EXPECT_TRUE(store.Find("units Arial 9", &v));
        EXPECT_EQ(v, "7 15");
    }
    EXPECT_EQ(Found("units Arial 9"), "7 15");
    EXPECT_EQ(Found("units Arial 20"), "15 31");
    EXPECT_EQ(Found("units Arial 10"), "(none)");
    // A key or value that would break the file's lines is not kept.
    FontMeasureStore store(file);
    store.Keep("bad\tkey", "1");
    store.Keep("key", "two\nlines");
    EXPECT_EQ(Found("bad\tkey"), "(none)");
    EXPECT_EQ(Found("key"), "(none)");
    EXPECT_EQ(Found("units Arial 20"), "15 31");
}

// fontconfig would read a user configuration made after the value was kept: the value is not
// given back, and keeping one again records the new configuration.
TEST_F(FontMeasures, AFontconfigFileAppearingAfterwardsIsAMiss)
{
    FontMeasureStore(file).Keep("units Arial 9", "7 14");
    ASSERT_EQ(Found("units Arial 9"), "7 14");
    fs::create_directories(dir / "config" / "fontconfig");
    EXPECT_EQ(Found("units Arial 9"), "(none)");
    FontMeasureStore(file).Keep("units Arial 9", "8 14");
    EXPECT_EQ(Found("units Arial 9"), "8 14");
    // fontconfig's environment differing from the one recorded is a miss too.
    setenv("XDG_CONFIG_HOME", (dir / "elsewhere").c_str(), 1);
    EXPECT_EQ(Found("units Arial 9"), "(none)");
}

// A damaged or foreign file gives nothing back, and the next value kept replaces it whole.
TEST_F(FontMeasures, DamagedFilesAreMissesAndAreReplaced)
{
    FontMeasureStore(file).Keep("units Arial 9", "7 14");
    const std::string good = test_files::ReadText(file);
    ASSERT_NE(good.find("\npath "), std::string::npos);
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const size_t at = s.find(from);
        return at == std::string::npos ? std::string() : s.replace(at, from.size(), to);
    };
    const std::string firstPath =
        good.substr(good.find("\npath ") + 1, good.find('\n', good.find("\npath ") + 1) - good.find("\npath "));
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"another first line", replace("vistrel font measures 1", "vistrel font measures 2")},
        {"a path's record changed", replace(firstPath, "path 1.0/0/0 /\n")},
        {"a line of no known kind", replace("\nvalue ", "\nweight 3\nvalue ")},
        {"a value without its tab", replace("units Arial 9\t", "units Arial 9 ")},
        {"the last line cut", good.substr(0, good.size() - 1)},
        {"no paths recorded", good.substr(0, good.find("\npath ") + 1) + good.substr(good.find("\nvalue ") + 1)},
        {"not text at all", std::string(4096, '\0')},
    };
    for (const auto& [what, text] : cases) {
        ASSERT_FALSE(text.empty() && std::string(what) != "empty") << what;
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        EXPECT_EQ(Found("units Arial 9"), "(none)") << what;
        FontMeasureStore(file).Keep("units Arial 20", "15 31");
        EXPECT_EQ(Found("units Arial 20"), "15 31") << what;
        EXPECT_EQ(Found("units Arial 9"), "(none)") << what;
    }
    // A folder in the file's place, or a file too large to be the store's, is a miss too.
    fs::remove(file);
    fs::create_directories(file);
    EXPECT_EQ(Found("units Arial 20"), "(none)");
    fs::remove(file);
    std::ofstream(file, std::ios::binary) << good << std::string(2 << 20, '#');
    EXPECT_EQ(Found("units Arial 9"), "(none)");
}
