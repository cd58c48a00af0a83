#pragma once
// Float-to-integer conversion as the shape code does it: truncation toward zero, but saturating at
// the int range instead of overflowing, and 0 for NaN.

#include <climits>
#include <cmath>

inline int TruncToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return int(v);
}
