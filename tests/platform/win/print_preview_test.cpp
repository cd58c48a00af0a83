#include "platform/win/controls.h"
#include "platform/win/print_preview.h"

#include "win_test_support.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

class PrintDoc : public CDocument {
    DECLARE_DYNCREATE(PrintDoc)
};
IMPLEMENT_DYNCREATE(PrintDoc, CDocument)

// Page n is filled with a grey of n * 40 over its top-left quarter; every framework call is logged.
class PagesView : public CScrollView {
    DECLARE_DYNCREATE(PagesView)
public:
    static inline UINT pages = 3;
    static inline UINT previewPages = 2;
    static inline std::vector<std::string> log;
    void OnInitialUpdate() override { SetScrollSizes(MM_TEXT, CSize(500, 500)); }
    void OnDraw(CDC* pDC) override
    {
        log.push_back("draw");
        (void)pDC;
    }
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        log.push_back(pInfo->m_bPreview ? "prepare preview" : "prepare");
        if (pages)
            pInfo->SetMaxPage(pages);
        pInfo->m_nNumPreviewPages = previewPages;
        return DoPreparePrinting(pInfo);
    }
    void OnBeginPrinting(CDC* pDC, CPrintInfo*) override
    {
        log.push_back(pDC->IsPrinting() ? "begin" : "begin (not printing)");
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        log.push_back("print " + std::to_string(pInfo->m_nCurPage));
        int g = int(pInfo->m_nCurPage) * 40;
        pDC->FillSolidRect(0, 0, pInfo->m_rectDraw.Width() / 2, pInfo->m_rectDraw.Height() / 2, RGB(g, g, g));
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { log.push_back("end"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(PagesView, CScrollView)
BEGIN_MESSAGE_MAP(PagesView, CScrollView)
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

const DialogTemplate kPreviewBar{AFX_IDD_PREVIEW_TOOLBAR,
                                 "",
                                 WS_CHILD,
                                 0,
                                 0,
                                 219,
                                 18,
                                 "Arial",
                                 9,
                                 {{"BUTTON", "&Print...", AFX_ID_PREVIEW_PRINT, 0, 4, 3, 40, 13},
                                  {"BUTTON", "&Next Page", AFX_ID_PREVIEW_NEXT, 0, 48, 3, 40, 13},
                                  {"BUTTON", "&Close", AFX_ID_PREVIEW_CLOSE, 0, 92, 3, 33, 13}}};

constexpr UINT IDD_FRAME_KEYS = 301;

struct PrintApp {
    CSingleDocTemplate tmpl{1, RUNTIME_CLASS(PrintDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(PagesView)};
    PagesView* view = nullptr;
    CFrameWnd* frame = nullptr;
    PrintApp()
    {
        PagesView::log.clear();
        PagesView::pages = 3;
        PagesView::previewPages = 2;
        CDocument* doc = tmpl.OpenDocumentFile(nullptr);
        view = static_cast<PagesView*>(doc->Views().at(0));
        frame = view->GetParentFrame();
        frame->MoveWindow(0, 0, 600, 400);
    }
    ~PrintApp() { frame->DestroyWindow(); }
};

// Pages in a PDF file, or -1 when it is missing.
int PdfPages(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return -1;
    std::stringstream ss;
    ss << in.rdbuf();
    std::string pdf = ss.str();
    int pages = 0;
    for (const char* mark : {"/Type /Page\n", "/Type /Page "})
        for (size_t at = pdf.find(mark); at != std::string::npos; at = pdf.find(mark, at + 1))
            ++pages;
    return pages;
}

struct TempDir {
    char path[32] = "/tmp/vistrel-job-XXXXXX";
    TempDir() { EXPECT_NE(mkdtemp(path), nullptr); }
    ~TempDir() { rmdir(path); }
    std::string File(const char* name) const { return std::string(path) + "/" + name; }
};

using Log = std::vector<std::string>;

class EnableUI : public CCmdUI {
public:
    int enabled = -1;
    void Enable(BOOL on) override
    {
        enabled = on;
        m_bEnableChanged = TRUE;
    }
};

} // namespace

TEST_F(WinTest, PrintJobRunsTheFrameworkSequenceOverTheChosenPages)
{
    TempDir dir;
    struct Case {
        const char* what;
        UINT pages; // 0: the job does not know its length
        bool answer;
        bool allPages;
        UINT from, to;
        Log expect;
        int pdfPages;
    };
    for (const Case& c : std::vector<Case>{
             {"all pages", 3, true, true, 1, 3, {"prepare", "begin", "print 1", "print 2", "print 3", "end"}, 3},
             {"a range", 3, true, false, 2, 3, {"prepare", "begin", "print 2", "print 3", "end"}, 2},
             {"a range past the end", 3, true, false, 3, 9, {"prepare", "begin", "print 3", "end"}, 1},
             {"unknown length", 0, true, true, 1, 0xFFFF, {"prepare", "begin", "print 1", "end"}, 1},
             {"cancelled", 3, false, true, 1, 3, {"prepare"}, -1},
         }) {
        PrintApp app;
        PagesView::pages = c.pages;
        std::string out = dir.File("job.pdf");
        backend->onPrintDialog = [&](vistrel::PrintDialogRequest& r) {
            EXPECT_EQ(r.maxPage, c.pages ? c.pages : 0xFFFFu) << c.what;
            r.allPages = c.allPages;
            r.fromPage = c.from;
            r.toPage = c.to;
            r.outputPath = out;
            return c.answer;
        };
        app.view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
        EXPECT_EQ(PagesView::log, c.expect) << c.what;
        EXPECT_EQ(PdfPages(out), c.pdfPages) << c.what;
        std::remove(out.c_str());
    }
}

TEST_F(WinTest, PrintPreviewShowsPagesInPlaceOfTheViewAndRestoresIt)
{
    vistrel::RegisterDialogTemplate(&kPreviewBar);
    PrintApp app;
    app.view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    auto* preview = dynamic_cast<CPreviewView*>(app.frame->GetActiveView());
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(app.view->IsWindowVisible());
    EXPECT_EQ(app.frame->GetDlgItem(int(AFX_IDW_PANE_FIRST)), preview);
    ASSERT_NE(preview->m_pToolBar, nullptr);
    EXPECT_NE(preview->m_pToolBar->GetDlgItem(int(AFX_ID_PREVIEW_CLOSE)), nullptr);
    EXPECT_EQ(PagesView::log, (Log{"prepare preview", "begin", "print 1", "print 2"}));
    EXPECT_EQ(preview->PageNumberText(), "Pages 1-2");

    // Two pages of the default printer's paper, drawn through the print view.
    auto grey = [&](size_t i) { return preview->PagePictures().at(i).GetPixel(10, 10) & 0xFFu; };
    ASSERT_EQ(preview->PagePictures().size(), 2u);
    EXPECT_EQ(preview->PagePictures()[0].Width(), CPrinterDC().PageSize().cx);
    EXPECT_EQ(grey(0), 40u);
    EXPECT_EQ(grey(1), 80u);
    EXPECT_EQ(preview->PagePictures()[0].GetPixel(500, 800), 0xFFFFFFFFu);

    auto enabled = [&](UINT id) {
        EnableUI ui;
        ui.m_nID = id;
        ui.DoUpdate(app.frame, TRUE);
        return ui.enabled;
    };
    EXPECT_EQ(enabled(AFX_ID_PREVIEW_PREV), 0);
    EXPECT_EQ(enabled(AFX_ID_PREVIEW_NEXT), 1);
    EXPECT_EQ(enabled(AFX_ID_PREVIEW_ZOOMOUT), 0);
    EXPECT_EQ(enabled(AFX_ID_PREVIEW_NUMPAGE), 1);

    // The bar's button routes to the preview: pages 2 and 3, the last pages.
    PagesView::log.clear();
    auto* next = dynamic_cast<CButton*>(preview->m_pToolBar->GetDlgItem(int(AFX_ID_PREVIEW_NEXT)));
    ASSERT_NE(next, nullptr);
    next->Click();
    EXPECT_EQ(PagesView::log, (Log{"print 2", "print 3"}));
    EXPECT_EQ(preview->PageNumberText(), "Pages 2-3");
    EXPECT_EQ(enabled(AFX_ID_PREVIEW_NEXT), 0);
    EXPECT_EQ(enabled(AFX_ID_PREVIEW_PREV), 1);

    // Zooming in shows one page; zooming out again brings back two.
    app.frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMIN);
    EXPECT_EQ(preview->m_nPages, 1u);
    EXPECT_EQ(preview->m_nZoomState, UINT(CPreviewView::ZOOM_MIDDLE));
    EXPECT_EQ(enabled(AFX_ID_PREVIEW_NUMPAGE), 0);
    app.frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMIN);
    EXPECT_EQ(enabled(AFX_ID_PREVIEW_ZOOMIN), 0);
    app.frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMOUT);
    app.frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMOUT);
    EXPECT_EQ(preview->m_nPages, 2u);
    app.frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
    EXPECT_EQ(preview->m_nPages, 1u);
    EXPECT_EQ(preview->PageNumberText(), "Page 2");
    backend->PaintAll();
    vistrel::PixelBuffer shown = backend->Snapshot(preview);
    ASSERT_FALSE(shown.IsEmpty());
    EXPECT_EQ(shown.GetPixel(20, 20) & 0xFFu, 80u); // page 2, zoomed out to fit

    // Closing ends printing and gives the frame back to the view.
    PagesView::log.clear();
    app.frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    EXPECT_EQ(PagesView::log, (Log{"end"}));
    EXPECT_EQ(app.frame->GetActiveView(), app.view);
    EXPECT_TRUE(app.view->IsWindowVisible());
    EXPECT_EQ(app.frame->GetDlgItem(int(AFX_IDW_PANE_FIRST)), app.view);
    EXPECT_EQ(app.frame->GetDlgItem(int(AFX_IDW_PREVIEW_BAR)), nullptr);
    EXPECT_EQ(app.view->GetDocument()->Views().size(), 1u);
}

