// Explicit bidi controls nested past the bidi algorithm's limit: what of them reaches the layout,
// and texts of them drawn and measured.

#include <gtest/gtest.h>

#include <string>

#include "platform/gfx/font.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/string_format.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/text_bidi.h"
#include "platform/gfx/text_wrap.h"

using namespace vistrel::Gdiplus;

namespace {

// A text from a pattern of letters, each standing for a control or a character and optionally
// followed by a count: e E o O (LRE RLE LRO RLO), p (PDF), i I f (LRI RLI FSI), d (PDI),
// n (U+200C, what an overflowing control becomes), a, r (a Hebrew letter), / (a newline).
std::string Controls(const std::string& pattern)
{
    std::string text;
    for (size_t at = 0; at < pattern.size();) {
        const char c = pattern[at++];
        size_t count = 1;
        if (at < pattern.size() && isdigit(static_cast<unsigned char>(pattern[at]))) {
            size_t used = 0;
            count = std::stoul(pattern.substr(at), &used);
            at += used;
        }
        const char* s = "";
        switch (c) {
        case 'e':
            s = "\u202A";
            break;
        case 'E':
            s = "\u202B";
            break;
        case 'p':
            s = "\u202C";
            break;
        case 'o':
            s = "\u202D";
            break;
        case 'O':
            s = "\u202E";
            break;
        case 'i':
            s = "\u2066";
            break;
        case 'I':
            s = "\u2067";
            break;
        case 'f':
            s = "\u2068";
            break;
        case 'd':
            s = "\u2069";
            break;
        case 'n':
            s = "\u200C";
            break;
        case 'a':
            s = "a";
            break;
        case 'r':
            s = "\u05D0";
            break;
        case '/':
            s = "\n";
            break;
        default:
            ADD_FAILURE() << "no control " << c;
        }
        for (size_t k = 0; k < count; ++k)
            text += s;
    }
    return text;
}

} // namespace

// Initiators that would nest past 125 levels, with the PDF or PDI that ends each, are replaced;
// what fits is kept, however deep, and so are stray terminators. A paragraph is followed from
// level 1 (the deeper of the two), so an RLE from it reaches 3; a newline starts afresh.
TEST(TextBidi, ControlsPastTheNestingLimitAreReplacedAndTheRestKept)
{
    struct Case {
        const char* text;
        const char* laidOut;
    } cases[] = {
        {"e62Id", "e62Id"},         // LREs to 124, an RLI to 125: all fit
        {"e63Id", "e62nnn"},        // the 63rd LRE overflows, and the isolate after it with its PDI
        {"o63Id", "o62nnn"},        // overrides alike
        {"e62oId", "e62nnn"},       // an override past the embeddings
        {"e63pId", "e62nnId"},      // the PDF ends the overflow: the isolate fits again
        {"e63Ipd", "e62nnnn"},      // a PDF inside an overflowed isolate
        {"E62aE2p2a", "E62annnna"}, // RLEs from level 1: 62 fit
        {"I63d64", "I62nnd63"},     // isolates: the 63rd and its PDI; the last PDI is stray
        {"e62fd", "e62nn"},         // an FSI counts the deeper of its directions
        {"e63/Id", "e62n/Id"},      // each paragraph on its own
        {"e62rir", "e62rnr"},       // an LRI from 124 would reach 126
        {"pdaprd", "pdaprd"},       // terminators of nothing stay
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        std::string text = Controls(k.text);
        const std::string expected = Controls(k.laidOut);
        text::NeutraliseBidiOverflow(text);
        EXPECT_EQ(text, expected);
    }
}

// Texts whose explicit controls nest past the limit, some followed by isolates (which made the
// system's fribidi read past its stack and crash), draw and measure, as labels short and long,
// wrapped, in a box, through either line breaker, and count every character as fitted.
TEST(TextBidi, TextsNestedPastTheLimitDrawAndMeasure)
{
    MemorySurface surface(200, 100);
    Graphics g(&surface);
    Font font("Arial", 16, FontStyleRegular, UnitPixel);
    SolidBrush black{Color(Color::Black)};
    std::string longText;
    for (int i = 0; i < 300; ++i)
        longText += Controls("e63aIdra/");
    const std::string texts[] = {
        Controls("e63Id"),        Controls("o63Id"),     Controls("e64Id"),       Controls("e63Ipd"),
        Controls("e63aIaIaddaa"), Controls("r/e63Id/a"), Controls("e63fr/aI2d2"), longText};
    for (const std::string& t : texts) {
        SCOPED_TRACE(t.size());
        int chars = 0;
        for (char c : t)
            chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        for (const RectF& rect : {RectF(0, 0, 120, 60), RectF(0, 0, 0, 0), RectF(0, 0, 30, 1e6f)})
            for (text::WrapEngine engine :
                 {text::WrapEngine::Auto, text::WrapEngine::Pango, text::WrapEngine::Counted}) {
                const text::WrapEngine was = text::SetWrapEngine(engine);
                EXPECT_EQ(g.DrawString(t.c_str(), -1, &font, rect, nullptr, &black), Ok);
                RectF box;
                int fitted = 0, lines = 0;
                EXPECT_EQ(g.MeasureString(t.c_str(), -1, &font, rect, nullptr, &box, &fitted, &lines), Ok);
                if (engine != text::WrapEngine::Counted) {
                    EXPECT_EQ(fitted, chars);
                    EXPECT_GE(lines, 1);
                }
                text::SetWrapEngine(was);
            }
    }
}
