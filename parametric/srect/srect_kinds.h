#pragma once
// What the kinds of the predefined shape share: the frame in the terms the kind code is written in,
// the job of one outline rebuild and of one handle-drag step, and the table of kind operations.
// Each kind file fills its part of the table; CSRect dispatches through it.

#include "parametric/srect.h"
#include "platform/base/float_int.h"

#include <initializer_list>

namespace srect {

using Gdiplus::PointF;

// The un-rotated frame: centre, size and sides.
struct Frame {
    float CX = 0, CY = 0, W = 0, H = 0;
    float L = 0, T = 0, R = 0, B = 0;
};
Frame FrameOf(const CSRect& s);

// A handle's un-rotated position with its scales.
struct ScaledPoint {
    PointF p;
    float xs = 0, ys = 0;
};

// One outline rebuild. The kind adds its figures to path in the un-rotated frame and names its
// handle points, the connection points it moves and its label's text box; the framework then
// turns them by the shape's angle and stores them.
class Outline {
public:
    Outline(CSRect& shape);

    CSRect& s;
    const Frame f;
    Gdiplus::GraphicsPath& path;

    // The handle at index, re-placed from its scales; a missing handle gives the point of the
    // scales it was created with and is not stored.
    ScaledPoint FromScales(int index, float xs, float ys);
    // Where handle index goes (un-rotated).
    void PlaceHandle(int index, PointF p);
    // Where connection point index goes (un-rotated); its scales follow.
    void MoveConnectPoint(int index, PointF p);
    // The label's text box (the frame unless the kind names another); NoLabelBox for the kinds
    // that hand none.
    void LabelBox(PointF centre, float w, float h);
    void NoLabelBox() { hasBox_ = false; }
    void Winding() { path.SetFillMode(Gdiplus::FillModeWinding); }

    // Path operations over points.
    void Polygon(std::initializer_list<PointF> points);
    void Line(PointF a, PointF b) { path.AddLine(a, b); }

    // Turns everything by the angle and stores it (the framework's part).
    void Finish();

private:
    struct Placed {
        int index = -1;
        PointF p;
    };
    Placed handles_[2];
    int handleCount_ = 0;
    Placed moves_[2];
    int moveCount_ = 0;
    bool hasBox_ = true;
    PointF boxCentre_;
    float boxW_ = 0, boxH_ = 0;
};

// One step of a handle drag: the dragged handle h and the tracked pointer, both turned back by the
// angle (px, py and hx, hy).
class Drag {
public:
    CSRect& s;
    const Frame f;
    CCtrlPt& h;
    // 0 for the first handle, 1 for the second.
    int which = 0;
    float px = 0, py = 0, hx = 0, hy = 0;

    // The dragged handle's un-rotated position, its scales recomputed.
    void SetHandle(float x, float y);
    // Connection point index put at an un-rotated position, its scales recomputed; nothing when the
    // shape has no such point.
    void SetConnectPoint(int index, float x, float y);
    // Another handle's un-rotated position (the handle itself when missing).
    PointF UnrotatedHandle(int index) const;
};

// Clamps in the order the drag rules give them: first the lower bound, then the upper.
inline float ClampLowHigh(float v, float low, float high)
{
    if (v < low)
        v = low;
    if (v > high)
        v = high;
    return v;
}

// What one kind does in each operation; a null entry takes the framework's default.
struct Kind {
    // Sets a and creates the handles; may set path flags.
    void (*create)(CSRect&) = nullptr;
    // Creates the kind's own connection points.
    void (*connect)(CSRect&) = nullptr;
    // Adds the figures of the outline.
    void (*build)(Outline&) = nullptr;
    // The drag rule.
    void (*drag)(Drag&) = nullptr;
    // Two handles: the hit code names the dragged one.
    bool twoHandles = false;
    // No connection points at all.
    bool noConnectPoints = false;
    // No label.
    bool noLabel = false;
};

// The kind's operations, or null outside 1 to 90.
const Kind* FindKind(int subID);

// The kinds of each file, from first to last.
extern const Kind kKinds01To22[22];
extern const Kind kKinds23To45[23];
extern const Kind kKinds46To68[23];
extern const Kind kKinds69To90[22];

// Shared pieces of the kind code.

// A new handle with scales (xs, ys), at its un-rotated position, appended to the list.
void AddHandle(CSRect& s, float xs, float ys);
// A new connection point at an un-rotated page position, its scales computed from it.
void AddConnectAt(CSRect& s, PointF p);
// A new connection point at the position of scales (xs, ys); the scales are computed back.
void AddConnectScaled(CSRect& s, float xs, float ys);
void AddConnectsScaled(CSRect& s, std::initializer_list<PointF> scales);
// The value rule of kinds 1, 32, 43 and 90: a follows the pointer, clamped to 0..trunc(W/4).
void DragValueToQuarterWidth(Drag& d);
// The rule of kinds 46 and 86: the handle moves vertically between the top and the middle.
void DragTopToMiddle(Drag& d);
// The connection points of the notched kinds 67 and 69: top, notch vertex, bottom, left.
void ConnectNotched(CSRect& s);
// The frame as one closed polygon.
void FramePolygon(Outline& o);
// Kinds 25 and 66: a = trunc(H/10), the path flags exactly fill and winding shadow.
void CreateUprightCylinder(CSRect& s);
// Kinds 46 and 86: a = trunc(W/8), one handle on the left side 3/8 above the centre.
void CreateTopLine(CSRect& s);
// Kinds 1, 32, 43, 62 and 90: a = trunc(W/8), one handle on the bottom 1/8 in from the left.
void CreateInnerLine(CSRect& s);
// a clamped to trunc(W/4) unless 4a is below W: the inset of kinds 1, 32, 38 to 40, 43 and 90.
float InnerInset(const Outline& o);
// The eight operations of the rounded rectangle of radius r.
void RoundedRect(Outline& o, float r);

// Truncation as the kind code does it: toward zero, saturating.
inline int Trunc(float v)
{
    return TruncToInt(v);
}
// k·a formed as an integer (without overflow) and compared in floating point.
inline double Times(int k, int a)
{
    return double(static_cast<long long>(k) * a);
}
// a + b, saturating at the int range.
inline int AddSaturated(int a, int b)
{
    const long long v = static_cast<long long>(a) + b;
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v);
}
// Integer division truncating toward zero.
inline int Div(int a, int b)
{
    return a / b;
}

} // namespace srect
