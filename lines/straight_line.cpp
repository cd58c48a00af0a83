// The straight line: construction, the frame kept in step with the two ends, the middle handle,
// bounds, handles, drawing, the end of the drawing gesture and the archive record.

#include "lines/straight_line.h"

#include "shapes/brush_factory.h"
#include "shapes/shape_graphics.h"
#include "shapes/shape_registry.h"

#include <cmath>
#include <memory>

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

// A line whose end lies this close to its start in both axes is discarded when drawing ends.
constexpr float kMinDrawnExtent = 5.0f;

} // namespace

IMPLEMENT_SERIAL(CStraightLine, CLine, 0)
REGISTER_SHAPE_CLASS(CStraightLine,
                     ShapeClassTraits(TYPE_STRAIGHT_LINE).XmlType("Beeline").NoFill().DrawnBetweenEnds().NoPivot());

CStraightLine::CStraightLine()
{
    TypeCode = TYPE_STRAIGHT_LINE;
    ClassName = "CStraightLine";
}

CStraightLine::CStraightLine(CPoint p1, CPoint p2) : CLine(p1, p2)
{
    StartPt.SetPos(float(p1.x), float(p1.y));
    EndPt.SetPos(float(p2.x), float(p2.y));
    ClassName = "CStraightLine";
    UpdateBounds();
    TypeCode = TYPE_STRAIGHT_LINE;
}

CStraightLine::~CStraightLine() = default;

void CStraightLine::Serialize(CArchive& ar)
{
    CLine::Serialize(ar);
    MiddlePt.Serialize(ar);
}

CBaseObj* CStraightLine::Clone(IKanvoDoc* document)
{
    auto* copy = new CStraightLine;
    CopyTo(copy, this, document);
    copy->UpdateEndStyle(END_START);
    copy->UpdateEndStyle(END_END);
    return copy;
}

void CStraightLine::CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document)
{
    CLine::CopyTo(dest, src, document);
    auto* d = dynamic_cast<CStraightLine*>(dest);
    auto* s = dynamic_cast<CStraightLine*>(src);
    if (d && s && d != s)
        d->MiddlePt = s->MiddlePt;
}

// ---------------------------------------------------------------------------------------------
// The ends and the frame derived from them

void CStraightLine::SetStartPoint(PointF p)
{
    // The start at the new point.
    StartPt.SetPos(p);
    const PointF e = EndPt.GetPos();
    // The centre between the ends.
    CenterX = (e.X + p.X) * 0.5f;
    CenterY = (e.Y + p.Y) * 0.5f;
    // The direction from start to end.
    Angle = Angle2 = DirectionAngle(p.X, p.Y, e.X, e.Y);
    // The length.
    Width = PointDistance(e.X, e.Y, p.X, p.Y);
    // Handles and outline.
    UpdateCtrlPts();
    BuildPath();
}

void CStraightLine::SetEndPoint(PointF p)
{
    EndPt.SetPos(p);
    const PointF s = StartPt.GetPos();
    if (CreationMode != LINE_MODE_DONE) {
        // While drawing only the segment and its direction follow.
        Path.Path.Reset();
        Path.Path.AddLine(s, p);
        Angle = Angle2 = DirectionAngle(s.X, s.Y, p.X, p.Y);
        return;
    }
    CenterX = (s.X + p.X) * 0.5f;
    CenterY = (s.Y + p.Y) * 0.5f;
    Angle = Angle2 = DirectionAngle(s.X, s.Y, p.X, p.Y);
    Width = PointDistance(s.X, s.Y, p.X, p.Y);
    UpdateCtrlPts();
    BuildPath();
}

void CStraightLine::BuildPath()
{
    Path.Path.Reset();
    Path.Path.AddLine(StartPt.GetPos(), EndPt.GetPos());
    // The label is drawn along the line.
    if (!Labels.IsEmpty())
        if (CBaseObj* label = Labels.GetHead())
            label->Angle = Angle;
}

void CStraightLine::UpdateCtrlPts()
{
    MiddlePt.SetPos(CenterX, CenterY);
}

void CStraightLine::CreateAdjustHandles()
{
    MiddlePt.SetPos(CenterX, CenterY);
    MiddlePt.Type = CPT_HANDLE;
    // The ends' places relative to the centre, in units of the frame size.
    StartPt.XScale = -0.5f;
    StartPt.YScale = 0.0f;
    EndPt.XScale = 0.5f;
    EndPt.YScale = 0.0f;
}

void CStraightLine::MoveBy(PointF d)
{
    CConVectorObj::MoveBy(d);
    MiddlePt.Offset(d.X, d.Y);
}

