/*
 * Checks the free functions behind turning and resizing a frame, with plain numbers and no
 * document or shape. Angles are in degrees and grow clockwise on a page whose y axis points down.
 * The resize tests follow the order a drag needs: turn handle and mouse back into the unrotated
 * frame, compute the change in size, then find the new centre that keeps the opposite handle in
 * place. Degenerate input such as NaN, a zero aspect or coinciding points must give a defined
 * result.
 */
#include "shapes/frame_math.h"
#include "support/tool_state_print.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using Gdiplus::PointF;

TEST(NormalizeAngle, BringsAnyTurnIntoRange)
{
    // Both ends of the range are kept as they are: 180 stays 180 and -180 stays -180. Several
    // turns come off at once, as in -1090 + 3 * 360 = -10.
    struct Case {
        float in, out;
    } cases[] = {
        {175 + 10, -175}, {170 + 10, 180}, {-180, -180}, {180, 180},      {170 + 100, -90},
        {720 + 30, 30},   {-900, -180},    {-1090, -10}, {359.5f, -0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(NormalizeAngle(c.in), c.out, 1e-3) << c.in;
    // NaN has no place in the range, so it comes back as 0 and cannot spread into later geometry.
    EXPECT_EQ(NormalizeAngle(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(RotatePointAbout, TurnsClockwiseWithYDown)
{
    // With y down, a clockwise quarter turn maps (x, y) to (-y, x), so (-50, -25) lands on (25,
    // -50).
    PointF p = RotatePointAbout(PointF(-50, -25), 90, PointF(0, 0));
    EXPECT_NEAR(p.X, 25, 1e-4);
    EXPECT_NEAR(p.Y, -50, 1e-4);
    p = RotatePointAbout(PointF(0, -50), 90, PointF(0, 0));
    EXPECT_NEAR(p.X, 50, 1e-4);
    EXPECT_NEAR(p.Y, 0, 1e-4);
}

TEST(SnapTowardZero, NegativeValuesMoveTowardZero)
{
    EXPECT_EQ(SnapTowardZero(12), 10);
    // The step is 5 and the fraction is dropped, not floored: -7 gives -5, where flooring would
    // give -10.
    EXPECT_EQ(SnapTowardZero(-7), -5);
    EXPECT_EQ(SnapTowardZero(-9), -5);
    EXPECT_EQ(SnapTowardZero(-10), -10);
    EXPECT_EQ(SnapTowardZero(4), 0);
}

TEST(CalcRotationStepAngle, WholeDegreesTensUnderSnapAndSign)
{
    const PointF o(100, 100), a(100, 0); // handle straight above the pivot
    auto at = [&](double deg) {
        // Mouse on the circle through the handle, deg degrees clockwise of it.
        const double r = deg * 3.14159265358979 / 180;
        // A clockwise angle from straight up has its sine along x and its cosine against y, so 90
        // degrees lies right of the pivot.
        return PointF(float(o.X + 100 * std::sin(r)), float(o.Y - 100 * std::cos(r)));
    };
    EXPECT_EQ(CalcRotationStepAngle(a, o, at(0.9), false), 0);
    // The fraction is cut off toward zero on both sides, so 37.5 gives 37 and -37.5 gives -37.
    EXPECT_EQ(CalcRotationStepAngle(a, o, at(37.5), false), 37);
    EXPECT_EQ(CalcRotationStepAngle(a, o, at(-37.5), false), -37);
    // Under snap the same cut is made in tens: 9.9 is not yet a step, and 25 gives 20 instead of
    // rounding up.
    EXPECT_EQ(CalcRotationStepAngle(a, o, at(9.9), true), 0);
    EXPECT_EQ(CalcRotationStepAngle(a, o, at(25), true), 20);
    EXPECT_EQ(CalcRotationStepAngle(a, o, at(-25), true), -20);

    // Shape turned by 180: handle below the pivot, mouse to its right turns counter-clockwise.
    EXPECT_LT(CalcRotationStepAngle(PointF(100, 200), o, PointF(150, 200), false), 0);
}

TEST(CalcRotationStepAngle, DegenerateGeometryGivesZero)
{
    const PointF o(10, 10);
    // An angle needs two directions from the pivot. Here the handle lies on the pivot, and in the
    // next call the mouse does, so one direction has no length.
    EXPECT_EQ(CalcRotationStepAngle(o, o, PointF(20, 20), false), 0);
    EXPECT_EQ(CalcRotationStepAngle(PointF(10, 0), o, o, false), 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(CalcRotationStepAngle(PointF(10, 0), o, PointF(nan, 3), false), 0);
}

TEST(HandleCursorIndex, SectorsAndCodes)
{
    using C = ViewCursor;
    // Hits 100 to 107 are the frame handles and turn with the shape: handle 0 at 45 degrees points
    // straight up and gets SizeNs. Its cursor changes between 20.9 and 21 degrees and again
    // between 110 and 111. Whole turns do not matter, so 725 acts like 5. Tracking changes the
    // cursor for rotating and moving, but flag 0x8 on hit 1005 gives AddOrCopy even while
    // tracking.
    struct Case {
        int hit;
        float angle;
        bool tracking;
        UINT flags;
        ViewCursor cursor;
    } cases[] = {
        {100, 0, false, 0, C::SizeNwse},   {101, 0, false, 0, C::SizeNs},      {102, 0, false, 0, C::SizeNesw},
        {103, 0, false, 0, C::SizeWe},     {104, 0, false, 0, C::SizeNwse},    {107, 0, false, 0, C::SizeWe},
        {100, 45, false, 0, C::SizeNs},    {100, -45, false, 0, C::SizeWe},    {100, 20.9f, false, 0, C::SizeNwse},
        {100, 21, false, 0, C::SizeNs},    {100, 110, false, 0, C::SizeNesw},  {100, 111, false, 0, C::SizeWe},
        {100, 180, false, 0, C::SizeNwse}, {101, 725, false, 0, C::SizeNs},    {103, -90, false, 0, C::SizeNs},
        {100, 340, false, 0, C::SizeNwse}, {108, 0, false, 0, C::Rotate},      {108, 0, true, 0, C::Rotating},
        {109, 0, false, 0, C::Pivot},      {200, 0, false, 0, C::DragPoint},   {999, 0, false, 0, C::DragPoint},
        {1010, 0, false, 0, C::DragPoint}, {1100, 0, false, 0, C::DragPoint},  {1000, 0, false, 0, C::Move},
        {1000, 0, true, 0, C::Moving},     {1005, 0, true, 0x8, C::AddOrCopy}, {-1, 0, false, 0, C::None},
        {110, 0, false, 0, C::None},       {1001, 0, false, 0, C::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HandleCursorIndex(c.hit, c.angle, c.tracking, c.flags), c.cursor)
            << "hit " << c.hit << " angle " << c.angle;
}

namespace {

// Page position of frame handle n of a w x h frame centred at c and turned by angle.
PointF HandlePos(int n, PointF c, float w, float h, float angle)
{
    // Handles run clockwise from the upper left corner, so even numbers are corners and odd ones
    // side middles. The tables hold eight entries; n must stay within 0 to 7.
    static const float fx[] = {-0.5f, 0, 0.5f, 0.5f, 0.5f, 0, -0.5f, -0.5f};
    static const float fy[] = {-0.5f, -0.5f, -0.5f, 0, 0.5f, 0.5f, 0.5f, 0};
    return RotatePointAbout(PointF(c.X + fx[n] * w, c.Y + fy[n] * h), angle, c);
}

} // namespace

// One drag of handle n by (mx, my) in the unrotated frame of a 100 x 50 shape (aspect 0.5).
TEST(FrameResize, HandleByAspectLockByRotationByCollapse)
{
    // A corner keeps the aspect even without the lock: 20 of width brings 20 * 0.5 = 10 of height,
    // and 20 of height brings 20 / 0.5 = 40 of width. A side changes only its own dimension unless
    // locked. A side that would drop below zero ends at 0.01, hence changes such as 0.01 - 100.
    struct Case {
        int n;
        float mx, my;
        bool lock;
        float dw, dh;
    } cases[] = {
        {0, -20, -5, false, 20, 10}, // corner: width leads, aspect kept
        {0, -5, -20, false, 40, 20}, // corner: height leads
        {4, 20, 5, false, 20, 10},
        {2, 20, -5, false, 20, 10},
        {6, -20, 5, false, 20, 10},
        {0, 130, 80, false, 0.01f - 100, 0.01f - 50}, // past the opposite corner: collapse
        {4, -30, -20, true, -40, -20},                // shrinking: the height leads
        {1, 0, -10, false, 0, 10},
        {1, 0, -10, true, 20, 10},         // top edge; with lock
        {5, 0, -60, false, 0, 0.01f - 50}, // bottom edge above the top: collapse to 0.01
        {3, 15, 0, false, 15, 0},
        {3, 15, 0, true, 15, 7.5f},
        {7, 15, 0, false, -15, 0},
        {7, 120, 0, false, 0.01f - 100, 0},
    };
    // The expected changes are the same for each angle, because the mouse offset is given along
    // the shape's own axes.
    for (float angle : {0.0f, 30.0f, -135.0f}) {
        for (const Case& c : cases) {
            const PointF centre(200, 150);
            const float w = 100, h = 50;
            // Handle and mouse in page coordinates, the mouse offset given in the unrotated frame.
            const PointF hp = HandlePos(c.n, centre, w, h, angle);
            const PointF hu = RotatePointAbout(hp, -angle, centre);
            const PointF mp = RotatePointAbout(PointF(hu.X + c.mx, hu.Y + c.my), angle, centre);
            // Both points go through page coordinates and back, as a real drag delivers them,
            // before the size is computed.
            const PointF hu2 = RotatePointAbout(hp, -angle, centre), mu = RotatePointAbout(mp, -angle, centre);
            float dw = 0, dh = 0;
            CalcFrameResize(c.n, hu2, mu, w, h, 0.5f, c.lock, &dw, &dh);
            SCOPED_TRACE(testing::Message() << "n " << c.n << " angle " << angle << " lock " << c.lock);
            EXPECT_NEAR(dw, c.dw, 1e-3);
            EXPECT_NEAR(dh, c.dh, 1e-3);

            // The opposite handle stays where it was on the page.
            const int f = OppositeHandle(c.n);
            const PointF fixed = HandlePos(f, centre, w, h, angle);
            // The frame turns about its own centre, so changing the size alone would shift the
            // opposite handle. For handle 0 at angle 0, growing to 120 x 60 with (250, 175) fixed
            // moves the centre to (190, 145).
            const PointF nc = ResizedCentre(c.n, fixed, centre, angle, w + dw, h + dh);
            // The new frame keeps the old angle; rotation is about its own centre.
            const PointF after = HandlePos(f, nc, w + dw, h + dh, angle);
            EXPECT_NEAR(after.X, fixed.X, 1e-3);
            EXPECT_NEAR(after.Y, fixed.Y, 1e-3);
        }
    }
}

TEST(FrameResize, DegenerateAspectLeavesTheOtherSide)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // None of these aspects can convert one side into the other. The side the mouse leads still
    // changes by 10, and the other must stay at 0 and not become infinite or NaN.
    for (float r : {0.0f, nan, std::numeric_limits<float>::infinity()}) {
        float dw = 0, dh = 0;
        CalcFrameResize(4, PointF(0, 0), PointF(10, 2), 100, 50, r, false, &dw, &dh);
        EXPECT_EQ(dw, 10);
        EXPECT_EQ(dh, 0);
        dw = dh = 0;
        CalcFrameResize(4, PointF(0, 0), PointF(2, 10), 100, 50, r, false, &dw, &dh);
        EXPECT_EQ(dh, 10);
        EXPECT_EQ(dw, 0);
        dw = dh = 0;
        CalcFrameResize(1, PointF(0, 0), PointF(0, -10), 100, 50, r, true, &dw, &dh);
        EXPECT_EQ(dh, 10);
        EXPECT_EQ(dw, 0);
    }
    // Handle 8 is not a resize handle, so both outputs must keep the values the caller put in.
    float dw = 7, dh = 9;
    CalcFrameResize(8, PointF(0, 0), PointF(5, 5), 100, 50, 0.5f, false, &dw, &dh);
    EXPECT_EQ(dw, 7);
    EXPECT_EQ(dh, 9);
}
