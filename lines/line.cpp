// The line base: creation, gluing or joining at the end of drawing, the label, drawing, hit test
// and cursors shared by every drawn line.

#include "lines/line.h"

#include "lines/lines_obj.h"
#include "platform/base/float_int.h"
#include "shapes/brush_factory.h"
#include "shapes/pen_factory.h"
#include "shapes/shape_graphics.h"
#include "shapes/text_obj.h"

#include <cmath>
#include <cstdlib>
#include <memory>

using Gdiplus::PointF;

IMPLEMENT_SERIAL(CLine, CConVectorObj, 0)

namespace {

// Graphics on a context with high-quality smoothing, or null.
std::unique_ptr<Gdiplus::Graphics> LineGraphics(CDC* ctx)
{
    std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx);
    if (g)
        g->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    return g;
}

} // namespace

CLine::CLine()
{
    ClassName = "CLine";
}

CLine::CLine(CPoint p1, CPoint p2) : CConVectorObj(p1, p2)
{
    CreationMode = LINE_MODE_GLUE;
    ClassName = "CLine";
}

CLine::~CLine() = default;

void CLine::Serialize(CArchive& ar)
{
    CConVectorObj::Serialize(ar);
    CreationMode = LINE_MODE_DONE;
}

void CLine::CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document)
{
    CConVectorObj::CopyTo(dest, src, document);
    if (auto* d = dynamic_cast<CLine*>(dest); d && d != src)
        d->CreationMode = LINE_MODE_DONE;
}

Gdiplus::Pen* CLine::MakeLinePen() const
{
    if (Gdiplus::Pen* pen = CreatePenFromLineInfo(&LineInfo))
        return pen;
    return new Gdiplus::Pen(Gdiplus::Color(LineInfo.Color), LineInfo.Width);
}

// ---------------------------------------------------------------------------------------------
// Tracking while drawing

int CLine::GetTrackPoints(PointF* p1, PointF* p2, PointF* p3)
{
    if (CreationMode == LINE_MODE_DONE)
        return CConVectorObj::GetTrackPoints(p1, p2, p3);
    // The rulers follow the end being drawn.
    if (p1)
        *p1 = EndPt.GetPos();
    if (p2)
        *p2 = PointF(0, 0);
    if (p3)
        *p3 = PointF(0, 0);
    return 1;
}

void CLine::TrackMouse(UINT flags, int x, int y)
{
    if (CreationMode == LINE_MODE_DONE) {
        CConVectorObj::TrackMouse(flags, x, y);
        return;
    }
    if (!SetTrackPoint(x, y))
        return;
    InvalidateOffset(0, 0);
    ClearHighlights();
    // The end snaps onto a connection point within reach, which is highlighted.
    PointF p(float(TrackPoint.x), float(TrackPoint.y));
    FindConnectionTarget(END_END, &p, FALSE);
    SetEndPoint(p);
    UpdateBounds();
    InvalidateOffset(0, 0);
}

void CLine::FinishCreation(PointF start, PointF end)
{
    // Each end glues to a connection point within reach and sits on it.
    PointF at[2] = {start, end};
    for (int e : {END_START, END_END}) {
        PointF& p = at[e - 1];
        if (CBaseObj* t = FindConnectionTarget(e, &p, TRUE)) {
            t->AddConnection(GetEndRecord(e)->Index, e, this);
            GetEndPoint(e)->SetPos(p);
        }
    }
    // One undo step.
    PendingAction = PENDING_ADD;
    CreationMode = LINE_MODE_DONE;
    FlushPendingAction();
    PendingAction = PENDING_NONE;
}

