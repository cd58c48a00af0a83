#pragma once
// Text layout over pango for DrawString and MeasureString (internal to platform/gfx).

#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>

#include "platform/gfx/font.h"
#include "platform/gfx/string_format.h"
#include "platform/gfx/types.h"

namespace vistrel::Gdiplus {

// The font map made ready at start-up, and the font caches freed at shut-down (startup.cpp).
void PrepareFontMap();
void ClearFontCaches();
class Graphics;
}

namespace vistrel::Gdiplus::text {

// A pango description of family at an absolute size in user units, with bold and italic.
PangoFontDescription* Describe(const std::string& family, double size, int style);

// Converts a length in device pixels to g's page units.
double PixelsToPage(const Graphics& g, double pixels);

// A string laid out in a layout rectangle: wrapped to its width (less the padding), aligned, and
// the block placed by the line alignment. A rectangle of zero width does not wrap; zero width or
// height places the block relative to the point (x, y).
class TextBlock {
public:
    TextBlock(cairo_t* cr, const std::string& utf8, const Font& font, double emSize, const RectF& layoutRect,
              const StringFormat& format);
    ~TextBlock();
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;

    // Draws with cr's current source, clipped to the layout rectangle unless the format says
    // NoClip. Leaves cr's state as it was.
    void Draw(cairo_t* cr) const;

    // The box MeasureString reports (padding included), the lines shown and the characters in them.
    RectF Bounds() const { return bounds_; }
    int Lines() const { return lines_; }
    int Codepoints() const { return codepoints_; }

private:
    PangoLayout* layout_ = nullptr;
    RectF rect_;
    bool clip_ = true;
    double x_ = 0, y_ = 0;
    double shownHeight_ = 0;
    RectF bounds_;
    int lines_ = 0;
    int codepoints_ = 0;
};

} // namespace vistrel::Gdiplus::text
