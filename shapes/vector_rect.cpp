// Rectangle and ellipse. The two classes share everything but their figure; the shared steps live
// in the helpers below, each class passes its figure.

#include "shapes/vector_rect.h"

#include "platform/base/float_int.h"
#include "shapes/shape_graphics.h"
#include "shapes/shape_registry.h"
#include "shapes/shape_xml.h"
#include "shapes/text_obj.h"

#include <cstring>
#include <memory>

using Gdiplus::PointF;
using Gdiplus::RectF;

using namespace shape_xml;

IMPLEMENT_SERIAL(CVectorRect, CVectorBase, 0)
REGISTER_SHAPE_CLASS(CVectorRect, ShapeClassTraits(TYPE_RECTANGLE).XmlType("Rectangle"));
IMPLEMENT_SERIAL(CVectorEllipse, CVectorBase, 0)
REGISTER_SHAPE_CLASS(CVectorEllipse, ShapeClassTraits(TYPE_ELLIPSE).XmlType("Ellipse"));

namespace {

enum class Figure { Rectangle, Ellipse };

void AddFigure(Gdiplus::GraphicsPath& path, Figure figure, const RectF& r)
{
    if (figure == Figure::Rectangle)
        path.AddRectangle(r);
    else
        path.AddEllipse(r);
}

// Frame handle 0, truncated toward zero: the corner the drawing started from.
CPoint StartPoint(const CVectorBase& s)
{
    const PointF p = s.FrameHandles[HANDLE_TOP_LEFT].GetPos();
    return CPoint(TruncToCoord(p.X), TruncToCoord(p.Y));
}

CRect RubberBand(const CVectorBase& s, CPoint mouse)
{
    const CPoint start = StartPoint(s);
    CRect r(start.x, start.y, mouse.x, mouse.y);
    r.NormalizeRect();
    return r;
}

void StartDrawing(CVectorBase& s, CPoint& mouse, CPoint p1)
{
    s.FrameHandles[HANDLE_TOP_LEFT].SetPos(float(p1.x), float(p1.y));
    mouse = p1;
    s.UpdateBounds();
}

void TrackRubberBand(CVectorBase& s, CPoint& mouse, int x, int y)
{
    // The old rubber band erased.
    CRect old = RubberBand(s, mouse);
    old.InflateRect(1, 1);
    s.InvalidateArea(old.left, old.top, old.Width(), old.Height());
    // The pointer's new place.
    mouse = CPoint(x, y);
    // The new rubber band shown.
    CRect now = RubberBand(s, mouse);
    now.InflateRect(1, 1);
    s.InvalidateArea(now.left, now.top, now.Width(), now.Height());
}

void DrawRubberBand(const CVectorBase& s, CPoint mouse, CDC* ctx, Figure figure)
{
    std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx);
    if (!g)
        return;
    Gdiplus::Pen pen(Gdiplus::Color(0xFF000000), 1.0f);
    const float dashes[] = {4.0f, 4.0f};
    pen.SetDashPattern(dashes, 2);
    const CRect r = RubberBand(s, mouse);
    const Gdiplus::Rect band(r.left, r.top, r.Width(), r.Height());
    if (figure == Figure::Rectangle)
        g->DrawRectangle(&pen, band);
    else
        g->DrawEllipse(&pen, RectF(band));
    g->Flush();
}

// The mouse-up that ends a drawing. Returns false when the shape was too small and is gone: it has
// left the document and been deleted.
bool FinishDrawing(CVectorBase& s, BOOL& creating, int x, int y, Figure figure)
{
    // Drawing over.
    creating = FALSE;
    // The rectangle between the press and the release.
    const PointF exact = s.FrameHandles[HANDLE_TOP_LEFT].GetPos();
    const CPoint start = StartPoint(s);
    CRect r(start.x, start.y, x, y);
    r.NormalizeRect();
    int w = r.Width(), h = r.Height();
    // A click or a tiny drag leaves no trace.
    if (w < 8 && h < 8) {
        r.InflateRect(1, 1);
        s.InvalidateArea(r.left, r.top, r.Width(), r.Height());
        if (s.Document)
            s.Document->RemoveObject(&s);
        delete &s;
        return false;
    }
    // A figure too small to see is raised to at least 8.
    if (w < 8)
        w += 8;
    if (h < 8)
        h += 8;
    if (IKanvoView* view = s.GetView())
        view->Select(&s, FALSE);
    // The figure.
    AddFigure(s.Path.Path, figure, RectF(float(start.x), float(start.y), float(w), float(h)));
    // The centre comes from the points themselves, not from the raised rectangle.
    s.SetPosition(PointF((exact.X + float(x)) / 2, (exact.Y + float(y)) / 2), float(w), float(h), 0);
    // Added to the drawing.
    s.PendingAction = PENDING_ADD;
    s.FlushPendingAction();
    return true;
}

