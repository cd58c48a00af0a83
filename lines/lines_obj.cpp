// The chain of joined lines: members and joints, appending a line at either end, the archive
// record, moving, turning, group scaling and resizing with every member following, the handles of
// the members, closing by dropping one free end joint on the other, and drawing.

#include "lines/lines_obj.h"

#include "lines/owned_list.h"
#include "platform/base/float_int.h"
#include "shapes/frame_math.h"
#include "shapes/shape_graphics.h"
#include "shapes/shape_registry.h"
#include "shapes/text_obj.h"

#include <algorithm>
#include <cmath>
#include <memory>

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

// The half side of the square around a joint or handle that hits it.
constexpr int kJointTolerance = 6;
// Bytes of a stored joint: two end codes and a point record.
constexpr uint64_t kJointBytes = 8 + 28;

bool IsEndCode(int code)
{
    return code == 1 || code == 2;
}

// Whether two points lie within tol of each other (a square, edges included), on whole pixels of
// the second.
bool Near(PointF joint, PointF p, int tol)
{
    const int x = TruncToInt(p.X), y = TruncToInt(p.Y);
    return joint.X - tol <= x && x <= joint.X + tol && joint.Y - tol <= y && y <= joint.Y + tol;
}

} // namespace

IMPLEMENT_SERIAL(CLinesObj, CVectorBase, 0)
// Written to XML as a library shape's copy: no "type" word of its own.
REGISTER_SHAPE_CLASS(CLinesObj, ShapeClassTraits(TYPE_LINES));

CLinesObj::CLinesObj()
{
    InitChain();
}

CLinesObj::CLinesObj(CPoint p1, CPoint p2) : CVectorBase(p1, p2)
{
    InitChain();
}

void CLinesObj::InitChain()
{
    MemberIndex = -1;
    Closed = 0;
    Path.Flags = 0;
    TypeCode = TYPE_LINES;
    ClassName = "CLinesObj";
}

CLinesObj::~CLinesObj()
{
    DeleteMembers();
    Joints.clear();
}

void CLinesObj::DeleteMembers()
{
    for (CLine* m : Members)
        delete m;
    Members.clear();
}

bool CLinesObj::JointsFit() const
{
    const size_t n = Members.size();
    if (n == 0)
        return Joints.empty();
    if (Joints.size() != (Closed == 1 ? n : n + 1))
        return false;
    for (const LineJoint& j : Joints)
        if (!(IsEndCode(j.PrevEnd) || j.PrevEnd == -1) || !(IsEndCode(j.NextEnd) || j.NextEnd == -1))
            return false;
    return true;
}

bool CLinesObj::MemberEndPos(int i, int code, PointF* out) const
{
    CLine* m = GetMember(i);
    if (!m || !IsEndCode(code))
        return false;
    *out = code == 1 ? m->GetStartPos() : m->GetEndPos();
    return true;
}

void CLinesObj::SetMemberEnd(int i, int code, PointF p)
{
    CLine* m = GetMember(i);
    if (!m || !IsEndCode(code))
        return;
    if (code == 1)
        m->SetStartPoint(p);
    else
        m->SetEndPoint(p);
}

// ---------------------------------------------------------------------------------------------
// Archive record: the vector record, closed, the joints, the member list.

void CLinesObj::Serialize(CArchive& ar)
{
    CVectorBase::Serialize(ar);
    if (ar.IsStoring()) {
        ar << Closed << int(Joints.size());
        for (LineJoint& j : Joints) {
            ar << j.NextEnd << j.PrevEnd;
            j.Point.Serialize(ar);
        }
        SerializeOwnedList(ar, Members);
        return;
    }
    int closed = 0, count = 0;
    ar >> closed >> count;
    Closed = closed == 1 ? 1 : 0;
    if (count < 0)
        throw CArchiveException(CArchiveException::genericException);
    ar.CheckCount(uint64_t(count), kJointBytes);
    std::vector<LineJoint> joints(static_cast<size_t>(count));
    for (LineJoint& j : joints) {
        ar >> j.NextEnd >> j.PrevEnd;
        j.Point.Serialize(ar);
    }
    // Members must be lines.
    SerializeOwnedList(ar, Members);
    Joints = std::move(joints);
    MemberIndex = -1;
}

void CLinesObj::HashOwnedState(vistrel::StateHasher& hasher) const
{
    hasher.Word(Joints.size());
    for (const LineJoint& j : Joints) {
        HashPoint(hasher, j.Point);
        hasher.Word(uint64_t(uint32_t(j.PrevEnd)) << 32 | uint32_t(j.NextEnd));
    }
    hasher.Word(Members.size());
    for (const CLine* line : Members)
        hasher.Word(line ? line->GetStateHash() : 0);
    CVectorBase::HashOwnedState(hasher);
}

