#pragma once
// Memory contexts whose pixels the drawing tests sample: a canvas filled with one colour, and a
// printer-like paper.

#include "platform/win/dc.h"

namespace canvas_test {

struct Canvas {
    static constexpr int kW = 240, kH = 200;
    CDC screen, mem;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    explicit Canvas(COLORREF fill = RGB(255, 255, 255)) : Canvas(kW, kH, fill) {}
    // A canvas of another size.
    Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255))
    {
        mem.CreateCompatibleDC(&screen);
        bitmap.CreateCompatibleBitmap(&screen, width, height);
        old = mem.SelectObject(&bitmap);
        mem.FillSolidRect(0, 0, width, height, fill);
    }
    ~Canvas() { mem.SelectObject(old); }
    COLORREF At(int x, int y) const { return mem.GetPixel(x, y); }
};

// A printer-like memory context at 100 dots per inch: one page unit is one pixel.
struct PaperDC : CDC {
    explicit PaperDC(CSize size)
    {
        CDC screen;
        CreateCompatibleDC(&screen);
        bitmap.CreateCompatibleBitmap(&screen, size.cx, size.cy);
        old = SelectObject(&bitmap);
        FillSolidRect(0, 0, size.cx, size.cy, RGB(255, 255, 255));
        m_bPrinting = TRUE;
        m_dpiX = m_dpiY = 100;
    }
    ~PaperDC() override { SelectObject(old); }
    vistrel::PixelBuffer Pixels() { return vistrel::BitmapPixels(HBITMAP(bitmap.m_hObject)); }
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

} // namespace canvas_test
