// The predefined shape's class and what its ninety kinds share: construction, cloning, the
// dispatch on the kind with each operation's default, the rotation step of the outline rebuild,
// the common start and end of a handle drag, the label, and hit testing.

#include "parametric/srect.h"

#include "parametric/srect/srect_kinds.h"
#include "shapes/frame_math.h"
#include "shapes/shape_registry.h"
#include "shapes/text_obj.h"

IMPLEMENT_SERIAL(CSRect, CVectorBase, 0)
// Written as "BasicObject" and read back through its library template, so no XML type word.
REGISTER_SHAPE_CLASS(CSRect, ShapeClassTraits(TYPE_SRECT).KindRange(1, 90).EmptyKinds({64, 79, 89}).HollowKinds({88}));

using Gdiplus::PointF;

namespace {

CCtrlPt* PointAt(const CTypedPtrList<CObList, CCtrlPt*>& list, int index)
{
    if (index < 0 || index >= list.GetCount())
        return nullptr;
    POSITION pos = list.FindIndex(index);
    return pos ? dynamic_cast<CCtrlPt*>(list.GetAt(pos)) : nullptr;
}

bool IsFrameHitKind(int subID)
{
    return subID >= 80 && subID <= 85;
}

} // namespace

namespace srect {

const Kind* FindKind(int subID)
{
    if (subID >= 1 && subID <= 22)
        return &kKinds01To22[subID - 1];
    if (subID >= 23 && subID <= 45)
        return &kKinds23To45[subID - 23];
    if (subID >= 46 && subID <= 68)
        return &kKinds46To68[subID - 46];
    if (subID >= 69 && subID <= 90)
        return &kKinds69To90[subID - 69];
    return nullptr;
}

Frame FrameOf(const CSRect& s)
{
    Frame f;
    f.CX = s.CenterX;
    f.CY = s.CenterY;
    f.W = s.Width;
    f.H = s.Height;
    f.L = f.CX - f.W / 2;
    f.T = f.CY - f.H / 2;
    f.R = f.CX + f.W / 2;
    f.B = f.CY + f.H / 2;
    return f;
}

Outline::Outline(CSRect& shape)
    : s(shape), f(FrameOf(shape)), path(shape.Path.Path), boxCentre_(f.CX, f.CY), boxW_(f.W), boxH_(f.H)
{
}

ScaledPoint Outline::FromScales(int index, float xs, float ys)
{
    if (CCtrlPt* h = s.AdjustHandle(index)) {
        h->PlaceFromScales(f.W, f.H, f.CX, f.CY);
        return {h->GetPos(), h->XScale, h->YScale};
    }
    return {PointF(f.CX + xs * f.W, f.CY + ys * f.H), xs, ys};
}

void Outline::PlaceHandle(int index, PointF p)
{
    if (handleCount_ < 2)
        handles_[handleCount_++] = {index, p};
}

void Outline::MoveConnectPoint(int index, PointF p)
{
    if (moveCount_ < 2)
        moves_[moveCount_++] = {index, p};
}

void Outline::LabelBox(PointF centre, float w, float h)
{
    boxCentre_ = centre;
    boxW_ = w;
    boxH_ = h;
}

void Outline::Polygon(std::initializer_list<PointF> points)
{
    path.AddPolygon(points.begin(), int(points.size()));
}

void Outline::Finish()
{
    const PointF c(f.CX, f.CY);
    // Turn the outline and the handle points by the angle about the centre.
    Gdiplus::Matrix m;
    const bool turned = s.Angle != 0;
    if (turned) {
        m.Translate(c.X, c.Y);
        m.Rotate(s.Angle);
        m.Translate(-c.X, -c.Y);
        path.Transform(&m);
    }
    auto turn = [&](PointF p) {
        if (turned)
            m.TransformPoints(&p, 1);
        return p;
    };
    // Store the handle points; their scales stay.
    for (int i = 0; i < handleCount_; ++i)
        if (CCtrlPt* h = s.AdjustHandle(handles_[i].index))
            h->SetPos(turn(handles_[i].p));
    // Connection points the outline carries: scales from the un-rotated place, position turned.
    for (int i = 0; i < moveCount_; ++i)
        if (CCtrlPt* pt = s.ConnectPoint(moves_[i].index)) {
            pt->SetPos(moves_[i].p);
            pt->UpdateScales(f.W, f.H, f.CX, f.CY);
            pt->SetPos(turn(moves_[i].p));
        }
    // The label's text box.
    if (hasBox_ && !s.Labels.IsEmpty())
        if (auto* label = dynamic_cast<CTextObj*>(s.Labels.GetHead()))
            label->PlaceLabel(boxCentre_, boxW_, boxH_);
}

void Drag::SetHandle(float x, float y)
{
    h.SetPos(x, y);
    h.UpdateScales(f.W, f.H, f.CX, f.CY);
}

void Drag::SetConnectPoint(int index, float x, float y)
{
    if (CCtrlPt* pt = s.ConnectPoint(index)) {
        pt->SetPos(x, y);
        pt->UpdateScales(f.W, f.H, f.CX, f.CY);
    }
}

PointF Drag::UnrotatedHandle(int index) const
{
    const CCtrlPt* other = s.AdjustHandle(index);
    if (!other)
        return PointF(hx, hy);
    return RotatePointAbout(other->GetPos(), -s.Angle, PointF(f.CX, f.CY));
}

void AddHandle(CSRect& s, float xs, float ys)
{
    const Frame f = FrameOf(s);
    auto* h = new CCtrlPt(PointF(f.CX + xs * f.W, f.CY + ys * f.H), CPT_ADJUST, CPT_SHOWN, 4);
    h->XScale = xs;
    h->YScale = ys;
    s.CptAlter.AddTail(h);
}

void AddConnectAt(CSRect& s, PointF p)
{
    auto* pt = new CCtrlPt(p, CPT_CONNECT, CPT_SHOWN, 4);
    pt->UpdateScales(s.Width, s.Height, s.CenterX, s.CenterY);
    s.ConnectCpt.AddTail(pt);
}

void AddConnectScaled(CSRect& s, float xs, float ys)
{
    AddConnectAt(s, PointF(s.CenterX + xs * s.Width, s.CenterY + ys * s.Height));
}

void AddConnectsScaled(CSRect& s, std::initializer_list<PointF> scales)
{
    for (const PointF& k : scales)
        AddConnectScaled(s, k.X, k.Y);
}

void FramePolygon(Outline& o)
{
    const Frame& f = o.f;
    o.Polygon({{f.L, f.T}, {f.R, f.T}, {f.R, f.B}, {f.L, f.B}});
}

void CreateUprightCylinder(CSRect& s)
{
    s.AdjustValue = Trunc(s.Height / 10);
    s.Path.Flags = PATH_FILLED | PATH_WINDING_SHADOW;
}

void CreateTopLine(CSRect& s)
{
    s.AdjustValue = Trunc(s.Width / 8);
    AddHandle(s, -0.5f, -3.0f / 8);
}

void CreateInnerLine(CSRect& s)
{
    s.AdjustValue = Trunc(s.Width / 8);
    AddHandle(s, -3.0f / 8, 0.5f);
}

float InnerInset(const Outline& o)
{
    const int a = o.s.AdjustValue;
    return float(Times(4, a) < o.f.W ? a : Trunc(o.f.W / 4));
}

void RoundedRect(Outline& o, float r)
{
    const Frame& f = o.f;
    o.path.AddLine(f.L + r, f.T, f.R - r, f.T);
    o.path.AddArc(f.R - 2 * r, f.T, 2 * r, 2 * r, 270, 90);
    o.path.AddLine(f.R, f.T + r, f.R, f.B - r);
    o.path.AddArc(f.R - 2 * r, f.B - 2 * r, 2 * r, 2 * r, 0, 90);
    o.path.AddLine(f.R - r, f.B, f.L + r, f.B);
    o.path.AddArc(f.L, f.B - 2 * r, 2 * r, 2 * r, 90, 90);
    o.path.AddLine(f.L, f.B - r, f.L, f.T + r);
    o.path.AddArc(f.L, f.T, 2 * r, 2 * r, 180, 90);
}

} // namespace srect

