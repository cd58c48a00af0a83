// The document's archive and its paths: new, open and save.

#include "document/kanvo_doc.h"

#include "document/document_file.h"
#include "platform/afx/exception.h"
#include "platform/afx/file.h"
#include "platform/base/text_encoding.h"
#include "platform/win/dc.h"
#include "platform/win/scroll_view.h"
#include "shapes/base_obj.h"
#include "shapes/mul_sel_obj.h"

#include <initializer_list>
#include <string>

namespace {

constexpr int kArchiveBuffer = 4096;
constexpr UINT kOpenFileStep = 51521;

} // namespace

void CKanvoDoc::Serialize(CArchive& ar)
{
    ar.m_pDocument = this;
    if (ar.IsStoring()) {
        ar << m_ColorSchemeName;
        m_PageInfo.Serialize(ar);
        m_objects.Serialize(ar);
        m_guidelines.Serialize(ar);
        return;
    }
    ar >> m_ColorSchemeName;
    m_PageInfo.Serialize(ar);
    // Shapes arrive in stored order and are appended as they come.
    m_objects.Serialize(ar);
    m_guidelines.Serialize(ar);
    // A null reference in either list stands for nothing a drawing holds: the file is damaged.
    for (CObList* list : {&GetObjects(), &GetGuidelines()})
        for (POSITION pos = list->GetHeadPosition(); pos;)
            if (!list->GetNext(pos))
                throw CArchiveException(CArchiveException::genericException);
    for (POSITION pos = m_guidelines.GetHeadPosition(); pos;)
        m_guidelines.GetNext(pos)->m_document = this;
}

void CKanvoDoc::ClearContents()
{
    if (IKanvoView* view = GetView()) {
        view->DeselectAll();
        view->ClearSelectionList();
    }
    DeleteAllShapes();
    DeleteAllGuidelines();
    m_ColorSchemeName.Empty();
    const float zoom = m_PageInfo.Zoom;
    m_PageInfo.Reset();
    m_PageInfo.Zoom = zoom;
    ComputePageSize();
}

BOOL CKanvoDoc::OnNewDocument()
{
    // The class library's step.
    if (!CDocument::OnNewDocument())
        return FALSE;
    IKanvoView* view = GetView();
    // to 4. No selection, no shapes, no guidelines; the default page with the zoom in force.
    ClearContents();
    // Grid tile, scroll sizes and a repaint.
    if (view) {
        view->BuildGridTile();
        if (auto* scroll = dynamic_cast<CScrollView*>(view))
            scroll->SetScrollSizes(MM_TEXT, GetScrollExtent(), CSize(500, 500), CSize(30, 30));
        view->UpdateScrollSizes();
        view->InvalidateClient();
    }
    // The base step "New", which marks the document modified.
    ResetUndo("New");
    // The new document is ready.
    return TRUE;
}

BOOL CKanvoDoc::OpenArchive(const char* path)
{
    std::string bytes;
    if (!ReadWholeFile(path, &bytes))
        return FALSE;
    try {
        CMemFile file(reinterpret_cast<const BYTE*>(bytes.data()), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load, kArchiveBuffer);
        Serialize(ar);
        ar.Close();
    } catch (const CException&) {
        return FALSE;
    }
    ClearSavedSelection(GetShapeList());
    // The archive's reader has bounded every number as held; a drawing that its XML could not
    // hold at zoom 1.0 is refused as well, so that whatever opens saves in both formats.
    return m_PageInfo.Zoom == 1.0f || CanRescale(m_PageInfo.Zoom, 1.0f);
}

void CKanvoDoc::ClearSavedSelection(const std::vector<CBaseObj*>& shapes)
{
    constexpr DWORD kSavedSelection = SELECT_SELECTED | SELECT_MULSEL_MEMBER | SELECT_MULSEL_ANCHOR;
    for (CBaseObj* shape : shapes) {
        auto* multiple = shape->TypeCode == TYPE_MULSEL ? dynamic_cast<CMulSelObj*>(shape) : nullptr;
        if (!multiple) {
            // Unselecting hides the pivot; a shape saved unselected stays byte for byte as read.
            if (shape->SelectState & kSavedSelection)
                shape->SetSelectBits(kSavedSelection, FALSE);
            continue;
        }
        // Its members return to the list unselected, as when the view breaks a selection up.
        multiple->Dissolve();
        if (!m_objects.Find(multiple))
            delete multiple;
    }
}

