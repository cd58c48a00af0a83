#pragma once
// Plane geometry of a shape's frame: angle normalisation, rotation about a point, grid snapping,
// the size change of a handle drag, the rotation step of the rotation handle and the cursor of a
// frame handle. The shape classes call these; they hold no state.

#include "common/shape_codes.h"
#include "platform/base/win_types.h"
#include "platform/gfx/gdiplus.h"

// Degrees to radians and back, with the constants the shape code uses everywhere.
constexpr double kDegToRad = 3.1415926 / 180.0;
constexpr double kRadToDeg = 180.0 / 3.1415926;

// The fixed step of grid snapping, in page pixels.
constexpr int kSnapStep = 5;

// The smallest width or height a handle drag can reach.
constexpr float kMinHandleSize = 0.01f;

// Brings an angle into -180..180 whatever the number of turns it holds; 180 and -180 stay as they
// are. A non-finite angle gives 0.
float NormalizeAngle(float angle);

// p turned by angle degrees about c; positive angles turn clockwise on the page (y down).
Gdiplus::PointF RotatePointAbout(const Gdiplus::PointF& p, float angle, const Gdiplus::PointF& c);

// v moved toward zero onto a multiple of step (the remainder takes the sign of v).
int SnapTowardZero(int v, int step = kSnapStep);

// Size change (dw, dh) for dragging frame handle n (0..7) from h to m in the unrotated frame of a
// w x h shape with aspect ratio r (height over width). Other n leave dw and dh untouched.
void CalcFrameResize(int n, const Gdiplus::PointF& h, const Gdiplus::PointF& m, float width, float height, float aspect,
                     bool aspectLocked, float* dw, float* dh);

// Offset of the new centre from the fixed handle opposite n, for a frame of the new size w x h.
Gdiplus::PointF ResizeCentreOffset(int n, float width, float height);

// New centre after a handle drag of frame handle n that gave the frame the size w x h: the handle
// opposite n, at page position fixed, keeps its place on a frame turned by angle about oldCentre.
Gdiplus::PointF ResizedCentre(int n, const Gdiplus::PointF& fixed, const Gdiplus::PointF& oldCentre, float angle,
                              float width, float height);

// Index of the handle opposite frame handle n (0..7).
inline int OppositeHandle(int n)
{
    return n < 4 ? n + 4 : n - 4;
}

// Rotation step in whole degrees for the rotation handle at a, the pivot at o and the mouse at m;
// with grid snapping the step goes in tens. 0 whenever the angle is undefined.
int CalcRotationStepAngle(const Gdiplus::PointF& a, const Gdiplus::PointF& o, const Gdiplus::PointF& m, bool gridSnap);

// The cursor for a hit code on an extended shape turned by angle.
ViewCursor HandleCursorIndex(int hit, float angle, bool tracking, UINT flags);
