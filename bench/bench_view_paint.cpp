// A repaint of the editing view with 1,000 shapes in an 810 x 480 editor window: OnDraw with its
// off-screen context and every layer, beside the same shapes drawn straight into a bitmap through
// a memory context, with the ratio of the medians.
#include "document/kanvo_doc.h"
#include "editor/kanvo_view.h"
#include "editor/main_frame.h"
#include "platform/win/headless/headless_backend.h"
#include "shapes/vector_rect.h"

#include "bench/bench_timing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;

void BM_ViewRepaint1000Shapes(benchmark::State& state)
{
    vistrel::HeadlessBackend::Install().Reset();
    CSingleDocTemplate tmpl{1, RUNTIME_CLASS(CKanvoDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CKanvoView)};
    auto* doc = static_cast<CKanvoDoc*>(tmpl.OpenDocumentFile(nullptr));
    CKanvoView* view = nullptr;
    for (CView* v : doc->Views())
        if (auto* k = dynamic_cast<CKanvoView*>(v))
            view = k;
    CFrameWnd* frame = view->GetParentFrame();
    frame->MoveWindow(0, 0, 810, 480);
    CRect client;
    view->GetClientRect(&client);
    const CPoint scroll = view->GetScrollPosition();
    // 1,000 filled and outlined rectangles spread over the visible part of the page.
    std::vector<CBaseObj*> shapes;
    for (int i = 0; i < 1000; ++i) {
        auto* s = new CVectorRect;
        doc->AddObject(s);
        const float x = float(scroll.x) + 20.0f + float((i * 37) % std::max(1, client.Width() - 40));
        const float y = float(scroll.y) + 20.0f + float((i * 53) % std::max(1, client.Height() - 40));
        s->SetPosition(Gdiplus::PointF(x, y), 30, 20, 0);
        s->FillInfo.Mode = 2;
        s->FillInfo.BackColor = 0xFF3080C0;
        shapes.push_back(s);
    }
    CDC screen, mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
    CBitmap* old = mem.SelectObject(&bitmap);
    mem.SetWindowOrg(scroll.x, scroll.y);

    std::vector<double> viewMs, bareMs;
    for (auto _ : state) {
        auto t0 = Clock::now();
        {
            CClientDC dc(view);
            view->OnPrepareDC(&dc);
            view->OnDraw(&dc);
        }
        auto t1 = Clock::now();
        {
            Gdiplus::Graphics g(mem.GetSafeHdc());
            g.Clear(Gdiplus::Color(0xFFFFFFFF));
        }
        for (CBaseObj* s : shapes)
            s->Draw(&mem);
        auto t2 = Clock::now();
        viewMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        bareMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    mem.SelectObject(old);
    const double v = Median(viewMs), b = Median(bareMs);
    state.counters["view_ms"] = v;
    state.counters["bare_ms"] = b;
    state.counters["ratio"] = b > 0.0 ? v / b : 0.0;
    frame->DestroyWindow();
}
BENCHMARK(BM_ViewRepaint1000Shapes)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace
BENCHMARK_MAIN();
