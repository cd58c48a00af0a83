// Network figures: the parts of every kind against the table, the adjustment drag that pulls out
// a link, the rails' frame hit when turned, and the outlines at the edges of their tolerances.

#include "multipath_test_support.h"

#include "parametric/net_topo.h"

#include <cmath>

using namespace multipath_test;

namespace {

// Centre (200, 150), 120 x 60: L = 140, T = 120, R = 260, B = 180.
CNetTopo* Net(Page& p, int kind, float angle = 0)
{
    CNetTopo* s = Add<CNetTopo>(p, kind, 200, 150, 120, 60);
    if (angle != 0)
        s->RotateAt(angle, 200, 150);
    return s;
}

struct S {
    float x, y;
};

void ExpectScaledPoints(const CTypedPtrList<CObList, CCtrlPt*>& list, const std::vector<S>& want, DWORD type,
                        const char* what)
{
    ASSERT_EQ(list.GetCount(), int(want.size())) << what;
    int i = 0;
    for (CCtrlPt* pt : list) {
        const S& w = want[size_t(i)];
        EXPECT_FLOAT_EQ(pt->XScale, w.x) << what << " " << i;
        EXPECT_FLOAT_EQ(pt->YScale, w.y) << what << " " << i;
        EXPECT_TRUE(Near(pt->GetPos(), PointF(200 + w.x * 120, 150 + w.y * 60), 0.01f)) << what << " " << i;
        EXPECT_EQ(pt->Type, type);
        EXPECT_EQ(pt->Visible, 1);
        EXPECT_EQ(pt->Radio, 4);
        ++i;
    }
}

void SetLink(CNetTopo& s, int k, PointF p)
{
    s.LinkHandleAt(k)->SetPos(p);
    s.BuildPath();
}

} // namespace

TEST(NetworkFigures, PartsOfEveryKind)
{
    const float t = 1.0f / 3, s6 = 1.0f / 6, s12 = 1.0f / 12, e = 5.0f / 8;
    const std::vector<S> ring = {{0, -0.375f}, {0.25f, -0.25f}, {0.375f, 0},  {0.25f, 0.25f},
                                 {0, 0.375f},  {-0.25f, 0.25f}, {-0.375f, 0}, {-0.25f, -0.25f}};
    const std::vector<S> sides = {{0, -0.5f}, {0.5f, 0}, {0, 0.5f}, {-0.5f, 0}};
    struct Kind {
        std::vector<int> pieces;
        std::vector<S> adjust, connect, links;
    };
    const Kind kinds[10] = {
        {{0, 0x18},
         {{-0.25f, 0}, {0.25f, 0}},
         {{-0.5f, 0}, {0, 0}, {0.5f, 0}},
         {{-t, -1.5f}, {0, -1.5f}, {t, -1.5f}, {-s6, 1.5f}, {s6, 1.5f}}},
        {{0x08},
         {{0, 0}},
         {{0, 0}},
         {{0, -e},
          {0.75f, 0},
          {0, 0.75f},
          {-0.75f, 0},
          {0.25f, -0.25f},
          {0.25f, 0.25f},
          {-0.25f, 0.25f},
          {-0.25f, -0.25f}}},
        {{0x08, 0},
         {{0, 0}},
         {{0, 0}, {-0.5f, 0}, {0.5f, 0}},
         {{-t, -0.5f}, {-s6, 0.5f}, {-s12, 0}, {0, -e}, {0, 0.25f}, {s12, 0}, {s6, 0.5f}, {t, -0.5f}}},
        {{0, 0x18}, ring, sides, {}},
        {{0, 0x18, 0}, ring, sides, {}},
        {{0, 0x18, 0x18},
         ring,
         {{0, 0}},
         {{0, -e}, {0.5f, -e}, {e, 0.25f}, {0.375f, 1}, {0, 1.125f}, {-0.375f, 1}, {-e, 0.25f}, {-0.5f, -e}}},
        {{0, 0}, {{0, 0}}, {}, {{-t, 0}, {t, 0}}},
        {{0, 0x18}, {{0, 0}}, sides, {}},
        {{0, 0x18}, {{0, 0}}, sides, {}},
        {{0x08}, {}, {}, {{-2.0f / 3, 0}, {0, 0}, {2.0f / 3, -0.5f}}},
    };
    for (int kind = 1; kind <= 10; ++kind) {
        SCOPED_TRACE(kind);
        Page p;
        CNetTopo* s = Net(p, kind);
        const Kind& k = kinds[kind - 1];
        ASSERT_EQ(s->GetPieceCount(), int(k.pieces.size()));
        for (int i = 0; i < s->GetPieceCount(); ++i)
            EXPECT_EQ(s->PieceAt(i)->Flags, k.pieces[size_t(i)]);
        ExpectScaledPoints(s->CptAlter, k.adjust, CPT_ADJUST, "adjustment handle");
        ExpectScaledPoints(s->ConnectCpt, k.connect, CPT_CONNECT, "connection point");
        ExpectScaledPoints(s->LinkHandles, k.links, CPT_ADJUST, "link handle");
        ASSERT_EQ(s->LinkRecords.size(), k.links.size());
        for (const ConnectionRecord& r : s->LinkRecords)
            EXPECT_EQ(r, CMultiConVector::kFreeLink);
        EXPECT_TRUE(s->Labels.IsEmpty());
        // A clone has the links at the same places, free, and its outline at once.
        std::unique_ptr<CBaseObj> clone(s->Clone(&p.doc));
        auto* c = dynamic_cast<CNetTopo*>(clone.get());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetLinkHandleCount(), s->GetLinkHandleCount());
        for (int i = 0; i < c->GetPieceCount(); ++i)
            EXPECT_EQ(c->PieceAt(i)->Path.Points(), s->PieceAt(i)->Path.Points());
    }
    for (const int kind : {0, 11}) {
        Page p;
        CNetTopo* s = Net(p, kind);
        EXPECT_EQ(s->GetPieceCount() + s->CptAlter.GetCount() + s->GetConnectPointCount() + s->GetLinkHandleCount(), 0);
    }
}

