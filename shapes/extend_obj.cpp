/*
 * Keeps the frame of a rectangular shape: ten handles, a centre, a size, an angle and a list of
 * connection points that follow the frame. Placing a shape lays the handles out unrotated, then
 * builds its parts, its stored Frame and its repaint rectangle. Moving and rotating change the
 * handle positions directly, while UpdateCtrlPts derives them again from centre, size, angle and
 * scales. Both ways must agree, because bounds, hit tests and the frame polygon read the corner
 * handles, not Width and Height. Code that changes geometry therefore has to end with
 * UpdateBounds, or RepaintRect still describes the old place.
 */
#include "shapes/extend_obj.h"

#include "platform/base/float_int.h"

#include "shapes/frame_math.h"

#include <algorithm>
#include <cmath>

using Gdiplus::PointF;
using Gdiplus::RectF;

IMPLEMENT_SERIAL(CExtendObj, CBaseObj, 0)

// ---------------------------------------------------------------------------------------------
// Construction

CExtendObj::CExtendObj()
{
    InitExtend();
}

CExtendObj::CExtendObj(CPoint p1, CPoint p2) : CBaseObj(p1, p2)
{
    InitExtend();
}

// Both constructors run this after the base constructor, so the type code and class name set here
// replace whatever the base put there.
void CExtendObj::InitExtend()
{
    RotAnchor = PointF(0, 0);
    AnchorOff = 0;
    TypeCode = TYPE_EXTEND;
    ClassName = "CExtendObj";
}

// The shape owns its connection points. GetNext moves pos on before the point is deleted, so the
// walk never reads a freed entry, and RemoveAll then drops the dangling pointers.
CExtendObj::~CExtendObj()
{
    for (POSITION pos = ConnectCpt.GetHeadPosition(); pos;)
        delete ConnectCpt.GetNext(pos);
    ConnectCpt.RemoveAll();
    ConnectInfo.clear();
}