// While the preview shows, the frame's keys are the preview's: Escape closes it, wherever in the
// frame the focus is. Closed, the frame has its own keys again.
TEST_F(WinTest, EscapeClosesThePreviewAndTheFramesKeysComeBack)
{
    vistrel::RegisterDialogTemplate(&kPreviewBar);
    static const AcceleratorTemplate frameKeys{IDD_FRAME_KEYS, {{FVIRTKEY, VK_F2, WORD(ID_FILE_PRINT_PREVIEW)}}};
    vistrel::RegisterAcceleratorTemplate(&frameKeys);
    PrintApp app;
    ASSERT_TRUE(app.frame->LoadAccelTable(IDD_FRAME_KEYS));
    const HACCEL own = app.frame->m_hAccelTable;
    for (const char* focus : {"the preview", "the bar's Next Page button"}) {
        SCOPED_TRACE(focus);
        app.view->SetFocus();
        vistrel::InputKeyDown(VK_F2);
        auto* preview = dynamic_cast<CPreviewView*>(app.frame->GetActiveView());
        ASSERT_NE(preview, nullptr) << "the frame's key opened the preview";
        EXPECT_NE(app.frame->m_hAccelTable, own);
        if (std::string(focus) != "the preview")
            preview->m_pToolBar->GetDlgItem(int(AFX_ID_PREVIEW_NEXT))->SetFocus();
        // The frame's own key does nothing while the preview shows.
        vistrel::InputKeyDown(VK_F2);
        EXPECT_EQ(app.frame->GetActiveView(), preview);
        PagesView::log.clear();
        vistrel::InputKeyDown(VK_ESCAPE);
        EXPECT_EQ(PagesView::log, (Log{"end"}));
        EXPECT_EQ(app.frame->GetActiveView(), app.view);
        EXPECT_TRUE(app.view->IsWindowVisible());
        EXPECT_EQ(app.frame->m_hAccelTable, own);
    }
}

