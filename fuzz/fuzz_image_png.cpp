// Decodes arbitrary bytes with the Png reader. Every input must decode within the picture bounds
// or fail cleanly.
#include "platform/gfx/codec_formats.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vistrel::Gdiplus;
    DecodedImage image;
    const bool ok = codec::DecodePng(data, size, image);
    const uint64_t pixels = uint64_t(image.pixels.Width()) * uint64_t(image.pixels.Height());
    if (ok != !image.pixels.IsEmpty() || pixels > uint64_t(kMaxDecodedPixels))
        std::abort();
    return 0;
}
