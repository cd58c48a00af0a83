// Windows bitmap files of device bitmaps.

#include "platform/win/bitmap_file.h"

#include "platform/base/staged_file.h"

namespace {

template <typename T> void Put(std::vector<uint8_t>& out, size_t at, T value)
{
    for (size_t i = 0; i < sizeof(T); ++i)
        out[at + i] = uint8_t(uint64_t(value) >> (8 * i));
}

} // namespace

std::vector<uint8_t> BitmapFileBytes(HBITMAP bitmap)
{
    // Always 24 bits: no colour table is needed.
    BITMAPINFO info{};
    info.bmiHeader.biBitCount = 24;
    if (!bitmap || GetDIBits(nullptr, bitmap, 0, 0, nullptr, &info, 0) == 0)
        return {};
    // The header and the image size, rows padded to 4 bytes.
    BITMAPINFOHEADER& h = info.bmiHeader;
    h.biSize = 40;
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biCompression = BI_RGB;
    h.biXPelsPerMeter = h.biYPelsPerMeter = 0;
    h.biClrUsed = h.biClrImportant = 0;
    const uint64_t image = (uint64_t(h.biBitCount) * uint64_t(h.biWidth) + 31) / 32 * 4 * uint64_t(h.biHeight);
    if (image > 0x7FFFFFFF - 54)
        return {};
    h.biSizeImage = 0;
    std::vector<uint8_t> out(54 + size_t(image));
    // The pixels, bottom row first.
    if (GetDIBits(nullptr, bitmap, 0, UINT(h.biHeight), out.data() + 54, &info, 0) != h.biHeight)
        return {};
    // The file header, then the info header.
    out[0] = 'B';
    out[1] = 'M';
    Put<uint32_t>(out, 2, uint32_t(image + 54));
    Put<uint32_t>(out, 6, 0);
    Put<uint32_t>(out, 10, 54);
    Put<uint32_t>(out, 14, 40);
    Put<int32_t>(out, 18, h.biWidth);
    Put<int32_t>(out, 22, h.biHeight);
    Put<uint16_t>(out, 26, 1);
    Put<uint16_t>(out, 28, 24);
    Put<uint32_t>(out, 30, 0);
    Put<uint32_t>(out, 34, 0);
    for (size_t at = 38; at < 54; at += 4)
        Put<uint32_t>(out, at, 0);
    return out;
}

BOOL WriteBitmapFile(HBITMAP bitmap, const char* path)
{
    const std::vector<uint8_t> bytes = BitmapFileBytes(bitmap);
    if (bytes.empty() || !path)
        return FALSE;
    // The file replaced only once it is complete.
    vistrel::StagedFile file;
    return file.Create(path) && file.Write(bytes.data(), bytes.size()) && file.Commit() ? TRUE : FALSE;
}
