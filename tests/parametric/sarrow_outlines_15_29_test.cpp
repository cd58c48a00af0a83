// The figures of the block arrows of kinds 15 to 29, built straight into a path without an arrow.
// Expected points are worked out by hand from each kind's figure: a polygon is one closed figure,
// an arc is stored as quarter Beziers (a circle of radius r has its control points k·r along the
// tangents, k = 0.55228475), a line starting where the figure stands adds only its end point.

#include "parametric/sarrow/sarrow_outlines.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

using Gdiplus::GraphicsPath;
using Gdiplus::PointF;

namespace {

// These are the GDI+ path type bytes: the low bits say how a point is reached, and kClosed is a
// flag added to the last point of a closed figure. The last corner of a polygon therefore carries
// 0x81, a line point with the flag, and the closing edge has no point of its own.
constexpr uint8_t kStart = 0, kLine = 1, kBezier = 3, kClosed = 0x80;

// One expected point with its type byte. The test compares the byte exactly, so a right position
// with a wrong start, curve or closing mark still fails.
struct Node {
    float x, y;
    uint8_t type;
};

// Points and type bytes of figures in path order.
struct Figures {
    // The order counts: node i is compared with point i of the path, so the same shape begun at
    // another corner or run the other way round does not match.
    std::vector<Node> nodes;

