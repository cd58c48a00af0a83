#include "editor/mapped_bitmap_button.h"

#include "platform/win/dc.h"

IMPLEMENT_DYNAMIC(CMappedBitmapButton, CWnd)

BEGIN_MESSAGE_MAP(CMappedBitmapButton, CButton)
ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

BOOL CMappedBitmapButton::LoadImageStrip(UINT nIDBitmap)
{
    // A fresh list; the id is kept for a reload after a colour change.
    m_images.DeleteImageList();
    m_nBitmapID = int(nIDBitmap);
    CBitmap bitmap;
    if (!bitmap.LoadMappedBitmap(nIDBitmap))
        return FALSE;
    BITMAP info;
    if (!bitmap.GetBitmap(&info) || info.bmWidth < kImageCount || info.bmHeight <= 0)
        return FALSE;
    // The list keeps the pictures at the bitmap's own depth.
    const UINT depth = info.bmBitsPixel <= 4    ? ILC_COLOR4
                       : info.bmBitsPixel <= 8  ? ILC_COLOR8
                       : info.bmBitsPixel <= 16 ? ILC_COLOR16
                                                : ILC_COLOR24;
    if (!m_images.Create(info.bmWidth / kImageCount, info.bmHeight, depth, kImageCount, 0))
        return FALSE;
    if (m_images.Add(&bitmap, static_cast<CBitmap*>(nullptr)) < 0) {
        m_images.DeleteImageList();
        return FALSE;
    }
    return TRUE;
}

void CMappedBitmapButton::SizeToImage()
{
    IMAGEINFO info;
    if (!m_hWnd || !m_images.GetImageInfo(0, &info))
        return;
    const CRect image(info.rcImage);
    SetWindowPos(nullptr, 0, 0, image.Width(), image.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
}

BOOL CMappedBitmapButton::AttachToDlgItem(UINT nID, CWnd* pParent, UINT nIDBitmap)
{
    if (!SubclassDlgItem(nID, pParent))
        return FALSE;
    if (!LoadImageStrip(nIDBitmap))
        return FALSE;
    SizeToImage();
    return TRUE;
}

void CMappedBitmapButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    if (!dc || m_images.GetImageCount() == 0)
        return;
    // The focus is tested before the disabled state: a disabled button with the focus looks focused.
    const UINT state = lpDrawItemStruct->itemState;
    int image = kNormal;
    if (state & ODS_SELECTED)
        image = kPressed;
    else if (state & ODS_FOCUS)
        image = kFocused;
    else if (state & ODS_DISABLED)
        image = kDisabled;
    if (image >= m_images.GetImageCount())
        image = kNormal;
    m_images.Draw(dc, image, CPoint(lpDrawItemStruct->rcItem.left, lpDrawItemStruct->rcItem.top), ILD_NORMAL);
}

void CMappedBitmapButton::OnSysColorChange()
{
    CButton::OnSysColorChange();
    // The pictures follow the new colours.
    if (m_images.GetImageCount() == kImageCount && m_nBitmapID >= 0)
        LoadImageStrip(UINT(m_nBitmapID));
    Invalidate();
}
