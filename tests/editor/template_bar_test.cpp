// The template bar in a control's frame, against Config.xml and .fcl files made by hand in a system
// folder of each test's own: which libraries get folders, which is selected, the gallery's pictures
// and items, the built-in libraries of automation, removals, a library that cannot be read, and the
// bar's private folder.

#include "automation_fixture.h"
#include "document/library_file.h"
#include "platform/win/dc.h"
#include "support/archive_support.h"
#include "support/doc_test_support.h"
#include "support/file_size_limit.h"
#include "support/library_test_support.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

using doc_test::Bytes;
using doc_test::TempDir;
using doc_test::WriteBytes;
using doc_test::WriteText;
using library_test::Config;
using library_test::Entry;

namespace {

// A w x h BMP of 24 bits, every pixel the colour given (0xRRGGBB), from the format's layout.
std::vector<BYTE> SolidBmp(int w, int h, uint32_t rgb)
{
    const int stride = (w * 3 + 3) / 4 * 4;
    Bytes b;
    b.u8('B').u8('M').u32(uint32_t(54 + stride * h)).u16(0).u16(0).u32(54);
    b.u32(40).i32(w).i32(h).u16(1).u16(24).u32(0).u32(uint32_t(stride * h)).i32(2835).i32(2835).u32(0).u32(0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            b.u8(uint8_t(rgb)).u8(uint8_t(rgb >> 8)).u8(uint8_t(rgb >> 16));
        for (int pad = w * 3; pad < stride; ++pad)
            b.u8(0);
    }
    return b.b;
}

// A library of a name, icon blocks (an empty block is a slot without a picture), item names and one
// rectangle template per name.
std::vector<BYTE> Library(const std::string& name, const std::vector<std::vector<BYTE>>& icons,
                          const std::vector<std::string>& items)
{
    Bytes b;
    b.str(name);
    b.u32(uint32_t(icons.size()));
    for (const std::vector<BYTE>& icon : icons)
        b.u32(uint32_t(icon.size())).raw(icon);
    b.u16(uint16_t(items.size()));
    for (const std::string& item : items)
        b.str(item);
    b.u16(0);
    b.u16(uint16_t(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        CVectorRect r;
        r.Width = 40;
        if (i == 0) {
            const std::string tag = "CVectorRect";
            b.u16(0xFFFF).u16(0).u16(uint16_t(tag.size()));
            b.b.insert(b.b.end(), tag.begin(), tag.end());
        } else {
            b.u16(0x8001);
        }
        b.raw(doc_test::RecordOf(r));
    }
    return b.b;
}

std::vector<BYTE> Simple(const std::string& name, const std::vector<std::string>& items)
{
    std::vector<std::vector<BYTE>> icons(items.size(), SolidBmp(32, 32, 0x336699));
    return Library(name, icons, items);
}

class TemplateBar : public AutomationTest {
protected:
    TemplateBar() { siteAtStart = false; }
    void SetUp() override
    {
        std::filesystem::create_directory(system.File("Libraries"));
        WriteBytes(system.File("Libraries/a.fcl"), Simple("A", {"a0", "a1"}));
        WriteBytes(system.File("Libraries/b.fcl"), Simple("B", {"b0", "b1", "b2"}));
        WriteBytes(system.File("Libraries/c.fcl"), Simple("C", {"c0"}));
        systemDir.Set(system.Path());
        AutomationTest::SetUp();
    }
    void TearDown() override
    {
        AutomationTest::TearDown();
        systemDir.Restore();
    }
    // The control sited with Config.xml as given.
    void Start(const std::string& config)
    {
        WriteText(system.File("Config.xml"), config);
        Site();
    }
    CTemplateBar& Bar() { return Frame()->GetTemplateBar(); }
    std::vector<std::string> Folders()
    {
        std::vector<std::string> out;
        CKVOutBarCtrl& bar = Bar().GetOutBar();
        for (int i = 0; i < bar.GetFolderCount(); ++i)
            out.push_back(bar.GetFolder(i)->m_name + ":" + std::to_string(bar.GetFolderData(i)));
        return out;
    }
    std::vector<std::string> Items()
    {
        std::vector<std::string> out;
        CQmListCtrl& g = Bar().GetGallery();
        for (int i = 0; i < g.GetItemCount(); ++i)
            out.push_back(g.GetItemText(i).str());
        return out;
    }
    std::vector<std::string> Messages()
    {
        std::vector<std::string> out;
        for (const auto& m : backend->MessageBoxLog())
            out.push_back(m.text);
        return out;
    }

    TempDir system;
    doc_test::ScopedEnv systemDir{"VISTREL_SYSTEM_DIR"};
};

} // namespace

TEST_F(TemplateBar, ConfigGivesOneFolderPerShownPathAndIdAndTheLastIsSelected)
{
    WriteBytes(system.File("Libraries/broken.fcl"), {0x05, 'B', 'r'});
    std::filesystem::create_directory(system.File("Libraries/up"));
    Start(Config(Entry("1", "A", "Libraries\\a.fcl", "TRUE", "TRUE") +
                 Entry("2", "A again", "LIBRARIES\\A.fcl", "true") +  // the same file, found ignoring case
                 Entry("1", "Same id", "Libraries\\c.fcl") +          // an id that has a folder
                 Entry("3", "Hidden", "Libraries\\c.fcl", "false") +  //
                 Entry("4", "Broken", "Libraries\\broken.fcl") +      // reported, then the next entry
                 Entry("5", "Missing", "Libraries\\none.fcl") +       //
                 Entry("7", "Climbing", "Libraries\\up\\..\\a.fcl") + // ".." is refused
                 Entry("6", "B", "Libraries\\b.fcl")));
    EXPECT_EQ(Folders(), (std::vector<std::string>{"A:1", "B:6"}));
    // A had the focus, but B came last: B's folder is selected and shown.
    EXPECT_EQ(Bar().GetOutBar().GetSelFolder(), 1);
    EXPECT_EQ(Bar().GetCurrentLibraryId(), 6);
    EXPECT_EQ(Items(), (std::vector<std::string>{"b0", "b1", "b2"}));
    EXPECT_EQ(Bar().GetCurrentLibrary()->m_Name, "B");
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"archive: unexpected end of data", "file: not found", "file: not found"}));
    // The table: folder numbers in order, resolved paths.
    const auto& table = Bar().GetLibraries();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at(1).folder, 0);
    EXPECT_EQ(table.at(6).folder, 1);
    EXPECT_EQ(Bar().GetLibraryPath(1), system.File("Libraries/a.fcl"));
    EXPECT_EQ(Bar().GetLibraryName(6), "B");
    EXPECT_EQ(Bar().GetLibraryPath(9), "");
    // The gallery belongs to this frame and has the frame's colour.
    EXPECT_EQ(Bar().GetGallery().m_pFrame, Frame());
    EXPECT_EQ(Bar().GetGallery().GetBkColor(), RGB(160, 193, 238));
    EXPECT_EQ(Bar().GetOutBar().GetBarStyle(), CTemplateBar::kOutBarStyle);
}

