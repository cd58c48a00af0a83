#include "platform/com/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// VISTREL_REGISTRY pointed at a file of the test's own.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("vistrel-registry-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = dir / "registry.ini";
        const char* old = std::getenv("VISTREL_REGISTRY");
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

const CLSID kClass = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};

} // namespace

TEST(Guid, TextRoundTripAndRejects)
{
    EXPECT_EQ(vistrel::GuidToString(kClass), "{11111111-2222-3333-4444-555555555555}");
    CLSID back;
    ASSERT_TRUE(vistrel::GuidFromString("{11111111-2222-3333-4444-555555555555}", &back));
    EXPECT_EQ(back, kClass);
    for (const char* bad : {"11111111-2222-3333-4444-555555555555", "{11111111-2222-3333-4444-55555555555}",
                            "{1111111g-2222-3333-4444-555555555555}", "{11111111_2222-3333-4444-555555555555}"})
        EXPECT_FALSE(vistrel::GuidFromString(bad, &back)) << bad;
}

TEST_F(RegistryTest, EditsKeepWhatTheyDoNotKnow)
{
    std::ofstream(path) << "; written by hand\n"
                           "[Other]\n"
                           "Key=Value\n"
                           "this line has no equals sign\n"
                           "\n"
                           "[{11111111-2222-3333-4444-555555555555}]\n"
                           "ProgID=Old.Name.1\n"
                           "Extra=kept\n";
    ASSERT_EQ(vistrel::EditRegistry([](vistrel::RegistryFile& f) {
                  f.Set("{11111111-2222-3333-4444-555555555555}", "progid", "New.Name.1");
                  f.Set("{11111111-2222-3333-4444-555555555555}", "Library", "/lib/x.so");
              }),
              S_OK);
    EXPECT_EQ(Slurp(path), "; written by hand\n"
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
    std::copy_n(text.begin(), 128, info.szDescription); // no terminator in the record at all
    EXPECT_EQ(manager->RegisterCategories(1, &info), S_OK);
    EXPECT_EQ(manager->RegisterClassImplCategories(kClass, 1, &CATID_SafeForScripting), S_OK);
    EXPECT_EQ(manager->RegisterClassImplCategories(kClass, 1, &CATID_SafeForInitializing), S_OK);
    EXPECT_EQ(manager->UnRegisterClassImplCategories(kClass, 1, &CATID_SafeForScripting), S_OK);
    manager->Release();
    vistrel::RegistryFile f;
    ASSERT_TRUE(f.Load(path));
    EXPECT_EQ(f.Get(vistrel::CategorySection(kClass), "409"), std::string(127, 'd'));
    EXPECT_EQ(f.Get(vistrel::ClassSection(kClass), "Categories"), vistrel::GuidToString(CATID_SafeForInitializing));
}

TEST_F(RegistryTest, PathFallsBackToTheDataHome)
{
    unsetenv("VISTREL_REGISTRY");
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(vistrel::RegistryPath(), "/data/home/vistrel/registry.ini");
    unsetenv("XDG_DATA_HOME");
    setenv("VISTREL_REGISTRY", path.c_str(), 1);
    EXPECT_EQ(vistrel::RegistryPath(), path.string());
}
