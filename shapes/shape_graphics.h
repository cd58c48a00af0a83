#pragma once
// GDI+ drawing on the device context that the view, the printer or a picture hands a shape.

#include "platform/gfx/gdiplus.h"
#include "platform/win/dc.h"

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
