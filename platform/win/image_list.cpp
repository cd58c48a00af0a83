/*
 * Stores each picture of a list as its own ARGB buffer, with alpha zero standing for the mask, and
 * draws it by building a temporary buffer for the requested style. Everything added passes through
 * one colour reduction, so stored pixels already have the list's depth. A list has to be created
 * before it accepts pictures, because the cutting divides by the picture width. Dragging uses a
 * separate state shared by the whole process: BeginDrag copies a picture into it, the other drag
 * calls fail or do nothing until then, and each change is reported to the window backend.
 */
#include "platform/win/image_list.h"

#include "platform/gfx/graphics.h"
#include "platform/win/dc.h"
#include "platform/win/window_backend.h"
#include "platform/win/wnd.h"

#include <algorithm>

namespace gp = vistrel::Gdiplus;

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    // Sizes are checked before any member changes, so a refused call leaves an existing list as it
    // was, while a successful one drops its pictures.
    if (cx < 1 || cy < 1 || !vistrel::PixelBuffer::SizeAcceptable(cx, cy))
        return FALSE;
    m_created = true;
    m_cx = cx;
    m_cy = cy;
    m_flags = nFlags;
    m_grow = std::max(0, nGrow);
    m_images.clear();
    // The clamp turns a negative count into no reservation and keeps a huge one from allocating up
    // front; the list can still grow past 4096.
    m_images.reserve(size_t(std::clamp(nInitial, 0, 4096)));
    return TRUE;
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    CBitmap strip;
    if (!strip.LoadBitmap(nBitmapID))
        return FALSE;
    BITMAP bm;
    strip.GetBitmap(&bm);
    const UINT flags = ILC_COLOR32 | (crMask != CLR_NONE ? ILC_MASK : 0);
    // The strip's height becomes the picture height, and its width gives the expected count: 64
    // pixels at cx 16 reserve room for 4. The inner max avoids a division by zero for cx 0, which
    // Create then rejects.
    if (!Create(cx, int(bm.bmHeight), flags, std::max(1, int(bm.bmWidth) / std::max(1, cx)), nGrow))
        return FALSE;
    return Add(&strip, crMask) >= 0;
}

int CImageList::BitsPerPixel() const
{
    // The ILC_COLORDDB bits leave out ILC_MASK, so a masked 24-bit list (0x19) still matches
    // ILC_COLOR24 (0x18).
    switch (m_flags & ILC_COLORDDB) {
    case ILC_COLOR4:
        return 4;
    case ILC_COLOR8:
        return 8;
    case ILC_COLOR16:
        return 16;
    case ILC_COLOR24:
        return 24;
    default:
        return 32; // ILC_COLOR, ILC_COLORDDB and ILC_COLOR32: the screen's depth
    }
}

namespace {

// Picks the palette entry with the smallest squared distance over red, green and blue, and keeps
// the pixel's own alpha. On a tie the earlier entry wins: 0xA0A0A0 is 32 a channel from both
// 0xC0C0C0 and 0x808080 in kVga, and becomes 0xC0C0C0.
uint32_t Nearest(uint32_t argb, const uint32_t* palette, int n)
{
    int best = 0;
    // Negative means no candidate yet, so the first entry is always taken.
    long bestD = -1;
    for (int i = 0; i < n; ++i) {
        long dr = long((argb >> 16) & 0xFF) - long((palette[i] >> 16) & 0xFF);
        long dg = long((argb >> 8) & 0xFF) - long((palette[i] >> 8) & 0xFF);
        long db = long(argb & 0xFF) - long(palette[i] & 0xFF);
        long d = dr * dr + dg * dg + db * db;
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return (argb & 0xFF000000u) | (palette[best] & 0xFFFFFFu);
}

// The sixteen colours of a 4-bit display.
const uint32_t kVga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                           0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

} // namespace

vistrel::PixelBuffer CImageList::Reduced(vistrel::PixelBuffer picture) const
{
    const int bits = BitsPerPixel();
    // At 24 and 32 bits the picture is returned unchanged; alpha is kept at every depth.
    if (bits >= 24)
        return picture;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            uint32_t p = picture.GetPixel(x, y);
            // Masked pixels are left out, so they stay zero and are not given a palette colour.
            if ((p >> 24) == 0)
                continue;
            if (bits == 16) {
                // Five bits a channel, widened again by repeating the top bits.
                auto ch = [](uint32_t v) { return ((v & 0xF8) | (v >> 5)) & 0xFF; };
                // Repeating the top bits keeps the ends of the range exact: 0xFF stays 0xFF, while
                // 0x47 becomes 0x40 | 0x02 = 0x42.
                p = (p & 0xFF000000u) | (ch((p >> 16) & 0xFF) << 16) | (ch((p >> 8) & 0xFF) << 8) | ch(p & 0xFF);
            } else if (bits == 8) {
                // The 6 x 6 x 6 colour cube of the halftone palette.
                auto ch = [](uint32_t v) { return ((v * 5 + 127) / 255) * 51; };
                // Each channel is rounded to the nearest of six levels 51 apart: 100 gives (500 +
                // 127) / 255 = 2, so 102.
                p = (p & 0xFF000000u) | (ch((p >> 16) & 0xFF) << 16) | (ch((p >> 8) & 0xFF) << 8) | ch(p & 0xFF);
            } else {
                p = Nearest(p, kVga, 16);
            }
            picture.SetPixel(x, y, p);
        }
    return picture;
}

