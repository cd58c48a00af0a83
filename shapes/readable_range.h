#pragma once
// Edits that keep a shape where a file can hold it: every coordinate a shape's record carries
// must stay within the number rule of platform/afx/file_numbers.h, or neither its file nor the
// editor's own undo snapshot of it can be read back.

#include "platform/afx/file_numbers.h"
#include "shapes/base_obj.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vistrel {

// Room left below the rule's bound: floats are 32 apart near it, and the repaint rectangle a
// move recomputes takes in marks and shadow around the frame.
constexpr double kReadableEdgeRoom = 4096.0;
constexpr double kReadableBound = kMaxFileMagnitude - kReadableEdgeRoom;

// The lowest and highest of the shape's centre, frame, repaint rectangle, shadow anchor, path and
// handles along each axis, and of all that its labels and, for a group, its members hold: every
// point its record carries, which a move, resize or turn carries along. A dragged shape's frame
// follows the pointer before the rest of it does: a drop leaves the frame out.
struct ReadableExtent {
    double lo[2], hi[2];
};

ReadableExtent ReadableExtentOf(CBaseObj& shape, bool withFrame = true);

// Where a shape of the document may reach at the zoom in force: within the bound (less the room)
// as held, and once rescaled to zoom 1.0 about the page's top-left corner, as the XML holds the
// drawing and the archive's reader checks it. Below zoom 1.0 the second is the narrower.
inline ReadableExtent ReadableSpanOf(CBaseObj& shape, double bound = kReadableBound)
{
    ReadableExtent s{{-bound, -bound}, {bound, bound}};
    IKanvoDoc* doc = shape.Document;
    const float zoom = doc ? doc->GetZoom() : 1.0f;
    if (!(zoom > 0.0f && zoom < 1.0f))
        return s;
    const Gdiplus::RectF page = doc->GetPageRect();
    const double origin[2] = {page.X, page.Y};
    for (int axis = 0; axis < 2; ++axis) {
        s.lo[axis] = std::max(s.lo[axis], origin[axis] + (-bound - origin[axis]) * zoom);
        s.hi[axis] = std::min(s.hi[axis], origin[axis] + (bound - origin[axis]) * zoom);
    }
    return s;
}

// Whether the shape lies within its readable span as it stands.
inline bool IsInReadableRange(CBaseObj& shape)
{
    const ReadableExtent e = ReadableExtentOf(shape), s = ReadableSpanOf(shape);
    for (int axis = 0; axis < 2; ++axis)
        if (!(e.lo[axis] >= s.lo[axis] && e.hi[axis] <= s.hi[axis]))
            return false;
    return true;
}

// Room left below the bound by a reach from the centre, which takes in the frame at any turn but
// not the turn handle 25 above it, nor the rounding of floats (32 apart near the bound) and of the
// rescales between zooms.
constexpr double kReachRoom = 256.0;

// Whether a shape that reaches reach from the centre (cx, cy) every way would lie within the
// shape's readable span: the test of a move, resize or turn before it is made.
inline bool ReachIsReadable(CBaseObj& shape, double cx, double cy, double reach)
{
    const ReadableExtent s = ReadableSpanOf(shape, kMaxFileMagnitude - kReachRoom);
    const double c[2] = {cx, cy};
    for (int axis = 0; axis < 2; ++axis)
        if (!(c[axis] - reach >= s.lo[axis] && c[axis] + reach <= s.hi[axis]))
            return false;
    return true;
}

// Whether all the shape reaches (frame, repaint rectangle, path, and so a group's members past
// the group's size), scaled by sx and sy about its centre and carried with the centre to (cx, cy),
// would lie within its readable span; with around, at any turn about a point that far from there.
// The test of a move, resize or turn, which the centre and size alone do not make for a group.
inline bool CarriedReachIsReadable(CBaseObj& shape, double cx, double cy, double sx, double sy, double around)
{
    const ReadableExtent e = ReadableExtentOf(shape), s = ReadableSpanOf(shape, kMaxFileMagnitude - kReachRoom);
    const double from[2] = {shape.CenterX, shape.CenterY}, to[2] = {cx, cy}, rate[2] = {std::fabs(sx), std::fabs(sy)};
    double lo[2], hi[2], far[2];
    for (int axis = 0; axis < 2; ++axis) {
        lo[axis] = (e.lo[axis] - from[axis]) * rate[axis];
        hi[axis] = (e.hi[axis] - from[axis]) * rate[axis];
        far[axis] = std::max(std::fabs(lo[axis]), std::fabs(hi[axis]));
    }
    const double turned = around > 0 ? std::hypot(far[0], far[1]) + around : 0;
    for (int axis = 0; axis < 2; ++axis) {
        const double low = around > 0 ? -turned : lo[axis], high = around > 0 ? turned : hi[axis];
        if (!(to[axis] + low >= s.lo[axis] && to[axis] + high <= s.hi[axis]))
            return false;
    }
    return true;
}

