#include "platform/win/trackbar.h"

#include "platform/win/control_paint.h"
#include "platform/win/dialog.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr UINT_PTR kPageTimer = 0x5442; // repeats paging while the button is held on the channel
constexpr UINT kPageRepeat = 100;       // milliseconds between repeated pages
constexpr int kThumbWidth = 11;         // the thumb along the channel
constexpr int kChannelEnd = 8;          // the thumb's centre stays this far from the ends
constexpr int kThumbTop = 2;            // the thumb below the top (right of the left) edge
constexpr int kTickGap = 2;             // tick marks below the thumb
constexpr int kTickLength = 4;
constexpr UINT DLGC_WANTARROWS = 0x0001;

} // namespace

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(TRACKBAR_CLASS, "", dwStyle, rect, pParentWnd, nID);
}

// ---------------------------------------------------------------------------------------------
// State

void CSliderCtrl::SetRange(int nMin, int nMax, BOOL bRedraw)
{
    m_min = nMin;
    m_max = std::max(nMin, nMax);
    if (!m_pageSet)
        m_page = std::max(1, (m_max - m_min) / 5);
    m_pos = std::clamp(m_pos, m_min, m_max);
    if (m_hWnd && bRedraw)
        Invalidate();
}

void CSliderCtrl::GetRange(int& nMin, int& nMax) const
{
    nMin = m_min;
    nMax = m_max;
}

void CSliderCtrl::SetPos(int nPos)
{
    const int pos = std::clamp(nPos, m_min, m_max);
    if (pos == m_pos)
        return;
    m_pos = pos;
    if (m_hWnd)
        Invalidate();
}

void CSliderCtrl::SetTicFreq(int nFreq)
{
    m_ticFreq = nFreq;
    m_ticsCleared = false;
    if (m_hWnd)
        Invalidate();
}

int CSliderCtrl::GetNumTics() const
{
    if (!HasTicks())
        return 0;
    if (m_max == m_min)
        return 1;
    int between = 0;
    if (!m_ticsCleared && m_ticFreq > 0)
        between = (m_max - m_min - 1) / m_ticFreq; // the ticks after the first and before the last
    return 2 + between;
}

void CSliderCtrl::ClearTics(BOOL bRedraw)
{
    m_ticsCleared = true;
    if (m_hWnd && bRedraw)
        Invalidate();
}

int CSliderCtrl::SetPageSize(int nSize)
{
    const int old = m_page;
    m_page = nSize;
    m_pageSet = true;
    return old;
}

int CSliderCtrl::SetLineSize(int nSize)
{
    const int old = m_line;
    m_line = nSize;
    return old;
}

// ---------------------------------------------------------------------------------------------
// Geometry: computed for a horizontal trackbar, with the axes exchanged for a vertical one.

namespace {

CRect Oriented(bool vertical, int a0, int c0, int a1, int c1)
{
    return vertical ? CRect(c0, a0, c1, a1) : CRect(a0, c0, a1, c1);
}

} // namespace

int CSliderCtrl::Offset(int pos) const
{
    CRect c;
    GetClientRect(&c);
    const int along = Vertical() ? c.Height() : c.Width();
    const int span = std::max(0, along - 2 * kChannelEnd - 1);
    if (m_max <= m_min)
        return kChannelEnd;
    return kChannelEnd + int((long long)(pos - m_min) * span / (m_max - m_min));
}

int CSliderCtrl::PosAt(int offset) const
{
    CRect c;
    GetClientRect(&c);
    const int along = Vertical() ? c.Height() : c.Width();
    const int span = std::max(1, along - 2 * kChannelEnd - 1);
    const long long rel = std::clamp(offset - kChannelEnd, 0, span);
    const long long range = m_max - m_min;
    return m_min + int((rel * range + span / 2) / span);
}

void CSliderCtrl::GetThumbRect(LPRECT lprc) const
{
    if (!lprc)
        return;
    CRect c;
    GetClientRect(&c);
    const int across = Vertical() ? c.Width() : c.Height();
    const int room = across - kThumbTop - (HasTicks() ? kTickGap + kTickLength + 1 : kThumbTop);
    const int length = std::clamp(room, 6, 21);
    const int mid = Offset(m_pos);
    *lprc = Oriented(Vertical(), mid - kThumbWidth / 2, kThumbTop, mid + kThumbWidth / 2 + 1, kThumbTop + length);
}

