#pragma once
// Print preview: a view that takes the frame's pane while it shows pages drawn by the printing view's
// OnPrint, one or two at a time, zoomed out to fit or in, with the preview dialog bar's commands.

#include "platform/win/dialog_bar.h"
#include "platform/win/printing.h"
#include "platform/win/scroll_view.h"

#include <vector>

constexpr UINT AFX_IDW_PREVIEW_BAR = 0xE805;
constexpr UINT AFX_IDW_PANE_SAVE = 0xEA21;
constexpr UINT AFX_IDD_PREVIEW_TOOLBAR = 30721;
constexpr UINT AFX_ID_PREVIEW_CLOSE = 0xE300;
constexpr UINT AFX_ID_PREVIEW_NUMPAGE = 0xE301;
constexpr UINT AFX_ID_PREVIEW_NEXT = 0xE302;
constexpr UINT AFX_ID_PREVIEW_PREV = 0xE303;
constexpr UINT AFX_ID_PREVIEW_PRINT = 0xE304;
constexpr UINT AFX_ID_PREVIEW_ZOOMIN = 0xE305;
constexpr UINT AFX_ID_PREVIEW_ZOOMOUT = 0xE306;
constexpr UINT AFX_IDP_COMMAND_FAILURE = 0xF109;
// The frame's keys while a preview shows, in place of its own: Escape closes the preview. An
// application may register a table of its own under this id.
constexpr UINT AFX_IDR_PREVIEW_ACCEL = 0xE701;
// The page-number text of the preview: "one page\nseveral pages" as printf formats.
constexpr UINT AFX_IDS_PREVIEWPAGEDESC = 0xEF1E;

// What the frame looked like before the preview.
class CPrintPreviewState {
public:
    UINT nIDMainPane = AFX_IDW_PANE_FIRST;
    HWND hWndMainPane = nullptr; // hidden while the preview shows
    CView* pViewActiveOld = nullptr;
    HACCEL hAccelTable = nullptr; // the frame's own keys, given back when the preview closes
};

// The device context pages are drawn on: a printer-like context (the default printer's page at 72
// units per inch) over a memory bitmap, one per page.
class CPreviewDC : public CDC {
public:
    CPreviewDC();
    ~CPreviewDC() override;
    // A fresh white page.
    void StartPage();
    CSize PageSize() const { return m_page; }
    vistrel::PixelBuffer Page() const;

private:
    CSize m_page;
    CBitmap m_bitmap;
    CBitmap* m_pOld = nullptr;
};

class CPreviewView : public CScrollView {
    DECLARE_DYNCREATE(CPreviewView)

public:
    CPreviewView();
    ~CPreviewView() override;

    enum { ZOOM_OUT = 0, ZOOM_MIDDLE = 1, ZOOM_IN = 2 };

    // Prepares printing on the print view for a preview (OnPreparePrinting, OnBeginPrinting) and
    // draws the first pages; FALSE when the preparation fails.
    virtual BOOL SetPrintView(CView* pPrintView);
    // Shows the pages from nPage on.
    void SetCurrentPage(UINT nPage, BOOL bClearRatios);
    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override {}
    // The pictures of the pages shown now, as the print view drew them.
    const std::vector<vistrel::PixelBuffer>& PagePictures() const { return m_pages; }
    // Sets the page-number text shown under the pages: "Page 2", or "Pages 2-3" for two pages.
    virtual void OnDisplayPageNumber(UINT nPage, UINT nPagesDisplayed);
    const CString& PageNumberText() const { return m_strPageNumber; }

    void OnPreviewClose();
    void OnPreviewPrint();
    void OnNextPage();
    void OnPrevPage();
    void OnNumPageChange();
    void OnZoomIn();
    void OnZoomOut();
    void OnUpdateNextPage(CCmdUI* pCmdUI);
    void OnUpdatePrevPage(CCmdUI* pCmdUI);
    void OnUpdateNumPageChange(CCmdUI* pCmdUI);
    void OnUpdateZoomIn(CCmdUI* pCmdUI);
    void OnUpdateZoomOut(CCmdUI* pCmdUI);

    CPrintPreviewState* m_pPreviewState = nullptr;
    CDialogBar* m_pToolBar = nullptr; // owned; destroyed with the preview
    CView* m_pPrintView = nullptr;
    CPreviewDC* m_pPreviewDC = nullptr;
    CPrintInfo* m_pPreviewInfo = nullptr;
    UINT m_nMaxPages = 2; // pages that may show at once
    UINT m_nPages = 1;    // pages shown now
    int m_nZoomOutPages = 1;
    UINT m_nZoomState = ZOOM_OUT;
    UINT m_nCurrentPage = 1;

    DECLARE_MESSAGE_MAP()

protected:
    friend class CView;
    // Draws the shown pages through the print view.
    void RenderPages();
    // Puts the frame back as it was and destroys the bar and this view.
    void ClosePreview();
    std::vector<vistrel::PixelBuffer> m_pages;
    CString m_strPageNumber;
};
