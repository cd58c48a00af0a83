// Text drawn and measured in layout rectangles, sampled in pixels.

#include <gtest/gtest.h>
#include <strings.h>

#include <algorithm>
#include <string>

#include "platform/gfx/font.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/string_format.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/text_wrap.h"

using namespace vistrel;
using namespace vistrel::Gdiplus;

namespace {

struct Ink {
    int count = 0;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1; // inclusive pixel bounds
};

// Dark pixels on a white surface.
Ink InkOf(const MemorySurface& s)
{
    Ink ink;
    const PixelBuffer px = s.ReadPixels();
    for (int y = 0; y < px.Height(); ++y)
        for (int x = 0; x < px.Width(); ++x) {
            uint32_t c = px.GetPixel(x, y);
            if (((c >> 8) & 0xFF) < 128) {
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
        }
    return ink;
}

struct Canvas {
    MemorySurface surface;
    Graphics g;
    Canvas(int w, int h) : surface(w, h), g(&surface) { g.Clear(Color(Color::White)); }
    Ink Draw(const std::string& text, const Font& font, const RectF& rect, const StringFormat* format)
    {
        SolidBrush black{Color(Color::Black)};
        EXPECT_EQ(g.DrawString(text.c_str(), -1, &font, rect, format, &black), Ok);
        g.Flush();
        return InkOf(surface);
    }
};

} // namespace

TEST(Text, CentredStringLandsInsideItsRectangleAndMeasuresAsDrawn)
{
    Canvas c(240, 120);
    Font font("Arial", 20, FontStyleRegular, UnitPixel);
    StringFormat format;
    format.SetAlignment(StringAlignmentCenter);
    format.SetLineAlignment(StringAlignmentCenter);
    const RectF rect(20, 20, 200, 80);
    const Ink ink = c.Draw("Centred", font, rect, &format);
    ASSERT_GT(ink.count, 50);
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.right, 220);
    EXPECT_NEAR((ink.left + ink.right + 1) / 2.0, 120.0, 2.5);
    // The ink of capitals and lower case without descenders sits around the middle line.
    EXPECT_NEAR((ink.top + ink.bottom + 1) / 2.0, 60.0, 5.0);

    RectF box;
    int fitted = 0, lines = 0;
    ASSERT_EQ(c.g.MeasureString("Centred", -1, &font, rect, &format, &box, &fitted, &lines), Ok);
    EXPECT_EQ(fitted, 7);
    EXPECT_EQ(lines, 1);
    EXPECT_NEAR(box.X + box.Width / 2, 120.0, 0.5);
    EXPECT_LE(box.X, ink.left);
    EXPECT_GE(box.X + box.Width, ink.right + 1);
    // The measured width is the advance plus a third of an em of padding.
    EXPECT_NEAR(box.Width - (ink.right + 1 - ink.left), 20 / 3.0, 4.0);
    EXPECT_NEAR(box.Height, font.GetHeight(&c.g), 0.5);
    EXPECT_LE(box.Y, ink.top);
    EXPECT_GE(box.Y + box.Height, ink.bottom + 1);
}

TEST(Text, WrapsAtTheRectangleWidthAndMeasuresTheLines)
{
    Canvas c(200, 200);
    Font font("Arial", 16, FontStyleRegular, UnitPixel);
    const std::string text = "alpha beta gamma delta epsilon zeta";
    const RectF rect(10, 10, 90, 180);
    const Ink ink = c.Draw(text, font, rect, nullptr);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 100);
    RectF box;
    int lines = 0;
    ASSERT_EQ(c.g.MeasureString(text.c_str(), -1, &font, rect, nullptr, &box, nullptr, &lines), Ok);
    EXPECT_GE(lines, 3);
    EXPECT_LE(box.Width, 90.0f);
    EXPECT_NEAR(box.Height, lines * font.GetHeight(&c.g), 1.0);
    // The ink reaches into the last measured line and not below it.
    EXPECT_GT(ink.bottom, box.Y + box.Height - font.GetHeight(&c.g));
    EXPECT_LE(ink.bottom, box.Y + box.Height);

    // Without wrapping the same text is one line wider than the rectangle, clipped to it.
    StringFormat noWrap(StringFormatFlagsNoWrap);
    ASSERT_EQ(c.g.MeasureString(text.c_str(), -1, &font, rect, &noWrap, &box, nullptr, &lines), Ok);
    EXPECT_EQ(lines, 1);
    EXPECT_GT(box.Width, 90.0f);
    Canvas c2(300, 60);
    const Ink clipped = c2.Draw(text, font, RectF(10, 10, 90, 40), &noWrap);
    EXPECT_LE(clipped.right, 100);
    Canvas c3(300, 60);
    StringFormat unclipped(StringFormatFlagsNoWrap | StringFormatFlagsNoClip);
    const Ink spilled = c3.Draw(text, font, RectF(10, 10, 90, 40), &unclipped);
    EXPECT_GT(spilled.right, 150);
}

