// Building a multiple selection in a drawing of 10,000 and of 50,000 rectangles: Select All, and
// the later half of the shapes selected one after another and gathered, as a rubber band over them
// or an automation client selects them; then the selection let go again. Medians in milliseconds.
#include "document/kanvo_doc.h"
#include "editor/kanvo_view.h"
#include "editor/main_frame.h"
#include "platform/win/headless/headless_backend.h"
#include "shapes/base_obj.h"
#include "shapes/pack_obj.h"

#include "bench/bench_drawing.h"
#include "bench/bench_timing.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;

struct Editor {
    CSingleDocTemplate tmpl{1, RUNTIME_CLASS(CKanvoDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CKanvoView)};
    CKanvoDoc* doc = nullptr;
    CKanvoView* view = nullptr;

    explicit Editor(int shapes)
    {
        vistrel::HeadlessBackend::Install().Reset();
        doc = static_cast<CKanvoDoc*>(tmpl.OpenDocumentFile(nullptr));
        for (CView* v : doc->Views())
            if (auto* k = dynamic_cast<CKanvoView*>(v))
                view = k;
        view->GetParentFrame()->MoveWindow(0, 0, 810, 480);
        bench::FillRectangleGrid(*doc, shapes);
    }
    ~Editor() { view->GetParentFrame()->DestroyWindow(); }

    // One multiple selection holding every shape that select() picked.
    bool Gathered(size_t members) const
    {
        const std::vector<CBaseObj*> selection = view->GetSelection();
        auto* multi = selection.size() == 1 ? CPackObj::AsPack(selection.front()) : nullptr;
        return multi && size_t(multi->GetMemberCount()) == members;
    }
};

template <class Select> void MeasureSelection(benchmark::State& state, size_t members, Select select)
{
    Editor e(int(state.range(0)));
    std::vector<double> selectMs, releaseMs;
    for (auto _ : state) {
        auto t0 = Clock::now();
        select(e);
        auto t1 = Clock::now();
        if (!e.Gathered(members == 0 ? size_t(state.range(0)) : members)) {
            state.SkipWithError("the shapes were not gathered into one multiple selection");
            return;
        }
        e.view->DeselectAll();
        auto t2 = Clock::now();
        selectMs.push_back(Ms(t0, t1));
        releaseMs.push_back(Ms(t1, t2));
    }
    state.counters["select_ms"] = Median(selectMs);
    state.counters["release_ms"] = Median(releaseMs);
}

void BM_SelectAll(benchmark::State& state)
{
    MeasureSelection(state, 0, [](Editor& e) { e.view->SelectAllShapes(); });
}
BENCHMARK(BM_SelectAll)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The shapes of the later half, which lie after the others in the document's list.
void BM_SelectLaterHalf(benchmark::State& state)
{
    const size_t half = size_t(state.range(0)) / 2;
    MeasureSelection(state, half, [half](Editor& e) {
        const std::vector<CBaseObj*> shapes = e.doc->GetShapeList();
        for (size_t i = shapes.size() - half; i < shapes.size(); ++i)
            e.view->Select(shapes[i], TRUE);
        e.view->BuildMultiSelection(FALSE);
    });
}
BENCHMARK(BM_SelectLaterHalf)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace
BENCHMARK_MAIN();