// The label covering the shape's frame. A shape keeps the label it has: placing it again must not
// pile up empty labels behind the one that holds the text.
void AddCoveringLabel(CBaseObj& s)
{
    if (!s.Labels.IsEmpty())
        return;
    // An empty label, marked as a label.
    auto* label = new CTextObj;
    label->SelectState |= SELECT_LABEL;
    label->SetDocument(s.Document);
    // Over the frame.
    label->SetPositionMarked(PointF(s.CenterX, s.CenterY), s.Width, s.Height, 0);
    // Held.
    s.Labels.AddTail(label);
}

void BuildFigure(CBaseObj& s, Figure figure)
{
    // The old outline dropped.
    s.Path.Path.Reset();
    // The figure over the frame.
    AddFigure(s.Path.Path, figure, RectF(s.CenterX - s.Width / 2, s.CenterY - s.Height / 2, s.Width, s.Height));
    // Turned with the shape.
    if (s.Angle != 0) {
        Gdiplus::Matrix m;
        m.Translate(s.CenterX, s.CenterY);
        m.Rotate(s.Angle);
        m.Translate(-s.CenterX, -s.CenterY);
        s.Path.Path.Transform(&m);
    }
    // The label takes the shape's turn.
    if (!s.Labels.IsEmpty())
        if (CBaseObj* label = s.Labels.GetHead())
            label->Angle = s.Angle;
}

// Everything of the element but the label, which the caller writes as "SubTextObj" after "Format"
// so that the label's text survives the XML form.
void WriteFigure(CBaseObj& s, CXmlNavigator& nav, const char* type)
{
    // The element opened with its type and id.
    AppendEnter(nav, "object");
    Set(nav, "type", type);
    Set(nav, "guid", Int(s.ObjectId));
    // Position and style records.
    AppendEnter(nav, "Content");
    AppendEnter(nav, "Position");
    Set(nav, "CenterX", Real(s.CenterX));
    Set(nav, "CenterY", Real(s.CenterY));
    Set(nav, "Width", Real(s.Width));
    Set(nav, "Height", Real(s.Height));
    Set(nav, "Angle", Real(s.Angle));
    nav.Leave();
    AppendEnter(nav, "Format");
    s.LineInfo.WriteXml(nav);
    s.FillInfo.WriteXml(nav);
    s.ShadowInfo.WriteXml(nav);
    nav.Leave();
    AppendEnter(nav, "SubTextObj");
    if (!s.Labels.IsEmpty())
        if (CBaseObj* label = s.Labels.GetHead())
            label->WriteXml(nav);
    nav.Leave();
    // Out of "Content" and "object".
    nav.Leave();
    nav.Leave();
}

