#pragma once
// Enhanced metafiles built by hand from the record layouts ([MS-EMF] 2.3): records, the header in
// front of them and the few object records the tests draw with.

#include <cstdint>
#include <utility>
#include <vector>

#include "support/doc_test_support.h"

namespace emf_test {

using Bytes = std::vector<uint8_t>;
using Build = doc_test::Bytes;

// A record: type, size, then the body (padded to 4).
inline Bytes Rec(uint32_t type, const Bytes& body = {})
{
    Bytes b = body;
    while (b.size() % 4)
        b.push_back(0);
    return Build().u32(type).u32(uint32_t(8 + b.size())).raw(b).b;
}

inline Bytes Eof()
{
    return Rec(14, Build().u32(0).u32(16).u32(20).b);
}

// A metafile of the records with a header: frame 0..frameRight x 0..frameBottom hundredths of a
// millimetre on a reference device of 10 pixels a millimetre (100 x 100 pixels by default),
// handles as given.
inline Bytes Emf(const std::vector<Bytes>& records, uint16_t handles = 8, bool withEof = true, int frameRight = 1000,
                 int frameBottom = 1000)
{
    Bytes body;
    for (const Bytes& r : records)
        body.insert(body.end(), r.begin(), r.end());
    if (withEof) {
        Bytes e = Eof();
        body.insert(body.end(), e.begin(), e.end());
    }
    const uint32_t total = uint32_t(88 + body.size());
    Build h;
    h.u32(1).u32(88);
    h.i32(0).i32(0).i32(99).i32(99);                  // bounds
    h.i32(0).i32(0).i32(frameRight).i32(frameBottom); // frame
    h.u32(0x464D4520).u32(0x10000).u32(total).u32(uint32_t(records.size() + 2));
    h.u16(handles).u16(0).u32(0).u32(0).u32(0);
    h.i32(1000).i32(1000).i32(100).i32(100); // device pixels, millimetres
    return h.raw(body).b;
}

inline Bytes BrushRec(uint32_t ih, uint32_t colorRef)
{
    return Rec(39, Build().u32(ih).u32(0).u32(colorRef).u32(0).b);
}
inline Bytes PenRec(uint32_t ih, uint32_t colorRef, int width = 1)
{
    return Rec(38, Build().u32(ih).u32(0).i32(width).i32(0).u32(colorRef).b);
}
inline Bytes SelectRec(uint32_t ih)
{
    return Rec(37, Build().u32(ih).b);
}
inline Bytes RectangleRec(int l, int t, int r, int b)
{
    return Rec(43, Build().i32(l).i32(t).i32(r).i32(b).b);
}
inline Bytes Polygon16(const std::vector<std::pair<int16_t, int16_t>>& pts, uint32_t count = 0)
{
    Build b;
    b.i32(0).i32(0).i32(0).i32(0).u32(count ? count : uint32_t(pts.size()));
    for (auto [x, y] : pts)
        b.u16(uint16_t(x)).u16(uint16_t(y));
    return Rec(86, b.b);
}

inline constexpr uint32_t kNullPen = 0x80000008;

} // namespace emf_test
