#pragma once
// Image codecs: reading BMP, PNG, JPEG, GIF and TIFF files into pixel buffers, and writing them by
// encoder. The encoder list has GDI+'s fixed order ("image/bmp", "image/jpeg", "image/gif",
// "image/tiff", "image/png") and is looked up by exact MIME type.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/guid.h"
#include "platform/base/pixel_buffer.h"
#include "platform/gfx/types.h"

namespace vistrel::Gdiplus {

enum class ImageFileKind { Unknown, Bmp, Jpeg, Gif, Tiff, Png };

// One entry of the encoder list. Strings are UTF-8 and live as long as the program.
struct ImageCodecInfo {
    CLSID Clsid;
    GUID FormatID;
    const char* CodecName;
    const char* DllName;
    const char* FormatDescription;
    const char* FilenameExtension;
    const char* MimeType;
    uint32_t Flags;
    uint32_t Version;
    uint32_t SigCount;
    uint32_t SigSize;
    const uint8_t* SigPattern;
    const uint8_t* SigMask;
};

// The number of encoders and the byte size their descriptions need.
Status GetImageEncodersSize(uint32_t* count, uint32_t* size);
// Copies the encoder descriptions into encoders (count entries within size bytes); InvalidParameter
// when the numbers are not those of GetImageEncodersSize.
Status GetImageEncoders(uint32_t count, uint32_t size, ImageCodecInfo* encoders);
// The encoder with exactly this MIME type (case-sensitive), or null.
const ImageCodecInfo* FindImageEncoder(const std::string& mimeType);
// The encoder with this class id, or null.
const ImageCodecInfo* FindImageEncoder(const CLSID& clsid);

// A decoded picture: pixels as ARGB, whether the source carries transparency, its bits per pixel
// and its resolution (96 dpi when the file gives none).
struct DecodedImage {
    PixelBuffer pixels;
    bool hasAlpha = false;
    int bitsPerPixel = 32;
    ImageFileKind kind = ImageFileKind::Unknown;
    double dpiX = 96.0;
    double dpiY = 96.0;
};

// The largest picture a decoder makes: 64 Mi pixels (256 MiB as ARGB). The largest real picture
// of this editor is the page picture at the largest zoom: an A4 page with its margins at 500 % is
// about 5,860 x 7,505 = 44 Mi pixels, which fits with room to spare.
constexpr int64_t kMaxDecodedPixels = int64_t(1) << 26;
// Pictures up to this many pixels (1 Mi, 4 MiB as ARGB) decode whatever the size of their file.
constexpr int64_t kAlwaysDecodedPixels = int64_t(1) << 20;
// The largest picture file read whole: an uncompressed 32-bit BMP at kMaxDecodedPixels with room
// for its headers.
constexpr uint64_t kMaxPictureFileBytes = (uint64_t(1) << 28) + (uint64_t(1) << 20);

// Whether a decoder may make a picture of width x height from a file of fileBytes bytes: positive
// sizes within kMaxDecodedPixels, and, for a format that cannot make more than pixelsPerByte
// pixels out of one byte of its data, no more than that allows (pictures up to
// kAlwaysDecodedPixels excepted). A pixelsPerByte of 0 states no such limit.
bool DecodedSizeFits(int64_t width, int64_t height, size_t fileBytes, uint64_t pixelsPerByte);

// The file kind told by the first bytes.
ImageFileKind SniffImageKind(const uint8_t* data, size_t size);

// Decodes the first picture of a file in any of the five formats. False, with out left empty, for
// a truncated, malformed or oversized file.
bool DecodeImage(const uint8_t* data, size_t size, DecodedImage& out);

// What an encoder writes: the pixels, and whether the picture's format keeps alpha (32-bit ARGB)
// or is opaque RGB (alpha ignored).
struct EncodeSource {
    const PixelBuffer& pixels;
    bool hasAlpha;
};

// The info header fields in which BMP writers differ: the resolution, in pixels a metre, for both
// axes, and whether the image size is written or left 0 (as BI_RGB allows).
struct BmpFields {
    uint32_t pixelsPerMetre;
    bool writesImageSize;
};

// An uncompressed BMP file of the pixels, bottom row first: 32 bits with alpha in the fourth byte
// when the source keeps alpha, else 24. False when the file would pass 4 GiB.
bool WriteBmpFile(const EncodeSource& source, const BmpFields& fields, std::vector<uint8_t>& out);

// Encodes with the encoder of the given kind; false when the pixels are empty or the library fails.
bool EncodeImage(const EncodeSource& source, ImageFileKind kind, std::vector<uint8_t>& out);
// Encodes with the encoder found by class id; false for an unknown class id.
bool EncodeImage(const EncodeSource& source, const CLSID& encoder, std::vector<uint8_t>& out);

// Whole-file helpers used by the picture loaders and writers. Reading takes regular files of at
// most kMaxPictureFileBytes only.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out);
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace vistrel::Gdiplus
