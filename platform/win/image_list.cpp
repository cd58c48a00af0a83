#include "platform/win/image_list.h"

#include "platform/gfx/graphics.h"
#include "platform/win/dc.h"
#include "platform/win/window_backend.h"
#include "platform/win/wnd.h"

namespace gp = vistrel::Gdiplus;

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    if (cx < 1 || cy < 1 || !vistrel::PixelBuffer::SizeAcceptable(cx, cy))
        return FALSE;
    m_created = true;
    m_cx = cx;
    m_cy = cy;
    m_flags = nFlags;
    m_images.clear();
    m_images.reserve(size_t(std::max(0, nInitial)));
    (void)nGrow; // the vector grows by itself
    return TRUE;
}

BOOL CImageList::DeleteImageList()
{
    const bool had = m_created;
    m_created = false;
    m_images.clear();
    m_cx = m_cy = 0;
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
    const uint32_t key = 0xFF000000u | (uint32_t(GetRValue(crMask)) << 16) | (uint32_t(GetGValue(crMask)) << 8) |
                         uint32_t(GetBValue(crMask));
    // Whole pictures only; a strip narrower than one picture still gives one, padded transparent.
    const int count = std::max(1, strip.Width() / m_cx);
    for (int i = 0; i < count; ++i) {
        vistrel::PixelBuffer picture(m_cx, m_cy, 0);
        for (int y = 0; y < m_cy && y < strip.Height(); ++y)
            for (int x = 0; x < m_cx && i * m_cx + x < strip.Width(); ++x) {
                uint32_t p = strip.GetPixel(i * m_cx + x, y) | 0xFF000000u;
                picture.SetPixel(x, y, masked && p == key ? 0u : p);
            }
        m_images.push_back(std::move(picture));
    }
    return first;
}

vistrel::PixelBuffer CImageList::Picture(int nImage) const
{
    if (nImage < 0 || nImage >= GetImageCount())
        return {};
    return m_images[size_t(nImage)];
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT) const
{
    if (!pDC || !pDC->m_hDC || nImage < 0 || nImage >= GetImageCount())
        return FALSE;
    gp::Graphics g(pDC->m_hDC);
    gp::Bitmap picture(m_images[size_t(nImage)]);
    g.DrawImage(&picture, gp::REAL(pt.x), gp::REAL(pt.y), gp::REAL(m_cx), gp::REAL(m_cy));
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
    return Drag();
}

BOOL CImageList::BeginDrag(int nImage, CPoint ptHotSpot)
{
    if (nImage < 0 || nImage >= GetImageCount())
        return FALSE;
    auto& d = Drag();
    d = vistrel::DragImageState();
    d.dragging = true;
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
    d = vistrel::DragImageState();
    Changed();
}
