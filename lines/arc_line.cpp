// The arc line: construction, the arc path, drawing it out and fitting its frame, following its
// ends, the two handle drags, group and chain scaling, copying, drawing and the archive record.

#include "lines/arc_line.h"

#include "platform/afx/file_numbers.h"
#include "platform/win/dc.h"
#include "shapes/brush_factory.h"
#include "shapes/frame_math.h"
#include "shapes/shape_registry.h"
#include "shapes/text_obj.h"

#include <cmath>

using Gdiplus::PointF;

namespace {

// Below this an axis of the frame gives no scale.
constexpr float kMinScaledSize = 0.01f;

} // namespace

IMPLEMENT_SERIAL(CArcLine, CLine, 0)
REGISTER_SHAPE_CLASS(CArcLine,
                     ShapeClassTraits(TYPE_ARC_LINE).XmlType("Arc").NoFill().DrawnBetweenEnds().NoPivot().FixedSize());

CArcLine::CArcLine()
{
    TypeCode = TYPE_ARC_LINE;
    ClassName = "CArcLine";
}

CArcLine::CArcLine(CPoint p1, CPoint p2) : CLine(p1, p2)
{
    TypeCode = TYPE_ARC_LINE;
    ClassName = "CArcLine";
    StartPt.SetPos(float(p1.x), float(p1.y));
    EndPt.SetPos(float(p2.x), float(p2.y));
    UpdateBounds();
}

CArcLine::~CArcLine() = default;

void CArcLine::Serialize(CArchive& ar)
{
    CLine::Serialize(ar);
    if (ar.IsStoring()) {
        RequireBoundedNumbers({ptXDot, ptYDot, XRadius, YRadius});
        RequireFiniteNumbers({XDotScale, YDotScale, XCorScale, YCorScale});
        ar << ptXDot << ptYDot << XDotScale << YDotScale << XCorScale << YCorScale << XRadius << YRadius;
    } else {
        ar >> ptXDot >> ptYDot >> XDotScale >> YDotScale >> XCorScale >> YCorScale >> XRadius >> YRadius;
        RequireBoundedNumbers({ptXDot, ptYDot, XRadius, YRadius});
        RequireFiniteNumbers({XDotScale, YDotScale, XCorScale, YCorScale});
    }
    ArcHandle.Serialize(ar);
    CrownHandle.Serialize(ar);
}

CBaseObj* CArcLine::Clone(IKanvoDoc* document)
{
    auto* copy = new CArcLine;
    CopyTo(copy, this, document);
    copy->UpdateEndStyle(END_START);
    copy->UpdateEndStyle(END_END);
    return copy;
}

void CArcLine::CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document)
{
    CLine::CopyTo(dest, src, document);
    auto* d = dynamic_cast<CArcLine*>(dest);
    auto* s = dynamic_cast<CArcLine*>(src);
    if (!d || !s || d == s)
        return;
    d->ptXDot = s->ptXDot;
    d->ptYDot = s->ptYDot;
    d->XDotScale = s->XDotScale;
    d->YDotScale = s->YDotScale;
    d->XCorScale = s->XCorScale;
    d->YCorScale = s->YCorScale;
    d->XRadius = s->XRadius;
    d->YRadius = s->YRadius;
    d->ArcHandle.Assign(s->ArcHandle);
    d->CrownHandle.Assign(s->CrownHandle);
}

// ---------------------------------------------------------------------------------------------
// The arc path

