// The document's archive and its paths: new, open and save.

#include "document/kanvo_doc.h"
#include "document/undo_stack.h"

#include "document/document_file.h"
#include "platform/afx/exception.h"
#include "platform/afx/file.h"
#include "platform/base/text_encoding.h"
#include "platform/win/dc.h"
#include "platform/win/dialog.h"
#include "platform/win/scroll_view.h"
#include "shapes/base_obj.h"
#include "shapes/mul_sel_obj.h"
#include "shapes/pack_obj.h"
#include "shapes/undo_steps.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// The class library's message for an archive that does not read.
constexpr const char* kBadArchiveMessage = "Unexpected file format.";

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
    RecomputeReadRepaintRects(GetShapeList());
}

namespace {

// One read shape's repaint rectangle, its labels' and a group's members' first.
void RecomputeReadRepaintRect(CBaseObj* shape)
{
    // Labels and a group's members first, since not every shape's own step reaches them.
    struct Done {
        CBaseObj* label;
        CRect repaint;
        Gdiplus::RectF frame;
    };
    std::vector<Done> labels;
    for (POSITION pos = shape->Labels.GetHeadPosition(); pos;)
        if (CBaseObj* label = shape->Labels.GetNext(pos)) {
            RecomputeReadRepaintRect(label);
            labels.push_back({label, label->RepaintRect, label->Frame});
        }
    auto* pack = dynamic_cast<CPackObj*>(shape);
    if (pack)
        for (CBaseObj* member : pack->GetMembers())
            if (member)
                RecomputeReadRepaintRect(member);
    // A rectangle stored by another writer that the shape's own would not give back is
    // kept, so that the drawing saves again to the same bytes.
    const CRect read = shape->RepaintRect;
    const Gdiplus::RectF frame = shape->Frame;
    if (pack) {
        // The members are done above; the group's own step would redo them.
        pack->CExtendObj::UpdateBounds();
        for (CBaseObj* member : pack->GetMembers())
            pack->RepaintRect.UnionRect(CRect(pack->RepaintRect), member->RepaintRect);
    } else {
        shape->UpdateBounds();
    }
    // Only the repaint rectangle changes: the frame read stays as it was stored. The shape's own
    // step updates its labels again; each keeps what its own step above gave it, a rectangle
    // read that the label's update would not give back included.
    shape->Frame = frame;
    for (const Done& done : labels) {
        done.label->RepaintRect = done.repaint;
        done.label->Frame = done.frame;
    }
    CRect stored = shape->RepaintRect;
    shape->UniteStoredReach(&stored);
    if (stored != read)
        shape->RepaintRect = read;
}

} // namespace

void CKanvoDoc::RecomputeReadRepaintRects(const std::vector<CBaseObj*>& shapes)
{
    for (CBaseObj* shape : shapes)
        if (shape)
            RecomputeReadRepaintRect(shape);
}

