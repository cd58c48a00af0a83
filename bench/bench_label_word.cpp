// Laying out one long word in a narrow layout rectangle, as a shape label is drawn: a word of
// range(0) characters wrapped into lines 90 pixels wide. The time should grow linearly with the
// word's length.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/gfx/font.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/surface.h"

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

} // namespace

BENCHMARK_MAIN();
