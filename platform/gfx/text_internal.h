#pragma once
// Text layout over pango for DrawString and MeasureString (internal to platform/gfx).

#include <cairo.h>
#include <pango/pangocairo.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/font.h"
#include "platform/gfx/string_format.h"
#include "platform/gfx/text_bidi.h"
#include "platform/gfx/text_wrap.h"
#include "platform/gfx/types.h"

namespace vistrel::Gdiplus {

// fontconfig loaded at start-up (the start's preparation), and the font caches freed at shut-down
// (startup.cpp).
void PrepareFontMap();
void ClearFontCaches();
// Loads fontconfig's configuration and font list; the start-up's preparation calls it first.
void LoadFontConfig();
// Returns once a start-up's preparation has loaded fontconfig (at once when none is under way):
// fontconfig loads its files afresh for every thread that asks before a load is done, so a
// thread that needs it meanwhile waits for that load rather than doing it again.
void AwaitFontConfig();
class Graphics;
} // namespace vistrel::Gdiplus

namespace vistrel::Gdiplus::text {

// A pango description of family at an absolute size in user units, with bold and italic.
PangoFontDescription* Describe(const std::string& family, double size, int style);

// Converts a length in device pixels to g's page units.
double PixelsToPage(const Graphics& g, double pixels);

// Pango wraps a word wider than its line one character at a time, remeasuring the rest of the
// word at each try: quadratic in the word's length. Runs between break opportunities of more
// characters than this are cut before pango sees them.
constexpr int kLongStretch = 256;
constexpr char kLineSeparator[] = "\xE2\x80\xA8"; // U+2028, a forced break that draws nothing

// text with a forced break inserted wherever a run of more than kLongStretch characters between
// break opportunities would overflow a line of width pango units, cut at cluster boundaries
// into pieces that fit (a piece holds at least one cluster). layout must hold text, unwrapped.
// inserted receives the byte offsets of the breaks in the result, in order; text itself comes
// back when nothing is cut. Linear in the length of text.
std::string BreakLongStretches(PangoLayout* layout, const std::string& text, int width, std::vector<size_t>* inserted);

// Pango adds up the advances of what is left of an item each time it breaks a line off it: a long
// text of one font and script, one item, wrapped into many lines takes time quadratic in its
// length. A text of more than kLongText bytes wrapped by pango has its items ended, at least
// kItemBytes apart, where the lines of the text laid out whole start (found by the counting
// breaker, and pango's lines checked against them): pango shapes a line's part of an item on its
// own anyway, so what it shows and where it breaks are those of the whole text. Each item ends where a neutral
// attribute ends: the weight the font has already, which merges into the font's description and changes nothing else.
constexpr size_t kLongText = 16384;
constexpr size_t kItemBytes = 256;
// The first prefix of a long text laid out for drawing only what can be seen (TextBlock).
constexpr size_t kFirstPrefix = 1024;

// The byte offsets where the items of a text end, from the starts of those of its lines that start
// between words (in order). A line start inside a word is no place to end an item: pango would
// then keep a blank after the word's last piece on its line, where the whole text starts a line
// with it.
std::vector<size_t> ItemEndsAtLines(const std::vector<int>& starts);
// Where the counting breaker cannot follow a text, its items end at break opportunities at least
// kItemBytes apart instead (none for a text of at most kLongText bytes): in time linear in its
// length still, but each item shaped on its own, losing the kerning across its end.
std::vector<size_t> ItemEndsAtBreaks(const std::string& text);
// Adds to attrs the ranges that end items at ends, for the part [from, to) of the text, as offsets
// into it.
void EndItems(PangoAttrList* attrs, const std::vector<size_t>& ends, PangoWeight weight, size_t from, size_t to);

// A character whose bidi level and script come from itself alone: a strong letter of a script of
// its own (no mark, digit, blank, punctuation or symbol, which take them from their neighbours).
bool StandsAlone(gunichar c);

// One line of a wrapped layout: its bytes, its logical width and height (pango units), whether its
// paragraph runs right to left, and whether it starts at a break opportunity between words (not
// inside a word broken between characters, nor at a paragraph's start).
struct WrappedLine {
    int startIndex = 0, length = 0;
    int width = 0;
    int height = 0;
    bool rtl = false;
    bool wordStart = false;
};

// Hands line, in order, the lines pango gives text with attrs laid out whole, wrapped (word, then
// character breaks) to width pango units, found from the text laid out unwrapped in layout a group
// of paragraphs (or of a long paragraph's cut pieces) at a time, layout left holding the last
// group; pieces met again take the lines found for the first. Linear in the text's length, with a
// few shapings of line ends. False for a layout the breaker cannot follow, when line may have had
// the lines of the groups before it.
bool WrapParagraphs(PangoLayout* layout, const std::string& text, PangoAttrList* attrs, int width,
                    const std::function<void(const WrappedLine&)>& line);

// A string laid out in a layout rectangle: wrapped to its width (less the padding), aligned, and
// the block placed by the line alignment. A rectangle of zero width does not wrap; zero width or
// height places the block relative to the point (x, y).
class TextBlock {
public:
    // What is laid out: every line, or for drawing only the lines that can be seen (a long text
    // clipped to its rectangle); Bounds, Lines and Codepoints then count the lines laid out. The
    // lines of a block of every line may be counted (WrapEngine), or its long runs of tabs cut short
    // (for measuring), and are then not drawn.
    enum class Part { All, Visible };
    TextBlock(cairo_t* cr, const std::string& utf8, const Font& font, double emSize, const RectF& layoutRect,
              const StringFormat& format, Part part = Part::All);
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
    double firstTop_ = 0; // the top of the first line laid out, below the rectangle's top
    RectF bounds_;
    int lines_ = 0;
    int codepoints_ = 0;
    bool counted_ = false;
};

} // namespace vistrel::Gdiplus::text
