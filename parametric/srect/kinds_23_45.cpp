// Kinds 23 to 45: trapezoids and sectors, cylinders, holes and arches, concave corners, waves,
// inner lines, cut corners and bars with elliptic ends.

#include "parametric/srect/srect_kinds.h"
#include "shapes/brush_factory.h"

namespace srect {
namespace {

using Gdiplus::RectF;

// Kind 23: the trapezoid whose top corners are two handles.
void Create23(CSRect& s)
{
    AddHandle(s, 0.25f, -0.5f);
    AddHandle(s, -0.25f, -0.5f);
}

// Kind 23: the trapezoid whose top corners are two handles.
void Build23(Outline& o)
{
    const Frame& f = o.f;
    const ScaledPoint h0 = o.FromScales(0, 0.25f, -0.5f);
    const ScaledPoint h1 = o.FromScales(1, -0.25f, -0.5f);
    o.Polygon({{h1.p.X, f.T}, {h0.p.X, f.T}, {f.R, f.B}, {f.L, f.B}});
    o.PlaceHandle(0, h0.p);
    o.PlaceHandle(1, h1.p);
}

void Drag23(Drag& d)
{
    float x = d.px;
    if (d.which == 0) {
        const float other = d.UnrotatedHandle(1).X;
        if (x < other)
            x = other;
        if (x > d.f.R)
            x = d.f.R;
        d.SetHandle(x, d.hy);
        d.SetConnectPoint(1, x, d.hy);
    } else {
        const float other = d.UnrotatedHandle(0).X;
        if (x > other)
            x = other;
        if (x < d.f.L)
            x = d.f.L;
        d.SetHandle(x, d.hy);
        d.SetConnectPoint(0, x, d.hy);
    }
}

void Connect23(CSRect& s)
{
    AddConnectsScaled(s, {{-0.25f, -0.5f}, {0.25f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
}

// Kind 24: the sector of the ellipse about the bottom left corner, ending at the handle.
void Create24(CSRect& s)
{
    AddHandle(s, -0.5f, -0.25f);
}

// Kind 24: the elliptic sector about the bottom left corner, opened toward the handle.
void Build24(Outline& o)
{
    const Frame& f = o.f;
    const ScaledPoint h = o.FromScales(0, -0.5f, -0.25f);
    // With the handle on the corner itself the angle is undefined; the sweep is then 0.
    int sweep = -SnappedVertexAngle(h.p, PointF(f.L, f.B), PointF(f.R, f.B), 5);
    if (sweep > 0)
        sweep -= 360;
    o.path.AddPie(f.CX - 1.5f * f.W, f.T, 2 * f.W, 2 * f.H, 0, float(sweep));
    o.PlaceHandle(0, h.p);
}

void Drag24(Drag& d)
{
    d.SetHandle(d.px, d.py);
    d.SetConnectPoint(1, d.px, d.py);
}

void Connect24(CSRect& s)
{
    AddConnectsScaled(s, {{-0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
}

// Kind 25: the upright cylinder.
void Build25(Outline& o)
{
    const Frame& f = o.f;
    const int a = o.s.AdjustValue;
    const float r = float(Times(10, a) < f.H ? a : Trunc(f.H / 10));
    o.path.AddArc(f.L, f.T - r, f.W, 2 * r, 180, 180);
    o.Line({f.R, f.T}, {f.R, f.B - r});
    o.path.AddArc(f.L, f.B - 2 * r, f.W, 2 * r, 0, 180);
    o.Line({f.L, f.B - r}, {f.L, f.T});
    o.path.CloseFigure();
    o.path.AddArc(f.L, f.T - r, f.W, 2 * r, 0, 180);
    o.Winding();
}

// Kind 26: the four-pointed star.
void Build26(Outline& o)
{
    const Frame& f = o.f;
    o.Polygon({{f.CX, f.T},
               {f.CX + f.W / 8, f.CY - f.H / 8},
               {f.R, f.CY},
               {f.CX + f.W / 8, f.CY + f.H / 8},
               {f.CX, f.B},
               {f.CX - f.W / 8, f.CY + f.H / 8},
               {f.L, f.CY},
               {f.CX - f.W / 8, f.CY - f.H / 8}});
}

// Kinds 27 and 29: a hole of the frame's proportions, its half width set by the handle.
struct Hole {
    ScaledPoint h;
    float d = 0, e = 0;
};

Hole HoleOf(Outline& o, float ys)
{
    Hole hole;
    hole.h = o.FromScales(0, 0.25f, ys);
    hole.d = hole.h.p.X - o.f.CX;
    hole.e = o.f.W == 0 ? 0 : hole.d * o.f.H / o.f.W;
    return hole;
}

void Create27(CSRect& s)
{
    s.AdjustValue = Trunc(s.Width / 4);
    AddHandle(s, 0.25f, 0);
}

// Kind 27: the ring, its hole set by the handle.
void Build27(Outline& o)
{
    const Frame& f = o.f;
    const Hole hole = HoleOf(o, 0);
    o.path.AddEllipse(f.L, f.T, f.W, f.H);
    o.path.AddEllipse(f.CX - hole.d, f.CY - hole.e, 2 * hole.d, 2 * hole.e);
    o.PlaceHandle(0, hole.h.p);
}

void DragHole(Drag& d)
{
    d.SetHandle(ClampLowHigh(d.px, d.f.CX + 1, d.f.R), d.hy);
}

// Kind 28: the ellipse holding an upper and a lower half ellipse.
void Build28(Outline& o)
{
    const Frame& f = o.f;
    o.path.AddEllipse(f.L, f.T, f.W, f.H);
    o.path.AddPie(f.CX - 11.0f / 30 * f.W, f.CY - 11.0f / 30 * f.H, 11.0f / 15 * f.W, 0.6f * f.H, 180, 180);
    o.path.AddPie(f.CX - 11.0f / 30 * f.W, f.CY - 7.0f / 30 * f.H, 11.0f / 15 * f.W, 0.6f * f.H, 0, 180);
    o.LabelBox({f.CX, f.CY + 0.75f * f.H}, f.W, f.H / 2);
}

void Create29(CSRect& s)
{
    s.AdjustValue = Trunc(s.Width / 4);
    AddHandle(s, 0.25f, 0.5f);
}

// Kind 29: the arch, a half ellipse with a concentric half-ellipse hole.
void Build29(Outline& o)
{
    const Frame& f = o.f;
    const Hole hole = HoleOf(o, 0.5f);
    o.path.AddArc(f.L, f.T, f.W, 2 * f.H, 180, 180);
    o.Line({f.R, f.B}, hole.h.p);
    o.path.StartFigure();
    o.path.AddArc(f.CX - hole.d, f.B - 2 * hole.e, 2 * hole.d, 4 * hole.e, 180, 180);
    o.path.StartFigure();
    o.Line({f.CX - hole.d, f.B}, {f.L, f.B});
    o.PlaceHandle(0, hole.h.p);
    o.LabelBox({f.CX, f.CY + 0.75f * f.H}, f.W, f.H / 2);
}

// Kind 30: concave corners of radius r.
void Create30(CSRect& s)
{
    s.AdjustValue = Trunc(s.Width / 4);
    AddHandle(s, 0.25f, -0.5f);
}

// Kind 30: the rectangle with concave rounded corners.
void Build30(Outline& o)
{
    const Frame& f = o.f;
    const ScaledPoint h = o.FromScales(0, 0.25f, -0.5f);
    const int a = Trunc(f.R - h.p.X);
    o.s.AdjustValue = a;
    float r;
    if (Times(2, a) >= f.W && f.W < f.H)
        r = f.W / 2;
    else if (Times(2, a) >= f.H && f.H < f.W)
        r = f.H / 2;
    else
        r = float(a);
    o.path.AddArc(f.R - r, f.T - r, 2 * r, 2 * r, 90, 90);
    o.Line({f.L + r, f.T}, {f.R - r, f.T});
    o.path.AddArc(f.L - r, f.T - r, 2 * r, 2 * r, 0, 90);
    o.Line({f.L, f.B - r}, {f.L, f.T + r});
    o.path.AddArc(f.L - r, f.B - r, 2 * r, 2 * r, 270, 90);
    o.Line({f.R - r, f.B}, {f.L + r, f.B});
    o.path.AddArc(f.R - r, f.B - r, 2 * r, 2 * r, 180, 90);
    o.Line({f.R, f.T + r}, {f.R, f.B - r});
    o.PlaceHandle(0, {f.R - r, f.T});
}

void Drag30(Drag& d)
{
    d.SetHandle(ClampLowHigh(d.px, d.f.CX + 1, d.f.R - 1), d.hy);
}

// Kinds 31 and 36: the document's wave.
void CreateWave(CSRect& s)
{
    s.AdjustValue = Trunc(s.Height / 4);
}

int WaveDepth(const Outline& o)
{
    const int a = o.s.AdjustValue;
    return Times(4, a) < o.f.H ? a : Trunc(o.f.H / 4);
}

// Kind 31: the document, a rectangle whose bottom edge is one wave.
void Build31(Outline& o)
{
    const Frame& f = o.f;
    const int r = WaveDepth(o);
    const float y0 = f.B - float(Div(r, 2));
    o.path.AddBezier(PointF(f.L, y0), PointF(f.L + f.W / 3, y0 + 1.7f * float(r)),
                     PointF(f.R - f.W / 3, y0 - 1.7f * float(r)), PointF(f.R, y0));
    o.Line({f.R, y0}, {f.R, f.T});
    o.Line({f.R, f.T}, {f.L, f.T});
    o.Line({f.L, f.T}, {f.L, y0});
    o.LabelBox({f.CX, f.CY - float(Div(r, 2))}, f.W, f.H - float(r));
}

// Kind 32: internal storage, the frame with a vertical and a horizontal line inset.
void Build32(Outline& o)
{
    const Frame& f = o.f;
    const float k = InnerInset(o);
    FramePolygon(o);
    o.Line({f.L + k, f.T}, {f.L + k, f.B});
    o.path.CloseFigure();
    o.Line({f.L, f.T + k}, {f.R, f.T + k});
    o.PlaceHandle(0, {f.L + k, f.B});
    o.LabelBox({f.CX + k / 2, f.CY + k / 2}, f.W - k, f.H - k);
}

// Kinds 33 and 34: the depth of the cut corners.
float CornerCut(const Outline& o)
{
    const int a = o.s.AdjustValue;
    if (Times(2, a) > o.f.W)
        return float(Trunc(o.f.W / 2));
    if (Times(2, a) > o.f.H)
        return float(Trunc(o.f.H / 2));
    return float(a);
}

void Create33(CSRect& s)
{
    s.AdjustValue = Trunc(5.0f / 12 * s.Height);
}

// Kind 33: the rectangle with its top left corner cut off.
void Build33(Outline& o)
{
    const Frame& f = o.f;
    const float k = CornerCut(o);
    o.Polygon({{f.R, f.T}, {f.R, f.B}, {f.L, f.B}, {f.L, f.T + k}, {f.L + k, f.T}});
    o.LabelBox({f.CX, f.CY}, 0.8f * f.W, f.H);
}

void Create34(CSRect& s)
{
    s.AdjustValue = Trunc(4.0f / 15 * s.Height);
}

// Kind 34: the rectangle with both top corners cut off.
void Build34(Outline& o)
{
    const Frame& f = o.f;
    const float k = CornerCut(o);
    o.Polygon({{f.R, f.T + k}, {f.R, f.B}, {f.L, f.B}, {f.L, f.T + k}, {f.L + k, f.T}, {f.R - k, f.T}});
    o.LabelBox({f.CX, f.CY}, f.W - 2 * k, f.H);
}

// Kind 35: the off-page connector, a pentagon pointing down.
void Build35(Outline& o)
{
    const Frame& f = o.f;
    o.Polygon({{f.R, f.T}, {f.R, f.CY}, {f.CX, f.B}, {f.L, f.CY}, {f.L, f.T}});
    o.LabelBox({f.CX, f.CY - f.H / 4}, f.W, f.H / 2);
}

// Kind 36: punched tape, a band with wavy top and bottom edges.
void Build36(Outline& o)
{
    const Frame& f = o.f;
    const int r = WaveDepth(o);
    const float y1 = f.T + float(Div(r, 2)), y0 = f.B - float(Div(r, 2));
    const float k = 1.7f * float(r);
    o.Line({f.L, y1}, {f.L, y0});
    o.path.AddBezier(PointF(f.L, y0), PointF(f.L + f.W / 3, y0 + k), PointF(f.R - f.W / 3, y0 - k), PointF(f.R, y0));
    o.Line({f.R, y0}, {f.R, y1});
    o.path.AddBezier(PointF(f.R, y1), PointF(f.R - f.W / 3, y1 - k), PointF(f.L + f.W / 3, y1 + k), PointF(f.L, y1));
    o.LabelBox({f.CX, f.CY}, f.W, 0.8f * f.H);
}

// Kind 37: sequential storage, an ellipse with a tangent to the bottom right corner.
void Build37(Outline& o)
{
    const Frame& f = o.f;
    o.path.AddEllipse(f.L, f.T, f.W, f.H);
    o.Line({f.CX, f.B}, {f.R, f.B});
    o.LabelBox({f.CX, f.CY}, 0.8f * f.W, 0.8f * f.H);
}

// Kind 38: the trapezoid narrowing downward; its side connection points follow the slant.
void Create38(CSRect& s)
{
    s.AdjustValue = Trunc(s.Height / 3);
}

// Kind 38: manual operation, a trapezoid narrowing downward.
void Build38(Outline& o)
{
    const Frame& f = o.f;
    const float k = InnerInset(o);
    o.Polygon({{f.R, f.T}, {f.R - k, f.B}, {f.L + k, f.B}, {f.L, f.T}});
    o.MoveConnectPoint(1, {f.L + k / 2, f.CY});
    o.MoveConnectPoint(2, {f.R - k / 2, f.CY});
    o.LabelBox({f.CX, f.CY}, f.W - 2 * k, f.H);
}

void Connect38(CSRect& s)
{
    AddConnectsScaled(s, {{0, -0.5f}, {3.0f / 8, 0}, {-3.0f / 8, 0}, {0, 0.5f}});
}

// Kinds 39 and 40: bars with half-elliptic ends.
void CreateFifthWidth(CSRect& s)
{
    s.AdjustValue = Trunc(s.Width / 5);
}

// Kind 39: the bar with half-elliptic ends, the left one twice as deep.
void Build39(Outline& o)
{
    const Frame& f = o.f;
    const float k = InnerInset(o);
    o.path.AddArc(f.R - 2 * k, f.T, 2 * k, f.H, -90, 180);
    o.Line({f.R - k, f.B}, {f.L + 2 * k, f.B});
    o.path.AddArc(f.L, f.T, 4 * k, f.H, 90, 90);
    o.path.AddArc(f.L, f.T, 4 * k, f.H, 180, 90);
    o.Line({f.L + 2 * k, f.T}, {f.R - k, f.T});
    o.LabelBox({f.CX, f.CY}, f.W, 0.8f * f.H);
}

// Kind 40: the bar with half-elliptic ends.
void Build40(Outline& o)
{
    const Frame& f = o.f;
    const float k = InnerInset(o);
    o.path.AddArc(f.R - 2 * k, f.T, 2 * k, f.H, -90, 180);
    o.Line({f.R - k, f.B}, {f.L + k, f.B});
    o.path.AddArc(f.L, f.T, 2 * k, f.H, 90, 180);
    o.Line({f.L + k, f.T}, {f.R - k, f.T});
}

// Kinds 41 and 42: the stored-data bar and the lying cylinder.
void CreateLyingCylinder(CSRect& s)
{
    s.AdjustValue = Trunc(s.Width / 10);
    s.Path.Flags |= PATH_FILLED | PATH_WINDING_SHADOW;
}

float EndDepth(const Outline& o)
{
    const int a = o.s.AdjustValue;
    return float(Times(5, a) < o.f.W ? a : Trunc(o.f.W / 5));
}

// Kind 41: stored data, a bar with a convex left end and a concave right end.
void Build41(Outline& o)
{
    const Frame& f = o.f;
    const float k = EndDepth(o);
    o.Line({f.L + k, f.B}, {f.R, f.B});
    o.path.AddArc(f.R - k, f.T, 2 * k, f.H, 90, 180);
    o.Line({f.R, f.T}, {f.L + k, f.T});
    o.path.AddArc(f.L, f.T, 2 * k, f.H, -90, -180);
    o.MoveConnectPoint(1, {f.R - k, f.CY});
    o.LabelBox({f.CX, f.CY}, f.W - 2 * k, f.H);
}

void Connect41(CSRect& s)
{
    AddConnectsScaled(s, {{0, -0.5f}, {0.4f, 0}, {0, 0.5f}, {-0.5f, 0}});
}

// Kind 42: the lying cylinder.
void Build42(Outline& o)
{
    const Frame& f = o.f;
    const float k = EndDepth(o);
    o.Line({f.L + k, f.B}, {f.R, f.B});
    o.path.AddArc(f.R - k, f.T, 2 * k, f.H, 90, -180);
    o.Line({f.R, f.T}, {f.L + k, f.T});
    o.path.AddArc(f.L, f.T, 2 * k, f.H, -90, -180);
    o.path.AddArc(f.R - k, f.T, 2 * k, f.H, 90, 180);
    o.Winding();
    o.LabelBox({f.CX, f.CY}, f.W - 2 * k, f.H);
}

// Kind 43: the rectangle with one vertical line inset on the left.
void Build43(Outline& o)
{
    const Frame& f = o.f;
    const float k = InnerInset(o);
    FramePolygon(o);
    o.Line({f.L + k, f.T}, {f.L + k, f.B});
    o.path.CloseFigure();
    o.PlaceHandle(0, {f.L + k, f.B});
    o.LabelBox({f.CX + float(Div(int(k), 2)), f.CY}, f.W - k, f.H);
}

// Kind 44: the rectangle whose bottom right curves down below the frame.
void Create44(CSRect& s)
{
    s.AdjustValue = Trunc(0.15f * s.Height);
}

// Kind 44: the rectangle whose bottom edge curves down at the right.
void Build44(Outline& o)
{
    const Frame& f = o.f;
    const int a = o.s.AdjustValue;
    const float k = float(Times(2, a) < f.H ? a : Trunc(0.15f * f.H));
    o.path.AddArc(f.L, f.B, f.W, 2 * k, 270, 90);
    o.Line({f.R, f.B + k}, {f.R, f.T});
    o.Line({f.R, f.T}, {f.L, f.T});
    o.Line({f.L, f.T}, {f.L, f.B});
    o.Line({f.L, f.B}, {f.CX, f.B});
    o.path.CloseFigure();
}

// Kind 45: the rounded rectangle with a line from the handle to the right side.
void Create45(CSRect& s)
{
    s.AdjustValue = Trunc(s.Width / 10);
    AddHandle(s, -0.5f, -0.4f);
}

// Kind 45: the rounded rectangle with a line from the handle to the right side.
void Build45(Outline& o)
{
    const Frame& f = o.f;
    const ScaledPoint h = o.FromScales(0, -0.5f, -0.4f);
    const int a = o.s.AdjustValue;
    float k;
    if (Times(2, a) > f.H)
        k = float(Trunc(f.H / 2));
    else if (Times(2, a) > f.W)
        k = float(Trunc(f.W / 2));
    else
        k = float(a);
    RoundedRect(o, k);
    o.path.CloseFigure();
    o.Line(h.p, {f.R, h.p.Y});
    o.PlaceHandle(0, h.p);
}

void Drag45(Drag& d)
{
    d.SetHandle(d.hx, ClampLowHigh(d.py, d.f.T, d.f.B));
}

} // namespace

const Kind kKinds23To45[23] = {
    /* 23 */ {.create = Create23, .connect = Connect23, .build = Build23, .drag = Drag23, .twoHandles = true},
    /* 24 */ {.create = Create24, .connect = Connect24, .build = Build24, .drag = Drag24},
    /* 25 */ {.create = CreateUprightCylinder, .build = Build25},
    /* 26 */ {.build = Build26},
    /* 27 */ {.create = Create27, .build = Build27, .drag = DragHole},
    /* 28 */ {.build = Build28},
    /* 29 */ {.create = Create29, .build = Build29, .drag = DragHole},
    /* 30 */ {.create = Create30, .build = Build30, .drag = Drag30},
    /* 31 */ {.create = CreateWave, .build = Build31},
    /* 32 */ {.create = CreateInnerLine, .build = Build32, .drag = DragValueToQuarterWidth},
    /* 33 */ {.create = Create33, .build = Build33},
    /* 34 */ {.create = Create34, .build = Build34},
    /* 35 */ {.build = Build35},
    /* 36 */ {.create = CreateWave, .build = Build36},
    /* 37 */ {.build = Build37},
    /* 38 */ {.create = Create38, .connect = Connect38, .build = Build38},
    /* 39 */ {.create = CreateFifthWidth, .build = Build39},
    /* 40 */ {.create = CreateFifthWidth, .build = Build40},
    /* 41 */ {.create = CreateLyingCylinder, .connect = Connect41, .build = Build41},
    /* 42 */ {.create = CreateLyingCylinder, .build = Build42},
    /* 43 */ {.create = CreateInnerLine, .build = Build43, .drag = DragValueToQuarterWidth},
    /* 44 */ {.create = Create44, .build = Build44},
    /* 45 */ {.create = Create45, .build = Build45, .drag = Drag45},
};

} // namespace srect
