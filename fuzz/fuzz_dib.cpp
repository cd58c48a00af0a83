// Reads arbitrary bytes as a CF_DIB clipboard block.
#include "platform/win/clipboard.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vistrel::PixelBuffer pixels;
    if (vistrel::DibToPixels(data, size, pixels) == pixels.IsEmpty())
        std::abort();
    return 0;
}
