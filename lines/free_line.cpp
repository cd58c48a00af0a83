// Freehand strokes and the shape that holds them: the stroke record, drawing a stroke with the
// mouse, moving and turning every stroke with the shape, bounds and drawing.

#include "lines/free_line.h"

#include "lines/owned_list.h"
#include "platform/afx/file_numbers.h"
#include "platform/base/float_int.h"
#include "shapes/shape_graphics.h"
#include "shapes/shape_registry.h"

#include <memory>

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

// Bytes of one stored stroke point: two floats and a type byte.
constexpr uint64_t kStrokePointBytes = 9;

} // namespace

// Freehand strokes are recorded as GDI+ paths and kept in one shape that owns them. A press in the
// freehand tool state makes CurrentStroke with the shape's line settings, mouse moves add segments
// to it, and the release hands it to Strokes and refits the frame. Moving, turning, copying,
// hashing and storing call the base class first or last and then treat each finished stroke in
// turn. The stroke being drawn is part of none of these until the release. Points are held in page
// coordinates, so the strokes must be transformed together with the frame.
IMPLEMENT_SERIAL(CFreeLineObj, CObject, 0)
IMPLEMENT_SERIAL(CFreeLineSetObj, CExtendObj, 0)
// Written to XML as a generic extended shape, without its strokes: no "type" word of its own.
REGISTER_SHAPE_CLASS(CFreeLineSetObj, ShapeClassTraits(TYPE_FREEHAND).NoFill().FixedSize());

// ---------------------------------------------------------------------------------------------
// One stroke

Gdiplus::Color CFreeLineObj::PenColor() const
{
    // A COLORREF keeps red in its low byte, while GDI+ wants red in bits 16 to 23, so the two ends
    // are swapped. The default 0x000000FF with alpha 255 becomes 0xFFFF0000, opaque red.
    const DWORD r = Color & 0xFF, g = (Color >> 8) & 0xFF, b = (Color >> 16) & 0xFF;
    return Gdiplus::Color((DWORD(Alpha & 0xFF) << 24) | (r << 16) | (g << 8) | b);
}

void CFreeLineObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The width and all points are checked before the first value is written, so a number that
        // fails the check leaves no half-written record in the archive.
        RequireBoundedNumbers({Width});
        Gdiplus::PathData data;
        const bool points = StrokePath.GetPathData(&data) == Gdiplus::Ok && data.Count > 0;
        for (int i = 0; points && i < data.Count; ++i)
            RequireBoundedNumbers({data.Points[i].X, data.Points[i].Y});
        ar << UINT(Color) << Width << Hidden << Alpha;
        // A stroke without points, such as one from a press with no move, is stored with a count
        // of 0, and loading stops at that count.
        if (!points) {
            ar << 0;
            return;
        }
        ar << data.Count;
        for (int i = 0; i < data.Count; ++i)
            ar << data.Points[i].X << data.Points[i].Y << BYTE(data.Types[i]);
        return;
    }
    UINT color = 0;
    int count = 0;
    ar >> color >> Width >> Hidden >> Alpha >> count;
    // The width and every point keep the file number rule, or the record is damaged.
    RequireBoundedNumbers({Width});
    Color = color;
    if (count < 1)
        return;
    // The count comes from the archive and sizes both vectors, so it is checked at nine bytes a
    // point before they are allocated: 1000 points stand for 9000 bytes.
    ar.CheckCount(uint64_t(count), kStrokePointBytes);
    std::vector<PointF> points(static_cast<size_t>(count));
    std::vector<BYTE> types(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        ar >> points[size_t(i)].X >> points[size_t(i)].Y >> types[size_t(i)];
        RequireBoundedNumbers({points[size_t(i)].X, points[size_t(i)].Y});
    }
    // The path is built aside and its status tested first, so StrokePath is replaced only by
    // points and types that GDI+ accepted.
    Gdiplus::GraphicsPath loaded(points.data(), types.data(), count, Gdiplus::FillModeAlternate);
    // A path that cannot be built: the record is damaged.
    if (loaded.GetLastStatus() != Gdiplus::Ok)
        throw CArchiveException(CArchiveException::genericException);
    StrokePath.Reset();
    StrokePath.AddPath(&loaded, TRUE);
}

void CFreeLineObj::Draw(CDC* ctx)
{
    if (Hidden != 0)
        return;
    std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx);
    if (!g)
        return;
    g->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::Pen pen(PenColor(), Width);
    g->DrawPath(&pen, &StrokePath);
}

void CFreeLineObj::DrawSelected(CDC* ctx)
{
    std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx);
    if (!g)
        return;
    Gdiplus::Pen pen(PenColor(), Width);
    g->DrawPath(&pen, &StrokePath);
}