// ---------------------------------------------------------------------------------------------
// Copying

CBaseObj* CLinesObj::Clone(IKanvoDoc* document)
{
    auto* copy = new CLinesObj;
    CopyTo(copy, this, document);
    return copy;
}

void CLinesObj::CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document)
{
    auto* d = dynamic_cast<CLinesObj*>(dest);
    auto* s = dynamic_cast<CLinesObj*>(src);
    if (!d || !s || d == s)
        return;
    CVectorBase::CopyTo(dest, src, document);
    d->Closed = s->Closed;
    d->MemberIndex = -1;
    // Joint points are values: a copy never shares them.
    d->Joints = s->Joints;
    d->DeleteMembers();
    for (CLine* m : s->Members)
        if (auto* copy = dynamic_cast<CLine*>(m->Clone(document)))
            d->Members.push_back(copy);
}

// ---------------------------------------------------------------------------------------------
// Building the chain

BOOL CLinesObj::AddLine(CLine* line, int a, int b)
{
    if (!line || !JointsFit() || (Closed == 1 && !Members.empty()))
        return FALSE;
    // The old area repainted.
    InvalidateOffset(0, 0);
    line->SelectState |= 0x1020;
    const PointF ls = line->GetStartPos(), le = line->GetEndPos();
    // The first line: a joint at each of its ends.
    if (Members.empty()) {
        Joints.push_back(LineJoint{CCtrlPt(ls, CPT_JOINT, CPT_SHOWN, 4), -1, 1});
        Joints.push_back(LineJoint{CCtrlPt(le, CPT_JOINT, CPT_SHOWN, 4), 2, -1});
        Members.push_back(line);
        CenterX = line->CenterX;
        CenterY = line->CenterY;
    } else {
        // A new joint point at the line's end.
        LineJoint& head = Joints.front();
        LineJoint& tail = Joints.back();
        PointF h, t;
        MemberEndPos(0, head.NextEnd, &h);
        MemberEndPos(GetMemberCount() - 1, tail.PrevEnd, &t);
        const CCtrlPt atEnd(le, CPT_JOINT, CPT_SHOWN, 4);
        const CCtrlPt atStart(ls, CPT_JOINT, CPT_SHOWN, 4);
        if (a != -1 && b != -1) {
            // The line bridges head and tail: the chain closes, no joint is added.
            head.PrevEnd = b == 3 ? 1 : 2;
            tail.NextEnd = b == 3 ? 2 : 1;
            line->SetStartPoint(b == 3 ? h : t);
            line->SetEndPoint(b == 3 ? t : h);
            Members.push_back(line);
            Closed = 1;
        } else if (a == -1) {
            if (b == 2) {
                // The line's end touches the head: it stays there, its start is the new free end.
                head.PrevEnd = 2;
                line->SetEndPoint(h);
                Joints.insert(Joints.begin(), LineJoint{atStart, -1, 1});
            } else {
                // Its start touches the head (or nothing touches): the start is pulled onto it.
                head.PrevEnd = 1;
                line->SetStartPoint(h);
                Joints.insert(Joints.begin(), LineJoint{atEnd, -1, 2});
            }
            Members.insert(Members.begin(), line);
        } else {
            if (a == 3) {
                // The line's end touches the tail: it stays there, its start is the new free end.
                tail.NextEnd = 2;
                line->SetEndPoint(t);
                Joints.push_back(LineJoint{atStart, 1, -1});
            } else {
                // Its start touches the tail: the start is pulled onto it.
                tail.NextEnd = 1;
                line->SetStartPoint(t);
                Joints.push_back(LineJoint{atEnd, 2, -1});
            }
            Members.push_back(line);
        }
    }
    // The frame around the members.
    FitToMembers();
    UpdateBounds();
    InvalidateOffset(0, 0);
    return TRUE;
}

void CLinesObj::FitToMembers()
{
    // The union of the members' outline bounds, grown by 5.
    bool first = true;
    RectF u;
    for (CLine* m : Members) {
        const RectF r = m->GetBounds(nullptr, FALSE);
        if (first)
            u = r;
        else
            RectF::Union(u, u, r);
        first = false;
    }
    if (first)
        return;
    u = RectF(u.X - 5, u.Y - 5, u.Width + 10, u.Height + 10);
    const PointF c(u.X + u.Width / 2, u.Y + u.Height / 2);
    if (Labels.IsEmpty() && ConnectCpt.IsEmpty()) {
        SetPosition(c, u.Width, u.Height, SubID);
    } else {
        // Placed before: the frame moves, the label and connection points it has stay.
        CBaseObj::SetPosition(c, u.Width, u.Height, SubID);
        PlaceHandles(c, u.Width, u.Height);
        UpdateCtrlPts();
        BuildPath();
        GetBounds(nullptr, TRUE);
        UpdateShadowAnchor();
    }
    for (CLine* m : Members) {
        m->SetAnchorRatios(CenterX, CenterY, Width, Height);
        m->SetSizeRatios(Width, Height);
        m->UpdateCurveHandleScales(Width, Height, CenterX, CenterY);
    }
}

