#pragma once
// GDI objects of the device context: pens, brushes, fonts and bitmaps.

#include "platform/base/pixel_buffer.h"
#include "platform/win/wnd.h"

#include <memory>

namespace vistrel::Gdiplus {
class MemorySurface;
}

struct HBITMAP__;
using HBITMAP = HBITMAP__*;
struct HDC__;
using HDC = HDC__*;
using HGDIOBJ = void*;
class CDC;

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int DEFAULT_GUI_FONT = 17;

struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 1;
    WORD bmBitsPixel = 0;
    void* bmBits = nullptr;
};

class CGdiObject {
public:
    virtual ~CGdiObject() = default;
    BOOL DeleteObject();
    // The object's handle, or null when none was created.
    HGDIOBJ m_hObject = nullptr;
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

protected:
    virtual void Release() = 0;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
    ~CPen() override { Release(); }
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    int m_style = PS_SOLID;
    int m_width = 1;
    COLORREF m_color = 0;

protected:
    void Release() override { m_hObject = nullptr; }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
    ~CBrush() override { Release(); }
    BOOL CreateSolidBrush(COLORREF crColor);
    BOOL CreateStockNull();
    // The brush of a handle (a brush's handle is the brush itself); null for null.
    static CBrush* FromHandle(HGDIOBJ hBrush) { return static_cast<CBrush*>(hBrush); }
    COLORREF m_color = 0;
    BOOL m_bNull = FALSE;

protected:
    void Release() override { m_hObject = nullptr; }
};

// Font weights and sizes of a logical font.
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr int LF_FACESIZE = 32;
constexpr BYTE DEFAULT_CHARSET = 1;

struct LOGFONT {
    LONG lfHeight = 0; // logical units; negative: character (em) height, positive: cell height
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = FW_NORMAL;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = DEFAULT_CHARSET;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};
};
using LPLOGFONT = LOGFONT*;

// A logical font; the face is resolved and scaled through the DC it is selected into.
class CFont : public CGdiObject {
public:
    CFont() = default;
    ~CFont() override { Release(); }
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                    BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename);
    // nPointSize in tenths of a point, converted to logical units of pDC (the screen when null).
    BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC = nullptr);
    int GetLogFont(LOGFONT* pLogFont) const;
    const LOGFONT& LogFont() const { return m_lf; }
    // The font of a handle (a font's handle is the font itself); null for null.
    static CFont* FromHandle(HGDIOBJ hFont) { return static_cast<CFont*>(hFont); }

protected:
    void Release() override { m_hObject = nullptr; }
    LOGFONT m_lf;
};

// A device-dependent bitmap: pixels on a memory surface.
class CBitmap : public CGdiObject {
public:
    CBitmap() = default;
    ~CBitmap() override { Release(); }
    // A bitmap of the DC's depth (a memory DC still holding its default bitmap makes a monochrome one).
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
    // A bitmap holding a copy of the pixels (32-bit).
    BOOL CreateFromPixels(const vistrel::PixelBuffer& pixels);
    // A 32-bit bitmap drawn on in the buffer's own memory, without a copy; FALSE for an empty buffer.
    BOOL CreateOverPixels(vistrel::PixelBuffer&& pixels);
    // A bitmap drawing on the memory of another 32-bit bitmap, through a surface of its own (see
    // MemorySurface::ShareMemory), for drawing on parts of one picture from several threads; it
    // must be deleted before the other bitmap.
    BOOL CreateSharing(const CBitmap& other);
    // The bitmap's pixels, without a copy for a bitmap made over a buffer; the bitmap is deleted. It
    // must not be selected into a DC.
    vistrel::PixelBuffer TakePixels();
    // The bitmap resource of that id (see platform/win/resources.h).
    BOOL LoadBitmap(UINT nIDResource);
    // The bitmap resource with its colours mapped to the system's button colours, as toolbar and
    // button pictures are loaded: black, dark grey (128), light grey (192) and white become the
    // button text, shadow, face and highlight colours.
    BOOL LoadMappedBitmap(UINT nIDBitmap);
    int GetBitmap(BITMAP* pBitMap) const;
    CSize GetBitmapDimension() const;
    BOOL Attach(HBITMAP h);
    HBITMAP Detach();
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }

protected:
    void Release() override;
};

// Device-independent bitmaps.
constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
    WORD bfType = 0x4D42; // "BM"
    DWORD bfSize = 0;
    WORD bfReserved1 = 0;
    WORD bfReserved2 = 0;
    DWORD bfOffBits = 0;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

struct BITMAPINFOHEADER {
    DWORD biSize = 40;
    LONG biWidth = 0;
    LONG biHeight = 0; // positive: bottom-up rows
    WORD biPlanes = 1;
    WORD biBitCount = 0;
    DWORD biCompression = BI_RGB;
    DWORD biSizeImage = 0;
    LONG biXPelsPerMeter = 0;
    LONG biYPelsPerMeter = 0;
    DWORD biClrUsed = 0;
    DWORD biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
    BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
using LPBITMAPINFO = BITMAPINFO*;

// The rows [uStartScan, uStartScan + cScanLines) of the bitmap, counted from the bottom for a
// bottom-up header, as 24- or 32-bit pixels; with lpvBits null only the header is filled in (size of
// the picture's bits in biSizeImage). Returns the rows copied, 0 for another depth or a bad handle.
// lpvBits must hold the rows asked for, each padded to 4 bytes.
int GetDIBits(HDC hdc, HBITMAP hbm, UINT uStartScan, UINT cScanLines, void* lpvBits, LPBITMAPINFO lpbi, UINT uUsage);

// The handle of a stock pen, brush or font (DEFAULT_GUI_FONT: the font of dialogs and bars); null for
// an unknown index. Stock objects live for the whole process.
HGDIOBJ GetStockObject(int nIndex);

// Deletes a bitmap handle that no CBitmap owns (the caller's of a returned handle); unknown handles are
// ignored.
BOOL DeleteObject(HGDIOBJ hObject);

namespace vistrel {
// The surface and depth behind a live bitmap handle, or null.
Gdiplus::MemorySurface* BitmapSurface(HBITMAP h);
int BitmapBitsPixel(HBITMAP h);
// A new bitmap handle over a copy of the pixels (the caller deletes it), or null for an empty buffer.
HBITMAP CreateBitmapHandle(const PixelBuffer& pixels, int bitsPixel = 32);
PixelBuffer BitmapPixels(HBITMAP h);
} // namespace vistrel
