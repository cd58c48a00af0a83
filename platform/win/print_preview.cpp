/*
 * Runs a view's print job and shows the same drawing on screen as a preview. Both paths go through
 * the view's OnPreparePrinting, OnBeginPrinting, OnPrepareDC, OnPrint and OnEndPrinting with one
 * CPrintInfo that carries the page range and the stop flag; the device context is what differs.
 * DoPrintPreview hides the frame's main pane, gives its id to the preview view and notes the
 * former state in CPrintPreviewState. Page, page-count and zoom commands then meet in
 * SetCurrentPage, which has the pages drawn into pictures that OnDraw only scales. ClosePreview
 * hands the frame back and destroys the view.
 */
#include "platform/win/print_preview.h"

#include "platform/gfx/graphics.h"
#include "platform/win/dialog.h"
#include "platform/win/toolbar.h"

#include <algorithm>
#include <cstdio>

namespace gp = vistrel::Gdiplus;

namespace {

const AcceleratorTemplate kPreviewKeys{AFX_IDR_PREVIEW_ACCEL, {{FVIRTKEY, VK_ESCAPE, WORD(AFX_ID_PREVIEW_CLOSE)}}};

// The preview's keys: the application's table of that id, else the standard one.
HACCEL PreviewKeys()
{
    // Fails when the application has no table under this id; only then is the standard one
    // registered, so an application's own table wins.
    if (HACCEL keys = LoadAccelerators(nullptr, AFX_IDR_PREVIEW_ACCEL))
        return keys;
    vistrel::RegisterAcceleratorTemplate(&kPreviewKeys);
    return LoadAccelerators(nullptr, AFX_IDR_PREVIEW_ACCEL);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The print job of a view

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

// Returning FALSE ends the job or the preview before OnBeginPrinting, so a view has nothing to
// undo after a cancelled dialog.
BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    if (!pInfo)
        return FALSE;
    // A preview or a direct job prints on the default printer without asking.
    if (pInfo->m_bPreview || pInfo->m_bDirect)
        return TRUE;
    // Set before DoModal, which passes the parent on to the backend with the request.
    pInfo->m_pPD->m_pParent = this;
    return pInfo->m_pPD->DoModal() == IDOK;
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

// By default every page gets the whole drawing; a view with several pages has to override this or
// shift the origin in OnPrepareDC according to m_nCurPage.
void CView::OnPrint(CDC* pDC, CPrintInfo*)
{
    OnDraw(pDC);
}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CView::OnFilePrint()
{
    CPrintInfo info;
    // A cancelled dialog ends here without a message, unlike a StartDoc failure below.
    if (!OnPreparePrinting(&info))
        return;
    CPrinterDC dc;
    DOCINFO di;
    di.lpszDocName = m_pDocument ? m_pDocument->GetTitle().GetString() : "";
    di.lpszOutput = info.m_pPD->OutputPath();
    // Runs before StartDoc, so the failure branch must call OnEndPrinting as well to let the view
    // release what it allocated here.
    OnBeginPrinting(&dc, &info);
    if (dc.StartDoc(&di) <= 0) {
        OnEndPrinting(&dc, &info);
        AfxMessageBox("Failed to print the document.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Read after OnBeginPrinting, so a page count that the view sets there with SetMaxPage still
    // counts. A view that sets none leaves 0xFFFF and has to end the job by clearing
    // m_bContinuePrinting.
    const UINT last = info.GetToPage();
    for (info.m_nCurPage = info.GetFromPage(); info.m_nCurPage <= last && info.m_bContinuePrinting; ++info.m_nCurPage) {
        // Comes before StartPage so that a view which finds itself past its last page can stop the
        // job without starting another page.
        OnPrepareDC(&dc, &info);
        if (!info.m_bContinuePrinting)
            break;
        if (dc.StartPage() <= 0)
            break;
        // Refilled for each page in device units and then turned into the logical units
        // OnPrepareDC has just set up, so it must follow that call. A view may therefore shrink it
        // for headers without affecting the next page.
        info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        dc.DPtoLP(&info.m_rectDraw);
        OnPrint(&dc, &info);
        dc.EndPage();
        if (info.m_nCurPage == 0xFFFF)
            break;
    }
    OnEndPrinting(&dc, &info);
    dc.EndDoc();
}

void CView::OnFilePrintPreview()
{
    // Passes to the preview view when DoPrintPreview succeeds; on FALSE it is still owned here and
    // is deleted below.
    auto* state = new CPrintPreviewState;
    if (!DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, this, RUNTIME_CLASS(CPreviewView), state)) {
        AfxMessageBox("Command failed.", MB_OK | MB_ICONEXCLAMATION);
        delete state;
    }
}

// Builds the preview in steps that can each fail: the view object, the bar, the view's window,
// then the print preparation. Each failure undoes the steps before it and leaves pState to the
// caller. The frame's keys and active view change only after the last step that can fail.
BOOL CView::DoPrintPreview(UINT nIDResource, CView* pPrintView, CRuntimeClass* pPreviewViewClass,
                           CPrintPreviewState* pState)
{
    CFrameWnd* frame = pPrintView ? pPrintView->GetParentFrame() : nullptr;
    if (!frame || !pState || !pPreviewViewClass)
        return FALSE;
    CObject* made = pPreviewViewClass->CreateObject();
    // The class given must derive from CPreviewView; an object of another class is deleted and the
    // preview refused.
    auto* view = dynamic_cast<CPreviewView*>(made);
    if (!view) {
        delete made;
        return FALSE;
    }
    // Kept in a unique_ptr while creation can still fail. Once the view's window stands, the view
    // owns the bar through m_pToolBar.
    auto bar = std::make_unique<CDialogBar>();
    if (!bar->Create(frame, nIDResource, CBRS_TOP, AFX_IDW_PREVIEW_BAR)) {
        delete view;
        return FALSE;
    }
    pState->pViewActiveOld = frame->GetActiveView();
    CWnd* pane = frame->GetDlgItem(int(AFX_IDW_PANE_FIRST));
    pState->nIDMainPane = AFX_IDW_PANE_FIRST;
    pState->hWndMainPane = pane ? pane->m_hWnd : nullptr;
    // The hidden pane moves to AFX_IDW_PANE_SAVE so that the preview view can be created as
    // AFX_IDW_PANE_FIRST without two children sharing the id. ClosePreview later finds the pane by
    // the saved id.
    if (pane) {
        pane->ShowWindow(SW_HIDE);
        pane->SetDlgCtrlID(int(AFX_IDW_PANE_SAVE));
    }
    CCreateContext context;
    context.m_pCurrentDoc = pPrintView->GetDocument();
    context.m_pCurrentFrame = frame;
    view->m_pPreviewState = pState;
    view->m_pToolBar = bar.get();
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), frame, AFX_IDW_PANE_FIRST,
                      &context)) {
        // The window failed to come up: nothing of the preview stays.
        frame->RemoveControlBar(bar.get());
        bar->DestroyWindow();
        if (pane) {
            pane->SetDlgCtrlID(int(AFX_IDW_PANE_FIRST));
            pane->ShowWindow(SW_SHOW);
        }
        return FALSE;
    }
    (void)bar.release();
    if (!view->SetPrintView(pPrintView)) {
        // With no state ClosePreview falls back on the print view and the first pane id, which is
        // enough to show the pane again. It leaves the frame's keys alone, as they have not been
        // swapped yet.
        view->m_pPreviewState = nullptr; // the caller keeps the state on failure
        view->ClosePreview();
        return FALSE;
    }
    // The frame's keys are the preview's while it shows: the hidden view's commands stay out of
    // reach, and Escape closes the preview.
    pState->hAccelTable = frame->m_hAccelTable;
    frame->m_hAccelTable = PreviewKeys();
    frame->SetActiveView(view);
    frame->RecalcLayout();
    view->Invalidate();
    return TRUE;
}

