#pragma once
// Printing: the default printer's settings, the print information of the framework, and a printer
// device context that prints to a PDF file (72 device units per inch, one unit a PDF point).

#include "platform/win/dc.h"

#include <memory>
#include <string>

namespace vistrel::Gdiplus {
class PdfSurface;
}

constexpr short DMORIENT_PORTRAIT = 1;
constexpr short DMORIENT_LANDSCAPE = 2;
constexpr short DMPAPER_LETTER = 1;
constexpr short DMPAPER_LEGAL = 5;
constexpr short DMPAPER_A3 = 8;
constexpr short DMPAPER_A4 = 9;
constexpr short DMPAPER_A5 = 11;
constexpr short DMPAPER_B5 = 13;

struct DEVMODE {
    short dmOrientation = DMORIENT_PORTRAIT;
    short dmPaperSize = DMPAPER_A4;
};

namespace vistrel {
// The process's default printer settings (A4 portrait until changed).
DEVMODE& DefaultPrinter();
// Paper size in hundredths of an inch (portrait) of a standard paper code; false for other codes.
bool PaperSizeHundredths(short paper, CSize& size);
} // namespace vistrel

struct DOCINFO {
    std::string lpszDocName;
    std::string lpszOutput; // the PDF file to write
};

class CPrintInfo {
public:
    BOOL m_bPreview = FALSE;
    BOOL m_bDirect = FALSE;
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    CRect m_rectDraw;
    void* m_lpUserData = nullptr;
    void SetMinPage(UINT n) { m_nMinPage = n; }
    void SetMaxPage(UINT n) { m_nMaxPage = n; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }

private:
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;
};

// A printer context for the default printer's paper and orientation.
class CPrinterDC : public CDC {
public:
    CPrinterDC();
    ~CPrinterDC() override;
    // Opens the output file; > 0 on success, as StartDoc.
    int StartDoc(const DOCINFO* lpDocInfo);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();
    // Page size in device units (points).
    CSize PageSize() const { return m_page; }

private:
    std::unique_ptr<vistrel::Gdiplus::PdfSurface> m_pdf;
    CSize m_page;
    int m_pagesStarted = 0;
    bool m_inPage = false;
};
