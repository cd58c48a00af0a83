// The straight line as the line tool draws it: the short-line rule, gluing at the release, the
// frame, handles and cursors, the hit test, and dragging its start handle.

#include "line_test_support.h"

#include "support/tool_state_print.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace line_test;

TEST(StraightLine, TooShortALineIsDiscardedAtTheRelease)
{
    const struct {
        CPoint to;
        bool kept;
    } cases[] = {{{104, 104}, false}, {{105, 100}, true}, {{100, 105}, true}, {{96, 96}, false}};
    for (const auto& c : cases) {
        Page p;
        auto* line = new CStraightLine(CPoint(100, 100), CPoint(100, 100));
        line->SetDocument(&p.doc);
        p.doc.AddObject(line);
        line->BeginTrack(0, 100, 100);
        line->TrackMouse(0, c.to.x, c.to.y);
        line->EndTrack(0, c.to.x, c.to.y);
        SCOPED_TRACE(c.to.x * 1000 + c.to.y);
        EXPECT_EQ(p.doc.GetObjects().GetCount(), c.kept ? 1 : 0);
        EXPECT_EQ(p.doc.RecordedActions().size(), c.kept ? 1u : 0u);
        if (c.kept) {
            EXPECT_EQ(line->CreationMode, LINE_MODE_DONE);
            EXPECT_TRUE(p.view.IsSelected(line));
            EXPECT_NEAR(line->Height, 0.01f, 1e-6);
        }
    }
}

TEST(StraightLine, DrawnFromAPointGluesTheStartOnlyInOneStep)
{
    Page p;
    Target* t = p.AddTarget(200, 150, 100, 50);
    CStraightLine* line = p.Draw(CPoint(253, 147), CPoint(400, 300));
    EXPECT_EQ(line->StartRec, (ConnectionRecord{1, 1, t->ObjectId, 0}));
    EXPECT_EQ(line->StartPt.Type, DWORD(CPT_GLUED_START));
    EXPECT_LT(line->EndRec.Index, 0);
    EXPECT_EQ(line->EndPt.Type, DWORD(CPT_FREE_END));
    ASSERT_EQ(t->ConnectInfo.size(), 1u);
    EXPECT_EQ(t->ConnectInfo[0], (ConnectionRecord{1, 1, line->ObjectId, 0}));
    ExpectAt(line->GetStartPos(), 250, 150);
    ExpectAt(line->GetEndPos(), 400, 300);
    ExpectAt(line->GetCenter(), 325, 225);
    ExpectAt(line->MiddlePt.GetPos(), 325, 225);
    EXPECT_EQ(p.doc.RecordedActions(), std::vector<UINT>{kAddShape});
    // The end kinds keep their looks through the placing.
    EXPECT_EQ(line->Labels.GetCount(), 1);
}

TEST(StraightLine, AHorizontalLineGetsAFrameMargin)
{
    Page p;
    CStraightLine* line = p.Place(PointF(0, 10), PointF(50, 10));
    const RectF r = line->GetBounds(nullptr, FALSE);
    EXPECT_FLOAT_EQ(r.X, 0);
    EXPECT_FLOAT_EQ(r.Y, 10);
    EXPECT_FLOAT_EQ(r.Width, 52);
    EXPECT_FLOAT_EQ(r.Height, 2);
    EXPECT_FLOAT_EQ(line->Width, 50);
    EXPECT_FLOAT_EQ(line->Angle, 180);
    // A slanted line's frame is its segment's bounds.
    CStraightLine* slant = p.Place(PointF(10, 20), PointF(40, 60));
    const RectF s = slant->GetBounds(nullptr, TRUE);
    EXPECT_FLOAT_EQ(s.Width, 30);
    EXPECT_FLOAT_EQ(s.Height, 40);
    EXPECT_EQ(slant->Frame.X, 10);
}

TEST(StraightLine, HandlesAndCursors)
{
    Page p;
    CStraightLine* line = p.Place(PointF(100, 100), PointF(200, 100));
    // Unselected: no handle, not even on an end.
    EXPECT_EQ(line->HitTestHandle(100, 100), -1);
    p.view.Select(line, FALSE);
    const struct {
        CPoint at;
        int hit;
    } hits[] = {{{100, 100}, 1001}, {{106, 106}, 1001}, {{150, 106}, 1000}, {{200, 94}, 1002}, {{150, 140}, -1}};
    for (const auto& h : hits)
        EXPECT_EQ(line->HitTestHandle(h.at.x, h.at.y), h.hit) << h.at.x << "," << h.at.y;

    const struct {
        int hit;
        UINT flags;
        ToolState tool;
        ViewCursor cursor;
    } cursors[] = {{-1, 0, ToolState::Idle, ViewCursor::None},
                   {1000, 0, ToolState::Idle, ViewCursor::Move},
                   {1005, 8, ToolState::Idle, ViewCursor::AddOrCopy},
                   {1001, 0, ToolState::Idle, ViewCursor::DragPoint},
                   {1001, 0, ToolState::LineArmed, ViewCursor::CrossHair},
                   {1002, 0, ToolState::ArcArmed, ViewCursor::CrossHair},
                   {1002, 0, ToolState::LineDrawing, ViewCursor::DragPoint},
                   {1100, 0, ToolState::LineArmed, ViewCursor::DragPoint}};
    for (const auto& c : cursors) {
        p.view.ActionState = c.tool;
        EXPECT_EQ(line->GetHandleCursor(c.hit, c.flags), c.cursor) << c.hit << " " << c.tool;
    }
}

TEST(StraightLine, HitTestAlongTheOutline)
{
    // A line being drawn has no label yet: only its outline answers.
    CStraightLine line(CPoint(10, 50), CPoint(10, 50));
    line.SetEndPoint(PointF(110, 50));
    EXPECT_TRUE(line.HitTest(60, 52));
    EXPECT_TRUE(line.HitTest(60, 48));
    EXPECT_FALSE(line.HitTest(60, 54));
    EXPECT_FALSE(line.HitTest(60, 46));
}

TEST(StraightLine, DraggingTheStartOntoAPointGluesItAsOneStep)
{
    Page p;
    Target* t = p.AddTarget(200, 150, 100, 50);
    CStraightLine* line = p.Place(PointF(100, 300), PointF(300, 300));
    p.view.Select(line, FALSE);
    Page::Drag(line, CPoint(100, 300), {CPoint(150, 200), CPoint(196, 172)});
    EXPECT_EQ(line->StartRec, (ConnectionRecord{2, 1, t->ObjectId, 0}));
    ExpectAt(line->GetStartPos(), 200, 175);
    EXPECT_EQ(p.doc.RecordedActions(), std::vector<UINT>{kAdjustBegin});
    // The frame follows the moved start.
    ExpectAt(line->GetCenter(), 250, 237.5f);
}