void CSliderCtrl::GetChannelRect(LPRECT lprc) const
{
    if (!lprc)
        return;
    CRect c, thumb;
    GetClientRect(&c);
    GetThumbRect(&thumb);
    const int along = Vertical() ? c.Height() : c.Width();
    const int mid = Vertical() ? (thumb.left + thumb.right) / 2 : (thumb.top + thumb.bottom) / 2;
    *lprc = Oriented(Vertical(), kChannelEnd - 3, mid - 2, along - kChannelEnd + 2, mid + 2);
}

// ---------------------------------------------------------------------------------------------
// The user's moves

void CSliderCtrl::Scroll(UINT code)
{
    CWnd* parent = GetParent();
    if (!parent || !m_hWnd)
        return;
    const WORD pos = (code == TB_THUMBTRACK || code == TB_THUMBPOSITION) ? WORD(m_pos) : 0;
    parent->SendMessage(Vertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(m_hWnd));
}

void CSliderCtrl::MoveBy(UINT code, int newPos)
{
    const int pos = std::clamp(newPos, m_min, m_max);
    if (pos != m_pos) {
        m_pos = pos;
        Invalidate();
    }
    Scroll(code);
}

void CSliderCtrl::PageTowardPress()
{
    CRect thumb;
    GetThumbRect(&thumb);
    const int at = Vertical() ? m_pressPoint.y : m_pressPoint.x;
    const int lo = Vertical() ? thumb.top : thumb.left;
    const int hi = Vertical() ? thumb.bottom : thumb.right;
    if (at < lo && m_pos > m_min)
        MoveBy(TB_PAGEUP, m_pos - m_page);
    else if (at >= hi && m_pos < m_max)
        MoveBy(TB_PAGEDOWN, m_pos + m_page);
    else
        KillTimer(kPageTimer); // the thumb has reached the press
}

// ---------------------------------------------------------------------------------------------
// Painting

void CSliderCtrl::Paint(CDC& dc)
{
    CRect c, channel, thumb;
    GetClientRect(&c);
    GetChannelRect(&channel);
    GetThumbRect(&thumb);
    dc.FillSolidRect(&c, GetSysColor(COLOR_3DFACE));
    // The channel: a sunken groove.
    dc.FillSolidRect(&channel, GetSysColor(COLOR_WINDOW));
    dc.Draw3dRect(&channel, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT));
    // Tick marks below (right of) the thumb, the first and last always.
    if (HasTicks()) {
        const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
        const int at = (Vertical() ? thumb.right : thumb.bottom) + kTickGap;
        auto tick = [&](int pos) {
            const int o = Offset(pos);
            const CRect t = Oriented(Vertical(), o, at, o + 1, at + kTickLength);
            dc.FillSolidRect(&t, ink);
        };
        tick(m_min);
        if (!m_ticsCleared && m_ticFreq > 0)
            for (long long p = (long long)m_min + m_ticFreq; p < m_max; p += m_ticFreq)
                tick(int(p));
        tick(m_max);
    }
    if (!(GetStyle() & TBS_NOTHUMB)) {
        dc.FillSolidRect(&thumb, m_press == Press::Thumb ? GetSysColor(COLOR_3DLIGHT) : GetSysColor(COLOR_3DFACE));
        dc.Draw3dRect(&thumb, GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_3DDKSHADOW));
        CRect in = thumb;
        in.DeflateRect(1, 1);
        dc.Draw3dRect(&in, GetSysColor(COLOR_3DFACE), GetSysColor(COLOR_3DSHADOW));
    }
    if (GetFocus() == this) {
        CRect f = c;
        f.DeflateRect(1, 1);
        dc.DrawFocusRect(&f);
    }
}

// ---------------------------------------------------------------------------------------------
// Messages

void CSliderCtrl::CopyControlState(const CWnd& previous)
{
    CWnd::CopyControlState(previous);
    auto* from = dynamic_cast<const CSliderCtrl*>(&previous);
    if (!from)
        return;
    m_min = from->m_min;
    m_max = from->m_max;
    m_pos = from->m_pos;
    m_ticFreq = from->m_ticFreq;
    m_ticsCleared = from->m_ticsCleared;
    m_page = from->m_page;
    m_pageSet = from->m_pageSet;
    m_line = from->m_line;
    Invalidate();
}

