// Mouse operations of the extended shape: resize by the frame handles, rotation by the rotation
// handle, moving the pivot, dragging the body with grid, guideline and connector-end snapping,
// and the end of the operation.

#include "shapes/extend_obj.h"

#include "platform/base/float_int.h"
#include "shapes/frame_math.h"

#include <cstdlib>

using Gdiplus::PointF;
using Gdiplus::RectF;

// Called for hovering and for dragging alike; Tracking tells them apart. A held operation goes on
// with the HitCode it started with, wherever the pointer is now, while hovering tests the handles
// afresh.
void CExtendObj::TrackMouse(UINT flags, int x, int y)
{
    // Hovering over the rotation handle shows the pivot.
    if (IsSelected() && FrameHandles[HANDLE_ROTATE].HitTest(x, y, 6) &&
        FrameHandles[HANDLE_PIVOT].GetVisible() != CPT_SHOWN) {
        FrameHandles[HANDLE_PIVOT].SetVisible(CPT_SHOWN);
        InvalidateOffset(0, 0);
    }
    IKanvoView* view = GetView();
    // One step of the held operation.
    if (Tracking && ((view && view->GetActionState() == ToolState::ConnectPointDrag) || IsSelected())) {
        TrackHandle(HitCode, x, y);
        // Asked after TrackHandle because the first body step changes HitCode from HIT_BODY to
        // HIT_BODY_MOVING.
        const ViewCursor c = GetHandleCursor(HitCode, flags);
        if (c != ViewCursor::None && view)
            view->SetCursorIndex(c);
    }
    // Hover cursor.
    if (IsSelected() && !Tracking) {
        const ViewCursor c = GetHandleCursor(HitTestHandle(x, y), flags);
        if (c != ViewCursor::None && view)
            view->SetCursorIndex(c);
    }
}

// Sends one mouse step to the operation that the hit code names. Each operation that changes
// something sets PendingAction, which EndTrack later reads to decide whether there is anything to
// finish.
void CExtendObj::TrackHandle(int hit, int x, int y)
{
    if (IsSizeHandleHit(hit)) {
        TrackResizeStep(hit - HIT_SIZE_HANDLE, x, y);
    } else if (hit == HIT_ROTATE_HANDLE) {
        TrackRotationStep(x, y);
    } else if (hit == HIT_PIVOT) {
        TrackPivotMove(x, y);
    } else if (IsBodyHit(hit)) {
        PointF before;
        if (!StartBodyStep(x, y, &before))
            return;
        // The first step fixes the area the drag covers: the frame with its outline, the
        // connection points and the labels with text.
        if (HitCode == HIT_BODY) {
            const float lw = LineInfo.Width;
            TrackRect =
                WithPointsAndLabels(RectF(Frame.X - lw, Frame.Y - lw, Frame.Width + 2 * lw, Frame.Height + 2 * lw));
            // From here on HitCode marks the drag as under way: the area is not computed again,
            // and EndTrack knows it has a move to drop.
            HitCode = HIT_BODY_MOVING;
        }
        FollowBodyStep(x, y, before);
    } else if (IsConnectPointHit(hit)) {
        MoveConnectPoint(hit, x, y);
    } else if (IsAdjustHandleHit(hit)) {
        MoveAdjustHandle(hit, x, y);
    }
}

void CExtendObj::TrackResizeStep(int n, int x, int y)
{
    if (!SetTrackPoint(x, y))
        return;
    float dw = 0, dh = 0;
    // The step is measured from where the handle is now, not from where the drag began, so each
    // call adds only what is still missing.
    CalcResizeDelta(FrameHandles[n].GetPos(), PointF(float(TrackPoint.x), float(TrackPoint.y)), n, &dw, &dh);
    if (dw == 0 && dh == 0)
        return;
    PendingAction = PENDING_SCALE;
    // Repainting is requested before and after the change, to cover both the old place and the new
    // one.
    InvalidateOffset(0, 0);
    ResizeByHandle(dw, dh, n);
    RefreshBounds();
    InvalidateOffset(0, 0);
}

void CExtendObj::TrackRotationStep(int x, int y)
{
    if (FrameHandles[HANDLE_PIVOT].GetVisible() != CPT_SHOWN)
        FrameHandles[HANDLE_PIVOT].SetVisible(CPT_SHOWN);
    const PointF pivot = FrameHandles[HANDLE_PIVOT].GetPos();
    // The raw mouse position is used and TrackPoint stays as it was. A result of 0 means the mouse
    // has not yet turned far enough for a step, and nothing is marked as changed.
    const int s = CalcRotationStep(FrameHandles[HANDLE_ROTATE].GetPos(), pivot, PointF(float(x), float(y)));
    if (s == 0)
        return;
    PendingAction = PENDING_ROTATE;
    InvalidateOffset(0, 0);
    RotateAt(float(s), pivot.X, pivot.Y);
    AddAngle2(float(s));
    RefreshBounds();
    InvalidateOffset(0, 0);
}