TEST_F(TemplateBar, ConfigThatDoesNotParseOrIsMissing)
{
    struct Case {
        const char* what;
        const char* config; // null: no Config.xml
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"not well formed", "<KVConfig><KVLibrary><Template id=\"1\"", {}},
        {"without KVLibrary", "<KVConfig><Other/></KVConfig>", {}},
        {"missing", nullptr, {"file: not found"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        if (c.config)
            WriteText(system.File("Config.xml"), c.config);
        else
            std::filesystem::remove(system.File("Config.xml"));
        Site();
        EXPECT_TRUE(Folders().empty());
        EXPECT_EQ(Bar().GetGallery().GetItemCount(), 0);
        EXPECT_EQ(Messages(), c.messages);
    }
}

TEST_F(TemplateBar, ConfigAndLibrariesAreOnlyRead)
{
    WriteText(system.File("Config.xml"), Config(Entry("1", "A", "Libraries\\a.fcl")));
    const auto before = std::filesystem::last_write_time(system.File("Config.xml"));
    ::chmod(system.File("Config.xml").c_str(), 0444);
    ::chmod(system.File("Libraries/a.fcl").c_str(), 0444);
    Site();
    EXPECT_EQ(Folders(), (std::vector<std::string>{"A:1"}));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(std::filesystem::last_write_time(system.File("Config.xml")), before);
}

TEST_F(TemplateBar, GalleryGetsOneLargePictureOfItsOwnPerItem)
{
    // A 2 x 1 icon (scaled to 32 x 32), an empty slot, and a 32 x 32 icon with a magenta mark.
    std::vector<BYTE> marked = SolidBmp(32, 32, 0x0000FF);
    marked[54] = 0xFF, marked[55] = 0x00, marked[56] = 0xFF; // bottom-left pixel magenta
    WriteBytes(system.File("Libraries/p.fcl"),
               Library("P", {SolidBmp(2, 1, 0xFF0000), {}, marked}, {"red", "none", "blue"}));
    Start(Config(Entry("1", "P", "Libraries\\p.fcl")));
    CQmListCtrl& g = Bar().GetGallery();
    EXPECT_EQ(Items(), (std::vector<std::string>{"red", "none", "blue"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(g.GetItemImage(i), i);
    EXPECT_EQ(g.GetIconSpacing(), CSize(80, 65));
    CImageList* large = g.GetImageList(LVSIL_NORMAL);
    CImageList* small = g.GetImageList(LVSIL_SMALL);
    ASSERT_TRUE(large && small);
    // Nothing has shown the gallery yet: no icon is decoded, no picture made.
    EXPECT_FALSE(Bar().GetCurrentLibrary()->m_Images[0].IsDecoded());
    EXPECT_EQ(large->GetImageCount(), 0);
    // Its first paint makes them, once.
    g.SendMessage(WM_PAINT);
    g.SendMessage(WM_PAINT);
    ASSERT_EQ(large->GetImageCount(), 3);
    EXPECT_EQ(large->GetImageSize(), CSize(32, 32));
    EXPECT_EQ(large->Picture(0).GetPixel(16, 16), 0xFFFF0000u);
    EXPECT_EQ(large->Picture(0).GetPixel(31, 31), 0xFFFF0000u);
    EXPECT_EQ(large->Picture(1).GetPixel(16, 16) >> 24, 0u);
    EXPECT_EQ(large->Picture(2).GetPixel(16, 16), 0xFF0000FFu);
    EXPECT_EQ(large->Picture(2).GetPixel(0, 31) >> 24, 0u); // magenta is transparent
    ASSERT_EQ(small->GetImageCount(), 3);
    EXPECT_EQ(small->GetImageSize(), CSize(16, 16));
    EXPECT_EQ(small->Picture(0).GetPixel(8, 8), small->Picture(2).GetPixel(8, 8));
}

TEST_F(TemplateBar, LoadTemplateAddsThenRemovesABuiltInLibrary)
{
    Start(Config(Entry("1", "A", "Libraries\\a.fcl")));
    EXPECT_EQ(Call("LoadTemplate", {Str("3007"), Str("Blocks")}), S(1));
    EXPECT_EQ(Folders(), (std::vector<std::string>{"A:1", "Blocks:3007"}));
    EXPECT_EQ(Bar().GetOutBar().GetSelFolder(), 1);
    ASSERT_NE(Bar().GetCurrentLibrary(), nullptr);
    const size_t blocks = Bar().GetCurrentLibrary()->m_Names.size();
    EXPECT_GE(blocks, 6u);
    EXPECT_EQ(Items().size(), blocks);
    Bar().GetGallery().SendMessage(WM_PAINT);
    EXPECT_EQ(Bar().GetGallery().GetImageList(LVSIL_NORMAL)->GetImageCount(), int(blocks));
    EXPECT_EQ(Bar().GetLibraryPath(3007), Bar().BuiltInLibraryPath(3007));
    // The number as the C library reads it: "241 flow" is 241.
    EXPECT_EQ(Call("LoadTemplate", {Str(" 241 flow"), Str("Flowchart")}), S(1));
    EXPECT_EQ(Call("LoadTemplate", {Str("3007"), Str("Blocks")}), S(0));
    EXPECT_EQ(Folders(), (std::vector<std::string>{"A:1", "Flowchart:241"}));
    Call("UnloadTemplate", {S(241)});
    EXPECT_EQ(Folders(), (std::vector<std::string>{"A:1"}));
    EXPECT_EQ(Items(), (std::vector<std::string>{"a0", "a1"}));
    // An id already in the bar, a number without a library (16 bits: 3005 + 65536 is not 3005).
    EXPECT_EQ(Call("LoadTemplate", {Str("1"), Str("Again")}), S(0));
    EXPECT_EQ(Call("LoadTemplate", {Str("68541"), Str("Wrapped")}), S(0));
    EXPECT_EQ(Folders(), (std::vector<std::string>{"A:1"}));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"file: not found"}));
    // Unloading what is not loaded does nothing.
    Call("UnloadTemplate", {S(3005)});
    EXPECT_EQ(Folders(), (std::vector<std::string>{"A:1"}));
}

TEST_F(TemplateBar, TheLastFolderIsNeverRemoved)
{
    Start(Config(""));
    EXPECT_TRUE(Folders().empty());
    EXPECT_EQ(Call("LoadTemplate", {Str("3005"), Str("Basic")}), S(1));
    Call("UnloadTemplate", {S(3005)});
    EXPECT_EQ(Folders(), (std::vector<std::string>{"Basic:3005"}));
    // Loading it again asks to unload it, which the last folder refuses as well.
    EXPECT_EQ(Call("LoadTemplate", {Str("3005"), Str("Basic")}), S(0));
    EXPECT_EQ(Folders(), (std::vector<std::string>{"Basic:3005"}));
    Bar().RemoveLibraryFolder(0);
    EXPECT_EQ(Folders(), (std::vector<std::string>{"Basic:3005"}));
    EXPECT_EQ(Bar().GetOutBar().RemoveFolder(0), 0);
}

TEST_F(TemplateBar, RemovingAMiddleFolderKeepsTheIds)
{
    Start(Config(Entry("10", "A", "Libraries\\a.fcl") + Entry("20", "B", "Libraries\\b.fcl") +
                 Entry("30", "C", "Libraries\\c.fcl")));
    Bar().RemoveLibraryFolder(1);
    EXPECT_EQ(Folders(), (std::vector<std::string>{"A:10", "C:30"}));
    const auto& table = Bar().GetLibraries();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at(10).folder, 0);
    EXPECT_EQ(table.at(30).folder, 1);
    // The folder before the removed one is selected and shown.
    EXPECT_EQ(Bar().GetOutBar().GetSelFolder(), 0);
    EXPECT_EQ(Bar().GetCurrentLibraryId(), 10);
    EXPECT_EQ(Items(), (std::vector<std::string>{"a0", "a1"}));
    // Removing folder 0 opens the one after it.
    Bar().RemoveLibraryFolder(0);
    EXPECT_EQ(Folders(), (std::vector<std::string>{"C:30"}));
    EXPECT_EQ(Items(), (std::vector<std::string>{"c0"}));
    EXPECT_EQ(Bar().GetLibraries().at(30).folder, 0);
}