CSRect::CSRect()
{
    ClassName = "CSRect";
    TypeCode = TYPE_SRECT;
}

CSRect::~CSRect() = default;

CCtrlPt* CSRect::AdjustHandle(int index) const
{
    return PointAt(CptAlter, index);
}

CCtrlPt* CSRect::ConnectPoint(int index) const
{
    return PointAt(ConnectCpt, index);
}

CBaseObj* CSRect::Clone(IKanvoDoc* document)
{
    auto* copy = new CSRect;
    CopyTo(copy, this, document);
    copy->BuildPath();
    return copy;
}

BOOL CSRect::HitTest(int x, int y)
{
    if (!IsFrameHitKind(SubID))
        return CVectorBase::HitTest(x, y);
    // Labels first.
    for (POSITION pos = Labels.GetHeadPosition(); pos;)
        if (CBaseObj* label = Labels.GetNext(pos))
            if (label->HitTest(x, y))
                return TRUE;
    // Braces, brackets and parentheses are hit by their frame, the point turned back into it.
    const PointF p = RotatePointAbout(PointF(float(x), float(y)), -Angle, PointF(CenterX, CenterY));
    const CRect frame = GetFrameRect();
    return p.X >= float(frame.left) && p.X < float(frame.right) && p.Y >= float(frame.top) && p.Y < float(frame.bottom)
               ? TRUE
               : FALSE;
}

