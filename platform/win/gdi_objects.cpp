#include "platform/win/gdi_objects.h"

#include "platform/gfx/bitmap.h"
#include "platform/gfx/surface.h"
#include "platform/win/dc.h"

#include <algorithm>
#include <cstring>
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

// A live handle of the surface; null when the surface could not be made.
HBITMAP NewBitmapOf(std::unique_ptr<vistrel::Gdiplus::MemorySurface> surface, int bitsPixel)
{
    if (surface->GetStatus() != vistrel::Gdiplus::Ok)
        return nullptr;
    auto* b = new HBITMAP__;
    b->surface = std::move(surface);
    b->bitsPixel = bitsPixel;
    LiveBitmaps().insert(b);
    return b;
}

HBITMAP NewBitmap(int w, int h, int bitsPixel)
{
    if (!vistrel::PixelBuffer::SizeAcceptable(w, h))
        return nullptr;
    HBITMAP b = NewBitmapOf(std::make_unique<vistrel::Gdiplus::MemorySurface>(w, h), bitsPixel);
    // Windows creates bitmaps black.
    if (b)
        b->surface->Clear(vistrel::Gdiplus::Color(255, 0, 0, 0));
    return b;
}

// GDI+ bitmaps convert to and from our bitmap handles.
const bool g_convertersSet = [] {
    vistrel::Gdiplus::Bitmap::SetBitmapHandleConverters(
        &vistrel::BitmapPixels, [](const vistrel::PixelBuffer& pixels) { return vistrel::CreateBitmapHandle(pixels); });
    return true;
}();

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

BOOL CBitmap::CreateOverPixels(vistrel::PixelBuffer&& pixels)
{
    Release();
    if (pixels.IsEmpty())
        return FALSE;
    m_hObject = NewBitmapOf(std::make_unique<vistrel::Gdiplus::MemorySurface>(std::move(pixels)), 32);
    return m_hObject != nullptr;
}

BOOL CBitmap::CreateSharing(const CBitmap& other)
{
    Release();
    auto* source = vistrel::BitmapSurface(static_cast<HBITMAP>(other.m_hObject));
    if (!source || vistrel::BitmapBitsPixel(static_cast<HBITMAP>(other.m_hObject)) != 32)
        return FALSE;
    std::unique_ptr<vistrel::Gdiplus::MemorySurface> shared = source->ShareMemory();
    if (!shared)
        return FALSE;
    m_hObject = NewBitmapOf(std::move(shared), 32);
    return m_hObject != nullptr;
}

vistrel::PixelBuffer CBitmap::TakePixels()
{
    auto* s = vistrel::BitmapSurface(static_cast<HBITMAP>(m_hObject));
    vistrel::PixelBuffer pixels = s ? s->TakePixels() : vistrel::PixelBuffer();
    Release();
    return pixels;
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

int GetDIBits(HDC, HBITMAP hbm, UINT uStartScan, UINT cScanLines, void* lpvBits, LPBITMAPINFO lpbi, UINT)
{
    auto* surface = vistrel::BitmapSurface(hbm);
    if (!surface || !lpbi)
        return 0;
    BITMAPINFOHEADER& h = lpbi->bmiHeader;
    if (!lpvBits) {
        // Only the header: the bitmap's size and depth.
        h.biSize = 40;
        h.biWidth = surface->Width();
        h.biHeight = surface->Height();
        h.biPlanes = 1;
        if (h.biBitCount == 0)
            h.biBitCount = 32;
        h.biCompression = BI_RGB;
        h.biSizeImage = DWORD((uint64_t(h.biWidth) * h.biBitCount + 31) / 32 * 4 * uint64_t(h.biHeight));
        return surface->Height();
    }
    if ((h.biBitCount != 24 && h.biBitCount != 32) || h.biCompression != BI_RGB || h.biWidth != surface->Width())
        return 0;
    const int height = surface->Height();
    const bool bottomUp = h.biHeight > 0;
    if (uStartScan >= UINT(height))
        return 0;
    const UINT lines = std::min<UINT>(cScanLines, UINT(height) - uStartScan);
    const size_t bytesPerPixel = h.biBitCount / 8;
    const size_t stride = (size_t(h.biWidth) * bytesPerPixel + 3) / 4 * 4;
    vistrel::PixelBuffer px = surface->ReadPixels();
    auto* out = static_cast<uint8_t*>(lpvBits);
    for (UINT i = 0; i < lines; ++i) {
        // Scan line 0 is the bottom row of a bottom-up picture.
        int row = bottomUp ? height - 1 - int(uStartScan + i) : int(uStartScan + i);
        uint8_t* dst = out + size_t(i) * stride;
        std::memset(dst, 0, stride);
        const uint32_t* src = px.Row(row);
        for (int x = 0; x < px.Width(); ++x) {
            dst[size_t(x) * bytesPerPixel + 0] = uint8_t(src[x]);
            dst[size_t(x) * bytesPerPixel + 1] = uint8_t(src[x] >> 8);
            dst[size_t(x) * bytesPerPixel + 2] = uint8_t(src[x] >> 16);
            if (bytesPerPixel == 4)
                dst[size_t(x) * bytesPerPixel + 3] = 0;
        }
    }
    return int(lines);
}