TEST(Text, StyleBitsChangeTheGlyphs)
{
    const RectF rect(0, 0, 220, 60);
    auto draw = [&](int style) {
        Canvas c(220, 60);
        Font font("Arial", 24, style, UnitPixel);
        c.Draw("Hollow", font, rect, nullptr);
        return c.surface.ReadPixels();
    };
    const PixelBuffer regular = draw(FontStyleRegular);
    auto inkCount = [](const PixelBuffer& p) {
        int n = 0;
        for (size_t i = 0; i < p.PixelCount(); ++i)
            n += ((p.Data()[i] >> 8) & 0xFF) < 128;
        return n;
    };
    const int base = inkCount(regular);
    ASSERT_GT(base, 100);
    EXPECT_GT(inkCount(draw(FontStyleBold)), base * 6 / 5);
    const PixelBuffer italic = draw(FontStyleItalic);
    EXPECT_FALSE(italic == regular);
    // Underline and strikeout each add a long horizontal stroke.
    for (int style : {FontStyleUnderline, FontStyleStrikeout}) {
        const PixelBuffer p = draw(style);
        int longest = 0;
        for (int y = 0; y < p.Height(); ++y) {
            int run = 0;
            for (int x = 0; x < p.Width(); ++x) {
                run = ((p.GetPixel(x, y) >> 8) & 0xFF) < 128 ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        EXPECT_GT(longest, 50) << style;
        EXPECT_GT(inkCount(p), base) << style;
    }
}

TEST(Text, FallbackFaceDrawsAndInstalledFamiliesAreListed)
{
    EXPECT_EQ(FontFamily("NoSuchFaceAnywhere").GetLastStatus(), FontFamilyNotFound);
    EXPECT_TRUE(FontFamily("Arial").IsAvailable());
    EXPECT_TRUE(FontFamily("Times New Roman").IsAvailable());
    InstalledFontCollection installed;
    const int count = installed.GetFamilyCount();
    ASSERT_GT(count, 0);
    std::vector<FontFamily> families(static_cast<size_t>(count));
    int found = 0;
    ASSERT_EQ(installed.GetFamilies(count, families.data(), &found), Ok);
    EXPECT_EQ(found, count);
    bool liberation = false;
    for (const auto& f : families)
        liberation = liberation || strcasecmp(f.Name().c_str(), "liberation sans") == 0;
    EXPECT_TRUE(liberation);

    Canvas c(200, 50);
    Font fallback("Arial", 18, FontStyleRegular, UnitPixel);
    EXPECT_EQ(fallback.GetLastStatus(), Ok);
    const Ink ink = c.Draw("Fallback", fallback, RectF(0, 0, 200, 50), nullptr);
    EXPECT_GT(ink.count, 50);
    // Arial's metric twin: the em box's line spacing is about 1.15 em.
    EXPECT_NEAR(fallback.GetHeight(&c.g), 18 * 1.15, 0.6);
}

TEST(Text, PointSizedFontsScaleWithResolution)
{
    Canvas c(10, 10);
    Font points("Arial", 12, FontStyleRegular, UnitPoint);
    Font pixels("Arial", 16, FontStyleRegular, UnitPixel);
    EXPECT_NEAR(points.GetHeight(&c.g), pixels.GetHeight(&c.g), 0.01);
    RectF a, b;
    c.g.MeasureString("Same", -1, &points, PointF(0, 0), nullptr, &a);
    c.g.MeasureString("Same", -1, &pixels, PointF(0, 0), nullptr, &b);
    EXPECT_NEAR(a.Width, b.Width, 0.01);
    RectF empty;
    c.g.MeasureString("", -1, &points, RectF(5, 5, 50, 50), nullptr, &empty);
    EXPECT_EQ(empty.Width, 0.0f);
    EXPECT_EQ(empty.Height, 0.0f);
}

// A word far wider than its line is broken into full lines at character boundaries, wherever it
// stands, and every character of it counts as fitted.
TEST(Text, LongWordBreaksIntoFullLines)
{
    Canvas c(10, 10);
    Font font("Arial", 16, FontStyleRegular, UnitPixel);
    const RectF rect(0, 0, 90, 0);
    const int n = 3000;
    const std::string word(size_t(n), 'm');

    // Characters on one full line of the word.
    StringFormat oneLine(StringFormatFlagsLineLimit);
    RectF box;
    int perLine = 0, lines = 0;
    ASSERT_EQ(c.g.MeasureString(word.c_str(), -1, &font, RectF(0, 0, 90, font.GetHeight(&c.g) * 1.5f), &oneLine, &box,
                                &perLine, &lines),
              Ok);
    ASSERT_EQ(lines, 1);
    ASSERT_GT(perLine, 1);
    const int wordLines = (n + perLine - 1) / perLine;

    struct Case {
        std::string text;
        int lines;
    } cases[] = {
        {word, wordLines},
        {"ab " + word, 1 + wordLines},
        {word + "\nab", wordLines + 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text.substr(0, 4));
        int fitted = 0;
        ASSERT_EQ(c.g.MeasureString(k.text.c_str(), -1, &font, rect, nullptr, &box, &fitted, &lines), Ok);
        EXPECT_EQ(lines, k.lines);
        EXPECT_EQ(fitted, int(k.text.size()));
        EXPECT_LE(box.Width, 90.0f);
    }
}

namespace {

// About bytes of ordinary words (with kerned pairs, ligatures, a word wider than a line and a few
// paragraphs), ending in a blank.
std::string Words(size_t bytes)
{
    static const char* const words[] = {"AVAT",    "To",     "Yes",   "water,", "LT", "office", "ffl",   "Wave",
                                        "a",       "lorem",  "ipsum", "P.",     "Ta", "Vo",     "fjord", "x",
                                        "quickly", "brown.", "\n",    "Tj",     "WA", "yo"};
    std::string text;
    for (size_t i = 0; text.size() < bytes; ++i) {
        text += words[(i * 7 + i / 5) % (sizeof words / sizeof *words)];
        if (i % 97 == 40)
            text.append(300, 'm');
        text += ' ';
    }
    return text;
}

} // namespace

// A long text, whose items are ended where its lines start and of which a drawing lays out only
// the beginning it can show, shows and fits what an ordinary text does: drawn in its box it is,
// pixel for pixel, the drawing of its first 4 KB (which fill the box); measured with LineLimit it
// fits the same lines and characters in the same height. (20 KB is past the length where a text
// counts as long.)
TEST(Text, ALongTextShowsAndFitsWhatItsBeginningDoes)
{
    Font font("Arial", 16, FontStyleRegular, UnitPixel);
    const std::string whole = Words(20000);
    const std::string begin = whole.substr(0, whole.rfind(' ', 4096) + 1);
    struct Box {
        float width, height;
    } boxes[] = {{120, 300}, {1, 60}, {400, 200}, {37.5f, 120}};
    int ink = 0;
    for (StringAlignment align : {StringAlignmentNear, StringAlignmentCenter, StringAlignmentFar})
        for (const Box& b : boxes) {
            SCOPED_TRACE(testing::Message() << "align " << int(align) << ", box " << b.width << " x " << b.height);
            const RectF rect(3, 4, b.width, b.height);
            StringFormat format(0, LANG_NEUTRAL);
            format.SetAlignment(align);
            Canvas longer(420, 320), shorter(420, 320);
            ink += longer.Draw(whole, font, rect, &format).count;
            shorter.Draw(begin, font, rect, &format);
            const PixelBuffer a = longer.surface.ReadPixels(), c = shorter.surface.ReadPixels();
            int differing = 0;
            for (int y = 0; y < a.Height(); ++y)
                for (int x = 0; x < a.Width(); ++x)
                    differing += a.GetPixel(x, y) != c.GetPixel(x, y);
            EXPECT_EQ(differing, 0);

            StringFormat limited(StringFormatFlagsLineLimit, LANG_NEUTRAL);
            limited.SetAlignment(align);
            RectF boxLong, boxShort;
            int fittedLong = 0, linesLong = 0, fittedShort = 0, linesShort = 0;
            longer.g.MeasureString(whole.c_str(), -1, &font, rect, &limited, &boxLong, &fittedLong, &linesLong);
            shorter.g.MeasureString(begin.c_str(), -1, &font, rect, &limited, &boxShort, &fittedShort, &linesShort);
            EXPECT_GT(linesLong, 0);
            EXPECT_EQ(linesLong, linesShort);
            EXPECT_EQ(fittedLong, fittedShort);
            EXPECT_EQ(boxLong.Height, boxShort.Height);
        }
    EXPECT_GT(ink, 0);
}

// Short words in a box narrower than any character: every one of them a line of its own. A long
// text of them, counted without pango's wrapping, fills as many lines as its repeating pattern
// gives in ordinary texts.
TEST(Text, ALongTextOfShortWordsFillsTheLinesOfItsPattern)
{
    Canvas c(10, 10);
    Font font("Arial", 16, FontStyleRegular, UnitPixel);
    auto linesOf = [&](int words) {
        std::string text;
        for (int i = 0; i < words; ++i)
            text += "abcd ";
        RectF box;
        int fitted = 0, lines = 0;
        EXPECT_EQ(c.g.MeasureString(text.c_str(), -1, &font, RectF(0, 0, 1, 40), nullptr, &box, &fitted, &lines), Ok);
        EXPECT_EQ(fitted, int(text.size())) << words;
        return lines;
    };
    const int ordinary = linesOf(400), twice = linesOf(800);
    const int perWord = (twice - ordinary) / 400;
    EXPECT_EQ(perWord, 5);
    EXPECT_EQ(linesOf(4400), ordinary + 4000 * perWord);
}

// A run of tabs has no break opportunity and hangs past its line. In a long text drawn clipped to
// its box, a long run shows what it shows in a short text laid out whole: pixel for pixel, in every
// alignment, underlined, after letters of either direction and between words.
TEST(Text, ALongRunOfTabsShowsWhatItDoesInAShortText)
{
    const std::string tabs(5000, '\t');
    const std::string shorts[] = {"abc" + tabs + "def ghi jkl", "\u05D0\u05D1\u05D2" + tabs + "def",
                                  "abc def " + tabs + "\tghi", tabs};
    std::string below = "\n\n";
    for (int i = 0; i < 3000; ++i)
        below += "x ";
    for (int style : {int(FontStyleRegular), int(FontStyleUnderline)}) {
        Font font("Arial", 16, style, UnitPixel);
        for (StringAlignment align : {StringAlignmentNear, StringAlignmentCenter, StringAlignmentFar})
            for (const std::string& shortText : shorts) {
                SCOPED_TRACE(testing::Message()
                             << "style " << style << ", align " << int(align) << ", text " << shortText.substr(0, 3));
                StringFormat format(0, LANG_NEUTRAL);
                format.SetAlignment(align);
                // The box holds not quite two lines; what follows the short text starts below it.
                const RectF rect(5, 4, 120, 30);
                Canvas whole(140, 40), seen(140, 40);
                whole.Draw(shortText, font, rect, &format);
                seen.Draw(shortText + below, font, rect, &format);
                const PixelBuffer a = whole.surface.ReadPixels(), b = seen.surface.ReadPixels();
                int differing = 0;
                for (int y = 0; y < a.Height(); ++y)
                    for (int x = 0; x < a.Width(); ++x)
                        differing += a.GetPixel(x, y) != b.GetPixel(x, y);
                EXPECT_EQ(differing, 0);
            }
    }
}

// A long text in a box far taller than the surface, its top far above it, draws what laying out
// every line from the box's top draws (pango's own wrapping, WrapEngine::Pango), pixel for pixel:
// the lines above the surface are counted, not laid out. Texts of either direction and of both in
// one paragraph, aligned every way, the surface's top in the middle of the text, at its start and
// below its end.
TEST(Text, ALongTextInATallBoxShowsWhatItsLinesFromTheTopDo)
{
    Font font("Arial", 16, FontStyleRegular, UnitPixel);
    const std::string words = Words(40000);
    std::string rtl, mixed, leftMixed;
    for (int i = 0; rtl.size() < 20000; ++i)
        rtl += i % 7 == 6 ? "\n" : "\u05D0\u05D1\u05D2 abc ";
    // One paragraph each way of words of both directions, digits, joining letters and a bidi
    // embedding, and a neutral paragraph after it.
    for (int i = 0; mixed.size() < 40000; ++i)
        mixed += i % 5 == 4 ? "\u202BTo 42\u202C " : "\u0633\u0644\u0627\u0645 Wave 12, \u05D0\u05D1\u05D2. ";
    mixed += "\n1234\n";
    for (int i = 0; leftMixed.size() < 40000; ++i)
        leftMixed += i % 3 ? "Wave 12 \u05D0\u05D1\u05D2 " : "To\u0633\u0644\u0627\u0645 ";
    const struct {
        const std::string* text;
        float above;
    } cases[] = {{&words, 9000.5f}, {&words, 0},         {&words, 200000},     {&rtl, 3000},
                 {&mixed, 9000.5f}, {&mixed, 20000.25f}, {&leftMixed, 9000.5f}};
    for (const auto& k : cases)
        for (StringAlignment align : {StringAlignmentNear, StringAlignmentCenter, StringAlignmentFar}) {
            SCOPED_TRACE(testing::Message() << "above " << k.above << ", align " << int(align));
            StringFormat format(0, LANG_NEUTRAL);
            format.SetAlignment(align);
            const RectF rect(5, -k.above, 120, 1e6f);
            Canvas counted(140, 100), laidOut(140, 100);
            const long long before = text::LaidOutBytes();
            counted.Draw(*k.text, font, rect, &format);
            // Only the lines from the first seen on, or from a paragraph's start before it, are laid
            // out; a paragraph that changes direction as often as this left-to-right one is laid out
            // from the top (pango's reordering of its runs, all on one line unwrapped, is
            // quadratic in their number).
            if (k.above > 0 && k.text != &leftMixed) {
                EXPECT_LT(text::LaidOutBytes() - before, (long long)k.text->size() / 2);
            }
            const text::WrapEngine was = text::SetWrapEngine(text::WrapEngine::Pango);
            laidOut.Draw(*k.text, font, rect, &format);
            text::SetWrapEngine(was);
            const PixelBuffer a = counted.surface.ReadPixels(), b = laidOut.surface.ReadPixels();
            int differing = 0;
            for (int y = 0; y < a.Height(); ++y)
                for (int x = 0; x < a.Width(); ++x)
                    differing += a.GetPixel(x, y) != b.GetPixel(x, y);
            EXPECT_EQ(differing, 0);
            if (k.above == 9000.5f && align == StringAlignmentNear) {
                EXPECT_GT(InkOf(counted.surface).count, 100);
            }
        }
}

// What a drawing lays out is bounded by what its surface shows, whatever the box's height and
// wherever the box's top: a megabyte of short words, of newlines, of tabs, of right-to-left words or
// of words of both directions in a right-to-left paragraph, in a box 2,000,000 pixels tall, its top
// at the surface's or far above it.
TEST(Text, ADrawingLaysOutWhatItsSurfaceShows)
{
    Font font("Arial", 16, FontStyleRegular, UnitPixel);
    std::string words;
    while (words.size() < (1 << 20))
        words += "abcd ";
    std::string rtl, mixed;
    while (rtl.size() < (1 << 20))
        rtl += "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D ";
    while (mixed.size() < (1 << 20))
        mixed += "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 abc 12 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D. ";
    const std::string texts[] = {words, std::string(1 << 20, '\n'), std::string(1 << 20, '\t'), rtl, mixed};
    for (const std::string& t : texts)
        for (float top : {0.0f, -600000.0f}) {
            SCOPED_TRACE(testing::Message() << "text " << int(t[0]) << ", top " << top);
            Canvas c(200, 100);
            const long long before = text::LaidOutBytes();
            c.Draw(t, font, RectF(10, top, 120, 2e6f), nullptr);
            EXPECT_LE(text::LaidOutBytes() - before, 16 << 10);
        }
}

namespace {

// The first bytes of pattern repeated after a start, cut at a character boundary.
std::string Repeated(const std::string& start, const std::string& pattern, size_t bytes)
{
    std::string text = start;
    while (text.size() < bytes)
        text += pattern;
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
        --bytes;
    text.resize(bytes);
    return text;
}

} // namespace

// What a label shows does not depend on how much text follows it: a text of 42 KB (past the length
// where a text counts as long) shows, down to where the same text cut to 10 KB ends, what the
// shorter one shows, pixel for pixel, and measured with LineLimit fits the same lines and
// characters. Texts whose every break opportunity the font kerns across (a blank before T), with
// tabs, and of words of other scripts, in boxes of several widths, their top moved up in the
// narrow ones to show lines far into the text.
TEST(Text, ALongTextShowsWhatTheSameTextShorterDoes)
{
    Font font("Arial", 20, FontStyleRegular, UnitPixel);
    std::string xs;
    for (int i = 0; i < 128; ++i)
        xs += "x ";
    const struct {
        const char* name;
        std::string start, pattern;
    } texts[] = {
        {"kerned after blanks", xs, "Ta "},
        {"tabs", "", "Ta\tVo\t\tWAY AVA To\t"},
        {"other scripts", "", "To \xCE\xA4\xCE\xB1 \xD0\xA2\xD0\xB0 Ta\xC2\xA0Vo Yo-yo \xC3\x89t\xC3\xA9 "},
        {"right to left", "", "Ta \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D Vo \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 "},
    };
    const float widths[] = {1200, 333, 47};
    const int surfaceHeight = 3200;
    for (const auto& t : texts)
        for (float width : widths) {
            SCOPED_TRACE(testing::Message() << t.name << ", width " << width);
            const std::string shorter = Repeated(t.start, t.pattern, 10240);
            const std::string longer = Repeated(t.start, t.pattern, 42256);
            ASSERT_EQ(longer.compare(0, shorter.size(), shorter), 0);
            Canvas a(int(width) + 20, surfaceHeight), b(int(width) + 20, surfaceHeight);
            const float line = font.GetHeight(&a.g);
            RectF whole;
            ASSERT_EQ(a.g.MeasureString(shorter.c_str(), -1, &font, RectF(0, 0, width, 0), nullptr, &whole), Ok);
            // The shorter text's lines but its last two are lines of the longer one.
            const float same = whole.Height - 2 * line;
            ASSERT_GT(same, 10 * line);
            const float top = std::min(0.0f, surfaceHeight - same - 10);
            const RectF rect(10, top, width, 4000 - top);
            a.Draw(shorter, font, rect, nullptr);
            b.Draw(longer, font, rect, nullptr);
            const PixelBuffer pa = a.surface.ReadPixels(), pb = b.surface.ReadPixels();
            const int rows = std::min(surfaceHeight, int(top + same));
            int differing = 0, firstRow = -1;
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < pa.Width(); ++x)
                    if (pa.GetPixel(x, y) != pb.GetPixel(x, y)) {
                        ++differing;
                        if (firstRow < 0)
                            firstRow = y;
                    }
            EXPECT_EQ(differing, 0) << "from row " << firstRow << " of " << rows;
            EXPECT_GT(InkOf(a.surface).count, 1000);

            StringFormat limited(StringFormatFlagsLineLimit, LANG_NEUTRAL);
            const RectF box(0, 0, width, same);
            RectF boxShort, boxLong;
            int fittedShort = 0, linesShort = 0, fittedLong = 0, linesLong = 0;
            a.g.MeasureString(shorter.c_str(), -1, &font, box, &limited, &boxShort, &fittedShort, &linesShort);
            b.g.MeasureString(longer.c_str(), -1, &font, box, &limited, &boxLong, &fittedLong, &linesLong);
            EXPECT_EQ(linesLong, linesShort);
            EXPECT_EQ(fittedLong, fittedShort);
            EXPECT_EQ(boxLong.Height, boxShort.Height);
        }
}

// Long runs of tabs measured measure as pango's own layout of the whole text measures them
// (WrapEngine::Pango): the same box, lines and characters. Runs between letters of either
// direction, at a line's end, on several lines, aligned every way; without wrapping (from a point,
// or in a box that does not wrap, with LineLimit in a box of one line), and in a long text (whose
// lines are counted) wrapped in boxes from narrower than a tab to wider than some.
TEST(Text, LongRunsOfTabsMeasureAsTheyAreLaidOut)
{
    Font font("Arial", 16, FontStyleRegular, UnitPixel);
    const std::string run(700, '\t'), other(300, '\t');
    const std::string texts[] = {
        "a" + run + "b",
        run,
        "abc " + run + "\n" + other + "de" + other + "f\n\nx",
        "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D" + run + "ab" + other,
        "To\t\t\t" + run + "\nWAVE",
    };
    std::string words;
    while (words.size() < 8400)
        words += "Ta x ";
    MemorySurface surface(10, 10);
    Graphics g(&surface);
    const float line = font.GetHeight(&g);
    const struct {
        int flags;
        RectF rect;
        bool longer;
    } boxes[] = {
        {0, RectF(4, 5, 0, 0), false},
        {StringFormatFlagsNoWrap, RectF(4, 5, 90, line * 3), false},
        {StringFormatFlagsNoWrap | StringFormatFlagsLineLimit, RectF(4, 5, 90, line * 1.5f), false},
        {0, RectF(4, 5, 1, 0), true},
        {0, RectF(4, 5, 120, 0), true},
        {StringFormatFlagsLineLimit, RectF(4, 5, 120, line * 40.5f), true},
        {0, RectF(4, 5, 1500, 0), true},
    };
    for (const std::string& shortText : texts)
        for (const auto& box : boxes)
            for (StringAlignment align : {StringAlignmentNear, StringAlignmentCenter, StringAlignmentFar}) {
                const std::string text = box.longer ? words + shortText + words : shortText;
                SCOPED_TRACE(testing::Message() << "text " << shortText.substr(0, 4) << ", align " << int(align)
                                                << ", flags " << box.flags << ", width " << box.rect.Width);
                StringFormat format(box.flags, LANG_NEUTRAL);
                format.SetAlignment(align);
                RectF a, b;
                int fittedA = 0, linesA = 0, fittedB = 0, linesB = 0;
                ASSERT_EQ(g.MeasureString(text.c_str(), -1, &font, box.rect, &format, &a, &fittedA, &linesA), Ok);
                const text::WrapEngine was = text::SetWrapEngine(text::WrapEngine::Pango);
                ASSERT_EQ(g.MeasureString(text.c_str(), -1, &font, box.rect, &format, &b, &fittedB, &linesB), Ok);
                text::SetWrapEngine(was);
                EXPECT_EQ(a.X, b.X);
                EXPECT_EQ(a.Y, b.Y);
                EXPECT_EQ(a.Width, b.Width);
                EXPECT_EQ(a.Height, b.Height);
                EXPECT_EQ(fittedA, fittedB);
                EXPECT_EQ(linesA, linesB);
                EXPECT_GT(a.Width, box.longer ? box.rect.Width + 1000 : 300 * 30);
            }
}
