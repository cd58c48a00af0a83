// The curve line: construction, drawing it point by point, finishing it into Bezier segments (or a
// straight line, or nothing), the path rebuilt from the points' scales, dragging its points,
// chains, copying, drawing and the archive record. The path data is used only when it fits the
// list; a curve whose data does not fit (from a hand-made file) is the spline through its points.

#include "lines/curve_line.h"

#include "lines/straight_line.h"
#include "platform/afx/file_numbers.h"
#include "platform/base/float_int.h"
#include "platform/win/dc.h"
#include "shapes/brush_factory.h"
#include "shapes/shape_registry.h"
#include "shapes/text_obj.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

using Gdiplus::PointF;

namespace {

// Bytes of one path-data entry in the archive: x, y and the type.
constexpr uint64_t kPathEntryBytes = 9;
// A curve finished without points becomes a straight line only when the click lies farther than
// this from the start in both axes; a curve with points is kept only when they spread farther than
// this in one axis at least.
constexpr float kMinLineExtent = 5.0f;

} // namespace

IMPLEMENT_SERIAL(CCurveLine, CLine, 0)
REGISTER_SHAPE_CLASS(
    CCurveLine, ShapeClassTraits(TYPE_CURVE_LINE).XmlType("Curve").NoFill().DrawnBetweenEnds().NoPivot().FixedSize());

CCurveLine::CCurveLine()
{
    TypeCode = TYPE_CURVE_LINE;
    ClassName = "CCurveLine";
}

CCurveLine::CCurveLine(CPoint p1, CPoint p2) : CLine(p1, p2)
{
    TypeCode = TYPE_CURVE_LINE;
    ClassName = "CCurveLine";
    Tension = 0.8f;
    StartPt.SetPos(float(p1.x), float(p1.y));
    EndPt.SetPos(float(p2.x), float(p2.y));
    UpdateBounds();
}

CCurveLine::~CCurveLine()
{
    ClearPoints();
}

void CCurveLine::ClearPoints()
{
    for (POSITION pos = CurveCtlPts.GetHeadPosition(); pos;)
        delete CurveCtlPts.GetNext(pos);
    CurveCtlPts.RemoveAll();
}

void CCurveLine::ResetPathData(int count)
{
    delete[] CurvePathData.Points;
    delete[] CurvePathData.Types;
    CurvePathData.Points = nullptr;
    CurvePathData.Types = nullptr;
    CurvePathData.Count = 0;
    if (count <= 0)
        return;
    CurvePathData.Points = new PointF[size_t(count)];
    CurvePathData.Types = new uint8_t[size_t(count)]();
    CurvePathData.Count = count;
}

bool CCurveLine::PathDataFits() const
{
    return CurvePathData.Points && CurvePathData.Types && CurvePathData.Count == CurveCtlPts.GetCount() + 2;
}

std::vector<PointF> CCurveLine::ListPositions() const
{
    std::vector<PointF> out;
    out.reserve(size_t(CurveCtlPts.GetCount()));
    for (POSITION pos = CurveCtlPts.GetHeadPosition(); pos;)
        out.push_back(CurveCtlPts.GetNext(pos)->GetPos());
    return out;
}

void CCurveLine::Serialize(CArchive& ar)
{
    CLine::Serialize(ar);
    if (ar.IsStoring()) {
        RequireFiniteNumbers({Tension});
        for (int i = 0; i < CurvePathData.Count; ++i)
            RequireBoundedNumbers({CurvePathData.Points[i].X, CurvePathData.Points[i].Y});
        ar << Tension << CurvePathData.Count;
        for (int i = 0; i < CurvePathData.Count; ++i)
            ar << CurvePathData.Points[i].X << CurvePathData.Points[i].Y << BYTE(CurvePathData.Types[i]);
        CurveCtlPts.Serialize(ar);
        return;
    }
    float tension = 0;
    int count = 0;
    ar >> tension >> count;
    RequireFiniteNumbers({tension});
    // The count is checked against the bytes left before anything is allocated.
    if (count < 0)
        throw CArchiveException(CArchiveException::genericException);
    ar.CheckCount(uint64_t(count), kPathEntryBytes);
    Tension = tension;
    ResetPathData(count);
    for (int i = 0; i < count; ++i) {
        float x, y;
        BYTE type;
        ar >> x >> y >> type;
        RequireBoundedNumbers({x, y});
        CurvePathData.Points[i] = PointF(x, y);
        CurvePathData.Types[i] = type;
    }
    ClearPoints();
    CurveCtlPts.Serialize(ar);
}