void CSRect::CreateAdjustHandles()
{
    if (const srect::Kind* kind = srect::FindKind(SubID))
        if (kind->create)
            kind->create(*this);
}

void CSRect::UpdateCtrlPts()
{
    // Adjustment handles are placed by the outline rebuild alone.
    CExtendObj::UpdateCtrlPts();
}

void CSRect::MoveAdjustHandle(int hit, int x, int y)
{
    const srect::Kind* kind = srect::FindKind(SubID);
    // Store the pointer; an unchanged snapped pointer only rebuilds.
    if (kind && kind->drag && SetTrackPoint(x, y)) {
        // The drag is an adjustment.
        PendingAction = ACTION_ADJUST_SHAPE;
        // The dragged handle and the pointer, turned back into the frame.
        const int which = kind->twoHandles ? hit - HIT_ADJUST_HANDLE : 0;
        CCtrlPt* handle = (which == 0 || which == 1) ? AdjustHandle(which) : nullptr;
        if (handle) {
            const PointF c(CenterX, CenterY);
            const PointF p = RotatePointAbout(PointF(float(TrackPoint.x), float(TrackPoint.y)), -Angle, c);
            const PointF h = RotatePointAbout(handle->GetPos(), -Angle, c);
            srect::Drag drag{*this, srect::FrameOf(*this), *handle, which, p.X, p.Y, h.X, h.Y};
            // The kind's rule.
            kind->drag(drag);
        }
    }
    // Always: re-place, rebuild and repaint.
    UpdateCtrlPts();
    BuildPath();
    RefreshShadowBounds();
    UpdateBounds();
    InvalidateOffset(0, 0);
}

void CSRect::AddTextLabel()
{
    const srect::Kind* kind = srect::FindKind(SubID);
    if (kind && kind->noLabel)
        return;
    auto* label = new CTextObj;
    label->SetSelectBits(SELECT_LABEL, TRUE);
    label->SetPositionMarked(PointF(CenterX, CenterY), Width, Height, 0);
    Labels.AddTail(label);
    label->SetDocument(Document);
}

void CSRect::BuildPath()
{
    const srect::Kind* kind = srect::FindKind(SubID);
    // A kind without outline code keeps the path it has.
    if (!kind || !kind->build)
        return;
    srect::Outline outline(*this);
    // Reset the path; the kind computes its points and adds its figures.
    Path.Path.Reset();
    Path.Path.SetFillMode(Gdiplus::FillModeAlternate);
    kind->build(outline);
    // Rotation step, handles, moved connection points and the label's box.
    outline.Finish();
}

void CSRect::CreateConnectPoints()
{
    const srect::Kind* kind = srect::FindKind(SubID);
    if (kind && kind->noConnectPoints)
        return;
    if (kind && kind->connect)
        kind->connect(*this);
    else
        CExtendObj::CreateConnectPoints();
}
