// The latency of a drag step as a user sees it: the control in a real top-level window on the X
// display, the pointer moved through the X server's test extension, and the time from the move until
// a 360 x 120 region of the screen round the dragged mark first changes, read back with XGetImage.
// Drawings of 16, 1,024 and 10,240 objects (see bench_drag_drawing.h); seven kinds of step: the body
// drag of a shape (its outline follows), the same drag right after an edit of the shape was undone,
// after edits undone and redone, and after eight edits undone back to the drawing as opened, a size
// handle (the shape follows), a rubber band, and the connector tool's hover from one
// connection point of a shape to another (the highlight follows).
// Counters: the median and the 90th percentile of the steps, in milliseconds. A step is one
// benchmark iteration (manual time); the screen settles between steps. Without a minimum time of
// its own a case runs for a second of steps; the short form (--benchmark_min_time=0.01, as CTest
// runs it) takes a step or a few per case and leaves out the largest drawing.
// The streamed case (BM_DragStream) moves the body drag's pointer 16 times, 8 ms apart, as a hand
// does, and times the last move until the region last changes: when the settled picture shows.
//
// The window and the control run on the main thread in the window layer's own loop; the benchmark
// runs on a thread of its own with its own connection to the display, and hands the window thread
// its set-up work through a queue the window thread polls on a timer. Without a display it reports
// that and ends.
#include "bench/bench_drag_drawing.h"
#include "document/kanvo_doc.h"
#include "editor/control_module.h"
#include "editor/kanvo_view.h"
#include "editor/vistrel_ctrl.h"
#include "platform/win/gtk/gtk_backend.h"
#include "platform/win/win_messages.h"
#include "platform/win/wnd.h"
#include "sdk/vistrel_ids.h"
#include "shapes/base_obj.h"

#include "bench/bench_timing.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using bench::Clock;
using bench::Ms;

// ----- the window thread -----

// Work handed to the window thread, run from its timer.
class UiQueue {
public:
    // Runs f on the window thread and waits for it.
    void Run(std::function<void()> f)
    {
        std::packaged_task<void()> task(std::move(f));
        std::future<void> done = task.get_future();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        done.get();
    }
    void Drain()
    {
        for (;;) {
            std::packaged_task<void()> task;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (tasks_.empty())
                    return;
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            task();
        }
    }

private:
    std::mutex mutex_;
    std::deque<std::packaged_task<void()>> tasks_;
};

UiQueue g_ui;
std::atomic<bool> g_finished{false};
constexpr UINT_PTR kQueueTimer = 1;

// The top-level window that holds the control and serves the queue.
class HostWnd : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER && wParam == kQueueTimer) {
            g_ui.Drain();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// What the window thread holds; touched only there.
struct Editor {
    HostWnd host;
    vistrel::GtkBackend* backend = nullptr;
    CVistrelCtrl* control = nullptr;
    CKanvoView* view = nullptr;
    CKanvoDoc* doc = nullptr;
    int objects = 0;
    bench::DragDrawing drawing;
    CBaseObj* target = nullptr; // the shape the steps drag
};
Editor* g_editor = nullptr;

bool OpenEditor(Editor& e)
{
    e.backend = vistrel::GtkBackend::Current();
    if (!e.backend)
        return false;
    if (!e.host.CreateEx(0, nullptr, "drag", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1200, 900), nullptr, 0))
        return false;
    IClassFactory* factory = nullptr;
    if (DllGetClassObject(vistrel::ids::CLSID_Vistrel, IID_IClassFactory, reinterpret_cast<void**>(&factory)) != S_OK ||
        !factory)
        return false;
    IDispatch* dispatch = nullptr;
    factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    factory->Release();
    if (!dispatch)
        return false;
    e.control = static_cast<CVistrelCtrl*>(static_cast<COleControl*>(dispatch));
    CRect client;
    e.host.GetClientRect(&client);
    if (e.control->Activate(&e.host, client) != S_OK)
        return false;
    e.view = e.control->GetKanvoView();
    e.doc = e.control->GetKanvoDoc();
    return e.view && e.doc;
}

// ----- the benchmark thread: the display, the pointer, the screen -----

struct Screen {
    Display* display = nullptr;
    Window root = 0;
};
Screen g_screen;

// A region of the screen as read back now.
struct Region {
    int x = 0, y = 0, w = 360, h = 120;
    std::vector<char> pixels;

