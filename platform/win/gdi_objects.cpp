#include "platform/win/gdi_objects.h"

#include "platform/gfx/surface.h"
#include "platform/win/dc.h"

#include <unordered_set>

struct HBITMAP__ {
    std::unique_ptr<vistrel::Gdiplus::MemorySurface> surface;
    int bitsPixel = 32;
};

namespace {

std::unordered_set<HBITMAP>& LiveBitmaps()
{
    static auto* s = new std::unordered_set<HBITMAP>;
    return *s;
}

HBITMAP NewBitmap(int w, int h, int bitsPixel)
{
    if (!vistrel::PixelBuffer::SizeAcceptable(w, h))
        return nullptr;
    auto* b = new HBITMAP__;
    b->surface = std::make_unique<vistrel::Gdiplus::MemorySurface>(w, h);
    b->bitsPixel = bitsPixel;
    if (b->surface->GetStatus() != vistrel::Gdiplus::Ok) {
        delete b;
        return nullptr;
    }
    // Windows creates bitmaps black.
    b->surface->Clear(vistrel::Gdiplus::Color(255, 0, 0, 0));
    LiveBitmaps().insert(b);
    return b;
}

} // namespace

BOOL DeleteObject(HGDIOBJ hObject)
{
    auto* b = static_cast<HBITMAP>(hObject);
    if (!b || !LiveBitmaps().erase(b))
        return FALSE;
    delete b;
    return TRUE;
}

vistrel::Gdiplus::MemorySurface* vistrel::BitmapSurface(HBITMAP h)
{
    return h && LiveBitmaps().count(h) ? h->surface.get() : nullptr;
}

int vistrel::BitmapBitsPixel(HBITMAP h)
{
    return h && LiveBitmaps().count(h) ? h->bitsPixel : 0;
}

HBITMAP vistrel::CreateBitmapHandle(const PixelBuffer& pixels, int bitsPixel)
{
    if (pixels.IsEmpty())
        return nullptr;
    HBITMAP b = NewBitmap(pixels.Width(), pixels.Height(), bitsPixel);
    if (b)
        b->surface->WritePixels(pixels, 0, 0);
    return b;
}

vistrel::PixelBuffer vistrel::BitmapPixels(HBITMAP h)
{
    auto* s = BitmapSurface(h);
    return s ? s->ReadPixels() : PixelBuffer();
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    Release();
    return TRUE;
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    m_style = nPenStyle;
    m_width = nWidth < 1 ? 1 : nWidth;
    m_color = crColor;
    m_hObject = this;
    return TRUE;
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    m_color = crColor;
    m_bNull = FALSE;
    m_hObject = this;
    return TRUE;
}

BOOL CBrush::CreateStockNull()
{
    m_bNull = TRUE;
    m_hObject = this;
    return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    Release();
    int bits = pDC ? pDC->GetDeviceCaps(BITSPIXEL) : 32;
    m_hObject = NewBitmap(nWidth, nHeight, bits);
    return m_hObject != nullptr;
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT, UINT nBitcount, const void* lpBits)
{
    Release();
    HBITMAP b = NewBitmap(nWidth, nHeight, int(nBitcount));
    if (b && lpBits && nBitcount == 32) {
        vistrel::PixelBuffer px(nWidth, nHeight);
        const auto* src = static_cast<const uint32_t*>(lpBits);
        for (size_t i = 0; i < px.PixelCount(); ++i)
            px.Data()[i] = src[i] | 0xFF000000u; // device bitmaps have no alpha
        b->surface->WritePixels(px, 0, 0);
    }
    m_hObject = b;
    return b != nullptr;
}

BOOL CBitmap::CreateFromPixels(const vistrel::PixelBuffer& pixels)
{
    Release();
    m_hObject = vistrel::CreateBitmapHandle(pixels);
    return m_hObject != nullptr;
}

int CBitmap::GetBitmap(BITMAP* p) const
{
    auto* s = vistrel::BitmapSurface(static_cast<HBITMAP>(m_hObject));
    if (!s || !p)
        return 0;
    p->bmType = 0;
    p->bmWidth = s->Width();
    p->bmHeight = s->Height();
    p->bmBitsPixel = WORD(vistrel::BitmapBitsPixel(static_cast<HBITMAP>(m_hObject)));
    p->bmPlanes = 1;
    p->bmWidthBytes = ((p->bmWidth * p->bmBitsPixel + 15) / 16) * 2;
    p->bmBits = nullptr;
    return int(sizeof(BITMAP));
}

CSize CBitmap::GetBitmapDimension() const
{
    auto* s = vistrel::BitmapSurface(static_cast<HBITMAP>(m_hObject));
    return s ? CSize(s->Width(), s->Height()) : CSize(0, 0);
}

BOOL CBitmap::Attach(HBITMAP h)
{
    if (m_hObject || !vistrel::BitmapSurface(h))
        return FALSE;
    m_hObject = h;
    return TRUE;
}

HBITMAP CBitmap::Detach()
{
    auto* h = static_cast<HBITMAP>(m_hObject);
    m_hObject = nullptr;
    return h;
}

void CBitmap::Release()
{
    ::DeleteObject(m_hObject);
    m_hObject = nullptr;
}
