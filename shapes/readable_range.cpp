#include "shapes/readable_range.h"

#include "shapes/pack_obj.h"

namespace vistrel {

namespace {

// One span along x and y each, taken into e.
void Take(ReadableExtent& e, double x0, double x1, double y0, double y1)
{
    e.lo[0] = std::min({e.lo[0], x0, x1});
    e.hi[0] = std::max({e.hi[0], x0, x1});
    e.lo[1] = std::min({e.lo[1], y0, y1});
    e.hi[1] = std::max({e.hi[1], y0, y1});
}

void TakePoint(ReadableExtent& e, Gdiplus::PointF p)
{
    Take(e, p.X, p.X, p.Y, p.Y);
}

// The centre, frame, shadow anchor, path and handles of the shape, then of its labels and members.
// The repaint rectangle is stored saturated at the bound: only the shape's own is taken, by the
// caller, as the repaint a move recomputes.
void TakeRecord(ReadableExtent& e, CBaseObj& shape, bool withFrame)
{
    Take(e, shape.CenterX, shape.CenterX, shape.CenterY, shape.CenterY);
    if (withFrame) {
        const Gdiplus::RectF& f = shape.Frame;
        Take(e, f.X, double(f.X) + f.Width, f.Y, double(f.Y) + f.Height);
    }
    TakePoint(e, shape.ShadowAnchor);
    Gdiplus::RectF path;
    if (shape.Path.Path.GetPointCount() > 0 && shape.Path.Path.GetBounds(&path) == Gdiplus::Ok)
        Take(e, path.X, double(path.X) + path.Width, path.Y, double(path.Y) + path.Height);
    if (const auto* extended = dynamic_cast<const CExtendObj*>(&shape)) {
        for (const CCtrlPt& h : extended->FrameHandles)
            TakePoint(e, h.GetPos());
        TakePoint(e, extended->RotAnchor);
    }
    for (POSITION pos = shape.Labels.GetHeadPosition(); pos;)
        if (CBaseObj* label = shape.Labels.GetNext(pos))
            TakeRecord(e, *label, true);
    if (CPackObj* pack = CPackObj::AsPack(&shape))
        for (CBaseObj* member : pack->GetMembers())
            TakeRecord(e, *member, true);
}

} // namespace

ReadableExtent ReadableExtentOf(CBaseObj& shape, bool withFrame)
{
    ReadableExtent e{{shape.CenterX, shape.CenterY}, {shape.CenterX, shape.CenterY}};
    const CRect& r = shape.RepaintRect;
    Take(e, r.left, r.right, r.top, r.bottom);
    TakeRecord(e, shape, withFrame);
    return e;
}

} // namespace vistrel
