#include "document/kanvo_doc.h"
#include "document/undo_stack.h"
#include "platform/afx/file.h"
#include "shapes/extend_obj.h"
#include "shapes/vector_rect.h"
#include "support/archive_support.h"
#include "support/doc_test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using doc_test::Bytes;
using doc_test::RecordOf;
using doc_test::TempDir;

namespace {

// A shape without nested objects in its record, so that its record reads the same anywhere in a
// stream.
CExtendObj* PlainShape(float cx, float z)
{
    auto* s = new CExtendObj;
    s->CenterX = cx;
    s->Width = 40;
    s->ZValue = z;
    return s;
}

} // namespace

TEST(DocumentArchive, EmptyDocumentIsNameRecordAndTwoEmptyLists)
{
    TempDir dir;
    CKanvoDoc doc;
    const std::string path = dir.File("empty.kvd");
    ASSERT_TRUE(doc.SaveDocument(path.c_str()));
    Bytes want;
    want.u8(0).raw(doc_test::NewPageRecord().b).u8(0).u16(0).u16(0);
    ASSERT_EQ(doc_test::NewPageRecord().b.size(), size_t(PAGEINFO::kFixedArchiveBytes));
    EXPECT_EQ(doc_test::ReadBytes(path), want.b);
}

TEST(DocumentArchive, TwoShapesShareTheClassNamedOnce)
{
    TempDir dir;
    CKanvoDoc doc;
    CExtendObj* a = PlainShape(10, 1);
    CExtendObj* b = PlainShape(20, 2);
    doc.AddObject(a);
    doc.AddObject(b);
    doc.m_ColorSchemeName = "Ocean";
    const std::string path = dir.File("two.kvd");
    ASSERT_TRUE(doc.SaveDocument(path.c_str()));

    Bytes want;
    want.str("Ocean").raw(doc_test::NewPageRecord().b).u8(0);
    want.u16(2).u16(0xFFFF).u16(0).u16(10);
    want.b.insert(want.b.end(), {'C', 'E', 'x', 't', 'e', 'n', 'd', 'O', 'b', 'j'});
    want.raw(RecordOf(*a)).u16(0x8001).raw(RecordOf(*b)).u16(0);
    EXPECT_EQ(doc_test::ReadBytes(path), want.b);

    // Save, open, save gives the same bytes; shapes and guidelines come back in stored order.
    doc.AddGuideline(new CGuidelineObj);
    ASSERT_TRUE(doc.SaveDocument(path.c_str()));
    CKanvoDoc back;
    ASSERT_TRUE(back.OnOpenDocument(path.c_str()));
    ASSERT_EQ(back.GetObjects().GetCount(), 2);
    EXPECT_EQ(static_cast<CBaseObj*>(back.GetObjects().GetHead())->ObjectId, a->ObjectId);
    EXPECT_EQ(back.GetGuidelines().GetCount(), 1);
    EXPECT_EQ(back.m_ColorSchemeName, "Ocean");
    EXPECT_FALSE(back.IsModified());
    EXPECT_EQ(back.GetPathName(), path);
    EXPECT_FALSE(back.GetUndoStack().CanUndo());
    ASSERT_EQ(back.GetUndoStack().GetUndoList().size(), 1u);
    EXPECT_EQ(back.GetUndoStack().GetUndoList().front()->ActionName, "Open File");
    const std::string again = dir.File("again.kvd");
    ASSERT_TRUE(back.SaveDocument(again.c_str()));
    EXPECT_EQ(doc_test::ReadBytes(again), doc_test::ReadBytes(path));
}

TEST(DocumentArchive, FormatIsChosenByTheFileNameOnly)
{
    struct Case {
        const char* name;    // under the private folder
        const char* written; // "kvd", "xml" or nullptr for a failed save
    } cases[] = {
        {"plain.kvd", "kvd"},
        {"plain.xml", "xml"},
        {"both.kvd.xml", "kvd"},
        {"both.xml.kvd", "kvd"},
        {"CAPS.KVD", nullptr},    // the tests are case-sensitive
        {"picture.png", nullptr}, // picture export is not there: the save fails
        {"noextension", nullptr},
        {"folder.kvd/inside.xml", "xml"},
        {"folder.xml/inside.png", nullptr},
    };
    TempDir dir;
    std::filesystem::create_directory(dir.File("folder.kvd"));
    std::filesystem::create_directory(dir.File("folder.xml"));
    CKanvoDoc doc;
    for (const Case& c : cases) {
        const std::string path = dir.File(c.name);
        const BOOL saved = doc.SaveDocument(path.c_str());
        EXPECT_EQ(saved, c.written ? TRUE : FALSE) << c.name;
        const std::string text = doc_test::ReadText(path);
        if (!c.written) {
            EXPECT_FALSE(std::filesystem::exists(path)) << c.name;
        } else if (std::string(c.written) == "xml") {
            EXPECT_EQ(text.rfind("<KanvoDocument>", 0), 0u) << c.name;
        } else {
            EXPECT_EQ(text.size(), 1u + PAGEINFO::kFixedArchiveBytes + 1u + 4u) << c.name;
        }
        // Opening takes the same choice, an unknown name being read as an archive.
        if (c.written) {
            CKanvoDoc back;
            EXPECT_TRUE(back.OnOpenDocument(path.c_str())) << c.name;
        }
    }
}

