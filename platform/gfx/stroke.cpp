// Stroking with a Pen: cairo strokes the body of each figure; caps that cairo lacks (triangle,
// anchors, custom and arrow caps, or different caps at the two ends) are built as geometry along
// each open figure's end tangents, and the body is shortened by the caps' insets.

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gfx/cairo_internal.h"

namespace vistrel::Gdiplus::detail {

namespace {

struct Vec {
    double x, y;
};

struct CapPiece {
    GraphicsPath path; // world coordinates
    bool fill = true;
    LineCap startCap = LineCapFlat, endCap = LineCapFlat;
    LineJoin join = LineJoinMiter;
};

struct StrokePlan {
    GraphicsPath body;
    cairo_line_cap_t cap = CAIRO_LINE_CAP_BUTT;
    std::vector<double> dashes;
    double dashOffset = 0;
    double width = 1;
    std::vector<CapPiece> caps;
};

cairo_line_cap_t CairoCap(LineCap cap)
{
    switch (cap) {
    case LineCapSquare:
        return CAIRO_LINE_CAP_SQUARE;
    case LineCapRound:
        return CAIRO_LINE_CAP_ROUND;
    default:
        return CAIRO_LINE_CAP_BUTT;
    }
}

cairo_line_join_t CairoJoin(LineJoin join)
{
    switch (join) {
    case LineJoinBevel:
        return CAIRO_LINE_JOIN_BEVEL;
    case LineJoinRound:
        return CAIRO_LINE_JOIN_ROUND;
    default:
        return CAIRO_LINE_JOIN_MITER;
    }
}

// Caps that cairo draws itself when both ends agree and there are no dashes.
bool NativeCap(LineCap cap)
{
    return cap == LineCapFlat || cap == LineCapSquare || cap == LineCapRound || cap == LineCapNoAnchor;
}

// The cap-space geometry of the built-in caps that need it, in units of the pen width, and the
// length by which the line is shortened.
void BuiltInCap(LineCap cap, GraphicsPath& fill, double& inset)
{
    inset = 0;
    switch (cap) {
    case LineCapSquare: {
        PointF p[] = {{-0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        fill.AddPolygon(p, 4);
        break;
    }
    case LineCapRound:
        fill.AddEllipse(RectF(-0.5f, -0.5f, 1, 1));
        break;
    case LineCapTriangle: {
        PointF p[] = {{-0.5f, 0}, {0.5f, 0}, {0, 0.5f}};
        fill.AddPolygon(p, 3);
        break;
    }
    case LineCapSquareAnchor:
        fill.AddRectangle(RectF(-1, -1, 2, 2));
        break;
    case LineCapRoundAnchor:
        fill.AddEllipse(RectF(-1, -1, 2, 2));
        break;
    case LineCapDiamondAnchor: {
        PointF p[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
        fill.AddPolygon(p, 4);
        break;
    }
    case LineCapArrowAnchor: {
        PointF p[] = {{-1, -2}, {0, 0}, {1, -2}};
        fill.AddPolygon(p, 3);
        inset = 2;
        break;
    }
    default:
        break;
    }
}

// How far back along -y the line first meets a fill path (where the line enters the fill).
double EntryDepth(const GraphicsPath& fill)
{
    GraphicsPath flat(fill);
    flat.Flatten(nullptr, 0.05f);
    const auto& pts = flat.Points();
    const auto& types = flat.Types();
    double best = 0;
    size_t figureStart = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        if ((types[i] & PathPointTypePathTypeMask) == PathPointTypeStart)
            figureStart = i;
        bool last = i + 1 == pts.size() || (types[i + 1] & PathPointTypePathTypeMask) == PathPointTypeStart;
        const PointF& a = pts[i];
        const PointF& b = last ? pts[figureStart] : pts[i + 1];
        // Crossing of the segment with x = 0 at y < 0.
        if ((a.X <= 0 && b.X >= 0) || (a.X >= 0 && b.X <= 0)) {
            double y = (a.X == b.X) ? std::min(a.Y, b.Y) : a.Y + (b.Y - a.Y) * (0 - a.X) / (b.X - a.X);
            if (y < 0)
                best = std::max(best, -y);
        }
    }
    return best;
}

// Maps cap space to world: origin at tip, +y along the outward direction d, scaled by unit.
GraphicsPath PlaceCap(const GraphicsPath& capPath, const PointF& tip, Vec d, double unit)
{
    GraphicsPath out(capPath);
    Matrix m(REAL(d.y * unit), REAL(-d.x * unit), REAL(d.x * unit), REAL(d.y * unit), tip.X, tip.Y);
    out.Transform(&m);
    return out;
}

struct Figure {
    std::vector<PointF> points;
    std::vector<uint8_t> types;
    bool closed = false;
};

std::vector<Figure> SplitFigures(const GraphicsPath& path)
{
    std::vector<Figure> figures;
    const auto& pts = path.Points();
    const auto& types = path.Types();
    for (size_t i = 0; i < pts.size(); ++i) {
        if (figures.empty() || (types[i] & PathPointTypePathTypeMask) == PathPointTypeStart)
            figures.emplace_back();
        figures.back().points.push_back(pts[i]);
        figures.back().types.push_back(types[i]);
        if (types[i] & PathPointTypeCloseSubpath)
            figures.back().closed = true;
    }
    return figures;
}

// Outward unit direction at the start (from the first point away from the rest) or the end.
bool EndDirection(const std::vector<PointF>& pts, bool atEnd, Vec& d)
{
    size_t n = pts.size();
    const PointF& tip = atEnd ? pts[n - 1] : pts[0];
    for (size_t k = 1; k < n; ++k) {
        const PointF& q = atEnd ? pts[n - 1 - k] : pts[k];
        double dx = tip.X - q.X, dy = tip.Y - q.Y, len = std::hypot(dx, dy);
        if (len > 1e-9) {
            d = {dx / len, dy / len};
            return true;
        }
    }
    return false;
}

// The flattened figure with startCut removed from its start and endCut from its end; empty when
// nothing is left.
std::vector<PointF> Shorten(const Figure& f, double startCut, double endCut, double tolerance)
{
    GraphicsPath p(f.points.data(), f.types.data(), int(f.points.size()));
    p.Flatten(nullptr, REAL(tolerance));
    std::vector<PointF> pts = p.Points();
    auto cut = [](std::vector<PointF>& v, double length) {
        while (length > 0 && v.size() >= 2) {
            double seg = std::hypot(v[1].X - v[0].X, v[1].Y - v[0].Y);
            if (seg <= length) {
                length -= seg;
                v.erase(v.begin());
                continue;
            }
            double t = length / seg;
            v[0] = PointF(REAL(v[0].X + (v[1].X - v[0].X) * t), REAL(v[0].Y + (v[1].Y - v[0].Y) * t));
            return true;
        }
        return v.size() >= 2 && length <= 0;
    };
    if (startCut > 0 && !cut(pts, startCut))
        return {};
    if (endCut > 0) {
        std::reverse(pts.begin(), pts.end());
        if (!cut(pts, endCut))
            return {};
        std::reverse(pts.begin(), pts.end());
    }
    return pts;
}

// Splits the body into its dashes and gives every dash end a triangle (cairo has no such cap).
void TriangleDashes(StrokePlan& plan, double tolerance)
{
    double total = 0;
    for (double d : plan.dashes)
        total += d;
    if (!(total > 0))
        return;
    GraphicsPath flat(plan.body);
    flat.Flatten(nullptr, REAL(tolerance));
    GraphicsPath dashes;
    GraphicsPath triangle;
    PointF tri[] = {{-0.5f, 0}, {0.5f, 0}, {0, 0.5f}};
    triangle.AddPolygon(tri, 3);
    auto finish = [&](std::vector<PointF>& dash) {
        Vec ds{}, de{};
        if (dash.size() >= 2 && EndDirection(dash, false, ds) && EndDirection(dash, true, de)) {
            dashes.StartFigure();
            dashes.AddLines(dash.data(), int(dash.size()));
            for (auto [tip, d] : {std::pair{dash.front(), ds}, std::pair{dash.back(), de}}) {
                CapPiece piece;
                piece.path = PlaceCap(triangle, tip, d, plan.width);
                piece.path.SetFillMode(FillModeWinding);
                plan.caps.push_back(std::move(piece));
            }
        }
        dash.clear();
    };
    for (const Figure& f : SplitFigures(flat)) {
        std::vector<PointF> pts = f.points;
        if (f.closed && !pts.empty())
            pts.push_back(pts.front());
        // Position in the pattern at the figure's start.
        double phase = std::fmod(plan.dashOffset, total);
        if (phase < 0)
            phase += total;
        size_t index = 0;
        while (phase >= plan.dashes[index]) {
            phase -= plan.dashes[index];
            index = (index + 1) % plan.dashes.size();
        }
        double left = plan.dashes[index] - phase;
        std::vector<PointF> dash;
        if (index % 2 == 0 && !pts.empty())
            dash.push_back(pts[0]);
        for (size_t k = 1; k < pts.size(); ++k) {
            PointF a = pts[k - 1];
            const PointF& b = pts[k];
            double seg = std::hypot(b.X - a.X, b.Y - a.Y);
            while (seg > left) {
                double t = left / seg;
                PointF cut(REAL(a.X + (b.X - a.X) * t), REAL(a.Y + (b.Y - a.Y) * t));
                if (index % 2 == 0) {
                    dash.push_back(cut);
                    finish(dash);
                } else {
                    dash.push_back(cut);
                }
                seg -= left;
                a = cut;
                index = (index + 1) % plan.dashes.size();
                left = plan.dashes[index];
            }
            left -= seg;
            if (index % 2 == 0)
                dash.push_back(b);
        }
        if (index % 2 == 0)
            finish(dash);
    }
    plan.body = std::move(dashes);
    plan.dashes.clear();
    plan.cap = CAIRO_LINE_CAP_BUTT;
}

// The most repeats of a dash pattern along one stroke. Dashes are made one at a time (by cairo,
// or below with their triangle caps), so a path far longer than its pattern would take time and
// memory without bound; such a stroke is drawn solid. A pen one pixel wide in its shortest
// pattern reaches the bound only past 100,000 pixels.
constexpr double kMaxDashRepeats = 65536.0;

// An upper bound of the path's length: the length of its control polygon, figure by figure.
double ControlPolygonLength(const GraphicsPath& path)
{
    const int n = path.GetPointCount();
    if (n < 2)
        return 0;
    std::vector<PointF> pts(static_cast<size_t>(n));
    std::vector<uint8_t> types(static_cast<size_t>(n));
    path.GetPathPoints(pts.data(), n);
    path.GetPathTypes(types.data(), n);
    double length = 0;
    for (int i = 1; i < n; ++i)
        if ((types[size_t(i)] & PathPointTypePathTypeMask) != PathPointTypeStart)
            length += std::hypot(double(pts[size_t(i)].X) - pts[size_t(i - 1)].X,
                                 double(pts[size_t(i)].Y) - pts[size_t(i - 1)].Y);
    return length;
}

StrokePlan Plan(const GraphicsPath& path, const Pen& pen, double deviceScale)
{
    StrokePlan plan;
    double minWidth = deviceScale > 0 ? 1.0 / deviceScale : 1.0;
    plan.width = std::max(double(pen.GetWidth()), minWidth);
    std::vector<REAL> pattern = pen.EffectiveDashPattern();
    for (REAL v : pattern)
        plan.dashes.push_back(v * plan.width);
    plan.dashOffset = pen.GetDashOffset() * plan.width;
    if (!plan.dashes.empty()) {
        double total = 0;
        for (double d : plan.dashes)
            total += d;
        const double length = ControlPolygonLength(path);
        if (!(total > 0) || !std::isfinite(length) || length / total > kMaxDashRepeats)
            plan.dashes.clear();
    }

    LineCap startCap = pen.GetStartCap(), endCap = pen.GetEndCap();
    bool dashed = !plan.dashes.empty();
    bool native = !dashed && NativeCap(startCap) && startCap == endCap;
    if (native) {
        plan.cap = CairoCap(startCap);
        plan.body = path;
        return plan;
    }
    plan.cap =
        dashed ? (pen.GetDashCap() == DashCapFlat ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND) : CAIRO_LINE_CAP_BUTT;
    double tolerance = 0.1 * minWidth;

    for (const Figure& f : SplitFigures(path)) {
        Vec dStart{}, dEnd{};
        bool open = !f.closed && f.points.size() >= 2 && EndDirection(f.points, false, dStart) &&
                    EndDirection(f.points, true, dEnd);
        if (!open) {
            GraphicsPath part(f.points.data(), f.types.data(), int(f.points.size()));
            plan.body.AddPath(&part, false);
            continue;
        }
        double cuts[2] = {0, 0};
        for (int end = 0; end < 2; ++end) {
            LineCap cap = end == 0 ? startCap : endCap;
            const CustomLineCap* custom = end == 0 ? pen.CustomStartCap() : pen.CustomEndCap();
            const PointF& tip = end == 0 ? f.points.front() : f.points.back();
            Vec d = end == 0 ? dStart : dEnd;
            if (cap == LineCapCustom && custom) {
                double unit = plan.width * custom->GetWidthScale();
                bool isFill = custom->StrokePath().GetPointCount() == 0;
                const GraphicsPath& geometry = isFill ? custom->FillPath() : custom->StrokePath();
                double inset = custom->GetBaseInset();
                if (isFill && custom->GetCapType() == CustomLineCapTypeDefault && inset == 0)
                    inset = EntryDepth(geometry);
                cuts[end] = std::max(0.0, inset * unit);
                CapPiece piece;
                piece.path = PlaceCap(geometry, tip, d, unit);
                piece.path.SetFillMode(FillModeWinding);
                piece.fill = isFill;
                custom->GetStrokeCaps(&piece.startCap, &piece.endCap);
                piece.join = custom->GetStrokeJoin();
                plan.caps.push_back(std::move(piece));
            } else if (dashed || !NativeCap(cap) || startCap != endCap) {
                GraphicsPath geometry;
                double inset = 0;
                BuiltInCap(cap, geometry, inset);
                cuts[end] = inset * plan.width;
                if (geometry.GetPointCount() > 0) {
                    CapPiece piece;
                    piece.path = PlaceCap(geometry, tip, d, plan.width);
                    piece.path.SetFillMode(FillModeWinding);
                    plan.caps.push_back(std::move(piece));
                }
            }
        }
        if (cuts[0] > 0 || cuts[1] > 0) {
            std::vector<PointF> rest = Shorten(f, cuts[0], cuts[1], tolerance);
            if (rest.size() >= 2) {
                plan.body.StartFigure();
                plan.body.AddLines(rest.data(), int(rest.size()));
            }
        } else {
            GraphicsPath part(f.points.data(), f.types.data(), int(f.points.size()));
            plan.body.StartFigure();
            plan.body.AddPath(&part, false);
        }
    }
    if (dashed && pen.GetDashCap() == DashCapTriangle)
        TriangleDashes(plan, tolerance);
    return plan;
}

// Cairo builds a polygon of its pen for round joins and caps with a number of vertices that grows
// with the square root of the width in device units: a metafile's pen billions of units wide asks
// for gigabytes. A stroke reaches no farther than the target's visible box can show beyond the
// path: every visible point lies within dmin + diagonal of the path (dmin the distance from the
// box's centre to the nearest point on the path), and a join hides a point within a few times
// that only for turns of nearly 180 degrees. The half width handed to cairo is bounded by 16
// times that reach and never more than cairo's coordinates span (2^22 device units).
constexpr double kReachFactor = 16.0;
constexpr double kMaxDeviceHalfWidth = double(1 << 22);

// The diagonal of cr's visible box in device units, and the box's centre.
double TargetDiagonal(cairo_t* cr, double* mx, double* my)
{
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    double cx[4] = {x0, x1, x0, x1}, cy[4] = {y0, y0, y1, y1};
    double bx0 = HUGE_VAL, by0 = HUGE_VAL, bx1 = -HUGE_VAL, by1 = -HUGE_VAL;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &cx[i], &cy[i]);
        bx0 = std::min(bx0, cx[i]);
        by0 = std::min(by0, cy[i]);
        bx1 = std::max(bx1, cx[i]);
        by1 = std::max(by1, cy[i]);
    }
    *mx = (bx0 + bx1) / 2;
    *my = (by0 + by1) / 2;
    return std::hypot(bx1 - bx0, by1 - by0);
}

// The farthest a stroke of path can reach, in device units, and still change what cr's target
// shows (cr's current transformation maps the path to the device).
double DeviceReach(cairo_t* cr, const GraphicsPath& path)
{
    double mx = 0, my = 0;
    const double diagonal = TargetDiagonal(cr, &mx, &my);
    // The nearest point of the path that lies on it: figure starts, line points, curve ends.
    const auto& pts = path.Points();
    const auto& types = path.Types();
    double nearest = HUGE_VAL;
    int bezier = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const bool curve = (types[i] & PathPointTypePathTypeMask) == PathPointTypeBezier;
        bezier = curve ? bezier + 1 : 0;
        if (curve && bezier % 3 != 0)
            continue;
        double x = pts[i].X, y = pts[i].Y;
        cairo_user_to_device(cr, &x, &y);
        nearest = std::min(nearest, std::hypot(x - mx, y - my));
    }
    const double reach = kReachFactor * (nearest + diagonal) + kReachFactor;
    return std::isfinite(reach) ? std::min(reach, kMaxDeviceHalfWidth) : kMaxDeviceHalfWidth;
}

// The largest stretch of cr's user-to-device matrix: its larger singular value.
double Stretch(cairo_t* cr)
{
    double ax = 1, ay = 0, bx = 0, by = 1;
    cairo_user_to_device_distance(cr, &ax, &ay);
    cairo_user_to_device_distance(cr, &bx, &by);
    const double p = ax * ax + ay * ay + bx * bx + by * by;
    const double q = ax * by - ay * bx;
    return std::sqrt((p + std::sqrt(std::max(0.0, p * p - 4 * q * q))) / 2);
}

// width in cr's current user units, made no wider than 2 * reach device units in any direction.
double ShownWidth(cairo_t* cr, double width, double reach)
{
    const double stretch = Stretch(cr);
    if (!(stretch > 0) || !std::isfinite(stretch))
        return width;
    return width / 2 * stretch > reach ? 2 * reach / stretch : width;
}

// ShownWidth with the reach of path at cr's current transformation. The reach is never less than
// its share of the target's diagonal, so a stroke no wider than that keeps its width without a
// look at the path's points.
double ShownWidthOf(cairo_t* cr, double width, const GraphicsPath& path)
{
    const double stretch = Stretch(cr);
    double mx = 0, my = 0;
    const double least = std::min(kReachFactor * TargetDiagonal(cr, &mx, &my) + kReachFactor, kMaxDeviceHalfWidth);
    if (stretch > 0 && std::isfinite(stretch) && width / 2 * stretch <= least)
        return width;
    return ShownWidth(cr, width, DeviceReach(cr, path));
}

void SetStrokeStyle(cairo_t* cr, const StrokePlan& plan, const Pen& pen)
{
    cairo_set_line_width(cr, plan.width);
    cairo_set_line_cap(cr, plan.cap);
    cairo_set_line_join(cr, CairoJoin(pen.GetLineJoin()));
    cairo_set_miter_limit(cr, std::max(1.0f, pen.GetMiterLimit()));
    if (!plan.dashes.empty())
        cairo_set_dash(cr, plan.dashes.data(), int(plan.dashes.size()), plan.dashOffset);
    else
        cairo_set_dash(cr, nullptr, 0, 0);
}

void SetCapStyle(cairo_t* cr, const CapPiece& piece, double width)
{
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CairoCap(piece.startCap));
    cairo_set_line_join(cr, CairoJoin(piece.join));
    cairo_set_dash(cr, nullptr, 0, 0);
}