BOOL CKanvoDoc::OpenXml(const char* path)
{
    if (!OnNewDocument())
        return FALSE;
    vistrel::ReleasableString bytes;
    if (!ReadWholeFile(path, &bytes))
        return FALSE;
    // The file's own bytes are parsed when they are UTF-8; only older single-byte text is recoded.
    if (!vistrel::IsValidUtf8(bytes)) {
        const std::string recoded = vistrel::Windows1252ToUtf8(bytes);
        bytes.assign(recoded.data(), recoded.size());
    }
    if (!ReadXmlDocument(std::move(bytes)))
        return FALSE;
    ComputePageSize();
    IKanvoView* view = GetView();
    if (view) {
        view->UpdateScrollSizes();
        view->BuildGridTile();
    }
    // Each loaded shape gets its path, frame, shadow anchor and repaint rectangle.
    for (POSITION pos = m_objects.GetHeadPosition(); pos;) {
        CBaseObj* shape = m_objects.GetNext(pos);
        if (!shape)
            continue;
        shape->GetBounds(nullptr, TRUE);
        shape->BuildPath();
        shape->UpdateShadowAnchor();
        shape->UpdateBounds();
        shape->InvalidateOffset(0, 0);
    }
    return CheckReadShapes();
}

BOOL CKanvoDoc::OnOpenDocument(LPCTSTR path)
{
    if (!path)
        return FALSE;
    // No shapes, no selection; an archive brings its own guidelines and scheme name, so the
    // old ones go too.
    ClearContents();
    // The steps of the drawing that goes; a base step it left deferred is never taken.
    m_undoStack.ResetAction();
    // The format by the file name: an archive when it holds ".kvd", else XML when it
    // holds ".xml", else an archive.
    const DocumentFormat format = FormatOfPath(path);
    const BOOL ok = format == DocumentFormat::xml ? OpenXml(path) : OpenArchive(path);
    if (!ok) {
        // A failed open leaves an empty document with a fresh base step, and keeps its path.
        ClearContents();
        ResetUndo("New");
        RepaintView(FALSE);
        return FALSE;
    }
    // A fresh undo stack whose base step is the opened state; its snapshot waits for the first
    // change, so that a document opened only to be read or exported never writes one.
    const char* baseName = FindUndoActionText(kOpenFileStep);
    m_undoStack.ResetWithDeferredBase(CString(baseName ? baseName : ""));
    // Path name and title; not modified.
    SetPathName(path, FALSE);
    SetModifiedFlag(FALSE);
    // The snap mode stays as it was stored.
    // Repaint.
    RepaintView(FALSE);
    return TRUE;
}

BOOL CKanvoDoc::ArchiveBytes(std::string* bytes)
{
    try {
        CMemFile file(kArchiveBuffer);
        CArchive ar(&file, CArchive::store, kArchiveBuffer);
        Serialize(ar);
        ar.Close();
        const std::vector<BYTE>& data = file.Data();
        bytes->assign(reinterpret_cast<const char*>(data.data()), data.size());
    } catch (const CException&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CKanvoDoc::OnSaveDocument(LPCTSTR path)
{
    std::string bytes;
    if (!path || !ArchiveBytes(&bytes) || !ReplaceFile(path, bytes))
        return FALSE;
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CKanvoDoc::SaveDocument(LPCTSTR path)
{
    if (!path)
        return FALSE;
    std::string bytes;
    switch (FormatOfPath(path)) {
    case DocumentFormat::archive:
        // The archive, built in memory first so that a failure leaves the old file alone.
        if (!ArchiveBytes(&bytes))
            return FALSE;
        break;
    case DocumentFormat::xml:
        // The XML text, without terminator; a drawing its reader would refuse is not written.
        if (!XmlBytes(&bytes))
            return FALSE;
        break;
    case DocumentFormat::picture:
        // A picture of the page by the extension.
        return SavePicture(path);
    }
    return ReplaceFile(path, bytes) ? TRUE : FALSE;
}
