#include "document/undo_stack.h"

#include "shapes/undo_steps.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

constexpr const char* kNoFrameMessage = "Error! The Main Frame is NULL.";

struct ActionText {
    UINT id;
    const char* text;
};

const ActionText kActionTexts[] = {
    {STEP_ADD_SHAPE, "Add Shape"},
    {STEP_DELETE_SHAPE, "Delete Shape"},
    {STEP_MOVE, "Move"},
    {STEP_ROTATE, "Rotate"},
    {STEP_ADJUST_CENTER_POINT, "Adjust CenterPoint"},
    {STEP_CHANGE_COLOR, "Change Color"},
    {STEP_SCALE, "Scale"},
    {STEP_ADJUST_CONNECT_POINT, "Adjust Connect Point"},
    {STEP_ADJUST_BEGIN_POINT, "Adjust Begin Point"},
    {STEP_ADJUST_END_POINT, "Adjust End Point"},
    {STEP_ADJUST_SHAPE, "Adjust Shape"},
    {STEP_MOVE_CONNECT_DOT, "Move Connect Dot"},
    {STEP_EDIT_TEXT, "Edit Text"},
    {STEP_ADD_OLE_OBJECT, "Add Ole Object"},
    {STEP_ADD_CONNECT_DOT, "Add Connect Dot"},
    {STEP_ADJUST_SHAPE_ORDER, "Adjust Shape Order"},
    {STEP_INSERT_IMAGE, "Insert Image"},
    {STEP_GROUP_SHAPES, "Group Shapes"},
    {STEP_UNGROUP_SHAPE, "Ungroup shape"},
    {STEP_CUT, "Cut"},
    {STEP_PASTE, "Paste"},
    {STEP_LEFT_ROTATE_SHAPE, "Left Rotate Shape"},
    {STEP_RIGHT_ROTATE_SHAPE, "Right Rotate Shape"},
    {STEP_FLIP_VERTICAL, "Flip Vertical"},
    {STEP_FLIP_HORIZONTAL, "Flip Horizontal"},
    {STEP_FILL_SETUP, "Fill Setup"},
    {STEP_PROPERTY_SETUP, "Properity Setup"},
    {STEP_LINE_SETUP, "Line Setup"},
    {STEP_SHADOW_SETUP, "Shadow Setup"},
    {STEP_TEXT_SETUP, "Text Setup"},
    {STEP_COLOR_SCHEMES, "Color Schemes"},
    {STEP_ALIGN_SHAPES, "Align Shapes"},
    {STEP_OPEN_FILE, "Open File"},
    {STEP_DELETE_GUIDELINE, "Delete Guideline"},
    {STEP_ADJUST_CONTROL_POINT, "Adjust Control Point"},
    {STEP_ADD_BACKGROUND, "Add Background"},
};

bool IsNamed(const CUndoAction& action, const char* name)
{
    return action.ActionName.Compare(name) == 0;
}

} // namespace

const char* FindUndoActionText(UINT stringId)
{
    for (const ActionText& entry : kActionTexts)
        if (entry.id == stringId)
            return entry.text;
    return nullptr;
}

namespace {

// The classes an archive knew by the time it held `objects` classes and objects: a count of the
// first entries of its list.
size_t ClassesBefore(const SnapshotClasses& classes, DWORD objects)
{
    return size_t(
        std::upper_bound(classes.begin(), classes.end(), objects,
                         [](DWORD n, const std::pair<DWORD, const CRuntimeClass*>& c) { return n < c.first; }) -
        classes.begin());
}

// Writes the document's snapshot in chunks, sharing the reference's in their places; without a
// reference, pack packs them. Parts whose state did not change are taken from reusable unwritten.
WrittenChunks WriteDocument(IUndoDocument* document, SnapshotScratch& s, const CUndoAction* reference,
                            bool pack = false, const std::optional<ReusableChunks>& reusable = std::nullopt)
{
    return WriteChunks([document](CArchive& ar, SnapshotCutter& cutter) { document->WriteUndoSnapshot(ar, &cutter); },
                       s, reference ? &reference->Chunks() : nullptr, pack, reusable ? &*reusable : nullptr);
}

uint64_t NextStepSerial()
{
    static uint64_t serial = 0;
    return ++serial;
}

// Rebuilding more than this share of the shapes one by one costs about what a whole read does.
constexpr size_t kMostRebuilt = 2;

} // namespace

CUndoAction::CUndoAction(IUndoDocument* document, const CString& name, SnapshotScratch* scratch,
                         const CUndoAction* neighbour)
    : ActionName(name), m_serial(NextStepSerial())
{
    Write(document, scratch, neighbour);
}