    bool Read()
    {
        XImage* image = XGetImage(g_screen.display, g_screen.root, x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
        if (!image)
            return false;
        const size_t bytes = size_t(image->bytes_per_line) * size_t(image->height);
        pixels.assign(image->data, image->data + bytes);
        XDestroyImage(image);
        return true;
    }
};

void MovePointer(POINT p)
{
    XTestFakeMotionEvent(g_screen.display, -1, p.x, p.y, CurrentTime);
    XFlush(g_screen.display);
}

void Button(bool press)
{
    XTestFakeButtonEvent(g_screen.display, 1, press ? True : False, CurrentTime);
    XFlush(g_screen.display);
}

// Reads the region until it has not changed for that long (at most two seconds); the last picture
// stays in the region.
void WaitQuiet(Region& r, double quietMs = 25.0)
{
    r.Read();
    std::vector<char> last = r.pixels;
    auto quietSince = Clock::now();
    const auto start = quietSince;
    while (Ms(quietSince, Clock::now()) < quietMs && Ms(start, Clock::now()) < 2000.0) {
        usleep(1000);
        r.Read();
        if (r.pixels != last) {
            last = r.pixels;
            quietSince = Clock::now();
        }
    }
}

// Moves the pointer and waits for the region to change: the milliseconds from the move to the first
// change, or a negative number when nothing changed within two seconds. Then the window thread has
// handled what came before and the region settles for twice as long as the step took, so that a late
// frame of one step is not taken for the next one's.
double Step(Region& r, POINT to)
{
    const std::vector<char> before = r.pixels;
    MovePointer(to);
    const auto t0 = Clock::now();
    double ms = -1.0;
    while (Ms(t0, Clock::now()) < 2000.0) {
        if (!r.Read())
            break;
        if (r.pixels != before) {
            ms = Ms(t0, Clock::now());
            break;
        }
        // A little room for the server between reads.
        usleep(200);
    }
    g_ui.Run([] {});
    WaitQuiet(r, std::max(25.0, 2.0 * ms));
    return ms;
}

// The screen point of a page point of the view, and the view's state, read on the window thread.
struct Geometry {
    POINT origin{};   // the screen point of the view's client origin
    CPoint scroll;    // the view's scroll position
    CBaseObj* target; // the shape dragged
    float cx = 0, cy = 0, w = 0, h = 0;
    CPoint empty; // a page point no object covers
    CPoint press; // a page point that presses on the target

    POINT ToScreen(float x, float y) const { return POINT{origin.x + int(x) - scroll.x, origin.y + int(y) - scroll.y}; }
};

// Opens the drawing of that many objects unless it is open, puts the target shape (of a group away
// from the page's edges) in the middle of the view with nothing selected and the select tool armed.
Geometry Prepare(int objects)
{
    Geometry g{};
    g_ui.Run([&] {
        Editor& e = *g_editor;
        if (e.objects != objects) {
            e.drawing = bench::MakeDragDrawing(objects);
            char path[] = "/tmp/vistrel-drag-XXXXXX.xml";
            const int fd = mkstemps(path, 4);
            if (fd >= 0) {
                const ssize_t n = write(fd, e.drawing.xml.data(), e.drawing.xml.size());
                close(fd);
                e.target = nullptr;
                if (n == ssize_t(e.drawing.xml.size()) && e.doc->OnOpenDocument(path))
                    e.objects = objects;
                unlink(path);
            }
        }
        if (e.objects != objects) {
            std::fprintf(stderr, "bench_drag_screen: the drawing of %d objects did not open\n", objects);
            return;
        }
        e.view->OnSelectTool();
        e.view->DeselectAll();
        const bench::DragDrawing& d = e.drawing;
        const int group = d.groups > d.columns + 1 ? d.columns + 1 : 0;
        float x, y;
        d.ShapeCentre(group, 1, &x, &y);
        CRect client;
        e.view->GetClientRect(&client);
        e.view->ScrollToPosition(CPoint(int(x) - client.Width() / 2, int(y) - client.Height() / 2));
        e.view->UpdateBothRulers();
        e.view->InvalidateClient();
        g.scroll = e.view->GetDeviceScrollPosition();
        // The shape itself, not a label or a connector end near it, found once: a handle drag may leave
        // it a pixel off.
        if (!e.target)
            for (CBaseObj* shape : e.doc->GetShapeList())
                if (std::abs(shape->CenterX - x) < 0.5f && std::abs(shape->CenterY - y) < 0.5f &&
                    shape->Width == bench::DragDrawing::kShapeWidth)
                    e.target = shape;
        g.target = e.target;
        if (g.target) {
            g.cx = g.target->CenterX;
            g.cy = g.target->CenterY;
            g.w = g.target->Width;
            g.h = g.target->Height;
        }
        float ex, ey;
        d.EmptyPoint(group, &ex, &ey);
        g.empty = CPoint(int(ex), int(ey));
        // A point of the target that presses on it, not on a connector glued to it.
        bool pressable = false;
        if (g.target)
            for (const float fx : {-1.0f / 3, 1.0f / 3, -0.4f, 0.4f, 0.0f})
                for (const float fy : {0.0f, -0.3f, 0.3f}) {
                    const CPoint p(int(g.cx + fx * g.w), int(g.cy + fy * g.h));
                    if (!pressable && e.view->ShapeAt(p) == g.target) {
                        g.press = p;
                        pressable = true;
                    }
                }
        if (!pressable) {
            std::fprintf(stderr, "bench_drag_screen: no point presses on the target\n");
            g.target = nullptr;
        }
        if (e.view->ShapeAt(g.empty)) {
            std::fprintf(stderr, "bench_drag_screen: the empty point %d,%d is covered\n", g.empty.x, g.empty.y);
            g.target = nullptr;
        }
        POINT origin{};
        CRect pane;
        e.view->GetWindowRect(&pane);
        e.host.ScreenToClient(&pane);
        if (e.backend->NativeClientOrigin(&e.host, &origin))
            g.origin = POINT{origin.x + pane.left, origin.y + pane.top};
        else
            g.target = nullptr;
    });
    return g;
}

enum class Kind { Move, MoveAfterUndo, MoveAfterRedo, MoveAfterUndoToBase, Handle, Band, Hover };

// Samples of one run, reported as counters; a step that changed nothing ends the run with an error.
void Report(benchmark::State& state, std::vector<double> ms)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = bench::Median(ms);
    state.counters["p90_ms"] = ms[std::min(ms.size() - 1, (ms.size() * 9 + 9) / 10 - 1)];
    state.counters["steps"] = double(ms.size());
}