// The view's clean-up comes first, while pDC and pInfo still exist: both belong to pView, which
// ClosePreview destroys.
void CView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT, CPreviewView* pView)
{
    OnEndPrinting(pDC, pInfo);
    if (pView)
        pView->ClosePreview();
}

// ---------------------------------------------------------------------------------------------
// Page context

CPreviewDC::CPreviewDC()
{
    // Needed only for its paper size in points, so it may go at the end of the constructor. On A4
    // portrait the bitmap becomes 595 by 842 pixels, one per point.
    CPrinterDC printer; // the default printer's page
    m_page = printer.PageSize();
    CreateCompatibleDC(nullptr);
    m_bPrinting = TRUE;
    m_dpiX = m_dpiY = 72;
    m_bitmap.CreateFromPixels(vistrel::PixelBuffer(m_page.cx, m_page.cy, 0xFFFFFFFFu));
    m_pOld = SelectObject(&m_bitmap);
}

CPreviewDC::~CPreviewDC()
{
    // Takes the bitmap out of the context before the member is destroyed, which happens ahead of
    // the CDC base.
    SelectObject(m_pOld);
}

// The same bitmap serves every page in turn, so a finished picture must be fetched with Page()
// before the next call whitens it. Mapping, origins and clipping are reset because the print view
// may have changed them for the page before.
void CPreviewDC::StartPage()
{
    // Each page starts from the context's defaults.
    SetMapMode(MM_TEXT);
    SetWindowOrg(0, 0);
    SetViewportOrg(0, 0);
    SelectClipRgnNull();
    if (auto* s = vistrel::BitmapSurface(m_bitmap))
        s->WritePixels(vistrel::PixelBuffer(m_page.cx, m_page.cy, 0xFFFFFFFFu), 0, 0);
}

