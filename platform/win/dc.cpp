#include "platform/win/dc.h"

#include "platform/win/window_backend.h"

#include <cmath>
#include <cstdlib>

namespace {

// a * b / c rounded half away from zero, as MulDiv.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    long long n = (long long)a * b;
    long long q = (std::llabs(n) + std::llabs((long long)c) / 2) / std::llabs((long long)c);
    return int(((n < 0) != (c < 0)) ? -q : q);
}

int Sign(int v)
{
    return v < 0 ? -1 : 1;
}

} // namespace

CDC::CDC() = default;
CDC::~CDC() = default;

void CDC::ApplyFixedMode()
{
    int perInch = 0;
    switch (m_mapMode) {
    case MM_LOMETRIC:
        perInch = 254;
        break;
    case MM_HIMETRIC:
        perInch = 2540;
        break;
    case MM_LOENGLISH:
        perInch = 100;
        break;
    case MM_HIENGLISH:
        perInch = 1000;
        break;
    case MM_TWIPS:
        perInch = 1440;
        break;
    default:
        m_windowExt = CSize(1, 1);
        m_viewportExt = CSize(1, 1);
        return;
    }
    // Metric and English modes have y growing upwards.
    m_windowExt = CSize(perInch, perInch);
    m_viewportExt = CSize(m_dpiX, -m_dpiY);
}

int CDC::SetMapMode(int nMapMode)
{
    int old = m_mapMode;
    if (nMapMode < MM_TEXT || nMapMode > MM_ANISOTROPIC)
        return 0;
    m_mapMode = nMapMode;
    if (nMapMode == MM_ISOTROPIC) {
        // Starts from the extents of MM_LOMETRIC.
        m_mapMode = MM_LOMETRIC;
        ApplyFixedMode();
        m_mapMode = MM_ISOTROPIC;
    } else if (nMapMode != MM_ANISOTROPIC) {
        ApplyFixedMode();
    }
    return old;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    CPoint old = m_windowOrg;
    m_windowOrg = CPoint(x, y);
    return old;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    CPoint old = m_viewportOrg;
    m_viewportOrg = CPoint(x, y);
    return old;
}

CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    CPoint old = m_viewportOrg;
    m_viewportOrg.Offset(dx, dy);
    return old;
}

CPoint CDC::OffsetWindowOrg(int dx, int dy)
{
    CPoint old = m_windowOrg;
    m_windowOrg.Offset(dx, dy);
    return old;
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    CSize old = m_windowExt;
    if ((m_mapMode != MM_ISOTROPIC && m_mapMode != MM_ANISOTROPIC) || cx == 0 || cy == 0)
        return old;
    m_windowExt = CSize(cx, cy);
    if (m_mapMode == MM_ISOTROPIC)
        SetViewportExt(m_viewportExt.cx, m_viewportExt.cy);
    return old;
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    CSize old = m_viewportExt;
    if ((m_mapMode != MM_ISOTROPIC && m_mapMode != MM_ANISOTROPIC) || cx == 0 || cy == 0)
        return old;
    if (m_mapMode == MM_ISOTROPIC) {
        // Equal scales on both axes: the axis with the smaller scale decides, the other shrinks.
        double sx = std::fabs(double(cx) / m_windowExt.cx);
        double sy = std::fabs(double(cy) / m_windowExt.cy);
        if (sx < sy)
            cy = Sign(cy) * std::max(1, int(std::lround(sx * std::abs(m_windowExt.cy))));
        else if (sy < sx)
            cx = Sign(cx) * std::max(1, int(std::lround(sy * std::abs(m_windowExt.cx))));
    }
    m_viewportExt = CSize(cx, cy);
    return old;
}

void CDC::LPtoDP(LPPOINT p, int n) const
{
    for (int i = 0; i < n; ++i) {
        p[i].x = MulDiv(p[i].x - m_windowOrg.x, m_viewportExt.cx, m_windowExt.cx) + m_viewportOrg.x;
        p[i].y = MulDiv(p[i].y - m_windowOrg.y, m_viewportExt.cy, m_windowExt.cy) + m_viewportOrg.y;
    }
}