void AddPolygonPositive(GraphicsPath& out, std::vector<PointF> pts)
{
    double area = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const PointF &a = pts[i], &b = pts[(i + 1) % pts.size()];
        area += double(a.X) * b.Y - double(b.X) * a.Y;
    }
    if (area < 0)
        std::reverse(pts.begin(), pts.end());
    out.AddPolygon(pts.data(), int(pts.size()));
}

// The area a polyline stroke covers, as positively oriented polygons (segments and joins).
void OutlinePolyline(GraphicsPath& out, const std::vector<PointF>& pts, bool closed, double hw, const Pen& pen,
                     cairo_line_cap_t cap)
{
    size_t n = pts.size();
    if (n < 2)
        return;
    auto normal = [&](const PointF& a, const PointF& b) {
        double dx = b.X - a.X, dy = b.Y - a.Y, len = std::hypot(dx, dy);
        if (len < 1e-12)
            return Vec{0, 0};
        return Vec{-dy / len * hw, dx / len * hw};
    };
    size_t segs = closed ? n : n - 1;
    for (size_t i = 0; i < segs; ++i) {
        const PointF &a = pts[i], &b = pts[(i + 1) % n];
        Vec nv = normal(a, b);
        if (nv.x == 0 && nv.y == 0)
            continue;
        double ex = 0, ey = 0, sx = 0, sy = 0;
        if (!closed && cap == CAIRO_LINE_CAP_SQUARE) {
            // Square ends reach half a width beyond the end points.
            ex = nv.y, ey = -nv.x;
            if (i == 0)
                sx = ex, sy = ey;
            if (i + 1 != segs)
                ex = ey = 0;
        }
        AddPolygonPositive(out, {PointF(REAL(a.X + nv.x - sx), REAL(a.Y + nv.y - sy)),
                                 PointF(REAL(b.X + nv.x + ex), REAL(b.Y + nv.y + ey)),
                                 PointF(REAL(b.X - nv.x + ex), REAL(b.Y - nv.y + ey)),
                                 PointF(REAL(a.X - nv.x - sx), REAL(a.Y - nv.y - sy))});
    }
    auto disc = [&](const PointF& c) { out.AddEllipse(REAL(c.X - hw), REAL(c.Y - hw), REAL(2 * hw), REAL(2 * hw)); };
    size_t firstJoin = closed ? 0 : 1, lastJoin = closed ? n : n - 1;
    for (size_t i = firstJoin; i < lastJoin; ++i) {
        const PointF& v = pts[i];
        const PointF& prev = pts[(i + n - 1) % n];
        const PointF& next = pts[(i + 1) % n];
        if (pen.GetLineJoin() == LineJoinRound) {
            disc(v);
            continue;
        }
        Vec n1 = normal(prev, v), n2 = normal(v, next);
        for (int side : {1, -1}) {
            PointF p1(REAL(v.X + side * n1.x), REAL(v.Y + side * n1.y));
            PointF p2(REAL(v.X + side * n2.x), REAL(v.Y + side * n2.y));
            double mx = n1.x + n2.x, my = n1.y + n2.y, ml = std::hypot(mx, my);
            double cosHalf = ml / (2 * hw);
            if (pen.GetLineJoin() == LineJoinMiter || pen.GetLineJoin() == LineJoinMiterClipped) {
                if (cosHalf > 1e-9 && 1.0 / cosHalf <= pen.GetMiterLimit()) {
                    double dist = hw / cosHalf;
                    PointF tip(REAL(v.X + side * mx / ml * dist), REAL(v.Y + side * my / ml * dist));
                    AddPolygonPositive(out, {v, p1, tip, p2});
                    continue;
                }
            }
            AddPolygonPositive(out, {v, p1, p2});
        }
    }
    if (!closed && cap == CAIRO_LINE_CAP_ROUND) {
        disc(pts.front());
        disc(pts.back());
    }
}

