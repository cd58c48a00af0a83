// The geometric queries of GraphicsPath that need a pen or a Graphics: bounds, hit tests, widening.

#include <cmath>

#include "platform/base/float_int.h"
#include "platform/gfx/cairo_internal.h"
#include "platform/gfx/graphics_path.h"
#include "platform/gfx/pen.h"

namespace vistrel::Gdiplus {

namespace {

// Winding number (or crossing parity) of point around the closed, flattened figures of path.
bool Inside(const GraphicsPath& flat, const PointF& p, FillMode mode)
{
    const auto& pts = flat.Points();
    const auto& types = flat.Types();
    int winding = 0, crossings = 0;
    size_t start = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        if ((types[i] & PathPointTypePathTypeMask) == PathPointTypeStart)
            start = i;
        bool last = i + 1 == pts.size() || (types[i + 1] & PathPointTypePathTypeMask) == PathPointTypeStart;
        const PointF& a = pts[i];
        const PointF& b = last ? pts[start] : pts[i + 1];
        if ((a.Y <= p.Y) != (b.Y <= p.Y)) {
            double x = a.X + (double(p.Y) - a.Y) * (double(b.X) - a.X) / (double(b.Y) - a.Y);
            if (x > p.X) {
                ++crossings;
                winding += b.Y > a.Y ? 1 : -1;
            }
        }
    }
    return mode == FillModeWinding ? winding != 0 : (crossings & 1) != 0;
}

double WorldScale(const Matrix& m)
{
    const double* e = m.Elements();
    return std::sqrt(std::fabs(e[0] * e[3] - e[1] * e[2]));
}

} // namespace

Status GraphicsPath::GetBounds(RectF* bounds, const Matrix* matrix, const Pen* pen) const
{
    if (!bounds)
        return Fail(InvalidParameter);
    if (points_.empty()) {
        *bounds = RectF();
        return Done();
    }
    GraphicsPath p(*this);
    if (matrix && p.Transform(matrix) != Ok)
        return Fail(InvalidParameter);
    const auto& pts = p.points_;
    REAL x0 = pts[0].X, x1 = x0, y0 = pts[0].Y, y1 = y0;
    for (const auto& q : pts) {
        x0 = std::min(x0, q.X);
        x1 = std::max(x1, q.X);
        y0 = std::min(y0, q.Y);
        y1 = std::max(y1, q.Y);
    }
    if (pen) {
        double scale = matrix ? WorldScale(*matrix) : 1.0;
        double w = std::max(double(pen->GetWidth()), 1.0) * scale;
        bool miter = pen->GetLineJoin() == LineJoinMiter || pen->GetLineJoin() == LineJoinMiterClipped;
        double margin = w / 2 * (miter ? std::max(1.0, double(pen->GetMiterLimit())) : 1.0);
        x0 -= REAL(margin), y0 -= REAL(margin), x1 += REAL(margin), y1 += REAL(margin);
        // Caps drawn as geometry may reach further.
        if (pen->GetStartCap() != LineCapFlat || pen->GetEndCap() != LineCapFlat) {
            GraphicsPath outline = detail::StrokeOutline(p, *pen, 1.0);
            for (const auto& q : outline.points_) {
                x0 = std::min(x0, q.X);
                x1 = std::max(x1, q.X);
                y0 = std::min(y0, q.Y);
                y1 = std::max(y1, q.Y);
            }
        }
    }
    *bounds = RectF(x0, y0, x1 - x0, y1 - y0);
    return Done();
}

Status GraphicsPath::GetBounds(Rect* bounds, const Matrix* matrix, const Pen* pen) const
{
    if (!bounds)
        return Fail(InvalidParameter);
    RectF r;
    Status s = GetBounds(&r, matrix, pen);
    if (s != Ok)
        return s;
    // Saturated, so that the corners and the size of a huge path stay ints.
    const int x0 = TruncToCoord(std::floor(r.X)), y0 = TruncToCoord(std::floor(r.Y));
    const int x1 = TruncToCoord(std::ceil(double(r.X) + r.Width)), y1 = TruncToCoord(std::ceil(double(r.Y) + r.Height));
    *bounds = Rect(x0, y0, x1 - x0, y1 - y0);
    return Done();
}

bool GraphicsPath::IsVisible(const PointF& point, const Graphics* g) const
{
    if (!std::isfinite(point.X) || !std::isfinite(point.Y))
        return false;
    GraphicsPath flat(*this);
    if (g) {
        Matrix m = g->WorldToDevice();
        flat.Transform(&m);
    }
    flat.Flatten(nullptr, 0.05f);
    return Inside(flat, point, fillMode_);
}

bool GraphicsPath::IsVisible(REAL x, REAL y, const Graphics* g) const
{
    return IsVisible(PointF(x, y), g);
}

bool GraphicsPath::IsVisible(int x, int y, const Graphics* g) const
{
    return IsVisible(PointF(REAL(x), REAL(y)), g);
}

bool GraphicsPath::IsOutlineVisible(const PointF& point, const Pen* pen, const Graphics* g) const
{
    if (!pen || !std::isfinite(point.X) || !std::isfinite(point.Y))
        return false;
    GraphicsPath p(*this);
    double deviceScale = 1.0;
    if (g) {
        Matrix m = g->WorldToDevice();
        p.Transform(&m);
        deviceScale = 1.0;
        Pen scaled(*pen);
        scaled.SetWidth(REAL(pen->GetWidth() * WorldScale(m)));
        GraphicsPath outline = detail::StrokeOutline(p, scaled, deviceScale);
        return Inside(outline, point, FillModeWinding);
    }
    GraphicsPath outline = detail::StrokeOutline(p, *pen, deviceScale);
    return Inside(outline, point, FillModeWinding);
}

bool GraphicsPath::IsOutlineVisible(REAL x, REAL y, const Pen* pen, const Graphics* g) const
{
    return IsOutlineVisible(PointF(x, y), pen, g);
}

bool GraphicsPath::IsOutlineVisible(int x, int y, const Pen* pen, const Graphics* g) const
{
    return IsOutlineVisible(PointF(REAL(x), REAL(y)), pen, g);
}

Status GraphicsPath::Widen(const Pen* pen, const Matrix* matrix, REAL flatness)
{
    if (!pen || !std::isfinite(flatness))
        return Fail(InvalidParameter);
    GraphicsPath p(*this);
    if (matrix && p.Transform(matrix) != Ok)
        return Fail(InvalidParameter);
    GraphicsPath outline = detail::StrokeOutline(p, *pen, 1.0);
    points_ = outline.points_;
    types_ = outline.types_;
    fillMode_ = FillModeWinding;
    newFigure_ = true;
    return Done();
}

} // namespace vistrel::Gdiplus
