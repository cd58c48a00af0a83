// The smart connector's data: construction, the route handles, archive record, bounds, handle hit
// tests and cursors, drawing and copying. Routing is in connect_line_route.cpp, handle dragging in
// connect_line_drag.cpp, the XML element in connect_line_xml.cpp.

#include "lines/connect_line.h"

#include "platform/base/float_int.h"
#include "shapes/pen_factory.h"
#include "shapes/shape_graphics.h"
#include "shapes/shape_registry.h"

#include <algorithm>
#include <cmath>
#include <memory>

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

// Half side of the square in which a route handle is hit.
constexpr int kHandleTolerance = 6;

// A pen of width 1 in colour, dashed 4 on, 4 off.
void StrokeDashed(Gdiplus::Graphics& g, Gdiplus::GraphicsPath* path, DWORD argb)
{
    Gdiplus::Pen pen(Gdiplus::Color(argb), 1.0f);
    const float dashes[] = {4, 4};
    // GDI+ measures dashes in pen widths, so at width 1 each dash and each gap is 4 units long.
    pen.SetDashPattern(dashes, 2);
    g.DrawPath(&pen, path);
}

// The caller owns the pen. When the factory gives none, a plain pen of the same colour and width
// takes its place, so the result can be dereferenced without a check.
std::unique_ptr<Gdiplus::Pen> LinePen(const LINEINFO& info)
{
    if (Gdiplus::Pen* pen = CreatePenFromLineInfo(&info))
        return std::unique_ptr<Gdiplus::Pen>(pen);
    return std::make_unique<Gdiplus::Pen>(Gdiplus::Color(info.Color), info.Width);
}

// The archive's count form with raw points of two floats each; a count beyond the bytes left
// fails before anything is allocated.
void SerializePoints(CArchive& ar, std::vector<PointF>& points)
{
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD(points.size()));
        for (const PointF& p : points)
            ar << p.X << p.Y;
        return;
    }
    const DWORD n = ar.ReadCount();
    // Each point takes 8 bytes, two floats of 4.
    ar.CheckCount(n, 8);
    // Read into a local vector and swapped in at the end, so a read that throws half way leaves
    // the caller's points as they were.
    std::vector<PointF> read(n);
    for (PointF& p : read)
        ar >> p.X >> p.Y;
    points.swap(read);
}

} // namespace

IMPLEMENT_SERIAL(CConnectLine, CConVectorObj, 0)
// Drawn between its ends and turned about nothing of its own; it has no frame handles (its frame
// fields do not follow the route), so a frame-handle drag leaves its size as it is.
REGISTER_SHAPE_CLASS(
    CConnectLine,
    ShapeClassTraits(TYPE_CONNECT_LINE).XmlType("ConnectLine").NoFill().DrawnBetweenEnds().NoPivot().FixedSize());

CConnectLine::CConnectLine()
{
    InitConnectLine();
}

CConnectLine::CConnectLine(CPoint p1, CPoint p2) : CConVectorObj(p1, p2)
{
    InitConnectLine();
    // Must follow InitConnectLine, which clears the flag. While it is set, Draw shows only a
    // dashed path and the track points are reduced to the moving end.
    bDrawing = TRUE;
    TrackPoint = p1;
    StartPt.SetPos(float(p1.x), float(p1.y));
}

void CConnectLine::InitConnectLine()
{
    TypeCode = TYPE_CONNECT_LINE;
    ClassName = "CConnectLine";
    bSpecial = FALSE;
    bDrawing = FALSE;
}

CConnectLine::~CConnectLine()
{
    DeleteRouteHandles();
}

// The list holds bare pointers, so RemoveAll alone would leak the handles. Emptying it afterwards
// leaves no dangling pointers, and the list can be filled again.
void CConnectLine::DeleteRouteHandles()
{
    for (POSITION pos = ConnectPoint.GetHeadPosition(); pos;)
        delete ConnectPoint.GetNext(pos);
    ConnectPoint.RemoveAll();
}

