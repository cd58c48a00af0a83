// The arc line as the arc tool draws it: a semicircle over the chord, its bulge side, the two
// handle drags on the right and the wrong side, sweeps past and at 180 degrees, an ellipse that
// still meets both ends, a glued end moved by its shape, turning, and degenerate states that no
// drag may break.

#include "curved_line_support.h"
#include "shapes/frame_math.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace curved_test;

namespace {

// The arc's own-frame start angle and sweep.
void Angles(const CArcLine& arc, float* start, float* sweep)
{
    const PointF c(arc.CenterX, arc.CenterY);
    auto own = [&](PointF p) { return RotatePointAbout(p, -arc.Angle, c); };
    CArcLine::ArcAngles(own(arc.GetStartPos()), own(arc.GetEndPos()), own(PointF(arc.ptXDot, arc.ptYDot)), start,
                        sweep);
}

struct ArcState {
    float h, xr, yr, dx, dy;
    PointF arc, crown;
};

ArcState StateOf(const CArcLine& a)
{
    return {a.Height, a.XRadius, a.YRadius, a.ptXDot, a.ptYDot, a.ArcHandle.GetPos(), a.CrownHandle.GetPos()};
}

void ExpectSame(const ArcState& a, const ArcState& b)
{
    EXPECT_EQ(a.h, b.h);
    EXPECT_EQ(a.xr, b.xr);
    EXPECT_EQ(a.yr, b.yr);
    EXPECT_EQ(a.dx, b.dx);
    EXPECT_EQ(a.dy, b.dy);
    EXPECT_EQ(a.arc, b.arc);
    EXPECT_EQ(a.crown, b.crown);
}

} // namespace

TEST(ArcLine, DrawnLeftToRightIsASemicircleAboveTheChord)
{
    Page p;
    auto* arc = DrawDragged<CArcLine>(p, CPoint(100, 100), CPoint(300, 100));
    ASSERT_EQ(p.doc.GetObjects().GetCount(), 1);
    EXPECT_FLOAT_EQ(arc->Width, 200);
    EXPECT_NEAR(arc->Height, 100, 0.05f);
    EXPECT_FLOAT_EQ(arc->Angle, 0);
    EXPECT_FLOAT_EQ(arc->XCorScale, 0.5f);
    EXPECT_FLOAT_EQ(arc->YCorScale, 1.0f);
    EXPECT_FLOAT_EQ(arc->XRadius, 100);
    ExpectAt(arc->CrownHandle.GetPos(), 200, 0, 0.01f);
    const float k = 100 * std::sqrt(2.0f) / 2;
    ExpectAt(arc->ArcHandle.GetPos(), 200 - k, 100 - k, 0.01f);
    EXPECT_EQ(arc->ArcHandle.Type, DWORD(CPT_ARC_DOT));
    EXPECT_EQ(p.doc.RecordedActions(), std::vector<UINT>{kAddShape});
    RectF r;
    arc->Path.Path.GetBounds(&r);
    EXPECT_NEAR(r.Y, 0, 0.05f);
    EXPECT_NEAR(r.GetBottom(), 100, 0.05f);
    float start, sweep;
    Angles(*arc, &start, &sweep);
    EXPECT_FLOAT_EQ(sweep, 180);
}

TEST(ArcLine, DrawnRightToLeftBulgesBelowAndShortOnesGo)
{
    Page p;
    auto* arc = DrawDragged<CArcLine>(p, CPoint(300, 100), CPoint(100, 100));
    EXPECT_FLOAT_EQ(std::fabs(arc->Angle), 180);
    RectF r;
    arc->Path.Path.GetBounds(&r);
    EXPECT_NEAR(r.Y, 100, 0.05f);
    EXPECT_NEAR(r.GetBottom(), 200, 0.05f);
    ExpectAt(arc->CrownHandle.GetPos(), 200, 200, 0.01f);

    Page q;
    DrawDragged<CArcLine>(q, CPoint(100, 100), CPoint(96, 104));
    EXPECT_EQ(q.doc.GetObjects().GetCount(), 0);
    EXPECT_TRUE(q.doc.RecordedActions().empty());
}

TEST(ArcLine, DragsToTheWrongSideChangeNothing)
{
    Page p;
    auto* arc = DrawDragged<CArcLine>(p, CPoint(100, 100), CPoint(300, 100));
    const ArcState before = StateOf(*arc);
    arc->MoveAdjustHandle(1100, 150, 130);
    arc->MoveAdjustHandle(1101, 200, 100);
    arc->MoveAdjustHandle(1101, 200, 160);
    ExpectSame(StateOf(*arc), before);
    EXPECT_EQ(arc->PendingAction, 0);
}

TEST(ArcLine, SweepsPastAndAtAHalfEllipse)
{
    Page p;
    auto* arc = DrawDragged<CArcLine>(p, CPoint(100, 100), CPoint(300, 100));
    // The handle pulled out to the chord's left end height: the centre crosses to the bulge side.
    arc->MoveAdjustHandle(1100, 100, 0);
    EXPECT_LT(arc->ptYDot, 100);
    float start, sweep;
    Angles(*arc, &start, &sweep);
    EXPECT_GT(sweep, 180);
    EXPECT_NEAR(arc->XRadius, std::sqrt(12500.0f), 0.01f);
    EXPECT_NEAR(arc->Height, 50 + std::sqrt(12500.0f), 0.01f);
    // A centre on the chord within 0.01 gives exactly half an ellipse.
    CArcLine::ArcAngles(PointF(0, 0), PointF(200, 0), PointF(100, 0.004f), &start, &sweep);
    EXPECT_EQ(sweep, 180);
    EXPECT_NEAR(start, -180, 0.01f);
}

