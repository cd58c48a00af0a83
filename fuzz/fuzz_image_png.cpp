// Decodes arbitrary bytes with the Png reader. Every input must decode within the picture bounds
// or fail cleanly.
#include "fuzz/fuzz_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::CheckDecoder(vistrel::Gdiplus::codec::DecodePng, data, size);
}