void CArcLine::ArcAngles(PointF s, PointF e, PointF d, float* start, float* sweep)
{
    // The direction of s seen from d; equal x gives +-90 as atan does, and 0 when d is on s.
    const double dx = double(d.X) - s.X, dy = double(d.Y) - s.Y;
    double a;
    if (dx == 0)
        a = dy == 0 ? 0.0 : (dy > 0 ? 90.0 : -90.0);
    else
        a = std::atan(dy / dx) * 57.295780490442965;
    if (d.X > s.X)
        a += d.Y < s.Y ? 180.0 : -180.0;
    // The radii from the centre to either end.
    const double r1 = std::sqrt(std::pow(double(s.X) - d.X, 2.0) + std::pow(double(s.Y) - d.Y, 2.0));
    const double r2 = std::sqrt(std::pow(double(e.X) - d.X, 2.0) + std::pow(double(e.Y) - d.Y, 2.0));
    const double r3 = std::sqrt(std::pow(double(s.X) - e.X, 2.0) + std::pow(double(s.Y) - e.Y, 2.0));
    // A centre on the chord gives a half ellipse; the cosine is kept in [-1, 1] against rounding.
    double w = 180.0;
    if (!(r2 + r1 - r3 < 0.01)) {
        const double cosine = std::fmax(-1.0, std::fmin(1.0, (r2 * r2 + r1 * r1 - r3 * r3) / (2 * r2 * r1)));
        w = std::fabs(std::acos(cosine) * 57.29582790879778);
        if (d.Y < s.Y)
            w = 360.0 - w;
    }
    *start = float(a);
    *sweep = float(w);
}

void CArcLine::BuildPath()
{
    const PointF c(CenterX, CenterY);
    // The ends turned back into the own frame.
    const PointF s = TurnPoint(StartPt.GetPos(), -Angle, c);
    const PointF e = TurnPoint(EndPt.GetPos(), -Angle, c);
    const PointF d = TurnPoint(PointF(ptXDot, ptYDot), -Angle, c);
    // Start and sweep of the arc between them.
    float start, sweep;
    ArcAngles(s, e, d, &start, &sweep);
    // The arc.
    Path.Path.Reset();
    Path.Path.AddArc(d.X - XRadius, d.Y - YRadius, 2 * XRadius, 2 * YRadius, start, sweep);
    // Turned with the line.
    TurnPath(&Path.Path, Angle, c);
    // The label lies along the chord.
    if (!Labels.IsEmpty())
        if (CBaseObj* label = Labels.GetHead()) {
            label->SelectState |= SELECT_LABEL;
            label->Angle = Angle;
            if (auto* text = dynamic_cast<CTextObj*>(label))
                text->PlaceLabel(c, Width, -10.0f);
        }
}

// ---------------------------------------------------------------------------------------------
// Drawing it out and fitting the frame

float CArcLine::ChordAngle() const
{
    const PointF s = StartPt.GetPos(), e = EndPt.GetPos();
    return NormalizeAngle(DirectionAngle(s.X, s.Y, e.X, e.Y) - 180.0f);
}

void CArcLine::SetEndPoint(PointF p)
{
    // The end at the new point.
    EndPt.SetPos(p);
    if (CreationMode == LINE_MODE_DONE) {
        FollowEndsOnEllipse();
        return;
    }
    // The preview while drawing: a semicircle over the chord.
    // The direction of the chord.
    Angle = Angle2 = ChordAngle();
    // A half circle over the chord.
    const PointF s1 = TurnPoint(StartPt.GetPos(), -Angle, p);
    XRadius = YRadius = std::fabs(p.X - s1.X) / 2;
    // Its outline.
    const float r = XRadius;
    Path.Path.Reset();
    Path.Path.AddArc(s1.X, s1.Y - r, 2 * r, 2 * r, 180.0f, 180.0f);
    TurnPath(&Path.Path, Angle, p);
}

void CArcLine::SetStartPoint(PointF p)
{
    StartPt.SetPos(p);
    FollowEndsOnEllipse();
}

void CArcLine::EndTrack(UINT flags, int x, int y)
{
    if (!EndDrawnLine(x, y))
        CLine::EndTrack(flags, x, y);
}

