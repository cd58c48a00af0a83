/*
 * Paints a control in its stored colour; a colour set before the window exists shows at the first
 * paint.
 */
#include "dialogs/color_swatch.h"

#include "platform/win/dc.h"

BEGIN_MESSAGE_MAP(CColorSwatch, CStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

void CColorSwatch::SetColor(COLORREF colour)
{
    m_color = colour;
    if (m_hWnd)
        Invalidate(TRUE);
}

void CColorSwatch::OnPaint()
{
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    CBrush brush(m_color);
    dc.FillRect(&r, &brush);
}
