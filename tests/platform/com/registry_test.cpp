/*
 * Tests the class registry, an ini-style text file that maps class ids to programme names,
 * libraries and categories, along with the loading of the libraries it names. The fixture points
 * VISTREL_REGISTRY at a file in a temporary folder, so edits and lookups made through the public
 * functions never touch the user's own registry. Some tests write the file by hand and others go
 * through EditRegistry; both then compare its bytes or look a class up. Much of the rest concerns
 * refusal: files and libraries of the wrong kind, size, owner or mode must be turned down with a
 * stated reason. Environment variables and the umask belong to the whole process, so tests that
 * change them depend on their order of steps.
 */
#include "platform/base/regular_file.h"
#include "platform/com/container.h"
#include "platform/com/registry.h"
#include "support/file_size_limit.h"

#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// VISTREL_REGISTRY pointed at a file of the test's own.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time apart, and the removal that
        // follows clears whatever an earlier process with the same id left behind.
        dir = fs::temp_directory_path() / ("vistrel-registry-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = dir / "registry.ini";
        const char* old = std::getenv("VISTREL_REGISTRY");
        // Copied before setenv, which may invalidate the pointer from getenv. An unset variable
        // and an empty one are both kept as "", and TearDown unsets it in either case.
        saved = old ? old : "";
        setenv("VISTREL_REGISTRY", path.c_str(), 1);
    }
    void TearDown() override
    {
        if (saved.empty())
            unsetenv("VISTREL_REGISTRY");
        else
            setenv("VISTREL_REGISTRY", saved.c_str(), 1);
        fs::remove_all(dir);
    }
    fs::path dir, path;
    std::string saved;
};

// The value behind the text form used throughout these tests. The first two of its last eight
// bytes form the fourth group of the text and the other six the fifth.
const CLSID kClass = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};

} // namespace

TEST(Guid, TextRoundTripAndRejects)
{
    EXPECT_EQ(vistrel::GuidToString(kClass), "{11111111-2222-3333-4444-555555555555}");
    CLSID back;
    ASSERT_TRUE(vistrel::GuidFromString("{11111111-2222-3333-4444-555555555555}", &back));
    EXPECT_EQ(back, kClass);
    // Each text has a single flaw: no braces, one digit too few, a letter that is not hexadecimal,
    // or an underscore for a dash.
    for (const char* bad : {"11111111-2222-3333-4444-555555555555", "{11111111-2222-3333-4444-55555555555}",
                            "{1111111g-2222-3333-4444-555555555555}", "{11111111_2222-3333-4444-555555555555}"})
        EXPECT_FALSE(vistrel::GuidFromString(bad, &back)) << bad;
}

