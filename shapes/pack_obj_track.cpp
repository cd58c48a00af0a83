// Group transforms: moving, sizing and turning the group frame with every member following from
// its ratios (connectors by their free ends only), the mouse operations, and the dashed frame that
// stands in for a large group while it is dragged.

#include "shapes/frame_math.h"
#include "shapes/label_follow.h"
#include "shapes/pack_obj.h"
#include "shapes/pack_obj_connector.h"
#include "shapes/readable_range.h"
#include "shapes/shape_graphics.h"

#include <algorithm>
#include <cmath>

using Gdiplus::PointF;
using Gdiplus::RectF;

// ---------------------------------------------------------------------------------------------
// Ratios

void CPackObj::TakeMemberRatios(PointF c, float w, float h)
{
    // Ratios hold in the unturned frame, where ScaleAt works them out: a turned frame's members
    // are turned back for the measurement.
    const bool turned = Angle != 0;
    for (CBaseObj* m : GetMembers()) {
        if (turned)
            m->RotateGeometry(-Angle, c);
        m->SetAnchorRatios(c.X, c.Y, w, h);
        m->SetSizeRatios(w, h);
        if (turned)
            m->RotateGeometry(Angle, c);
        if (m->TypeCode == TYPE_CONNECT_LINE)
            if (IGroupConnector* conn = AsGroupConnector(m))
                conn->UpdateRouteScales(Width, Height, PointF(CenterX, CenterY));
    }
}

void CPackObj::TakeRouteScales()
{
    for (CBaseObj* m : GetMembers())
        if (m->TypeCode == TYPE_CONNECT_LINE)
            if (IGroupConnector* conn = AsGroupConnector(m))
                conn->UpdateRouteScales(Width, Height, PointF(CenterX, CenterY));
}

void CPackObj::SetPosition(PointF c, float w, float h, int subID)
{
    // The frame.
    CExtendObj::SetPosition(c, w, h, subID);
    // Every member's ratios against it.
    TakeMemberRatios(c, w, h);
}

