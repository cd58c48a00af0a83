#include "shapes/label_follow.h"

#include "platform/base/float_int.h"
#include "shapes/extend_obj.h"
#include "shapes/frame_math.h"

#include <cmath>
#include <utility>

using Gdiplus::PointF;

namespace {

// How near its frame's place a point must lie to be laid by its frame (a hundredth of a pixel,
// the precision of the XML).
constexpr float kLaidTolerance = 0.005f;

} // namespace

LabelsFollowFrame::Frame LabelsFollowFrame::FrameOf(const CBaseObj& shape)
{
    return {shape.CenterX, shape.CenterY, shape.Width, shape.Height, shape.Angle};
}

LabelsFollowFrame::LabelsFollowFrame(CBaseObj& owner) : m_owner(owner), m_before(FrameOf(owner))
{
    for (POSITION pos = owner.Labels.GetHeadPosition(); pos;)
        if (CBaseObj* label = owner.Labels.GetNext(pos)) {
            Label was{label, FrameOf(*label), {}, {}};
            if (const auto* extended = dynamic_cast<const CExtendObj*>(label)) {
                for (const CCtrlPt& h : extended->FrameHandles)
                    was.points.push_back(h.GetPos());
                was.points.push_back(extended->RotAnchor);
                PointF layout[FRAME_HANDLE_COUNT + 1];
                extended->FrameLayout(layout);
                for (size_t n = 0; n < was.points.size(); ++n) {
                    const PointF p = was.points[n];
                    was.laid.push_back(std::fabs(p.X - layout[n].X) < kLaidTolerance &&
                                       std::fabs(p.Y - layout[n].Y) < kLaidTolerance);
                }
            }
            m_labels.push_back(std::move(was));
        }
}

LabelsFollowFrame::~LabelsFollowFrame()
{
    if (m_labels.empty())
        return;
    const Frame after = FrameOf(m_owner);
    // The frame's change along its own axes; a side of no length (a straight line's height)
    // changes as the other one does.
    constexpr double kNoLength = 1e-4;
    double sx = std::fabs(m_before.w) > kNoLength ? double(after.w) / double(m_before.w) : -1.0;
    double sy = std::fabs(m_before.h) > kNoLength ? double(after.h) / double(m_before.h) : -1.0;
    if (sx < 0.0)
        sx = sy < 0.0 ? 1.0 : sy;
    if (sy < 0.0)
        sy = sx;
    if (!std::isfinite(sx) || !std::isfinite(sy))
        return;
    const PointF c0(m_before.cx, m_before.cy), c1(after.cx, after.cy);
    // A point of the shape's frame where the frame's change carries it: into the unturned frame,
    // scaled along its axes, turned back. A rescale does not turn a shape; an angle that comes out
    // otherwise (a line whose angle is taken afresh from its ends) names the same axes.
    auto carry = [&](PointF p) {
        const PointF u = RotatePointAbout(p, -m_before.angle, c0);
        const PointF v(RescaledValue(double(c1.X) + double(u.X - c0.X) * sx),
                       RescaledValue(double(c1.Y) + double(u.Y - c0.Y) * sy));
        const PointF w = RotatePointAbout(v, m_before.angle, c1);
        return PointF(RescaledValue(w.X), RescaledValue(w.Y));
    };
    for (const Label& was : m_labels) {
        CBaseObj* label = was.label;
        // Only a label the shape still holds.
        if (!m_owner.Labels.Find(label))
            continue;
        const Frame& f = was.frame;
        const PointF c = carry(PointF(f.cx, f.cy));
        label->CenterX = c.X;
        label->CenterY = c.Y;
        // The size along the label's own axes, which may be turned against the frame's.
        const double turn = double(f.angle - m_before.angle) * kDegToRad;
        const double c2 = std::cos(turn) * std::cos(turn), s2 = 1.0 - c2;
        label->Width = RescaledValue(double(f.w) * (sx * c2 + sy * s2));
        label->Height = RescaledValue(double(f.h) * (sy * c2 + sx * s2));
        if (auto* extended = dynamic_cast<CExtendObj*>(label); extended && !was.points.empty()) {
            PointF layout[FRAME_HANDLE_COUNT + 1];
            extended->FrameLayout(layout);
            auto place = [&](size_t n) { return was.laid[n] ? layout[n] : carry(was.points[n]); };
            for (int n = 0; n < FRAME_HANDLE_COUNT; ++n) {
                const PointF p = place(size_t(n));
                extended->FrameHandles[n].SetPos(p.X, p.Y);
            }
            extended->RotAnchor = place(FRAME_HANDLE_COUNT);
        }
        label->BuildPath();
        label->UpdateBounds();
    }
}