// The part of a move by d that keeps the shape within its readable span: a move past it stops at
// the edge, and a shape already past it in a direction does not move further that way.
inline Gdiplus::PointF ClampMoveToReadableRange(CBaseObj& shape, Gdiplus::PointF d, bool withFrame = true)
{
    const ReadableExtent e = ReadableExtentOf(shape, withFrame), s = ReadableSpanOf(shape);
    auto clamp = [&](int axis, double delta) {
        if (delta > 0 && e.hi[axis] + delta > s.hi[axis])
            return float(std::max(0.0, s.hi[axis] - e.hi[axis]));
        if (delta < 0 && e.lo[axis] + delta < s.lo[axis])
            return float(std::min(0.0, s.lo[axis] - e.lo[axis]));
        return float(delta);
    };
    return Gdiplus::PointF(clamp(0, d.X), clamp(1, d.Y));
}

// The longest width or height a record of the shape's document may hold at the zoom in force: no
// more than the bound (less the room) as held, nor once rescaled to zoom 1.0.
inline double ReadableLengthOf(CBaseObj& shape)
{
    const float zoom = shape.Document ? shape.Document->GetZoom() : 1.0f;
    return zoom > 0.0f && zoom < 1.0f ? kReadableBound * zoom : kReadableBound;
}

// The multiple selection's frame, from x0, y0 to x1, y1, held within its readable span, and no
// wider or taller than a record holds (about its middle): members at the bound leave the frame
// short of them rather than the drawing unsaveable.
inline ReadableExtent SelectionFrameWithinBound(CBaseObj& selection, double x0, double y0, double x1, double y1)
{
    const ReadableExtent s = ReadableSpanOf(selection);
    const double length = ReadableLengthOf(selection);
    ReadableExtent e{{std::clamp(x0, s.lo[0], s.hi[0]), std::clamp(y0, s.lo[1], s.hi[1])},
                     {std::clamp(x1, s.lo[0], s.hi[0]), std::clamp(y1, s.lo[1], s.hi[1])}};
    for (int axis = 0; axis < 2; ++axis)
        if (e.hi[axis] - e.lo[axis] > length) {
            const double middle = (e.lo[axis] + e.hi[axis]) / 2;
            e.lo[axis] = middle - length / 2;
            e.hi[axis] = middle + length / 2;
        }
    return e;
}

// Whether a frame round all the shapes, as a group would have, is no wider or taller than a
// record holds.
inline bool UnionIsReadable(const std::vector<CBaseObj*>& shapes)
{
    if (shapes.empty())
        return true;
    ReadableExtent u = ReadableExtentOf(*shapes.front());
    for (CBaseObj* shape : shapes) {
        const ReadableExtent e = ReadableExtentOf(*shape);
        for (int axis = 0; axis < 2; ++axis) {
            u.lo[axis] = std::min(u.lo[axis], e.lo[axis]);
            u.hi[axis] = std::max(u.hi[axis], e.hi[axis]);
        }
    }
    const double length = ReadableLengthOf(*shapes.front());
    return u.hi[0] - u.lo[0] <= length && u.hi[1] - u.lo[1] <= length;
}

// Whether the shape, standing alone, lies where its own record can be held at this zoom and at
// zoom 1.0. A group's members are rescaled by their ratios to the group's size, so a member may
// reach wider than a shape of its own could: taken out of the group, it would not come back to
// zoom 1.0 within the bound.
inline bool StandsAloneReadably(CBaseObj& shape)
{
    const double length = ReadableLengthOf(shape);
    return std::fabs(shape.Width) <= length && std::fabs(shape.Height) <= length && IsInReadableRange(shape);
}

// A pointer's page point held within the bound (less the room): whatever a press, drag or release
// places at the pointer stays where it can be read.
inline CPoint ClampPointToReadableRange(CPoint p)
{
    const int bound = int(kReadableBound);
    return CPoint(std::clamp(p.x, -bound, bound), std::clamp(p.y, -bound, bound));
}

} // namespace vistrel
