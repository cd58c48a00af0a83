#pragma once
// An owner-drawn push button that shows one of four images of a bitmap strip (normal, pressed,
// focused, disabled), loaded with the system's button colours and loaded again when they change.
// The print preview's bar and the format dialogs use it.

#include "platform/win/controls.h"
#include "platform/win/image_list.h"

class CMappedBitmapButton : public CButton {
    DECLARE_DYNAMIC(CMappedBitmapButton)

public:
    // The images of the strip, in this order.
    enum { kNormal = 0, kPressed = 1, kFocused = 2, kDisabled = 3, kImageCount = 4 };

    // Loads the bitmap with the system colour mapping as four images of a quarter of its width.
    // FALSE when the bitmap cannot be loaded or the list not made; the button then has no images.
    BOOL LoadImageStrip(UINT nIDBitmap);
    // Gives the button the first image's size, leaving its place, z-order and activation alone.
    void SizeToImage();
    // Takes the place of the parent's button nID and gives it the strip of nIDBitmap.
    BOOL AttachToDlgItem(UINT nID, CWnd* pParent, UINT nIDBitmap);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void OnSysColorChange();

    int GetBitmapID() const { return m_nBitmapID; }
    const CImageList& Images() const { return m_images; }

    DECLARE_MESSAGE_MAP()

private:
    CImageList m_images;
    int m_nBitmapID = -1;
};
