// The figures of the kinds at the frames and adjustments where their descriptions give numbers:
// point and type lists for the polygons, the points that carry the numbers for the curved ones.

#include "srect_test_support.h"

using namespace srect_test;

using geometry_test::ExpectAt;

namespace {

// Path point types.
constexpr uint8_t S = 0, Ln = 1, Close = 0x80;

struct Pt {
    float x, y;
    uint8_t type;
};

// The unturned path of s, with points as page coordinates.
void ExpectPath(const CSRect& s, const std::vector<Pt>& want)
{
    const PathCopy got = RawPath(s);
    ASSERT_EQ(got.points.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got.points[i].X, want[i].x, 1e-3) << "point " << i;
        EXPECT_NEAR(got.points[i].Y, want[i].y, 1e-3) << "point " << i;
        EXPECT_EQ(got.types[i], want[i].type) << "point " << i;
    }
}

Gdiplus::RectF Bounds(const CSRect& s)
{
    Gdiplus::RectF b;
    s.Path.Path.GetBounds(&b);
    return b;
}

PointF Pos(const CCtrlPt* p)
{
    return p ? p->GetPos() : PointF(-1, -1);
}

void Drag(CSRect& s, int handle, float x, float y)
{
    s.MoveAdjustHandle(HIT_ADJUST_HANDLE + handle, int(x), int(y));
}

// The frame (L, T, R, B) = (300, 250, 500, 350) unless a test places another.
constexpr float L = 300, T = 250, R = 500, B = 350, CX = 400, CY = 300;

} // namespace

TEST(KindsOneToTwentyTwo, ProcessBoxInsetsAndTheirClamp)
{
    // Narrowed to 80 wide, a = 25 exceeds W/4: the verticals stand trunc(W/4) = 20 inside.
    std::unique_ptr<CSRect> s = Place(1);
    s->Scale(0.4f, 1.0f, 0, 0);
    EXPECT_EQ(s->AdjustValue, 25);
    ExpectPath(*s, {{360, T, S},
                    {440, T, Ln},
                    {440, B, Ln},
                    {360, B, Ln | Close},
                    {420, T, S},
                    {420, B, Ln | Close},
                    {380, T, S},
                    {380, B, Ln}});
    ExpectAt(Pos(s->AdjustHandle(0)), {380, B});
    // The next drag clamps a itself.
    Drag(*s, 0, 381, B);
    EXPECT_EQ(s->AdjustValue, 20);
    // Dragged left of L: a is 0 and both verticals lie on the sides.
    Drag(*s, 0, 100, B);
    EXPECT_EQ(s->AdjustValue, 0);
    ExpectAt(Pos(s->AdjustHandle(0)), {360, B});
    EXPECT_NEAR(s->Path.Path.Points()[4].X, 440, 1e-3);
    EXPECT_NEAR(s->Path.Path.Points()[6].X, 360, 1e-3);
}

TEST(KindsOneToTwentyTwo, ParallelogramDraggedToTheCentreSpringsBack)
{
    std::unique_ptr<CSRect> s = Place(5);
    Drag(*s, 0, CX, B);
    // a = trunc(W/2), the outline uses d = trunc(W/4) and the handle sits at R - 50.
    EXPECT_EQ(s->AdjustValue, 100);
    ExpectPath(*s, {{R + 50, T, S}, {R - 50, B, Ln}, {L - 50, B, Ln}, {L + 50, T, Ln | Close}});
    ExpectAt(Pos(s->AdjustHandle(0)), {R - 50, B});
}

TEST(KindsOneToTwentyTwo, ManualInputSlopeFollowsTheHeightOnlyWhenShorter)
{
    struct Case {
        float sy;
        float top, bottom, slopeEnd;
    };
    // a = 50: at H = 50 the slope is trunc(H/2) = 25; at H = 300 it keeps 50.
    for (const Case& c : {Case{0.5f, 275, 325, 300}, Case{3.0f, 150, 450, 200}}) {
        std::unique_ptr<CSRect> s = Place(6);
        s->Scale(1.0f, c.sy, 0, 0);
        EXPECT_EQ(s->AdjustValue, 50);
        ExpectPath(*s, {{R, c.top, S}, {R, c.bottom, Ln}, {L, c.bottom, Ln}, {L, c.slopeEnd, Ln | Close}});
    }
}