TEST_F(TemplateBar, ABrokenLibraryLeavesGalleryAndFolderAsTheyWere)
{
    Start(Config(Entry("1", "A", "Libraries\\a.fcl") + Entry("2", "B", "Libraries\\b.fcl")));
    ASSERT_EQ(Folders().size(), 2u);
    CKVOutBarCtrl& outbar = Bar().GetOutBar();
    ASSERT_EQ(outbar.SetSelFolder(0), 1);
    ASSERT_EQ(Items(), (std::vector<std::string>{"a0", "a1"}));
    // B's file is damaged now: the switch to it is refused and reported.
    WriteBytes(system.File("Libraries/b.fcl"), {0x01, 'B', 0xFF, 0xFF, 0xFF, 0x7F});
    EXPECT_EQ(outbar.SetSelFolder(1), 0);
    EXPECT_EQ(outbar.GetSelFolder(), 0);
    EXPECT_EQ(Bar().GetCurrentLibraryId(), 1);
    EXPECT_EQ(Bar().GetCurrentId(), 1);
    EXPECT_EQ(Bar().GetCurrentLibrary()->m_Name, "A");
    EXPECT_EQ(Items(), (std::vector<std::string>{"a0", "a1"}));
    EXPECT_EQ(Messages().size(), 1u);
    // Removing A would open B: refused too, and the table stays.
    Bar().RemoveLibraryFolder(0);
    EXPECT_EQ(Folders().size(), 2u);
    EXPECT_EQ(Bar().GetLibraries().at(2).folder, 1);
    EXPECT_EQ(Items(), (std::vector<std::string>{"a0", "a1"}));
}

