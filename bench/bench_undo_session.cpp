// An editing session through the document's undo stack on two drawings of 10,000 and of 50,000
// shapes: filled rectangles, and the mixed drawing of the drag benchmark (predefined flowchart
// shapes with labels, connectors glued to them, free text boxes, a rectangle). 100 edits (a shape
// moved or restyled by id, then its step recorded), 100 Undo and 100 Redo, every step kept as a
// session keeps it. The drawing's base step is recorded as an open records it, so that the first
// edit is the first step after an open. Prints, one line for each drawing and size, the median and
// the worst time of an edit, an Undo and a Redo, the first edit's time, and the process's peak
// memory over the session beside the memory of the drawing alone (before any step holds it) and
// the bytes of the changed shapes' records (the chunks that the edits' steps hold new).
// Aims: at 10,000 shapes each step under 16 ms, the worst and the first included, and the peak at
// most 250 MiB; at 50,000 each under 33 ms and the peak at most 1.5 times the drawing's memory plus
// the changed shapes' records of every step (for 100 steps, 100 times one step's).
// Each session runs in a child process of its own. In CTest's short mode the 50,000-shape
// sessions take fewer steps (kShortSteps), so that the run stays short.
#include "document/kanvo_doc.h"
#include "document/undo_stack.h"
#include "shapes/vector_rect.h"

#include "bench/bench_drag_drawing.h"
#include "bench/bench_drawing.h"
#include "bench/bench_timing.h"

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;

constexpr int kSteps = 100;
// CTest runs each benchmark once in its short mode (a minimum time below a tenth of a second):
// the sessions on more than 10,000 shapes then take this many steps of each kind.
constexpr int kShortSteps = 20;
bool g_short = false;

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

struct Figures {
    double editMs = 0, undoMs = 0, redoMs = 0;
    double worstEditMs = 0, worstUndoMs = 0, worstRedoMs = 0, firstEditMs = 0;
    double drawingMiB = 0, peakMiB = 0, perStepMiB = 0;
    double changedBytes = 0;
};

enum Drawing { kRectangles = 0, kMixed = 1 };

// Fills the document with the drawing of about that many shapes; their top-level shapes' ids go
// to ids.
void FillDrawing(CKanvoDoc& doc, Drawing drawing, int shapes, std::vector<int>* ids)
{
    if (drawing == kRectangles) {
        bench::FillRectangleGrid(doc, shapes, ids);
        return;
    }
    doc.ReadXmlDocument(bench::MakeDragDrawing(shapes / 16 * 16).xml.c_str());
    for (CBaseObj* shape : doc.GetShapeList())
        ids->push_back(shape->ObjectId);
}

double Worst(const std::vector<double>& ms)
{
    return ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end());
}

// The session on a drawing of that many shapes, in this process.
Figures RunSession(Drawing drawing, int shapes, int steps)
{
    std::vector<double> editMs, undoMs, redoMs;
    Figures f;
    const double startMiB = StatusMiB("VmRSS");
    auto doc = std::make_unique<CKanvoDoc>();
    doc->OnNewDocument();
    std::vector<int> ids;
    FillDrawing(*doc, drawing, shapes, &ids);
    if (ids.empty())
        return f;
    CUndoStack& stack = doc->GetUndoStack();
    stack.ResetAction();
    f.drawingMiB = StatusMiB("VmRSS") - startMiB;
    // The drawing as an open leaves it: its base step holds it.
    stack.AddAction("Open File");
    ResetPeak();
    const double baseMiB = StatusMiB("VmRSS");
    for (int i = 0; i < steps; ++i) {
        const auto t0 = Clock::now();
        CBaseObj* shape = doc->FindObjectByIdDeep(ids[size_t(i * 97) % ids.size()]);
        if (i % 2 == 0)
            shape->MoveBy(Gdiplus::PointF(5, 3));
        else
            shape->FillInfo.BackColor = 0xFF000000u | DWORD(i * 0x10203);
        stack.AddAction(i % 2 == 0 ? "Move" : "Fill Setup");
        editMs.push_back(Ms(t0, Clock::now()));
    }
    // What the edits' steps hold new: the changed shapes' records.
    for (const auto& step : stack.GetUndoList())
        if (step.get() != stack.GetUndoList().back().get())
            f.changedBytes += double(step->GetNewBytes());
    for (int i = 0; i < steps; ++i) {
        const auto t0 = Clock::now();
        stack.Undo();
        undoMs.push_back(Ms(t0, Clock::now()));
    }
    for (int i = 0; i < steps; ++i) {
        const auto t0 = Clock::now();
        stack.Redo();
        redoMs.push_back(Ms(t0, Clock::now()));
    }
    const double peakMiB = StatusMiB("VmHWM");
    f.peakMiB = peakMiB - startMiB;
    f.perStepMiB = (peakMiB - baseMiB) / steps;
    f.editMs = Median(editMs);
    f.worstEditMs = Worst(editMs);
    f.worstUndoMs = Worst(undoMs);
    f.worstRedoMs = Worst(redoMs);
    f.firstEditMs = editMs.empty() ? 0.0 : editMs.front();
    f.undoMs = Median(undoMs);
    f.redoMs = Median(redoMs);
    return f;
}

