#include "editor/page_picture.h"

#include "platform/afx/file.h"

#include <cstring>

namespace {

// Standard papers of the page record's codes 0 to 20, and custom papers of 21 to 30 in tenths of a
// millimetre.
constexpr short kPaperCodes[21] = {1, 14, 5, 7, 6, 20, 37, 3, 4, 24, 25, 26, 9, 11, 12, 13, 27, 28, 8, 15, 28};
constexpr short kCustomPapers[10][2] = {{1050, 1480}, {1760, 2499}, {1480, 1998}, {1000, 1480},  {2159, 3302},
                                        {1968, 2730}, {4200, 5940}, {5940, 8410}, {8410, 11890}, {11890, 18620}};

template <typename T> void Put(std::vector<uint8_t>& out, size_t at, T value)
{
    for (size_t i = 0; i < sizeof(T); ++i)
        out[at + i] = uint8_t(uint64_t(value) >> (8 * i));
}

} // namespace

BOOL GetPaperCode(int paperIndex, short* code, short* width, short* length)
{
    if (paperIndex >= 0 && paperIndex <= 20) {
        *code = kPaperCodes[paperIndex];
        *width = *length = 0;
        return TRUE;
    }
    if (paperIndex >= 21 && paperIndex <= 30) {
        *code = 0;
        *width = kCustomPapers[paperIndex - 21][0];
        *length = kCustomPapers[paperIndex - 21][1];
        return TRUE;
    }
    return FALSE;
}

std::vector<uint8_t> BitmapFileBytes(HBITMAP bitmap)
{
    // 1. Always 24 bits: no colour table is needed.
    BITMAPINFO info{};
    info.bmiHeader.biBitCount = 24;
    if (!bitmap || GetDIBits(nullptr, bitmap, 0, 0, nullptr, &info, 0) == 0)
        return {};
    // 2. The header and the image size, rows padded to 4 bytes.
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
    // 3. The pixels, bottom row first.
    if (GetDIBits(nullptr, bitmap, 0, UINT(h.biHeight), out.data() + 54, &info, 0) != h.biHeight)
        return {};
    // 5. The file header, then the info header.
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

BOOL SaveBitmapFile(HBITMAP bitmap, const char* path)
{
    const std::vector<uint8_t> bytes = BitmapFileBytes(bitmap);
    if (bytes.empty() || !path)
        return FALSE;
    // 4. The file created anew.
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive))
        return FALSE;
    try {
        file.Write(bytes.data(), UINT(bytes.size()));
        file.Close();
    } catch (CException&) {
        return FALSE;
    }
    return TRUE;
}