TEST(NetworkFigures, AdjustmentDragPullsOutOneLinkPerDrag)
{
    Page p;
    CNetTopo* s = Net(p, 8);
    // A press and release without a move adds nothing.
    Page::Drag(s, CPoint(200, 150), {});
    EXPECT_EQ(s->GetLinkHandleCount(), 0);
    const CPoint ends[3] = {{340, 150}, {200, 260}, {60, 100}};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        s->BeginTrack(0, 200, 150);
        ASSERT_EQ(s->HitCode, HIT_ADJUST_HANDLE);
        s->TrackMouse(0, 210, 150);
        ASSERT_EQ(s->GetLinkHandleCount(), k + 1) << "the first move adds one";
        EXPECT_TRUE(Near(LinkAt(*s, k), PointF(210, 150)));
        EXPECT_EQ(s->LinkRecords[size_t(k)], (ConnectionRecord{-1, 0, 0, 0}));
        EXPECT_EQ(s->HitCode, HIT_LINK_HANDLE + k);
        s->TrackMouse(0, ends[k].x, ends[k].y);
        s->EndTrack(0, ends[k].x, ends[k].y);
        EXPECT_EQ(s->GetLinkHandleCount(), k + 1) << "further moves only move it";
        EXPECT_TRUE(Near(LinkAt(*s, k), PointF(float(ends[k].x), float(ends[k].y))));
    }
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(s->HitTestHandle(ends[k].x, ends[k].y), HIT_LINK_HANDLE + k);
    for (const ConnectionRecord& r : s->LinkRecords)
        EXPECT_EQ(r.Port, 0) << "not glued";
    // The spokes reach the three link handles.
    EXPECT_EQ(Segments(*s, 0).size(), 3u);
    EXPECT_FLOAT_EQ(s->CptAlter.GetHead()->GetPos().X, 200) << "the adjustment handle never moves";
}

TEST(NetworkFigures, RailsAreHitInsideTheirTurnedFrame)
{
    struct Row {
        float angle;
        PointF offset; // in the figure's own frame
        bool hit;
    };
    const Row rows[] = {
        {0, {0, 0}, true},  {0, {-60, -30}, true}, {0, {60, 0}, false},   {0, {0, 30}, false},  {90, {50, -25}, true},
        {90, {0, 0}, true}, {90, {0, 40}, false},  {30, {-55, 25}, true}, {30, {55, 25}, true}, {30, {70, 0}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.angle) + ": " + std::to_string(r.offset.X) + ", " + std::to_string(r.offset.Y));
        Page p;
        CNetTopo* s = Net(p, 7, r.angle);
        const PointF q = RotatePointAbout(PointF(200 + r.offset.X, 150 + r.offset.Y), r.angle, PointF(200, 150));
        EXPECT_EQ(s->HitTest(int(std::lround(q.X)), int(std::lround(q.Y))) != 0, r.hit);
    }
    // Turned a quarter, a point inside the unturned frame but beside the turned one does not hit.
    Page p;
    EXPECT_FALSE(Net(p, 7, 90)->HitTest(255, 125));
}

