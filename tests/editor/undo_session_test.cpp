// Undo steps keep their snapshots in chunks shared with the step below: whatever the edit, a step
// must hold the document's whole snapshot byte for byte, and Undo and Redo must give back the
// document that snapshot holds, archive and all. Undo and Redo keep the shapes whose records
// they would read back unchanged; what they give back must not tell the two ways apart.
#include "view_input_fixture.h"

#include "bench/bench_drag_drawing.h"

#include "lines/connect_line.h"
#include "lines/lines_obj.h"
#include "lines/straight_line.h"
#include "platform/afx/file_numbers.h"
#include "shapes/object_counter.h"
#include "support/doc_snapshot_support.h"
#include "support/doc_test_support.h"

#include <algorithm>
#include <cstdio>

#include <functional>
#include <string>
#include <vector>

namespace {

struct State {
    std::vector<BYTE> snapshot;
    std::vector<BYTE> archive;
};

// How many of the shapes are the very objects of before.
size_t Survivors(const std::vector<CBaseObj*>& before, const std::vector<CBaseObj*>& after)
{
    size_t n = 0;
    for (CBaseObj* shape : after)
        n += size_t(std::count(before.begin(), before.end(), shape));
    return n;
}

// Runs a restore and then reads the head step's snapshot whole again, which must change nothing
// and number as many new objects as the restore did: new shapes get the same ids either way.
void ExpectRestoreAsWholeRead(CKanvoDoc& doc, const std::function<void()>& restore, bool keeps)
{
    const std::vector<CBaseObj*> before = doc.GetShapeList();
    // Left over from the pointer, as a hover leaves it; a read starts afresh.
    for (CBaseObj* shape : before) {
        shape->HitCode = HIT_BODY;
        shape->Tracking = 1;
    }
    const int counter = PeekObjectCounter();
    restore();
    const int numbered = PeekObjectCounter() - counter;
    const std::vector<CBaseObj*> after = doc.GetShapeList();
    const std::vector<BYTE> restored = doc_test::FullSnapshot(doc);
    for (CBaseObj* shape : after) {
        EXPECT_EQ(shape->HitCode, HIT_NONE);
        EXPECT_EQ(shape->Tracking, 0);
    }
    if (keeps) {
        EXPECT_GT(Survivors(before, after), 0u);
    } else {
        EXPECT_EQ(Survivors(before, after), 0u);
    }
    const int whole = PeekObjectCounter();
    doc.GetUndoStack().GetUndoList().front()->RestoreSnapshot(&doc);
    EXPECT_EQ(PeekObjectCounter() - whole, numbered);
    EXPECT_EQ(doc_test::FullSnapshot(doc), restored);
}

} // namespace

