// Colour schemes: the scheme file read and written byte for byte from hand-built fixtures, damaged
// files, where the file is read from and written to, and the Color Schemes and New Color Scheme
// dialogs driven through their controls.

#include "dialogs/color_schemes_dlg.h"
#include "dialogs/new_color_scheme_dlg.h"

#include "document/document_file.h"
#include "editor/command_enable_probe.h"
#include "editor/view_input_fixture.h"
#include "platform/base/folders.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr UINT kColorSchemesCommand = 32880;

// The file's layout, spelled out: little-endian integers, the name's length in one byte below 255,
// else 0xFF and 16 bits.
std::string Le32(uint32_t v)
{
    return {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}
std::string Record(const std::string& name, uint32_t front, uint32_t back, uint32_t shadow, uint32_t line,
                   uint32_t text)
{
    std::string r;
    if (name.size() < 255) {
        r += char(name.size());
    } else {
        r += '\xFF';
        r += char(name.size() & 0xFF);
        r += char(name.size() >> 8);
    }
    return r + name + Le32(front) + Le32(back) + Le32(shadow) + Le32(line) + Le32(text);
}

const std::string kOcean = Record("Ocean", 0xFFEECC, 0x804000, 0x404040, 0x200000, 0x000080);
const std::string kDesert = Record("Desert", 0x80C0FF, 0x0080C0, 0x303030, 0x004080, 0x002040);
const std::string kForest = Record("forest", 0x00FF00, 0x008000, 0x101010, 0x003000, 0xFFFFFF);

std::string File(std::vector<std::string> records)
{
    std::string bytes = Le32(uint32_t(records.size()));
    for (const std::string& r : records)
        bytes += r;
    return bytes;
}

std::string Read(const std::string& path)
{
    std::string bytes;
    return ReadWholeFile(path.c_str(), &bytes) ? bytes : std::string("<none>");
}

void Write(const std::string& path, const std::string& bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_TRUE(ReplaceFile(path.c_str(), bytes));
}

std::vector<std::string> Names(const CColorSchemesDlg& d)
{
    std::vector<std::string> out;
    for (int i = 0; i < d.GetSchemeCount(); ++i)
        out.push_back(d.GetScheme(i)->name.str());
    return out;
}

std::vector<std::string> ListTexts(CListBox& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString s;
        list.GetText(i, s);
        out.push_back(s.str());
    }
    return out;
}

// The swatches of the Color Schemes dialog: front, back, shadow, line, text.
std::vector<COLORREF> Swatches(CColorSchemesDlg& d)
{
    return {d.m_front.GetColor(), d.m_back.GetColor(), d.m_shadow.GetColor(), d.m_line.GetColor(), d.m_text.GetColor()};
}

class SavedEnv {
public:
    explicit SavedEnv(const char* name) : name_(name)
    {
        if (const char* v = std::getenv(name))
            value_ = v, had_ = true;
    }
    ~SavedEnv()
    {
        if (had_)
            ::setenv(name_, value_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::string value_;
    bool had_ = false;
};

class ColorSchemes : public ViewInputTest {
protected:
    void SetUp() override
    {
        ViewInputTest::SetUp();
        userDir = vistrel::MakePrivateFolder(vistrel::ScratchFolder(), "user");
        dataDir = vistrel::MakePrivateFolder(vistrel::ScratchFolder(), "data");
        ASSERT_FALSE(userDir.empty());
        ASSERT_FALSE(dataDir.empty());
        ::setenv("VISTREL_SYSTEM_DIR", userDir.c_str(), 1);
        ::setenv("VISTREL_DATA_DIR", dataDir.c_str(), 1);
        userFile = userDir + "/Config/ClrInfo.cfg";
        dataFile = dataDir + "/Config/ClrInfo.cfg";
        backend->onDialog = [this](CDialog& d) {
            if (auto* s = dynamic_cast<CColorSchemesDlg*>(&d)) {
                ASSERT_TRUE(onSchemes) << "Color Schemes opened unexpectedly";
                onSchemes(*s);
            } else if (auto* n = dynamic_cast<CNewColorSchemeDlg*>(&d)) {
                ASSERT_FALSE(onNew.empty()) << "New Color Scheme opened unexpectedly";
                auto next = onNew.front();
                onNew.erase(onNew.begin());
                next(*n);
            }
        };
    }
    void TearDown() override
    {
        fs::remove_all(userDir);
        fs::remove_all(dataDir);
        ViewInputTest::TearDown();
    }
    // The view's command, as the menu sends it; the hook answers.
    void Open(std::function<void(CColorSchemesDlg&)> hook)
    {
        onSchemes = std::move(hook);
        Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(kColorSchemesCommand, 0), 0);
        onSchemes = nullptr;
        EXPECT_TRUE(onNew.empty()) << "a New Color Scheme run left unanswered";
    }
    // A New Color Scheme run that types a name and OKs, keeping the colours it was given.
    static std::function<void(CNewColorSchemeDlg&)> NameIt(const char* name)
    {
        return [name](CNewColorSchemeDlg& n) {
            n.SetDlgItemText(CNewColorSchemeDlg::kName, name);
            n.ClickButton(IDOK);
        };
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> out;
        for (const auto& m : backend->MessageBoxLog())
            out.push_back(m.text);
        return out;
    }

    SavedEnv systemDir{"VISTREL_SYSTEM_DIR"};
    SavedEnv dataDirEnv{"VISTREL_DATA_DIR"};
    std::string userDir, dataDir, userFile, dataFile;
    std::function<void(CColorSchemesDlg&)> onSchemes;
    std::vector<std::function<void(CNewColorSchemeDlg&)>> onNew;
};

} // namespace

