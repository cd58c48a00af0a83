// A file that does not open leaves the drawing as it was; damaged archives are refused with a
// message, as damaged XML is.
#include "document/kanvo_doc.h"
#include "document/undo_stack.h"
#include "platform/win/headless/headless_backend.h"
#include "shapes/extend_obj.h"
#include "shapes/vector_rect.h"
#include "support/doc_snapshot_support.h"
#include "support/doc_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kBadArchive = "Unexpected file format.";
constexpr const char* kBadXml = "Bad XML File for Rostavel!";

std::vector<std::string> MessageTexts(vistrel::HeadlessBackend& backend)
{
    std::vector<std::string> texts;
    for (const auto& m : backend.MessageBoxLog())
        texts.push_back(m.text);
    return texts;
}

// Everything a failed open must leave alone.
struct DocState {
    std::vector<BYTE> archive, snapshot;
    std::vector<CBaseObj*> shapes;
    std::vector<std::pair<std::string, std::vector<BYTE>>> undo, redo;
    std::string path;
    BOOL modified;

    explicit DocState(CKanvoDoc& doc)
        : archive(doc_test::DocumentArchive(doc)), snapshot(doc_test::FullSnapshot(doc)), shapes(doc.GetShapeList()),
          path(doc.GetPathName().str()), modified(doc.IsModified())
    {
        for (const auto& a : doc.GetUndoStack().GetUndoList())
            undo.emplace_back(a->ActionName.str(), a->GetSnapshotBytes());
        for (const auto& a : doc.GetUndoStack().GetRedoList())
            redo.emplace_back(a->ActionName.str(), a->GetSnapshotBytes());
    }
    bool operator==(const DocState&) const = default;
};

class FailedOpen : public testing::Test {
protected:
    void SetUp() override
    {
        backend.Reset();
        // A drawing opened from a file, with a step undone, a step done, and a guideline.
        {
            CKanvoDoc made;
            for (int i = 0; i < 3; ++i) {
                auto* r = new CVectorRect;
                r->SetPosition(Gdiplus::PointF(300.0f + 60 * i, 300.0f), 40, 30, 0);
                made.AddObject(r);
            }
            made.AddGuideline(new CGuidelineObj);
            made.m_PageInfo.PaperIndex = 3;
            made.ComputePageSize();
            ASSERT_TRUE(made.SaveDocument(opened.c_str()));
        }
        ASSERT_TRUE(doc.OnOpenDocument(opened.c_str()));
        CUndoStack& undo = doc.GetUndoStack();
        doc.GetShapeList()[0]->MoveBy(Gdiplus::PointF(5, 5));
        undo.AddAction("Move");
        doc.GetShapeList()[1]->MoveBy(Gdiplus::PointF(7, 0));
        undo.AddAction("Move");
        undo.Undo();
        doc.GetShapeList()[2]->MoveBy(Gdiplus::PointF(0, 9));
        doc.SetModifiedFlag(TRUE);
        backend.Reset();
    }

    vistrel::HeadlessBackend& backend = vistrel::HeadlessBackend::Install();
    doc_test::TempDir dir;
    const std::string opened = dir.File("opened.kvd");
    CKanvoDoc doc;
};