vistrel::PixelBuffer CPreviewDC::Page() const
{
    return vistrel::BitmapPixels(m_bitmap);
}

// ---------------------------------------------------------------------------------------------
// The preview view

IMPLEMENT_DYNCREATE(CPreviewView, CScrollView)

BEGIN_MESSAGE_MAP(CPreviewView, CScrollView)
ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnPreviewClose)
ON_COMMAND(AFX_ID_PREVIEW_PRINT, OnPreviewPrint)
ON_COMMAND(AFX_ID_PREVIEW_NEXT, OnNextPage)
ON_COMMAND(AFX_ID_PREVIEW_PREV, OnPrevPage)
ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, OnNumPageChange)
ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, OnZoomIn)
ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, OnZoomOut)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NEXT, OnUpdateNextPage)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PREV, OnUpdatePrevPage)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, OnUpdateNumPageChange)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMIN, OnUpdateZoomIn)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMOUT, OnUpdateZoomOut)
END_MESSAGE_MAP()

CPreviewView::CPreviewView() = default;

// ClosePreview sets the bar and state pointers to null, so after a normal close only the context
// and the print information are left to delete here.
CPreviewView::~CPreviewView()
{
    // A preview still open when its frame goes: the bar and the state go with it.
    if (m_pToolBar) {
        if (CFrameWnd* frame = dynamic_cast<CFrameWnd*>(m_pToolBar->GetParent()))
            frame->RemoveControlBar(m_pToolBar);
        delete m_pToolBar;
    }
    delete m_pPreviewState;
    delete m_pPreviewDC;
    delete m_pPreviewInfo;
}

