#include "platform/gfx/graphics_path.h"

#include <cmath>
#include <cstring>

namespace vistrel::Gdiplus {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
// Control distance of a quarter-circle Bezier.
constexpr double kKappa = 0.5522847498307936;

bool Finite(const PointF& p)
{
    return std::isfinite(p.X) && std::isfinite(p.Y);
}

template <typename P> bool AllFinite(const P* points, int count)
{
    for (int i = 0; i < count; ++i)
        if (!Finite(PointF(REAL(points[i].X), REAL(points[i].Y))))
            return false;
    return true;
}

template <typename P> std::vector<PointF> ToPointF(const P* points, int count)
{
    std::vector<PointF> out;
    out.reserve(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        out.emplace_back(REAL(points[i].X), REAL(points[i].Y));
    return out;
}

bool FiniteValues(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// The ellipse parameter of the point seen from the centre at geometric angle theta.
double ParametricAngle(double theta, double a, double b)
{
    return std::atan2(a * std::sin(theta), b * std::cos(theta));
}

} // namespace

PathData::~PathData()
{
    delete[] Points;
    delete[] Types;
}

GraphicsPath::GraphicsPath(FillMode fillMode)
{
    fillMode_ = fillMode == FillModeWinding ? FillModeWinding : FillModeAlternate;
}

GraphicsPath::GraphicsPath(const PointF* points, const uint8_t* types, int count, FillMode fillMode)
    : GraphicsPath(fillMode)
{
    if (count < 0 || (count > 0 && (!points || !types)) || !AllFinite(points, count)) {
        lastStatus_ = InvalidParameter;
        return;
    }
    for (int i = 0; i < count; ++i)
        AppendRaw(points[i], types[i]);
    lastStatus_ = Ok;
}

GraphicsPath::GraphicsPath(const Point* points, const uint8_t* types, int count, FillMode fillMode)
    : GraphicsPath(fillMode)
{
    if (count < 0 || (count > 0 && (!points || !types))) {
        lastStatus_ = InvalidParameter;
        return;
    }
    for (int i = 0; i < count; ++i)
        AppendRaw(PointF(points[i]), types[i]);
}

Status GraphicsPath::AppendRaw(const PointF& point, uint8_t type)
{
    if (!Finite(point))
        return Fail(InvalidParameter);
    points_.push_back(point);
    types_.push_back(type);
    newFigure_ = (type & PathPointTypeCloseSubpath) != 0;
    return Done();
}

Status GraphicsPath::Reset()
{
    points_.clear();
    types_.clear();
    fillMode_ = FillModeAlternate;
    newFigure_ = true;
    return Done();
}

Status GraphicsPath::SetFillMode(FillMode mode)
{
    if (mode != FillModeAlternate && mode != FillModeWinding)
        return Fail(InvalidParameter);
    fillMode_ = mode;
    return Done();
}

Status GraphicsPath::GetPathData(PathData* data) const
{
    if (!data)
        return Fail(InvalidParameter);
    delete[] data->Points;
    delete[] data->Types;
    data->Count = GetPointCount();
    data->Points = new PointF[points_.size()];
    data->Types = new uint8_t[types_.size()];
    std::copy(points_.begin(), points_.end(), data->Points);
    std::copy(types_.begin(), types_.end(), data->Types);
    return Done();
}

Status GraphicsPath::GetPathTypes(uint8_t* types, int count) const
{
    if (!types || count < GetPointCount())
        return Fail(count < GetPointCount() ? InsufficientBuffer : InvalidParameter);
    std::copy(types_.begin(), types_.end(), types);
    return Done();
}

Status GraphicsPath::GetPathPoints(PointF* points, int count) const
{
    if (!points || count < GetPointCount())
        return Fail(count < GetPointCount() ? InsufficientBuffer : InvalidParameter);
    std::copy(points_.begin(), points_.end(), points);
    return Done();
}

Status GraphicsPath::GetPathPoints(Point* points, int count) const
{
    if (!points || count < GetPointCount())
        return Fail(count < GetPointCount() ? InsufficientBuffer : InvalidParameter);
    for (size_t i = 0; i < points_.size(); ++i)
        points[i] = Point(int(std::lround(points_[i].X)), int(std::lround(points_[i].Y)));
    return Done();
}

Status GraphicsPath::GetLastPoint(PointF* lastPoint) const
{
    if (!lastPoint || points_.empty())
        return Fail(InvalidParameter);
    *lastPoint = points_.back();
    return Done();
}

Status GraphicsPath::StartFigure()
{
    newFigure_ = true;
    return Done();
}

Status GraphicsPath::CloseFigure()
{
    if (!points_.empty())
        types_.back() |= PathPointTypeCloseSubpath;
    newFigure_ = true;
    return Done();
}

Status GraphicsPath::CloseAllFigures()
{
    for (size_t i = 0; i < types_.size(); ++i)
        if (i + 1 == types_.size() || (types_[i + 1] & PathPointTypePathTypeMask) == PathPointTypeStart)
            types_[i] |= PathPointTypeCloseSubpath;
    newFigure_ = true;
    return Done();
}

Status GraphicsPath::SetMarker()
{
    if (!types_.empty())
        types_.back() |= PathPointTypePathMarker;
    return Done();
}

Status GraphicsPath::ClearMarkers()
{
    for (auto& t : types_)
        t &= uint8_t(~PathPointTypePathMarker);
    return Done();
}

Status GraphicsPath::Reverse()
{
    // The whole point list runs backwards: figures in reverse order, each figure's points reversed.
    // A segment's type sits on its end point, so it moves to the point before it.
    std::vector<PointF> pts;
    std::vector<uint8_t> types;
    size_t end = points_.size();
    while (end > 0) {
        size_t start = end - 1;
        while (start > 0 && (types_[start] & PathPointTypePathTypeMask) != PathPointTypeStart)
            --start;
        bool closed = (types_[end - 1] & PathPointTypeCloseSubpath) != 0;
        for (size_t i = end; i-- > start;) {
            pts.push_back(points_[i]);
            uint8_t t = i + 1 == end ? uint8_t(PathPointTypeStart)
                                     : uint8_t(types_[i + 1] & (PathPointTypePathTypeMask | PathPointTypePathMarker));
            types.push_back(t);
        }
        if (closed)
            types.back() |= PathPointTypeCloseSubpath;
        end = start;
    }
    points_ = std::move(pts);
    types_ = std::move(types);
    return Done();
}

void GraphicsPath::LineTo(const PointF& p)
{
    if (newFigure_ || points_.empty()) {
        points_.push_back(p);
        types_.push_back(PathPointTypeStart);
        newFigure_ = false;
        return;
    }
    if (points_.back() == p && (types_.back() & PathPointTypeCloseSubpath) == 0)
        return;
    points_.push_back(p);
    types_.push_back(PathPointTypeLine);
}

void GraphicsPath::BezierTo(const PointF& c1, const PointF& c2, const PointF& p)
{
    points_.push_back(c1);
    points_.push_back(c2);
    points_.push_back(p);
    types_.insert(types_.end(), 3, uint8_t(PathPointTypeBezier));
}

Status GraphicsPath::AddLine(const PointF& pt1, const PointF& pt2)
{
    if (!Finite(pt1) || !Finite(pt2))
        return Fail(InvalidParameter);
    LineTo(pt1);
    points_.push_back(pt2);
    types_.push_back(PathPointTypeLine);
    return Done();
}

Status GraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2)
{
    return AddLine(PointF(x1, y1), PointF(x2, y2));
}

Status GraphicsPath::AddLine(const Point& pt1, const Point& pt2)
{
    return AddLine(PointF(pt1), PointF(pt2));
}

Status GraphicsPath::AddLine(int x1, int y1, int x2, int y2)
{
    return AddLine(PointF(REAL(x1), REAL(y1)), PointF(REAL(x2), REAL(y2)));
}

Status GraphicsPath::AddLines(const PointF* points, int count)
{
    if (!points || count <= 0 || !AllFinite(points, count))
        return Fail(InvalidParameter);
    LineTo(points[0]);
    for (int i = 1; i < count; ++i) {
        points_.push_back(points[i]);
        types_.push_back(PathPointTypeLine);
    }
    return Done();
}

Status GraphicsPath::AddLines(const Point* points, int count)
{
    if (!points || count <= 0)
        return Fail(InvalidParameter);
    auto pts = ToPointF(points, count);
    return AddLines(pts.data(), count);
}

void GraphicsPath::AppendArc(double x, double y, double w, double h, double startAngle, double sweepAngle)
{
    sweepAngle = std::clamp(sweepAngle, -360.0, 360.0);
    double a = w / 2, b = h / 2, cx = x + a, cy = y + b;
    double th0 = startAngle * kDegToRad, th1 = (startAngle + sweepAngle) * kDegToRad;
    double t0 = ParametricAngle(th0, a, b), t1 = ParametricAngle(th1, a, b);
    double delta;
    if (sweepAngle >= 360.0 || sweepAngle <= -360.0) {
        delta = sweepAngle > 0 ? 2 * kPi : -2 * kPi;
    } else {
        delta = t1 - t0;
        if (sweepAngle >= 0) {
            while (delta < 0)
                delta += 2 * kPi;
            while (delta >= 2 * kPi)
                delta -= 2 * kPi;
        } else {
            while (delta > 0)
                delta -= 2 * kPi;
            while (delta <= -2 * kPi)
                delta += 2 * kPi;
        }
    }
    auto at = [&](double t) { return PointF(REAL(cx + a * std::cos(t)), REAL(cy + b * std::sin(t))); };
    LineTo(at(t0));
    int segments = std::max(1, int(std::ceil(std::fabs(delta) / (kPi / 2) - 1e-9)));
    double step = delta / segments;
    double k = 4.0 / 3.0 * std::tan(step / 4);
    double t = t0;
    for (int i = 0; i < segments; ++i) {
        double tn = (i + 1 == segments) ? t0 + delta : t + step;
        PointF p0 = at(t), p3 = at(tn);
        PointF c1(REAL(p0.X - k * a * std::sin(t)), REAL(p0.Y + k * b * std::cos(t)));
        PointF c2(REAL(p3.X + k * a * std::sin(tn)), REAL(p3.Y - k * b * std::cos(tn)));
        BezierTo(c1, c2, p3);
        t = tn;
    }
}

Status GraphicsPath::AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle)
{
    if (!FiniteValues({x, y, width, height, startAngle, sweepAngle}))
        return Fail(InvalidParameter);
    AppendArc(x, y, width, height, startAngle, sweepAngle);
    return Done();
}

