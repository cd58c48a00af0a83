// Gluing a connector's ends to connection points and the connector's mouse operations: dragging
// one end, dragging the body with grid, guideline and connection-point snapping, nudging, and the
// undo step each records. The glue is kept on both sides: the connector's end records here, the
// shape's list of glued ends there; each side finds the other by object id at every use.

#include "lines/con_vector_obj.h"

#include "platform/base/float_int.h"
#include "shapes/frame_math.h"
#include "shapes/shape_graphics.h"

#include <cstdlib>
#include <memory>

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

// The half side of the square in which a free end lies at a point.
constexpr int kEndTolerance = 8;

} // namespace

void CConVectorObj::ClearHighlights()
{
    if (IKanvoView* view = GetView())
        view->ClearHighlightPoints();
}

// ---------------------------------------------------------------------------------------------
// The connector's side of the glue

void CConVectorObj::Connect(int index, int end, CBaseObj* target)
{
    ConnectionRecord* rec = GetEndRecord(end);
    if (!rec || !target)
        return;
    *rec = ConnectionRecord{index, end, target->ObjectId, target->PackCode};
    UpdateEndStyle(end);
}

void CConVectorObj::ClearConnection(int end)
{
    ConnectionRecord* rec = GetEndRecord(end);
    if (!rec)
        return;
    rec->Index = -1;
    rec->PackCode = 0;
    UpdateEndStyle(end);
}

void CConVectorObj::ClearConnections()
{
    StartRec = ConnectionRecord{-1, -1, -1, 0};
    EndRec = ConnectionRecord{-1, -1, -1, 0};
}

void CConVectorObj::Disconnect(int end)
{
    if (end == 0 || end > 2)
        return;
    for (int e : {END_START, END_END}) {
        if (end > 0 && e != end)
            continue;
        ConnectionRecord* rec = GetEndRecord(e);
        if (rec->Index < 0)
            continue;
        // The shape drops its record; a shape that is gone is skipped.
        if (Document)
            if (CBaseObj* target = Document->FindObjectByIdDeep(rec->ObjID))
                target->RemoveConnection(rec->Index, e, ObjectId, rec->PackCode);
        rec->Index = -1;
        rec->PackCode = 0;
        UpdateEndStyle(e);
    }
}

int CConVectorObj::HitFreeEnd(PointF* pt)
{
    if (!pt)
        return 0;
    if (StartRec.Index < 0 && StartPt.HitTestF(*pt, kEndTolerance)) {
        *pt = StartPt.GetPos();
        return END_START;
    }
    if (EndRec.Index < 0 && EndPt.HitTestF(*pt, kEndTolerance)) {
        *pt = EndPt.GetPos();
        return END_END;
    }
    return 0;
}

void CConVectorObj::UpdateEndStyle(int end)
{
    if (end == END_START)
        StartPt.Type = StartRec.Index >= 0 ? CPT_GLUED_START : CPT_FREE_START;
    else if (end == END_END)
        EndPt.Type = EndRec.Index >= 0 ? CPT_GLUED_END : CPT_FREE_END;
}

void CConVectorObj::MoveConnectedEnd(int end, PointF p)
{
    if (end != END_START && end != END_END)
        return;
    InvalidateOffset(0, 0);
    if (end == END_START)
        SetStartPoint(p);
    else
        SetEndPoint(p);
    BuildPath();
    GetBounds(nullptr, TRUE);
    UpdateShadowAnchor();
    UpdateBounds();
    InvalidateOffset(0, 0);
}

void CConVectorObj::GlueEndsAfterTrack()
{
    // A dragged end, already on the point it was snapped to.
    if (HitCode == HIT_START_END || HitCode == HIT_END_END) {
        const int end = HitCode == HIT_START_END ? END_START : END_END;
        PointF p = GetEndPoint(end)->GetPos();
        if (CBaseObj* t = FindConnectionTarget(end, &p, TRUE))
            t->AddConnection(GetEndRecord(end)->Index, end, this);
        return;
    }
    // A dropped body: each end glues to whatever point lies under it.
    if (HitCode == HIT_BODY_MOVING) {
        for (int end : {END_START, END_END}) {
            Disconnect(end);
            PointF p = GetEndPoint(end)->GetPos();
            if (CBaseObj* t = FindConnectionTarget(end, &p, TRUE)) {
                t->AddConnection(GetEndRecord(end)->Index, end, this);
                if (end == END_START)
                    SetStartPoint(p);
                else
                    SetEndPoint(p);
            }
        }
    }
    // Nothing else glues.
}

