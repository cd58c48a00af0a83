#include "document/kanvo_doc.h"
#include "document/undo_stack.h"

#include "platform/base/processors.h"
#include "platform/win/dc.h"
#include "platform/win/dialog.h"
#include "platform/win/scroll_view.h"
#include "shapes/base_obj.h"
#include "shapes/embedded_file_item.h"
#include "shapes/mul_sel_obj.h"
#include "shapes/object_counter.h"
#include "shapes/ole_draw_obj.h"
#include "shapes/pack_obj.h"
#include "shapes/pack_obj_connector.h"
#include "shapes/shape_registry.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

IMPLEMENT_DYNCREATE(CKanvoDoc, CDocument)

BEGIN_MESSAGE_MAP(CKanvoDoc, CDocument)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
END_MESSAGE_MAP()

CSize GetScreenDpi()
{
    // A display context made for the query and deleted after it.
    CDC dc;
    return CSize(dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY));
}

CKanvoDoc::CKanvoDoc() : m_undoStack(std::make_unique<CUndoStack>())
{
    m_undoStack->SetDocument(this);
    m_clipboard.Document = this;
    ComputePageSize();
}

CKanvoDoc::~CKanvoDoc()
{
    // The stack must not reach back into a document that is going.
    m_undoStack->ResetAction();
    m_undoStack->SetDocument(nullptr);
    DeleteAllShapes();
    DeleteAllItems();
    DeleteAllGuidelines();
}

void CKanvoDoc::OnFileNew()
{
    OnNewDocument();
}

// ---------------------------------------------------------------------------------------------
// Access and lookup

IKanvoView* CKanvoDoc::GetView()
{
    // An object of the same type at the same address casts to the same place.
    const std::vector<CView*>& views = Views();
    if (m_viewCasts.size() != views.size())
        m_viewCasts.resize(views.size());
    for (size_t i = 0; i < views.size(); ++i) {
        CView* view = views[i];
        if (!view)
            continue;
        const std::type_info* type = &typeid(*view);
        ViewCast& cast = m_viewCasts[i];
        if (view != cast.view || type != cast.type)
            cast = {view, type, dynamic_cast<IKanvoView*>(view)};
        if (cast.editing)
            return cast.editing;
    }
    return nullptr;
}

std::vector<CBaseObj*> CKanvoDoc::GetShapeList()
{
    std::vector<CBaseObj*> shapes;
    shapes.reserve(size_t(m_objects.GetCount()));
    for (POSITION pos = m_objects.GetHeadPosition(); pos;)
        if (CBaseObj* shape = m_objects.GetNext(pos))
            shapes.push_back(shape);
    return shapes;
}

CBaseObj* CKanvoDoc::FindObjectById(int id)
{
    return m_idIndex.Find(m_objects, id);
}

CBaseObj* CKanvoDoc::FindObjectByIdDeep(int id)
{
    return m_idIndex.FindDeep(m_objects, id);
}

// ---------------------------------------------------------------------------------------------
// Changing the list

void CKanvoDoc::AddObject(CBaseObj* shape, POSITION position)
{
    PlaceObject(shape, position, false);
}

void CKanvoDoc::AddObjects(const std::vector<CBaseObj*>& shapes)
{
    ZOrderRun run(*this);
    for (CBaseObj* shape : shapes)
        run.Add(shape);
}

void CKanvoDoc::PlaceObject(CBaseObj* shape, POSITION position, bool inZOrder)
{
    if (!shape)
        return;
    if (position) {
        // Before the given position, with the z value as it stands.
        m_objects.InsertBefore(position, shape);
    } else {
        // A shape without a z value gets the next one.
        if (shape->ZValue <= 0.0f) {
            float z = 1.0f;
            if (CBaseObj* tail = m_objects.IsEmpty() ? nullptr : m_objects.GetTail()) {
                CPackObj* group = tail->TypeCode == TYPE_PACK ? CPackObj::AsPack(tail) : nullptr;
                z = group ? group->GetMaxZValue() : tail->ZValue + 1.0f;
            }
            if (shape->TypeCode == TYPE_PACK)
                if (CPackObj* group = CPackObj::AsPack(shape))
                    group->SetZValue(z);
            shape->ZValue = z;
        }
        // Before the first shape with a strictly greater z value; 4. else at the tail. In a
        // list in ascending order that shape follows the last one not greater, so the search
        // from the tail stops at once for a shape that belongs at the end.
        const float z = shape->ZValue;
        POSITION before = nullptr;
        if (inZOrder) {
            for (POSITION pos = m_objects.GetTailPosition(); pos;) {
                POSITION at = pos;
                if (!(m_objects.GetPrev(pos)->ZValue > z))
                    break;
                before = at;
            }
        } else {
            for (POSITION pos = m_objects.GetHeadPosition(); pos;) {
                POSITION at = pos;
                CBaseObj* other = m_objects.GetNext(pos);
                if (other && other->ZValue > z) {
                    before = at;
                    break;
                }
            }
        }
        if (before)
            m_objects.InsertBefore(before, shape);
        else
            m_objects.AddTail(shape);
    }
    // The shape belongs to this document now.
    shape->SetDocument(this);
    SetModifiedFlag(TRUE);
}

