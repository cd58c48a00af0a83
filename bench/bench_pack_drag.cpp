// One mouse move of a handle drag on a large group: the stand-in frame only, against a small
// group whose members are re-fitted at every move.
#include "shapes/pack_obj.h"

#include <benchmark/benchmark.h>

namespace {

void BM_GroupHandleDragStep(benchmark::State& state)
{
    CPackObj g(CPoint(0, 0), CPoint(0, 0));
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* m = new CExtendObj;
        m->SetPosition(Gdiplus::PointF(10 + float(i % 20) * 20, 10 + float(i / 20) * 20), 16, 16, 0);
        g.AppendMember(m);
    }
    g.CountItems();
    g.SetPosition(Gdiplus::PointF(200, 200), 400, 400, 0);
    g.SetSelectBits(SELECT_SELECTED, TRUE);
    g.BeginTrack(0, 400, 200);
    int x = 401;
    for (auto _ : state) {
        x = x == 401 ? 402 : 401;
        g.TrackHandle(g.HitCode, x, 200);
        benchmark::DoNotOptimize(g.DragFrame[1]);
    }
}
BENCHMARK(BM_GroupHandleDragStep)->Arg(10)->Arg(200);

} // namespace
BENCHMARK_MAIN();