int CLinesObj::HitChainEnd(PointF* pt)
{
    if (!pt || Joints.empty() || Closed == 1)
        return -1;
    if (Joints.front().PrevEnd == -1 && Near(Joints.front().Point.GetPos(), *pt, kJointTolerance)) {
        *pt = Joints.front().Point.GetPos();
        return 1;
    }
    if (Joints.back().NextEnd == -1 && Near(Joints.back().Point.GetPos(), *pt, kJointTolerance)) {
        *pt = Joints.back().Point.GetPos();
        return 2;
    }
    return -1;
}

void CLinesObj::BuildPath()
{
    Path.Path.Reset();
    for (CLine* m : Members)
        Path.Path.AddPath(&m->Path.Path, TRUE);
}

void CLinesObj::AddTextLabel()
{
    // A chain keeps the label it has, as it is re-fitted whenever a line joins.
    if (!Labels.IsEmpty())
        return;
    auto* label = new CTextObj;
    label->SelectState |= SELECT_LABEL;
    label->SetDocument(Document);
    label->SetPositionMarked(PointF(CenterX, CenterY), Width, Height, 0);
    Labels.AddTail(label);
}

// ---------------------------------------------------------------------------------------------
// Moving, turning, scaling

void CLinesObj::MoveBy(PointF d)
{
    CExtendObj::MoveBy(d);
    for (CLine* m : Members)
        m->MoveBy(d);
    for (LineJoint& j : Joints)
        j.Point.Offset(d.X, d.Y);
}

void CLinesObj::RotateGeometry(float angle, PointF c)
{
    CExtendObj::RotateGeometry(angle, c);
    for (CLine* m : Members) {
        m->RotateGeometry(angle, c);
        m->AddAngle(angle);
    }
    for (LineJoint& j : Joints)
        j.Point.SetPos(RotatePointAbout(j.Point.GetPos(), angle, c));
}

void CLinesObj::ScaleAt(float angle, float gw, float gh, float dw, float dh, float ox, float oy)
{
    const PointF own = RefitToFrame(angle, gw, gh, dw, dh, ox, oy);
    const float dW = own.X, dH = own.Y;
    UpdateCtrlPts();
    // The members' ends in the new frame.
    for (CLine* m : Members)
        m->ScaleEnds(Angle, Width, Height, dW, dH, CenterX, CenterY);
    // The outline.
    BuildPath();
}

void CLinesObj::ScaleWithLabels(float angle, float gw, float gh, float dw, float dh, float ox, float oy)
{
    // A chain is rescaled with the drawing and in a rescaled group as any shape is, its labels
    // and shadow offsets with it: the base shape's rescale, not the vector outline's.
    CBaseObj::ScaleWithLabels(angle, gw, gh, dw, dh, ox, oy);
}

void CLinesObj::ResizeByHandle(float dw, float dh, int n)
{
    if (n < 0 || n > 7)
        return;
    // The frame, the handle opposite n kept in place.
    Width += dw;
    Height += dh;
    const PointF fixed = FrameHandles[OppositeHandle(n)].GetPos();
    const PointF c = ResizedCentre(n, fixed, PointF(CenterX, CenterY), Angle, Width, Height);
    CenterX = c.X;
    CenterY = c.Y;
    // Every member re-fitted in the new frame.
    for (CLine* m : Members)
        m->ScaleInFrame(Angle, Width, Height, dw, dh, CenterX, CenterY);
    UpdateCtrlPts();
    BuildPath();
    UpdateCornerHandles();
    GetBounds(nullptr, TRUE);
    UpdateShadowAnchor();
    UpdateBounds();
    UpdateConnectors();
}

// ---------------------------------------------------------------------------------------------
// Handles and mouse operations

void CLinesObj::MoveAdjustHandle(int hit, int x, int y)
{
    const int j = hit - HIT_ADJUST_HANDLE;
    if (j < 0 || j >= int(Joints.size()) || !JointsFit())
        return;
    const PointF p{float(x), float(y)};
    LineJoint& joint = Joints[size_t(j)];
    joint.Point.SetPos(p);
    // The member before the joint (the last one before joint 0 of a closed chain), the one after.
    const int before = (j == 0 && Closed == 1) ? GetMemberCount() - 1 : j - 1;
    SetMemberEnd(before, joint.PrevEnd, p);
    SetMemberEnd(j, joint.NextEnd, p);
    BuildPath();
}