// The view's state once a step's drag has begun: a body drag, a handle drag, a rubber band, the
// connection-point tool.
ToolState DragState(Kind kind)
{
    switch (kind) {
    case Kind::Move:
    case Kind::MoveAfterUndo:
    case Kind::MoveAfterRedo:
    case Kind::MoveAfterUndoToBase:
        return ToolState::MoveSelection;
    case Kind::Handle:
        return ToolState::HandleDrag;
    case Kind::Band:
        return ToolState::RubberBand;
    case Kind::Hover:
        return ToolState::ConnectPointArmed;
    }
    return ToolState::Idle;
}

// Undo steps taken before a drag, which then drags shapes read back from the undo snapshots: the
// target nudged a pixel and the nudge undone; nudged there and back, both undone and both redone;
// or nudged there and back four times, all eight steps undone to the drawing as it was opened.
// Nothing is selected after, and the target is where it was. An undo step may replace the shape,
// so the next Prepare finds it again.
void StepsBefore(Kind kind, CBaseObj* target)
{
    g_ui.Run([kind, target] {
        Editor& e = *g_editor;
        e.view->Select(target, FALSE);
        const int nudges = kind == Kind::MoveAfterUndo ? 1 : kind == Kind::MoveAfterRedo ? 2 : 8;
        for (int i = 0; i < nudges; ++i)
            e.view->NudgeSelection(i % 2 == 0 ? 1 : -1, 0);
        for (int i = 0; i < nudges; ++i)
            e.view->OnEditUndo();
        if (kind == Kind::MoveAfterRedo)
            for (int i = 0; i < nudges; ++i)
                e.view->OnEditRedo();
        e.view->DeselectAll();
        e.view->InvalidateClient();
        e.target = nullptr;
    });
}

// A drag under way in the window: its points, the region watched, and how it began and ends.
struct Drag {
    Drag(Kind k, int n) : kind(k), objects(n) {}

    Kind kind;
    int objects;
    Geometry g{};
    Region r;
    POINT press{}, a{}, b{}; // the press, and the two points the steps alternate between

    bool Begin();
    void End();
    // Begin, tried a few times; false, with the benchmark's error set, when it never began.
    bool Start(benchmark::State& state);
};

