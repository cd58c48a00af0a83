// Graphics: text in a layout rectangle or at a point, and the text rendering hint.

#include <algorithm>
#include <cstring>

#include "platform/gfx/cairo_internal.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/metafile.h"
#include "platform/gfx/text_internal.h"

namespace vistrel::Gdiplus {

namespace text {

double PixelsToPage(const Graphics& g, double pixels)
{
    const double dpi = g.GetDpiY();
    double units = pixels;
    switch (g.GetPageUnit()) {
    case UnitPoint:
        units = pixels * 72.0 / dpi;
        break;
    case UnitInch:
        units = pixels / dpi;
        break;
    case UnitDocument:
        units = pixels * 300.0 / dpi;
        break;
    case UnitMillimeter:
        units = pixels * 25.4 / dpi;
        break;
    default:
        break;
    }
    const double scale = g.GetPageScale();
    return scale > 0 ? units / scale : units;
}

} // namespace text

namespace {

std::string TextOf(const char* string, int length)
{
    if (!string)
        return {};
    return length < 0 ? std::string(string) : std::string(string, strnlen(string, size_t(length)));
}

// The em size in world units: a world-unit font as given, others through the page unit.
double WorldEm(const Graphics& g, const Font& font)
{
    if (font.GetUnit() == UnitWorld)
        return font.GetSize();
    return text::PixelsToPage(g, font.EmPixels(g.GetDpiY()));
}

} // namespace

Status Graphics::SetTextRenderingHint(TextRenderingHint hint)
{
    if (hint < TextRenderingHintSystemDefault || hint > TextRenderingHintClearTypeGridFit)
        return impl().lastStatus = InvalidParameter;
    impl().state.textHint = hint;
    return impl().lastStatus = Ok;
}

TextRenderingHint Graphics::GetTextRenderingHint() const
{
    return TextRenderingHint(impl().state.textHint);
}

namespace text {

// Puts the text rendering hint into cr's font options.
void ApplyHint(cairo_t* cr, TextRenderingHint hint)
{
    cairo_font_options_t* o = cairo_font_options_create();
    switch (hint) {
    case TextRenderingHintSingleBitPerPixelGridFit:
    case TextRenderingHintSingleBitPerPixel:
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_NONE);
        break;
    case TextRenderingHintAntiAliasGridFit:
    case TextRenderingHintAntiAlias:
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        break;
    case TextRenderingHintClearTypeGridFit:
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_SUBPIXEL);
        break;
    default:
        break;
    }
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}

} // namespace text

Status Graphics::DrawString(const char* string, int length, const Font* font, const RectF& layoutRect,
                            const StringFormat* format, const Brush* brush)
{
    if (!string || !font || !brush)
        return impl().lastStatus = InvalidParameter;
    Impl& d = impl();
    if (!d.cr)
        return d.lastStatus = WrongState;
    const StringFormat& f = format ? *format : *StringFormat::GenericDefault();
    cairo_save(d.cr);
    text::ApplyHint(d.cr, TextRenderingHint(d.state.textHint));
    if (detail::SetBrushSource(d.cr, *brush, d.Space())) {
        text::TextBlock block(d.cr, TextOf(string, length), *font, WorldEm(*this, *font), layoutRect, f,
                              text::TextBlock::Part::Visible);
        block.Draw(d.cr);
        // A recorded picture without a frame of its own spans the layout rectangle of its text.
        if (auto* recording = dynamic_cast<RecordingSurface*>(d.surface)) {
            const RectF box = layoutRect.IsEmptyArea() ? block.Bounds() : layoutRect;
            double xs[4] = {box.X, box.X + box.Width, box.X, box.X + box.Width};
            double ys[4] = {box.Y, box.Y, box.Y + box.Height, box.Y + box.Height};
            double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
            for (int i = 0; i < 4; ++i) {
                cairo_user_to_device(d.cr, &xs[i], &ys[i]);
                x0 = std::min(x0, xs[i]);
                y0 = std::min(y0, ys[i]);
                x1 = std::max(x1, xs[i]);
                y1 = std::max(y1, ys[i]);
            }
            recording->IncludeInFrame(RectF(REAL(x0), REAL(y0), REAL(x1 - x0), REAL(y1 - y0)));
        }
    }
    cairo_restore(d.cr);
    return d.lastStatus = Ok;
}

Status Graphics::DrawString(const char* string, int length, const Font* font, const PointF& origin,
                            const StringFormat* format, const Brush* brush)
{
    return DrawString(string, length, font, RectF(origin.X, origin.Y, 0, 0), format, brush);
}

Status Graphics::DrawString(const char* string, int length, const Font* font, const PointF& origin, const Brush* brush)
{
    return DrawString(string, length, font, RectF(origin.X, origin.Y, 0, 0), nullptr, brush);
}

Status Graphics::MeasureString(const char* string, int length, const Font* font, const RectF& layoutRect,
                               const StringFormat* format, RectF* boundingBox, int* codepointsFitted,
                               int* linesFilled) const
{
    if (!string || !font || !boundingBox)
        return impl().lastStatus = InvalidParameter;
    Impl& d = impl();
    if (!d.cr)
        return d.lastStatus = WrongState;
    const StringFormat& f = format ? *format : *StringFormat::GenericDefault();
    cairo_save(d.cr);
    text::ApplyHint(d.cr, TextRenderingHint(d.state.textHint));
    text::TextBlock block(d.cr, TextOf(string, length), *font, WorldEm(*this, *font), layoutRect, f);
    cairo_restore(d.cr);
    *boundingBox = block.Bounds();
    if (codepointsFitted)
        *codepointsFitted = block.Codepoints();
    if (linesFilled)
        *linesFilled = block.Lines();
    return d.lastStatus = Ok;
}

Status Graphics::MeasureString(const char* string, int length, const Font* font, const PointF& origin,
                               const StringFormat* format, RectF* boundingBox) const
{
    return MeasureString(string, length, font, RectF(origin.X, origin.Y, 0, 0), format, boundingBox);
}

Status Graphics::MeasureString(const char* string, int length, const Font* font, const SizeF& layoutSize,
                               const StringFormat* format, SizeF* size, int* codepointsFitted, int* linesFilled) const
{
    if (!size)
        return impl().lastStatus = InvalidParameter;
    RectF box;
    Status s = MeasureString(string, length, font, RectF(0, 0, layoutSize.Width, layoutSize.Height), format, &box,
                             codepointsFitted, linesFilled);
    *size = SizeF(box.Width, box.Height);
    return s;
}

} // namespace vistrel::Gdiplus