TEST_F(WinTest, AFrameClosedDuringPreviewTakesThePreviewWithIt)
{
    vistrel::RegisterDialogTemplate(&kPreviewBar);
    {
        PrintApp app;
        app.view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
        ASSERT_NE(dynamic_cast<CPreviewView*>(app.frame->GetActiveView()), nullptr);
    } // the frame is destroyed with the preview open; nothing may be left behind
    EXPECT_TRUE(vistrel::TopLevelWindows().empty());
}

TEST_F(WinTest, PrintPreviewThatCannotStartLeavesTheFrameAlone)
{
    vistrel::RegisterDialogTemplate(&kPreviewBar);
    struct Case {
        const char* what;
        UINT bar;
        CRuntimeClass* viewClass;
        Log expect;
    };
    for (const Case& c : std::vector<Case>{
             {"no bar template", 39999, RUNTIME_CLASS(CPreviewView), {}},
             {"not a preview view", AFX_IDD_PREVIEW_TOOLBAR, RUNTIME_CLASS(PagesView), {}},
         }) {
        PrintApp app;
        CPrintPreviewState state;
        EXPECT_FALSE(app.view->DoPrintPreview(c.bar, app.view, c.viewClass, &state)) << c.what;
        EXPECT_EQ(app.frame->GetActiveView(), app.view) << c.what;
        EXPECT_TRUE(app.view->IsWindowVisible()) << c.what;
        EXPECT_EQ(app.frame->GetDlgItem(int(AFX_IDW_PANE_FIRST)), app.view) << c.what;
        EXPECT_EQ(app.frame->GetDlgItem(int(AFX_IDW_PREVIEW_BAR)), nullptr) << c.what;
        EXPECT_EQ(PagesView::log, c.expect) << c.what;
    }
}

