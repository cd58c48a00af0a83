#pragma once
// Image lists: equal-sized pictures kept in one list, added from bitmap strips with a mask colour and
// drawn by index. Masked pixels are kept transparent.

#include "platform/base/pixel_buffer.h"
#include "platform/win/gdi_objects.h"

#include <vector>

// Creation flags: a mask, and the colour depth the pictures are kept at.
constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_COLORDDB = 0x00FE;
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR16 = 0x0010;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
constexpr UINT ILD_BLEND25 = 0x0002;
constexpr UINT ILD_BLEND50 = 0x0004;
constexpr UINT ILD_MASK = 0x0010;
constexpr UINT ILD_FOCUS = ILD_BLEND25;
constexpr UINT ILD_SELECTED = ILD_BLEND50;
constexpr UINT ILD_BLEND = ILD_BLEND50;
constexpr COLORREF CLR_NONE = 0xFFFFFFFFu;
constexpr COLORREF CLR_DEFAULT = 0xFF000000u;

struct IMAGEINFO {
    HBITMAP hbmImage = nullptr;
    HBITMAP hbmMask = nullptr;
    RECT rcImage{0, 0, 0, 0}; // where the picture lies in the list's strip
};

class CDC;
class CWnd;

namespace vistrel {

struct DragImageState {
    bool dragging = false; // between BeginDrag and EndDrag
    bool visible = false;
    PixelBuffer image;
    POINT hotSpot{0, 0};
    POINT screen{0, 0}; // where the hot spot is, in screen coordinates
    HWND lock = nullptr;
};
const DragImageState& CurrentDragImage();

} // namespace vistrel

class CImageList {
public:
    CImageList() = default;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // An empty list of cx x cy pictures; nInitial and nGrow only reserve room. FALSE for sizes under 1.
    // The colour depth of nFlags (ILC_COLOR4 to ILC_COLOR32) is the depth pictures are kept at.
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // A list of the bitmap resource's pictures, cx wide, with crMask transparent (CLR_NONE: no mask).
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL DeleteImageList();
    bool IsCreated() const { return m_created; }
    HGDIOBJ GetSafeHandle() const { return m_created ? const_cast<CImageList*>(this) : nullptr; }

    // Cuts the bitmap into pictures of the list's width, one per whole slice left to right (a strip
    // narrower than one picture gives one); pixels of crMask become transparent when the list has a
    // mask. Returns the index of the first picture added, or -1.
    int Add(CBitmap* pbmImage, COLORREF crMask);
    // The same with a monochrome mask bitmap: its white pixels are transparent.
    int Add(CBitmap* pbmImage, CBitmap* pbmMask);
    // One picture from pixels of the list's size (ARGB; transparent pixels stay so when the list has
    // a mask); -1 for another size.
    int Add(const vistrel::PixelBuffer& picture);
    // Replaces picture nImage; FALSE for a bad index or another size.
    BOOL Replace(int nImage, const vistrel::PixelBuffer& picture);
    // Removes picture nImage, or every picture for -1.
    BOOL Remove(int nImage);
    int GetImageCount() const { return int(m_images.size()); }
    CSize GetImageSize() const { return CSize(m_cx, m_cy); }
    BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const;
    UINT Flags() const { return m_flags; }
    // The colour depth pictures are kept at, in bits per pixel.
    int BitsPerPixel() const;
    int GrowBy() const { return m_grow; }
    // The picture's pixels (ARGB, transparent where masked); an empty buffer for a bad index.
    vistrel::PixelBuffer Picture(int nImage) const;

    // Draws the picture with its top-left corner at pt, masked pixels left as they were (ILD_NORMAL
    // and ILD_TRANSPARENT); ILD_MASK draws the mask, black where the picture is opaque and white
    // elsewhere. Nothing for a bad index.
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) const;
    // The same with more say: only the sz part of the picture from its top-left corner (0 x 0: all
    // of it); transparent pixels in clrBk unless it is CLR_NONE or CLR_DEFAULT or the style has
    // ILD_TRANSPARENT; with ILD_BLEND25 or ILD_BLEND50 the opaque pixels mixed a quarter or a half
    // with clrFg (CLR_DEFAULT: the highlight colour; CLR_NONE: no mixing).
    BOOL DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle) const;

    // The drag image, one per process: a picture of the list that follows the pointer, its hot spot
    // under the pointer. Points are relative to the lock window's upper-left corner (screen points
    // without one). The image shows from DragEnter to DragLeave.
    BOOL BeginDrag(int nImage, CPoint ptHotSpot);
    static BOOL DragEnter(CWnd* pWndLock, CPoint point);
    static BOOL DragMove(CPoint pt);
    static BOOL DragLeave(CWnd* pWndLock);
    static BOOL DragShowNolock(BOOL bShow);
    static void EndDrag();

private:
    // A picture reduced to the list's colour depth.
    vistrel::PixelBuffer Reduced(vistrel::PixelBuffer picture) const;

    bool m_created = false;
    int m_cx = 0, m_cy = 0;
    UINT m_flags = 0;
    int m_grow = 0;
    std::vector<vistrel::PixelBuffer> m_images;
};