TEST_F(TemplateBar, NotificationsTheBarAnswers)
{
    Start(Config(Entry("1", "A", "Libraries\\a.fcl")));
    OutBarNotifyInfo info;
    info.index = 0;
    info.text = "a1";
    // An item click shows its text; a removal of the only folder is refused; others pass.
    EXPECT_EQ(Bar().SendMessage(OutBarNotify, CKVOutBarCtrl::NM_OB_ITEMCLICK, LPARAM(&info)), 1);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"a1"}));
    EXPECT_EQ(Bar().SendMessage(OutBarNotify, CKVOutBarCtrl::NM_OB_ONFOLDERDELETE, LPARAM(&info)), 0);
    EXPECT_EQ(Bar().SendMessage(OutBarNotify, CKVOutBarCtrl::NM_OB_ITEMHOVER, LPARAM(&info)), 1);
    EXPECT_EQ(Folders().size(), 1u);
}

TEST_F(TemplateBar, ABuiltInLibraryThatCannotBeWrittenAgainKeepsItsFileAndLoads)
{
    Start(Config(Entry("1", "A", "Libraries\\a.fcl")));
    // Extracted by the first load; the second unloads it.
    EXPECT_EQ(Call("LoadTemplate", {Str("3007"), Str("Blocks")}), S(1));
    EXPECT_EQ(Call("LoadTemplate", {Str("3007"), Str("Blocks")}), S(0));
    const std::string path = Bar().BuiltInLibraryPath(3007).str();
    const std::string before = doc_test::ReadText(path);
    ASSERT_GT(before.size(), 64u);
    {
        FileSizeLimit limit(64);
        EXPECT_EQ(Call("LoadTemplate", {Str("3007"), Str("Blocks")}), S(1));
    }
    EXPECT_EQ(doc_test::ReadText(path), before);
    EXPECT_EQ(Folders(), (std::vector<std::string>{"A:1", "Blocks:3007"}));
}

