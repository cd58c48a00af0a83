/*
 * Drives a CExtendObj through whole mouse gestures and checks the resulting geometry, its handles
 * and the actions the document records. Most tests build a Tracked fixture with its default 100 x
 * 50 frame centred at (200, 150), so the corners lie at (150, 125) and (250, 175). Where the press
 * lands decides the gesture: a frame handle resizes, the rotation handle turns, the pivot moves
 * alone and the body moves the shape. Grid settings and guidelines have to be in place before the
 * drag that should snap to them. The last test asks the document for guideline matches directly,
 * without a shape.
 */
#include "document/kanvo_doc.h"
#include "shapes/extend_obj.h"
#include "support/point_expect.h"

#include <gtest/gtest.h>

using Gdiplus::PointF;
using geometry_test::ExpectAt;

namespace {

// How near a tracked handle comes to where the frame puts it.
constexpr float kTol = 1e-2f;

struct Tracked {
    CKanvoDoc doc;
    // Handed to the document as a raw pointer in the constructor; the fixture itself never deletes
    // it.
    CExtendObj* shape = new CExtendObj;
    explicit Tracked(PointF c = PointF(200, 150), float w = 100, float h = 50)
    {
        doc.AddObject(shape);
        shape->SetPosition(c, w, h, 0);
        shape->SetSelectBits(SELECT_SELECTED, TRUE);
    }
    // Press at p, move through the points, release at the last one.
    void Drag(CPoint p, std::initializer_list<CPoint> moves)
    {
        shape->BeginTrack(0, p.x, p.y);
        // With an empty move list this stays at the press point, so the gesture becomes a plain
        // click.
        CPoint last = p;
        for (CPoint m : moves) {
            shape->TrackMouse(0, m.x, m.y);
            last = m;
        }
        shape->EndTrack(0, last.x, last.y);
    }
};

} // namespace

TEST(ExtendTrack, CornerDragKeepsTheOppositeCornerAndRecordsScale)
{
    Tracked t;
    CExtendObj& s = *t.shape;
    // The mouse asks for 20 more in width and 5 in height. The width leads, and the aspect of 0.5
    // turns its 20 into 10 of height, giving 120 x 60.
    t.Drag(CPoint(150, 125), {CPoint(130, 120)});
    EXPECT_NEAR(s.Width, 120, 1e-3);
    EXPECT_NEAR(s.Height, 60, 1e-3);
    ExpectAt(s.HandlePos(4), 250, 175, kTol);
    EXPECT_NEAR(s.Aspect, 0.5f, 1e-5);
    ASSERT_EQ(t.doc.RecordedActions().size(), 1u);
    EXPECT_EQ(t.doc.RecordedActions()[0], 51458u); // "Scale"
    EXPECT_EQ(s.HitCode, -1);
    EXPECT_EQ(s.Tracking, 0);
}

TEST(ExtendTrack, SideDragOnARotatedShapeKeepsTheLeftEdge)
{
    Tracked t;
    CExtendObj& s = *t.shape;
    s.RotateAboutCtrlPt(30);
    const PointF left = s.HandlePos(7);
    const PointF right = s.HandlePos(3);
    // Pull the right edge 20 pixels outward along the shape's own x axis.
    const float c = 0.8660254f, sn = 0.5f;
    // Mouse points are whole pixels, so the target rounds to (261, 185). That is why the width is
    // checked only to within 1, while the left edge must still hold to kTol.
    const CPoint to(int(right.X + 20 * c + 0.5f), int(right.Y + 20 * sn + 0.5f));
    t.Drag(CPoint(int(right.X), int(right.Y)), {to});
    EXPECT_NEAR(s.Height, 50, 1e-3);
    EXPECT_NEAR(s.Width, 120, 1.0);
    ExpectAt(s.HandlePos(7), left.X, left.Y, kTol);
}

TEST(ExtendTrack, CollapsePastTheOppositeCorner)
{
    Tracked t;
    CExtendObj& s = *t.shape;
    // The target lies 50 and 25 beyond the corner at (250, 175), which would make both sides
    // negative; they stop at 0.01 instead.
    t.Drag(CPoint(150, 125), {CPoint(300, 200)});
    EXPECT_NEAR(s.Width, 0.01f, 1e-4);
    EXPECT_NEAR(s.Height, 0.01f, 1e-4);
    ExpectAt(s.HandlePos(4), 250, 175, kTol);
    // Too small for corner handles.
    EXPECT_EQ(s.FrameHandles[0].GetVisible(), 3);
}

TEST(ExtendTrack, RotationHandleTurnsInWholeDegreesOrTens)
{
    Tracked t;
    CExtendObj& s = *t.shape;
    // Handle at (200, 100), pivot at (200, 150): 45 degrees to the right is (250, 100).
    t.Drag(CPoint(200, 100), {CPoint(250, 100)});
    EXPECT_NEAR(s.Angle, 45, 1e-3);
    EXPECT_NEAR(s.Angle2, 45, 1e-3);
    EXPECT_EQ(t.doc.RecordedActions().back(), 51455u); // "Rotate"
    EXPECT_EQ(s.FrameHandles[9].GetVisible(), 1);

    Tracked g;
    g.doc.m_PageInfo.bShowGrid = TRUE;
    g.doc.m_PageInfo.SnapMode = "snapgrid";
    // 25 degrees counter-clockwise of the handle turns by -20.
    const float r = 25 * 3.14159265f / 180;
    // Cutting to whole pixels gives (178, 104), about 25.6 degrees, which still falls in the step
    // that yields 20.
    g.Drag(CPoint(200, 100), {CPoint(int(200 - 50 * std::sin(r)), int(150 - 50 * std::cos(r)))});
    EXPECT_NEAR(g.shape->Angle, -20, 1e-3);
}

