// The bar connector: its frame derived from the two ends, the side handles that set its
// thickness and their cursors, moving, turning, copying, its marks and its archive record.

#include "lines/con_bar_vector_obj.h"

#include "platform/afx/file_numbers.h"
#include "shapes/brush_factory.h"
#include "shapes/frame_math.h"
#include "shapes/shape_graphics.h"
#include "shapes/shape_registry.h"

#include <memory>

using Gdiplus::PointF;

namespace {

// The half side of the square around a handle that hits it.
constexpr int kHandleTolerance = 6;

// p turned by angle about c through one GDI+ rotation; nothing turns for angle 0.
void Turn(PointF* pts, int count, float angle, PointF c)
{
    if (angle == 0)
        return;
    Gdiplus::Matrix m;
    m.RotateAt(angle, c);
    m.TransformPoints(pts, count);
}

} // namespace

// The serial macro lets an archive create this class by its name through the default constructor,
// so renaming the class stops stored documents from finding it.
IMPLEMENT_SERIAL(CConBarVectorObj, CConVectorObj, 0)
REGISTER_SHAPE_CLASS(CConBarVectorObj, ShapeClassTraits(TYPE_CONBAR_VECTOR).NoFill().NoOutline().NoPivot().FixedSize());

CConBarVectorObj::CConBarVectorObj()
{
    TypeCode = TYPE_CONBAR_VECTOR;
    ClassName = "CConBarVectorObj";
}

CConBarVectorObj::~CConBarVectorObj() = default;

// The record is the base part, four corners as x and y pairs, then the top and bottom handles.
// Storing and loading must keep this same order, since nothing in the stream marks the fields.
void CConBarVectorObj::Serialize(CArchive& ar)
{
    CConVectorObj::Serialize(ar);
    if (ar.IsStoring()) {
        // All corners are checked before the first one is written, so a bad number is met before
        // any corner reaches the archive. Loading checks each pair as soon as it is read.
        for (const PointF& p : Corners)
            RequireBoundedNumbers({p.X, p.Y});
        for (const PointF& p : Corners)
            ar << p.X << p.Y;
    } else {
        for (PointF& p : Corners) {
            ar >> p.X >> p.Y;
            RequireBoundedNumbers({p.X, p.Y});
        }
    }
    TopHandle.Serialize(ar);
    BottomHandle.Serialize(ar);
}

CBaseObj* CConBarVectorObj::Clone(IKanvoDoc* document)
{
    auto* copy = new CConBarVectorObj;
    CopyTo(copy, this, document);
    // The end styles are refreshed only after CopyTo, so that they are worked out from the copied
    // state and not from that of a newly constructed connector.
    copy->UpdateEndStyle(END_START);
    copy->UpdateEndStyle(END_END);
    return copy;
}

// If either object is not a bar, only the base part is copied; copying a bar onto itself also
// stops there. A new stored point has to be added here as well as in Serialize, MoveBy,
// RotateGeometry and UpdateCtrlPts, because each of them handles the points one by one.
void CConBarVectorObj::CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document)
{
    CConVectorObj::CopyTo(dest, src, document);
    auto* d = dynamic_cast<CConBarVectorObj*>(dest);
    auto* s = dynamic_cast<CConBarVectorObj*>(src);
    if (!d || !s || d == s)
        return;
    d->TopHandle.Assign(s->TopHandle);
    d->BottomHandle.Assign(s->BottomHandle);
    std::copy(s->Corners, s->Corners + 4, d->Corners);
}

// ---------------------------------------------------------------------------------------------
// The frame

void CConBarVectorObj::SetPosition(PointF c, float w, float h, int subID)
{
    CBaseObj::SetPosition(c, w, h, subID);
    const float l = c.X - w / 2, r = c.X + w / 2, t = c.Y - h / 2, b = c.Y + h / 2;
    Corners[0] = PointF(l, t);
    Corners[1] = PointF(r, t);
    Corners[2] = PointF(r, b);
    Corners[3] = PointF(l, b);
    StartPt.SetPos(r, c.Y);
    EndPt.SetPos(l, c.Y);
    TopHandle.SetPos(c.X, t);
    BottomHandle.SetPos(c.X, b);
    // Both ends free.
    StartPt.Type = CPT_FREE_START;
    EndPt.Type = CPT_FREE_END;
    // The parts are made once the corners and ends hold the new frame, and the bounds are taken
    // after that, when the path exists.
    InitParts();
    GetBounds(nullptr, TRUE);
    UpdateShadowAnchor();
    UpdateBounds();
    InvalidateOffset(0, 0);
}

void CConBarVectorObj::InitParts()
{
    CreateAdjustHandles();
    AddTextLabel();
    BuildPath();
}