    // Stores the corners through Open and then marks the last one as closing, so a triangle gets
    // the types 0, 1, 0x81. The list must not be empty: back() would then flag the last point of
    // the figure before, or be undefined when nothing is stored yet.
    Figures& Polygon(std::initializer_list<PointF> points)
    {
        Open(points);
        nodes.back().type |= kClosed;
        return *this;
    }
    // Begins a new figure: the first point gets the start byte, the others are line ends. A list
    // of one point only sets the start, for Curves or Lines to carry on from, as BracketAt does.
    Figures& Open(std::initializer_list<PointF> points)
    {
        uint8_t type = kStart;
        for (const PointF& p : points) {
            nodes.push_back({p.X, p.Y, type});
            // Set after the push, so that only the first point of the list is a start.
            type = kLine;
        }
        return *this;
    }
    // Carries on the current figure: the first point ends a line from the last stored node, so an
    // Open or another figure has to come before it.
    Figures& Lines(std::initializer_list<PointF> points) { return Add(points, kLine); }
    // Each Bezier takes three points, two controls and its end, and begins at the node stored
    // last. The list length has to be a multiple of three, which is not checked here.
    Figures& Curves(std::initializer_list<PointF> points) { return Add(points, kBezier); }
    // Appends the nodes with their type bytes unchanged, so the first byte of more decides the
    // join: a start byte opens a separate figure, while HopAt, which begins with a Bezier point,
    // extends the current one. Do not pass the object itself, since vector::insert may not take a
    // range from its own vector.
    Figures& Then(const Figures& more)
    {
        nodes.insert(nodes.end(), more.nodes.begin(), more.nodes.end());
        // Like the other builders this returns the object itself for chaining. The functions below
        // return Figures by value, so a chain on a temporary is copied before the temporary goes;
        // keeping a reference to such a chain would dangle.
        return *this;
    }

private:
    Figures& Add(std::initializer_list<PointF> points, uint8_t type)
    {
        for (const PointF& p : points)
            nodes.push_back({p.X, p.Y, type});
        return *this;
    }
};

// Centre and size, from which the edges follow: L and R are cx ∓ w/2, T and B are cy ∓ h/2. For
// kWide that is 400 ∓ 120 and 300 ∓ 30.
struct Frame {
    float cx, cy, w, h;
};
constexpr Frame kWide{400, 300, 240, 60};  // L 280, R 520, T 270, B 330, s 10
constexpr Frame kSquare{400, 300, 60, 60}; // L 370, R 430
// Narrower than it is high, for the case where a head base measured back from R would pass the
// centre.
constexpr Frame kNarrow{400, 300, 48, 60}; // L 376, R 424

// One case: a kind on a frame with its handles, and the whole path expected from it. The bounds
// are written out by hand and not computed from figures, so they check the result a second time.
struct Row {
    std::string name;
    int kind;
    Frame frame;
    // Offsets from the centre in parts of the frame's width and height, in handle order. On kWide
    // (0.25, -0.5) is the point (400 + 60, 300 - 30) = (460, 270). An empty list leaves the
    // handles as a new ArrowFrame has them.
    std::vector<PointF> scales; // the handles as (XScale, YScale)
    Figures figures;
    float left, top, right, bottom; // bounds of every stored point
};

// The marks of the line-style kinds on the wide frame with h0 at (x, 300).

// Kinds 21, 23, 24, 25: the head H long and wide, its base at x.
Figures HeadAt(float x)
{
    // The 60 and the y values are those of a frame with H 60 and cy 300, so the helper fits no
    // other frame. The head is not held inside the frame: HeadAt(490) has its tip at 550, past R
    // 520.
    return Figures().Polygon({{x, 270}, {x + 60, 300}, {x, 330}});
}

// Kind 20: the half circle of radius 30 through (x, 300), opening to the right.
Figures BracketAt(float x)
{
    // Runs from the lower end through (x, 300) to the upper end, two quarter Beziers in seven
    // points. With k·30 = 16.568542 the controls lie at x + 30 - 16.568542 = x + 13.431458 and at
    // y 300 ± 16.568542. The single Open point is needed because a Bezier stores no start.
    return Figures()
        .Open({{x + 30, 330}})
        .Curves(
            {{x + 13.431458f, 330}, {x, 316.56854f}, {x, 300}, {x, 283.43146f}, {x + 13.431458f, 270}, {x + 30, 270}});
}

// Kind 23: the head and a bar across its tip.
Figures BarredHeadAt(float x)
{
    // The bar is an open figure of its own, drawn downwards after the closed head.
    return HeadAt(x).Open({{x + 60, 270}, {x + 60, 330}});
}

// Kind 24: the head, then two half ellipses 10 by 15 across its tip, centred on (x + 60, 315)
// and (x + 60, 285); each is drawn there and back, the second arc starting where the first ends.
Figures WavedHeadAt(float x)
{
    // The control distances are k·10 = 5.5228475 across and k·15 = 8.2842713 along, hence 315 +
    // 8.28427 = 323.28427. The lower half bulges right to x + 70, the upper one left to x + 50.
    // The way back adds no start point because it begins where the way there ended, so each wave
    // has 1 + 12 points and the whole mark 3 + 2·13 = 29.
    return HeadAt(x)
        .Open({{x + 60, 330}})
        .Curves({{x + 65.522847f, 330},
                 {x + 70, 323.28427f},
                 {x + 70, 315},
                 {x + 70, 306.71573f},
                 {x + 65.522847f, 300},
                 {x + 60, 300}})
        .Curves({{x + 65.522847f, 300},
                 {x + 70, 306.71573f},
                 {x + 70, 315},
                 {x + 70, 323.28427f},
                 {x + 65.522847f, 330},
                 {x + 60, 330}})
        .Open({{x + 60, 270}})
        .Curves({{x + 54.477153f, 270},
                 {x + 50, 276.71573f},
                 {x + 50, 285},
                 {x + 50, 293.28427f},
                 {x + 54.477153f, 300},
                 {x + 60, 300}})
        .Curves({{x + 54.477153f, 300},
                 {x + 50, 293.28427f},
                 {x + 50, 285},
                 {x + 50, 276.71573f},
                 {x + 54.477153f, 270},
                 {x + 60, 270}});
}

// Kind 26: a bar at x and the head an eighth of H (7.5) ahead of it.
Figures BarAndHeadAt(float x)
{
    // The head is stored before the bar although it lies to the right of it. The tip is at x + 7.5
    // + 60 = x + 67.5, which is where the right piece of the line takes up again.
    return Figures().Polygon({{x + 7.5f, 270}, {x + 67.5f, 300}, {x + 7.5f, 330}}).Open({{x, 270}, {x, 330}});
}

// Kind 27: the upper half circle of radius 30 over x, from x - 30 to x + 30.
Figures HopAt(float x)
{
    // Has no start point, since it continues a line that has just reached (x - 30, 300). It must
    // therefore follow nodes ending there: the row with its hop at 400 first draws the line to
    // 370. Stored alone, its first byte would be a Bezier without a start.
    return Figures().Curves({{x - 30, 283.43146f},
                             {x - 16.568542f, 270},
                             {x, 270},
                             {x + 16.568542f, 270},
                             {x + 30, 283.43146f},
                             {x + 30, 300}});
}

// The tail band of kinds 28 and 29 with the default h0 at (480, 285) and h1 at (160, 330):
// tan θ = 30/120, so cos θ·sin θ = 4/17, cos²θ = 16/17 and o = 15·(4/17, 16/17).
Figures DefaultTailArrow()
{
    // The 30/120 is the way from (L, cy) = (280, 300) to h1. The offset o is 15·(4/17, 16/17) =
    // (3.52941, 14.11765); h1 + o gives (163.52941, 344.11765) and h1 - o gives (156.47059,
    // 315.88235). The shaft edges lie at 300 ± 15, the distance of h0 from the axis.
    return Figures().Polygon({{520, 300},
                              {480, 330},
                              {480, 315},
                              {280, 315},
                              {163.52941f, 344.11765f},
                              {156.47059f, 315.88235f},
                              {280, 285},
                              {480, 285},
                              {480, 270}});
}

// Kinds 28 and 29 with h0 at (480, 310), below the axis (d0 10), and the given tail points.
Figures TailArrow(PointF plus, PointF minus)
{
    // plus is the tail point on the lower side of the page and minus the one on the upper side.
    // The shaft edges are 310 and 290, lower one first, just as with h0 above the axis: only the
    // distance of h0 from the axis counts, not its side.
    return Figures().Polygon(
        {{520, 300}, {480, 330}, {480, 310}, {280, 310}, plus, minus, {280, 290}, {480, 290}, {480, 270}});
}

std::vector<Row> Rows()
{
    // On kWide these put the handle at x 400, 250, 490 and 550: at the centre, 30 left of L,
    // inside the last H before R (460 to 520), and 30 right of R. They choose which pieces of the
    // line are expected.
    const PointF centre(0, 0), left(-0.625f, 0), between(0.375f, 0), beyond(0.625f, 0);
    // h0 at (400 + 80, 300 - 15) = (480, 285) and h1 at (400 - 240, 300 + 30) = (160, 330), the
    // points DefaultTailArrow is worked out from.
    const std::vector<PointF> tailed = {{1.0f / 3, -0.25f}, {-1, 0.5f}};
    // h0 at (400 + 80, 300 + 10) = (480, 310), the point TailArrow assumes.
    const PointF belowAxis(1.0f / 3, 1.0f / 6);
    // For kinds 21, 23, 24 and 26 the line is cut out under the mark: two pieces with the handle
    // at the centre, only the right piece, from the mark's tip, with it left of L, and only the
    // left piece when the mark reaches past R. Kinds 20 and 25 keep one line and lengthen it to a
    // handle outside the frame, so their left rows start at 250 and their right rows end at 550.
    // The line comes before the mark in each of these rows.
    std::vector<Row> rows = {
        {"15 left-right callout",
         15,
         kWide,
         {{0.25f, -0.5f}, {7.0f / 20, -1.0f / 9}, {7.0f / 20, -5.0f / 18}},
         Figures().Polygon({{520, 300},
                            {484, 316.66667f},
                            {484, 306.66667f},
                            {460, 306.66667f},
                            {460, 330},
                            {340, 330},
                            {340, 306.66667f},
                            {316, 306.66667f},
                            {316, 316.66667f},
                            {280, 300},
                            {316, 283.33333f},
                            {316, 293.33333f},
                            {340, 293.33333f},
                            {340, 270},
                            {460, 270},
                            {460, 293.33333f},
                            {484, 293.33333f},
                            {484, 283.33333f}}),
         280,
         270,
         520,
         330},
        {"16 bent arrow along y0 315",
         16,
         kWide,
         {{-1.0f / 6, -0.5f}, {1.0f / 6, 0.125f}, {1.0f / 6, 0}},
         Figures().Polygon({{520, 315},
                            {440, 330},
                            {440, 322.5f},
                            {280, 322.5f},
                            {280, 270},
                            {360, 270},
                            {360, 307.5f},
                            {440, 307.5f},
                            {440, 300}}),
         280,
         270,
         520,
         330},
        // X0 348.57143, Y0 312.85714, n 8.5714286, b 17.142857, yb = 270 + 68.571429.
        {"17 right-angle arrow, the upper head's base below the wide frame",
         17,
         kWide,
         {{3.0f / 14, 1.0f / 14}, {3.0f / 14, -1.0f / 14}},
         Figures().Polygon({{520, 312.85714f},
                            {451.42857f, 330},
                            {451.42857f, 321.42857f},
                            {340, 321.42857f},
                            {340, 338.57143f},
                            {331.42857f, 338.57143f},
                            {348.57143f, 270},
                            {365.71429f, 338.57143f},
                            {357.14286f, 338.57143f},
                            {357.14286f, 304.28571f},
                            {451.42857f, 304.28571f},
                            {451.42857f, 295.71429f}}),
         331.42857f,
         270,
         520,
         338.57143f},
        // X0 387.14286, yb = 270 + 17.142857.
        {"17 right-angle arrow on a square frame",
         17,
         kSquare,
         {{3.0f / 14, 1.0f / 14}, {3.0f / 14, -1.0f / 14}},
         Figures().Polygon({{430, 312.85714f},
                            {412.85714f, 330},
                            {412.85714f, 321.42857f},
                            {378.57143f, 321.42857f},
                            {378.57143f, 287.14286f},
                            {370, 287.14286f},
                            {387.14286f, 270},
                            {404.28571f, 287.14286f},
                            {395.71429f, 287.14286f},
                            {395.71429f, 304.28571f},
                            {412.85714f, 304.28571f},
                            {412.85714f, 295.71429f}}),
         370,
         270,
         430,
         330},
        // Y0 312.85714, n 8.5714286, b 17.142857, yb = 270 + 17.142857, mx(h0.x) 297.14286.
        {"18 three-headed arrow",
         18,
         kWide,
         {{3.0f / 7, 1.0f / 14}, {3.0f / 7, -1.0f / 14}},
         Figures().Polygon({{520, 312.85714f},
                            {502.85714f, 330},
                            {502.85714f, 321.42857f},
                            {297.14286f, 321.42857f},
                            {297.14286f, 330},
                            {280, 312.85714f},
                            {297.14286f, 295.71429f},
                            {297.14286f, 304.28571f},
                            {391.42857f, 304.28571f},
                            {391.42857f, 287.14286f},
                            {382.85714f, 287.14286f},
                            {400, 270},
                            {417.14286f, 287.14286f},
                            {408.57143f, 287.14286f},
                            {408.57143f, 304.28571f},
                            {502.85714f, 304.28571f},
                            {502.85714f, 295.71429f}}),
         280,
         270,
         520,
         330},
        {"19 rounded tail, head base R - 3s",
         19,
         kWide,
         {},
         Figures()
             .Open({{290, 310}})
             .Curves(
                 {{284.47715f, 310}, {280, 305.52285f}, {280, 300}, {280, 294.47715f}, {284.47715f, 290}, {290, 290}})
             .Lines({{490, 290}, {490, 270}, {520, 300}, {490, 330}, {490, 310}, {290, 310}}),
         280,
         270,
         520,
         330},
        // W < H: R - 3s would be 394, left of the centre.
        {"19 rounded tail with W < H, head base at the centre",
         19,
         kNarrow,
         {},
         Figures()
             .Open({{386, 310}})
             .Curves(
                 {{380.47715f, 310}, {376, 305.52285f}, {376, 300}, {376, 294.47715f}, {380.47715f, 290}, {386, 290}})
             .Lines({{400, 290}, {400, 270}, {424, 300}, {400, 330}, {400, 310}, {386, 310}}),
         376,
         270,
         424,
         330},

        {"20 bracket at the centre",
         20,
         kWide,
         {centre},
         Figures().Open({{280, 300}, {520, 300}}).Then(BracketAt(400)),
         280,
         270,
         520,
         330},
        {"20 bracket left of L",
         20,
         kWide,
         {left},
         Figures().Open({{250, 300}, {520, 300}}).Then(BracketAt(250)),
         250,
         270,
         520,
         330},
        {"20 bracket right of R",
         20,
         kWide,
         {beyond},
         Figures().Open({{280, 300}, {550, 300}}).Then(BracketAt(550)),
         280,
         270,
         580,
         330},

        {"21 head at the centre",
         21,
         kWide,
         {centre},
         Figures().Open({{280, 300}, {400, 300}}).Open({{460, 300}, {520, 300}}).Then(HeadAt(400)),
         280,
         270,
         520,
         330},
        {"21 head left of L",
         21,
         kWide,
         {left},
         Figures().Open({{310, 300}, {520, 300}}).Then(HeadAt(250)),
         250,
         270,
         520,
         330},
        {"21 head between R - H and R",
         21,
         kWide,
         {between},
         Figures().Open({{280, 300}, {490, 300}}).Then(HeadAt(490)),
         280,
         270,
         550,
         330},

        {"22 zig-zag",
         22,
         kWide,
         {},
         Figures().Polygon({{520, 300}, {377.5f, 330}, {392.5f, 285}, {280, 300}, {422.5f, 270}, {407.5f, 315}}),
         280,
         270,
         520,
         330},

        {"23 barred head at the centre",
         23,
         kWide,
         {centre},
         Figures().Open({{280, 300}, {400, 300}}).Open({{460, 300}, {520, 300}}).Then(BarredHeadAt(400)),
         280,
         270,
         520,
         330},
        {"23 barred head left of L",
         23,
         kWide,
         {left},
         Figures().Open({{310, 300}, {520, 300}}).Then(BarredHeadAt(250)),
         250,
         270,
         520,
         330},
        {"23 barred head between R - H and R",
         23,
         kWide,
         {between},
         Figures().Open({{280, 300}, {490, 300}}).Then(BarredHeadAt(490)),
         280,
         270,
         550,
         330},

        {"24 waved head at the centre",
         24,
         kWide,
         {centre},
         Figures().Open({{280, 300}, {400, 300}}).Open({{460, 300}, {520, 300}}).Then(WavedHeadAt(400)),
         280,
         270,
         520,
         330},
        {"24 waved head left of L",
         24,
         kWide,
         {left},
         Figures().Open({{310, 300}, {520, 300}}).Then(WavedHeadAt(250)),
         250,
         270,
         520,
         330},
        {"24 waved head between R - H and R",
         24,
         kWide,
         {between},
         Figures().Open({{280, 300}, {490, 300}}).Then(WavedHeadAt(490)),
         280,
         270,
         560,
         330},

        {"25 head over the whole line",
         25,
         kWide,
         {centre},
         Figures().Open({{280, 300}, {520, 300}}).Then(HeadAt(400)),
         280,
         270,
         520,
         330},
        {"25 head left of L",
         25,
         kWide,
         {left},
         Figures().Open({{250, 300}, {520, 300}}).Then(HeadAt(250)),
         250,
         270,
         520,
         330},
        {"25 head right of R",
         25,
         kWide,
         {beyond},
         Figures().Open({{280, 300}, {550, 300}}).Then(HeadAt(550)),
         280,
         270,
         610,
         330},

        // Reach 9H/8 = 67.5, limit R - 67.5 = 452.5.
        {"26 bar and head at the centre",
         26,
         kWide,
         {centre},
         Figures().Open({{280, 300}, {400, 300}}).Open({{467.5f, 300}, {520, 300}}).Then(BarAndHeadAt(400)),
         280,
         270,
         520,
         330},
        {"26 bar and head left of L",
         26,
         kWide,
         {left},
         Figures().Open({{317.5f, 300}, {520, 300}}).Then(BarAndHeadAt(250)),
         250,
         270,
         520,
         330},
        {"26 bar and head between R - 9H/8 and R",
         26,
         kWide,
         {between},
         Figures().Open({{280, 300}, {490, 300}}).Then(BarAndHeadAt(490)),
         280,
         270,
         557.5f,
         330},

        {"27 hop at the centre",
         27,
         kWide,
         {centre},
         Figures().Open({{280, 300}, {370, 300}}).Then(HopAt(400)).Lines({{520, 300}}),
         280,
         270,
         520,
         300},
        // No test on where the handle lies: the line runs back to the hop and on from its end.
        {"27 hop left of L",
         27,
         kWide,
         {left},
         Figures().Open({{280, 300}, {220, 300}}).Then(HopAt(250)).Lines({{520, 300}}),
         220,
         270,
         520,
         300},
        // The hop ends on R; the last line still adds its end point.
        {"27 hop at the tip",
         27,
         kWide,
         {between},
         Figures().Open({{280, 300}, {460, 300}}).Then(HopAt(490)).Lines({{520, 300}}),
         280,
         270,
         520,
         300},

        {"28 tail towards h1", 28, kWide, tailed, DefaultTailArrow(), 156.47059f, 270, 520, 344.11765f},
        {"29 tail towards h1, r = H/4 = d0", 29, kWide, tailed, DefaultTailArrow(), 156.47059f, 270, 520, 344.11765f},
        {"28 h1 on the centre line, r = d0",
         28,
         kWide,
         {belowAxis, {-1, 0}},
         TailArrow({160, 310}, {160, 290}),
         160,
         270,
         520,
         330},
        {"29 h1 on the centre line, r = H/4",
         29,
         kWide,
         {belowAxis, {-1, 0}},
         TailArrow({160, 315}, {160, 285}),
         160,
         270,
         520,
         330},
        // h1 at (280, 345): θ = 90 degrees, both tail points on h1, below the frame.
        {"28 h1.x = L",
         28,
         kWide,
         {tailed[0], {-0.5f, 0.75f}},
         Figures().Polygon({{520, 300},
                            {480, 330},
                            {480, 315},
                            {280, 315},
                            {280, 345},
                            {280, 345},
                            {280, 285},
                            {480, 285},
                            {480, 270}}),
         280,
         270,
         520,
         345},
        {"29 h1.x = L", 29, kWide, {belowAxis, {-0.5f, 0.75f}}, TailArrow({280, 345}, {280, 345}), 280, 270, 520, 345},
        // h1 at (L, cy) is taken as on the centre line: θ = 0, the end edge vertical through h1.
        {"28 h1 at (L, cy)", 28, kWide, {belowAxis, {-0.5f, 0}}, TailArrow({280, 310}, {280, 290}), 280, 270, 520, 330},
        {"29 h1 at (L, cy)", 29, kWide, {belowAxis, {-0.5f, 0}}, TailArrow({280, 315}, {280, 285}), 280, 270, 520, 330},
    };
    return rows;
}

// Turns scales into page points the way Row states them. A frame without width puts all the given
// handles on cx, and one without height puts them on cy, which the degenerate cases rely on.
ArrowFrame FrameWith(const Frame& frame, const std::vector<PointF>& scales)
{
    ArrowFrame f;
    f.cx = frame.cx;
    f.cy = frame.cy;
    f.w = frame.w;
    f.h = frame.h;
    // Writes at most four handles; scales beyond the fourth are ignored, and handles without a
    // scale keep the value ArrowFrame gives them.
    for (size_t i = 0; i < scales.size() && i < 4; ++i)
        f.handle[i] = PointF(frame.cx + scales[i].X * frame.w, frame.cy + scales[i].Y * frame.h);
    return f;
}

// True for an empty path as well, so the tests that call it check separately that there are
// points.
bool AllFinite(const GraphicsPath& path)
{
    for (const PointF& p : path.Points())
        if (!std::isfinite(p.X) || !std::isfinite(p.Y))
            return false;
    return true;
}

} // namespace

