#include "document/doc_clipboard.h"

#include "document/kanvo_doc.h"
#include "platform/gfx/gdiplus.h"
#include "platform/win/clipboard_files.h"
#include "platform/win/dialog.h"
#include "shapes/base_obj.h"
#include "shapes/ddb_obj.h"
#include "shapes/embedded_file_item.h"
#include "shapes/ole_draw_obj.h"
#include "shapes/pack_obj.h"
#include "shapes/shape_graphics.h"
#include "shapes/shape_registry.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Clipboard blocks: moveable, shareable and zero-filled, growing by 4096 bytes.
constexpr UINT kBlockFlags = GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT;
constexpr UINT kBlockGrowth = 4096;
// String 102: no embedded object could be made.
constexpr const char* kCreateFailedMessage =
    "Fail to create the instance of software,Please visit the home page of Kanvo and download again.";

using ShapeList = CTypedPtrList<CObList, CBaseObj*>;

// Deletes what a list read from the clipboard still holds.
struct OwnedShapes {
    ShapeList list;
    ~OwnedShapes()
    {
        while (!list.IsEmpty())
            delete list.RemoveHead();
    }
};

// A locked copy of a clipboard block, unlocked and freed at the end.
class LockedBlock {
public:
    explicit LockedBlock(HGLOBAL block) : m_block(block), m_data(block ? GlobalLock(block) : nullptr) {}
    ~LockedBlock()
    {
        if (m_data)
            GlobalUnlock(m_block);
        if (m_block)
            GlobalFree(m_block);
    }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
    const BYTE* Data() const { return static_cast<const BYTE*>(m_data); }
    size_t Size() const { return m_block ? GlobalSize(m_block) : 0; }

private:
    HGLOBAL m_block;
    void* m_data;
};

// The greatest z value of the shapes and of every member of their groups, at any depth; 0 for none.
float TopZValue(const std::vector<CBaseObj*>& shapes)
{
    float top = 0.0f;
    for (CBaseObj* shape : shapes) {
        if (!shape)
            continue;
        top = std::max(top, shape->ZValue);
        if (CPackObj* group = CPackObj::AsPack(shape))
            top = std::max(top, TopZValue(group->GetMembers()));
    }
    return top;
}

} // namespace

BOOL CDocClipboard::IsFormatSupported(UINT format)
{
    return format == RegisterClipboardFormat(kFormatName) || format == CF_BITMAP ? TRUE : FALSE;
}

BOOL CDocClipboard::HasSelection()
{
    IKanvoView* view = Document ? Document->GetView() : nullptr;
    return view && !view->GetSelection().empty() ? TRUE : FALSE;
}

BOOL CDocClipboard::CanPaste()
{
    COleDataObject data;
    data.AttachClipboard();
    const BOOL offered =
        data.IsDataAvailable(CLIPFORMAT(RegisterClipboardFormat(kFormatName))) || data.IsDataAvailable(CF_BITMAP);
    data.Release();
    return offered ? TRUE : FALSE;
}

void CDocClipboard::Copy()
{
    IKanvoView* view = Document ? Document->GetView() : nullptr;
    if (!view)
        return;
    const std::vector<CBaseObj*> selection = view->GetSelection();
    if (selection.empty())
        return;
    // A data source for this copy.
    auto source = std::make_unique<CDrawDataSource>(this);
    // The selection archive under the registered format.
    const UINT format = RegisterClipboardFormat(kFormatName);
    if (IsFormatSupported(format)) {
        HGLOBAL block = nullptr;
        try {
            CSharedFile file(kBlockFlags, kBlockGrowth);
            file.SeekToBegin();
            CArchive ar(&file, CArchive::store, kArchiveBuffer);
            ar.m_pDocument = Document;
            SerializeSelection(ar);
            ar.Close();
            block = file.Detach();
        } catch (const CException&) {
            block = nullptr;
        }
        // Without a block the clipboard keeps what it held.
        if (!block)
            return;
        source->CacheGlobalData(CLIPFORMAT(format), block);
    }
    // An embedded file adds nothing: the own format's archive carries its item.
    // A bitmap of the first selected shape, opaque white behind transparent pixels, over its
    // stroke bounds as its own picture covers them, within the bounds of a copy's picture.
    if (IsFormatSupported(CF_BITMAP)) {
        CBaseObj* first = selection.front();
        std::unique_ptr<Gdiplus::Bitmap> picture(
            RenderShapePreview(first, first->GetStrokeBounds(nullptr), kMaxPictureSide, kMaxPicturePixels));
        HBITMAP handle = nullptr;
        if (picture && picture->GetHBITMAP(Gdiplus::Color(0xFFFFFFFF), &handle) == Gdiplus::Ok && handle) {
            STGMEDIUM medium;
            medium.tymed = TYMED_GDI;
            medium.hBitmap = handle;
            source->CacheData(CF_BITMAP, &medium);
        }
    }
    // The clipboard takes the source and replaces its contents.
    source.release()->SetClipboard();
}

void CDocClipboard::Cut()
{
    IKanvoView* view = Document ? Document->GetView() : nullptr;
    if (!view)
        return;
    Copy();
    // Deleting a shape drops it from the selection, so the walk goes over a copy of the list.
    for (CBaseObj* shape : view->GetSelection())
        Document->DeleteShape(shape);
    view->InvalidateClient();
}

