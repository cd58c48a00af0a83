// Callouts: the leader and the box of each kind, the bracket handle of kind 13, hit tests by the
// box and the leader.

#include "parametric/remark_obj.h"

#include "platform/base/float_int.h"
#include "shapes/frame_math.h"
#include "shapes/shape_registry.h"
#include "shapes/text_obj.h"

using Gdiplus::PointF;
using Gdiplus::RectF;

IMPLEMENT_SERIAL(CRemarkObj, CMultiConVector, 0)
// Written as "BasicObject" and read back through its library template. Kinds 3, 6, 9 and 12
// draw no box; they are hit inside it all the same.
REGISTER_SHAPE_CLASS(CRemarkObj, ShapeClassTraits(TYPE_REMARK).KindRange(1, 13));

namespace {

// Where the leader leaves the box: the middle of the left edge, or of the bottom edge.
bool LeavesBottom(int kind)
{
    return (kind >= 4 && kind <= 6) || (kind >= 10 && kind <= 12);
}

bool IsBent(int kind)
{
    return kind >= 7 && kind <= 12;
}

// What the kind draws of the box: 0 a rectangle, 1 one edge, 2 nothing, 3 the bracket.
int BoxForm(int kind)
{
    if (kind == 13)
        return 3;
    return (kind - 1) % 3;
}

} // namespace

CRemarkObj::CRemarkObj()
{
    ClassName = "CRemarkObj";
    TypeCode = TYPE_REMARK;
}

CRemarkObj::~CRemarkObj() = default;

