#pragma once
// Pixel checks of painting tests: a COLORREF as the opaque pixel it paints, and whether a picture
// shows a colour anywhere (smoothed text has that colour only where its strokes are full).

#include "platform/base/pixel_buffer.h"
#include "platform/base/win_types.h"

#include <cstdint>

namespace pixel_test {

inline uint32_t Argb(COLORREF c)
{
    return 0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

inline bool Shows(const vistrel::PixelBuffer& px, uint32_t argb)
{
    for (int y = 0; y < px.Height(); ++y)
        for (int x = 0; x < px.Width(); ++x)
            if (px.GetPixel(x, y) == argb)
                return true;
    return false;
}

} // namespace pixel_test
