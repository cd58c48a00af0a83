// Laying out one long word in a narrow layout rectangle, as a shape label is drawn: a word of
// range(0) characters wrapped into lines 90 pixels wide. The time should grow linearly with the
// word's length.
// Laying out and drawing many short words ("abcd " repeated to range(0) bytes) in a label box
// range(1) pixels wide, centred as a label is: every word or few a line of its own. The time should
// grow linearly with the text's length, up to the readers' bound of a label (1 MB).
// Measuring such a text counts its lines without pango's wrapping; the same measured with pango's
// wrapping (WrapEngine::Pango), and measured texts of other kinds (ordinary words with long ones,
// many short paragraphs) in narrow and wider boxes, with and without LineLimit, and long runs of
// tabs.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/gfx/brush.h"
#include "platform/gfx/font.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/string_format.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/text_wrap.h"

using namespace vistrel::Gdiplus;

namespace {

void BM_LabelLongWord(benchmark::State& state)
{
    MemorySurface surface(100, 100);
    Graphics g(&surface);
    Font font("Arial", 16, FontStyleRegular, UnitPixel);
    const std::string word(size_t(state.range(0)), 'm');
    int lines = 0;
    for (auto _ : state) {
        RectF box;
        g.MeasureString(word.c_str(), -1, &font, RectF(0, 0, 90, 0), nullptr, &box, nullptr, &lines);
        benchmark::DoNotOptimize(box);
    }
    state.counters["lines"] = lines;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LabelLongWord)->Arg(4 << 10)->Arg(16 << 10)->Arg(64 << 10)->Unit(benchmark::kMillisecond);

std::string ShortWords(size_t bytes)
{
    std::string text;
    text.reserve(bytes);
    while (text.size() + 5 <= bytes)
        text += "abcd ";
    return text;
}

// The short words of range(0) bytes in a label box range(1) pixels wide and 40 high, centred as a
// label is, on a surface `surfaceWidth` pixels wide.
struct ShortWordsLabel {
    ShortWordsLabel(const benchmark::State& state, int surfaceWidth)
        : surface(surfaceWidth, 100), g(&surface), font("Arial", 16, FontStyleRegular, UnitPixel),
          text(ShortWords(size_t(state.range(0)))), format(0, LANG_NEUTRAL), layout(0, 0, REAL(state.range(1)), 40)
    {
        format.SetAlignment(StringAlignmentCenter);
    }
    MemorySurface surface;
    Graphics g;
    Font font;
    const std::string text;
    StringFormat format;
    const RectF layout;
};

void BM_LabelShortWordsMeasure(benchmark::State& state)
{
    ShortWordsLabel label(state, 100);
    int lines = 0, fitted = 0;
    for (auto _ : state) {
        RectF box;
        label.g.MeasureString(label.text.c_str(), -1, &label.font, label.layout, &label.format, &box, &fitted, &lines);
        benchmark::DoNotOptimize(box);
    }
    state.counters["lines"] = lines;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LabelShortWordsMeasure)
    ->ArgsProduct({{32 << 10, 128 << 10, 256 << 10, 1 << 20}, {1, 120}})
    ->Unit(benchmark::kMillisecond);

// The same lines found by pango's own wrapping, as every text was measured before.
void BM_LabelShortWordsMeasurePango(benchmark::State& state)
{
    MemorySurface surface(100, 100);
    Graphics g(&surface);
    Font font("Arial", 16, FontStyleRegular, UnitPixel);
    const std::string text = ShortWords(size_t(state.range(0)));
    StringFormat format(0, LANG_NEUTRAL);
    format.SetAlignment(StringAlignmentCenter);
    const RectF layout(0, 0, REAL(state.range(1)), 40);
    const text::WrapEngine was = text::SetWrapEngine(text::WrapEngine::Pango);
    int lines = 0, fitted = 0;
    for (auto _ : state) {
        RectF box;
        g.MeasureString(text.c_str(), -1, &font, layout, &format, &box, &fitted, &lines);
        benchmark::DoNotOptimize(box);
    }
    text::SetWrapEngine(was);
    state.counters["lines"] = lines;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LabelShortWordsMeasurePango)
    ->ArgsProduct({{32 << 10, 128 << 10}, {1, 120}})
    ->Unit(benchmark::kMillisecond);

// Texts of other kinds to range(1) bytes: 0 ordinary words (kerned pairs, ligatures, hyphens) with
// a word of 300 letters every hundred words; 1 short paragraphs of a few words, some empty.
std::string TextOfKind(int kind, size_t bytes)
{
    static const char* const words[] = {"AVAT", "To",    "Yes",   "water,", "LT",    "office", "ffl", "Wave",
                                        "a",    "lorem", "ipsum", "P.",     "co-op", "fjord",  "x",   "quickly"};
    std::string text;
    text.reserve(bytes + 512);
    for (size_t i = 0; text.size() < bytes; ++i) {
        text += words[(i * 7 + i / 5) % (sizeof words / sizeof *words)];
        if (kind == 0 && i % 97 == 40)
            text.append(300, 'm');
        text += kind == 1 && i % 3 == 2 ? (i % 9 == 8 ? "\n\n" : "\n") : " ";
    }
    text.resize(bytes);
    return text;
}

void BM_LabelTextMeasure(benchmark::State& state)
{
    MemorySurface surface(100, 100);
    Graphics g(&surface);
    Font font("Arial", 16, FontStyleRegular, UnitPixel);
    const std::string text = TextOfKind(int(state.range(0)), 1 << 20);
    StringFormat format(state.range(2) ? StringFormatFlagsLineLimit : 0, LANG_NEUTRAL);
    format.SetAlignment(StringAlignmentCenter);
    format.SetLineAlignment(StringAlignmentCenter);
    const RectF layout(0, 0, REAL(state.range(1)), 400);
    int lines = 0, fitted = 0;
    for (auto _ : state) {
        RectF box;
        g.MeasureString(text.c_str(), -1, &font, layout, &format, &box, &fitted, &lines);
        benchmark::DoNotOptimize(box);
    }
    state.counters["lines"] = lines;
    state.SetItemsProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_LabelTextMeasure)->ArgsProduct({{0, 1}, {1, 120}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_LabelShortWordsDraw(benchmark::State& state)
{
    ShortWordsLabel label(state, 200);
    SolidBrush brush(Color(255, 0, 0, 0));
    for (auto _ : state)
        label.g.DrawString(label.text.c_str(), -1, &label.font, label.layout, &label.format, &brush);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LabelShortWordsDraw)
    ->ArgsProduct({{32 << 10, 128 << 10, 256 << 10, 1 << 20}, {1, 120}})
    ->Unit(benchmark::kMillisecond);

// A label of range(0) bytes of one kind (0 short words, 1 tabs, 2 newlines) drawn in a box 120
// pixels wide and range(1) high on a surface 200 x 100, as an export draws a label (a tall box
// centred on the surface, its top far above it): what is laid out should follow what the surface
// can show, neither the text's length nor the box's height.
void BM_LabelDrawSeen(benchmark::State& state)
{
    MemorySurface surface(200, 100);
    Graphics g(&surface);
    Font font("Arial", 16, FontStyleRegular, UnitPixel);
    const size_t bytes = size_t(state.range(0));
    const std::string text = state.range(2) == 0   ? ShortWords(bytes)
                             : state.range(2) == 1 ? std::string(bytes, '\t')
                                                   : std::string(bytes, '\n');
    StringFormat format(0, LANG_NEUTRAL);
    format.SetAlignment(StringAlignmentCenter);
    const double height = double(state.range(1));
    const RectF layout(10, REAL(height > 100 ? 50 - height / 2 : 10), 120, REAL(height));
    SolidBrush brush(Color(255, 0, 0, 0));
    for (auto _ : state)
        g.DrawString(text.c_str(), -1, &font, layout, &format, &brush);
    state.SetItemsProcessed(state.iterations() * int64_t(bytes));
}
BENCHMARK(BM_LabelDrawSeen)
    ->ArgsProduct({{32 << 10, 1 << 20}, {60, 2000000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

// A run of range(0) tabs between two letters measured from a point, as the text dialog measures a
// label (range(1) 0), or in a box 120 pixels wide (range(1) 1), with the box measured as counters.
// Pango's placing of each tab of a line laid out unwrapped takes time that grows with the line
// before it; a long run is cut short and its width added back, and the time should follow a
// megabyte of words'.
void BM_LabelTabsMeasure(benchmark::State& state)
{
    MemorySurface surface(100, 100);
    Graphics g(&surface);
    Font font("Arial", 16, FontStyleRegular, UnitPixel);
    const std::string text = "a" + std::string(size_t(state.range(0)), '\t') + "b";
    RectF box;
    for (auto _ : state) {
        if (state.range(1) == 0)
            g.MeasureString(text.c_str(), -1, &font, PointF(0, 0), nullptr, &box);
        else
            g.MeasureString(text.c_str(), -1, &font, RectF(0, 0, 120, 0), nullptr, &box, nullptr, nullptr);
        benchmark::DoNotOptimize(box);
    }
    state.counters["width"] = box.Width;
    state.counters["height"] = box.Height;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LabelTabsMeasure)->ArgsProduct({{4 << 10, 32 << 10, 1 << 20}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
