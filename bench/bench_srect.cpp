// Rebuilding predefined shapes after a size change, beside building the same finished outlines
// from their point and type lists as bare paths and turning them. The counters report the time per
// rebuild of each and their ratio.

#include "parametric/srect.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

using Gdiplus::PointF;

namespace {

constexpr int kShapes = 10000;

// kShapes turned shapes over the ninety kinds.
std::vector<std::unique_ptr<CSRect>> MakeShapes()
{
    std::vector<std::unique_ptr<CSRect>> shapes;
    for (int i = 0; i < kShapes; ++i) {
        auto s = std::make_unique<CSRect>();
        s->SetPosition(PointF(float(100 + (i % 100) * 220), float(100 + (i / 100) * 120)), 200, 100, 1 + i % 90);
        s->RotateBy(float((i * 7) % 360 - 180));
        shapes.push_back(std::move(s));
    }
    return shapes;
}

void BM_RebuildPredefinedShapes(benchmark::State& state)
{
    std::vector<std::unique_ptr<CSRect>> shapes = MakeShapes();
    // The finished outlines, un-rotated, as the bare side builds them.
    struct Outline {
        std::vector<PointF> points;
        std::vector<uint8_t> types;
        float angle;
        PointF centre;
    };
    std::vector<Outline> outlines;
    for (const auto& s : shapes) {
        Gdiplus::GraphicsPath p = s->Path.Path;
        Gdiplus::Matrix back;
        back.RotateAt(-s->Angle, s->GetCenter());
        p.Transform(&back);
        outlines.push_back({p.Points(), p.Types(), s->Angle, s->GetCenter()});
    }
    using Clock = std::chrono::steady_clock;
    double shapeSeconds = 0, bareSeconds = 0;
    int k = 0;
    for (auto _ : state) {
        const float f = (k++ & 1) ? 1.01f : 1 / 1.01f;
        const auto t0 = Clock::now();
        for (const auto& s : shapes) {
            s->Width *= f;
            s->UpdateCtrlPts();
            s->BuildPath();
        }
        const auto t1 = Clock::now();
        int points = 0;
        for (const Outline& o : outlines) {
            Gdiplus::GraphicsPath p(o.points.data(), o.types.data(), int(o.points.size()));
            if (o.angle != 0) {
                Gdiplus::Matrix m;
                m.Translate(o.centre.X, o.centre.Y);
                m.Rotate(o.angle);
                m.Translate(-o.centre.X, -o.centre.Y);
                p.Transform(&m);
            }
            points += p.GetPointCount();
        }
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(points);
        shapeSeconds += std::chrono::duration<double>(t1 - t0).count();
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double rebuilds = double(state.iterations()) * kShapes;
    state.counters["us_per_rebuild"] = shapeSeconds / rebuilds * 1e6;
    state.counters["us_per_bare_path"] = bareSeconds / rebuilds * 1e6;
    state.counters["ratio"] = bareSeconds > 0 ? shapeSeconds / bareSeconds : 0;
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_RebuildPredefinedShapes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