void CExtendObj::TrackPivotMove(int x, int y)
{
    if (!SetTrackPoint(x, y))
        return;
    PendingAction = PENDING_PIVOT;
    InvalidateOffset(0, 0);
    MovePivot(TrackPoint.x, TrackPoint.y);
    UpdateBounds();
    InvalidateOffset(0, 0);
}

// A connection point at (100, 50) adds the square from (95, 45) to (105, 55). Labels without text
// add nothing.
RectF CExtendObj::WithPointsAndLabels(RectF r) const
{
    for (CCtrlPt* pt : ConnectCpt) {
        const PointF q = pt->GetPos();
        RectF::Union(r, r, RectF(q.X - 5, q.Y - 5, 10, 10));
    }
    for (CBaseObj* label : Labels)
        if (LabelHasText(label)) {
            const CRect& lr = label->RepaintRect;
            RectF::Union(r, r, RectF(float(lr.left), float(lr.top), float(lr.Width()), float(lr.Height())));
        }
    return r;
}

BOOL CExtendObj::StartBodyStep(int x, int y, PointF* before)
{
    // A shape locked in both directions does not move.
    if ((LockState & LOCK_X) && (LockState & LOCK_Y))
        return FALSE;
    *before = DragDelta;
    // DragDelta is copied out first because TrackMove changes it; the caller needs the old value
    // to work out how far this step went.
    if (!TrackMove(x, y))
        return FALSE;
    PendingAction = PENDING_MOVE;
    return TRUE;
}

// Only Frame and TrackRect follow the drag; MoveBy moves the shape itself at the drop. If the
// delta was 10, TrackMove made it 18 and SnapDrag 20, both rectangles shift by 10.
void CExtendObj::FollowBodyStep(int x, int y, PointF before)
{
    if (IKanvoView* view = GetView())
        view->ClearHighlightPoints();
    // Repaints the area at its old place, before the shift below; the second call covers the new
    // place.
    InvalidateAreaF(TrackRect.X, TrackRect.Y, TrackRect.Width, TrackRect.Height);
    SnapDrag(x, y);
    // The frame follows the delta so that snapping sees the dragged position.
    const float ddx = DragDelta.X - before.X, ddy = DragDelta.Y - before.Y;
    Frame.X += ddx;
    Frame.Y += ddy;
    TrackRect.X += ddx;
    TrackRect.Y += ddy;
    InvalidateAreaF(TrackRect.X, TrackRect.Y, TrackRect.Width, TrackRect.Height);
}

void CExtendObj::DropBodyMove()
{
    ClampToPage(&DragDelta);
    MoveBy(DragDelta);
    TrackRect = RectF(0, 0, 0, 0);
    PointF none(0, 0);
    // The move is already done, so free ends are looked for at a zero offset from the connection
    // points. TRUE glues them instead of only reporting one.
    GlueFreeEnds(1, &none, TRUE);
    // Comes last so that it also reaches the ends glued just now.
    UpdateConnectors();
}

void CExtendObj::ResetTracking()
{
    // PendingAction keeps its value until FlushPendingAction has run, while the other tracking
    // fields are already cleared by then.
    const int pending = PendingAction;
    TrackPoint = CPoint(0, 0);
    Tracking = 0;
    DragDelta = PointF(0, 0);
    TrackRect = RectF(0, 0, 0, 0);
    HitCode = HIT_NONE;
    if (pending != PENDING_NONE)
        FlushPendingAction();
    PendingAction = PENDING_NONE;
}

// On a turned frame the handle and the mouse are both turned back about the centre, so the drag is
// measured along the frame's own axes. At 90 degrees, a vertical drag on the page changes the
// width.
void CExtendObj::CalcResizeDelta(PointF h, PointF m, int n, float* dw, float* dh)
{
    if (Angle != 0) {
        const PointF c(CenterX, CenterY);
        h = RotatePointAbout(h, -Angle, c);
        m = RotatePointAbout(m, -Angle, c);
    }
    CalcFrameResize(n, h, m, Width, Height, Aspect, (LockState & LOCK_ASPECT) != 0, dw, dh);
}

