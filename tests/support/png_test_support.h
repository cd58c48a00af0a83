#pragma once
// A picture of one colour as PNG bytes, for tests that need a small picture file.

#include "platform/gfx/image_codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace png_test {

inline std::vector<uint8_t> Png(int w, int h, uint32_t argb)
{
    vistrel::PixelBuffer px(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.SetPixel(x, y, argb);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(vistrel::Gdiplus::EncodeImage({px, false}, vistrel::Gdiplus::ImageFileKind::Png, bytes));
    return bytes;
}

} // namespace png_test