void CArcLine::FitFrame(PointF start, PointF end)
{
    // The centre between the ends.
    const PointF c((start.X + end.X) * 0.5f, (start.Y + end.Y) * 0.5f);
    ptXDot = c.X;
    ptYDot = c.Y;
    Angle = NormalizeAngle(DirectionAngle(start.X, start.Y, end.X, end.Y) - 180.0f);
    // The preview's height over the chord.
    const float h = TurnedHeight(Path.Path, -Angle, c);
    // Half-way between the start and the top of the circle, and the top.
    const float k = XRadius * std::sqrt(2.0f) * 0.5f;
    ArcHandle.SetPos(c.X - k, c.Y - k);
    CrownHandle.SetPos(c.X, c.Y - YRadius);
    // The frame over the chord.
    SetPosition(c, PointDistance(start.X, start.Y, end.X, end.Y), h, 0);
    // The handles turned with the line.
    ArcHandle.SetPos(TurnPoint(ArcHandle.GetPos(), Angle, c));
    CrownHandle.SetPos(TurnPoint(CrownHandle.GetPos(), Angle, c));
}

void CArcLine::CreateAdjustHandles()
{
    ArcHandle.Type = CPT_ARC_DOT;
    if (Width > kMinScaledSize)
        XDotScale = (ptXDot - CenterX) / Width;
    if (Height > kMinScaledSize)
        YDotScale = (ptYDot - CenterY) / Height;
    XCorScale = 0.5f;
    YCorScale = 1.0f;
    ArcHandle.UpdateScales(Width, Height, CenterX, CenterY);
    CrownHandle.UpdateScales(Width, Height, CenterX, CenterY);
    StartPt.XScale = -0.5f;
    StartPt.YScale = 0.0f;
    EndPt.XScale = 0.5f;
    EndPt.YScale = 0.0f;
}

void CArcLine::SetSize(float, float, float, float) {}

// ---------------------------------------------------------------------------------------------
// Following the ends, groups and chains

void CArcLine::PlaceOnEllipse()
{
    const PointF c(CenterX, CenterY);
    XRadius = XCorScale * Width;
    PointF pts[3] = {PointF(XDotScale * Width + CenterX, YDotScale * Height + CenterY)};
    ArcHandle.PlaceFromScales(Width, Height, CenterX, CenterY);
    CrownHandle.PlaceFromScales(Width, Height, CenterX, CenterY);
    pts[1] = ArcHandle.GetPos();
    pts[2] = CrownHandle.GetPos();
    TurnPoints(pts, 3, Angle, c);
    ptXDot = pts[0].X;
    ptYDot = pts[0].Y;
    ArcHandle.SetPos(pts[1]);
    CrownHandle.SetPos(pts[2]);
    BuildPath();
}

void CArcLine::FollowEndsOnEllipse()
{
    const PointF s = StartPt.GetPos(), e = EndPt.GetPos();
    CenterX = (s.X + e.X) * 0.5f;
    CenterY = (s.Y + e.Y) * 0.5f;
    Angle = Angle2 = ChordAngle();
    Width = PointDistance(s.X, s.Y, e.X, e.Y);
    PlaceOnEllipse();
}

void CArcLine::ScaleAt(float angle, float gw, float gh, float dw, float dh, float ox, float oy)
{
    // The ends from their scales in the group's frame, the centre from its anchor ratios.
    CLine::ScaleAt(angle, gw, gh, dw, dh, ox, oy);
    Angle = ChordAngle();
    PlaceOnEllipse();
}

void CArcLine::ScaleEnds(float angle, float w, float h, float dw, float dh, float cx, float cy)
{
    // As ScaleAt, the thickness grown by the group's rule, which the ellipse's height follows.
    CLine::ScaleEnds(angle, w, h, dw, dh, cx, cy);
    Angle = Angle2 = ChordAngle();
    YRadius = YCorScale * Height;
    PlaceOnEllipse();
}

void CArcLine::PlaceCurveHandles(float, float, float, float)
{
    // The arc's own frame, taken from the ends where the chain placed them: the ends' scales are
    // the chain's by now, and the chain gives the frame its own angle convention. Both semi-axes
    // follow the frame so that the arc keeps running through the ends.
    YRadius = YCorScale * Height;
    FollowEndsOnEllipse();
}