void CDocClipboard::Paste()
{
    IKanvoView* view = Document ? Document->GetView() : nullptr;
    if (!view)
        return;
    // Nothing stays selected.
    view->DeselectAll();
    // The clipboard's data.
    COleDataObject data;
    data.AttachClipboard();
    const CLIPFORMAT format = CLIPFORMAT(RegisterClipboardFormat(kFormatName));
    if (data.IsDataAvailable(format)) {
        // The own format read from a copy of its block, then its first shape pasted.
        LockedBlock block(data.GetGlobalData(format));
        if (block.Data()) {
            CMemFile file(block.Data(), UINT(block.Size()));
            CArchive ar(&file, CArchive::load, kArchiveBuffer);
            ar.m_pDocument = Document;
            SerializeSelection(ar);
            ar.Close();
        }
    } else if (data.IsDataAvailable(CF_BITMAP)) {
        PasteBitmap(data, view);
    } else {
        // Anything else: an embedded object at the paste point.
        const CRect at = view->GetPasteRect();
        PasteOleObject(data, at.left, at.top);
    }
    // Repaint; the data object is let go.
    view->InvalidateClient();
    data.Release();
}

void CDocClipboard::PasteBitmap(COleDataObject& data, IKanvoView* view)
{
    // A picture shape from the clipboard's bitmap, placed by the bitmap itself; a bitmap that
    // cannot be taken adds nothing.
    FORMATETC format{CF_BITMAP, TYMED_GDI};
    STGMEDIUM medium;
    if (!data.GetData(CF_BITMAP, &medium, &format))
        return;
    const CPoint at = view->ClientToPagePoint(CPoint(200, 200));
    auto* picture = new CImageObj(at, CPoint(0, 0));
    Document->AddAndSelectObject(picture);
    if (!picture->SetBitmap(medium.hBitmap)) {
        view->Deselect(picture);
        Document->RemoveObject(picture);
        delete picture;
    }
    ReleaseStgMedium(&medium);
}

void CDocClipboard::PasteOleObject(COleDataObject&, int x, int y)
{
    // The shape with its item.
    auto* shape = new COleDrawObj(CPoint(x, y), CPoint(0, 0));
    shape->SetDocument(Document);
    auto* item = new CEmbeddedFileItem(Document, shape);
    shape->SetItem(item);
    // The one local regular file of the clipboard's file list.
    const std::vector<std::string> files = vistrel::ClipboardFileList();
    if (files.size() != 1 || files[0].empty() || !item->CreateFromFile(files[0].c_str())) {
        // Nothing made: the document is left as it was.
        shape->ReleaseItem();
        delete shape;
        AfxMessageBox(kCreateFailedMessage, MB_OK);
        return;
    }
    // Added, selected and sized.
    Document->AddAndSelectObject(shape);
    shape->UpdateExtent();
}

void CDocClipboard::SerializeSelection(CArchive& ar)
{
    if (ar.IsLoading()) {
        LoadSelection(ar);
        return;
    }
    IKanvoView* view = Document ? Document->GetView() : nullptr;
    // The view's selection as one object list, in list order; the list does not own them.
    CObList list;
    if (view)
        for (CBaseObj* shape : view->GetSelection())
            list.AddTail(shape);
    list.Serialize(ar);
    FormatId = RegisterClipboardFormat(kFormatName);
    PasteCount = 0;
}

void CDocClipboard::LoadSelection(CArchive& ar)
{
    IKanvoView* view = Document ? Document->GetView() : nullptr;
    if (!view)
        return;
    // and 2. The list is read into a list of its own: nothing joins the selection or the
    // document before the whole list has read, and a list that does not read throws with nothing
    // left behind. Only then does the paste count.
    view->ClearSelectionList();
    OwnedShapes read;
    read.list.Serialize(ar);
    for (CBaseObj* shape : read.list)
        if (!shape || !FindShapeClass(shape->GetRuntimeClass()))
            throw CArchiveException(CArchiveException::badClass);
    if (read.list.IsEmpty())
        return;
    ++PasteCount;
    const float offset = kPasteOffset * float(PasteCount);
    // The first entry pasted. An embedded object goes in itself with its item, under a new id
    // as every pasted shape gets; any other shape is pasted as a copy with a new id, and the entry
    // read is deleted with what it holds.
    CBaseObj* entry = read.list.RemoveHead();
    CBaseObj* pasted = entry;
    if (entry->TypeCode == TYPE_OLE) {
        entry->ObjectId = NextObjectId();
    } else {
        pasted = entry->Clone(Document);
        Document->DeleteShape(entry);
        delete entry;
        if (!pasted)
            return;
        pasted->SetDocument(Document);
    }
    // On top of the z order: the copy (and each member of a pasted selection or group, in its own
    // order) is numbered above every shape of the drawing, so that the list, the picture, a
    // dissolved selection and both files all stack the copies over the originals.
    float z = TopZValue(Document->GetShapeList()) + 1.0f;
    pasted->AssignOrder(&z);
    Document->AddAndSelectObject(pasted);
    pasted->MoveBy(Gdiplus::PointF(offset, offset));
    if (pasted != entry) {
        pasted->GetBounds(nullptr, TRUE);
        pasted->UpdateShadowAnchor();
    }
    pasted->UpdateBounds();
    pasted->InvalidateOffset(0, 0);
}

BOOL CDrawDataSource::OnRenderGlobalData(LPFORMATETC lpFormatEtc, HGLOBAL* phGlobal)
{
    if (!lpFormatEtc || !phGlobal || !m_owner || !m_owner->IsFormatSupported(lpFormatEtc->cfFormat))
        return FALSE;
    // An empty stream in a block of one growth step.
    *phGlobal = GlobalAlloc(kBlockFlags, kBlockGrowth);
    return *phGlobal ? TRUE : FALSE;
}
