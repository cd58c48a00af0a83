#pragma once
// The rule for numbers read from files (file_numbers.h), for floats, tested on their bits: without
// the sign bit, a float's bits order as its magnitude, with the infinities and NaN above every
// finite number. A run of floats is tested by the largest of those bits, with no conversion and
// one branch for the lot: the records' writers test every number of every shape so.

#include "platform/afx/file_numbers.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <limits>

inline constexpr uint32_t kMaxFileMagnitudeBits = 0x4D800000u;
inline constexpr uint32_t kFloatInfinityBits = 0x7F800000u;
static_assert(std::bit_cast<uint32_t>(float(kMaxFileMagnitude)) == kMaxFileMagnitudeBits);
static_assert(std::bit_cast<uint32_t>(std::numeric_limits<float>::infinity()) == kFloatInfinityBits);

inline uint32_t FloatMagnitudeBits(float v)
{
    return std::bit_cast<uint32_t>(v) & 0x7FFFFFFFu;
}

// Whether a float keeps the rule, as IsBoundedFileNumber of its value does.
inline bool IsBoundedFileFloat(float v)
{
    return FloatMagnitudeBits(v) <= kMaxFileMagnitudeBits;
}

// RequireBoundedNumbers and RequireFiniteNumbers for floats.
inline void RequireBoundedFloats(std::initializer_list<float> values)
{
    uint32_t largest = 0;
    for (float v : values)
        largest = std::max(largest, FloatMagnitudeBits(v));
    if (largest > kMaxFileMagnitudeBits)
        ThrowDamagedNumber();
}

inline void RequireFiniteFloats(std::initializer_list<float> values)
{
    uint32_t largest = 0;
    for (float v : values)
        largest = std::max(largest, FloatMagnitudeBits(v));
    if (largest >= kFloatInfinityBits)
        ThrowDamagedNumber();
}