// Reading of the element; readLabel reads the "SubTextObj" child that follows "Format".
template <typename ReadLabel> void ReadFigure(CBaseObj& s, CXmlNavigator& nav, const char* name, ReadLabel readLabel)
{
    // The element is only read under the name "Content".
    if (!name || std::strcmp(name, "Content") != 0)
        return;
    // Into "Content".
    if (!FindEnter(nav, "Content"))
        return;
    if (s.ReadXmlPosition(nav))
        s.PlaceAtReadPosition(1, FALSE);
    // The style records.
    if (FindEnter(nav, "Format")) {
        s.LineInfo.ReadXml(nav, "LineInfo");
        s.FillInfo.ReadXml(nav, "FillInfo");
        s.ShadowInfo.ReadXml(nav, "ShadowInfo");
        nav.Leave();
    }
    // The label written after "Format": one with text replaces the fresh empty one and turns with
    // the shape.
    CBaseObj* before = s.Labels.IsEmpty() ? nullptr : s.Labels.GetHead();
    readLabel();
    if (!s.Labels.IsEmpty() && s.Labels.GetHead() != before) {
        s.Labels.GetHead()->Angle = s.Angle;
        s.UpdateBounds();
    }
    // "Info" carries nothing.
    if (FindEnter(nav, "Info"))
        nav.Leave();
    // Out of "Content".
    nav.Leave();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CVectorRect

CVectorRect::CVectorRect()
{
    TypeCode = TYPE_RECTANGLE;
    ClassName = "CVectorRect";
}

CVectorRect::CVectorRect(CPoint p1, CPoint p2) : CVectorBase(p1, p2)
{
    TypeCode = TYPE_RECTANGLE;
    ClassName = "CVectorRect";
    bCreating = TRUE;
    StartDrawing(*this, MousePoint, p1);
}

CVectorRect::~CVectorRect() = default;

void CVectorRect::Serialize(CArchive& ar)
{
    CVectorBase::Serialize(ar);
}

CBaseObj* CVectorRect::Clone(IKanvoDoc* document)
{
    auto* copy = new CVectorRect;
    copy->CopyTo(copy, this, document);
    return copy;
}

void CVectorRect::EndTrack(UINT flags, int x, int y)
{
    if (!bCreating) {
        CVectorBase::EndTrack(flags, x, y);
        return;
    }
    FinishDrawing(*this, bCreating, x, y, Figure::Rectangle); // may delete this
}

void CVectorRect::TrackMouse(UINT flags, int x, int y)
{
    if (bCreating)
        TrackRubberBand(*this, MousePoint, x, y);
    else
        CVectorBase::TrackMouse(flags, x, y);
}

void CVectorRect::Draw(CDC* ctx)
{
    if (bCreating)
        DrawRubberBand(*this, MousePoint, ctx, Figure::Rectangle);
    else
        CVectorBase::Draw(ctx);
}

void CVectorRect::AddTextLabel()
{
    AddCoveringLabel(*this);
}

void CVectorRect::InitParts()
{
    AddTextLabel();
    BuildPath();
}

void CVectorRect::BuildPath()
{
    BuildFigure(*this, Figure::Rectangle);
}

void CVectorRect::WriteXml(CXmlNavigator& nav)
{
    WriteFigure(*this, nav, "Rectangle");
}

void CVectorRect::ReadXml(CXmlNavigator& nav, const char* name)
{
    ReadFigure(*this, nav, name, [&] { ReadXmlLabel(nav); });
}

// ---------------------------------------------------------------------------------------------
// CVectorEllipse

CVectorEllipse::CVectorEllipse()
{
    TypeCode = TYPE_ELLIPSE;
    ClassName = "CVectorEllipse";
}

CVectorEllipse::CVectorEllipse(CPoint p1, CPoint p2) : CVectorBase(p1, p2)
{
    TypeCode = TYPE_ELLIPSE;
    ClassName = "CVectorEllipse";
    bCreating = TRUE;
    StartDrawing(*this, MousePoint, p1);
}

CVectorEllipse::~CVectorEllipse() = default;

void CVectorEllipse::Serialize(CArchive& ar)
{
    CVectorBase::Serialize(ar);
}

CBaseObj* CVectorEllipse::Clone(IKanvoDoc* document)
{
    auto* copy = new CVectorEllipse;
    copy->CopyTo(copy, this, document);
    return copy;
}

void CVectorEllipse::EndTrack(UINT flags, int x, int y)
{
    if (!bCreating) {
        CVectorBase::EndTrack(flags, x, y);
        return;
    }
    FinishDrawing(*this, bCreating, x, y, Figure::Ellipse); // may delete this
}

void CVectorEllipse::TrackMouse(UINT flags, int x, int y)
{
    if (bCreating)
        TrackRubberBand(*this, MousePoint, x, y);
    else
        CVectorBase::TrackMouse(flags, x, y);
}

void CVectorEllipse::Draw(CDC* ctx)
{
    if (bCreating)
        DrawRubberBand(*this, MousePoint, ctx, Figure::Ellipse);
    else
        CVectorBase::Draw(ctx);
}

void CVectorEllipse::AddTextLabel()
{
    AddCoveringLabel(*this);
}

void CVectorEllipse::InitParts()
{
    AddTextLabel();
    BuildPath();
}

void CVectorEllipse::BuildPath()
{
    BuildFigure(*this, Figure::Ellipse);
}

void CVectorEllipse::WriteXml(CXmlNavigator& nav)
{
    WriteFigure(*this, nav, "Ellipse");
}

void CVectorEllipse::ReadXml(CXmlNavigator& nav, const char* name)
{
    ReadFigure(*this, nav, name, [&] { ReadXmlLabel(nav); });
}
