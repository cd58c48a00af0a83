#pragma once
// What the picture decoder targets share: every input decodes within the pixel cap or fails
// cleanly, and a decoder reports success exactly when it produced pixels.

#include "platform/gfx/codec_formats.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace fuzz {

using Decoder = bool (*)(const uint8_t*, size_t, vistrel::Gdiplus::DecodedImage&);

inline int CheckDecoder(Decoder decode, const uint8_t* data, size_t size)
{
    using namespace vistrel::Gdiplus;
    DecodedImage image;
    const bool ok = decode(data, size, image);
    const uint64_t pixels = uint64_t(image.pixels.Width()) * uint64_t(image.pixels.Height());
    if (ok != !image.pixels.IsEmpty() || pixels > uint64_t(kMaxDecodedPixels))
        std::abort();
    return 0;
}

} // namespace fuzz
