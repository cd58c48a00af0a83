// Dragging a line's body: grid snapping by the nearer frame edge, the position locks, guidelines,
// and connection points under either end, the start first.

#include "document/guideline_obj.h"
#include "line_test_support.h"

using Gdiplus::PointF;
using namespace line_test;

TEST(BodySnap, DragDeltaOfOneStepAsATable)
{
    const struct {
        const char* name;
        PointF a, b; // the line, whose frame runs from a.X to b.X
        bool grid;
        DWORD lock;
        float guideline; // a vertical guideline, or 0 for none
        int moveX;
        float expectedDx;
    } cases[] = {
        // Both edges 1 past a multiple of 5: the tie goes to the left edge, which lands on 15.
        {"tie to the left edge", {12, 50}, {32, 80}, true, 0, 0, 4, 3},
        // Left 2 past, right on a multiple after the move: the right edge wins.
        {"right edge wins", {13, 50}, {31, 80}, true, 0, 0, 4, 4},
        {"no grid", {12, 50}, {32, 80}, false, 0, 0, 4, 4},
        {"x locked", {12, 50}, {32, 80}, true, LOCK_X, 0, 4, 0},
        {"y lock leaves x", {12, 50}, {32, 80}, false, LOCK_Y, 0, 4, 4},
        // A guideline within 3.0 of the left edge pulls the edge onto it.
        {"guideline at the left edge", {12, 50}, {32, 80}, false, 0, 10, 4, 2},
        {"guideline at the right edge", {12, 50}, {32, 80}, false, 0, 34.5f, 4, 6.5f},
        {"guideline too far", {12, 50}, {32, 80}, false, 0, 15, 4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page p;
        p.doc.m_PageInfo.bShowGrid = c.grid;
        p.doc.m_PageInfo.SnapMode = "snapgrid";
        if (c.guideline != 0) {
            p.doc.m_PageInfo.bShowGuideline = 1;
            auto* g = new CGuidelineObj(FALSE, CRect(), CPoint(), &p.doc);
            p.doc.AddGuideline(g);
            g->SetPositionFromView(c.guideline);
        }
        CStraightLine* line = p.Place(c.a, c.b);
        p.view.Select(line, FALSE);
        line->LockState = c.lock;
        const PointF mid = line->GetCenter();
        const CPoint press(int(mid.X), int(mid.Y));
        line->BeginTrack(0, press.x, press.y);
        ASSERT_EQ(line->HitCode, 1000);
        line->TrackMouse(0, press.x + c.moveX, press.y);
        EXPECT_FLOAT_EQ(line->DragDelta.X, c.expectedDx);
        EXPECT_FLOAT_EQ(line->DragDelta.Y, 0);
        line->EndTrack(0, press.x + c.moveX, press.y);
        ExpectAt(line->GetStartPos(), c.a.X + c.expectedDx, c.a.Y);
        ExpectAt(line->GetEndPos(), c.b.X + c.expectedDx, c.b.Y);
    }
}

TEST(BodySnap, StartHasPriorityOverTheEnd)
{
    Page p;
    Target* a = p.AddTarget(200, 150, 100, 50); // right point (250, 150)
    Target* b = p.AddTarget(500, 150, 100, 50); // left point (450, 150)
    // Both ends come within reach after the move, at different offsets.
    CStraightLine* line = p.Place(PointF(244, 154), PointF(446, 147));
    p.view.Select(line, FALSE);
    const CPoint press(345, 150);
    line->BeginTrack(0, press.x, press.y);
    ASSERT_EQ(line->HitCode, 1000);
    line->TrackMouse(0, press.x + 1, press.y);
    // The start meets its point exactly; the end is only highlighted.
    ExpectAt(PointF(244 + line->DragDelta.X, 154 + line->DragDelta.Y), 250, 150);
    EXPECT_EQ(p.view.HighlightPoints.size(), 2u);
    line->EndTrack(0, press.x + 1, press.y);
    EXPECT_EQ(line->StartRec.ObjID, a->ObjectId);
    ExpectAt(line->GetStartPos(), 250, 150);
    // The end landed 2 pixels from the other point and glues to it at the drop.
    EXPECT_EQ(line->EndRec.ObjID, b->ObjectId);
    ExpectAt(line->GetEndPos(), 450, 150);

    // Without a point under the start, the end leads.
    CStraightLine* other = p.Place(PointF(300, 300), PointF(446, 153));
    p.view.Select(other, FALSE);
    const PointF mid = other->GetCenter();
    other->BeginTrack(0, int(mid.X), int(mid.Y));
    other->TrackMouse(0, int(mid.X) + 1, int(mid.Y));
    ExpectAt(PointF(446 + other->DragDelta.X, 153 + other->DragDelta.Y), 450, 150);
    other->EndTrack(0, int(mid.X) + 1, int(mid.Y));
    EXPECT_EQ(other->EndRec.ObjID, b->ObjectId);
    EXPECT_LT(other->StartRec.Index, 0);
}