std::optional<ReusableChunks> CUndoAction::Reusable(const SnapshotScratch& s) const
{
    if (s.hashesOf != m_serial || s.hashes.size() != m_chunks.Count())
        return std::nullopt;
    return ReusableChunks{&m_chunks, &m_classes, &m_referring, &s.hashes};
}

void CUndoAction::Write(IUndoDocument* document, SnapshotScratch* scratch, const CUndoAction* neighbour)
{
    if (!document)
        return;
    SnapshotScratch local;
    SnapshotScratch& s = scratch ? *scratch : local;
    // A step that shares with none, as a drawing's base step, holds the whole snapshot: it is kept
    // packed until a step reads its chunks (the first edit compares with them).
    WrittenChunks written =
        WriteDocument(document, s, neighbour, neighbour == nullptr, neighbour ? neighbour->Reusable(s) : std::nullopt);
    m_objectCount = s.objects;
    m_classes = s.classes;
    m_referring = written.referring;
    m_length = written.length;
    // The document holds this step's state now.
    s.hashes = std::move(written.hashes);
    s.hashesOf = m_serial;
    m_newBytes = m_chunks.Assemble(std::move(written), neighbour ? &neighbour->m_chunks : nullptr);
}

void CUndoAction::ReadChunks(size_t first, size_t count, const std::function<void(CArchive&, size_t)>& read) const
{
    if (count == 0 || first + count > m_chunks.Count())
        throw CArchiveException(CArchiveException::genericException);
    std::vector<SnapshotChunkRef> run;
    run.reserve(count);
    for (size_t i = first; i < first + count; ++i)
        run.push_back(GetChunk(i));
    uint64_t left = 0;
    for (const SnapshotChunkRef& chunk : run)
        left += chunk->size();
    ChunkFile file(run, left);
    CArchive ar(&file, CArchive::load, kArchiveBuffer);
    ar.SeedLoadMap(GetChunkObjects(first), m_classes);
    for (size_t i = 0; i < count; ++i) {
        read(ar, first + i);
        // Each read takes its chunk whole and nothing of the next.
        left -= run[i]->size();
        if (ar.GetBytesLeft() != left)
            throw CArchiveException(CArchiveException::genericException);
    }
    ar.Close();
}

bool CUndoAction::RestoreChanged(IUndoDocument* document, SnapshotScratch& s, const CUndoAction* presentStep)
{
    const std::optional<UndoSnapshotLayout> target = UndoSnapshotLayout::OfChunks(m_chunks.Count());
    if (!target)
        return false;
    const WrittenChunks now =
        WriteDocument(document, s, this, false, presentStep ? presentStep->Reusable(s) : std::nullopt);
    // Until the restore below is done, the document holds no step's state known part by part.
    s.hashesOf = 0;
    const std::optional<UndoSnapshotLayout> present = UndoSnapshotLayout::OfChunks(now.entries.size());
    if (!present)
        return false;
    const size_t targetShapes = target->Shapes(), presentShapes = present->Shapes();
    // The classes both archives numbered alike, from the first.
    size_t common = 0;
    while (common < m_classes.size() && common < s.classes.size() && m_classes[common] == s.classes[common])
        ++common;
    const bool sameClasses = common == m_classes.size() && common == s.classes.size();
    // Whether the classes each archive knew before the record are the same, under the same indices.
    auto sameClassesBefore = [&](DWORD targetObjects, DWORD presentObjects) {
        const size_t known = ClassesBefore(s.classes, presentObjects);
        return known <= common && ClassesBefore(m_classes, targetObjects) == known;
    };
    // Target shape i's record is present shape j's, and reads back the same in the target's archive
    // state: the bytes agree, and every class known before the record is known under the same
    // index. Where the records start at different object numbers (shapes added or taken out
    // before them, or objects added inside one), the present record must also refer to no object
    // and bring no new class: then none of its bytes depends on where the numbering stands. A
    // present chunk that is a target chunk holds its bytes.
    auto agrees = [&](size_t i, size_t j) {
        const size_t t = target->ShapeChunk(i), p = present->ShapeChunk(j);
        const WrittenEntry& entry = now.entries[p];
        const SnapshotChunkRef& chunk = GetChunk(t);
        const DWORD objects = GetChunkObjects(t);
        if (objects == entry.objects) {
            if (!sameClasses && !sameClassesBefore(objects, entry.objects))
                return false;
        } else if (!sameClassesBefore(objects, entry.objects) ||
                   std::binary_search(now.referring.begin(), now.referring.end(), p) ||
                   ClassesBefore(s.classes, now.entries[p + 1].objects) != ClassesBefore(s.classes, entry.objects)) {
            return false;
        }
        return entry.chunk == chunk.get() || chunk->Holds(entry.chunk->data(), entry.chunk->size());
    };
    std::vector<int> keep(targetShapes, -1);
    std::vector<bool> used(presentShapes, false);
    DWORD keptShapes = 0;
    size_t kept = 0;
    for (size_t i = 0; i < targetShapes; ++i) {
        // In its place, or, after shapes added or taken out, in its place from the end.
        size_t j = i;
        bool found = i < presentShapes && agrees(i, i);
        if (!found && presentShapes != targetShapes && i + presentShapes >= targetShapes) {
            j = i + presentShapes - targetShapes;
            found = agrees(i, j);
        }
        if (!found || used[j])
            continue;
        keep[i] = int(j);
        used[j] = true;
        keptShapes += now.entries[present->ShapeChunk(j)].shapes;
        ++kept;
    }
    if (kept == 0 || (targetShapes - kept) * kMostRebuilt > targetShapes)
        return false;
    if (!document->RestoreUndoChunks(*this, keep, keptShapes))
        return false;
    // A kept shape writes its chunk of this step, as found; one read back is not known to until it
    // is written again.
    std::vector<uint64_t> hashes(m_chunks.Count(), 0);
    if (now.hashes.size() == now.entries.size())
        for (size_t i = 0; i < targetShapes; ++i)
            if (keep[i] >= 0)
                hashes[target->ShapeChunk(i)] = now.hashes[present->ShapeChunk(size_t(keep[i]))];
    s.hashes = std::move(hashes);
    s.hashesOf = m_serial;
    return true;
}

