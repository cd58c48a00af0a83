// The smart connector's data and routing: the route-handle layout with its hit codes and cursors,
// bounds of flat routes, drawing as the connector tool draws, simplifying as a table, moving one
// end, and dragging inner handles. Expected routes are worked out by hand from the routing rules.

#include "connect_line_support.h"

#include "support/tool_state_print.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace line_test;
using namespace connect_test;

namespace {

Route Transposed(const Route& r)
{
    Route t;
    for (const PointF& p : r)
        t.emplace_back(p.Y, p.X);
    return t;
}

} // namespace

TEST(ConnectLine, RouteHandleLayoutHitCodesAndCursors)
{
    const DWORD V = CPT_SEG_VERTICAL | CPT_MARKER, H = CPT_SEG_HORIZONTAL | CPT_MARKER;
    using C = ViewCursor;
    struct Want {
        PointF at;
        DWORD type;
        int hit;
        ViewCursor cursor;
    };
    const struct {
        Route route;
        std::vector<Want> handles;
    } cases[] = {
        {{{0, 0}, {0, 100}},
         {{{0, 0}, CPT_FREE_START, 1001, C::DragPoint},
          {{0, 50}, V, 1101, C::SizeWe},
          {{0, 100}, CPT_FREE_END, 1002, C::DragPoint}}},
        {{{0, 0}, {0, 50}, {100, 50}},
         {{{0, 0}, CPT_FREE_START, 1001, C::DragPoint},
          {{0, 25}, V, 1101, C::SizeWe},
          {{0, 50}, CPT_JOINT, 1102, C::DragPoint},
          {{50, 50}, H, 1103, C::SizeNs},
          {{100, 50}, CPT_FREE_END, 1002, C::DragPoint}}},
        {{{0, 0}, {0, 100}, {200, 100}, {200, 200}},
         {{{0, 0}, CPT_FREE_START, 1001, C::DragPoint},
          {{0, 50}, V, 1101, C::SizeWe},
          {{0, 100}, CPT_JOINT, 1102, C::DragPoint},
          {{100, 100}, H, 1103, C::SizeNs},
          {{200, 100}, CPT_JOINT, 1104, C::DragPoint},
          {{200, 150}, V, 1105, C::SizeWe},
          {{200, 200}, CPT_FREE_END, 1002, C::DragPoint}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route.size());
        Page p;
        CConnectLine* line = WithRoute(p, c.route);
        const std::vector<CCtrlPt> got = Handles(*line);
        ASSERT_EQ(got.size(), c.handles.size());
        for (size_t i = 0; i < got.size(); ++i) {
            const Want& w = c.handles[i];
            SCOPED_TRACE(i);
            ExpectAt(got[i].GetPos(), w.at.X, w.at.Y);
            EXPECT_EQ(got[i].Type, w.type);
            EXPECT_EQ(got[i].Visible, 1);
            EXPECT_EQ(got[i].Radio, 4);
            // Handles answer whether or not the connector is selected.
            const int hit = line->HitTestHandle(int(w.at.X), int(w.at.Y));
            EXPECT_EQ(hit, w.hit);
            EXPECT_EQ(line->GetHandleCursor(hit, 0), w.cursor);
        }
        ExpectAt(line->GetStartPos(), c.route.front().X, c.route.front().Y);
        ExpectAt(line->GetEndPos(), c.route.back().X, c.route.back().Y);
        EXPECT_TRUE(Same(line->TempPT2, c.route));
    }
    // Overlapping handles: the later one wins; the body gives its own cursors.
    Page p;
    CConnectLine* shortJog = WithRoute(p, {{0, 0}, {0, 4}, {100, 4}});
    EXPECT_EQ(shortJog->HitTestHandle(0, 2), 1102);
    EXPECT_EQ(shortJog->HitTestHandle(70, 4), 1000);
    EXPECT_EQ(shortJog->GetHandleCursor(1000, 0), C::Move);
    EXPECT_EQ(shortJog->GetHandleCursor(1005, 8), C::AddOrCopy);
    EXPECT_EQ(shortJog->HitTestHandle(70, 40), -1);
}

TEST(ConnectLine, FreeEndsAndEndLooks)
{
    Page p;
    // Only the free end answers.
    CConnectLine* line = WithRoute(p, {{0, 0}, {0, 100}}, true, false);
    PointF onStart(1, 2), nearEnd(3, 96);
    EXPECT_EQ(line->HitFreeEnd(&onStart), 0);
    EXPECT_EQ(line->HitFreeEnd(&nearEnd), END_END);
    ExpectAt(nearEnd, 0, 100);
    CConnectLine* endGlued = WithRoute(p, {{0, 0}, {0, 100}}, false, true);
    PointF onEnd(0, 100);
    EXPECT_EQ(endGlued->HitFreeEnd(&onEnd), 0);
    EXPECT_EQ(line->ConnectPoint.GetHead()->Type, DWORD(CPT_GLUED_START));
    EXPECT_EQ(line->ConnectPoint.GetTail()->Type, DWORD(CPT_FREE_END));

    // While drawing the end points take the look; afterwards the end handles do.
    CConnectLine drawing(CPoint(10, 10), CPoint(10, 10));
    drawing.StartRec.Index = 2;
    drawing.UpdateEndStyle(END_START);
    EXPECT_EQ(drawing.StartPt.Type, DWORD(CPT_GLUED_START));
    line->StartRec.Index = -1;
    line->UpdateEndStyle(END_START);
    EXPECT_EQ(line->ConnectPoint.GetHead()->Type, DWORD(CPT_FREE_START));
}

TEST(ConnectLine, BoundsOfFlatRoutes)
{
    Page p;
    CConnectLine* flat = WithRoute(p, {{10, 20}, {110, 20}});
    const RectF r = flat->GetBounds(nullptr, FALSE);
    EXPECT_FLOAT_EQ(r.X, 10);
    EXPECT_FLOAT_EQ(r.Y, 20);
    EXPECT_FLOAT_EQ(r.Width, 102);
    EXPECT_FLOAT_EQ(r.Height, 2);
    CConnectLine* dot = WithRoute(p, {{30, 40}, {30, 40}});
    const RectF d = dot->GetBounds(nullptr, FALSE);
    EXPECT_FLOAT_EQ(d.Width, 2);
    EXPECT_FLOAT_EQ(d.Height, 2);
}

TEST(ConnectLine, DrawnAsTheToolDrawsIt)
{
    const struct {
        std::vector<CPoint> moves;
        Route route; // empty: discarded
    } cases[] = {
        {{{300, 200}}, {{100, 100}, {100, 120}, {300, 120}, {300, 200}}},
        {{{300, 50}}, {{100, 100}, {100, 80}, {300, 80}, {300, 50}}},
        {{{105, 250}}, {{100, 100}, {100, 250}}},
        {{{300, 200}, {115, 115}}, {}}, // ends within 20 of the start
        {{{300, 200}, {105, 106}}, {}}, // came back within 10: an empty route
    };
    for (const auto& c : cases) {
        Page p;
        SCOPED_TRACE(c.moves.back().x * 1000 + c.moves.back().y);
        auto* line = new CConnectLine(CPoint(100, 100), CPoint(100, 100));
        line->SetDocument(&p.doc);
        p.doc.AddObject(line);
        for (CPoint m : c.moves)
            line->TrackMouse(0, m.x, m.y);
        line->EndTrack(0, c.moves.back().x, c.moves.back().y);
        if (c.route.empty()) {
            EXPECT_EQ(p.doc.GetObjects().GetCount(), 0);
            EXPECT_TRUE(p.doc.RecordedActions().empty());
            continue;
        }
        ASSERT_EQ(p.doc.GetObjects().GetCount(), 1);
        EXPECT_TRUE(Same(line->TempPT, c.route)) << Text(line->TempPT);
        EXPECT_TRUE(Same(line->TempPT2, c.route));
        EXPECT_FALSE(line->bDrawing);
        EXPECT_TRUE(p.view.IsSelected(line));
        EXPECT_EQ(line->ConnectPoint.GetCount(), int(2 * c.route.size() - 1));
        EXPECT_EQ(p.doc.RecordedActions(), std::vector<UINT>{kAddShape});
    }
}

TEST(ConnectLine, DrawnOntoAPointGluesThereAndSimplifies)
{
    Page p;
    // The target's top connection point lies at (105, 250).
    Target* t = p.AddTarget(105, 275, 100, 50);
    auto* line = new CConnectLine(CPoint(100, 100), CPoint(100, 100));
    line->SetDocument(&p.doc);
    p.doc.AddObject(line);
    line->TrackMouse(0, 107, 246);
    // Pulled onto the point, the route takes the tight tolerance: an elbow with a 5-pixel jog.
    EXPECT_TRUE(Same(line->TempPT, {{100, 100}, {100, 120}, {105, 120}, {105, 250}})) << Text(line->TempPT);
    line->EndTrack(0, 107, 246);
    // Simplified with the end glued and the start free: the start moves onto the jog's far point.
    EXPECT_TRUE(Same(line->TempPT, {{105, 120}, {105, 250}})) << Text(line->TempPT);
    EXPECT_EQ(line->EndRec, (ConnectionRecord{0, 2, t->ObjectId, 0}));
    EXPECT_LT(line->StartRec.Index, 0);
    ASSERT_EQ(t->ConnectInfo.size(), 1u);
    EXPECT_EQ(t->ConnectInfo[0], (ConnectionRecord{0, 2, line->ObjectId, 0}));
    EXPECT_EQ(line->ConnectPoint.GetTail()->Type, DWORD(CPT_GLUED_END));
    EXPECT_EQ(line->ConnectPoint.GetHead()->Type, DWORD(CPT_FREE_START));
    EXPECT_EQ(p.doc.RecordedActions(), std::vector<UINT>{kAddShape});
}

TEST(ConnectLine, SimplifyRouteAsATable)
{
    // Vertical jogs; each row runs again with x and y exchanged (the horizontal rows).
    const struct {
        const char* row;
        Route route;
        bool startGlued, endGlued;
        Route want;
    } cases[] = {
        {"i=1 N=3 both glued", {{0, 0}, {0, 5}, {100, 5}}, true, true, {{0, 0}, {0, 5}, {100, 5}}},
        {"i=1 N=3 end glued", {{0, 0}, {0, 5}, {100, 5}}, false, true, {{0, 5}, {100, 5}}},
        {"i=1 N=3 end free", {{0, 0}, {0, 5}, {100, 5}}, true, false, {{0, 0}, {100, 0}}},
        {"i=1 N=4", {{0, 0}, {0, 5}, {100, 5}, {100, 200}}, false, false, {{0, 0}, {100, 0}, {100, 200}}},
        {"i=2 N=3", {{0, 0}, {100, 0}, {100, 5}}, true, true, {{0, 0}, {100, 0}, {100, 5}}},
        {"i=2 N=4 both glued", {{0, 0}, {100, 0}, {100, 5}, {200, 5}}, true, true, {{0, 0}, {0, 5}, {200, 5}}},
        {"i=2 N=4 end glued", {{0, 0}, {100, 0}, {100, 5}, {200, 5}}, false, true, {{100, 5}, {200, 5}}},
        {"i=2 N=4 end free", {{0, 0}, {100, 0}, {100, 5}, {200, 5}}, true, false, {{0, 0}, {200, 0}}},
        {"i=2 N=5", {{0, 0}, {100, 0}, {100, 5}, {200, 5}, {200, 100}}, true, true, {{0, 0}, {200, 0}, {200, 100}}},
        {"i=N-1", {{0, 0}, {0, 100}, {100, 100}, {100, 105}}, true, true, {{0, 0}, {0, 105}, {100, 105}}},
        {"i=N-2", {{0, 0}, {0, 100}, {100, 100}, {100, 105}, {200, 105}}, false, true, {{0, 0}, {0, 105}, {200, 105}}},
        {"3<=i<=N-3",
         {{0, 0}, {0, 100}, {100, 100}, {100, 104}, {200, 104}, {200, 300}},
         false,
         false,
         {{0, 0}, {0, 104}, {200, 104}, {200, 300}}},
        {"horizontal jog, both free", {{0, 0}, {0, 100}, {5, 100}, {5, 200}}, false, false, {{0, 0}, {0, 200}}},
        {"horizontal jog, both glued", {{0, 0}, {0, 100}, {5, 100}, {5, 200}}, true, true, {{0, 0}, {5, 0}, {5, 200}}},
        {"drawn onto a point", {{100, 100}, {100, 120}, {105, 120}, {105, 250}}, false, true, {{105, 120}, {105, 250}}},
        {"no jog", {{0, 0}, {0, 100}, {100, 100}}, false, false, {{0, 0}, {0, 100}, {100, 100}}},
        // Segments of zero length go whatever the ends, and no end moves for them.
        {"zero length first, both glued", {{250, 200}, {250, 200}, {250, 420}}, true, true, {{250, 200}, {250, 420}}},
        {"zero length last, both glued", {{0, 0}, {100, 0}, {100, 0}}, true, true, {{0, 0}, {100, 0}}},
        {"zero length in a straight run",
         {{250, 200}, {250, 220}, {250, 220}, {250, 420}},
         true,
         true,
         {{250, 200}, {250, 420}}},
        {"zero length at a corner",
         {{0, 0}, {0, 100}, {0, 100}, {100, 100}},
         true,
         true,
         {{0, 0}, {0, 100}, {100, 100}}},
        {"zero length at a corner, both free",
         {{0, 0}, {0, 100}, {0, 100}, {100, 100}},
         false,
         false,
         {{0, 0}, {0, 100}, {100, 100}}},
    };
    for (const auto& c : cases)
        for (bool swap : {false, true}) {
            SCOPED_TRACE(std::string(c.row) + (swap ? " (axes exchanged)" : ""));
            const Route route = swap ? Transposed(c.route) : c.route;
            const Route want = swap ? Transposed(c.want) : c.want;
            Page p;
            CConnectLine* line = WithRoute(p, route, c.startGlued, c.endGlued);
            line->SimplifyRoute(8.0f);
            EXPECT_TRUE(Same(line->TempPT, want)) << Text(line->TempPT);
            EXPECT_TRUE(AxisParallel(line->TempPT)) << Text(line->TempPT);
            EXPECT_TRUE(NoZeroLength(line->TempPT)) << Text(line->TempPT);
            if (c.startGlued)
                ExpectAt(line->TempPT.front(), route.front().X, route.front().Y);
            if (c.endGlued)
                ExpectAt(line->TempPT.back(), route.back().X, route.back().Y);
        }
}

TEST(ConnectLine, MovingOneEndKeepsItsSegmentOnItsAxis)
{
    const struct {
        Route route;
        bool start;
        PointF to;
        Route want;
    } cases[] = {
        // Two points: a Z through the old middle.
        {{{100, 100}, {100, 300}}, true, {150, 100}, {{150, 100}, {150, 200}, {100, 200}, {100, 300}}},
        {{{100, 100}, {100, 300}}, false, {150, 300}, {{100, 100}, {100, 200}, {150, 200}, {150, 300}}},
        {{{100, 100}, {300, 100}}, true, {100, 150}, {{100, 150}, {200, 150}, {200, 100}, {300, 100}}},
        {{{100, 100}, {300, 100}}, false, {300, 150}, {{100, 100}, {200, 100}, {200, 150}, {300, 150}}},
        // Longer routes: the neighbour follows on the end segment's axis.
        {{{100, 100}, {100, 150}, {300, 150}, {300, 200}},
         true,
         {120, 90},
         {{120, 90}, {120, 150}, {300, 150}, {300, 200}}},
        {{{100, 100}, {100, 150}, {300, 150}, {300, 200}},
         false,
         {320, 210},
         {{100, 100}, {100, 150}, {320, 150}, {320, 210}}},
        {{{0, 0}, {0, 50}, {100, 50}}, false, {120, 60}, {{0, 0}, {0, 60}, {120, 60}}},
        {{{0, 0}, {50, 0}, {50, 100}}, true, {-10, 5}, {{-10, 5}, {50, 5}, {50, 100}}},
    };
    for (const auto& c : cases) {
        Page p;
        CConnectLine* line = WithRoute(p, c.route);
        if (c.start)
            line->SetStartPoint(c.to);
        else
            line->SetEndPoint(c.to);
        EXPECT_TRUE(Same(line->TempPT, c.want)) << Text(line->TempPT);
        // Only the route changes; the handles and the saved route wait for the rebuild.
        EXPECT_TRUE(Same(line->TempPT2, c.route));
        EXPECT_EQ(line->ConnectPoint.GetCount(), int(2 * c.route.size() - 1));
    }
    // Without handles nothing moves.
    CConnectLine bare;
    bare.TempPT = {{0, 0}, {0, 10}};
    bare.SetStartPoint(PointF(5, 5));
    EXPECT_TRUE(Same(bare.TempPT, {{0, 0}, {0, 10}}));
}

TEST(ConnectLine, DraggingInnerHandlesAsATable)
{
    const Route base = {{0, 0}, {0, 100}, {200, 100}, {200, 200}};
    const struct {
        const char* what;
        bool startGlued, endGlued;
        int k;
        PointF to;
        Route want;
    } cases[] = {
        {"middle segment", false, false, 3, {100, 140}, {{0, 0}, {0, 140}, {200, 140}, {200, 200}}},
        {"first segment, start glued",
         true,
         false,
         1,
         {40, 50},
         {{0, 0}, {0, 25}, {40, 25}, {40, 100}, {200, 100}, {200, 200}}},
        {"first segment, start free", false, false, 1, {40, 50}, {{40, 0}, {40, 100}, {200, 100}, {200, 200}}},
        {"last segment, end glued",
         false,
         true,
         5,
         {240, 150},
         {{0, 0}, {0, 100}, {240, 100}, {240, 175}, {200, 175}, {200, 200}}},
        {"corner next to a free start", false, false, 2, {30, 130}, {{30, 0}, {30, 130}, {200, 130}, {200, 200}}},
        {"corner next to a glued start",
         true,
         false,
         2,
         {30, 130},
         {{0, 0}, {0, 50}, {30, 50}, {30, 130}, {200, 130}, {200, 200}}},
        {"corner next to a glued end",
         false,
         true,
         4,
         {170, 130},
         {{0, 0}, {0, 130}, {170, 130}, {170, 150}, {200, 150}, {200, 200}}},
        {"corner next to a free end", false, false, 4, {170, 130}, {{0, 0}, {0, 130}, {170, 130}, {170, 200}}},
        {"no such handle", false, false, 9, {170, 130}, base},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Page p;
        CConnectLine* line = WithRoute(p, base, c.startGlued, c.endGlued);
        line->DragSegment(c.k, c.to);
        EXPECT_TRUE(Same(line->TempPT, c.want)) << Text(line->TempPT);
        EXPECT_TRUE(AxisParallel(line->TempPT));
        ExpectAt(line->GetStartPos(), c.want.front().X, c.want.front().Y);
        ExpectAt(line->GetEndPos(), c.want.back().X, c.want.back().Y);
        // The handles and the saved route stay until the release.
        EXPECT_TRUE(Same(line->TempPT2, base));
        EXPECT_EQ(line->ConnectPoint.GetCount(), 7);
        // With both ends free, back at the handle's own place the route is the saved one again.
        if (!c.startGlued && !c.endGlued) {
            const std::vector<CCtrlPt> h = Handles(*line);
            line->DragSegment(c.k, size_t(c.k) < h.size() ? h[size_t(c.k)].GetPos() : c.to);
            EXPECT_TRUE(Same(line->TempPT, base)) << Text(line->TempPT);
        }
    }
}

TEST(ConnectLine, AFreeEndCatchesAPointWithinEightPixels)
{
    for (int gap : {8, 9}) {
        SCOPED_TRACE(gap);
        Page p;
        // The target's top connection point at (248, 200).
        p.AddTarget(248, 225, 100, 50);
        CConnectLine* line = WithRoute(p, {{0, 0}, {0, 100}, {200, 100}, {200, 200}});
        line->DragSegment(5, PointF(float(248 - gap), 150));
        const float x = gap == 8 ? 248.0f : float(248 - gap);
        EXPECT_TRUE(Same(line->TempPT, {{0, 0}, {0, 100}, {x, 100}, {x, 200}})) << Text(line->TempPT);
    }
}

TEST(ConnectLine, BothEndsCatchingPointsGetAJogAndGlueAtTheRelease)
{
    Page p;
    Target* upper = p.AddTarget(50, 75, 100, 50);  // bottom point (50, 100)
    Target* lower = p.AddTarget(56, 325, 100, 50); // top point (56, 300)
    CConnectLine* line = WithRoute(p, {{40, 100}, {40, 300}});
    p.view.Select(line, FALSE);
    line->BeginTrack(0, 40, 200);
    ASSERT_EQ(line->HitCode, 1101);
    line->TrackMouse(0, 45, 200);
    EXPECT_TRUE(Same(line->TempPT, {{50, 100}, {50, 200}, {56, 200}, {56, 300}})) << Text(line->TempPT);
    line->EndTrack(0, 45, 200);
    // The only segment is the first and the last: both ends glue; the 6-pixel jog goes.
    EXPECT_EQ(line->StartRec, (ConnectionRecord{2, 1, upper->ObjectId, 0}));
    EXPECT_EQ(line->EndRec, (ConnectionRecord{0, 2, lower->ObjectId, 0}));
    ASSERT_EQ(upper->ConnectInfo.size(), 1u);
    ASSERT_EQ(lower->ConnectInfo.size(), 1u);
    EXPECT_TRUE(Same(line->TempPT, {{50, 100}, {56, 100}, {56, 300}})) << Text(line->TempPT);
    EXPECT_TRUE(Same(line->TempPT2, line->TempPT));
    EXPECT_EQ(line->ConnectPoint.GetHead()->Type, DWORD(CPT_GLUED_START));
    EXPECT_EQ(line->ConnectPoint.GetTail()->Type, DWORD(CPT_GLUED_END));
    EXPECT_EQ(p.doc.RecordedActions(), std::vector<UINT>{51524u} /* "Adjust Control Point" */);
}

// The body is hit near its segments only. A connector's frame size is not kept in step with its
// route and grows when a group round it is resized or comes from a file; whatever it holds, the
// empty corner between two segments (which a filled outline would take in) is no hit, so that a
// click there reaches the shape beneath.
TEST(ConnectLine, TheBodyIsHitNearItsSegmentsAndNowhereElse)
{
    struct Probe {
        CPoint at;
        bool hit;
    };
    const struct {
        const char* name;
        Route route;
        std::vector<Probe> probes;
    } cases[] = {
        {"an elbow",
         {{0, 0}, {0, 100}, {200, 100}},
         {{{0, 30}, true},
          {{3, 60}, true},
          {{120, 100}, true},
          {{120, 97}, true},
          {{60, 70}, false},
          {{150, 90}, false},
          {{30, 95}, false},
          {{120, 20}, false}}},
        {"a step",
         {{0, 0}, {0, 50}, {200, 50}, {200, 100}},
         {{{0, 30}, true},
          {{100, 50}, true},
          {{200, 80}, true},
          {{60, 35}, false},
          {{150, 70}, false},
          {{100, 90}, false},
          {{100, 10}, false}}},
    };
    for (const auto& c : cases)
        for (const SIZE frame : {SIZE{0, 0}, SIZE{200, 100}}) {
            SCOPED_TRACE(std::string(c.name) + ", frame " + std::to_string(frame.cx) + " x " +
                         std::to_string(frame.cy));
            Page p;
            CConnectLine* line = WithRoute(p, c.route);
            line->Width = float(frame.cx);
            line->Height = float(frame.cy);
            ASSERT_NE(line->FillInfo.Mode, 0);
            for (const Probe& w : c.probes)
                EXPECT_EQ(line->HitTest(w.at.x, w.at.y) != FALSE, w.hit) << w.at.x << "," << w.at.y;
        }
}
