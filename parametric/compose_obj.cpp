// Composed shapes and their kind family of three stacked rectangles or documents.

#include "parametric/compose_obj.h"

#include "parametric/multi_path_vector.h"
#include "parametric/srect.h"
#include "platform/base/float_int.h"
#include "platform/win/dc.h"
#include "shapes/frame_math.h"
#include "shapes/shape_registry.h"
#include "shapes/text_obj.h"

using Gdiplus::PointF;
using Gdiplus::RectF;

// Keeps a shape built from owned member shapes and passes drawing, moving, turning, hit tests,
// styles, copying and storing on to them alongside its vector base. InitParts creates the members
// first and then lets BuildPath place them. After that, moves, turns and rebuilds end in
// KeepMemberBounds, so the rectangles match the members again. Two rectangles are in play:
// MemberBounds spans all members, while Frame is taken from the last one alone, which lies in
// front. The derived kind family holds three equal members, set off from each other by AdjustValue
// and found again by their place in the list.
IMPLEMENT_SERIAL(CComposeObj, CVectorBase, 0)
IMPLEMENT_SERIAL(CBaseComObjs, CComposeObj, 0)
// Written as "BasicObject" and read back through its library template, so no XML type word. Kind 3
// and above have no members: only their label would draw.
REGISTER_SHAPE_CLASS(CBaseComObjs, ShapeClassTraits(TYPE_COMPOSED).KindRange(1, 2));

namespace {

// Raises a width or height below 1 by 1, as every bounds of the shapes do.
RectF RaisedToOne(RectF r)
{
    // This adds 1 rather than clamping to 1: a width of 0.4 becomes 1.4, while a width of exactly
    // 1 stays.
    if (r.Width < 1)
        r.Width += 1;
    if (r.Height < 1)
        r.Height += 1;
    return r;
}

} // namespace

CComposeObj::CComposeObj()
{
    ClassName = "CComposeObj";
}

CComposeObj::~CComposeObj()
{
    // The list owns its members, so each is unlinked and then deleted. A member must therefore
    // come from new and belong to no other owner.
    while (!Members.IsEmpty())
        delete Members.RemoveHead();
}

void CComposeObj::AddMember(CBaseObj* member)
{
    // Null is dropped here, so the loops over Members can call through each pointer unchecked.
    // Duplicates are not looked for: a member added twice would be deleted twice.
    if (member)
        Members.AddTail(member);
}

CBaseObj* CComposeObj::MemberAt(int index) const
{
    if (index < 0 || index >= Members.GetCount())
        return nullptr;
    POSITION pos = Members.FindIndex(index);
    return pos ? Members.GetAt(pos) : nullptr;
}

void CComposeObj::InitParts()
{
    // BuildMembers has to precede BuildPath, which reads the adjustment value set there and places
    // members already in the list.
    AddTextLabel();
    CreateConnectPoints();
    BuildMembers();
    BuildPath();
}

void CComposeObj::BuildMembers() {}

// ---------------------------------------------------------------------------------------------
// Drawing

void CComposeObj::DrawBody(CDC* ctx)
{
    // The list runs back to front, so a later member covers an earlier one.
    for (CBaseObj* m : Members)
        m->DrawBody(ctx);
    // The composed shape's own path stays empty; its label lies on top.
    CBaseObj::DrawBody(ctx);
}

void CComposeObj::DrawShadow(CDC* ctx)
{
    for (CBaseObj* m : Members)
        m->DrawShadow(ctx);
}

void CComposeObj::DrawDragOutline(CDC* ctx, float dx, float dy)
{
    for (CBaseObj* m : Members)
        m->DrawDragOutline(ctx, dx, dy);
    CExtendObj::DrawDragOutline(ctx, dx, dy);
}

// ---------------------------------------------------------------------------------------------
// Geometry

void CComposeObj::MoveBy(PointF d)
{
    CExtendObj::MoveBy(d);
    for (CBaseObj* m : Members)
        m->MoveBy(d);
    KeepMemberBounds();
}

void CComposeObj::RotateGeometry(float angle, PointF c)
{
    CExtendObj::RotateGeometry(angle, c);
    for (CBaseObj* m : Members) {
        // All members turn about the same point c, which keeps their arrangement rigid. The angle
        // is a separate value and is added to each member here, so that its next rebuild draws it
        // turned.
        m->RotateGeometry(angle, c);
        m->AddAngle(angle);
    }
    KeepMemberBounds();
}

BOOL CComposeObj::HitTest(int x, int y)
{
    // Labels lie on top and are asked first, and their own hit value is passed on. A member
    // answers only with TRUE, so the caller never learns which one was hit.
    for (CBaseObj* label : Labels)
        if (BOOL hit = label->HitTest(x, y))
            return hit;
    for (CBaseObj* m : Members)
        if (m->HitTest(x, y))
            return TRUE;
    return FALSE;
}