// Null for an index outside the list. DragSegment relies on this when it asks for neighbours up to
// two places away from a handle near either end.
CCtrlPt* CConnectLine::RouteHandle(int index) const
{
    if (index < 0 || index >= ConnectPoint.GetCount())
        return nullptr;
    POSITION pos = ConnectPoint.FindIndex(index);
    return pos ? ConnectPoint.GetAt(pos) : nullptr;
}

// Checks counts, kinds and the saved route, but not where the handles lie. A route of 3 points
// needs 5 handles: start, marker, joint, marker, end. The saved route must equal the route
// exactly, with no tolerance.
bool CConnectLine::RouteHandlesFitRoute() const
{
    const size_t n = TempPT.size();
    if (TempPT2.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (TempPT2[i].X != TempPT[i].X || TempPT2[i].Y != TempPT[i].Y)
            return false;
    // With fewer than two points there is no segment, so no handle may exist. Leaving here also
    // keeps 2 * n - 1 from wrapping round for n = 0.
    if (n < 2)
        return ConnectPoint.IsEmpty();
    if (size_t(ConnectPoint.GetCount()) != 2 * n - 1)
        return false;
    int i = 0;
    for (POSITION pos = ConnectPoint.GetHeadPosition(); pos; ++i) {
        const CCtrlPt* h = ConnectPoint.GetNext(pos);
        // Index of the end handle: 4 for a route of 3 points.
        const int last = int(2 * n - 2);
        if (i == 0) {
            if (!h->IsKind(CPT_FREE_START) && !h->IsKind(CPT_GLUED_START))
                return false;
        } else if (i == last) {
            if (!h->IsKind(CPT_FREE_END) && !h->IsKind(CPT_GLUED_END))
                return false;
        } else if (i % 2 == 0) {
            if (!h->IsKind(CPT_JOINT))
                return false;
        } else if (!h->IsKind(CPT_MARKER) || (!h->IsSegKind(CPT_SEG_HORIZONTAL) && !h->IsSegKind(CPT_SEG_VERTICAL))) {
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Archive record: the connector base's, bSpecial, the route handles, the route, the saved route.

void CConnectLine::Serialize(CArchive& ar)
{
    // Loading must read in exactly the order that storing writes, with the base's part first.
    CConVectorObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int(bSpecial == TRUE ? 1 : 0);
        ConnectPoint.Serialize(ar);
        SerializePoints(ar, TempPT);
        SerializePoints(ar, TempPT2);
    } else {
        int special = 0;
        ar >> special;
        // Only a stored 1 gives TRUE; any other number reads as FALSE.
        bSpecial = special == 1 ? TRUE : FALSE;
        // Loading a CObList appends to what it already holds, so the old handles have to go first.
        DeleteRouteHandles();
        ConnectPoint.Serialize(ar);
        SerializePoints(ar, TempPT);
        SerializePoints(ar, TempPT2);
        // Routing reads the handles by the route's layout: a record whose handles or saved route
        // do not fit its route gets them renewed from the route, without simplifying.
        if (!RouteHandlesFitRoute())
            RenewFromRoute();
    }
    // Applies to storing as well as loading: the flag is not written, and a connector that has
    // been through an archive counts as finished.
    bDrawing = FALSE;
}

void CConnectLine::HashOwnedState(vistrel::StateHasher& hasher) const
{
    HashPoints(hasher, ConnectPoint);
    HashVector(hasher, TempPT);
    HashVector(hasher, TempPT2);
    CConVectorObj::HashOwnedState(hasher);
}

// ---------------------------------------------------------------------------------------------
// Copying

CBaseObj* CConnectLine::Clone(IKanvoDoc* document)
{
    auto* copy = new CConnectLine;
    CopyTo(copy, this, document);
    return copy;
}

// Does nothing unless both objects are smart connectors. Copying onto itself is refused because
// deleting the destination's handles would empty the source before they are copied.
void CConnectLine::CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document)
{
    auto* d = dynamic_cast<CConnectLine*>(dest);
    auto* s = dynamic_cast<CConnectLine*>(src);
    if (!d || !s || d == s)
        return;
    CConVectorObj::CopyTo(dest, src, document);
    d->DeleteRouteHandles();
    // Each handle is duplicated, since both connectors delete their own in the destructor.
    for (POSITION pos = s->ConnectPoint.GetHeadPosition(); pos;)
        d->ConnectPoint.AddTail(new CCtrlPt(*s->ConnectPoint.GetNext(pos)));
    d->bSpecial = s->bSpecial;
    d->TempPT = s->TempPT;
    d->TempPT2 = s->TempPT2;
    d->bDrawing = FALSE;
}

// ---------------------------------------------------------------------------------------------
// Path, bounds and repaint area

void CConnectLine::BuildPath()
{
    // Without handles the path stays as it is. It is built from the handles and not from TempPT,
    // so while DragSegment changes the route the path still shows the line from before the drag.
    // The segment handles lie on their segments and do not alter its shape.
    if (ConnectPoint.IsEmpty())
        return;
    // Through every route handle; the buffer is kept for the next route.
    static thread_local std::vector<PointF> points;
    points.clear();
    for (POSITION pos = ConnectPoint.GetHeadPosition(); pos;)
        points.push_back(ConnectPoint.GetNext(pos)->GetPos());
    Path.Path.Reset();
    Path.Path.AddLines(points.data(), int(points.size()));
}

RectF CConnectLine::GetBounds(RectF* out, BOOL store)
{
    // The bounds of the flattened path (its outline has the same bounds: the path is straight).
    Gdiplus::GraphicsPath outline;
    // Flattening replaces the path's data, so it is done on a copy.
    outline.AddPath(&Path.Path, FALSE);
    outline.Flatten(nullptr, 0.25f);
    RectF r;
    outline.GetBounds(&r);
    // A flat route measures its ends.
    if (!(r.Width > 1.1920929e-7f && r.Height > 1.1920929e-7f) && !TempPT.empty()) {
        // A level route from (10, 50) to (110, 50) has bounds of height 0; this makes the frame
        // (10, 50) with width 102 and height 2. If there is no route, only the minimum size below
        // applies.
        const PointF a = TempPT.front(), b = TempPT.back();
        r = RectF(std::min(a.X, b.X), std::min(a.Y, b.Y), std::fabs(b.X - a.X) + 2.0f, std::fabs(b.Y - a.Y) + 2.0f);
    }
    // A frame at least 1 wide.
    if (r.Width < 1.0f)
        r.Width += 1.0f;
    // One is added, not filled up to: 0.5 becomes 1.5.
    if (r.Height < 1.0f)
        r.Height += 1.0f;
    // Stored when asked.
    if (store)
        Frame = r;
    if (out)
        *out = r;
    return r;
}

// Also stores the frame as a side effect. Right and bottom are truncated after adding: X 10.6 with
// width 20.6 gives a right edge of 31, not 30.
CRect CConnectLine::GetStrokeBounds(CRect* out)
{
    GetBounds(nullptr, TRUE);
    const CRect r(TruncToInt(Frame.X), TruncToInt(Frame.Y), TruncToInt(Frame.X + Frame.Width),
                  TruncToInt(Frame.Y + Frame.Height));
    if (out)
        *out = r;
    return r;
}

// Starts from the stored frame without measuring it again, so a caller whose path has changed must
// call GetBounds with store set first, as RefreshArea does.
void CConnectLine::UpdateBounds()
{
    // The frame.
    int box[4] = {TruncToInt(Frame.X), TruncToInt(Frame.Y), TruncToInt(Frame.Width), TruncToInt(Frame.Height)};
    // The route grown by the line width.
    if (!TempPT.empty()) {
        // The route is measured apart from the frame because MoveAdjustHandle comes here with the
        // frame still that of the old line. The union then covers both that line and the dashed
        // preview.
        float l = TempPT[0].X, t = TempPT[0].Y, r = l, b = t;
        for (const PointF& p : TempPT) {
            l = std::min(l, p.X);
            t = std::min(t, p.Y);
            r = std::max(r, p.X);
            b = std::max(b, p.Y);
        }
        // The width is added on every side: a route from x 10 to 110 with a line width of 3 gives
        // left 7 and width 106.
        const int w = TruncToInt(LineInfo.Width);
        const int route[4] = {TruncToInt(l) - w, TruncToInt(t) - w, TruncToInt(r - l) + 2 * w,
                              TruncToInt(b - t) + 2 * w};
        UnionBounds(box, box, route);
    }
    // The shadow.
    if (ShadowInfo.ShadowMode != 0) {
        CRect shadow;
        GetShadowBounds(&shadow);
        const int s[4] = {shadow.left, shadow.top, shadow.right - shadow.left, shadow.bottom - shadow.top};
        UnionBounds(box, box, s);
    }
    // Labels that show text.
    for (POSITION pos = Labels.GetHeadPosition(); pos;)
        if (CBaseObj* label = Labels.GetNext(pos))
            if (LabelHasText(label)) {
                // Brings the label's repaint rectangle up to date before it is read.
                label->UpdateBounds();
                const CRect& lr = label->RepaintRect;
                const int l[4] = {lr.left, lr.top, lr.right - lr.left, lr.bottom - lr.top};
                UnionBounds(box, box, l);
            }
    // A margin for the handles.
    RepaintRect = CRect(box[0], box[1], box[0] + box[2], box[1] + box[3]);
    RepaintRect.InflateRect(6, 6);
}

// The order matters: the frame is stored first because UpdateBounds begins with it, and the shadow
// anchor is renewed before the shadow's bounds are taken there.
void CConnectLine::RefreshArea()
{
    GetBounds(nullptr, TRUE);
    UpdateShadowAnchor();
    UpdateBounds();
}

// ---------------------------------------------------------------------------------------------
// Hit tests and cursors

BOOL CConnectLine::HitTest(int x, int y)
{
    for (POSITION pos = Labels.GetHeadPosition(); pos;)
        if (CBaseObj* label = Labels.GetNext(pos))
            if (BOOL hit = label->HitTest(x, y))
                return hit;
    return IsNearOutline(Path.Path, LineInfo, x, y) ? TRUE : FALSE;
}

int CConnectLine::HitTestHandle(int x, int y)
{
    // The last route handle hit wins.
    int code = HIT_NONE;
    // With 5 handles, index 0 gives the start code, 4 the end code, and 1 to 3 give
    // HIT_ADJUST_HANDLE plus the index. MoveAdjustHandle subtracts the same base to get the index
    // back.
    const int last = ConnectPoint.GetCount() - 1;
    int i = 0;
    for (POSITION pos = ConnectPoint.GetHeadPosition(); pos; ++i)
        if (ConnectPoint.GetNext(pos)->HitTest(x, y, kHandleTolerance))
            code = i == 0 ? HIT_START_END : i == last ? HIT_END_END : HIT_ADJUST_HANDLE + i;
    // The body.
    if (HitTest(x, y))
        return code == HIT_NONE ? HIT_BODY : code;
    // Off the body a handle may still have been hit, as its square reaches beyond the line.
    return code;
}

ViewCursor CConnectLine::GetHandleCursor(int hit, UINT flags)
{
    if (hit < 0)
        return ViewCursor::None;
    if (hit == HIT_BODY || hit == HIT_BODY_MOVING)
        return (flags & 0x8) ? ViewCursor::AddOrCopy : ViewCursor::Move;
    // HIT_ADJUST_HANDLE itself is left out, since index 0 is the start and has a code of its own.
    if (hit > HIT_ADJUST_HANDLE && hit <= HIT_ADJUST_HANDLE_LAST && !ConnectPoint.IsEmpty()) {
        const CCtrlPt* h = RouteHandle(hit - HIT_ADJUST_HANDLE);
        // A segment handle moves only sideways: a vertical segment left and right, a horizontal
        // one up and down. Corners move freely and get the point cursor.
        if (h && h->IsKind(CPT_MARKER))
            return h->IsSegKind(CPT_SEG_VERTICAL) ? ViewCursor::SizeWe : ViewCursor::SizeNs;
        return ViewCursor::DragPoint;
    }
    if (hit == HIT_START_END || hit == HIT_END_END)
        return ViewCursor::DragPoint;
    return ViewCursor::None;
}

// Finds an end that is not glued. On a hit the point is moved onto the handle's exact position;
// otherwise it is left alone and 0 is returned. The start is tried first and wins where both ends
// overlap.
int CConnectLine::HitFreeEnd(PointF* pt)
{
    if (!pt || ConnectPoint.IsEmpty())
        return 0;
    const int x = TruncToInt(pt->X), y = TruncToInt(pt->Y);
    const CCtrlPt* first = ConnectPoint.GetHead();
    if (StartRec.Index < 0 && first->HitTest(x, y, kHandleTolerance)) {
        *pt = first->GetPos();
        return END_START;
    }
    if (EndRec.Index >= 0)
        return 0;
    const CCtrlPt* last = ConnectPoint.GetTail();
    if (last->HitTest(x, y, kHandleTolerance)) {
        *pt = last->GetPos();
        return END_END;
    }
    return 0;
}

// Once drawing is over, the kind of the first and last handle records whether that end is glued.
// An index of 0 or more in the end's record means glued.
void CConnectLine::UpdateEndStyle(int end)
{
    if (bDrawing) {
        CConVectorObj::UpdateEndStyle(end);
        return;
    }
    if (ConnectPoint.IsEmpty())
        return;
    if (end == END_START)
        ConnectPoint.GetHead()->Type = StartRec.Index >= 0 ? CPT_GLUED_START : CPT_FREE_START;
    else if (end == END_END)
        ConnectPoint.GetTail()->Type = EndRec.Index >= 0 ? CPT_GLUED_END : CPT_FREE_END;
}

int CConnectLine::GetTrackPoints(PointF* p1, PointF* p2, PointF* p3)
{
    if (bDrawing) {
        if (p1)
            *p1 = EndPt.GetPos();
        return 1;
    }
    return CConVectorObj::GetTrackPoints(p1, p2, p3);
}

// ---------------------------------------------------------------------------------------------
// Moving as a whole

void CConnectLine::MoveBy(PointF d)
{
    // Route, saved route and handles must shift by the same amount. They are compared exactly on
    // loading, and both a segment drag and a cancelled drag go back to the saved route, which
    // would otherwise return the connector to its old place.
    CConVectorObj::MoveBy(d);
    for (PointF& p : TempPT) {
        p.X += d.X;
        p.Y += d.Y;
    }
    for (PointF& p : TempPT2) {
        p.X += d.X;
        p.Y += d.Y;
    }
    for (POSITION pos = ConnectPoint.GetHeadPosition(); pos;)
        ConnectPoint.GetNext(pos)->Offset(d.X, d.Y);
}

void CConnectLine::MoveCenterTo(PointF p)
{
    // The centre is taken afresh from the frame. For a frame at (10, 20) sized 100 by 40 it is
    // (60, 40), so a target of (80, 50) moves everything by (20, 10).
    CenterX = Frame.X + Frame.Width * 0.5f;
    CenterY = Frame.Y + Frame.Height * 0.5f;
    MoveBy(PointF(p.X - CenterX, p.Y - CenterY));
    RefreshArea();
}

// Does nothing: a free angle would take the segments off the horizontal and vertical axes that
// their handles' kinds describe.
void CConnectLine::RotateBy(float) {}

// ---------------------------------------------------------------------------------------------
// Drawing

void CConnectLine::Draw(CDC* ctx)
{
    if (bDrawing) {
        if (std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx))
            StrokeDashed(*g, &Path.Path, 0xFF000000);
        return;
    }
    DrawShadow(ctx);
    DrawBody(ctx);
    if (SelectState != 0)
        DrawSelectMarks(ctx);
    // The path still follows the handles during a segment drag, so the route being made is drawn
    // over it separately. A body being moved has no new route to show.
    if (HitCode != HIT_NONE && HitCode != HIT_BODY_MOVING)
        DrawRoutePreview(ctx);
}

void CConnectLine::DrawRoutePreview(CDC* ctx)
{
    if (TempPT.empty())
        return;
    std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx);
    if (!g)
        return;
    Gdiplus::GraphicsPath route;
    route.AddLines(TempPT.data(), int(TempPT.size()));
    StrokeDashed(*g, &route, 0xFF000000);
}

