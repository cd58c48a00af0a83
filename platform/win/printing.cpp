/*
 * Keeps the default printer's settings and turns a print job into a PDF file. CPrintInfo owns a
 * CPrintDialog, whose answer supplies the page range and the output path; CPrinterDC takes its
 * page size from DefaultPrinter when constructed. A job then runs StartDoc, a StartPage and
 * EndPage pair for each page, and EndDoc, which finishes the file and passes it to the backend.
 */
#include "platform/win/printing.h"

#include "platform/gfx/surface.h"
#include "platform/win/window_backend.h"

#include <algorithm>
#include <cmath>

// One shared, changeable object: a change affects printer contexts made later, while existing ones
// keep the page size they worked out.
DEVMODE& vistrel::DefaultPrinter()
{
    static DEVMODE dm;
    return dm;
}

// An unknown code leaves size untouched.
bool vistrel::PaperSizeHundredths(short paper, CSize& size)
{
    // The standard printer papers, portrait, in hundredths of an inch (metric ones rounded).
    struct Paper {
        short code;
        int width, height;
    };
    static const Paper kPapers[] = {
        {DMPAPER_LETTER, 850, 1100},
        {3, 1100, 1700},
        {4, 1700, 1100},
        {DMPAPER_LEGAL, 850, 1400},
        {6, 550, 850},
        {7, 725, 1050},
        {DMPAPER_A3, 1169, 1654},
        {DMPAPER_A4, 827, 1169},
        {DMPAPER_A5, 583, 827},
        {12, 984, 1394},
        {DMPAPER_B5, 717, 1012},
        {14, 850, 1300},
        {15, 846, 1083},
        {20, 413, 950},
        {24, 1700, 2200},
        {25, 2200, 3400},
        {26, 3400, 4400},
        {27, 433, 866},
        {28, 638, 902},
        {37, 388, 750},
    };
    for (const Paper& p : kPapers)
        if (p.code == paper) {
            size = CSize(p.width, p.height);
            return true;
        }
    return false;
}

CPrintDialog::CPrintDialog(BOOL, DWORD dwFlags, CWnd* pParentWnd) : m_pParent(pParentWnd)
{
    m_pd.Flags = dwFlags;
}

// On cancel m_pd and the output path keep their earlier values.
INT_PTR CPrintDialog::DoModal()
{
    // A window that holds the mouse capture would go on receiving the mouse input meant for the
    // dialog.
    if (CWnd::GetCapture())
        ReleaseCapture();
    vistrel::PrintDialogRequest r;
    r.minPage = m_pd.nMinPage;
    r.maxPage = m_pd.nMaxPage;
    r.fromPage = m_pd.nFromPage;
    r.toPage = m_pd.nToPage;
    if (!vistrel::Backend().PrintDialog(m_pParent, r))
        return IDCANCEL;
    // A range outside the document's pages is brought inside it.
    UINT from = std::clamp(r.fromPage, r.minPage, std::max(r.minPage, r.maxPage));
    // The lower bound is the corrected first page, so the range never runs backwards. In a
    // document of pages 1 to 5, 3 to 99 becomes 3 to 5, and 4 to 2 becomes 4 to 4.
    UINT to = std::clamp(r.toPage, from, std::max(from, r.maxPage));
    m_pd.nFromPage = WORD(from);
    m_pd.nToPage = WORD(to);
    m_pd.Flags = r.allPages ? (m_pd.Flags & ~PD_PAGENUMS) : (m_pd.Flags | PD_PAGENUMS);
    m_output = r.outputPath;
    return IDOK;
}

// Starts with pages 1 to 0xFFFF, which stands until the view sets its own limits.
CPrintInfo::CPrintInfo() : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOSELECTION))
{
    m_pPD->m_pd.nMinPage = 1;
    m_pPD->m_pd.nMaxPage = 0xFFFF;
}

CPrintInfo::~CPrintInfo()
{
    delete m_pPD;
}

CPrinterDC::CPrinterDC()
{
    m_bPrinting = TRUE;
    m_dpiX = m_dpiY = 72;
    const DEVMODE& dm = vistrel::DefaultPrinter();
    CSize h;
    // A custom size counts only with both sides set; otherwise the code is looked up, and an
    // unknown one falls back to A4.
    if (dm.dmPaperSize == 0 && dm.dmPaperWidth > 0 && dm.dmPaperLength > 0) {
        // A custom paper in tenths of a millimetre.
        m_page = CSize(int(std::lround(dm.dmPaperWidth * 72 / 254.0)), int(std::lround(dm.dmPaperLength * 72 / 254.0)));
    } else {
        if (!vistrel::PaperSizeHundredths(dm.dmPaperSize, h))
            vistrel::PaperSizeHundredths(DMPAPER_A4, h);
        // Adding 50 rounds to the nearest point: Letter, 850 by 1100, gives 612 by 792.
        m_page = CSize((h.cx * 72 + 50) / 100, (h.cy * 72 + 50) / 100);
    }
    // Sizes are worked out as portrait first, so landscape only swaps the sides.
    if (dm.dmOrientation == DMORIENT_LANDSCAPE)
        m_page = CSize(m_page.cy, m_page.cx);
    m_paperSize = m_page;
}

CPrinterDC::~CPrinterDC()
{
    if (m_pdf)
        EndDoc();
}

// Refuses a second job while one is open and a job without an output path. m_pdf is set exactly
// while a job is open; the other calls rely on that, so a failed surface is dropped at once.
int CPrinterDC::StartDoc(const DOCINFO* lpDocInfo)
{
    if (m_pdf || !lpDocInfo || lpDocInfo->lpszOutput.empty())
        return -1;
    m_pdf = std::make_unique<vistrel::Gdiplus::PdfSurface>(lpDocInfo->lpszOutput, m_page.cx, m_page.cy);
    if (m_pdf->GetStatus() != vistrel::Gdiplus::Ok) {
        m_pdf.reset();
        return -1;
    }
    m_output = lpDocInfo->lpszOutput;
    m_pagesStarted = 0;
    return 1;
}

int CPrinterDC::StartPage()
{
    if (!m_pdf || m_inPage)
        return -1;
    // The surface opens with its first page; later pages are started here.
    if (m_pagesStarted > 0 && m_pdf->NextPage(m_page.cx, m_page.cy) != vistrel::Gdiplus::Ok)
        return -1;
    ++m_pagesStarted;
    m_inPage = true;
    // Drawing reaches the PDF only between StartPage and EndPage. The pointer is borrowed from
    // m_pdf, so EndDoc closes an open page before it frees the surface.
    m_pSurface = m_pdf.get();
    return 1;
}

int CPrinterDC::EndPage()
{
    if (!m_inPage)
        return -1;
    m_inPage = false;
    m_pSurface = nullptr;
    return 1;
}

int CPrinterDC::EndDoc()
{
    if (!m_pdf)
        return -1;
    if (m_inPage)
        EndPage();
    vistrel::Gdiplus::Status s = m_pdf->Finish();
    m_pdf.reset();
    // A finished job goes on to the printer the dialog chose, if it was one.
    if (s == vistrel::Gdiplus::Ok && !m_aborting)
        vistrel::Backend().PrintJobWritten(m_output);
    return s == vistrel::Gdiplus::Ok ? 1 : -1;
}

// Ends the job through EndDoc with the flag raised, so the file is closed but not handed to the
// backend. The flag is lowered again for the next job.
int CPrinterDC::AbortDoc()
{
    m_aborting = true;
    int r = EndDoc();
    m_aborting = false;
    return r;
}
