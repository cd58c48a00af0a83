#pragma once
// A GDI-like device context over the graphics layer's surfaces: mapping modes with window and
// viewport origins and extents, and (with the graphics layer) fills, lines, text and BitBlt.

#include "platform/afx/object.h"
#include "platform/win/gdi_objects.h"
#include "platform/win/wnd.h"

#include <memory>
#include <vector>

namespace vistrel::Gdiplus {
class Surface;
class MemorySurface;
class Graphics;
class Region;
class EnhMetafile;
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

// Raster operations of BitBlt and PatBlt.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Text alignment of TextOut.
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;

// DrawText formats.
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
// A line wider than the rectangle ends in "..." (with DT_WORDBREAK: a word wider than the rectangle).
constexpr UINT DT_END_ELLIPSIS = 0x8000;

struct TEXTMETRIC {
    LONG tmHeight = 0;
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0;
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;
    LONG tmMaxCharWidth = 0;
    LONG tmWeight = 0;
    BYTE tmItalic = 0;
    BYTE tmUnderlined = 0;
    BYTE tmStruckOut = 0;
};
using LPTEXTMETRIC = TEXTMETRIC*;

// DrawFrameControl.
constexpr UINT DFC_SCROLL = 3;
constexpr UINT DFC_BUTTON = 4;
constexpr UINT DFCS_SCROLLUP = 0x0000;
constexpr UINT DFCS_SCROLLDOWN = 0x0001;
constexpr UINT DFCS_SCROLLLEFT = 0x0002;
constexpr UINT DFCS_SCROLLRIGHT = 0x0003;
constexpr UINT DFCS_BUTTONPUSH = 0x0010;
constexpr UINT DFCS_BUTTONCHECK = 0x0000;
constexpr UINT DFCS_PUSHED = 0x0200;
constexpr UINT DFCS_CHECKED = 0x0400;
constexpr UINT DFCS_INACTIVE = 0x0100;
constexpr UINT DFCS_FLAT = 0x4000;

// System colours and metrics.
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_3DFACE = 15;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_3DSHADOW = 16;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_3DHILIGHT = 20;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_HOTLIGHT = 26;
COLORREF GetSysColor(int nIndex);
// A brush of the system colour, kept by the system and following its changes; not to be deleted.
HBRUSH GetSysColorBrush(int nIndex);
// Changes system colours, then sends WM_SYSCOLORCHANGE to every top-level window (which passes it
// on to its descendants).
BOOL SetSysColors(int cElements, const int* lpaElements, const COLORREF* lpaRgbValues);
namespace vistrel {
// Puts every system colour back to its default, without notifying (tests).
void ResetSysColors();
} // namespace vistrel
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXICONSPACING = 38;
constexpr int SM_CYICONSPACING = 39;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXDRAG = 68;
constexpr int SM_CYDRAG = 69;
// The sizing frame around a resizable window (SM_CXSIZEFRAME).
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
int GetSystemMetrics(int nIndex);

struct HDC__;
using HDC = HDC__*;

class CDC : public CObject {
    DECLARE_DYNAMIC(CDC)

public:
    CDC();
    ~CDC() override;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // This context's handle (for Gdiplus::Graphics(HDC)); FromHandle gives back the live context.
    HDC m_hDC = nullptr;
    HDC GetSafeHdc() const { return m_hDC; }
    static CDC* FromHandle(HDC hDC);

    // A memory context drawing on the bitmap selected into it (at first a 1 x 1 monochrome one).
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();
    CBitmap* SelectObject(CBitmap* pBitmap);
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CFont* SelectObject(CFont* pFont);
    CGdiObject* SelectStockObject(int nIndex);
    CFont* GetCurrentFont() const { return m_pSelFont; }