RectF CComposeObj::GetBounds(RectF* out, BOOL store)
{
    bool first = true;
    for (CBaseObj* m : Members) {
        // Members store their own frames even when store is FALSE; that flag governs only the
        // whole's Frame. Without members the previous MemberBounds stays, raised if below 1.
        const RectF b = m->GetBounds(nullptr, TRUE);
        if (first)
            MemberBounds = b;
        else
            RectF::Union(MemberBounds, MemberBounds, b);
        first = false;
    }
    MemberBounds = RaisedToOne(MemberBounds);
    return GetMemberBounds(out, store);
}

RectF CComposeObj::GetMemberBounds(RectF* out, BOOL store)
{
    RectF r(0, 0, 1, 1);
    // The tail is the front member, so the members peeping out behind it do not enlarge the frame.
    if (!Members.IsEmpty())
        r = RaisedToOne(Members.GetTail()->GetBounds(nullptr, TRUE));
    if (store)
        Frame = r;
    if (out)
        *out = r;
    return r;
}

void CComposeObj::KeepMemberBounds()
{
    // The whole's frame stays: only the member rectangle and the members' frames are taken.
    GetBounds(nullptr, FALSE);
}

void CComposeObj::UpdateBounds()
{
    CExtendObj::UpdateBounds();
    // Storing the frame after the base call makes the front member's rectangle the one that
    // remains, and MemberBounds is fresh before the repaint area is widened.
    GetBounds(nullptr, TRUE);
    WidenRepaintByMembers();
}

void CComposeObj::TrackHandle(int hit, int x, int y)
{
    if (hit != HIT_BODY && hit != HIT_BODY_MOVING)
        CExtendObj::TrackHandle(hit, x, y);
    else
        TrackMemberBodyStep(x, y);
}

PointF CComposeObj::UpdateShadowAnchor(PointF* out)
{
    for (CBaseObj* m : Members)
        m->UpdateShadowAnchor();
    return CBaseObj::UpdateShadowAnchor(out);
}

void CComposeObj::GetShadowBounds(CRect* out)
{
    if (!out)
        return;
    // Without members the result is the empty rectangle (0, 0, 0, 0).
    bool first = true;
    CRect result(0, 0, 0, 0);
    for (CBaseObj* m : Members) {
        CRect b;
        m->GetShadowBounds(&b);
        CMultiPathVector::UniteBounds(result, first, b);
    }
    *out = result;
}

// ---------------------------------------------------------------------------------------------
// Styles

void CComposeObj::SetLineInfo(const LINEINFO* record)
{
    if (!record)
        return;
    for (CBaseObj* m : Members)
        m->LineInfo.CopyFrom(*record);
    LineInfo.CopyFrom(*record);
}

void CComposeObj::SetShadowInfo(const SHADOWINFO* record)
{
    if (!record)
        return;
    for (CBaseObj* m : Members)
        m->ShadowInfo.CopyFrom(*record);
    ShadowInfo.CopyFrom(*record);
}

void CComposeObj::SetFillInfo(const REGIONINFO* record)
{
    if (!record)
        return;
    // The members' colour locks stay as they are.
    for (CBaseObj* m : Members)
        m->FillInfo.CopyFrom(*record);
    FillInfo.CopyFrom(*record);
    // Clearing the whole's lock lets a later SetColors take effect again.
    ColorLock = 0;
}

void CComposeObj::SetColors(DWORD line, DWORD fillFore, DWORD fillBack, DWORD shadowFore, DWORD shadowBack, DWORD text)
{
    // The whole's lock is tested before the loop, so a locked shape shields its members too.
    if (ColorLock == 1)
        return;
    for (CBaseObj* m : Members)
        m->SetColors(line, fillFore, fillBack, shadowFore, shadowBack, text);
    CBaseObj::SetColors(line, fillFore, fillBack, shadowFore, shadowBack, text);
}

void CComposeObj::ReadXml(CXmlNavigator& nav, const char* name)
{
    CVectorBase::ReadXml(nav, name);
    // The members draw with their own records: they take the ones just read, as the setters do.
    for (CBaseObj* m : Members) {
        m->LineInfo.CopyFrom(LineInfo);
        m->FillInfo.CopyFrom(FillInfo);
        m->ShadowInfo.CopyFrom(ShadowInfo);
    }
}

// ---------------------------------------------------------------------------------------------
// Copying and the archive

