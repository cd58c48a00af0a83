// Shape layer overhead: hit tests against rotated extended shapes and handle drags, beside bare
// path hit tests of the same outlines.

#include "document/kanvo_doc.h"
#include "shapes/extend_obj.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using Gdiplus::PointF;

namespace {

// n rotated 60 x 40 shapes on a grid, selected, in a document.
struct Field {
    CKanvoDoc doc;
    std::vector<CExtendObj*> shapes;
    explicit Field(int n)
    {
        for (int i = 0; i < n; ++i) {
            auto* s = new CExtendObj;
            doc.AddObject(s);
            s->SetPosition(PointF(float(50 + (i % 100) * 70), float(50 + (i / 100) * 50)), 60, 40, 0);
            s->RotateAboutCtrlPt(float((i * 7) % 360 - 180));
            s->SetSelectBits(SELECT_SELECTED, TRUE);
            shapes.push_back(s);
        }
    }
};

void BM_HitTestExtendShapes(benchmark::State& state)
{
    Field f(10000);
    int k = 0;
    for (auto _ : state) {
        const int x = 40 + (k * 37) % 7000, y = 40 + (k * 53) % 5000;
        int hits = 0;
        for (CExtendObj* s : f.shapes)
            hits += s->HitTestHandle(x, y) >= 0;
        benchmark::DoNotOptimize(hits);
        ++k;
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_HitTestExtendShapes)->Unit(benchmark::kMillisecond);

void BM_HitTestBarePaths(benchmark::State& state)
{
    Field f(10000);
    std::vector<std::unique_ptr<Gdiplus::GraphicsPath>> paths;
    for (CExtendObj* s : f.shapes) {
        PointF c[4];
        s->GetFramePolygon(c);
        auto p = std::make_unique<Gdiplus::GraphicsPath>();
        p->AddPolygon(c, 4);
        paths.push_back(std::move(p));
    }
    int k = 0;
    for (auto _ : state) {
        const int x = 40 + (k * 37) % 7000, y = 40 + (k * 53) % 5000;
        int hits = 0;
        for (const auto& p : paths)
            hits += p->IsVisible(x, y);
        benchmark::DoNotOptimize(hits);
        ++k;
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_HitTestBarePaths)->Unit(benchmark::kMillisecond);

void BM_MoveByHandle(benchmark::State& state)
{
    Field f(1000);
    int k = 0;
    for (auto _ : state) {
        const int d = (k & 1) ? -3 : 3;
        for (CExtendObj* s : f.shapes) {
            const PointF h = s->HandlePos(4);
            s->BeginTrack(0, int(h.X), int(h.Y));
            s->TrackMouse(0, int(h.X) + d, int(h.Y) + d);
            s->EndTrack(0, int(h.X) + d, int(h.Y) + d);
        }
        ++k;
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_MoveByHandle)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
