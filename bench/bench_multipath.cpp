// Multi-path shapes: the bounds update and a hit test of each of 5,000 network figures and
// callouts (two or three pieces each), beside the same flattening, bounds and point tests done on
// bare GraphicsPaths copied from their pieces; the ratio of the medians is printed. Then a
// rectangle to which 200 callouts' link handles are glued is moved back and forth.
#include "bench/bench_timing.h"
#include "document/kanvo_doc.h"
#include "editor/kanvo_view.h"
#include "parametric/net_topo.h"
#include "parametric/remark_obj.h"
#include "platform/gfx/gdiplus.h"
#include "shapes/extend_obj.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using Gdiplus::PointF;

// An extended shape with its connection points at the middles of its edges and a filled outline.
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

struct OwnedDoc : CKanvoDoc {
    OwnedDoc() { m_bAutoDelete = FALSE; }
};

struct Drawing {
    OwnedDoc doc;
    CKanvoView view;
    Drawing() { doc.AddView(&view); }
};

constexpr int kShapes = 5000;

// Callouts of kind 1 (leader, box), drums (spokes, body, top) and bus lines (drop lines, bus), in
// turn, on a grid.
std::vector<CMultiPathVector*> Place(Drawing& d)
{
    std::vector<CMultiPathVector*> shapes;
    for (int i = 0; i < kShapes; ++i) {
        const PointF c(float(100 + 150 * (i % 50)), float(100 + 120 * (i / 50)));
        CMultiPathVector* s = nullptr;
        switch (i % 3) {
        case 0:
            s = new CRemarkObj;
            break;
        default:
            s = new CNetTopo;
            break;
        }
        s->SetDocument(&d.doc);
        d.doc.AddObject(s);
        s->SetPosition(c, 80, 40, i % 3 == 0 ? 1 : i % 3 == 1 ? 6 : 3);
        shapes.push_back(s);
    }
    return shapes;
}

// The bare side: each shape's pieces as paths with their flags.
struct BarePiece {
    Gdiplus::GraphicsPath path;
    int flags;
};

void BM_BoundsAndHitTestOfMultiPathShapes(benchmark::State& state)
{
    Drawing d;
    const std::vector<CMultiPathVector*> shapes = Place(d);
    std::vector<std::vector<BarePiece>> bare(shapes.size());
    for (size_t i = 0; i < shapes.size(); ++i)
        for (CPath* piece : shapes[i]->Pieces) {
            bare[i].emplace_back();
            bare[i].back().path.AddPath(&piece->Path, false);
            bare[i].back().flags = piece->Flags;
        }
    std::vector<double> shapeUs, bareUs;
    using bench::Clock;
    for (auto _ : state) {
        int hits = 0;
        auto t0 = Clock::now();
        for (CMultiPathVector* s : shapes) {
            s->UpdateBounds();
            hits += s->HitTest(int(s->CenterX + s->Width), int(s->CenterY + 3 * s->Height));
        }
        auto t1 = Clock::now();
        float sink = 0;
        for (size_t i = 0; i < bare.size(); ++i) {
            const CMultiPathVector* s = shapes[i];
            const int x = int(s->CenterX + s->Width), y = int(s->CenterY + 3 * s->Height);
            Gdiplus::Pen pen(Gdiplus::Color(s->LineInfo.Color), s->LineInfo.Width + 6);
            for (const BarePiece& piece : bare[i]) {
                Gdiplus::GraphicsPath scratch;
                scratch.AddPath(&piece.path, false);
                scratch.Flatten(nullptr, 0.25f);
                Gdiplus::RectF r;
                scratch.GetBounds(&r);
                sink += r.Width;
            }
            for (const BarePiece& piece : bare[i])
                hits +=
                    (piece.flags & PATH_FILLED) ? piece.path.IsVisible(x, y) : piece.path.IsOutlineVisible(x, y, &pen);
        }
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(sink);
        benchmark::DoNotOptimize(hits);
        shapeUs.push_back(bench::Ms(t0, t1) * 1000.0 / kShapes);
        bareUs.push_back(bench::Ms(t1, t2) * 1000.0 / kShapes);
    }
    const double m = bench::Median(shapeUs), b = bench::Median(bareUs);
    state.counters["shape_us"] = m;
    state.counters["bare_us"] = b;
    state.counters["ratio"] = b > 0.0 ? m / b : 0.0;
}
BENCHMARK(BM_BoundsAndHitTestOfMultiPathShapes)->Unit(benchmark::kMillisecond)->Iterations(5);

constexpr int kLinked = 200, kMoves = 100;

void BM_MoveARectangleWithTwoHundredGluedLinks(benchmark::State& state)
{
    Drawing d;
    auto* rect = new Target;
    d.doc.AddObject(rect);
    rect->SetPosition(PointF(2000, 2000), 100, 50, 0);
    int glued = 0;
    std::vector<CRemarkObj*> linked;
    for (int i = 0; i < kLinked; ++i) {
        auto* c = new CRemarkObj;
        linked.push_back(c);
        c->SetDocument(&d.doc);
        d.doc.AddObject(c);
        c->SetPosition(PointF(float(200 + 100 * (i % 20)), float(200 + 80 * (i / 20))), 60, 30, 1);
        c->SetSelectBits(SELECT_SELECTED, TRUE);
        const PointF tip = c->LinkHandleAt(0)->GetPos();
        const PointF to = rect->GetConnectPointPos(nullptr, i % 4);
        c->BeginTrack(0, int(tip.X), int(tip.Y));
        c->TrackMouse(0, int(to.X), int(to.Y));
        c->EndTrack(0, int(to.X), int(to.Y));
        glued += c->IsLinkGlued(0);
    }
    if (glued != kLinked) {
        state.SkipWithError("not every link glued");
        return;
    }
    std::vector<double> moveMs;
    using bench::Clock;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int k = 0; k < kMoves; ++k)
            rect->Offset(k % 2 == 0 ? 5 : -5, k % 2 == 0 ? 3 : -3);
        moveMs.push_back(bench::Ms(t0, Clock::now()) / kMoves);
    }
    // Every tip followed the rectangle.
    rect->Offset(7, 0);
    for (CRemarkObj* c : linked) {
        const PointF tip = c->LinkHandleAt(0)->GetPos();
        const PointF at = rect->GetConnectPointPos(nullptr, c->LinkRecords[0].Index);
        if (tip.X != at.X || tip.Y != at.Y) {
            state.SkipWithError("a tip did not follow");
            return;
        }
    }
    state.counters["move_ms"] = bench::Median(moveMs);
    state.counters["us_per_link"] = bench::Median(moveMs) * 1000.0 / kLinked;
}
BENCHMARK(BM_MoveARectangleWithTwoHundredGluedLinks)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
BENCHMARK_MAIN();