TEST_F(ViewInputTest, EveryStepHoldsTheWholeSnapshotAndUndoRedoGiveItBack)
{
    CVectorRect* c = AddRect(700, 300, 80, 40);
    for (int i = 0; i < 8; ++i)
        AddRect(100.0f + 60.0f * float(i), 700, 40, 30);
    CKanvoDoc& doc = *Doc();
    CUndoStack& undo = doc.GetUndoStack();
    undo.ResetAction();
    undo.AddAction("Open File");
    // The top-level shape at an end of the list once nothing is selected (a multiple selection is
    // a shape of the list while it lasts).
    auto topmost = [&] {
        View()->DeselectAll();
        return doc.GetShapeList().back();
    };
    auto bottom = [&] {
        View()->DeselectAll();
        return doc.GetShapeList().front();
    };
    // Each edit as the editor makes it; one whose command records no step gets it afterwards. Group
    // and a change of the drawing order number every shape again, so all of them change. Undo and
    // Redo read every shape again after those; after a delete near the bottom, which moves the
    // archive's numbering of every record above it, they keep the records that agree.
    const struct {
        const char* name;
        std::function<void()> edit;
        bool renumbers = false;
        bool readsAll = false;
    } edits[] = {
        {"move",
         [&] {
             Call("MoveOffset", {L(b->ObjectId), F(15), F(-5)});
         }},
        {"restyle",
         [&] {
             Call("SetLineColor", {L(a->ObjectId), C(RGB(200, 10, 10))});
         }},
        {"add", [&] { AddRect(400, 500, 50, 50); }},
        {"delete",
         [&] {
             SelectShapes({c});
             Call("Delete");
         }},
        {"group",
         [&] {
             SelectShapes({a, b});
             Call("Group");
         },
         true, true},
        {"z-order",
         [&] {
             SelectShapes({bottom()});
             Call("SendToTopLayer");
         },
         true, true},
        {"ungroup",
         [&] {
             View()->DeselectAll();
             for (CBaseObj* s : doc.GetShapeList())
                 if (s->TypeCode == TYPE_PACK)
                     SelectShapes({s});
             Call("UnGroup");
         }},
        {"paste",
         [&] {
             SelectShapes({topmost()});
             Call("Copy");
             Call("Paste");
         }},
        {"page setup",
         [&] {
             Call("SetPageMargin", {F(40), F(50), F(60), F(70)});
         }},
    };
    std::vector<State> states{{doc_test::FullSnapshot(doc), doc_test::DocumentArchive(doc)}};
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        const size_t steps = Steps();
        e.edit();
        if (Steps() == steps)
            undo.AddAction(e.name);
        ASSERT_EQ(Steps(), steps + 1);
        states.push_back({doc_test::FullSnapshot(doc), doc_test::DocumentArchive(doc)});
        ASSERT_NE(states.back().snapshot, states[states.size() - 2].snapshot);
        EXPECT_EQ(undo.GetUndoList().front()->GetSnapshotBytes(), states.back().snapshot);
        // Only the chunks the edit changed are new.
        if (!e.renumbers) {
            EXPECT_LT(undo.GetUndoList().front()->GetNewBytes(), states.back().snapshot.size() / 2);
        }
    }
    for (size_t i = states.size() - 1; i > 0; --i) {
        SCOPED_TRACE(std::string("undo of ") + edits[i - 1].name);
        ExpectRestoreAsWholeRead(
            doc, [&] { Call("Undo", {S(1)}); }, !edits[i - 1].readsAll);
        EXPECT_EQ(doc_test::FullSnapshot(doc), states[i - 1].snapshot);
        EXPECT_EQ(doc_test::DocumentArchive(doc), states[i - 1].archive);
    }
    for (size_t i = 1; i < states.size(); ++i) {
        SCOPED_TRACE(std::string("redo of ") + edits[i - 1].name);
        ExpectRestoreAsWholeRead(
            doc, [&] { Call("Redo", {S(1)}); }, !edits[i - 1].readsAll);
        EXPECT_EQ(doc_test::FullSnapshot(doc), states[i].snapshot);
        EXPECT_EQ(doc_test::DocumentArchive(doc), states[i].archive);
    }
}

