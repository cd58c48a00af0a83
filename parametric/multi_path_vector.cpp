// The multi-path shape base: the piece list with its bounds, hit test, shadow, body drag and
// live drag outline, moves, turns, copies and archive record.

#include "parametric/multi_path_vector.h"

#include "platform/base/float_int.h"
#include "shapes/brush_factory.h"
#include "shapes/pen_factory.h"
#include "shapes/shape_graphics.h"
#include "shapes/text_obj.h"

#include <algorithm>
#include <memory>

using Gdiplus::PointF;
using Gdiplus::RectF;

// Keeps a list of owned GDI+ paths and does the geometry work that does not depend on what they
// depict. Subclasses add the paths and fill them; InitParts runs those hooks in order. The paths
// hold page coordinates with the shape's turn already applied, so a move or turn transforms them
// in place, without a rebuild, and must then measure them again. GetBounds does that measuring for
// two rectangles: MemberBounds around the whole list, and the frame around the flagged pieces.
IMPLEMENT_SERIAL(CMultiPathVector, CVectorBase, 0)

FrameEdges EdgesOf(const CBaseObj& s)
{
    // The shape's angle plays no part: centre (50, 40) with size 20 x 10 gives edges 40, 35, 60,
    // 45 even when the shape is turned.
    const float w = s.Width, h = s.Height;
    return {s.CenterX, s.CenterY, w, h, s.CenterX - w / 2, s.CenterY - h / 2, s.CenterX + w / 2, s.CenterY + h / 2};
}

CTextObj* AddPartLabel(CBaseObj& shape, PointF c, float w, float h)
{
    auto* label = new CTextObj;
    label->SetDocument(shape.Document);
    label->SetSelectBits(SELECT_LABEL, TRUE);
    label->SetPositionMarked(c, w, h, 0);
    shape.Labels.AddTail(label);
    return label;
}

CMultiPathVector::CMultiPathVector()
{
    ClassName = "CMultiPathVector";
}

CMultiPathVector::~CMultiPathVector()
{
    // The list holds plain pointers and would not delete them itself.
    while (!Pieces.IsEmpty())
        delete Pieces.RemoveHead();
}

CPath* CMultiPathVector::PieceAt(int index) const
{
    // Outline builders ask for fixed indexes and skip a null, so a list shorter than the kind
    // expects loses outlines instead of failing.
    if (index < 0 || index >= Pieces.GetCount())
        return nullptr;
    POSITION pos = Pieces.FindIndex(index);
    return pos ? Pieces.GetAt(pos) : nullptr;
}

CPath* CMultiPathVector::AddPiece(int flags)
{
    auto* piece = new CPath;
    piece->Flags = flags;
    Pieces.AddTail(piece);
    return piece;
}

void CMultiPathVector::TurnPath(Gdiplus::GraphicsPath& path, float angle, PointF c)
{
    if (angle == 0)
        return;
    // GDI+ prepends each step by default, so the last call acts first: to the origin, turn, and
    // back. With c = (10, 10) and 90 degrees, (20, 10) goes to (10, 0), (0, 10) and then (10, 20).
    Gdiplus::Matrix m;
    m.Translate(c.X, c.Y);
    m.Rotate(angle);
    m.Translate(-c.X, -c.Y);
    path.Transform(&m);
}

void CMultiPathVector::FrameBrushBox(int box[4]) const
{
    // Position and size are cut separately, so the right edge can fall short by more than 1:
    // centre 6 and width 10.6 give left 0 and width 10, ending at 10 instead of 11.3.
    box[0] = TruncToCoord(CenterX - Width / 2);
    box[1] = TruncToCoord(CenterY - Height / 2);
    box[2] = TruncToCoord(Width);
    box[3] = TruncToCoord(Height);
}

void CMultiPathVector::UniteBounds(CRect& acc, bool& first, const CRect& r)
{
    // Without the flag, an accumulator starting at (0, 0, 0, 0) would stretch the union to the
    // origin.
    if (first) {
        acc = r;
        first = false;
        return;
    }
    // Not done with CRect's own union, which ignores empty rectangles and would lose a flat line.
    acc = CRect(std::min(acc.left, r.left), std::min(acc.top, r.top), std::max(acc.right, r.right),
                std::max(acc.bottom, r.bottom));
}

void CMultiPathVector::OffsetPieces(PointF d)
{
    Gdiplus::Matrix m;
    m.Translate(d.X, d.Y);
    for (CPath* piece : Pieces)
        piece->Path.Transform(&m);
}

// The returned rectangle is dropped; the call is made for its side effect on MemberBounds.
void CMultiPathVector::KeepPiecesBounds()
{
    // The frame stays: only the piece rectangle is taken from the bounds.
    GetBounds(nullptr, FALSE);
}

// ---------------------------------------------------------------------------------------------
// Building