// The session in a child process of its own, so that each size's memory figures start from a
// process that never held a drawing; false when the child failed.
bool RunSessionInChild(Drawing drawing, int shapes, int steps, Figures* figures)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        const Figures f = RunSession(drawing, shapes, steps);
        const bool sent = write(fds[1], &f, sizeof f) == ssize_t(sizeof f);
        _exit(sent ? 0 : 1);
    }
    close(fds[1]);
    const bool read = ::read(fds[0], figures, sizeof *figures) == ssize_t(sizeof *figures);
    close(fds[0]);
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && read;
}

void BM_UndoSession(benchmark::State& state)
{
    const auto drawing = Drawing(state.range(0));
    const int shapes = int(state.range(1));
    const int steps = g_short && shapes > 10000 ? kShortSteps : kSteps;
    Figures f;
    for (auto _ : state) {
        if (!RunSessionInChild(drawing, shapes, steps, &f)) {
            state.SkipWithError("the session failed");
            return;
        }
    }
    const double changedMiB = f.changedBytes / (1024.0 * 1024.0);
    state.counters["edit_ms"] = f.editMs;
    state.counters["undo_ms"] = f.undoMs;
    state.counters["redo_ms"] = f.redoMs;
    state.counters["worst_edit_ms"] = f.worstEditMs;
    state.counters["worst_undo_ms"] = f.worstUndoMs;
    state.counters["worst_redo_ms"] = f.worstRedoMs;
    state.counters["first_edit_ms"] = f.firstEditMs;
    state.counters["drawing_MiB"] = f.drawingMiB;
    state.counters["peak_MiB"] = f.peakMiB;
    state.counters["per_step_MiB"] = f.perStepMiB;
    state.counters["changed_KiB"] = f.changedBytes / 1024.0;
    const char* const name = drawing == kRectangles ? "rectangles" : "mixed drawing";
    const double aimMs = shapes <= 10000 ? 16 : 33;
    std::printf("%s, %d shapes, %d steps: edit %.1f ms (worst %.1f), Undo %.1f ms (worst %.1f), Redo %.1f ms "
                "(worst %.1f), first edit after the open %.1f ms (aim: each under %.0f ms)\n",
                name, shapes, steps, f.editMs, f.worstEditMs, f.undoMs, f.worstUndoMs, f.redoMs, f.worstRedoMs,
                f.firstEditMs, aimMs);
    if (shapes <= 10000)
        std::printf("    peak memory %.0f MiB beside the drawing's %.0f MiB (aim: at most 250 MiB)\n", f.peakMiB,
                    f.drawingMiB);
    else
        std::printf("    peak memory %.0f MiB beside the drawing's %.0f MiB and %.0f KiB of changed shapes' records in "
                    "all the steps (aim: at most 1.5 x %.0f MiB + %.0f KiB = %.0f MiB)\n",
                    f.peakMiB, f.drawingMiB, f.changedBytes / 1024.0, f.drawingMiB, f.changedBytes / 1024.0,
                    1.5 * f.drawingMiB + changedMiB);
}
BENCHMARK(BM_UndoSession)
    ->ArgNames({"mixed", "shapes"})
    ->ArgsProduct({{kRectangles, kMixed}, {10000, 50000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    const char* const flag = "--benchmark_min_time=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0 && std::atof(argv[i] + std::strlen(flag)) < 0.1)
            g_short = true;
    // The mixed drawing's predefined shapes come from the system folder's libraries.
    setenv("VISTREL_SYSTEM_DIR", VISTREL_SYSTEM_PATH, 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