void CArcLine::MoveBy(PointF d)
{
    CConVectorObj::MoveBy(d);
    ArcHandle.Offset(d.X, d.Y);
    CrownHandle.Offset(d.X, d.Y);
    ptXDot += d.X;
    ptYDot += d.Y;
}

void CArcLine::RotateGeometry(float angle, PointF c)
{
    CConVectorObj::RotateGeometry(angle, c);
    PointF pts[3] = {ArcHandle.GetPos(), CrownHandle.GetPos(), PointF(ptXDot, ptYDot)};
    TurnPoints(pts, 3, angle, c);
    ArcHandle.SetPos(pts[0]);
    CrownHandle.SetPos(pts[1]);
    ptXDot = pts[2].X;
    ptYDot = pts[2].Y;
    TurnPath(&Path.Path, angle, c);
}

// ---------------------------------------------------------------------------------------------
// The handle drags

void CArcLine::MoveAdjustHandle(int hit, int x, int y)
{
    if (hit != HIT_ADJUST_HANDLE && hit != HIT_ADJUST_HANDLE + 1)
        return;
    // Only a move of the pointer drags.
    if (!SetTrackPoint(x, y))
        return;
    const PointF m(float(TrackPoint.x), float(TrackPoint.y));
    const float oldHeight = Height, oldX = XRadius, oldY = YRadius;
    const PointF oldDot(ptXDot, ptYDot), oldArc = ArcHandle.GetPos(), oldCrown = CrownHandle.GetPos();
    InvalidateOffset(0, 0);
    if (hit == HIT_ADJUST_HANDLE)
        DragArcHandle(m);
    else
        DragCrownHandle(m);
    // A drag that changed nothing leaves no undo step.
    const bool changed = Height != oldHeight || XRadius != oldX || YRadius != oldY || ptXDot != oldDot.X ||
                         ptYDot != oldDot.Y || !(ArcHandle.GetPos() == oldArc) || !(CrownHandle.GetPos() == oldCrown);
    if (changed)
        PendingAction = PENDING_CONTROL_POINT;
}

void CArcLine::DragArcHandle(PointF mouse)
{
    // In the own frame.
    const PointF c(CenterX, CenterY);
    const PointF m = TurnPoint(mouse, -Angle, c);
    const PointF s = TurnPoint(StartPt.GetPos(), -Angle, c);
    // Only the bulge side of the chord; an ellipse without axes cannot be re-solved.
    if (m.Y >= s.Y || XRadius == 0 || YRadius == 0)
        return;
    // The ellipse of the same axis ratio, centred on the frame's vertical, through s, the
    // mirror of s and m.
    const double cx = CenterX;
    const double k2 = double(XRadius) * XRadius / (double(YRadius) * YRadius);
    const double dx = m.X - cx, sx = s.X - cx;
    const double cy2 = ((dx * dx - sx * sx) / k2 + double(m.Y) * m.Y - double(s.Y) * s.Y) / (2.0 * (m.Y - s.Y));
    const double a = std::sqrt(dx * dx + k2 * (m.Y - cy2) * (m.Y - cy2));
    const double b = double(YRadius) * a / XRadius;
    const double h = CenterY - cy2 + b;
    if (!std::isfinite(cy2) || !std::isfinite(a) || !std::isfinite(b) || !IsBoundedFileNumber(h) ||
        !IsBoundedFileNumber(a) || !IsBoundedFileNumber(b))
        return;
    XRadius = float(a);
    YRadius = float(b);
    PointF dot{float(cx), float(cy2)};
    Height = float(h);
    // The handles on the new arc.
    CrownHandle.SetPos(float(cx), float(cy2 - b));
    ArcHandle.SetPos(m);
    CrownHandle.UpdateScales(Width, Height, CenterX, CenterY);
    ArcHandle.UpdateScales(Width, Height, CenterX, CenterY);
    // Their scales against the frame.
    TakeEllipseScales(dot);
    // The centre turned with the line.
    dot = TurnPoint(dot, Angle, c);
    ptXDot = dot.X;
    ptYDot = dot.Y;
    CrownHandle.SetPos(TurnPoint(CrownHandle.GetPos(), Angle, c));
    ArcHandle.SetPos(mouse);
    BuildPath();
    RefreshShadowBounds();
    UpdateBounds();
    InvalidateOffset(0, 0);
}