TEST(NetworkFigures, OutlinesAtTheirTolerances)
{
    Page p;
    // Kind 1: a handle exactly 1.0 from the axis still gets its drop line; kind 3 none.
    CNetTopo* cyl = Net(p, 1);
    SetLink(*cyl, 0, PointF(150, 149));
    EXPECT_TRUE(HasSegment(Segments(*cyl, 0), PointF(-50, -1), PointF(-50, 0)));
    CNetTopo* bus = Net(p, 3);
    SetLink(*bus, 0, PointF(150, 149));
    EXPECT_FALSE(HasSegment(Segments(*bus, 0), PointF(-50, -1), PointF(-50, 0)));
    SetLink(*bus, 0, PointF(100, 150)); // left of the frame, level with the bus: the extension only
    EXPECT_TRUE(HasSegment(Segments(*bus, 0), PointF(-100, 0), PointF(-60, 0)));

    // Kind 2 spokes end on the link handles' page positions at any angle.
    CNetTopo* star = Net(p, 2, 30);
    const auto spokes = star->PieceAt(0)->Path.Points();
    int k = 0;
    for (CCtrlPt* h : star->LinkHandles) {
        bool found = false;
        for (const PointF& q : spokes)
            found = found || Near(q, h->GetPos(), 1e-3f);
        EXPECT_TRUE(found) << "spoke " << k++;
    }

    // Kind 9: only handles right of the centre and off its level get a ray, ending at 0.8.
    CNetTopo* rays = Net(p, 9);
    for (const PointF at : {PointF(210, 160), PointF(190, 160), PointF(210, 150), PointF(201, 151)})
        rays->AddLinkHandle(at, 0, 0, CMultiConVector::kFreeLink);
    rays->BuildPath();
    const auto r = Segments(*rays, 0);
    EXPECT_TRUE(HasSegment(r, PointF(0, 0), PointF(8, 8), 1e-3f));
    EXPECT_EQ(r.size(), 1u) << "one ray";

    // Kind 10 bends on the nearest point of the frame.
    CNetTopo* bent = Net(p, 10);
    SetLink(*bent, 1, PointF(500, 20));
    const auto b = Segments(*bent, 0);
    EXPECT_TRUE(HasSegment(b, PointF(-80, 0), PointF(60, -30)));
    EXPECT_TRUE(HasSegment(b, PointF(60, -30), PointF(80, -30)));

    // Kind 6's drum reaches CY + H.
    CNetTopo* drum = Net(p, 6);
    RectF body;
    drum->PieceAt(1)->Path.GetBounds(&body);
    EXPECT_NEAR(body.Y + body.Height, 210, 0.01);

    // A turned bus keeps its drop lines at right angles to the bus.
    CNetTopo* turned = Net(p, 3, 30);
    for (const auto& [a, c] : Segments(*turned, 0))
        EXPECT_TRUE(std::fabs(a.X - c.X) < 0.01f || std::fabs(a.Y - c.Y) < 0.01f);
}

TEST(NetworkFigures, ShortListsDrawWhatTheirHandlesReach)
{
    Page p;
    CNetTopo* cyl = Net(p, 1);
    while (!cyl->LinkHandles.IsEmpty())
        delete cyl->LinkHandles.RemoveHead();
    cyl->BuildPath();
    EXPECT_EQ(cyl->PieceAt(0)->Path.GetPointCount(), 0) << "no drop lines and no axis";
    CNetTopo* bent = Net(p, 10);
    delete bent->LinkHandles.RemoveTail();
    bent->BuildPath();
    EXPECT_EQ(Segments(*bent, 0).size(), 1u) << "only the line whose handles exist";
    delete bent->LinkHandles.RemoveTail();
    bent->BuildPath();
    EXPECT_EQ(bent->PieceAt(0)->Path.GetPointCount(), 0);
    // The adjustment drag on a figure whose records outnumber its handles adds link k = handles.
    CNetTopo* hub = Net(p, 8);
    hub->LinkRecords.resize(2, CMultiConVector::kFreeLink);
    Page::Drag(hub, CPoint(200, 150), {{300, 150}});
    EXPECT_EQ(hub->GetLinkHandleCount(), 1);
    EXPECT_EQ(hub->LinkRecords.size(), 1u);
    EXPECT_TRUE(Near(LinkAt(*hub, 0), PointF(300, 150)));
}