void CComposeObj::ScaleWithLabels(float angle, float gw, float gh, float dw, float dh, float ox, float oy)
{
    // The width before the rescale. With gw 150 and dw 50 it is 100, so the members' adjustment
    // values are scaled by 1.5. An old width of 0 skips that step, as it would divide by zero.
    const float old = gw - dw;
    const float zoom = Document ? Document->GetZoom() : 0.0f, last = Document ? Document->GetLastRescaleZoom() : 0.0f;
    for (CBaseObj* m : Members) {
        if (auto* member = dynamic_cast<CVectorBase*>(m); member && old != 0.0f)
            member->AdjustValue = RescaledLength(member->AdjustValue, double(gw) / double(old));
        // Shadow offsets follow the zoom, not the width: going from zoom 1 to 2 doubles them.
        // Without a document last is 0 and they stay.
        if (m->ShadowInfo.FillMode != kNoFill && last != 0.0f) {
            const double factor = double(zoom) / double(last);
            m->ShadowInfo.OffsetX = RescaledLength(m->ShadowInfo.OffsetX, factor);
            m->ShadowInfo.OffsetY = RescaledLength(m->ShadowInfo.OffsetY, factor);
        }
    }
    CVectorBase::ScaleWithLabels(angle, gw, gh, dw, dh, ox, oy);
}

void CComposeObj::CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document)
{
    // Copying onto itself would append to the list being walked.
    if (!dest || !src || dest == src)
        return;
    CVectorBase::CopyTo(dest, src, document);
    auto* d = dynamic_cast<CComposeObj*>(dest);
    auto* s = dynamic_cast<CComposeObj*>(src);
    if (!d || !s)
        return;
    // Clones are appended to whatever dest already holds, so dest should come without members.
    for (CBaseObj* m : s->Members)
        d->AddMember(m->Clone(document));
}

void CComposeObj::Serialize(CArchive& ar)
{
    CVectorBase::Serialize(ar);
    if (ar.IsStoring()) {
        Members.Serialize(ar);
        return;
    }
    // Loading must mirror the order of storing: the base record, then the list.
    LoadOwnedList<CBaseObj>(ar, [this](CBaseObj* member) { AddMember(member); });
}

void CComposeObj::HashOwnedState(vistrel::StateHasher& hasher) const
{
    HashShapes(hasher, Members);
    CVectorBase::HashOwnedState(hasher);
}

// ---------------------------------------------------------------------------------------------
// Three stacked rectangles or documents

CBaseComObjs::CBaseComObjs()
{
    ClassName = "CBaseComObjs";
    TypeCode = TYPE_COMPOSED;
}

CBaseComObjs::~CBaseComObjs() = default;

CBaseObj* CBaseComObjs::Clone(IKanvoDoc* document)
{
    // The copy gets its members from CopyTo. Running InitParts on it as well would add three more.
    auto* copy = new CBaseComObjs;
    CopyTo(copy, this, document);
    return copy;
}

void CBaseComObjs::AddTextLabel()
{
    if (SubID >= 1)
        AddPartLabel(*this, PointF(CenterX, CenterY), Width, Height);
}

void CBaseComObjs::BuildMembers()
{
    if (SubID != 1 && SubID != 2)
        return;
    // The adjustment value every kind starts with.
    AdjustValue = 20;
    const float a = float(AdjustValue);
    const int kind = SubID == 1 ? 2 : 31;
    // Back to front.
    for (const PointF c :
         {PointF(CenterX + 2 * a, CenterY - 2 * a), PointF(CenterX + a, CenterY - a), PointF(CenterX, CenterY)}) {
        // With the centre at (100, 100) and a = 20, the members land at (140, 60), (120, 80) and
        // (100, 100). The position is set before the wave, which reads the member's height: 90
        // gives 22.
        auto* member = new CSRect;
        member->SetDocument(Document);
        member->SetPositionMarked(c, Width, Height, kind);
        // The document's wave is a quarter of its height deep.
        if (SubID == 2)
            member->AdjustValue = TruncToInt(member->Height / 4);
        AddMember(member);
    }
}

void CBaseComObjs::BuildPath()
{
    if (SubID != 1 && SubID != 2)
        return;
    // The members' offsets from the adjustment value about the centre.
    const float a = float(AdjustValue);
    const PointF c(CenterX, CenterY);
    PointF p1(CenterX + 2 * a, CenterY - 2 * a), p2(CenterX + a, CenterY - a);
    // The front centre is the pivot and needs no turning. Only the places are turned here; the
    // members' own angles come from RotateGeometry.
    if (Angle != 0) {
        p1 = RotatePointAbout(p1, Angle, c);
        p2 = RotatePointAbout(p2, Angle, c);
    }
    // Only the members the list holds: a damaged record may bring fewer than three.
    const PointF centres[3] = {p1, p2, c};
    for (int i = 0; i < 3; ++i)
        if (CBaseObj* m = MemberAt(i)) {
            // Index i matches the back-to-front order in which BuildMembers added the members.
            // Each one gets the whole's size and is rebuilt in place, not replaced.
            m->CenterX = centres[i].X;
            m->CenterY = centres[i].Y;
            m->Width = Width;
            m->Height = Height;
            m->BuildPath();
        }
    // Comes last, because the rectangles are read from the members just rebuilt.
    KeepMemberBounds();
}