void CLine::JoinToLines(PointF start, PointF end)
{
    // The first selected shape is the one to join.
    IKanvoView* view = GetView();
    if (!view || !Document)
        return;
    const std::vector<CBaseObj*> selection = view->GetSelection();
    if (selection.empty())
        return;
    CBaseObj* other = selection.front();
    auto* otherLine = (other->TypeCode & TYPE_CLINE_FAMILY) ? dynamic_cast<CLine*>(other) : nullptr;
    auto* otherChain = other->TypeCode == TYPE_LINES ? dynamic_cast<CLinesObj*>(other) : nullptr;
    // A closed chain has no free end to join at, and one whose joints do not fit its members
    // takes no line.
    if (otherChain && !otherChain->CanJoin())
        otherChain = nullptr;
    if (otherLine == this)
        otherLine = nullptr;

    // Where this line touches the other one: b at its head, a at its tail.
    auto contactCodes = [&](auto&& hitEnd, int* a, int* b) {
        *a = -1;
        *b = -1;
        PointF s = start, e = end;
        const int hs = hitEnd(&s);
        if (hs == 1)
            *b = 3;
        else if (hs == 2)
            *a = 2;
        const int he = hitEnd(&e);
        if (he == 1)
            *b = 2;
        else if (he == 2)
            *a = 3;
    };
    // The line is done; one undo step.
    auto finish = [&] {
        CreationMode = LINE_MODE_DONE;
        GetBounds(nullptr, TRUE);
        UpdateShadowAnchor();
        UpdateBounds();
        InvalidateOffset(0, 0);
        PendingAction = PENDING_ADD;
        FlushPendingAction();
        PendingAction = PENDING_NONE;
    };

    if (otherLine) {
        // A new chain at the top of the z order.
        InvalidateOffset(0, 0);
        const CPoint zero(0, 0);
        auto* chain = new CLinesObj(zero, zero);
        chain->SetDocument(Document);
        Document->AddObject(chain);
        // 3.2-3.4 The other line first, then this one.
        chain->AddLine(otherLine, -1, -1);
        int a, b;
        contactCodes([&](PointF* p) { return otherLine->HitJoinableEnd(p); }, &a, &b);
        chain->AddLine(this, a, b);
        // Both lines now live in the chain.
        Document->RemoveObject(otherLine);
        view->Select(chain, FALSE);
        Document->RemoveObject(this);
        finish();
        return;
    }
    if (otherChain) {
        // The old area repainted before joining the other chain.
        InvalidateOffset(0, 0);
        int a, b;
        contactCodes([&](PointF* p) { return otherChain->HitChainEnd(p); }, &a, &b);
        otherChain->AddLine(this, a, b);
        Document->RemoveObject(this);
        finish();
        return;
    }
    // Nothing to join: the line stands alone and glues.
    view->Select(this, FALSE);
    FinishCreation(start, end);
}

int CLine::HitJoinableEnd(PointF* pt)
{
    // A glued line is never joined.
    if (StartRec.Index >= 0 || EndRec.Index >= 0)
        return -1;
    return HitFreeEnd(pt);
}

// ---------------------------------------------------------------------------------------------
// Placing and scaling

void CLine::SetPosition(PointF c, float w, float h, int subID)
{
    // The frame.
    CBaseObj::SetPosition(c, w, h, subID);
    // The end kinds keep a glued look, else the free one.
    StartPt.Type = StartPt.Type == CPT_GLUED_START ? CPT_GLUED_START : CPT_FREE_START;
    EndPt.Type = EndPt.Type == CPT_GLUED_END ? CPT_GLUED_END : CPT_FREE_END;
    // The parts of the line.
    InitParts();
    // Bounds and shadow.
    GetBounds(nullptr, TRUE);
    UpdateShadowAnchor();
    UpdateBounds();
    InvalidateOffset(0, 0);
}

void CLine::InitParts()
{
    AddTextLabel();
    CreateAdjustHandles();
    BuildPath();
}

void CLine::AddTextLabel()
{
    // A line keeps the label it has: placing it again must not pile up empty labels behind the one
    // that holds the text.
    if (!Labels.IsEmpty())
        return;
    auto* label = new CTextObj;
    label->SelectState |= SELECT_LABEL;
    label->SetDocument(Document);
    const CSize size = label->SampleTextExtent(CString(), 0);
    label->SetPositionMarked(PointF(CenterX, CenterY), Width, float(size.cy), 0);
    Labels.AddTail(label);
}

void CLine::ScaleAt(float angle, float gw, float gh, float dw, float dh, float ox, float oy)
{
    ScaleEndsInFrame(angle, gw, gh, dw, dh, ox, oy, true, false);
}

void CLine::ScaleEnds(float angle, float w, float h, float dw, float dh, float cx, float cy)
{
    ScaleEndsInFrame(angle, w, h, dw, dh, cx, cy, true, true);
}

