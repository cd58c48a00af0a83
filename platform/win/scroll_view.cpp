#include "platform/win/scroll_view.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

const SIZE CScrollView::sizeDefault = {0, 0};

namespace {

// Logical sizes to pixels under a mapping mode, always positive.
CSize ToDevice(int mapMode, SIZE s)
{
    CDC dc;
    dc.SetMapMode(mapMode);
    dc.LPtoDP(&s);
    return CSize(std::abs(s.cx), std::abs(s.cy));
}

} // namespace

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine)
{
    m_nMapMode = nMapMode;
    m_totalLog = CSize(std::max(0, int(sizeTotal.cx)), std::max(0, int(sizeTotal.cy)));
    m_totalDev = ToDevice(nMapMode, m_totalLog);
    m_pageDev = ToDevice(nMapMode, sizePage);
    m_lineDev = ToDevice(nMapMode, sizeLine);
    // Defaults: a page is a tenth of the total, a line a tenth of a page.
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0)
        m_lineDev.cy = m_pageDev.cy / 10;
    if (m_hWnd) {
        UpdateBars();
        Invalidate(TRUE);
    }
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const
{
    nMapMode = m_nMapMode;
    sizeTotal = m_totalDev;
    sizePage = m_pageDev;
    sizeLine = m_lineDev;
}

CSize CScrollView::MaxScroll() const
{
    CRect client;
    GetClientRect(&client);
    return CSize(std::max(0, m_totalDev.cx - client.Width()), std::max(0, m_totalDev.cy - client.Height()));
}

void CScrollView::UpdateBars()
{
    CSize max = MaxScroll();
    CRect client;
    GetClientRect(&client);
    SetScrollRange(SB_HORZ, 0, max.cx, FALSE);
    SetScrollRange(SB_VERT, 0, max.cy, FALSE);
    ShowScrollBar(SB_HORZ, max.cx > 0);
    ShowScrollBar(SB_VERT, max.cy > 0);
}

CPoint CScrollView::GetDeviceScrollPosition() const
{
    return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
}

CPoint CScrollView::GetScrollPosition() const
{
    CPoint pt = GetDeviceScrollPosition();
    if (m_nMapMode != MM_TEXT && m_nMapMode != 0) {
        CDC dc;
        dc.SetMapMode(m_nMapMode);
        dc.DPtoLP(&pt);
    }
    return pt;
}

void CScrollView::ScrollToPosition(POINT pt)
{
    CPoint dev = pt;
    if (m_nMapMode != MM_TEXT && m_nMapMode != 0) {
        CDC dc;
        dc.SetMapMode(m_nMapMode);
        dc.LPtoDP(&dev);
    }
    ScrollToDevicePosition(dev);
}

void CScrollView::ScrollToDevicePosition(POINT ptDev)
{
    CSize max = MaxScroll();
    CPoint now = GetDeviceScrollPosition();
    CPoint want(std::clamp(int(ptDev.x), 0, int(max.cx)), std::clamp(int(ptDev.y), 0, int(max.cy)));
    if (want == now)
        return;
    SetScrollPos(SB_HORZ, want.x);
    SetScrollPos(SB_VERT, want.y);
    Invalidate(TRUE);
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_nMapMode != 0)
        pDC->SetMapMode(m_nMapMode);
    CPoint org(0, 0);
    if (!pDC->IsPrinting())
        org = -GetDeviceScrollPosition();
    pDC->SetViewportOrg(org);
    CView::OnPrepareDC(pDC, pInfo);
}

BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll)
{
    // The low byte is the horizontal code, the high byte the vertical one (0xFF: no change).
    CPoint pos = GetDeviceScrollPosition();
    CSize max = MaxScroll();
    auto step = [&](UINT code, int cur, int page, int line, int maxPos) {
        switch (code) {
        case SB_TOP:
            return 0;
        case SB_BOTTOM:
            return maxPos;
        case SB_LINEUP:
            return cur - line;
        case SB_LINEDOWN:
            return cur + line;
        case SB_PAGEUP:
            return cur - page;
        case SB_PAGEDOWN:
            return cur + page;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            return int(nPos);
        default:
            return cur;
        }
    };
    UINT h = nScrollCode & 0xFF;
    UINT v = (nScrollCode >> 8) & 0xFF;
    int x = h == 0xFF ? pos.x : step(h, pos.x, m_pageDev.cx, m_lineDev.cx, max.cx);
    int y = v == 0xFF ? pos.y : step(v, pos.y, m_pageDev.cy, m_lineDev.cy, max.cy);
    return OnScrollBy(CSize(x - pos.x, y - pos.y), bDoScroll);
}

BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    CPoint pos = GetDeviceScrollPosition();
    CSize max = MaxScroll();
    CPoint want(std::clamp(int(pos.x + sizeScroll.cx), 0, int(max.cx)),
                std::clamp(int(pos.y + sizeScroll.cy), 0, int(max.cy)));
    if (want == pos)
        return FALSE;
    if (bDoScroll)
        ScrollToDevicePosition(want);
    return TRUE;
}

void CScrollView::OnSize(UINT, int, int)
{
    UpdateBars();
    // A larger window may leave the old position beyond the new range.
    ScrollToDevicePosition(GetDeviceScrollPosition());
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    OnScroll(MAKEWORD(BYTE(nSBCode), 0xFF), nPos);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    OnScroll(MAKEWORD(0xFF, BYTE(nSBCode)), nPos);
}

BOOL CScrollView::OnMouseWheel(UINT nFlags, short zDelta, CPoint)
{
    // Three lines per notch of 120, vertically when the view can scroll that way, else horizontally;
    // with Shift sideways, as GTK's scrolled windows take it (away from the user is to the left).
    int lines = -zDelta * 3 / 120;
    CSize max = MaxScroll();
    if (max.cy > 0 && !(nFlags & MK_SHIFT))
        return OnScrollBy(CSize(0, lines * m_lineDev.cy));
    return OnScrollBy(CSize(lines * m_lineDev.cx, 0));
}