// The drawing of flowchart shapes with labels, connectors glued to them, free text boxes and a
// group: an edit of a few shapes that takes records out or puts objects into one moves the
// archive's numbering of every record after them, and Undo and Redo still read only the records
// that differ, giving back each step's state byte for byte.
TEST_F(ViewInputTest, UndoAndRedoOfAFewShapesOfAMixedDrawingReadOnlyThose)
{
    doc_test::TempDir dir;
    ASSERT_TRUE(OpenDragDrawing(dir, 64));
    CKanvoDoc& doc = *Doc();
    CUndoStack& undo = doc.GetUndoStack();
    // Shapes by their place in the list and by kind: each group of sixteen starts with its four
    // connectors, glued to the eight labelled shapes after them, then three text boxes.
    auto at = [&](size_t i) { return doc.GetShapeList().at(i); };
    auto remove = [&](CBaseObj* shape) {
        SelectShapes({shape});
        Call("Delete");
    };
    // Shapes of the second group, so that none of them is the first record of its class.
    const int connector = at(17)->ObjectId, glued = at(20)->ObjectId, labelled = at(22)->ObjectId,
              text = at(29)->ObjectId;
    ASSERT_NE(dynamic_cast<CConnectLine*>(at(17)), nullptr);
    ASSERT_FALSE(at(22)->Labels.IsEmpty());
    // Two shapes of the first group grouped, and the drawing as a read of its snapshot leaves it
    // (each repaint rectangle recomputed) as the base step.
    SelectShapes({at(5), at(6)});
    Call("Group");
    View()->DeselectAll();
    undo.GetUndoList().front()->RestoreSnapshot(&doc);
    undo.ResetAction();
    undo.AddAction("Open File");
    const struct {
        const char* name;
        std::function<void()> edit;
    } edits[] = {
        {"restyle a glued shape",
         [&] {
             Call("SetLineColor", {L(glued), C(RGB(90, 10, 10))});
         }},
        {"delete a connector", [&] { remove(doc.FindObjectByIdDeep(connector)); }},
        {"delete a labelled shape", [&] { remove(doc.FindObjectByIdDeep(labelled)); }},
        {"delete a text box", [&] { remove(doc.FindObjectByIdDeep(text)); }},
        {"restyle a group",
         [&] {
             for (CBaseObj* s : doc.GetShapeList())
                 if (s->TypeCode == TYPE_PACK)
                     Call("SetLineColor", {L(s->ObjectId), C(RGB(20, 30, 40))});
         }},
    };
    // Undo and Redo give back the step's state and read at most the few records the edit changed
    // (a deleted shape's, and those of the shapes glued to it).
    auto restoreKeeping = [&](const char* command, const std::vector<BYTE>& state) {
        const std::vector<CBaseObj*> before = doc.GetShapeList();
        Call(command, {S(1)});
        const std::vector<CBaseObj*> after = doc.GetShapeList();
        EXPECT_EQ(doc_test::FullSnapshot(doc), state);
        EXPECT_GE(Survivors(before, after) + 4, after.size());
    };
    std::vector<std::vector<BYTE>> states{doc_test::FullSnapshot(doc)};
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        const size_t steps = undo.GetUndoList().size();
        e.edit();
        if (undo.GetUndoList().size() == steps)
            undo.AddAction(e.name);
        states.push_back(doc_test::FullSnapshot(doc));
        ASSERT_NE(states.back(), states[states.size() - 2]);
        EXPECT_EQ(undo.GetUndoList().front()->GetSnapshotBytes(), states.back());
    }
    for (size_t i = states.size() - 1; i > 0; --i) {
        SCOPED_TRACE(std::string("undo of ") + edits[i - 1].name);
        restoreKeeping("Undo", states[i - 1]);
    }
    for (size_t i = 1; i < states.size(); ++i) {
        SCOPED_TRACE(std::string("redo of ") + edits[i - 1].name);
        restoreKeeping("Redo", states[i]);
    }
}

// Undo compares the shapes as they are, not as the head step holds them: a change that recorded
// no step is undone with the step below it, wherever it lies.
TEST_F(ViewInputTest, UndoAfterAChangeWithoutAStepGivesBackTheStepBelow)
{
    for (int i = 0; i < 6; ++i)
        AddRect(100.0f + 60.0f * float(i), 700, 40, 30);
    CKanvoDoc& doc = *Doc();
    CUndoStack& undo = doc.GetUndoStack();
    undo.ResetAction();
    undo.AddAction("Open File");
    const std::vector<BYTE> base = doc_test::FullSnapshot(doc);
    Call("MoveOffset", {L(a->ObjectId), F(15), F(-5)});
    undo.AddAction("Move");
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"the moved shape again",
         [&] {
             Call("SetLineColor", {L(a->ObjectId), C(RGB(1, 2, 3))});
         }},
        {"another shape",
         [&] {
             Call("SetLineColor", {L(b->ObjectId), C(RGB(1, 2, 3))});
         }},
        {"the page", [&] { Put("clrGrid", C(RGB(9, 8, 7))); }},
        {"a shape added", [&] { AddRect(300, 300, 20, 20); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        c.change();
        Call("Undo", {S(1)});
        EXPECT_EQ(doc_test::FullSnapshot(doc), base);
        Call("Redo", {S(1)});
    }
}