LRESULT CSliderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TBM_GETPOS:
        return m_pos;
    case TBM_SETPOS:
        SetPos(int(lParam));
        return 0;
    case TBM_GETRANGEMIN:
        return m_min;
    case TBM_GETRANGEMAX:
        return m_max;
    case TBM_SETRANGE:
        SetRange(int(short(LOWORD(lParam))), int(short(HIWORD(lParam))), BOOL(wParam));
        return 0;
    case TBM_SETRANGEMIN:
        SetRangeMin(int(lParam), BOOL(wParam));
        return 0;
    case TBM_SETRANGEMAX:
        SetRangeMax(int(lParam), BOOL(wParam));
        return 0;
    case TBM_SETTICFREQ:
        SetTicFreq(int(wParam));
        return 0;
    case TBM_CLEARTICS:
        ClearTics(BOOL(wParam));
        return 0;
    case TBM_GETNUMTICS:
        return GetNumTics();
    case TBM_SETPAGESIZE:
        return SetPageSize(int(lParam));
    case TBM_GETPAGESIZE:
        return m_page;
    case TBM_SETLINESIZE:
        return SetLineSize(int(lParam));
    case TBM_GETLINESIZE:
        return m_line;
    case TBM_GETTHUMBRECT:
        GetThumbRect(reinterpret_cast<LPRECT>(lParam));
        return 0;
    case TBM_GETCHANNELRECT:
        GetChannelRect(reinterpret_cast<LPRECT>(lParam));
        return 0;
    case WM_PAINT:
        vistrel::PaintControl(*this, wParam, [this](CDC& dc) { Paint(dc); });
        return 0;
    case WM_ERASEBKGND:
        return TRUE; // the paint covers the whole client area
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_SIZE:
        Invalidate();
        break;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: {
        const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        SetFocus();
        CRect thumb;
        GetThumbRect(&thumb);
        m_pressPoint = pt;
        SetCapture();
        if (thumb.PtInRect(pt) && !(GetStyle() & TBS_NOTHUMB)) {
            // The thumb follows the pointer, keeping where it was taken.
            m_press = Press::Thumb;
            m_grabOffset = (Vertical() ? pt.y : pt.x) - Offset(m_pos);
            Invalidate();
        } else {
            m_press = Press::Page;
            PageTowardPress();
            if (m_press == Press::Page)
                SetTimer(kPageTimer, kPageRepeat);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (m_press == Press::Thumb) {
            const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            const int pos = PosAt((Vertical() ? pt.y : pt.x) - m_grabOffset);
            if (pos != m_pos)
                MoveBy(TB_THUMBTRACK, pos);
        } else if (m_press == Press::Page) {
            m_pressPoint = CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        }
        return 0;
    case WM_LBUTTONUP: {
        const Press was = m_press;
        m_press = Press::None;
        KillTimer(kPageTimer);
        if (GetCapture() == this)
            ReleaseCapture();
        if (was == Press::Thumb) {
            Invalidate();
            Scroll(TB_THUMBPOSITION);
        }
        if (was != Press::None)
            Scroll(TB_ENDTRACK);
        return 0;
    }
    case WM_CAPTURECHANGED:
        if (m_press != Press::None && reinterpret_cast<HWND>(lParam) != m_hWnd) {
            m_press = Press::None;
            KillTimer(kPageTimer);
            Invalidate();
        }
        break;
    case WM_TIMER:
        if (wParam == kPageTimer) {
            if (m_press == Press::Page)
                PageTowardPress();
            else
                KillTimer(kPageTimer);
            return 0;
        }
        break;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_LEFT:
        case VK_UP:
            MoveBy(TB_LINEUP, m_pos - m_line);
            return 0;
        case VK_RIGHT:
        case VK_DOWN:
            MoveBy(TB_LINEDOWN, m_pos + m_line);
            return 0;
        case VK_PRIOR:
            MoveBy(TB_PAGEUP, m_pos - m_page);
            return 0;
        case VK_NEXT:
            MoveBy(TB_PAGEDOWN, m_pos + m_page);
            return 0;
        case VK_HOME:
            MoveBy(TB_TOP, m_min);
            return 0;
        case VK_END:
            MoveBy(TB_BOTTOM, m_max);
            return 0;
        default:
            break;
        }
        break;
    case WM_KEYUP:
        switch (wParam) {
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_HOME:
        case VK_END:
            Scroll(TB_ENDTRACK);
            return 0;
        default:
            break;
        }
        break;
    case WM_DESTROY:
        KillTimer(kPageTimer);
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------

void DDX_Slider(CDataExchange* pDX, int nIDC, int& value)
{
    CWnd* ctl = pDX->PrepareCtrl(nIDC);
    if (!ctl)
        return;
    if (pDX->m_bSaveAndValidate)
        value = int(ctl->SendMessage(TBM_GETPOS));
    else
        ctl->SendMessage(TBM_SETPOS, TRUE, LPARAM(value));
}
