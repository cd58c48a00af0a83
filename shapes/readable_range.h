#pragma once
// Moves that keep a shape where a file can hold it: every coordinate a shape's record carries
// must stay within the number rule of platform/afx/file_numbers.h, or neither its file nor the
// editor's own undo snapshot of it can be read back.

#include "platform/afx/file_numbers.h"
#include "shapes/base_obj.h"

#include <algorithm>

namespace vistrel {

// Room left below the rule's bound: floats are 32 apart near it, and the repaint rectangle a
// move recomputes takes in marks and shadow around the frame.
constexpr double kReadableEdgeRoom = 4096.0;

// The part of a move by d that keeps the shape's centre, frame, repaint rectangle, shadow anchor
// and path within the bound (less the room): a move past it stops at the edge, and a shape already
// past it in a direction does not move further that way.
inline Gdiplus::PointF ClampMoveToReadableRange(CBaseObj& shape, Gdiplus::PointF d)
{
    const double bound = kMaxFileMagnitude - kReadableEdgeRoom;
    Gdiplus::RectF path;
    const bool hasPath = shape.Path.Path.GetPointCount() > 0 && shape.Path.Path.GetBounds(&path) == Gdiplus::Ok;
    auto clamp = [&](double delta, std::initializer_list<double> values) {
        double lo = values.begin()[0], hi = lo;
        for (double v : values) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        if (delta > 0 && hi + delta > bound)
            return float(std::max(0.0, bound - hi));
        if (delta < 0 && lo + delta < -bound)
            return float(std::min(0.0, -bound - lo));
        return float(delta);
    };
    const Gdiplus::RectF& f = shape.Frame;
    const CRect& r = shape.RepaintRect;
    const double px0 = hasPath ? path.X : shape.CenterX, px1 = hasPath ? path.X + path.Width : shape.CenterX;
    const double py0 = hasPath ? path.Y : shape.CenterY, py1 = hasPath ? path.Y + path.Height : shape.CenterY;
    return Gdiplus::PointF(clamp(d.X, {double(shape.CenterX), double(f.X), double(f.X) + f.Width, double(r.left),
                                       double(r.right), double(shape.ShadowAnchor.X), px0, px1}),
                           clamp(d.Y, {double(shape.CenterY), double(f.Y), double(f.Y) + f.Height, double(r.top),
                                       double(r.bottom), double(shape.ShadowAnchor.Y), py0, py1}));
}

} // namespace vistrel
