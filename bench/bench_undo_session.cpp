// An editing session on 10,000 rectangles through the document's undo stack: 100 edits (a shape
// moved or restyled by id, then its step recorded), 100 Undo and 100 Redo, every step kept as a
// session keeps it. Prints the median time of an edit, an Undo and a Redo and the process's peak
// memory over the session beside the memory of the drawing with its base step alone.
// Aims: each under 16 ms; the peak at most 250 MiB.
#include "document/kanvo_doc.h"
#include "shapes/vector_rect.h"

#include "bench/bench_timing.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;

constexpr int kShapes = 10000;
constexpr int kSteps = 100;

// A field of /proc/self/status in MiB; 0 when it cannot be read.
double StatusMiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, key.size(), key) == 0)
            return std::stod(line.substr(key.size())) / 1024.0;
    return 0.0;
}

// Starts the peak-memory count again from the present resident size.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_UndoSession(benchmark::State& state)
{
    std::vector<double> editMs, undoMs, redoMs;
    double drawingMiB = 0, peakMiB = 0, startMiB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        startMiB = StatusMiB("VmRSS");
        auto doc = std::make_unique<CKanvoDoc>();
        doc->OnNewDocument();
        std::vector<int> ids;
        {
            CKanvoDoc::ZOrderRun placement(*doc);
            for (int i = 0; i < kShapes; ++i) {
                auto* r = new CVectorRect;
                placement.Add(r);
                r->SetPosition(Gdiplus::PointF(200.0f + float(i % 100) * 7.0f, 200.0f + float(i / 100) * 9.0f), 30,
                               20, 0);
                r->FillInfo.Mode = 2;
                r->FillInfo.BackColor = 0xFF3080C0;
                ids.push_back(r->ObjectId);
            }
        }
        CUndoStack& stack = doc->GetUndoStack();
        // The drawing as an open leaves it: its base step holds it.
        stack.ResetAction();
        stack.AddAction("Open File");
        ResetPeak();
        drawingMiB = StatusMiB("VmRSS");
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) {
            const auto t0 = Clock::now();
            CBaseObj* shape = doc->FindObjectByIdDeep(ids[size_t(i * 97 % kShapes)]);
            if (i % 2 == 0)
                shape->MoveBy(Gdiplus::PointF(5, 3));
            else
                shape->FillInfo.BackColor = 0xFF000000u | DWORD(i * 0x10203);
            stack.AddAction(i % 2 == 0 ? "Move" : "Fill Setup");
            editMs.push_back(Ms(t0, Clock::now()));
        }
        for (int i = 0; i < kSteps; ++i) {
            const auto t0 = Clock::now();
            stack.Undo();
            undoMs.push_back(Ms(t0, Clock::now()));
        }
        for (int i = 0; i < kSteps; ++i) {
            const auto t0 = Clock::now();
            stack.Redo();
            redoMs.push_back(Ms(t0, Clock::now()));
        }
        peakMiB = StatusMiB("VmHWM");
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["edit_ms"] = Median(editMs);
    state.counters["undo_ms"] = Median(undoMs);
    state.counters["redo_ms"] = Median(redoMs);
    state.counters["drawing_MiB"] = drawingMiB - startMiB;
    state.counters["peak_MiB"] = peakMiB - startMiB;
    state.counters["per_step_MiB"] = (peakMiB - drawingMiB) / kSteps;
}
BENCHMARK(BM_UndoSession)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