void CKanvoDoc::RenumberShapes()
{
    float counter = 1.0f;
    for (CBaseObj* shape : GetShapeList())
        shape->AssignOrder(&counter);
}

bool CKanvoDoc::IsInZOrder() const
{
    const CBaseObj* previous = nullptr;
    for (POSITION pos = m_objects.GetHeadPosition(); pos;) {
        const CBaseObj* shape = m_objects.GetNext(pos);
        if (!shape || std::isnan(shape->ZValue))
            return false;
        if (previous && shape->ZValue < previous->ZValue)
            return false;
        previous = shape;
    }
    return true;
}

void CKanvoDoc::ZOrderRun::Add(CBaseObj* shape)
{
    if (!shape)
        return;
    CObList& list = m_doc.m_objects;
    const CObject* tail = list.IsEmpty() ? nullptr : list.GetTail();
    if (list.GetCount() != m_count || tail != m_tail)
        m_inOrder = m_doc.IsInZOrder();
    m_doc.PlaceObject(shape, nullptr, m_inOrder);
    // A NaN z value ends the order; any other keeps it, since the shape went where it belongs.
    if (std::isnan(shape->ZValue))
        m_inOrder = false;
    m_count = list.GetCount();
    m_tail = list.GetTail();
}

void CKanvoDoc::AddAndSelectObject(CBaseObj* shape)
{
    AddObject(shape);
    if (IKanvoView* view = GetView())
        view->Select(shape, FALSE);
}

void CKanvoDoc::RemoveObject(CBaseObj* shape)
{
    if (POSITION pos = m_objects.Find(shape))
        m_objects.RemoveAt(pos);
    if (IKanvoView* view = GetView())
        view->Deselect(shape);
    SetModifiedFlag(TRUE);
}

void CKanvoDoc::RemoveObjects(const std::vector<CBaseObj*>& shapes)
{
    if (shapes.empty())
        return;
    // How many times each shape is to come out: RemoveObject takes out its first entry each time.
    std::unordered_map<const CObject*, int> left;
    for (CBaseObj* shape : shapes)
        ++left[shape];
    for (POSITION pos = m_objects.GetHeadPosition(); pos && !left.empty();) {
        const POSITION at = pos;
        const auto it = left.find(m_objects.GetNext(pos));
        if (it == left.end())
            continue;
        m_objects.RemoveAt(at);
        if (--it->second == 0)
            left.erase(it);
    }
    if (IKanvoView* view = GetView())
        for (CBaseObj* shape : shapes)
            view->Deselect(shape);
    SetModifiedFlag(TRUE);
}

void CKanvoDoc::DeleteShape(CBaseObj* shape)
{
    if (IKanvoView* view = GetView())
        view->Deselect(shape);
    if (POSITION pos = m_objects.Find(shape)) {
        // An embedded object's item leaves the item list with it.
        if (auto* ole = dynamic_cast<COleDrawObj*>(shape))
            ole->ReleaseItem();
        m_objects.RemoveAt(pos);
        delete shape;
    }
    SetModifiedFlag(TRUE);
}

void CKanvoDoc::DeleteAllShapes()
{
    while (!m_objects.IsEmpty())
        delete m_objects.RemoveHead();
}

void CKanvoDoc::AddItem(CEmbeddedFileItem* item)
{
    if (item && std::find(m_items.begin(), m_items.end(), item) == m_items.end())
        m_items.push_back(item);
}

