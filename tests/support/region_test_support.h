#pragma once
// Region data built by hand from its layout (see platform/gfx/region_data.cpp), the checksum by
// zlib's CRC-32; and the data a region writes.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "platform/gfx/region.h"
#include "support/doc_test_support.h"

namespace region_test {

using Bytes = std::vector<uint8_t>;
using Build = doc_test::Bytes;

constexpr uint32_t kVersion = 0xDBC01002;

inline Bytes RectNode(float x, float y, float w, float h)
{
    return Build().u32(0x10000000).f32(x).f32(y).f32(w).f32(h).b;
}

inline Bytes Combine(uint32_t op, const Bytes& left, const Bytes& right)
{
    return Build().u32(op).raw(left).raw(right).b;
}

// A path node around an EmfPlusPath body (version, count, flags, then what follows).
inline Bytes PathNode(uint32_t count, uint32_t flags, const Bytes& pointsAndTypes)
{
    Bytes body = Build().u32(kVersion).u32(count).u32(flags).raw(pointsAndTypes).b;
    return Build().u32(0x10000001).u32(uint32_t(body.size())).raw(body).b;
}

// The whole data: size, CRC-32 of what follows it, version, node count, nodes.
inline Bytes Data(uint32_t nodeCount, const Bytes& nodes, uint32_t version = kVersion)
{
    Bytes body = Build().u32(version).u32(nodeCount).raw(nodes).b;
    uint32_t crc = uint32_t(crc32(0, body.data(), uInt(body.size())));
    return Build().u32(uint32_t(body.size())).u32(crc).raw(body).b;
}

inline Bytes DataOf(const vistrel::Gdiplus::Region& r)
{
    Bytes out(r.GetDataSize());
    unsigned filled = 0;
    EXPECT_EQ(r.GetData(out.data(), unsigned(out.size()), &filled), vistrel::Gdiplus::Ok);
    EXPECT_EQ(filled, out.size());
    return out;
}

} // namespace region_test
