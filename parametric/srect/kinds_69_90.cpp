// Kinds 69 to 90: notched and pointed boxes, arc-sided boxes, the winding-filled figures, braces,
// brackets and parentheses, and the rectangles with a dividing line, many connection points, a hole
// or slanted lines.

#include "parametric/srect/srect_kinds.h"

namespace srect {
namespace {

// Kind 69: the rectangle with a notch in its right side.
void Build69(Outline& o)
{
    const Frame& f = o.f;
    const float notch = f.R - 0.15f * f.H;
    o.Polygon({{f.L, f.T}, {f.R, f.T}, {notch, f.CY}, {f.R, f.B}, {f.L, f.B}});
    o.MoveConnectPoint(1, {notch, f.CY});
    o.LabelBox({f.CX - 0.075f * f.H, f.CY}, f.W - 0.15f * f.H, f.H);
}

// Kind 70: the pentagon whose left point sits on the left edge.
void Build70(Outline& o)
{
    const Frame& f = o.f;
    o.Polygon({{f.L + f.H / 2, f.T}, {f.R, f.T}, {f.R, f.B}, {f.L + f.H / 2, f.B}, {f.L, f.CY}});
    o.LabelBox({f.CX + f.H / 4, f.CY}, f.W - f.H / 2, f.H);
}

// Kind 71: the pentagon pointing right.
void Build71(Outline& o)
{
    const Frame& f = o.f;
    o.Polygon({{f.L, f.T}, {f.CX - f.W / 5, f.T}, {f.R, f.CY}, {f.CX - f.W / 5, f.B}, {f.L, f.B}});
}

void Connect71(CSRect& s)
{
    AddConnectsScaled(s, {{-0.5f, 0}, {0.5f, 0}});
}

// Kind 72: the box with a rounded right side.
void Build72(Outline& o)
{
    const Frame& f = o.f;
    o.path.AddArc(f.CX - f.W / 4, f.T, 3 * f.W / 4, f.H, -90, 180);
    o.Line({f.CX + f.W / 8, f.B}, {f.L, f.B});
    o.Line({f.L, f.B}, {f.L, f.T});
    o.Line({f.L, f.T}, {f.CX + f.W / 8, f.T});
}

void Connect72(CSRect& s)
{
    AddConnectsScaled(s, {{0, -0.5f}, {0.5f, 0}, {0, 0.5f}, {-0.5f, -0.25f}, {-0.5f, 0.25f}});
}

// Kinds 73 and 74 share the right arc and the bottom edge.
void ArcSidedStart(Outline& o)
{
    const Frame& f = o.f;
    o.path.AddArc(f.CX - 5 * f.W / 8, f.T, 9 * f.W / 8, f.H, -90, 180);
    o.Line({f.CX - f.W / 16, f.B}, {f.L, f.B});
}

// Kind 73: the box with a rounded right side and a concave left side.
void Build73(Outline& o)
{
    const Frame& f = o.f;
    ArcSidedStart(o);
    o.path.AddArc(f.CX - 5 * f.W / 8, f.T, f.W / 4, f.H, 90, -180);
    o.Line({f.L, f.T}, {f.CX - f.W / 16, f.T});
}

void Connect73(CSRect& s)
{
    AddConnectsScaled(s, {{0, -0.5f}, {0.5f, 0}, {0, 0.5f}, {-3.0f / 8, 0}});
}

// Kind 74: the box with a rounded right side, a bulging left side and a second left arc beside it.
void Build74(Outline& o)
{
    const Frame& f = o.f;
    ArcSidedStart(o);
    o.path.AddArc(f.CX - 5 * f.W / 8, f.T, f.W / 8, f.H, 90, -180);
    o.Line({f.L, f.T}, {f.CX - f.W / 16, f.T});
    o.path.CloseFigure();
    o.path.AddArc(f.CX - 3 * f.W / 4, f.T, f.W / 8, f.H, 90, -180);
    o.path.StartFigure();
    o.path.AddArc(f.CX - 3 * f.W / 4, f.T, f.W / 8, f.H, 90, -180);
}

void Connect74(CSRect& s)
{
    AddConnectsScaled(s, {{0, -0.5f}, {0.5f, 0}, {0, 0.5f}, {-5.0f / 8, 0}});
}

// Kinds 75, 76, 77 and 79 mark the shadow for the winding rule.
void CreateWindingShadow(CSRect& s)
{
    s.Path.Flags |= PATH_FILLED | PATH_WINDING_SHADOW;
}

// Kind 75: the arch-topped box with the sides of a triangle inside.
void Build75(Outline& o)
{
    const Frame& f = o.f;
    const float y = f.T + 3 * f.H / 8;
    o.Line({f.L, f.B}, {f.L, y});
    o.path.AddArc(f.L, f.T, f.W, 3 * f.H / 4, 180, 180);
    o.Line({f.R, y}, {f.R, f.B});
    o.Line({f.R, f.B}, {f.L, f.B});
    o.Line({f.L, f.B}, {f.CX, f.T});
    o.Line({f.CX, f.T}, {f.R, f.B});
    o.Winding();
}

// Kind 76: the arch-topped box with an upward-bulging bottom and the sides of a triangle inside.
void Build76(Outline& o)
{
    const Frame& f = o.f;
    const float y = f.T + 3 * f.H / 8;
    o.path.AddArc(f.L, f.T, f.W, 3 * f.H / 4, 180, 180);
    o.Line({f.R, y}, {f.R, f.B});
    o.path.AddArc(f.L, f.B - f.H / 8, f.W, f.H / 4, 0, -180);
    o.Line({f.L, f.B}, {f.L, y});
    o.path.StartFigure();
    o.Line({f.L, f.B}, {f.CX, f.T});
    o.Line({f.CX, f.T}, {f.R, f.B});
    o.Line({f.R, f.B}, {f.CX, f.T});
    o.Line({f.CX, f.T}, {f.L, f.B});
    o.Winding();
}

// Kind 77: the cylinder with a second rim, its depth d from a.
void Create77(CSRect& s)
{
    s.AdjustValue = Trunc(s.Height / 10);
    CreateWindingShadow(s);
}

// Kind 77: the upright cylinder with a second rim below its top.
void Build77(Outline& o)
{
    const Frame& f = o.f;
    const int a = o.s.AdjustValue;
    const int di = Times(10, a) < f.H ? a : Trunc(f.H / 10);
    const float d = float(di);
    o.path.AddArc(f.L, f.T - d, f.W, 2 * d, 0, 180);
    o.path.AddArc(f.L, f.T - d, f.W, 2 * d, 180, 180);
    o.Line({f.R, f.T}, {f.R, f.B - d});
    o.path.AddArc(f.L, f.B - 2 * d, f.W, 2 * d, 0, 180);
    o.Line({f.L, f.B - d}, {f.L, f.T});
    o.path.StartFigure();
    o.path.AddArc(f.L, f.T - float(Div(di, 2)), f.W, 2 * d, 0, 180);
    o.Winding();
    o.LabelBox({f.CX, f.CY}, f.W, f.H - d);
}

// Kind 78: the terminal with its screen, stand and buttons.
void Build78(Outline& o)
{
    const Frame& f = o.f;
    const float d = f.W / 8 <= f.H ? f.W / 8 : f.H;
    const float h9 = f.H / 9, h7 = f.H / 7;
    o.Line({f.L + d / 2, f.T}, {f.R - d / 2, f.T});
    o.path.AddArc(f.R - d, f.T, d, d, 270, 90);
    o.Line({f.R, f.T + d / 2}, {f.R, f.B - d / 2});
    o.path.AddArc(f.R - d, f.B - d, d, d, 0, 90);
    o.Line({f.R - d / 2, f.B}, {f.L + d, f.B});
    o.Line({f.L, f.B - d}, {f.L, f.T + d / 2});
    o.path.AddArc(f.L, f.T, d, d, 180, 90);
    o.path.AddRectangle(Gdiplus::RectF(f.CX - 3 * f.W / 8, f.T, 3 * f.W / 4, f.H / 2));
    o.Line({f.CX - f.W / 4, f.B}, {f.CX - f.W / 4, f.CY + h9 + d});
    o.path.AddArc(f.CX - f.W / 4, f.CY + h9, d, d, 180, 90);
    o.Line({f.CX - f.W / 4 + d, f.CY + h9}, {f.CX + f.W / 4 - d, f.CY + h9});
    o.path.AddArc(f.CX + f.W / 4 - d, f.CY + h9, d, d, 270, 90);
    o.Line({f.CX + f.W / 4, f.CY + h9 + d}, {f.CX + f.W / 4, f.B});
    o.path.AddRectangle(Gdiplus::RectF(f.CX - 3 * f.W / 16, f.CY + h7, f.W / 8, f.H / 4));
    o.path.AddRectangle(Gdiplus::RectF(f.L + f.W / 32, f.T + f.H / 16, f.W / 16, f.H / 16));
    o.path.AddRectangle(Gdiplus::RectF(f.R - 3 * f.W / 32, f.T + f.H / 16, f.W / 16, f.H / 16));
    o.Winding();
    o.LabelBox({f.CX, f.CY + 3 * f.H / 4}, f.W, f.H / 2);
}

// Kinds 80 to 85: the depth r of a brace, bracket or parenthesis.
float BraceDepth(const Frame& f, bool single)
{
    float r = f.H / 12;
    if (single) {
        if (2 * r > f.W)
            r = f.W / 2;
    } else if (4 * r > f.W) {
        r = f.W / 4;
    }
    return r;
}

void LeftBrace(Outline& o, float r)
{
    const Frame& f = o.f;
    o.path.AddArc(f.L + r, f.T, 2 * r, 2 * r, 180, 90);
    o.path.StartFigure();
    o.Line({f.L + r, f.T + r}, {f.L + r, f.CY - r / 2});
    o.path.StartFigure();
    o.Line({f.L + r, f.CY - r / 2}, {f.L, f.CY});
    o.path.StartFigure();
    o.Line({f.L, f.CY}, {f.L + r, f.CY + r / 2});
    o.path.StartFigure();
    o.Line({f.L + r, f.CY + r / 2}, {f.L + r, f.B - r});
    o.path.StartFigure();
    o.path.AddArc(f.L + r, f.B - 2 * r, 2 * r, 2 * r, 90, 90);
}

// Kind 80: the left brace.
void Build80(Outline& o)
{
    const float r = BraceDepth(o.f, true);
    LeftBrace(o, r);
    o.LabelBox({o.f.CX + r, o.f.CY}, o.f.W - 2 * r, o.f.H);
}

// Kind 81: braces on both sides.
void Build81(Outline& o)
{
    const Frame& f = o.f;
    const float r = BraceDepth(f, false);
    LeftBrace(o, r);
    o.path.StartFigure();
    o.path.AddArc(f.R - 3 * r, f.T, 2 * r, 2 * r, 270, 90);
    o.path.StartFigure();
    o.Line({f.R - r, f.T + r}, {f.R - r, f.CY - r / 2});
    o.path.StartFigure();
    o.Line({f.R - r, f.CY - r / 2}, {f.R, f.CY});
    o.path.StartFigure();
    o.Line({f.R, f.CY}, {f.R - r, f.CY + r / 2});
    o.path.StartFigure();
    o.Line({f.R - r, f.CY + r / 2}, {f.R - r, f.B - r});
    o.path.StartFigure();
    o.path.AddArc(f.R - 3 * r, f.B - 2 * r, 2 * r, 2 * r, 0, 90);
    o.LabelBox({f.CX, f.CY}, f.W - 4 * r, f.H);
}

void LeftBracket(Outline& o, float r)
{
    const Frame& f = o.f;
    o.Line({f.L + r, f.T}, {f.L, f.T});
    o.path.StartFigure();
    o.Line({f.L, f.T}, {f.L, f.B});
    o.path.StartFigure();
    o.Line({f.L, f.B}, {f.L + r, f.B});
}

// Kind 82: the left bracket.
void Build82(Outline& o)
{
    LeftBracket(o, BraceDepth(o.f, false));
}

// Kind 83: brackets on both sides.
void Build83(Outline& o)
{
    const Frame& f = o.f;
    const float r = BraceDepth(f, false);
    LeftBracket(o, r);
    o.path.StartFigure();
    o.Line({f.R - r, f.T}, {f.R, f.T});
    o.path.StartFigure();
    o.Line({f.R, f.T}, {f.R, f.B});
    o.path.StartFigure();
    o.Line({f.R, f.B}, {f.R - r, f.B});
}

void LeftParenthesis(Outline& o, float r)
{
    const Frame& f = o.f;
    o.path.AddArc(f.L, f.T, 2 * r, f.H, 90, 180);
    o.path.AddArc(f.L, f.T, 2 * r, f.H, -90, -180);
}

// Kind 84: the left parenthesis.
void Build84(Outline& o)
{
    LeftParenthesis(o, BraceDepth(o.f, false));
}

// Kind 85: parentheses on both sides.
void Build85(Outline& o)
{
    const Frame& f = o.f;
    const float r = BraceDepth(f, false);
    LeftParenthesis(o, r);
    o.path.StartFigure();
    o.path.AddArc(f.R - 2 * r, f.T, 2 * r, f.H, 270, 180);
    o.path.AddArc(f.R - 2 * r, f.T, 2 * r, f.H, -270, -180);
    o.LabelBox({f.CX, f.CY}, f.W - 2 * r, f.H);
}

// Kind 86: the rectangle with a dividing line at the handle's height.
void Build86(Outline& o)
{
    const Frame& f = o.f;
    FramePolygon(o);
    o.path.CloseFigure();
    const ScaledPoint h = o.FromScales(0, -0.5f, -3.0f / 8);
    o.Line(h.p, {f.R, h.p.Y});
    o.path.CloseFigure();
    o.PlaceHandle(0, h.p);
    o.LabelBox({f.CX, f.CY}, f.W, 2 * (f.CY - h.p.Y));
}

// Kind 87: the rectangle.
void Build87(Outline& o)
{
    FramePolygon(o);
    o.path.CloseFigure();
}

void Connect87(CSRect& s)
{
    AddConnectsScaled(s, {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
    for (int k = 1; k <= 7; ++k) {
        AddConnectScaled(s, float(k) / 8 - 0.5f, -0.5f);
        AddConnectScaled(s, float(k) / 8 - 0.5f, 0.5f);
    }
    for (int k = 1; k <= 7; ++k) {
        AddConnectScaled(s, -0.5f, float(k) / 8 - 0.5f);
        AddConnectScaled(s, 0.5f, float(k) / 8 - 0.5f);
    }
}

// Kind 88: the frame with a centred rectangular hole, its corner on the handle.
void Create88(CSRect& s)
{
    const Frame f = FrameOf(s);
    auto* h = new CCtrlPt(PointF(f.L + f.W / 8, f.T + f.H / 8), CPT_ADJUST, CPT_SHOWN, 4);
    h->UpdateScales(f.W, f.H, f.CX, f.CY);
    s.CptAlter.AddTail(h);
}

// Kind 88: the frame with a rectangular hole set by the handle.
void Build88(Outline& o)
{
    const Frame& f = o.f;
    const ScaledPoint h = o.FromScales(0, -3.0f / 8, -3.0f / 8);
    const float sw = h.xs * f.W, sh = h.ys * f.H;
    FramePolygon(o);
    o.Polygon({{f.CX + sw, f.CY + sh}, {f.CX - sw, f.CY + sh}, {f.CX - sw, f.CY - sh}, {f.CX + sw, f.CY - sh}});
    o.PlaceHandle(0, {f.CX + sw, f.CY + sh});
    o.NoLabelBox();
}

void Drag88(Drag& d)
{
    const float y = ClampLowHigh(d.py, d.f.T, d.f.CY);
    const float x = ClampLowHigh(d.px, d.f.L, d.f.CX);
    d.SetHandle(x, y);
}

// Kind 90: the rectangle with two verticals and two parallel slanted lines d inside its sides.
void Build90(Outline& o)
{
    const Frame& f = o.f;
    const int a = o.s.AdjustValue;
    const float d = InnerInset(o);
    FramePolygon(o);
    o.Line({f.R - d, f.T}, {f.R - d, f.B});
    o.path.CloseFigure();
    o.Line({f.L + d, f.T}, {f.L, f.B});
    o.path.CloseFigure();
    o.Line({f.R, f.T}, {f.R - d, f.B});
    o.path.CloseFigure();
    o.Line({f.L + d, f.T}, {f.L + d, f.B});
    o.PlaceHandle(0, {f.L + d, f.B});
    o.LabelBox({f.CX, f.CY}, f.W - 2 * float(a), f.H);
}

} // namespace

void ConnectNotched(CSRect& s)
{
    const Frame f = FrameOf(s);
    AddConnectAt(s, {f.CX, f.T});
    AddConnectAt(s, {f.R - 0.15f * f.H, f.CY});
    AddConnectAt(s, {f.CX, f.B});
    AddConnectAt(s, {f.L, f.CY});
}

const Kind kKinds69To90[22] = {
    /* 69 */ {.connect = ConnectNotched, .build = Build69},
    /* 70 */ {.build = Build70},
    /* 71 */ {.connect = Connect71, .build = Build71},
    /* 72 */ {.connect = Connect72, .build = Build72},
    /* 73 */ {.connect = Connect73, .build = Build73},
    /* 74 */ {.connect = Connect74, .build = Build74},
    /* 75 */ {.create = CreateWindingShadow, .build = Build75},
    /* 76 */ {.create = CreateWindingShadow, .build = Build76},
    /* 77 */ {.create = Create77, .build = Build77},
    /* 78 */ {.build = Build78},
    /* 79 */ {.create = CreateWindingShadow},
    /* 80 */ {.build = Build80},
    /* 81 */ {.build = Build81},
    /* 82 */ {.build = Build82},
    /* 83 */ {.build = Build83},
    /* 84 */ {.build = Build84},
    /* 85 */ {.build = Build85},
    /* 86 */ {.create = CreateTopLine, .build = Build86, .drag = DragTopToMiddle},
    /* 87 */ {.connect = Connect87, .build = Build87},
    /* 88 */ {.create = Create88, .build = Build88, .drag = Drag88, .noConnectPoints = true, .noLabel = true},
    /* 89 */ {.noConnectPoints = true},
    /* 90 */ {.create = CreateInnerLine, .build = Build90, .drag = DragValueToQuarterWidth, .noConnectPoints = true},
};

} // namespace srect
