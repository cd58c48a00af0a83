#include "editor/view_memory_dc.h"

#include "platform/gfx/surface.h"

CViewMemoryDC::CViewMemoryDC(CDC* owner) : m_pDC(owner), m_bMemDC(!owner->IsPrinting())
{
    m_pDC->GetClipBox(&m_rect);
    if (!m_bMemDC)
        return;
    // The box in device pixels gives the bitmap's size.
    CRect device = m_rect;
    m_pDC->LPtoDP(&device);
    device.NormalizeRect();
    // A paint of a part of a window draws on a bitmap of the whole window, unclipped, and copies the
    // part: every shape, brush and pattern then lands on the pixels that a paint of the whole window
    // gives it. A bitmap of the part alone would shift the grid's texture and the antialiased edges
    // by a rounding; a clip to the part would have the rasteriser cut each path along the clip's
    // edges, and the antialiased pixels of what is left, inside the part too, differ from the whole
    // path's.
    const vistrel::Gdiplus::Surface* window = m_pDC->GetSurface();
    const bool whole = window && window->Width() > 0 && window->Height() > 0;
    const CSize size = whole ? CSize(window->Width(), window->Height()) : device.Size();
    if (!CreateCompatibleDC(m_pDC) || !m_bitmap.CreateCompatibleBitmap(m_pDC, size.cx, size.cy)) {
        // Without room for the bitmap the drawing goes straight to the window.
        if (m_hDC)
            DeleteDC();
        m_bMemDC = FALSE;
        return;
    }
    m_oldBitmap = SelectObject(&m_bitmap);
    // The same mapping as the window's; on a bitmap of the box alone, the box's corner at its origin.
    SetMapMode(m_pDC->GetMapMode());
    SetWindowExt(m_pDC->GetWindowExt());
    SetViewportExt(m_pDC->GetViewportExt());
    m_whole = whole;
    if (whole) {
        SetWindowOrg(m_pDC->GetWindowOrg());
        SetViewportOrg(m_pDC->GetViewportOrg());
    } else {
        SetWindowOrg(m_rect.left, m_rect.top);
    }
}

CViewMemoryDC::~CViewMemoryDC()
{
    if (!m_bMemDC)
        return;
    m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
    SelectObject(m_oldBitmap);
}

void CViewMemoryDC::FillBackground()
{
    Target()->FillSolidRect(&m_rect, m_pDC->GetBkColor());
}
