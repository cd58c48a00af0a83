// The gluing protocol between a line's ends and a shape's connection points, one case per path
// that glues or unglues, checking both sides' records and the end kinds.

#include "line_test_support.h"

using Gdiplus::PointF;
using namespace line_test;

namespace {

// A 100 x 50 target centred at (200, 150): connection points top (200, 125), right (250, 150),
// bottom (200, 175) and left (150, 150).
struct Scene : Page {
    Target* t = AddTarget(200, 150, 100, 50);
    CStraightLine* Selected(PointF a, PointF b)
    {
        CStraightLine* line = Place(a, b);
        view.Select(line, FALSE);
        return line;
    }
};

bool EndGlued(CStraightLine* line, int end, Target* t, int index)
{
    const ConnectionRecord* r = line->GetEndRecord(end);
    const DWORD glued = end == END_START ? CPT_GLUED_START : CPT_GLUED_END;
    const ConnectionRecord shapeSide{index, end, line->ObjectId, line->PackCode};
    return r->Index == index && r->Port == end && r->ObjID == t->ObjectId && r->PackCode == t->PackCode &&
           line->GetEndPoint(end)->Type == glued &&
           std::count(t->ConnectInfo.begin(), t->ConnectInfo.end(), shapeSide) == 1;
}

bool EndFree(CStraightLine* line, int end)
{
    const DWORD free = end == END_START ? CPT_FREE_START : CPT_FREE_END;
    return line->GetEndRecord(end)->Index < 0 && line->GetEndPoint(end)->Type == free;
}

} // namespace

TEST(Glue, DraggedEndGluesWithinEightPixels)
{
    const struct {
        CPoint drop;
        bool glued;
    } cases[] = {{{242, 150}, true}, {{258, 158}, true}, {{241, 150}, false}, {{250, 141}, false}};
    for (const auto& c : cases) {
        Scene s;
        CStraightLine* line = s.Selected(PointF(50, 150), PointF(100, 150));
        Page::Drag(line, CPoint(100, 150), {c.drop});
        SCOPED_TRACE(c.drop.x * 1000 + c.drop.y);
        if (c.glued) {
            EXPECT_TRUE(EndGlued(line, END_END, s.t, 1));
            ExpectAt(line->GetEndPos(), 250, 150);
        } else {
            EXPECT_TRUE(EndFree(line, END_END));
            EXPECT_TRUE(s.t->ConnectInfo.empty());
            ExpectAt(line->GetEndPos(), float(c.drop.x), float(c.drop.y));
        }
        EXPECT_EQ(s.doc.RecordedActions().back(), kAdjustEnd);
    }
}

TEST(Glue, TheLowerShapeInZOrderWins)
{
    Scene s;
    Target* upper = s.AddTarget(200, 150, 100, 50);
    CStraightLine* line = s.Selected(PointF(50, 150), PointF(100, 150));
    Page::Drag(line, CPoint(100, 150), {CPoint(249, 151)});
    EXPECT_TRUE(EndGlued(line, END_END, s.t, 1));
    EXPECT_TRUE(upper->ConnectInfo.empty());
}

TEST(Glue, EndDraggedOffAndBackGluesAgainAtTheEndOfTheShapesList)
{
    Scene s;
    CStraightLine* first = s.Selected(PointF(50, 150), PointF(100, 150));
    Page::Drag(first, CPoint(100, 150), {CPoint(250, 150)});
    CStraightLine* second = s.Selected(PointF(200, 50), PointF(200, 100));
    Page::Drag(second, CPoint(200, 100), {CPoint(200, 125)});
    ASSERT_EQ(s.t->ConnectInfo.size(), 2u);
    EXPECT_EQ(s.t->ConnectInfo[0].ObjID, first->ObjectId);

    s.view.Select(first, FALSE);
    first->BeginTrack(0, 250, 150);
    first->TrackMouse(0, 251, 150);
    // Unglued on both sides at the first move.
    EXPECT_TRUE(EndFree(first, END_END));
    EXPECT_EQ(s.t->ConnectInfo.size(), 1u);
    first->TrackMouse(0, 250, 150);
    first->EndTrack(0, 250, 150);
    EXPECT_TRUE(EndGlued(first, END_END, s.t, 1));
    ASSERT_EQ(s.t->ConnectInfo.size(), 2u);
    EXPECT_EQ(s.t->ConnectInfo[0].ObjID, second->ObjectId);
    EXPECT_EQ(s.t->ConnectInfo[1].ObjID, first->ObjectId);
}