// Builds each row's path afresh and compares the count, then each point and type byte, then the
// bounds. An EXPECT mismatch lets the remaining rows run, while a failed ASSERT returns from the
// test and leaves them out.
TEST(ArrowFigures15To29, EveryKindAndBranchGivesItsOutline)
{
    for (const Row& row : Rows()) {
        // The loop shares one set of checks, so the name is what tells which row a failure belongs
        // to.
        SCOPED_TRACE(row.name);
        GraphicsPath path;
        ASSERT_TRUE(AddArrowFigures15To29(row.kind, FrameWith(row.frame, row.scales), &path));
        const std::vector<PointF>& points = path.Points();
        const std::vector<uint8_t>& types = path.Types();
        ASSERT_FALSE(points.empty());
        EXPECT_TRUE(AllFinite(path));
        // Has to hold before the loop, which uses the path's index on the expected nodes and would
        // otherwise read past their end.
        ASSERT_EQ(points.size(), row.figures.nodes.size());
        for (size_t i = 0; i < points.size(); ++i) {
            const Node& want = row.figures.nodes[i];
            // Floats between 256 and 512 are about 0.00003 apart and those up to 1024 about
            // 0.00006, so 1e-4 leaves room for only a few rounding steps. Expected values need
            // their five decimals.
            EXPECT_NEAR(points[i].X, want.x, 1e-4) << "point " << i;
            EXPECT_NEAR(points[i].Y, want.y, 1e-4) << "point " << i;
            EXPECT_EQ(int(types[i]), int(want.type)) << "point " << i;
        }
        Gdiplus::RectF b;
        ASSERT_EQ(path.GetBounds(&b), Gdiplus::Ok);
        // The stored points count here, control points included, not only the curve itself. RectF
        // holds a width and height, so the right and bottom edges are added up first.
        EXPECT_NEAR(b.X, row.left, 1e-4);
        EXPECT_NEAR(b.Y, row.top, 1e-4);
        EXPECT_NEAR(b.X + b.Width, row.right, 1e-4);
        EXPECT_NEAR(b.Y + b.Height, row.bottom, 1e-4);
    }
}

