#pragma once
// Finding the picture encoder that belongs to a MIME type; every picture writer uses it.

#include "platform/gfx/gdiplus.h"

// The index of the image encoder for the MIME type (exact, case-sensitive) with its class id in
// *pClsid, or -1 with *pClsid untouched.
int FindEncoderClsid(const char* format, vistrel::CLSID* pClsid);
