// The view's file commands: Open, Print and Print Preview.

#include "document/kanvo_doc.h"
#include "editor/kanvo_view.h"
#include "editor/main_frame.h"
#include "editor/my_preview_view.h"
#include "platform/win/common_dialogs.h"
#include "platform/win/cursor.h"
#include "platform/win/dialog.h"
#include "platform/win/printing.h"
#include "shapes/extend_obj.h"

#include <string>

namespace {

constexpr UINT kOpenFilterString = 51599;
constexpr const char* kOpenFilter = "Kanvo Graphic File(*.kvd)|*.kvd|Kanvo XML File(*.xml)|*.xml||";
constexpr UINT kPreviewBar = 246;

} // namespace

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
    // The document from the file: by its name, or as XML text whatever its name. A file that does
    // not open leaves the drawing and the view as they were.
    {
        CWaitCursor wait;
        const CString path = dlg.GetPathName();
        if (dlg.m_ofn.nFilterIndex != 2) {
            if (!doc->OnOpenDocument(path.GetString()))
                return;
        } else {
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
            // A new document from the text; the reader reports text that is not a drawing itself.
            if (!doc->ReadXmlAsNewDocument(text.GetString()))
                return;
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