// Takes the growth in width and height and finds the centre that fits it. Unrotated, with width
// 100 and centre 50, dragging handle 3 by 20 gives width 120 and centre 60, and handle 7 stays at
// 0. The opposite handle must be read before UpdateCtrlPts lays the handles out again.
void CExtendObj::ResizeByHandle(float dw, float dh, int n)
{
    if (n < 0 || n > 7)
        return;
    // The frame grows by the drag.
    Width += dw;
    Height += dh;
    // The handle opposite n keeps its place on the page.
    const PointF fixed = FrameHandles[OppositeHandle(n)].GetPos();
    const PointF c = ResizedCentre(n, fixed, PointF(CenterX, CenterY), Angle, Width, Height);
    CenterX = c.X;
    CenterY = c.Y;
    // Handles and outline of the new frame.
    UpdateCtrlPts();
    BuildPath();
    UpdateCornerHandles();
    // Runs after UpdateCtrlPts, because the glued ends are placed at the current positions of the
    // connection points.
    UpdateConnectors();
}

int CExtendObj::CalcRotationStep(PointF a, PointF o, PointF m)
{
    return CalcRotationStepAngle(a, o, m, GridSnapOn());
}

// Puts the pivot at the mouse and lines the rotation handle up with it along the frame's own
// horizontal axis, keeping that handle's height. With a top edge from (0, 0) to (100, 0), a pivot
// at (30, 40) puts the anchor at (30, 0); a pivot at (130, 40) has no anchor.
void CExtendObj::MovePivot(int x, int y)
{
    const PointF M{float(x), float(y)};
    const PointF c(CenterX, CenterY);
    CCtrlPt& pivot = FrameHandles[HANDLE_PIVOT];
    if (Angle == 0) {
        const PointF h0 = FrameHandles[0].GetPos(), h2 = FrameHandles[2].GetPos();
        if (h0.X <= M.X && M.X <= h2.X) {
            RotAnchor = PointF(M.X, h0.Y);
            AnchorOff = 0;
        } else {
            // The coordinates are only a filler; DrawCtrlPts goes by AnchorOff.
            RotAnchor = PointF(-100, -100);
            AnchorOff = 1;
        }
        FrameHandles[HANDLE_ROTATE].SetPos(M.X, FrameHandles[HANDLE_ROTATE].GetPos().Y);
        pivot.SetPos(M.X, M.Y);
        pivot.UpdateScales(Width, Height, CenterX, CenterY);
        return;
    }
    const PointF um = RotatePointAbout(M, -Angle, c);
    const PointF urot = RotatePointAbout(FrameHandles[HANDLE_ROTATE].GetPos(), -Angle, c);
    const PointF u0 = RotatePointAbout(FrameHandles[0].GetPos(), -Angle, c);
    const PointF u2 = RotatePointAbout(FrameHandles[2].GetPos(), -Angle, c);
    // The scales are taken against the unrotated frame, so the pivot stands at its turned-back
    // position while they are computed and then goes to its page position.
    pivot.SetPos(um.X, um.Y);
    pivot.UpdateScales(Width, Height, CenterX, CenterY);
    pivot.SetPos(M.X, M.Y);
    if (u0.X <= um.X && um.X <= u2.X) {
        RotAnchor = RotatePointAbout(PointF(um.X, u0.Y), Angle, c);
        AnchorOff = 0;
    } else {
        RotAnchor = PointF(-100, -100);
        AnchorOff = 1;
    }
    const PointF rot = RotatePointAbout(PointF(um.X, urot.Y), Angle, c);
    FrameHandles[HANDLE_ROTATE].SetPos(rot.X, rot.Y);
}

namespace {

// The snapped edge of a drag along one axis: the remainders of the low edge, the centre and the
// high edge after the move; the smallest absolute remainder wins, ties to the low edge first.
int ChooseRemainder(int rl, int rc, int rr)
{
    // Remainders keep the sign of the dividend, so absolute values are compared. For 4, -3 and 3
    // the result is -3: the centre beats the low edge, and the high edge only ties with it.
    int r = rl;
    if (std::abs(rc) < std::abs(r))
        r = rc;
    if (std::abs(rr) < std::abs(r))
        r = rr;
    return r;
}

} // namespace

