#pragma once
// The shape drawn as several separate outlines ("pieces") instead of one path: a callout's leader
// and box, the faces of a box in oblique projection, the spokes and hub of a network figure. Each
// piece is a CPath whose flags say whether it is filled, stroked, counted for the frame, filled
// with the winding rule in the shadow, or marked. Subclasses decide which pieces a kind has
// (BuildPieces) and what they hold (BuildPath); this class owns the list and does what is the
// same for all of them: shadows, hit testing, bounds, the body drag with its live outline,
// moving and turning the pieces, copying and archiving.

#include "shapes/vector_base.h"

// Bit of the piece flags besides those of CPath: the piece counts for the shape's frame.
constexpr int PIECE_FRAME = 0x08;

class CTextObj;

// The frame of a shape in its unrotated frame: centre, size and the four edges.
struct FrameEdges {
    float CX, CY, W, H, L, T, R, B;
};
FrameEdges EdgesOf(const CBaseObj& s);

// A new text label of a parametric shape: marked as a part, given the document, placed over the
// box centred at c, w x h, and appended to the shape's labels.
CTextObj* AddPartLabel(CBaseObj& shape, Gdiplus::PointF c, float w, float h);

// Reads an owned object list of the archive into a list of its own, so that a read that fails
// deletes what it read and leaves the shape as it was; then hands each element to keep.
template <class T, class Keep> void LoadOwnedList(CArchive& ar, Keep keep)
{
    CTypedPtrList<CObList, T*> loaded;
    try {
        loaded.Serialize(ar);
    } catch (...) {
        while (!loaded.IsEmpty())
            delete loaded.RemoveHead();
        throw;
    }
    while (!loaded.IsEmpty())
        if (T* element = loaded.RemoveHead())
            keep(element);
}

class CMultiPathVector : public CVectorBase {
    DECLARE_SERIAL(CMultiPathVector)

public:
    CMultiPathVector();
    ~CMultiPathVector() override;

    // Overrides, in the order of the root interface.
    void Serialize(CArchive& ar) override;
    void HashOwnedState(vistrel::StateHasher& hasher) const override;
    void MoveBy(Gdiplus::PointF d) override;
    void RotateGeometry(float angle, Gdiplus::PointF c) override;
    void CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document) override;
    void UpdateBounds() override;
    Gdiplus::RectF GetBounds(Gdiplus::RectF* out, BOOL store) override;
    BOOL HitTest(int x, int y) override;
    void TrackHandle(int hit, int x, int y) override;
    void DrawShadow(CDC* ctx) override;
    void DrawDragOutline(CDC* ctx, float dx, float dy) override;
    void GetShadowBounds(CRect* out) override;
    void CreateAdjustHandles() override;
    void InitParts() override;

    // Operations this class adds.
    virtual void ClearPieceMarks();
    // The piece rectangle (MemberBounds), recomputed from the pieces first when recompute is TRUE.
    virtual Gdiplus::RectF GetPiecesBounds(Gdiplus::RectF* out, BOOL recompute);
    // Appends the kind's pieces; here none.
    virtual void BuildPieces();

    // The piece at index, or null past the end of the list.
    CPath* PieceAt(int index) const;
    int GetPieceCount() const { return int(Pieces.GetCount()); }
    // Appends an empty piece with the flags and returns it.
    CPath* AddPiece(int flags);

    // Unites r into acc (left and top the minimum, right and bottom the maximum, empty rectangles
    // included); the first rectangle replaces acc.
    static void UniteBounds(CRect& acc, bool& first, const CRect& r);

    // The pieces in drawing order, owned.
    CTypedPtrList<CObList, CPath*> Pieces;

protected:
    // Whether (x, y) hits the outline of path as drawn with the line record's pen widened to the
    // line width + 6 (the arrowed pen when the record has arrowheads).
    BOOL HitOutline(const Gdiplus::GraphicsPath& path, int x, int y);
    // Turns a path by angle degrees about c; nothing when angle is 0.
    static void TurnPath(Gdiplus::GraphicsPath& path, float angle, Gdiplus::PointF c);
    // The frame rectangle's brush box in integers: (CX - W/2, CY - H/2, W, H), truncated.
    void FrameBrushBox(int box[4]) const;
    // Every piece moved by d.
    void OffsetPieces(Gdiplus::PointF d);
    // The piece rectangle made again from the pieces as the bounds (and so a read of the record)
    // make it; called at the end of each operation that moves, turns or rebuilds the pieces, so
    // that the record holds the rectangle around the pieces it holds.
    void KeepPiecesBounds();
};