TEST(Glue, NudgeUngluesBothEnds)
{
    Scene s;
    Target* other = s.AddTarget(500, 150, 100, 50);
    CStraightLine* line = s.Selected(PointF(250, 150), PointF(450, 150));
    Page::Drag(line, CPoint(250, 150), {CPoint(251, 150), CPoint(250, 150)});
    Page::Drag(line, CPoint(450, 150), {CPoint(451, 150), CPoint(450, 150)});
    ASSERT_TRUE(EndGlued(line, END_START, s.t, 1));
    ASSERT_TRUE(EndGlued(line, END_END, other, 3));
    line->Offset(0, 0);
    EXPECT_TRUE(EndFree(line, END_START));
    EXPECT_TRUE(EndFree(line, END_END));
    EXPECT_TRUE(s.t->ConnectInfo.empty());
    EXPECT_TRUE(other->ConnectInfo.empty());
}

TEST(Glue, BodyDropGluesEachEndToThePointUnderIt)
{
    Scene s;
    Target* other = s.AddTarget(500, 150, 100, 50);
    // A free line whose ends land on the two facing points after the drop.
    CStraightLine* line = s.Selected(PointF(240, 160), PointF(440, 160));
    Page::Drag(line, CPoint(340, 160), {CPoint(346, 154)});
    EXPECT_TRUE(EndGlued(line, END_START, s.t, 1));
    EXPECT_TRUE(EndGlued(line, END_END, other, 3));
    ExpectAt(line->GetStartPos(), 250, 150);
    ExpectAt(line->GetEndPos(), 450, 150);
    EXPECT_EQ(s.doc.RecordedActions().back(), kMove);
    // Dropped again in place, the glue stays as it was.
    Page::Drag(line, CPoint(350, 150), {CPoint(352, 150)});
    EXPECT_TRUE(EndGlued(line, END_START, s.t, 1));
    EXPECT_TRUE(EndGlued(line, END_END, other, 3));
    ExpectAt(line->GetStartPos(), 250, 150);
}

TEST(Glue, BeginLockStopsTheStartAndTheBodyButNotTheEnd)
{
    Scene s;
    CStraightLine* line = s.Selected(PointF(50, 150), PointF(100, 150));
    line->LockState = LOCK_BEGIN;
    Page::Drag(line, CPoint(50, 150), {CPoint(60, 160)});
    ExpectAt(line->GetStartPos(), 50, 150);
    Page::Drag(line, CPoint(75, 150), {CPoint(85, 170)});
    ExpectAt(line->GetStartPos(), 50, 150);
    ExpectAt(line->GetEndPos(), 100, 150);
    EXPECT_TRUE(s.doc.RecordedActions().empty());
    Page::Drag(line, CPoint(100, 150), {CPoint(248, 150)});
    EXPECT_TRUE(EndGlued(line, END_END, s.t, 1));
}

TEST(Glue, ShapeDroppedOnFreeEndsGluesThem)
{
    Scene s;
    CStraightLine* line = s.Place(PointF(50, 300), PointF(303, 302));
    // The target dragged so that its left point comes within reach of the line's end.
    s.view.Select(s.t, FALSE);
    Page::Drag(s.t, CPoint(180, 140), {CPoint(330, 290)});
    PointF left = s.t->GetConnectPointPos(nullptr, 3);
    EXPECT_TRUE(EndGlued(line, END_END, s.t, 3));
    ExpectAt(line->GetEndPos(), left.X, left.Y);
    EXPECT_TRUE(EndFree(line, END_START));
}

