// End to end through the script harness: a fresh vistrel-script process loads the control, opens
// 1,000, 10,000 and 50,000 filled and outlined rectangles and ellipses from XML and exports the
// page as PNG; beside it a fresh rsvg-convert process renders the same shapes written as SVG at the
// page's size into a PNG. Both are whole processes (start, read, draw, encode, write), started
// directly (no shell) and waited for one at a time. Three runs of each, alternating; the medians of
// the wall times and their ratio (aim: at most 1.0) and of each process's peak resident memory and
// their ratio (aim: at most 1.5) are printed.
#include "document/kanvo_doc.h"
#include "shapes/vector_rect.h"

#include "bench/bench_timing.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using bench::Median;

struct Item {
    bool ellipse;
    float cx, cy, w, h;
    DWORD fill, line;
};

// Shapes spread over the page inside its margins, a colour each.
std::vector<Item> MakeItems(int count, float left, float top, float width, float height)
{
    std::vector<Item> items;
    uint32_t seed = 4242;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int i = 0; i < count; ++i) {
        Item it;
        it.ellipse = (i % 2) == 1;
        it.w = float(10 + next(50));
        it.h = float(10 + next(50));
        it.cx = left + it.w / 2 + float(next(uint32_t(width - it.w)));
        it.cy = top + it.h / 2 + float(next(uint32_t(height - it.h)));
        it.fill = 0xFF000000u | next(0xFFFFFF);
        it.line = 0xFF000000u | next(0x808080);
        items.push_back(it);
    }
    return items;
}

std::string Hex(DWORD argb)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06X", unsigned(argb & 0xFFFFFF));
    return buf;
}

struct Files {
    explicit Files(int count)
    {
        dir = std::filesystem::temp_directory_path() /
              ("vistrel-bench-e2e-" + std::to_string(getpid()) + "-" + std::to_string(count));
        std::filesystem::create_directories(dir);
        xml = (dir / "shapes.xml").string();
        svg = (dir / "shapes.svg").string();
        script = (dir / "export.txt").string();
        registry = (dir / "registry.ini").string();
        output = (dir / "output.txt").string();
        png = (dir / "svg.png").string();

        // The drawing is made and saved in a child process of its own. A child's peak memory as the
        // kernel reports it starts from its parent's resident memory when it was forked, so this
        // process must never hold the drawing: it would count in both programs' peaks.
        const pid_t pid = fork();
        if (pid == 0)
            _exit(WriteDrawing(count) ? 0 : 1);
        int status = 0;
        ok = pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    // Writes the drawing as XML and as SVG, and the script that opens and exports it.
    bool WriteDrawing(int count) const
    {
        CKanvoDoc doc;
        const PAGEINFO& page = doc.m_PageInfo;
        const float left = page.LeftMargin, top = page.TopMargin;
        const std::vector<Item> items = MakeItems(count, left, top, page.PageWidth, page.PageHeight);
        CKanvoDoc::ZOrderRun placement(doc);
        for (const Item& it : items) {
            CBaseObj* s = it.ellipse ? static_cast<CBaseObj*>(new CVectorEllipse) : new CVectorRect;
            placement.Add(s);
            s->SetPosition(Gdiplus::PointF(it.cx, it.cy), it.w, it.h, 0);
            s->FillInfo.Mode = 2;
            s->FillInfo.BackColor = it.fill;
            s->LineInfo.Color = it.line;
            s->LineInfo.Width = 1.0f;
        }
        if (!doc.SaveDocument(xml.c_str()))
            return false;

        // The page picture shows the page alone: the SVG is the page's size, shapes shifted by
        // the margins.
        const int width = int(page.PageWidth), height = int(page.PageHeight);
        std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                          "\" height=\"" + std::to_string(height) +
                          "\">\n<rect width=\"100%\" height=\"100%\" fill=\"#FFFFFF\"/>\n";
        char buf[256];
        for (const Item& it : items) {
            const float x = it.cx - left, y = it.cy - top;
            if (it.ellipse)
                std::snprintf(buf, sizeof buf, "<ellipse cx=\"%g\" cy=\"%g\" rx=\"%g\" ry=\"%g\"", x, y, it.w / 2,
                              it.h / 2);
            else
                std::snprintf(buf, sizeof buf, "<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\"", x - it.w / 2,
                              y - it.h / 2, it.w, it.h);
            out += buf;
            out += " fill=\"" + Hex(it.fill) + "\" stroke=\"" + Hex(it.line) + "\" stroke-width=\"1\"/>\n";
        }
        out += "</svg>\n";
        std::ofstream(svg) << out;
        std::ofstream(script) << "OpenDocument(\"" << xml << "\")\nExportDocAsImage(5, \""
                              << (dir / "page.png").string() << "\")\n";
        return true;
    }
    ~Files() { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    std::string xml, svg, script, registry, output, png;
    bool ok = false;
};

struct Run {
    double ms = -1;     // wall time; negative when the process failed
    double peakMiB = 0; // the process's peak resident memory
};

// Runs argv as a child process with this environment and registry, stdin and stdout from and to
// the files named (none: inherited), and waits for it alone, so that its own resource use is read.
Run Spawn(const std::vector<std::string>& args, const std::string& registry, const std::string& in,
          const std::string& out)
{
    std::vector<std::string> variables = {"VISTREL_REGISTRY=" + registry};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "VISTREL_REGISTRY=", 17) != 0)
            variables.push_back(*e);
    std::vector<char*> envp;
    for (const std::string& v : variables)
        envp.push_back(const_cast<char*>(v.c_str()));
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Run run;
    const auto t0 = bench::Clock::now();
    // fork and exec rather than posix_spawn: a child made by vfork, as posix_spawn makes it, starts
    // with its parent's peak memory, one made by fork with its parent's present memory, which stays
    // small here.
    const pid_t pid = fork();
    if (pid < 0)
        return run;
    if (pid == 0) {
        if (!in.empty()) {
            const int fd = open(in.c_str(), O_RDONLY);
            if (fd < 0 || dup2(fd, 0) < 0)
                _exit(127);
            close(fd);
        }
        if (!out.empty()) {
            const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0 || dup2(fd, 1) < 0)
                _exit(127);
            close(fd);
        }
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    const double ms = bench::Ms(t0, bench::Clock::now());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return run;
    run.ms = ms;
    run.peakMiB = double(usage.ru_maxrss) / 1024.0; // kibibytes on Linux
    return run;
}

