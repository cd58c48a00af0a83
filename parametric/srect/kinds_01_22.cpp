// Kinds 1 to 22: the process boxes, polygons and stars, the ellipse, the cross, the rounded
// rectangles and the trapezoids.

#include "parametric/srect/srect_kinds.h"

namespace srect {
namespace {

// A polygon through points given as scales of the frame, with connection points on its vertices.
struct ScaledPolygon {
    // Each pair is an offset from the frame's centre as a fraction of its size: 0.5 in X is the
    // right edge and -0.5 in Y the top, since Y grows downward.
    const PointF* scales;
    int count;
};

// In a frame 200 wide and 100 high centred on (100, 50), the scale pair (0.5, 0.15) lands on (200,
// 65).
void AddScaledPolygon(Outline& o, const ScaledPolygon& poly)
{
    PointF pts[16];
    for (int i = 0; i < poly.count && i < 16; ++i)
        pts[i] = PointF(o.f.CX + poly.scales[i].X * o.f.W, o.f.CY + poly.scales[i].Y * o.f.H);
    o.path.AddPolygon(pts, poly.count);
}

// Points are added in table order, so a connection point's place in the sequence follows that of
// its vertex.
void ConnectScaledPolygon(CSRect& s, const ScaledPolygon& poly)
{
    for (int i = 0; i < poly.count; ++i)
        AddConnectScaled(s, poly.scales[i].X, poly.scales[i].Y);
}

// Kind 1: the predefined process, two verticals inset by a.
void Build1(Outline& o)
{
    const Frame& f = o.f;
    const int a = o.s.AdjustValue;
    const float d = InnerInset(o);
    FramePolygon(o);
    o.Line({f.R - d, f.T}, {f.R - d, f.B});
    // Ends the right vertical's figure. A GDI+ path joins consecutive open segments, so without
    // this a stray line would run to the start of the left vertical.
    o.path.CloseFigure();
    o.Line({f.L + d, f.T}, {f.L + d, f.B});
    o.PlaceHandle(0, {f.L + d, f.B});
    o.LabelBox({f.CX, f.CY}, f.W - 2 * float(a), f.H);
}

void BuildRectangle(Outline& o)
{
    o.path.AddRectangle(Gdiplus::RectF(o.f.L, o.f.T, o.f.W, o.f.H));
}

// Kind 4: the decision diamond.
void Build4(Outline& o)
{
    const Frame& f = o.f;
    o.Polygon({{f.R, f.CY}, {f.CX, f.B}, {f.L, f.CY}, {f.CX, f.T}});
    o.LabelBox({f.CX, f.CY}, 0.8f * f.W, 0.8f * f.H);
}

// Kind 5: the data parallelogram, its slant set by the handle.
void Create5(CSRect& s)
{
    AddHandle(s, 0.25f, 0.5f);
}

// Kind 5: the data parallelogram.
void Build5(Outline& o)
{
    const Frame& f = o.f;
    const ScaledPoint h = o.FromScales(0, 0.25f, 0.5f);
    // The handle is the source of the slant: a is its distance from the right edge. With W = 200
    // and a scale of 0.25, a is 100 - 50 = 50. The result overwrites AdjustValue on each build.
    const int a = Trunc(f.R - f.CX - h.xs * f.W);
    o.s.AdjustValue = a;
    // The slant stops at a quarter of the width. With W = 200, a handle dragged to the centre
    // gives a = 100, but d is 50 and the handle is drawn back at the corner, f.R - 50.
    const float d = float(Times(4, a) <= f.W ? a : Trunc(f.W / 4));
    // The slant is split evenly about the side edges, so the top right and bottom left corners lie
    // d outside the frame.
    o.Polygon({{f.R + d, f.T}, {f.R - d, f.B}, {f.L - d, f.B}, {f.L + d, f.T}});
    o.PlaceHandle(0, {f.R - d, f.B});
    o.LabelBox({f.CX, f.CY}, f.W - 2 * d, f.H);
}

void Drag5(Drag& d)
{
    d.s.InvalidateOffset(0, 0);
    d.SetHandle(ClampLowHigh(d.px, d.f.CX, d.f.R), d.hy);
}

// Kind 6: manual input, the top edge sloping by a.
void Create6(CSRect& s)
{
    s.AdjustValue = Trunc(s.Height / 2);
}

// Kind 6: manual input, the top edge sloping.
void Build6(Outline& o)
{
    const Frame& f = o.f;
    const int a = o.s.AdjustValue;
    // Limiting the drop to half the height keeps the low end of the top edge from passing the
    // centre line, which is where the label box begins.
    const float d = float(Times(2, a) < f.H ? a : Trunc(f.H / 2));
    o.Polygon({{f.R, f.T}, {f.R, f.B}, {f.L, f.B}, {f.L, f.T + d}});
    o.LabelBox({f.CX, f.CY + f.H / 4}, f.W, f.H / 2);
}

void Connect6(CSRect& s)
{
    // The top point sits at -0.25 because the initial drop of half the height puts the middle of
    // the sloping edge a quarter of the height below the top.
    AddConnectsScaled(s, {{0, -0.25f}, {0.5f, 0}, {0, 0.5f}, {-0.5f, 0}});
}

// Kind 7: the isosceles triangle.
void Build7(Outline& o)
{
    const Frame& f = o.f;
    o.Polygon({{f.CX, f.T}, {f.R, f.B}, {f.L, f.B}});
    o.LabelBox({f.CX, f.CY + f.H / 4}, f.W, f.H / 2);
}

void Connect7(CSRect& s)
{
    AddConnectsScaled(s, {{0, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
}

// Kind 8: the pentagon.
void Build8(Outline& o)
{
    const Frame& f = o.f;
    o.Polygon({{f.CX, f.T},
               {f.R, f.CY - f.H / 8},
               {f.CX + 3.0f / 8 * f.W, f.B},
               {f.CX - 3.0f / 8 * f.W, f.B},
               {f.L, f.CY - f.H / 8}});
}

void Connect8(CSRect& s)
{
    // The order is top, left, right, bottom left, bottom right, which differs from the vertex
    // order in Build8, so an index into one does not fit the other.
    AddConnectsScaled(s, {{0, -0.5f}, {-0.5f, -1.0f / 8}, {0.5f, -1.0f / 8}, {-3.0f / 8, 0.5f}, {3.0f / 8, 0.5f}});
}

// Kind 9: the hexagon.
void Build9(Outline& o)
{
    const Frame& f = o.f;
    o.Polygon({{f.R, f.CY},
               {f.CX + f.W / 4, f.B},
               {f.CX - f.W / 4, f.B},
               {f.L, f.CY},
               {f.CX - f.W / 4, f.T},
               {f.CX + f.W / 4, f.T}});
}

void Connect9(CSRect& s)
{
    AddConnectsScaled(s, {{-0.25f, -0.5f}, {0.25f, -0.5f}, {0.5f, 0}, {0.25f, 0.5f}, {-0.25f, 0.5f}, {-0.5f, 0}});
}

// Kinds 10 to 14: polygons whose connection points are their vertices.
const PointF kPoly10[] = {{0.5f, 0.15f},  {0.25f, 0.5f}, {-0.25f, 0.5f}, {-0.5f, 0.15f},
                          {-0.4f, -0.3f}, {0, -0.5f},    {0.4f, -0.3f}};
const PointF kPoly11[] = {{0.5f, -0.2f}, {0.5f, 0.2f},   {0.2f, 0.5f},   {-0.2f, 0.5f},
                          {-0.5f, 0.2f}, {-0.5f, -0.2f}, {-0.2f, -0.5f}, {0.2f, -0.5f}};
// Tips and inner corners alternate, starting from the right tip, which makes a five-pointed star.
const PointF kPoly12[] = {{0.5f, -0.175f}, {0.2f, 0.075f},   {0.325f, 0.5f},     {0, 0.2f},  {-0.325f, 0.5f},
                          {-0.2f, 0.075f}, {-0.5f, -0.175f}, {-0.125f, -0.175f}, {0, -0.5f}, {0.125f, -0.175f}};
// The outline of two overlapping triangles. The side from (0, -0.5) to (0.5, 0.25) passes through
// (1/6, -0.25) and (1/3, 0), which are the inner corners.
const PointF kPoly13[] = {{1.0f / 3, 0},       {0.5f, 0.25f},  {1.0f / 6, 0.25f},  {0, 0.5f},
                          {-1.0f / 6, 0.25f},  {-0.5f, 0.25f}, {-1.0f / 3, 0},     {-0.5f, -0.25f},
                          {-1.0f / 6, -0.25f}, {0, -0.5f},     {1.0f / 6, -0.25f}, {0.5f, -0.25f}};
const PointF kPoly14[] = {{0, -0.5f},      {0.15f, -0.275f},  {0.425f, -0.3f},  {0.325f, -0.05f}, {0.5f, 0.15f},
                          {0.25f, 0.225f}, {0.225f, 0.5f},    {0, 0.35f},       {-0.225f, 0.5f},  {-0.25f, 0.225f},
                          {-0.5f, 0.15f},  {-0.325f, -0.05f}, {-0.425f, -0.3f}, {-0.15f, -0.275f}};

// Taking the table as template arguments yields a plain function for each polygon that fits the
// kind table. N is not deduced from P, so it must match the array's length.
template <const PointF* P, int N> void BuildPoly(Outline& o)
{
    AddScaledPolygon(o, {P, N});
}

template <const PointF* P, int N> void ConnectPoly(CSRect& s)
{
    ConnectScaledPolygon(s, {P, N});
}

void BuildEllipse(Outline& o)
{
    o.path.AddEllipse(o.f.L, o.f.T, o.f.W, o.f.H);
    o.LabelBox({o.f.CX, o.f.CY}, 0.8f * o.f.W, 0.9f * o.f.H);
}

// Kind 17: the right triangle.
void Build17(Outline& o)
{
    const Frame& f = o.f;
    o.Polygon({{f.L, f.T}, {f.R, f.B}, {f.L, f.B}});
    o.LabelBox({f.CX + f.W / 4, f.CY + f.H / 4}, f.W / 2, f.H / 2);
}

void Connect17(CSRect& s)
{
    // The first point, at the frame's centre, is the middle of the slanting side; the rest are the
    // three corners.
    AddConnectsScaled(s, {{0, 0}, {-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}});
}

// Kind 18: the cross, bar widths set by two handles.
void Create18(CSRect& s)
{
    // The handles must be added in this order: Build18 and Drag18 take handle 0, on the top edge,
    // for the upright bar and handle 1, on the right edge, for the level bar.
    s.AdjustValue = Trunc(s.Width / 4);
    AddHandle(s, 1.0f / 8, -0.5f);
    AddHandle(s, 0.5f, -1.0f / 8);
}

// Kind 18: the cross.
void Build18(Outline& o)
{
    const Frame& f = o.f;
    const ScaledPoint h0 = o.FromScales(0, 1.0f / 8, -0.5f);
    const ScaledPoint h1 = o.FromScales(1, 0.5f, -1.0f / 8);
    // u and v are half the bar widths. Handle 1 lies above the centre, so its negative Y scale is
    // negated: with W = 240 and H = 160 the initial scales give u = 30 and v = 20.
    const float u = h0.xs * f.W, v = -h1.ys * f.H;
    o.Polygon({{f.CX - u, f.T},
               {f.CX + u, f.T},
               {f.CX + u, f.CY - v},
               {f.R, f.CY - v},
               {f.R, f.CY + v},
               {f.CX + u, f.CY + v},
               {f.CX + u, f.B},
               {f.CX - u, f.B},
               {f.CX - u, f.CY + v},
               {f.L, f.CY + v},
               {f.L, f.CY - v},
               {f.CX - u, f.CY - v}});
    o.PlaceHandle(0, h0.p);
    o.PlaceHandle(1, h1.p);
    // The label is kept to the square where the bars cross.
    o.LabelBox({f.CX, f.CY}, 2 * u, 2 * v);
}

void Drag18(Drag& d)
{
    // Each handle slides along one axis only. Stopping both at the centre keeps u and v from going
    // negative, which would turn the outline inside out.
    if (d.which == 0) {
        d.SetHandle(ClampLowHigh(d.px, d.f.CX, d.f.R), d.hy);
    } else {
        float y = d.py;
        if (y > d.f.CY)
            y = d.f.CY;
        if (y < d.f.T)
            y = d.f.T;
        d.SetHandle(d.hx, y);
    }
}

// Kind 19: the rounded process box, its radius from the handle.
void Create19(CSRect& s)
{
    AddHandle(s, 0.333f, -0.5f);
}

// Kind 19: the rounded process box.
void Build19(Outline& o)
{
    const Frame& f = o.f;
    const ScaledPoint h = o.FromScales(0, 0.333f, -0.5f);
    const int a = Trunc(f.R - f.CX - h.xs * f.W);
    o.s.AdjustValue = a;
    float r;
    // While the handle stays between the centre and the right edge, a is at most half the width,
    // so the height is the limit that matters. With W = 200, H = 60 and the handle at the centre,
    // a = 100 and r = 30.
    if (Times(2, a) > f.H)
        r = float(Trunc(f.H / 2));
    else if (Times(2, a) > f.W)
        r = float(Trunc(f.W / 2));
    else
        r = float(a);
    RoundedRect(o, r);
    // Placed from r rather than from the stored scale, so the handle sits where the corner begins
    // even when the radius was limited.
    o.PlaceHandle(0, {f.R - r, f.T});
    o.LabelBox({f.CX, f.CY}, f.W - 2 * r, f.H);
}

void DragCentreToRight(Drag& d)
{
    d.SetHandle(ClampLowHigh(d.px, d.f.CX, d.f.R), d.hy);
}

// Kind 20: the rounded rectangle, with semicircular ends once it is long and low.
void Build20(Outline& o)
{
    const Frame& f = o.f;
    float r = f.W / 16;
    // With W = 320 the radius is 20; at H = 30 it drops to 15 and each end becomes a semicircle.
    if (2 * r > f.H)
        r = f.H / 2;
    RoundedRect(o, r);
    o.LabelBox({f.CX, f.CY}, f.W - 2 * r, f.H);
}

// Kinds 21 and 22: trapezoids whose top corner follows the handle.
void CreateTopQuarter(CSRect& s)
{
    AddHandle(s, 0.25f, -0.5f);
}

// Kind 21: the right trapezoid, its top corner on the handle.
void Build21(Outline& o)
{
    const Frame& f = o.f;
    const ScaledPoint h = o.FromScales(0, 0.25f, -0.5f);
    const float m = f.CX + h.xs * f.W;
    o.Polygon({{f.L, f.T}, {m, f.T}, {f.R, f.B}, {f.L, f.B}});
    o.PlaceHandle(0, {m, f.T});
    // The label spans only the part under the top edge, from the left side to m, clear of the
    // slanting side.
    o.LabelBox({(f.L + m) / 2, f.CY}, m - f.L, f.H);
}

void Drag21(Drag& d)
{
    // The corner may travel the whole width; at the left edge the top side shrinks to nothing and
    // the figure becomes a triangle.
    const float x = ClampLowHigh(d.px, d.f.L, d.f.R);
    d.SetHandle(x, d.hy);
    // Index 1 is the top right corner in the order set by Connect21, so the two must change
    // together.
    d.SetConnectPoint(1, x, d.hy);
}

void Connect21(CSRect& s)
{
    AddConnectsScaled(s, {{-0.5f, -0.5f}, {0.25f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
}

// Kind 22: the isosceles trapezoid, its top corners mirrored about the handle.
void Build22(Outline& o)
{
    const Frame& f = o.f;
    const ScaledPoint h = o.FromScales(0, 0.25f, -0.5f);
    const float sw = h.xs * f.W;
    o.Polygon({{f.CX - sw, f.T}, {f.CX + sw, f.T}, {f.R, f.B}, {f.L, f.B}});
    o.PlaceHandle(0, {f.CX + sw, f.T});
    o.LabelBox({f.CX, f.CY}, 2 * sw, f.H);
}

void Drag22(Drag& d)
{
    const float x = ClampLowHigh(d.px, d.f.CX, d.f.R);
    d.SetHandle(x, d.hy);
    d.SetConnectPoint(1, x, d.hy);
    // Index 0 is the top left corner in Connect22. It mirrors the handle about the centre: with CX
    // = 100 and x = 150 it goes to 50.
    d.SetConnectPoint(0, 2 * d.f.CX - x, d.f.T);
}

void Connect22(CSRect& s)
{
    AddConnectsScaled(s, {{-0.25f, -0.5f}, {0.25f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
}

} // namespace

// Turns the pointer's horizontal distance from the handle into a change of AdjustValue, held
// between 0 and a quarter of the width. With W = 200 and a value of 20, a move of 45 gives 65, cut
// to 50. It does not move the handle; the build functions paired with it place the handle from the
// value.
void DragValueToQuarterWidth(Drag& d)
{
    int a = AddSaturated(d.s.AdjustValue, Trunc(d.px - d.hx));
    if (a < 0)
        a = 0;
    else if (a > Trunc(d.f.W / 4))
        a = Trunc(d.f.W / 4);
    d.s.AdjustValue = a;
}

// Entry i describes kind i + 1, so the order is fixed. Members left out keep the defaults of Kind,
// and the designators must follow its declaration order. Kind 18 sets twoHandles because Drag18
// tells its handles apart by d.which.
const Kind kKinds01To22[22] = {
    /* 1 */ {.create = CreateInnerLine, .build = Build1, .drag = DragValueToQuarterWidth},
    /* 2 */ {.build = BuildRectangle},
    /* 3 */ {.build = BuildRectangle},
    /* 4 */ {.build = Build4},
    /* 5 */ {.create = Create5, .build = Build5, .drag = Drag5},
    /* 6 */ {.create = Create6, .connect = Connect6, .build = Build6},
    /* 7 */ {.connect = Connect7, .build = Build7},
    /* 8 */ {.connect = Connect8, .build = Build8},
    /* 9 */ {.connect = Connect9, .build = Build9},
    /* 10 */ {.connect = ConnectPoly<kPoly10, 7>, .build = BuildPoly<kPoly10, 7>},
    /* 11 */ {.connect = ConnectPoly<kPoly11, 8>, .build = BuildPoly<kPoly11, 8>},
    /* 12 */ {.connect = ConnectPoly<kPoly12, 10>, .build = BuildPoly<kPoly12, 10>},
    /* 13 */ {.connect = ConnectPoly<kPoly13, 12>, .build = BuildPoly<kPoly13, 12>},
    /* 14 */ {.connect = ConnectPoly<kPoly14, 14>, .build = BuildPoly<kPoly14, 14>},
    /* 15 */ {.build = BuildEllipse},
    /* 16 */ {.build = BuildEllipse},
    /* 17 */ {.connect = Connect17, .build = Build17},
    /* 18 */ {.create = Create18, .build = Build18, .drag = Drag18, .twoHandles = true},
    /* 19 */ {.create = Create19, .build = Build19, .drag = DragCentreToRight},
    /* 20 */ {.build = Build20},
    /* 21 */ {.create = CreateTopQuarter, .connect = Connect21, .build = Build21, .drag = Drag21},
    /* 22 */ {.create = CreateTopQuarter, .connect = Connect22, .build = Build22, .drag = Drag22},
};

} // namespace srect