void CDC::DPtoLP(LPPOINT p, int n) const
{
    for (int i = 0; i < n; ++i) {
        p[i].x = MulDiv(p[i].x - m_viewportOrg.x, m_windowExt.cx, m_viewportExt.cx) + m_windowOrg.x;
        p[i].y = MulDiv(p[i].y - m_viewportOrg.y, m_windowExt.cy, m_viewportExt.cy) + m_windowOrg.y;
    }
}

void CDC::LPtoDP(LPRECT r) const
{
    LPtoDP(reinterpret_cast<LPPOINT>(r), 2);
}

void CDC::DPtoLP(LPRECT r) const
{
    DPtoLP(reinterpret_cast<LPPOINT>(r), 2);
}

void CDC::LPtoDP(SIZE* s) const
{
    s->cx = MulDiv(s->cx, std::abs(m_viewportExt.cx), std::abs(m_windowExt.cx));
    s->cy = MulDiv(s->cy, std::abs(m_viewportExt.cy), std::abs(m_windowExt.cy));
}

void CDC::DPtoLP(SIZE* s) const
{
    s->cx = MulDiv(s->cx, std::abs(m_windowExt.cx), std::abs(m_viewportExt.cx));
    s->cy = MulDiv(s->cy, std::abs(m_windowExt.cy), std::abs(m_viewportExt.cy));
}

int CDC::SaveDC()
{
    m_saved.push_back({m_mapMode, m_windowOrg, m_viewportOrg, m_windowExt, m_viewportExt});
    return int(m_saved.size());
}

BOOL CDC::RestoreDC(int nSavedDC)
{
    if (nSavedDC < 0)
        nSavedDC = int(m_saved.size()) + 1 + nSavedDC;
    if (nSavedDC <= 0 || nSavedDC > int(m_saved.size()))
        return FALSE;
    const State s = m_saved[size_t(nSavedDC - 1)];
    m_saved.resize(size_t(nSavedDC - 1));
    m_mapMode = s.mapMode;
    m_windowOrg = s.windowOrg;
    m_viewportOrg = s.viewportOrg;
    m_windowExt = s.windowExt;
    m_viewportExt = s.viewportExt;
    return TRUE;
}

int CDC::GetDeviceCaps(int nIndex) const
{
    int w = 1024, h = 768;
    switch (nIndex) {
    case LOGPIXELSX:
        return m_dpiX;
    case LOGPIXELSY:
        return m_dpiY;
    case HORZRES:
    case PHYSICALWIDTH:
        return w;
    case VERTRES:
    case PHYSICALHEIGHT:
        return h;
    case HORZSIZE:
        return MulDiv(w, 254, m_dpiX * 10);
    case VERTSIZE:
        return MulDiv(h, 254, m_dpiY * 10);
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------------------------

CPaintDC::CPaintDC(CWnd* pWnd) : m_pWnd(pWnd)
{
    CRect upd;
    pWnd->GetUpdateRect(&upd);
    m_ps.rcPaint = upd;
    m_ps.fErase = pWnd->NeedsErase();
    m_pSurface = vistrel::WindowSurface(pWnd);
    pWnd->ValidateRect(nullptr);
    if (m_ps.fErase)
        m_ps.fErase = !pWnd->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(static_cast<CDC*>(this)), 0);
}

CPaintDC::~CPaintDC() = default;

CClientDC::CClientDC(CWnd* pWnd) : m_pWnd(pWnd)
{
    m_pSurface = vistrel::WindowSurface(pWnd);
}

CClientDC::~CClientDC() = default;

vistrel::Gdiplus::Surface* vistrel::WindowSurface(CWnd* pWnd)
{
    return pWnd && pWnd->m_hWnd ? Backend().PaintSurface(pWnd) : nullptr;
}