TEST(KindsOneToTwentyTwo, CrossWithItsHorizontalBarCollapsed)
{
    std::unique_ptr<CSRect> s = Place(18);
    Drag(*s, 1, R, CY + 40);
    // v = 0: twelve vertices, the horizontal bar on y = CY; u = W/8 = 25.
    ExpectPath(*s, {{375, T, S},
                    {425, T, Ln},
                    {425, CY, Ln},
                    {R, CY, Ln},
                    {R, CY, Ln},
                    {425, CY, Ln},
                    {425, B, Ln},
                    {375, B, Ln},
                    {375, CY, Ln},
                    {L, CY, Ln},
                    {L, CY, Ln},
                    {375, CY, Ln | Close}});
    ExpectAt(Pos(s->AdjustHandle(1)), {R, CY});
}

TEST(KindsOneToTwentyTwo, RoundedBoxesAtTheirLimits)
{
    // Kind 19 with the handle at R: a = 0, r = 0, the outline lies on the frame.
    std::unique_ptr<CSRect> s = Place(19);
    Drag(*s, 0, R, T);
    EXPECT_EQ(s->AdjustValue, 0);
    ExpectAt(Pos(s->AdjustHandle(0)), {R, T});
    const Gdiplus::RectF b = Bounds(*s);
    EXPECT_NEAR(b.X, L, 1e-3);
    EXPECT_NEAR(b.Width, 200, 1e-3);
    EXPECT_NEAR(b.Height, 100, 1e-3);
    for (const PointF& p : s->Path.Path.Points())
        EXPECT_TRUE(std::abs(p.X - L) < 1e-3 || std::abs(p.X - R) < 1e-3 || std::abs(p.Y - T) < 1e-3 ||
                    std::abs(p.Y - B) < 1e-3)
            << p.X << ", " << p.Y;
    // Kind 20 at 1000 x 100: r = H/2 = 50, the vertical sides have zero length.
    std::unique_ptr<CSRect> w = Place(20, 0, CX, CY, 1000, 100);
    const std::vector<PointF>& pts = w->Path.Path.Points();
    ASSERT_GE(pts.size(), 2u);
    EXPECT_NEAR(pts[0].X, CX - 500 + 50, 1e-3); // the top edge starts at L + r
    int onRight = 0;
    for (const PointF& p : pts)
        if (std::abs(p.X - (CX + 500)) < 1e-3 && std::abs(p.Y - CY) < 1e-3)
            ++onRight;
    EXPECT_GE(onRight, 2); // the right side's line starts and ends at the same point
}

TEST(KindsOneToTwentyTwo, TrapezoidsWithDegenerateTops)
{
    // Kind 21 dragged to L: a triangle with a doubled vertex; the second point sits on (L, T).
    std::unique_ptr<CSRect> s = Place(21);
    Drag(*s, 0, 0, T);
    ExpectPath(*s, {{L, T, S}, {L, T, Ln}, {R, B, Ln}, {L, B, Ln | Close}});
    ExpectAt(Pos(s->ConnectPoint(1)), {L, T});
    EXPECT_NEAR(s->ConnectPoint(1)->XScale, -0.5f, 1e-6);
    // Kind 22 at CX: a top edge of zero length and the first two points together at (CX, T).
    std::unique_ptr<CSRect> k = Place(22);
    Drag(*k, 0, CX, T);
    ExpectPath(*k, {{CX, T, S}, {CX, T, Ln}, {R, B, Ln}, {L, B, Ln | Close}});
    ExpectAt(Pos(k->ConnectPoint(0)), {CX, T});
    ExpectAt(Pos(k->ConnectPoint(1)), {CX, T});
}

