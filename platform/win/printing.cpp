#include "platform/win/printing.h"

#include "platform/gfx/surface.h"
#include "platform/win/window_backend.h"

#include <algorithm>
#include <cmath>

DEVMODE& vistrel::DefaultPrinter()
{
    static DEVMODE dm;
    return dm;
}

bool vistrel::PaperSizeHundredths(short paper, CSize& size)
{
    switch (paper) {
    case DMPAPER_LETTER:
        size = CSize(850, 1100);
        return true;
    case DMPAPER_LEGAL:
        size = CSize(850, 1400);
        return true;
    case DMPAPER_A3:
        size = CSize(1169, 1654);
        return true;
    case DMPAPER_A4:
        size = CSize(827, 1169);
        return true;
    case DMPAPER_A5:
        size = CSize(583, 827);
        return true;
    case DMPAPER_B5:
        size = CSize(717, 1012);
        return true;
    default:
        return false;
    }
}

CPrintDialog::CPrintDialog(BOOL, DWORD dwFlags, CWnd* pParentWnd) : m_pParent(pParentWnd)
{
    m_pd.Flags = dwFlags;
}

INT_PTR CPrintDialog::DoModal()
{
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
    UINT to = std::clamp(r.toPage, from, std::max(from, r.maxPage));
    m_pd.nFromPage = WORD(from);
    m_pd.nToPage = WORD(to);
    m_pd.Flags = r.allPages ? (m_pd.Flags & ~PD_PAGENUMS) : (m_pd.Flags | PD_PAGENUMS);
    m_output = r.outputPath;
    return IDOK;
}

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
    if (dm.dmPaperSize == 0 && dm.dmPaperWidth > 0 && dm.dmPaperLength > 0)
        h = CSize(int(std::lround(dm.dmPaperWidth / 2.54)), int(std::lround(dm.dmPaperLength / 2.54)));
    else if (!vistrel::PaperSizeHundredths(dm.dmPaperSize, h))
        vistrel::PaperSizeHundredths(DMPAPER_A4, h);
    m_page = CSize((h.cx * 72 + 50) / 100, (h.cy * 72 + 50) / 100);
    if (dm.dmOrientation == DMORIENT_LANDSCAPE)
        m_page = CSize(m_page.cy, m_page.cx);
}

CPrinterDC::~CPrinterDC()
{
    if (m_pdf)
        EndDoc();
}

int CPrinterDC::StartDoc(const DOCINFO* lpDocInfo)
{
    if (m_pdf || !lpDocInfo || lpDocInfo->lpszOutput.empty())
        return -1;
    m_pdf = std::make_unique<vistrel::Gdiplus::PdfSurface>(lpDocInfo->lpszOutput, m_page.cx, m_page.cy);
    if (m_pdf->GetStatus() != vistrel::Gdiplus::Ok) {
        m_pdf.reset();
        return -1;
    }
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
    return s == vistrel::Gdiplus::Ok ? 1 : -1;
}

int CPrinterDC::AbortDoc()
{
    return EndDoc();
}