BOOL CImageList::DeleteImageList()
{
    const bool had = m_created;
    // With the flag cleared, Add refuses before it could divide by the zero width set below.
    m_created = false;
    m_images.clear();
    m_cx = m_cy = 0;
    m_grow = 0;
    return had ? TRUE : FALSE;
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    if (!m_created || !pbmImage || !pbmImage->m_hObject)
        return -1;
    const vistrel::PixelBuffer strip = vistrel::BitmapPixels(*pbmImage);
    if (strip.IsEmpty())
        return -1;
    const int first = GetImageCount();
    const bool masked = (m_flags & ILC_MASK) != 0;
    // COLORREF keeps red in its lowest byte and the buffers keep it above green and blue, so the
    // channels are swapped round: 0x000080FF becomes 0xFFFF8000.
    const uint32_t key = 0xFF000000u | (uint32_t(GetRValue(crMask)) << 16) | (uint32_t(GetGValue(crMask)) << 8) |
                         uint32_t(GetBValue(crMask));
    // Whole pictures only; a strip narrower than one picture still gives one, padded transparent.
    const int count = std::max(1, strip.Width() / m_cx);
    for (int i = 0; i < count; ++i) {
        vistrel::PixelBuffer picture(m_cx, m_cy, 0);
        for (int y = 0; y < m_cy && y < strip.Height(); ++y)
            for (int x = 0; x < m_cx && i * m_cx + x < strip.Width(); ++x) {
                // The strip's own alpha is overridden, so transparency comes only from the mask
                // colour and the comparison with the key is on colour alone.
                uint32_t p = strip.GetPixel(i * m_cx + x, y) | 0xFF000000u;
                picture.SetPixel(x, y, masked && p == key ? 0u : p);
            }
        // Reduction comes after the key test; done earlier, it could shift the mask colour away
        // from the key or merge other colours with it.
        m_images.push_back(Reduced(std::move(picture)));
    }
    return first;
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask)
{
    if (!m_created || !pbmImage || !pbmImage->m_hObject)
        return -1;
    // The colour bitmap is cut first, and the mask is then applied to just the pictures this call
    // added, using the same slice offsets. A list without ILC_MASK ignores the mask bitmap.
    const int first = Add(pbmImage, CLR_NONE);
    if (first < 0 || !pbmMask || !pbmMask->m_hObject || !(m_flags & ILC_MASK))
        return first;
    const vistrel::PixelBuffer mask = vistrel::BitmapPixels(*pbmMask);
    for (int i = first; i < GetImageCount(); ++i) {
        vistrel::PixelBuffer& picture = m_images[size_t(i)];
        // Where the mask is smaller than the pictures, the pixels beyond it are not changed.
        for (int y = 0; y < m_cy && y < mask.Height(); ++y)
            for (int x = 0; x < m_cx && (i - first) * m_cx + x < mask.Width(); ++x)
                if ((mask.GetPixel((i - first) * m_cx + x, y) & 0xFFFFFFu) == 0xFFFFFFu)
                    picture.SetPixel(x, y, 0u);
    }
    return first;
}

