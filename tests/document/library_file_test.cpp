// Shape libraries against hand-built .fcl files and Config.xml, and the template lookup of the
// XML reader.

#include "document/kanvo_doc.h"
#include "document/library_file.h"
#include "platform/afx/file.h"
#include "platform/win/headless/headless_backend.h"
#include "shapes/vector_rect.h"
#include "support/archive_support.h"
#include "support/doc_test_support.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using doc_test::Bytes;
using doc_test::RecordOf;
using doc_test::TempDir;
using doc_test::WriteBytes;
using doc_test::WriteText;

namespace {

// A 2 x 1 BMP of 24 bits, blue then red, from the format's layout.
std::vector<BYTE> TinyBmp()
{
    Bytes b;
    // The headers take 14 + 40 = 54 bytes, which is where the pixels start. The one row has 2 * 3
    // = 6 bytes padded to 8, which gives the file size of 62.
    b.u8('B').u8('M').u32(62).u16(0).u16(0).u32(54);
    b.u32(40).i32(2).i32(1).u16(1).u16(24).u32(0).u32(8).i32(2835).i32(2835).u32(0).u32(0);
    // Pixels are stored blue, green, red, and the last two zeros pad the row to a multiple of
    // four.
    b.raw({0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00});
    return b.b;
}

// The tag an MFC archive puts before the first object of a class: the new-class marker, a schema
// number, the length of the name and the name without a terminator. "CVectorRect" gives 6 + 11 =
// 17 bytes.
Bytes ClassTag(const std::string& name)
{
    Bytes b;
    b.u16(0xFFFF).u16(0).u16(uint16_t(name.size()));
    b.b.insert(b.b.end(), name.begin(), name.end());
    return b;
}

// Records of three shapes without their class tags. Each has its own CenterX, 10, 20 or 30, by
// which the lookup tests tell which template came back.
struct Templates {
    std::vector<BYTE> first, second, third;
    Templates()
    {
        CVectorRect a, b;
        a.CenterX = 10;
        a.Width = 40;
        b.CenterX = 20;
        b.Width = 50;
        CVectorEllipse r;
        r.CenterX = 30;
        r.Width = 60;
        first = RecordOf(a);
        second = RecordOf(b);
        third = RecordOf(r);
    }
};

// The library of the tests: a name; two images, the first missing and the second a BMP block with
// filler after it; both string lists; three templates of two classes.
std::vector<BYTE> BasicLibrary(const Templates& t)
{
    std::vector<BYTE> block = TinyBmp();
    // The filler counts towards the stored length, 62 + 5 = 67, so the reader has to keep it for
    // the library to be written back unchanged.
    block.insert(block.end(), 5, 0xEE);
    Bytes b;
    b.str("Basic Shapes");
    // Two icons, each with a 32-bit length first. A length of zero stands for a missing icon,
    // which still keeps its place in the list.
    b.u32(2).u32(0).u32(uint32_t(block.size())).raw(block);
    b.u16(3).str("Process").str("Decision").str("Box");
    b.u16(1).str("carried");
    // 0x8001 refers back to the first class in the archive instead of repeating its name. Objects
    // and classes share one numbering, so CVectorRect is 1, and the ellipse needs a full tag
    // because its class has not appeared yet.
    b.u16(3).raw(ClassTag("CVectorRect").b).raw(t.first).u16(0x8001).raw(t.second);
    b.raw(ClassTag("CVectorEllipse").b).raw(t.third);
    return b.b;
}

// Loads a library from memory without going through the configuration. Input with an icon length
// past the end does not throw out of here; the caller gets a library holding what was read up to
// that point.
std::unique_ptr<CLibraryFile> ReadLibrary(const std::vector<BYTE>& bytes)
{
    auto library = std::make_unique<CLibraryFile>();
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load, kArchiveBuffer);
    library->Serialize(ar);
    ar.Close();
    return library;
}

// The first two ids differ only in letter case, and the first entry wins for any spelling. Paths
// appear with and without a leading backslash, one of them names a file that does not exist, and
// the entry in the second KVLibrary is not to be found.
const char* kConfig = R"(<?xml version="1.0"?>
<KVConfig>
<KVLibrary>
<Template id="Flow" name="First" path="\Libraries\basic.fcl" bShow="TRUE" bFocus="FALSE"/>
<Template id="flow" name="Second" path="Libraries\other.fcl"/>
<Template id="7" name="Missing" path="Libraries\none.fcl"/>
<Template id="bad" name="Bad" path="Libraries\bad.fcl"/>
</KVLibrary>
<KVLibrary>
<Template id="Later" name="Never" path="\Libraries\basic.fcl"/>
</KVLibrary>
</KVConfig>
)";