void CCurveLine::HashOwnedState(vistrel::StateHasher& hasher) const
{
    HashPoints(hasher, CurveCtlPts);
    const int count = std::max(CurvePathData.Count, 0);
    hasher.Word(uint64_t(count));
    if (count > 0) {
        hasher.Bytes(CurvePathData.Points, size_t(count) * sizeof(PointF));
        hasher.Bytes(CurvePathData.Types, size_t(count));
    }
    CLine::HashOwnedState(hasher);
}

CBaseObj* CCurveLine::Clone(IKanvoDoc* document)
{
    auto* copy = new CCurveLine;
    CopyTo(copy, this, document);
    copy->UpdateEndStyle(END_START);
    copy->UpdateEndStyle(END_END);
    return copy;
}

void CCurveLine::CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document)
{
    CLine::CopyTo(dest, src, document);
    auto* d = dynamic_cast<CCurveLine*>(dest);
    auto* s = dynamic_cast<CCurveLine*>(src);
    if (!d || !s || d == s)
        return;
    d->Tension = s->Tension;
    d->ClearPoints();
    for (POSITION pos = s->CurveCtlPts.GetHeadPosition(); pos;) {
        auto* pt = new CCtrlPt;
        pt->Assign(*s->CurveCtlPts.GetNext(pos));
        d->CurveCtlPts.AddTail(pt);
    }
    d->ResetPathData(s->CurvePathData.Count);
    if (s->CurvePathData.Points && s->CurvePathData.Types) {
        std::copy(s->CurvePathData.Points, s->CurvePathData.Points + s->CurvePathData.Count, d->CurvePathData.Points);
        std::copy(s->CurvePathData.Types, s->CurvePathData.Types + s->CurvePathData.Count, d->CurvePathData.Types);
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing it point by point

BOOL CCurveLine::AddCurvePoint(int x, int y, int type)
{
    const PointF last = CurveCtlPts.IsEmpty() ? StartPt.GetPos() : CurveCtlPts.GetTail()->GetPos();
    if (std::abs(x - TruncToInt(last.X)) < 1 || std::abs(y - TruncToInt(last.Y)) < 1)
        return FALSE;
    CurveCtlPts.AddTail(new CCtrlPt(float(x), float(y), DWORD(type), CPT_SHOWN, 4));
    return TRUE;
}

void CCurveLine::SetEndPoint(PointF p)
{
    EndPt.SetPos(p);
    if (CreationMode == LINE_MODE_DONE) {
        FollowEnds();
        return;
    }
    // The preview: the segment to the mouse, or the spline through the clicked points and the
    // mouse (left out while level in x with the last point).
    Path.Path.Reset();
    const PointF s = StartPt.GetPos();
    if (CurveCtlPts.IsEmpty()) {
        Path.Path.AddLine(s, p);
        return;
    }
    std::vector<PointF> pts{s};
    for (const PointF& q : ListPositions())
        pts.push_back(q);
    if (!(std::fabs(p.X - pts.back().X) < 1.0f))
        pts.push_back(p);
    Path.Path.AddCurve(pts.data(), int(pts.size()), Tension);
}

void CCurveLine::SetStartPoint(PointF p)
{
    StartPt.SetPos(p);
    FollowEnds();
}

void CCurveLine::EndTrack(UINT flags, int x, int y)
{
    if (CreationMode == LINE_MODE_DONE) {
        CLine::EndTrack(flags, x, y);
        return;
    }
    if (AddCurvePoint(x, y, CPT_JOINT)) {
        UpdateBounds();
        InvalidateOffset(0, 0);
    }
    // The release ends whatever mouse operation began with the press.
    Tracking = 0;
    HitCode = HIT_NONE;
}

void CCurveLine::OnDoubleClick(UINT flags, int x, int y)
{
    if (CreationMode == LINE_MODE_DONE)
        CLine::OnDoubleClick(flags, x, y);
    else
        FinishDrawing(x, y, true);
}

void CCurveLine::ShowContextMenu(UINT flags, int x, int y)
{
    if (CreationMode == LINE_MODE_DONE)
        CLine::ShowContextMenu(flags, x, y);
    else
        FinishDrawing(x, y, false);
}

void CCurveLine::FinishDrawing(int x, int y, bool doubleClick)
{
    const int mode = CreationMode;
    const PointF p{float(x), float(y)};
    const PointF s = StartPt.GetPos();
    // The first click of the double click added a point.
    if (doubleClick && !CurveCtlPts.IsEmpty())
        delete CurveCtlPts.RemoveTail();
    // Without points: a straight line when the click lies off the start in both axes.
    if (CurveCtlPts.IsEmpty()) {
        if (doubleClick)
            InvalidateOffset(0, 0);
        IKanvoDoc* doc = Document;
        if (std::fabs(s.X - p.X) > kMinLineExtent && std::fabs(s.Y - p.Y) > kMinLineExtent && doc) {
            auto* line =
                new CStraightLine(CPoint(TruncToInt(s.X), TruncToInt(s.Y)), CPoint(TruncToInt(p.X), TruncToInt(p.Y)));
            line->SetDocument(doc);
            doc->AddObject(line);
            line->FillInfo.CopyFrom(FillInfo);
            line->LineInfo.CopyFrom(LineInfo);
            line->ShadowInfo.CopyFrom(ShadowInfo);
            const PointF mid((s.X + p.X) / 2, (s.Y + p.Y) / 2);
            if (mode == LINE_MODE_JOIN) {
                line->CreationMode = LINE_MODE_JOIN;
                line->SetPosition(mid, PointDistance(s.X, s.Y, p.X, p.Y), 0.01f, 0);
                line->JoinToLines(s, p);
            } else {
                line->CreationMode = LINE_MODE_DONE;
                if (IKanvoView* view = line->GetView())
                    view->Select(line, FALSE);
                line->FinishCreation(s, p);
                line->SetPosition(mid, PointDistance(s.X, s.Y, p.X, p.Y), 0.01f, 0);
            }
        }
        if (doc)
            doc->RemoveObject(this);
        delete this;
        return;
    }
    // A curve whose points all lie on one spot has no extent to draw or to frame: it goes, as
    // a click with any other tool leaves nothing, without an undo step.
    if (HasNoExtent(p)) {
        InvalidateOffset(0, 0);
        if (Document)
            Document->RemoveObject(this);
        delete this;
        return;
    }
    if (mode == LINE_MODE_JOIN) {
        CreationMode = LINE_MODE_DONE;
        FitFrame(s, p);
        JoinToLines(s, p);
        return;
    }
    // Selected alone, glued, converted between the glued ends.
    if (IKanvoView* view = GetView())
        view->Select(this, FALSE);
    FinishCreation(s, p);
    FitFrame(StartPt.GetPos(), EndPt.GetPos());
    CreationMode = LINE_MODE_DONE;
}

bool CCurveLine::HasNoExtent(PointF end) const
{
    PointF lo = StartPt.GetPos(), hi = lo;
    std::vector<PointF> pts = ListPositions();
    pts.push_back(end);
    for (const PointF& q : pts) {
        lo = PointF(std::min(lo.X, q.X), std::min(lo.Y, q.Y));
        hi = PointF(std::max(hi.X, q.X), std::max(hi.Y, q.Y));
    }
    return hi.X - lo.X <= kMinLineExtent && hi.Y - lo.Y <= kMinLineExtent;
}

void CCurveLine::FitFrame(PointF start, PointF end)
{
    // The direction from start to end.
    Angle = DirectionAngle(start.X, start.Y, end.X, end.Y);
    // The spline through the ends and the clicked points, in the own frame.
    const PointF c((start.X + end.X) * 0.5f, (start.Y + end.Y) * 0.5f);
    std::vector<PointF> pts{start};
    for (const PointF& q : ListPositions())
        pts.push_back(q);
    pts.push_back(end);
    Gdiplus::GraphicsPath spline;
    spline.AddCurve(pts.data(), int(pts.size()), Tension);
    TurnPath(&spline, -Angle, c);
    // The path data and the list of its inner points: two control points before every
    // clicked point and two before the end. A spline that did not come out whole (a point not
    // finite) leaves the clicked points as they are.
    const int m = CurveCtlPts.GetCount();
    if (spline.GetPointCount() == 3 * (m + 1) + 1) {
        spline.GetPathData(&CurvePathData);
        const PointF* p = CurvePathData.Points;
        CTypedPtrList<CObList, CCtrlPt*> rebuilt;
        for (int i = 1; i <= CurvePathData.Count - 2; ++i) {
            if (i % 3 == 0) {
                CCtrlPt* clicked = CurveCtlPts.RemoveHead();
                clicked->SetPos(p[i]);
                rebuilt.AddTail(clicked);
            } else {
                rebuilt.AddTail(new CCtrlPt(p[i], CPT_ADJUST, CPT_SHOWN, 4));
            }
        }
        CurveCtlPts.AddTail(&rebuilt);
    }
    // The height of the turned-back curve.
    const float h = TurnedHeight(spline, 0, c);
    // The frame between the ends.
    SetPosition(c, PointDistance(start.X, start.Y, end.X, end.Y), h, 0);
}

// ---------------------------------------------------------------------------------------------
// The path from the scales

void CCurveLine::CreateAdjustHandles()
{
    for (POSITION pos = CurveCtlPts.GetHeadPosition(); pos;)
        CurveCtlPts.GetNext(pos)->UpdateScales(Width, Height, CenterX, CenterY);
    StartPt.XScale = -0.5f;
    StartPt.YScale = 0.0f;
    EndPt.XScale = 0.5f;
    EndPt.YScale = 0.0f;
}

void CCurveLine::SetPathThrough(PointF s, PointF e)
{
    Path.Path.Reset();
    const std::vector<PointF> inner = ListPositions();
    if (PathDataFits()) {
        PointF* p = CurvePathData.Points;
        p[0] = s;
        std::copy(inner.begin(), inner.end(), p + 1);
        p[CurvePathData.Count - 1] = e;
        Gdiplus::GraphicsPath data(p, CurvePathData.Types, CurvePathData.Count, Gdiplus::FillModeAlternate);
        Path.Path.AddPath(&data, false);
        return;
    }
    std::vector<PointF> pts{s};
    pts.insert(pts.end(), inner.begin(), inner.end());
    pts.push_back(e);
    Path.Path.AddCurve(pts.data(), int(pts.size()), Tension);
}

void CCurveLine::BuildPath()
{
    const PointF c(CenterX, CenterY);
    // The list points in the own frame.
    for (POSITION pos = CurveCtlPts.GetHeadPosition(); pos;)
        CurveCtlPts.GetNext(pos)->PlaceFromScales(Width, Height, CenterX, CenterY);
    // The path through the ends in the own frame.
    SetPathThrough(TurnPoint(StartPt.GetPos(), -Angle, c), TurnPoint(EndPt.GetPos(), -Angle, c));
    // Path, path data and list points turned onto the page.
    TurnPath(&Path.Path, Angle, c);
    if (PathDataFits())
        TurnPoints(CurvePathData.Points, CurvePathData.Count, Angle, c);
    for (POSITION pos = CurveCtlPts.GetHeadPosition(); pos;) {
        CCtrlPt* pt = CurveCtlPts.GetNext(pos);
        pt->SetPos(TurnPoint(pt->GetPos(), Angle, c));
    }
    // The label follows the line.
    if (!Labels.IsEmpty())
        if (CBaseObj* label = Labels.GetHead()) {
            label->Angle = Angle - 180.0f;
            if (auto* text = dynamic_cast<CTextObj*>(label))
                text->PlaceLabel(c, Width, -10.0f);
        }
}

void CCurveLine::PlaceCurveHandles(float w, float h, float x0, float y0)
{
    for (POSITION pos = CurveCtlPts.GetHeadPosition(); pos;)
        CurveCtlPts.GetNext(pos)->PlaceFromScales(w, h, x0, y0);
    StartPt.PlaceFromScales(w, h, x0, y0);
    EndPt.PlaceFromScales(w, h, x0, y0);
    SetPathThrough(StartPt.GetPos(), EndPt.GetPos());
}

void CCurveLine::UpdateCurveHandleScales(float w, float h, float x0, float y0)
{
    CBaseObj::SetAnchorRatios(x0, y0, w, h);
    StartPt.UpdateScales(w, h, x0, y0);
    EndPt.UpdateScales(w, h, x0, y0);
    for (POSITION pos = CurveCtlPts.GetHeadPosition(); pos;)
        CurveCtlPts.GetNext(pos)->UpdateScales(w, h, x0, y0);
}

void CCurveLine::SetSize(float, float, float, float) {}

void CCurveLine::MoveAdjustHandle(int hit, int x, int y)
{
    const int k = hit - HIT_ADJUST_HANDLE;
    const int count = CurveCtlPts.GetCount();
    if (k < 0 || k >= count)
        return;
    // Only a move of the pointer drags.
    if (!SetTrackPoint(x, y))
        return;
    InvalidateOffset(0, 0);
    PendingAction = PENDING_CONTROL_POINT;
    const PointF m(float(TrackPoint.x), float(TrackPoint.y));
    const PointF c(CenterX, CenterY);
    // A point moved to its page position p, stored in the own frame with its scales.
    auto place = [&](CCtrlPt* pt, PointF p) {
        pt->SetPos(TurnPoint(p, -Angle, c));
        pt->UpdateScales(Width, Height, CenterX, CenterY);
    };
    // An on-curve point takes its two control points along (those there are).
    CCtrlPt* dragged = CurveCtlPts.GetAt(CurveCtlPts.FindIndex(k));
    if (k % 3 == 2) {
        const PointF q = dragged->GetPos();
        for (int n : {k - 1, k + 1})
            if (n >= 0 && n < count) {
                CCtrlPt* pt = CurveCtlPts.GetAt(CurveCtlPts.FindIndex(n));
                const PointF at = pt->GetPos();
                place(pt, PointF(at.X + m.X - q.X, at.Y + m.Y - q.Y));
            }
    }
    place(dragged, m);
    // Outline and shadow bounds from the new points.
    BuildPath();
    RefreshShadowBounds();
    UpdateBounds();
    InvalidateOffset(0, 0);
}

// ---------------------------------------------------------------------------------------------
// Moving and turning

void CCurveLine::MoveBy(PointF d)
{
    CConVectorObj::MoveBy(d);
    for (POSITION pos = CurveCtlPts.GetHeadPosition(); pos;)
        CurveCtlPts.GetNext(pos)->Offset(d.X, d.Y);
    // The path data stays with the path.
    if (PathDataFits())
        for (int i = 0; i < CurvePathData.Count; ++i) {
            CurvePathData.Points[i].X += d.X;
            CurvePathData.Points[i].Y += d.Y;
        }
}

void CCurveLine::RotateGeometry(float angle, PointF c)
{
    CConVectorObj::RotateGeometry(angle, c);
    for (POSITION pos = CurveCtlPts.GetHeadPosition(); pos;) {
        CCtrlPt* pt = CurveCtlPts.GetNext(pos);
        pt->SetPos(TurnPoint(pt->GetPos(), angle, c));
    }
    TurnPath(&Path.Path, angle, c);
    if (PathDataFits())
        TurnPoints(CurvePathData.Points, CurvePathData.Count, angle, c);
}

// ---------------------------------------------------------------------------------------------
// Hits and drawing

BOOL CCurveLine::HitTest(int x, int y)
{
    if (CreationMode != LINE_MODE_DONE)
        return FALSE;
    return CLine::HitTest(x, y);
}

int CCurveLine::HitTestHandle(int x, int y)
{
    if (!(SelectState & SELECT_SELECTED))
        return HIT_NONE;
    if (StartPt.HitTest(x, y, kLineHandleTolerance))
        return HIT_START_END;
    if (EndPt.HitTest(x, y, kLineHandleTolerance))
        return HIT_END_END;
    const int hit = HitTestCurveHandles(x, y);
    if (hit != HIT_NONE)
        return hit;
    return HitTest(x, y) ? HIT_BODY : HIT_NONE;
}

int CCurveLine::HitTestCurveHandles(int x, int y)
{
    int i = 0;
    for (POSITION pos = CurveCtlPts.GetHeadPosition(); pos; ++i)
        if (CurveCtlPts.GetNext(pos)->HitTest(x, y, kLineHandleTolerance))
            return HIT_ADJUST_HANDLE + i;
    return HIT_NONE;
}

void CCurveLine::ShowCurveHandles(BOOL show)
{
    for (POSITION pos = CurveCtlPts.GetHeadPosition(); pos;)
        CurveCtlPts.GetNext(pos)->Visible = show ? CPT_SHOWN : CPT_OFF;
}

void CCurveLine::DrawCurveHandles(CDC* ctx)
{
    for (POSITION pos = CurveCtlPts.GetHeadPosition(); pos;)
        CurveCtlPts.GetNext(pos)->Draw(ctx);
}

void CCurveLine::Draw(CDC* ctx)
{
    if (!DrawCreationPreview(ctx))
        CBaseObj::Draw(ctx);
}

void CCurveLine::DrawCtrlPts(CDC* ctx)
{
    if (!DrawEditOutline(ctx, &Path.Path))
        return;
    DrawCurveHandles(ctx);
    StartPt.Draw(ctx);
    EndPt.Draw(ctx);
}
