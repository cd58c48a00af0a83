#pragma once
// Pictures of the page and Windows bitmap files.

#include "platform/gfx/gdiplus.h"
#include "platform/win/gdi_objects.h"

#include <memory>

// Truncation of a canvas measure to whole pixels; 0 for one that is not a positive number.
int WholePixels(float v);

// Writes a bitmap as an uncompressed 24-bit Windows bitmap file, through a temporary file renamed
// over the old one once complete. FALSE, with the old file as it was, when the bitmap cannot be
// read or the file cannot be written.
BOOL SaveBitmapFile(HBITMAP bitmap, const char* path);

// The picture of a page's pixels (RenderPagePixels'), taken over without a copy; null for none.
std::unique_ptr<Gdiplus::Bitmap> MakePagePicture(vistrel::PixelBuffer pixels);
