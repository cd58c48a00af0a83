// The view's file commands (Open, Print, Print Preview), the paper it hands to the printer, the page
// picture, and its printing overrides. Page units (screen pixels at zoom 1.0) print at 100 units
// per inch.

#include "document/kanvo_doc.h"
#include "editor/kanvo_view.h"
#include "editor/main_frame.h"
#include "editor/my_preview_view.h"
#include "editor/page_picture.h"
#include "editor/view_memory_dc.h"
#include "platform/win/common_dialogs.h"
#include "platform/win/cursor.h"
#include "platform/win/dialog.h"
#include "platform/win/printing.h"
#include "shapes/back_obj.h"
#include "shapes/extend_obj.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr UINT kOpenFilterString = 51599;
constexpr const char* kOpenFilter = "Kanvo Graphic File(*.kvd)|*.kvd|Kanvo XML File(*.xml)|*.xml||";
constexpr UINT kPreviewBar = 246;
constexpr DWORD kEmbeddedObjectType = 0x20020000;

COLORREF PaperRgb(DWORD argb)
{
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

// Truncation of a canvas measure to whole pixels; 0 for one that is not a positive number.
int WholePixels(float v)
{
    return std::isfinite(v) && v > 0.0f && v < float(1 << 28) ? int(v) : 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Paper and page picture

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

void CKanvoView::DrawShapesOnPaper(CDC* dc, CSize paper)
{
    CKanvoDoc* doc = GetKanvoDocument();
    const PAGEINFO& page = doc->m_PageInfo;
    // The page centred on the paper: every shape is drawn through an origin shifted by the
    // difference instead of being moved there and back.
    const int dx = int((page.PageWidth - float(paper.cx)) / 2.0f);
    const int dy = int((page.PageHeight - float(paper.cy)) / 2.0f);
    const CPoint org = dc->GetWindowOrg();
    dc->SetWindowOrg(org.x + dx, org.y + dy);
    for (CBaseObj* shape : doc->GetShapeList())
        if (CKanvoDoc::IsPrintedShape(shape))
            shape->DrawPlain(dc);
    dc->SetWindowOrg(org);
}

void CKanvoView::DrawPage(CDC* ctx)
{
    if (BackgroundShape)
        BackgroundShape->DrawBody(ctx);
    if (CKanvoDoc* doc = GetKanvoDocument())
        doc->DrawAllShapes(ctx, this, TRUE);
}

HBITMAP CKanvoView::RenderPageBitmap(BOOL printerPaper)
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (!doc)
        return nullptr;
    CWaitCursor wait;
    const PAGEINFO& page = doc->m_PageInfo;
    // The sizes of the picture and of the canvas it is cut from.
    CSize picture, canvas;
    if (!printerPaper) {
        const Gdiplus::SizeF zoomed = doc->GetZoomedPageSize();
        picture = CSize(WholePixels(zoomed.Width), WholePixels(zoomed.Height));
        canvas = doc->GetScrollExtent();
    } else {
        picture = GetPrinterPaperSize();
        canvas = CSize(WholePixels(page.LeftMargin + page.RightMargin + float(picture.cx)),
                       WholePixels(page.TopMargin + page.BottomMargin + float(picture.cy)));
    }
    if (picture.cx <= 0 || picture.cy <= 0 || canvas.cx <= 0 || canvas.cy <= 0)
        return nullptr;
    // A memory context drawing on the canvas's pixels in place, in the paper colour. The canvas is
    // drawn whole: cairo rasterises a shape that its target cuts otherwise than one it holds, so
    // drawing the page alone with a shifted origin would change the pixels at the page's edges.
    CClientDC window(this);
    CDC mem;
    CBitmap bitmap;
    if (!mem.CreateCompatibleDC(&window) ||
        !bitmap.CreateOverPixels(vistrel::PixelBuffer(canvas.cx, canvas.cy, 0xFF000000u)))
        return nullptr;
    CBitmap* old = mem.SelectObject(&bitmap);
    mem.FillSolidRect(0, 0, canvas.cx, canvas.cy, PaperRgb(page.PaperColor));
    // The background over the picture's size, and the shapes as printed, at their places or
    // on the paper: a picture carries no selection marks, connection points or region frame,
    // whatever the screen shows.
    if (BackgroundShape)
        BackgroundShape->DrawPageBackground(&mem, picture.cx, picture.cy);
    if (!printerPaper)
        doc->DrawAllShapes(&mem, this, FALSE);
    else
        DrawShapesOnPaper(&mem, picture);
    mem.SelectObject(old);
    // The page cut out at the margins, opaque. A page inside the canvas is cut out of the canvas's
    // own buffer; one that passes an edge of the canvas (a margin below zero) is copied onto white,
    // which stays where the canvas ends.
    vistrel::PixelBuffer cut = bitmap.TakePixels();
    if (cut.IsEmpty())
        return nullptr;
    const int64_t left = int64_t(int(page.LeftMargin)), top = int64_t(int(page.TopMargin));
    if (left < 0 || top < 0 || left + picture.cx > canvas.cx || top + picture.cy > canvas.cy) {
        const vistrel::PixelBuffer whole = std::move(cut);
        cut = vistrel::PixelBuffer(picture.cx, picture.cy, 0xFFFFFFFFu);
        if (cut.IsEmpty())
            return nullptr;
        const int64_t x0 = std::max<int64_t>(0, -left), x1 = std::min<int64_t>(picture.cx, canvas.cx - left);
        for (int64_t y = std::max<int64_t>(0, -top), y1 = std::min<int64_t>(picture.cy, canvas.cy - top); y < y1; ++y) {
            const uint32_t* from = whole.Row(int(y + top));
            uint32_t* to = cut.Row(int(y));
            for (int64_t x = x0; x < x1; ++x)
                to[x] = from[x + left];
        }
    } else if (!cut.CropInPlace(int(left), int(top), picture.cx, picture.cy)) {
        return nullptr;
    }
    uint32_t* pixels = cut.Data();
    for (size_t i = 0, n = cut.PixelCount(); i < n; ++i)
        pixels[i] |= 0xFF000000u;
    if (!bitmap.CreateOverPixels(std::move(cut)))
        return nullptr;
    return static_cast<HBITMAP>(bitmap.Detach());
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
        PreviewPicture = TakePagePicture(RenderPageBitmap(TRUE));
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

// ---------------------------------------------------------------------------------------------
// File commands

void CKanvoView::ShowZoomInZoomBox()
{
    CKanvoDoc* doc = GetKanvoDocument();
    CZoomComboBox* box = m_pFrame ? m_pFrame->GetZoomBox() : nullptr;
    if (!doc || !box)
        return;
    box->ShowZoom(doc->m_PageInfo.Zoom);
    ZoomBoxIndex = box->GetCurSel();
}

void CKanvoView::OnFileOpen()
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (!doc)
        return;
    // The file and its filter.
    CString filter;
    if (!AfxLoadString(kOpenFilterString, filter) || filter.IsEmpty())
        filter = kOpenFilter;
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.GetString(),
                    this);
    if (dlg.DoModal() != IDOK)
        return;
    // The document from the file: by its name, or as XML text whatever its name.
    {
        CWaitCursor wait;
        const CString path = dlg.GetPathName();
        if (dlg.m_ofn.nFilterIndex != 2) {
            doc->OnOpenDocument(path.GetString());
        } else if (doc->OnNewDocument()) {
            CString text;
            CFile file;
            if (file.Open(path.GetString(), CFile::modeRead | CFile::shareDenyWrite)) {
                const uint64_t size = uint64_t(file.GetLength());
                if (size < (uint64_t(1) << 30)) {
                    std::string bytes(size_t(size), '\0');
                    file.Read(bytes.data(), UINT(size));
                    text = CString(bytes);
                }
                file.Close();
            }
            // The reader reports text that is not a drawing itself.
            doc->ReadXmlDocument(text.GetString());
            InvalidateClient();
        }
    }
    // The connection points shown as the first shape's first point is.
    for (CBaseObj* shape : doc->GetShapeList()) {
        auto* extended = dynamic_cast<CExtendObj*>(shape);
        if (!extended || extended->GetConnectPointCount() == 0)
            continue;
        const CCtrlPt* first = extended->GetConnectPoint(0);
        if (first && first->GetVisible() == CPT_SHOWN)
            ViewFlags |= 0x2;
        else
            ViewFlags &= ~DWORD(0x2);
        break;
    }
    // Page, scroll sizes and the select tool; the snap mode stays as it was stored.
    doc->ComputePageSize();
    UpdateScrollSizes();
    OnSelectTool();
    // The zoom box in line with the document's zoom.
    if (!m_pFrame) {
        AfxMessageBox("Error! The Main Frame is NULL.", MB_OK);
        return;
    }
    ShowZoomInZoomBox();
}

void CKanvoView::OnFilePrint()
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (!doc)
        return;
    if (doc->m_PageInfo.Zoom != 1.0f)
        SetZoom(1.0f);
    GetPrinterPaperSize();
    CScrollView::OnFilePrint();
}

void CKanvoView::OnFilePrintPreview()
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (!doc || PreviewOpen)
        return;
    if (doc->m_PageInfo.Zoom != 1.0f)
        SetZoom(1.0f);
    GetPrinterPaperSize();
    auto* state = new CPrintPreviewState;
    if (!DoPrintPreview(kPreviewBar, this, RUNTIME_CLASS(CMyPreviewView), state)) {
        CString text;
        if (!AfxLoadString(AFX_IDP_COMMAND_FAILURE, text) || text.IsEmpty())
            text = "Failed to execute the command.";
        AfxMessageBox(text, MB_OK);
        delete state;
        return;
    }
    // Set only once the preview has really started, so a failed start leaves the command usable.
    PreviewOpen = 1;
}