void CMultiPathVector::InitParts()
{
    // BuildPath must follow BuildPieces, because it looks the pieces up by index and would find
    // none to fill. AddPiece appends, so a second run on the same shape would add a second set.
    AddTextLabel();
    CreateAdjustHandles();
    CreateConnectPoints();
    BuildPieces();
    BuildPath();
}

void CMultiPathVector::CreateAdjustHandles() {}
void CMultiPathVector::BuildPieces() {}

void CMultiPathVector::ClearPieceMarks()
{
    for (CPath* piece : Pieces)
        piece->Flags &= ~PATH_PIECE_MARK;
}

// ---------------------------------------------------------------------------------------------
// Bounds

RectF CMultiPathVector::GetPiecesBounds(RectF* out, BOOL recompute)
{
    // Without recompute the stored rectangle is returned as it is; with an empty list it also
    // stays unchanged.
    if (recompute) {
        bool first = true;
        for (CPath* piece : Pieces) {
            const RectF b = piece->FlatBounds();
            if (first)
                MemberBounds = b;
            else
                RectF::Union(MemberBounds, MemberBounds, b);
            first = false;
        }
    }
    if (out)
        *out = MemberBounds;
    return MemberBounds;
}

RectF CMultiPathVector::GetBounds(RectF* out, BOOL store)
{
    // The piece rectangle of all pieces; the result of those that count for the frame.
    RectF result(0, 0, 0, 0);
    // Two unions run side by side, each with its own first flag. For a cylinder bus with piece
    // flags 0 and 0x18, the drop lines widen MemberBounds, while the frame comes from the body
    // alone, as 0x18 contains PIECE_FRAME.
    bool firstPiece = true, firstFrame = true;
    for (CPath* piece : Pieces) {
        const RectF b = piece->FlatBounds();
        if (firstPiece)
            MemberBounds = b;
        else
            RectF::Union(MemberBounds, MemberBounds, b);
        firstPiece = false;
        if (piece->Flags & PIECE_FRAME) {
            if (firstFrame)
                result = b;
            else
                RectF::Union(result, result, b);
            firstFrame = false;
        }
    }
    // A frame at least 1 high.
    if (Pieces.IsEmpty() || result.Height < 1)
        result.Height += 1;
    // One is added, not used as a minimum: width 0.4 becomes 1.4, and a vertical line of width 0
    // becomes 1.
    if (result.Width < 1)
        result.Width += 1;
    // Stored when asked.
    if (store)
        Frame = result;
    if (out)
        *out = result;
    return result;
}

void CMultiPathVector::UpdateBounds()
{
    // The frame's repaint area.
    CExtendObj::UpdateBounds();
    // The pieces' bounds.
    GetBounds(nullptr, TRUE);
    // Widened by the members.
    WidenRepaintByMembers();
}

void CMultiPathVector::GetShadowBounds(CRect* out)
{
    if (!out)
        return;
    // The shadow's transform.
    Gdiplus::Matrix m;
    ApplyShadowTransform(&ShadowInfo, ShadowAnchor.X, ShadowAnchor.Y, &m);
    std::unique_ptr<Gdiplus::Pen> pen(CreatePenFromLineInfo(&LineInfo));
    CRect result(0, 0, 0, 0);
    // The pen is needed to measure the stroke; without one the caller gets an empty rectangle.
    if (pen) {
        // The union of the pieces moved into the shadow, each widened by the pen.
        bool first = true;
        // Each piece is measured on a copy, so its own path stays unshadowed. Flattening first
        // makes the box follow the curve rather than its control points.
        for (CPath* piece : Pieces) {
            Gdiplus::GraphicsPath p;
            p.AddPath(&piece->Path, false);
            p.Transform(&m);
            p.Flatten(nullptr, 0.25f);
            Gdiplus::Rect b;
            p.GetBounds(&b, nullptr, pen.get());
            UniteBounds(result, first, CRect(b.X, b.Y, b.X + b.Width, b.Y + b.Height));
        }
    }
    // Given back.
    *out = result;
}

// ---------------------------------------------------------------------------------------------
// Hit test

BOOL CMultiPathVector::HitOutline(const Gdiplus::GraphicsPath& path, int x, int y)
{
    const float width = LineInfo.Width + 6;
    if (LineInfo.StartStyle == 0 && LineInfo.EndStyle == 0) {
        Gdiplus::Pen pen(Gdiplus::Color(LineInfo.Color), width);
        return path.IsOutlineVisible(x, y, &pen) ? TRUE : FALSE;
    }
    std::unique_ptr<Gdiplus::Pen> pen(CreatePenFromLineInfo(&LineInfo));
    if (!pen)
        return FALSE;
    // Widened after creation, so the pen keeps its arrowheads and they count as part of the
    // outline.
    pen->SetWidth(width);
    return path.IsOutlineVisible(x, y, pen.get()) ? TRUE : FALSE;
}