void CFreeLineObj::AddSegment(int x1, int y1, int x2, int y2)
{
    // Every mouse move adds its point once: only a segment to the point added last is skipped.
    if (x2 == LastX && y2 == LastY)
        return;
    StrokePath.AddLine(x1, y1, x2, y2);
    LastX = x2;
    LastY = y2;
}

Gdiplus::Rect CFreeLineObj::GetStrokeRect() const
{
    // The pen widens the bounds, so a thick stroke's edges count too and not just its centre line.
    Gdiplus::Pen pen(PenColor(), Width);
    Gdiplus::Rect r;
    StrokePath.GetBounds(&r, nullptr, &pen);
    return r;
}

void CFreeLineObj::InvalidateStroke(IKanvoView* view) const
{
    if (!view)
        return;
    const Gdiplus::Rect r = GetStrokeRect();
    CRect client(r.X, r.Y, r.X + r.Width, r.Y + r.Height);
    view->LogicalToClientRect(&client);
    view->InvalidateClientRect(client);
}

void CFreeLineObj::SetPen(int alpha, COLORREF color, float width)
{
    Alpha = alpha;
    Color = color;
    Width = width;
}

void CFreeLineObj::SetFromLineInfo(DWORD argb, float width, int hidden)
{
    // The ARGB colour's red, green and blue as a COLORREF (0x00BBGGRR), and its alpha.
    Color = ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16);
    // Alpha goes to its own field because Color has no place for it: 0x80FF0000 gives Color
    // 0x000000FF and Alpha 128.
    Alpha = int(argb >> 24);
    Width = width;
    Hidden = hidden;
}

void CFreeLineObj::Translate(float dx, float dy)
{
    Gdiplus::Matrix m;
    m.Translate(dx, dy, Gdiplus::MatrixOrderAppend);
    StrokePath.Transform(&m);
}

CFreeLineObj* CFreeLineObj::Copy() const
{
    auto* copy = new CFreeLineObj;
    // AddPath copies the points, so the new stroke shares nothing with this one. The caller owns
    // the returned object.
    copy->StrokePath.AddPath(&StrokePath, FALSE);
    copy->LastX = LastX;
    copy->LastY = LastY;
    copy->Color = Color;
    copy->Alpha = Alpha;
    copy->Width = Width;
    copy->Hidden = Hidden;
    return copy;
}

// ---------------------------------------------------------------------------------------------
// The shape

CFreeLineSetObj::CFreeLineSetObj()
{
    InitFreeLines();
    LastMouseX = -1;
    LastMouseY = -1;
}

CFreeLineSetObj::CFreeLineSetObj(CPoint p1, CPoint p2) : CExtendObj(p1, p2)
{
    InitFreeLines();
    LastMouseX = p1.x;
    LastMouseY = p1.y;
    SetFrame(float(p1.x), float(p1.y), float(p2.x - p1.x), float(p2.y - p1.y));
    FrameHandles[HANDLE_ROTATE].SetType(CPT_ROTATE);
    FrameHandles[HANDLE_PIVOT].SetType(CPT_PIVOT);
    FrameHandles[HANDLE_PIVOT].SetVisible(CPT_OFF);
    // The first eight frame handles are locked to match the empty size overrides below: strokes
    // can be moved and turned but not stretched.
    for (int n = 0; n < 8; ++n)
        FrameHandles[n].Lock();
    LockState = LOCK_WIDTH | LOCK_HEIGHT;
}

void CFreeLineSetObj::InitFreeLines()
{
    // CurrentStroke is set to null without a delete, so this may run only from a constructor.
    Drawing = FALSE;
    CurrentStroke = nullptr;
    TypeCode = TYPE_FREEHAND;
    ClassName = "CFreeLineSetObj";
    ShadowInfo.FillMode = kNoFill;
    ShadowInfo.ShadowMode = 0;
}

CFreeLineSetObj::~CFreeLineSetObj()
{
    DeleteStrokes();
    // A stroke still being drawn is not in Strokes and needs its own delete. EndTrack clears the
    // pointer when it hands the stroke over, so nothing is deleted twice.
    delete CurrentStroke;
}

void CFreeLineSetObj::DeleteStrokes()
{
    for (CFreeLineObj* s : Strokes)
        delete s;
    Strokes.clear();
}

void CFreeLineSetObj::InvalidateView()
{
    if (IKanvoView* view = GetView())
        view->InvalidateClient();
}

void CFreeLineSetObj::Serialize(CArchive& ar)
{
    CExtendObj::Serialize(ar);
    SerializeOwnedList(ar, Strokes);
}

