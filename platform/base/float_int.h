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

// std::nearbyint in the default rounding mode, inline: without SSE4.1 the library's is a call. A
// magnitude below 2^52 added to 2^52 rounds to a whole number, as the sum's last bit is a unit; the
// sign goes back on after, so that a small negative value gives -0 as nearbyint does. Larger
// magnitudes, infinities and NaN are their own nearest.
inline double NearestWhole(double v)
{
    constexpr double kUnitLastBit = 4503599627370496.0; // 2^52
    const double magnitude = std::fabs(v);
    if (!(magnitude < kUnitLastBit))
        return v;
    return std::copysign((magnitude + kUnitLastBit) - kUnitLastBit, v);
}

// A length that a rescale carries as a float but that files and records hold as a whole number:
// a value within float error of a whole number is that number, any other is truncated toward zero
// as the stored form always was.
inline int StoredWhole(double v)
{
    // Inside the int range the nearest whole number is the truncated one or the next away from
    // zero; the same tests on them give what the general form below gives, with no rounding.
    if (std::fabs(v) < 2147483647.0) {
        const int whole = int(v);
        if (std::fabs(v - double(whole)) < 1e-3)
            return whole;
        const int next = v > double(whole) ? whole + 1 : whole - 1;
        return std::fabs(v - double(next)) < 1e-3 ? next : whole;
    }
    const double nearest = NearestWhole(v);
    return std::fabs(v - nearest) < 1e-3 ? TruncToInt(nearest) : TruncToInt(v);
}

// A coordinate or length that a rescale computed: one within float error of a whole number is
// that number, so that a chain of rescales that comes back to the factor it started at gives back
// the whole numbers it started with (drawing truncates, where an error below a whole number would
// move a pixel).
inline float RescaledValue(double v)
{
    const double nearest = NearestWhole(v);
    return float(std::isfinite(v) && std::fabs(v - nearest) < 1e-3 ? nearest : v);
}

// The largest float below 2^31: a float no larger converts to an int without overflow.
constexpr float kMaxIntFloat = 2147483520.0f;

// A length rescaled by a factor, computed in double; a product beyond the int range saturates.
inline float RescaledLength(double v, double factor)
{
    const double r = v * factor;
    if (!std::isfinite(r))
        return float(v);
    if (r >= double(kMaxIntFloat))
        return kMaxIntFloat;
    if (r <= -double(kMaxIntFloat))
        return -kMaxIntFloat;
    return RescaledValue(r);
}