// Adds one pointer step to DragDelta, each axis by itself. Frame already includes the earlier
// steps, so its edges are the dragged ones. TRUE means the pointer was away from TrackPoint; with
// grid snap or a lock the delta may still be unchanged.
BOOL CExtendObj::TrackMove(int x, int y)
{
    const int lx = TrackPoint.x, ly = TrackPoint.y;
    // A pointer that has not moved does nothing.
    if (x == lx && y == ly)
        return FALSE;
    const float left = Frame.X, top = Frame.Y, right = Frame.X + Frame.Width, bottom = Frame.Y + Frame.Height;
    const float cx = Frame.X + Frame.Width / 2, cy = Frame.Y + Frame.Height / 2;
    const bool snap = GridSnapOn();
    const bool guides = Document && Document->IsGuidelineSnapOn();
    PointF g1(-1, -1), g2(-1, -1);
    if (guides) {
        // A coordinate of -1 means no guideline on that axis. The top left corner's guideline is
        // preferred to the bottom right corner's.
        g1 = Document->SnapToGuidelines(left, top);
        g2 = Document->SnapToGuidelines(right, bottom);
    }
    // Horizontal.
    if (LockState & LOCK_X) {
        DragDelta.X = 0;
    } else if (x != lx) {
        if (snap) {
            const int r =
                ChooseRemainder((TruncToCoord(left) - lx + x) % kSnapStep, (TruncToCoord(cx) - lx + x) % kSnapStep,
                                (TruncToCoord(right) - lx + x) % kSnapStep);
            // Taking 10 as the step, a left edge at 23 and a pointer going from 100 to 109 would
            // reach 32. If that remainder of 2 is the smallest, the delta grows by 7 and the edge
            // lands on 30.
            DragDelta.X += float(x - lx - r);
            // The part not used stays between TrackPoint and the pointer, so slow movements add up
            // until they reach the next grid line.
            TrackPoint.x = x - r;
        } else {
            DragDelta.X += float(x - lx);
            TrackPoint.x = x;
        }
        if (guides) {
            if (g1.X != -1)
                DragDelta.X += g1.X - left;
            else if (g2.X != -1)
                DragDelta.X += g2.X - right;
        }
    }
    // Vertical.
    if (LockState & LOCK_Y) {
        DragDelta.Y = 0;
    } else if (y != ly) {
        if (snap) {
            const int r =
                ChooseRemainder((TruncToCoord(top) - ly + y) % kSnapStep, (TruncToCoord(cy) - ly + y) % kSnapStep,
                                (TruncToCoord(bottom) - ly + y) % kSnapStep);
            DragDelta.Y += float(y - ly - r);
            TrackPoint.y = y - r;
        } else {
            DragDelta.Y += float(y - ly);
            TrackPoint.y = y;
        }
        if (guides) {
            if (g1.Y != -1)
                DragDelta.Y += g1.Y - top;
            else if (g2.Y != -1)
                DragDelta.Y += g2.Y - bottom;
        }
    }
    // The drag moved.
    return TRUE;
}

// GlueFreeEnds only searches here and, on a hit, changes DragDelta so that the connection point
// meets the line's end. TrackPoint shifts by the whole units of that correction, so the next step
// counts from the snapped place.
void CExtendObj::SnapDrag(int, int)
{
    const PointF before = DragDelta;
    if (GlueFreeEnds(1, &DragDelta, FALSE)) {
        TrackPoint.x += TruncToCoord(DragDelta.X - before.X);
        TrackPoint.y += TruncToCoord(DragDelta.Y - before.Y);
    }
}

// A press that changed nothing goes straight to the reset. ResetTracking must come last, since it
// clears the HitCode, PendingAction and DragDelta that the steps before it read.
void CExtendObj::EndTrack(UINT, int, int)
{
    // A change was made: the move is dropped, the bounds and the ratio brought up to date.
    if (PendingAction != PENDING_NONE) {
        InvalidateOffset(0, 0);
        if (HitCode == HIT_BODY_MOVING)
            DropBodyMove();
        else if (IsConnectPointHit(HitCode))
            UpdateConnectors();
        GetBounds(nullptr, TRUE);
        UpdateShadowAnchor();
        UpdateBounds();
        // A collapsed or undefined ratio keeps the last good one.
        const float aspect = Height / Width;
        // A zero width gives infinity, or NaN if the height is zero too; a zero height gives 0.
        // None of these may become the ratio that later resizes use.
        if (std::isfinite(aspect) && aspect != 0.0f)
            Aspect = aspect;
        InvalidateOffset(0, 0);
    }
    // The tracking fields cleared, the undo step recorded.
    ResetTracking();
}

// Returns how many of the points are meaningful: three for a move (top left, centre, bottom
// right), one for a resize or a connection point drag (the tracked mouse), and none otherwise,
// with the outputs left untouched. Null outputs are skipped.
int CExtendObj::GetTrackPoints(PointF* p1, PointF* p2, PointF* p3)
{
    if (PendingAction == PENDING_MOVE) {
        if (p1)
            *p1 = PointF(Frame.X, Frame.Y);
        if (p3)
            *p3 = PointF(Frame.X + Frame.Width, Frame.Y + Frame.Height);
        if (p2)
            *p2 = PointF(Frame.X + Frame.Width / 2, Frame.Y + Frame.Height / 2);
        return 3;
    }
    if (PendingAction == PENDING_SCALE || PendingAction == PENDING_CONNECT_DOT) {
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