void CLine::ScaleInFrame(float angle, float gw, float gh, float dw, float dh, float ox, float oy)
{
    // The ends re-placed from their scales in the chain's new frame (a straight line's ends are not
    // derived from its centre and size), centre and length from them.
    ScaleEndsInFrame(angle, gw, gh, dw, dh, ox, oy, true, false);
    // SizeRatios: W/a, H/b, W/b, H/a.
    Height += dh * SizeRatios[1];
    PlaceCurveHandles(gw, gh, ox, oy);
}

// The line family's defaults: a straight line has no inner handles.
void CLine::PlaceCurveHandles(float, float, float, float) {}
void CLine::UpdateCurveHandleScales(float, float, float, float) {}
void CLine::ShowCurveHandles(BOOL) {}
void CLine::FitFrame(PointF, PointF) {}
void CLine::DrawCurveHandles(CDC*) {}
int CLine::HitTestCurveHandles(int, int)
{
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Hit test and cursors

BOOL CLine::HitTest(int x, int y)
{
    for (POSITION pos = Labels.GetHeadPosition(); pos;)
        if (CBaseObj* label = Labels.GetNext(pos))
            if (BOOL hit = label->HitTest(x, y))
                return hit;
    // The outline only, with a pen 4 wider than the line.
    Gdiplus::Pen pen(Gdiplus::Color(LineInfo.Color), LineInfo.Width + 4.0f);
    return Path.Path.IsOutlineVisible(x, y, &pen) ? TRUE : FALSE;
}

ViewCursor CLine::GetHandleCursor(int hit, UINT flags)
{
    if (hit < 0)
        return ViewCursor::None;
    if (hit == HIT_BODY || hit == HIT_BODY_MOVING)
        return (flags & 0x8) ? ViewCursor::AddOrCopy : ViewCursor::Move;
    if (hit == HIT_START_END || hit == HIT_END_END) {
        IKanvoView* view = GetView();
        return view && IsLineToolState(view->GetActionState()) ? ViewCursor::CrossHair : ViewCursor::DragPoint;
    }
    return ViewCursor::DragPoint;
}

// ---------------------------------------------------------------------------------------------
// Drawing: stroked, never filled

void CLine::DrawBody(CDC* ctx)
{
    if (std::unique_ptr<Gdiplus::Graphics> g = LineGraphics(ctx)) {
        std::unique_ptr<Gdiplus::Pen> pen(MakeLinePen());
        g->DrawPath(pen.get(), &Path.Path);
        g->Flush();
    }
    for (POSITION pos = Labels.GetHeadPosition(); pos;)
        if (CBaseObj* label = Labels.GetNext(pos))
            if (LabelHasText(label))
                label->DrawBody(ctx);
}

void CLine::DrawShadow(CDC* ctx)
{
    if (ShadowInfo.ShadowMode == 0)
        return;
    std::unique_ptr<Gdiplus::Graphics> g = LineGraphics(ctx);
    if (!g)
        return;
    Gdiplus::Matrix m;
    ApplyShadowTransform(&ShadowInfo, ShadowAnchor.X, ShadowAnchor.Y, &m);
    Gdiplus::GraphicsPath p;
    p.AddPath(&Path.Path, FALSE);
    p.Transform(&m);
    std::unique_ptr<Gdiplus::Pen> pen(MakeLinePen());
    pen->SetColor(Gdiplus::Color(ShadowInfo.BackColor));
    g->DrawPath(pen.get(), &p);
}

void CLine::DrawDragOutline(CDC* ctx, float dx, float dy)
{
    if (std::unique_ptr<Gdiplus::Graphics> g = LineGraphics(ctx)) {
        Gdiplus::Matrix there, back;
        there.Translate(dx, dy);
        back.Translate(-dx, -dy);
        Path.Path.Transform(&there);
        std::unique_ptr<Gdiplus::Pen> pen(MakeLinePen());
        g->DrawPath(pen.get(), &Path.Path);
        Path.Path.Transform(&back);
    }
    for (POSITION pos = Labels.GetHeadPosition(); pos;)
        if (CBaseObj* label = Labels.GetNext(pos))
            if (LabelHasText(label))
                label->DrawDragOutline(ctx, dx, dy);
}

void CLine::DrawSelectMarks(CDC* ctx)
{
    DrawSelectionOutline(ctx, &Path.Path);
}

// ---------------------------------------------------------------------------------------------
// What the curved lines share

void CLine::FollowEnds()
{
    const PointF s = StartPt.GetPos(), e = EndPt.GetPos();
    CenterX = (s.X + e.X) * 0.5f;
    CenterY = (s.Y + e.Y) * 0.5f;
    Angle = Angle2 = DirectionAngle(s.X, s.Y, e.X, e.Y);
    Width = PointDistance(s.X, s.Y, e.X, e.Y);
    BuildPath();
}

BOOL CLine::DrawCreationPreview(CDC* ctx)
{
    if (CreationMode == LINE_MODE_DONE)
        return FALSE;
    if (std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx)) {
        Gdiplus::Pen pen(Gdiplus::Color(0xFF000000), 1.0f);
        const float dashes[] = {3, 3};
        pen.SetDashPattern(dashes, 2);
        g->DrawPath(&pen, &Path.Path);
        g->Flush();
    }
    return TRUE;
}

