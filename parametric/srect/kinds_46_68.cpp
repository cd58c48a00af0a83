// Kinds 46 to 68: inner lines and inner rectangles, rounded and elliptic-ended bars, crossed
// ellipses, triangles, diamonds, notched and pinched rectangles, overlapping ellipses, the wave
// with a line, strips and the stacked cylinder.

#include "parametric/srect/srect_kinds.h"

namespace srect {
namespace {

using Gdiplus::RectF;

// Kind 46: two lines mirrored about the middle, their height set by the handle.
void Build46(Outline& o)
{
    const Frame& f = o.f;
    FramePolygon(o);
    o.path.CloseFigure();
    const ScaledPoint h = o.FromScales(0, -0.5f, -3.0f / 8);
    const PointF p = h.p;
    o.Line(p, {f.R, p.Y});
    o.path.CloseFigure();
    o.Line({p.X, 2 * f.CY - p.Y}, {f.R, 2 * f.CY - p.Y});
    o.PlaceHandle(0, p);
    o.LabelBox({f.CX, f.CY}, f.W, -2 * h.ys * f.H);
}

// Kind 47: the inner rectangle with a corner on the handle.
void Create47(CSRect& s)
{
    s.AdjustValue = Trunc(0.08f * s.Width);
    s.Path.Flags |= PATH_FILLED | PATH_WINDING_SHADOW;
    AddHandle(s, -0.42f, 0.42f);
}

// Kind 47: the rectangle with a centred inner rectangle.
void Build47(Outline& o)
{
    const Frame& f = o.f;
    const ScaledPoint h = o.FromScales(0, -0.42f, 0.42f);
    const float xw = h.xs * f.W, yh = h.ys * f.H;
    o.path.AddRectangle(RectF(f.L, f.T, f.W, f.H));
    o.Polygon({{f.CX + xw, f.CY - yh}, {f.CX - xw, f.CY - yh}, {f.CX - xw, f.CY + yh}, {f.CX + xw, f.CY + yh}});
    o.path.CloseFigure();
    o.Winding();
    o.PlaceHandle(0, {f.CX + xw, f.CY + yh});
    o.LabelBox({f.CX, f.CY}, -2 * xw, 2 * yh);
}

void Drag47(Drag& d)
{
    d.SetHandle(ClampLowHigh(d.px, d.f.L, d.f.CX), ClampLowHigh(d.py, d.f.CY, d.f.B));
}

// Kinds 48 and 63: the bar with half-elliptic ends of radius r.
void CreateTenthWidth(CSRect& s)
{
    s.AdjustValue = Trunc(s.Width / 10);
}

float EndRadius(const Outline& o)
{
    const int a = o.s.AdjustValue;
    return float(Times(5, a) < o.f.W ? a : Trunc(o.f.W / 5));
}

void RoundEndedBar(Outline& o, float r)
{
    const Frame& f = o.f;
    o.Line({f.L + r, f.B}, {f.R - r, f.B});
    o.path.AddArc(f.R - 2 * r, f.T, 2 * r, f.H, 90, -180);
    o.Line({f.R - r, f.T}, {f.L + r, f.T});
    o.path.AddArc(f.L, f.T, 2 * r, f.H, -90, -180);
    o.path.CloseFigure();
}

// Kind 48: the rectangle with half-elliptic ends.
void Build48(Outline& o)
{
    RoundEndedBar(o, EndRadius(o));
    o.Winding();
}

// Kind 49: the delay, its right end a half ellipse; a follows the height.
void Create49(CSRect& s)
{
    s.AdjustValue = Trunc(s.Height / 2);
}

// Kind 49: the delay, a rectangle with a half-elliptic right end.
void Build49(Outline& o)
{
    const Frame& f = o.f;
    const int a = Trunc(f.H / 2);
    o.s.AdjustValue = a;
    const float r = float(Times(2, a) <= f.W ? a : Trunc(f.W / 2));
    o.path.AddArc(f.R - 2 * r, f.T, 2 * r, f.H, -90, 180);
    o.Line({f.R - r, f.B}, {f.L, f.B});
    o.Line({f.L, f.B}, {f.L, f.T});
    o.Line({f.L, f.T}, {f.R - r, f.T});
}

// Kind 50: the summing junction, an ellipse with its diagonals crossed.
void Build50(Outline& o)
{
    const Frame& f = o.f;
    const float dx = 0.354f * f.W, dy = 0.354f * f.H;
    o.path.AddEllipse(f.L, f.T, f.W, f.H);
    o.Line({f.CX + dx, f.CY - dy}, {f.CX - dx, f.CY + dy});
    o.path.CloseFigure();
    o.Line({f.CX + dx, f.CY + dy}, {f.CX - dx, f.CY - dy});
    o.path.CloseFigure();
}

// Kind 51: the display, four arcs; a follows the height.
void Create51(CSRect& s)
{
    s.AdjustValue = Trunc(0.2071251f * s.Height);
}

// Kind 51: the box with rounded corners drawn as four arcs.
void Build51(Outline& o)
{
    const Frame& f = o.f;
    const int a = Trunc(0.2071251f * f.H);
    o.s.AdjustValue = a;
    const float r = Times(4, a) <= f.W ? float(a) : f.W / 4;
    const float d = 2.828f * r, e = 1.414f * r;
    o.path.AddArc(f.R - r - e, f.T, d, d, -90, 135);
    o.path.AddArc(f.R - r - e, f.B - d, d, d, -45, 135);
    o.Line({f.R - r, f.B}, {f.L + r, f.B});
    o.path.AddArc(f.L + r - e, f.B - d, d, d, 90, 135);
    o.path.AddArc(f.L + r - e, f.T, d, d, 135, 135);
    o.path.CloseFigure();
    o.LabelBox({f.CX, f.CY}, f.W - 2 * r, f.H);
}

// Kind 52: the ellipse with its vertical and horizontal diameters.
void Build52(Outline& o)
{
    const Frame& f = o.f;
    o.path.AddEllipse(f.L, f.T, f.W, f.H);
    o.Line({f.CX, f.T}, {f.CX, f.B});
    o.path.CloseFigure();
    o.Line({f.L, f.CY}, {f.R, f.CY});
    o.path.CloseFigure();
}

// Kind 53: the collate, two triangles meeting at the centre.
void Build53(Outline& o)
{
    const Frame& f = o.f;
    o.Line({f.L, f.T}, {f.R, f.B});
    o.Line({f.R, f.B}, {f.L, f.B});
    o.Line({f.L, f.B}, {f.R, f.T});
    o.Line({f.R, f.T}, {f.L, f.T});
    o.path.CloseFigure();
    o.LabelBox({f.CX, f.CY}, 0.8f * f.W, 0.8f * f.H);
}

void Connect53(CSRect& s)
{
    AddConnectsScaled(s, {{0, 0}, {0, -0.5f}, {0, 0.5f}});
}

// Kinds 54 and 55: the downward triangle, 54 with a line across at the handle's height.
void DownTriangle(Outline& o)
{
    const Frame& f = o.f;
    o.Polygon({{f.L, f.T}, {f.R, f.T}, {f.CX, f.B}});
    o.path.CloseFigure();
}

void Create54(CSRect& s)
{
    s.AdjustValue = Trunc(s.Height / 4);
    AddHandle(s, -0.5f, 0.25f);
}

// Kind 54: the downward triangle with a line across at the handle's height.
void Build54(Outline& o)
{
    const Frame& f = o.f;
    DownTriangle(o);
    const ScaledPoint h = o.FromScales(0, -0.5f, 0.25f);
    const float y0 = f.CY + h.ys * f.H;
    // A frame of no height has no line across: its half length is 0, not a division by zero.
    const float k = f.H == 0 ? 0 : (f.B - y0) / f.H * f.W * 0.5f;
    o.Line({f.CX - k, y0}, {f.CX + k, y0});
    o.path.CloseFigure();
    o.PlaceHandle(0, {f.CX + h.xs * f.W, y0});
}

void Drag54(Drag& d)
{
    d.SetHandle(d.hx, ClampLowHigh(d.py, d.f.CY, d.f.B));
}

void Connect54(CSRect& s)
{
    AddConnectsScaled(s, {{-0.25f, 0}, {0.25f, 0}, {0, -0.5f}, {0, 0.5f}});
}

// Kind 56: the sort, a diamond with its horizontal diagonal.
void Build56(Outline& o)
{
    const Frame& f = o.f;
    o.Polygon({{f.CX, f.T}, {f.R, f.CY}, {f.CX, f.B}, {f.L, f.CY}});
    o.Line({f.R, f.CY}, {f.L, f.CY});
    o.path.CloseFigure();
}

// Kind 57: the six-sided box with two bevelled corners and inner edges.
void Build57(Outline& o)
{
    const Frame& f = o.f;
    const float d = f.H / 4;
    o.Polygon({{f.R, f.T}, {f.R, f.B - d}, {f.R - d, f.B}, {f.L, f.B}, {f.L, f.CY}, {f.L + f.H / 2, f.T}});
    o.Line({f.R, f.T}, {f.R - d, f.T + d});
    o.path.CloseFigure();
    o.Line({f.R - d, f.T + d}, {f.L + d, f.T + d});
    o.path.CloseFigure();
    o.Line({f.R - d, f.T + d}, {f.R - d, f.B});
    o.path.CloseFigure();
}

// Kind 58: the card with a cut corner and an angle mark.
void Create58(CSRect& s)
{
    s.AdjustValue = Trunc(s.Height / 3);
}

// Kind 58: the body with a cut corner and a bent strip at its top right.
void Build58(Outline& o)
{
    const Frame& f = o.f;
    const int a = o.s.AdjustValue;
    float r;
    if (Times(2, a) > f.W)
        r = f.W / 2;
    else if (Times(3, a) > f.H)
        r = f.H / 3;
    else
        r = float(a);
    const float e = f.W / 12, g = f.H / 6;
    o.Polygon({{f.R - e, f.T + g}, {f.R - e, f.B}, {f.L, f.B}, {f.L, f.T + g + r}, {f.L + r, f.T + g}});
    o.path.CloseFigure();
    o.Line({f.R - f.W / 6, f.T}, {f.R, f.T});
    o.path.CloseFigure();
    o.Line({f.R, f.T}, {f.R, f.T + f.H / 3});
}

// Kind 59: the six-sided figure narrowing from the full-height left side to the right.
void Build59(Outline& o)
{
    const Frame& f = o.f;
    o.Polygon({{f.L, f.T},
               {f.CX + 3.0f / 8 * f.W, f.CY - f.H / 4},
               {f.R, f.CY - 3.0f / 8 * f.H},
               {f.R, f.CY + 3.0f / 8 * f.H},
               {f.CX + 3.0f / 8 * f.W, f.CY + f.H / 4},
               {f.L, f.B}});
    o.path.CloseFigure();
}

void Connect59(CSRect& s)
{
    const Frame f = FrameOf(s);
    const float dy = f.H / 4 + 3.0f / 28 * f.H;
    AddConnectAt(s, {f.CX, f.CY - dy});
    AddConnectAt(s, {f.CX, f.CY + dy});
    AddConnectAt(s, {f.R, f.CY});
    AddConnectAt(s, {f.L, f.CY});
}

// Kind 60: the rectangle pinched at the middle of its top and bottom edges.
void Build60(Outline& o)
{
    const Frame& f = o.f;
    o.Polygon({{f.L, f.T}, {f.CX, f.CY - f.H / 4}, {f.R, f.T}, {f.R, f.B}, {f.CX, f.CY + f.H / 4}, {f.L, f.B}});
    o.path.CloseFigure();
}

void Connect60(CSRect& s)
{
    AddConnectsScaled(s, {{0, -0.25f}, {0, 0.25f}, {0.5f, 0}, {-0.5f, 0}});
}

// Kind 61: two overlapping ellipses.
void Build61(Outline& o)
{
    const Frame& f = o.f;
    o.path.AddEllipse(f.L, f.T, 2.0f / 3 * f.W, f.H);
    o.path.AddEllipse(f.CX - f.W / 6, f.T, 2.0f / 3 * f.W, f.H);
    o.NoLabelBox();
}

// Kind 62: the wavy rectangle with a line at the handle; its bottom connection point rides the wave.
void Build62(Outline& o)
{
    const Frame& f = o.f;
    const int a = o.s.AdjustValue;
    const int r = Times(4, a) < f.H ? a : Trunc(f.H / 4);
    const float y0 = f.B - float(Div(r, 2));
    o.path.AddBezier(PointF(f.L, y0), PointF(f.L + f.W / 3, y0 + 1.7f * float(r)),
                     PointF(f.R - f.W / 3, y0 - 1.7f * float(r)), PointF(f.R, y0));
    o.Line({f.R, y0}, {f.R, f.T});
    o.Line({f.R, f.T}, {f.L, f.T});
    o.Line({f.L, f.T}, {f.L, y0});
    o.path.CloseFigure();
    const ScaledPoint h = o.FromScales(0, -3.0f / 8, 0.5f);
    const float x0 = f.CX + h.xs * f.W;
    o.Line({x0, f.T}, {x0, f.B});
    o.path.CloseFigure();
    o.PlaceHandle(0, {x0, f.B});
    o.MoveConnectPoint(2, {f.CX, y0});
    o.LabelBox({(x0 + f.R) / 2, f.CY}, f.R - x0, f.H);
}

void Drag62(Drag& d)
{
    float x = d.px;
    if (x > d.f.CX - d.f.W / 8)
        x = d.f.CX - d.f.W / 8;
    if (x < d.f.CX - 3.0f / 8 * d.f.W)
        x = d.f.CX - 3.0f / 8 * d.f.W;
    d.SetHandle(x, d.hy);
}

void Connect62(CSRect& s)
{
    AddConnectsScaled(s, {{0, -0.5f}, {0.5f, 0}, {0, 0.25f}, {-0.5f, 0}});
}

// Kind 63: kind 48's bar with lines where its ends begin.
void Create63(CSRect& s)
{
    s.AdjustValue = Trunc(s.Width / 10);
    AddHandle(s, -0.4f, 0.25f);
}

// Kind 63: the rectangle with half-elliptic ends and lines where they begin.
void Build63(Outline& o)
{
    const Frame& f = o.f;
    const float r = EndRadius(o);
    RoundEndedBar(o, r);
    o.Line({f.R - r, f.T}, {f.R - r, f.B});
    o.path.CloseFigure();
    o.Line({f.L + r, f.B}, {f.L + r, f.T});
    o.path.CloseFigure();
    o.Winding();
    o.PlaceHandle(0, {f.L + r, f.B});
    o.LabelBox({f.CX, f.CY}, f.W - 2 * r, f.H);
}

void Drag63(Drag& d)
{
    int a = AddSaturated(d.s.AdjustValue, Trunc(d.px - d.hx));
    if (a < 0)
        a = 0;
    else if (float(a) > d.f.H / 2)
        a = Div(Trunc(d.f.H), 2);
    d.s.AdjustValue = a;
    d.SetHandle(d.px, d.hy);
}

// Kind 65: the strip a wide along the left side.
void Create65(CSRect& s)
{
    s.AdjustValue = Trunc(s.Width / 10);
    AddHandle(s, -0.4f, 0.25f);
}

// Kind 65: the strip along the left side with its top and bottom edges run on to the right.
void Build65(Outline& o)
{
    const Frame& f = o.f;
    const float a = float(o.s.AdjustValue);
    o.Line({f.L + a, f.T}, {f.L + a, f.B});
    o.Line({f.L + a, f.B}, {f.L, f.B});
    o.Line({f.L, f.B}, {f.L, f.T});
    o.Line({f.L, f.T}, {f.L + a, f.T});
    o.path.CloseFigure();
    o.Line({f.R, f.T}, {f.L + a, f.T});
    o.path.CloseFigure();
    o.Line({f.R, f.B}, {f.L + a, f.B});
    o.path.CloseFigure();
    o.PlaceHandle(0, {f.L + a, f.B});
    o.LabelBox({f.L + a / 2, f.CY}, a, f.H);
}

void Drag65(Drag& d)
{
    int a = AddSaturated(d.s.AdjustValue, Trunc(d.px - d.hx));
    if (a < 0)
        a = 0;
    else if (float(a) > d.f.W)
        a = Trunc(d.f.W);
    d.s.AdjustValue = a;
    d.SetHandle(d.px, d.hy);
    d.SetConnectPoint(0, (d.f.L + d.px) / 2, d.f.CY);
}

void Connect65(CSRect& s)
{
    const Frame f = FrameOf(s);
    AddConnectAt(s, {f.L + 0.05f * f.W, f.CY});
    AddConnectAt(s, {f.L, f.CY});
}

// Kind 66: the stacked cylinder.
void Build66(Outline& o)
{
    const Frame& f = o.f;
    const int a = o.s.AdjustValue;
    const int ri = Times(10, a) < f.H ? a : Trunc(f.H / 10);
    const float r = float(ri);
    o.path.AddArc(f.L, f.T - r, f.W, 2 * r, 0, 180);
    o.path.AddArc(f.L, f.T - float(Div(ri, 2)), f.W, 2 * r, 180, -180);
    o.path.AddArc(f.L, f.T, f.W, 2 * r, 0, 180);
    o.path.AddArc(f.L, f.T - r, f.W, 2 * r, 180, 180);
    o.Line({f.R, f.T}, {f.R, f.B - r});
    o.path.AddArc(f.L, f.B - 2 * r, f.W, 2 * r, 0, 180);
    o.Line({f.L, f.B - r}, {f.L, f.T});
    o.Winding();
    o.LabelBox({f.CX, f.CY + r}, f.W, f.H - 2 * r);
}

// Kind 67: the notched rectangle with a line r in from the left.
void Create67(CSRect& s)
{
    s.AdjustValue = Trunc(s.Width / 10);
    AddHandle(s, -0.4f, 0.5f);
}

// Kind 67: the rectangle with a notch in its right side and a vertical line inset on the left.
void Build67(Outline& o)
{
    const Frame& f = o.f;
    const float notch = f.R - 0.15f * f.H;
    o.Polygon({{f.L, f.T}, {f.R, f.T}, {notch, f.CY}, {f.R, f.B}, {f.L, f.B}});
    const int a = o.s.AdjustValue;
    const float r = float(Times(4, a) < f.W ? a : Trunc(f.W / 4));
    o.Line({f.L + r, f.T}, {f.L + r, f.B});
    o.path.CloseFigure();
    o.PlaceHandle(0, {f.L + r, f.B});
    o.MoveConnectPoint(1, {notch, f.CY});
    o.LabelBox({f.CX - 0.075f * f.H + r / 2, f.CY}, f.W - 0.15f * f.H - r, f.H);
}

// Kind 68: the pointed box with a line at the handle.
void Create68(CSRect& s)
{
    s.AdjustValue = Trunc(s.Width / 10);
    AddHandle(s, 0.4f, 0.5f);
}

// Kind 68: the pentagon pointing left with a vertical line at the handle.
void Build68(Outline& o)
{
    const Frame& f = o.f;
    o.Polygon({{f.L + f.H / 2, f.T}, {f.R, f.T}, {f.R, f.B}, {f.L + f.H / 2, f.B}, {f.L, f.CY}});
    const ScaledPoint h = o.FromScales(0, 0.4f, 0.5f);
    const float x0 = f.CX + h.xs * f.W;
    o.Line({x0, f.T}, {x0, f.B});
    o.path.CloseFigure();
    o.PlaceHandle(0, {x0, f.B});
    o.LabelBox({(f.L + f.H / 2 + x0) / 2, f.CY}, x0 - f.L - f.H / 2, f.H);
}

void Drag68(Drag& d)
{
    float x = d.px;
    if (x > d.f.R)
        x = d.f.R;
    if (x < d.f.CX)
        x = d.f.CX;
    d.SetHandle(x, d.hy);
}

} // namespace

void DragTopToMiddle(Drag& d)
{
    d.SetHandle(d.hx, ClampLowHigh(d.py, d.f.T, d.f.CY));
}

const Kind kKinds46To68[23] = {
    /* 46 */ {.create = CreateTopLine, .build = Build46, .drag = DragTopToMiddle},
    /* 47 */ {.create = Create47, .build = Build47, .drag = Drag47},
    /* 48 */ {.create = CreateTenthWidth, .build = Build48},
    /* 49 */ {.create = Create49, .build = Build49},
    /* 50 */ {.build = Build50},
    /* 51 */ {.create = Create51, .build = Build51},
    /* 52 */ {.build = Build52},
    /* 53 */ {.connect = Connect53, .build = Build53},
    /* 54 */ {.create = Create54, .connect = Connect54, .build = Build54, .drag = Drag54},
    /* 55 */ {.connect = Connect54, .build = DownTriangle},
    /* 56 */ {.build = Build56},
    /* 57 */ {.build = Build57},
    /* 58 */ {.create = Create58, .build = Build58},
    /* 59 */ {.connect = Connect59, .build = Build59},
    /* 60 */ {.connect = Connect60, .build = Build60},
    /* 61 */ {.build = Build61},
    /* 62 */ {.create = CreateInnerLine, .connect = Connect62, .build = Build62, .drag = Drag62},
    /* 63 */ {.create = Create63, .build = Build63, .drag = Drag63},
    /* 64 */ {},
    /* 65 */ {.create = Create65, .connect = Connect65, .build = Build65, .drag = Drag65},
    /* 66 */ {.create = CreateUprightCylinder, .build = Build66},
    /* 67 */ {.create = Create67, .connect = ConnectNotched, .build = Build67, .drag = DragValueToQuarterWidth},
    /* 68 */ {.create = Create68, .build = Build68, .drag = Drag68},
};

} // namespace srect
