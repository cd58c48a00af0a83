// The counting line breaker against pango's own: the same lines, characters fitted and measured
// box for the same texts, boxes and formats.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/font.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/string_format.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/text_wrap.h"

using namespace vistrel::Gdiplus;

namespace {

struct Measured {
    RectF box;
    int fitted = 0, lines = 0;
};

Measured MeasureWith(text::WrapEngine engine, Graphics& g, const std::string& s, const Font& font, const RectF& rect,
                     const StringFormat& format)
{
    const text::WrapEngine was = text::SetWrapEngine(engine);
    Measured m;
    EXPECT_EQ(g.MeasureString(s.c_str(), -1, &font, rect, &format, &m.box, &m.fitted, &m.lines), Ok);
    text::SetWrapEngine(was);
    return m;
}

// Measures s both ways in boxes of several widths, every alignment, with and without LineLimit
// (in a box a few lines high, which shows where the first lines end), and expects the same.
void ExpectSameLines(const std::string& s, const Font& font, const std::vector<float>& widths)
{
    MemorySurface surface(10, 10);
    Graphics g(&surface);
    const float lineHeight = font.GetHeight(&g);
    for (float width : widths)
        for (StringAlignment align : {StringAlignmentNear, StringAlignmentCenter, StringAlignmentFar})
            for (float height : {0.0f, lineHeight * 2.5f, lineHeight * 7.2f})
                for (int flags : {0, int(StringFormatFlagsLineLimit)}) {
                    SCOPED_TRACE(testing::Message() << "width " << width << ", align " << int(align) << ", height "
                                                    << height << ", flags " << flags);
                    StringFormat format(flags, LANG_NEUTRAL);
                    format.SetAlignment(align);
                    format.SetLineAlignment(StringAlignmentCenter);
                    const RectF rect(2.5f, 3, width, height);
                    const Measured a = MeasureWith(text::WrapEngine::Pango, g, s, font, rect, format);
                    const Measured b = MeasureWith(text::WrapEngine::Counted, g, s, font, rect, format);
                    EXPECT_EQ(a.lines, b.lines);
                    EXPECT_EQ(a.fitted, b.fitted);
                    EXPECT_EQ(a.box.X, b.box.X);
                    EXPECT_EQ(a.box.Y, b.box.Y);
                    EXPECT_EQ(a.box.Width, b.box.Width);
                    EXPECT_EQ(a.box.Height, b.box.Height);
                    if (a.lines != b.lines || a.fitted != b.fitted || a.box.Width != b.box.Width)
                        return;
                }
}

} // namespace

// Ordinary and awkward texts: kerned pairs and ligatures at line ends, words longer than the box,
// paragraphs and empty ones, tabs, line separators, scripts without spaces, no-break and trailing
// blanks, soft and hard hyphens, combining marks, right-to-left paragraphs, characters the shaper
// hides, empty lines at the far side.
TEST(TextWrap, CountedLinesAreThoseOfPango)
{
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"sentence", "The quick brown fox jumps over the lazy dog."},
        {"short words", "abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd "},
        {"kerning", "AVAT To Yes water, LT office ffl Wave Ta Vo fjord P. Tj WA yo"},
        {"long word", "ab " + std::string(120, 'm') + " cd " + std::string(40, 'W') + "x"},
        {"words cut before pango sees them",
         "ab " + std::string(300, 'm') + " cd\n" + std::string(280, 'W') + "x" + std::string(260, 'f') + "i yz"},
        {"paragraphs", "first line\nsecond line\r\nthird\rfourth\n\n\nafter blanks\n"},
        {"tabs", "a\tb\t\tc d\te ff\tgg hh\t\t\tend"},
        {"line separators", "ab\xE2\x80\xA8"
                            "cd ef\xE2\x80\xA8\xE2\x80\xA8gh"},
        {"no spaces", "\xE6\xBC\xA2\xE5\xAD\x97\xE3\x81\x8B\xE3\x81\xAA\xE4\xBA\xA4\xE3\x81\x98\xE3\x82\x8A"
                      "\xE6\x96\x87\xE3\x80\x82\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E abc"},
        {"no-break spaces", "a\xC2\xA0"
                            "b\xC2\xA0"
                            "c d\xC2\xA0\xC2\xA0"
                            "efgh ij\xE2\x80\xAFkl"},
        {"trailing blanks", "word   another      "},
        {"leading blanks", "    word  x"},
        {"only blanks", "        "},
        {"empty", ""},
        {"hyphens", "hyphen\xC2\xAD"
                    "ation well-known long\xE2\x80\x90word co-op-er-a-tion"},
        {"marks", "e\xCC\x81"
                  "e\xCC\x81"
                  "e\xCC\x81 a\xCC\x8A\xCC\x81"
                  "bc na\xCC\x88ive"},
        {"right to left", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D abc def"},
        {"mixed directions", "abc \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 \xD8\xB9\xD9\x84\xD9\x8A\xD9\x83\xD9\x85 xyz"},
        {"digits and punctuation", "1,234.56 (x+y)/2 = 3; [a] {b} \"c\" 'd' e... f!? g--h"},
        // A hidden character (a bidi control, a soft hyphen) between two letters or a letter and
        // a blank, across which the letter was kerned.
        {"hidden characters after kerned letters", "T\xE2\x80\xAC T\xE2\x80\xAB T\xE2\x80\xAC\xC2\xA0T\xC2\xAD"
                                                   "e AV\xC2\xAD"
                                                   "A"},
        // An empty line at the far side joins the measured box.
        {"empty right-to-left paragraphs", "ab\n\xE2\x80\xAB\n\ncd"},
        {"empty right-to-left paragraph first", "\xE2\x80\xAB\nab"},
        // Paragraphs without a strong direction before the text's first take its direction.
        {"neutral paragraphs first", "12" + std::string(40, '\n') + "\xD8\xB3\n(3)"},
        // Paragraphs starting with a mark, which has the text before it as its shaping context.
        {"marks first in paragraphs",
         "ab" + std::string(40, '\n') + "\xCC\x81" + "cd\r\n" + std::string(40, '\r') + "\xCC\x81\xD7\x9C"},
    };
    const Font regular("Arial", 16, FontStyleRegular, UnitPixel);
    const Font styled("Times New Roman", 11, FontStyleBold | FontStyleItalic, UnitPixel);
    const std::vector<float> widths = {1, 7.5f, 23, 61, 120, 400};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameLines(c.text, regular, widths);
        ExpectSameLines(c.text, styled, {5, 47, 150});
    }
}

