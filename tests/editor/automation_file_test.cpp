#include "automation_fixture.h"

#include "shapes/extend_obj.h"
#include "support/doc_snapshot_support.h"
#include "support/doc_test_support.h"
#include "support/file_size_limit.h"
#include "support/picture_readers.h"

#include <cmath>
#include <filesystem>
#include <regex>

using doc_test::Bytes;
using doc_test::TempDir;

namespace fs = std::filesystem;

namespace {

const std::string kFixtures = std::string(VISTREL_FIXTURES_DIR) + "/automation/";

// The text with the first occurrence of what at or after from replaced; the position after it.
size_t ReplaceOnce(std::string& text, const std::string& what, const std::string& with, size_t from = 0)
{
    const size_t at = text.find(what, from);
    EXPECT_NE(at, std::string::npos) << what;
    if (at == std::string::npos)
        return from;
    text.replace(at, what.size(), with);
    return at + with.size();
}

// The text with the ids of its labels (objects of type Text) left out.
std::string LabelIdsOut(const std::string& text)
{
    return std::regex_replace(text, std::regex("<object type=\"Text\" guid=\"[0-9]+\">"), "<object type=\"Text\">");
}

// A line record in the archive's form.
std::vector<BYTE> LineRecord(uint32_t argb, float width, int style, BYTE alpha)
{
    return Bytes().argb(argb).f32(width).i32(style).i32(0).u8(alpha).i32(0).i32(2).i32(0).i32(2).i32(0).b;
}

void ReplaceBytes(std::vector<BYTE>& bytes, const std::vector<BYTE>& what, const std::vector<BYTE>& with)
{
    auto at = std::search(bytes.begin(), bytes.end(), what.begin(), what.end());
    ASSERT_NE(at, bytes.end());
    ASSERT_EQ(std::search(at + 1, bytes.end(), what.begin(), what.end()), bytes.end()) << "not unique";
    std::copy(with.begin(), with.end(), at);
}

// A shape whose XML writer and picture fail with class-library exceptions.
class CFailingShape : public CExtendObj {
public:
    void WriteXml(CXmlNavigator&) override { throw CFileException(CFileException::diskFull); }
    Gdiplus::Bitmap* RenderToBitmap() override { throw CMemoryException(); }
};

uint32_t Channel(uint32_t rgb, int shift)
{
    return (rgb >> shift) & 0xFF;
}

bool Near(uint32_t a, uint32_t b, uint32_t tolerance)
{
    for (int shift : {0, 8, 16})
        if (uint32_t(std::abs(int(Channel(a, shift)) - int(Channel(b, shift)))) > tolerance)
            return false;
    return true;
}

} // namespace

TEST_F(AutomationTest, XmlFileIsOpenedStyledAndSavedAsTextAndArchive)
{
    TempDir dir;
    const std::string fixture = doc_test::ReadText(kFixtures + "two_shapes.xml");
    ASSERT_EQ(Call("OpenDocument", {Str(kFixtures + "two_shapes.xml")}), B(true));
    EXPECT_EQ(Call("IsDocumentModified"), B(false));
    ASSERT_EQ(Doc()->GetObjects().GetCount(), 2);
    // One id and every shape; the page and the shapes change without an undo step or the
    // modified flag.
    Call("SetLineColor", {L(1), C(0x000000FF)});
    Call("SetColorFill", {L(-1), C(0x0000FF00)});
    Call("SetPageMargin", {F(100), F(189), F(189), F(189)});
    EXPECT_EQ(Call("IsDocumentModified"), B(false));
    EXPECT_EQ(Doc()->GetUndoStack().GetUndoList().size(), 1u);

    const std::string xml = dir.File("styled.xml");
    ASSERT_EQ(Call("SaveDocument", {Str(xml)}), B(true));
    std::string want = fixture;
    ReplaceOnce(want, "<Margin left=\"189.00\"", "<Margin left=\"100.00\"");
    size_t at = ReplaceOnce(want, "Color=\"1F4E79\"", "Color=\"FF0000\"");
    at = ReplaceOnce(want, "BackColor=\"BDD7EE\"", "BackColor=\"00FF00\"", at);
    ReplaceOnce(want, "<FillInfo Mode=\"2\" ForeColor=\"000000\" BackColor=\"FFFFFF\"",
                "<FillInfo Mode=\"2\" ForeColor=\"000000\" BackColor=\"00FF00\"", at);
    // Labels are read with fresh ids.
    EXPECT_EQ(LabelIdsOut(doc_test::ReadText(xml)), LabelIdsOut(want));

    // The archive of the same document reads back with the same styles.
    const std::string kvd = dir.File("styled.kvd");
    ASSERT_EQ(Call("SaveDocument", {Str(kvd)}), B(true));
    ASSERT_EQ(Call("NewDocument"), B(true));
    EXPECT_TRUE(Doc()->GetObjects().IsEmpty());
    ASSERT_EQ(Call("OpenDocument", {Str(kvd)}), B(true));
    EXPECT_EQ(Call("GetLineColor", {L(1)}), C(0x000000FF));
    EXPECT_EQ(Call("GetLineColor", {L(3)}), C(0));
    EXPECT_EQ(Call("GetFillBackColor", {L(3)}), C(0x0000FF00));
    EXPECT_EQ(Call("GetPageLeftMargin"), F(100));
}

