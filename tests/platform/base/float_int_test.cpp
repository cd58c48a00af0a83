#include "platform/base/float_int.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The inline rounding gives what the library's nearbyint gives, sign of zero included: halves to
// even, both signs, the edges of the range where the added unit rounds, and values too large to
// have a fraction.
TEST(FloatInt, NearestWholeIsNearbyint)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0.0,
                             -0.0,
                             0.3,
                             -0.3,
                             0.5,
                             -0.5,
                             1.5,
                             2.5,
                             -2.5,
                             0.49999999999999994,
                             2.9999995,
                             -7.0000004,
                             1e9 + 0.5,
                             4503599627370495.5,
                             -4503599627370495.5,
                             4503599627370496.0,
                             9007199254740993.0,
                             1e300,
                             -1e300,
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::min(),
                             inf,
                             -inf};
    for (double v : values) {
        const double expected = std::nearbyint(v);
        const double got = NearestWhole(v);
        EXPECT_EQ(got, expected) << v;
        EXPECT_EQ(std::signbit(got), std::signbit(expected)) << v;
    }
    EXPECT_TRUE(std::isnan(NearestWhole(std::numeric_limits<double>::quiet_NaN())));
}

// Stored whole numbers: within float error of a whole number that number, else truncated.
TEST(FloatInt, StoredWholeSnapsOnlyWithinFloatError)
{
    struct Case {
        double value;
        int stored;
    };
    const Case cases[] = {{12.0, 12},
                          {11.9995, 12},
                          {12.0004, 12},
                          {11.99, 11},
                          {-11.9995, -12},
                          {-11.99, -11},
                          {0.5, 0},
                          {-0.5, 0},
                          {0.9995, 1},
                          {-0.9995, -1},
                          {2.9996, 3},
                          {-2.0004, -2},
                          {7.5, 7},
                          {-7.5, -7},
                          {1e9 + 0.9995, 1000000001},
                          {2147483646.9995, 2147483647},
                          {2147483647.5, INT_MAX},
                          {-2147483648.0, INT_MIN},
                          {2147483648.0, INT_MAX},
                          {-1e12, INT_MIN},
                          {std::nan(""), 0}};
    for (const Case& c : cases)
        EXPECT_EQ(StoredWhole(c.value), c.stored) << c.value;
    // The same as the rule said through the library's rounding, on a sweep of fractions around
    // whole numbers and near the ends of the int range.
    auto rule = [](double v) {
        const double nearest = std::nearbyint(v);
        return std::fabs(v - nearest) < 1e-3 ? TruncToInt(nearest) : TruncToInt(v);
    };
    for (int i = -40000; i <= 40000; ++i)
        for (double v :
             {i / 8192.0, i / 1000.0 + 1e-7, i * 0.9999, -2147483647.0 + i / 4096.0, 2147483647.0 + i / 4096.0})
            ASSERT_EQ(StoredWhole(v), rule(v)) << v;
}

} // namespace
