#include "editor/kv_mem_dc.h"

IMPLEMENT_DYNAMIC(CKVMemDC, CDC)

CKVMemDC::CKVMemDC(CDC* pDC, const CRect& rect, COLORREF clrFill) : m_pDC(pDC), m_rect(rect)
{
    if (!pDC)
        return;
    if (m_rect.IsRectEmpty())
        pDC->GetClipBox(&m_rect);
    if (m_rect.IsRectEmpty() || !CreateCompatibleDC(pDC))
        return;
    SetMapMode(pDC->GetMapMode());
    if (!m_bitmap.CreateCompatibleBitmap(pDC, m_rect.Width(), m_rect.Height())) {
        DeleteDC();
        return;
    }
    m_pOldBitmap = SelectObject(&m_bitmap);
    SetWindowOrg(m_rect.left, m_rect.top);
    if (clrFill != COLORREF(-1))
        FillSolidRect(&m_rect, clrFill);
    m_bValid = TRUE;
}

CKVMemDC::~CKVMemDC()
{
    if (!m_bValid)
        return;
    m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
    SelectObject(m_pOldBitmap);
    DeleteDC();
}