// Gives each test a system folder of its own with a library and a Config.xml, and points the
// environment variable at it. Tests may overwrite or delete these files freely, since the next
// SetUp builds them anew.
class Libraries : public ::testing::Test {
protected:
    void SetUp() override
    {
        vistrel::HeadlessBackend::Install().Reset();
        std::filesystem::create_directory(system.File("LIBRARIES"));
        // Made on Windows: the letter case of the folder and the file differ from Config.xml's.
        WriteBytes(system.File("LIBRARIES/Basic.FCL"), BasicLibrary(templates));
        WriteText(system.File("Config.xml"), kConfig);
        systemDir.Set(system.Path());
    }
    // Puts the environment back so that later tests do not look for libraries in this folder.
    void TearDown() override { systemDir.Restore(); }

    TempDir system;
    doc_test::ScopedEnv systemDir{"VISTREL_SYSTEM_DIR"};
    Templates templates;
};

} // namespace

TEST_F(Libraries, ReadsTheFieldsAndKeepsTheIconPlaces)
{
    const std::vector<BYTE> bytes = BasicLibrary(templates);
    std::unique_ptr<CLibraryFile> library = ReadLibrary(bytes);
    EXPECT_EQ(library->m_Name, "Basic Shapes");
    ASSERT_EQ(library->m_Images.size(), 2u);
    // Reading decodes no icon; the first ask does.
    EXPECT_FALSE(library->m_Images[1].IsDecoded());
    EXPECT_EQ(library->m_Images[0].Picture(), nullptr);
    ASSERT_NE(library->m_Images[1].Picture(), nullptr);
    EXPECT_TRUE(library->m_Images[1].IsDecoded());
    EXPECT_EQ(library->m_Images[1].Picture()->GetWidth(), 2u);
    Gdiplus::Color pixel;
    // The second pixel is the red one, stored as 00 00 FF. It comes back as opaque ARGB, although
    // the bitmap has no alpha.
    library->m_Images[1].Picture()->GetPixel(1, 0, &pixel);
    EXPECT_EQ(pixel.GetValue(), 0xFFFF0000u);
    EXPECT_EQ(library->m_Names, (std::vector<CString>{"Process", "Decision", "Box"}));
    EXPECT_EQ(library->m_Strings, std::vector<CString>{"carried"});
    ASSERT_EQ(library->m_Templates.GetCount(), 3);
    EXPECT_STREQ(library->GetItem(0)->GetRuntimeClass()->m_lpszClassName, "CVectorRect");
    EXPECT_EQ(library->GetItem(1)->CenterX, 20.0f);
    EXPECT_STREQ(library->GetItem(2)->GetRuntimeClass()->m_lpszClassName, "CVectorEllipse");
    // An index past the end or below zero gives null, which LoadTemplateShape's callers see as "no
    // such template".
    EXPECT_EQ(library->GetItem(3), nullptr);
    EXPECT_EQ(library->GetItem(-1), nullptr);

    // Written again, the library gives the bytes it was read from, filler and missing icon kept.
    EXPECT_EQ(RecordOf(*library), bytes);
}

TEST_F(Libraries, HostileLibrariesGiveNoTemplate)
{
    const std::vector<BYTE> good = BasicLibrary(templates);
    // 1 + 12 + 4 + 4 = 21, the offset of the second icon's length field. The 1 is the length byte
    // of the name.
    const size_t blockAt = 1 + 12 + 4 + 4; // name, count, the missing icon's length
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
    };
    std::vector<Case> cases;
    {
        std::vector<BYTE> b = good;
        // The length 67 is stored as 43 00 00 00, low byte first. Changing the first and last
        // bytes makes it 0x7F0000F0, far more than the file holds.
        b[blockAt] = 0xF0; // the picture's length far past the end
        b[blockAt + 3] = 0x7F;
        cases.push_back({"length past the end", b});
    }
    // Here and in the next two cases a huge count is followed by no data, so the reader has to
    // stop at the end of the input and cannot rely on the count.
    cases.push_back({"huge image count", Bytes().str("x").u32(0xFFFFFFF0).b});
    // A 16-bit count of 0xFFFF means that the real count follows in 32 bits.
    cases.push_back({"huge string count", Bytes().str("x").u32(0).u16(0xFFFF).u32(0x7FFFFFFF).b});
    cases.push_back({"huge template count", Bytes().str("x").u32(0).u16(0).u16(0).u16(0xFFFF).u32(0x10000000).b});
    {
        // The record is well formed, but a guideline is not a shape. Item 0 is a valid rectangle
        // and still must not be given: one wrong entry rejects the library.
        Bytes b;
        b.str("x").u32(0).u16(0).u16(0).u16(2).raw(ClassTag("CVectorRect").b).raw(templates.first);
        b.raw(ClassTag("CGuidelineObj").b).raw(Bytes().f32(1).f32(2).i32(1).b);
        cases.push_back({"a guideline among the templates", b.b});
    }
    // The cuts fall in an empty file, the name, the icon's length, the bitmap and the end of the
    // templates. Losing only the last byte is enough to refuse item 0, whose own record is
    // complete.
    for (size_t cut : {size_t(0), size_t(5), blockAt + 2, blockAt + 40, good.size() - 30, good.size() - 1})
        cases.push_back({"cut short", std::vector<BYTE>(good.begin(), good.begin() + long(cut))});
    for (const Case& c : cases) {
        WriteBytes(system.File("LIBRARIES/Basic.FCL"), c.bytes);
        // A fresh document for each case, so that no result can come from a library read earlier.
        CKanvoDoc doc;
        for (int item : {0, 1, 2})
            EXPECT_EQ(doc.LoadTemplateShape("Flow", item), nullptr) << c.what << " " << c.bytes.size();
    }
    // The length past the end ends the loading: name and the icons before it, nothing after.
    std::unique_ptr<CLibraryFile> library = ReadLibrary(cases[0].bytes);
    EXPECT_EQ(library->m_Name, "Basic Shapes");
    // The one entry is the missing icon, read before the bad length.
    EXPECT_EQ(library->m_Images.size(), 1u);
    EXPECT_TRUE(library->m_Names.empty());
    EXPECT_EQ(library->m_Templates.GetCount(), 0);
}