// Takes the position in the list, the same number HitConnectPointInTool adds to HIT_CONNECT_POINT.
// A negative index, one past the end or an entry of another type gives nullptr, so callers must
// check the result.
CCtrlPt* CExtendObj::GetConnectPoint(int index) const
{
    if (index < 0)
        return nullptr;
    POSITION pos = ConnectCpt.FindIndex(index);
    return pos ? dynamic_cast<CCtrlPt*>(ConnectCpt.GetAt(pos)) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Layout of the handles

void CExtendObj::LayoutFrame(float x, float y, float w, float h)
{
    // Handles 0 to 7 run clockwise from the top left corner: even numbers are corners, odd ones
    // the middles of the sides. SetLockState, UpdateCornerHandles and GetFramePolygon rely on this
    // numbering.
    FrameHandles[0].SetPos(x, y);
    FrameHandles[1].SetPos(x + w / 2, y);
    FrameHandles[2].SetPos(x + w, y);
    FrameHandles[3].SetPos(x + w, y + h / 2);
    FrameHandles[4].SetPos(x + w, y + h);
    FrameHandles[5].SetPos(x + w / 2, y + h);
    FrameHandles[6].SetPos(x, y + h);
    FrameHandles[7].SetPos(x, y + h / 2);
    // The rotation handle stands 25 units above the top edge.
    FrameHandles[HANDLE_ROTATE].SetPos(x + w / 2, y - 25);
    FrameHandles[HANDLE_PIVOT].SetPos(x + w / 2, y + h / 2);
    // Zero scales mean a pivot at the centre. They are reset together with its position, otherwise
    // the next FrameLayout would move the pivot back to its old offset.
    FrameHandles[HANDLE_PIVOT].XScale = 0;
    FrameHandles[HANDLE_PIVOT].YScale = 0;
}

// Places an unrotated frame from its top left corner; Angle plays no part. A frame at (10, 20) of
// 100 by 50 gets the centre (60, 45), the rotation anchor (60, 20) and the aspect 0.5. The centre
// can be read from the pivot handle because LayoutFrame has just put it there.
void CExtendObj::SetFrame(float x, float y, float w, float h)
{
    LayoutFrame(x, y, w, h);
    const PointF pivot = FrameHandles[HANDLE_PIVOT].GetPos();
    CenterX = pivot.X;
    CenterY = pivot.Y;
    RotAnchor = FrameHandles[1].GetPos();
    Width = w;
    Height = h;
    // A zero or undefined ratio would poison every later aspect-keeping drag: keep the old one.
    const float aspect = h / w;
    if (std::isfinite(aspect) && aspect != 0.0f)
        Aspect = aspect;
}

void CExtendObj::SetFrame(int x, int y, int w, int h)
{
    SetFrame(float(x), float(y), float(w), float(h));
}

// Takes the centre, where LayoutFrame wants the top left corner. The pivot starts hidden. Centre,
// Width and Height are not set here, so both callers run the base class's placement first.
void CExtendObj::PlaceHandles(PointF c, float w, float h)
{
    FrameHandles[HANDLE_ROTATE].SetType(CPT_ROTATE);
    FrameHandles[HANDLE_PIVOT].SetType(CPT_PIVOT);
    FrameHandles[HANDLE_PIVOT].SetVisible(CPT_OFF);
    LayoutFrame(c.X - w / 2, c.Y - h / 2, w, h);
    RotAnchor = PointF(c.X, c.Y - h / 2);
}

// Full placement: InitParts creates the label, adjustment handles and connection points. It
// follows PlaceHandles so that the parts are built on a frame already in place. GetBounds is
// called only for its side effect of storing Frame.
void CExtendObj::SetPosition(PointF c, float w, float h, int subID)
{
    CBaseObj::SetPosition(c, w, h, subID);
    PlaceHandles(c, w, h);
    InitParts();
    GetBounds(nullptr, TRUE);
    UpdateShadowAnchor();
    UpdateBounds();
    InvalidateOffset(0, 0);
}

// Unlike SetPosition, this only rebuilds the path: it does not run InitParts and asks for no
// repaint, which is left to the caller.
void CExtendObj::SetPositionMarked(PointF c, float w, float h, int subID)
{
    CBaseObj::SetPositionMarked(c, w, h, subID);
    PlaceHandles(c, w, h);
    BuildPath();
    GetBounds(nullptr, TRUE);
    UpdateShadowAnchor();
    UpdateBounds();
}

void CExtendObj::InitParts()
{
    AddTextLabel();
    CreateAdjustHandles();
    CreateConnectPoints();
    BuildPath();
}

// Computes the ten handle positions plus, as the last entry, the rotation anchor, without changing
// the shape. The entry order must match the handle numbers, since UpdateCtrlPts copies them by
// index.
void CExtendObj::FrameLayout(PointF out[FRAME_HANDLE_COUNT + 1]) const
{
    const float w = Width, h = Height, cx = CenterX, cy = CenterY;
    // The pivot's scales are fractions of the size, measured from the centre: with Width 100 and
    // XScale 0.25 it lies 25 to the right. The rotation handle and anchor follow it sideways but
    // stay level with the top edge until the turn.
    const float px = cx + FrameHandles[HANDLE_PIVOT].XScale * w, py = cy + FrameHandles[HANDLE_PIVOT].YScale * h;
    const PointF pts[FRAME_HANDLE_COUNT + 1] = {
        {cx - w / 2, cy - h / 2}, {cx, cy - h / 2}, {cx + w / 2, cy - h / 2}, {cx + w / 2, cy},
        {cx + w / 2, cy + h / 2}, {cx, cy + h / 2}, {cx - w / 2, cy + h / 2}, {cx - w / 2, cy},
        {px, cy - h / 2 - 25},    {px, py},         {px, cy - h / 2},
    };
    // The turn is about the frame's centre, not the pivot, because the points above are laid out
    // around the centre.
    const PointF c(cx, cy);
    for (int i = 0; i <= FRAME_HANDLE_COUNT; ++i)
        out[i] = Angle != 0 ? RotatePointAbout(pts[i], Angle, c) : pts[i];
}

void CExtendObj::UpdateCtrlPts()
{
    const float w = Width, h = Height, cx = CenterX, cy = CenterY;
    PointF pts[FRAME_HANDLE_COUNT + 1];
    FrameLayout(pts);
    const PointF c(cx, cy);
    for (int i = 0; i < FRAME_HANDLE_COUNT; ++i)
        FrameHandles[i].SetPos(pts[i].X, pts[i].Y);
    RotAnchor = pts[FRAME_HANDLE_COUNT];
    for (POSITION pos = ConnectCpt.GetHeadPosition(); pos;)
        if (auto* pt = dynamic_cast<CCtrlPt*>(ConnectCpt.GetNext(pos))) {
            // A connection point keeps its place as a fraction of the size, so it follows a
            // resize. Scales of 0.5 and 0 put it on the middle of the right edge, before the turn.
            PointF p(cx + pt->XScale * w, cy + pt->YScale * h);
            if (Angle != 0)
                p = RotatePointAbout(p, Angle, c);
            pt->SetPos(p.X, p.Y);
        }
}

// Corner handles are shown only when both sides reach 20, so a frame of 40 by 15 keeps just its
// side handles.
void CExtendObj::UpdateCornerHandles()
{
    const int v = (Width >= 20 && Height >= 20) ? CPT_SHOWN : CPT_OFF;
    for (int n : {0, 2, 4, 6})
        FrameHandles[n].SetVisible(v);
}

// The frame as it would lie without its rotation: two opposite corners are turned back by Angle
// about the centre. A 100 by 50 frame centred on (50, 25) gives (0, 0) to (100, 50) at any angle,
// apart from float rounding.
CRect CExtendObj::GetFrameRect() const
{
    const PointF c(CenterX, CenterY);
    const PointF a = RotatePointAbout(FrameHandles[0].GetPos(), -Angle, c);
    const PointF b = RotatePointAbout(FrameHandles[4].GetPos(), -Angle, c);
    return CRect(TruncToCoord(a.X), TruncToCoord(a.Y), TruncToCoord(b.X), TruncToCoord(b.Y));
}

void CExtendObj::GetFramePolygon(PointF corners[4]) const
{
    corners[0] = FrameHandles[0].GetPos();
    corners[1] = FrameHandles[2].GetPos();
    corners[2] = FrameHandles[4].GetPos();
    corners[3] = FrameHandles[6].GetPos();
}

// ---------------------------------------------------------------------------------------------
// Geometry

void CExtendObj::MoveBy(PointF d)
{
    CBaseObj::MoveBy(d);
    for (CCtrlPt& h : FrameHandles)
        h.Offset(d.X, d.Y);
    RotAnchor = PointF(RotAnchor.X + d.X, RotAnchor.Y + d.Y);
    for (POSITION pos = ConnectCpt.GetHeadPosition(); pos;)
        if (auto* pt = dynamic_cast<CCtrlPt*>(ConnectCpt.GetNext(pos)))
            pt->Offset(d.X, d.Y);
}

// The repaint request comes before the move for the area being left, and again after UpdateBounds
// for the new one. Dropping either would leave a stale image.
void CExtendObj::Offset(int dx, int dy)
{
    InvalidateOffset(0, 0);
    MoveBy(PointF(float(dx), float(dy)));
    RefreshShadowBounds();
    UpdateConnectors();
    UpdateBounds();
    InvalidateOffset(0, 0);
}

// Turns the points and the finished path by the same matrix, so the path need not be rebuilt. The
// angle is recorded separately: RotateAt calls AddAngle afterwards.
void CExtendObj::RotateGeometry(float angle, PointF c)
{
    CBaseObj::RotateGeometry(angle, c);
    Gdiplus::Matrix m;
    m.RotateAt(angle, c);
    TurnFrameParts(m);
    Path.Path.Transform(&m);
}

void CExtendObj::TurnFrameParts(const Gdiplus::Matrix& m)
{
    auto turn = [&m](PointF p) {
        m.TransformPoints(&p, 1);
        return p;
    };
    for (CCtrlPt& h : FrameHandles) {
        const PointF p = turn(h.GetPos());
        h.SetPos(p.X, p.Y);
    }
    // The centre must turn too, since the rotation point may lie elsewhere. Turning 90 degrees
    // about (0, 25) takes a centre of (50, 25) to (0, 75).
    const PointF centre = turn(PointF(CenterX, CenterY));
    CenterX = centre.X;
    CenterY = centre.Y;
    RotAnchor = turn(RotAnchor);
    for (CTypedPtrList<CObList, CCtrlPt*>* list : {&ConnectCpt, &CptAlter})
        for (POSITION pos = list->GetHeadPosition(); pos;)
            if (auto* pt = dynamic_cast<CCtrlPt*>(list->GetNext(pos))) {
                const PointF p = turn(pt->GetPos());
                pt->SetPos(p.X, p.Y);
            }
}

void CExtendObj::RotateAt(float angle, float cx, float cy)
{
    RotateGeometry(angle, PointF(cx, cy));
    UpdateConnectors();
    AddAngle(angle);
}

void CExtendObj::RotateBy(float angle)
{
    InvalidateOffset(0, 0);
    // The pivot is copied before the turn, as RotateAt rewrites the handles.
    const PointF pivot = FrameHandles[HANDLE_PIVOT].GetPos();
    RotateAt(angle, pivot.X, pivot.Y);
    AddAngle2(angle);
    RefreshShadowBounds();
    UpdateBounds();
    InvalidateOffset(0, 0);
}

// The same turn as RotateBy without repaint requests or new bounds; the caller has to see to
// those.
void CExtendObj::RotateAboutCtrlPt(float angle)
{
    const PointF pivot = FrameHandles[HANDLE_PIVOT].GetPos();
    RotateAt(angle, pivot.X, pivot.Y);
    AddAngle2(angle);
}

// ---------------------------------------------------------------------------------------------
// Bounds

CRect CExtendObj::GetStrokeBounds(CRect* out)
{
    PointF c[4];
    GetFramePolygon(c);
    float l = c[0].X, t = c[0].Y, r = c[0].X, b = c[0].Y;
    for (const PointF& p : c) {
        l = std::min(l, p.X);
        t = std::min(t, p.Y);
        r = std::max(r, p.X);
        b = std::max(b, p.Y);
    }
    const CRect rect{TruncToCoord(l), TruncToCoord(t), TruncToCoord(r), TruncToCoord(b)};
    if (out)
        *out = rect;
    return rect;
}

// The axis-parallel box around the turned corners, in floats. A side shorter than 1 grows by 1, so
// a flat line of height 0 gets height 1 and the box is never empty. Frame changes only when store
// is set.
RectF CExtendObj::GetBounds(RectF* out, BOOL store)
{
    PointF c[4];
    GetFramePolygon(c);
    float l = c[0].X, t = c[0].Y, r = c[0].X, b = c[0].Y;
    for (const PointF& p : c) {
        l = std::min(l, p.X);
        t = std::min(t, p.Y);
        r = std::max(r, p.X);
        b = std::max(b, p.Y);
    }
    RectF rect(l, t, r - l, b - t);
    if (rect.Width < 1)
        rect.Width += 1;
    if (rect.Height < 1)
        rect.Height += 1;
    if (store)
        Frame = rect;
    if (out)
        *out = rect;
    return rect;
}

// Collects everything the shape may paint, handles included, into RepaintRect. A part left out
// here would leave traces on the screen when the shape moves.
void CExtendObj::UpdateBounds()
{
    // The frame's bounds, grown by the line width and a margin for the handles.
    CRect r = GetStrokeBounds(nullptr);
    // A line width of 2 gives a margin of 8 on each side.
    const int p = TruncToCoord(double(LineInfo.Width) + 6);
    r.InflateRect(p, p);
    // The shadow.
    if (ShadowInfo.ShadowMode != 0) {
        CRect shadow;
        GetShadowBounds(&shadow);
        // The union's target is also one of its sources, so a copy of r is passed as input.
        r.UnionRect(CRect(r), shadow);
    }
    // Pivot and rotation handle.
    const PointF pv = FrameHandles[HANDLE_PIVOT].GetPos(), rh = FrameHandles[HANDLE_ROTATE].GetPos();
    CRect rot(TruncToCoord(std::min(pv.X, rh.X)), TruncToCoord(std::min(pv.Y, rh.Y)),
              TruncToCoord(std::max(pv.X, rh.X)), TruncToCoord(std::max(pv.Y, rh.Y)));
    rot.InflateRect(6, 6);
    r.UnionRect(CRect(r), rot);
    // Connection points.
    for (POSITION pos = ConnectCpt.GetHeadPosition(); pos;)
        if (auto* pt = dynamic_cast<CCtrlPt*>(ConnectCpt.GetNext(pos))) {
            const PointF q = pt->GetPos();
            const int x = TruncToCoord(q.X), y = TruncToCoord(q.Y);
            const CRect box(x - 5, y - 5, x + 5, y + 5);
            r.UnionRect(CRect(r), box);
        }
    // Labels that show text.
    for (POSITION pos = Labels.GetHeadPosition(); pos;)
        if (auto* label = dynamic_cast<CBaseObj*>(Labels.GetNext(pos)))
            if (LabelHasText(label)) {
                // The label's own rectangle is brought up to date first, because the union reads
                // it.
                label->UpdateBounds();
                r.UnionRect(CRect(r), label->RepaintRect);
            }
    RepaintRect = r;
}

void CExtendObj::RecalcBounds(int)
{
    UpdateBounds();
}

void CExtendObj::RefreshBounds()
{
    // The shadow goes first, since UpdateBounds adds the shadow's bounds.
    RefreshShadowBounds();
    UpdateBounds();
}

BOOL CExtendObj::IsInsideRect(int left, int top, int right, int bottom)
{
    // Checking the four corners is enough, because a rectangle that holds them holds the whole
    // frame. Corners on the border count as inside; line width and shadow are ignored.
    PointF c[4];
    GetFramePolygon(c);
    for (const PointF& p : c)
        if (p.X < left || p.X > right || p.Y < top || p.Y > bottom)
            return FALSE;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Hits and cursors

BOOL CExtendObj::HitTest(int x, int y)
{
    // Labels are asked first, so text lying outside the frame still hits the shape, and the
    // label's own result is passed on.
    for (POSITION pos = Labels.GetHeadPosition(); pos;)
        if (auto* label = dynamic_cast<CBaseObj*>(Labels.GetNext(pos)))
            if (BOOL hit = label->HitTest(x, y))
                return hit;
    PointF c[4];
    GetFramePolygon(c);
    Gdiplus::GraphicsPath frame;
    // The test uses the frame's area, not the drawn path, so a click in an empty corner of the
    // frame counts as a hit.
    frame.AddPolygon(c, 4);
    return frame.IsVisible(x, y) ? TRUE : FALSE;
}

int CExtendObj::HitConnectPointInTool(int x, int y)
{
    // Without a view the state counts as idle and no point is found.
    IKanvoView* view = GetView();
    const ToolState state = view ? view->GetActionState() : ToolState::Idle;
    if (state != ToolState::ConnectPointArmed && state != ToolState::ConnectPointDrag)
        return HIT_NONE;
    int i = 0;
    // The counter advances for each list entry, even one that is no control point, to keep the
    // code in step with GetConnectPoint.
    for (POSITION pos = ConnectCpt.GetHeadPosition(); pos; ++i)
        if (auto* pt = dynamic_cast<CCtrlPt*>(ConnectCpt.GetNext(pos)))
            if (pt->HitTest(x, y, 6))
                return HIT_CONNECT_POINT + i;
    return HIT_NONE;
}

int CExtendObj::HitTestHandle(int x, int y)
{
    // The connection-point tool finds connection points of any shape.
    const int code = HitConnectPointInTool(x, y);
    // This relies on HIT_NONE being negative and the connection point codes not.
    if (code >= 0)
        return code;
    // Handles belong to selected shapes only; an unselected shape answers for its body alone.
    if (!IsSelected())
        return HitTest(x, y) ? HIT_BODY : HIT_NONE;
    // Frame handles.
    for (int n = 0; n < FRAME_HANDLE_COUNT; ++n)
        if (FrameHandles[n].HitTest(x, y, 6))
            return HIT_SIZE_HANDLE + n;
    // Adjustment handles.
    int j = 0;
    // Frame handles were tried before these, so they win where both overlap. The position j
    // becomes part of the code, except for the special kind, which has one code of its own.
    for (POSITION pos = CptAlter.GetHeadPosition(); pos; ++j)
        if (auto* pt = dynamic_cast<CCtrlPt*>(CptAlter.GetNext(pos)))
            if (pt->HitTest(x, y, 6))
                return pt->IsSegKind(CPT_SEG_SPECIAL) ? HIT_SPECIAL_ADJUST : HIT_ADJUST_HANDLE + j;
    // The body.
    return HitTest(x, y) ? HIT_BODY : HIT_NONE;
}

ViewCursor CExtendObj::GetHandleCursor(int hit, UINT flags)
{
    return HandleCursorIndex(hit, Angle, Tracking != 0, flags);
}

// ---------------------------------------------------------------------------------------------
// Other operations

void CExtendObj::SetSelectBits(DWORD bits, BOOL on)
{
    CBaseObj::SetSelectBits(bits, on);
    // A deselected shape must not keep its pivot showing; selecting it does not turn the pivot on
    // here.
    if (!IsSelected())
        FrameHandles[HANDLE_PIVOT].SetVisible(CPT_OFF);
}

void CExtendObj::SetLockState(DWORD mask)
{
    LockState = mask;
    // All locks but the pivot's are cleared first, so the mask replaces the earlier state instead
    // of adding to it.
    for (int n = 0; n < HANDLE_PIVOT; ++n)
        FrameHandles[n].Unlock();
    const bool aspect = (mask & LOCK_ASPECT) != 0;
    if (mask & LOCK_WIDTH) {
        // These are the handles that can change the width. Handles 1 and 5 change only the height,
        // but with the aspect kept that would change the width as well, so they are locked too.
        // LOCK_ASPECT alone locks nothing here.
        for (int n : {0, 2, 3, 4, 6, 7})
            FrameHandles[n].Lock();
        if (aspect) {
            FrameHandles[1].Lock();
            FrameHandles[5].Lock();
        }
    }
    if (mask & LOCK_HEIGHT) {
        // The mirror case: corners, top and bottom change the height, and the side handles 3 and 7
        // join them when the aspect is kept.
        for (int n : {0, 1, 2, 4, 5, 6})
            FrameHandles[n].Lock();
        if (aspect) {
            FrameHandles[3].Lock();
            FrameHandles[7].Lock();
        }
    }
    if (mask & LOCK_ROTATION)
        FrameHandles[HANDLE_ROTATE].Lock();
}

void CExtendObj::ShowContextMenu(UINT flags, int x, int y)
{
    CBaseObj::ShowContextMenu(flags, x, y);
}

void CExtendObj::CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document)
{
    if (!dest || !src || dest == src)
        return;
    CBaseObj::CopyTo(dest, src, document);
    // If either object is not of this class, the copy ends with the base part.
    CExtendObj* d = AsExtendObj(dest);
    CExtendObj* s = AsExtendObj(src);
    if (!d || !s)
        return;
    d->AnchorOff = s->AnchorOff;
    d->RotAnchor = s->RotAnchor;
    for (int i = 0; i < FRAME_HANDLE_COUNT; ++i)
        d->FrameHandles[i].Assign(s->FrameHandles[i]);
    // Each point is duplicated because both shapes delete their own; sharing pointers would free
    // them twice. The copies are appended in order, so indexes match the source when the
    // destination's list starts empty.
    for (POSITION pos = s->ConnectCpt.GetHeadPosition(); pos;)
        if (auto* pt = dynamic_cast<CCtrlPt*>(s->ConnectCpt.GetNext(pos)))
            d->ConnectCpt.AddTail(new CCtrlPt(*pt));
}
