// Draws 10,000 filled, stroked and shadowed shapes into a 2000 x 2000 bitmap through the drawing
// layer beside librsvg (also on cairo) drawing the same shapes written as SVG, in two ways:
// - drawing alone, in this process: our drawing of the shapes against librsvg rendering its
//   already parsed document onto a cairo image surface of the same size (aim: at most 1.0);
// - drawing into a fresh picture, in this process: our drawing into a new bitmap against librsvg
//   rendering the same parsed document onto a new image surface, both of the same size.
// Each prints both times and their ratio, from medians of runs that alternate the two sides.
// rsvg-convert's whole process (start, parse, draw, write the PNG) is timed alone, without a ratio,
// for it does work that neither in-process side does. The
// in-process side hosts librsvg on cairo itself, the one place outside the drawing layer that
// calls cairo: librsvg takes nothing else.

#include "bench/bench_timing.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <librsvg/rsvg.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gfx/graphics.h"

using namespace vistrel::Gdiplus;

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;

constexpr int kSize = 2000;
constexpr int kShapes = 10000;

struct Shape {
    int kind; // 0 rectangle, 1 ellipse, 2 triangle
    float x, y, w, h;
    ARGB fill, line;
    float width;
    bool gradient;
};

std::vector<Shape> MakeShapes()
{
    std::vector<Shape> shapes;
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int i = 0; i < kShapes; ++i) {
        Shape s;
        s.kind = int(next(3));
        s.w = float(20 + next(80));
        s.h = float(20 + next(80));
        s.x = float(next(uint32_t(kSize - 110)));
        s.y = float(next(uint32_t(kSize - 110)));
        s.fill = 0xFF000000u | next(0xFFFFFF);
        s.line = 0xFF000000u | next(0x808080);
        s.width = float(1 + next(3));
        s.gradient = next(4) == 0;
        shapes.push_back(s);
    }
    return shapes;
}

GraphicsPath Outline(const Shape& s)
{
    GraphicsPath p;
    if (s.kind == 0) {
        p.AddRectangle(RectF(s.x, s.y, s.w, s.h));
    } else if (s.kind == 1) {
        p.AddEllipse(RectF(s.x, s.y, s.w, s.h));
    } else {
        PointF pts[] = {{s.x + s.w / 2, s.y}, {s.x + s.w, s.y + s.h}, {s.x, s.y + s.h}};
        p.AddPolygon(pts, 3);
    }
    return p;
}

void DrawAll(Graphics& g, const std::vector<Shape>& shapes)
{
    g.SetSmoothingMode(SmoothingModeHighQuality);
    SolidBrush shadow{Color(0x60404040)};
    Matrix offset;
    offset.Translate(5, 5);
    for (const Shape& s : shapes) {
        GraphicsPath path = Outline(s);
        GraphicsPath shadowPath(path);
        shadowPath.Transform(&offset);
        g.FillPath(&shadow, &shadowPath);
        if (s.gradient) {
            LinearGradientBrush brush(RectF(s.x, s.y, s.w, s.h), Color(s.fill), Color(0xFFFFFFFF),
                                      LinearGradientModeHorizontal);
            g.FillPath(&brush, &path);
        } else {
            SolidBrush brush{Color(s.fill)};
            g.FillPath(&brush, &path);
        }
        Pen pen(Color(s.line), s.width);
        g.DrawPath(&pen, &path);
    }
}

std::string Hex(ARGB c)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06X", unsigned(c & 0xFFFFFF));
    return buf;
}

std::string Svg(const std::vector<Shape>& shapes)
{
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2000\" height=\"2000\">\n<defs>\n";
    char buf[512];
    for (size_t i = 0; i < shapes.size(); ++i)
        if (shapes[i].gradient) {
            std::snprintf(buf, sizeof buf,
                          "<linearGradient id=\"g%zu\"><stop offset=\"0\" stop-color=\"%s\"/>"
                          "<stop offset=\"1\" stop-color=\"#FFFFFF\"/></linearGradient>\n",
                          i, Hex(shapes[i].fill).c_str());
            out += buf;
        }
    out += "</defs>\n<rect width=\"2000\" height=\"2000\" fill=\"#FFFFFF\"/>\n";
    for (size_t i = 0; i < shapes.size(); ++i) {
        const Shape& s = shapes[i];
        std::string geometry;
        if (s.kind == 0)
            std::snprintf(buf, sizeof buf, "rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\"", s.x, s.y, s.w, s.h);
        else if (s.kind == 1)
            std::snprintf(buf, sizeof buf, "ellipse cx=\"%g\" cy=\"%g\" rx=\"%g\" ry=\"%g\"", s.x + s.w / 2,
                          s.y + s.h / 2, s.w / 2, s.h / 2);
        else
            std::snprintf(buf, sizeof buf, "polygon points=\"%g,%g %g,%g %g,%g\"", s.x + s.w / 2, s.y, s.x + s.w,
                          s.y + s.h, s.x, s.y + s.h);
        geometry = buf;
        std::string fill = s.gradient ? "url(#g" + std::to_string(i) + ")" : Hex(s.fill);
        std::snprintf(buf, sizeof buf, "<%s transform=\"translate(5,5)\" fill=\"#404040\" fill-opacity=\"0.376\"/>\n",
                      geometry.c_str());
        out += buf;
        std::snprintf(buf, sizeof buf, "<%s fill=\"%s\" stroke=\"%s\" stroke-width=\"%g\"/>\n", geometry.c_str(),
                      fill.c_str(), Hex(s.line).c_str(), s.width);
        out += buf;
    }
    out += "</svg>\n";
    return out;
}