TEST_F(WinTest, PrinterPagesFollowThePaperOfTheDefaultPrinter)
{
    struct Case {
        short paper;
        short width, length; // tenths of a millimetre, for paper 0
        short orientation;
        CSize points;
    };
    for (const Case& c : std::vector<Case>{
             {DMPAPER_A4, 0, 0, DMORIENT_PORTRAIT, CSize(595, 842)},
             {DMPAPER_LETTER, 0, 0, DMORIENT_LANDSCAPE, CSize(792, 612)},
             {3, 0, 0, DMORIENT_PORTRAIT, CSize(792, 1224)},      // tabloid, 11 x 17 in
             {20, 0, 0, DMORIENT_PORTRAIT, CSize(297, 684)},      // envelope #10
             {0, 1050, 1480, DMORIENT_PORTRAIT, CSize(298, 420)}, // a custom A6
             {99, 0, 0, DMORIENT_PORTRAIT, CSize(595, 842)},      // unknown: A4
         }) {
        DEVMODE& dm = vistrel::DefaultPrinter();
        dm.dmPaperSize = c.paper;
        dm.dmPaperWidth = c.width;
        dm.dmPaperLength = c.length;
        dm.dmOrientation = c.orientation;
        CPrinterDC dc;
        EXPECT_EQ(dc.PageSize(), c.points) << c.paper;
    }
    vistrel::DefaultPrinter() = DEVMODE{};
}

// What a printer context tells of its paper, from the paper in millimetres: the same before the
// job's first page as on it.
TEST_F(WinTest, PrinterContextAnswersItsPaperBeforeAndDuringAPage)
{
    TempDir dir;
    struct Case {
        const char* what;
        short paper;
        short width, length; // tenths of a millimetre, for paper 0
        short orientation;
        int mmWide, mmHigh; // the paper as it lies
    };
    for (const Case& c : std::vector<Case>{
             {"A4 portrait", DMPAPER_A4, 0, 0, DMORIENT_PORTRAIT, 210, 297},
             {"A4 landscape", DMPAPER_A4, 0, 0, DMORIENT_LANDSCAPE, 297, 210},
             {"A5", DMPAPER_A5, 0, 0, DMORIENT_PORTRAIT, 148, 210},
             {"A3 landscape", DMPAPER_A3, 0, 0, DMORIENT_LANDSCAPE, 420, 297},
             {"custom A6", 0, 1050, 1480, DMORIENT_PORTRAIT, 105, 148},
         }) {
        DEVMODE& dm = vistrel::DefaultPrinter();
        dm.dmPaperSize = c.paper;
        dm.dmPaperWidth = c.width;
        dm.dmPaperLength = c.length;
        dm.dmOrientation = c.orientation;
        // 72 device units (points) to the inch.
        const int wide = int(std::lround(c.mmWide * 72 / 25.4)), high = int(std::lround(c.mmHigh * 72 / 25.4));
        CPrinterDC dc;
        auto check = [&](const char* when) {
            EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), c.mmWide) << c.what << when;
            EXPECT_EQ(dc.GetDeviceCaps(VERTSIZE), c.mmHigh) << c.what << when;
            EXPECT_EQ(dc.GetDeviceCaps(HORZRES), wide) << c.what << when;
            EXPECT_EQ(dc.GetDeviceCaps(VERTRES), high) << c.what << when;
            EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), wide) << c.what << when;
            EXPECT_EQ(dc.GetDeviceCaps(PHYSICALHEIGHT), high) << c.what << when;
            EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETX), 0) << c.what << when;
            EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETY), 0) << c.what << when;
            EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 72) << c.what << when;
            EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 72) << c.what << when;
        };
        check(" before the job");
        DOCINFO di;
        di.lpszOutput = dir.File("paper.pdf");
        ASSERT_GT(dc.StartDoc(&di), 0) << c.what;
        ASSERT_GT(dc.StartPage(), 0) << c.what;
        check(" on its page");
        dc.EndPage();
        dc.EndDoc();
        std::remove(di.lpszOutput.c_str());
    }
    vistrel::DefaultPrinter() = DEVMODE{};
}
