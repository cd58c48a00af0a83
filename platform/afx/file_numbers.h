#pragma once
// The rule for numbers read from files: a coordinate, size, angle, offset, width or zoom must be
// finite and no larger in magnitude than kMaxFileMagnitude, the largest scroll extent of a page
// (2^28). Anything else marks the file as damaged, and its reader fails as for any damaged file.
// Values within the bound may still be absurd for drawing; the conversions that draw them saturate.

#include <cmath>
#include <initializer_list>

#include "platform/afx/exception.h"

constexpr double kMaxFileMagnitude = double(1 << 28);

inline bool IsBoundedFileNumber(double v)
{
    return std::isfinite(v) && std::fabs(v) <= kMaxFileMagnitude;
}

// Throws the damaged-file error, a CArchiveException, unless every value keeps the rule.
inline void RequireBoundedNumbers(std::initializer_list<double> values)
{
    for (double v : values)
        if (!IsBoundedFileNumber(v))
            throw CArchiveException(CArchiveException::genericException);
}

// For ratios, scales and orders, which are no lengths: only finite. (A ratio of two lengths may be
// large for a thin shape; what it multiplies is saturated where it is drawn.)
inline void RequireFiniteNumbers(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            throw CArchiveException(CArchiveException::genericException);
}

// The value, when it keeps the rule; else the damaged-file error.
inline double BoundedFileNumber(double v)
{
    RequireBoundedNumbers({v});
    return v;
}