struct Scratch {
    Scratch()
    {
        dir = std::filesystem::temp_directory_path() / ("vistrel-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        svg = (dir / "shapes.svg").string();
        png = (dir / "shapes.png").string();
        std::ofstream(svg) << Svg(MakeShapes());
    }
    ~Scratch() { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    std::string svg, png;
};

Scratch& Files()
{
    static Scratch s;
    return s;
}

bool HaveRsvg()
{
    return std::system("command -v rsvg-convert >/dev/null 2>&1") == 0;
}

bool RunRsvg()
{
    std::string cmd = "rsvg-convert -w 2000 -h 2000 -o '" + Files().png + "' '" + Files().svg + "'";
    return std::system(cmd.c_str()) == 0;
}

double LayerMs(const std::vector<Shape>& shapes)
{
    auto t0 = std::chrono::steady_clock::now();
    Bitmap bitmap(kSize, kSize);
    {
        Graphics g(&bitmap);
        g.Clear(Color(0xFFFFFFFF));
        DrawAll(g, shapes);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// librsvg with the SVG text parsed once, rendering onto an image surface of its own.
class InProcessRsvg {
public:
    InProcessRsvg()
    {
        const std::string svg = Svg(MakeShapes());
        GError* error = nullptr;
        m_handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
        if (error)
            g_error_free(error);
        m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    }
    ~InProcessRsvg()
    {
        if (m_handle)
            g_object_unref(m_handle);
        cairo_surface_destroy(m_surface);
    }
    InProcessRsvg(const InProcessRsvg&) = delete;
    InProcessRsvg& operator=(const InProcessRsvg&) = delete;

    bool Render() { return RenderOnto(m_surface); }

    // Rendering onto a new image surface, made and freed within the time: -1 when it fails.
    double FreshMs()
    {
        const auto t0 = std::chrono::steady_clock::now();
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
        const bool ok = RenderOnto(surface);
        cairo_surface_destroy(surface);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        return ok ? ms : -1;
    }

private:
    bool RenderOnto(cairo_surface_t* surface)
    {
        if (!m_handle)
            return false;
        // An image surface starts transparent; the page is painted white first, as ours is cleared.
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        const RsvgRectangle viewport{0, 0, double(kSize), double(kSize)};
        GError* error = nullptr;
        const bool ok = rsvg_handle_render_document(m_handle, cr, &viewport, &error);
        if (error)
            g_error_free(error);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        return ok;
    }

    RsvgHandle* m_handle = nullptr;
    cairo_surface_t* m_surface = nullptr;
};

// Our drawing alone: the surface cleared, every shape drawn, the drawing flushed.
double DrawingMs(MemorySurface& surface, const std::vector<Shape>& shapes)
{
    auto t0 = std::chrono::steady_clock::now();
    surface.Clear(Color(0xFFFFFFFF));
    {
        Graphics g(&surface);
        DrawAll(g, shapes);
        g.Flush();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_DrawingBesideLibrsvg(benchmark::State& state)
{
    auto shapes = MakeShapes();
    MemorySurface surface(kSize, kSize);
    InProcessRsvg rsvg;
    std::vector<double> ours, theirs;
    for (auto _ : state) {
        ours.push_back(DrawingMs(surface, shapes));
        auto t0 = std::chrono::steady_clock::now();
        if (!rsvg.Render()) {
            state.SkipWithError("librsvg failed");
            return;
        }
        theirs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    const double a = Median(ours), b = Median(theirs);
    state.counters["drawing_ms"] = a;
    state.counters["librsvg_ms"] = b;
    state.counters["ratio"] = b > 0 ? a / b : 0.0;
}
BENCHMARK(BM_DrawingBesideLibrsvg)->Unit(benchmark::kMillisecond);

void BM_LayerShapes(benchmark::State& state)
{
    auto shapes = MakeShapes();
    MemorySurface surface(kSize, kSize);
    for (auto _ : state) {
        surface.Clear(Color(0xFFFFFFFF));
        Graphics g(&surface);
        DrawAll(g, shapes);
        g.Flush();
    }
}
BENCHMARK(BM_LayerShapes)->Unit(benchmark::kMillisecond);

void BM_LayerShapesIntoBitmap(benchmark::State& state)
{
    auto shapes = MakeShapes();
    for (auto _ : state)
        benchmark::DoNotOptimize(LayerMs(shapes));
}
BENCHMARK(BM_LayerShapesIntoBitmap)->Unit(benchmark::kMillisecond);

void BM_RsvgConvert(benchmark::State& state)
{
    if (!HaveRsvg()) {
        state.SkipWithError("rsvg-convert not installed");
        return;
    }
    Files();
    for (auto _ : state)
        if (!RunRsvg()) {
            state.SkipWithError("rsvg-convert failed");
            return;
        }
}
BENCHMARK(BM_RsvgConvert)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Like with like: both sides draw in this process into a picture of their own made for the run,
    // the SVG parsed beforehand as our shapes are built beforehand. Medians of three alternating runs.
    auto shapes = MakeShapes();
    InProcessRsvg rsvg;
    std::vector<double> layer, theirs;
    for (int i = 0; i < 3; ++i) {
        layer.push_back(LayerMs(shapes));
        const double t = rsvg.FreshMs();
        if (t < 0) {
            std::printf("layer: %.1f ms; librsvg failed\n", Median(layer));
            return 0;
        }
        theirs.push_back(t);
    }
    std::printf("%d shapes drawn in this process into a new %dx%d picture: layer %.1f ms, librsvg %.1f ms, "
                "ratio %.2f (aim: at most 1.20)\n",
                kShapes, kSize, kSize, Median(layer), Median(theirs), Median(layer) / Median(theirs));
    return 0;
}
