// Outlines of the block arrows of kinds 15 to 29: the callouts and bent arrows with several heads,
// the rounded tail, the zig-zag, the arrows whose tail runs towards a handle, and the line-style
// kinds, a centre line carrying a mark at a handle that slides along it.

#include "parametric/sarrow/sarrow_outlines.h"

#include <cmath>
#include <initializer_list>
#include <iterator>
#include <numbers>

using Gdiplus::GraphicsPath;
using Gdiplus::PointF;

namespace {

// The fractions of the figures, as the single-precision values they stand for.
constexpr float kSixth = 0.16666667f;
constexpr float kThird = 0.33333334f;
constexpr float kTwoSevenths = 0.2857143f;
constexpr float kThreeFourteenths = 0.21428572f;
constexpr float kEighth = 0.125f;

// The un-rotated frame's edges and s, the sixth of the height the figures are measured in.
struct Edges {
    float L, R, T, B, s;
};

Edges EdgesOf(const ArrowFrame& f)
{
    return {f.cx - f.w / 2, f.cx + f.w / 2, f.cy - f.h / 2, f.cy + f.h / 2, f.h * kSixth};
}

// The handle's point on the lower and on the upper side of the centre line, at its distance.
PointF Lower(const PointF& h, float cy)
{
    return PointF(h.X, cy + std::fabs(h.Y - cy));
}

PointF Upper(const PointF& h, float cy)
{
    return PointF(h.X, cy - std::fabs(h.Y - cy));
}

void AddClosedPolygon(GraphicsPath* path, std::initializer_list<PointF> points)
{
    path->AddPolygon(points.begin(), int(points.size()));
}

// Kind 15: a box across the full height with a neck and a head on each side.
void AddLeftRightCallout(const ArrowFrame& f, GraphicsPath* path)
{
    const Edges e = EdgesOf(f);
    const PointF h0 = f.handle[0], h1 = f.handle[1], h2 = f.handle[2];
    auto mx = [&](float v) { return 2 * f.cx - v; };
    const float neckLow = 2 * f.cy - h1.Y, barbLow = 2 * f.cy - h2.Y;
    AddClosedPolygon(path, {{e.R, f.cy},
                            {h1.X, barbLow},
                            {h1.X, neckLow},
                            {h0.X, neckLow},
                            {h0.X, e.B},
                            {mx(h0.X), e.B},
                            {mx(h0.X), neckLow},
                            {mx(h1.X), neckLow},
                            {mx(h1.X), barbLow},
                            {e.L, f.cy},
                            {mx(h1.X), h2.Y},
                            {mx(h1.X), h1.Y},
                            {mx(h0.X), h1.Y},
                            {mx(h0.X), e.T},
                            {h0.X, e.T},
                            {h0.X, h1.Y},
                            {h1.X, h1.Y},
                            {h1.X, h2.Y}});
}

// Kind 16: a stem from the top edge that turns into a shaft along y0 with a right-pointing head.
void AddBentArrow(const ArrowFrame& f, GraphicsPath* path)
{
    const Edges e = EdgesOf(f);
    const PointF h0 = f.handle[0], h1 = f.handle[1], h2 = f.handle[2];
    const float y0 = f.cy + f.h * 0.25f;
    AddClosedPolygon(path, {{e.R, y0},
                            {h1.X, 2 * y0 - h2.Y},
                            {h1.X, 2 * y0 - h1.Y},
                            {e.L, 2 * y0 - h1.Y},
                            {e.L, e.T},
                            {h0.X, e.T},
                            {h0.X, h1.Y},
                            {h1.X, h1.Y},
                            {h1.X, h2.Y}});
}

// The arms' half-thickness n, the heads' half-width b and the upward head's base yb of kinds 17
// and 18, measured from the horizontal arm's axis y0.
struct CornerArms {
    float y0, n, b, yb;
};

CornerArms CornerArmsOf(const ArrowFrame& f)
{
    const Edges e = EdgesOf(f);
    const PointF h0 = f.handle[0], h1 = f.handle[1];
    const float y0 = f.cy + f.h * kThreeFourteenths;
    return {y0, y0 - h0.Y, y0 - h1.Y, e.T + (e.R - h0.X)};
}

// Kind 17: a right-pointing head on the horizontal arm and an upward head on the vertical arm at
// x0, meeting in a square corner at the lower left.
void AddRightAngleArrow(const ArrowFrame& f, GraphicsPath* path)
{
    const Edges e = EdgesOf(f);
    const PointF h0 = f.handle[0], h1 = f.handle[1];
    const CornerArms a = CornerArmsOf(f);
    const float x0 = e.L + f.w * kTwoSevenths;
    AddClosedPolygon(path, {{e.R, a.y0},
                            {h0.X, 2 * a.y0 - h1.Y},
                            {h0.X, 2 * a.y0 - h0.Y},
                            {x0 - a.n, 2 * a.y0 - h0.Y},
                            {x0 - a.n, a.yb},
                            {x0 - a.b, a.yb},
                            {x0, e.T},
                            {x0 + a.b, a.yb},
                            {x0 + a.n, a.yb},
                            {x0 + a.n, h0.Y},
                            {h0.X, h0.Y},
                            {h0.X, h1.Y}});
}

// Kind 18: heads to the right and left on the horizontal arm and one up on the arm along cx.
void AddThreeHeadedArrow(const ArrowFrame& f, GraphicsPath* path)
{
    const Edges e = EdgesOf(f);
    const PointF h0 = f.handle[0], h1 = f.handle[1];
    const CornerArms a = CornerArmsOf(f);
    const float mx0 = 2 * f.cx - h0.X;
    AddClosedPolygon(path, {{e.R, a.y0},
                            {h0.X, 2 * a.y0 - h1.Y},
                            {h0.X, 2 * a.y0 - h0.Y},
                            {mx0, 2 * a.y0 - h0.Y},
                            {mx0, 2 * a.y0 - h1.Y},
                            {e.L, a.y0},
                            {mx0, h1.Y},
                            {mx0, h0.Y},
                            {f.cx - a.n, h0.Y},
                            {f.cx - a.n, a.yb},
                            {f.cx - a.b, a.yb},
                            {f.cx, e.T},
                            {f.cx + a.b, a.yb},
                            {f.cx + a.n, a.yb},
                            {f.cx + a.n, h0.Y},
                            {h0.X, h0.Y},
                            {h0.X, h1.Y}});
}

// Kind 19: kind 1's head on a shaft whose tail is a half circle; one figure, left open.
void AddRoundedTailArrow(const ArrowFrame& f, GraphicsPath* path)
{
    const Edges e = EdgesOf(f);
    const float s = e.s, s3 = e.s * 3;
    const float xb = f.w > f.h ? e.R - s3 : f.cx;
    // The half circle through the tail end (L, cy).
    path->AddArc(e.L, f.cy - s, 2 * s, 2 * s, 90, 180);
    // The upper shaft edge, the head and the lower shaft edge back to the arc's start.
    const PointF points[] = {{e.L + s, f.cy - s}, {xb, f.cy - s}, {xb, f.cy - s3},    {e.R, f.cy},
                             {xb, f.cy + s3},     {xb, f.cy + s}, {e.L + s, f.cy + s}};
    for (size_t i = 0; i + 1 < std::size(points); ++i)
        path->AddLine(points[i], points[i + 1]);
}

// Kind 22: two heads joined by a zig-zag through the centre.
void AddZigZagArrow(const ArrowFrame& f, GraphicsPath* path)
{
    const Edges e = EdgesOf(f);
    const float q = f.h * kEighth;
    AddClosedPolygon(path, {{e.R, f.cy},
                            {f.cx - q * 3, f.cy + q * 4},
                            {f.cx - q, f.cy - q * 2},
                            {e.L, f.cy},
                            {f.cx + q * 3, f.cy - q * 4},
                            {f.cx + q, f.cy + q * 2}});
}

// The centre line of a line-style kind, left out where its mark at h0 stands: reach is how far
// the mark covers the line to the right of h0, limit the x beyond which h0 ends the line.
void AddCentreLine(const ArrowFrame& f, float reach, float limit, GraphicsPath* path)
{
    const Edges e = EdgesOf(f);
    const PointF h0 = f.handle[0];
    if (h0.X < e.L) {
        path->AddLine(h0.X + reach, h0.Y, e.R, f.cy);
    } else if (h0.X > limit) {
        path->AddLine(e.L, f.cy, h0.X, h0.Y);
    } else if (reach == 0) {
        path->AddLine(e.L, f.cy, e.R, f.cy);
    } else {
        path->AddLine(e.L, f.cy, h0.X, h0.Y);
        path->StartFigure();
        path->AddLine(h0.X + reach, f.cy, e.R, f.cy);
    }
}

// A right-pointing head H long and H wide whose base stands at h0.x + o.
void AddTriangleMark(const ArrowFrame& f, float o, GraphicsPath* path)
{
    const PointF h0 = f.handle[0];
    const float half = f.h / 2;
    AddClosedPolygon(path, {{h0.X + o, h0.Y - half}, {h0.X + o + f.h, f.cy}, {h0.X + o, h0.Y + half}});
}

// Kinds 20, 21 and 23 to 26: the centre line, then the kind's mark in figures of its own.
void AddLineWithMark(int kind, const ArrowFrame& f, GraphicsPath* path)
{
    const Edges e = EdgesOf(f);
    const PointF h0 = f.handle[0];
    const float half = f.h / 2;
    // The reach and the limit of the kind.
    float reach = f.h;
    if (kind == 20 || kind == 25)
        reach = 0;
    else if (kind == 26)
        reach = f.h * kEighth * 9;
    AddCentreLine(f, reach, e.R - reach, path);
    path->StartFigure();
    switch (kind) {
    case 20: // the bracket: a half circle opening to the right, its leftmost point at h0.x
        path->AddArc(h0.X, e.T, f.h, f.h, 90, 180);
        break;
    case 21:
    case 25:
        AddTriangleMark(f, 0, path);
        break;
    case 23: // a bar across the tip
        AddTriangleMark(f, 0, path);
        path->StartFigure();
        path->AddLine(h0.X + f.h, h0.Y - half, h0.X + f.h, h0.Y + half);
        break;
    case 24: { // the wave: half-ellipse strokes across the tip, below and above the axis
        AddTriangleMark(f, 0, path);
        const float x = h0.X + f.h - e.s, w = f.h * kThird;
        path->StartFigure();
        path->AddArc(x, f.cy, w, half, 90, -180);
        path->AddArc(x, f.cy, w, half, -90, 180);
        path->StartFigure();
        path->AddArc(x, h0.Y - half, w, half, -90, -180);
        path->AddArc(x, h0.Y - half, w, half, 90, 180);
        break;
    }
    case 26: // the head an eighth of H ahead of a bar; the closed head leaves the bar its own figure
        AddTriangleMark(f, f.h * kEighth, path);
        path->AddLine(h0.X, h0.Y - half, h0.X, h0.Y + half);
        break;
    default:
        break;
    }
}

// Kind 27: the centre line hopping over h0 in the upper half circle of diameter H.
void AddLineWithHop(const ArrowFrame& f, GraphicsPath* path)
{
    const Edges e = EdgesOf(f);
    const float x = f.handle[0].X, half = f.h / 2;
    path->AddLine(e.L, f.cy, x - half, f.cy);
    path->AddArc(x - half, e.T, f.h, f.h, 180, 180);
    path->AddLine(x + half, f.cy, e.R, f.cy);
}

// Kinds 28 and 29: kind 12's head and shaft with a tail from (L, cy) to h1, whose end edge runs
// through h1 perpendicular to the tail with half-length r·|cos θ|.
void AddArrowWithTail(int kind, const ArrowFrame& f, GraphicsPath* path)
{
    const Edges e = EdgesOf(f);
    const PointF h0 = f.handle[0], h1 = f.handle[1];
    const float d0 = std::fabs(h0.Y - f.cy);
    // θ, the tail's direction. With h1 on the centre line θ is 0, also at (L, cy) itself, where the
    // quotient is 0/0: the end edge is then vertical as for every other point of the centre line.
    // With h1.x = L and off the line the quotient is infinite and θ is ±90 degrees.
    const double dy = double(h1.Y) - f.cy, dx = double(e.L) - h1.X;
    double theta = 0;
    if (dy != 0)
        theta = dx != 0 ? std::atan(dy / dx) : std::copysign(std::numbers::pi / 2, dy);
    const double r = kind == 28 ? d0 : f.h * 0.25f;
    const double c = std::cos(theta), sn = std::sin(theta);
    const PointF o(float(r * c * sn), float(r * c * c));
    AddClosedPolygon(path, {{e.R, f.cy},
                            {h0.X, e.B},
                            Lower(h0, f.cy),
                            {e.L, f.cy + d0},
                            {h1.X + o.X, h1.Y + o.Y},
                            {h1.X - o.X, h1.Y - o.Y},
                            {e.L, f.cy - d0},
                            Upper(h0, f.cy),
                            {h0.X, e.T}});
}

} // namespace

bool AddArrowFigures15To29(int kind, const ArrowFrame& f, GraphicsPath* path)
{
    switch (kind) {
    case 15:
        AddLeftRightCallout(f, path);
        return true;
    case 16:
        AddBentArrow(f, path);
        return true;
    case 17:
        AddRightAngleArrow(f, path);
        return true;
    case 18:
        AddThreeHeadedArrow(f, path);
        return true;
    case 19:
        AddRoundedTailArrow(f, path);
        return true;
    case 20:
    case 21:
    case 23:
    case 24:
    case 25:
    case 26:
        AddLineWithMark(kind, f, path);
        return true;
    case 22:
        AddZigZagArrow(f, path);
        return true;
    case 27:
        AddLineWithHop(f, path);
        return true;
    case 28:
    case 29:
        AddArrowWithTail(kind, f, path);
        return true;
    default:
        return false;
    }
}