void CKanvoDoc::RemoveItem(CEmbeddedFileItem* item)
{
    const auto it = std::find(m_items.begin(), m_items.end(), item);
    if (it != m_items.end())
        m_items.erase(it);
}

void CKanvoDoc::DeleteAllItems()
{
    // Each item leaves the list as it is deleted and clears its shape's pointer.
    while (!m_items.empty())
        delete m_items.back();
}

BOOL CKanvoDoc::TakeBackChangedItems()
{
    BOOL any = FALSE;
    // Over a copy: taking one back may repaint, never adds or removes items, but stay safe.
    const std::vector<CEmbeddedFileItem*> items = m_items;
    for (CEmbeddedFileItem* item : items)
        if (std::find(m_items.begin(), m_items.end(), item) != m_items.end() && item->TakeBackChangedCopy())
            any = TRUE;
    return any;
}

void CKanvoDoc::AddGuideline(CGuidelineObj* guideline)
{
    if (!guideline)
        return;
    guideline->m_document = this;
    m_guidelines.AddTail(guideline);
}

void CKanvoDoc::DeleteGuideline(CGuidelineObj* guideline)
{
    if (POSITION pos = m_guidelines.Find(guideline)) {
        m_guidelines.RemoveAt(pos);
        delete guideline;
    }
    SetModifiedFlag(TRUE);
}

void CKanvoDoc::DeleteAllGuidelines()
{
    while (!m_guidelines.IsEmpty())
        delete m_guidelines.RemoveHead();
}

// ---------------------------------------------------------------------------------------------
// Drawing and geometry

void CKanvoDoc::DrawAllShapes(CDC* dc, IKanvoView* view, BOOL interactive, const CRect* area)
{
    const bool marks = interactive && !(view && view->GetEditMode() == ViewEditMode::Text);
    // A paint on the screen draws its area only: a shape whose repaint rectangle (all it draws,
    // with its marks, connection points and labels) lies wholly outside it is passed over, so that
    // a drag step repaints the few shapes round the pointer and not the whole drawing. A shape with
    // no repaint rectangle yet is drawn. The area is widened by a little for antialiased edges.
    constexpr int kEdgeMargin = 4;
    CRect clip;
    bool cull = interactive && dc && !dc->IsPrinting();
    if (cull && area)
        clip = *area;
    else if (cull)
        cull = dc->GetClipBox(&clip) != 1 /* NULLREGION */;
    clip.NormalizeRect();
    clip.InflateRect(kEdgeMargin, kEdgeMargin);
    for (POSITION pos = m_objects.GetHeadPosition(); pos;) {
        CBaseObj* shape = m_objects.GetNext(pos);
        if (!shape)
            continue;
        if (cull && !shape->RepaintRect.IsRectEmpty()) {
            CRect r = shape->RepaintRect;
            r.NormalizeRect();
            if (r.right < clip.left || r.left > clip.right || r.bottom < clip.top || r.top > clip.bottom)
                continue;
        }
        if (marks)
            shape->Draw(dc);
        else if (interactive || IsPrintedShape(shape))
            shape->DrawPlain(dc);
    }
}

bool CKanvoDoc::IsPrintedShape(CBaseObj* shape)
{
    const ShapeClass* shapeClass = shape ? FindShapeClass(shape->GetRuntimeClass()) : nullptr;
    return shape && !(shapeClass && shapeClass->traits.drawsOverCanvas);
}

Gdiplus::PointF CKanvoDoc::SnapToGuidelines(float x, float y)
{
    Gdiplus::PointF result(-1.0f, -1.0f);
    for (POSITION pos = m_guidelines.GetHeadPosition(); pos;) {
        CGuidelineObj* g = m_guidelines.GetNext(pos);
        if (!g)
            continue;
        const float p = g->GetPosition();
        if (g->IsHorizontal()) {
            if (p - 3.0f < y && y < p + 3.0f)
                result.Y = p;
        } else if (p - 3.0f < x && x < p + 3.0f) {
            result.X = p;
        }
    }
    return result;
}

Gdiplus::SizeF CKanvoDoc::GetPageExtent()
{
    // Negative margins take the canvas inside the page; it never gets a size below zero.
    const PAGEINFO& p = m_PageInfo;
    return Gdiplus::SizeF(std::max(0.0f, p.PageWidth * p.Zoom + p.LeftMargin + p.RightMargin),
                          std::max(0.0f, p.PageHeight * p.Zoom + p.TopMargin + p.BottomMargin));
}

