#pragma once
// Helpers of the style and control-point tests: archives over memory (support/archive_support.h),
// and drawing into a small white bitmap whose pixels are then sampled.

#include "platform/gfx/gdiplus.h"
#include "platform/win/dc.h"
#include "support/archive_support.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace style_test {

// Little-endian pieces of hand-built archive records.
inline void PutInt(std::vector<BYTE>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(BYTE(v >> (8 * i)));
}
inline void PutFloat(std::vector<BYTE>& b, float f)
{
    uint32_t v;
    static_assert(sizeof v == sizeof f);
    std::memcpy(&v, &f, 4);
    PutInt(b, v);
}

// A white canvas of w x h pixels with a Graphics on it.
class Canvas {
public:
    Canvas(int w, int h) : surface_(w, h)
    {
        surface_.Clear(Gdiplus::Color(0xFFFFFFFF));
        graphics_ = std::make_unique<Gdiplus::Graphics>(&surface_);
    }
    Gdiplus::Graphics& g() { return *graphics_; }
    Gdiplus::Graphics* operator->() { return graphics_.get(); }
    // The pixel as 0xAARRGGBB.
    Gdiplus::ARGB At(int x, int y)
    {
        graphics_->Flush();
        surface_.Flush();
        return surface_.GetPixel(x, y);
    }
    bool IsWhite(int x, int y) { return At(x, y) == 0xFFFFFFFF; }

private:
    Gdiplus::MemorySurface surface_;
    std::unique_ptr<Gdiplus::Graphics> graphics_;
};

// A white w x h memory device context, as the view hands shapes one; pixels read as 0xAARRGGBB.
class DcCanvas {
public:
    DcCanvas(int w, int h)
    {
        dc_.CreateCompatibleDC(&screen_);
        bitmap_.CreateCompatibleBitmap(&screen_, w, h);
        dc_.SelectObject(&bitmap_);
        dc_.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
    }
    CDC* dc() { return &dc_; }
    Gdiplus::ARGB At(int x, int y) const
    {
        const COLORREF c = dc_.GetPixel(x, y);
        return 0xFF000000u | (Gdiplus::ARGB(GetRValue(c)) << 16) | (Gdiplus::ARGB(GetGValue(c)) << 8) | GetBValue(c);
    }
    bool IsWhite(int x, int y) const { return At(x, y) == 0xFFFFFFFF; }

private:
    CDC screen_;
    CBitmap bitmap_;
    CDC dc_;
};

// Colour channels and a loose comparison for blended pixels.
inline int Channel(Gdiplus::ARGB c, int shift)
{
    return int((c >> shift) & 0xFF);
}
inline bool Near(Gdiplus::ARGB a, Gdiplus::ARGB b, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance)
            return false;
    return true;
}

} // namespace style_test