// ---------------------------------------------------------------------------------------------
// Mouse operations

void CConVectorObj::TrackHandle(int hit, int x, int y)
{
    if (hit == HIT_START_END || hit == HIT_END_END) {
        const int end = hit == HIT_START_END ? END_START : END_END;
        const DWORD lock = end == END_START ? LOCK_BEGIN : LOCK_END;
        if ((LockState & lock) || !SetTrackPoint(x, y))
            return;
        PendingAction = end == END_START ? PENDING_BEGIN_POINT : PENDING_END_POINT;
        // The end comes unglued at the first move; where it was is kept for a cancel.
        if (DragMovedEnd != end) {
            DragMovedEnd = end;
            DragEndFrom = GetEndPoint(end)->GetPos();
        }
        if (IsEndGlued(end))
            UnglueForDrag(end);
        ClearHighlights();
        InvalidateOffset(0, 0);
        // The end snaps onto a connection point within reach.
        PointF p(float(TrackPoint.x), float(TrackPoint.y));
        FindConnectionTarget(end, &p, FALSE);
        if (end == END_START)
            SetStartPoint(p);
        else
            SetEndPoint(p);
        GetBounds(nullptr, TRUE);
        UpdateShadowAnchor();
        UpdateBounds();
        InvalidateOffset(0, 0);
        return;
    }
    if (hit == HIT_BODY || hit == HIT_BODY_MOVING) {
        TrackBodyDrag(hit, x, y, [this] {
            const float lw = LineInfo.Width;
            RectF r(float(RepaintRect.left) - lw, float(RepaintRect.top) - lw, float(RepaintRect.Width()) + 2 * lw,
                    float(RepaintRect.Height()) + 2 * lw);
            for (POSITION pos = Labels.GetHeadPosition(); pos;)
                if (CBaseObj* label = Labels.GetNext(pos))
                    if (LabelHasText(label)) {
                        const CRect& lr = label->RepaintRect;
                        RectF::Union(r, r, RectF(float(lr.left), float(lr.top), float(lr.Width()), float(lr.Height())));
                    }
            return r;
        });
        return;
    }
    if (hit >= HIT_ADJUST_HANDLE)
        MoveAdjustHandle(hit, x, y);
}

void CConVectorObj::TrackBodyDrag(int hit, int x, int y, const std::function<RectF()>& firstArea)
{
    // A connector with a locked end cannot be moved by dragging.
    if (LockState & (LOCK_END | LOCK_BEGIN))
        return;
    const PointF kept = DragDelta;
    if (!TrackMove(x, y))
        return;
    PendingAction = PENDING_MOVE;
    // The first step fixes the area the drag covers.
    if (hit == HIT_BODY) {
        TrackRect = firstArea();
        HitCode = HIT_BODY_MOVING;
    }
    ClearHighlights();
    InvalidateAreaF(TrackRect.X, TrackRect.Y, TrackRect.Width, TrackRect.Height);
    SnapDrag(x, y);
    // The frame follows, the geometry moves only at the release.
    const float sx = DragDelta.X - kept.X, sy = DragDelta.Y - kept.Y;
    Frame.X += sx;
    Frame.Y += sy;
    TrackRect.X += sx;
    TrackRect.Y += sy;
    InvalidateAreaF(TrackRect.X, TrackRect.Y, TrackRect.Width, TrackRect.Height);
}