TEST_F(RegistryTest, EditsKeepWhatTheyDoNotKnow)
{
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before EditRegistry reads it.
    std::ofstream(path) << "; written by hand\n"
                           "[Other]\n"
                           "Key=Value\n"
                           "this line has no equals sign\n"
                           "\n"
                           "[{11111111-2222-3333-4444-555555555555}]\n"
                           "ProgID=Old.Name.1\n"
                           "Extra=kept\n";
    ASSERT_EQ(vistrel::EditRegistry([](vistrel::RegistryFile& f) {
                  // The key is found without regard to case, and the line keeps the spelling in
                  // the file: "progid" changes the ProgID line in place. A key not found, as in
                  // the next call, is added at the end of its section.
                  f.Set("{11111111-2222-3333-4444-555555555555}", "progid", "New.Name.1");
                  f.Set("{11111111-2222-3333-4444-555555555555}", "Library", "/lib/x.so");
              }),
              S_OK);
    EXPECT_EQ(test_files::ReadText(path), "; written by hand\n"
                                          "[Other]\n"
                                          "Key=Value\n"
                                          "this line has no equals sign\n"
                                          "\n"
                                          "[{11111111-2222-3333-4444-555555555555}]\n"
                                          "ProgID=New.Name.1\n"
                                          "Extra=kept\n"
                                          "Library=/lib/x.so\n");
    vistrel::ClassRecord r;
    ASSERT_TRUE(vistrel::FindClassByProgID("new.name.1", &r));
    EXPECT_EQ(r.clsid, kClass);
    EXPECT_EQ(r.library, "/lib/x.so");
    EXPECT_TRUE(vistrel::FindClass(kClass, &r));
    EXPECT_FALSE(vistrel::FindClassByProgID("Old.Name.1", &r));
    // Nothing is left beside the file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(RegistryTest, CategoryDescriptionsAreCutTo127Characters)
{
    ICatRegister* manager = nullptr;
    ASSERT_EQ(CoCreateCategoryManager(IID_ICatRegister, reinterpret_cast<void**>(&manager)), S_OK);
    CATEGORYINFO info;
    info.catid = kClass;
    info.lcid = 0x409;
    std::string text(200, 'd');
    // All 128 characters are filled, so the reader must stop by length and keep 127 rather than
    // search for a zero.
    std::copy_n(text.begin(), 128, info.szDescription); // no terminator in the record at all
    EXPECT_EQ(manager->RegisterCategories(1, &info), S_OK);
    EXPECT_EQ(manager->RegisterClassImplCategories(kClass, 1, &CATID_SafeForScripting), S_OK);
    EXPECT_EQ(manager->RegisterClassImplCategories(kClass, 1, &CATID_SafeForInitializing), S_OK);
    // Two categories were added to the class and the first is taken out again, so the Categories
    // value must hold only the second, with no stray separator.
    EXPECT_EQ(manager->UnRegisterClassImplCategories(kClass, 1, &CATID_SafeForScripting), S_OK);
    manager->Release();
    vistrel::RegistryFile f;
    ASSERT_TRUE(f.Load(path));
    // The language id 0x409 serves as the key, written in hexadecimal without a prefix.
    EXPECT_EQ(f.Get(vistrel::CategorySection(kClass), "409"), std::string(127, 'd'));
    EXPECT_EQ(f.Get(vistrel::ClassSection(kClass), "Categories"), vistrel::GuidToString(CATID_SafeForInitializing));
}

TEST_F(RegistryTest, PathFallsBackToTheDataHome)
{
    unsetenv("VISTREL_REGISTRY");
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(vistrel::RegistryPath(), "/data/home/vistrel/registry.ini");
    unsetenv("XDG_DATA_HOME");
    // Puts back the fixture's setting; when this variable is set, its value is the path exactly as
    // given.
    setenv("VISTREL_REGISTRY", path.c_str(), 1);
    EXPECT_EQ(vistrel::RegistryPath(), path.string());
}

TEST(RegistryText, WrittenBackKeepsEveryByte)
{
    // Awkward but legal input: mixed line ends, stray carriage returns, spaces around names, a
    // section that appears twice, and lines with an empty key or section name.
    const char* const texts[] = {
        "",
        "; comment\r\n[{11111111-2222-3333-4444-555555555555}]\r\nProgID=A.B.1\r\n",
        "a\r\r\n\r\n\r\r\r\n",
        "[ Spaced ]\r\n  Key = value  \r\n\tx=y\t\r\n",
        "no end\r",
        "[S]\nkey=1\n[S]\nkey=2\n",
        "=\r\n;=\r\n#x=y\r\n[]\r\n",
    };
    for (const char* text : texts) {
        vistrel::RegistryFile f;
        f.Parse(text);
        std::string want = text;
        // The one permitted change is a newline added after an unfinished last line. Empty text
        // stays empty.
        if (!want.empty() && want.back() != '\n')
            want += '\n';
        EXPECT_EQ(f.Text(), want) << text;
        // Parsing the output again must give the same text, so repeated edits cannot make the file
        // drift.
        vistrel::RegistryFile again;
        again.Parse(f.Text());
        EXPECT_EQ(again.Text(), want) << text;
    }
}

TEST(RegistryText, AnEditedLineKeepsItsCarriageReturn)
{
    vistrel::RegistryFile f;
    f.Parse("[S]\r\n Key = old \r\nOther=1\r\n");
    // The lookup strips both the spaces around the value and the carriage return at the end of the
    // line.
    EXPECT_EQ(f.Get("S", "key"), "old");
    // Replacing a value drops the spaces around key and value but keeps the line's own ending.
    // Lines that are added, and the new section T, end in a plain newline even in a file with
    // carriage returns.
    f.Set("S", "key", "new");
    f.Set("S", "Added", "2");
    f.Set("T", "K", "3");
    EXPECT_EQ(f.Text(), "[S]\r\nKey=new\r\nOther=1\r\nAdded=2\n[T]\nK=3\n");
}

TEST_F(RegistryTest, OnlyARegularFileOfBoundedSizeThatNoOneElseCanWriteIsRead)
{
    // A registry naming a class, in the file's place in several forms.
    const std::string entry = "[{11111111-2222-3333-4444-555555555555}]\nLibrary=/lib/x.so\n";
    std::ofstream(path) << entry;
    fs::permissions(path, fs::perms(0644));
    vistrel::ClassRecord r;
    // The same file is accepted at 0644 first, so the refusals in the loop can only come from its
    // mode.
    ASSERT_TRUE(vistrel::FindClass(kClass, &r));
    // Writable by the group, by everyone else, and by both.
    for (const int mode : {0664, 0646, 0666}) {
        SCOPED_TRACE(mode);
        fs::permissions(path, fs::perms(mode));
        // Refused, and said why.
        std::string refused;
        EXPECT_FALSE(vistrel::FindClass(kClass, &r, &refused));
        EXPECT_EQ(refused, path.string() + " refused: writable by others");
        // An edit is refused as well, even one that changes nothing, and the file keeps its text.
        EXPECT_EQ(vistrel::EditRegistry([](vistrel::RegistryFile&) {}), REGDB_E_READREGDB);
        EXPECT_EQ(test_files::ReadText(path), entry);
    }
    fs::permissions(path, fs::perms(0644));
    // Added after the entry already there, this makes the file larger than the limit by the length
    // of that entry. The mode was set back first so that size is the only reason left.
    std::ofstream(path, std::ios::app) << std::string(vistrel::RegistryFile::kMaxRegistryBytes, ';');
    std::string refused;
    EXPECT_FALSE(vistrel::FindClassByProgID("x", &r, &refused));
    EXPECT_EQ(refused, path.string() + " refused: larger than 1048576 bytes");

    // A pipe with no writer and an endless device fail at once.
    const fs::path fifo = dir / "fifo.ini";
    // An ordinary open of a pipe for reading waits until a writer appears, so code without a guard
    // would hang here instead of failing.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& other : {fifo.string(), std::string("/dev/zero"), dir.string()}) {
        SCOPED_TRACE(other);
        vistrel::RegistryFile f;
        std::string why;
        // Load gives the bare reason, while FindClass puts the path and "refused" in front of it.
        EXPECT_FALSE(f.Load(other, &why));
        EXPECT_EQ(why, "not a regular file");
        setenv("VISTREL_REGISTRY", other.c_str(), 1);
        std::string refused;
        EXPECT_FALSE(vistrel::FindClass(kClass, &r, &refused));
        EXPECT_EQ(refused, other + " refused: not a regular file");
    }
    // A missing file is an empty registry.
    vistrel::RegistryFile f;
    // Success here is what lets a first edit create the file.
    EXPECT_TRUE(f.Load((dir / "missing.ini").string()));
}

