#pragma once
// A GDI-like device context over the graphics layer's surfaces: mapping modes with window and
// viewport origins and extents, and (with the graphics layer) fills, lines, text and BitBlt.

#include "platform/win/wnd.h"

#include <memory>
#include <vector>

namespace vistrel::Gdiplus {
class Surface;
class MemorySurface;
class Graphics;
} // namespace vistrel::Gdiplus

// Mapping modes.
constexpr int MM_TEXT = 1;
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

// GetDeviceCaps indices.
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;

class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Mapping: device = (logical - windowOrg) * viewportExt / windowExt + viewportOrg.
    int SetMapMode(int nMapMode);
    int GetMapMode() const { return m_mapMode; }
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint GetWindowOrg() const { return m_windowOrg; }
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint GetViewportOrg() const { return m_viewportOrg; }
    CPoint OffsetViewportOrg(int dx, int dy);
    CPoint OffsetWindowOrg(int dx, int dy);
    // Extents take effect only in MM_ISOTROPIC and MM_ANISOTROPIC.
    CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
    CSize GetWindowExt() const { return m_windowExt; }
    CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
    CSize GetViewportExt() const { return m_viewportExt; }
    void LPtoDP(LPPOINT lpPoints, int nCount = 1) const;
    void LPtoDP(LPRECT lpRect) const;
    void LPtoDP(SIZE* lpSize) const;
    void DPtoLP(LPPOINT lpPoints, int nCount = 1) const;
    void DPtoLP(LPRECT lpRect) const;
    void DPtoLP(SIZE* lpSize) const;

    int GetDeviceCaps(int nIndex) const;
    BOOL IsPrinting() const { return m_bPrinting; }

    // The drawing target, when there is one (null for an information context).
    vistrel::Gdiplus::Surface* GetSurface() const { return m_pSurface; }

    int SaveDC();
    BOOL RestoreDC(int nSavedDC);

protected:
    void ApplyFixedMode();
    struct State {
        int mapMode;
        CPoint windowOrg, viewportOrg;
        CSize windowExt, viewportExt;
    };
    int m_mapMode = MM_TEXT;
    CPoint m_windowOrg{0, 0};
    CPoint m_viewportOrg{0, 0};
    CSize m_windowExt{1, 1};
    CSize m_viewportExt{1, 1};
    int m_dpiX = 96;
    int m_dpiY = 96;
    BOOL m_bPrinting = FALSE;
    vistrel::Gdiplus::Surface* m_pSurface = nullptr;
    std::vector<State> m_saved;
};

// The device context of a window's paint: BeginPaint / EndPaint around the WM_PAINT handler.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
    struct {
        RECT rcPaint;
        BOOL fErase;
    } m_ps{};

protected:
    CWnd* m_pWnd;
};

// A window's client-area context outside painting.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    CWnd* m_pWnd;
};

namespace vistrel {
// The surface a window paints on; supplied by the backend (headless: a memory surface of the
// client size, made on first use and kept per window).
Gdiplus::Surface* WindowSurface(CWnd* pWnd);
} // namespace vistrel
