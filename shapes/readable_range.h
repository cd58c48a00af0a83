#pragma once
// Edits that keep a shape where a file can hold it: every coordinate a shape's record carries
// must stay within the number rule of platform/afx/file_numbers.h, or neither its file nor the
// editor's own undo snapshot of it can be read back.

#include "platform/afx/file_numbers.h"
#include "shapes/base_obj.h"

#include <algorithm>

namespace vistrel {

// Room left below the rule's bound: floats are 32 apart near it, and the repaint rectangle a
// move recomputes takes in marks and shadow around the frame.
constexpr double kReadableEdgeRoom = 4096.0;
constexpr double kReadableBound = kMaxFileMagnitude - kReadableEdgeRoom;

// The lowest and highest of the shape's centre, frame, repaint rectangle, shadow anchor and path
// along each axis. A dragged shape's frame follows the pointer before the rest of it does: a drop
// leaves the frame out.
struct ReadableExtent {
    double lo[2], hi[2];
};

inline ReadableExtent ReadableExtentOf(CBaseObj& shape, bool withFrame = true)
{
    ReadableExtent e{{shape.CenterX, shape.CenterY}, {shape.CenterX, shape.CenterY}};
    // One span along x and y each.
    auto take = [&e](double x0, double x1, double y0, double y1) {
        e.lo[0] = std::min({e.lo[0], x0, x1});
        e.hi[0] = std::max({e.hi[0], x0, x1});
        e.lo[1] = std::min({e.lo[1], y0, y1});
        e.hi[1] = std::max({e.hi[1], y0, y1});
    };
    if (withFrame) {
        const Gdiplus::RectF& f = shape.Frame;
        take(f.X, double(f.X) + f.Width, f.Y, double(f.Y) + f.Height);
    }
    const CRect& r = shape.RepaintRect;
    take(r.left, r.right, r.top, r.bottom);
    take(shape.ShadowAnchor.X, shape.ShadowAnchor.X, shape.ShadowAnchor.Y, shape.ShadowAnchor.Y);
    Gdiplus::RectF path;
    if (shape.Path.Path.GetPointCount() > 0 && shape.Path.Path.GetBounds(&path) == Gdiplus::Ok)
        take(path.X, double(path.X) + path.Width, path.Y, double(path.Y) + path.Height);
    return e;
}

// Whether the shape lies within the bound (less the room) as it stands.
inline bool IsInReadableRange(CBaseObj& shape)
{
    const ReadableExtent e = ReadableExtentOf(shape);
    for (int axis = 0; axis < 2; ++axis)
        if (!(e.lo[axis] >= -kReadableBound && e.hi[axis] <= kReadableBound))
            return false;
    return true;
}

// The part of a move by d that keeps the shape within the bound (less the room): a move past it
// stops at the edge, and a shape already past it in a direction does not move further that way.
inline Gdiplus::PointF ClampMoveToReadableRange(CBaseObj& shape, Gdiplus::PointF d, bool withFrame = true)
{
    const ReadableExtent e = ReadableExtentOf(shape, withFrame);
    auto clamp = [&](int axis, double delta) {
        if (delta > 0 && e.hi[axis] + delta > kReadableBound)
            return float(std::max(0.0, kReadableBound - e.hi[axis]));
        if (delta < 0 && e.lo[axis] + delta < -kReadableBound)
            return float(std::min(0.0, -kReadableBound - e.lo[axis]));
        return float(delta);
    };
    return Gdiplus::PointF(clamp(0, d.X), clamp(1, d.Y));
}

// A pointer's page point held within the bound (less the room): whatever a press, drag or release
// places at the pointer stays where it can be read.
inline CPoint ClampPointToReadableRange(CPoint p)
{
    const int bound = int(kReadableBound);
    return CPoint(std::clamp(p.x, -bound, bound), std::clamp(p.y, -bound, bound));
}

} // namespace vistrel