void CKanvoDoc::ClearContents()
{
    if (IKanvoView* view = GetView()) {
        view->DeselectAll();
        view->ClearSelectionList();
        view->ForgetGuidelines();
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
    // to 4. No selection, no shapes, no guidelines; the default page with the zoom in force.
    ClearContents();
    ShowNewPage();
    // The base step "New", which marks the document modified.
    ResetUndo("New");
    // The new document is ready.
    return TRUE;
}

void CKanvoDoc::ShowNewPage()
{
    // Grid tile, scroll sizes and a repaint.
    if (IKanvoView* view = GetView()) {
        view->BuildGridTile();
        if (auto* scroll = dynamic_cast<CScrollView*>(view))
            scroll->SetScrollSizes(MM_TEXT, GetScrollExtent(), CSize(500, 500), CSize(30, 30));
        view->UpdateScrollSizes();
        view->InvalidateClient();
    }
}

// A file is read into the emptied document while the drawing it replaces waits here, whole: its
// shapes and guidelines (the same objects), scheme name, page record, selection, path name and
// modified flag. A read that fails gives it back as it was; the undo steps are left alone until
// the read has succeeded.
class CKanvoDoc::DrawingHold {
public:
    explicit DrawingHold(CKanvoDoc& doc) : m_doc(doc)
    {
        if (IKanvoView* view = doc.GetView()) {
            // A text edited in place ends, keeping its text, as emptying the document ends it.
            if (view->GetEditMode() == ViewEditMode::Text)
                view->DeselectAll();
            m_selection = view->GetSelection();
            view->ClearSelectionList();
            view->ForgetGuidelines();
        }
        m_shapes.AddTail(&doc.m_objects);
        doc.m_objects.RemoveAll();
        m_guidelines.AddTail(&doc.m_guidelines);
        doc.m_guidelines.RemoveAll();
        m_scheme = doc.m_ColorSchemeName;
        m_page = doc.m_PageInfo;
        m_path = doc.m_strPathName;
        m_modified = doc.IsModified();
        // The document as a new one starts: the page at its defaults, with the zoom kept.
        doc.ClearContents();
    }
    ~DrawingHold()
    {
        if (m_kept)
            return;
        // What the read made goes, with any selection it made.
        IKanvoView* view = m_doc.GetView();
        if (view) {
            view->ClearSelectionList();
            view->ForgetGuidelines();
        }
        m_doc.DeleteAllShapes();
        m_doc.DeleteAllGuidelines();
        m_doc.m_objects.AddTail(&m_shapes);
        m_shapes.RemoveAll();
        m_doc.m_guidelines.AddTail(&m_guidelines);
        m_guidelines.RemoveAll();
        m_doc.m_ColorSchemeName = m_scheme;
        m_doc.m_PageInfo = m_page;
        m_doc.m_strPathName = m_path;
        m_doc.SetModifiedFlag(m_modified);
        if (view) {
            view->RestoreSelectionList(m_selection);
            // The view showed the page the read was making.
            view->BuildGridTile();
            view->UpdateScrollSizes();
            view->InvalidateClient();
        }
    }
    DrawingHold(const DrawingHold&) = delete;
    DrawingHold& operator=(const DrawingHold&) = delete;

    // The read succeeded: the drawing it replaces is deleted.
    void Keep()
    {
        m_kept = true;
        while (!m_shapes.IsEmpty())
            delete m_shapes.RemoveHead();
        while (!m_guidelines.IsEmpty())
            delete m_guidelines.RemoveHead();
    }

private:
    // The view's edit mode while a text is edited in place.

    CKanvoDoc& m_doc;
    ShapeList m_shapes;
    GuidelineList m_guidelines;
    CString m_scheme;
    PAGEINFO m_page;
    CString m_path;
    BOOL m_modified = FALSE;
    std::vector<CBaseObj*> m_selection;
    bool m_kept = false;
};

BOOL CKanvoDoc::OpenArchive(const char* path)
{
    std::string bytes;
    if (!ReadWholeFile(path, &bytes))
        return FALSE;
    try {
        // Blocks a file lost read back as zeros, and the page record is never all zeros.
        if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == 0; }))
            throw CArchiveException(CArchiveException::genericException);
        CMemFile file(reinterpret_cast<const BYTE*>(bytes.data()), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load, kArchiveBuffer);
        Serialize(ar);
        // The file holds the archive and nothing after it.
        if (ar.GetBytesLeft() != 0)
            throw CArchiveException(CArchiveException::genericException);
        ar.Close();
    } catch (const CException&) {
        AfxMessageBox(kBadArchiveMessage, MB_OK);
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

BOOL CKanvoDoc::ReadXmlFile(const char* path)
{
    // What a new document's page shows, as OnNewDocument leaves it.
    ShowNewPage();
    vistrel::ReleasableString bytes;
    if (!ReadWholeFile(path, &bytes)) {
        // A file too large to read is refused with the message of one that is no drawing, as a
        // file at the bound gets when it does not parse; one that cannot be read fails quietly.
        if (IsPastReadBound(path))
            AfxMessageBox(kBadXmlFileMessage, MB_OK);
        return FALSE;
    }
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
    // Whether every shape's record, as built from the file, keeps the rule for numbers of files is
    // told by writing the drawing's base step (MakeXmlBaseStep), which refuses what the readers
    // would.
    return TRUE;
}

std::unique_ptr<CUndoAction> CKanvoDoc::MakeXmlBaseStep(const CString& name)
{
    // A shape whose record breaks the rule could be neither undone nor saved: the file is damaged.
    try {
        return m_undoStack->MakeBaseStep(name);
    } catch (const CException&) {
        AfxMessageBox(kBadXmlFileMessage, MB_OK);
        return nullptr;
    }
}

BOOL CKanvoDoc::ReadAsNewDocument(const std::function<BOOL()>& read)
{
    DrawingHold held(*this);
    if (!read())
        return FALSE;
    std::unique_ptr<CUndoAction> base = MakeXmlBaseStep("New");
    if (!base)
        return FALSE;
    held.Keep();
    // A new document's state: no path name, and a base step "New" holding what was read, which
    // marks the document modified.
    m_strPathName.Empty();
    m_undoStack->ResetTo(std::move(base));
    return TRUE;
}

BOOL CKanvoDoc::OpenXml(const char* path)
{
    return ReadAsNewDocument([&] { return ReadXmlFile(path); });
}

BOOL CKanvoDoc::ReadXmlAsNewDocument(const char* text)
{
    return ReadAsNewDocument([&] {
        ShowNewPage();
        return ReadXmlDocument(text);
    });
}

BOOL CKanvoDoc::OnOpenDocument(LPCTSTR path)
{
    if (!path)
        return FALSE;
    // The drawing waits aside, whole, until the file has been read; the document is emptied as a
    // new one is.
    DrawingHold held(*this);
    // The format by the file name: an archive when it holds ".kvd", else XML when it
    // holds ".xml", else an archive.
    const DocumentFormat format = FormatOfPath(path);
    const BOOL ok = format == DocumentFormat::xml ? ReadXmlFile(path) : OpenArchive(path);
    if (!ok) {
        // The drawing comes back as it was, with its steps, path name and modified flag.
        return FALSE;
    }
    // A fresh undo stack whose base step holds the opened state; an XML drawing's is written
    // before the drawing it replaces goes, as the check of what the file built.
    const char* baseName = FindUndoActionText(STEP_OPEN_FILE);
    std::unique_ptr<CUndoAction> base;
    if (format == DocumentFormat::xml && !(base = MakeXmlBaseStep(CString(baseName ? baseName : ""))))
        return FALSE;
    held.Keep();
    if (base)
        m_undoStack->ResetTo(std::move(base));
    else
        ResetUndo(CString(baseName ? baseName : ""));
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
        // The reader's check of the zoom-1.0 geometry, which the records' writers cannot see.
        if (m_PageInfo.Zoom != 1.0f && !CanRescale(m_PageInfo.Zoom, 1.0f))
            return FALSE;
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
