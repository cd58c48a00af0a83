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

constexpr DWORD DM_ORIENTATION = 0x00000001;
constexpr DWORD DM_PAPERSIZE = 0x00000002;
constexpr DWORD DM_PAPERLENGTH = 0x00000004;
constexpr DWORD DM_PAPERWIDTH = 0x00000008;
constexpr DWORD DM_COPIES = 0x00000100;

struct DEVMODE {
    DWORD dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
    short dmOrientation = DMORIENT_PORTRAIT;
    short dmPaperSize = DMPAPER_A4; // 0: a custom paper of dmPaperWidth x dmPaperLength
    short dmPaperLength = 0;        // tenths of a millimetre
    short dmPaperWidth = 0;
    short dmCopies = 1;
};
using LPDEVMODE = DEVMODE*;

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

constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;
constexpr DWORD PD_USEDEVMODECOPIESANDCOLLATE = 0x00040000;

struct PRINTDLG {
    DWORD Flags = 0;
    WORD nFromPage = 1;
    WORD nToPage = 0xFFFF;
    WORD nMinPage = 1;
    WORD nMaxPage = 0xFFFF;
    WORD nCopies = 1;
};

// The print dialog, answered by the backend. The printer is the default printer; its settings are
// the process's (vistrel::DefaultPrinter), which GetDevMode exposes for changing.
class CPrintDialog {
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags = PD_ALLPAGES | PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);
    virtual ~CPrintDialog() = default;
    virtual INT_PTR DoModal();
    // The default printer's settings without showing anything.
    BOOL GetDefaults() { return TRUE; }
    LPDEVMODE GetDevMode() const { return &vistrel::DefaultPrinter(); }
    int GetFromPage() const { return m_pd.nFromPage; }
    int GetToPage() const { return m_pd.nToPage; }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    // The file the printer writes (PDF), as the dialog chose.
    const std::string& OutputPath() const { return m_output; }

    PRINTDLG m_pd;
    CWnd* m_pParent;

protected:
    std::string m_output;
};

class CPrintInfo {
public:
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;
    CPrintDialog* m_pPD; // owned
    BOOL m_bPreview = FALSE;
    BOOL m_bDirect = FALSE;
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    CRect m_rectDraw;
    void* m_lpUserData = nullptr;
    UINT m_nJobNumber = 0;
    void SetMinPage(UINT n) { m_pPD->m_pd.nMinPage = WORD(n); }
    void SetMaxPage(UINT n) { m_pPD->m_pd.nMaxPage = WORD(n); }
    UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
    UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
    // The pages the job prints: the dialog's range, else every page from the first to the last.
    UINT GetFromPage() const { return m_pPD->PrintRange() ? m_pPD->m_pd.nFromPage : GetMinPage(); }
    UINT GetToPage() const { return m_pPD->PrintRange() ? m_pPD->m_pd.nToPage : GetMaxPage(); }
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
    std::string m_output;
    bool m_aborting = false;
    CSize m_page;
    int m_pagesStarted = 0;
    bool m_inPage = false;
};
