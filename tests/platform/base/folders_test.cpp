/*
 * Checks path lookup that ignores letter case, the system and scratch folders, a fixed clock, file
 * replacement through a staged copy, and the folders searched beside the executable. The lookup
 * and staging tests each build a Tree, a temporary folder with known entries that goes away with
 * the object, and judge results by paths and contents under its root. The folder tests steer the
 * code through environment variables, and the clock test through a fixed time that it clears
 * again, so this state is shared by the whole process.
 */
#include "platform/base/folders.h"
#include "platform/base/local_time.h"
#include "platform/base/staged_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

struct Tree {
    Tree()
    {
        // mkdtemp overwrites the X's in place, so the pattern has to be a writable array.
        char pattern[] = "/tmp/vistrel-folders-XXXXXX";
        root = ::mkdtemp(pattern);
        fs::create_directories(root + "/Libraries/Sub");
        std::ofstream(root + "/Libraries/Basic.FCL") << "basic";
        std::ofstream(root + "/Libraries/Sub/x.fcl") << "x";
        // Two names that differ only in case need a case-sensitive file system; elsewhere the
        // second write would replace the first. The staging test relies on twin holding 1.
        std::ofstream(root + "/twin") << "1";
        std::ofstream(root + "/TWIN") << "2";
    }
    ~Tree() { fs::remove_all(root); }
    std::string root;
};

} // namespace

