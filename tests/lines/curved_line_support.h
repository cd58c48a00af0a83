#pragma once
// Helpers of the curved-line tests: the arc, Bezier and curve tools played as the view plays
// them, and small checks on paths.

#include "line_test_support.h"
#include "lines/arc_line.h"
#include "lines/bezier_line.h"
#include "lines/curve_line.h"

#include <cmath>
#include <limits>

namespace curved_test {

using namespace line_test;

// Undo step of a handle drag.
constexpr UINT kAdjustControlPoint = 51524;

// A line of class T made at the first drag with both ends at the press point, dragged and
// released as the arc and Bezier tools do.
template <class T> T* DrawDragged(Page& p, CPoint from, CPoint to, int mode = LINE_MODE_GLUE)
{
    auto* line = new T(from, from);
    line->SetDocument(&p.doc);
    p.doc.AddObject(line);
    line->CreationMode = mode;
    line->TrackMouse(0, to.x, to.y);
    line->EndTrack(0, to.x, to.y);
    return line;
}

// The curve tool: the press makes the curve (its release adds nothing), every click is a move
// and a release, a double click is a click followed by the double-click message.
struct CurveTool {
    Page& p;
    CCurveLine* curve;
    CurveTool(Page& page, CPoint press) : p(page)
    {
        curve = new CCurveLine(press, press);
        curve->SetDocument(&p.doc);
        p.doc.AddObject(curve);
        curve->EndTrack(0, press.x, press.y);
    }
    CurveTool& Click(CPoint at)
    {
        curve->TrackMouse(0, at.x, at.y);
        curve->EndTrack(0, at.x, at.y);
        return *this;
    }
    void DoubleClick(CPoint at)
    {
        Click(at);
        curve->OnDoubleClick(0, at.x, at.y);
    }
    void RightClick(CPoint at)
    {
        curve->TrackMouse(0, at.x, at.y);
        curve->ShowContextMenu(0, at.x, at.y);
    }
};

// The path flattened into points.
inline std::vector<Gdiplus::PointF> Flattened(const Gdiplus::GraphicsPath& path)
{
    Gdiplus::GraphicsPath flat;
    flat.AddPath(&path, FALSE);
    flat.Flatten(nullptr, 0.05f);
    return flat.Points();
}

// The distance from p to the polyline through the points.
inline float DistanceToPolyline(const std::vector<Gdiplus::PointF>& pts, Gdiplus::PointF p)
{
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const Gdiplus::PointF a = pts[i], b = pts[i + 1];
        const float dx = b.X - a.X, dy = b.Y - a.Y, len2 = dx * dx + dy * dy;
        float t = len2 > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len2 : 0;
        t = std::fmax(0.0f, std::fmin(1.0f, t));
        best = std::fmin(best, std::hypot(a.X + t * dx - p.X, a.Y + t * dy - p.Y));
    }
    return best;
}

inline bool AllFinite(std::initializer_list<float> values)
{
    for (float v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

inline bool PathFinite(const Gdiplus::GraphicsPath& path)
{
    for (const Gdiplus::PointF& p : path.Points())
        if (!std::isfinite(p.X) || !std::isfinite(p.Y))
            return false;
    return true;
}

} // namespace curved_test
