#include "document/kanvo_doc.h"
#include "document/undo_stack.h"
#include "shapes/extend_obj.h"
#include "shapes/pack_obj.h"
#include "shapes/undo_steps.h"
#include "support/doc_snapshot_support.h"
#include "support/doc_test_support.h"
#include "support/snapshot_chunks_support.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using Gdiplus::PointF;

namespace {

CExtendObj* Placed(CKanvoDoc& doc, float cx)
{
    auto* s = new CExtendObj;
    doc.AddObject(s);
    s->SetPosition(PointF(cx, 300), 60, 40, 0);
    return s;
}

CExtendObj* First(CKanvoDoc& doc)
{
    return dynamic_cast<CExtendObj*>(doc.GetShapeList().at(0));
}

} // namespace

TEST(DocumentUndo, StepsRestoreShapesAndPage)
{
    CKanvoDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CUndoStack& undo = doc.GetUndoStack();
    EXPECT_FALSE(undo.CanUndo());

    CExtendObj* s = Placed(doc, 250);
    const int id = s->ObjectId;
    undo.AddActionById(STEP_ADD_SHAPE);
    EXPECT_TRUE(undo.CanUndo());
    EXPECT_EQ(undo.GetUndoName(), "Add Shape");

    s->MoveBy(PointF(100, 0));
    doc.m_PageInfo.GridColor = 0xFF112233;
    undo.AddActionById(STEP_MOVE);

    undo.Undo();
    ASSERT_EQ(doc.GetObjects().GetCount(), 1);
    EXPECT_EQ(First(doc)->ObjectId, id);
    EXPECT_NEAR(First(doc)->CenterX, 250, 1e-4);
    EXPECT_EQ(First(doc)->Document, &doc);
    EXPECT_EQ(doc.m_PageInfo.GridColor, 0xFFADD8E6u);
    EXPECT_EQ(undo.GetRedoName(), "Move");

    undo.Redo();
    EXPECT_NEAR(First(doc)->CenterX, 350, 1e-4);
    EXPECT_EQ(doc.m_PageInfo.GridColor, 0xFF112233u);

    // A new step after an undo clears what could have been redone.
    undo.Undo();
    EXPECT_TRUE(undo.CanRedo());
    undo.AddActionById(STEP_CHANGE_COLOR);
    EXPECT_FALSE(undo.CanRedo());

    undo.Undo();
    undo.Undo();
    EXPECT_TRUE(doc.GetObjects().IsEmpty());
    EXPECT_FALSE(undo.CanUndo());
}

TEST(DocumentUndo, AtMostOneHundredStepsAndTheBaseStepGoesFirst)
{
    CKanvoDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CUndoStack& undo = doc.GetUndoStack();
    for (int i = 0; i < 100; ++i)
        undo.AddAction("Step");
    EXPECT_EQ(undo.GetUndoList().size(), 100u);
    EXPECT_NE(undo.GetUndoList().back()->ActionName, "New");
}

TEST(DocumentUndo, PropertiesAndTexturesSurviveUndoButNotTheFile)
{
    CKanvoDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CExtendObj* s = Placed(doc, 250);
    s->PropertiesInfo.ID = 7;
    s->PropertiesInfo.EditTexts().Name = "Pump";
    s->PropertiesInfo.EditTexts().Detail = "Detail text";
    s->FillInfo.Mode = 1;
    s->FillInfo.Texture = std::make_unique<vistrel::PixelBuffer>(3, 2, 0xFF102030);
    s->FillInfo.Texture->SetPixel(2, 1, 0x80FFEEDD);
    s->ShadowInfo.Texture = std::make_unique<vistrel::PixelBuffer>(1, 1, 0xFF00FF00);
    doc.GetUndoStack().AddActionById(STEP_PROPERTY_SETUP);
    s->MoveBy(PointF(5, 5));
    doc.GetUndoStack().AddActionById(STEP_MOVE);

    doc.GetUndoStack().Undo();
    CExtendObj* back = First(doc);
    EXPECT_EQ(back->PropertiesInfo.ID, 7);
    EXPECT_EQ(back->PropertiesInfo.GetTexts().Name, "Pump");
    EXPECT_EQ(back->PropertiesInfo.GetTexts().Detail, "Detail text");
    ASSERT_TRUE(back->FillInfo.Texture);
    EXPECT_EQ(back->FillInfo.Texture->Width(), 3);
    EXPECT_EQ(back->FillInfo.Texture->GetPixel(2, 1), 0x80FFEEDDu);
    EXPECT_EQ(back->FillInfo.Texture->GetPixel(0, 0), 0xFF102030u);
    ASSERT_TRUE(back->ShadowInfo.Texture);
    EXPECT_EQ(back->ShadowInfo.Texture->GetPixel(0, 0), 0xFF00FF00u);

    // The document file keeps its format: the same bytes with and without properties and
    // pictures, which an opened file therefore does not have.
    doc_test::TempDir dir;
    const std::string with = dir.File("with.kvd"), without = dir.File("without.kvd");
    ASSERT_TRUE(doc.SaveDocument(with.c_str()));
    back->PropertiesInfo = PROPERTIESINFO();
    back->FillInfo.Texture.reset();
    back->ShadowInfo.Texture.reset();
    ASSERT_TRUE(doc.SaveDocument(without.c_str()));
    EXPECT_EQ(doc_test::ReadBytes(with), doc_test::ReadBytes(without));
}