// Derives every point from the centre, Width, Height and Angle, so those must be set first. The
// ends are overwritten too, not just the corners and handles.
void CConBarVectorObj::UpdateCtrlPts()
{
    const float cx = CenterX, cy = CenterY, w = Width, h = Height;
    const float l = cx - w / 2, r = cx + w / 2, t = cy - h / 2, b = cy + h / 2;
    // Corners, start, end, top, bottom, then the adjustment handles: all turned at once.
    std::vector<PointF> pts{PointF(l, t),  PointF(r, t),  PointF(r, b),  PointF(l, b),
                            PointF(r, cy), PointF(l, cy), PointF(cx, t), PointF(cx, b)};
    for (POSITION pos = CptAlter.GetHeadPosition(); pos;) {
        const CCtrlPt* pt = CptAlter.GetNext(pos);
        // Adjustment handles are kept as fractions of the frame about its centre: an XScale of
        // 0.25 on a width of 80 lies 20 to the right of the centre before turning.
        pts.emplace_back(pt->XScale * w + cx, pt->YScale * h + cy);
    }
    Turn(pts.data(), int(pts.size()), Angle, PointF(cx, cy));
    std::copy(pts.begin(), pts.begin() + 4, Corners);
    StartPt.SetPos(pts[4]);
    EndPt.SetPos(pts[5]);
    TopHandle.SetPos(pts[6]);
    BottomHandle.SetPos(pts[7]);
    // The first eight entries are the fixed points. The list is walked in the same order as above,
    // so each handle gets its own turned place back.
    size_t i = 8;
    for (POSITION pos = CptAlter.GetHeadPosition(); pos;)
        CptAlter.GetNext(pos)->SetPos(pts[i++]);
}

void CConBarVectorObj::SetStartPoint(PointF p)
{
    // The start at the new point; the frame from the ends.
    StartPt.SetPos(p);
    FrameFromEnds(0.0f);
}

void CConBarVectorObj::SetEndPoint(PointF p)
{
    EndPt.SetPos(p);
    FrameFromEnds(0.001f);
}

// Height is left alone, so moving an end changes length and direction but keeps the thickness.
// With the end at (0, 0) and the start at (0, 100), the centre is (0, 50), the angle 90 and the
// width 100.
void CConBarVectorObj::FrameFromEnds(float shortest)
{
    const PointF s = StartPt.GetPos(), e = EndPt.GetPos();
    // The centre between the ends.
    CenterX = (s.X + e.X) * 0.5f;
    CenterY = (s.Y + e.Y) * 0.5f;
    // The direction of the start seen from the end; coincident ends give 0.
    Angle = Angle2 = DirectionAngle(s.X, s.Y, e.X, e.Y);
    // The start turned onto the horizontal through the end.
    PointF t = s;
    Turn(&t, 1, -Angle, e);
    Width = t.X - e.X;
    // Rounding can make the width of nearly coincident ends slightly negative; a negative width
    // would swap the left and right sides in UpdateCtrlPts.
    if (Width < 0)
        Width = shortest;
    // Handles and outline.
    UpdateCtrlPts();
    BuildPath();
}

// ---------------------------------------------------------------------------------------------
// Moving and turning

void CConBarVectorObj::MoveBy(PointF d)
{
    CConVectorObj::MoveBy(d);
    BottomHandle.Offset(d.X, d.Y);
    TopHandle.Offset(d.X, d.Y);
    for (PointF& p : Corners) {
        p.X += d.X;
        p.Y += d.Y;
    }
}

// Turns the places already held by a further angle about c, which need not be the bar's centre.
// The path goes through the same matrix as the corners, so the outline stays on the frame without
// a rebuild.
void CConBarVectorObj::RotateGeometry(float angle, PointF c)
{
    CConVectorObj::RotateGeometry(angle, c);
    Gdiplus::Matrix m;
    m.RotateAt(angle, c);
    PointF pts[6] = {TopHandle.GetPos(), BottomHandle.GetPos(), Corners[0], Corners[1], Corners[2], Corners[3]};
    m.TransformPoints(pts, 6);
    TopHandle.SetPos(pts[0]);
    BottomHandle.SetPos(pts[1]);
    std::copy(pts + 2, pts + 6, Corners);
    Path.Path.Transform(&m);
}

// ---------------------------------------------------------------------------------------------
// Handles

int CConBarVectorObj::HitTestHandle(int x, int y)
{
    // The order of the tests decides between overlapping handles: ends win over side handles, and
    // on a flat bar the top handle wins over the bottom one.
    if (!(SelectState & SELECT_SELECTED))
        return HIT_NONE;
    if (StartPt.HitTest(x, y, kHandleTolerance))
        return HIT_START_END;
    if (EndPt.HitTest(x, y, kHandleTolerance))
        return HIT_END_END;
    if (TopHandle.HitTest(x, y, kHandleTolerance))
        return HIT_SIZE_HANDLE;
    if (BottomHandle.HitTest(x, y, kHandleTolerance))
        return HIT_SIZE_HANDLE + 1;
    // n counts special handles as well, so an ordinary handle's hit code always gives its position
    // in CptAlter: the third one returns HIT_ADJUST_HANDLE + 2.
    int n = 0;
    for (POSITION pos = CptAlter.GetHeadPosition(); pos; ++n) {
        const CCtrlPt* pt = CptAlter.GetNext(pos);
        if (pt->HitTest(x, y, kHandleTolerance))
            return pt->IsSegKind(CPT_SEG_SPECIAL) ? HIT_SPECIAL_ADJUST : HIT_ADJUST_HANDLE + n;
    }
    return HitTest(x, y) ? HIT_BODY : HIT_NONE;
}

