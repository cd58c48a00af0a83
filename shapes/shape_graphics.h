#pragma once
// GDI+ drawing on the device context that the view, the printer or a picture hands a shape.

#include "platform/gfx/gdiplus.h"
#include "platform/win/dc.h"

#include <cstdint>
#include <memory>

class CBaseObj;

// A graphics object on the context's surface with the context's mapping, or null when the context
// has nothing to draw on.
std::unique_ptr<Gdiplus::Graphics> MakeShapeGraphics(CDC* ctx);

// The shape rendered with its own records as if moved by (dx, dy), in high-speed smoothing: the
// body a drag shows where it has taken the shape.
void RenderShapeOffset(CBaseObj* shape, CDC* ctx, float dx, float dy);

// Whether the context prints (no selection marks or connection points then).
inline bool IsPrintingContext(CDC* ctx)
{
    return ctx && ctx->IsPrinting();
}

// A w x h picture of the page area r (left, top, right, bottom) with the shape drawn plainly on white.
Gdiplus::Bitmap* RenderShapeToBitmap(CBaseObj* shape, const CRect& r);
// The same picture, scaled down in the area's proportions when it would be more than maxSide pixels
// wide or high or hold more than maxPixels pixels, so that its memory is bounded whatever the area.
Gdiplus::Bitmap* RenderShapePreview(CBaseObj* shape, const CRect& r, int maxSide, int64_t maxPixels);

// Whether the shape's plain drawing (DrawPlain) may run on several threads at once, each thread on
// a context of its own: so for the rectangle and the ellipse, drawn as the root shape draws (shadow,
// fill and outline of the path with brushes and a pen made for the call), when no label shows
// anything, no fill is a picture and no line code is out of range (which would be reported). Such
// a drawing only reads the shape.
bool DrawsPlainlyOnAnyThread(CBaseObj* shape);

// For a shape that DrawsPlainlyOnAnyThread accepts: the part of the page that its plain drawing can
// touch, with room to spare for the pen, its joins and smoothing; false when that cannot be told
// (a shadow, or a figure that is no number), and the drawing may reach anywhere.
bool PlainDrawingBounds(CBaseObj* shape, Gdiplus::RectF& bounds);
