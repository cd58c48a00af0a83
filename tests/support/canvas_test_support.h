#pragma once
// A memory context over a bitmap filled with one colour, whose pixels the drawing tests sample.

#include "platform/win/dc.h"

namespace canvas_test {

struct Canvas {
    static constexpr int kW = 240, kH = 200;
    CDC screen, mem;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    explicit Canvas(COLORREF fill = RGB(255, 255, 255))
    {
        mem.CreateCompatibleDC(&screen);
        bitmap.CreateCompatibleBitmap(&screen, kW, kH);
        old = mem.SelectObject(&bitmap);
        mem.FillSolidRect(0, 0, kW, kH, fill);
    }
    ~Canvas() { mem.SelectObject(old); }
    COLORREF At(int x, int y) const { return mem.GetPixel(x, y); }
};

} // namespace canvas_test