int CImageList::Add(const vistrel::PixelBuffer& picture)
{
    if (!m_created || picture.Width() != m_cx || picture.Height() != m_cy)
        return -1;
    vistrel::PixelBuffer kept = picture;
    // A list without a mask has no transparency, so every pixel is made opaque. With a mask,
    // partial alpha is kept too.
    if (!(m_flags & ILC_MASK))
        for (int y = 0; y < m_cy; ++y)
            for (int x = 0; x < m_cx; ++x)
                kept.SetPixel(x, y, kept.GetPixel(x, y) | 0xFF000000u);
    m_images.push_back(Reduced(std::move(kept)));
    return GetImageCount() - 1;
}

BOOL CImageList::Replace(int nImage, const vistrel::PixelBuffer& picture)
{
    if (nImage < 0 || nImage >= GetImageCount() || picture.Width() != m_cx || picture.Height() != m_cy)
        return FALSE;
    // Adding at the end gives the new picture the same alpha and depth treatment as any other,
    // then it is moved into place and the emptied tail removed. Add cannot refuse here: the size
    // was checked, and a valid index means the list is created.
    const int added = Add(picture);
    m_images[size_t(nImage)] = std::move(m_images[size_t(added)]);
    m_images.pop_back();
    return TRUE;
}

BOOL CImageList::Remove(int nImage)
{
    // Clearing everything leaves the list created with its size and flags, so it can be filled
    // again at once.
    if (nImage == -1) {
        m_images.clear();
        return m_created ? TRUE : FALSE;
    }
    if (nImage < 0 || nImage >= GetImageCount())
        return FALSE;
    // Later pictures move down by one, so indexes held by callers change.
    m_images.erase(m_images.begin() + nImage);
    return TRUE;
}

BOOL CImageList::GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const
{
    if (!pImageInfo || nImage < 0 || nImage >= GetImageCount())
        return FALSE;
    *pImageInfo = IMAGEINFO{};
    // The pictures are separate buffers, so this is their place in an imagined strip: picture 2 of
    // a 16 x 16 list is (32, 0) to (48, 16). Both bitmap handles stay null.
    pImageInfo->rcImage = CRect(nImage * m_cx, 0, (nImage + 1) * m_cx, m_cy);
    return TRUE;
}

vistrel::PixelBuffer CImageList::Picture(int nImage) const
{
    if (nImage < 0 || nImage >= GetImageCount())
        return {};
    return m_images[size_t(nImage)];
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) const
{
    // With these arguments nothing is filled behind the picture, and a blend style mixes in the
    // highlight colour.
    return DrawEx(pDC, nImage, pt, CSize(0, 0), CLR_NONE, CLR_DEFAULT, nStyle);
}

