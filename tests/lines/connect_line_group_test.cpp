// The smart connector in groups and at the page zoom, and its pixels: glued ends follow a group's
// move, resize and turn; a free connector in a group is re-placed corner by corner by a handle
// resize and by the document's rescale; a top-level one keeps its route through an XML round trip
// at zoom 2; the route drawn in its line style, and the new route dashed over the old one while a
// segment is dragged.

#include "connect_line_support.h"
#include "shapes/mul_sel_obj.h"
#include "shapes/pack_obj.h"
#include "support/style_test_support.h"

using Gdiplus::PointF;
using namespace line_test;
using namespace connect_test;
using style_test::DcCanvas;
using style_test::Near;

namespace {

// Both ends on their points, every segment on an axis, both sides' records as drawn.
void ExpectGlued(CConnectLine* line, CExtendObj* a, int ia, CExtendObj* b, int ib, const char* after)
{
    SCOPED_TRACE(after);
    const Route& r = line->TempPT;
    ASSERT_GE(r.size(), 2u);
    const PointF s = a->GetConnectPointPos(nullptr, ia), e = b->GetConnectPointPos(nullptr, ib);
    ExpectAt(r.front(), s.X, s.Y, 1e-2f);
    ExpectAt(r.back(), e.X, e.Y, 1e-2f);
    EXPECT_TRUE(AxisParallel(r)) << Text(r);
    EXPECT_EQ(line->StartRec.Index, ia);
    EXPECT_EQ(line->StartRec.ObjID, a->ObjectId);
    EXPECT_EQ(line->EndRec.Index, ib);
    EXPECT_EQ(line->EndRec.ObjID, b->ObjectId);
    ASSERT_EQ(a->ConnectInfo.size(), 1u);
    ASSERT_EQ(b->ConnectInfo.size(), 1u);
    EXPECT_EQ(a->ConnectInfo[0].ObjID, line->ObjectId);
    EXPECT_EQ(b->ConnectInfo[0].ObjID, line->ObjectId);
    EXPECT_TRUE(Same(line->TempPT2, r));
}

// Every route point mapped as the frame (x0, y0) scaled by (sx, sy) maps it.
Route Scaled(const Route& r, float x0, float y0, float sx, float sy)
{
    Route out;
    for (const PointF& p : r)
        out.emplace_back(x0 + sx * (p.X - x0), y0 + sy * (p.Y - y0));
    return out;
}

bool SameWithin(const Route& a, const Route& b, float tol)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i].X - b[i].X) > tol || std::fabs(a[i].Y - b[i].Y) > tol)
            return false;
    return true;
}

} // namespace

TEST(ConnectGroup, AConnectorGluedToTwoGroupedShapesFollowsTheGroup)
{
    Page p;
    Target* a = p.AddTarget(100, 100, 100, 50); // right point (150, 100)
    Target* b = p.AddTarget(400, 300, 100, 50); // left point (350, 300)
    CConnectLine* line = DrawConnector(p, CPoint(150, 100), {CPoint(200, 150), CPoint(350, 300)});
    ASSERT_NE(line, nullptr);
    ExpectGlued(line, a, 1, b, 3, "drawing");
    CPackObj* g = Group(p, {a, b}, PointF(250, 200), 400, 250);
    g->Offset(30, -20);
    ExpectGlued(line, a, 1, b, 3, "the group moved");
    g->ResizeByHandle(60, 40, HANDLE_BOTTOM_RIGHT);
    ExpectGlued(line, a, 1, b, 3, "the group resized");
    g->RotateAt(90, g->CenterX, g->CenterY);
    ExpectGlued(line, a, 1, b, 3, "the group turned");
}