Status GraphicsPath::AddArc(const RectF& r, REAL startAngle, REAL sweepAngle)
{
    return AddArc(r.X, r.Y, r.Width, r.Height, startAngle, sweepAngle);
}

Status GraphicsPath::AddArc(const Rect& r, REAL startAngle, REAL sweepAngle)
{
    return AddArc(RectF(r), startAngle, sweepAngle);
}

Status GraphicsPath::AddArc(int x, int y, int width, int height, REAL startAngle, REAL sweepAngle)
{
    return AddArc(REAL(x), REAL(y), REAL(width), REAL(height), startAngle, sweepAngle);
}

Status GraphicsPath::AddBezier(const PointF& pt1, const PointF& pt2, const PointF& pt3, const PointF& pt4)
{
    if (!Finite(pt1) || !Finite(pt2) || !Finite(pt3) || !Finite(pt4))
        return Fail(InvalidParameter);
    LineTo(pt1);
    BezierTo(pt2, pt3, pt4);
    return Done();
}

Status GraphicsPath::AddBezier(REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4)
{
    return AddBezier(PointF(x1, y1), PointF(x2, y2), PointF(x3, y3), PointF(x4, y4));
}

Status GraphicsPath::AddBezier(const Point& pt1, const Point& pt2, const Point& pt3, const Point& pt4)
{
    return AddBezier(PointF(pt1), PointF(pt2), PointF(pt3), PointF(pt4));
}

