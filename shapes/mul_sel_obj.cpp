#include "shapes/mul_sel_obj.h"

#include "platform/afx/file_numbers.h"

#include "shapes/frame_math.h"
#include "shapes/pack_obj_connector.h"
#include "shapes/readable_range.h"
#include "shapes/shape_registry.h"

#include <algorithm>
#include <cmath>

using Gdiplus::PointF;
using Gdiplus::RectF;

IMPLEMENT_SERIAL(CMulSelObj, CPackObj, 0)
// Written to XML as its members and never read back as itself; its members draw and are hit, it
// has no fill or outline of its own.
REGISTER_SHAPE_CLASS(CMulSelObj, ShapeClassTraits(TYPE_MULSEL).NoFill().NoOutline());

namespace {

constexpr DWORD kFreehandStrokes = 0x20080000;

RectF UnionOf(const RectF& a, const RectF& b)
{
    const float l = std::min(a.X, b.X), t = std::min(a.Y, b.Y);
    const float r = std::max(a.X + a.Width, b.X + b.Width), btm = std::max(a.Y + a.Height, b.Y + b.Height);
    return RectF(l, t, r - l, btm - t);
}

// Whether a turn of the shape by nothing and back leaves all of it as it stands but its labels'
// angles: a shape of frame, path and labels. Lines re-make their routes and middle points from their
// ends, composed shapes, line sets and multi-connectors turn parts and members of their own, a
// picture's turn leaves its labels as they are; a freehand set repaints. A group keeps the turn: its
// members just re-fitted by a resize of the group (a same-size arrangement, a gallery drop at a zoom)
// come out where the frame expects them only through it.
bool TurnsByNothingAsItStands(const CBaseObj& shape)
{
    const DWORD code = shape.TypeCode;
    if (code & (TYPE_LINE_FAMILY | TYPE_MULTI_CONVECTOR | TYPE_GROUP_FAMILY))
        return false;
    return code != TYPE_COMPOSED && code != TYPE_LINES && code != TYPE_METAFILE && code != kFreehandStrokes;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

CMulSelObj::CMulSelObj()
{
    InitMulSel();
}

CMulSelObj::CMulSelObj(CPoint p1, CPoint p2) : CPackObj(p1, p2)
{
    InitMulSel();
    TypeCode = TYPE_MULSEL;
}

void CMulSelObj::InitMulSel()
{
    ClassName = "CMulSelObj";
    FrameHandles[HANDLE_ROTATE].SetType(CPT_ROTATE);
    FrameHandles[HANDLE_PIVOT].SetType(CPT_PIVOT);
    FrameHandles[HANDLE_PIVOT].SetVisible(CPT_OFF);
    HitMember = nullptr;
    AdoptedAngle = 0;
}

void CMulSelObj::Serialize(CArchive& ar)
{
    CPackObj::Serialize(ar);
    if (ar.IsStoring()) {
        RequireBoundedNumbers({AdoptedAngle});
        ar << AdoptedAngle;
    } else {
        ar >> AdoptedAngle;
        RequireBoundedNumbers({AdoptedAngle});
    }
    HitMember = nullptr;
}

CBaseObj* CMulSelObj::Clone(IKanvoDoc* document)
{
    auto* copy = new CMulSelObj;
    CopyTo(copy, this, document);
    copy->AssignPackCode();
    RelinkCopiedConnections(copy, this);
    return copy;
}

void CMulSelObj::CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document)
{
    auto* d = dynamic_cast<CMulSelObj*>(dest);
    auto* s = dynamic_cast<CMulSelObj*>(src);
    CPackObj::CopyTo(dest, src, document);
    if (!d || !s || d == s)
        return;
    d->HitMember = nullptr;
    d->AdoptedAngle = s->AdoptedAngle;
}

// ---------------------------------------------------------------------------------------------
// Members

CBaseObj* CMulSelObj::GetAnchor() const
{
    CBaseObj* last = nullptr;
    for (POSITION pos = Members.GetHeadPosition(); pos;) {
        CBaseObj* m = Members.GetNext(pos);
        if (m->SelectState & SELECT_MULSEL_ANCHOR)
            return m;
        last = m;
    }
    return last;
}

bool CMulSelObj::IsMovable(CBaseObj* member) const
{
    if (!(member->TypeCode & TYPE_END_LINKS))
        return true;
    IGroupConnector* c = AsGroupConnector(member);
    return !c || c->FreeEnds() == 3;
}

void CMulSelObj::ReleaseOutsideGlue(CBaseObj* member)
{
    IGroupConnector* c = AsGroupConnector(member);
    if (!c)
        return;
    for (int end : {1, 2}) {
        const ConnectionRecord* rec = c->GetEndRecord(end);
        if (rec && rec->Index >= 0 && rec->PackCode != PackCode)
            member->Disconnect(end);
    }
}

void CMulSelObj::HideConnectPoints(BOOL hide)
{
    for (CBaseObj* m : GetMembers()) {
        if (!(m->TypeCode & TYPE_CONNECT_TARGET))
            continue;
        if (m->TypeCode == TYPE_PACK) {
            if (CPackObj* pack = AsPack(m))
                pack->HideConnectPoints(hide);
        } else if (CExtendObj* e = AsExtendObj(m)) {
            e->HideConnectPoints(hide);
        }
    }
    InvalidateOffset(0, 0);
}

void CMulSelObj::UnrotateMembers()
{
    for (CBaseObj* m : GetMembers())
        m->AddAngle2(-AdoptedAngle);
}

void CMulSelObj::RecalcFrame()
{
    FitFrameToMembers();
    InvalidateOffset(0, 0);
}

void CMulSelObj::RescaleMembersAbout(float x, float y, float w0, float h0, float w1, float h1)
{
    for (CBaseObj* m : GetMembers())
        m->RescaleAbout(x, y, w0, h0, w1, h1);
    FitFrameToMembers();
    UpdateShadowAnchor();
}

void CMulSelObj::FitFrameToMembers()
{
    const PointF c0(CenterX, CenterY);
    const float a = Angle;
    // The members' outline bounds in the unturned frame, each member turned back and forth round
    // its centre. In a frame of no turn a shape of frame, path and labels only is measured as it
    // stands (its turn by nothing and back leaves every point where it was, and its labels' angles
    // within a turn), in one pass.
    RectF u(0, 0, 0, 0);
    bool first = true;
    for (CBaseObj* m : GetMembers()) {
        RectF b;
        if (a == 0 && TurnsByNothingAsItStands(*m)) {
            b = m->GetBounds(nullptr, FALSE);
            for (POSITION pos = m->Labels.GetHeadPosition(); pos;)
                if (CBaseObj* label = m->Labels.GetNext(pos))
                    label->AddAngle(0.0f);
        } else {
            m->RotateGeometry(-a, c0);
            b = m->GetBounds(nullptr, FALSE);
            m->RotateGeometry(a, c0);
        }
        u = first ? b : UnionOf(u, b);
        first = false;
    }
    // The frame around the members, 5 wider each side, yet never past where a record can hold it:
    // members at the bound leave the frame short of them rather than the drawing unsaveable.
    const vistrel::ReadableExtent f = vistrel::SelectionFrameWithinBound(
        *this, u.X - 5.0, u.Y - 5.0, double(u.X) + u.Width + 5.0, double(u.Y) + u.Height + 5.0);
    SetFrame(float(f.lo[0]), float(f.lo[1]), float(f.hi[0] - f.lo[0]), float(f.hi[1] - f.lo[1]));
    // Turned as the members were.
    if (a != 0)
        CExtendObj::RotateGeometry(a, c0);
    // Members' ratios against it.
    TakeMemberRatios(PointF(CenterX, CenterY), Width, Height);
    // Bounds from the new frame.
    GetBounds(nullptr, TRUE);
    UpdateBounds();
}

void CMulSelObj::ChooseAnchor(BOOL first)
{
    const std::vector<CBaseObj*> members = GetMembers();
    if (members.empty())
        return;
    if (first) {
        members.front()->SetSelectBits(SELECT_MULSEL_ANCHOR, TRUE);
        return;
    }
    CBaseObj* best = nullptr;
    for (CBaseObj* m : members) {
        m->SetSelectBits(SELECT_MULSEL_ANCHOR, FALSE);
        if (!best || m->Frame.X < best->Frame.X || (m->Frame.X == best->Frame.X && m->Frame.Y < best->Frame.Y))
            best = m;
    }
    best->SetSelectBits(SELECT_MULSEL_ANCHOR, TRUE);
}

void CMulSelObj::SwitchFocus()
{
    const std::vector<CBaseObj*> members = GetMembers();
    if (members.empty())
        return;
    size_t next = 0;
    for (size_t i = 0; i < members.size(); ++i) {
        if (members[i]->SelectState & SELECT_MULSEL_ANCHOR) {
            members[i]->SetSelectBits(SELECT_MULSEL_ANCHOR, FALSE);
            next = (i + 1) % members.size();
            break;
        }
    }
    members[next]->SetSelectBits(SELECT_MULSEL_ANCHOR, TRUE);
    InvalidateOffset(0, 0);
}

// ---------------------------------------------------------------------------------------------
// Leaving the selection

void CMulSelObj::SetMember(CBaseObj* shape)
{
    // A member handed back needs a document to take it; without one it stays a member.
    const std::vector<CBaseObj*> members = GetMembers();
    auto it = std::find(members.begin(), members.end(), shape);
    if (it == members.end() || !Document)
        return;
    if (shape->SelectState & SELECT_MULSEL_ANCHOR) {
        shape->SetSelectBits(SELECT_MULSEL_ANCHOR, FALSE);
        if (members.size() > 2) {
            auto next = std::next(it) == members.end() ? members.begin() : std::next(it);
            (*next)->SetSelectBits(SELECT_MULSEL_ANCHOR, TRUE);
        }
    }
    shape->SetSelectBits(SELECT_MULSEL_MEMBER, FALSE);
    shape->SetSelectBits(SELECT_SELECTED, FALSE);
    shape->InvalidateOffset(0, 0);
    shape->AddAngle2(Angle);
    ReleaseMember(shape);
    Document->AddObject(shape);
}

void CMulSelObj::Dissolve()
{
    if (!Document)
        return;
    ReleasePackCodes();
    // Each member leaves as SetMember lets it go, and the document takes them all back together,
    // each placed as AddObject places it: one at a time, every member would copy the list and be
    // placed by a walk from the head. SetMember hands the anchor on to the next member, which
    // leaves in its turn, so no member keeps it.
    const std::vector<CBaseObj*> members = GetMembers();
    for (CBaseObj* m : members) {
        if (m->SelectState & SELECT_MULSEL_ANCHOR)
            m->SetSelectBits(SELECT_MULSEL_ANCHOR, FALSE);
        m->SetSelectBits(SELECT_MULSEL_MEMBER, FALSE);
        m->SetSelectBits(SELECT_SELECTED, FALSE);
        m->InvalidateOffset(0, 0);
        m->AddAngle2(Angle);
    }
    ReleaseMembers();
    Document->AddObjects(members);
    Document->RemoveObject(this);
}

BOOL CMulSelObj::RemoveMemberAt(int x, int y)
{
    // What the press hit.
    HitCode = HitTestHandle(x, y);
    CBaseObj* hit = HitMember;
    if (!hit || !Document)
        return FALSE;
    // The member under the pointer becomes the current one.
    InvalidateOffset(0, 0);
    SetMember(hit);
    HitMember = nullptr;
    RecalcFrame();
    UpdateBounds();
    InvalidateOffset(0, 0);
    // With one member left the multiple selection ends and that shape is selected alone. It
    // is handed back, so that deleting the ended selection cannot take it along.
    const int left = GetMemberCount();
    if (left > 1)
        return FALSE;
    if (left == 1) {
        CBaseObj* last = ReleaseMember(GetMember(0));
        Document->AddObject(last);
        last->SetSelectBits(SELECT_MULSEL_MEMBER, FALSE);
        last->SetSelectBits(SELECT_MULSEL_ANCHOR, FALSE);
        if (IKanvoView* view = GetView())
            view->Select(last, TRUE);
        else
            last->SetSelectBits(SELECT_SELECTED, TRUE);
        last->InvalidateOffset(0, 0);
        last->AddAngle2(Angle);
    }
    Document->RemoveObject(this);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Hits, dragging, moving and turning

int CMulSelObj::HitTestHandle(int x, int y)
{
    // Nothing is hit on a multiple selection that is not selected.
    HitMember = nullptr;
    if (!(SelectState & SELECT_SELECTED))
        return HIT_NONE;
    // Frame handles.
    for (int n = 0; n < FRAME_HANDLE_COUNT; ++n)
        if (FrameHandles[n].HitTest(x, y, 6))
            return HIT_SIZE_HANDLE + n;
    // The body, through the member under the point.
    for (CBaseObj* m : GetMembers())
        if (m->HitTest(x, y)) {
            HitMember = m;
            return HIT_BODY;
        }
    // Nothing else.
    return HIT_NONE;
}

void CMulSelObj::SnapDrag(int, int)
{
    for (CBaseObj* m : GetMembers())
        if (m->TypeCode & TYPE_END_LINKS)
            ReleaseOutsideGlue(m);
}

void CMulSelObj::MoveBy(PointF d)
{
    CExtendObj::MoveBy(d);
    for (CBaseObj* m : GetMembers())
        m->MoveBy(d);
}

void CMulSelObj::RotateAt(float angle, float cx, float cy)
{
    const PointF c(cx, cy);
    for (CBaseObj* m : GetMembers()) {
        if (m->TypeCode & TYPE_END_LINKS)
            ReleaseOutsideGlue(m);
        FollowByFreeEnds(
            m, [&] { m->RotateAt(angle, cx, cy); },
            [&](IGroupConnector* conn, int end) { conn->PlaceEndRotated(angle, c, end); });
    }
    CExtendObj::RotateGeometry(angle, c);
    AddAngle(angle);
    UpdateConnectors();
}

CBaseObj* CMulSelObj::GlueFreeEnds(int, PointF*, BOOL)
{
    return nullptr;
}

void CMulSelObj::EndTrack(UINT, int, int)
{
    // Only a drag that changed something ends in an action.
    if (PendingAction != PENDING_NONE) {
        // The old area repainted.
        InvalidateOffset(0, 0);
        if (DragsFrame()) {
            if (HitCode == HIT_ROTATE_HANDLE) {
                const PointF pivot = FrameHandles[HANDLE_PIVOT].GetPos();
                RotateAt(DragAngle, pivot.X, pivot.Y);
            } else if (HitCode == HIT_BODY_MOVING) {
                ClampToPage(&DragDelta);
                MoveBy(DragDelta);
                UpdateConnectors();
            } else if (IsSizeHandleHit(HitCode)) {
                ResizeByHandle(DragSize.Width, DragSize.Height, DragHandle);
            }
        } else if (HitCode == HIT_BODY_MOVING) {
            ClampToPage(&DragDelta);
            MoveBy(DragDelta);
            TrackRect = RectF(0, 0, 0, 0);
            UpdateConnectors();
        }
        // Bounds and shadow from the new frame.
        GetBounds(nullptr, TRUE);
        UpdateShadowAnchor();
        UpdateBounds();
        UpdateAspect();
        InvalidateOffset(0, 0);
    }
    // Tracking over.
    Tracking = 0;
    TrackPoint = CPoint(0, 0);
    DragDelta = PointF(0, 0);
    DragFrameRect = CRect(0, 0, 0, 0);
    DragSize = Gdiplus::SizeF(0, 0);
    DragAngle = 0;
    TrackRect = RectF(0, 0, 0, 0);
    HitCode = HIT_NONE;
    if (PendingAction != PENDING_NONE)
        FlushPendingAction();
    PendingAction = PENDING_NONE;
}

// ---------------------------------------------------------------------------------------------
// Sizing

void CMulSelObj::ResizeByHandle(float dw, float dh, int n)
{
    if (n < 0 || n > 7)
        return;
    // The frame alone.
    ResizeFrameByHandle(dw, dh, n);
    // Every member re-fitted to it.
    for (CBaseObj* m : GetMembers()) {
        if (m->TypeCode == kFreehandStrokes)
            continue;
        if (m->TypeCode & TYPE_END_LINKS)
            ReleaseOutsideGlue(m);
        RefitMemberByHandle(m, dw, dh);
    }
    // Glued connectors follow.
    UpdateConnectors();
}

void CMulSelObj::CalcResizeDelta(PointF h, PointF m, int n, float* dw, float* dh)
{
    if (n < 0 || n > 7 || !dw || !dh)
        return;
    if (Angle != 0) {
        const PointF c(CenterX, CenterY);
        h = RotatePointAbout(h, -Angle, c);
        m = RotatePointAbout(m, -Angle, c);
    }
    const float w = Width, ht = Height, r = Aspect;
    const bool aspectLock = (LockState & LOCK_ASPECT) != 0;
    if (n % 2 == 0) {
        float a = 0, b = 0;
        switch (n) {
        case 0:
            a = h.X - m.X;
            b = h.Y - m.Y;
            break;
        case 2:
            a = m.X - h.X;
            b = h.Y - m.Y;
            break;
        case 4:
            a = m.X - h.X;
            b = m.Y - h.Y;
            break;
        default:
            a = h.X - m.X;
            b = m.Y - h.Y;
            break;
        }
        if (a > b) {
            if (w + a > kMinDragSize) {
                *dw = a;
                *dh = a * r;
            } else {
                *dw = kMinDragSize - w;
                *dh = kMinDragSize - ht;
            }
        } else if (ht + b > kMinDragSize) {
            *dh = b;
            *dw = b / r;
        } else {
            *dw = kMinDragSize - w;
            *dh = kMinDragSize - ht;
        }
        return;
    }
    float d = 0;
    switch (n) {
    case 1:
        d = h.Y - m.Y;
        break;
    case 3:
        d = m.X - h.X;
        break;
    case 5:
        d = m.Y - h.Y;
        break;
    default:
        d = h.X - m.X;
        break;
    }
    if (n == 1 || n == 5) {
        *dw = 0;
        *dh = ht + d > kMinDragSize ? d : kMinDragSize - ht;
        if (aspectLock)
            *dw = *dh / r;
    } else {
        *dh = 0;
        *dw = w + d > kMinDragSize ? d : kMinDragSize - w;
        if (aspectLock)
            *dh = *dw * r;
    }
}

void CMulSelObj::ResizeBy(float dw, float dh)
{
    const PointF old(CenterX, CenterY);
    PointF p = FrameHandles[HANDLE_BOTTOM_RIGHT].GetPos();
    if (Angle != 0)
        p = RotatePointAbout(p, -Angle, old);
    // Members re-placed corner by corner below: smart connectors take their route scales first.
    TakeRouteScales();
    Width += dw;
    Height += dh;
    PointF c(p.X - Width / 2, p.Y - Height / 2);
    if (Angle != 0)
        c = RotatePointAbout(c, Angle, old);
    CenterX = c.X;
    CenterY = c.Y;
    UpdateCtrlPts();
    UpdateCornerHandles();
    RefitMembersWithLabels(dw, dh);
}

// ---------------------------------------------------------------------------------------------
// Styles: the anchor's records

void CMulSelObj::GetShadowInfo(SHADOWINFO* out)
{
    if (CBaseObj* a = GetAnchor())
        a->GetShadowInfo(out);
}

void CMulSelObj::GetLineInfo(LINEINFO* out)
{
    if (CBaseObj* a = GetAnchor())
        a->GetLineInfo(out);
}

void CMulSelObj::GetFillInfo(REGIONINFO* out)
{
    if (CBaseObj* a = GetAnchor())
        a->GetFillInfo(out);
}

void CMulSelObj::GetTextInfo(TEXTINFO* out)
{
    if (CBaseObj* a = GetAnchor())
        a->GetTextInfo(out);
}