// The group's frame is (0, 0) to (200, 100); a resize by the bottom-right handle to 300 x 150
// places both ends of the free connector by 1.5 from the frame's corner, and the document's
// rescale to zoom 2 doubles every corner from the page's margin corner and back.
TEST(ConnectGroup, AFreeConnectorInAGroupIsScaledCornerByCorner)
{
    const Route route = {{20, 20}, {20, 60}, {180, 60}, {180, 80}};
    Page p;
    Target* t = p.AddTarget(100, 50, 40, 20);
    CConnectLine* line = WithRoute(p, route);
    CPackObj* g = Group(p, {t, line});
    g->ResizeByHandle(100, 50, HANDLE_BOTTOM_RIGHT);
    // The ends are placed in the frame, their segments keeping their axes.
    const Route resized = {{30, 30}, {30, 60}, {270, 60}, {270, 120}};
    EXPECT_TRUE(SameWithin(line->TempPT, resized, 1e-2f)) << Text(line->TempPT);
    EXPECT_TRUE(AxisParallel(line->TempPT)) << Text(line->TempPT);
    EXPECT_EQ(line->ConnectPoint.GetCount(), 7);

    const float left = p.doc.m_PageInfo.LeftMargin, top = p.doc.m_PageInfo.TopMargin;
    p.doc.ScaleWithLabels(1.0f, 2.0f);
    EXPECT_TRUE(SameWithin(line->TempPT, Scaled(resized, left, top, 2, 2), 2e-2f)) << Text(line->TempPT);
    EXPECT_TRUE(AxisParallel(line->TempPT)) << Text(line->TempPT);
    p.doc.ScaleWithLabels(2.0f, 1.0f);
    EXPECT_TRUE(SameWithin(line->TempPT, resized, 2e-2f)) << Text(line->TempPT);
}

// A drawing at zoom 2 written as XML and read into a document at zoom 2: the route comes back
// doubled as it was, glued on both sides. The targets are the template library's shape.
TEST(ConnectGroup, ATopLevelConnectorKeepsItsRouteThroughXmlAtZoomTwo)
{
    Page p;
    Target* a = p.AddTarget(100, 100, 100, 50);
    Target* b = p.AddTarget(400, 300, 100, 50);
    a->TemplateInfo = b->TemplateInfo = "lib,0";
    CConnectLine* line = DrawConnector(p, CPoint(150, 100), {CPoint(200, 150), CPoint(350, 300)});
    ASSERT_NE(line, nullptr);
    p.doc.ScaleWithLabels(1.0f, 2.0f);
    p.doc.m_PageInfo.Zoom = 2.0f;
    const Route before = line->TempPT;
    const std::string text = p.doc.WriteXmlDocument().GetString();

    Page q;
    q.doc.m_PageInfo.Zoom = 2.0f;
    ASSERT_TRUE(q.doc.ReadXmlDocument(text.c_str()));
    auto* back = dynamic_cast<CConnectLine*>(q.doc.FindObjectById(line->ObjectId));
    auto* qa = dynamic_cast<CExtendObj*>(q.doc.FindObjectById(a->ObjectId));
    auto* qb = dynamic_cast<CExtendObj*>(q.doc.FindObjectById(b->ObjectId));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(qa, nullptr);
    ASSERT_NE(qb, nullptr);
    EXPECT_TRUE(SameWithin(back->TempPT, before, 2e-2f)) << Text(back->TempPT) << " / " << Text(before);
    ExpectGlued(back, qa, 1, qb, 3, "read back");
}

TEST(ConnectDraw, TheRouteInItsLineStyle)
{
    Page p;
    CConnectLine* line = WithRoute(p, {{20, 20}, {20, 60}, {180, 60}, {180, 100}});
    line->LineInfo.Color = 0xFFFF0000;
    line->LineInfo.Width = 3;
    DcCanvas c(220, 130);
    line->Draw(c.dc());
    for (const PointF q : {PointF(20, 40), PointF(100, 60), PointF(180, 80), PointF(21, 40), PointF(100, 61)})
        EXPECT_EQ(c.At(int(q.X), int(q.Y)), 0xFFFF0000u) << q.X << "," << q.Y;
    for (const PointF q : {PointF(100, 40), PointF(20, 80), PointF(180, 40), PointF(100, 66)})
        EXPECT_TRUE(c.IsWhite(int(q.X), int(q.Y))) << q.X << "," << q.Y;
}

// The middle segment dragged from y 60 to y 80: the old route stays solid in the line's colour,
// the new one is dashed in black, and the handles stay where they were until the release.
TEST(ConnectDraw, ASegmentDragShowsTheNewRouteDashedOverTheOld)
{
    Page p;
    CConnectLine* line = WithRoute(p, {{20, 20}, {20, 60}, {180, 60}, {180, 100}});
    line->LineInfo.Color = 0xFFFF0000;
    line->LineInfo.Width = 2;
    p.view.Select(line, FALSE);
    line->BeginTrack(0, 100, 60);
    ASSERT_EQ(line->HitCode, 1103);
    line->TrackMouse(0, 100, 80);
    ASSERT_TRUE(Same(line->TempPT, {{20, 20}, {20, 80}, {180, 80}, {180, 100}})) << Text(line->TempPT);
    DcCanvas c(220, 130);
    line->Draw(c.dc());
    // The old middle segment, solid.
    int red = 0;
    for (int x = 40; x <= 160; ++x)
        red += c.At(x, 60) == 0xFFFF0000u ? 1 : 0;
    EXPECT_GE(red, 115);
    // The new one, dashed: black runs with white gaps along it.
    int black = 0, white = 0;
    for (int x = 40; x <= 160; ++x) {
        if (Near(c.At(x, 80), 0xFF000000, 60))
            ++black;
        else if (c.IsWhite(x, 80))
            ++white;
    }
    EXPECT_GT(black, 20);
    EXPECT_GT(white, 20);
}

