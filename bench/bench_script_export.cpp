// End to end through the script harness: a fresh vistrel-script process loads the control, opens
// 10,000 filled and outlined rectangles and ellipses from XML and exports the page as PNG; beside
// it a fresh rsvg-convert process renders the same shapes written as SVG at the page's size into a
// PNG. Both are whole processes (start, read, draw, encode, write). Three runs of each, alternating;
// the medians and their ratio are printed (aim: at most 1.2).
#include "document/kanvo_doc.h"
#include "shapes/vector_rect.h"

#include "bench/bench_timing.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kShapes = 10000;

using bench::Median;

struct Item {
    bool ellipse;
    float cx, cy, w, h;
    DWORD fill, line;
};

// Shapes spread over the page inside its margins, a colour each.
std::vector<Item> MakeItems(float left, float top, float width, float height)
{
    std::vector<Item> items;
    uint32_t seed = 4242;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int i = 0; i < kShapes; ++i) {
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
    Files()
    {
        dir = std::filesystem::temp_directory_path() / ("vistrel-bench-e2e-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        xml = (dir / "shapes.xml").string();
        svg = (dir / "shapes.svg").string();
        script = (dir / "export.txt").string();
        registry = (dir / "registry.ini").string();

        CKanvoDoc doc;
        const PAGEINFO& page = doc.m_PageInfo;
        const float left = page.LeftMargin, top = page.TopMargin;
        const std::vector<Item> items = MakeItems(left, top, page.PageWidth, page.PageHeight);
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
        ok = doc.SaveDocument(xml.c_str()) != FALSE;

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
    }
    ~Files() { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    std::string xml, svg, script, registry;
    bool ok = false;
};

double RunMs(const std::string& command)
{
    const auto t0 = bench::Clock::now();
    if (std::system(command.c_str()) != 0)
        return -1;
    return bench::Ms(t0, bench::Clock::now());
}

void BM_ScriptOpenAndExportBesideRsvgConvert(benchmark::State& state)
{
    if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0) {
        state.SkipWithError("rsvg-convert not installed");
        return;
    }
    Files files;
    if (!files.ok) {
        state.SkipWithError("the drawing could not be saved");
        return;
    }
    // The harness prints TRUE for each call that succeeded; anything else fails the run.
    const std::string ours = "VISTREL_REGISTRY='" + files.registry +
                             "' '" VISTREL_SCRIPT_PATH "' --library '" VISTREL_LIBRARY_PATH "' < '" + files.script +
                             "' | grep -c TRUE | grep -qx 2";
    const std::string theirs = "rsvg-convert -o '" + (files.dir / "svg.png").string() + "' '" + files.svg + "'";
    std::vector<double> script, rsvg;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            const double a = RunMs(ours);
            const double b = RunMs(theirs);
            if (a < 0 || b < 0) {
                state.SkipWithError(a < 0 ? "vistrel-script failed" : "rsvg-convert failed");
                return;
            }
            script.push_back(a);
            rsvg.push_back(b);
        }
    }
    const double a = Median(script), b = Median(rsvg);
    state.counters["script_ms"] = a;
    state.counters["rsvg_convert_ms"] = b;
    state.counters["ratio"] = a / b;
    std::printf("%d shapes, XML open and PNG export through vistrel-script %.0f ms, rsvg-convert %.0f ms, ratio %.2f "
                "(aim: at most 1.20)\n",
                kShapes, a, b, a / b);
}
BENCHMARK(BM_ScriptOpenAndExportBesideRsvgConvert)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
