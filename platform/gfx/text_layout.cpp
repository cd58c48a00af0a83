#include <algorithm>
#include <cmath>

#include "platform/base/float_int.h"
#include "platform/gfx/text_internal.h"

namespace vistrel::Gdiplus::text {

PangoFontDescription* Describe(const std::string& family, double size, int style)
{
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, family.c_str());
    pango_font_description_set_absolute_size(desc, std::max(1.0, size * PANGO_SCALE));
    pango_font_description_set_weight(desc, (style & FontStyleBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, (style & FontStyleItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return desc;
}

TextBlock::TextBlock(cairo_t* cr, const std::string& utf8, const Font& font, double emSize, const RectF& layoutRect,
                     const StringFormat& format)
    : rect_(layoutRect)
{
    const int flags = format.GetFormatFlags();
    const double pad = format.Padded() ? emSize / 6.0 : 0.0;
    const bool wrap = !(flags & StringFormatFlagsNoWrap) && rect_.Width > 0;
    clip_ = !(flags & StringFormatFlagsNoClip);

    layout_ = pango_cairo_create_layout(cr);
    // Layout in user units that do not depend on the device: no hinted metrics.
    PangoContext* context = pango_layout_get_context(layout_);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_get_font_options(cr, options);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_layout_context_changed(layout_);

    PangoFontDescription* desc = Describe(font.Family().Name(), emSize, font.GetStyle());
    pango_layout_set_font_description(layout_, desc);
    pango_font_description_free(desc);

    std::string valid = utf8;
    if (!g_utf8_validate(utf8.data(), gssize(utf8.size()), nullptr)) {
        gchar* fixed = g_utf8_make_valid(utf8.data(), gssize(utf8.size()));
        valid = fixed;
        g_free(fixed);
    }
    pango_layout_set_text(layout_, valid.data(), int(valid.size()));

    PangoAttrList* attrs = pango_attr_list_new();
    if (font.GetStyle() & FontStyleUnderline)
        pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (font.GetStyle() & FontStyleStrikeout)
        pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    pango_layout_set_attributes(layout_, attrs);
    pango_attr_list_unref(attrs);

    const bool rtl = flags & StringFormatFlagsDirectionRightToLeft;
    auto align = format.GetAlignment();
    if (rtl && align != StringAlignmentCenter)
        align = align == StringAlignmentNear ? StringAlignmentFar : StringAlignmentNear;
    pango_layout_set_alignment(layout_, align == StringAlignmentCenter ? PANGO_ALIGN_CENTER
                                        : align == StringAlignmentFar  ? PANGO_ALIGN_RIGHT
                                                                       : PANGO_ALIGN_LEFT);
    if (wrap) {
        pango_layout_set_width(layout_, TruncToInt(std::max(1.0, (rect_.Width - 2 * pad) * PANGO_SCALE)));
        pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    }

    // Lines shown: all of them, or with LineLimit only those wholly inside the rectangle.
    double shownBottom = 0;
    int shown = 0;
    PangoLayoutIter* iter = pango_layout_get_iter(layout_);
    int endIndex = 0;
    do {
        int top = 0, bottom = 0;
        pango_layout_iter_get_line_yrange(iter, &top, &bottom);
        const double b = bottom / double(PANGO_SCALE);
        if ((flags & StringFormatFlagsLineLimit) && rect_.Height > 0 && b > rect_.Height + 1e-3)
            break;
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        endIndex = line->start_index + line->length;
        shownBottom = b;
        ++shown;
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);

    PangoRectangle ink, logical;
    pango_layout_get_extents(layout_, &ink, &logical);
    const double lx = logical.x / double(PANGO_SCALE), lw = logical.width / double(PANGO_SCALE);

    if (valid.empty()) {
        shown = 0;
        shownBottom = 0;
    }
    lines_ = shown;
    codepoints_ = int(g_utf8_strlen(valid.data(), endIndex));
    shownHeight_ = shownBottom;

    // Horizontal placement of the block.
    if (wrap) {
        x_ = rect_.X + pad;
    } else if (align == StringAlignmentCenter) {
        x_ = rect_.X + rect_.Width / 2.0 - lw / 2.0 - lx;
    } else if (align == StringAlignmentFar) {
        x_ = rect_.X + rect_.Width - pad - lw - lx;
    } else {
        x_ = rect_.X + pad - lx;
    }
    // Vertical placement by the line alignment.
    const double blockH = shownBottom;
    switch (format.GetLineAlignment()) {
    case StringAlignmentCenter:
        y_ = rect_.Y + (rect_.Height - blockH) / 2.0;
        break;
    case StringAlignmentFar:
        y_ = rect_.Y + rect_.Height - blockH;
        break;
    default:
        y_ = rect_.Y;
    }

    // The measured box: the widest line plus the padding, the lines shown, no taller than a
    // rectangle of non-zero height.
    const double height = rect_.Height > 0 ? std::min<double>(blockH, rect_.Height) : blockH;
    const double boxW = shown > 0 ? lw + 2 * pad : 0.0;
    bounds_ = RectF(REAL(x_ + lx - pad), REAL(y_), REAL(boxW), REAL(height));
}

TextBlock::~TextBlock()
{
    if (layout_)
        g_object_unref(layout_);
}

void TextBlock::Draw(cairo_t* cr) const
{
    if (lines_ == 0)
        return;
    cairo_save(cr);
    if (clip_ && (rect_.Width > 0 || rect_.Height > 0)) {
        const double big = 1e7;
        const double x0 = rect_.Width > 0 ? rect_.X : -big, w = rect_.Width > 0 ? rect_.Width : 2 * big;
        const double y0 = rect_.Height > 0 ? rect_.Y : -big, h = rect_.Height > 0 ? rect_.Height : 2 * big;
        cairo_rectangle(cr, x0, y0, w, h);
        cairo_clip(cr);
    }
    if (shownHeight_ > 0 && lines_ < pango_layout_get_line_count(layout_)) {
        cairo_rectangle(cr, -1e7, y_, 2e7, shownHeight_);
        cairo_clip(cr);
    }
    pango_cairo_update_layout(cr, layout_);
    cairo_move_to(cr, x_, y_);
    pango_cairo_show_layout(cr, layout_);
    cairo_restore(cr);
}

} // namespace vistrel::Gdiplus::text