TEST_F(AutomationTest, ArchiveIsOpenedStyledAndSavedWithTheLineRecordsAsBuiltByHand)
{
    TempDir dir;
    // Two shapes without nested objects, told apart by their line colours.
    const std::string source = dir.File("two.kvd");
    {
        CKanvoDoc doc;
        for (DWORD color : {0xFF010203u, 0xFF040506u}) {
            auto* s = new CExtendObj;
            s->CenterX = 300;
            s->Width = 40;
            s->LineInfo.Color = color;
            doc.AddObject(s);
        }
        ASSERT_TRUE(doc.SaveDocument(source.c_str()));
    }
    ASSERT_EQ(Call("OpenDocument", {Str(source)}), B(true));
    const int first = Doc()->GetShapeList()[0]->ObjectId;
    Call("SetLineColor", {L(first), C(0x000000FF)});
    Call("SetLineAlpha", {L(-1), S(128)});
    Call("SetLineWidth", {L(-1), F(2.5f)});
    const std::string out = dir.File("styled.kvd");
    ASSERT_EQ(Call("SaveDocument", {Str(out)}), B(true));

    std::vector<BYTE> want = doc_test::ReadBytes(source);
    ReplaceBytes(want, LineRecord(0xFF010203, 1.0f, 1, 255), LineRecord(0x80FF0000, 2.5f, 1, 128));
    ReplaceBytes(want, LineRecord(0xFF040506, 1.0f, 1, 255), LineRecord(0x80040506, 2.5f, 1, 128));
    EXPECT_EQ(doc_test::ReadBytes(out), want);

    // A picture path saves a picture of the page.
    const std::string png = dir.File("page.png");
    ASSERT_EQ(Call("SaveDocument", {Str(png)}), B(true));
    picture_test::Picture p;
    EXPECT_TRUE(picture_test::ReadPng(png, &p));
    // A folder that does not exist: FALSE, nothing written.
    EXPECT_EQ(Call("SaveDocument", {Str(dir.File("missing/x.kvd"))}), B(false));
    // A file that is not there leaves the drawing as it was.
    const std::vector<BYTE> before = doc_test::DocumentArchive(*Doc());
    EXPECT_EQ(Call("OpenDocument", {Str(dir.File("missing.kvd"))}), B(false));
    EXPECT_EQ(doc_test::DocumentArchive(*Doc()), before);
}

TEST_F(AutomationTest, AClassLibraryExceptionInADocumentMethodIsFalseElsewhereADispatchException)
{
    TempDir dir;
    auto* failing = new CFailingShape;
    failing->CenterX = 300;
    failing->Width = 40;
    Doc()->AddObject(failing);
    const std::string path = dir.File("x.xml");
    doc_test::WriteText(path, "old");
    EXPECT_EQ(Call("SaveDocument", {Str(path)}), B(false));
    EXPECT_EQ(doc_test::ReadText(path), "old");
    EXPECT_EQ(CallError("ExportObjAsImage", {L(failing->ObjectId), S(5), Str(dir.File("x.png"))}),
              "exception: out of memory");
    EXPECT_FALSE(fs::exists(dir.File("x.png")));
}

