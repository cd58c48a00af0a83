#include "shapes/frame_math.h"

#include "common/shape_codes.h"
#include "platform/base/float_int.h"
#include "platform/win/win_messages.h"

#include <cmath>

using Gdiplus::PointF;

float NormalizeAngle(float angle)
{
    if (!std::isfinite(angle))
        return 0.0f;
    if (angle > 180.0f || angle < -180.0f) {
        angle = std::fmod(angle, 360.0f);
        if (angle > 180.0f)
            angle -= 360.0f;
        else if (angle < -180.0f)
            angle += 360.0f;
    }
    return angle;
}

PointF RotatePointAbout(const PointF& p, float angle, const PointF& c)
{
    if (angle == 0.0f)
        return p;
    const double r = angle * kDegToRad;
    const double cs = std::cos(r), sn = std::sin(r);
    const double x = p.X - c.X, y = p.Y - c.Y;
    return PointF(float(x * cs - y * sn + c.X), float(x * sn + y * cs + c.Y));
}

int SnapTowardZero(int v, int step)
{
    if (step <= 0)
        return v;
    return v - v % step;
}

namespace {

// Replaces a quotient or product that is not a finite number by 0, so that a degenerate aspect
// ratio leaves the other side unchanged.
float FiniteOrZero(float v)
{
    return std::isfinite(v) ? v : 0.0f;
}

float ByAspect(float v, float aspect)
{
    if (aspect == 0.0f || !std::isfinite(aspect))
        return 0.0f;
    return FiniteOrZero(v * aspect);
}

float OverAspect(float v, float aspect)
{
    if (aspect == 0.0f || !std::isfinite(aspect))
        return 0.0f;
    return FiniteOrZero(v / aspect);
}

} // namespace

void CalcFrameResize(int n, const PointF& h, const PointF& m, float width, float height, float aspect,
                     bool aspectLocked, float* dw, float* dh)
{
    switch (n) {
    case 0:
    case 2:
    case 4:
    case 6: {
        // Corner drags keep the aspect ratio; the larger outward growth leads.
        const float a = (n == 0 || n == 6) ? h.X - m.X : m.X - h.X;
        const float b = (n == 0 || n == 2) ? h.Y - m.Y : m.Y - h.Y;
        if (a > b) {
            if (width + a > 0.0f) {
                *dw = a;
                *dh = ByAspect(a, aspect);
                return;
            }
        } else if (height + b > 0.0f) {
            *dh = b;
            *dw = OverAspect(b, aspect);
            return;
        }
        *dw = kMinHandleSize - width;
        *dh = kMinHandleSize - height;
        return;
    }
    case 1:
    case 5: {
        const float d = n == 1 ? h.Y - m.Y : m.Y - h.Y;
        *dw = 0.0f;
        *dh = height + d <= 0.0f ? kMinHandleSize - height : d;
        if (aspectLocked)
            *dw = OverAspect(*dh, aspect);
        return;
    }
    case 3:
    case 7: {
        const float d = n == 3 ? m.X - h.X : h.X - m.X;
        *dh = 0.0f;
        *dw = width + d <= 0.0f ? kMinHandleSize - width : d;
        if (aspectLocked)
            *dh = ByAspect(*dw, aspect);
        return;
    }
    default:
        return;
    }
}

PointF ResizeCentreOffset(int n, float width, float height)
{
    const float hw = width / 2, hh = height / 2;
    switch (n) {
    case 0:
        return PointF(-hw, -hh);
    case 1:
        return PointF(0, -hh);
    case 2:
        return PointF(hw, -hh);
    case 3:
        return PointF(hw, 0);
    case 4:
        return PointF(hw, hh);
    case 5:
        return PointF(0, hh);
    case 6:
        return PointF(-hw, hh);
    case 7:
        return PointF(-hw, 0);
    default:
        return PointF(0, 0);
    }
}

PointF ResizedCentre(int n, const PointF& fixed, const PointF& oldCentre, float angle, float width, float height)
{
    const PointF p = angle != 0.0f ? RotatePointAbout(fixed, -angle, oldCentre) : fixed;
    const PointF off = ResizeCentreOffset(n, width, height);
    const PointF c(p.X + off.X, p.Y + off.Y);
    return angle != 0.0f ? RotatePointAbout(c, angle, oldCentre) : c;
}

int CalcRotationStepAngle(const PointF& a, const PointF& o, const PointF& m, bool gridSnap)
{
    // The angle at the pivot between handle and mouse, by the law of cosines.
    const double mo2 = double(m.X - o.X) * (m.X - o.X) + double(m.Y - o.Y) * (m.Y - o.Y);
    const double ao2 = double(a.X - o.X) * (a.X - o.X) + double(a.Y - o.Y) * (a.Y - o.Y);
    const double am2 = double(a.X - m.X) * (a.X - m.X) + double(a.Y - m.Y) * (a.Y - m.Y);
    const double denom = 2.0 * std::sqrt(mo2) * std::sqrt(ao2);
    if (!(denom > 0.0) || !std::isfinite(denom))
        return 0;
    const double cs = (mo2 + ao2 - am2) / denom;
    if (!std::isfinite(cs) || cs > 1.0 || cs < -1.0)
        return 0;
    const double t = std::acos(cs) * 57.29582790879778;

    // Magnitude: whole degrees, or tens of degrees under grid snapping.
    int step;
    if (gridSnap)
        step = t < 10.0 ? 0 : int(t * 0.1) * 10;
    else
        step = int(t);

    // Sign: negative when the mouse lies counter-clockwise of the handle, seen from the pivot.
    const double dx = a.X - o.X, dy = a.Y - o.Y;
    const double ex = m.X - o.X, ey = m.Y - o.Y;
    if (dx * ey - dy * ex < 0.0)
        step = -step;
    return step;
}

ViewCursor HandleCursorIndex(int hit, float angle, bool tracking, UINT flags)
{
    if (IsSizeHandleHit(hit)) {
        int a = TruncToInt(angle);
        a %= 360;
        if (a < 0)
            a += 360;
        int s;
        if (a < 21)
            s = 0;
        else if (a < 70)
            s = 1;
        else if (a <= 110)
            s = 2;
        else if (a < 160)
            s = 3;
        else if (a <= 200)
            s = 0;
        else if (a < 250)
            s = 1;
        else if (a <= 290)
            s = 2;
        else if (a < 340)
            s = 3;
        else
            s = 0;
        // Handle n's own cursor on an unturned frame, counted on by the sector.
        const int b = (hit - HIT_SIZE_HANDLE) % 4;
        return ViewCursor(int(ViewCursor::SizeNwse) + (b + s) % 4);
    }
    if (hit == HIT_ROTATE_HANDLE)
        return tracking ? ViewCursor::Rotating : ViewCursor::Rotate;
    if (hit == HIT_PIVOT)
        return ViewCursor::Pivot;
    if (IsConnectPointHit(hit))
        return ViewCursor::DragPoint;
    if (hit == HIT_SPECIAL_ADJUST || hit >= HIT_ADJUST_HANDLE)
        return ViewCursor::DragPoint;
    if (IsBodyHit(hit)) {
        if (flags & MK_CONTROL)
            return ViewCursor::AddOrCopy;
        return tracking ? ViewCursor::Moving : ViewCursor::Move;
    }
    return ViewCursor::None;
}