TEST(Folders, WindowsPathsAreFoundIgnoringLetterCase)
{
    Tree t;
    struct Case {
        const char* relative;
        std::string found; // under the root, empty for none
    } cases[] = {
        {"\\Libraries\\basic.fcl", "/Libraries/Basic.FCL"},
        {"libraries\\BASIC.fcl", "/Libraries/Basic.FCL"},
        {"Libraries\\\\sub\\X.FCL", "/Libraries/Sub/x.fcl"},
        {"Libraries/./Basic.FCL", "/Libraries/Basic.FCL"},
        {"twin", "/twin"}, // as written first
        {"Twin", ""},      // two entries ignoring case: none
        {"Libraries\\..\\twin", ""},
        {"Libraries\\missing.fcl", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::string found = vistrel::FindRelativePathIgnoringCase(t.root, c.relative);
        EXPECT_EQ(found, c.found.empty() ? std::string() : t.root + c.found) << c.relative;
    }
    EXPECT_EQ(vistrel::FindNameIgnoringCase(t.root, "a/b"), "");
    EXPECT_EQ(vistrel::FindNameIgnoringCase(t.root, ".."), "");
}

TEST(Folders, SystemAndScratchFolders)
{
    ::setenv("VISTREL_SYSTEM_DIR", "/some/where", 1);
    EXPECT_EQ(vistrel::SystemDirectory(), "/some/where");
    ::unsetenv("VISTREL_SYSTEM_DIR");
    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    // VISTREL_SYSTEM_DIR above is taken as it stands, while the configuration home gets /vistrel
    // appended.
    EXPECT_EQ(vistrel::SystemDirectory(), "/cfg/vistrel");
    ::unsetenv("XDG_CONFIG_HOME");

    const std::string scratch = vistrel::ScratchFolder();
    ASSERT_FALSE(scratch.empty());
    EXPECT_EQ(vistrel::ScratchFolder(), scratch);
    struct stat st {};
    ASSERT_EQ(::stat(scratch.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const std::string inner = vistrel::MakePrivateFolder(scratch, "in-");
    ASSERT_EQ(::stat(inner.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_NE(vistrel::MakePrivateFolder(scratch, "in-"), inner);

    // Unique empty files: the prefix, six characters, ".tmp"; never the same name twice.
    const std::string a = vistrel::MakeUniqueTempFile(inner, "kv"), b = vistrel::MakeUniqueTempFile(inner, "kv");
    // With the two-letter prefix kv the path is 13 characters longer than the folder: a slash, 2,
    // 6 and 4.
    ASSERT_EQ(a.size(), inner.size() + 1 + 2 + 6 + 4) << a;
    EXPECT_EQ(a.substr(0, inner.size() + 3), inner + "/kv");
    EXPECT_EQ(a.substr(a.size() - 4), ".tmp");
    EXPECT_NE(a, b);
    ASSERT_EQ(::stat(a.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(vistrel::MakeUniqueTempFile(inner + "/missing", "kv"), "");
    EXPECT_EQ(vistrel::MakeUniqueTempFile("", "kv"), "");
}

TEST(Folders, FixedLocalTime)
{
    // tm_year counts from 1900 and tm_mon from 0, so this is 15 March 2024, 14:30:05.
    std::tm fixed{};
    fixed.tm_year = 124;
    fixed.tm_mon = 2;
    fixed.tm_mday = 15;
    fixed.tm_hour = 14;
    fixed.tm_min = 30;
    fixed.tm_sec = 5;
    vistrel::FixLocalTime(&fixed);
    const std::tm got = vistrel::CurrentLocalTime();
    EXPECT_EQ(got.tm_mday, 15);
    EXPECT_EQ(got.tm_sec, 5);
    vistrel::FixLocalTime(nullptr);
    // Null brings the running clock back, which a year after 2024 tells apart from the fixed one.
    EXPECT_GT(vistrel::CurrentLocalTime().tm_year, 124);
}

TEST(Folders, StagedFileReplacesOnlyOnCommit)
{
    Tree t;
    const std::string target = t.root + "/twin";
    {
        // Leaves the scope without Commit, so the target must still hold its old 1.
        vistrel::StagedFile f;
        ASSERT_TRUE(f.Create(target));
        ASSERT_TRUE(f.Write("new", 3));
    }
    std::ifstream kept(target);
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "1");
    vistrel::StagedFile f;
    ASSERT_TRUE(f.Create(target));
    ASSERT_TRUE(f.Write("new", 3));
    ASSERT_TRUE(f.Commit());
    std::ifstream now(target);
    text.assign(std::istreambuf_iterator<char>(now), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "new");
    size_t entries = 0;
    // directory_iterator skips . and .., so a name with a leading dot would be a leftover of the
    // abandoned or the committed write.
    for (const auto& e : fs::directory_iterator(t.root))
        entries += e.path().filename().string()[0] == '.';
    EXPECT_EQ(entries, 0u);
    EXPECT_FALSE(f.Create(t.root + "/"));
    EXPECT_FALSE(f.Create(t.root + "/no-such-folder/file"));
}

TEST(Folders, BesideTheExecutableMeansTheDataFolderThenTheExecutablesOwn)
{
    const std::string exe = vistrel::ExecutableFolder();
    ASSERT_FALSE(exe.empty());
    EXPECT_TRUE(std::filesystem::is_directory(exe));
    const char* old = std::getenv("VISTREL_DATA_DIR");
    // Copied because the setenv below may invalidate the pointer getenv returned.
    const std::string saved = old ? old : "";
    ::setenv("VISTREL_DATA_DIR", "/opt/data", 1);
    EXPECT_EQ(vistrel::FoldersBesideExecutable("Libraries/BkGround"),
              (std::vector<std::string>{"/opt/data/Libraries/BkGround", exe + "/Libraries/BkGround"}));
    ::unsetenv("VISTREL_DATA_DIR");
    // With the variable unset, an executable in /usr/bin would give /usr/share/vistrel/Libraries
    // first and /usr/bin/Libraries second.
    EXPECT_EQ(vistrel::FoldersBesideExecutable("Libraries"),
              (std::vector<std::string>{(std::filesystem::path(exe).parent_path() / "share/vistrel/Libraries").string(),
                                        exe + "/Libraries"}));
    if (old)
        ::setenv("VISTREL_DATA_DIR", saved.c_str(), 1);
}
