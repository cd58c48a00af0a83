// Outlines of the block arrows of kinds 1 to 14: single, double, barbed and forked arrows, the
// arrows shaped by their handles, the notched and striped arrows and the callout. Points are in
// the un-rotated frame, y down; fractions are the single-precision constants of the figures.

#include "parametric/sarrow/sarrow_outlines.h"

#include <cmath>
#include <initializer_list>

using Gdiplus::PointF;

namespace {

constexpr float kSixth = 0.16666667f;
constexpr float kSeventh = 0.14285715f;
constexpr float kEighth = 0.125f;
constexpr float kTwelfth = 0.083333336f;
constexpr float kThird = 0.33333334f;
constexpr float kTwoThirds = 0.6666667f;
constexpr float kFifteenth = 0.06666667f;
constexpr float kThirtieth = 0.033333335f;
constexpr float kSevenTwentyFourths = 0.29166666f;

// The frame's edges and the handles' places about the centre line.
struct Figure {
    const ArrowFrame& f;
    Gdiplus::GraphicsPath* path;
    float l, r, t, b;

    Figure(const ArrowFrame& frame, Gdiplus::GraphicsPath* p)
        : f(frame), path(p), l(frame.cx - frame.w / 2), r(frame.cx + frame.w / 2), t(frame.cy - frame.h / 2),
          b(frame.cy + frame.h / 2)
    {
    }
    // dk: the handle's distance from the centre line.
    float d(int k) const { return std::fabs(f.handle[k].Y - f.cy); }
    // The handle's point below and above the centre line.
    PointF lo(int k) const { return PointF(f.handle[k].X, f.cy + d(k)); }
    PointF up(int k) const { return PointF(f.handle[k].X, f.cy - d(k)); }
    // The mirror image across the vertical centre line.
    PointF m(PointF p) const { return PointF(2 * f.cx - p.X, p.Y); }
    void Polygon(std::initializer_list<PointF> pts) { path->AddPolygon(pts.begin(), int(pts.size())); }
};

// Kinds 1 and 7: the head base at xb, the shaft a third of the height thick.
void RightArrow(Figure& g, float xb)
{
    const float cy = g.f.cy, s = g.f.h * kSixth;
    g.Polygon(
        {{g.r, cy}, {xb, cy + 3 * s}, {xb, cy + s}, {g.l, cy + s}, {g.l, cy - s}, {xb, cy - s}, {xb, cy - 3 * s}});
}

// Kinds 2 and 8: the heads' bases at xl and xr.
void DoubleArrow(Figure& g, float xl, float xr)
{
    const float cy = g.f.cy, s = g.f.h * kSixth;
    g.Polygon({{g.l, cy},
               {xl, cy - 3 * s},
               {xl, cy - s},
               {xr, cy - s},
               {xr, cy - 3 * s},
               {g.r, cy},
               {xr, cy + 3 * s},
               {xr, cy + s},
               {xl, cy + s},
               {xl, cy + 3 * s}});
}

// Kinds 4 and 9: a forked tail, the head's base at xb (R - headLong when the frame is long enough,
// else R - W * headShort).
void ForkedArrow(Figure& g, float headLong, float headShort)
{
    const float cy = g.f.cy, w = g.f.w, h = g.f.h, u = h * kTwelfth;
    float xb, a, b, c;
    if (2 * h <= w) {
        xb = g.r - headLong;
        a = g.l + 7 * u;
        b = g.l + 3 * u;
        c = g.l - 3 * u;
    } else {
        xb = g.r - w * headShort;
        a = g.l + w * kSevenTwentyFourths;
        b = g.l + w * kEighth;
        c = g.l - w * kEighth;
    }
    g.Polygon({{g.r, cy},
               {xb, cy + 6 * u},
               {xb, cy + 2 * u},
               {a, cy + 2 * u},
               {b, cy + 6 * u},
               {c, cy + 6 * u},
               {g.l, cy},
               {c, cy - 6 * u},
               {b, cy - 6 * u},
               {a, cy - 2 * u},
               {xb, cy - 2 * u},
               {xb, cy - 6 * u}});
}

void BarbedArrow(Figure& g)
{
    const float cx = g.f.cx, cy = g.f.cy, w = g.f.w, h = g.f.h, q = h * kEighth;
    float x3, x4, x5;
    if (w >= h) {
        x3 = g.r - 3 * q;
        x4 = g.r - 4 * q;
        x5 = g.r - 5 * q;
    } else {
        const float k = w * kEighth;
        x3 = cx + k;
        x4 = cx;
        x5 = cx - k;
    }
    g.Polygon({{g.r, cy},
               {x4, cy + 4 * q},
               {x5, cy + 3 * q},
               {x3, cy + q},
               {g.l, cy + q},
               {g.l, cy - q},
               {x3, cy - q},
               {x5, cy - 3 * q},
               {x4, cy - 4 * q}});
}

void ForkedArrowFromHandles(Figure& g)
{
    const float cy = g.f.cy, d1 = g.d(1), d2 = g.d(2), d3 = g.d(3);
    const PointF h2 = g.f.handle[2], h3 = g.f.handle[3];
    // Where the shaft edge meets the line through h2 parallel to the feather's outer edge. With
    // h3 on the centre line that edge has no direction: the shaft edge then ends at h2's x.
    float px = h2.X;
    if (d3 > 0) {
        const float v = h2.X + (d2 - d1) * std::fabs(h3.X - g.l) / d3;
        if (std::isfinite(v))
            px = v;
    }
    g.Polygon({{g.r, cy},
               g.lo(0),
               g.lo(1),
               {px, cy + d1},
               g.lo(2),
               g.lo(3),
               {g.l, cy},
               g.up(3),
               g.up(2),
               {px, cy - d1},
               g.up(1),
               g.up(0)});
}

void NotchedArrow(Figure& g)
{
    const float cy = g.f.cy, x0 = g.f.handle[0].X, d0 = g.d(0);
    g.Polygon({{g.r, cy},
               {x0, g.b},
               g.lo(0),
               {g.l, cy + d0},
               {g.l + g.f.w * kSeventh, cy},
               {g.l, cy - d0},
               g.up(0),
               {x0, g.t}});
}

void StripedArrow(Figure& g)
{
    const float cy = g.f.cy, w = g.f.w, x0 = g.f.handle[0].X, d0 = g.d(0);
    const float xs = g.f.cx - w * kThird;
    // The arrow's outline.
    g.Polygon({{g.r, cy}, {x0, g.b}, g.lo(0), {xs, cy + d0}, {xs, cy - d0}, g.up(0), {x0, g.t}});
    // The two stripes in the shaft's band.
    g.path->CloseFigure();
    g.path->AddRectangle(Gdiplus::RectF(g.l, cy - d0, w * kThirtieth, 2 * d0));
    g.path->CloseFigure();
    g.path->AddRectangle(Gdiplus::RectF(g.l + w * kFifteenth, cy - d0, w * kFifteenth, 2 * d0));
}

void CalloutArrow(Figure& g)
{
    const float cy = g.f.cy;
    const PointF h0 = g.f.handle[0], h1 = g.f.handle[1], h2 = g.f.handle[2];
    g.Polygon({{g.r, cy},
               {h1.X, 2 * cy - h2.Y},
               {h1.X, 2 * cy - h1.Y},
               {h0.X, 2 * cy - h1.Y},
               {h0.X, g.b},
               {g.l, g.b},
               {g.l, g.t},
               {h0.X, g.t},
               {h0.X, h1.Y},
               {h1.X, h1.Y},
               {h1.X, h2.Y}});
}

} // namespace