void CConnectLine::DrawBody(CDC* ctx)
{
    if (std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx)) {
        std::unique_ptr<Gdiplus::Pen> pen = LinePen(LineInfo);
        g->DrawPath(pen.get(), &Path.Path);
        // Passes on the batched line drawing before the label draws to the same device context.
        g->Flush();
    }
    if (!Labels.IsEmpty())
        if (CBaseObj* label = Labels.GetHead(); label && LabelHasText(label))
            label->DrawBody(ctx);
}

void CConnectLine::DrawCtrlPts(CDC* ctx)
{
    IKanvoView* view = GetView();
    // The previous action state counts too, so the outline also shows when only that one was a
    // connection point tool. Without a view it is false.
    const bool pointTool = view && (IsConnectPointToolState(view->GetActionState()) ||
                                    IsConnectPointToolState(view->GetPrevActionState()));
    // The dashed green outline replaces the handles, even on a selected connector.
    if ((SelectState & SELECT_FRAME_ONLY) || pointTool) {
        if (std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx))
            StrokeDashed(*g, &Path.Path, 0xFF00FF00);
        return;
    }
    if (!(SelectState & SELECT_SELECTED))
        return;
    for (POSITION pos = ConnectPoint.GetHeadPosition(); pos;)
        ConnectPoint.GetNext(pos)->Draw(ctx);
}