void CUndoAction::RestoreSnapshot(IUndoDocument* document, SnapshotScratch* scratch, const CUndoAction* present)
{
    if (!document)
        return;
    if (scratch) {
        bool done = false;
        try {
            done = RestoreChanged(document, *scratch, present);
        } catch (...) {
            // The whole snapshot below says whether it can be read.
        }
        if (done)
            return;
    }
    // Read whole, no shape is known to write its chunk until it is written again.
    if (scratch)
        scratch->hashesOf = 0;
    const std::vector<SnapshotChunkRef> chunks = m_chunks.All();
    ChunkFile file(chunks, m_length);
    CArchive ar(&file, CArchive::load, kArchiveBuffer);
    ar.ReserveObjects(m_objectCount);
    // The document drops its items and shapes, reads the shapes and the page record and
    // reselects.
    document->ReadUndoSnapshot(ar);
    ar.Close();
}

void CUndoAction::RestoreZoom(IUndoDocument* document, float zoom, int zoomBoxIndex)
{
    if (!document)
        return;
    // The view's zoom and zoom-box index.
    document->SetViewZoom(zoom, zoomBoxIndex);
    // The entry in the frame's zoom box.
    if (!document->SelectZoomBoxEntry(zoomBoxIndex))
        document->ShowMessage(kNoFrameMessage);
}

void CUndoAction::RestoreBefore(IUndoDocument* document, SnapshotScratch* scratch, const CUndoAction* present)
{
    if (IsNamed(*this, CUndoStack::kZoomStep))
        RestoreZoom(document, OldZoom, OldZoomIndex);
    else
        RestoreSnapshot(document, scratch, present);
}

void CUndoAction::RestoreAfter(IUndoDocument* document, SnapshotScratch* scratch, const CUndoAction* present)
{
    if (IsNamed(*this, CUndoStack::kZoomStep))
        RestoreZoom(document, NewZoom, NewZoomIndex);
    else
        RestoreSnapshot(document, scratch, present);
}

CUndoAction* CUndoStack::AddAction(const CString& name)
{
    // The new step with a snapshot of the present state, sharing what the head step holds.
    auto action =
        std::make_unique<CUndoAction>(m_document, name, &m_scratch, m_undo.empty() ? nullptr : m_undo.front().get());
    CUndoAction* added = action.get();
    // At the limit the oldest step goes.
    while (m_undo.size() >= size_t(kLimit))
        m_undo.pop_back();
    // The new step becomes the head.
    m_undo.push_front(std::move(action));
    // Nothing can be redone after a new step.
    m_redo.clear();
    // Past the byte budget the oldest steps go too.
    while (m_undo.size() > 2 && GetHeldBytes() > m_byteBudget)
        m_undo.pop_back();
    // The document is modified.
    if (m_document)
        m_document->SetModifiedFlag(TRUE);
    return added;
}

uint64_t CUndoStack::ByteBudgetFromEnvironment()
{
    const char* text = std::getenv("VISTREL_UNDO_MAX_BYTES");
    if (!text || !*text)
        return kDefaultByteBudget;
    uint64_t value = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9')
            return kDefaultByteBudget;
        value = value * 10 + uint64_t(*p - '0');
        if (value > kMaxByteBudget)
            return kDefaultByteBudget;
    }
    return value >= 1 ? value : kDefaultByteBudget;
}

