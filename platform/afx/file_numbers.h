#pragma once
// The rule for numbers read from files: a coordinate, size, angle, offset, width or zoom must be
// finite and no larger in magnitude than kMaxFileMagnitude, the largest scroll extent of a page
// (2^28). Anything else marks the file as damaged, and its reader fails as for any damaged file.
// Values within the bound may still be absurd for drawing; the conversions that draw them saturate.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

#include "platform/afx/exception.h"

constexpr double kMaxFileMagnitude = double(1 << 28);

// One comparison: infinities and NaN (for which every comparison is false) fail it too.
inline bool IsBoundedFileNumber(double v)
{
    return std::fabs(v) <= kMaxFileMagnitude;
}

// The damaged-file error, kept out of line so that the checks inline to a few comparisons.
[[noreturn]] __attribute__((noinline, cold)) inline void ThrowDamagedNumber()
{
    throw CArchiveException(CArchiveException::genericException);
}

// Throws the damaged-file error, a CArchiveException, unless every value keeps the rule. The
// values are tested together, with one branch for the lot.
inline void RequireBoundedNumbers(std::initializer_list<double> values)
{
    bool kept = true;
    for (double v : values)
        kept &= IsBoundedFileNumber(v);
    if (!kept)
        ThrowDamagedNumber();
}

// For ratios, scales and orders, which are no lengths: only finite. (A ratio of two lengths may be
// large for a thin shape; what it multiplies is saturated where it is drawn.)
inline void RequireFiniteNumbers(std::initializer_list<double> values)
{
    bool kept = true;
    for (double v : values)
        kept &= std::fabs(v) <= std::numeric_limits<double>::max();
    if (!kept)
        ThrowDamagedNumber();
}

// The same rules for floats, tested on their bits: without the sign bit, a float's bits order as
// its magnitude, with the infinities and NaN above every finite number. A run of floats is tested
// by the largest of those bits, with no conversion and one branch for the lot: the records' writers
// test every number of every shape so.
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

// The value, when it keeps the rule; else the damaged-file error.
inline double BoundedFileNumber(double v)
{
    RequireBoundedNumbers({v});
    return v;
}
