// The bar connector: ends, side handles and corners from the frame, the frame from the ends, the
// thickness drag that stops flat, the side-handle cursors, handle hits, the outline-only marks of
// the connection-point tool, and copies.

#include "line_test_support.h"
#include "lines/con_bar_vector_obj.h"
#include "support/style_test_support.h"
#include "support/tool_state_print.h"

using Gdiplus::PointF;
using namespace line_test;

namespace {

CConBarVectorObj* AddBar(Page& p, PointF c, float w, float h)
{
    auto* bar = new CConBarVectorObj;
    bar->SetDocument(&p.doc);
    p.doc.AddObject(bar);
    bar->SetPosition(c, w, h, 0);
    return bar;
}

} // namespace

TEST(ConBar, TheFrameLaysOutEndsSideHandlesAndCorners)
{
    Page p;
    CConBarVectorObj* bar = AddBar(p, PointF(200, 100), 120, 40);
    EXPECT_EQ(bar->GetStartPos(), PointF(260, 100));
    EXPECT_EQ(bar->GetEndPos(), PointF(140, 100));
    EXPECT_EQ(bar->TopHandle.GetPos(), PointF(200, 80));
    EXPECT_EQ(bar->BottomHandle.GetPos(), PointF(200, 120));
    EXPECT_EQ(bar->Corners[0], PointF(140, 80));
    EXPECT_EQ(bar->Corners[2], PointF(260, 120));
    EXPECT_EQ(bar->StartPt.Type, DWORD(CPT_FREE_START));
    EXPECT_EQ(bar->EndPt.Type, DWORD(CPT_FREE_END));
    // Exact with angle 0 after a refresh too.
    bar->UpdateCtrlPts();
    EXPECT_EQ(bar->GetStartPos(), PointF(260, 100));
    EXPECT_EQ(bar->GetEndPos(), PointF(140, 100));
    const CRect r = bar->GetStrokeBounds(nullptr);
    EXPECT_EQ(r, CRect(140, 80, 260, 120));
}

TEST(ConBar, TheFrameFollowsTheEnds)
{
    Page p;
    CConBarVectorObj* bar = AddBar(p, PointF(200, 100), 120, 40);
    // The start left of the end: turned half round, the start still the right-hand end.
    bar->SetStartPoint(PointF(40, 100));
    EXPECT_NEAR(std::fabs(bar->Angle), 180, 1e-4);
    EXPECT_NEAR(bar->Width, 100, 1e-3);
    ExpectAt(bar->GetCenter(), 90, 100);
    ExpectAt(bar->GetStartPos(), 40, 100, 1e-3f);
    ExpectAt(bar->TopHandle.GetPos(), 90, 120, 1e-3f);
    EXPECT_FLOAT_EQ(bar->Height, 40);
    // Upright.
    bar->SetEndPoint(PointF(40, 300));
    EXPECT_FLOAT_EQ(bar->Angle, -90);
    EXPECT_NEAR(bar->Width, 200, 1e-3);
    ExpectAt(bar->GetEndPos(), 40, 300, 1e-3f);
    // Coinciding ends: direction 0, no length.
    bar->SetEndPoint(PointF(40, 100));
    EXPECT_EQ(bar->Angle, 0);
    EXPECT_EQ(bar->Width, 0);
    bar->SetStartPoint(PointF(40, 100));
    EXPECT_EQ(bar->Angle, 0);
    EXPECT_EQ(bar->Width, 0);
}

TEST(ConBar, TheThicknessDragStopsFlatAndANullDragLeavesNothingPending)
{
    Page p;
    CConBarVectorObj* bar = AddBar(p, PointF(200, 100), 120, 40);
    p.view.Select(bar, FALSE);
    // Outward by 10: 20 thicker, both sides.
    bar->TrackHandle(100, 200, 70);
    EXPECT_FLOAT_EQ(bar->Height, 60);
    EXPECT_EQ(bar->TopHandle.GetPos(), PointF(200, 70));
    EXPECT_EQ(bar->BottomHandle.GetPos(), PointF(200, 130));
    EXPECT_EQ(bar->PendingAction, PENDING_SCALE);
    // Far past the centre line: flat, not inverted.
    bar->TrackHandle(100, 200, 400);
    EXPECT_FLOAT_EQ(bar->Height, 0);
    EXPECT_EQ(bar->TopHandle.GetPos(), PointF(200, 100));
    // Along the side only: no change, nothing pending.
    bar->PendingAction = 0;
    bar->TrackHandle(101, 250, 100);
    EXPECT_FLOAT_EQ(bar->Height, 0);
    EXPECT_EQ(bar->PendingAction, 0);
    // The bottom handle on a turned bar.
    bar->SetPosition(PointF(200, 100), 120, 40, 0);
    bar->RotateBy(90);
    bar->TrackHandle(101, 170, 100);
    EXPECT_NEAR(bar->Height, 60, 1e-3);
}