void CFreeLineSetObj::HashOwnedState(vistrel::StateHasher& hasher) const
{
    // The number of strokes goes in first, and a null entry still adds a word, so its place in the
    // list counts.
    hasher.Word(Strokes.size());
    for (const CFreeLineObj* stroke : Strokes) {
        if (!stroke) {
            hasher.Word(0);
            continue;
        }
        // The last point a stroke was drawn to is not in its record.
        HashPath(hasher, stroke->StrokePath);
        // Colour fills the upper 32 bits and alpha the lower. The cast to uint32_t keeps a
        // negative alpha from spreading its sign bits over the colour.
        hasher.Word(uint64_t(stroke->Color) << 32 | uint32_t(stroke->Alpha));
        hasher.Pod(stroke->Width);
        hasher.Word(uint64_t(uint32_t(stroke->Hidden)));
    }
    CExtendObj::HashOwnedState(hasher);
}

// Only the first and last member of the run are named; LastMouseX is covered because it is
// declared between them. Keep these three members together and in this order.
void CFreeLineSetObj::AddImageGaps(ImageGaps& gaps) const
{
    CExtendObj::AddImageGaps(gaps);
    // The drawing state and the last mouse point, which a press sets and no record holds.
    gaps.Add(&Drawing, &LastMouseY);
}

CBaseObj* CFreeLineSetObj::Clone(IKanvoDoc* document)
{
    auto* copy = new CFreeLineSetObj;
    CopyTo(copy, this, document);
    return copy;
}

void CFreeLineSetObj::CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document)
{
    auto* d = dynamic_cast<CFreeLineSetObj*>(dest);
    auto* s = dynamic_cast<CFreeLineSetObj*>(src);
    // Copying a shape onto itself must stop here, or DeleteStrokes would free the strokes about to
    // be copied.
    if (!d || !s || d == s)
        return;
    CExtendObj::CopyTo(dest, src, document);
    d->DeleteStrokes();
    for (CFreeLineObj* stroke : s->Strokes)
        d->Strokes.push_back(stroke->Copy());
}

// ---------------------------------------------------------------------------------------------
// Size changes leave the shape as it is.

void CFreeLineSetObj::SetSize(float, float, float, float) {}
void CFreeLineSetObj::Resize(float, float, float, float) {}
void CFreeLineSetObj::Scale(float, float, float, float) {}
void CFreeLineSetObj::ScaleWithLabels(float, float, float, float, float, float, float) {}
void CFreeLineSetObj::ResizeByHandle(float, float, int) {}

void CFreeLineSetObj::MoveBy(PointF d)
{
    CExtendObj::MoveBy(d);
    for (CFreeLineObj* s : Strokes)
        s->Translate(d.X, d.Y);
    InvalidateView();
}

void CFreeLineSetObj::RotateGeometry(float angle, PointF c)
{
    CExtendObj::RotateGeometry(angle, c);
    Gdiplus::Matrix m;
    // Appended steps run in the order written: centre to origin, turn, and back. With c at (10,
    // 10) and 90 degrees, (20, 10) goes to (10, 0), then (0, 10), and ends at (10, 20).
    m.Translate(-c.X, -c.Y, Gdiplus::MatrixOrderAppend);
    m.Rotate(angle, Gdiplus::MatrixOrderAppend);
    m.Translate(c.X, c.Y, Gdiplus::MatrixOrderAppend);
    for (CFreeLineObj* s : Strokes)
        s->StrokePath.Transform(&m);
    InvalidateView();
}

// ---------------------------------------------------------------------------------------------
// Bounds

CRect CFreeLineSetObj::GetStrokeBounds(CRect* out)
{
    // UnionRect ignores an empty rectangle, so starting from zeros does not pull the result
    // towards the page origin. With no strokes the result stays empty.
    CRect u(0, 0, 0, 0);
    for (CFreeLineObj* s : Strokes) {
        const Gdiplus::Rect r = s->GetStrokeRect();
        u.UnionRect(CRect(u), CRect(r.X, r.Y, r.X + r.Width, r.Y + r.Height));
    }
    if (out)
        *out = u;
    return u;
}

void CFreeLineSetObj::UpdateBounds()
{
    CExtendObj::UpdateBounds();
    // The margin is the line width plus 6, cut to a whole number: a width of 2.5 gives 8. The
    // repaint area from the base class is then enlarged, not replaced.
    const int d = TruncToInt(double(LineInfo.Width) + 6.0);
    CRect r = GetStrokeBounds(nullptr);
    r.InflateRect(d, d);
    RepaintRect.UnionRect(CRect(RepaintRect), r);
}

