// The connector base as data and geometry: construction, the two end records, the frame derived
// from the ends, moving, turning and group scaling of the ends, bounds, copy and archive.

#include "lines/con_vector_obj.h"

#include "platform/base/float_int.h"
#include "shapes/brush_factory.h"
#include "shapes/frame_math.h"
#include "shapes/label_follow.h"

#include <algorithm>
#include <cmath>

using Gdiplus::PointF;
using Gdiplus::RectF;

IMPLEMENT_SERIAL(CConVectorObj, CBaseObj, 0)

BOOL UnionBounds(int* out, const int* a, const int* b)
{
    if (!out || !a || !b)
        return FALSE;
    // Wide sums, so that rectangles near the int range do not overflow.
    const long long x = std::min(a[0], b[0]);
    const long long y = std::min(a[1], b[1]);
    const long long r = std::max(static_cast<long long>(a[0]) + a[2], static_cast<long long>(b[0]) + b[2]);
    const long long bottom = std::max(static_cast<long long>(a[1]) + a[3], static_cast<long long>(b[1]) + b[3]);
    auto clamp = [](long long v) { return int(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
    out[0] = int(x);
    out[1] = int(y);
    out[2] = clamp(r - x);
    out[3] = clamp(bottom - y);
    return out[2] >= 1 && out[3] >= 1 ? TRUE : FALSE;
}

namespace {

// A CRect (left, top, right, bottom) as x, y, width, height and back.
void ToBox(const CRect& r, int box[4])
{
    box[0] = r.left;
    box[1] = r.top;
    box[2] = r.right - r.left;
    box[3] = r.bottom - r.top;
}

CRect FromBox(const int box[4])
{
    return CRect(box[0], box[1], box[0] + box[2], box[1] + box[3]);
}

// p turned by angle degrees about c with the matrix translate(c), rotate, translate(-c), each
// prepended: a positive angle turns clockwise on the page.
PointF TurnAbout(PointF p, float angle, PointF c)
{
    Gdiplus::Matrix m;
    m.Translate(c.X, c.Y);
    m.Rotate(angle);
    m.Translate(-c.X, -c.Y);
    m.TransformPoints(&p, 1);
    return p;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

CConVectorObj::CConVectorObj()
{
    InitConnector();
}

CConVectorObj::CConVectorObj(CPoint p1, CPoint p2) : CBaseObj(p1, p2)
{
    InitConnector();
    StartPt.SetPos(float(p1.x), float(p1.y));
    StartPt.Type = CPT_FREE_START;
    EndPt.SetPos(float(p2.x), float(p2.y));
    EndPt.Type = CPT_FREE_END;
}

void CConVectorObj::InitConnector()
{
    StartRec = ConnectionRecord{-1, -1, 0, 0};
    EndRec = ConnectionRecord{-1, 0, 0, 0};
    TypeCode = TYPE_LINE_FAMILY;
    ClassName = "CConVectorObj";
}

CConVectorObj::~CConVectorObj() = default;

CCtrlPt* CConVectorObj::GetEndPoint(int end)
{
    return end == END_START ? &StartPt : end == END_END ? &EndPt : nullptr;
}

ConnectionRecord* CConVectorObj::GetEndRecord(int end)
{
    return end == END_START ? &StartRec : end == END_END ? &EndRec : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Archive record: the root record, the eight connection integers, the end point, the start point.

void CConVectorObj::Serialize(CArchive& ar)
{
    CBaseObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar << StartRec.Index << StartRec.ObjID << StartRec.Port << StartRec.PackCode;
        ar << EndRec.Index << EndRec.ObjID << EndRec.Port << EndRec.PackCode;
    } else {
        ar >> StartRec.Index >> StartRec.ObjID >> StartRec.Port >> StartRec.PackCode;
        ar >> EndRec.Index >> EndRec.ObjID >> EndRec.Port >> EndRec.PackCode;
    }
    EndPt.Serialize(ar);
    StartPt.Serialize(ar);
}

// ---------------------------------------------------------------------------------------------
// Moving and turning

void CConVectorObj::MoveBy(PointF d)
{
    CBaseObj::MoveBy(d);
    StartPt.Offset(d.X, d.Y);
    EndPt.Offset(d.X, d.Y);
}

void CConVectorObj::RotateGeometry(float angle, PointF c)
{
    CBaseObj::RotateGeometry(angle, c);
    if (angle == 0)
        return;
    StartPt.SetPos(TurnAbout(StartPt.GetPos(), angle, c));
    EndPt.SetPos(TurnAbout(EndPt.GetPos(), angle, c));
    const PointF centre = TurnAbout(PointF(CenterX, CenterY), angle, c);
    CenterX = centre.X;
    CenterY = centre.Y;
    for (POSITION pos = CptAlter.GetHeadPosition(); pos;)
        if (CCtrlPt* pt = CptAlter.GetNext(pos))
            pt->SetPos(TurnAbout(pt->GetPos(), angle, c));
}

void CConVectorObj::RotateAt(float angle, float cx, float cy)
{
    RotateGeometry(angle, PointF(cx, cy));
    AddAngle(angle);
}

void CConVectorObj::RotateBy(float angle)
{
    InvalidateOffset(0, 0);
    RotateAt(angle, CenterX, CenterY);
    RefreshShadowBounds();
    UpdateBounds();
    InvalidateOffset(0, 0);
}

// ---------------------------------------------------------------------------------------------
// Group scaling

void CConVectorObj::SetAnchorRatios(float x, float y, float w, float h)
{
    CBaseObj::SetAnchorRatios(x, y, w, h);
    StartPt.UpdateScales(w, h, x, y);
    EndPt.UpdateScales(w, h, x, y);
}

void CConVectorObj::GetFrameRatios(FrameRatios* out) const
{
    CBaseObj::GetFrameRatios(out);
    out->scales.emplace_back(StartPt.XScale, StartPt.YScale);
    out->scales.emplace_back(EndPt.XScale, EndPt.YScale);
}

void CConVectorObj::PutFrameRatios(const FrameRatios& ratios)
{
    CBaseObj::PutFrameRatios(ratios);
    if (ratios.scales.size() < 2)
        return;
    StartPt.XScale = ratios.scales[0].X;
    StartPt.YScale = ratios.scales[0].Y;
    EndPt.XScale = ratios.scales[1].X;
    EndPt.YScale = ratios.scales[1].Y;
}

void CConVectorObj::ScaleEndsInFrame(float angle, float gw, float gh, float dw, float dh, float ox, float oy,
                                     bool storeEnds, bool growHeight)
{
    // Both ends from their scales.
    PointF s(gw * StartPt.XScale + ox, gh * StartPt.YScale + oy);
    PointF e(gw * EndPt.XScale + ox, gh * EndPt.YScale + oy);
    // Turned with the frame.
    const PointF origin(ox, oy);
    s = TurnAbout(s, angle, origin);
    e = TurnAbout(e, angle, origin);
    if (storeEnds) {
        StartPt.SetPos(s);
        EndPt.SetPos(e);
    }
    // Length and direction.
    Width = PointDistance(s.X, s.Y, e.X, e.Y);
    Angle = DirectionAngle(s.X, s.Y, e.X, e.Y);
    if (growHeight) {
        Angle2 = Angle;
        const double phi = (double(Angle) - angle) * kDegToRad;
        const double s2 = std::sin(phi) * std::sin(phi), c2 = std::cos(phi) * std::cos(phi);
        // SizeRatios: W/a, H/b, W/b, H/a.
        Height += float(s2 * SizeRatios[3] * dw + c2 * SizeRatios[1] * dh);
    }
    // The centre from its anchor ratios.
    CenterX = gw * AnchorRatios.X + ox;
    CenterY = gh * AnchorRatios.Y + oy;
    // Turned with the frame.
    RotateCenterAbout(angle, ox, oy);
    UpdateCtrlPts();
    BuildPath();
}

void CConVectorObj::ScaleAt(float angle, float gw, float gh, float dw, float dh, float ox, float oy)
{
    ScaleEndsInFrame(angle, gw, gh, dw, dh, ox, oy, false, false);
}

void CConVectorObj::ScaleEnds(float angle, float w, float h, float dw, float dh, float cx, float cy)
{
    ScaleEndsInFrame(angle, w, h, dw, dh, cx, cy, false, true);
}

void CConVectorObj::ScaleWithLabels(float angle, float gw, float gh, float dw, float dh, float ox, float oy)
{
    // The labels go where the rescale carries the frame.
    const LabelsFollowFrame follow(*this);
    MarkLabels(2);
    ScaleEnds(angle, gw, gh, dw, dh, ox, oy);
    RescaleShadowOffsets();
    MarkLabels(0);
}

void CConVectorObj::PlaceEndInFrame(float angle, float w, float h, float x0, float y0, int end)
{
    CCtrlPt* pt = GetEndPoint(end);
    if (!pt)
        return;
    // From the end's scales.
    PointF p(w * pt->XScale + x0, h * pt->YScale + y0);
    // Turned with the frame.
    if (angle != 0)
        p = TurnAbout(p, angle, PointF(x0, y0));
    // A glued end moves with its target.
    MoveConnectedEnd(end, p);
}

void CConVectorObj::PlaceEndRotated(float angle, float cx, float cy, int end)
{
    if (CCtrlPt* pt = GetEndPoint(end))
        MoveConnectedEnd(end, TurnAbout(pt->GetPos(), angle, PointF(cx, cy)));
}

void CConVectorObj::OffsetEnd(float dx, float dy, int end)
{
    if (CCtrlPt* pt = GetEndPoint(end)) {
        const PointF p = pt->GetPos();
        MoveConnectedEnd(end, PointF(p.X + dx, p.Y + dy));
    }
}

// ---------------------------------------------------------------------------------------------
// Setting the ends: the drawable subclasses set an end and derive the frame.

void CConVectorObj::SetStartPoint(PointF) {}
void CConVectorObj::SetEndPoint(PointF) {}

void CConVectorObj::MoveStartTo(PointF p)
{
    InvalidateOffset(0, 0);
    SetStartPoint(p);
    UpdateBounds();
    InvalidateOffset(0, 0);
}

void CConVectorObj::MoveEndTo(PointF p)
{
    InvalidateOffset(0, 0);
    SetEndPoint(p);
    UpdateBounds();
    InvalidateOffset(0, 0);
}

// ---------------------------------------------------------------------------------------------
// Copying and areas

void CConVectorObj::CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document)
{
    auto* d = dynamic_cast<CConVectorObj*>(dest);
    auto* s = dynamic_cast<CConVectorObj*>(src);
    if (!d || !s || d == s)
        return;
    CBaseObj::CopyTo(dest, src, document);
    // A copy is never glued.
    d->StartRec = ConnectionRecord{-1, -1, -1, 0};
    d->EndRec = ConnectionRecord{-1, -1, -1, 0};
    d->EndPt = s->EndPt;
    d->StartPt = s->StartPt;
    // A copy taken during an end drag puts that end back as its source does when the drag is
    // cancelled; it has no glue to give back.
    d->DragMovedEnd = s->DragMovedEnd;
    d->DragEndFrom = s->DragEndFrom;
}

void CConVectorObj::UpdateBounds()
{
    // The stroked path.
    int box[4];
    ToBox(GetStrokeBounds(nullptr), box);
    // The frame, unless it is degenerate.
    if (Frame.Width > 1.1920929e-7f && Frame.Height > 1.1920929e-7f) {
        const int frame[4] = {TruncToInt(Frame.X), TruncToInt(Frame.Y), TruncToInt(Frame.Width),
                              TruncToInt(Frame.Height)};
        UnionBounds(box, box, frame);
    }
    // The shadow.
    if (ShadowInfo.ShadowMode != 0) {
        CRect shadow;
        GetShadowBounds(&shadow);
        int s[4];
        ToBox(shadow, s);
        UnionBounds(box, box, s);
    }
    // Labels that show text.
    for (POSITION pos = Labels.GetHeadPosition(); pos;)
        if (CBaseObj* label = Labels.GetNext(pos))
            if (LabelHasText(label)) {
                label->UpdateBounds();
                int l[4];
                ToBox(label->RepaintRect, l);
                UnionBounds(box, box, l);
            }
    // A margin for the handles.
    CRect r = FromBox(box);
    r.InflateRect(6, 6);
    RepaintRect = r;
}

int CConVectorObj::GetTrackPoints(PointF* p1, PointF* p2, PointF* p3)
{
    if (PendingAction == PENDING_MOVE) {
        if (p1)
            *p1 = PointF(Frame.X, Frame.Y);
        if (p2)
            *p2 = PointF(Frame.X + Frame.Width, Frame.Y + Frame.Height);
        if (p3)
            *p3 = PointF(0, 0);
        return 2;
    }
    if (PendingAction == PENDING_CONTROL_POINT || PendingAction == PENDING_BEGIN_POINT ||
        PendingAction == PENDING_END_POINT) {
        if (p1)
            *p1 = PointF(float(TrackPoint.x), float(TrackPoint.y));
        if (p2)
            *p2 = PointF(0, 0);
        if (p3)
            *p3 = PointF(0, 0);
        return 1;
    }
    return 0;
}
