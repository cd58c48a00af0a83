#pragma once
// A GraphicsPath keeps what GDI+ keeps: a list of points with one type byte each (0 start, 1 line,
// 3 Bezier, 0x20 marker, 0x80 closes the figure) and a fill mode. Arcs, ellipses and cardinal
// splines are stored as the Bezier segments they become. Non-finite coordinates are refused with
// InvalidParameter and leave the path unchanged.

#include <cstdint>
#include <vector>

#include "platform/gfx/matrix.h"
#include "platform/gfx/types.h"

namespace vistrel::Gdiplus {

class Pen;
class Graphics;

// Points and types copied out of a path. Owns its arrays, as GDI+'s PathData does.
class PathData {
public:
    PathData() = default;
    ~PathData();
    PathData(const PathData&) = delete;
    PathData& operator=(const PathData&) = delete;

    int Count = 0;
    PointF* Points = nullptr;
    uint8_t* Types = nullptr;
};

class GraphicsPath {
public:
    explicit GraphicsPath(FillMode fillMode = FillModeAlternate);
    // A path from points and type bytes as stored by GetPathData. Bad input (null arrays, a negative
    // count, non-finite points) gives an empty path whose last status is InvalidParameter.
    GraphicsPath(const PointF* points, const uint8_t* types, int count, FillMode fillMode = FillModeAlternate);
    GraphicsPath(const Point* points, const uint8_t* types, int count, FillMode fillMode = FillModeAlternate);

    GraphicsPath* Clone() const { return new GraphicsPath(*this); }

    Status Reset();
    FillMode GetFillMode() const { return fillMode_; }
    Status SetFillMode(FillMode mode);

    Status GetPathData(PathData* data) const;
    int GetPointCount() const { return int(points_.size()); }
    Status GetPathTypes(uint8_t* types, int count) const;
    Status GetPathPoints(PointF* points, int count) const;
    Status GetPathPoints(Point* points, int count) const;
    Status GetLastPoint(PointF* lastPoint) const;
    const std::vector<PointF>& Points() const { return points_; }
    const std::vector<uint8_t>& Types() const { return types_; }

    Status StartFigure();
    Status CloseFigure();
    Status CloseAllFigures();
    Status SetMarker();
    Status ClearMarkers();
    Status Reverse();

    Status AddLine(const PointF& pt1, const PointF& pt2);
    Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
    Status AddLine(const Point& pt1, const Point& pt2);
    Status AddLine(int x1, int y1, int x2, int y2);
    Status AddLines(const PointF* points, int count);
    Status AddLines(const Point* points, int count);

    Status AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status AddArc(const Rect& rect, REAL startAngle, REAL sweepAngle);
    Status AddArc(int x, int y, int width, int height, REAL startAngle, REAL sweepAngle);

    Status AddBezier(const PointF& pt1, const PointF& pt2, const PointF& pt3, const PointF& pt4);
    Status AddBezier(REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4);
    Status AddBezier(const Point& pt1, const Point& pt2, const Point& pt3, const Point& pt4);
    Status AddBeziers(const PointF* points, int count);
    Status AddBeziers(const Point* points, int count);

    // Cardinal splines through the points, stored as Beziers (tension 0.5 unless given).
    Status AddCurve(const PointF* points, int count);
    Status AddCurve(const PointF* points, int count, REAL tension);
    Status AddCurve(const PointF* points, int count, int offset, int numberOfSegments, REAL tension);
    Status AddCurve(const Point* points, int count);
    Status AddCurve(const Point* points, int count, REAL tension);
    Status AddClosedCurve(const PointF* points, int count);
    Status AddClosedCurve(const PointF* points, int count, REAL tension);
    Status AddClosedCurve(const Point* points, int count);
    Status AddClosedCurve(const Point* points, int count, REAL tension);

    Status AddRectangle(const RectF& rect);
    Status AddRectangle(const Rect& rect);
    Status AddRectangles(const RectF* rects, int count);
    Status AddRectangles(const Rect* rects, int count);
    Status AddEllipse(const RectF& rect);
    Status AddEllipse(REAL x, REAL y, REAL width, REAL height);
    Status AddEllipse(const Rect& rect);
    Status AddEllipse(int x, int y, int width, int height);
    Status AddPie(const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status AddPie(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status AddPie(const Rect& rect, REAL startAngle, REAL sweepAngle);
    Status AddPie(int x, int y, int width, int height, REAL startAngle, REAL sweepAngle);
    Status AddPolygon(const PointF* points, int count);
    Status AddPolygon(const Point* points, int count);
    // Appends path's figures; with connect, its first figure continues the current open figure.
    Status AddPath(const GraphicsPath* path, bool connect);

    Status Transform(const Matrix* matrix);
    // Replaces curves by line segments no further than flatness from them (after matrix, if given).
    Status Flatten(const Matrix* matrix = nullptr, REAL flatness = 0.25f);
    // Replaces the path by the outline of its stroke with pen.
    Status Widen(const Pen* pen, const Matrix* matrix = nullptr, REAL flatness = 0.25f);

    // Without a pen: the box of every stored point (Bezier control points included). With a pen: grown
    // by half the pen width (times the miter limit for miter joins) and the extent of its caps.
    Status GetBounds(RectF* bounds, const Matrix* matrix = nullptr, const Pen* pen = nullptr) const;
    Status GetBounds(Rect* bounds, const Matrix* matrix = nullptr, const Pen* pen = nullptr) const;
    // The bounds (without a pen) a copy of the path would have after Flatten(nullptr, flatness),
    // found without making the copy.
    Status GetFlatBounds(RectF* bounds, REAL flatness = 0.25f) const;

    // Inside the fill (open figures closed, the path's fill mode).
    bool IsVisible(const PointF& point, const Graphics* g = nullptr) const;
    bool IsVisible(REAL x, REAL y, const Graphics* g = nullptr) const;
    bool IsVisible(int x, int y, const Graphics* g = nullptr) const;
    // On the stroke that pen would draw.
    bool IsOutlineVisible(const PointF& point, const Pen* pen, const Graphics* g = nullptr) const;
    bool IsOutlineVisible(REAL x, REAL y, const Pen* pen, const Graphics* g = nullptr) const;
    bool IsOutlineVisible(int x, int y, const Pen* pen, const Graphics* g = nullptr) const;

    Status GetLastStatus() const;

    // Appends one point with its type byte; used by readers of stored paths.
    Status AppendRaw(const PointF& point, uint8_t type);

private:
    Status Fail(Status s) const { return lastStatus_ = s; }
    Status Done() const { return lastStatus_ = Ok; }
    // The point that starts a new segment: a line from the last point unless a figure was started.
    void LineTo(const PointF& p);
    void BezierTo(const PointF& c1, const PointF& c2, const PointF& p);
    void AppendArc(double x, double y, double w, double h, double startAngle, double sweepAngle);
    Status CurveSegments(const std::vector<PointF>& pts, int offset, int segments, REAL tension, bool closed);

    std::vector<PointF> points_;
    std::vector<uint8_t> types_;
    FillMode fillMode_ = FillModeAlternate;
    bool newFigure_ = true;
    mutable Status lastStatus_ = Ok;
};

} // namespace vistrel::Gdiplus