// The harness prints TRUE for each call that succeeded: both calls of the script must have.
bool BothCallsSucceeded(const std::string& output)
{
    std::ifstream in(output);
    int count = 0;
    for (std::string line; std::getline(in, line);)
        count += line.find("TRUE") != std::string::npos ? 1 : 0;
    return count == 2;
}

void BM_ScriptOpenAndExportBesideRsvgConvert(benchmark::State& state)
{
    const int count = int(state.range(0));
    if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0) {
        state.SkipWithError("rsvg-convert not installed");
        return;
    }
    Files files(count);
    if (!files.ok) {
        state.SkipWithError("the drawing could not be saved");
        return;
    }
    const std::vector<std::string> ours = {VISTREL_SCRIPT_PATH, "--library", VISTREL_LIBRARY_PATH};
    const std::vector<std::string> theirs = {"rsvg-convert", "-o", files.png, files.svg};
    std::vector<double> scriptMs, rsvgMs, scriptMiB, rsvgMiB;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            const Run a = Spawn(ours, files.registry, files.script, files.output);
            const Run b = Spawn(theirs, files.registry, "", "");
            if (a.ms < 0 || !BothCallsSucceeded(files.output) || b.ms < 0) {
                state.SkipWithError(b.ms < 0 ? "rsvg-convert failed" : "vistrel-script failed");
                return;
            }
            scriptMs.push_back(a.ms);
            rsvgMs.push_back(b.ms);
            scriptMiB.push_back(a.peakMiB);
            rsvgMiB.push_back(b.peakMiB);
        }
    }
    const double a = Median(scriptMs), b = Median(rsvgMs);
    const double am = Median(scriptMiB), bm = Median(rsvgMiB);
    state.counters["script_ms"] = a;
    state.counters["rsvg_convert_ms"] = b;
    state.counters["ratio"] = a / b;
    state.counters["script_MiB"] = am;
    state.counters["rsvg_convert_MiB"] = bm;
    state.counters["memory_ratio"] = am / bm;
    std::printf("%d shapes, XML open and PNG export through vistrel-script %.0f ms, rsvg-convert %.0f ms, ratio %.2f "
                "(aim: at most 1.00); peak memory %.0f MiB beside %.0f MiB, ratio %.2f (aim: at most 1.50)\n",
                count, a, b, a / b, am, bm, am / bm);
}
BENCHMARK(BM_ScriptOpenAndExportBesideRsvgConvert)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