ViewCursor CConBarVectorObj::SideHandleCursor(float angle)
{
    // Only one turn is added and nothing is taken off above 360, so the angle should lie between
    // -360 and 360. For example, -30 becomes 330, which falls through to SizeNwse.
    const float a = angle < 0 ? angle + 360.0f : angle;
    if (a <= 20 || (a >= 160 && a <= 200) || a >= 340)
        return ViewCursor::SizeNs;
    if ((a > 20 && a < 70) || (a > 200 && a < 250))
        return ViewCursor::SizeNesw;
    if ((a >= 70 && a <= 110) || (a >= 250 && a <= 290))
        return ViewCursor::SizeWe;
    return ViewCursor::SizeNwse;
}

ViewCursor CConBarVectorObj::GetHandleCursor(int hit, UINT flags)
{
    if (hit < 0)
        return ViewCursor::None;
    if (hit == HIT_BODY || hit == HIT_BODY_MOVING)
        return (flags & 0x8) ? ViewCursor::AddOrCopy : ViewCursor::Move;
    if (hit == HIT_SIZE_HANDLE || hit == HIT_SIZE_HANDLE + 1)
        return SideHandleCursor(Angle);
    return ViewCursor::DragPoint;
}

void CConBarVectorObj::TrackHandle(int hit, int x, int y)
{
    // The base sees every hit first; only the side handles go on to DragSide, which reads the
    // TrackPoint set by SetTrackPoint.
    CConVectorObj::TrackHandle(hit, x, y);
    if (hit != HIT_SIZE_HANDLE && hit != HIT_SIZE_HANDLE + 1)
        return;
    // Only a move of the pointer drags.
    if (!SetTrackPoint(x, y))
        return;
    DragSide(hit);
}

void CConBarVectorObj::DragSide(int hit)
{
    // The handle and the mouse in the un-rotated frame.
    const PointF c(CenterX, CenterY);
    PointF pts[2] = {(hit == HIT_SIZE_HANDLE ? TopHandle : BottomHandle).GetPos(),
                     PointF(float(TrackPoint.x), float(TrackPoint.y))};
    Turn(pts, 2, -Angle, c);
    // Away from the centre line thickens; the bar stops flat.
    const float d = hit == HIT_SIZE_HANDLE ? pts[0].Y - pts[1].Y : pts[1].Y - pts[0].Y;
    // Both sides move by d, so the centre line stays put. With height 20 and the top handle at y
    // 40, a pointer at y 35 gives d = 5 and a height of 30; a pointer at y 65 gives d = -25, and
    // the change is held at -20, leaving height 0.
    float dh = 2 * d;
    if (Height + 2 * d <= 0)
        dh = -Height;
    // No height change, nothing to do.
    if (dh == 0)
        return;
    // Set only once the thickness really changes, so a drag purely along the bar leaves no pending
    // action from here.
    PendingAction = PENDING_SCALE;
    InvalidateOffset(0, 0);
    Resize(0, dh, CenterX, CenterY);
    GetBounds(nullptr, TRUE);
    UpdateShadowAnchor();
    UpdateBounds();
    InvalidateOffset(0, 0);
}

// ---------------------------------------------------------------------------------------------
// Bounds and marks

void CConBarVectorObj::CornerOutline(Gdiplus::GraphicsPath* path) const
{
    path->AddPolygon(Corners, 4);
}

// The bounds come from the turned corners, not from the path, and include no pen width. The result
// is returned and also stored in out unless that is null.
CRect CConBarVectorObj::GetStrokeBounds(CRect* out)
{
    Gdiplus::GraphicsPath outline;
    CornerOutline(&outline);
    Gdiplus::Rect b;
    outline.GetBounds(&b);
    const CRect r(b.X, b.Y, b.X + b.Width, b.Y + b.Height);
    if (out)
        *out = r;
    return r;
}

void CConBarVectorObj::DrawCtrlPts(CDC* ctx)
{
    Gdiplus::GraphicsPath outline;
    CornerOutline(&outline);
    if (!DrawEditOutline(ctx, &outline))
        return;
    CBaseObj::DrawCtrlPts(ctx);
    StartPt.Draw(ctx);
    EndPt.Draw(ctx);
    TopHandle.Draw(ctx);
    BottomHandle.Draw(ctx);
}

// Follows the turned corners, so the mark shows the frame even where a derived shape's path
// differs from it.
void CConBarVectorObj::DrawSelectMarks(CDC* ctx)
{
    Gdiplus::GraphicsPath outline;
    CornerOutline(&outline);
    DrawSelectionOutline(ctx, &outline);
}

void CConBarVectorObj::DrawDragOutline(CDC* ctx, float dx, float dy)
{
    // The whole body at the dragged place, then the frame and the labels' outlines.
    RenderShapeOffset(this, ctx, dx, dy);
    CBaseObj::DrawDragOutline(ctx, dx, dy);
}
