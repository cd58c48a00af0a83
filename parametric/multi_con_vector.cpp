// The linked multi-path base: link handles with their glue records, gluing and ungluing, the
// link-handle drag, following moves, turns and resizes, copying, drawing and the archive record.

#include "parametric/multi_con_vector.h"

#include "platform/afx/file_numbers.h"
#include "platform/win/dc.h"
#include "shapes/frame_math.h"
#include "shapes/label_follow.h"

#include <cmath>

using Gdiplus::PointF;
using Gdiplus::RectF;

IMPLEMENT_SERIAL(CMultiConVector, CMultiPathVector, 0)

CMultiConVector::CMultiConVector()
{
    ClassName = "CMultiConVector";
    TypeCode = TYPE_MULTI_CONVECTOR;
}

CMultiConVector::~CMultiConVector()
{
    while (!LinkHandles.IsEmpty())
        delete LinkHandles.RemoveHead();
}

bool CMultiConVector::HasLink(int k) const
{
    return k >= 0 && k < LinkHandles.GetCount() && size_t(k) < LinkRecords.size();
}

CCtrlPt* CMultiConVector::LinkHandleAt(int k) const
{
    if (k < 0 || k >= LinkHandles.GetCount())
        return nullptr;
    POSITION pos = LinkHandles.FindIndex(k);
    return pos ? LinkHandles.GetAt(pos) : nullptr;
}

CCtrlPt* CMultiConVector::AddLinkHandle(PointF p, float xs, float ys, const ConnectionRecord& record)
{
    auto* h = new CCtrlPt(p, CPT_ADJUST, CPT_SHOWN, 4);
    h->XScale = xs;
    h->YScale = ys;
    LinkHandles.AddTail(h);
    LinkRecords.push_back(record);
    return h;
}

std::vector<PointF> CMultiConVector::UnrotatedLinkPositions() const
{
    std::vector<PointF> out;
    const PointF c(CenterX, CenterY);
    for (CCtrlPt* h : LinkHandles)
        out.push_back(Angle != 0 ? RotatePointAbout(h->GetPos(), -Angle, c) : h->GetPos());
    return out;
}

// ---------------------------------------------------------------------------------------------
// Building

void CMultiConVector::InitParts()
{
    AddTextLabel();
    CreateAdjustHandles();
    CreateLinkHandles();
    CreateConnectPoints();
    BuildPieces();
    BuildPath();
}

void CMultiConVector::CreateLinkHandles() {}

// ---------------------------------------------------------------------------------------------
// Gluing. A link number comes from another shape's glue record, which a file supplies: a number
// naming no link is ignored.

void CMultiConVector::Connect(int index, int k, CBaseObj* target)
{
    if (!target || !HasLink(k))
        return;
    LinkRecords[size_t(k)] = {index, k, target->ObjectId, target->PackCode};
}

void CMultiConVector::ClearConnection(int k)
{
    if (HasLink(k))
        LinkRecords[size_t(k)] = kFreeLink;
}

void CMultiConVector::UnglueLink(int k)
{
    ConnectionRecord& r = LinkRecords[size_t(k)];
    if (r.Index < 0)
        return;
    if (Document)
        if (CBaseObj* target = Document->FindObjectByIdDeep(r.ObjID))
            target->RemoveConnection(r.Index, r.Port, ObjectId, r.PackCode);
    r = kFreeLink;
}

void CMultiConVector::Disconnect(int k)
{
    if (k >= 0) {
        if (HasLink(k))
            UnglueLink(k);
        return;
    }
    for (int i = 0; HasLink(i); ++i)
        UnglueLink(i);
}

void CMultiConVector::MoveConnectedEnd(int k, PointF p)
{
    CCtrlPt* h = HasLink(k) ? LinkHandleAt(k) : nullptr;
    if (!h)
        return;
    InvalidateOffset(0, 0);
    h->SetPos(p);
    BuildPath();
    RefreshBounds();
    InvalidateOffset(0, 0);
}

// ---------------------------------------------------------------------------------------------
// Following the shape

void CMultiConVector::TurnFreeLinks(const Gdiplus::Matrix& m)
{
    int k = 0;
    for (CCtrlPt* h : LinkHandles) {
        if (!IsLinkGlued(k)) {
            PointF p = h->GetPos();
            m.TransformPoints(&p, 1);
            h->SetPos(p);
        }
        ++k;
    }
}

void CMultiConVector::MoveBy(PointF d)
{
    CMultiPathVector::MoveBy(d);
    Gdiplus::Matrix m;
    m.Translate(d.X, d.Y);
    TurnFreeLinks(m);
}

