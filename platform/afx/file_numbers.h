#pragma once
// The rule for numbers read from files: a coordinate, size, angle, offset, width or zoom must be
// finite and no larger in magnitude than kMaxFileMagnitude, the largest scroll extent of a page
// (2^28). Anything else marks the file as damaged, and its reader fails as for any damaged file.
// Values within the bound may still be absurd for drawing; the conversions that draw them saturate.

#include <cmath>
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

// The value, when it keeps the rule; else the damaged-file error.
inline double BoundedFileNumber(double v)
{
    RequireBoundedNumbers({v});
    return v;
}