// The opened document is the base step, whichever way the first change comes: undoing everything
// after it must give back the opened document, byte for byte.
TEST_F(ViewInputTest, TheOpenedDocumentComesBackAfterAnyFirstChange)
{
    doc_test::TempDir dir;
    const std::string path = dir.File("drawing.kvd");
    ASSERT_TRUE(Doc()->SaveDocument(path.c_str()));
    const struct {
        const char* name;
        std::function<void()> change;
    } firstChanges[] = {
        {"setter without a step",
         [&] {
             Call("SetLineColor", {L(Shapes()[0]->ObjectId), C(RGB(1, 200, 3))});
         }},
        {"property", [&] { Put("clrGrid", C(RGB(9, 8, 7))); }},
        {"shape added", [&] { AddRect(100, 100, 20, 20); }},
        {"click and key",
         [&] {
             Click(CPoint(500, 300));
             Key({}, VK_RIGHT);
         }},
        // Code that changes the drawing and records its step with no entry point of the control
        // before it, as a dialog, a timer or a side bar drop may.
        {"change from anywhere",
         [&] {
             Shapes()[0]->MoveBy(Gdiplus::PointF(12, 7));
             Doc()->GetUndoStack().AddAction("Move");
         }},
        {"page change from anywhere",
         [&] {
             Doc()->m_PageInfo.GridSpace = 3.0f;
             Doc()->GetUndoStack().AddAction("Page Setup");
         }},
    };
    for (const auto& c : firstChanges) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Doc()->OnOpenDocument(path.c_str()));
        CKanvoDoc& doc = *Doc();
        CUndoStack& undo = doc.GetUndoStack();
        const State opened{doc_test::FullSnapshot(doc), doc_test::DocumentArchive(doc)};
        // The base step holds the opened document from the open on.
        ASSERT_EQ(undo.GetUndoList().size(), 1u);
        EXPECT_FALSE(undo.CanUndo());
        EXPECT_EQ(undo.GetUndoList().back()->GetSnapshotBytes(), opened.snapshot);

        c.change();
        EXPECT_EQ(undo.GetUndoList().back()->GetSnapshotBytes(), opened.snapshot);
        Call("MoveOffset", {L(Shapes()[0]->ObjectId), F(30), F(20)});
        Call("AddAction", {Str("Move")});
        while (undo.CanUndo())
            Call("Undo", {S(1)});
        EXPECT_EQ(doc_test::FullSnapshot(doc), opened.snapshot);
        EXPECT_EQ(doc_test::DocumentArchive(doc), opened.archive);
    }
}