Gdiplus::SizeF CKanvoDoc::GetZoomedPageSize()
{
    return Gdiplus::SizeF(m_PageInfo.PageWidth * m_PageInfo.Zoom, m_PageInfo.PageHeight * m_PageInfo.Zoom);
}

CSize CKanvoDoc::GetScrollExtent()
{
    // Truncated as the view takes it; a page large enough to pass the int range (or a value that
    // is no number) must not reach the conversion.
    auto clamp = [](float v) {
        if (!(v > 0.0f))
            return 0;
        if (v >= float(kMaxScrollExtent))
            return kMaxScrollExtent;
        return int(v);
    };
    const Gdiplus::SizeF extent = GetPageExtent();
    return CSize(clamp(extent.Width), clamp(extent.Height));
}

void CKanvoDoc::ComputePageSize()
{
    const CSize dpi = GetScreenDpi();
    ::ComputePageSize(m_PageInfo, dpi.cx, dpi.cy);
}

void CKanvoDoc::ScaleWithLabels(const std::vector<CBaseObj*>& shapes, float fromZoom, float toZoom)
{
    PAGEINFO& p = m_PageInfo;
    if (!(std::isfinite(fromZoom) && fromZoom > 0.0f && std::isfinite(toZoom) && toZoom > 0.0f))
        return;
    // The zoomed page before and after, as the frame that every shape is re-fitted in; its
    // top-left corner, at the left and top margins, stays where it is.
    const float w0 = p.PageWidth * fromZoom, h0 = p.PageHeight * fromZoom;
    const float w1 = p.PageWidth * toZoom, h1 = p.PageHeight * toZoom;
    const float left = p.LeftMargin, top = p.TopMargin;
    // Shapes scale their shadow offsets by the zoom over the zoom of the last rescale.
    const float zoom = p.Zoom;
    p.Zoom = toZoom;
    p.LastZoom = fromZoom;
    for (CBaseObj* shape : shapes) {
        // The view's zoom lets a multiple selection go and rescales each shape on its own: so do
        // the copies that the saves and the zoom's check rescale, or the members come out rounded
        // otherwise, through the selection's frame.
        auto* selection = shape && shape->TypeCode == TYPE_MULSEL ? dynamic_cast<CMulSelObj*>(shape) : nullptr;
        if (selection)
            selection->RescaleMembersAbout(left, top, w0, h0, w1, h1);
        else if (shape)
            shape->RescaleAbout(left, top, w0, h0, w1, h1);
    }
    p.Zoom = zoom;
    p.LastZoom = toZoom;
}

bool CKanvoDoc::IsGridSnapOn()
{
    return m_PageInfo.bShowGrid && m_PageInfo.SnapMode == "snapgrid";
}

bool CKanvoDoc::IsGuidelineSnapOn()
{
    return m_PageInfo.bShowGuideline != 0;
}

// ---------------------------------------------------------------------------------------------
// Undo

void CKanvoDoc::AddActionById(UINT stringId)
{
    m_recordedActions.push_back(stringId);
    m_undoStack->AddActionById(stringId);
}

BOOL CKanvoDoc::IsSnapshotArchive(const CArchive& ar)
{
    return ar.m_bSnapshot && ar.m_pDocument == this ? TRUE : FALSE;
}

void CKanvoDoc::WriteUndoSnapshot(CArchive& ar)
{
    WriteUndoSnapshot(ar, nullptr);
}

