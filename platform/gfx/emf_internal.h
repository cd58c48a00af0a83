#pragma once
// Little-endian fields of metafile records; callers check the offsets against the record first.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vistrel::Gdiplus::detail {

inline uint32_t U32(const uint8_t* p, size_t at)
{
    return uint32_t(p[at]) | uint32_t(p[at + 1]) << 8 | uint32_t(p[at + 2]) << 16 | uint32_t(p[at + 3]) << 24;
}

inline int32_t I32(const uint8_t* p, size_t at)
{
    return int32_t(U32(p, at));
}

inline int16_t I16(const uint8_t* p, size_t at)
{
    return int16_t(uint16_t(p[at] | p[at + 1] << 8));
}

inline float F32(const uint8_t* p, size_t at)
{
    const uint32_t bits = U32(p, at);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

} // namespace vistrel::Gdiplus::detail