TEST(KindsTwentyThreeToFortyFive, SectorSweepsFollowTheHandle)
{
    struct Case {
        PointF pointer;
        PointF arcEnd; // the last point of the pie's arc; the sector's centre is (L, B)
    };
    // -90 at creation (straight above the corner), -180 on the baseline to its left, -300 at
    // (L + 10, B + 20), and 0 at (L + 150, B + 10) where 3.8 degrees truncate to 0.
    const Case cases[] = {
        {{L, CY - 25}, {L, B - 100}},
        {{L - 50, B}, {L - 200, B}},
        {{L + 10, B + 20}, {L + 55.47f, B + 96.08f}},
        {{L + 150, B + 10}, {L + 200, B}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CSRect> s = Place(24);
        Drag(*s, 0, c.pointer.X, c.pointer.Y);
        const std::vector<PointF>& pts = s->Path.Path.Points();
        ASSERT_GE(pts.size(), 2u);
        ExpectAt(pts.front(), {L, B});
        ExpectAt(pts.back(), c.arcEnd, 0.5f);
        ExpectAt(Pos(s->ConnectPoint(1)), c.pointer);
        for (const PointF& p : pts)
            EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
    }
    // The handle on the corner itself: the angle is undefined and the sweep is 0.
    std::unique_ptr<CSRect> s = Place(24);
    Drag(*s, 0, L, B);
    for (const PointF& p : s->Path.Path.Points())
        EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
    ExpectAt(s->Path.Path.Points().back(), {R, B}, 0.5f);
}

TEST(KindsTwentyThreeToFortyFive, ConcaveCornersAtTheirClamp)
{
    std::unique_ptr<CSRect> s = Place(30);
    Drag(*s, 0, CX + 1, T);
    EXPECT_EQ(s->AdjustValue, 99);
    // r = H/2 = 50, and the handle sits at (R - 50, T), not where it was dropped.
    ExpectAt(Pos(s->AdjustHandle(0)), {R - 50, T});
    ExpectAt(s->Path.Path.Points().front(), {R, T + 50}, 1e-3f);
}

TEST(KindsTwentyThreeToFortyFive, FiguresThatReachBeyondTheirFrame)
{
    struct Case {
        int kind;
        float top, right, bottom; // of the path's bounds
    };
    // Kind 25 reaches r = 10 above T, kind 42 k = 20 beyond R, kind 44 k = 15 below B.
    for (const Case& c : {Case{25, T - 10, R, B}, Case{42, T, R + 20, B}, Case{44, T, R, B + 15}}) {
        std::unique_ptr<CSRect> s = Place(c.kind);
        const Gdiplus::RectF b = Bounds(*s);
        EXPECT_NEAR(b.Y, c.top, 0.01) << c.kind;
        EXPECT_NEAR(b.X + b.Width, c.right, 0.01) << c.kind;
        EXPECT_NEAR(b.Y + b.Height, c.bottom, 0.01) << c.kind;
    }
}

TEST(KindsTwentyThreeToFortyFive, TrapezoidSidePointsSitOnTheSlants)
{
    std::unique_ptr<CSRect> s = Place(38);
    // k = a = trunc(H/3) = 33: the second point on the left slant, the third on the right one.
    ExpectAt(Pos(s->ConnectPoint(1)), {L + 16.5f, CY});
    ExpectAt(Pos(s->ConnectPoint(2)), {R - 16.5f, CY});
    ExpectPath(*s, {{R, T, S}, {R - 33, B, Ln}, {L + 33, B, Ln}, {L, T, Ln | Close}});
}

TEST(KindsFortySixToSixtyEight, EndRadiiAndValuesFromTheFrame)
{
    struct Case {
        int kind;
        float w, h;
        int a; // stored before the rebuild; -1 keeps the one set at creation
        int wantA;
        PointF first; // the outline's first point, as an offset from the centre
    };
    const Case cases[] = {
        {48, 300, 100, 70, 70, {-150 + 60, 50}}, // 5a >= W: r = trunc(W/5) = 60
        {48, 200, 100, 20, 20, {-100 + 20, 50}}, // r = a
        {49, 300, 120, -1, 60, {150 - 60, -60}}, // a = trunc(H/2) = 60, r = 60
        {49, 90, 300, 7, 150, {45 - 45, -150}},  // a = 150 again, r = trunc(W/2) = 45
        {51, 120, 300, -1, 62, {60 - 30, -150}}, // 4a > W: r = W/4 = 30
        {51, 200, 100, -1, 20, {100 - 20, -50}}, // r = a = 20
    };
    for (const Case& c : cases) {
        std::unique_ptr<CSRect> s = Place(c.kind, 0, CX, CY, c.w, c.h);
        if (c.a >= 0) {
            s->AdjustValue = c.a;
            s->BuildPath();
        }
        EXPECT_EQ(s->AdjustValue, c.wantA) << c.kind << " " << c.w;
        ExpectAt(s->Path.Path.Points().front(), {CX + c.first.X, CY + c.first.Y}, 0.01f);
    }
}

TEST(KindsFortySixToSixtyEight, CardCutAndWaveDepth)
{
    // Kind 58 at 120 x 300 with a = 100: the cut runs from (L, T + 110) to (L + 60, T + 50).
    std::unique_ptr<CSRect> card = Place(58, 0, CX, CY, 120, 300);
    card->AdjustValue = 100;
    card->BuildPath();
    const float l = CX - 60, t = CY - 150;
    ExpectPath(*card, {{CX + 60 - 10, t + 50, S},
                       {CX + 50, CY + 150, Ln},
                       {l, CY + 150, Ln},
                       {l, t + 110, Ln},
                       {l + 60, t + 50, Ln | Close},
                       {CX + 60 - 20, t, S},
                       {CX + 60, t, Ln | Close},
                       {CX + 60, t, S},
                       {CX + 60, t + 100, Ln}});
    // Kind 62 at 200 x 100, a = 25: r = 25, y0 = B - 12, and the third point sits there.
    std::unique_ptr<CSRect> wave = Place(62);
    ExpectAt(wave->Path.Path.Points().front(), {L, B - 12});
    ExpectAt(Pos(wave->ConnectPoint(2)), {CX, B - 12});
    EXPECT_NEAR(wave->ConnectPoint(2)->YScale, 0.38f, 1e-6);
    // At 90 x 300, a = 11 and y0 = B - 5.
    std::unique_ptr<CSRect> tall = Place(62, 0, CX, CY, 90, 300);
    EXPECT_EQ(tall->AdjustValue, 11);
    ExpectAt(tall->Path.Path.Points().front(), {CX - 45, CY + 150 - 5});
}

TEST(KindsFortySixToSixtyEight, ValueDragsAndTheirClamps)
{
    // Kind 63 dragged 50 to the right: a = 70 > H/2, so 50; r = trunc(W/5) = 40.
    std::unique_ptr<CSRect> bar = Place(63);
    Drag(*bar, 0, L + 20 + 50, B);
    EXPECT_EQ(bar->AdjustValue, 50);
    ExpectAt(Pos(bar->AdjustHandle(0)), {L + 40, B});
    // Kind 65 dragged left of L: a = 0, the strip on the left side, the first point halfway.
    std::unique_ptr<CSRect> strip = Place(65);
    Drag(*strip, 0, L - 60, B);
    EXPECT_EQ(strip->AdjustValue, 0);
    ExpectAt(Pos(strip->AdjustHandle(0)), {L, B});
    ExpectAt(Pos(strip->ConnectPoint(0)), {L - 30, CY});
    // ... and beyond R: a stops at trunc(W) and the strip fills the frame.
    Drag(*strip, 0, R + 500, B);
    EXPECT_EQ(strip->AdjustValue, 200);
    // Kind 67 dragged beyond L + W/4: a stops at 50.
    std::unique_ptr<CSRect> notched = Place(67);
    Drag(*notched, 0, R, B);
    EXPECT_EQ(notched->AdjustValue, 50);
    ExpectAt(Pos(notched->AdjustHandle(0)), {L + 50, B});
    // Kind 47 dragged onto the centre: the inner rectangle is a point.
    std::unique_ptr<CSRect> inner = Place(47);
    Drag(*inner, 0, CX, CY);
    for (size_t i = 4; i < 8; ++i)
        ExpectAt(inner->Path.Path.Points()[i], {CX, CY});
    // Kind 54 at the apex height: the line has zero length at (CX, B).
    std::unique_ptr<CSRect> tri = Place(54);
    Drag(*tri, 0, L, B + 40);
    ExpectAt(tri->Path.Path.Points()[3], {CX, B});
    ExpectAt(tri->Path.Path.Points()[4], {CX, B});
}

TEST(KindsFortySixToSixtyEight, TriangleOfNoHeightStaysFinite)
{
    std::unique_ptr<CSRect> s = Place(54, 0, CX, CY, 200, 0);
    for (const PointF& p : s->Path.Path.Points())
        EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
    ExpectAt(s->Path.Path.Points()[3], {CX, CY});
}

TEST(KindsSixtyNineToNinety, NotchAndDepthsFollowTheFrame)
{
    // Kind 69: the notch and its point at (R - 15, CY); at H = 300, (R - 45, CY).
    std::unique_ptr<CSRect> n = Place(69);
    ExpectPath(*n, {{L, T, S}, {R, T, Ln}, {R - 15, CY, Ln}, {R, B, Ln}, {L, B, Ln | Close}});
    ExpectAt(Pos(n->ConnectPoint(1)), {R - 15, CY});
    n->Scale(1.0f, 3.0f, 0, 0);
    ExpectAt(Pos(n->ConnectPoint(1)), {R - 45, CY});
    // Kind 77 with a = 10: d = 10 at H = 100 and 300, 5 at H = 50 while a stays 10.
    struct Depth {
        float h;
        float top; // the top ellipse reaches d above T
    };
    for (const Depth& c : {Depth{100, CY - 50 - 10}, Depth{300, CY - 150 - 10}, Depth{50, CY - 25 - 5}}) {
        std::unique_ptr<CSRect> s = Place(77);
        s->Scale(1.0f, c.h / 100, 0, 0);
        EXPECT_EQ(s->AdjustValue, 10);
        EXPECT_NEAR(Bounds(*s).Y, c.top, 0.01) << c.h;
    }
    // Kind 78: d = 25 at 200 x 100; at 900 x 100, d = 100 and the right edge has zero length.
    std::unique_ptr<CSRect> t = Place(78);
    ExpectAt(t->Path.Path.Points().front(), {L + 12.5f, T});
    std::unique_ptr<CSRect> wide = Place(78, 0, CX, CY, 900, 100);
    ExpectAt(wide->Path.Path.Points().front(), {CX - 450 + 50, T});
}

TEST(KindsSixtyNineToNinety, BraceDepths)
{
    // Kind 80 at 10 x 300: r = 5, the brace spans the whole width; kind 81 at 40 x 300: r = 10.
    std::unique_ptr<CSRect> brace = Place(80, 0, CX, CY, 10, 300);
    ExpectAt(brace->Path.Path.Points().front(), {CX - 5 + 5, CY - 150 + 5});
    const Gdiplus::RectF b = Bounds(*brace);
    EXPECT_NEAR(b.X, CX - 5, 0.01);
    EXPECT_NEAR(b.X + b.Width, CX + 5, 0.01);
    std::unique_ptr<CSRect> pair = Place(81, 0, CX, CY, 40, 300);
    ExpectAt(pair->Path.Path.Points().front(), {CX - 20 + 10, CY - 150 + 10});
    // Kind 83: two brackets of depth r = W/4 = 10 at 40 x 300.
    std::unique_ptr<CSRect> brackets = Place(83, 0, CX, CY, 40, 300);
    ExpectPath(*brackets, {{CX - 10, CY - 150, S},
                           {CX - 20, CY - 150, Ln},
                           {CX - 20, CY - 150, S},
                           {CX - 20, CY + 150, Ln},
                           {CX - 20, CY + 150, S},
                           {CX - 10, CY + 150, Ln},
                           {CX + 10, CY - 150, S},
                           {CX + 20, CY - 150, Ln},
                           {CX + 20, CY - 150, S},
                           {CX + 20, CY + 150, Ln},
                           {CX + 20, CY + 150, S},
                           {CX + 10, CY + 150, Ln}});
}

TEST(KindsSixtyNineToNinety, HandleRectangles)
{
    // Kind 86: the line stays between the top edge and the middle; x motion has no effect.
    struct Case {
        PointF pointer;
        float y;
    };
    for (const Case& c : {Case{{L - 100, T - 100}, T}, Case{{R + 100, B + 100}, CY}, Case{{CX, T + 20}, T + 20}}) {
        std::unique_ptr<CSRect> s = Place(86);
        Drag(*s, 0, c.pointer.X, c.pointer.Y);
        ExpectAt(Pos(s->AdjustHandle(0)), {L, c.y});
        ExpectAt(s->Path.Path.Points()[4], {L, c.y});
        ExpectAt(s->Path.Path.Points()[5], {R, c.y});
    }
    // Kind 88: to the top-left corner the hole is the frame; to the centre a point.
    std::unique_ptr<CSRect> hole = Place(88);
    Drag(*hole, 0, L - 50, T - 50);
    ExpectPath(
        *hole,
        {{L, T, S}, {R, T, Ln}, {R, B, Ln}, {L, B, Ln | Close}, {L, T, S}, {R, T, Ln}, {R, B, Ln}, {L, B, Ln | Close}});
    Drag(*hole, 0, CX, CY);
    for (size_t i = 4; i < 8; ++i)
        ExpectAt(hole->Path.Path.Points()[i], {CX, CY});
    EXPECT_EQ(hole->Labels.GetCount(), 0);
    EXPECT_EQ(hole->ConnectCpt.GetCount(), 0);
}

TEST(KindsSixtyNineToNinety, SlantedLinesValue)
{
    // At CX = 399.6 the handle stands at 324.6; a pointer at 395 drags by 70.4, adding 70: 95,
    // clamped to trunc(200/4) = 50.
    std::unique_ptr<CSRect> s = Place(90, 0, 399.6f);
    EXPECT_EQ(s->AdjustValue, 25);
    s->MoveAdjustHandle(HIT_ADJUST_HANDLE, 395, 350);
    EXPECT_EQ(s->AdjustValue, 50);
    // Far left gives 0, the verticals on the sides.
    s->MoveAdjustHandle(HIT_ADJUST_HANDLE, -500, 350);
    EXPECT_EQ(s->AdjustValue, 0);
    // a = 60 stored: the lines use d = 50 while a stays 60.
    std::unique_ptr<CSRect> t = Place(90);
    t->AdjustValue = 60;
    t->BuildPath();
    EXPECT_EQ(t->AdjustValue, 60);
    ExpectPath(*t, {{L, T, S},
                    {R, T, Ln},
                    {R, B, Ln},
                    {L, B, Ln | Close},
                    {R - 50, T, S},
                    {R - 50, B, Ln | Close},
                    {L + 50, T, S},
                    {L, B, Ln | Close},
                    {R, T, S},
                    {R - 50, B, Ln | Close},
                    {L + 50, T, S},
                    {L + 50, B, Ln}});
    ExpectAt(Pos(t->AdjustHandle(0)), {L + 50, B});
}
