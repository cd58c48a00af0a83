// A metafile of 10,000 drawing records (filled rectangles, polygons and lines under a few pens and
// brushes) played into a 2000 x 2000 bitmap, beside the same primitives drawn straight through
// Graphics, with the ratio of the medians.
#include "platform/gfx/emf.h"
#include "platform/gfx/graphics.h"

#include "bench/bench_timing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace vistrel::Gdiplus;

namespace {

struct Out {
    std::vector<uint8_t> b;
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(v >> (8 * i)));
    }
    void Rec(uint32_t type, std::initializer_list<uint32_t> body)
    {
        U32(type);
        U32(uint32_t(8 + 4 * body.size()));
        for (uint32_t v : body)
            U32(v);
    }
};

struct Shape {
    int kind; // 0 rectangle, 1 triangle, 2 line
    int x, y;
    uint32_t color;
};

std::vector<Shape> Shapes()
{
    std::vector<Shape> s;
    for (int i = 0; i < 10000; ++i)
        s.push_back({i % 3, (i * 37) % 1960, (i * 53) % 1960, uint32_t(0x10000 * (i % 7) * 30 + 0x40)});
    return s;
}

// The metafile: 2000 x 2000 pixels on a reference device of 10 pixels a millimetre.
std::vector<uint8_t> Metafile(const std::vector<Shape>& shapes)
{
    Out body;
    // Brushes 1..7 and pens 8..14, created once.
    for (uint32_t i = 0; i < 7; ++i) {
        body.Rec(EmfRecordCreateBrushIndirect, {1 + i, 0, 0x10000 * i * 30 + 0x40, 0});
        body.Rec(EmfRecordCreatePen, {8 + i, 0, 1, 0, 0x10000 * i * 30 + 0x40});
    }
    for (const Shape& s : shapes) {
        const uint32_t k = (s.color - 0x40) / (0x10000 * 30);
        const uint32_t x = uint32_t(s.x), y = uint32_t(s.y);
        if (s.kind == 0) {
            body.Rec(EmfRecordSelectObject, {1 + k});
            body.Rec(EmfRecordRectangle, {x, y, x + 30, y + 20});
        } else if (s.kind == 1) {
            body.Rec(EmfRecordSelectObject, {1 + k});
            body.Rec(EmfRecordPolygon16, {0, 0, 0, 0, 3, x | (y << 16), (x + 30) | (y << 16), x | ((y + 30) << 16)});
        } else {
            body.Rec(EmfRecordSelectObject, {8 + k});
            body.Rec(EmfRecordMoveToEx, {x, y});
            body.Rec(EmfRecordLineTo, {x + 40, y + 25});
        }
    }
    body.Rec(EmfRecordEof, {0, 16, 20});
    Out h;
    h.Rec(EmfRecordHeader, {0, 0,  1999, 1999, 0, 0,    20000, 20000, 0x464D4520, 0x10000, uint32_t(88 + body.b.size()),
                            0, 15, 0,    0,    0, 1000, 1000,  100,   100});
    h.b.insert(h.b.end(), body.b.begin(), body.b.end());
    return h.b;
}

void BM_PlayMetafileOf10000Records(benchmark::State& state)
{
    const std::vector<Shape> shapes = Shapes();
    const std::vector<uint8_t> bits = Metafile(shapes);
    auto emf = EnhMetafile::FromBytes(bits.data(), bits.size());
    if (!emf) {
        state.SkipWithError("metafile did not load");
        return;
    }
    Bitmap bitmap(2000, 2000, PixelFormat32bppARGB);
    std::vector<double> playMs, directMs;
    using bench::Clock;
    for (auto _ : state) {
        auto t0 = Clock::now();
        {
            Graphics g(&bitmap);
            g.Clear(Color(0xFFFFFFFF));
            emf->Play(g, RectF(0, 0, 2000, 2000));
        }
        auto t1 = Clock::now();
        {
            Graphics g(&bitmap);
            g.Clear(Color(0xFFFFFFFF));
            for (const Shape& s : shapes) {
                const Color c(uint8_t(255), uint8_t(s.color & 0xFF), uint8_t((s.color >> 8) & 0xFF),
                              uint8_t((s.color >> 16) & 0xFF));
                if (s.kind == 0) {
                    SolidBrush b(c);
                    Pen p(Color(0xFF000000), 1);
                    GraphicsPath path;
                    path.AddRectangle(RectF(REAL(s.x), REAL(s.y), 30, 20));
                    g.FillPath(&b, &path);
                    g.DrawPath(&p, &path);
                } else if (s.kind == 1) {
                    SolidBrush b(c);
                    Pen p(Color(0xFF000000), 1);
                    const PointF pts[3] = {PointF(REAL(s.x), REAL(s.y)), PointF(REAL(s.x + 30), REAL(s.y)),
                                           PointF(REAL(s.x), REAL(s.y + 30))};
                    GraphicsPath path;
                    path.AddPolygon(pts, 3);
                    g.FillPath(&b, &path);
                    g.DrawPath(&p, &path);
                } else {
                    Pen p(c, 1);
                    g.DrawLine(&p, REAL(s.x), REAL(s.y), REAL(s.x + 40), REAL(s.y + 25));
                }
            }
        }
        auto t2 = Clock::now();
        playMs.push_back(bench::Ms(t0, t1));
        directMs.push_back(bench::Ms(t1, t2));
    }
    const double p = bench::Median(playMs), d = bench::Median(directMs);
    state.counters["play_ms"] = p;
    state.counters["direct_ms"] = d;
    state.counters["ratio"] = d > 0.0 ? p / d : 0.0;
}
BENCHMARK(BM_PlayMetafileOf10000Records)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace
BENCHMARK_MAIN();