void CMultiConVector::RotateGeometry(float angle, PointF c)
{
    // The pieces are rebuilt, not turned; a kind whose piece rectangle takes in the frame sees
    // the frame turned.
    CExtendObj::RotateGeometry(angle, c);
    Gdiplus::Matrix m;
    m.RotateAt(angle, c);
    TurnFreeLinks(m);
    KeepPiecesBounds();
}

void CMultiConVector::RotateAt(float angle, float cx, float cy)
{
    RotateGeometry(angle, PointF(cx, cy));
    UpdateConnectors();
    AddAngle(angle);
    BuildPath();
}

void CMultiConVector::UpdateCtrlPts()
{
    CVectorBase::UpdateCtrlPts();
    const PointF c(CenterX, CenterY);
    int k = 0;
    for (CCtrlPt* h : LinkHandles) {
        if (!IsLinkGlued(k)) {
            PointF p(CenterX + h->XScale * Width, CenterY + h->YScale * Height);
            if (Angle != 0)
                p = RotatePointAbout(p, Angle, c);
            h->SetPos(p);
        }
        ++k;
    }
}

void CMultiConVector::ScaleWithLabels(float angle, float gw, float gh, float dw, float dh, float ox, float oy)
{
    // The labels go where the rescale carries the frame.
    const LabelsFollowFrame follow(*this);
    // The glued handles, turned back into the rescaled frame, scaled about its origin by the
    // frame's change and turned again.
    const float w0 = gw - dw, h0 = gh - dh;
    std::vector<PointF> glued;
    for (int k = 0; HasLink(k); ++k)
        if (IsLinkGlued(k))
            glued.push_back(LinkHandleAt(k)->GetPos());
    CMultiPathVector::ScaleWithLabels(angle, gw, gh, dw, dh, ox, oy);
    if (glued.empty() || w0 == 0 || h0 == 0)
        return;
    const PointF o(ox, oy);
    size_t i = 0;
    for (int k = 0; HasLink(k); ++k) {
        if (!IsLinkGlued(k))
            continue;
        const PointF u = RotatePointAbout(glued[i++], -angle, o);
        const PointF scaled(ox + (u.X - ox) * gw / w0, oy + (u.Y - oy) * gh / h0);
        if (std::isfinite(scaled.X) && std::isfinite(scaled.Y))
            LinkHandleAt(k)->SetPos(RotatePointAbout(scaled, angle, o));
    }
    BuildPath();
}

// ---------------------------------------------------------------------------------------------
// Copying

void CMultiConVector::CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document)
{
    if (!dest || !src || dest == src)
        return;
    CMultiPathVector::CopyTo(dest, src, document);
    auto* d = dynamic_cast<CMultiConVector*>(dest);
    auto* s = dynamic_cast<CMultiConVector*>(src);
    if (!d || !s)
        return;
    // A copy is never glued.
    for (CCtrlPt* h : s->LinkHandles)
        d->LinkHandles.AddTail(new CCtrlPt(*h));
    d->LinkRecords.insert(d->LinkRecords.end(), s->LinkRecords.size(), kFreeLink);
}

// ---------------------------------------------------------------------------------------------
// Handles and the mouse

int CMultiConVector::HitTestHandle(int x, int y)
{
    // The connection-point tool finds connection points first.
    const int code = HitConnectPointInTool(x, y);
    // Handles only on a selected shape.
    if (!IsSelected() || code >= 0)
        return code;
    // Frame handles.
    for (int n = 0; n < FRAME_HANDLE_COUNT; ++n)
        if (FrameHandles[n].HitTest(x, y, 6))
            return HIT_SIZE_HANDLE + n;
    // Link handles.
    int k = 0;
    for (CCtrlPt* h : LinkHandles) {
        if (h->HitTest(x, y, 6))
            return HIT_LINK_HANDLE + k;
        ++k;
    }
    // Adjustment handles.
    int j = 0;
    for (CCtrlPt* pt : CptAlter) {
        if (pt->HitTest(x, y, 6))
            return pt->IsSegKind(CPT_SEG_SPECIAL) ? HIT_SPECIAL_ADJUST : HIT_ADJUST_HANDLE + j;
        ++j;
    }
    // The body.
    return HitTest(x, y) ? HIT_BODY : HIT_NONE;
}

void CMultiConVector::TrackHandle(int hit, int x, int y)
{
    if (hit >= HIT_LINK_HANDLE)
        MoveLinkHandle(hit, x, y);
    else
        CMultiPathVector::TrackHandle(hit, x, y);
}

