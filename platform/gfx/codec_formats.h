#pragma once
// The per-format decoders and encoders behind image_codec.h (internal to platform/gfx).

#include "platform/gfx/image_codec.h"

namespace vistrel::Gdiplus::codec {

bool DecodeBmp(const uint8_t* data, size_t size, DecodedImage& out);
bool EncodeBmp(const EncodeSource& source, std::vector<uint8_t>& out);
bool DecodePng(const uint8_t* data, size_t size, DecodedImage& out);
bool EncodePng(const EncodeSource& source, std::vector<uint8_t>& out);
bool DecodeJpeg(const uint8_t* data, size_t size, DecodedImage& out);
bool EncodeJpeg(const EncodeSource& source, std::vector<uint8_t>& out);
bool DecodeGif(const uint8_t* data, size_t size, DecodedImage& out);
bool EncodeGif(const EncodeSource& source, std::vector<uint8_t>& out);
bool DecodeTiff(const uint8_t* data, size_t size, DecodedImage& out);
bool EncodeTiff(const EncodeSource& source, std::vector<uint8_t>& out);

inline uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

} // namespace vistrel::Gdiplus::codec