BOOL CConVectorObj::TrackMove(int x, int y)
{
    // Grid snapping with its fixed step.
    const bool snap = Document && Document->IsGridSnapOn();
    const int step = int(float(kSnapStep));
    // The frame's edges.
    const float l = Frame.X, t = Frame.Y, r = Frame.X + Frame.Width, b = Frame.Y + Frame.Height;
    // A pointer that has not moved does nothing.
    if (x == TrackPoint.x && y == TrackPoint.y)
        return FALSE;
    const bool guides = Document && Document->IsGuidelineSnapOn();
    // One axis: the drag delta grows by the mouse step, snapped with the nearer edge (the low edge
    // on a tie), then pulled onto a guideline near either edge.
    auto axis = [&](DWORD lock, int m, LONG& stored, float& drag, float lo, float hi, float g1, float g2) {
        if (LockState & lock) {
            drag = 0;
            return;
        }
        if (m == stored)
            return;
        const int pm = stored;
        if (!snap) {
            drag += float(m - pm);
            stored = m;
        } else {
            const int rl = (TruncToInt(lo) - pm + m) % step;
            const int rr = (TruncToInt(hi) - pm + m) % step;
            const int rem = std::abs(rr) < std::abs(rl) ? rr : rl;
            drag += float(m - pm - rem);
            stored = m - rem;
        }
        if (guides) {
            if (g1 != -1.0f)
                drag += g1 - lo;
            else if (g2 != -1.0f)
                drag += g2 - hi;
        }
    };
    PointF g1(-1, -1), g2(-1, -1);
    if (guides) {
        g1 = Document->SnapToGuidelines(l, t);
        g2 = Document->SnapToGuidelines(r, b);
    }
    // X.
    axis(LOCK_X, x, TrackPoint.x, DragDelta.X, l, r, g1.X, g2.X);
    // Y.
    axis(LOCK_Y, y, TrackPoint.y, DragDelta.Y, t, b, g1.Y, g2.Y);
    // The drag moved.
    return TRUE;
}

void CConVectorObj::SnapDrag(int, int)
{
    const PointF kept = DragDelta;
    const PointF start = StartPt.GetPos(), end = EndPt.GetPos();
    PointF s(start.X + DragDelta.X, start.Y + DragDelta.Y);
    PointF e(end.X + DragDelta.X, end.Y + DragDelta.Y);
    // The mouse point follows the snap by its whole pixels.
    auto moveMouse = [&]() {
        TrackPoint.x += TruncToInt(double(DragDelta.X) - kept.X);
        TrackPoint.y += TruncToInt(double(DragDelta.Y) - kept.Y);
    };
    // The start has priority.
    if (FindConnectionTarget(END_START, &s, FALSE)) {
        DragDelta = PointF(s.X - start.X, s.Y - start.Y);
        moveMouse();
        e = PointF(end.X + DragDelta.X, end.Y + DragDelta.Y);
        FindConnectionTarget(END_END, &e, FALSE);
        return;
    }
    // Then the end.
    if (FindConnectionTarget(END_END, &e, FALSE)) {
        DragDelta = PointF(e.X - end.X, e.Y - end.Y);
        moveMouse();
        s = PointF(start.X + DragDelta.X, start.Y + DragDelta.Y);
        FindConnectionTarget(END_START, &s, FALSE);
    }
    // Otherwise nothing changes.
}

void CConVectorObj::Offset(int dx, int dy)
{
    // A nudge unglues both ends, even when they stay on their points.
    Disconnect(END_START);
    Disconnect(END_END);
    InvalidateOffset(0, 0);
    MoveBy(PointF(float(dx), float(dy)));
    RefreshShadowBounds();
    UpdateBounds();
    InvalidateOffset(0, 0);
}

void CConVectorObj::TrackMouse(UINT flags, int x, int y)
{
    if (!(SelectState & SELECT_SELECTED))
        return;
    ViewCursor cursor;
    if (Tracking) {
        TrackHandle(HitCode, x, y);
        cursor = GetHandleCursor(HitCode, flags);
    } else {
        cursor = GetHandleCursor(HitTestHandle(x, y), flags);
    }
    if (cursor != ViewCursor::None)
        if (IKanvoView* view = GetView())
            view->SetCursorIndex(cursor);
}

void CConVectorObj::BeginTrack(UINT flags, int x, int y)
{
    // A drag starts with nothing to put back.
    ForgetDragEnds();
    CBaseObj::BeginTrack(flags, x, y);
}

void CConVectorObj::UnglueForDrag(int end)
{
    DragUngluedEnd = end;
    DragUnglued = *GetEndRecord(end);
    Disconnect(end);
}