Status GraphicsPath::AddBeziers(const PointF* points, int count)
{
    if (!points || count < 4 || (count - 1) % 3 != 0 || !AllFinite(points, count))
        return Fail(InvalidParameter);
    LineTo(points[0]);
    for (int i = 1; i + 2 < count; i += 3)
        BezierTo(points[i], points[i + 1], points[i + 2]);
    return Done();
}

Status GraphicsPath::AddBeziers(const Point* points, int count)
{
    if (!points || count < 4)
        return Fail(InvalidParameter);
    auto pts = ToPointF(points, count);
    return AddBeziers(pts.data(), count);
}

Status GraphicsPath::CurveSegments(const std::vector<PointF>& pts, int offset, int segments, REAL tension, bool closed)
{
    int n = int(pts.size());
    auto at = [&](int i) -> const PointF& {
        if (closed)
            return pts[size_t(((i % n) + n) % n)];
        return pts[size_t(std::clamp(i, 0, n - 1))];
    };
    double k = tension / 3.0;
    if (closed) {
        newFigure_ = true;
    }
    LineTo(at(offset));
    for (int s = 0; s < segments; ++s) {
        int i = offset + s;
        const PointF &p0 = at(i - 1), &p1 = at(i), &p2 = at(i + 1), &p3 = at(i + 2);
        PointF c1(REAL(p1.X + k * (p2.X - p0.X)), REAL(p1.Y + k * (p2.Y - p0.Y)));
        PointF c2(REAL(p2.X - k * (p3.X - p1.X)), REAL(p2.Y - k * (p3.Y - p1.Y)));
        BezierTo(c1, c2, p2);
    }
    if (closed)
        CloseFigure();
    return Done();
}