void CStraightLine::RotateGeometry(float angle, PointF c)
{
    CConVectorObj::RotateGeometry(angle, c);
    MiddlePt.SetPos(CenterX, CenterY);
    Gdiplus::Matrix m;
    m.Translate(-c.X, -c.Y, Gdiplus::MatrixOrderAppend);
    m.Rotate(angle, Gdiplus::MatrixOrderAppend);
    m.Translate(c.X, c.Y, Gdiplus::MatrixOrderAppend);
    Path.Path.Transform(&m);
}

RectF CStraightLine::GetBounds(RectF* out, BOOL store)
{
    // The flattened segment, without a pen.
    Gdiplus::GraphicsPath flat;
    flat.AddPath(&Path.Path, FALSE);
    flat.Flatten(nullptr, 0.25f);
    RectF r;
    flat.GetBounds(&r);
    // A horizontal or vertical line gets a margin of 2.
    if (!(r.Width > 1.1920929e-7f) || !(r.Height > 1.1920929e-7f)) {
        const PointF s = StartPt.GetPos(), e = EndPt.GetPos();
        r.X = std::fmin(s.X, e.X);
        r.Y = std::fmin(s.Y, e.Y);
        r.Width = std::fabs(e.X - s.X) + 2.0f;
        r.Height = std::fabs(e.Y - s.Y) + 2.0f;
    }
    // A frame at least 1 wide.
    if (r.Width < 1.0f)
        r.Width += 1.0f;
    if (r.Height < 1.0f)
        r.Height += 1.0f;
    // Stored when asked.
    if (store)
        Frame = r;
    if (out)
        *out = r;
    return r;
}

// ---------------------------------------------------------------------------------------------
// Handles and the end of drawing

int CStraightLine::HitTestHandle(int x, int y)
{
    if (!(SelectState & SELECT_SELECTED))
        return -1;
    if (StartPt.HitTest(x, y, kLineHandleTolerance))
        return HIT_START_END;
    if (MiddlePt.HitTest(x, y, kLineHandleTolerance))
        return HIT_BODY;
    if (EndPt.HitTest(x, y, kLineHandleTolerance))
        return HIT_END_END;
    return HitTest(x, y) ? HIT_BODY : HIT_NONE;
}

void CStraightLine::EndTrack(UINT flags, int x, int y)
{
    if (CreationMode == LINE_MODE_DONE) {
        CLine::EndTrack(flags, x, y);
        return;
    }
    const int mode = CreationMode;
    // Drawing over.
    CreationMode = LINE_MODE_DONE;
    const PointF s = StartPt.GetPos();
    const PointF m{float(x), float(y)};
    // A line too short in both axes is dropped.
    if (std::fabs(s.X - m.X) < kMinDrawnExtent && std::fabs(s.Y - m.Y) < kMinDrawnExtent) {
        InvalidateOffset(0, 0);
        if (Document)
            Document->RemoveObject(this);
        delete this;
        return;
    }
    if (mode == LINE_MODE_GLUE) {
        // Selected alone, glued, placed.
        if (IKanvoView* view = GetView())
            view->Select(this, FALSE);
        FinishCreation(s, m);
        const PointF s2 = StartPt.GetPos(), e2 = EndPt.GetPos();
        SetPosition(PointF((s2.X + e2.X) / 2, (s2.Y + e2.Y) / 2), PointDistance(s2.X, s2.Y, e2.X, e2.Y), 0.01f, 0);
        return;
    }
    // Join mode: placed, then joined to the selected line or chain.
    SetPosition(PointF((s.X + m.X) / 2, (s.Y + m.Y) / 2), PointDistance(s.X, s.Y, m.X, m.Y), 0.01f, 0);
    JoinToLines(s, m);
    BuildPath();
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CStraightLine::Draw(CDC* ctx)
{
    if (CreationMode == LINE_MODE_DONE) {
        CBaseObj::Draw(ctx);
        return;
    }
    // While drawing: a thin black dashed segment only.
    std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx);
    if (!g)
        return;
    Gdiplus::Pen pen(Gdiplus::Color(0xFF000000), 1.0f);
    const float dashes[] = {4, 4};
    pen.SetDashPattern(dashes, 2);
    g->DrawLine(&pen, StartPt.GetPos(), EndPt.GetPos());
}

void CStraightLine::DrawCtrlPts(CDC* ctx)
{
    if (!DrawEditOutline(ctx, &Path.Path))
        return;
    StartPt.Draw(ctx);
    MiddlePt.Draw(ctx);
    EndPt.Draw(ctx);
}