RectF CFreeLineSetObj::GetBounds(RectF* out, BOOL store)
{
    Gdiplus::GraphicsPath all;
    for (CFreeLineObj* s : Strokes)
        all.AddPath(&s->StrokePath, FALSE);
    // Flattening turns any curves in loaded strokes into short lines, so the bounds follow the
    // drawn shape and not the Bezier control points. No pen is passed, so unlike GetStrokeBounds
    // the line width is left out.
    all.Flatten(nullptr, 0.25f);
    RectF r;
    all.GetBounds(&r);
    // A straight level or upright stroke has no extent in one axis; adding 1 keeps the frame from
    // collapsing. A height of 0 becomes 1, and 0.5 becomes 1.5.
    if (r.Width < 1.0f)
        r.Width += 1.0f;
    if (r.Height < 1.0f)
        r.Height += 1.0f;
    if (store)
        Frame = r;
    if (out)
        *out = r;
    return r;
}

void CFreeLineSetObj::BuildPath()
{
    Path.Path.Reset();
    for (CFreeLineObj* s : Strokes)
        Path.Path.AddPath(&s->StrokePath, TRUE);
}

void CFreeLineSetObj::SetLineInfo(const LINEINFO* record)
{
    // The record overwrites the colour, alpha and width of every finished stroke, so strokes drawn
    // with different pens look alike afterwards.
    CExtendObj::SetLineInfo(record);
    if (!record)
        return;
    // Only a stroke whose flag is 0 draws: a line style of 0 (no line) hides the strokes.
    for (CFreeLineObj* s : Strokes)
        s->SetFromLineInfo(record->Color, record->Width, record->Style == 0 ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------
// Drawing strokes with the mouse

void CFreeLineSetObj::BeginTrack(UINT flags, int x, int y)
{
    CExtendObj::BeginTrack(flags, x, y);
    LastMouseX = x;
    LastMouseY = y;
    IKanvoView* view = GetView();
    // Presses in other tool states also arrive here, and they must not start a stroke.
    if (!view || view->GetActionState() != ToolState::Freehand) {
        Drawing = FALSE;
        return;
    }
    // A stroke left from a press that never reached EndTrack is dropped before its pointer is
    // overwritten.
    delete CurrentStroke;
    CurrentStroke = new CFreeLineObj;
    const DWORD c = LineInfo.Color;
    CurrentStroke->SetPen(int(c >> 24), ((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16), LineInfo.Width);
    Drawing = TRUE;
}

void CFreeLineSetObj::TrackMouse(UINT flags, int x, int y)
{
    // Each segment runs from the last mouse position to the new one, so a press at (10, 10)
    // followed by a move to (12, 11) adds the first line between those points.
    if (Tracking && Drawing && CurrentStroke && (x != LastMouseX || y != LastMouseY)) {
        CurrentStroke->AddSegment(LastMouseX, LastMouseY, x, y);
        CurrentStroke->InvalidateStroke(GetView());
    }
    // The position is kept even when nothing is drawn, and only after the segment has used the old
    // one as its start.
    LastMouseX = x;
    LastMouseY = y;
    CExtendObj::TrackMouse(flags, x, y);
}

void CFreeLineSetObj::EndTrack(UINT flags, int x, int y)
{
    CExtendObj::EndTrack(flags, x, y);
    // Tracking that drew nothing ends here, leaving the strokes and the frame as they are.
    if (!CurrentStroke)
        return;
    // Ownership passes to Strokes, and this must come before the bounds are taken so that they
    // include the new stroke.
    Strokes.push_back(CurrentStroke);
    LastMouseX = -1;
    LastMouseY = -1;
    CurrentStroke = nullptr;
    Drawing = FALSE;
    // The frame fits the union of every stroke.
    const CRect r = GetStrokeBounds(nullptr);
    UpdateBounds();
    SetFrame(float(r.left), float(r.top), float(r.Width()), float(r.Height()));
    InvalidateView();
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CFreeLineSetObj::DrawBody(CDC* ctx)
{
    CExtendObj::DrawBody(ctx);
    // The stroke in progress is painted first and so lies beneath the finished ones; after the
    // release it is last in the list and lies on top.
    if (CurrentStroke)
        CurrentStroke->Draw(ctx);
    for (CFreeLineObj* s : Strokes)
        s->Draw(ctx);
}

void CFreeLineSetObj::DrawCtrlPts(CDC* ctx)
{
    CExtendObj::DrawCtrlPts(ctx);
    for (CFreeLineObj* s : Strokes)
        s->DrawSelected(ctx);
}