void OutlinePath(GraphicsPath& out, const GraphicsPath& path, double hw, const Pen& pen, cairo_line_cap_t cap,
                 double tolerance)
{
    GraphicsPath flat(path);
    flat.Flatten(nullptr, REAL(tolerance));
    for (const Figure& f : SplitFigures(flat))
        OutlinePolyline(out, f.points, f.closed, hw, pen, cap);
}

} // namespace

void StrokePath(cairo_t* cr, const GraphicsPath& path, const Pen& pen, const PaintSpace& space, double deviceScale)
{
    if (path.GetPointCount() == 0)
        return;
    cairo_save(cr);
    bool painted = pen.GetBrush() ? SetBrushSource(cr, *pen.GetBrush(), space) : false;
    if (!pen.GetBrush()) {
        Color c = pen.GetColorValue();
        cairo_set_source_rgba(cr, c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0, c.GetA() / 255.0);
        painted = true;
    }
    if (!painted) {
        cairo_restore(cr);
        return;
    }
    StrokePlan plan = Plan(path, pen, deviceScale);
    bool inset = pen.GetAlignment() == PenAlignmentInset;
    cairo_new_path(cr);
    if (inset) {
        // Inset pens draw inside the figure: twice the width, clipped to the fill area.
        AppendPath(cr, path);
        cairo_set_fill_rule(cr, FillRule(path.GetFillMode()));
        cairo_clip(cr);
        plan.width *= 2;
    }
    AppendPath(cr, plan.body);
    SetStrokeStyle(cr, plan, pen);
    if (pen.Transform().IsIdentity()) {
        cairo_set_line_width(cr, ShownWidthOf(cr, plan.width, plan.body));
    } else {
        // The reach is that of the path as drawn, before the pen's own transformation.
        const double reach = DeviceReach(cr, plan.body);
        cairo_matrix_t pm = CairoMatrix(pen.Transform());
        cairo_transform(cr, &pm);
        cairo_set_line_width(cr, ShownWidth(cr, plan.width, reach));
    }
    cairo_stroke(cr);
    cairo_restore(cr);

    if (plan.caps.empty())
        return;
    cairo_save(cr);
    if (pen.GetBrush())
        SetBrushSource(cr, *pen.GetBrush(), space);
    else {
        Color c = pen.GetColorValue();
        cairo_set_source_rgba(cr, c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0, c.GetA() / 255.0);
    }
    for (const CapPiece& piece : plan.caps) {
        cairo_new_path(cr);
        AppendPath(cr, piece.path);
        if (piece.fill) {
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            cairo_fill(cr);
        } else {
            SetCapStyle(cr, piece, ShownWidthOf(cr, plan.width, piece.path));
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
}

GraphicsPath StrokeOutline(const GraphicsPath& path, const Pen& pen, double deviceScale)
{
    GraphicsPath out(FillModeWinding);
    StrokePlan plan = Plan(path, pen, deviceScale);
    double tolerance = deviceScale > 0 ? 0.1 / deviceScale : 0.1;
    double hw = plan.width / 2;
    if (pen.GetAlignment() == PenAlignmentInset)
        hw = plan.width;
    GraphicsPath body(plan.body);
    if (!pen.Transform().IsIdentity()) {
        // FIXME: the outline treats a pen transform as a uniform scale of the width.
        const double* e = pen.Transform().Elements();
        hw *= std::sqrt(std::fabs(e[0] * e[3] - e[1] * e[2]));
    }
    OutlinePath(out, body, hw, pen, plan.cap, tolerance);
    for (const CapPiece& piece : plan.caps) {
        if (piece.fill) {
            GraphicsPath flat(piece.path);
            flat.Flatten(nullptr, REAL(tolerance));
            for (const Figure& f : SplitFigures(flat))
                if (f.points.size() >= 3)
                    AddPolygonPositive(out, f.points);
        } else {
            OutlinePath(out, piece.path, plan.width / 2, pen, CairoCap(piece.startCap), tolerance);
        }
    }
    return out;
}

} // namespace vistrel::Gdiplus::detail