namespace {
// Whether ForgetTracking and SetDocument would leave the shape as it is: it and each shape in it
// are in that tracking state and in the document. Read only, so that the shapes an Undo keeps as
// they were are not written to.
bool IsSettled(const CBaseObj* shape, const IKanvoDoc* document)
{
    if (shape->PendingAction != PENDING_NONE || shape->DragDelta.X != 0 || shape->DragDelta.Y != 0 ||
        shape->Tracking != 0 || shape->TrackPoint != CPoint(0, 0) || shape->HitCode != HIT_NONE ||
        shape->Document != document)
        return false;
    for (POSITION pos = shape->Labels.GetHeadPosition(); pos;) {
        const CBaseObj* label = shape->Labels.GetNext(pos);
        if (label && !IsSettled(label, document))
            return false;
    }
    if (shape->IsKindOf(RUNTIME_CLASS(CPackObj)))
        for (const CBaseObj* member : static_cast<const CPackObj*>(shape)->GetMembers())
            if (!IsSettled(member, document))
                return false;
    return true;
}

// Below this many shapes one thread hashes them all; at most this many threads hash.
constexpr size_t kFewestHashedAtOnce = 4096;
constexpr unsigned kMostHashingThreads = 4;

// The state hash of each shape (0 for none, or where it could not be taken), and whether it was
// settled and selected, on several threads at once when the shapes are many: a hash reads every byte
// of its shape, and one thread mostly waits for the memory. Each thread takes a run of the shapes,
// and a hash only reads its shape.
void HashShapes(const std::vector<CBaseObj*>& shapes, const IKanvoDoc* document, uint64_t* hashes, uint8_t* settled,
                uint8_t* selected)
{
    auto hashRun = [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            const CBaseObj* shape = shapes[i];
            if (!shape)
                continue;
            try {
                hashes[i] = shape->GetStateHash();
                settled[i] = IsSettled(shape, document);
            } catch (...) {
                // Written, and settled again if kept.
                hashes[i] = 0;
                settled[i] = 0;
            }
            selected[i] = (shape->SelectState & SELECT_SELECTED) != 0;
        }
    };
    const size_t n = shapes.size();
    const unsigned threadCount =
        n < kFewestHashedAtOnce ? 1u : std::min(kMostHashingThreads, vistrel::UsableProcessors());
    std::vector<std::thread> threads;
    size_t begin = 0;
    for (unsigned t = 1; t < threadCount; ++t) {
        const size_t end = n * t / threadCount;
        try {
            threads.emplace_back(hashRun, begin, end);
        } catch (const std::system_error&) {
            // This thread takes the run on.
            break;
        }
        begin = end;
    }
    hashRun(begin, n);
    for (std::thread& t : threads)
        t.join();
}

} // namespace

void CKanvoDoc::WriteUndoSnapshot(CArchive& ar, SnapshotCutter* cutter)
{
    // The archive is marked once for the whole snapshot; the shapes read the mark.
    ar.m_pDocument = this;
    ar.m_bSnapshot = true;
    try {
        // The list's own bytes, written one record at a time. Reading a shape numbers it and each
        // shape inside it.
        ar.CountStoredKind(RUNTIME_CLASS(CBaseObj));
        POSITION pos = m_objects.GetHeadPosition();
        // A shape's record is taken from the step below where its state did not change. The
        // embedded files' items are the document's, and a shape's record writes its item: with
        // any, every record is written.
        const bool reusable = cutter && m_items.empty();
        std::vector<CBaseObj*> shapes;
        std::vector<uint64_t> hashes;
        if (cutter) {
            const size_t count = size_t(m_objects.GetCount());
            // The places the last write found serve again while the list is unchanged: reading
            // each shape from its known place costs loads that do not wait for one another, where
            // a walk waits for each node in turn.
            shapes.reserve(count);
            if (m_written.listChanges == m_objects.GetChangeCount() && m_written.places.size() == count) {
                for (POSITION at : m_written.places)
                    shapes.push_back(m_objects.GetAt(at));
            } else {
                m_written.listChanges = m_objects.GetChangeCount();
                m_written.places.clear();
                m_written.places.reserve(count);
                for (POSITION at = m_objects.GetHeadPosition(); at;) {
                    m_written.places.push_back(at);
                    shapes.push_back(m_objects.GetNext(at));
                }
            }
            m_written.settled.assign(count, 0);
            m_written.selected.assign(count, 0);
            hashes.assign(count, 0);
            if (reusable)
                HashShapes(shapes, this, hashes.data(), m_written.settled.data(), m_written.selected.data());
        }
        UndoSnapshotLayout::Write(
            ar, cutter, DWORD(m_objects.GetCount()),
            [&](size_t i) {
                CBaseObj* shape = cutter ? shapes[i] : m_objects.GetNext(pos);
                if (reusable && cutter->Reuse(ar, hashes[i]))
                    return;
                ar.WriteObject(shape);
            },
            [&] { m_PageInfo.Serialize(ar); });
    } catch (...) {
        ar.m_bSnapshot = false;
        throw;
    }
    ar.m_bSnapshot = false;
}