TEST(ColorSchemeFile, HandBuiltFilesReadAndWriteBackByteForByte)
{
    const std::string longName(300, 'n');
    struct Row {
        const char* what;
        std::string bytes;
        std::vector<std::string> names;
    };
    const std::string longRecord = Record(longName, 1, 2, 3, 4, 5);
    // The long name's marker and 16-bit length, as the layout gives them.
    ASSERT_EQ(longRecord.substr(0, 3), std::string("\xFF\x2C\x01", 3));
    const Row rows[] = {
        {"no schemes", File({}), {}},
        {"one", File({kOcean}), {"Ocean"}},
        {"a 300-byte name among short ones", File({kOcean, longRecord, kDesert}), {"Ocean", longName, "Desert"}},
        {"a name of 254 bytes, the last with a one-byte length",
         File({Record(std::string(254, 'a'), 0, 0, 0, 0, 0)}),
         {std::string(254, 'a')}},
        {"an empty name", File({Record("", 0, 0, 0, 0, 0)}), {""}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        vistrel::ColorSchemeRead read = vistrel::ParseColorSchemes(r.bytes);
        EXPECT_FALSE(read.damaged);
        std::vector<std::string> names;
        std::vector<const ColorInfo*> schemes;
        for (const auto& s : read.schemes) {
            names.push_back(s->name.str());
            schemes.push_back(s.get());
        }
        EXPECT_EQ(names, r.names);
        EXPECT_EQ(vistrel::FormatColorSchemes(schemes), r.bytes);
    }
    // The colours in their order: front, back, shadow, line, text.
    vistrel::ColorSchemeRead read = vistrel::ParseColorSchemes(File({kOcean}));
    ASSERT_EQ(read.schemes.size(), 1u);
    const ColorInfo& ocean = *read.schemes[0];
    EXPECT_EQ(std::vector<COLORREF>({ocean.front, ocean.back, ocean.shadow, ocean.line, ocean.text}),
              std::vector<COLORREF>({0xFFEECC, 0x804000, 0x404040, 0x200000, 0x000080}));
    // A new record's defaults.
    const ColorInfo fresh;
    EXPECT_EQ(std::vector<COLORREF>({fresh.front, fresh.back, fresh.shadow, fresh.line, fresh.text}),
              std::vector<COLORREF>({0xFFFFFF, 0x000000, 0xC0C0C0, 0x000000, 0x000000}));
}

TEST(ColorSchemeFile, DamagedFilesKeepTheRecordsBeforeTheDamage)
{
    struct Row {
        const char* what;
        std::string bytes;
        std::vector<std::string> names;
    };
    const std::string two = File({kOcean, kDesert});
    const Row rows[] = {
        {"empty", "", {}},
        {"a count cut short", std::string("\x02\x00", 2), {}},
        {"truncated in the second record", two.substr(0, two.size() - 3), {"Ocean"}},
        {"a count beyond the data", Le32(5) + kOcean + kDesert, {"Ocean", "Desert"}},
        {"a negative count", Le32(uint32_t(-1)) + kOcean, {}},
        {"a huge count", Le32(0x7FFFFFFF) + kOcean, {"Ocean"}},
        {"a name length beyond the file", Le32(2) + kOcean + std::string("\xFF\xF0\x7F", 3) + "short", {"Ocean"}},
        {"a 32-bit name length beyond the file", Le32(1) + std::string("\xFF\xFF\xFF", 3) + Le32(0x40000000) + "x", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        vistrel::ColorSchemeRead read = vistrel::ParseColorSchemes(r.bytes);
        EXPECT_TRUE(read.damaged);
        std::vector<std::string> names;
        for (const auto& s : read.schemes)
            names.push_back(s->name.str());
        EXPECT_EQ(names, r.names);
    }
}

TEST_F(ColorSchemes, TheFileComesFromTheUsersFolderElseTheInstalledDataAndNothingIsWrittenWithoutAChange)
{
    // Only the installed data folder has a file: its schemes are listed, and closing writes nothing.
    EXPECT_EQ(MenuEnabled(View(), kColorSchemesCommand), 1); // the dialog is linked
    Write(dataFile, File({kDesert, kOcean}));
    Doc()->m_ColorSchemeName = "ocean";
    for (int button : {IDOK, IDCANCEL}) {
        std::vector<std::string> listed;
        int selected = -2;
        Open([&](CColorSchemesDlg& d) {
            listed = ListTexts(d.m_list);
            selected = d.m_list.GetCurSel();
            d.ClickButton(button);
        });
        EXPECT_EQ(listed, (std::vector<std::string>{"Desert", "Ocean"}));
        EXPECT_EQ(selected, 1); // the document's last scheme, whatever its case
        EXPECT_FALSE(fs::exists(userDir + "/Config"));
        EXPECT_EQ(Read(dataFile), File({kDesert, kOcean}));
    }

    // The user's own file comes first.
    Write(userFile, File({kForest}));
    std::vector<std::string> listed;
    Open([&](CColorSchemesDlg& d) {
        listed = Names(d);
        d.ClickButton(IDCANCEL);
    });
    EXPECT_EQ(listed, std::vector<std::string>{"forest"});

    // No file anywhere: an empty list and no message.
    fs::remove(userFile);
    fs::remove(dataFile);
    const size_t shown = backend->MessageBoxLog().size();
    Open([&](CColorSchemesDlg& d) {
        listed = Names(d);
        d.ClickButton(IDOK);
    });
    EXPECT_TRUE(listed.empty());
    EXPECT_EQ(backend->MessageBoxLog().size(), shown);
    EXPECT_FALSE(fs::exists(userFile));
}

TEST_F(ColorSchemes, AChangeIsWrittenWholeIntoTheUsersFolderThroughATemporaryFile)
{
    // Read from the data folder, written to the user's: the data folder's file stays.
    Write(dataFile, File({kOcean, kDesert}));
    onNew = {[](CNewColorSchemeDlg& n) {
        // A new scheme starts from the defaults with an empty name.
        EXPECT_EQ(n.GetDlgItemText(CNewColorSchemeDlg::kName), "");
        EXPECT_EQ(n.m_foreground.GetColor(), 0xFFFFFFu);
        EXPECT_EQ(n.m_shadow.GetColor(), 0xC0C0C0u);
        n.SetDlgItemText(CNewColorSchemeDlg::kName, "Dusk");
        n.ClickButton(IDOK);
    }};
    Open([&](CColorSchemesDlg& d) {
        d.m_list.ChooseItem(0);
        d.ClickButton(CColorSchemesDlg::kDefine);
        d.ClickButton(IDCANCEL);
    });
    const std::string dusk = Record("Dusk", 0xFFFFFF, 0x000000, 0xC0C0C0, 0x000000, 0x000000);
    EXPECT_EQ(Read(userFile), File({kOcean, dusk, kDesert}));
    EXPECT_EQ(Read(dataFile), File({kOcean, kDesert}));

    // The old file is replaced, not rewritten in place: a second name of it keeps the old bytes, and
    // nothing else is left in the folder.
    ASSERT_EQ(::link(userFile.c_str(), (userDir + "/old-link").c_str()), 0);
    Open([&](CColorSchemesDlg& d) {
        d.m_list.ChooseItem(2);
        d.ClickButton(CColorSchemesDlg::kDelete);
        d.ClickButton(IDOK);
    });
    EXPECT_EQ(Read(userFile), File({kOcean, dusk}));
    EXPECT_EQ(Read(userDir + "/old-link"), File({kOcean, dusk, kDesert}));
    std::vector<std::string> entries;
    for (const auto& e : fs::directory_iterator(userDir + "/Config"))
        entries.push_back(e.path().filename().string());
    EXPECT_EQ(entries, std::vector<std::string>{"ClrInfo.cfg"});

    // A user's folder that cannot hold the file (its Config is a plain file): the message, and the
    // schemes read from the data folder as they were.
    fs::remove_all(userDir + "/Config");
    Write(userDir + "/Config", "not a folder");
    Open([&](CColorSchemesDlg& d) {
        EXPECT_EQ(Names(d), (std::vector<std::string>{"Ocean", "Desert"}));
        d.m_list.ChooseItem(0);
        d.ClickButton(CColorSchemesDlg::kDelete);
        d.ClickButton(IDOK);
    });
    EXPECT_EQ(Messages().back(), "Unable to save the color schemes to " + userFile + ".");
    EXPECT_EQ(Read(userDir + "/Config"), "not a folder");
    EXPECT_EQ(Read(dataFile), File({kOcean, kDesert}));
}

TEST_F(ColorSchemes, ADamagedFileShowsWhatWasReadAndSurvivesUnderItsBackupName)
{
    const std::string damaged = Le32(3) + kOcean + kDesert.substr(0, 9);
    Write(userFile, damaged);
    // Looking only: the message, the schemes before the damage, and the file left alone.
    std::vector<std::string> listed;
    Open([&](CColorSchemesDlg& d) {
        listed = Names(d);
        d.ClickButton(IDOK);
    });
    EXPECT_EQ(listed, std::vector<std::string>{"Ocean"});
    EXPECT_EQ(Messages().back(), "Unexpected file format.");
    EXPECT_EQ(Read(userFile), damaged);
    EXPECT_FALSE(fs::exists(userFile + ".bak"));

    // A change: the new file holds the list, the old one is kept under the backup name.
    onNew = {NameIt("Dusk")};
    Open([&](CColorSchemesDlg& d) {
        d.ClickButton(CColorSchemesDlg::kDefine);
        d.ClickButton(IDCANCEL);
    });
    const std::string dusk = Record("Dusk", 0xFFFFFF, 0x000000, 0xC0C0C0, 0x000000, 0x000000);
    EXPECT_EQ(Read(userFile), File({dusk, kOcean}));
    EXPECT_EQ(Read(userFile + ".bak"), damaged);
}

TEST_F(ColorSchemes, DefineModifyAndDeleteEditTheListAndTheFile)
{
    Write(userFile, File({kOcean, kDesert, Record("Ocean", 1, 2, 3, 4, 5)}));
    View()->ColorSchemeName = "OCEAN";
    struct Seen {
        std::vector<std::string> names;
        int selected = -2;
        std::vector<COLORREF> swatches;
        BOOL applyEnabled = -1;
    };
    auto look = [](CColorSchemesDlg& d) {
        return Seen{Names(d), d.m_list.GetCurSel(), Swatches(d),
                    d.GetDlgItem(CColorSchemesDlg::kApply)->IsWindowEnabled()};
    };
    Seen opened, afterDefine, afterModify, afterDelete;
    onNew = {NameIt("Top"), [](CNewColorSchemeDlg& n) {
                 // Modify: the current name in the field, the scheme's colours in the swatches; a
                 // pick of the line colour through the colour dialog.
                 EXPECT_EQ(n.GetDlgItemText(CNewColorSchemeDlg::kName), "Desert");
                 EXPECT_EQ(n.m_line.GetColor(), 0x004080u);
                 n.SetDlgItemText(CNewColorSchemeDlg::kName, "Dunes");
                 n.ClickButton(CNewColorSchemeDlg::kLine);
                 n.ClickButton(IDOK);
             }};
    std::vector<COLORREF> asked;
    backend->onColorDialog = [&](vistrel::ColorDialogRequest& r) {
        asked.push_back(r.color);
        r.color = 0x123456;
        return true;
    };
    Open([&](CColorSchemesDlg& d) {
        // Two schemes share a name: the first is selected, Apply disabled.
        opened = look(d);
        // Define with nothing selected puts the scheme at the top.
        d.m_list.SetCurSel(-1);
        d.ClickButton(CColorSchemesDlg::kDefine);
        afterDefine = look(d);
        // Modify of "Desert" leaves no selection and the edited scheme in its place.
        d.m_list.ChooseItem(2);
        d.ClickButton(CColorSchemesDlg::kModify);
        afterModify = look(d);
        // Delete of the second "Ocean".
        d.m_list.ChooseItem(3);
        d.ClickButton(CColorSchemesDlg::kDelete);
        afterDelete = look(d);
        d.ClickButton(IDCANCEL);
    });
    EXPECT_EQ(opened.names, (std::vector<std::string>{"Ocean", "Desert", "Ocean"}));
    EXPECT_EQ(opened.selected, 0);
    EXPECT_EQ(opened.swatches, (std::vector<COLORREF>{0xFFEECC, 0x804000, 0x404040, 0x200000, 0x000080}));
    EXPECT_FALSE(opened.applyEnabled);
    EXPECT_EQ(afterDefine.names, (std::vector<std::string>{"Top", "Ocean", "Desert", "Ocean"}));
    EXPECT_EQ(afterDefine.selected, 0);
    EXPECT_EQ(afterDefine.swatches, (std::vector<COLORREF>{0xFFFFFF, 0, 0xC0C0C0, 0, 0}));
    EXPECT_TRUE(afterDefine.applyEnabled);
    EXPECT_EQ(asked, std::vector<COLORREF>{0x004080});
    EXPECT_EQ(afterModify.names, (std::vector<std::string>{"Top", "Ocean", "Dunes", "Ocean"}));
    EXPECT_EQ(afterModify.selected, -1);
    EXPECT_EQ(afterModify.swatches, (std::vector<COLORREF>{0x80C0FF, 0x0080C0, 0x303030, 0x123456, 0x002040}));
    EXPECT_EQ(afterDelete.names, (std::vector<std::string>{"Top", "Ocean", "Dunes"}));
    EXPECT_EQ(afterDelete.selected, -1);
    // Cancel after the changes: the file holds them all the same, and no step is recorded.
    const std::string top = Record("Top", 0xFFFFFF, 0x000000, 0xC0C0C0, 0x000000, 0x000000);
    const std::string dunes = Record("Dunes", 0x80C0FF, 0x0080C0, 0x303030, 0x123456, 0x002040);
    EXPECT_EQ(Read(userFile), File({top, kOcean, dunes}));
}

TEST_F(ColorSchemes, TheMessagesOfMissingSelectionsAndNamesAndACancelledPick)
{
    Write(userFile, File({kOcean}));
    onNew = {[](CNewColorSchemeDlg& n) {
        // No name: the message, and the dialog stays open; a cancelled pick keeps the swatch.
        n.ClickButton(IDOK);
        EXPECT_TRUE(n.IsModalLoopRunning());
        n.ClickButton(CNewColorSchemeDlg::kText);
        EXPECT_EQ(n.m_text.GetColor(), 0u);
        n.ClickButton(IDCANCEL);
    }};
    backend->onColorDialog = [](vistrel::ColorDialogRequest& r) {
        r.color = 0xABCDEF;
        return false;
    };
    std::vector<std::string> names;
    const size_t shown = backend->MessageBoxLog().size();
    Open([&](CColorSchemesDlg& d) {
        d.ClickButton(CColorSchemesDlg::kModify);
        d.ClickButton(CColorSchemesDlg::kDelete);
        d.ClickButton(CColorSchemesDlg::kDefine);
        names = Names(d);
        d.ClickButton(IDOK);
    });
    const std::vector<std::string> all = Messages();
    EXPECT_EQ(std::vector<std::string>(all.begin() + long(shown), all.end()),
              (std::vector<std::string>{"No color scheme is selected.", "No color scheme is selected.",
                                        "Please enter a name for the color scheme."}));
    EXPECT_EQ(names, std::vector<std::string>{"Ocean"});
    EXPECT_EQ(Read(userFile), File({kOcean}));
}

TEST_F(ColorSchemes, ApplyRecolours)
{
    Write(userFile, File({kOcean, kDesert}));
    // Every record starts with an alpha of its own.
    auto reset = [&] {
        for (CBaseObj* s : {static_cast<CBaseObj*>(a), static_cast<CBaseObj*>(b)}) {
            s->LineInfo.Color = 0x11000001;
            s->FillInfo.ForeColor = 0x22000002;
            s->FillInfo.BackColor = 0x33000003;
            s->ShadowInfo.ForeColor = 0x44000004;
            s->ShadowInfo.BackColor = 0x55000005;
        }
        CKanvoView* v = View();
        v->DefaultLine.Color = v->WorkLine.Color = 0x66000006;
        v->DefaultRegion.ForeColor = v->WorkRegion.ForeColor = 0x77000007;
        v->DefaultRegion.BackColor = v->WorkRegion.BackColor = 0x88000008;
        v->DefaultShadow.ForeColor = v->WorkShadow.ForeColor = 0x99000009;
        v->DefaultShadow.BackColor = v->WorkShadow.BackColor = 0xAA00000A;
        v->DefaultText.Color = v->WorkText.Color = 0xBB00000B;
        Doc()->m_ColorSchemeName = "";
    };
    // Ocean in record colours: front 0xCCEEFF, back 0x004080, shadow 0x404040, line 0x000020,
    // text 0x800000.
    auto shape = [](CBaseObj* s) {
        return std::vector<DWORD>{s->LineInfo.Color, s->FillInfo.ForeColor, s->FillInfo.BackColor,
                                  s->ShadowInfo.ForeColor, s->ShadowInfo.BackColor};
    };
    const std::vector<DWORD> untouched{0x11000001, 0x22000002, 0x33000003, 0x44000004, 0x55000005};
    const std::vector<DWORD> oceanShape{0x11000020, 0x22CCEEFF, 0x33004080, 0x44404040, 0x55404040};
    auto defaults = [&](bool work) {
        CKanvoView* v = View();
        return std::vector<DWORD>{work ? v->WorkLine.Color : v->DefaultLine.Color,
                                  work ? v->WorkRegion.ForeColor : v->DefaultRegion.ForeColor,
                                  work ? v->WorkRegion.BackColor : v->DefaultRegion.BackColor,
                                  work ? v->WorkShadow.ForeColor : v->DefaultShadow.ForeColor,
                                  work ? v->WorkShadow.BackColor : v->DefaultShadow.BackColor,
                                  work ? v->WorkText.Color : v->DefaultText.Color};
    };
    const std::vector<DWORD> oldDefaults{0x66000006, 0x77000007, 0x88000008, 0x99000009, 0xAA00000A, 0xBB00000B};
    const std::vector<DWORD> oceanDefaults{0x66000020, 0x77CCEEFF, 0x88004080, 0x99404040, 0xAA404040, 0xBB800000};

    // Nothing selected, Apply then Cancel: every shape and both sets of defaults, each alpha kept;
    // the document has the scheme's name; Apply is disabled again; no step.
    reset();
    View()->DeselectAll();
    const size_t steps = Steps();
    BOOL applyAfter = TRUE;
    Open([&](CColorSchemesDlg& d) {
        d.m_list.ChooseItem(0);
        d.ClickButton(CColorSchemesDlg::kApply);
        applyAfter = d.GetDlgItem(CColorSchemesDlg::kApply)->IsWindowEnabled();
        d.ClickButton(IDCANCEL);
    });
    EXPECT_FALSE(applyAfter);
    EXPECT_EQ(shape(a), oceanShape);
    EXPECT_EQ(shape(b), oceanShape);
    EXPECT_EQ(defaults(false), oceanDefaults);
    EXPECT_EQ(defaults(true), oceanDefaults);
    EXPECT_EQ(Doc()->m_ColorSchemeName, "Ocean");
    EXPECT_EQ(Steps(), steps);

    // One shape selected, OK (a double click on the entry): only that shape; the step recorded.
    reset();
    View()->Select(b, FALSE);
    Open([&](CColorSchemesDlg& d) { d.m_list.DoubleClickItem(0); });
    EXPECT_EQ(shape(a), untouched);
    EXPECT_EQ(shape(b), oceanShape);
    EXPECT_EQ(defaults(false), oldDefaults);
    EXPECT_EQ(Doc()->m_ColorSchemeName, "Ocean");
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(LastStep(), "Color Schemes");

    // Modify leaves no selection; Apply right after it uses the swatches under the name current
    // before.
    reset();
    View()->DeselectAll();
    onNew = {NameIt("Renamed")};
    Open([&](CColorSchemesDlg& d) {
        d.m_list.ChooseItem(1);
        d.ClickButton(CColorSchemesDlg::kModify);
        d.ClickButton(CColorSchemesDlg::kApply);
        d.ClickButton(IDCANCEL);
    });
    EXPECT_EQ(Doc()->m_ColorSchemeName, "Desert");
    EXPECT_EQ(a->LineInfo.Color, 0x11804000u); // Desert's line, 0x004080 as a COLORREF
}
