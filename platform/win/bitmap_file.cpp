// Windows bitmap files of device bitmaps.

#include "platform/win/bitmap_file.h"

#include "platform/base/staged_file.h"
#include "platform/gfx/image_codec.h"

std::vector<uint8_t> BitmapFileBytes(HBITMAP bitmap)
{
    // Empty for a bad handle.
    const vistrel::PixelBuffer px = vistrel::BitmapPixels(bitmap);
    if (px.Height() == 0)
        return {};
    // Always 24 bits, so no colour table is needed; rows padded to 4 bytes. The resolution and the
    // image size are left 0, and the file stays within what a signed size can count.
    const uint64_t image = (uint64_t(24) * uint64_t(px.Width()) + 31) / 32 * 4 * uint64_t(px.Height());
    if (image > 0x7FFFFFFF - 54)
        return {};
    std::vector<uint8_t> out;
    if (!vistrel::Gdiplus::WriteBmpFile({px, false}, {0, false}, out))
        return {};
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