TEST(ConBar, SideHandleCursorsBySector)
{
    using C = ViewCursor;
    const struct {
        float angle;
        ViewCursor cursor;
    } cases[] = {{-30, C::SizeNwse}, {45, C::SizeNesw},  {90, C::SizeWe},      {180, C::SizeNs},
                 {0, C::SizeNs},     {20, C::SizeNs},    {20.5f, C::SizeNesw}, {69.5f, C::SizeNesw},
                 {70, C::SizeWe},    {110, C::SizeWe},   {111, C::SizeNwse},   {160, C::SizeNs},
                 {200, C::SizeNs},   {201, C::SizeNesw}, {-111, C::SizeNesw},  {-70, C::SizeWe},
                 {-20, C::SizeNs},   {-21, C::SizeNwse}};
    Page p;
    CConBarVectorObj* bar = AddBar(p, PointF(200, 100), 120, 40);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        bar->Angle = c.angle;
        EXPECT_EQ(bar->GetHandleCursor(100, 0), c.cursor);
        EXPECT_EQ(bar->GetHandleCursor(101, 0), c.cursor);
    }
    EXPECT_EQ(bar->GetHandleCursor(-1, 0), C::None);
    EXPECT_EQ(bar->GetHandleCursor(1000, 0x8), C::AddOrCopy);
    EXPECT_EQ(bar->GetHandleCursor(1005, 0), C::Move);
    EXPECT_EQ(bar->GetHandleCursor(1001, 0), C::DragPoint);
}

TEST(ConBar, HandleHitsNeedASelection)
{
    Page p;
    CConBarVectorObj* bar = AddBar(p, PointF(200, 100), 120, 40);
    EXPECT_EQ(bar->HitTestHandle(200, 80), -1);
    EXPECT_EQ(bar->HitTestHandle(260, 100), -1);
    p.view.Select(bar, FALSE);
    EXPECT_EQ(bar->HitTestHandle(260, 100), 1001);
    EXPECT_EQ(bar->HitTestHandle(140, 100), 1002);
    EXPECT_EQ(bar->HitTestHandle(200, 80), 100);
    EXPECT_EQ(bar->HitTestHandle(200, 120), 101);
    // Adjustment handles by index; one of the special family answers 1010.
    bar->CptAlter.AddTail(new CCtrlPt(230, 90, CPT_ADJUST, CPT_SHOWN, 4));
    bar->CptAlter.AddTail(new CCtrlPt(170, 110, CPT_SEG_SPECIAL | CPT_ADJUST, CPT_SHOWN, 4));
    EXPECT_EQ(bar->HitTestHandle(230, 90), 1100);
    EXPECT_EQ(bar->HitTestHandle(170, 110), 1010);
    EXPECT_EQ(bar->HitTestHandle(400, 400), -1);
}

TEST(ConBar, TheConnectionPointToolShowsOnlyTheOutline)
{
    Page p;
    CConBarVectorObj* bar = AddBar(p, PointF(60, 50), 80, 40);
    p.view.Select(bar, FALSE);
    style_test::DcCanvas normal(120, 100), tool(120, 100);
    bar->DrawCtrlPts(normal.dc());
    p.view.ActionState = ToolState::ConnectPointArmed;
    bar->DrawCtrlPts(tool.dc());
    // Both show the green dashed outline along the bottom edge; only the normal marks show the
    // side handle and the ends.
    auto green = [](style_test::DcCanvas& c) {
        int n = 0;
        for (int x = 25; x <= 95; ++x)
            n += c.At(x, 70) == 0xFF00FF00 ? 1 : 0;
        return n;
    };
    EXPECT_GT(green(normal), 20);
    EXPECT_GT(green(tool), 20);
    EXPECT_FALSE(normal.IsWhite(60, 27));
    EXPECT_FALSE(normal.IsWhite(103, 50));
    EXPECT_TRUE(tool.IsWhite(60, 27));
    EXPECT_TRUE(tool.IsWhite(103, 50));
}

TEST(ConBar, CopiesTakeSideHandlesAndCornersAndComeFree)
{
    Page p;
    Target* t = p.AddTarget(400, 100, 100, 50);
    CConBarVectorObj* bar = AddBar(p, PointF(200, 100), 120, 40);
    bar->RotateBy(30);
    bar->Connect(3, END_START, t);
    CConBarVectorObj copy;
    copy.CopyTo(&copy, bar, &p.doc);
    EXPECT_EQ(copy.TopHandle.GetPos(), bar->TopHandle.GetPos());
    EXPECT_EQ(copy.BottomHandle.GetPos(), bar->BottomHandle.GetPos());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(copy.Corners[i], bar->Corners[i]);
    EXPECT_LT(copy.StartRec.Index, 0);
    EXPECT_LT(copy.EndRec.Index, 0);
}
