// Moving a shape that a thousand smart connectors are glued to: each move re-routes every
// connector (the glued shape looks each one up by its object id). Beside it, as the bare
// baseline, the same number of four-point orthogonal polylines built as paths per move and
// measured as the connector measures its bounds; the ratio of the medians is printed.
#include "bench/bench_timing.h"
#include "document/kanvo_doc.h"
#include "editor/kanvo_view.h"
#include "lines/connect_line.h"
#include "shapes/extend_obj.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using Gdiplus::PointF;

// An extended shape with its connection points at the middles of its edges (top, right,
// bottom, left) and a filled outline through its corners.
struct Target : CExtendObj {
    Target()
    {
        TypeCode = TYPE_SRECT;
        FillInfo.Mode = 2;
    }
    void BuildPath() override
    {
        Path.Path.Reset();
        const PointF corners[] = {HandlePos(0), HandlePos(2), HandlePos(4), HandlePos(6)};
        Path.Path.AddPolygon(corners, 4);
        Path.Flags = PATH_FILLED;
    }
};

// A document owned by its holder: closing its view does not delete it.
struct OwnedDoc : CKanvoDoc {
    OwnedDoc() { m_bAutoDelete = FALSE; }
};

struct Drawing {
    OwnedDoc page;
    CKanvoDoc* doc = &page;
    CKanvoView view;
    Target* middle = nullptr;
    int connectors = 0;

    Drawing() { page.AddView(&view); }

    Target* Add(float cx, float cy)
    {
        auto* t = new Target;
        doc->AddObject(t);
        t->SetPosition(PointF(cx, cy), 40, 20, 0);
        return t;
    }
    // Drawn as the connector tool draws it: made at the press, added, given the style records,
    // tracked to the release, glued at both ends where they lie.
    void Connect(PointF from, PointF to)
    {
        const CPoint press(int(from.X), int(from.Y));
        auto* c = new CConnectLine(press, press);
        c->SetDocument(doc);
        doc->AddObject(c);
        c->LineInfo = LINEINFO();
        c->FillInfo = REGIONINFO();
        c->ShadowInfo = SHADOWINFO();
        c->TrackMouse(0, int(to.X), int(to.Y));
        c->EndTrack(0, int(to.X), int(to.Y));
        if (c->StartRec.Index >= 0 && c->EndRec.Index >= 0)
            ++connectors;
    }
};

// The middle shape at (2000, 1040) between the cells of a grid of 40 x 25 shapes 100 by 80 apart;
// each grid shape joined to the middle one from the middle's side that faces it to its own side
// that faces the middle.
std::unique_ptr<Drawing> Build()
{
    auto d = std::make_unique<Drawing>();
    d->middle = d->Add(2000, 1040);
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 40; ++col) {
            Target* t = d->Add(50 + 100 * float(col), 40 + 80 * float(row));
            const bool right = t->CenterX > d->middle->CenterX;
            d->Connect(d->middle->GetConnectPointPos(nullptr, right ? 1 : 3),
                       t->GetConnectPointPos(nullptr, right ? 3 : 1));
        }
    return d;
}

// The baseline: n four-point orthogonal polylines as paths, their bounds at flatness 0.25.
float BarePolylines(int n, float dx, float dy)
{
    float sum = 0;
    for (int i = 0; i < n; ++i) {
        const float x0 = 2020 + dx, y0 = 1040 + dy, x1 = float(10 + 100 * (i % 40)), y1 = float(40 + 80 * (i / 40));
        const float mx = (x0 + x1) / 2;
        const PointF pts[4] = {PointF(x0, y0), PointF(mx, y0), PointF(mx, y1), PointF(x1, y1)};
        Gdiplus::GraphicsPath path;
        path.AddLines(pts, 4);
        Gdiplus::GraphicsPath outline;
        outline.AddPath(&path, FALSE);
        outline.Flatten(nullptr, 0.25f);
        Gdiplus::RectF r;
        outline.GetBounds(&r);
        sum += r.Width + r.Height;
    }
    return sum;
}

constexpr int kMoves = 200;

void BM_MoveShapeWithAThousandGluedConnectors(benchmark::State& state)
{
    std::unique_ptr<Drawing> d = Build();
    if (d->connectors != 1000) {
        state.SkipWithError("not every connector glued at both ends");
        return;
    }
    std::vector<double> moveMs, bareMs;
    using bench::Clock;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int k = 0; k < kMoves; ++k) {
            const bool out = k % 2 == 0;
            d->middle->Offset(out ? 5 : -5, out ? 3 : -3);
        }
        auto t1 = Clock::now();
        float sink = 0;
        for (int k = 0; k < kMoves; ++k)
            sink += BarePolylines(1000, k % 2 == 0 ? 5.0f : 0.0f, k % 2 == 0 ? 3.0f : 0.0f);
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(sink);
        moveMs.push_back(bench::Ms(t0, t1) / kMoves);
        bareMs.push_back(bench::Ms(t1, t2) / kMoves);
    }
    const double m = bench::Median(moveMs), b = bench::Median(bareMs);
    state.counters["move_ms"] = m;
    state.counters["us_per_connector"] = m * 1000.0 / d->connectors;
    state.counters["bare_ms"] = b;
    state.counters["ratio"] = b > 0.0 ? m / b : 0.0;
}
BENCHMARK(BM_MoveShapeWithAThousandGluedConnectors)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
BENCHMARK_MAIN();