// 200 % from the zoom box, undone, then a recorded step undone: the opened drawing comes back at
// 100 %, as the zoom box shows, in both formats.
TEST_F(ViewInputTest, TheZoomBoxStepUndoneLeavesTheOpenedDrawingAsTheBase)
{
    doc_test::TempDir dir;
    for (const char* name : {"drawing.kvd", "drawing.xml"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.File(name);
        ASSERT_TRUE(Doc()->SaveDocument(path.c_str()));
        ASSERT_TRUE(Doc()->OnOpenDocument(path.c_str()));
        CKanvoDoc& doc = *Doc();
        const std::vector<BYTE> opened = doc_test::DocumentArchive(doc);
        CZoomComboBox& box = Frame()->m_wndZoomBox;
        box.ChooseItem(1); // "200%"
        ASSERT_EQ(doc.m_PageInfo.Zoom, 2.0f);
        Call("Undo", {S(1)});
        Call("MoveOffset", {L(Shapes()[0]->ObjectId), F(30), F(20)});
        Call("AddAction", {Str("Move")});
        Call("Undo", {S(1)});
        EXPECT_EQ(doc.m_PageInfo.Zoom, 1.0f);
        CString shown;
        box.GetLBText(box.GetCurSel(), shown);
        EXPECT_EQ(shown, "100%");
        EXPECT_EQ(doc_test::DocumentArchive(doc), opened);
    }
}

// A move by automation that would take the shape past where it can be read back is refused and
// changes nothing; a nudge stops there. Every step undoes and redoes, and the saved drawing opens.
TEST_F(ViewInputTest, MovesStopWhereTheShapeCanStillBeRead)
{
    doc_test::TempDir dir;
    const std::string path = dir.File("edge.kvd");
    CKanvoDoc& doc = *Doc();
    doc.GetUndoStack().ResetAction();
    doc.GetUndoStack().AddAction("Open File");
    const int id = a->ObjectId;
    const struct {
        const char* name;
        bool refused;
        std::function<void()> move;
    } moves[] = {
        {"MoveOffset right", true,
         [&] {
             Call("MoveOffset", {L(id), F(3.0e8f), F(0)});
         }},
        {"MoveTo near the corner", false,
         [&] {
             Call("MoveTo", {L(id), F(268400000.0f), F(268400000.0f)});
         }},
        {"nudge right", false,
         [&] {
             View()->Select(doc.FindObjectById(id), FALSE);
             Call("NudgeRight");
         }},
        {"MoveTo past the corner", true,
         [&] {
             Call("MoveTo", {L(id), F(268435455.0f), F(268435455.0f)});
         }},
        {"MoveOffset up", true,
         [&] {
             Call("MoveOffset", {L(id), F(0), F(-1.0e9f)});
         }},
        {"nudge up", false,
         [&] {
             View()->Select(doc.FindObjectById(id), FALSE);
             Call("NudgeUp");
         }},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.name);
        const size_t steps = Steps();
        const Gdiplus::PointF before(doc.FindObjectById(id)->CenterX, doc.FindObjectById(id)->CenterY);
        bool failed = false;
        try {
            m.move();
        } catch (const vistrel::DispatchError&) {
            failed = true;
        }
        EXPECT_EQ(failed, m.refused);
        CBaseObj* shape = doc.FindObjectById(id);
        ASSERT_NE(shape, nullptr);
        if (m.refused) {
            EXPECT_EQ(shape->CenterX, before.X);
            EXPECT_EQ(shape->CenterY, before.Y);
        } else if (Steps() == steps) {
            Call("AddAction", {Str("Move")});
        }
        for (float v : {shape->CenterX, shape->CenterY, shape->Frame.X, shape->Frame.GetRight(), shape->Frame.Y,
                        shape->Frame.GetBottom()})
            EXPECT_TRUE(IsBoundedFileNumber(v)) << v;
        ASSERT_TRUE(doc.SaveDocument(path.c_str()));
        CKanvoDoc reader;
        EXPECT_TRUE(reader.OnOpenDocument(path.c_str()));
        EXPECT_EQ(reader.GetObjects().GetCount(), 2);
    }
    // Every step reads back.
    while (doc.GetUndoStack().CanUndo())
        EXPECT_NO_THROW(Call("Undo", {S(1)}));
    EXPECT_EQ(doc.GetObjects().GetCount(), 2);
    while (doc.GetUndoStack().CanRedo())
        EXPECT_NO_THROW(Call("Redo", {S(1)}));
    EXPECT_EQ(doc.GetObjects().GetCount(), 2);
    EXPECT_GT(doc.FindObjectById(id)->CenterX, 2.6e8f);
}