// A multiple selection resized re-places a free connector among its members corner by corner,
// from the selection's frame before the resize to the frame after it, though the route was
// rebuilt since the selection was made.
TEST(ConnectGroup, AMultipleSelectionResizeScalesAFreeConnectorCornerByCorner)
{
    Page p;
    Target* t = p.AddTarget(100, 50, 40, 20);
    CConnectLine* line = WithRoute(p, {{20, 20}, {20, 60}, {180, 60}, {180, 80}});
    p.view.Select(t, TRUE);
    p.view.Select(line, TRUE);
    p.view.BuildMultiSelection(FALSE);
    ASSERT_EQ(p.view.GetSelection().size(), 1u);
    auto* m = dynamic_cast<CMulSelObj*>(p.view.GetSelection().front());
    ASSERT_NE(m, nullptr);
    line->TempPT = {{20, 20}, {20, 40}, {180, 40}, {180, 80}};
    line->RebuildRoute(0);
    const Route before = line->TempPT;
    const float x0 = m->CenterX, y0 = m->CenterY, w0 = m->Width, h0 = m->Height;
    m->ResizeBy(40, 30);
    Route want;
    for (const PointF& q : before)
        want.emplace_back(m->CenterX + (q.X - x0) * m->Width / w0, m->CenterY + (q.Y - y0) * m->Height / h0);
    EXPECT_TRUE(SameWithin(line->TempPT, want, 1e-2f)) << Text(line->TempPT) << " / " << Text(want);
    EXPECT_TRUE(AxisParallel(line->TempPT)) << Text(line->TempPT);
}

// A line drawn in join mode while a smart connector is selected joins nothing: it stands alone,
// selected, and the connector keeps its route.
TEST(ConnectGroup, JoinModeWithAConnectorSelectedJoinsNothing)
{
    Page p;
    const Route route = {{20, 20}, {20, 60}, {180, 60}, {180, 100}};
    CConnectLine* line = WithRoute(p, route);
    p.view.Select(line, FALSE);
    CStraightLine* drawn = p.Draw(CPoint(181, 101), CPoint(300, 200), LINE_MODE_JOIN);
    EXPECT_EQ(p.doc.GetObjects().GetCount(), 2);
    EXPECT_EQ(p.view.GetSelection(), std::vector<CBaseObj*>{drawn});
    EXPECT_TRUE(Same(line->TempPT, route)) << Text(line->TempPT);
    EXPECT_LT(drawn->StartRec.Index, 0);
}

// Turning rebuilds the route at a tolerance of 0.1: the ends turned by 90 degrees about
// (2.5, 100) to (102.5, 97.5) and (-97.5, 102.5) keep their segments' axes, with jogs of 2.5
// pixels that stay until the next edit; its rebuild at 8 removes the first (a three-point route
// keeps its last segment, the rule table's row for it).
TEST(ConnectGroup, TurningKeepsShortJogsUntilTheNextEdit)
{
    Page p;
    const Route route = {{0, 0}, {0, 100}, {5, 100}, {5, 200}};
    CConnectLine* line = WithRoute(p, route);
    line->RotateAt(0, 2.5f, 100);
    EXPECT_TRUE(Same(line->TempPT, route)) << Text(line->TempPT);
    line->RotateAt(90, 2.5f, 100);
    EXPECT_TRUE(Same(line->TempPT, {{102.5f, 97.5f}, {102.5f, 100}, {-97.5f, 100}, {-97.5f, 102.5f}}))
        << Text(line->TempPT);
    line->MoveConnectedEnd(END_END, line->GetEndPos());
    EXPECT_TRUE(Same(line->TempPT, {{102.5f, 97.5f}, {-97.5f, 97.5f}, {-97.5f, 102.5f}})) << Text(line->TempPT);
}
