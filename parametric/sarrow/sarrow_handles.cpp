// The block arrows' handle table and the drag rule of every kind: clamps into the frame, handles
// bounded by their neighbours, and the handles that follow the dragged one.

#include "parametric/sarrow/sarrow_handles.h"

using Gdiplus::PointF;

namespace sarrow {

namespace {

// The nearest single-precision value of a / b.
constexpr float Frac(int a, int b)
{
    return float(a) / float(b);
}

const KindHandles None{};
const KindHandles OnCentre{1, {PointF(0, 0)}};

// Kinds 1 to 29 in order.
const KindHandles kKinds[29] = {
    None,
    None,
    None,
    None,
    // 5: shaft corner, head barb, tail corner.
    {3, {PointF(Frac(3, 10), Frac(-1, 6)), PointF(Frac(1, 4), Frac(-1, 2)), PointF(Frac(-17, 30), Frac(-1, 2))}},
    // 6: barb, head's inner corner, feather's inner and outer corners.
    {4,
     {PointF(Frac(1, 5), Frac(-1, 2)), PointF(Frac(7, 30), Frac(-1, 4)), PointF(Frac(-1, 3), Frac(-5, 12)),
      PointF(Frac(-19, 30), Frac(-1, 2))}},
    None,
    None,
    None,
    // 10: shaft corner, rearmost barb corner, barb's end.
    {3, {PointF(Frac(1, 3), Frac(-1, 4)), PointF(Frac(1, 4), Frac(-1, 2)), PointF(Frac(3, 8), Frac(-1, 2))}},
    // 11: shaft corner, barb.
    {2, {PointF(Frac(7, 30), Frac(-1, 4)), PointF(Frac(1, 5), Frac(-1, 2))}},
    {1, {PointF(Frac(3, 14), Frac(-1, 4))}},
    {1, {PointF(Frac(1, 3), Frac(-1, 4))}},
    // 14 and 15: box edge, neck corner, barb.
    {3, {PointF(Frac(3, 16), Frac(-1, 2)), PointF(Frac(5, 16), Frac(-1, 9)), PointF(Frac(5, 16), Frac(-5, 18))}},
    {3, {PointF(Frac(1, 4), Frac(-1, 2)), PointF(Frac(7, 20), Frac(-1, 9)), PointF(Frac(7, 20), Frac(-5, 18))}},
    // 16: stem edge, shaft corner, barb.
    {3, {PointF(Frac(-1, 6), Frac(-1, 2)), PointF(Frac(1, 6), Frac(1, 8)), PointF(Frac(1, 6), 0)}},
    // 17 and 18: arm corner, barb.
    {2, {PointF(Frac(3, 14), Frac(1, 14)), PointF(Frac(3, 14), Frac(-1, 14))}},
    {2, {PointF(Frac(3, 7), Frac(1, 14)), PointF(Frac(3, 7), Frac(-1, 14))}},
    None,
    OnCentre,
    OnCentre,
    None,
    OnCentre,
    OnCentre,
    OnCentre,
    OnCentre,
    OnCentre,
    // 28 and 29: shaft corner, tail end.
    {2, {PointF(Frac(1, 3), Frac(-1, 4)), PointF(-1, Frac(1, 2))}},
    {2, {PointF(Frac(1, 3), Frac(-1, 4)), PointF(-1, Frac(1, 2))}},
};

// v set to a when smaller, then to b when greater: b wins when a > b.
float Clamp(float v, float a, float b)
{
    if (v < a)
        v = a;
    if (v > b)
        v = b;
    return v;
}

// The same two tests in the other order: a wins when a > b.
float ClampLowWins(float v, float a, float b)
{
    if (v > b)
        v = b;
    if (v < a)
        v = a;
    return v;
}

bool IsLineKind(int kind)
{
    return kind == 20 || kind == 21 || (kind >= 23 && kind <= 27);
}

} // namespace

const KindHandles& HandlesOfKind(int kind)
{
    return kind >= 1 && kind <= 29 ? kKinds[kind - 1] : None;
}

bool DragsFirstHandleOnly(int kind)
{
    return kind == 12 || kind == 13 || IsLineKind(kind);
}

DragResult DragRule(int kind, int n, float cx, float cy, float w, float h, const PointF* hs, PointF p)
{
    DragResult r;
    if (n < 0 || n >= HandlesOfKind(kind).count)
        return r;
    auto set = [&r](int index, PointF to) { r.moves[r.count++] = {index, to}; };
    const float l = cx - w / 2, rt = cx + w / 2, t = cy - h / 2, b = cy + h / 2;
    const PointF inFrame(Clamp(p.X, l, rt), Clamp(p.Y, t, b));
    switch (kind) {
    case 5:
    case 6:
    case 10:
        // Free: the handle follows the pointer.
        set(n, p);
        break;
    case 11:
        // The shaft corner stays in the frame; the barb slides along the axis direction.
        set(n, n == 0 ? inFrame : PointF(inFrame.X, hs[1].Y));
        break;
    case 12:
        set(0, inFrame);
        break;
    case 13:
        // The head never reaches back over the stripes.
        set(0, PointF(Clamp(p.X, cx - w / 3, rt), inFrame.Y));
        break;
    case 14:
    case 15:
    case 16:
        if (n == 0) {
            // The box (or stem) edge between its left limit and the neck.
            set(0, PointF(Clamp(p.X, kind == 15 ? cx : l, hs[1].X), hs[0].Y));
        } else if (n == 1) {
            // The neck corner between the box and the tip, below the barb and above the axis; the
            // barb follows its x.
            const float axis = kind == 16 ? cy + h * 0.25f : cy;
            const PointF neck(Clamp(p.X, hs[0].X, rt), ClampLowWins(p.Y, hs[2].Y, axis));
            set(1, neck);
            const float barbY = kind != 16 && hs[2].Y < t ? t : hs[2].Y;
            set(2, PointF(neck.X, barbY));
        } else {
            // The barb between the top edge and the neck.
            set(2, PointF(hs[2].X, ClampLowWins(p.Y, t, hs[1].Y)));
        }
        break;
    case 17:
    case 18:
        if (n == 0) {
            // The arm corner right of the centre, below the barb; kind 17 reaches past its axis.
            const float lowest = kind == 17 ? cy + h * Frac(2, 7) : cy + h * Frac(3, 14);
            const PointF corner(Clamp(p.X, cx, rt), Clamp(p.Y, hs[1].Y, lowest));
            set(0, corner);
            set(1, PointF(corner.X, hs[1].Y));
        } else {
            set(1, PointF(hs[1].X, Clamp(p.Y, cy - h * Frac(3, 7), hs[0].Y)));
        }
        break;
    case 28:
    case 29:
        set(n, n == 0 ? inFrame : p);
        break;
    default:
        if (IsLineKind(kind))
            set(0, PointF(p.X, hs[0].Y));
        break;
    }
    return r;
}

} // namespace sarrow
