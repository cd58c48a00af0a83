#pragma once
// Float-to-integer conversion as the shape and drawing code do it: truncation toward zero, but
// saturating instead of overflowing, and 0 for NaN.

#include <climits>
#include <cmath>

// Saturating at the int range.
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

// The largest magnitude of a device coordinate made from a float: 2^29, so that the sum or
// difference of two coordinates, grown by a margin, still fits an int.
constexpr int kMaxDeviceCoordinate = 1 << 29;

// Saturating at +-kMaxDeviceCoordinate: for coordinates, sizes and offsets that are then added up.
inline int TruncToCoord(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= double(kMaxDeviceCoordinate))
        return kMaxDeviceCoordinate;
    if (v <= -double(kMaxDeviceCoordinate))
        return -kMaxDeviceCoordinate;
    return int(v);
}