BOOL CKanvoDoc::EditWithinNumberRule(const std::function<void()>& edit)
{
    // The drawing before the edit, as an undo step holds it. A drawing that cannot be written
    // already is left to the edit as it stands.
    CMemFile before(4096);
    bool saved = true;
    try {
        CArchive ar(&before, CArchive::store);
        WriteUndoSnapshot(ar);
        ar.Close();
    } catch (const CException&) {
        saved = false;
    }
    edit();
    if (!saved || DrawingKeepsNumberRule())
        return TRUE;
    // Put back; the shapes read take their own ids again, so the ids their reading drew are free.
    const int counter = PeekObjectCounter();
    before.SeekToBegin();
    CArchive ar(&before, CArchive::load);
    ReadUndoSnapshot(ar);
    ar.Close();
    RewindObjectCounter(counter);
    RepaintView(FALSE);
    return FALSE;
}

void CKanvoDoc::ReadUndoSnapshot(CArchive& ar)
{
    IKanvoView* view = GetView();
    // The view lets go of the shapes before they are replaced, so that it never holds one that is
    // gone.
    if (view)
        view->ClearSelectionList();
    // The present shapes and page record stand aside until the snapshot has been read whole.
    std::vector<CBaseObj*> previous;
    previous.reserve(size_t(m_objects.GetCount()));
    while (!m_objects.IsEmpty())
        previous.push_back(m_objects.RemoveHead());
    const PAGEINFO previousPage = m_PageInfo;
    const std::vector<CEmbeddedFileItem*> previousItems = m_items;
    ar.m_pDocument = this;
    ar.m_bSnapshot = true;
    try {
        m_objects.Serialize(ar);
        m_PageInfo.Serialize(ar);
        ar.m_bSnapshot = false;
    } catch (...) {
        ar.m_bSnapshot = false;
        DeleteAllShapes();
        for (CBaseObj* shape : previous)
            m_objects.AddTail(shape);
        m_PageInfo = previousPage;
        SelectFirstMarked(view);
        throw;
    }
    RecomputeReadRepaintRects(GetShapeList());
    // The embedded files' items of the shapes that go, then those shapes. Each item leaves the
    // list as it is deleted.
    for (CEmbeddedFileItem* item : previousItems)
        if (std::find(m_items.begin(), m_items.end(), item) != m_items.end())
            delete item;
    for (CBaseObj* shape : previous)
        delete shape;
    SelectFirstMarked(view);
}

namespace {

// A kept shape starts from the tracking state that reading it would give it and each shape in it.
void ForgetTracking(CBaseObj* shape)
{
    shape->PendingAction = PENDING_NONE;
    shape->DragDelta = Gdiplus::PointF(0, 0);
    shape->Tracking = 0;
    shape->TrackPoint = CPoint(0, 0);
    shape->HitCode = HIT_NONE;
    for (POSITION pos = shape->Labels.GetHeadPosition(); pos;) {
        CObject* label = shape->Labels.GetNext(pos);
        if (label && label->IsKindOf(RUNTIME_CLASS(CBaseObj)))
            ForgetTracking(static_cast<CBaseObj*>(label));
    }
    if (shape->IsKindOf(RUNTIME_CLASS(CPackObj)))
        for (CBaseObj* member : static_cast<CPackObj*>(shape)->GetMembers())
            ForgetTracking(member);
}

} // namespace

