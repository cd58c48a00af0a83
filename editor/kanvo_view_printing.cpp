// The view's printing: the paper it hands to the printer from the page record, and its printing
// overrides, which print the page centred on the paper and preview it as the page picture of the
// paper. Page units (screen pixels at zoom 1.0) print at 100 units per inch.

#include "document/kanvo_doc.h"
#include "editor/kanvo_view.h"
#include "editor/page_picture.h"
#include "editor/view_memory_dc.h"
#include "platform/win/printing.h"
#include "shapes/back_obj.h"

#include <cmath>

namespace {

constexpr DWORD kEmbeddedObjectType = 0x20020000;

// Standard papers of the page record's codes 0 to 20, and custom papers of 21 to 30 in tenths of a
// millimetre.
constexpr short kPaperCodes[21] = {1, 14, 5, 7, 6, 20, 37, 3, 4, 24, 25, 26, 9, 11, 12, 13, 27, 28, 8, 15, 28};
constexpr short kCustomPapers[10][2] = {{1050, 1480}, {1760, 2499}, {1480, 1998}, {1000, 1480},  {2159, 3302},
                                        {1968, 2730}, {4200, 5940}, {5940, 8410}, {8410, 11890}, {11890, 18620}};

// The printer paper code of a page record's paper index (0 for a custom paper) and, for a custom
// paper, its width and length in tenths of a millimetre. FALSE for an index above the table.
BOOL GetPaperCode(int paperIndex, short* code, short* width, short* length)
{
    if (paperIndex >= 0 && paperIndex <= 20) {
        *code = kPaperCodes[paperIndex];
        *width = *length = 0;
        return TRUE;
    }
    if (paperIndex >= 21 && paperIndex <= 30) {
        *code = 0;
        *width = kCustomPapers[paperIndex - 21][0];
        *length = kCustomPapers[paperIndex - 21][1];
        return TRUE;
    }
    return FALSE;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Paper

CSize CKanvoView::GetPrinterPaperSize()
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (!doc)
        return CSize(0, 0);
    const PAGEINFO& page = doc->m_PageInfo;
    // The default printer's settings from the page record.
    CPrintDialog pd(FALSE, PD_USEDEVMODECOPIESANDCOLLATE);
    if (pd.GetDefaults()) {
        DEVMODE* dm = pd.GetDevMode();
        short code = 0, width = 0, length = 0;
        if (!GetPaperCode(page.PaperIndex, &code, &width, &length)) {
            // The custom page: its own size in tenths of a millimetre.
            code = 0;
            width = short(std::lround(page.PageWidth * 10.0 / 3.78));
            length = short(std::lround(page.PageHeight * 10.0 / 3.78));
        }
        dm->dmPaperSize = code;
        if (code == 0) {
            dm->dmFields = 0xFFFFFFFFu;
            dm->dmPaperWidth = width;
            dm->dmPaperLength = length;
        }
        dm->dmCopies = 1;
        if (page.PageOrient == 0)
            dm->dmOrientation = DMORIENT_PORTRAIT;
        else if (page.PageOrient == 1)
            dm->dmOrientation = DMORIENT_LANDSCAPE;
    }
    // A custom page answers its own size; any other the printer's printable size.
    if (unsigned(page.PaperIndex) > 30u)
        return CSize(WholePixels(page.PageWidth), WholePixels(page.PageHeight));
    CPrinterDC printer;
    return CSize(int(std::lround(printer.GetDeviceCaps(HORZSIZE) * 1000.0 / 254.0)),
                 int(std::lround(printer.GetDeviceCaps(VERTSIZE) * 1000.0 / 254.0)));
}

// ---------------------------------------------------------------------------------------------
// Printing

BOOL CKanvoView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

void CKanvoView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (pInfo && pInfo->m_bPreview) {
        PreviewPicture.reset();
        PreviewPicture = MakePagePicture(RenderPagePixels(TRUE));
    }
    CScrollView::OnBeginPrinting(pDC, pInfo);
}

void CKanvoView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (!pDC || !doc)
        return;
    const PAGEINFO& page = doc->m_PageInfo;
    if (pInfo && pInfo->m_bPreview) {
        // The picture of the paper over the whole preview page at 100 picture pixels to
        // the inch, so that the preview shows the page where the printer puts it.
        CViewMemoryDC mem(pDC);
        mem.FillBackground();
        if (PreviewPicture) {
            CDC* dc = mem.Target();
            dc->SetMapMode(MM_ANISOTROPIC);
            dc->SetWindowOrg(0, 0);
            dc->SetWindowExt(100, 100);
            dc->SetViewportOrg(0, 0);
            dc->SetViewportExt(dc->GetDeviceCaps(LOGPIXELSX), dc->GetDeviceCaps(LOGPIXELSY));
            Gdiplus::Graphics g(dc->GetSafeHdc());
            g.DrawImage(PreviewPicture.get(), 0.0f, 0.0f, float(PreviewPicture->GetWidth()),
                        float(PreviewPicture->GetHeight()));
            g.Flush();
        }
        return;
    }
    // The printer's paper from the page record.
    const CSize paper = GetPrinterPaperSize();
    // The base printing step.
    CScrollView::OnPrint(pDC, pInfo);
    // Only what follows is printed.
    CViewMemoryDC mem(pDC);
    CDC* dc = mem.Target();
    mem.FillBackground();
    // 100 page units to the inch.
    const int dpiX = dc->GetDeviceCaps(LOGPIXELSX), dpiY = dc->GetDeviceCaps(LOGPIXELSY);
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowOrg(0, 0);
    dc->SetWindowExt(100, 100);
    dc->SetViewportOrg(0, 0);
    dc->SetViewportExt(dpiX, dpiY);
    // The page background over the paper.
    if (BackgroundShape)
        BackgroundShape->DrawPageBackground(dc, paper.cx, paper.cy);
    // Every shape, the page centred on the paper: embedded objects at the margins, the others
    // through the shifted origin.
    const CPoint margins(int(page.LeftMargin), int(page.TopMargin));
    const int ox = int((page.PageWidth - float(paper.cx)) * 0.5f);
    const int oy = int((page.PageHeight - float(paper.cy)) * 0.5f);
    for (CBaseObj* shape : doc->GetShapeList()) {
        if (!CKanvoDoc::IsPrintedShape(shape))
            continue;
        if (shape->GetTypeCode() == kEmbeddedObjectType) {
            dc->SetWindowOrg(margins);
            shape->Draw(dc);
        } else {
            dc->SetWindowOrg(margins.x + ox, margins.y + oy);
            shape->DrawPlain(dc);
        }
    }
    dc->SetWindowOrg(0, 0);
    // Nothing to copy on a printer.
}

void CKanvoView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    PreviewPicture.reset();
    PreviewOpen = 0;
    CScrollView::OnEndPrinting(pDC, pInfo);
}
