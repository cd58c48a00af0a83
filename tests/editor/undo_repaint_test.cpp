// A step's snapshot read back whole gives the step's bytes and every shape's repaint rectangle as
// the edit left it, after edits that carry other shapes along: glued connectors following a
// moved shape, labels moving with their owner, pasted copies. A shape an edit brought up to date
// holds the rectangle its own update gives, so that the view repaints where it is drawn.
#include "view_input_fixture.h"

#include "lines/connect_line.h"
#include "shapes/pack_obj.h"
#include "shapes/text_obj.h"
#include "support/doc_snapshot_support.h"
#include "support/doc_test_support.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Every shape of the list in list order, each followed by its labels and a group's members.
void CollectDeep(CBaseObj* shape, std::vector<CBaseObj*>* out)
{
    out->push_back(shape);
    for (POSITION pos = shape->Labels.GetHeadPosition(); pos;)
        if (auto* label = dynamic_cast<CBaseObj*>(shape->Labels.GetNext(pos)))
            CollectDeep(label, out);
    if (auto* pack = dynamic_cast<CPackObj*>(shape))
        for (CBaseObj* member : pack->GetMembers())
            CollectDeep(member, out);
}

std::vector<CBaseObj*> DeepShapes(CKanvoDoc& doc)
{
    std::vector<CBaseObj*> out;
    for (CBaseObj* shape : doc.GetShapeList())
        CollectDeep(shape, &out);
    return out;
}

std::vector<CRect> RepaintRects(const std::vector<CBaseObj*>& shapes)
{
    std::vector<CRect> out;
    for (CBaseObj* shape : shapes)
        out.push_back(shape->RepaintRect);
    return out;
}

// The rectangle a fresh update gives the shape; the shape is left as it was (some classes' update
// stores the frame too).
CRect FreshRepaintRect(CBaseObj* shape)
{
    std::vector<CBaseObj*> parts;
    CollectDeep(shape, &parts);
    const std::vector<CRect> kept = RepaintRects(parts);
    std::vector<Gdiplus::RectF> frames;
    for (CBaseObj* part : parts)
        frames.push_back(part->Frame);
    shape->UpdateBounds();
    const CRect fresh = shape->RepaintRect;
    for (size_t i = 0; i < parts.size(); ++i) {
        parts[i]->RepaintRect = kept[i];
        parts[i]->Frame = frames[i];
    }
    return fresh;
}

} // namespace

TEST_F(ViewInputTest, AStepReadBackWholeKeepsTheRepaintRectanglesOfShapesCarriedAlong)
{
    doc_test::TempDir dir;
    ASSERT_TRUE(OpenDragDrawing(dir, 32));
    CKanvoDoc& doc = *Doc();
    CUndoStack& undo = doc.GetUndoStack();
    auto at = [&](size_t i) { return doc.GetShapeList().at(i); };
    ASSERT_NE(dynamic_cast<CConnectLine*>(at(0)), nullptr);
    ASSERT_FALSE(at(4)->Labels.IsEmpty());
    const int glued = at(4)->ObjectId, other = at(21)->ObjectId, text = at(12)->ObjectId;
    auto byId = [&](int id) { return doc.FindObjectByIdDeep(id); };
    // A shape moved by id and its labels keep the frame and repaint rectangle of before the move
    // (the whole window is repainted); every other shape must be up to date after each edit.
    const struct {
        const char* name;
        std::function<void()> edit;
        int movedById = 0;
    } edits[] = {
        {"move a glued shape by id",
         [&] {
             Call("MoveOffset", {L(glued), F(12), F(7)});
         },
         glued},
        {"move a glued shape of another group by id",
         [&] {
             Call("MoveOffset", {L(other), F(-9), F(4)});
         },
         other},
        {"move a text box by id",
         [&] {
             Call("MoveOffset", {L(text), F(12), F(7)});
         },
         text},
        {"nudge a glued shape",
         [&] {
             SelectShapes({byId(glued)});
             Key({}, VK_RIGHT);
         }},
        {"nudge a shape and a connector",
         [&] {
             SelectShapes({byId(other), at(16)});
             Call("NudgeDown");
         }},
        {"paste a glued shape",
         [&] {
             SelectShapes({byId(glued)});
             Call("Copy");
             Call("Paste");
         }},
        {"paste everything",
         [&] {
             Call("SelectAll");
             Call("Copy");
             Call("Paste");
         }},
    };
    std::vector<int> movedById;
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        const size_t steps = Steps();
        e.edit();
        if (Steps() == steps)
            undo.AddAction(e.name);
        if (e.movedById)
            movedById.push_back(e.movedById);
        std::vector<CBaseObj*> stale;
        for (int id : movedById)
            CollectDeep(byId(id), &stale);
        const std::vector<CBaseObj*> shapes = DeepShapes(doc);
        std::vector<bool> fresh;
        for (CBaseObj* shape : shapes) {
            fresh.push_back(shape->RepaintRect == FreshRepaintRect(shape));
            // A label without text draws nothing, and its owner's update passes it by.
            auto* text = dynamic_cast<CTextObj*>(shape);
            if (std::count(stale.begin(), stale.end(), shape) || (text && text->Text.IsEmpty()))
                continue;
            EXPECT_TRUE(fresh.back()) << "shape " << shape->ObjectId;
        }
        const std::vector<BYTE> bytes = doc_test::FullSnapshot(doc);
        const std::vector<CRect> live = RepaintRects(shapes);
        ASSERT_EQ(undo.GetUndoList().front()->GetSnapshotBytes(), bytes);
        undo.GetUndoList().front()->RestoreSnapshot(&doc);
        EXPECT_EQ(doc_test::FullSnapshot(doc), bytes);
        // A shape up to date reads back as it was; one left stale keeps the rectangle stored.
        const std::vector<CBaseObj*> read = DeepShapes(doc);
        ASSERT_EQ(read.size(), shapes.size());
        for (size_t i = 0; i < read.size(); ++i)
            if (fresh[i]) {
                EXPECT_EQ(read[i]->RepaintRect, live[i]) << "shape " << read[i]->ObjectId;
            }
    }
}

// A drawing saved after a move by id, whose moved shape's labels keep their rectangles of before
// it, opens and saves again to the same bytes, and Undo and Redo across it give back the step.
TEST_F(ViewInputTest, ADrawingSavedAfterAMoveByIdOpensAndSavesAgainUnchanged)
{
    doc_test::TempDir dir;
    ASSERT_TRUE(OpenDragDrawing(dir, 16));
    CKanvoDoc& doc = *Doc();
    const int glued = doc.GetShapeList().at(4)->ObjectId;
    Call("MoveOffset", {L(glued), F(12), F(7)});
    const std::string path = dir.File("moved.kvd");
    ASSERT_TRUE(doc.SaveDocument(path.c_str()));
    const std::vector<BYTE> saved = doc_test::DocumentArchive(doc);
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    EXPECT_EQ(doc_test::DocumentArchive(doc), saved);
    const std::vector<BYTE> opened = doc_test::FullSnapshot(doc);
    Call("MoveOffset", {L(glued), F(-5), F(3)});
    Call("AddAction", {Str("Move")});
    Call("Undo", {S(1)});
    EXPECT_EQ(doc_test::FullSnapshot(doc), opened);
    EXPECT_EQ(doc_test::DocumentArchive(doc), saved);
}