TEST_F(TemplateBar, ThePrivateFolderHoldsTheBuiltInLibrariesAndGoesWithTheBar)
{
    Start(Config(Entry("1", "A", "Libraries\\a.fcl") + Entry("2", "B", "Libraries\\b.fcl")));
    // Nothing is copied out before a built-in library is asked for.
    EXPECT_TRUE(Bar().GetTempFolder().empty());
    EXPECT_EQ(Bar().BuiltInLibraryPath(3005), "");
    for (int id : CTemplateBar::kBuiltInLibraries)
        EXPECT_EQ(Call("LoadTemplate", {Str(std::to_string(id)), Str("Built in")}), S(1)) << id;
    const std::string folder = Bar().GetTempFolder();
    ASSERT_FALSE(folder.empty());
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(std::filesystem::path(folder).parent_path().filename().string().rfind("kvl", 0), 0u);
    for (int id : CTemplateBar::kBuiltInLibraries)
        EXPECT_TRUE(std::filesystem::is_regular_file(Bar().BuiltInLibraryPath(id).str())) << id;
    // Destroying the control opens no library on the way and removes the folder.
    driver.ReleaseDispatch();
    ctrl = nullptr;
    host.DestroyWindow();
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(TemplateBar, TheGalleryTakesTheFramesColourWhenItIsBuilt)
{
    Start(Config(Entry("1", "A", "Libraries\\a.fcl")));
    // A later put changes the frame's field only.
    Put("clrTemplateBk", C(0x80000000u | COLOR_WINDOWFRAME));
    EXPECT_EQ(Frame()->clrTemplateBk, 0x80000000u | COLOR_WINDOWFRAME);
    EXPECT_EQ(Bar().GetGallery().GetBkColor(), RGB(160, 193, 238));
    // Built again, the gallery translates the system colour.
    Bar().LoadLibraryList();
    EXPECT_EQ(Bar().GetGallery().GetBkColor(), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(Folders().size(), 1u);
}
