// The document's files and undo snapshots. One undo step of 10,000 rectangles beside filling a
// fresh buffer of its whole length; opening 1,000, 10,000 and 50,000 rectangles from an
// archive and from XML, per shape, each open in a fresh process; saving 10,000 in both forms. Each comparison is
// measured in one run, alternating its sides, and printed as a ratio of medians.
#include "document/kanvo_doc.h"
#include "document/undo_stack.h"
#include "shapes/vector_rect.h"

#include "bench/bench_drawing.h"
#include "bench/bench_timing.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;

constexpr int kShapes = 10000;
// A private folder for the files, removed at exit.
const std::string& Folder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/vistrel-bench-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        std::string path = made ? made : "/tmp";
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Folder(), ec);
        });
        return path;
    }();
    return folder;
}

CKanvoDoc& Drawing()
{
    static CKanvoDoc* doc = [] {
        auto* d = new CKanvoDoc;
        bench::FillRectangleGrid(*d, kShapes);
        return d;
    }();
    return *doc;
}

// The drawing of the given size saved under the extension, once per process.
const std::string& SavedFile(int shapes, const char* extension)
{
    static std::map<std::string, std::string> files;
    const std::string name = std::to_string(shapes) + extension;
    auto it = files.find(name);
    if (it == files.end()) {
        CKanvoDoc doc;
        bench::FillRectangleGrid(doc, shapes);
        const std::string path = Folder() + "/" + name;
        if (!doc.SaveDocument(path.c_str()))
            std::abort();
        it = files.emplace(name, path).first;
    }
    return it->second;
}

void BM_SaveArchive(benchmark::State& state)
{
    const std::string path = Folder() + "/save.kvd";
    Drawing();
    for (auto _ : state)
        benchmark::DoNotOptimize(Drawing().SaveDocument(path.c_str()));
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_SaveArchive)->Unit(benchmark::kMillisecond);

void BM_SaveXml(benchmark::State& state)
{
    const std::string path = Folder() + "/save.xml";
    Drawing();
    for (auto _ : state)
        benchmark::DoNotOptimize(Drawing().SaveDocument(path.c_str()));
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_SaveXml)->Unit(benchmark::kMillisecond);

// One open of the file in a child process of its own, timed there: the open fills memory that no
// earlier open touched, as a program's first open does. The time in milliseconds; negative when the
// open failed.
double OpenInFreshProcess(const std::string& path)
{
    // What this process freed goes back to the system, so that the child's allocations take new pages.
    ::malloc_trim(0);
    int channel[2];
    if (::pipe(channel) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(channel[0]);
        double ms = -1;
        {
            CKanvoDoc doc;
            const auto t0 = Clock::now();
            if (doc.OnOpenDocument(path.c_str()))
                ms = Ms(t0, Clock::now());
        }
        const ssize_t written = ::write(channel[1], &ms, sizeof ms);
        ::_exit(written == ssize_t(sizeof ms) ? 0 : 1);
    }
    ::close(channel[1]);
    double ms = -1;
    if (pid < 0 || ::read(channel[0], &ms, sizeof ms) != ssize_t(sizeof ms))
        ms = -1;
    ::close(channel[0]);
    int status = 0;
    if (pid > 0)
        ::waitpid(pid, &status, 0);
    return ms;
}

// Opening 1,000, 10,000 and 50,000 shapes in turn, each open timed on its own in a fresh process:
// microseconds per shape at each size and the ratio of 50,000 to 1,000 (aim: at most 2, open time
// proportional to the size).
void OpenPerShape(benchmark::State& state, const char* extension)
{
    const int sizes[] = {1000, 10000, 50000};
    for (int n : sizes)
        SavedFile(n, extension);
    std::vector<double> perShape[3];
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            const double ms = OpenInFreshProcess(SavedFile(sizes[i], extension));
            if (ms < 0) {
                state.SkipWithError("open failed");
                return;
            }
            // The benchmark's own clock runs across the child's start and end as well.
            perShape[i].push_back(ms * 1000.0 / sizes[i]);
        }
    }
    const double small = Median(perShape[0]), large = Median(perShape[2]);
    state.counters["us_per_shape_1k"] = small;
    state.counters["us_per_shape_10k"] = Median(perShape[1]);
    state.counters["us_per_shape_50k"] = large;
    state.counters["ratio_50k_1k"] = small > 0 ? large / small : 0.0;
    state.SetItemsProcessed(state.iterations() * (1000 + 10000 + 50000));
}

void BM_OpenArchivePerShape(benchmark::State& state)
{
    OpenPerShape(state, ".kvd");
}
BENCHMARK(BM_OpenArchivePerShape)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenXmlPerShape(benchmark::State& state)
{
    OpenPerShape(state, ".xml");
}
BENCHMARK(BM_OpenXmlPerShape)->Unit(benchmark::kMillisecond)->Iterations(3);

// One undo step of an edit on 10,000 shapes, through the document's undo stack as an edit records
// it: one shape moved (untimed), then the step. The steps are kept as a session keeps them, up to
// the stack's limit, so that each new one is written as in use and nothing is handed back between
// steps. Prints the snapshot's time (aim: under 16 ms), its whole length, the bytes it does not
// share with the step below, and, beside it, filling a fresh buffer of the whole length.
void BM_UndoSnapshot(benchmark::State& state)
{
    CKanvoDoc& doc = Drawing();
    CUndoStack& stack = doc.GetUndoStack();
    const std::vector<CBaseObj*> shapes = doc.GetShapeList();
    std::vector<double> snapshotMs, copyMs;
    // The base step, as an open leaves the drawing.
    stack.ResetAction();
    stack.AddAction("Open File");
    size_t edit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        shapes[edit++ * 97 % shapes.size()]->MoveBy(Gdiplus::PointF(3, 2));
        state.ResumeTiming();
        const auto t0 = Clock::now();
        CUndoAction* action = stack.AddAction("Move");
        const auto t1 = Clock::now();
        const uint64_t bytes = action->GetSnapshotLength();
        const auto t2 = Clock::now();
        {
            std::unique_ptr<BYTE[]> copy(new BYTE[bytes]);
            std::memset(copy.get(), 1, bytes);
            benchmark::DoNotOptimize(copy.get());
        }
        const auto t3 = Clock::now();
        snapshotMs.push_back(Ms(t0, t1));
        copyMs.push_back(Ms(t2, t3));
        state.counters["bytes"] = double(bytes);
        state.counters["new_bytes"] = double(action->GetNewBytes());
    }
    const double snapshot = Median(snapshotMs), copy = Median(copyMs);
    state.counters["snapshot_ms"] = snapshot;
    state.counters["copy_ms"] = copy;
    state.counters["ratio"] = copy > 0 ? snapshot / copy : 0.0;
    state.SetItemsProcessed(state.iterations() * kShapes);
    stack.ResetAction();
}
BENCHMARK(BM_UndoSnapshot)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

BENCHMARK_MAIN();