Status GraphicsPath::AddCurve(const PointF* points, int count)
{
    return AddCurve(points, count, 0.5f);
}

Status GraphicsPath::AddCurve(const PointF* points, int count, REAL tension)
{
    return AddCurve(points, count, 0, count - 1, tension);
}

Status GraphicsPath::AddCurve(const PointF* points, int count, int offset, int numberOfSegments, REAL tension)
{
    if (!points || count < 2 || offset < 0 || numberOfSegments < 1 || offset + numberOfSegments > count - 1 ||
        !std::isfinite(tension) || tension < 0 || !AllFinite(points, count))
        return Fail(InvalidParameter);
    std::vector<PointF> pts(points, points + count);
    return CurveSegments(pts, offset, numberOfSegments, tension, false);
}

Status GraphicsPath::AddCurve(const Point* points, int count)
{
    return AddCurve(points, count, 0.5f);
}

Status GraphicsPath::AddCurve(const Point* points, int count, REAL tension)
{
    if (!points || count < 2)
        return Fail(InvalidParameter);
    auto pts = ToPointF(points, count);
    return AddCurve(pts.data(), count, tension);
}

Status GraphicsPath::AddClosedCurve(const PointF* points, int count)
{
    return AddClosedCurve(points, count, 0.5f);
}

Status GraphicsPath::AddClosedCurve(const PointF* points, int count, REAL tension)
{
    if (!points || count < 3 || !std::isfinite(tension) || tension < 0 || !AllFinite(points, count))
        return Fail(InvalidParameter);
    std::vector<PointF> pts(points, points + count);
    return CurveSegments(pts, 0, count, tension, true);
}