TEST(RegistryOwner, UserOrRootAloneMayWrite)
{
    // A user id that is neither the current user nor root, also when the tests run as root.
    const uid_t me = getuid(), other = me == 0 ? 65534 : me + 1;
    const struct {
        uid_t owner;
        mode_t mode;
        bool trusted;
    } cases[] = {
        {me, 0644, true},  {0, 0755, true},   {me, 0600, true}, {other, 0644, false},
        {me, 0664, false}, {me, 0646, false}, {0, 0777, false}, {other, 0600, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vistrel::OwnedByUserOrRoot(c.owner, S_IFREG | c.mode), c.trusted)
            << c.owner << " " << std::oct << c.mode;
}

TEST_F(RegistryTest, WithoutHomeThePasswordDatabaseGivesTheFolder)
{
    const char* oldHome = std::getenv("HOME");
    // Copied because the calls below may invalidate the pointer; after them oldHome only tells
    // whether HOME was set at all.
    const std::string savedHome = oldHome ? oldHome : "";
    unsetenv("VISTREL_REGISTRY");
    unsetenv("XDG_DATA_HOME");
    const struct passwd* pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    // The folder is copied out before RegistryPath runs, as getpwuid may reuse its result on the
    // next call.
    const std::string want = std::string(pw->pw_dir) + "/.local/share/vistrel/registry.ini";
    // Unset, empty and relative values are treated alike: none gives a fixed place, so all three
    // fall through to the password database.
    for (const char* home : {static_cast<const char*>(nullptr), "", "relative/home"}) {
        if (home)
            setenv("HOME", home, 1);
        else
            unsetenv("HOME");
        EXPECT_EQ(vistrel::RegistryPath(), want) << (home ? home : "(unset)");
    }
    setenv("HOME", "/some/home", 1);
    EXPECT_EQ(vistrel::RegistryPath(), "/some/home/.local/share/vistrel/registry.ini");
    // Unlike the fixture's variable, an empty HOME is told apart from an unset one when it is
    // restored.
    if (oldHome)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}

TEST_F(RegistryTest, ALibraryOthersCanWriteOrNamedByARelativePathIsNotLoaded)
{
    const fs::path lib = dir / "libcontrol.so";
    std::ofstream(lib) << "not a library";
    const struct {
        std::string path;
        int mode;
        const char* why;
    } cases[] = {
        {lib.string(), 0666, "writable by others"},          {lib.string(), 0775, "writable by others"},
        {"libcontrol.so", 0644, "not an absolute path"},     {"./libcontrol.so", 0644, "not an absolute path"},
        {"sub/libcontrol.so", 0644, "not an absolute path"}, {(dir / "missing.so").string(), 0644, "no such file"},
        {dir.string(), 0755, "not a regular file"},
    };
    for (const auto& c : cases) {
        // The mode always goes to libcontrol.so, even in rows naming another path; it decides the
        // outcome only in the first two.
        fs::permissions(lib, fs::perms(c.mode));
        std::string error;
        EXPECT_EQ(vistrel::LoadControlLibrary(c.path, &error), nullptr);
        EXPECT_EQ(error, c.path + ": " + c.why);
    }
    // Owned and written by the user alone, it goes to the loader, which finds no library in it.
    fs::permissions(lib, fs::perms(0644));
    std::string error;
    EXPECT_EQ(vistrel::LoadControlLibrary(lib.string(), &error), nullptr);
    // The loader's wording differs between systems, so the test asks only for some message that is
    // not the one about permissions.
    EXPECT_EQ(error.find("writable"), std::string::npos) << error;
    EXPECT_FALSE(error.empty());
}

TEST_F(RegistryTest, ASaveReplacesTheFileWholeAndOnlyTheUserMayWriteIt)
{
    // Whatever the old file's mode and the umask, the file written is 0644, as its reader asks.
    const std::string entry = "[{11111111-2222-3333-4444-555555555555}]\nLibrary=/lib/x.so\n";
    const struct {
        int oldMode; // -1: no file yet
        // A mask of 0 removes no bits from a new file's mode and 077 removes all those of group
        // and others, yet both must end at 0644.
        mode_t mask;
    } cases[] = {{-1, 0}, {-1, 077}, {0600, 022}, {0644, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "old mode " << c.oldMode << ", umask " << c.mask);
        // Clears the file of the previous row, so that -1 really starts without one.
        fs::remove(path);
        if (c.oldMode >= 0) {
            std::ofstream(path) << "; old\n";
            fs::permissions(path, fs::perms(c.oldMode));
        }
        const mode_t oldMask = umask(c.mask);
        const HRESULT hr = vistrel::EditRegistry(
            [](vistrel::RegistryFile& f) { f.Set("{11111111-2222-3333-4444-555555555555}", "Library", "/lib/x.so"); });
        // Restored before the ASSERT, which would leave the function on failure and let the mask
        // leak into later tests.
        umask(oldMask);
        ASSERT_EQ(hr, S_OK);
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0644u);
        vistrel::ClassRecord r;
        // The saved file must also pass the check on owner and mode that the reader applies.
        EXPECT_TRUE(vistrel::FindClass(kClass, &r));
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    }

    // A save that cannot be written whole leaves the old file as it was and nothing beside it.
    std::ofstream(path) << entry;
    fs::permissions(path, fs::perms(0644));
    {
        // Eight bytes above the old text leaves no room for the new one, whose added value alone
        // takes 200 characters.
        FileSizeLimit limit(entry.size() + 8);
        EXPECT_EQ(vistrel::EditRegistry([](vistrel::RegistryFile& f) { f.Set("Big", "Text", std::string(200, 'x')); }),
                  REGDB_E_WRITEREGDB);
    }
    EXPECT_EQ(test_files::ReadText(path), entry);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}