void CConnectLine::DrawSelectMarks(CDC* ctx)
{
    const bool anchor = (SelectState & SELECT_MULSEL_ANCHOR) != 0;
    const bool member = (SelectState & SELECT_MULSEL_MEMBER) != 0;
    if (!anchor && !member)
        return;
    std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx);
    if (!g)
        return;
    if (anchor) {
        Gdiplus::Pen wide(Gdiplus::Color(0xFFFF00FF), 3.0f);
        g->DrawPath(&wide, &Path.Path);
        StrokeDashed(*g, &Path.Path, 0xFF000000);
    } else {
        Gdiplus::Pen thin(Gdiplus::Color(0xFFFF00FF), 1.0f);
        g->DrawPath(&thin, &Path.Path);
    }
}

void CConnectLine::DrawDragOutline(CDC* ctx, float dx, float dy)
{
    if (std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx)) {
        Gdiplus::Matrix there, back;
        there.Translate(dx, dy);
        back.Translate(-dx, -dy);
        // The path itself is shifted for the drawing and then shifted back; route, handles and
        // frame stay put. The labels below receive the offset and draw their own outlines.
        Path.Path.Transform(&there);
        std::unique_ptr<Gdiplus::Pen> pen = LinePen(LineInfo);
        g->DrawPath(pen.get(), &Path.Path);
        Path.Path.Transform(&back);
    }
    for (POSITION pos = Labels.GetHeadPosition(); pos;)
        if (CBaseObj* label = Labels.GetNext(pos))
            if (LabelHasText(label))
                label->DrawDragOutline(ctx, dx, dy);
}