Status GraphicsPath::AddClosedCurve(const Point* points, int count)
{
    return AddClosedCurve(points, count, 0.5f);
}

Status GraphicsPath::AddClosedCurve(const Point* points, int count, REAL tension)
{
    if (!points || count < 3)
        return Fail(InvalidParameter);
    auto pts = ToPointF(points, count);
    return AddClosedCurve(pts.data(), count, tension);
}

Status GraphicsPath::AddRectangle(const RectF& r)
{
    if (!FiniteValues({r.X, r.Y, r.Width, r.Height}))
        return Fail(InvalidParameter);
    newFigure_ = true;
    LineTo(PointF(r.X, r.Y));
    for (PointF p : {PointF(r.X + r.Width, r.Y), PointF(r.X + r.Width, r.Y + r.Height), PointF(r.X, r.Y + r.Height)}) {
        points_.push_back(p);
        types_.push_back(PathPointTypeLine);
    }
    return CloseFigure();
}

Status GraphicsPath::AddRectangle(const Rect& rect)
{
    return AddRectangle(RectF(rect));
}

Status GraphicsPath::AddRectangles(const RectF* rects, int count)
{
    if (!rects || count <= 0)
        return Fail(InvalidParameter);
    for (int i = 0; i < count; ++i)
        if (!FiniteValues({rects[i].X, rects[i].Y, rects[i].Width, rects[i].Height}))
            return Fail(InvalidParameter);
    for (int i = 0; i < count; ++i)
        AddRectangle(rects[i]);
    return Done();
}

Status GraphicsPath::AddRectangles(const Rect* rects, int count)
{
    if (!rects || count <= 0)
        return Fail(InvalidParameter);
    for (int i = 0; i < count; ++i)
        AddRectangle(RectF(rects[i]));
    return Done();
}

Status GraphicsPath::AddEllipse(REAL x, REAL y, REAL width, REAL height)
{
    if (!FiniteValues({x, y, width, height}))
        return Fail(InvalidParameter);
    double a = width / 2.0, b = height / 2.0, cx = x + a, cy = y + b;
    double ka = kKappa * a, kb = kKappa * b;
    auto P = [](double px, double py) { return PointF(REAL(px), REAL(py)); };
    newFigure_ = true;
    LineTo(P(cx + a, cy));
    BezierTo(P(cx + a, cy + kb), P(cx + ka, cy + b), P(cx, cy + b));
    BezierTo(P(cx - ka, cy + b), P(cx - a, cy + kb), P(cx - a, cy));
    BezierTo(P(cx - a, cy - kb), P(cx - ka, cy - b), P(cx, cy - b));
    BezierTo(P(cx + ka, cy - b), P(cx + a, cy - kb), P(cx + a, cy));
    return CloseFigure();
}

Status GraphicsPath::AddEllipse(const RectF& r)
{
    return AddEllipse(r.X, r.Y, r.Width, r.Height);
}

Status GraphicsPath::AddEllipse(const Rect& r)
{
    return AddEllipse(RectF(r));
}

Status GraphicsPath::AddEllipse(int x, int y, int width, int height)
{
    return AddEllipse(REAL(x), REAL(y), REAL(width), REAL(height));
}

Status GraphicsPath::AddPie(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle)
{
    if (!FiniteValues({x, y, width, height, startAngle, sweepAngle}))
        return Fail(InvalidParameter);
    newFigure_ = true;
    LineTo(PointF(x + width / 2, y + height / 2));
    AppendArc(x, y, width, height, startAngle, sweepAngle);
    return CloseFigure();
}

Status GraphicsPath::AddPie(const RectF& r, REAL startAngle, REAL sweepAngle)
{
    return AddPie(r.X, r.Y, r.Width, r.Height, startAngle, sweepAngle);
}

Status GraphicsPath::AddPie(const Rect& r, REAL startAngle, REAL sweepAngle)
{
    return AddPie(RectF(r), startAngle, sweepAngle);
}

