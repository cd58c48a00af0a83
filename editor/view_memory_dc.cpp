#include "editor/view_memory_dc.h"

CViewMemoryDC::CViewMemoryDC(CDC* owner) : m_pDC(owner), m_bMemDC(!owner->IsPrinting())
{
    m_pDC->GetClipBox(&m_rect);
    if (!m_bMemDC)
        return;
    // The box in device pixels gives the bitmap's size.
    CRect device = m_rect;
    m_pDC->LPtoDP(&device);
    device.NormalizeRect();
    if (!CreateCompatibleDC(m_pDC) || !m_bitmap.CreateCompatibleBitmap(m_pDC, device.Width(), device.Height())) {
        // Without room for the bitmap the drawing goes straight to the window.
        if (m_hDC)
            DeleteDC();
        m_bMemDC = FALSE;
        return;
    }
    m_oldBitmap = SelectObject(&m_bitmap);
    // The same mapping as the window's, with the box's corner at the bitmap's origin.
    SetMapMode(m_pDC->GetMapMode());
    SetWindowExt(m_pDC->GetWindowExt());
    SetViewportExt(m_pDC->GetViewportExt());
    SetWindowOrg(m_rect.left, m_rect.top);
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