namespace {

using doc_test::FullSnapshot;

} // namespace

// A step whose snapshot could not be read back (a shape past the file number rule) is never
// recorded: its snapshot fails as it is written, and the steps and the document stay as they were,
// so that every step recorded undoes and redoes.
TEST(DocumentUndo, AStepWhoseSnapshotCouldNotBeReadIsNotRecorded)
{
    CKanvoDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CUndoStack& undo = doc.GetUndoStack();
    std::vector<CExtendObj*> shapes;
    for (int i = 0; i < 9; ++i)
        shapes.push_back(Placed(doc, 100.0f + 50.0f * float(i)));
    undo.AddActionById(STEP_ADD_SHAPE);
    shapes[5]->MoveBy(PointF(7, 0));
    undo.AddActionById(STEP_MOVE);
    const size_t steps = undo.GetUndoList().size();
    for (const auto& spoil : std::vector<std::function<void()>>{[&] { shapes[4]->CenterX = 3.0e8f; },
                                                                [&] { shapes[2]->CenterY = -3.0e8f; }}) {
        spoil();
        EXPECT_THROW(undo.AddActionById(STEP_MOVE), CArchiveException);
        EXPECT_EQ(undo.GetUndoList().size(), steps);
        EXPECT_EQ(undo.GetUndoName(), "Move");
        EXPECT_EQ(doc.GetShapeList(), std::vector<CBaseObj*>(shapes.begin(), shapes.end()));
        shapes[4]->CenterX = 300;
        shapes[2]->CenterY = 300;
    }
    // Every step recorded reads back.
    while (undo.CanUndo())
        EXPECT_NO_THROW(undo.Undo());
    while (undo.CanRedo())
        EXPECT_NO_THROW(undo.Redo());
    EXPECT_EQ(doc.GetObjects().GetCount(), 9);
}

// A drawing's base step is kept packed; the first edit takes its unchanged records over without
// expanding them, and the chunks expand, when read, into those of the same snapshot written
// unpacked: the same bytes, hashes and archive state before each, a group's record numbering its
// members too. The edit shares all but the moved shape's record, and Undo gives the drawing as it
// was.
TEST(DocumentUndo, TheBaseStepIsKeptPackedUntilTheFirstEditReadsIt)
{
    CKanvoDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    for (int i = 0; i < 40; ++i)
        Placed(doc, float(100 + 7 * i));
    auto* group = new CPackObj;
    group->AppendMember(new CExtendObj);
    group->AppendMember(new CExtendObj);
    doc.AddObject(group);
    Placed(doc, 90);
    CUndoStack& undo = doc.GetUndoStack();
    undo.ResetAction();
    undo.AddAction("Open File");
    const std::vector<BYTE> opened = FullSnapshot(doc);
    const CUndoAction& base = *undo.GetUndoList().back();
    ASSERT_TRUE(base.Chunks().IsPacked());
    EXPECT_LT(base.Chunks().PackedSize(), base.GetSnapshotLength() / 3);
    EXPECT_EQ(base.GetSnapshotBytes(), opened);

    SnapshotScratch scratch;
    SnapshotChunks unpacked;
    unpacked.Assemble(WriteChunks([&](CArchive& ar, SnapshotCutter& cutter) { doc.WriteUndoSnapshot(ar, &cutter); },
                                  scratch, nullptr),
                      nullptr);
    First(doc)->MoveBy(PointF(5, 0));
    undo.AddActionById(STEP_MOVE);
    EXPECT_FALSE(base.Chunks().IsPacked());
    // The edit took the unchanged records over unread: only the chunks it wrote and compared (the
    // list's count, the moved shape's record, the page) were expanded, and it holds the others as
    // they are.
    const CUndoAction& edit = *undo.GetUndoList().back();
    for (size_t i = 0; i < base.GetChunkCount(); ++i) {
        const bool written = i == 0 || i == 1 || i == base.GetChunkCount() - 1;
        EXPECT_EQ(base.GetChunk(i)->IsPending(), !written) << "chunk " << i;
        if (!written) {
            EXPECT_EQ(edit.GetChunk(i).get(), base.GetChunk(i).get()) << "chunk " << i;
        }
    }
    doc_test::ExpectSameChunks(base.Chunks(), unpacked);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(base.GetChunkCount(), 42u + 2);
    EXPECT_EQ(base.Chunks().Entry(base.GetChunkCount() - 3).shapes, 3u);
    EXPECT_EQ(undo.GetUndoList().front()->GetNewBytes(), base.GetChunk(1)->size());
    undo.Undo();
    EXPECT_EQ(FullSnapshot(doc), opened);
}
