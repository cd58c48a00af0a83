// Callouts: the leader and the box of every kind with the tip at its default place and dragged,
// hits inside the box and near the leader, rubber-band selection by the box, resizes that keep
// the tip, the bracket of kind 13, turning with a free and a glued tip.

#include "multipath_test_support.h"

#include "parametric/remark_obj.h"

using namespace multipath_test;

namespace {

// Centre (200, 150), 120 x 60: L = 140, T = 120, R = 260, B = 180 (offsets -60, -30, 60, 30).
CRemarkObj* Callout(Page& p, int kind)
{
    return Add<CRemarkObj>(p, kind, 200, 150, 120, 60);
}

using Seg = std::pair<PointF, PointF>;

// Checks the count as well as each wanted segment, so a stray extra line fails too. Coordinates
// are offsets from the shape's centre in its unturned frame, with y pointing down.
void ExpectSegments(const CRemarkObj& s, int piece, const std::vector<Seg>& want, const char* what)
{
    const auto got = Segments(s, piece);
    EXPECT_EQ(got.size(), want.size()) << what;
    for (const Seg& w : want)
        EXPECT_TRUE(HasSegment(got, w.first, w.second, 0.02f))
            << what << ": no segment (" << w.first.X << ", " << w.first.Y << ")-(" << w.second.X << ", " << w.second.Y
            << ")";
}

// The leader of a kind for the tip offset h.
std::vector<Seg> Leader(int kind, PointF h)
{
    // Kinds 4 to 6 and 10 to 12 attach the leader at the middle of the bottom edge, the others at
    // the middle of the left edge. The attachment does not depend on where the tip lies.
    const bool bottom = (kind >= 4 && kind <= 6) || (kind >= 10 && kind <= 12);
    const PointF at = bottom ? PointF(0, 30) : PointF(-60, 0);
    if (kind <= 6 || kind == 13)
        return {{h, at}};
    // Bent leaders leave the box at right angles to its edge and turn once. With the default tip
    // (-100, 60) the path is (-60, 0), (-100, 0), (-100, 60).
    if (!bottom)
        return {{at, PointF(h.X, 0)}, {PointF(h.X, 0), h}};
    // From the bottom edge the vertical part comes first: tip (-60, 120) gives (0, 30), (0, 120),
    // (-60, 120).
    return {{at, PointF(0, h.Y)}, {PointF(0, h.Y), h}};
}

std::vector<Seg> Body(int kind)
{
    const PointF lt(-60, -30), rt(60, -30), rb(60, 30), lb(-60, 30);
    // Kind 13 must return before the switch, since (13 - 1) % 3 is 0 and would ask for a full box.
    // Its arms end 20 right of the left edge, where the adjustment handle starts.
    if (kind == 13)
        return {{PointF(-40, -30), lt}, {lt, lb}, {lb, PointF(-40, 30)}};
    // The body repeats in threes: a closed box, a single edge, nothing.
    switch ((kind - 1) % 3) {
    case 0:
        return {{lt, rt}, {rt, rb}, {rb, lb}, {lb, lt}};
    case 1:
        // The single edge is the one the leader attaches to: bottom for kinds 5 and 11, left for 2
        // and 8.
        return (kind >= 4 && kind <= 6) || kind >= 10 ? std::vector<Seg>{{lb, rb}} : std::vector<Seg>{{lt, lb}};
    default:
        return {};
    }
}

} // namespace

TEST(Callouts, LeaderAndBodyOfEveryKind)
{
    for (int kind = 1; kind <= 13; ++kind) {
        SCOPED_TRACE(kind);
        Page p;
        CRemarkObj* s = Callout(p, kind);
        const bool low = (kind >= 4 && kind <= 6) || (kind >= 10 && kind <= 12);
        const PointF tip = low ? PointF(-60, 120) : PointF(-100, 60);
        ASSERT_EQ(s->GetLinkHandleCount(), 1);
        EXPECT_TRUE(Near(LinkAt(*s, 0), PointF(200 + tip.X, 150 + tip.Y), 0.01f)) << "default tip";
        EXPECT_EQ(s->LinkRecords[0], CMultiConVector::kFreeLink);
        EXPECT_EQ(s->PieceAt(0)->Flags, 0x08);
        EXPECT_EQ(s->PieceAt(1)->Flags, 0x10);
        ExpectSegments(*s, 0, Leader(kind, tip), "leader");
        ExpectSegments(*s, 1, Body(kind), "body");
        EXPECT_EQ(s->GetConnectPointCount(), 0) << "nothing glues to a callout";
        EXPECT_EQ(s->CptAlter.GetCount(), kind == 13 ? 1 : 0);

        // The tip dragged up and right of the box.
        Page::Drag(s, CPoint(int(200 + tip.X), int(150 + tip.Y)), {{300, 50}});
        // The attachment stays on its edge even when the tip crosses to the other side, so the
        // leader of kind 7 runs back through the box: (-60, 0), (100, 0), (100, -100).
        ExpectSegments(*s, 0, Leader(kind, PointF(100, -100)), "dragged leader");
    }
    Page p;
    EXPECT_EQ(Callout(p, 14)->GetPieceCount(), 0);
}