BOOL CImageList::DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle) const
{
    if (!pDC || !pDC->m_hDC || nImage < 0 || nImage >= GetImageCount())
        return FALSE;
    // A part larger than the picture is cut to it, and zero or less means the full width.
    const int w = sz.cx > 0 ? std::min(int(sz.cx), m_cx) : m_cx;
    const int h = sz.cy > 0 ? std::min(int(sz.cy), m_cy) : m_cy;
    const vistrel::PixelBuffer& source = m_images[size_t(nImage)];
    vistrel::PixelBuffer pixels(w, h, 0);
    auto argb = [](COLORREF c) {
        return 0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
    };
    const bool fillBack = !(nStyle & ILD_TRANSPARENT) && clrBk != CLR_NONE && clrBk != CLR_DEFAULT;
    // ILD_MASK overrides blending, and the half blend wins when both blend bits are set.
    const int blend = (nStyle & ILD_MASK) || clrFg == CLR_NONE ? 0
                      : (nStyle & ILD_BLEND50)                 ? 2
                      : (nStyle & ILD_BLEND25)                 ? 1
                                                               : 0;
    const uint32_t fg = argb(clrFg == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : clrFg);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t p = source.GetPixel(x, y);
            if (nStyle & ILD_MASK) {
                // Both results are opaque, so the mask covers what was on the context. Any alpha
                // above zero counts as picture.
                p = (p >> 24) ? 0xFF000000u : 0xFFFFFFFFu;
            } else if ((p >> 24) == 0) {
                // Without a fill the pixel stays transparent and the context shows through.
                if (fillBack)
                    p = argb(clrBk);
            } else if (blend) {
                // A quarter or a half of the blend colour, channel by channel.
                auto mix = [&](int shift) {
                    // For a picture channel of 200 and a blend channel of 100, half gives 150 and
                    // a quarter gives (600 + 100) / 4 = 175.
                    const uint32_t a = (p >> shift) & 0xFF, b = (fg >> shift) & 0xFF;
                    return ((blend == 2 ? (a + b) / 2 : (3 * a + b) / 4) & 0xFF) << shift;
                };
                p = (p & 0xFF000000u) | mix(16) | mix(8) | mix(0);
            }
            pixels.SetPixel(x, y, p);
        }
    gp::Graphics g(pDC->m_hDC);
    gp::Bitmap picture(pixels);
    g.DrawImage(&picture, gp::REAL(pt.x), gp::REAL(pt.y), gp::REAL(w), gp::REAL(h));
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Drag image

namespace {

vistrel::DragImageState& Drag()
{
    static vistrel::DragImageState state;
    return state;
}

void Changed()
{
    vistrel::Backend().DragImageChanged(Drag());
}

// A point relative to the lock window's upper-left corner, in screen coordinates.
POINT ToScreen(HWND lock, CPoint p)
{
    // With a window at (100, 50), the point (10, 5) becomes (110, 55); if the handle finds no
    // window, the point is taken as a screen point already.
    if (CWnd* w = CWnd::FromHandle(lock)) {
        CRect r;
        w->GetWindowRect(&r);
        p.Offset(r.left, r.top);
    }
    return p;
}

} // namespace

const vistrel::DragImageState& vistrel::CurrentDragImage()
{
    // This is the live state and not a copy, so what the reference shows changes with the next
    // drag call.
    return Drag();
}

BOOL CImageList::BeginDrag(int nImage, CPoint ptHotSpot)
{
    if (nImage < 0 || nImage >= GetImageCount())
        return FALSE;
    auto& d = Drag();
    // Starting over discards any drag still in progress, and the image stays hidden until
    // DragEnter or DragShowNolock shows it.
    d = vistrel::DragImageState();
    d.dragging = true;
    // The picture is copied, so the list can change or be destroyed during the drag.
    d.image = m_images[size_t(nImage)];
    d.hotSpot = ptHotSpot;
    Changed();
    return TRUE;
}

BOOL CImageList::DragEnter(CWnd* pWndLock, CPoint point)
{
    auto& d = Drag();
    if (!d.dragging)
        return FALSE;
    // The lock window is kept as a handle because DragMove looks up its position on every call,
    // which keeps points right if the window moves.
    d.lock = pWndLock ? pWndLock->m_hWnd : nullptr;
    d.screen = ToScreen(d.lock, point);
    d.visible = true;
    Changed();
    return TRUE;
}

BOOL CImageList::DragMove(CPoint pt)
{
    auto& d = Drag();
    if (!d.dragging)
        return FALSE;
    d.screen = ToScreen(d.lock, pt);
    Changed();
    return TRUE;
}

BOOL CImageList::DragLeave(CWnd*)
{
    auto& d = Drag();
    if (!d.dragging)
        return FALSE;
    // Only visibility changes: the picture and hot spot remain, so another DragEnter can show the
    // same drag again.
    d.visible = false;
    Changed();
    return TRUE;
}

BOOL CImageList::DragShowNolock(BOOL bShow)
{
    auto& d = Drag();
    if (!d.dragging)
        return FALSE;
    d.visible = bShow != FALSE;
    Changed();
    return TRUE;
}

void CImageList::EndDrag()
{
    auto& d = Drag();
    if (!d.dragging)
        return;
    // The reset releases the copied picture before the backend is told, so it sees a state that is
    // no longer dragging.
    d = vistrel::DragImageState();
    Changed();
}