TEST(ExtendTrack, PivotMoveKeepsTheRotationHandleAbove)
{
    Tracked t;
    CExtendObj& s = *t.shape;
    // Without this the press at (200, 150) would drag the body, as the position lock test does
    // from the same point.
    s.FrameHandles[9].SetVisible(1);
    t.Drag(CPoint(200, 150), {CPoint(230, 160)});
    ExpectAt(s.HandlePos(9), 230, 160, kTol);
    // The pivot is kept as a fraction of the frame measured from its centre: 30 / 100 and 10 / 50.
    EXPECT_NEAR(s.FrameHandles[9].XScale, 0.3f, 1e-5);
    EXPECT_NEAR(s.FrameHandles[9].YScale, 0.2f, 1e-5);
    ExpectAt(s.HandlePos(8), 230, 100, kTol);
    EXPECT_EQ(s.AnchorOff, 0);
    // Outside the top edge's span the anchor line goes.
    t.Drag(CPoint(230, 160), {CPoint(300, 160)});
    EXPECT_EQ(s.AnchorOff, 1);
    ExpectAt(s.RotAnchor, -100, -100, kTol);
}

TEST(ExtendTrack, BodyDragSnapsTheNearestEdge)
{
    // Left edge at 12, right at 39, centre 25.5: one pixel right gives remainders 3, 1 and 0.
    Tracked t(PointF(25.5f, 100), 27, 20);
    t.doc.m_PageInfo.bShowGrid = TRUE;
    t.doc.m_PageInfo.SnapMode = "snapgrid";
    CExtendObj& s = *t.shape;
    t.Drag(CPoint(20, 100), {CPoint(21, 100)});
    // The right edge reaches 40, already on the grid, so the one pixel step stands. Snapping the
    // left edge from 13 to 10 would have put the right edge at 37.
    EXPECT_NEAR(s.GetBounds(nullptr, FALSE).X + s.GetBounds(nullptr, FALSE).Width, 40, 1e-3);
    EXPECT_EQ(t.doc.RecordedActions().back(), 51454u); // "Move"
}

TEST(ExtendTrack, BodyDragRespectsPositionLocks)
{
    Tracked t;
    CExtendObj& s = *t.shape;
    s.SetLockState(LOCK_X);
    t.Drag(CPoint(200, 150), {CPoint(230, 170)});
    EXPECT_NEAR(s.CenterX, 200, 1e-3);
    EXPECT_NEAR(s.CenterY, 170, 1e-3);

    s.SetLockState(LOCK_X | LOCK_Y);
    // Compared with the count afterwards, because the first drag may have recorded an action of
    // its own.
    const size_t steps = t.doc.RecordedActions().size();
    t.Drag(CPoint(200, 170), {CPoint(260, 220)});
    EXPECT_NEAR(s.CenterX, 200, 1e-3);
    EXPECT_NEAR(s.CenterY, 170, 1e-3);
    EXPECT_EQ(t.doc.RecordedActions().size(), steps);
}

TEST(ExtendTrack, BodyDragSnapsToGuidelinesStrictly)
{
    Tracked t;
    CExtendObj& s = *t.shape;
    auto* g = new CGuidelineObj;
    g->m_horizontal = FALSE;
    g->m_position = 148; // 2 pixels left of the frame's left edge
    t.doc.AddGuideline(g);
    t.Drag(CPoint(200, 150), {CPoint(201, 150)});
    // The correction is measured from the frame before the step's own pixel: 1 + (148 - 150).
    EXPECT_NEAR(s.CenterX - s.Width / 2, 149, 1e-3);
    // A guideline exactly 3 pixels away does not pull.
    g->m_position = 152;
    // The left edge starts this step at 149, exactly 3 from the guideline. Measured after the
    // pixel, at 150, the distance would be 2 and the guideline would pull.
    t.Drag(CPoint(201, 150), {CPoint(202, 150)});
    EXPECT_NEAR(s.CenterX - s.Width / 2, 150, 1e-3);
}

TEST(ExtendTrack, ReleaseWithoutChangeRecordsNothing)
{
    Tracked t;
    CExtendObj& s = *t.shape;
    t.Drag(CPoint(200, 150), {});
    EXPECT_TRUE(t.doc.RecordedActions().empty());
    EXPECT_EQ(s.HitCode, -1);
    EXPECT_EQ(s.Tracking, 0);
    ExpectAt(s.GetCenter(), 200, 150, kTol);
}

TEST(GuidelineSnap, StrictThreePixelsLastMatchWins)
{
    CKanvoDoc doc;
    auto add = [&](BOOL horizontal, float pos) {
        auto* g = new CGuidelineObj;
        g->m_horizontal = horizontal;
        g->m_position = pos;
        doc.AddGuideline(g);
    };
    add(FALSE, 100);
    add(FALSE, 102);
    add(TRUE, 50);
    // Both vertical guidelines are 1 away from 101 and the one added later wins; 52.9 is 2.9 away
    // from the horizontal one.
    PointF r = doc.SnapToGuidelines(101, 52.9f);
    EXPECT_EQ(r.X, 102);
    EXPECT_EQ(r.Y, 50);
    // Both distances are exactly 3, which is no match, and an axis without a match comes back as
    // -1.
    r = doc.SnapToGuidelines(97, 53);
    EXPECT_EQ(r.X, -1);
    EXPECT_EQ(r.Y, -1);
    // The axes are matched independently: y is 2.5 from 50 while x finds nothing.
    r = doc.SnapToGuidelines(-3.5f, 47.5f);
    EXPECT_EQ(r.X, -1);
    EXPECT_EQ(r.Y, 50);
}
