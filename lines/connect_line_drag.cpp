// Dragging the smart connector: its ends off and onto connection points, its body, and its inner
// route handles, each mouse step of an inner-handle drag starting again from the saved route.

#include "lines/connect_line.h"

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

bool IsStartHandle(const CCtrlPt* h)
{
    return h && (h->IsKind(CPT_FREE_START) || h->IsKind(CPT_GLUED_START));
}

bool IsEndHandle(const CCtrlPt* h)
{
    return h && (h->IsKind(CPT_FREE_END) || h->IsKind(CPT_GLUED_END));
}

bool IsVertical(const CCtrlPt* h)
{
    return h && h->IsSegKind(CPT_SEG_VERTICAL);
}

// The coordinate a segment moves in (x for a vertical one) and the other one.
float& Side(PointF& p, bool vertical)
{
    return vertical ? p.X : p.Y;
}
float& Other(PointF& p, bool vertical)
{
    return vertical ? p.Y : p.X;
}
PointF Make(float side, float other, bool vertical)
{
    return vertical ? PointF(side, other) : PointF(other, side);
}

} // namespace

void CConnectLine::TrackHandle(int hit, int x, int y)
{
    if (hit == HIT_START_END || hit == HIT_END_END) {
        const bool start = hit == HIT_START_END;
        const int end = start ? END_START : END_END;
        if (!SetTrackPoint(x, y) || (LockState & (start ? LOCK_BEGIN : LOCK_END)))
            return;
        PendingAction = start ? PENDING_BEGIN_POINT : PENDING_END_POINT;
        if (IsEndGlued(end))
            UnglueForDrag(end);
        ClearHighlights();
        InvalidateOffset(0, 0);
        PointF pt(float(TrackPoint.x), float(TrackPoint.y));
        FindConnectionTarget(end, &pt, FALSE);
        if (start)
            SetStartPoint(pt);
        else
            SetEndPoint(pt);
        RefreshArea();
        InvalidateOffset(0, 0);
        return;
    }
    if (hit == HIT_BODY || hit == HIT_BODY_MOVING) {
        TrackBodyDrag(hit, x, y, [this] {
            const float grow = LineInfo.Width + 4.0f;
            RectF r(Frame.X - grow, Frame.Y - grow, Frame.Width + 2 * grow, Frame.Height + 2 * grow);
            for (POSITION pos = Labels.GetHeadPosition(); pos;)
                if (CBaseObj* label = Labels.GetNext(pos))
                    if (LabelHasText(label)) {
                        const CRect lr = label->GetStrokeBounds(nullptr);
                        RectF::Union(r, r, RectF(float(lr.left), float(lr.top), float(lr.Width()), float(lr.Height())));
                    }
            return r;
        });
        return;
    }
    if (hit >= HIT_ADJUST_HANDLE)
        MoveAdjustHandle(hit, x, y);
}

void CConnectLine::ResetTrack()
{
    // The drags change only the route and the ends: the handles and the saved route are still
    // those of the route the drag started from.
    if (!bDrawing && !TempPT2.empty()) {
        InvalidateOffset(0, 0);
        SaveRoute(FALSE);
        StartPt.SetPos(TempPT.front());
        EndPt.SetPos(TempPT.back());
        BuildPath();
    }
    // The base glues again an end the drag took off its point.
    CConVectorObj::ResetTrack();
}

void CConnectLine::MoveAdjustHandle(int hit, int x, int y)
{
    if (hit < HIT_ADJUST_HANDLE || !SetTrackPoint(x, y))
        return;
    InvalidateOffset(0, 0);
    PendingAction = PENDING_CONTROL_POINT;
    ClearHighlights();
    DragSegment(hit - HIT_ADJUST_HANDLE, PointF(float(TrackPoint.x), float(TrackPoint.y)));
    UpdateBounds();
    InvalidateOffset(0, 0);
}