BOOL CMultiPathVector::HitTest(int x, int y)
{
    // Labels first.
    for (CBaseObj* label : Labels)
        if (BOOL hit = label->HitTest(x, y))
            return hit;
    // Filled pieces by their inside, the others by their outline.
    const bool byArea = FillInfo.Mode != kNoFill && Width >= 1 && Height >= 1;
    // A shape under 1 wide or high has hardly any inside to hit, so its filled pieces fall back to
    // the outline test.
    for (CPath* piece : Pieces) {
        if (byArea && (piece->Flags & PATH_FILLED)) {
            if (piece->Path.IsVisible(x, y))
                return TRUE;
        } else if (HitOutline(piece->Path, x, y)) {
            return TRUE;
        }
    }
    // Not hit.
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Moving and turning

void CMultiPathVector::MoveBy(PointF d)
{
    CExtendObj::MoveBy(d);
    // The base call does not reach the paths, and the bounds can be measured only once they have
    // moved.
    OffsetPieces(d);
    KeepPiecesBounds();
}

void CMultiPathVector::RotateGeometry(float angle, PointF c)
{
    // The angle is a step added to the turn the paths already have, and c need not be the shape's
    // centre.
    CExtendObj::RotateGeometry(angle, c);
    Gdiplus::Matrix m;
    m.Translate(c.X, c.Y);
    m.Rotate(angle);
    m.Translate(-c.X, -c.Y);
    for (CPath* piece : Pieces)
        piece->Path.Transform(&m);
    KeepPiecesBounds();
}

void CMultiPathVector::TrackHandle(int hit, int x, int y)
{
    // Frame, rotation, pivot, connection points and adjustment handles.
    if (hit != HIT_BODY && hit != HIT_BODY_MOVING) {
        CExtendObj::TrackHandle(hit, x, y);
        return;
    }
    // The body, repainting the piece rectangle.
    TrackMemberBodyStep(x, y);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CMultiPathVector::DrawShadow(CDC* ctx)
{
    std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx);
    if (!g)
        return;
    g->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    // With no fill the flags go in as 0, so a piece marked as filled is not passed on as such.
    for (CPath* piece : Pieces)
        RenderShadow(g.get(), &piece->Path, FillInfo.Mode != kNoFill ? piece->Flags : 0, &ShadowInfo);
}

void CMultiPathVector::DrawDragOutline(CDC* ctx, float dx, float dy)
{
    // The whole body, rendered where the drag has taken it.
    if (std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx)) {
        g->SetSmoothingMode(Gdiplus::SmoothingModeHighSpeed);
        // The shape itself is shifted for the one Render call: the centre because the brush box
        // derives from it, the pieces because they hold page positions. Both must be put back
        // before the base call, which gets the same offset. No bounds are remeasured, since the
        // shape ends where it began.
        CenterX += dx;
        CenterY += dy;
        OffsetPieces(PointF(dx, dy));
        Render(g.get());
        CenterX -= dx;
        CenterY -= dy;
        OffsetPieces(PointF(-dx, -dy));
    }
    CExtendObj::DrawDragOutline(ctx, dx, dy);
}

// ---------------------------------------------------------------------------------------------
// Copying and the archive

void CMultiPathVector::CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document)
{
    // Copying a shape onto itself would append to the list being walked, and the loop would not
    // end.
    if (!dest || !src || dest == src)
        return;
    CVectorBase::CopyTo(dest, src, document);
    auto* d = dynamic_cast<CMultiPathVector*>(dest);
    auto* s = dynamic_cast<CMultiPathVector*>(src);
    if (!d || !s)
        return;
    d->MemberBounds = s->MemberBounds;
    // Pieces are appended, so dest should arrive with none, as the new object in a subclass's
    // Clone does.
    for (CPath* piece : s->Pieces) {
        CPath* copy = d->AddPiece(piece->Flags);
        copy->Path.AddPath(&piece->Path, false);
        // AddPath brings over the figures but not the fill mode.
        copy->Path.SetFillMode(piece->Path.GetFillMode());
    }
}

void CMultiPathVector::Serialize(CArchive& ar)
{
    // The base part comes first in both directions; storing and loading must keep the same order.
    CVectorBase::Serialize(ar);
    if (ar.IsStoring()) {
        Pieces.Serialize(ar);
        return;
    }
    // Null elements are dropped on loading, so this adds none to Pieces.
    LoadOwnedList<CPath>(ar, [this](CPath* piece) { Pieces.AddTail(piece); });
}

void CMultiPathVector::HashOwnedState(vistrel::StateHasher& hasher) const
{
    // The count goes in first, so lists of different length already differ here; the order of the
    // pieces matters too.
    hasher.Word(uint64_t(Pieces.GetCount()));
    for (const CPath* piece : Pieces) {
        if (!piece) {
            hasher.Word(0);
            continue;
        }
        // Going through uint32_t stops sign extension: flags of -1 hash as 0xFFFFFFFF, not as 64
        // set bits.
        hasher.Word(uint64_t(uint32_t(piece->Flags)));
        HashPath(hasher, piece->Path);
    }
    CVectorBase::HashOwnedState(hasher);
}