Status GraphicsPath::AddPie(int x, int y, int width, int height, REAL startAngle, REAL sweepAngle)
{
    return AddPie(REAL(x), REAL(y), REAL(width), REAL(height), startAngle, sweepAngle);
}

Status GraphicsPath::AddPolygon(const PointF* points, int count)
{
    if (!points || count < 2 || !AllFinite(points, count))
        return Fail(InvalidParameter);
    newFigure_ = true;
    LineTo(points[0]);
    for (int i = 1; i < count; ++i) {
        points_.push_back(points[i]);
        types_.push_back(PathPointTypeLine);
    }
    return CloseFigure();
}

Status GraphicsPath::AddPolygon(const Point* points, int count)
{
    if (!points || count < 2)
        return Fail(InvalidParameter);
    auto pts = ToPointF(points, count);
    return AddPolygon(pts.data(), count);
}

Status GraphicsPath::AddPath(const GraphicsPath* path, bool connect)
{
    if (!path)
        return Fail(InvalidParameter);
    if (path->points_.empty())
        return Done();
    // Copy first: path may be this path.
    std::vector<PointF> pts = path->points_;
    std::vector<uint8_t> types = path->types_;
    bool canConnect = connect && !newFigure_ && !points_.empty();
    size_t first = points_.size();
    points_.insert(points_.end(), pts.begin(), pts.end());
    types_.insert(types_.end(), types.begin(), types.end());
    if (canConnect && (types_[first] & PathPointTypePathTypeMask) == PathPointTypeStart)
        types_[first] = uint8_t((types_[first] & ~PathPointTypePathTypeMask) | PathPointTypeLine);
    newFigure_ = (types_.back() & PathPointTypeCloseSubpath) != 0;
    return Done();
}

Status GraphicsPath::Transform(const Matrix* matrix)
{
    if (!matrix)
        return Fail(InvalidParameter);
    std::vector<PointF> out(points_.size());
    for (size_t i = 0; i < points_.size(); ++i) {
        out[i] = matrix->Apply(points_[i]);
        if (!Finite(out[i]))
            return Fail(InvalidParameter);
    }
    points_ = std::move(out);
    return Done();
}

namespace {

// Gives the points that replace the curve from p0 through p1 and p2 to p3 to out, in order; the
// last is p3 itself.
template <typename Out>
void FlattenBezier(const PointF& p0, const PointF& p1, const PointF& p2, const PointF& p3, double tolerance, int depth,
                   Out& out)
{
    // Distance of the control points from the chord bounds the curve's deviation.
    double dx = p3.X - p0.X, dy = p3.Y - p0.Y;
    double len = std::hypot(dx, dy);
    double d1, d2;
    if (len < 1e-9) {
        d1 = std::hypot(p1.X - p0.X, p1.Y - p0.Y);
        d2 = std::hypot(p2.X - p0.X, p2.Y - p0.Y);
    } else {
        d1 = std::fabs((p1.X - p0.X) * dy - (p1.Y - p0.Y) * dx) / len;
        d2 = std::fabs((p2.X - p0.X) * dy - (p2.Y - p0.Y) * dx) / len;
    }
    if (depth >= 16 || std::max(d1, d2) * 0.75 <= tolerance) {
        out(p3);
        return;
    }
    auto mid = [](const PointF& a, const PointF& b) { return PointF((a.X + b.X) / 2, (a.Y + b.Y) / 2); };
    PointF p01 = mid(p0, p1), p12 = mid(p1, p2), p23 = mid(p2, p3);
    PointF p012 = mid(p01, p12), p123 = mid(p12, p23), m = mid(p012, p123);
    FlattenBezier(p0, p01, p012, m, tolerance, depth + 1, out);
    FlattenBezier(m, p123, p23, p3, tolerance, depth + 1, out);
}

// Walks the points Flatten makes of points and types, in order: a point that is not part of a curve
// goes to out.Point(i); a curve's run of three points ending at index end goes to out as its
// flattened points, then out.EndCurve(end).
template <typename Out>
void FlattenPoints(const std::vector<PointF>& points, const std::vector<uint8_t>& types, double tolerance, Out& out)
{
    const size_t n = points.size();
    for (size_t i = 0; i < n;) {
        const uint8_t kind = types[i] & PathPointTypePathTypeMask;
        if (kind == PathPointTypeBezier && i + 2 < n && i > 0) {
            FlattenBezier(points[i - 1], points[i], points[i + 1], points[i + 2], tolerance, 0, out);
            out.EndCurve(i + 2);
            i += 3;
        } else {
            out.Point(i);
            ++i;
        }
    }
}

double FlattenTolerance(REAL flatness)
{
    return std::max(double(flatness), 1e-3);
}

} // namespace

