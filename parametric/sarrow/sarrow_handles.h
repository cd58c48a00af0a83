#pragma once
// The adjustment handles of each block-arrow kind: how many the outline reads and the scales they
// are created with, which are also where a handle the list lacks is taken to lie.

#include "platform/gfx/gdiplus.h"

namespace sarrow {

struct KindHandles {
    int count = 0;
    // (XScale, YScale) of handle 0 .. count - 1: the point (cx + XScale * W, cy + YScale * H) of
    // the un-rotated frame.
    Gdiplus::PointF scales[4];
};

// The handles of kind; none for kinds without handles and for numbers outside 1 to 29.
const KindHandles& HandlesOfKind(int kind);

// Kinds whose every adjustment hit drags handle 0: the notched and striped arrows and the
// line-style kinds.
bool DragsFirstHandleOnly(int kind);

// One step of a handle drag in the un-rotated frame: the new places of the handles that the
// kind's rule changes, in the order it writes them.
struct HandleMove {
    int index;
    Gdiplus::PointF to;
};
struct DragResult {
    int count = 0;
    HandleMove moves[2];
};

// The drag rule of handle n of kind in the frame centred at (cx, cy), w x h: handles holds the
// kind's handles turned back into the frame (HandlesOfKind(kind).count of them), p the pointer
// turned back the same way. Nothing moves for a handle the kind does not have.
DragResult DragRule(int kind, int n, float cx, float cy, float w, float h, const Gdiplus::PointF* handles,
                    Gdiplus::PointF p);

} // namespace sarrow
