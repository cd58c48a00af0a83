#include "platform/win/printing.h"

#include "platform/gfx/surface.h"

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

CPrinterDC::CPrinterDC()
{
    m_bPrinting = TRUE;
    m_dpiX = m_dpiY = 72;
    const DEVMODE& dm = vistrel::DefaultPrinter();
    CSize h;
    if (!vistrel::PaperSizeHundredths(dm.dmPaperSize, h))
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
