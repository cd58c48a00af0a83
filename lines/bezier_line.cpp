// The Bezier line: construction, the curve built from the control points' scales, the preview
// while it is drawn, fitting its frame, dragging a control point, chains, copying, drawing and
// the archive record.

#include "lines/bezier_line.h"

#include "platform/win/dc.h"
#include "shapes/brush_factory.h"
#include "shapes/shape_registry.h"
#include "shapes/shape_xml.h"

#include <cstring>

using Gdiplus::PointF;
using namespace shape_xml;

namespace {

// How far off the line the default control points lie, and the share of the width between them.
constexpr float kControlOffset = 40.0f;
constexpr float kControlShare = 0.16666667f;

} // namespace

IMPLEMENT_SERIAL(CBezierLine, CLine, 0)
REGISTER_SHAPE_CLASS(
    CBezierLine,
    ShapeClassTraits(TYPE_BEZIER_LINE).XmlType("Bezier").NoFill().DrawnBetweenEnds().NoPivot().FixedSize());

CBezierLine::CBezierLine()
{
    TypeCode = TYPE_BEZIER_LINE;
    ClassName = "CBezierLine";
}

CBezierLine::CBezierLine(CPoint p1, CPoint p2) : CLine(p1, p2)
{
    TypeCode = TYPE_BEZIER_LINE;
    ClassName = "CBezierLine";
    StartPt.SetPos(float(p1.x), float(p1.y));
    EndPt.SetPos(float(p2.x), float(p2.y));
    UpdateBounds();
}

CBezierLine::~CBezierLine() = default;

void CBezierLine::Serialize(CArchive& ar)
{
    CLine::Serialize(ar);
    ControlPt1.Serialize(ar);
    ControlPt2.Serialize(ar);
}

CBaseObj* CBezierLine::Clone(IKanvoDoc* document)
{
    auto* copy = new CBezierLine;
    CopyTo(copy, this, document);
    copy->UpdateEndStyle(END_START);
    copy->UpdateEndStyle(END_END);
    return copy;
}

void CBezierLine::CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document)
{
    CLine::CopyTo(dest, src, document);
    auto* d = dynamic_cast<CBezierLine*>(dest);
    auto* s = dynamic_cast<CBezierLine*>(src);
    if (d && s && d != s) {
        d->ControlPt1.Assign(s->ControlPt1);
        d->ControlPt2.Assign(s->ControlPt2);
    }
}

// ---------------------------------------------------------------------------------------------
// The curve and its frame

void CBezierLine::CreateAdjustHandles()
{
    // Own-frame positions, a sixth of the width to either side and 40 off the line.
    ControlPt1.SetPos(CenterX + Width * kControlShare, CenterY + kControlOffset);
    ControlPt1.Type = CPT_ADJUST;
    ControlPt1.UpdateScales(Width, Height, CenterX, CenterY);
    ControlPt2.SetPos(CenterX - Width * kControlShare, CenterY - kControlOffset);
    ControlPt2.Type = CPT_ADJUST;
    ControlPt2.UpdateScales(Width, Height, CenterX, CenterY);
    // The ends' scales at the frame's middle line.
    StartPt.XScale = -0.5f;
    StartPt.YScale = 0.0f;
    EndPt.XScale = 0.5f;
    EndPt.YScale = 0.0f;
}

void CBezierLine::BuildPath()
{
    const PointF c(CenterX, CenterY);
    // The control points from their scales.
    ControlPt1.PlaceFromScales(Width, Height, CenterX, CenterY);
    ControlPt2.PlaceFromScales(Width, Height, CenterX, CenterY);
    // The ends turned back into the own frame.
    const PointF s = TurnPoint(StartPt.GetPos(), -Angle, c);
    const PointF e = TurnPoint(EndPt.GetPos(), -Angle, c);
    // The curve in the own frame.
    PointF controls[2] = {ControlPt1.GetPos(), ControlPt2.GetPos()};
    Path.Path.Reset();
    Path.Path.AddBezier(s, controls[0], controls[1], e);
    // Turned with the line.
    TurnPoints(controls, 2, Angle, c);
    TurnPath(&Path.Path, Angle, c);
    // The control points where the curve has them.
    ControlPt1.SetPos(controls[0]);
    ControlPt2.SetPos(controls[1]);
    // The label follows the line.
    if (!Labels.IsEmpty())
        if (CBaseObj* label = Labels.GetHead())
            label->Angle = Angle - 180.0f;
}