void CMultiConVector::MoveLinkHandle(int hit, int x, int y)
{
    // Only a move of the pointer drags.
    if (!SetTrackPoint(x, y))
        return;
    // The old area repainted; the link handle dragged.
    InvalidateOffset(0, 0);
    const int k = hit - HIT_LINK_HANDLE;
    CCtrlPt* h = HasLink(k) ? LinkHandleAt(k) : nullptr;
    if (!h)
        return;
    PendingAction = PENDING_ADJUST;
    // A glued link comes loose at the first move.
    Disconnect(k);
    // The connection point under the mouse is shown as a candidate.
    PointF p(float(TrackPoint.x), float(TrackPoint.y));
    if (IKanvoView* view = GetView())
        view->ClearHighlightPoints();
    PointF probe = p;
    FindConnectionTarget(k, &probe, FALSE);
    // The handle at the new place, the outline after it.
    h->SetPos(p);
    BuildPath();
    RefreshBounds();
    InvalidateOffset(0, 0);
}

void CMultiConVector::EndTrack(UINT, int, int)
{
    // Only a drag that changed something ends in an action.
    if (PendingAction != PENDING_NONE) {
        // The old area repainted.
        InvalidateOffset(0, 0);
        if (HitCode == HIT_BODY_MOVING) {
            // The body: moved by the delta kept on the page; glued link handles stay.
            InvalidateAreaF(MemberBounds.X, MemberBounds.Y, MemberBounds.Width, MemberBounds.Height);
            DropBodyMove();
        } else if (HitCode >= HIT_LINK_HANDLE) {
            // A link handle: glued to a connection point within 8, its scales stored.
            const int k = HitCode - HIT_LINK_HANDLE;
            if (CCtrlPt* h = HasLink(k) ? LinkHandleAt(k) : nullptr) {
                const PointF p = h->GetPos();
                PointF probe = p;
                if (CBaseObj* target = FindConnectionTarget(k, &probe, TRUE))
                    target->AddConnection(LinkRecords[size_t(k)].Index, k, this);
                const PointF u = RotatePointAbout(p, -Angle, PointF(CenterX, CenterY));
                const float dx = u.X - CenterX, dy = u.Y - CenterY;
                h->XScale = Width < 0.1f ? dx * 10 : dx / Width;
                h->YScale = Height < 0.1f ? dy * 10 : dy / Height;
            }
        } else if (IsConnectPointHit(HitCode)) {
            // Connectors glued to a connection point the tool moved follow it at once.
            UpdateConnectors();
        }
        // Outline and bounds.
        BuildPath();
        GetBounds(nullptr, TRUE);
        UpdateShadowAnchor();
        UpdateBounds();
        UpdateAspect();
        InvalidateOffset(0, 0);
    }
    // Tracking over.
    ResetTracking();
}

void CMultiConVector::DrawCtrlPts(CDC* ctx)
{
    // The frame-only mark and the connection-point tool draw the extended shape's marks only.
    CExtendObj::DrawCtrlPts(ctx);
    if (SelectState & SELECT_FRAME_ONLY)
        return;
    if (IKanvoView* view = GetView()) {
        if (IsConnectPointToolState(view->GetActionState()) || IsConnectPointToolState(view->GetPrevActionState()))
            return;
    }
    // A selected shape shows its link handles.
    if (!IsSelected())
        return;
    for (CCtrlPt* h : LinkHandles)
        h->Draw(ctx);
}

// ---------------------------------------------------------------------------------------------
// The archive record

void CMultiConVector::Serialize(CArchive& ar)
{
    CMultiPathVector::Serialize(ar);
    if (ar.IsStoring()) {
        ar << DWORD(LinkRecords.size());
        for (const ConnectionRecord& r : LinkRecords)
            ar << r.Index << r.ObjID << r.PackCode << r.Port;
        LinkHandles.Serialize(ar);
        return;
    }
    DWORD count = 0;
    ar >> count;
    // More records than the archive holds is a damaged archive.
    ar.CheckCount(uint64_t(count), 16);
    std::vector<ConnectionRecord> records;
    records.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        ConnectionRecord r;
        ar >> r.Index >> r.ObjID >> r.PackCode >> r.Port;
        records.push_back(r);
    }
    LoadOwnedList<CCtrlPt>(ar, [this](CCtrlPt* h) { LinkHandles.AddTail(h); });
    LinkRecords.insert(LinkRecords.end(), records.begin(), records.end());
}

void CMultiConVector::HashOwnedState(vistrel::StateHasher& hasher) const
{
    HashVector(hasher, LinkRecords);
    HashPoints(hasher, LinkHandles);
    CMultiPathVector::HashOwnedState(hasher);
}