TEST_F(Libraries, ConfigurationLookup)
{
    WriteText(system.File("Other.fcl"), "");
    struct Case {
        const char* id;
        int item;
        bool found;
        float centerX;
    } cases[] = {
        {"FLOW", 0, true, 10}, {"flow", 1, true, 20},  {"Flow", 2, true, 30},
        {"FLOW", 3, false, 0}, {"FLOW", -1, false, 0}, {"Later", 0, false, 0},
        {"7", 0, false, 0},    {"", 0, false, 0},      {"nothing", 0, false, 0},
    };
    for (const Case& c : cases) {
        CKanvoDoc doc;
        // The caller owns the shape it gets. Declared after doc, the copy is destroyed before the
        // document it points to.
        std::unique_ptr<CBaseObj> copy(doc.LoadTemplateShape(c.id, c.item));
        ASSERT_EQ(copy != nullptr, c.found) << c.id << " " << c.item;
        if (!copy)
            continue;
        EXPECT_EQ(copy->CenterX, c.centerX);
        // The id as the caller gave it, a comma and the index.
        EXPECT_EQ(copy->GetTemplateInfo(), CString(std::string(c.id) + "," + std::to_string(c.item)));
        EXPECT_EQ(copy->Document, &doc);
    }
    // Config.xml that does not parse, or that is missing, gives nothing.
    CKanvoDoc doc;
    WriteText(system.File("Config.xml"), "<KVConfig><KVLibrary><Template id=\"Flow\"");
    EXPECT_EQ(doc.LoadTemplateShape("Flow", 0), nullptr);
    std::filesystem::remove(system.File("Config.xml"));
    EXPECT_EQ(doc.LoadTemplateShape("Flow", 0), nullptr);
}

TEST_F(Libraries, XmlDrawingGetsItsLibraryShapesBack)
{
    // All four objects carry the same geometry, so the shapes can differ only by template and id.
    const std::string position = "<Content>\n<Position CenterX=\"120.00\" CenterY=\"80.00\" Width=\"40.00\" "
                                 "Height=\"30.00\" Angle=\"0.00\"/>\n</Content>\n";
    const std::string xml = "<KanvoDocument>\n<Page>\n<Objects>\n"
                            "<object type=\"BasicObject\" guid=\"501\" TemplateInfo=\"flow,2\">\n" +
                            position +
                            "</object>\n"
                            "<object type=\"BasicObject\" guid=\"502\" TemplateInfo=\"Gone,0\">\n" +
                            position +
                            "</object>\n"
                            "<object type=\"BasicObject\" guid=\"503\" TemplateInfo=\"\">\n" +
                            position +
                            "</object>\n"
                            "<object type=\"BasicObject\" guid=\"504\" TemplateInfo=\"FLOW,0\">\n" +
                            position + "</object>\n</Objects>\n</Page>\n</KanvoDocument>\n";
    CKanvoDoc doc;
    ASSERT_TRUE(doc.ReadXmlDocument(xml.c_str()));
    const std::vector<CBaseObj*> shapes = doc.GetShapeList();
    // Objects 502, with an unknown library, and 503, with an empty reference, are skipped without
    // failing the read, and 504 after them is still made.
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_STREQ(shapes[0]->GetRuntimeClass()->m_lpszClassName, "CVectorEllipse");
    // The shape takes the id of its element, and the template reference keeps the letter case of
    // the file.
    EXPECT_EQ(shapes[0]->ObjectId, 501);
    EXPECT_EQ(shapes[0]->GetTemplateInfo(), "flow,2");
    EXPECT_STREQ(shapes[1]->GetRuntimeClass()->m_lpszClassName, "CVectorRect");
    EXPECT_EQ(shapes[1]->ObjectId, 504);
    EXPECT_EQ(shapes[1]->GetTemplateInfo(), "FLOW,0");
    // The element's own geometry is read over the template's.
    EXPECT_EQ(shapes[1]->CenterX, 120.0f);
}