// Longer generated texts of ordinary words (with kerned pairs, ligatures, long words and a few
// paragraphs), in boxes from narrower than a character to several words wide.
TEST(TextWrap, CountedLinesFollowPangoThroughLongerTexts)
{
    static const char* const words[] = {"AVAT",    "To",     "Yes",   "water,", "LT", "office", "ffl",   "Wave",
                                        "a",       "lorem",  "ipsum", "P.",     "Ta", "Vo",     "fjord", "x",
                                        "quickly", "brown.", "\n",    "Tj",     "WA", "yo",     "co-op", "\t"};
    std::string text;
    for (size_t i = 0; text.size() < 3000; ++i) {
        text += words[(i * 7 + i / 5) % (sizeof words / sizeof *words)];
        if (i % 97 == 40)
            text.append(70, 'm');
        text += i % 13 == 5 ? "  " : " ";
    }
    ExpectSameLines(text, Font("Arial", 16, FontStyleRegular, UnitPixel), {1, 9, 33, 90, 250});
}

// Many short paragraphs, which are counted a group at a time: ones ending in a word and a blank
// (which a line of the text's last paragraph need not find room for) before a group's end, empty
// ones, others ended by CR LF or the paragraph separator, some without a strong
// direction of their own (taken from those before them, right to left among them).
TEST(TextWrap, CountedLinesOfManyParagraphsAreThoseOfPango)
{
    static const char* const paragraphs[] = {
        "abcd x ", "",          "1234 x ", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D",
        "42, 17.", "Yes To x ", "x ",      "water, x "};
    static const char* const separators[] = {"\n", "\r\n", "\xE2\x80\xA9", "\r"};
    std::string text;
    for (int i = 0; i < 150; ++i) {
        text += paragraphs[(i * 5 + i / 7) % 8];
        text += separators[i % 11 == 3 ? 1 + i % 3 : 0];
    }
    // 15.5 leaves a line room for an x but not for the blank after it.
    ExpectSameLines(text, Font("Arial", 16, FontStyleRegular, UnitPixel), {1, 15.5f, 40, 200});
}

// Words longer than the box, cut before pango sees them into pieces that are lines of their own,
// many times over: in paragraphs of either direction and longer than a group, in scripts that
// join (whose letters take their forms from the cut), with marks, digits and bidi controls among
// the letters, after a hyphen has been found, and before neutral paragraphs.
TEST(TextWrap, CountedLinesOfCutWordsAreThoseOfPango)
{
    auto repeat = [](const std::string& s, int times) {
        std::string out;
        for (int i = 0; i < times; ++i)
            out += s;
        return out;
    };
    const std::string arabic = "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85";      // four joining letters
    const std::string hebrew = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";      // four letters
    const std::string letters = "abcdefghijklmnopqrstuvwxyzWAVTofflfi"; // kerned pairs and ligatures
    std::string mixed;
    for (int i = 0; i < 3; ++i)
        mixed += "To be co-op" + std::string(300, 'm') + " and " + repeat(letters, 9) + " then " + repeat(arabic, 40) +
                 " " + repeat(hebrew, 40) + " x" + repeat("Wa", 150) + " ";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"a long paragraph", mixed},
        {"right to left", hebrew + " " + mixed},
        {"marks and digits", repeat("e\xCC\x81", 150) + " " + repeat("ab12", 80) + " " + repeat("x\xE2\x80\x8D", 120)},
        {"bidi controls", "ab \xE2\x80\xAB" + repeat(hebrew, 50) + std::string(280, 'n') + "\xE2\x80\xAC " +
                              std::string(280, 'q') + " \xE2\x81\xA7" + std::string(280, 'k') + "\xE2\x81\xA9"},
        {"soft hyphens first",
         "hyphen\xC2\xAD" + std::string("ation ") + std::string(300, 'w') + " end" + std::string(290, 'v')},
        // Their lines lie to the right, as their paragraph's, only if they take its direction.
        {"neutral paragraphs after", hebrew + " " + std::string(4500, 'z') + "\n" + repeat("1234\n\n(42)\n", 14)},
        {"another direction after",
         hebrew + " " + std::string(4500, 'z') + "\n1234\n" + std::string(300, 'y') + "\n5" + std::string(270, 'm')},
    };
    const Font regular("Arial", 16, FontStyleRegular, UnitPixel);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameLines(c.text, regular, {1, 23, 120});
    }
}