void CConnectLine::DragSegment(int k, PointF pt)
{
    // Every step starts from the saved route.
    SaveRoute(FALSE);
    const CCtrlPt* h = RouteHandle(k);
    if (!h)
        return;
    std::vector<PointF>& P = TempPT;
    const bool startFree = StartRec.Index < 0, endFree = EndRec.Index < 0;
    auto snap = [this](int end, PointF* q) { return FindConnectionTarget(end, q, FALSE) != nullptr; };
    PointF p = pt;
    if (h->IsKind(CPT_JOINT)) {
        // A corner, P(k/2), between segments b (before) and c (after).
        const CCtrlPt *a = RouteHandle(k - 2), *b = RouteHandle(k - 1), *c = RouteHandle(k + 1),
                      *d = RouteHandle(k + 2);
        size_t ci = size_t(k / 2);
        if (!a || !b || !c || !d || ci + 1 >= P.size())
            return;
        const bool bv = IsVertical(b), cv = IsVertical(c);
        // The segment before.
        if (IsStartHandle(a) && startFree) {
            const PointF ap = a->GetPos();
            PointF q = bv ? PointF(pt.X, ap.Y) : PointF(ap.X, pt.Y);
            if (snap(END_START, &q))
                Side(p, bv) = Side(q, bv);
            P[0] = q;
        } else if (IsStartHandle(a)) {
            const PointF g = b->GetPos();
            P.insert(P.begin() + 1, {g, bv ? PointF(pt.X, g.Y) : PointF(g.X, pt.Y)});
            ci += 2;
        } else {
            Side(P[ci - 1], bv) = Side(pt, bv);
        }
        // The segment after.
        const size_t n = P.size();
        if (!IsEndHandle(d)) {
            Side(P[ci + 1], cv) = Side(p, cv);
        } else if (!endFree) {
            const PointF g = c->GetPos();
            P.insert(P.begin() + long(n - 1), {cv ? PointF(p.X, g.Y) : PointF(g.X, p.Y), g});
        } else {
            const PointF dp = d->GetPos();
            PointF r = cv ? PointF(p.X, dp.Y) : PointF(dp.X, p.Y);
            if (snap(END_END, &r))
                Side(p, cv) = Side(r, cv);
            P[n - 1] = r;
        }
        // The dragged handle takes the point.
        P[ci] = p;
    } else if (h->IsKind(CPT_MARKER)) {
        // A segment P(j)-P(j+1) moved sideways: x for a vertical one, y for a horizontal one.
        const bool v = IsVertical(h);
        size_t j = size_t((k - 1) / 2);
        if (j + 1 >= P.size())
            return;
        const CCtrlPt *e = RouteHandle(k - 1), *f = RouteHandle(k + 1);
        PointF hp = h->GetPos();
        p = Make(Side(pt, v), Other(hp, v), v);
        bool snapped = false;
        // A free start slides along with the segment and may catch a point.
        if (IsStartHandle(e) && startFree) {
            PointF ep = e->GetPos();
            PointF q = Make(Side(pt, v), Other(ep, v), v);
            if (snap(END_START, &q)) {
                snapped = true;
                Side(p, v) = Side(q, v);
            }
            P[0] = q;
        }
        // So does a free end; two points caught at different places get a jog between them.
        if (IsEndHandle(f) && endFree) {
            PointF fp = f->GetPos();
            PointF r = Make(Side(p, v), Other(fp, v), v);
            if (snap(END_END, &r)) {
                if (snapped && Side(r, v) != Side(p, v)) {
                    P.insert(P.end() - 1, {p, Make(Side(r, v), Other(p, v), v)});
                } else if (!snapped) {
                    Side(p, v) = Side(r, v);
                    if (IsStartHandle(e) && startFree)
                        Side(P[0], v) = Side(r, v);
                }
            }
            P.back() = r;
        }
        // A glued start keeps its place: a jog half way leads to the moved segment.
        if (IsStartHandle(e) && !startFree) {
            PointF g = P[0];
            const float m = (Other(g, v) + Other(p, v)) * 0.5f;
            P.insert(P.begin() + 1, {Make(Side(g, v), m, v), Make(Side(p, v), m, v)});
            j += 2;
        }
        // A segment that starts at neither end moves sideways with the pointer.
        if (!IsStartHandle(e) && !IsEndHandle(e))
            Side(P[j], v) = Side(p, v);
        // A segment ending at a glued end gets a jog that keeps that end in place.
        if (IsEndHandle(f) && !endFree) {
            PointF g = P.back();
            const float m = (Other(g, v) + Other(p, v)) * 0.5f;
            P.insert(P.end() - 1, {Make(Side(p, v), m, v), Make(Side(g, v), m, v)});
        } else if (!IsEndHandle(f) && j + 1 < P.size()) {
            Side(P[j + 1], v) = Side(p, v);
        }
    } else {
        return;
    }
    // The ends at the route's ends.
    StartPt.SetPos(P.front());
    EndPt.SetPos(P.back());
}