TEST(Glue, GluedEndsFollowTheShapeExactly)
{
    Scene s;
    CStraightLine* line = s.Selected(PointF(50, 100), PointF(100, 100));
    Page::Drag(line, CPoint(100, 100), {CPoint(199, 126)});
    ASSERT_TRUE(EndGlued(line, END_END, s.t, 0));
    auto onPoint = [&] {
        const PointF p = s.t->GetConnectPointPos(nullptr, 0);
        EXPECT_FLOAT_EQ(line->GetEndPos().X, p.X);
        EXPECT_FLOAT_EQ(line->GetEndPos().Y, p.Y);
        ExpectAt(line->GetStartPos(), 50, 100);
    };
    // Moved by its body.
    s.view.Select(s.t, FALSE);
    Page::Drag(s.t, CPoint(180, 140), {CPoint(193, 161)});
    onPoint();
    // Resized by a handle.
    s.t->ResizeByHandle(17.5f, 9.25f, HANDLE_BOTTOM_RIGHT);
    onPoint();
    // Turned: the point lands off whole pixels, and the end with it.
    s.t->RotateBy(33);
    onPoint();
    EXPECT_NE(line->GetEndPos().X, std::trunc(line->GetEndPos().X));
    EXPECT_TRUE(EndGlued(line, END_END, s.t, 0));
}

TEST(Glue, DeletingEitherSideReleasesTheOther)
{
    {
        // The shape goes: the line forgets the glue, keeping where it was glued.
        Scene s;
        CStraightLine* line = s.Selected(PointF(50, 150), PointF(100, 150));
        Page::Drag(line, CPoint(100, 150), {CPoint(250, 150)});
        s.t->DetachConnectors();
        s.doc.DeleteShape(s.t);
        EXPECT_TRUE(EndFree(line, END_END));
        EXPECT_EQ(line->EndRec.Port, 2);
        EXPECT_EQ(line->EndRec.PackCode, 0);
    }
    {
        // The line goes: the shape drops its record.
        Scene s;
        CStraightLine* line = s.Selected(PointF(50, 150), PointF(100, 150));
        Page::Drag(line, CPoint(100, 150), {CPoint(250, 150)});
        line->Disconnect(-1);
        s.doc.DeleteShape(line);
        EXPECT_TRUE(s.t->ConnectInfo.empty());
        // Moving the shape afterwards reaches no line.
        s.t->ResizeByHandle(10, 10, HANDLE_BOTTOM_RIGHT);
    }
}

TEST(Glue, UndoAndRedoOfAnEndDragRestoreBothSides)
{
    Scene s;
    ASSERT_TRUE(s.doc.OnNewDocument());
    s.t = s.AddTarget(200, 150, 100, 50);
    const int targetId = s.t->ObjectId;
    CStraightLine* line = s.Selected(PointF(50, 150), PointF(100, 150));
    const int lineId = line->ObjectId;
    Page::Drag(line, CPoint(100, 150), {CPoint(250, 150)});
    Page::Drag(line, CPoint(250, 150), {CPoint(300, 250)});
    CUndoStack& undo = s.doc.GetUndoStack();
    EXPECT_EQ(undo.GetUndoName(), "Adjust End Point");

    auto state = [&](bool glued) {
        auto* l = dynamic_cast<CStraightLine*>(s.doc.FindObjectById(lineId));
        auto* e = dynamic_cast<CExtendObj*>(s.doc.FindObjectById(targetId));
        ASSERT_NE(l, nullptr);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(l->EndRec.Index >= 0, glued);
        EXPECT_EQ(l->EndPt.Type, DWORD(glued ? CPT_GLUED_END : CPT_FREE_END));
        EXPECT_EQ(e->ConnectInfo.size(), glued ? 1u : 0u);
        if (glued) {
            EXPECT_EQ(l->EndRec.ObjID, targetId);
            EXPECT_EQ(e->ConnectInfo[0], (ConnectionRecord{1, 2, lineId, 0}));
            ExpectAt(l->GetEndPos(), 250, 150);
        }
    };
    undo.Undo();
    state(true);
    undo.Redo();
    state(false);
}
