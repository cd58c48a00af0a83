#include "shapes/shape_graphics.h"

#include "shapes/base_obj.h"
#include "shapes/pen_factory.h"
#include "shapes/text_obj.h"
#include "shapes/vector_rect.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

std::unique_ptr<Gdiplus::Graphics> MakeShapeGraphics(CDC* ctx)
{
    // A graphics object made from the context's handle draws through the context's mapping.
    if (!ctx || !ctx->m_hDC || !ctx->GetSurface())
        return nullptr;
    return std::make_unique<Gdiplus::Graphics>(ctx->m_hDC);
}

namespace {

// The labels that show something, drawn as a shape's body draws them on a context: a text label's
// text, then its own outline and labels.
void RenderLabels(CBaseObj* shape, Gdiplus::Graphics& g)
{
    for (POSITION pos = shape->Labels.GetHeadPosition(); pos;) {
        CBaseObj* label = shape->Labels.GetNext(pos);
        auto* text = dynamic_cast<CTextObj*>(label);
        if (!label || (text && text->Text.IsEmpty()))
            continue;
        if (text)
            text->RenderText(&g, false);
        label->Render(&g);
        RenderLabels(label, g);
    }
}

} // namespace

namespace {

// The area r drawn onto a width x height picture, scaled by scale.
Gdiplus::Bitmap* RenderArea(CBaseObj* shape, const CRect& r, int width, int height, float scale)
{
    auto* bitmap = new Gdiplus::Bitmap(width, height, Gdiplus::PixelFormat32bppARGB);
    {
        Gdiplus::Graphics g(bitmap);
        g.Clear(Gdiplus::Color(0xFFFFFFFF));
        if (scale != 1.0f)
            g.ScaleTransform(scale, scale);
        g.TranslateTransform(float(-r.left), float(-r.top));
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        if (shape->ShadowInfo.FillMode != kNoFill && shape->ShadowInfo.ShadowMode != 0)
            shape->RenderShadow(&g, &shape->Path.Path, shape->FillInfo.Mode != kNoFill ? int(shape->Path.Flags) : 0,
                                &shape->ShadowInfo);
        shape->Render(&g);
        RenderLabels(shape, g);
        g.Flush();
    }
    return bitmap;
}

} // namespace

Gdiplus::Bitmap* RenderShapeToBitmap(CBaseObj* shape, const CRect& r)
{
    if (!shape || r.Width() <= 0 || r.Height() <= 0)
        return nullptr;
    return RenderArea(shape, r, r.Width(), r.Height(), 1.0f);
}

Gdiplus::Bitmap* RenderShapePreview(CBaseObj* shape, const CRect& r, int maxSide, int64_t maxPixels)
{
    if (!shape || r.Width() <= 0 || r.Height() <= 0 || maxSide <= 0 || maxPixels <= 0)
        return nullptr;
    const double w = r.Width(), h = r.Height();
    const double scale = std::min({1.0, double(maxSide) / std::max(w, h), std::sqrt(double(maxPixels) / (w * h))});
    if (scale >= 1.0)
        return RenderArea(shape, r, r.Width(), r.Height(), 1.0f);
    // Each side rounded down, so that neither bound is passed, and one pixel at least.
    const int width = std::max(1, int(w * scale)), height = std::max(1, int(h * scale));
    return RenderArea(shape, r, width, height, float(scale));
}

void RenderShapeOffset(CBaseObj* shape, CDC* ctx, float dx, float dy)
{
    std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx);
    if (!g || !shape)
        return;
    g->SetSmoothingMode(Gdiplus::SmoothingModeHighSpeed);
    Gdiplus::Matrix there, back;
    there.Translate(dx, dy);
    back.Translate(-dx, -dy);
    shape->Path.Path.Transform(&there);
    shape->CenterX += dx;
    shape->CenterY += dy;
    shape->Render(g.get());
    shape->Path.Path.Transform(&back);
    shape->CenterX -= dx;
    shape->CenterY -= dy;
}

bool DrawsPlainlyOnAnyThread(CBaseObj* shape)
{
    // The classes themselves, not classes made from them, which may draw otherwise.
    if (!shape || (typeid(*shape) != typeid(CVectorRect) && typeid(*shape) != typeid(CVectorEllipse)))
        return false;
    // Codes out of range are reported as they are met, which must keep to the document's order.
    if (!PenCodesInRange(shape->LineInfo))
        return false;
    // A picture fill copies the shape's picture, which is not made for reading from several threads.
    if (shape->FillInfo.Mode == kTextureFill || shape->ShadowInfo.FillMode == kTextureFill)
        return false;
    // A label is drawn when it shows text or is no text label at all.
    for (POSITION pos = shape->Labels.GetHeadPosition(); pos;) {
        auto* text = dynamic_cast<CTextObj*>(shape->Labels.GetNext(pos));
        if (!text || !text->Text.IsEmpty())
            return false;
    }
    return true;
}

bool PlainDrawingBounds(CBaseObj* shape, Gdiplus::RectF& bounds)
{
    using Gdiplus::PointF;
    if (!shape || (shape->ShadowInfo.FillMode != kNoFill && shape->ShadowInfo.ShadowMode != 0))
        return false;
    const std::vector<PointF>& points = shape->Path.Path.Points();
    if (points.empty()) {
        // Nothing is filled or stroked.
        bounds = Gdiplus::RectF();
        return true;
    }
    // Open figures may end in arrowheads, which reach further.
    const std::vector<uint8_t>& types = shape->Path.Path.Types();
    for (size_t i = 0; i < types.size(); ++i) {
        const bool figureEnds =
            i + 1 == types.size() || (types[i + 1] & Gdiplus::PathPointTypePathTypeMask) == Gdiplus::PathPointTypeStart;
        if (figureEnds && !(types[i] & Gdiplus::PathPointTypeCloseSubpath))
            return false;
    }
    // The control points hold the curves; a closed figure's outline reaches at most half the pen's
    // width times the miter limit beyond them (the limit defaults to 10), smoothing and the half
    // pixel of pixel centres one more.
    float left = points.front().X, right = left, top = points.front().Y, bottom = top;
    for (const PointF& p : points) {
        left = std::min(left, p.X);
        right = std::max(right, p.X);
        top = std::min(top, p.Y);
        bottom = std::max(bottom, p.Y);
    }
    const float width = std::isfinite(shape->LineInfo.Width) ? std::max(1.0f, shape->LineInfo.Width) : 1.0f;
    const float reach = width * 5.0f + 2.0f;
    bounds = Gdiplus::RectF(left - reach, top - reach, right - left + 2 * reach, bottom - top + 2 * reach);
    return std::isfinite(bounds.X) && std::isfinite(bounds.Y) && std::isfinite(bounds.Width) &&
           std::isfinite(bounds.Height);
}
