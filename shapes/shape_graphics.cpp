#include "shapes/shape_graphics.h"

#include "shapes/base_obj.h"
#include "shapes/text_obj.h"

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

Gdiplus::Bitmap* RenderShapeToBitmap(CBaseObj* shape, const CRect& r)
{
    if (!shape || r.Width() <= 0 || r.Height() <= 0)
        return nullptr;
    auto* bitmap = new Gdiplus::Bitmap(r.Width(), r.Height(), Gdiplus::PixelFormat32bppARGB);
    {
        Gdiplus::Graphics g(bitmap);
        g.Clear(Gdiplus::Color(0xFFFFFFFF));
        g.TranslateTransform(float(-r.left), float(-r.top));
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        if (shape->ShadowInfo.FillMode != 0 && shape->ShadowInfo.ShadowMode != 0)
            shape->RenderShadow(&g, &shape->Path.Path, shape->FillInfo.Mode != 0 ? int(shape->Path.Flags) : 0,
                                &shape->ShadowInfo);
        shape->Render(&g);
        RenderLabels(shape, g);
        g.Flush();
    }
    return bitmap;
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