void CConVectorObj::ForgetDragEnds()
{
    DragMovedEnd = 0;
    DragEndFrom = PointF();
    DragUngluedEnd = 0;
    DragUnglued = ConnectionRecord{-1, -1, 0, 0};
}

void CConVectorObj::ResetTrack()
{
    // The dragged end back where it was.
    if (DragMovedEnd == END_START)
        SetStartPoint(DragEndFrom);
    else if (DragMovedEnd == END_END)
        SetEndPoint(DragEndFrom);
    // An end the drag took off its connection point is glued there again, the shape told.
    ConnectionRecord* rec = DragUngluedEnd ? GetEndRecord(DragUngluedEnd) : nullptr;
    if (rec && rec->Index < 0 && Document)
        if (CBaseObj* target = Document->FindObjectByIdDeep(DragUnglued.ObjID)) {
            *rec = DragUnglued;
            target->AddConnection(rec->Index, DragUngluedEnd, this);
            UpdateEndStyle(DragUngluedEnd);
        }
    ForgetDragEnds();
    CBaseObj::ResetTrack();
}

void CConVectorObj::EndTrack(UINT, int, int)
{
    ForgetDragEnds();
    const bool pending = PendingAction != PENDING_NONE;
    // The drop: the body moves, the ends glue.
    if (pending) {
        InvalidateOffset(0, 0);
        if (HitCode == HIT_BODY_MOVING) {
            ClampToPage(&DragDelta);
            MoveBy(DragDelta);
            TrackRect = RectF(0, 0, 0, 0);
        }
        GlueEndsAfterTrack();
        UpdateAspect();
        GetBounds(nullptr, TRUE);
        UpdateShadowAnchor();
        UpdateBounds();
        InvalidateOffset(0, 0);
    }
    // Tracking ends.
    TrackPoint = CPoint(0, 0);
    DragDelta = PointF(0, 0);
    Tracking = 0;
    HitCode = -1;
    // The undo step.
    if (pending)
        FlushPendingAction();
    PendingAction = PENDING_NONE;
}

// ---------------------------------------------------------------------------------------------
// Marks along the outline

BOOL CConVectorObj::DrawEditOutline(CDC* ctx, Gdiplus::GraphicsPath* outline)
{
    auto draw = [&] {
        std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx);
        if (!g)
            return;
        Gdiplus::Pen pen(Gdiplus::Color(0xFF00FF00), 1.0f);
        const float dashes[] = {4, 4};
        pen.SetDashPattern(dashes, 2);
        g->DrawPath(&pen, outline);
        g->Flush();
    };
    // A frame-only shape shows just its frame.
    if (SelectState & SELECT_FRAME_ONLY) {
        draw();
        return FALSE;
    }
    // The connection-point tool shows the outline only.
    if (IKanvoView* view = GetView()) {
        if (IsConnectPointToolState(view->GetActionState()) || IsConnectPointToolState(view->GetPrevActionState())) {
            draw();
            return FALSE;
        }
    }
    // The rest only when selected.
    if (!(SelectState & SELECT_SELECTED))
        return FALSE;
    // The handles.
    draw();
    return TRUE;
}

void CConVectorObj::DrawSelectionOutline(CDC* ctx, Gdiplus::GraphicsPath* outline)
{
    const bool anchor = (SelectState & SELECT_MULSEL_ANCHOR) != 0;
    const bool member = (SelectState & SELECT_MULSEL_MEMBER) && !(SelectState & SELECT_GROUP_MEMBER);
    if (!anchor && !member)
        return;
    std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx);
    if (!g)
        return;
    g->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    if (anchor) {
        Gdiplus::Pen wide(Gdiplus::Color(0xFFFF00FF), 3.0f);
        g->DrawPath(&wide, outline);
        Gdiplus::Pen dashed(Gdiplus::Color(0xFF000000), 1.0f);
        const float dashes[] = {4, 4};
        dashed.SetDashPattern(dashes, 2);
        g->DrawPath(&dashed, outline);
    } else {
        Gdiplus::Pen thin(Gdiplus::Color(0xFFFF00FF), 1.0f);
        g->DrawPath(&thin, outline);
    }
    g->Flush();
}