bool CKanvoDoc::RestoreUndoChunksInPlace(const CUndoAction& action, const std::vector<int>& keep, DWORD keptShapes,
                                         bool* restored)
{
    const size_t records = keep.size();
    const size_t present = size_t(m_objects.GetCount());
    if (m_written.listChanges != m_objects.GetChangeCount() || m_written.places.size() != present ||
        m_written.settled.size() != present)
        return false;
    // The kept shapes keep their order among themselves: the others are taken out of the list and
    // the records read go in between.
    int last = -1;
    for (int k : keep)
        if (k >= 0) {
            if (k <= last || size_t(k) >= present)
                return false;
            last = k;
        }
    IKanvoView* view = GetView();
    if (view)
        view->ClearSelectionList();
    const PAGEINFO previousPage = m_PageInfo;
    const int counter = PeekObjectCounter();
    // The records read, in record order.
    std::vector<CBaseObj*> read;
    bool exact = false;
    try {
        exact = ReadUnkeptUndoRecords(action, keep, {}, [&](CBaseObj* shape) { read.push_back(shape); });
    } catch (...) {
        exact = false;
    }
    if (!exact) {
        for (CBaseObj* shape : read)
            delete shape;
        m_PageInfo = previousPage;
        RewindObjectCounter(counter);
        SelectFirstMarked(view);
        *restored = false;
        return true;
    }
    auto presentShape = [&](size_t j) { return static_cast<CBaseObj*>(m_objects.GetAt(m_written.places[j])); };
    // Kept shapes that the write found unsettled are settled, as a whole read leaves every shape.
    for (int k : keep)
        if (k >= 0 && !m_written.settled[size_t(k)])
            if (CBaseObj* shape = presentShape(size_t(k))) {
                ForgetTracking(shape);
                shape->SetDocument(this);
            }
    // The list edited into record order: the present shapes not kept go, each record read goes in
    // before the next kept shape. The first selected shape is found on the way.
    std::vector<CBaseObj*> gone;
    CBaseObj* first = nullptr;
    // Where each shape stands in the list edited, for the next write.
    std::vector<POSITION> places;
    places.reserve(records);
    size_t next = 0, r = 0;
    auto dropUpTo = [&](size_t end) {
        for (; next < end; ++next) {
            gone.push_back(presentShape(next));
            m_objects.RemoveAt(m_written.places[next]);
        }
    };
    for (size_t i = 0; i < records; ++i) {
        if (keep[i] >= 0) {
            dropUpTo(size_t(keep[i]));
            if (!first && m_written.selected[next])
                first = presentShape(next);
            places.push_back(m_written.places[next]);
            ++next;
            continue;
        }
        CBaseObj* shape = read[r++];
        places.push_back(next < present ? m_objects.InsertBefore(m_written.places[next], shape)
                                        : m_objects.AddTail(shape));
        if (!first && shape && (shape->SelectState & SELECT_SELECTED))
            first = shape;
    }
    dropUpTo(present);
    RecomputeReadRepaintRects(read);
    SkipObjectIds(keptShapes);
    for (CBaseObj* shape : gone)
        delete shape;
    // The next write finds the shapes at their places without walking the list; what it finds of
    // their state it finds again, so none is kept until then.
    const bool placesKnown = places.size() == size_t(m_objects.GetCount());
    m_written.places = std::move(places);
    m_written.listChanges = placesKnown ? m_objects.GetChangeCount() : ~uint64_t(0);
    m_written.settled.clear();
    m_written.selected.clear();
    if (view) {
        view->ClearSelectionList();
        if (first)
            view->Select(first, FALSE);
    }
    *restored = true;
    return true;
}

bool CKanvoDoc::ReadUnkeptUndoRecords(const CUndoAction& action, const std::vector<int>& keep,
                                      const std::function<void(size_t)>& onKept,
                                      const std::function<void(CBaseObj*)>& onRead)
{
    const size_t records = keep.size();
    const UndoSnapshotLayout layout(records);
    bool exact = true;
    auto readShape = [&](CArchive& ar, size_t chunk) {
        ar.m_pDocument = this;
        ar.m_bSnapshot = true;
        const int before = PeekObjectCounter();
        onRead(static_cast<CBaseObj*>(ar.ReadOwnedObject(RUNTIME_CLASS(CBaseObj))));
        if (DWORD(PeekObjectCounter() - before) != action.GetChunkShapes(chunk))
            exact = false;
        ar.m_bSnapshot = false;
    };
    for (size_t i = 0; i < records && exact;) {
        if (keep[i] >= 0) {
            if (onKept)
                onKept(i);
            ++i;
            continue;
        }
        size_t run = 1;
        while (i + run < records && keep[i + run] < 0)
            ++run;
        action.ReadChunks(layout.ShapeChunk(i), run, readShape);
        i += run;
    }
    if (exact)
        action.ReadChunks(layout.PageChunk(), 1, [&](CArchive& ar, size_t) {
            ar.m_pDocument = this;
            ar.m_bSnapshot = true;
            m_PageInfo.Serialize(ar);
            ar.m_bSnapshot = false;
        });
    return exact;
}