bool AddArrowFigures1To14(int kind, const ArrowFrame& f, Gdiplus::GraphicsPath* path)
{
    if (kind < 1 || kind > 14 || !path)
        return false;
    Figure g(f, path);
    const float cx = f.cx, cy = f.cy, w = f.w, h = f.h, s = h * kSixth;
    switch (kind) {
    case 1:
        // The head never takes more than half the length.
        RightArrow(g, w > h ? g.r - 3 * s : cx);
        break;
    case 2:
        if (std::trunc(1.5 * double(h)) <= double(w))
            DoubleArrow(g, g.l + 3 * s, g.r - 3 * s);
        else
            DoubleArrow(g, cx - w * kSeventh, cx + w * kSeventh);
        break;
    case 3:
        BarbedArrow(g);
        break;
    case 4:
        ForkedArrow(g, 6 * (h * kTwelfth), 0.25f);
        break;
    case 5:
        g.Polygon({{g.r, cy}, g.lo(1), g.lo(0), g.lo(2), {g.l, cy}, g.up(2), g.up(0), g.up(1)});
        break;
    case 6:
        ForkedArrowFromHandles(g);
        break;
    case 7:
        RightArrow(g, h * kTwoThirds < w ? g.r - 2 * s : cx);
        break;
    case 8:
        if (std::trunc(h) <= w)
            DoubleArrow(g, g.l + 2 * s, g.r - 2 * s);
        else
            DoubleArrow(g, cx - w * kSixth, cx + w * kSixth);
        break;
    case 9:
        ForkedArrow(g, 4 * (h * kTwelfth), kSixth);
        break;
    case 10:
        g.Polygon(
            {{g.r, cy}, g.lo(2), g.lo(1), g.lo(0), {g.l, cy + g.d(0)}, {g.l, cy - g.d(0)}, g.up(0), g.up(1), g.up(2)});
        break;
    case 11:
        g.Polygon({{g.r, cy},
                   g.lo(1),
                   g.lo(0),
                   g.m(g.lo(0)),
                   g.m(g.lo(1)),
                   {g.l, cy},
                   g.m(g.up(1)),
                   g.m(g.up(0)),
                   g.up(0),
                   g.up(1)});
        break;
    case 12:
        NotchedArrow(g);
        break;
    case 13:
        StripedArrow(g);
        break;
    case 14:
        CalloutArrow(g);
        break;
    }
    return true;
}