void CBezierLine::SetStartPoint(PointF p)
{
    StartPt.SetPos(p);
    FollowEnds();
}

void CBezierLine::SetEndPoint(PointF p)
{
    if (CreationMode == LINE_MODE_DONE) {
        EndPt.SetPos(p);
        FollowEnds();
        return;
    }
    // The preview while drawing: the S shape of the default control points, only in the path.
    // The end at the new point.
    EndPt.SetPos(p);
    const PointF s = StartPt.GetPos();
    Angle = Angle2 = DirectionAngle(s.X, s.Y, p.X, p.Y);
    // The start turned about it into the line's direction.
    const PointF s1 = TurnPoint(s, -Angle, p);
    // Control points at the thirds, offset across.
    const float t = (p.X - s1.X) * 0.33333334f;
    const PointF c1(s1.X + t, p.Y + kControlOffset), c2(p.X - t, p.Y - kControlOffset);
    // The curve.
    Path.Path.Reset();
    Path.Path.AddBezier(s1, c1, c2, p);
    TurnPath(&Path.Path, Angle, p);
}

void CBezierLine::FitFrame(PointF start, PointF end)
{
    // The direction of the glued ends.
    Angle = Angle2 = DirectionAngle(start.X, start.Y, end.X, end.Y);
    // The last preview's height across the line.
    const float h = TurnedHeight(Path.Path, -Angle, end);
    // The frame between the ends.
    SetPosition(PointF((start.X + end.X) * 0.5f, (start.Y + end.Y) * 0.5f),
                PointDistance(start.X, start.Y, end.X, end.Y), h, 0);
}

void CBezierLine::SetSize(float, float, float, float) {}

void CBezierLine::MoveAdjustHandle(int hit, int x, int y)
{
    if (hit != HIT_ADJUST_HANDLE && hit != HIT_ADJUST_HANDLE + 1)
        return;
    // Only a move of the pointer drags.
    if (!SetTrackPoint(x, y))
        return;
    InvalidateOffset(0, 0);
    PendingAction = PENDING_CONTROL_POINT;
    // The mouse point in place of the dragged control point, in the own frame.
    const PointF c(CenterX, CenterY);
    PointF pts[4] = {StartPt.GetPos(), ControlPt1.GetPos(), ControlPt2.GetPos(), EndPt.GetPos()};
    pts[hit - HIT_ADJUST_HANDLE + 1] = PointF(float(TrackPoint.x), float(TrackPoint.y));
    TurnPoints(pts, 4, -Angle, c);
    // The curve through the moved points.
    Gdiplus::GraphicsPath curve;
    curve.AddBezier(pts[0], pts[1], pts[2], pts[3]);
    Height = TurnedHeight(curve, 0, c);
    // Both scales follow the new height.
    ControlPt1.SetPos(pts[1]);
    ControlPt1.UpdateScales(Width, Height, CenterX, CenterY);
    ControlPt2.SetPos(pts[2]);
    ControlPt2.UpdateScales(Width, Height, CenterX, CenterY);
    // Outline and shadow bounds from the new points.
    BuildPath();
    RefreshShadowBounds();
    UpdateBounds();
    InvalidateOffset(0, 0);
}

// ---------------------------------------------------------------------------------------------
// Moving, turning, chains

void CBezierLine::MoveBy(PointF d)
{
    CConVectorObj::MoveBy(d);
    ControlPt1.Offset(d.X, d.Y);
    ControlPt2.Offset(d.X, d.Y);
}

void CBezierLine::RotateGeometry(float angle, PointF c)
{
    CConVectorObj::RotateGeometry(angle, c);
    PointF controls[2] = {ControlPt1.GetPos(), ControlPt2.GetPos()};
    TurnPoints(controls, 2, angle, c);
    ControlPt1.SetPos(controls[0]);
    ControlPt2.SetPos(controls[1]);
    TurnPath(&Path.Path, angle, c);
}