// The pointer and the keys edit a shape near the far corner of the largest page towards points past
// the file bound: each edit goes on until the shape reaches the edge where the editor stops (some
// room below the bound) and no further. Each result saves and opens, and every step undoes and
// redoes.
TEST_F(ViewInputTest, PointerAndKeyEditsStopWhereTheShapeCanStillBeRead)
{
    const float bound = float(1 << 28), edge = bound - 4096;
    CKanvoDoc& doc = *Doc();
    Call("SetPaperSizeByPrint", {S(31)}); // a custom size
    Call("SetPagePaperSize", {F(bound - 1024), F(bound - 1024)});
    View()->UpdateScrollSizes();
    const CPoint scroll(int(edge) - 1800, int(edge) - 1300);
    View()->ScrollToPosition(scroll);
    ASSERT_EQ(View()->GetDeviceScrollPosition(), scroll);
    doc.GetUndoStack().ResetAction();
    doc.GetUndoStack().AddAction("Open File");
    // Every row starts from a shape 1,500 and 1,000 short of the edge, seen at (300, 300).
    const Gdiplus::PointF start(edge - 1500, edge - 1000), past(bound + 6000, bound + 6000);
    auto at = [](Gdiplus::PointF p) { return CPoint(int(p.X), int(p.Y)); };
    // A press, forty moves and a release, so that the edit can stop close to the edge.
    auto drag = [&](Gdiplus::PointF from, Gdiplus::PointF to, bool ctrl = false) {
        if (ctrl)
            vistrel::InputKeyDown(VK_CONTROL);
        Move(at(from));
        Down(at(from));
        for (int i = 1; i <= 40; ++i)
            Move(at(
                Gdiplus::PointF(from.X + (to.X - from.X) * float(i) / 40, from.Y + (to.Y - from.Y) * float(i) / 40)));
        Up(at(to));
        if (ctrl)
            vistrel::InputKeyUp(VK_CONTROL);
        vistrel::PumpMessages();
        backend->AdvanceClock(1000);
    };
    auto rect = [&] { return AddRect(start.X, start.Y, 160, 100); };
    // The pivot 6,000 above the centre: a quarter turn anticlockwise carries the shape 6,000 right.
    auto farPivot = [&](CBaseObj* s) {
        dynamic_cast<CExtendObj&>(*s).MovePivot(int(start.X), int(start.Y) - 6000);
        return s;
    };
    auto line = [&] {
        auto* l = new CStraightLine;
        doc.AddObject(l);
        l->EndPt.SetPos(Gdiplus::PointF(start.X + 100, start.Y + 50));
        l->SetStartPoint(start);
        l->GetBounds(nullptr, TRUE);
        l->UpdateBounds();
        return l;
    };
    auto chain = [&] {
        auto* c = new CLinesObj;
        doc.AddObject(c);
        auto member = [](Gdiplus::PointF a, Gdiplus::PointF b) {
            auto* l = new CStraightLine;
            l->EndPt.SetPos(b);
            l->SetStartPoint(a);
            return l;
        };
        const Gdiplus::PointF joint(start.X + 100, start.Y + 100);
        c->AddLine(member(start, joint), -1, -1);
        c->AddLine(member(joint, Gdiplus::PointF(start.X + 300, start.Y)), 2, -1);
        c->GetBounds(nullptr, TRUE);
        c->UpdateBounds();
        return c;
    };
    // The rotation handle dragged a quarter turn anticlockwise about the pivot.
    auto quarterTurn = [&](CBaseObj& s) {
        const Gdiplus::PointF h = dynamic_cast<CExtendObj&>(s).HandlePos(HANDLE_ROTATE);
        const Gdiplus::PointF pivot = dynamic_cast<CExtendObj&>(s).HandlePos(HANDLE_PIVOT);
        drag(h, Gdiplus::PointF(pivot.X + (h.Y - pivot.Y), pivot.Y));
    };
    // A group of more members than it drags itself with: a stand-in frame follows the pointer.
    auto largeGroup = [&]() -> CBaseObj* {
        View()->DeselectAll();
        for (int i = 0; i <= CPackObj::kFrameDragItems; ++i)
            View()->Select(AddRect(start.X - 70 + 14 * float(i), start.Y, 12, 100), i > 0);
        View()->BuildMultiSelection(FALSE);
        Call("Group");
        auto* group = dynamic_cast<CPackObj*>(doc.GetShapeList().back());
        EXPECT_TRUE(group && group->ItemCount > CPackObj::kFrameDragItems);
        return group;
    };
    const struct {
        const char* name;
        std::function<CBaseObj*()> make;
        std::function<void(CBaseObj&)> edit;
    } edits[] = {
        {"side handle", rect,
         [&](CBaseObj& s) {
             const Gdiplus::PointF h = dynamic_cast<CExtendObj&>(s).HandlePos(HANDLE_RIGHT);
             drag(h, Gdiplus::PointF(past.X, h.Y));
         }},
        {"corner handle of a turned shape",
         [&] {
             CVectorRect* r = rect();
             Call("Rotate", {L(r->ObjectId), F(30)});
             return r;
         },
         [&](CBaseObj& s) { drag(dynamic_cast<CExtendObj&>(s).HandlePos(HANDLE_BOTTOM_RIGHT), past); }},
        {"body", rect, [&](CBaseObj& s) { drag(Gdiplus::PointF(s.CenterX + 40, s.CenterY + 20), past); }},
        {"copy by Ctrl-drag", rect,
         [&](CBaseObj& s) { drag(Gdiplus::PointF(s.CenterX + 40, s.CenterY + 20), past, true); }},
        {"rotation handle about a far pivot", [&] { return farPivot(rect()); }, quarterTurn},
        {"Ctrl+Left about a far pivot", [&] { return farPivot(rect()); },
         [&](CBaseObj&) {
             for (int i = 0; i < 90; ++i)
                 Key({VK_CONTROL}, VK_LEFT);
         }},
        {"corner handle of a large group", largeGroup,
         [&](CBaseObj& s) { drag(dynamic_cast<CExtendObj&>(s).HandlePos(HANDLE_BOTTOM_RIGHT), past); }},
        {"rotation handle of a large group about a far pivot", [&] { return farPivot(largeGroup()); }, quarterTurn},
        {"end of a line", line, [&](CBaseObj& s) { drag(dynamic_cast<CStraightLine&>(s).GetEndPos(), past); }},
        {"joint of a chain", chain,
         [&](CBaseObj& s) { drag(dynamic_cast<CLinesObj&>(s).Joints[1].Point.GetPos(), past); }},
    };
    doc_test::TempDir dir;
    const std::string path = dir.File("edge.kvd");
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        View()->DeselectAll();
        CBaseObj* shape = e.make();
        Call("AddAction", {Str("Add")});
        View()->Select(shape, FALSE);
        const size_t shapes = doc.GetShapeList().size(), steps = Steps();
        e.edit(*shape);
        if (Steps() == steps)
            Call("AddAction", {Str("Edit")});
        // The edited shape, or the copy dropped.
        CBaseObj* edited = doc.GetShapeList().size() > shapes ? doc.GetShapeList().back() : shape;
        const CRect& r = edited->RepaintRect;
        EXPECT_GT(std::max(r.right, r.bottom), edge - 600) << "stopped short of the edge";
        for (CBaseObj* s : doc.GetShapeList())
            for (float v : {s->CenterX, s->CenterY, s->Frame.X, s->Frame.GetRight(), s->Frame.Y, s->Frame.GetBottom(),
                            float(s->RepaintRect.right), float(s->RepaintRect.bottom)})
                EXPECT_TRUE(IsBoundedFileNumber(v)) << v;
        ASSERT_TRUE(doc.SaveDocument(path.c_str()));
        CKanvoDoc reader;
        EXPECT_TRUE(reader.OnOpenDocument(path.c_str()));
        EXPECT_EQ(reader.GetObjects().GetCount(), doc.GetObjects().GetCount());
        // Out of the way of the next row.
        View()->DeselectAll();
        for (CBaseObj* s : doc.GetShapeList())
            View()->Select(s, TRUE);
        if (View()->GetSelection().size() > 1)
            View()->BuildMultiSelection(FALSE);
        Call("Delete");
    }
    const int count = doc.GetObjects().GetCount();
    while (doc.GetUndoStack().CanUndo())
        ASSERT_NO_THROW(Call("Undo", {S(1)}));
    while (doc.GetUndoStack().CanRedo())
        ASSERT_NO_THROW(Call("Redo", {S(1)}));
    EXPECT_EQ(doc.GetObjects().GetCount(), count);
}