CBaseObj* CRemarkObj::Clone(IKanvoDoc* document)
{
    auto* copy = new CRemarkObj;
    CopyTo(copy, this, document);
    copy->BuildPath();
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Parts

void CRemarkObj::AddTextLabel()
{
    if (SubID >= 1)
        AddPartLabel(*this, PointF(CenterX, CenterY), Width, Height);
}

void CRemarkObj::BuildPieces()
{
    if (!HasKind())
        return;
    AddPiece(PIECE_FRAME);
    AddPiece(PATH_FILLED);
}

void CRemarkObj::CreateLinkHandles()
{
    if (!HasKind())
        return;
    const bool below = LeavesBottom(SubID);
    const float xs = below ? -0.5f : -0.8333333f, ys = below ? 2.0f : 1.0f;
    AddLinkHandle(PointF(CenterX + xs * Width, CenterY + ys * Height), xs, ys, kFreeLink);
}

void CRemarkObj::CreateAdjustHandles()
{
    if (SubID != 13)
        return;
    auto* h = new CCtrlPt(PointF(CenterX - Width / 3, CenterY + Height / 2), CPT_ADJUST, CPT_SHOWN, 4);
    h->XScale = -0.33333334f;
    h->YScale = 0.5f;
    CptAlter.AddTail(h);
}

void CRemarkObj::CreateConnectPoints() {}

void CRemarkObj::UpdateCtrlPts()
{
    // The leader tip and the bracket handle stay: a resize keeps the tip where it is.
    CExtendObj::UpdateCtrlPts();
}

// ---------------------------------------------------------------------------------------------
// Outline

void CRemarkObj::BuildPath()
{
    CPath* leader = PieceAt(0);
    CPath* body = PieceAt(1);
    if (!HasKind())
        return;
    // Without pieces the piece rectangle is the frame's alone.
    if (!leader) {
        KeepPiecesBounds();
        return;
    }
    const auto [CX, CY, W, H, L, T, R, B] = EdgesOf(*this);
    const PointF c(CX, CY);
    // The leader, from the link handle turned back into the frame.
    leader->Path.Reset();
    const std::vector<PointF> tips = UnrotatedLinkPositions();
    const size_t used = SubID == 13 ? std::min<size_t>(tips.size(), 1) : tips.size();
    for (size_t i = 0; i < used; ++i) {
        const float hx = tips[i].X, hy = tips[i].Y;
        if (!IsBent(SubID)) {
            const PointF at = LeavesBottom(SubID) ? PointF(CX, B) : PointF(L, CY);
            leader->Path.AddLine(PointF(hx, hy), at);
            leader->Path.CloseFigure();
        } else if (!LeavesBottom(SubID)) {
            leader->Path.AddLine(PointF(L, CY), PointF(hx, CY));
            leader->Path.AddLine(PointF(hx, CY), PointF(hx, hy));
            leader->Path.StartFigure();
        } else {
            leader->Path.AddLine(PointF(CX, B), PointF(CX, hy));
            leader->Path.AddLine(PointF(CX, hy), PointF(hx, hy));
            leader->Path.StartFigure();
        }
    }
    // The leader turned with the shape.
    TurnPath(leader->Path, Angle, c);
    if (!body) {
        KeepPiecesBounds();
        return;
    }
    // The box of the kind.
    body->Path.Reset();
    CCtrlPt* bracket = SubID == 13 && !CptAlter.IsEmpty() ? CptAlter.GetHead() : nullptr;
    float ax = 0, ay = 0;
    switch (BoxForm(SubID)) {
    case 0:
        body->Path.AddRectangle(RectF(L, T, W, H));
        break;
    case 1:
        if (LeavesBottom(SubID))
            body->Path.AddLine(L, B, R, B);
        else
            body->Path.AddLine(L, T, L, B);
        break;
    case 3:
        if (bracket) {
            ax = CX + bracket->XScale * W;
            ay = CY + bracket->YScale * H;
            body->Path.AddLine(ax, T, L, T);
            body->Path.StartFigure();
            body->Path.AddLine(L, T, L, B);
            body->Path.StartFigure();
            body->Path.AddLine(L, B, ax, B);
        }
        break;
    default:
        break;
    }
    // The body turned with the shape.
    TurnPath(body->Path, Angle, c);
    if (bracket)
        bracket->SetPos(Angle != 0 ? RotatePointAbout(PointF(ax, ay), Angle, c) : PointF(ax, ay));
    KeepPiecesBounds();
}

void CRemarkObj::MoveAdjustHandle(int hit, int x, int y)
{
    // Kind 13: the bracket's arms follow the mouse's x within the frame.
    CCtrlPt* bracket = SubID == 13 && !CptAlter.IsEmpty() ? CptAlter.GetHead() : nullptr;
    if (bracket && SetTrackPoint(x, y)) {
        PendingAction = PENDING_ADJUST;
        if (hit == HIT_ADJUST_HANDLE) {
            PointF m(float(TrackPoint.x), float(TrackPoint.y)), h = bracket->GetPos();
            UnrotatedDelta(&m, &h, nullptr, nullptr);
            const float L = CenterX - Width / 2, R = CenterX + Width / 2;
            const float nx = m.X < L ? L : m.X > R ? R : m.X;
            bracket->SetPos(nx, h.Y);
            bracket->UpdateScales(Width, Height, CenterX, CenterY);
        }
    }
    // Handles and outline.
    UpdateCtrlPts();
    BuildPath();
    RefreshShadowBounds();
    UpdateBounds();
    InvalidateOffset(0, 0);
}

// ---------------------------------------------------------------------------------------------
// Bounds, hits and drawing

RectF CRemarkObj::GetBounds(RectF* out, BOOL store)
{
    if (!HasKind()) {
        const RectF none(0, 0, 0, 0);
        if (out)
            *out = none;
        return none;
    }
    const RectF frame = CExtendObj::GetBounds(out, store);
    // The piece rectangle takes in the leader, so that a body drag repaints it too.
    MemberBounds = frame;
    if (CPath* leader = PieceAt(0))
        if (leader->Path.GetPointCount() > 0)
            RectF::Union(MemberBounds, MemberBounds, leader->FlatBounds());
    return frame;
}

BOOL CRemarkObj::IsInsideRect(int left, int top, int right, int bottom)
{
    if (!HasKind())
        return FALSE;
    // The box alone counts.
    const CRect frame = GetFrameRect();
    CRect both;
    both.UnionRect(frame, CRect(left, top, right, bottom));
    return both == CRect(left, top, right, bottom) ? TRUE : FALSE;
}

BOOL CRemarkObj::HitTest(int x, int y)
{
    if (!HasKind())
        return FALSE;
    // The labels and the whole inside of the box first, then near the leader.
    if (CExtendObj::HitTest(x, y))
        return TRUE;
    CPath* leader = PieceAt(0);
    if (!leader)
        return FALSE;
    Gdiplus::Pen pen(Gdiplus::Color(LineInfo.Color), LineInfo.Width + 6);
    return leader->Path.IsOutlineVisible(x, y, &pen) ? TRUE : FALSE;
}

void CRemarkObj::Render(Gdiplus::Graphics* graphics)
{
    if (!HasKind())
        return;
    if (CPath* leader = PieceAt(0))
        RenderPath(graphics, &leader->Path, leader->Flags, &LineInfo, nullptr, 0, 0, 0, 0);
    if (CPath* body = PieceAt(1)) {
        int box[4];
        FrameBrushBox(box);
        RenderPath(graphics, &body->Path, body->Flags, &LineInfo, &FillInfo, box[0], box[1], box[2], box[3]);
    }
}
