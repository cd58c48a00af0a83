#pragma once
// Windows bitmap files of device bitmaps: uncompressed, 24 bits a pixel, bottom row first.

#include "platform/win/gdi_objects.h"

#include <cstdint>
#include <vector>

// The bytes of an uncompressed 24-bit Windows bitmap file of a bitmap (empty for a bad handle).
std::vector<uint8_t> BitmapFileBytes(HBITMAP bitmap);
// Writes a bitmap as an uncompressed 24-bit Windows bitmap file, through a temporary file renamed
// over the old one once complete. FALSE, with the old file as it was, when the bitmap cannot be
// read or the file cannot be written.
BOOL WriteBitmapFile(HBITMAP bitmap, const char* path);