TEST_F(FailedOpen, LeavesTheDrawingItsStepsPathAndModifiedFlagAsTheyWere)
{
    std::vector<BYTE> archive = doc_test::ReadBytes(opened);
    const std::vector<BYTE> cut(archive.begin(), archive.begin() + archive.size() / 2);
    std::vector<BYTE> trailing = archive;
    trailing.push_back(0);
    const struct {
        const char* name;
        std::vector<BYTE> bytes; // none: the file is not there
        const char* message;
    } cases[] = {
        {"missing.kvd", {}, nullptr},
        {"missing.xml", {}, nullptr},
        {"archive-named.xml", archive, kBadXml},
        {"cut.kvd", cut, kBadArchive},
        {"trailing.kvd", trailing, kBadArchive},
        {"zeros.kvd", std::vector<BYTE>(4096, 0), kBadArchive},
        {"bad-number.xml", {}, kBadXml},
    };
    const DocState before(doc);
    ASSERT_EQ(before.undo.size(), 2u);
    ASSERT_EQ(before.redo.size(), 1u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend.Reset();
        const std::string path = dir.File(c.name);
        if (std::string(c.name) == "bad-number.xml")
            doc_test::WriteText(path, "<KanvoDocument><Page><Objects><object type=\"Rectangle\" guid=\"5\"><Content>"
                                      "<Position CenterX=\"1e30\"/></Content></object></Objects></Page>"
                                      "</KanvoDocument>");
        else if (!c.bytes.empty())
            doc_test::WriteBytes(path, c.bytes);
        EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
        EXPECT_EQ(MessageTexts(backend), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_TRUE(DocState(doc) == before);
        EXPECT_EQ(doc.m_PageInfo.PaperIndex, 3);
        EXPECT_EQ(doc.GetGuidelines().GetCount(), 1);
    }
    // The steps still work: redo, then undo back to the opened drawing.
    doc.GetUndoStack().Redo();
    EXPECT_EQ(doc.GetUndoStack().GetUndoName(), "Move");
    while (doc.GetUndoStack().CanUndo())
        doc.GetUndoStack().Undo();
    EXPECT_EQ(doc_test::DocumentArchive(doc), archive);
}

// A file whose blocks were lost reads back as zeros: however many, it is damaged, and so is an
// archive followed by anything. The file as saved opens without a message.
TEST(DamagedArchive, ZeroFilledOrTrailingBytesAreRefusedWithTheMessage)
{
    auto& backend = vistrel::HeadlessBackend::Install();
    doc_test::TempDir dir;
    std::vector<BYTE> saved;
    {
        CKanvoDoc empty;
        const std::string path = dir.File("empty.kvd");
        ASSERT_TRUE(empty.SaveDocument(path.c_str()));
        saved = doc_test::ReadBytes(path);
    }
    ASSERT_EQ(saved.size(), 154u);
    std::vector<std::vector<BYTE>> damaged;
    for (size_t n : {1u, 100u, 153u, 154u, 155u, 4095u, 4096u, 4097u, 65536u})
        damaged.emplace_back(n, BYTE(0));
    for (BYTE extra : {BYTE(0), BYTE(1), BYTE(0xFF)}) {
        damaged.push_back(saved);
        damaged.back().push_back(extra);
    }
    damaged.push_back(saved);
    damaged.back().insert(damaged.back().end(), 4096, BYTE(0));
    for (const std::vector<BYTE>& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        backend.Reset();
        const std::string path = dir.File("damaged.kvd");
        doc_test::WriteBytes(path, bytes);
        CKanvoDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
        EXPECT_EQ(MessageTexts(backend), std::vector<std::string>{kBadArchive});
    }
    backend.Reset();
    const std::string path = dir.File("saved.kvd");
    doc_test::WriteBytes(path, saved);
    CKanvoDoc doc;
    EXPECT_TRUE(doc.OnOpenDocument(path.c_str()));
    EXPECT_TRUE(MessageTexts(backend).empty());
}

// An open that succeeds replaces the drawing whole and records the opened document as the base
// step at once.
TEST_F(FailedOpen, AnOpenThatSucceedsReplacesTheDrawingAndRecordsItsBaseStep)
{
    const std::vector<BYTE> archive = doc_test::ReadBytes(opened);
    ASSERT_TRUE(doc.OnOpenDocument(opened.c_str()));
    EXPECT_EQ(doc_test::DocumentArchive(doc), archive);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName().str(), opened);
    const CUndoStack& undo = doc.GetUndoStack();
    ASSERT_EQ(undo.GetUndoList().size(), 1u);
    EXPECT_EQ(undo.GetUndoList().front()->ActionName, "Open File");
    EXPECT_EQ(undo.GetUndoList().front()->GetSnapshotBytes(), doc_test::FullSnapshot(doc));
    EXPECT_FALSE(undo.CanRedo());
    EXPECT_TRUE(MessageTexts(backend).empty());
}

} // namespace