int CLinesObj::HitTestHandle(int x, int y)
{
    // No member hit yet; only a selected shape shows handles.
    MemberIndex = -1;
    if (!IsSelected())
        return -1;
    // The frame handles.
    for (int n = 0; n < FRAME_HANDLE_COUNT; ++n)
        if (FrameHandles[n].HitTest(x, y, kJointTolerance))
            return 100 + n;
    // The members' curve handles.
    for (int i = 0; i < GetMemberCount(); ++i) {
        const int hit = Members[size_t(i)]->HitTestCurveHandles(x, y);
        if (hit != -1) {
            MemberIndex = i;
            return hit;
        }
    }
    // The body.
    return HitTest(x, y) ? HIT_BODY : HIT_NONE;
}

void CLinesObj::TrackHandle(int hit, int x, int y)
{
    CLine* member = GetMember(MemberIndex);
    if (!member) {
        CExtendObj::TrackHandle(hit, x, y);
        return;
    }
    InvalidateOffset(0, 0);
    member->TrackHandle(hit, x, y);
    UpdateBounds();
    InvalidateOffset(0, 0);
}

void CLinesObj::EndTrack(UINT, int x, int y)
{
    // The old area repainted.
    InvalidateOffset(0, 0);
    // Closing: a free end joint dropped on the other one.
    const int n = int(Joints.size());
    if (MemberIndex == -1 && n >= 2 && JointsFit() && Closed != 1) {
        LineJoint& first = Joints.front();
        LineJoint& last = Joints.back();
        const PointF drop{float(x), float(y)};
        if (HitCode == 10 && first.PrevEnd == -1 && Near(last.Point.GetPos(), drop, kJointTolerance)) {
            first.Point.SetPos(last.Point.GetPos());
            SetMemberEnd(0, first.NextEnd, last.Point.GetPos());
            first.PrevEnd = last.PrevEnd;
            Joints.pop_back();
            Closed = 1;
        } else if (HitCode == 9 + n && last.NextEnd == -1 && Near(first.Point.GetPos(), drop, kJointTolerance)) {
            SetMemberEnd(GetMemberCount() - 1, last.PrevEnd, first.Point.GetPos());
            first.PrevEnd = last.PrevEnd;
            Joints.pop_back();
            Closed = 1;
        }
    }
    // The body drop.
    if (HitCode == HIT_BODY_MOVING) {
        ClampToPage(&DragDelta);
        MoveBy(DragDelta);
        TrackRect = RectF(0, 0, 0, 0);
        // Lines glued to the chain follow it.
        UpdateConnectors();
    }
    // Outline and bounds.
    BuildPath();
    GetBounds(nullptr, TRUE);
    UpdateShadowAnchor();
    UpdateBounds();
    InvalidateOffset(0, 0);
    // Tracking over.
    DragDelta = PointF(0, 0);
    Tracking = 0;
    HitCode = -1;
    MemberIndex = -1;
    TrackPoint = CPoint(0, 0);
    if (PendingAction != PENDING_NONE)
        FlushPendingAction();
    PendingAction = PENDING_NONE;
}

void CLinesObj::SetSelectBits(DWORD bits, BOOL on)
{
    CVectorBase::SetSelectBits(bits, on);
    if (bits == SELECT_SELECTED)
        for (CLine* m : Members)
            m->SetSelectBits(0x20, on);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CLinesObj::DrawCtrlPts(CDC* ctx)
{
    CExtendObj::DrawCtrlPts(ctx);
    IKanvoView* view = GetView();
    if (!IsSelected() || !view || !CLine::IsLineToolState(view->GetActionState()))
        return;
    for (const LineJoint& j : Joints)
        j.Point.Draw(ctx);
    std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx);
    for (CLine* m : Members) {
        if (g) {
            Gdiplus::Pen red(Gdiplus::Color(0xFFFF0000), 1.0f);
            g->DrawRectangle(&red, m->CenterX - m->Width / 2, m->CenterY - m->Height / 2, m->Width, m->Height);
            Gdiplus::SolidBrush startBrush(Gdiplus::Color(0xFFFF0000));
            Gdiplus::SolidBrush endBrush(Gdiplus::Color(0xFF0000FF));
            const PointF s = m->GetStartPos(), e = m->GetEndPos();
            g->FillEllipse(&startBrush, s.X, s.Y, 5.0f, 5.0f);
            g->FillEllipse(&endBrush, e.X, e.Y, 5.0f, 5.0f);
            g->Flush();
        }
        m->DrawCurveHandles(ctx);
    }
}