TEST(DocumentArchive, FailedSaveKeepsTheOldFile)
{
    TempDir dir;
    CKanvoDoc doc;
    doc.AddObject(PlainShape(5, 0));
    const std::string path = dir.File("kept.kvd");
    ASSERT_TRUE(doc.SaveDocument(path.c_str()));
    const std::vector<BYTE> before = doc_test::ReadBytes(path);
    ::chmod(path.c_str(), 0640);

    // A save that replaces the file keeps its permissions and leaves no temporary file.
    doc.AddObject(PlainShape(6, 0));
    ASSERT_TRUE(doc.SaveDocument(path.c_str()));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_NE(doc_test::ReadBytes(path), before);
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path()))
        ++entries;
    EXPECT_EQ(entries, 1);

    // A folder that cannot be written to: the save fails and the file is as it was.
    const std::vector<BYTE> current = doc_test::ReadBytes(path);
    if (::geteuid() != 0) {
        ::chmod(dir.Path().c_str(), 0500);
        EXPECT_FALSE(doc.SaveDocument(path.c_str()));
        ::chmod(dir.Path().c_str(), 0700);
        EXPECT_EQ(doc_test::ReadBytes(path), current);
    }
    // A path whose folder does not exist.
    EXPECT_FALSE(doc.SaveDocument(dir.File("missing/x.kvd").c_str()));
}

TEST(DocumentArchive, OpeningKeepsTheSnapModeAndClearsWhatWasThere)
{
    TempDir dir;
    CKanvoDoc doc;
    doc.m_PageInfo.SnapMode = "snapgrid";
    doc.AddGuideline(new CGuidelineObj);
    const std::string path = dir.File("snap.kvd");
    ASSERT_TRUE(doc.SaveDocument(path.c_str()));

    // Open twice into the same document: the guideline does not pile up, the snap mode stays.
    CKanvoDoc back;
    back.m_ColorSchemeName = "Old";
    ASSERT_TRUE(back.OnOpenDocument(path.c_str()));
    ASSERT_TRUE(back.OnOpenDocument(path.c_str()));
    EXPECT_EQ(back.m_PageInfo.SnapMode, "snapgrid");
    EXPECT_EQ(back.GetGuidelines().GetCount(), 1);
    EXPECT_TRUE(back.m_ColorSchemeName.IsEmpty());
}

TEST(DocumentArchive, NewDocumentIsEmptyModifiedAndKeepsTheZoom)
{
    CKanvoDoc doc;
    doc.AddObject(PlainShape(5, 0));
    doc.AddGuideline(new CGuidelineObj);
    doc.m_PageInfo.Zoom = 2.0f;
    doc.m_PageInfo.PaperIndex = 0;
    doc.m_ColorSchemeName = "Ocean";
    doc.SetModifiedFlag(FALSE);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(doc.GetObjects().IsEmpty());
    EXPECT_TRUE(doc.GetGuidelines().IsEmpty());
    EXPECT_TRUE(doc.m_ColorSchemeName.IsEmpty());
    EXPECT_EQ(doc.m_PageInfo.PaperIndex, 12);
    EXPECT_EQ(doc.m_PageInfo.Zoom, 2.0f);
    EXPECT_NEAR(doc.m_PageInfo.PageRect.Width, 2 * 793.8f, 0.01);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(doc.GetUndoStack().CanUndo());
    EXPECT_EQ(doc.GetUndoStack().GetUndoList().front()->ActionName, "New");
}

TEST(DocumentArchive, TwoRectanglesAsTheFileHoldsThem)
{
    TempDir dir;
    CKanvoDoc doc;
    auto* a = new CVectorRect;
    auto* b = new CVectorRect;
    a->CenterX = 100;
    b->CenterX = 200;
    doc.AddObject(a);
    doc.AddObject(b);
    const std::string path = dir.File("rects.kvd");
    ASSERT_TRUE(doc.SaveDocument(path.c_str()));
    Bytes want;
    want.u8(0).raw(doc_test::NewPageRecord().b).u8(0);
    want.u16(2).u16(0xFFFF).u16(0).u16(11);
    want.b.insert(want.b.end(), {'C', 'V', 'e', 'c', 't', 'o', 'r', 'R', 'e', 'c', 't'});
    want.raw(RecordOf(*a)).u16(0x8001).raw(RecordOf(*b)).u16(0);
    EXPECT_EQ(doc_test::ReadBytes(path), want.b);
}