void CBezierLine::PlaceCurveHandles(float w, float h, float x0, float y0)
{
    ControlPt1.PlaceFromScales(w, h, x0, y0);
    ControlPt2.PlaceFromScales(w, h, x0, y0);
    StartPt.PlaceFromScales(w, h, x0, y0);
    EndPt.PlaceFromScales(w, h, x0, y0);
    Path.Path.Reset();
    Path.Path.AddBezier(StartPt.GetPos(), ControlPt1.GetPos(), ControlPt2.GetPos(), EndPt.GetPos());
}

void CBezierLine::UpdateCurveHandleScales(float w, float h, float x0, float y0)
{
    CBaseObj::SetAnchorRatios(x0, y0, w, h);
    StartPt.UpdateScales(w, h, x0, y0);
    EndPt.UpdateScales(w, h, x0, y0);
    ControlPt1.UpdateScales(w, h, x0, y0);
    ControlPt2.UpdateScales(w, h, x0, y0);
}

// ---------------------------------------------------------------------------------------------
// Handles, the end of drawing, drawing

int CBezierLine::HitTestHandle(int x, int y)
{
    return HitTestTwoHandles(x, y, ControlPt1, ControlPt2);
}

int CBezierLine::HitTestCurveHandles(int x, int y)
{
    if (ControlPt1.HitTest(x, y, kLineHandleTolerance))
        return HIT_ADJUST_HANDLE;
    if (ControlPt2.HitTest(x, y, kLineHandleTolerance))
        return HIT_ADJUST_HANDLE + 1;
    return HIT_NONE;
}

void CBezierLine::ShowCurveHandles(BOOL show)
{
    ControlPt1.Visible = ControlPt2.Visible = show ? CPT_SHOWN : CPT_OFF;
}

void CBezierLine::DrawCurveHandles(CDC* ctx)
{
    ControlPt1.Draw(ctx);
    ControlPt2.Draw(ctx);
}

void CBezierLine::EndTrack(UINT flags, int x, int y)
{
    if (!EndDrawnLine(x, y))
        CLine::EndTrack(flags, x, y);
}

void CBezierLine::Draw(CDC* ctx)
{
    if (!DrawCreationPreview(ctx))
        CBaseObj::Draw(ctx);
}

void CBezierLine::DrawCtrlPts(CDC* ctx)
{
    if (!DrawEditOutline(ctx, &Path.Path))
        return;
    ControlPt1.Draw(ctx);
    ControlPt2.Draw(ctx);
    StartPt.Draw(ctx);
    EndPt.Draw(ctx);
}

// ---------------------------------------------------------------------------------------------
// XML: the head, then the two ends and the two control points

void CBezierLine::WriteXml(CXmlNavigator& nav)
{
    WriteXmlHead(nav, "Bezier", XML_HEAD_STATES | XML_HEAD_LABEL);
    AppendEnter(nav, "BezierLineInfo");
    StartPt.WriteXml(nav);
    EndPt.WriteXml(nav);
    ControlPt1.WriteXml(nav);
    ControlPt2.WriteXml(nav);
    nav.Leave();
    nav.Leave();
    nav.Leave();
}

void CBezierLine::ReadXml(CXmlNavigator& nav, const char* name)
{
    if (!name || std::strcmp(name, "Content") != 0)
        return;
    if (!FindEnter(nav, "Content"))
        return;
    ReadXmlLineHead(nav);
    if (FindEnter(nav, "BezierLineInfo")) {
        StartPt.ReadXml(nav, "CtrlPt");
        EndPt.ReadXml(nav, "CtrlPt");
        ControlPt1.ReadXml(nav, "CtrlPt");
        ControlPt2.ReadXml(nav, "CtrlPt");
        nav.Leave();
        ScalesFromPosition(ControlPt1);
        ScalesFromPosition(ControlPt2);
    }
    nav.Leave();
    EnsureLabel();
    // The control points re-placed from their scales.
    BuildPath();
    GetBounds(nullptr, TRUE);
    UpdateBounds();
    UpdateShadowAnchor();
    InvalidateOffset(0, 0);
}