void CArcLine::TakeEllipseScales(PointF dot)
{
    if (Width > kMinScaledSize) {
        XCorScale = XRadius / Width;
        XDotScale = (dot.X - CenterX) / Width;
    }
    if (Height > kMinScaledSize) {
        YCorScale = YRadius / Height;
        YDotScale = (dot.Y - CenterY) / Height;
    }
}

void CArcLine::TakeScalesOfPlaces()
{
    // In the own frame, where the scales hold.
    const PointF c(CenterX, CenterY);
    TakeEllipseScales(TurnPoint(PointF(ptXDot, ptYDot), -Angle, c));
    for (CCtrlPt* handle : {&ArcHandle, &CrownHandle}) {
        const PointF at = handle->GetPos();
        handle->SetPos(TurnPoint(at, -Angle, c));
        handle->UpdateScales(Width, Height, CenterX, CenterY);
        handle->SetPos(at);
    }
}

void CArcLine::DragCrownHandle(PointF mouse)
{
    // The pointer turned back into the own frame.
    const PointF c(CenterX, CenterY);
    const PointF m = TurnPoint(mouse, -Angle, c);
    // Only above the chord, and only with a crown off the chord to scale by.
    if (m.Y >= CenterY || CrownHandle.YScale == 0)
        return;
    // The new height from the crown handle; an unusable one changes nothing.
    const float h = (m.Y - CenterY) / CrownHandle.YScale;
    if (!(h > 0) || !IsBoundedFileNumber(h))
        return;
    Height = h;
    YRadius = YCorScale * Height;
    PointF pts[3] = {PointF(XDotScale * Width + CenterX, YDotScale * Height + CenterY), PointF(CenterX, m.Y)};
    ArcHandle.PlaceFromScales(Width, Height, CenterX, CenterY);
    pts[2] = ArcHandle.GetPos();
    // The points turned with the line.
    TurnPoints(pts, 3, Angle, c);
    ptXDot = pts[0].X;
    ptYDot = pts[0].Y;
    CrownHandle.SetPos(pts[1]);
    ArcHandle.SetPos(pts[2]);
    BuildPath();
    RefreshShadowBounds();
    UpdateBounds();
    InvalidateOffset(0, 0);
}

// ---------------------------------------------------------------------------------------------
// Handles and drawing

int CArcLine::HitTestHandle(int x, int y)
{
    return HitTestTwoHandles(x, y, ArcHandle, CrownHandle);
}

int CArcLine::HitTestCurveHandles(int x, int y)
{
    if (ArcHandle.HitTest(x, y, kLineHandleTolerance))
        return HIT_ADJUST_HANDLE;
    if (CrownHandle.HitTest(x, y, kLineHandleTolerance))
        return HIT_ADJUST_HANDLE + 1;
    return HIT_NONE;
}

void CArcLine::ShowCurveHandles(BOOL show)
{
    ArcHandle.Visible = CrownHandle.Visible = show ? CPT_SHOWN : CPT_OFF;
}

void CArcLine::DrawCurveHandles(CDC* ctx)
{
    ArcHandle.Draw(ctx);
    CrownHandle.Draw(ctx);
}

void CArcLine::Draw(CDC* ctx)
{
    if (!DrawCreationPreview(ctx))
        CBaseObj::Draw(ctx);
}

void CArcLine::DrawCtrlPts(CDC* ctx)
{
    if (!DrawEditOutline(ctx, &Path.Path))
        return;
    ArcHandle.Draw(ctx);
    CrownHandle.Draw(ctx);
    StartPt.Draw(ctx);
    EndPt.Draw(ctx);
}
