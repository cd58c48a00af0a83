#pragma once
// Image lists: equal-sized pictures kept in one list, added from bitmap strips with a mask colour and
// drawn by index. Masked pixels are kept transparent.

#include "platform/base/pixel_buffer.h"
#include "platform/win/gdi_objects.h"

#include <vector>

constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;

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
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    BOOL DeleteImageList();
    bool IsCreated() const { return m_created; }

    // Cuts the bitmap into pictures of the list's width, left to right; pixels of crMask become
    // transparent when the list has a mask. Returns the index of the first picture added, or -1.
    int Add(CBitmap* pbmImage, COLORREF crMask);
    int GetImageCount() const { return int(m_images.size()); }
    CSize GetImageSize() const { return CSize(m_cx, m_cy); }
    UINT Flags() const { return m_flags; }
    // The picture's pixels (ARGB, transparent where masked); an empty buffer for a bad index.
    vistrel::PixelBuffer Picture(int nImage) const;

    // Draws the picture with its top-left corner at pt; nothing for a bad index.
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) const;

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
    bool m_created = false;
    int m_cx = 0, m_cy = 0;
    UINT m_flags = 0;
    std::vector<vistrel::PixelBuffer> m_images;
};