BOOL CKanvoDoc::RestoreUndoChunks(const CUndoAction& action, const std::vector<int>& keep, DWORD keptShapes)
{
    const UndoSnapshotLayout layout(keep.size());
    if (!m_items.empty() || action.GetChunkCount() != layout.Chunks())
        return FALSE;
    bool restored = false;
    if (RestoreUndoChunksInPlace(action, keep, keptShapes, &restored))
        return restored ? TRUE : FALSE;
    std::vector<CBaseObj*> previous;
    previous.reserve(size_t(m_objects.GetCount()));
    for (POSITION pos = m_objects.GetHeadPosition(); pos;)
        previous.push_back(m_objects.GetNext(pos));
    std::vector<bool> kept(previous.size(), false);
    for (int k : keep) {
        if (k >= int(previous.size()) || (k >= 0 && kept[size_t(k)]))
            return FALSE;
        if (k >= 0)
            kept[size_t(k)] = true;
    }
    IKanvoView* view = GetView();
    if (view)
        view->ClearSelectionList();
    // The list is filled in record order, as a whole read fills it, so that every record is read
    // with the shapes before it in the list. Its nodes stand aside and each record takes the next
    // of them over.
    CObList held;
    held.Swap(m_objects);
    auto append = [&](CBaseObj* shape) { m_objects.AddTailTakingNode(held, shape); };
    const PAGEINFO previousPage = m_PageInfo;
    const int counter = PeekObjectCounter();
    std::vector<CBaseObj*> read;
    bool exact = false;
    try {
        exact = ReadUnkeptUndoRecords(
            action, keep, [&](size_t i) { append(previous[size_t(keep[i])]); },
            [&](CBaseObj* shape) {
                read.push_back(shape);
                append(shape);
            });
    } catch (...) {
        exact = false;
    }
    if (!exact) {
        m_objects.RemoveAll();
        for (CBaseObj* shape : read)
            delete shape;
        for (CBaseObj* shape : previous)
            m_objects.AddTail(shape);
        m_PageInfo = previousPage;
        RewindObjectCounter(counter);
        SelectFirstMarked(view);
        return FALSE;
    }
    RecomputeReadRepaintRects(read);
    // The kept records would have numbered their shapes again.
    SkipObjectIds(keptShapes);
    for (size_t i = 0; i < previous.size(); ++i) {
        if (!kept[i]) {
            delete previous[i];
            continue;
        }
        if (previous[i] && !IsSettled(previous[i], this)) {
            ForgetTracking(previous[i]);
            previous[i]->SetDocument(this);
        }
    }
    SelectFirstMarked(view);
    return TRUE;
}

void CKanvoDoc::SelectFirstMarked(IKanvoView* view)
{
    if (!view)
        return;
    view->ClearSelectionList();
    for (POSITION pos = m_objects.GetHeadPosition(); pos;) {
        CBaseObj* shape = m_objects.GetNext(pos);
        if (shape && (shape->SelectState & SELECT_SELECTED)) {
            view->Select(shape, FALSE);
            break;
        }
    }
}

void CKanvoDoc::RepaintView(BOOL)
{
    if (IKanvoView* view = GetView())
        view->InvalidateClient();
}

void CKanvoDoc::SetViewZoom(float zoom, int zoomBoxIndex)
{
    if (IKanvoView* view = GetView())
        view->SetViewZoom(zoom, zoomBoxIndex);
}

BOOL CKanvoDoc::SelectZoomBoxEntry(int index)
{
    IKanvoView* view = GetView();
    return view ? view->SelectZoomBoxEntry(index) : TRUE;
}

void CKanvoDoc::UpdatePageDisplay()
{
    if (IKanvoView* view = GetView())
        view->UpdatePageDisplay();
}

BOOL CKanvoDoc::RepaintRulers()
{
    IKanvoView* view = GetView();
    return view ? view->RepaintRulers() : TRUE;
}

void CKanvoDoc::ShowMessage(const char* text)
{
    AfxMessageBox(text, MB_OK);
}

void CKanvoDoc::ResetUndo(const CString& baseStep)
{
    m_undoStack->ResetAction();
    m_undoStack->AddAction(baseStep);
}

bool CKanvoDoc::GetSelectionMembers(CBaseObj* shape, std::vector<CBaseObj*>* members)
{
    CPackObj* selection = shape->TypeCode == TYPE_MULSEL ? CPackObj::AsPack(shape) : nullptr;
    if (!selection)
        return false;
    *members = selection->GetMembers();
    return true;
}
