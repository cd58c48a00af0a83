// Decodes arbitrary bytes with the Bmp reader. Every input must decode within the picture bounds
// or fail cleanly.
#include "fuzz/fuzz_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::CheckDecoder(vistrel::Gdiplus::codec::DecodeBmp, data, size);
}