TEST(ArcLine, AnEllipseOfUnequalRadiiMeetsBothEndsAndItsHandles)
{
    Page p;
    auto* arc = DrawDragged<CArcLine>(p, CPoint(100, 100), CPoint(300, 100));
    arc->MoveAdjustHandle(1101, 200, 50);
    EXPECT_NEAR(arc->Height, 50, 0.01f);
    EXPECT_NEAR(arc->YRadius, 50, 0.01f);
    arc->MoveAdjustHandle(1100, 140, 60);
    ASSERT_NE(arc->XRadius, arc->YRadius);
    const std::vector<PointF> pts = Flattened(arc->Path.Path);
    ASSERT_GE(pts.size(), 2u);
    ExpectAt(pts.front(), 100, 100, 0.01f);
    ExpectAt(pts.back(), 300, 100, 0.01f);
    EXPECT_LT(DistanceToPolyline(pts, arc->ArcHandle.GetPos()), 0.5f);
    EXPECT_LT(DistanceToPolyline(pts, arc->CrownHandle.GetPos()), 0.5f);
    EXPECT_EQ(arc->PendingAction, PENDING_CONTROL_POINT);
}

TEST(ArcLine, AGluedShapeMovingAnEndKeepsBothEndsOnTheArc)
{
    Page p;
    Target* t = p.AddTarget(400, 100, 100, 50);
    // Drawn onto the target's left connection point (350, 100).
    auto* arc = DrawDragged<CArcLine>(p, CPoint(100, 100), CPoint(350, 100));
    ASSERT_GE(arc->EndRec.Index, 0);
    arc->MoveAdjustHandle(1101, 225, 40);
    const float height = arc->Height;
    t->Offset(50, 80);
    const PointF e = t->GetConnectPointPos(nullptr, arc->EndRec.Index);
    ExpectAt(arc->GetEndPos(), e.X, e.Y);
    EXPECT_FLOAT_EQ(arc->Height, height);
    EXPECT_NEAR(arc->XRadius, arc->XCorScale * arc->Width, 1e-3f);
    const std::vector<PointF> pts = Flattened(arc->Path.Path);
    ExpectAt(pts.front(), 100, 100, 0.02f);
    ExpectAt(pts.back(), e.X, e.Y, 0.02f);
}

TEST(ArcLine, TurningTurnsHandlesAndCentreAndKeepsTheScales)
{
    Page p;
    auto* arc = DrawDragged<CArcLine>(p, CPoint(100, 100), CPoint(300, 100));
    const float xs = arc->ArcHandle.XScale, ys = arc->ArcHandle.YScale, cs = arc->CrownHandle.YScale;
    arc->RotateBy(90);
    EXPECT_FLOAT_EQ(arc->Angle, 90);
    ExpectAt(arc->CrownHandle.GetPos(), 300, 100, 0.01f);
    ExpectAt(PointF(arc->ptXDot, arc->ptYDot), 200, 100, 0.01f);
    ExpectAt(arc->GetStartPos(), 200, 0, 0.01f);
    EXPECT_EQ(arc->ArcHandle.XScale, xs);
    EXPECT_EQ(arc->ArcHandle.YScale, ys);
    EXPECT_EQ(arc->CrownHandle.YScale, cs);
    // The turned arc still follows its end.
    arc->SetEndPoint(PointF(200, 300));
    const std::vector<PointF> pts = Flattened(arc->Path.Path);
    ExpectAt(pts.front(), 200, 0, 0.02f);
    ExpectAt(pts.back(), 200, 300, 0.02f);
}

TEST(ArcLine, DegenerateStatesTakeEveryDragWithoutBreaking)
{
    const struct {
        const char* name;
        void (*spoil)(CArcLine&);
        int dividingHit; // the drag that would divide by zero, or 0
    } cases[] = {
        {"YRadius 0", [](CArcLine& a) { a.YRadius = 0; }, 1100},
        {"XRadius 0", [](CArcLine& a) { a.XRadius = 0; }, 1100},
        {"crown YScale 0", [](CArcLine& a) { a.CrownHandle.YScale = 0; }, 1101},
        {"centre on the start",
         [](CArcLine& a) {
             a.ptXDot = a.GetStartPos().X;
             a.ptYDot = a.GetStartPos().Y;
             a.XDotScale = -0.5f;
             a.YDotScale = 0;
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page p;
        auto* arc = DrawDragged<CArcLine>(p, CPoint(100, 100), CPoint(300, 100));
        c.spoil(*arc);
        arc->BuildPath();
        const ArcState before = StateOf(*arc);
        if (c.dividingHit) {
            arc->MoveAdjustHandle(c.dividingHit, 180, 20);
            ExpectSame(StateOf(*arc), before);
            EXPECT_EQ(arc->PendingAction, 0);
        }
        for (int hit : {1100, 1101})
            for (CPoint m : {CPoint(150, 30), CPoint(100, 0), CPoint(200, 99)})
                arc->MoveAdjustHandle(hit, m.x, m.y);
        arc->SetEndPoint(PointF(320, 140));
        arc->RotateBy(30);
        EXPECT_TRUE(
            AllFinite({arc->Height, arc->Width, arc->XRadius, arc->YRadius, arc->ptXDot, arc->ptYDot,
                       arc->ArcHandle.XCenter, arc->ArcHandle.YCenter, arc->CrownHandle.XCenter,
                       arc->CrownHandle.YCenter, arc->XDotScale, arc->YDotScale, arc->XCorScale, arc->YCorScale}));
        EXPECT_TRUE(PathFinite(arc->Path.Path));
    }
}