void CPackObj::RefreshConnectorRatios()
{
    for (CBaseObj* m : GetMembers()) {
        if (m->TypeCode == TYPE_CONNECT_LINE) {
            if (IGroupConnector* conn = AsGroupConnector(m))
                conn->UpdateRouteScales(Width, Height, PointF(CenterX, CenterY));
            m->SetAnchorRatios(CenterX, CenterY, Width, Height);
        } else if (m->TypeCode & TYPE_END_LINKS) {
            m->SetSizeRatios(Width, Height);
        } else if (m->TypeCode == TYPE_PACK) {
            if (CPackObj* pack = AsPack(m))
                pack->RefreshConnectorRatios();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Sizing

void CPackObj::ResizeFrameByHandle(float dw, float dh, int n)
{
    // The frame grows by the drag.
    const PointF old(CenterX, CenterY);
    Width += dw;
    Height += dh;
    // The handle opposite n keeps its place.
    const PointF fixed = FrameHandles[OppositeHandle(n)].GetPos();
    const PointF c = ResizedCentre(n, fixed, old, Angle, Width, Height);
    CenterX = c.X;
    CenterY = c.Y;
    // Handles of the new frame.
    UpdateCtrlPts();
    UpdateCornerHandles();
}

void CPackObj::RefitMemberByHandle(CBaseObj* m, float dw, float dh)
{
    FollowByFreeEnds(
        m,
        [&] {
            if (IGroupConnector* conn = AsGroupConnector(m))
                conn->ScaleEnds(Angle, Width, Height, dw, dh, CenterX, CenterY);
            else
                m->ScaleAt(Angle, Width, Height, dw, dh, CenterX, CenterY);
        },
        [&](IGroupConnector* conn, int end) {
            conn->PlaceEndInFrame(Angle, Width, Height, PointF(CenterX, CenterY), end);
        });
}

void CPackObj::ResizeByHandle(float dw, float dh, int n)
{
    if (n < 0 || n > 7)
        return;
    // The frame alone.
    ResizeFrameByHandle(dw, dh, n);
    // Every member re-fitted to it.
    for (CBaseObj* m : GetMembers())
        RefitMemberByHandle(m, dw, dh);
    // Glued connectors follow.
    UpdateConnectors();
}

void CPackObj::RefitMembersWithLabels(float dw, float dh)
{
    for (CBaseObj* m : GetMembers())
        m->ScaleWithLabels(Angle, Width, Height, dw, dh, CenterX, CenterY);
    UpdateConnectors();
}

void CPackObj::ResizeAboutCentre(float dw, float dh)
{
    TakeRouteScales();
    Width += dw;
    Height += dh;
    UpdateCtrlPts();
    UpdateCornerHandles();
    RefitMembersWithLabels(dw, dh);
    // The connectors' ratios against the new frame, as a resize by the mouse ends.
    RefreshConnectorRatios();
}

void CPackObj::ScaleAt(float angle, float gw, float gh, float dw, float dh, float ox, float oy)
{
    // The member re-fit against the frame that holds this group.
    const PointF own = RefitToFrame(angle, gw, gh, dw, dh, ox, oy);
    const float ownDw = own.X, ownDh = own.Y;
    // Handles of the new frame.
    UpdateCtrlPts();
    // Members follow by their ratios, connectors by their free ends.
    for (CBaseObj* m : GetMembers())
        FollowByFreeEnds(
            m, [&] { m->ScaleAt(Angle, Width, Height, ownDw, ownDh, CenterX, CenterY); },
            [&](IGroupConnector* conn, int end) {
                conn->PlaceEndInFrame(Angle, Width, Height, PointF(CenterX, CenterY), end);
            });
}

void CPackObj::ScaleWithLabels(float angle, float gw, float gh, float dw, float dh, float ox, float oy)
{
    // The labels go where the rescale carries the frame.
    const LabelsFollowFrame follow(*this);
    // Smart connectors re-place their route handles from route scales: taken in the frame before
    // it changes.
    TakeRouteScales();
    const PointF own = RefitToFrame(angle, gw, gh, dw, dh, ox, oy);
    const float ownDw = own.X, ownDh = own.Y;
    UpdateCtrlPts();
    for (CBaseObj* m : GetMembers())
        m->ScaleWithLabels(Angle, Width, Height, ownDw, ownDh, CenterX, CenterY);
}

// ---------------------------------------------------------------------------------------------
// Turning and moving

void CPackObj::RotateAt(float angle, float cx, float cy)
{
    const PointF c(cx, cy);
    // Members turn, connectors by their free ends.
    for (CBaseObj* m : GetMembers())
        FollowByFreeEnds(
            m, [&] { m->RotateAt(angle, cx, cy); },
            [&](IGroupConnector* conn, int end) { conn->PlaceEndRotated(angle, c, end); });
    // Then the frame.
    CExtendObj::RotateGeometry(angle, c);
    AddAngle(angle);
    // Glued connectors follow.
    UpdateConnectors();
}

void CPackObj::RotateGroup(float angle, float cx, float cy)
{
    CExtendObj::RotateGeometry(angle, PointF(cx, cy));
    AddAngle(angle);
    for (CBaseObj* m : GetMembers()) {
        if (m->TypeCode & TYPE_GROUP_FAMILY)
            if (CPackObj* pack = AsPack(m)) {
                pack->RotateGroup(angle, cx, cy);
                continue;
            }
        m->RotateAt(angle, cx, cy);
    }
}

void CPackObj::MoveBy(PointF d)
{
    CExtendObj::MoveBy(d);
    for (CBaseObj* m : GetMembers())
        FollowByFreeEnds(
            m, [&] { m->MoveBy(d); }, [&](IGroupConnector* conn, int end) { conn->OffsetEnd(d, end); });
}

void CPackObj::MoveMembersBy(PointF d)
{
    CExtendObj::MoveBy(d);
    for (CBaseObj* m : GetMembers()) {
        if (m->TypeCode == TYPE_PACK)
            if (CPackObj* pack = AsPack(m)) {
                pack->MoveMembersBy(d);
                continue;
            }
        m->MoveBy(d);
    }
}

void CPackObj::AddAngleToMembers()
{
    for (CBaseObj* m : GetMembers())
        m->AddAngle2(Angle);
}

// ---------------------------------------------------------------------------------------------
// Mouse operations

void CPackObj::BeginTrack(UINT, int x, int y)
{
    Tracking = 1;
    TrackPoint = CPoint(x, y);
    HitCode = HitTestHandle(x, y);
    DragSize = Gdiplus::SizeF(0, 0);
    DragAngle = 0;
    const int handles[6] = {0, 2, 4, 6, 8, 9};
    for (int i = 0; i < 6; ++i)
        DragFrame[i] = FrameHandles[handles[i]].GetPos();
}

namespace {

// Whether the stand-in frame's rectangle lies where the group it stands for can be read back.
bool IsReadableRect(const CRect& r)
{
    const double bound = vistrel::kReadableBound;
    return r.left >= -bound && r.top >= -bound && r.right <= bound && r.bottom <= bound;
}

} // namespace

void CPackObj::TrackHandle(int hit, int x, int y)
{
    auto invalidateDragFrame = [this] {
        InvalidateArea(DragFrameRect.left, DragFrameRect.top, DragFrameRect.Width(), DragFrameRect.Height());
    };
    if (IsSizeHandleHit(hit)) {
        // A frame handle.
        const int k = hit - HIT_SIZE_HANDLE;
        if (!DragsFrame()) {
            TrackResizeStep(k, x, y);
            return;
        }
        if (!SetTrackPoint(x, y))
            return;
        float dw = 0, dh = 0;
        CalcResizeDelta(FrameHandles[k].GetPos(), PointF(float(TrackPoint.x), float(TrackPoint.y)), k, &dw, &dh);
        DragHandle = k;
        if (dw == 0 && dh == 0)
            return;
        PendingAction = PENDING_SCALE;
        invalidateDragFrame();
        const Gdiplus::SizeF before = DragSize;
        DragSize = Gdiplus::SizeF(dw, dh);
        PlaceDragFrame(dw, dh, k);
        UpdateDragFrameRect();
        // A frame that would carry the group past where it can be read back stays where it was.
        if (!IsReadableRect(DragFrameRect)) {
            DragSize = before;
            PlaceDragFrame(before.Width, before.Height, k);
            UpdateDragFrameRect();
        }
        invalidateDragFrame();
    } else if (hit == HIT_ROTATE_HANDLE) {
        // The rotation handle.
        if (!DragsFrame()) {
            TrackRotationStep(x, y);
            return;
        }
        if (FrameHandles[HANDLE_PIVOT].GetVisible() != CPT_SHOWN)
            FrameHandles[HANDLE_PIVOT].SetVisible(CPT_SHOWN);
        const PointF pivot = FrameHandles[HANDLE_PIVOT].GetPos();
        const int angle = CalcRotationStep(FrameHandles[HANDLE_ROTATE].GetPos(), pivot, PointF(float(x), float(y)));
        if (angle == 0)
            return;
        PendingAction = PENDING_ROTATE;
        invalidateDragFrame();
        const float before = DragAngle;
        TurnDragFrame(float(angle), pivot);
        UpdateDragFrameRect();
        if (!IsReadableRect(DragFrameRect)) {
            TurnDragFrame(before, pivot);
            UpdateDragFrameRect();
        }
        invalidateDragFrame();
    } else if (hit == HIT_PIVOT) {
        // The pivot.
        TrackPivotMove(x, y);
    } else if (IsBodyHit(hit)) {
        // The body.
        PointF before;
        if (!StartBodyStep(x, y, &before))
            return;
        if (DragsFrame()) {
            if (HitCode == HIT_BODY)
                HitCode = HIT_BODY_MOVING;
            invalidateDragFrame();
            MoveDragFrame(DragDelta.X, DragDelta.Y);
            UpdateDragFrameRect();
            invalidateDragFrame();
            return;
        }
        if (HitCode == HIT_BODY) {
            CRect u(0, 0, 0, 0);
            bool first = true;
            for (CBaseObj* m : GetMembers()) {
                if (first)
                    u = m->RepaintRect;
                else
                    u.UnionRect(CRect(u), m->RepaintRect);
                first = false;
            }
            TrackRect = RectF(float(u.left), float(u.top), float(u.Width()), float(u.Height()));
            HitCode = HIT_BODY_MOVING;
        }
        FollowBodyStep(x, y, before);
    } else if (IsConnectPointHit(hit)) {
        // A connection point.
        MoveConnectPoint(hit, x, y);
    }
}

void CPackObj::EndTrack(UINT, int, int)
{
    // Only a drag that changed something ends in an action.
    if (PendingAction != PENDING_NONE) {
        // The old area repainted.
        InvalidateOffset(0, 0);
        // The stand-in frame's change applied to the group.
        if (DragsFrame()) {
            if (HitCode == HIT_ROTATE_HANDLE) {
                const PointF pivot = FrameHandles[HANDLE_PIVOT].GetPos();
                RotateAt(DragAngle, pivot.X, pivot.Y);
                AddAngle2(DragAngle);
            } else if (HitCode == HIT_BODY_MOVING) {
                ClampToPage(&DragDelta);
                MoveBy(DragDelta);
                UpdateConnectors();
            } else if (IsSizeHandleHit(HitCode)) {
                ResizeByHandle(DragSize.Width, DragSize.Height, DragHandle);
            }
        } else if (HitCode == HIT_BODY_MOVING) {
            DropBodyMove();
        }
        // Bounds and shadow from the new frame.
        GetBounds(nullptr, TRUE);
        UpdateShadowAnchor();
        UpdateBounds();
        UpdateAspect();
        InvalidateOffset(0, 0);
        RefreshConnectorRatios();
    }
    // The tracking fields and the stand-in frame cleared, the undo step recorded.
    DragFrameRect = CRect(0, 0, 0, 0);
    DragSize = Gdiplus::SizeF(0, 0);
    DragAngle = 0;
    ResetTracking();
}

// ---------------------------------------------------------------------------------------------
// The stand-in frame of a large group

void CPackObj::PlaceDragFrame(float dw, float dh, int n)
{
    if (n < 0 || n > 7)
        return;
    const float w = Width + dw, h = Height + dh;
    const PointF centre(CenterX, CenterY);
    const PointF c = ResizedCentre(n, FrameHandles[OppositeHandle(n)].GetPos(), centre, Angle, w, h);
    const PointF corners[4] = {
        {c.X - w / 2, c.Y - h / 2}, {c.X + w / 2, c.Y - h / 2}, {c.X + w / 2, c.Y + h / 2}, {c.X - w / 2, c.Y + h / 2}};
    for (int i = 0; i < 4; ++i)
        DragFrame[i] = Angle != 0 ? RotatePointAbout(corners[i], Angle, c) : corners[i];
}

void CPackObj::TurnDragFrame(float angle, PointF pivot)
{
    Gdiplus::Matrix m;
    m.RotateAt(angle - DragAngle, pivot);
    m.TransformPoints(DragFrame, 5);
    DragAngle = angle;
}

void CPackObj::MoveDragFrame(float x, float y)
{
    const float dx = x - DragSize.Width, dy = y - DragSize.Height;
    for (int i = 0; i < 4; ++i)
        DragFrame[i] = PointF(DragFrame[i].X + dx, DragFrame[i].Y + dy);
    DragSize = Gdiplus::SizeF(x, y);
}

void CPackObj::UpdateDragFrameRect()
{
    float l = DragFrame[0].X, t = DragFrame[0].Y, r = l, b = t;
    for (int i = 1; i < 4; ++i) {
        l = std::min(l, DragFrame[i].X);
        t = std::min(t, DragFrame[i].Y);
        r = std::max(r, DragFrame[i].X);
        b = std::max(b, DragFrame[i].Y);
    }
    const int x = int(std::floor(l)), y = int(std::floor(t));
    const int w = int(std::ceil(r)) - x, h = int(std::ceil(b)) - y;
    DragFrameRect = CRect(x - 1, y - 1, x - 1 + w + 2, y - 1 + h + 2);
}

void CPackObj::DrawDragFrame(CDC* ctx)
{
    std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx);
    if (!g)
        return;
    Gdiplus::GraphicsPath path;
    path.AddPolygon(DragFrame, 4);
    if (HitCode == HIT_ROTATE_HANDLE) {
        path.StartFigure();
        path.AddLine(DragFrame[4], DragFrame[5]);
    }
    Gdiplus::Pen pen(Gdiplus::Color(0xFF000000), 1.0f);
    const float dashes[] = {4, 4};
    pen.SetDashPattern(dashes, 2);
    g->DrawPath(&pen, &path);
}
