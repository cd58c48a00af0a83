#include "editor/page_picture.h"

#include "platform/win/bitmap_file.h"

namespace {

// Standard papers of the page record's codes 0 to 20, and custom papers of 21 to 30 in tenths of a
// millimetre.
constexpr short kPaperCodes[21] = {1, 14, 5, 7, 6, 20, 37, 3, 4, 24, 25, 26, 9, 11, 12, 13, 27, 28, 8, 15, 28};
constexpr short kCustomPapers[10][2] = {{1050, 1480}, {1760, 2499}, {1480, 1998}, {1000, 1480},  {2159, 3302},
                                        {1968, 2730}, {4200, 5940}, {5940, 8410}, {8410, 11890}, {11890, 18620}};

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

BOOL SaveBitmapFile(HBITMAP bitmap, const char* path)
{
    return WriteBitmapFile(bitmap, path);
}

std::unique_ptr<Gdiplus::Bitmap> TakePagePicture(HBITMAP page)
{
    CBitmap bitmap;
    if (!page || !bitmap.Attach(page))
        return nullptr;
    return MakePagePicture(bitmap.TakePixels());
}

std::unique_ptr<Gdiplus::Bitmap> MakePagePicture(vistrel::PixelBuffer pixels)
{
    auto picture = std::make_unique<Gdiplus::Bitmap>(std::move(pixels), Gdiplus::PixelFormat32bppRGB);
    if (picture->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    return picture;
}