TEST_F(AutomationTest, PageIsExportedInFiveFormatsAtTheZoomWithoutItsMargins)
{
    TempDir dir;
    CVectorRect* r = AddRect(400, 350, 100, 60);
    r->FillInfo.Mode = 2;
    r->FillInfo.BackColor = 0xFFFF0000;
    const PAGEINFO& page = Doc()->m_PageInfo;
    for (float zoom : {1.0f, 2.0f}) {
        Call("ZoomView", {F(zoom)});
        ASSERT_EQ(page.Zoom, zoom);
        // A4 at 793.8 by 1122.66 page units, zoomed and truncated.
        const int width = int(793.8 * zoom), height = int(1122.66 * zoom);
        const int cx = int(r->CenterX - page.LeftMargin), cy = int(r->CenterY - page.TopMargin);
        // Every format at 100 %; at 200 % the two that keep every pixel.
        for (int format : zoom == 1.0f ? std::vector<int>{1, 2, 3, 4, 5} : std::vector<int>{1, 5}) {
            const std::string path = dir.File("page" + std::to_string(format) + "." + std::to_string(int(zoom)));
            ASSERT_EQ(Call("ExportDocAsImage", {S(int16_t(format)), Str(path)}), B(true)) << format;
            picture_test::Picture p;
            ASSERT_TRUE(picture_test::ReadByFormat(format, path, &p)) << format;
            EXPECT_EQ(p.width, width) << format;
            EXPECT_EQ(p.height, height) << format;
            const uint32_t tolerance = format == 2 ? 24 : 0;
            EXPECT_TRUE(Near(p.At(cx, cy), 0xFF0000, tolerance)) << format << " " << std::hex << p.At(cx, cy);
            EXPECT_TRUE(Near(p.At(cx, cy - int(40 * zoom)), 0xFFFFFF, tolerance)) << format;
            EXPECT_TRUE(Near(p.At(2, 2), 0xFFFFFF, tolerance)) << format;
        }
    }
    // Numbers outside 1 to 5: FALSE and no file.
    for (int16_t format : {0, 6, -1}) {
        const std::string path = dir.File("none" + std::to_string(format));
        EXPECT_EQ(Call("ExportDocAsImage", {S(format), Str(path)}), B(false)) << format;
        EXPECT_FALSE(fs::exists(path)) << format;
    }
    // An unwritable path fails.
    EXPECT_EQ(Call("ExportDocAsImage", {S(5), Str(dir.File("missing/page.png"))}), B(false));
}

TEST_F(AutomationTest, OneShapeIsExportedAsATiffAndAMissingShapeIsAFailure)
{
    TempDir dir;
    CVectorRect* r = AddRect(400, 350, 100, 60);
    r->FillInfo.Mode = 2;
    r->FillInfo.BackColor = 0xFF0000FF;
    const std::string path = dir.File("shape.tif");
    ASSERT_EQ(Call("ExportObjAsImage", {L(r->ObjectId), S(4), Str(path)}), B(true));
    picture_test::Picture p;
    ASSERT_TRUE(picture_test::ReadTiff(path, &p));
    EXPECT_GE(p.width, 100);
    EXPECT_GE(p.height, 60);
    EXPECT_EQ(p.At(p.width / 2, p.height / 2), 0x0000FFu);
    for (const auto& [id, format] : {std::pair{r->ObjectId, 6}, {r->ObjectId, 0}, {-1, 5}, {r->ObjectId + 100, 5}}) {
        const std::string none = dir.File("none.png");
        EXPECT_EQ(Call("ExportObjAsImage", {L(id), S(int16_t(format)), Str(none)}), B(false)) << id << " " << format;
        EXPECT_FALSE(fs::exists(none));
    }
}

TEST_F(AutomationTest, APictureExportThatCannotBeWrittenKeepsTheOldFile)
{
    TempDir dir;
    CVectorRect* r = AddRect(400, 350, 100, 60);
    const std::string old = "the old picture";
    std::vector<std::string> names;
    for (int format = 1; format <= 5; ++format)
        for (const bool wholePage : {true, false}) {
            const std::string name = (wholePage ? "page" : "shape") + std::to_string(format);
            const std::string path = dir.File(name);
            names.push_back(name);
            doc_test::WriteText(path, old);
            {
                FileSizeLimit limit(64);
                if (wholePage)
                    EXPECT_EQ(Call("ExportDocAsImage", {S(int16_t(format)), Str(path)}), B(false)) << name;
                else
                    EXPECT_EQ(Call("ExportObjAsImage", {L(r->ObjectId), S(int16_t(format)), Str(path)}), B(false))
                        << name;
            }
            EXPECT_EQ(doc_test::ReadText(path), old) << name;
        }
    // Nothing else is left in the folder.
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(dir.Path()))
        found.push_back(e.path().filename().string());
    std::sort(found.begin(), found.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(found, names);
    // Without the limit the same call replaces the file.
    EXPECT_EQ(Call("ExportDocAsImage", {S(5), Str(dir.File("page5"))}), B(true));
    EXPECT_EQ(doc_test::ReadText(dir.File("page5")).substr(0, 4), "\x89PNG");
}

TEST_F(AutomationTest, FileCommandsGoThroughTheViewsRouting)
{
    // Open runs the view's own command: its file dialog, here cancelled.
    int dialogs = 0;
    backend->onFileDialog = [&](vistrel::FileDialogRequest&) {
        ++dialogs;
        return false;
    };
    Call("DocOpen");
    EXPECT_EQ(dialogs, 1);
    Call("ShowDialog", {L(0)});
    EXPECT_EQ(dialogs, 2);
    // Save As is the document's own, its dialog cancelled here.
    Call("DocSaveAs");
    EXPECT_EQ(dialogs, 3);
    Call("ShowDialog", {L(1)});
    EXPECT_EQ(dialogs, 4);
    EXPECT_EQ(Call("CanLoadExternalTemplate"), B(false));
}
