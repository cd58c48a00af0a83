#pragma once
// A point expected at a place, within a tolerance on each axis.

#include "platform/gfx/gdiplus.h"

#include <gtest/gtest.h>

namespace geometry_test {

inline void ExpectAt(Gdiplus::PointF p, float x, float y, float tol = 1e-3f)
{
    EXPECT_NEAR(p.X, x, tol);
    EXPECT_NEAR(p.Y, y, tol);
}

inline void ExpectAt(Gdiplus::PointF got, Gdiplus::PointF want, float tol = 1e-3f)
{
    ExpectAt(got, want.X, want.Y, tol);
}

} // namespace geometry_test
