// Routing of the smart connector: the provisional route while it is drawn, finishing or discarding
// it at the release, simplifying and rebuilding the route, moving one end with its end segment on
// its axis, following glued shapes, turning, group scaling and the re-gluing after a drag.

#include "lines/connect_line.h"
#include "shapes/label_follow.h"

#include <cmath>

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

// The drawn connector is kept when its last point lies this far from its start on an axis.
constexpr float kMinDrawnExtent = 20.0f;
// Tolerances of the rebuilds: after an edit or a move, and after a turn.
constexpr float kRouteTolerance = 8.0f;
constexpr float kTurnTolerance = 0.1f;

// One coordinate of a point: the one a rule writes (along) or the other one.
float& Coord(PointF& p, bool x)
{
    return x ? p.X : p.Y;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The route and the handles derived from it

void CConnectLine::ProvisionalRoute(float x0, float y0, float x1, float y1, BOOL glued)
{
    // The route starts afresh; ends too close together have none.
    TempPT.clear();
    if (std::fabs(x0 - x1) < 10 && std::fabs(y0 - y1) < 10)
        return;
    // The start, then the route's corners.
    TempPT.emplace_back(x0, y0);
    const float tol = glued ? 0.01f : 10.0f;
    // Nearly vertical: the end takes the start's x.
    if (std::fabs(x0 - x1) < tol) {
        TempPT.emplace_back(x0, y1);
        Path.Path.Reset();
        Path.Path.AddLine(x0, y0, x0, y1);
        return;
    }
    // Nearly horizontal: the end takes the start's y.
    if (std::fabs(y0 - y1) < tol) {
        TempPT.emplace_back(x1, y0);
        Path.Path.Reset();
        Path.Path.AddLine(x0, y0, x1, y0);
        return;
    }
    // An elbow with a 20-pixel lead towards the end's side.
    const float lead = y0 < y1 ? 20.0f : -20.0f;
    TempPT.emplace_back(x0, y0 + lead);
    TempPT.emplace_back(x1, y0 + lead);
    TempPT.emplace_back(x1, y1);
    Path.Path.Reset();
    Path.Path.AddLines(TempPT.data(), int(TempPT.size()));
}

void CConnectLine::SaveRoute(BOOL save)
{
    if (save)
        TempPT2 = TempPT;
    else
        TempPT = TempPT2;
}

void CConnectLine::RouteFromHandles()
{
    if (ConnectPoint.IsEmpty())
        return;
    TempPT.clear();
    int i = 0;
    for (POSITION pos = ConnectPoint.GetHeadPosition(); pos; ++i) {
        const CCtrlPt* h = ConnectPoint.GetNext(pos);
        if (i % 2 == 0)
            TempPT.push_back(h->GetPos());
    }
}

void CConnectLine::RebuildRoute(float tol)
{
    // The handles are renewed: those there are, when their number fits the route, are given
    // the values of new ones (a route that follows a shape keeps its length), the others made anew.
    SimplifyRoute(tol);
    const size_t n = TempPT.size();
    const int count = n >= 2 ? int(2 * n - 1) : 0;
    if (ConnectPoint.GetCount() != count)
        DeleteRouteHandles();
    // No route, nothing to place.
    if (TempPT.empty())
        return;
    // The ends at the route's ends.
    StartPt.SetPos(TempPT.front());
    EndPt.SetPos(TempPT.back());
    // Start, then each segment's handle and the corner after it, then the end.
    if (n >= 2) {
        POSITION at = ConnectPoint.GetHeadPosition();
        auto add = [this, &at](PointF p, DWORD type) {
            if (at)
                *ConnectPoint.GetNext(at) = CCtrlPt(p, type, CPT_SHOWN, 4);
            else
                ConnectPoint.AddTail(new CCtrlPt(p, type, CPT_SHOWN, 4));
        };
        add(TempPT[0], StartRec.Index >= 0 ? CPT_GLUED_START : CPT_FREE_START);
        for (size_t k = 0; k + 1 < n; ++k) {
            const PointF a = TempPT[k], b = TempPT[k + 1];
            if (a.X == b.X)
                add(PointF(a.X, (a.Y + b.Y) * 0.5f), CPT_SEG_VERTICAL | CPT_MARKER);
            else
                add(PointF((a.X + b.X) * 0.5f, a.Y), CPT_SEG_HORIZONTAL | CPT_MARKER);
            if (k + 2 < n)
                add(b, CPT_JOINT);
        }
        add(TempPT[n - 1], EndRec.Index >= 0 ? CPT_GLUED_END : CPT_FREE_END);
    }
    // Outline and saved route.
    BuildPath();
    SaveRoute(TRUE);
}

void CConnectLine::SimplifyRoute(float tol)
{
    if (TempPT.size() <= 2)
        return;
    // Zero-length segments go first: the jog rules would take such a segment for a jog on the
    // wrong axis and turn it into another point on the same spot, or into a slanted segment.
    // Their own moves can also bring two points together, so the route is cleared of them again.
    DropZeroLengthSegments();
    RemoveShortJogs(tol);
    DropZeroLengthSegments();
}

void CConnectLine::DropZeroLengthSegments()
{
    std::vector<PointF>& P = TempPT;
    size_t i = 1;
    while (P.size() > 2 && i < P.size()) {
        if (P[i].X != P[i - 1].X || P[i].Y != P[i - 1].Y) {
            ++i;
            continue;
        }
        // Two points on one spot: one of them goes, and no end moves.
        P.erase(P.begin() + long(i));
        // The corner left where they were goes too when the route runs straight through it.
        const size_t k = i - 1;
        if (k == 0 || k + 1 >= P.size() || P.size() <= 2)
            continue;
        const PointF a = P[k - 1], b = P[k], c = P[k + 1];
        const bool straightVertical = a.X == b.X && b.X == c.X && (a.Y - b.Y) * (b.Y - c.Y) > 0;
        const bool straightHorizontal = a.Y == b.Y && b.Y == c.Y && (a.X - b.X) * (b.X - c.X) > 0;
        if (straightVertical || straightHorizontal) {
            P.erase(P.begin() + long(k));
            i = k;
        }
    }
}

void CConnectLine::RemoveShortJogs(float tol)
{
    std::vector<PointF>& P = TempPT;
    if (P.size() <= 2)
        return;
    const bool startGlued = StartRec.Index >= 0, endGlued = EndRec.Index >= 0;
    auto erase = [&P](size_t from, size_t count) { P.erase(P.begin() + long(from), P.begin() + long(from + count)); };
    size_t i = 1;
    while (P.size() > 2 && i < P.size()) {
        const size_t N = P.size();
        const PointF prev = P[i - 1], cur = P[i];
        // Which jog the segment is, if any: a vertical one writes y (along = false), a
        // horizontal one x; the other coordinate is the across one.
        bool vertical = false;
        if (prev.X == cur.X && std::fabs(cur.Y - prev.Y) < tol) {
            if (cur.Y != prev.Y)
                vertical = true;
            else if (i > 1)
                vertical = P[i - 2].X != prev.X;
            else
                vertical = P[2].X != cur.X;
        }
        const bool horizontal = !vertical && prev.Y == cur.Y && std::fabs(cur.X - prev.X) < tol;
        if (!vertical && !horizontal) {
            ++i;
            continue;
        }
        const bool along = horizontal; // the coordinate the rules write: x for a horizontal jog
        const bool across = !along;
        if (i == 1) {
            if (N == 3) {
                if (endGlued && startGlued)
                    return;
                if (endGlued)
                    Coord(P[0], along) = Coord(P[1], along);
                else
                    Coord(P[2], along) = Coord(P[0], along);
                erase(1, 1);
                return;
            }
            Coord(P[2], along) = Coord(P[0], along);
            erase(1, 1);
            i = 1;
            continue;
        }
        if (i == 2) {
            if (N == 3) {
                ++i;
                continue;
            }
            if (N == 4) {
                if (endGlued && startGlued) {
                    Coord(P[2], across) = Coord(P[0], across);
                    erase(1, 1);
                } else if (endGlued) {
                    P[0] = P[2];
                    erase(1, 2);
                } else {
                    Coord(P[3], along) = Coord(P[1], along);
                    erase(1, 2);
                }
                return;
            }
            Coord(P[3], along) = Coord(P[1], along);
            erase(1, 2);
            i = 1;
            continue;
        }
        // i >= 3: the earlier corner takes the later segment's coordinate.
        Coord(P[i - 2], along) = Coord(P[i], along);
        if (i == N - 1) {
            erase(i - 1, 1);
            return;
        }
        erase(i - 1, 2);
        if (i == N - 2)
            return;
        // The next segment runs from P(i - 2) to the old P(i + 1), now at i - 1.
        i -= 1;
    }
}

// ---------------------------------------------------------------------------------------------
// Moving one end: its segment keeps its axis

void CConnectLine::SetStartPoint(PointF p)
{
    if (ConnectPoint.GetCount() < 2 || TempPT.empty())
        return;
    const CCtrlPt* h = RouteHandle(1);
    const PointF g = h->GetPos();
    const bool vertical = h->IsSegKind(CPT_SEG_VERTICAL) != FALSE;
    if (TempPT.size() == 2) {
        // The straight segment becomes a Z through its old middle.
        const PointF x = vertical ? PointF(p.X, g.Y) : PointF(g.X, p.Y);
        TempPT = {p, x, g, TempPT[1]};
        return;
    }
    TempPT[0] = p;
    if (TempPT.size() > 1) {
        if (vertical)
            TempPT[1].X = p.X;
        else
            TempPT[1].Y = p.Y;
    }
}

void CConnectLine::SetEndPoint(PointF p)
{
    const int count = ConnectPoint.GetCount();
    if (count < 2 || TempPT.empty())
        return;
    const CCtrlPt* h = RouteHandle(count - 2);
    const PointF g = h->GetPos();
    const bool vertical = h->IsSegKind(CPT_SEG_VERTICAL) != FALSE;
    const size_t n = TempPT.size();
    if (n == 2) {
        const PointF x = vertical ? PointF(p.X, g.Y) : PointF(g.X, p.Y);
        TempPT = {TempPT[0], g, x, p};
        return;
    }
    TempPT[n - 1] = p;
    if (n > 1) {
        if (vertical)
            TempPT[n - 2].X = p.X;
        else
            TempPT[n - 2].Y = p.Y;
    }
}

void CConnectLine::MoveConnectedEnd(int end, PointF p)
{
    if (end != END_START && end != END_END)
        return;
    InvalidateOffset(0, 0);
    if (end == END_START)
        SetStartPoint(p);
    else
        SetEndPoint(p);
    RebuildRoute(kRouteTolerance);
    RefreshArea();
    InvalidateOffset(0, 0);
}

// ---------------------------------------------------------------------------------------------
// Turning and group scaling

void CConnectLine::RotateGeometry(float angle, PointF c)
{
    // The ends turn; the route is re-made around them in page axes.
    CConVectorObj::RotateGeometry(angle, c);
    InvalidateOffset(0, 0);
    SetStartPoint(StartPt.GetPos());
    SetEndPoint(EndPt.GetPos());
    RebuildRoute(kTurnTolerance);
    RefreshArea();
    InvalidateOffset(0, 0);
}

void CConnectLine::ScaleAt(float angle, float gw, float gh, float, float, float ox, float oy)
{
    InvalidateOffset(0, 0);
    StartPt.PlaceFromScales(gw, gh, ox, oy);
    EndPt.PlaceFromScales(gw, gh, ox, oy);
    Gdiplus::Matrix m;
    m.Translate(ox, oy);
    m.Rotate(angle);
    m.Translate(-ox, -oy);
    PointF ends[2] = {StartPt.GetPos(), EndPt.GetPos()};
    m.TransformPoints(ends, 2);
    SetStartPoint(ends[0]);
    SetEndPoint(ends[1]);
    RebuildRoute(kRouteTolerance);
    RefreshArea();
    InvalidateOffset(0, 0);
}

void CConnectLine::ScaleEnds(float angle, float w, float h, float dw, float dh, float cx, float cy)
{
    ScaleAt(angle, w, h, dw, dh, cx, cy);
}

void CConnectLine::UpdateRouteScales(float w, float h, PointF c)
{
    for (POSITION pos = ConnectPoint.GetHeadPosition(); pos;)
        ConnectPoint.GetNext(pos)->UpdateScales(w, h, c.X, c.Y);
}

void CConnectLine::GetFrameRatios(FrameRatios* out) const
{
    CConVectorObj::GetFrameRatios(out);
    for (POSITION pos = ConnectPoint.GetHeadPosition(); pos;) {
        const CCtrlPt* pt = ConnectPoint.GetNext(pos);
        out->scales.emplace_back(pt->XScale, pt->YScale);
    }
}

void CConnectLine::PutFrameRatios(const FrameRatios& ratios)
{
    CConVectorObj::PutFrameRatios(ratios);
    // Only onto the same handles: a route rebuilt with other handles keeps the scales it took.
    if (ratios.scales.size() != 2 + size_t(ConnectPoint.GetCount()))
        return;
    size_t i = 2;
    for (POSITION pos = ConnectPoint.GetHeadPosition(); pos; ++i) {
        CCtrlPt* pt = ConnectPoint.GetNext(pos);
        pt->XScale = ratios.scales[i].X;
        pt->YScale = ratios.scales[i].Y;
    }
}

void CConnectLine::ScaleWithLabels(float, float gw, float gh, float, float, float ox, float oy)
{
    // The labels go where the rescale carries the frame.
    const LabelsFollowFrame follow(*this);
    // The route scales as a whole, corner by corner, without simplifying.
    MarkLabels(2);
    if (!ConnectPoint.IsEmpty()) {
        for (POSITION pos = ConnectPoint.GetHeadPosition(); pos;)
            ConnectPoint.GetNext(pos)->PlaceFromScales(gw, gh, ox, oy);
        RouteFromHandles();
        SaveRoute(TRUE);
        EndPt.SetPos(ConnectPoint.GetTail()->GetPos());
        StartPt.SetPos(ConnectPoint.GetHead()->GetPos());
        BuildPath();
    }
    RescaleShadowOffsets();
    MarkLabels(0);
}

// ---------------------------------------------------------------------------------------------
// Drawing a new connector

void CConnectLine::TrackMouse(UINT flags, int x, int y)
{
    if (!bDrawing) {
        CConVectorObj::TrackMouse(flags, x, y);
        return;
    }
    // Only a move of the pointer drags.
    if (!SetTrackPoint(x, y))
        return;
    InvalidateOffset(0, 0);
    ClearHighlights();
    // The end follows the mouse and is pulled onto a connection point near it.
    PointF pt(float(TrackPoint.x), float(TrackPoint.y));
    EndPt.SetPos(pt);
    CBaseObj* target = FindConnectionTarget(END_END, &pt, FALSE);
    // The provisional route from the start to the pointer.
    const PointF s = StartPt.GetPos();
    ProvisionalRoute(s.X, s.Y, pt.X, pt.Y, target != nullptr);
    GetBounds(nullptr, TRUE);
    UpdateBounds();
    InvalidateOffset(0, 0);
}

bool CConnectLine::GlueEndAt(int end, PointF* q)
{
    CBaseObj* target = FindConnectionTarget(end, q, TRUE);
    if (target)
        target->AddConnection(GetEndRecord(end)->Index, end, this);
    return target != nullptr;
}

bool CConnectLine::FinishDrawing()
{
    // An empty route, or one that ends near its start, leaves no connector and no step.
    PointF s = StartPt.GetPos();
    const bool empty = TempPT.empty();
    const PointF t = empty ? s : TempPT.back();
    if (empty || (std::fabs(s.X - t.X) < kMinDrawnExtent && std::fabs(s.Y - t.Y) < kMinDrawnExtent)) {
        InvalidateOffset(0, 0);
        if (Document)
            Document->RemoveObject(this);
        delete this;
        return true;
    }
    // Selected alone; the ends glue where they lie.
    if (IKanvoView* view = GetView())
        view->Select(this, FALSE);
    PointF e = t;
    GlueEndAt(END_START, &s);
    GlueEndAt(END_END, &e);
    // Added to the drawing.
    PendingAction = PENDING_ADD;
    bDrawing = FALSE;
    RebuildRoute(kRouteTolerance);
    SaveRoute(TRUE);
    StartPt.SetPos(TempPT.front());
    EndPt.SetPos(TempPT.back());
    GetBounds(nullptr, TRUE);
    UpdateBounds();
    UpdateShadowAnchor();
    InvalidateOffset(0, 0);
    return false;
}

void CConnectLine::EndTrack(UINT, int, int)
{
    // A finished drag keeps the ends where it left them.
    ForgetDragEnds();
    if (bDrawing) {
        if (FinishDrawing())
            return;
    } else if (PendingAction != PENDING_NONE) {
        // Finishing an edit: a body drop moves the route unchanged, an edit re-simplifies it.
        InvalidateOffset(0, 0);
        if (HitCode == HIT_BODY_MOVING) {
            InvalidateOffset(0, 0);
            MoveBy(DragDelta);
            UpdateBounds();
            TrackRect = RectF(0, 0, 0, 0);
        }
        EndSetOnDrop = false;
        GlueEndsAfterTrack();
        if (HitCode != HIT_BODY_MOVING)
            RebuildRoute(kRouteTolerance);
        else if (EndSetOnDrop)
            RenewFromRoute(); // an end put onto its point: handles, path and saved route follow
        UpdateAspect();
        GetBounds(nullptr, TRUE);
        UpdateShadowAnchor();
        UpdateBounds();
        InvalidateOffset(0, 0);
    }
    // Tracking ends; the step is recorded.
    TrackPoint = CPoint(0, 0);
    DragDelta = PointF(0, 0);
    Tracking = 0;
    HitCode = HIT_NONE;
    if (PendingAction != PENDING_NONE)
        FlushPendingAction();
    PendingAction = PENDING_NONE;
}

void CConnectLine::GlueEndsAfterTrack()
{
    const int count = ConnectPoint.GetCount();
    const int first[] = {HIT_ADJUST_HANDLE + 1, HIT_ADJUST_HANDLE + 2};
    const int last[] = {HIT_ADJUST_HANDLE + count - 2, HIT_ADJUST_HANDLE + count - 3};
    auto glueStart = [this]() {
        if (TempPT.empty())
            return;
        PointF q = TempPT.front();
        GlueEndAt(END_START, &q);
    };
    auto glueEnd = [this]() {
        if (TempPT.empty())
            return;
        PointF q = TempPT.back();
        GlueEndAt(END_END, &q);
    };
    switch (HitCode) {
    case HIT_START_END:
        glueStart();
        return;
    case HIT_END_END:
        glueEnd();
        return;
    case HIT_BODY_MOVING:
        // Each end that now lies on a connection point glues and is put exactly onto it.
        if (TempPT.empty())
            return;
        Disconnect(END_START);
        if (PointF q = TempPT.front(); GlueEndAt(END_START, &q)) {
            SetStartPoint(q);
            EndSetOnDrop = true;
        }
        Disconnect(END_END);
        if (PointF q = TempPT.back(); GlueEndAt(END_END, &q)) {
            SetEndPoint(q);
            EndSetOnDrop = true;
        }
        return;
    default:
        break;
    }
    // The first segment or corner re-glues the start, the last the end; a code that is both
    // (the only segment of two points, the only corner of three) re-glues both.
    const bool isFirst = HitCode == first[0] || HitCode == first[1];
    const bool isLast = count >= 3 && (HitCode == last[0] || HitCode == last[1]);
    if (isFirst) {
        Disconnect(END_START);
        glueStart();
    }
    if (isLast) {
        Disconnect(END_END);
        glueEnd();
    }
}
