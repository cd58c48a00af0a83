#pragma once
// Labels carried with their shape through a rescale (a zoom of the drawing, a group's rescale of
// its members). Made before the shape's frame changes, it re-places every label when it goes
// where the change of the frame carries it: the label's centre keeps its place in the shape's
// frame and its size changes as the frame's does. A label draws its text onto its frame, so the
// text is sized with it; the font size in its text record stays as it is.

#include "shapes/base_obj.h"

#include <vector>

class LabelsFollowFrame {
public:
    explicit LabelsFollowFrame(CBaseObj& owner);
    ~LabelsFollowFrame();
    LabelsFollowFrame(const LabelsFollowFrame&) = delete;
    LabelsFollowFrame& operator=(const LabelsFollowFrame&) = delete;

private:
    struct Frame {
        float cx, cy, w, h, angle;
    };
    // A label as it was: its frame, and the points of its frame handles and turning anchor, which
    // its text is drawn onto. A point where the label's frame lays it is laid again by the carried
    // frame, so that a frame that comes back gives its points back exactly; any other is carried
    // as it lies (a label may be turned against its handles' layout).
    struct Label {
        CBaseObj* label;
        Frame frame;
        std::vector<Gdiplus::PointF> points;
        std::vector<bool> laid;
    };
    static Frame FrameOf(const CBaseObj& shape);

    CBaseObj& m_owner;
    Frame m_before;
    std::vector<Label> m_labels;
};
