// The view's mouse moves over 10,000 rectangles in an 810 x 480 editor window: a hovering
// WM_MOUSEMOVE beside the bare ShapeAt walk it makes, and one move step of a multiple selection of
// 1,000 beside the selection's own TrackMouse for the same delta; medians and their ratios.
#include "document/kanvo_doc.h"
#include "editor/kanvo_view.h"
#include "editor/main_frame.h"
#include "platform/win/headless/headless_backend.h"
#include "platform/win/win_messages.h"
#include "shapes/vector_rect.h"

#include "bench/bench_timing.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;

constexpr int kShapes = 10000;
constexpr int kSelected = 1000;
constexpr int kColumns = 100;
// Rectangles of 6 x 6 every 8 pixels from the page's corner: gaps of 2 pixels between them.
constexpr float kPitch = 8.0f;
constexpr float kSide = 6.0f;

struct Editor {
    CSingleDocTemplate tmpl{1, RUNTIME_CLASS(CKanvoDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CKanvoView)};
    CKanvoDoc* doc = nullptr;
    CKanvoView* view = nullptr;
    CFrameWnd* frame = nullptr;
    std::vector<CBaseObj*> shapes;
    CPoint origin; // the page point of the first rectangle's centre

    Editor()
    {
        vistrel::HeadlessBackend::Install().Reset();
        doc = static_cast<CKanvoDoc*>(tmpl.OpenDocumentFile(nullptr));
        for (CView* v : doc->Views())
            if (auto* k = dynamic_cast<CKanvoView*>(v))
                view = k;
        frame = view->GetParentFrame();
        frame->MoveWindow(0, 0, 810, 480);
        view->ScrollToPosition(CPoint(0, 0));
        const Gdiplus::RectF page = doc->GetPageRect();
        origin = CPoint(int(page.X) + 10, int(page.Y) + 10);
        for (int i = 0; i < kShapes; ++i) {
            auto* s = new CVectorRect;
            doc->AddObject(s);
            s->SetPosition(Gdiplus::PointF(float(origin.x) + float(i % kColumns) * kPitch,
                                           float(origin.y) + float(i / kColumns) * kPitch),
                           kSide, kSide, 0);
            shapes.push_back(s);
        }
    }
    ~Editor() { frame->DestroyWindow(); }

    void Send(UINT message, UINT flags, CPoint page)
    {
        const CPoint scroll = view->GetDeviceScrollPosition();
        view->SendMessage(message, flags, MAKELPARAM(page.x - scroll.x, page.y - scroll.y));
    }
};

// Over the gap between rectangles: the walk meets every shape.
void BM_HoverMove10000Shapes(benchmark::State& state)
{
    Editor e;
    const CPoint gap(e.origin.x + 4, e.origin.y + 4);
    std::vector<double> viewMs, bareMs;
    int step = 0;
    for (auto _ : state) {
        const CPoint p = gap + CPoint(0, (step++ & 1) * int(kPitch));
        auto t0 = Clock::now();
        e.Send(WM_MOUSEMOVE, 0, p);
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(e.view->ShapeAt(p));
        auto t2 = Clock::now();
        viewMs.push_back(Ms(t0, t1));
        bareMs.push_back(Ms(t1, t2));
    }
    const double v = Median(viewMs), b = Median(bareMs);
    state.counters["move_ms"] = v;
    state.counters["bare_ms"] = b;
    state.counters["ratio"] = b > 0.0 ? v / b : 0.0;
}
BENCHMARK(BM_HoverMove10000Shapes)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The first 1,000 rectangles selected together and dragged: each step moves 1 pixel, through the
// view's handler and then through the selection's own TrackMouse; times are per step.
void BM_SelectionMoveStep1000Of10000(benchmark::State& state)
{
    Editor e;
    for (int i = 0; i < kSelected; ++i)
        e.view->Select(e.shapes[size_t(i)], TRUE);
    e.view->BuildMultiSelection(FALSE);
    const std::vector<CBaseObj*> selection = e.view->GetSelection();
    CBaseObj* multi = selection.empty() ? nullptr : selection.front();
    if (!multi || multi->TypeCode != TYPE_MULSEL) {
        state.SkipWithError("no multiple selection");
        return;
    }
    // Pressed on a selected rectangle, the drag started by a first move.
    const CPoint press(e.origin.x + int(kPitch) * 5, e.origin.y + int(kPitch) * 5);
    e.Send(WM_MOUSEMOVE, 0, press);
    e.Send(WM_LBUTTONDOWN, MK_LBUTTON, press);
    e.Send(WM_MOUSEMOVE, MK_LBUTTON, press + CPoint(1, 0));
    if (e.view->ActionState != ToolState::MoveSelection) {
        state.SkipWithError("the drag did not start");
        return;
    }
    // A step takes well under a microsecond, near the cost of reading the clock: each side is timed
    // over a batch of steps, so that the clock's own time does not pad both sides alike and pull
    // the ratio toward 1. Both sides take the same points, 2 and 3 pixels right of the press, so
    // that every step, the first of a batch too, moves the selection by 1 pixel.
    constexpr int kBatch = 64;
    std::vector<double> viewMs, bareMs;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            e.Send(WM_MOUSEMOVE, MK_LBUTTON, press + CPoint(2 + (i & 1), 0));
        auto t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            multi->TrackMouse(MK_LBUTTON, press.x + 2 + (i & 1), press.y);
        auto t2 = Clock::now();
        viewMs.push_back(Ms(t0, t1) / kBatch);
        bareMs.push_back(Ms(t1, t2) / kBatch);
    }
    // The release drops the selection where the last step took it (a live drag moves it).
    const float before = e.shapes.front()->CenterX;
    e.Send(WM_LBUTTONUP, 0, press + CPoint(1, 0));
    state.counters["moved_px"] = e.shapes.front()->CenterX - before;
    const double v = Median(viewMs), b = Median(bareMs);
    state.counters["move_ms"] = v;
    state.counters["bare_ms"] = b;
    state.counters["ratio"] = b > 0.0 ? v / b : 0.0;
}
BENCHMARK(BM_SelectionMoveStep1000Of10000)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace
BENCHMARK_MAIN();
