#include "editor/page_picture.h"

#include "platform/win/bitmap_file.h"

#include <cmath>

int WholePixels(float v)
{
    return std::isfinite(v) && v > 0.0f && v < float(1 << 28) ? int(v) : 0;
}

BOOL SaveBitmapFile(HBITMAP bitmap, const char* path)
{
    return WriteBitmapFile(bitmap, path);
}

std::unique_ptr<Gdiplus::Bitmap> MakePagePicture(vistrel::PixelBuffer pixels)
{
    auto picture = std::make_unique<Gdiplus::Bitmap>(std::move(pixels), Gdiplus::PixelFormat32bppRGB);
    if (picture->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    return picture;
}