uint64_t CUndoStack::GetHeldBytes() const
{
    // From the bottom of the undo list up through the redo list, each step shares only with the
    // one below it.
    if (m_undo.empty())
        return 0;
    uint64_t held = m_undo.back()->GetSnapshotLength();
    for (size_t i = 0; i + 1 < m_undo.size(); ++i)
        held += m_undo[i]->GetNewBytes();
    for (const auto& step : m_redo)
        held += step->GetNewBytes();
    return held;
}

CUndoAction* CUndoStack::AddZoomAction(const CString& name, float newZoom, float oldZoom, int newZoomIndex,
                                       int oldZoomIndex)
{
    CUndoAction* action = AddAction(name);
    action->NewZoom = newZoom;
    action->OldZoom = oldZoom;
    action->NewZoomIndex = newZoomIndex;
    action->OldZoomIndex = oldZoomIndex;
    return action;
}

std::unique_ptr<CUndoAction> CUndoStack::MakeBaseStep(const CString& name)
{
    return std::make_unique<CUndoAction>(m_document, name, &m_scratch, nullptr);
}

void CUndoStack::ResetTo(std::unique_ptr<CUndoAction> base)
{
    ResetAction();
    m_undo.push_front(std::move(base));
    if (m_document)
        m_document->SetModifiedFlag(TRUE);
}

CUndoAction* CUndoStack::AddActionById(UINT stringId)
{
    const char* text = FindUndoActionText(stringId);
    return AddAction(CString(text ? text : ""));
}

BOOL CUndoStack::RestorePageSetup(CUndoAction* action)
{
    action->RestoreSnapshot(m_document, &m_scratch);
    if (!m_document)
        return TRUE;
    m_document->ComputePageSize();
    m_document->UpdatePageDisplay();
    return m_document->RepaintRulers();
}

void CUndoStack::Undo()
{
    // Nothing below the base step.
    if (!CanUndo())
        return;
    // The step to revert moves to the head of the redo list.
    m_redo.push_front(std::move(m_undo.front()));
    m_undo.pop_front();
    CUndoAction* reverted = m_redo.front().get();
    CUndoAction* below = m_undo.front().get();
    try {
        if (IsNamed(*reverted, kZoomStep)) {
            // A zoom step goes back to its old zoom.
            reverted->RestoreBefore(m_document, &m_scratch);
        } else if (IsNamed(*reverted, kPageSetupStep)) {
            // The state below, with the page recomputed and shown on view and rulers. Without a
            // frame there are no rulers to repaint; the view still is.
            RestorePageSetup(below);
            if (m_document)
                m_document->RepaintView(TRUE);
        } else {
            // The state below. A zoom step's snapshot holds the state just after that zoom.
            below->RestoreSnapshot(m_document, &m_scratch, reverted);
        }
    } catch (...) {
        // A snapshot that cannot be read leaves the document as it was, and the step in place.
        m_undo.push_front(std::move(m_redo.front()));
        m_redo.pop_front();
        throw;
    }
    // Repaint.
    if (m_document)
        m_document->RepaintView(FALSE);
}

void CUndoStack::Redo()
{
    // Nothing to redo.
    if (!CanRedo())
        return;
    // The head of the redo list goes back to the head of the undo list.
    const CUndoAction* present = m_undo.empty() ? nullptr : m_undo.front().get();
    m_undo.push_front(std::move(m_redo.front()));
    m_redo.pop_front();
    CUndoAction* redone = m_undo.front().get();
    try {
        if (IsNamed(*redone, kPageSetupStep)) {
            // Its snapshot with the page recomputed and shown; without a frame the rest stops.
            if (!RestorePageSetup(redone)) {
                m_document->ShowMessage(kNoFrameMessage);
                return;
            }
        } else {
            // A zoom step applies its new zoom, any other its snapshot.
            redone->RestoreAfter(m_document, &m_scratch, present);
        }
    } catch (...) {
        m_redo.push_front(std::move(m_undo.front()));
        m_undo.pop_front();
        throw;
    }
    if (m_document)
        m_document->RepaintView(FALSE);
}

CString CUndoStack::GetUndoName() const
{
    return CanUndo() ? m_undo.front()->ActionName : CString();
}

CString CUndoStack::GetRedoName() const
{
    return CanRedo() ? m_redo.front()->ActionName : CString();
}

void CUndoStack::ResetAction()
{
    m_undo.clear();
    m_redo.clear();
}
