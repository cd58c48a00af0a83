#pragma once
// The print preview of the editing view: the standard preview with its dialog bar (dialog 246),
// whose six buttons show mapped bitmap strips, and the One/Two Page button that follows the number of
// pages shown.

#include "editor/mapped_bitmap_button.h"
#include "platform/win/print_preview.h"

class CMyPreviewView : public CPreviewView {
    DECLARE_DYNCREATE(CMyPreviewView)

public:
    // The bitmaps of the bar's buttons; the One/Two Page button shows 305 while two pages show.
    static constexpr UINT kPrintBitmap = 307;
    static constexpr UINT kNextPageBitmap = 304;
    static constexpr UINT kTwoPageBitmap = 305;
    static constexpr UINT kPrevPageBitmap = 306;
    static constexpr UINT kOnePageBitmap = 308;
    static constexpr UINT kZoomInBitmap = 309;
    static constexpr UINT kZoomOutBitmap = 310;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnUpdateNumPageChange(CCmdUI* pCmdUI);

    // The bar's buttons, in the order Print, Next Page, Previous Page, One/Two Page, Zoom In, Zoom Out.
    CMappedBitmapButton m_print;
    CMappedBitmapButton m_nextPage;
    CMappedBitmapButton m_prevPage;
    CMappedBitmapButton m_numPage;
    CMappedBitmapButton m_zoomIn;
    CMappedBitmapButton m_zoomOut;
    // Whether the button shows the two-page picture.
    BOOL m_bTwoPageImage = FALSE;

    DECLARE_MESSAGE_MAP()
};