BOOL CPreviewView::SetPrintView(CView* pPrintView)
{
    if (!pPrintView)
        return FALSE;
    m_pPrintView = pPrintView;
    m_pPreviewInfo = new CPrintInfo;
    m_pPreviewInfo->m_bPreview = TRUE;
    m_pPreviewInfo->m_nNumPreviewPages = 1;
    // Here the view can set its page range and raise m_nNumPreviewPages; the context is made only
    // if it agrees.
    if (!pPrintView->OnPreparePrinting(m_pPreviewInfo))
        return FALSE;
    m_pPreviewDC = new CPreviewDC;
    pPrintView->OnBeginPrinting(m_pPreviewDC, m_pPreviewInfo);
    // Read after OnBeginPrinting so that both hooks can have their say. A request for 0 pages
    // gives 1, and one for 5 gives 2.
    m_nMaxPages = std::clamp(m_pPreviewInfo->m_nNumPreviewPages, 1u, 2u);
    m_nPages = m_nMaxPages;
    m_nZoomOutPages = int(m_nPages);
    SetCurrentPage(std::max(m_pPreviewInfo->m_nCurPage, m_pPreviewInfo->GetMinPage()), TRUE);
    return TRUE;
}

// The common path of all page, page-count and zoom commands: it clamps the page, redraws the
// pictures, updates the label and repaints, so callers need only change their fields first.
void CPreviewView::SetCurrentPage(UINT nPage, BOOL)
{
    if (!m_pPreviewInfo)
        return;
    // std::clamp needs its low bound no higher than its high one; the inner max ensures this when
    // a view sets a maximum below its minimum, and the minimum page is then shown.
    m_nCurrentPage = std::clamp(nPage, m_pPreviewInfo->GetMinPage(),
                                std::max(m_pPreviewInfo->GetMinPage(), m_pPreviewInfo->GetMaxPage()));
    RenderPages();
    // Counts the pages really drawn, so two-page mode on the last page says "Page 5" and not
    // "Pages 5-6". With nothing drawn it still passes 1.
    OnDisplayPageNumber(m_nCurrentPage, UINT(std::max<size_t>(1, m_pages.size())));
    Invalidate();
}

void CPreviewView::OnDisplayPageNumber(UINT nPage, UINT nPagesDisplayed)
{
    CString formats;
    // A loaded string without a line break cannot be split into its two forms, so the built-in
    // text replaces it.
    if (!AfxLoadString(AFX_IDS_PREVIEWPAGEDESC, formats) || formats.Find('\n') < 0)
        formats = "Page %u\nPages %u-%u";
    // In the built-in text the break is at index 7, giving "Page %u" for one page and "Pages
    // %u-%u" for several. A registered string must keep the same order and number of %u, as
    // snprintf gets matching arguments.
    const int nl = formats.Find('\n');
    const CString one = formats.Left(nl), several = formats.Mid(nl + 1);
    char text[128];
    if (nPagesDisplayed <= 1)
        std::snprintf(text, sizeof text, one.c_str(), nPage);
    else
        std::snprintf(text, sizeof text, several.c_str(), nPage, nPage + nPagesDisplayed - 1);
    m_strPageNumber = text;
}

// Repeats the page loop of OnFilePrint on the preview context and keeps each result as a picture.
// Stops early at the maximum page or when the view ends printing, so m_pages may hold fewer than
// m_nPages, even none.
void CPreviewView::RenderPages()
{
    m_pages.clear();
    if (!m_pPrintView || !m_pPreviewDC || !m_pPreviewInfo)
        return;
    CPrintInfo& info = *m_pPreviewInfo;
    for (UINT i = 0; i < m_nPages; ++i) {
        UINT page = m_nCurrentPage + i;
        if (page > info.GetMaxPage() || page < m_nCurrentPage)
            break;
        info.m_nCurPage = page;
        // Set again for each page, since the view may have cleared it during an earlier drawing
        // past its end; otherwise going back would show nothing.
        info.m_bContinuePrinting = TRUE;
        m_pPreviewDC->StartPage();
        m_pPrintView->OnPrepareDC(m_pPreviewDC, &info);
        if (!info.m_bContinuePrinting)
            break;
        info.m_rectDraw.SetRect(0, 0, m_pPreviewDC->PageSize().cx, m_pPreviewDC->PageSize().cy);
        m_pPreviewDC->DPtoLP(&info.m_rectDraw);
        m_pPrintView->OnPrint(m_pPreviewDC, &info);
        m_pages.push_back(m_pPreviewDC->Page());
    }
    // The loop moved the current page along; afterwards it names the first page shown again.
    info.m_nCurPage = m_nCurrentPage;
}