// Takes the kinds directly beside the range, 14 and 30, and the ends of int, where arithmetic on
// the kind could overflow.
TEST(ArrowFigures15To29, OtherKindsAddNothing)
{
    const ArrowFrame f = FrameWith(kWide, {{0.25f, -0.5f}, {0.35f, -0.1f}, {0.35f, -0.3f}, {-0.5f, 0.5f}});
    for (int kind : {INT_MIN, -1, 0, 1, 14, 30, INT_MAX}) {
        GraphicsPath path;
        // The path starts with one line, two points, so the count of 2 below shows both that
        // nothing was added and that what stood there was not cleared.
        path.AddLine(1.0f, 2.0f, 3.0f, 4.0f);
        EXPECT_FALSE(AddArrowFigures15To29(kind, f, &path)) << kind;
        EXPECT_EQ(path.GetPointCount(), 2) << kind;
    }
}

// The tail at (L, cy) is the limit of the tail ending on the centre line just left of L: the end
// edge keeps its half-length r there instead of vanishing.
TEST(ArrowFigures15To29, TailEndingAtTheTailEndIsTheLimitAlongTheCentreLine)
{
    for (int kind : {28, 29}) {
        SCOPED_TRACE(kind);
        // Handle 1 is at (400 - 120, 300), exactly (L, cy), where the direction from the tail end
        // to the handle is 0/0 and has no angle of its own.
        ArrowFrame at = FrameWith(kWide, {{1.0f / 3, 1.0f / 6}, {-0.5f, 0}});
        ArrowFrame nearby = at;
        // Moves the handle to about x 279.999, still on the centre line. The step is some 30 times
        // the float spacing at that size, so it is not lost in rounding.
        nearby.handle[1].X -= 0.001f;
        GraphicsPath a, b;
        AddArrowFigures15To29(kind, at, &a);
        AddArrowFigures15To29(kind, nearby, &b);
        // Nine corners make up a tail arrow; the loop below indexes both paths up to that number.
        ASSERT_EQ(a.GetPointCount(), 9);
        ASSERT_EQ(b.GetPointCount(), 9);
        for (int i = 0; i < 9; ++i) {
            // The tail points may differ by the 0.001 the handle was moved, so the tolerance is
            // twice that. A vanished end edge would be off by 10 for kind 28 and by 15 for kind
            // 29.
            EXPECT_NEAR(a.Points()[i].X, b.Points()[i].X, 2e-3) << i;
            EXPECT_NEAR(a.Points()[i].Y, b.Points()[i].Y, 2e-3) << i;
        }
    }
}

