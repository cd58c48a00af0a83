#include "platform/gfx/image_codec.h"

#include <cstdio>
#include <cstring>

#include "platform/base/regular_file.h"
#include "platform/base/staged_file.h"
#include "platform/gfx/codec_formats.h"

namespace vistrel::Gdiplus {

namespace {

constexpr GUID CodecGuid(uint32_t first)
{
    return GUID{first, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
}

constexpr GUID FormatGuid(uint32_t first)
{
    return GUID{first, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
}

constexpr uint32_t kEncoderFlags = 0x00010001 | 0x00000004; // encoder, supports bitmaps, built in

struct EncoderEntry {
    ImageFileKind kind;
    ImageCodecInfo info;
};

// GDI+'s built-in encoders, in its order.
const EncoderEntry kEncoders[] = {
    {ImageFileKind::Bmp,
     {CodecGuid(0x557CF400), FormatGuid(0xB96B3CAB), "Built-in BMP Codec", nullptr, "BMP", "*.BMP;*.DIB;*.RLE",
      "image/bmp", kEncoderFlags, 1, 0, 0, nullptr, nullptr}},
    {ImageFileKind::Jpeg,
     {CodecGuid(0x557CF401), FormatGuid(0xB96B3CAE), "Built-in JPEG Codec", nullptr, "JPEG",
      "*.JPG;*.JPEG;*.JPE;*.JFIF", "image/jpeg", kEncoderFlags, 1, 0, 0, nullptr, nullptr}},
    {ImageFileKind::Gif,
     {CodecGuid(0x557CF402), FormatGuid(0xB96B3CB0), "Built-in GIF Codec", nullptr, "GIF", "*.GIF", "image/gif",
      kEncoderFlags, 1, 0, 0, nullptr, nullptr}},
    {ImageFileKind::Tiff,
     {CodecGuid(0x557CF405), FormatGuid(0xB96B3CB1), "Built-in TIFF Codec", nullptr, "TIFF", "*.TIF;*.TIFF",
      "image/tiff", kEncoderFlags, 1, 0, 0, nullptr, nullptr}},
    {ImageFileKind::Png,
     {CodecGuid(0x557CF406), FormatGuid(0xB96B3CAF), "Built-in PNG Codec", nullptr, "PNG", "*.PNG", "image/png",
      kEncoderFlags, 1, 0, 0, nullptr, nullptr}},
};

constexpr uint32_t kEncoderCount = sizeof(kEncoders) / sizeof(kEncoders[0]);

} // namespace

Status GetImageEncodersSize(uint32_t* count, uint32_t* size)
{
    if (!count || !size)
        return InvalidParameter;
    *count = kEncoderCount;
    *size = kEncoderCount * sizeof(ImageCodecInfo);
    return Ok;
}

Status GetImageEncoders(uint32_t count, uint32_t size, ImageCodecInfo* encoders)
{
    if (!encoders || count != kEncoderCount || size < kEncoderCount * sizeof(ImageCodecInfo))
        return InvalidParameter;
    for (uint32_t i = 0; i < kEncoderCount; ++i)
        encoders[i] = kEncoders[i].info;
    return Ok;
}

const ImageCodecInfo* FindImageEncoder(const std::string& mimeType)
{
    for (const auto& e : kEncoders)
        if (mimeType == e.info.MimeType)
            return &e.info;
    return nullptr;
}

const ImageCodecInfo* FindImageEncoder(const CLSID& clsid)
{
    for (const auto& e : kEncoders)
        if (clsid == e.info.Clsid)
            return &e.info;
    return nullptr;
}

bool DecodedSizeFits(int64_t width, int64_t height, size_t fileBytes, uint64_t pixelsPerByte)
{
    if (!PixelBuffer::SizeAcceptable(width, height))
        return false;
    const uint64_t pixels = uint64_t(width) * uint64_t(height);
    if (pixels > uint64_t(kMaxDecodedPixels))
        return false;
    if (pixelsPerByte == 0 || pixels <= uint64_t(kAlwaysDecodedPixels))
        return true;
    return pixels / pixelsPerByte <= fileBytes;
}

ImageFileKind SniffImageKind(const uint8_t* data, size_t size)
{
    if (!data)
        return ImageFileKind::Unknown;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        return ImageFileKind::Bmp;
    if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0)
        return ImageFileKind::Png;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return ImageFileKind::Jpeg;
    if (size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0))
        return ImageFileKind::Gif;
    if (size >= 4 && (std::memcmp(data, "II*\0", 4) == 0 || std::memcmp(data, "MM\0*", 4) == 0))
        return ImageFileKind::Tiff;
    return ImageFileKind::Unknown;
}

bool DecodeImage(const uint8_t* data, size_t size, DecodedImage& out)
{
    out = DecodedImage{};
    switch (SniffImageKind(data, size)) {
    case ImageFileKind::Bmp:
        return codec::DecodeBmp(data, size, out);
    case ImageFileKind::Png:
        return codec::DecodePng(data, size, out);
    case ImageFileKind::Jpeg:
        return codec::DecodeJpeg(data, size, out);
    case ImageFileKind::Gif:
        return codec::DecodeGif(data, size, out);
    case ImageFileKind::Tiff:
        return codec::DecodeTiff(data, size, out);
    case ImageFileKind::Unknown:
        break;
    }
    return false;
}

bool EncodeImage(const EncodeSource& source, ImageFileKind kind, std::vector<uint8_t>& out)
{
    switch (kind) {
    case ImageFileKind::Bmp:
        return codec::EncodeBmp(source, out);
    case ImageFileKind::Jpeg:
        return codec::EncodeJpeg(source, out);
    case ImageFileKind::Gif:
        return codec::EncodeGif(source, out);
    case ImageFileKind::Tiff:
        return codec::EncodeTiff(source, out);
    case ImageFileKind::Png:
        return codec::EncodePng(source, out);
    case ImageFileKind::Unknown:
        break;
    }
    return false;
}

bool EncodeImage(const EncodeSource& source, const CLSID& encoder, std::vector<uint8_t>& out)
{
    for (const auto& e : kEncoders)
        if (encoder == e.info.Clsid)
            return EncodeImage(source, e.kind, out);
    return false;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out)
{
    return ReadRegularFile(path.c_str(), kMaxPictureFileBytes, out);
}

// Through a temporary file beside the target, renamed over it once complete: a write that fails
// leaves the old file as it was.
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    StagedFile file;
    return file.Create(path) && file.Write(bytes.data(), bytes.size()) && file.Commit();
}

} // namespace vistrel::Gdiplus