// The set-up, the press and the first move; false when the drag did not begin as it should (the
// pointer's first motion may come before the window has taken the selection's handles).
bool Drag::Begin()
{
    g = Prepare(objects);
    if (!g.target)
        return false;
    if (kind == Kind::MoveAfterUndo || kind == Kind::MoveAfterRedo || kind == Kind::MoveAfterUndoToBase) {
        StepsBefore(kind, g.target);
        g = Prepare(objects);
        if (!g.target)
            return false;
    }
    switch (kind) {
    case Kind::Move:
    case Kind::MoveAfterUndo:
    case Kind::MoveAfterRedo:
    case Kind::MoveAfterUndoToBase:
        // Clear of the glued connectors.
        press = g.ToScreen(float(g.press.x), float(g.press.y));
        a = POINT{press.x + 4, press.y + 2};
        b = POINT{press.x + 12, press.y + 6};
        break;
    case Kind::Handle:
        // The lower right size handle of the selected shape.
        g_ui.Run([&] {
            g_editor->view->Select(g.target, FALSE);
            g.target->InvalidateOffset(0, 0);
        });
        press = g.ToScreen(g.target->Frame.GetRight(), g.target->Frame.GetBottom());
        a = POINT{press.x + 4, press.y + 3};
        b = POINT{press.x + 10, press.y + 7};
        break;
    case Kind::Band:
        press = g.ToScreen(float(g.empty.x), float(g.empty.y));
        a = POINT{press.x + 30, press.y + 14};
        b = POINT{press.x + 50, press.y + 24};
        break;
    case Kind::Hover:
        // The top and the right connection points, with the connection-point tool.
        g_ui.Run([] { g_editor->view->OnConnectPointTool(); });
        a = g.ToScreen(g.cx, g.cy - g.h / 2);
        b = g.ToScreen(g.cx + g.w / 2, g.cy);
        press = a;
        break;
    }
    const POINT middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
    r.x = std::max(0, int(middle.x) - r.w / 2);
    r.y = std::max(0, int(middle.y) - r.h / 2);
    MovePointer(POINT{press.x - 1, press.y});
    WaitQuiet(r);
    MovePointer(press);
    WaitQuiet(r);
    if (kind != Kind::Hover) {
        Button(true);
        WaitQuiet(r);
    }
    Step(r, b);
    ToolState now = ToolState::Idle;
    g_ui.Run([&] { now = g_editor->view->ActionState; });
    return now == DragState(kind);
}

// Back to the press point and released: the shape keeps its place (and about its size).
void Drag::End()
{
    MovePointer(press);
    WaitQuiet(r);
    if (kind != Kind::Hover)
        Button(false);
    WaitQuiet(r);
    g_ui.Run([] {
        g_editor->view->OnSelectTool();
        g_editor->view->DeselectAll();
        g_editor->view->InvalidateClient();
    });
}

bool Drag::Start(benchmark::State& state)
{
    bool begun = false;
    for (int attempt = 0; attempt < 5 && !begun; ++attempt) {
        begun = Begin();
        if (!begun && g.target)
            End();
    }
    if (!begun)
        state.SkipWithError(g.target ? "the drag did not begin" : "the drawing did not open");
    return begun;
}

// The drag's iterations, alternating between its two ends (a first), each timed by measure; a
// negative time ends the run with the error given. Then the drag ends and the samples are reported.
void RunDrag(benchmark::State& state, Drag& d, const std::function<double(bool toA)>& measure, const char* error)
{
    std::vector<double> samples;
    bool toA = true;
    for (auto _ : state) {
        const double ms = measure(toA);
        toA = !toA;
        if (ms < 0) {
            state.SkipWithError(error);
            break;
        }
        state.SetIterationTime(ms / 1000.0);
        samples.push_back(ms);
    }
    d.End();
    Report(state, samples);
}

void BM_DragStep(benchmark::State& state, Kind kind, int objects)
{
    Drag d{kind, objects};
    if (d.Start(state))
        RunDrag(
            state, d, [&](bool toA) { return Step(d.r, toA ? d.a : d.b); }, "a step changed nothing on the screen");
}

// Moves the pointer through the points, 8 ms apart, then reads the region until it has not changed
// for 100 ms: the milliseconds from the last move until the region last changed (0 when nothing
// changed after it), or negative when it did not settle within two seconds.
double Stream(Region& r, const std::vector<POINT>& points)
{
    auto last = Clock::now();
    for (size_t i = 0; i < points.size(); ++i) {
        if (i > 0)
            usleep(8000);
        MovePointer(points[i]);
        last = Clock::now();
    }
    r.Read();
    std::vector<char> seen = r.pixels;
    auto changed = last;
    while (Ms(changed, Clock::now()) < 100.0) {
        if (Ms(last, Clock::now()) > 2000.0)
            return -1.0;
        usleep(200);
        if (!r.Read())
            return -1.0;
        if (r.pixels != seen) {
            seen = r.pixels;
            changed = Clock::now();
        }
    }
    return Ms(last, changed);
}