    // Drawing, in logical coordinates through the mapping. Rectangles exclude their right and bottom
    // edges and lines their last point, as in GDI.
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    void FillRect(LPCRECT lpRect, CBrush* pBrush);
    void FrameRect(LPCRECT lpRect, CBrush* pBrush);
    // Frames a region given in logical coordinates, as GDI frames the region's pixels: the pixels of
    // the region within nWidth across or nHeight down of a pixel outside it take the brush.
    BOOL FrameRgn(const vistrel::Gdiplus::Region* pRgn, CBrush* pBrush, int nWidth, int nHeight);
    // Plays an enhanced metafile with its frame mapped onto a rectangle in logical coordinates,
    // through this context's mapping and clip. FALSE without a metafile or a surface to draw on.
    BOOL PlayEnhMetaFile(const vistrel::Gdiplus::EnhMetafile* pMetafile, LPCRECT lpBounds);
    void InvertRect(LPCRECT lpRect);
    void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
    BOOL DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState);
    void DrawFocusRect(LPCRECT lpRect);
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    BOOL Rectangle(LPCRECT lpRect) { return Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    BOOL Ellipse(int x1, int y1, int x2, int y2);
    BOOL Ellipse(LPCRECT lpRect) { return Ellipse(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const { return m_currentPos; }
    BOOL Polyline(const POINT* lpPoints, int nCount);
    BOOL Polygon(const POINT* lpPoints, int nCount);
    COLORREF SetPixel(int x, int y, COLORREF crColor);
    COLORREF GetPixel(int x, int y) const;
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop);
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    // The icon's large picture at its own size (see ::DrawIcon in icons.h).
    BOOL DrawIcon(int x, int y, HICON hIcon);
    BOOL DrawIcon(POINT point, HICON hIcon) { return DrawIcon(point.x, point.y, hIcon); }

    COLORREF SetBkColor(COLORREF crColor);
    COLORREF GetBkColor() const { return m_bkColor; }
    COLORREF SetTextColor(COLORREF crColor);
    COLORREF GetTextColor() const { return m_textColor; }
    int SetBkMode(int nBkMode);
    int GetBkMode() const { return m_bkMode; }

    // Text in the selected font, in logical coordinates; glyphs stay upright whatever the mapping's
    // axis directions. An opaque background fills each text box with the background colour.
    UINT SetTextAlign(UINT nFlags);
    UINT GetTextAlign() const { return m_textAlign; }
    BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount);
    BOOL TextOut(int x, int y, const CString& str) { return TextOut(x, y, str.GetString(), str.GetLength()); }
    // Returns the height of the text in logical units; DT_CALCRECT only measures, setting the
    // rectangle's right and bottom.
    int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
    {
        return DrawText(str.GetString(), str.GetLength(), lpRect, nFormat);
    }
    CSize GetTextExtent(LPCTSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const { return GetTextExtent(str.GetString(), str.GetLength()); }
    BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const;

    // Clip, in logical coordinates; kept in device pixels as disjoint rectangles (a region once a
    // rectangle was excluded). The results are NULLREGION (1), SIMPLEREGION (2) or COMPLEXREGION (3).
    int IntersectClipRect(int x1, int y1, int x2, int y2);
    int IntersectClipRect(LPCRECT lpRect)
    {
        return IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    }
    int ExcludeClipRect(int x1, int y1, int x2, int y2);
    int ExcludeClipRect(LPCRECT lpRect)
    {
        return ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    }
    int GetClipBox(LPRECT lpRect) const;
    // The clip's bounding device rectangle; false when the context does not clip.
    bool GetDeviceClip(CRect& rect) const
    {
        rect = m_clip;
        return m_hasClip;
    }
    // The clip's device rectangles (one for a rectangular clip, none for an empty one); meaningful
    // while GetDeviceClip is true.
    const std::vector<CRect>& GetDeviceClipParts() const { return m_clipParts; }
    void SelectClipRgnNull();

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
    vistrel::Gdiplus::Surface* GetSurface() const;
    // World-to-device of the mapping, as a Gdiplus::Graphics over this context uses it.
    void GetMappingMatrix(float m[6]) const;

    int SaveDC();
    BOOL RestoreDC(int nSavedDC);

protected:
    void ApplyFixedMode();
    struct State {
        int mapMode;
        CPoint windowOrg, viewportOrg;
        CSize windowExt, viewportExt;
        CRect clip;
        std::vector<CRect> clipParts;
        bool hasClip;
        COLORREF bk, text;
        int bkMode;
        CFont* font;
        UINT textAlign;
    };
    // Device rectangle of a logical one, normalised.
    CRect ToDevice(int x1, int y1, int x2, int y2) const;
    void FillDevice(const CRect& r, COLORREF clr);

    bool m_bMemory = false;
    HBITMAP m_hBitmap = nullptr; // selected into a memory context
    HBITMAP m_hDefaultBitmap = nullptr;
    CBitmap* m_pSelBitmap = nullptr;
    CPen* m_pSelPen = nullptr;
    CBrush* m_pSelBrush = nullptr;
    CFont* m_pSelFont = nullptr;
    UINT m_textAlign = TA_LEFT | TA_TOP;
    CPoint m_currentPos{0, 0};
    COLORREF m_bkColor = 0xFFFFFF;
    COLORREF m_textColor = 0;
    int m_bkMode = OPAQUE;
    // Sets the clip to these disjoint device rectangles and their bounds.
    int SetClipParts(std::vector<CRect> parts);
    CRect m_clip;
    std::vector<CRect> m_clipParts;
    bool m_hasClip = false;
    int m_mapMode = MM_TEXT;
    CPoint m_windowOrg{0, 0};
    CPoint m_viewportOrg{0, 0};
    CSize m_windowExt{1, 1};
    CSize m_viewportExt{1, 1};
    int m_dpiX = 96;
    int m_dpiY = 96;
    BOOL m_bPrinting = FALSE;
    // The paper of a printer context in device units, answered by GetDeviceCaps whether or not a
    // page is open; empty for other contexts.
    CSize m_paperSize{0, 0};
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
// client size, made on first use and kept per window). drawn, when given, is the only part of the
// client area the caller draws on (a paint's update area); null for anywhere.
Gdiplus::Surface* WindowSurface(CWnd* pWnd, const RECT* drawn = nullptr);
// Gives a painter in device pixels the context's clip (nothing when the context does not clip).
void ApplyDeviceClip(Gdiplus::Graphics& g, const CDC& dc);
} // namespace vistrel
