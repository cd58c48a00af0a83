#pragma once
// The page picture's free helpers, defined beside the view's page picture
// (kanvo_view_page_picture.cpp).

#include "platform/gfx/gdiplus.h"
#include "platform/win/gdi_objects.h"

#include <memory>

// Truncation of a canvas measure to whole pixels; 0 for one that is not a positive number.
int WholePixels(float v);

// The picture of a page's pixels (RenderPagePixels'), taken over without a copy; null for none.
std::unique_ptr<Gdiplus::Bitmap> MakePagePicture(vistrel::PixelBuffer pixels);
