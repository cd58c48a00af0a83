/*
 * Checks the affine matrix and the vector path by applying a few operations to small shapes and
 * comparing the result with coordinates worked out by hand. The matrix tests push points through
 * and look at where they land, which pins down multiplication order, rotation direction and the
 * row-vector layout. The path tests read back the parallel point and type arrays, where the low
 * bits give the kind of point and 0x80 closes a figure. Later tests build on that layout to check
 * flattening, bounds, hit tests, transforms and reversal. Each test makes its own objects, so the
 * tests can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "platform/gfx/graphics_path.h"
#include "platform/gfx/matrix.h"

using namespace vistrel::Gdiplus;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Compares the axes separately with an absolute tolerance, so a failure names the axis that is
// off. Both checks are non-fatal, and the calling test goes on after a miss.
void ExpectNear(const PointF& p, double x, double y, double tol = 1e-3)
{
    EXPECT_NEAR(p.X, x, tol) << "x";
    EXPECT_NEAR(p.Y, y, tol) << "y";
}

} // namespace

TEST(Matrix, PrependActsFirstAppendActsLast)
{
    // Translate then (prepended) scale: the scale acts first.
    Matrix m;
    m.Translate(10, 0);
    // With no order given the scale is prepended: (1, 1) becomes (2, 2), then moves to (12, 2).
    m.Scale(2, 2);
    PointF p(1, 1);
    m.TransformPoints(&p);
    ExpectNear(p, 12, 2);

    Matrix a;
    a.Translate(10, 0);
    // Appended, the scale also multiplies the translation: (1, 1) moves to (11, 1), then doubles
    // to (22, 2).
    a.Scale(2, 2, MatrixOrderAppend);
    PointF q(1, 1);
    a.TransformPoints(&q);
    ExpectNear(q, 22, 2);
}

TEST(Matrix, RotationIsClockwiseWithYDownAndRotateAtKeepsTheCentre)
{
    Matrix r;
    r.Rotate(90);
    PointF p(1, 0);
    r.TransformPoints(&p);
    ExpectNear(p, 0, 1);

    Matrix at;
    // The centre must map to itself. The second point is (1, 0) away from it, which turns to (0,
    // 1) and lands at (5, 6).
    at.RotateAt(90, PointF(5, 5));
    PointF pts[] = {{5, 5}, {6, 5}};
    at.TransformPoints(pts, 2);
    ExpectNear(pts[0], 5, 5);
    ExpectNear(pts[1], 5, 6);
}

TEST(Matrix, ElementsShearAndInvert)
{
    // The elements are two rows of the linear part followed by the translation, so x' = 1·x + 3·y
    // + 5 and y' = 2·x + 4·y + 6, giving (9, 12) for (1, 1).
    Matrix m(1, 2, 3, 4, 5, 6);
    PointF p(1, 1);
    m.TransformPoints(&p);
    ExpectNear(p, 1 + 3 + 5, 2 + 4 + 6); // row-vector convention

    Matrix s;
    // A horizontal shear adds half of y to x, so (0, 2) moves to (1, 2).
    s.Shear(0.5f, 0);
    PointF q(0, 2);
    s.TransformPoints(&q);
    ExpectNear(q, 1, 2);

    // The point p still holds (9, 12) from the forward transform, so applying the inverse has to
    // bring it back to its starting value. The determinant is 1·4 − 2·3 = −2.
    Matrix inv(m);
    ASSERT_EQ(inv.Invert(), Ok);
    inv.TransformPoints(&p);
    ExpectNear(p, 1, 1);

    // The rows are multiples of each other, so the determinant is 1·4 − 2·2 = 0 and no inverse
    // exists.
    Matrix singular(1, 2, 2, 4, 0, 0);
    EXPECT_EQ(singular.Invert(), InvalidParameter);
    EXPECT_EQ(m.Translate(std::numeric_limits<float>::quiet_NaN(), 0), InvalidParameter);
}

TEST(GraphicsPath, RectangleAndLinesGiveGdiplusTypeBytes)
{
    GraphicsPath p;
    // The rectangle gives four points, the last flagged closed (0x80 | line = 0x81). The next line
    // must therefore open a new figure with two points, and the one after adds only its end point:
    // 4 + 2 + 1 = 7.
    p.AddRectangle(RectF(1, 2, 10, 20));
    p.AddLine(0, 0, 5, 5);
    p.AddLine(5, 5, 9, 0); // continues the open figure without repeating its start
    ASSERT_EQ(p.GetPointCount(), 7);
    const uint8_t expected[] = {0, 1, 1, 0x81, 0, 1, 1};
    EXPECT_EQ(std::vector<uint8_t>(expected, expected + 7), p.Types());
    // Index 2 is the corner opposite the origin: (1 + 10, 2 + 20).
    ExpectNear(p.Points()[2], 11, 22);

    PathData data;
    ASSERT_EQ(p.GetPathData(&data), Ok);
    ASSERT_EQ(data.Count, 7);
    EXPECT_EQ(data.Types[3], 0x81);

    // Rebuilding from the exported arrays must reproduce points and types exactly, hence equality
    // without a tolerance.
    GraphicsPath copy(data.Points, data.Types, data.Count);
    EXPECT_EQ(copy.Types(), p.Types());
    EXPECT_EQ(copy.Points(), p.Points());
}

TEST(GraphicsPath, NonFiniteCoordinatesAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One path receives all the refused calls, so the zero count at the end also shows that none
    // of them left part of a shape behind.
    GraphicsPath p;
    EXPECT_EQ(p.AddLine(0.f, 0.f, nan, 1.f), InvalidParameter);
    EXPECT_EQ(p.AddEllipse(RectF(0, 0, inf, 1)), InvalidParameter);
    EXPECT_EQ(p.AddArc(0.f, 0.f, 10.f, 10.f, nan, 90.f), InvalidParameter);
    PointF pts[] = {{0, 0}, {1, nan}, {2, 2}};
    EXPECT_EQ(p.AddCurve(pts, 3), InvalidParameter);
    EXPECT_EQ(p.AddPolygon(pts, 3), InvalidParameter);
    EXPECT_EQ(p.GetPointCount(), 0);
    uint8_t types[] = {0, 1, 1};
    // A constructor has no return value, so the refusal shows only in the empty path and the
    // stored status.
    GraphicsPath fromData(pts, types, 3);
    EXPECT_EQ(fromData.GetPointCount(), 0);
    EXPECT_EQ(fromData.GetLastStatus(), InvalidParameter);
}

TEST(GraphicsPath, ArcAnglesAreGeometricOnAnEllipse)
{
    // Ellipse 200 x 100 centred at (100, 50): the arc ends lie on the rays at the given angles.
    struct Case {
        // The cases cover negative sweeps, arcs passing several quadrants and a full turn that
        // ends at 405 degrees.
        float start, sweep;
    } cases[] = {{0, 45}, {30, 60}, {-20, -100}, {200, 120}, {45, 360}};
    for (auto c : cases) {
        GraphicsPath p;
        ASSERT_EQ(p.AddArc(0.f, 0.f, 200.f, 100.f, c.start, c.sweep), Ok);
        const auto& pts = p.Points();
        for (auto [angle, pt] : {std::pair{c.start, pts.front()}, std::pair{c.start + c.sweep, pts.back()}}) {
            double dir = std::atan2(pt.Y - 50.0, pt.X - 100.0);
            double want = angle * kPi / 180;
            // Folding into −π..π makes equal directions compare equal: atan2 reports 200 degrees
            // as −160, and the difference of −360 becomes 0.
            double diff = std::remainder(dir - want, 2 * kPi);
            EXPECT_NEAR(diff, 0, 1e-4) << c.start << "+" << c.sweep;
            double onEllipse = std::pow((pt.X - 100) / 100, 2) + std::pow((pt.Y - 50) / 50, 2);
            EXPECT_NEAR(onEllipse, 1, 1e-4);
        }
        EXPECT_EQ(p.Types().front(), PathPointTypeStart);
        // One start point plus three points for each Bezier segment.
        EXPECT_EQ((p.GetPointCount() - 1) % 3, 0);
    }
    // 45 degrees on this ellipse is not the parametric 45 degrees: the point is (100 + a cos t, ...).
    GraphicsPath q;
    q.AddArc(0.f, 0.f, 200.f, 100.f, 0.f, 45.f);
    // At a geometric 45 degrees the offsets from the centre (100, 50) are equal. A parametric 45
    // would give about (70.7, 35.4) instead.
    PointF end = q.Points().back();
    EXPECT_NEAR(end.Y - 50, end.X - 100, 1e-3);
}

TEST(GraphicsPath, ArcSweepsRunClockwiseAndClampAtFullTurn)
{
    GraphicsPath p;
    p.AddArc(0.f, 0.f, 100.f, 100.f, 0.f, 90.f);
    // Clockwise from the x-axis with y down: the midpoint of a 0..90 arc is below and right.
    PointF mid = p.Points()[2];
    EXPECT_GT(mid.Y, 50);
    GraphicsPath full;
    // A sweep of 720 is cut to one turn, so the ends meet and there are four segments: 1 + 4 × 3 =
    // 13 points.
    full.AddArc(0.f, 0.f, 100.f, 100.f, 10.f, 720.f);
    ExpectNear(full.Points().front(), full.Points().back().X, full.Points().back().Y, 1e-3);
    EXPECT_EQ(full.GetPointCount(), 13);
}

TEST(GraphicsPath, CardinalSplineLayoutUsesTensionOverThree)
{
    PointF pts[] = {{0, 0}, {10, 10}, {20, 0}, {30, 10}};
    GraphicsPath open;
    ASSERT_EQ(open.AddCurve(pts, 4, 0.5f), Ok);
    ASSERT_EQ(open.GetPointCount(), 1 + 3 * 3);
    const uint8_t openTypes[] = {0, 3, 3, 3, 3, 3, 3, 3, 3, 3};
    EXPECT_EQ(std::vector<uint8_t>(openTypes, openTypes + 10), open.Types());
    const auto& o = open.Points();
    // Each control point sits k times the difference of the neighbouring points away from its own
    // point; k is about 0.1667 here.
    double k = 0.5 / 3;
    // First segment: the missing left neighbour is the end point itself.
    ExpectNear(o[1], 0 + k * (10 - 0), 0 + k * (10 - 0));
    // The neighbours of (10, 10) are (0, 0) and (20, 0), so the control point is (10 − 20k, 10),
    // about (6.667, 10).
    ExpectNear(o[2], 10 - k * (20 - 0), 10 - k * (0 - 0));
    ExpectNear(o[3], 10, 10);
    ExpectNear(o[9], 30, 10);

    GraphicsPath closed;
    ASSERT_EQ(closed.AddClosedCurve(pts, 4, 0.5f), Ok);
    // Closing adds a fourth segment back to the first point.
    ASSERT_EQ(closed.GetPointCount(), 1 + 3 * 4);
    EXPECT_EQ(closed.Types().back(), 0x83);
    const auto& c = closed.Points();
    // In a closed curve the first point's left neighbour wraps round to the last one, (30, 10), so
    // the control point is about (−3.333, 0).
    ExpectNear(c[1], 0 + k * (10 - 30), 0 + k * (10 - 10));
    ExpectNear(c.back(), 0, 0);

    GraphicsPath straight;
    // With zero tension the control points fall on the segment ends, which leaves straight lines.
    straight.AddCurve(pts, 4, 0.f);
    ExpectNear(straight.Points()[1], 0, 0);
    ExpectNear(straight.Points()[2], 10, 10);
}

TEST(GraphicsPath, EllipsePieAndPolygonFigures)
{
    GraphicsPath p;
    p.AddEllipse(0, 0, 20, 10);
    ASSERT_EQ(p.GetPointCount(), 13);
    EXPECT_EQ(p.Types().back(), 0x83);
    ExpectNear(p.Points()[0], 20, 5);

    GraphicsPath pie;
    // The outline runs from the centre (10, 10) along a line to the arc's start, then along the
    // arc to (10, 20). The close flag supplies the edge back to the centre.
    pie.AddPie(0.f, 0.f, 20.f, 20.f, 0.f, 90.f);
    ExpectNear(pie.Points()[0], 10, 10);
    EXPECT_EQ(pie.Types()[1], PathPointTypeLine);
    ExpectNear(pie.Points()[1], 20, 10);
    ExpectNear(pie.Points().back(), 10, 20);
    EXPECT_TRUE(pie.Types().back() & PathPointTypeCloseSubpath);

    PointF tri[] = {{0, 0}, {10, 0}, {0, 10}};
    GraphicsPath poly;
    poly.AddPolygon(tri, 3);
    const uint8_t polyTypes[] = {0, 1, 0x81};
    EXPECT_EQ(std::vector<uint8_t>(polyTypes, polyTypes + 3), poly.Types());
}

TEST(GraphicsPath, AddPathConnectsOnlyWhenAsked)
{
    GraphicsPath a, b;
    a.AddLine(0, 0, 10, 0);
    b.AddLine(20, 0, 30, 0);
    // Both copies are taken before anything is added, so index 2 is the first point of b in each;
    // its type alone tells joined from separate.
    GraphicsPath joined(a), separate(a);
    joined.AddPath(&b, true);
    separate.AddPath(&b, false);
    EXPECT_EQ(joined.Types()[2], PathPointTypeLine);
    EXPECT_EQ(separate.Types()[2], PathPointTypeStart);
}

TEST(GraphicsPath, FlattenBoundsAndHitTests)
{
    GraphicsPath circle;
    circle.AddEllipse(0, 0, 100, 100);
    RectF b;
    circle.GetBounds(&b);
    EXPECT_NEAR(b.X, 0, 1e-4);
    EXPECT_NEAR(b.Width, 100, 1e-4);

    GraphicsPath flat(circle);
    flat.Flatten();
    EXPECT_GT(flat.GetPointCount(), 13);
    // The mask removes the close flag and other high bits, which would otherwise hide a remaining
    // curve type.
    for (uint8_t t : flat.Types())
        EXPECT_NE(t & PathPointTypePathTypeMask, PathPointTypeBezier);
    for (const auto& p : flat.Points())
        EXPECT_NEAR(std::hypot(p.X - 50, p.Y - 50), 50, 0.3);

    EXPECT_TRUE(circle.IsVisible(50, 50));
    // The point (2, 2) is inside the bounding box but about 67.9 from the centre, beyond the
    // radius of 50.
    EXPECT_FALSE(circle.IsVisible(2, 2));

    // Alternate fill leaves the overlap of two figures empty; winding fills it.
    GraphicsPath two;
    two.AddRectangle(RectF(0, 0, 10, 10));
    two.AddRectangle(RectF(5, 0, 10, 10));
    // The point (7, 5) lies in both rectangles: two crossings are even, so alternate fill excludes
    // it, while the winding number is not zero.
    EXPECT_FALSE(two.IsVisible(7, 5));
    two.SetFillMode(FillModeWinding);
    EXPECT_TRUE(two.IsVisible(7, 5));

    // An open figure fills as if closed.
    GraphicsPath open;
    open.AddLine(0, 0, 10, 0);
    open.AddLine(10, 0, 10, 10);
    // The implied closing edge is the diagonal y = x, and (8, 2) lies on the triangle's side of
    // it.
    EXPECT_TRUE(open.IsVisible(8, 2));
}

// GetFlatBounds gives, bit for bit, the bounds of a flattened copy, for curves of every kind the
// shapes make and for runs of curve points that Flatten leaves as they are.
TEST(GraphicsPath, FlatBoundsAreTheBoundsOfTheFlattenedCopy)
{
    std::vector<std::pair<const char*, GraphicsPath>> paths;
    // The returned reference points into the vector and can dangle once another entry is added, so
    // finish building one path before calling this again.
    auto add = [&](const char* name) -> GraphicsPath& { return paths.emplace_back(name, GraphicsPath()).second; };
    add("empty");
    add("rectangle").AddRectangle(RectF(3.5f, -2, 56, 29));
    add("ellipse").AddEllipse(RectF(416.5f - 20.5f, 230 - 14, 41, 28));
    add("tiny ellipse").AddEllipse(RectF(0.1f, 0.2f, 0.001f, 0.002f));
    add("huge ellipse").AddEllipse(RectF(-1e7f, -3e6f, 2e7f, 6e6f));
    add("flat ellipse").AddEllipse(RectF(10, 10, 300, 0));
    add("arc").AddArc(RectF(5, 5, 90, 60), 30, 250);
    add("pie").AddPie(RectF(-40, 10, 80, 80), -45, 300);
    GraphicsPath& turned = add("turned ellipse");
    turned.AddEllipse(100, 50, 80, 30);
    Matrix m;
    m.RotateAt(33, PointF(140, 65));
    turned.Transform(&m);
    GraphicsPath& two = add("two figures");
    two.AddEllipse(0, 0, 10, 10);
    two.AddBezier(PointF(50, 50), PointF(-20, 80), PointF(120, 90), PointF(60, 10));
    add("degenerate curve").AddBezier(PointF(7, 7), PointF(7, 7), PointF(7, 7), PointF(7, 7));
    add("curve back to its start").AddBezier(PointF(0, 0), PointF(40, 90), PointF(-40, 90), PointF(0, 0));
    // Curve points that open a path or run out before three are kept as points.
    const PointF loose[] = {{1, 2}, {30, -5}, {60, 40}, {-9, 12}, {4, 4}};
    // No entry has the start type, so the run does not begin like a normal figure.
    const uint8_t looseTypes[] = {PathPointTypeBezier, PathPointTypeBezier, PathPointTypeBezier, PathPointTypeBezier,
                                  PathPointTypeBezier};
    paths.emplace_back("loose curve points", GraphicsPath(loose, looseTypes, 5));
    // Curves of every shape, from a fixed sequence.
    uint32_t seed = 12345;
    // Unsigned arithmetic wraps by definition, and the shift leaves 24 bits, so the value is never
    // negative before the remainder. Results run from −1000.00 to 999.99 in steps of 0.01.
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return float(int(seed >> 8) % 200000) / 100.0f - 1000.0f;
    };
    for (int i = 0; i < 200; ++i)
        add("random curve")
            .AddBezier(PointF(next(), next()), PointF(next(), next()), PointF(next(), next()), PointF(next(), next()));

    for (const auto& [name, path] : paths) {
        // The NaN entry requires both routes to treat an unusable flatness alike.
        for (const float flatness : {0.25f, 1.0f, 1e-4f, 40.0f, std::numeric_limits<float>::quiet_NaN()}) {
            GraphicsPath copy(path);
            copy.Flatten(nullptr, flatness);
            RectF expected, got;
            copy.GetBounds(&expected);
            EXPECT_EQ(path.GetFlatBounds(&got, flatness), Ok);
            // Comparing bytes is stricter than comparing floats: even 0 against −0 would fail.
            EXPECT_EQ(std::memcmp(&expected, &got, sizeof(RectF)), 0)
                << name << " at " << flatness << ": " << expected.X << " " << expected.Y << " " << expected.Width << " "
                << expected.Height << " against " << got.X << " " << got.Y << " " << got.Width << " " << got.Height;
        }
    }
}

TEST(GraphicsPath, TransformAndReverse)
{
    GraphicsPath p;
    p.AddLine(0, 0, 10, 0);
    p.AddLine(10, 0, 10, 5);
    Matrix m;
    m.Translate(1, 2);
    p.Transform(&m);
    // The shared corner is stored once, so index 2 is the end point (10, 5) moved by (1, 2).
    // Reversal must bring it to the front and still begin with a start type.
    ExpectNear(p.Points()[2], 11, 7);
    p.Reverse();
    ExpectNear(p.Points()[0], 11, 7);
    EXPECT_EQ(p.Types()[0], PathPointTypeStart);
    EXPECT_EQ(p.Types()[2], PathPointTypeLine);
}