// Paints from the stored pictures alone, so resizing or uncovering the window never calls the
// print view.
void CPreviewView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, GetSysColor(COLOR_3DSHADOW));
    if (m_pages.empty() || !m_pPreviewDC)
        return;
    const CSize page = m_pPreviewDC->PageSize();
    const int n = int(m_pages.size()), gap = 8;
    // Zoomed out the pages fit the window side by side; zoomed in a page shows at its screen size,
    // the middle step halfway between.
    double fit = std::min(double(client.Width() - gap * (n + 1)) / (double(page.cx) * n),
                          double(client.Height() - 2 * gap) / page.cy);
    // Pages have 72 units per inch and are shown at 96 pixels per inch, so full size is 1.33. One
    // A4 page that fits at 0.93 gets about 1.13 in the middle step.
    double actual = 96.0 / 72.0;
    double scale = m_nZoomState == ZOOM_IN ? actual : m_nZoomState == ZOOM_MIDDLE ? (fit + actual) / 2 : fit;
    // A window smaller than its gaps gives a zero or negative scale, with no room for a page.
    if (scale <= 0)
        return;
    gp::Graphics g(pDC->m_hDC);
    g.SetInterpolationMode(gp::InterpolationModeHighQualityBilinear);
    for (int i = 0; i < n; ++i) {
        gp::Bitmap picture(m_pages[size_t(i)]);
        gp::REAL w = gp::REAL(page.cx * scale), h = gp::REAL(page.cy * scale);
        gp::REAL x = gp::REAL(gap + i * (w + gap)), y = gp::REAL(gap);
        g.DrawImage(&picture, x, y, w, h);
    }
    // The page number in the bottom left corner.
    if (!m_strPageNumber.IsEmpty()) {
        CRect label(gap, client.bottom - 20, client.right - gap, client.bottom - 2);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(RGB(255, 255, 255));
        pDC->DrawText(m_strPageNumber, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
}

// Needs a live window, since it finds the frame through it, and the caller must not touch the view
// afterwards. Missing state is allowed, as after a failed SetPrintView.
void CPreviewView::ClosePreview()
{
    CFrameWnd* frame = GetParentFrame();
    if (m_pToolBar) {
        if (frame)
            frame->RemoveControlBar(m_pToolBar);
        m_pToolBar->DestroyWindow();
        delete m_pToolBar;
        m_pToolBar = nullptr;
    }
    // Gives up the pane id before the hidden pane takes it back below.
    SetDlgCtrlID(0);
    CPrintPreviewState* state = m_pPreviewState;
    m_pPreviewState = nullptr;
    // Everything needed from the state is copied out before it is deleted.
    CView* old = state ? state->pViewActiveOld : m_pPrintView;
    HWND paneHwnd = state ? state->hWndMainPane : nullptr;
    UINT paneId = state ? state->nIDMainPane : AFX_IDW_PANE_FIRST;
    if (frame && state)
        frame->m_hAccelTable = state->hAccelTable;
    delete state;
    if (frame) {
        if (CWnd* pane = frame->GetDlgItem(int(AFX_IDW_PANE_SAVE)); pane && (!paneHwnd || pane->m_hWnd == paneHwnd)) {
            pane->SetDlgCtrlID(int(paneId));
            pane->ShowWindow(SW_SHOW);
        }
        if (old)
            frame->SetActiveView(old);
    }
    DestroyWindow(); // the view deletes itself
    // Uses the local frame pointer only, because the view's members are gone by now.
    if (frame)
        frame->RecalcLayout();
}

void CPreviewView::OnPreviewClose()
{
    if (m_pPrintView)
        m_pPrintView->OnEndPrintPreview(m_pPreviewDC, m_pPreviewInfo, CPoint(0, 0), this);
    else
        ClosePreview();
}

void CPreviewView::OnPreviewPrint()
{
    // Copied first, as closing the preview deletes this object and its members. The print command
    // then goes to the original view, which is active again.
    CView* printView = m_pPrintView;
    OnPreviewClose(); // this view is gone from here on
    if (printView)
        printView->SendMessage(WM_COMMAND, ID_FILE_PRINT);
}

void CPreviewView::OnNextPage()
{
    SetCurrentPage(m_nCurrentPage + 1, TRUE);
}

void CPreviewView::OnPrevPage()
{
    // Spares a redraw on page 1. For a document whose first page is higher, the clamp in
    // SetCurrentPage holds the limit.
    if (m_nCurrentPage > 1)
        SetCurrentPage(m_nCurrentPage - 1, TRUE);
}

void CPreviewView::OnNumPageChange()
{
    // Switches between one page and the most allowed; where that is 1, nothing changes.
    m_nPages = m_nPages == 1 ? m_nMaxPages : 1;
    m_nZoomOutPages = int(m_nPages);
    SetCurrentPage(m_nCurrentPage, TRUE);
}

void CPreviewView::OnZoomIn()
{
    if (m_nZoomState == ZOOM_IN)
        return;
    // The page count is remembered only on leaving ZOOM_OUT. Saving it again from the middle step
    // would overwrite a 2 with the 1 set here, and zooming out would not bring both pages back.
    if (m_nZoomState == ZOOM_OUT) {
        m_nZoomOutPages = int(m_nPages);
        m_nPages = 1; // zoomed in, one page shows
    }
    ++m_nZoomState;
    SetCurrentPage(m_nCurrentPage, TRUE);
}

void CPreviewView::OnZoomOut()
{
    if (m_nZoomState == ZOOM_OUT)
        return;
    // The early return keeps this unsigned counter from wrapping below 0. The middle step still
    // shows one page; the remembered count returns at ZOOM_OUT.
    if (--m_nZoomState == ZOOM_OUT)
        m_nPages = UINT(m_nZoomOutPages);
    SetCurrentPage(m_nCurrentPage, TRUE);
}

void CPreviewView::OnUpdateNextPage(CCmdUI* pCmdUI)
{
    // Compares the last page in view with the maximum: pages 3 and 4 of 4 give 3 + 2 - 1 = 4, so
    // the command is off.
    pCmdUI->Enable(m_pPreviewInfo && m_nCurrentPage + m_nPages - 1 < m_pPreviewInfo->GetMaxPage());
}

void CPreviewView::OnUpdatePrevPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pPreviewInfo && m_nCurrentPage > m_pPreviewInfo->GetMinPage());
}

void CPreviewView::OnUpdateNumPageChange(CCmdUI* pCmdUI)
{
    // While zoomed in m_nPages is 1 whatever the user chose, so the label follows the remembered
    // count. The text names the mode a click would switch to.
    UINT pages = m_nZoomState == ZOOM_OUT ? m_nPages : UINT(m_nZoomOutPages);
    pCmdUI->SetText(pages == 1 ? "&Two Page" : "&One Page");
    pCmdUI->Enable(m_nZoomState == ZOOM_OUT && m_nMaxPages != 1 && m_pPreviewInfo &&
                   (m_pPreviewInfo->GetMaxPage() > 1 || m_nPages > 1));
}

void CPreviewView::OnUpdateZoomIn(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nZoomState != ZOOM_IN);
}

void CPreviewView::OnUpdateZoomOut(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nZoomState != ZOOM_OUT);
}