int CLine::HitTestTwoHandles(int x, int y, const CCtrlPt& a, const CCtrlPt& b)
{
    if (!(SelectState & SELECT_SELECTED))
        return HIT_NONE;
    if (StartPt.HitTest(x, y, kLineHandleTolerance))
        return HIT_START_END;
    if (a.HitTest(x, y, kLineHandleTolerance))
        return HIT_ADJUST_HANDLE;
    if (b.HitTest(x, y, kLineHandleTolerance))
        return HIT_ADJUST_HANDLE + 1;
    if (EndPt.HitTest(x, y, kLineHandleTolerance))
        return HIT_END_END;
    return HitTest(x, y) ? HIT_BODY : HIT_NONE;
}

BOOL CLine::EndDrawnLine(int x, int y)
{
    if (CreationMode == LINE_MODE_DONE)
        return FALSE;
    const int mode = CreationMode;
    CreationMode = LINE_MODE_DONE;
    const PointF s = StartPt.GetPos();
    const PointF m{float(x), float(y)};
    if (mode == LINE_MODE_JOIN) {
        FitFrame(s, m);
        JoinToLines(s, m);
        return TRUE;
    }
    // Too short in both axes: the line goes, without an undo step.
    if (std::abs(TruncToInt(s.X) - x) < 5 && std::abs(TruncToInt(s.Y) - y) < 5) {
        InvalidateOffset(0, 0);
        if (Document)
            Document->RemoveObject(this);
        delete this;
        return TRUE;
    }
    // Selected alone, glued, fitted between the glued ends.
    if (IKanvoView* view = GetView())
        view->Select(this, FALSE);
    FinishCreation(s, m);
    FitFrame(StartPt.GetPos(), EndPt.GetPos());
    return TRUE;
}

void CLine::ScalesFromPosition(CCtrlPt& pt) const
{
    const float xs = pt.XScale, ys = pt.YScale;
    pt.SetPos(TurnPoint(pt.GetPos(), -Angle, PointF(CenterX, CenterY)));
    pt.UpdateScales(Width, Height, CenterX, CenterY);
    // A scale of (nearly) 0 keeps the sign it was written with, so that it is written back alike.
    auto keepSign = [](float& derived, float read) {
        if (std::fabs(derived) < 1e-4f && std::signbit(derived) != std::signbit(read))
            derived = std::copysign(0.0f, read);
    };
    keepSign(pt.XScale, xs);
    keepSign(pt.YScale, ys);
}

void CLine::EnsureLabel()
{
    if (Labels.IsEmpty())
        AddTextLabel();
}

PointF CLine::TurnPoint(PointF p, float angle, PointF c)
{
    TurnPoints(&p, 1, angle, c);
    return p;
}

void CLine::TurnPoints(PointF* points, int count, float angle, PointF c)
{
    if (angle == 0 || count <= 0)
        return;
    Gdiplus::Matrix m;
    m.RotateAt(angle, c);
    m.TransformPoints(points, count);
}

void CLine::TurnPath(Gdiplus::GraphicsPath* path, float angle, PointF c)
{
    if (angle == 0)
        return;
    Gdiplus::Matrix m;
    m.RotateAt(angle, c);
    path->Transform(&m);
}

float CLine::TurnedHeight(const Gdiplus::GraphicsPath& path, float angle, PointF c)
{
    Gdiplus::GraphicsPath copy;
    copy.AddPath(&path, FALSE);
    TurnPath(&copy, angle, c);
    copy.Flatten(nullptr, 0.25f);
    Gdiplus::RectF r;
    copy.GetBounds(&r);
    return r.Height;
}