// A body drag streamed from one end of its path to the other and back, one way per iteration.
void BM_DragStream(benchmark::State& state, Kind kind, int objects)
{
    Drag d{kind, objects};
    if (!d.Start(state))
        return;
    constexpr int kMoves = 16;
    std::vector<POINT> forth, back;
    for (int i = 1; i <= kMoves; ++i) {
        forth.push_back(POINT{d.a.x + (d.b.x - d.a.x) * i / kMoves, d.a.y + (d.b.y - d.a.y) * i / kMoves});
        back.push_back(POINT{d.b.x + (d.a.x - d.b.x) * i / kMoves, d.b.y + (d.a.y - d.b.y) * i / kMoves});
    }
    // The drag stands at b after it began; the first stream goes back to a.
    RunDrag(
        state, d, [&](bool toA) { return Stream(d.r, toA ? back : forth); },
        "the screen did not settle after a stream of moves");
}

// A short run (a minimum time below 0.1 s, as CTest's bench stage asks) leaves out the largest
// drawing, whose opening alone takes seconds.
void RegisterAll(bool shortRun)
{
    const std::pair<Kind, const char*> kinds[] = {{Kind::Move, "Move"},
                                                  {Kind::MoveAfterUndo, "MoveAfterUndo"},
                                                  {Kind::MoveAfterRedo, "MoveAfterRedo"},
                                                  {Kind::MoveAfterUndoToBase, "MoveAfterUndoToBase"},
                                                  {Kind::Handle, "Handle"},
                                                  {Kind::Band, "Band"},
                                                  {Kind::Hover, "Hover"}};
    for (int objects : {16, 1024, 10240})
        if (!shortRun || objects < 10000) {
            for (const auto& [kind, name] : kinds)
                benchmark::RegisterBenchmark(
                    (std::string("BM_DragStep/") + name + "/" + std::to_string(objects)).c_str(),
                    [kind = kind, objects](benchmark::State& s) { BM_DragStep(s, kind, objects); })
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
            for (const auto& [kind, name] : {kinds[0], kinds[1]})
                benchmark::RegisterBenchmark(
                    (std::string("BM_DragStream/") + name + "/" + std::to_string(objects)).c_str(),
                    [kind = kind, objects](benchmark::State& s) { BM_DragStream(s, kind, objects); })
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
        }
}

} // namespace

int main(int argc, char** argv)
{
    // Two threads talk to the display, each over a connection of its own.
    XInitThreads();
    // Without a minimum time of its own a run takes a second of steps (a short run asks for less).
    std::vector<char*> args(argv, argv + argc);
    bool timed = false, shortRun = false;
    for (char* a : args)
        if (std::strncmp(a, "--benchmark_min_time=", 21) == 0) {
            timed = true;
            shortRun = std::atof(a + 21) < 0.1;
        }
    static char fullRun[] = "--benchmark_min_time=1";
    if (!timed)
        args.push_back(fullRun);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    setenv("VISTREL_BACKEND", "gtk", 0);
#ifdef VISTREL_SYSTEM_PATH
    setenv("VISTREL_SYSTEM_DIR", VISTREL_SYSTEM_PATH, 0);
#endif
    g_screen.display = XOpenDisplay(nullptr);
    if (!g_screen.display) {
        std::printf("bench_drag_screen: no display, nothing measured\n");
        return 0;
    }
    g_screen.root = DefaultRootWindow(g_screen.display);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(g_screen.display, &event, &error, &major, &minor)) {
        std::printf("bench_drag_screen: the display has no test extension, nothing measured\n");
        return 0;
    }
    auto* editor = new Editor;
    if (!OpenEditor(*editor)) {
        std::fprintf(stderr, "bench_drag_screen: the control did not open in a window\n");
        return 1;
    }
    g_editor = editor;
    editor->host.SetTimer(kQueueTimer, 20);
    RegisterAll(shortRun);
    std::thread runner([] {
        benchmark::RunSpecifiedBenchmarks();
        g_finished = true;
    });
    vistrel::RunModalLoop([](void*) { return !g_finished.load(); }, nullptr);
    runner.join();
    benchmark::Shutdown();
    std::fflush(stdout);
    // The control library's static objects are left as they are, as the host leaves them.
    std::_Exit(0);
}