// Frames without width or height, and handles on the frame's corners, tail end and centre, give
// finite figures for every kind: the graphics layer would refuse anything else and lose the figure.
TEST(ArrowFigures15To29, DegenerateFramesAndHandlesStayFinite)
{
    // Dividing by a zero size gives infinity or NaN, and each of the first three frames sets one
    // or both sizes to zero. The tiny frame sits at the origin because near 400 floats are 0.00003
    // apart, so offsets of 0.0000005 would round away and leave it without size.
    const Frame frames[] = {{400, 300, 0, 0}, {400, 300, 0, 60}, {400, 300, 240, 0}, {0, 0, 1e-6f, 1e-6f}};
    // In order: all handles on the centre, all on the tail end (L, cy), and one on each corner.
    // All four are given for each kind, however many it uses.
    const std::vector<PointF> placements[] = {
        {{0, 0}, {0, 0}, {0, 0}, {0, 0}},
        {{-0.5f, 0}, {-0.5f, 0}, {-0.5f, 0}, {-0.5f, 0}},
        {{0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}},
    };
    // Four frames, three placements and fifteen kinds make 180 figures.
    for (const Frame& frame : frames)
        for (const std::vector<PointF>& scales : placements)
            for (int kind = 15; kind <= 29; ++kind) {
                GraphicsPath path;
                ASSERT_TRUE(AddArrowFigures15To29(kind, FrameWith(frame, scales), &path));
                // Needed beside the finite check, which an empty path would pass.
                EXPECT_FALSE(path.Points().empty()) << kind << " on " << frame.w << " x " << frame.h;
                EXPECT_TRUE(AllFinite(path)) << kind;
            }
}