TEST(Callouts, BoxlessKindsHitInsideTheBoxAndNearTheLeader)
{
    for (const int kind : {3, 6, 9, 12}) {
        SCOPED_TRACE(kind);
        Page p;
        CRemarkObj* s = Callout(p, kind);
        s->FillInfo.Mode = 0;
        s->LineInfo.Width = 2;
        EXPECT_TRUE(s->HitTest(200, 150)) << "inside the box, where nothing is drawn";
        const auto leader = Segments(*s, 0);
        ASSERT_FALSE(leader.empty());
        const PointF a = leader.back().first, b = leader.back().second;
        const PointF mid(200 + (a.X + b.X) / 2, 150 + (a.Y + b.Y) / 2);
        // The probe must step away sideways from the leader, so the smaller extent picks the axis.
        // For kind 3 the leader spans 40 by 60, and steps of 3 and 6 in x lie about 2.5 and 5 from
        // the line, on either side of the limit of 4.
        const bool across = std::fabs(a.X - b.X) > std::fabs(a.Y - b.Y);
        EXPECT_TRUE(s->HitTest(int(mid.X) + (across ? 0 : 3), int(mid.Y) + (across ? 3 : 0))) << "within 4";
        EXPECT_FALSE(s->HitTest(int(mid.X) + (across ? 0 : 6), int(mid.Y) + (across ? 6 : 0))) << "beyond 4";
    }
}

TEST(Callouts, RubberBandSelectsByTheBoxAlone)
{
    Page p;
    CRemarkObj* s = Callout(p, 1);
    EXPECT_TRUE(s->IsInsideRect(130, 110, 270, 190)) << "the tip at (100, 210) lies outside";
    // This band starts at x = 150, past the box's left edge at 140, so partial cover is not
    // enough.
    EXPECT_FALSE(s->IsInsideRect(150, 110, 270, 190));
}

TEST(Callouts, ResizeKeepsTheTipTheAttachmentFollowsTheEdge)
{
    Page p;
    CRemarkObj* s = Callout(p, 1);
    s->ResizeByHandle(40, 0, 7); // the left edge to x = 100
    EXPECT_TRUE(Near(LinkAt(*s, 0), PointF(100, 210)));
    const auto leader = Segments(*s, 0);
    // Segments are measured from the current centre, so it is read after the resize has shifted
    // it. The attachment now lies at x = 100, straight above the tip, and the leader is upright.
    const PointF c(s->CenterX, s->CenterY);
    ASSERT_EQ(leader.size(), 1u);
    EXPECT_TRUE(HasSegment(leader, PointF(100 - c.X, 210 - c.Y), PointF(100 - c.X, 0)));
}

TEST(Callouts, BracketArmsFollowTheirHandleWithinTheFrame)
{
    Page p;
    CRemarkObj* s = Callout(p, 13);
    const PointF h = s->CptAlter.GetHead()->GetPos();
    EXPECT_TRUE(Near(h, PointF(160, 180)));
    Page::Drag(s, CPoint(160, 180), {{300, 170}});
    EXPECT_TRUE(Near(s->CptAlter.GetHead()->GetPos(), PointF(260, 180))) << "clamped to R, its height kept";
    // With the handle at R both arms span the full width, giving the box without its right side.
    // The upper arm follows although only the lower one has a handle.
    ExpectSegments(*s, 1, {{{60, -30}, {-60, -30}}, {{-60, -30}, {-60, 30}}, {{-60, 30}, {60, 30}}}, "bracket");
    CRemarkObj* other = Add<CRemarkObj>(p, 13, 200, 150, 120, 60);
    Page::Drag(other, CPoint(160, 180), {{20, 150}});
    EXPECT_TRUE(Near(other->CptAlter.GetHead()->GetPos(), PointF(140, 180))) << "clamped to L";
}

TEST(Callouts, TurningTurnsAFreeTipAndLeavesAGluedOne)
{
    Page p;
    Target* t = p.AddTarget(400, 300, 100, 50);
    CRemarkObj* free = Callout(p, 1);
    CRemarkObj* glued = Add<CRemarkObj>(p, 1, 200, 150, 120, 60);
    Page::Drag(glued, CPoint(100, 210), {{352, 301}});
    // Without this stop a failed glue would leave two free tips, and the later checks would
    // mislead.
    ASSERT_EQ(glued->LinkRecords[0].ObjID, t->ObjectId);
    const PointF at = LinkAt(*glued, 0);
    for (CRemarkObj* s : {free, glued})
        s->RotateAt(90, 200, 150);
    // The free tip's offset (-100, 60) turns by 90 degrees to (-60, -100).
    EXPECT_TRUE(Near(LinkAt(*free, 0), PointF(200 - 60, 150 - 100), 0.01f));
    EXPECT_TRUE(Near(LinkAt(*glued, 0), at));
    // The leader still runs from the turned attachment point to the glued tip.
    const auto leader = Segments(*glued, 0);
    ASSERT_EQ(leader.size(), 1u);
    // Segments are in the unturned frame, so the glued tip's page position is turned back before
    // comparing. A tip at (350, 300) has the offset (150, 150), which becomes (150, -150), while
    // the attachment remains (-60, 0).
    const PointF u = RotatePointAbout(at, -90, PointF(200, 150));
    EXPECT_TRUE(HasSegment(leader, PointF(u.X - 200, u.Y - 150), PointF(-60, 0), 0.02f));
}