Status GraphicsPath::Flatten(const Matrix* matrix, REAL flatness)
{
    if (!std::isfinite(flatness))
        return Fail(InvalidParameter);
    if (matrix) {
        Status s = Transform(matrix);
        if (s != Ok)
            return s;
    }
    struct Out {
        const std::vector<PointF>& points;
        const std::vector<uint8_t>& types;
        std::vector<PointF> pts;
        std::vector<uint8_t> typesOut;
        std::vector<PointF> seg;
        void Point(size_t i)
        {
            const uint8_t kind = types[i] & PathPointTypePathTypeMask;
            pts.push_back(points[i]);
            typesOut.push_back(kind == PathPointTypeBezier
                                   ? uint8_t((types[i] & ~PathPointTypePathTypeMask) | PathPointTypeLine)
                                   : types[i]);
        }
        void operator()(const PointF& p) { seg.push_back(p); }
        // The curve's points, each a line point, the last with the flags of the curve's end point.
        void EndCurve(size_t end)
        {
            const uint8_t flags = types[end] & uint8_t(PathPointTypeCloseSubpath | PathPointTypePathMarker);
            for (size_t k = 0; k < seg.size(); ++k) {
                pts.push_back(seg[k]);
                typesOut.push_back(uint8_t(PathPointTypeLine | (k + 1 == seg.size() ? flags : 0)));
            }
            seg.clear();
        }
    } out{points_, types_, {}, {}, {}};
    out.pts.reserve(points_.size());
    out.typesOut.reserve(points_.size());
    FlattenPoints(points_, types_, FlattenTolerance(flatness), out);
    points_ = std::move(out.pts);
    types_ = std::move(out.typesOut);
    return Done();
}

Status GraphicsPath::GetFlatBounds(RectF* bounds, REAL flatness) const
{
    if (!bounds)
        return Fail(InvalidParameter);
    // A flatness Flatten refuses leaves the copy as it was.
    if (!std::isfinite(flatness))
        return GetBounds(bounds);
    if (points_.empty()) {
        *bounds = RectF();
        return Done();
    }
    // GetBounds' box over the flattened points, taken in their order from the first on.
    struct Out {
        const std::vector<PointF>& points;
        REAL x0, x1, y0, y1;
        void operator()(const PointF& q)
        {
            x0 = std::min(x0, q.X);
            x1 = std::max(x1, q.X);
            y0 = std::min(y0, q.Y);
            y1 = std::max(y1, q.Y);
        }
        void Point(size_t i) { (*this)(points[i]); }
        void EndCurve(size_t) {}
    } out{points_, points_[0].X, points_[0].X, points_[0].Y, points_[0].Y};
    FlattenPoints(points_, types_, FlattenTolerance(flatness), out);
    *bounds = RectF(out.x0, out.y0, out.x1 - out.x0, out.y1 - out.y0);
    return Done();
}

Status GraphicsPath::GetLastStatus() const
{
    Status s = lastStatus_;
    lastStatus_ = Ok;
    return s;
}

} // namespace vistrel::Gdiplus
