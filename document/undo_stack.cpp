#include "document/undo_stack.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace {

constexpr int kArchiveBuffer = 4096;
constexpr const char* kNoFrameMessage = "Error! The Main Frame is NULL.";

struct ActionText {
    UINT id;
    const char* text;
};

const ActionText kActionTexts[] = {
    {51452, "Add Shape"},
    {51453, "Delete Shape"},
    {51454, "Move"},
    {51455, "Rotate"},
    {51456, "Adjust CenterPoint"},
    {51457, "Change Color"},
    {51458, "Scale"},
    {51459, "Adjust Connect Point"},
    {51460, "Adjust Begin Point"},
    {51461, "Adjust End Point"},
    {51462, "Adjust Shape"},
    {51463, "Move Connect Dot"},
    {51464, "Edit Text"},
    {51466, "Add Ole Object"},
    {51475, "Add Connect Dot"},
    {51480, "Adjust Shape Order"},
    {51483, "Insert Image"},
    {51484, "Group Shapes"},
    {51485, "Ungroup shape"},
    {51486, "Cut"},
    {51487, "Paste"},
    {51488, "Left Rotate Shape"},
    {51489, "Right Rotate Shape"},
    {51490, "Flip Vertical"},
    {51491, "Flip Horizontal"},
    {51497, "Fill Setup"},
    {51498, "Properity Setup"},
    {51499, "Line Setup"},
    {51500, "Shadow Setup"},
    {51516, "Text Setup"},
    {51518, "Color Schemes"},
    {51519, "Align Shapes"},
    {51521, "Open File"},
    {51522, "Delete Guideline"},
    {51524, "Adjust Control Point"},
    {51619, "Add Background"},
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

// A storing file that appends to a buffer kept between snapshots.
class ScratchFile : public CFile {
public:
    explicit ScratchFile(std::vector<BYTE>& bytes) : m_bytes(bytes) { m_bytes.clear(); }
    UINT Read(void*, UINT) override { return 0; }
    void Write(const void* buffer, UINT count) override
    {
        const BYTE* in = static_cast<const BYTE*>(buffer);
        m_bytes.insert(m_bytes.end(), in, in + count);
    }
    uint64_t Seek(int64_t, UINT) override { return m_bytes.size(); }
    uint64_t GetLength() const override { return m_bytes.size(); }
    uint64_t GetPosition() const override { return m_bytes.size(); }
    void SetLength(uint64_t) override {}
    void Flush() override {}
    void Close() override {}
    void Abort() override {}

private:
    std::vector<BYTE>& m_bytes;
};

// A loading file over a snapshot's pieces, read as one run of bytes.
class PieceFile : public CFile {
public:
    PieceFile(const std::vector<SnapshotPieceRef>& pieces, uint64_t length) : m_pieces(pieces), m_length(length) {}
    UINT Read(void* buffer, UINT count) override
    {
        BYTE* out = static_cast<BYTE*>(buffer);
        UINT done = 0;
        while (done < count && m_piece < m_pieces.size()) {
            const std::vector<BYTE>& bytes = m_pieces[m_piece]->bytes;
            const size_t n = std::min(size_t(count - done), bytes.size() - m_offset);
            std::memcpy(out + done, bytes.data() + m_offset, n);
            done += UINT(n);
            m_offset += n;
            if (m_offset == bytes.size()) {
                ++m_piece;
                m_offset = 0;
            }
        }
        m_position += done;
        return done;
    }
    void Write(const void*, UINT) override { throw CFileException(CFileException::accessDenied); }
    uint64_t Seek(int64_t offset, UINT from) override
    {
        const int64_t base = from == begin ? 0 : from == current ? int64_t(m_position) : int64_t(m_length);
        const int64_t target = base + offset;
        if (target < 0 || uint64_t(target) > m_length)
            throw CFileException(CFileException::badSeek);
        m_position = uint64_t(target);
        m_piece = 0;
        m_offset = 0;
        uint64_t left = m_position;
        while (m_piece < m_pieces.size() && left >= m_pieces[m_piece]->bytes.size()) {
            left -= m_pieces[m_piece]->bytes.size();
            ++m_piece;
        }
        m_offset = size_t(left);
        return m_position;
    }
    uint64_t GetLength() const override { return m_length; }
    uint64_t GetPosition() const override { return m_position; }
    void SetLength(uint64_t) override { throw CFileException(CFileException::accessDenied); }
    void Flush() override {}
    void Close() override {}
    void Abort() override {}

private:
    const std::vector<SnapshotPieceRef>& m_pieces;
    uint64_t m_length;
    uint64_t m_position = 0;
    size_t m_piece = 0;
    size_t m_offset = 0;
};

size_t HashBytes(const BYTE* data, size_t size)
{
    return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(data), size));
}

bool Holds(const SnapshotPieceRef& piece, const BYTE* data, size_t size)
{
    return piece->bytes.size() == size && (size == 0 || std::memcmp(piece->bytes.data(), data, size) == 0);
}

} // namespace

namespace {

// A snapshot's pieces as its cuts give them: where each ends, the archive's classes and objects
// before each and the shapes each numbers.
struct PieceLayout {
    std::vector<uint64_t> ends;
    std::vector<DWORD> objects;
    std::vector<DWORD> shapes;
};

// Writes the document's snapshot into the scratch with its cuts and the archive's maps at the end.
void WriteScratch(IUndoDocument* document, SnapshotScratch& s)
{
    s.cuts.clear();
    ScratchFile file(s.bytes);
    CArchive ar(&file, CArchive::store, kArchiveBuffer);
    // An eighth more than last time, so that a slightly larger drawing still fits.
    if (s.objects)
        ar.ReserveObjects(s.objects + s.objects / 8);
    document->WriteUndoSnapshot(ar, &s.cuts);
    s.objects = ar.GetObjectCount();
    s.shapes = ar.GetStoredKindCount();
    s.classes = ar.GetStoredClasses();
    ar.Close();
}

// The cuts that lie inside the bytes, in order, and the end.
PieceLayout CutScratch(const SnapshotScratch& s)
{
    PieceLayout layout;
    const uint64_t length = s.bytes.size();
    layout.ends.reserve(s.cuts.size() + 1);
    layout.objects.reserve(s.cuts.size() + 1);
    layout.shapes.reserve(s.cuts.size() + 1);
    DWORD objects = 0, shapes = 0;
    for (const SnapshotCut& cut : s.cuts) {
        if (cut.position <= (layout.ends.empty() ? 0 : layout.ends.back()) || cut.position >= length)
            continue;
        layout.ends.push_back(cut.position);
        layout.objects.push_back(objects);
        layout.shapes.push_back(cut.shapes - shapes);
        objects = cut.objects;
        shapes = cut.shapes;
    }
    layout.ends.push_back(length);
    layout.objects.push_back(objects);
    layout.shapes.push_back(DWORD(s.shapes) - shapes);
    return layout;
}

// Whether two archives knew the same classes under the same indices once they held objects
// classes and objects.
bool SameClassesUpTo(const SnapshotClasses& a, const SnapshotClasses& b, DWORD objects)
{
    size_t i = 0;
    for (; i < a.size() && a[i].first <= objects; ++i)
        if (i >= b.size() || b[i] != a[i])
            return false;
    return i >= b.size() || b[i].first > objects;
}

// Rebuilding more than this share of the shapes one by one costs about what a whole read does.
constexpr size_t kMostRebuilt = 2;

} // namespace

CUndoAction::CUndoAction(IUndoDocument* document, const CString& name, SnapshotScratch* scratch,
                         const CUndoAction* neighbour)
    : ActionName(name)
{
    Write(document, scratch, neighbour);
}

void CUndoAction::TakeSnapshot(IUndoDocument* document, SnapshotScratch* scratch)
{
    if (!m_deferred)
        return;
    m_deferred = false;
    Write(document, scratch, nullptr);
}

void CUndoAction::Write(IUndoDocument* document, SnapshotScratch* scratch, const CUndoAction* neighbour)
{
    if (!document)
        return;
    SnapshotScratch local;
    SnapshotScratch& s = scratch ? *scratch : local;
    WriteScratch(document, s);
    m_objectCount = s.objects;
    m_classes = s.classes;
    SharePieces(s, neighbour);
}

void CUndoAction::SharePieces(const SnapshotScratch& scratch, const CUndoAction* neighbour)
{
    static const std::vector<SnapshotPieceRef> kNone;
    const std::vector<SnapshotPieceRef>& old = neighbour ? neighbour->m_pieces : kNone;
    const BYTE* data = scratch.bytes.data();
    m_length = scratch.bytes.size();
    PieceLayout layout = CutScratch(scratch);
    const std::vector<uint64_t>& ends = layout.ends;
    m_pieceObjects = std::move(layout.objects);
    m_pieceShapes = std::move(layout.shapes);
    m_pieces.reserve(ends.size());
    // The neighbour's pieces by content, made only when a piece is not found in its place.
    std::unordered_multimap<size_t, const SnapshotPieceRef*> byHash;
    bool indexed = false;
    uint64_t begin = 0;
    for (size_t i = 0; i < ends.size(); ++i) {
        const BYTE* p = data + begin;
        const size_t n = size_t(ends[i] - begin);
        begin = ends[i];
        const SnapshotPieceRef* found = nullptr;
        // An edit leaves most pieces in their place, counted from the start or, after pieces
        // added or taken out, from the end.
        if (i < old.size() && Holds(old[i], p, n))
            found = &old[i];
        else if (old.size() != ends.size() && ends.size() - i <= old.size() &&
                 Holds(old[old.size() - (ends.size() - i)], p, n))
            found = &old[old.size() - (ends.size() - i)];
        const size_t hash = found ? (*found)->hash : HashBytes(p, n);
        if (!found && !old.empty()) {
            if (!indexed) {
                byHash.reserve(old.size());
                for (const SnapshotPieceRef& piece : old)
                    byHash.emplace(piece->hash, &piece);
                indexed = true;
            }
            const auto range = byHash.equal_range(hash);
            for (auto it = range.first; it != range.second && !found; ++it)
                if (Holds(*it->second, p, n))
                    found = it->second;
        }
        if (found) {
            m_pieces.push_back(*found);
            continue;
        }
        auto piece = std::make_shared<SnapshotPiece>();
        piece->bytes.assign(p, p + n);
        piece->hash = hash;
        m_newBytes += n;
        m_pieces.push_back(std::move(piece));
    }
}

std::vector<BYTE> CUndoAction::GetSnapshotBytes() const
{
    std::vector<BYTE> bytes;
    bytes.reserve(size_t(m_length));
    for (const SnapshotPieceRef& piece : m_pieces)
        bytes.insert(bytes.end(), piece->bytes.begin(), piece->bytes.end());
    return bytes;
}

void CUndoAction::ReadPieces(size_t first, size_t count, const std::function<void(CArchive&, size_t)>& read) const
{
    if (count == 0 || first + count > m_pieces.size() || m_pieceObjects.size() != m_pieces.size())
        throw CArchiveException(CArchiveException::genericException);
    const std::vector<SnapshotPieceRef> run(m_pieces.begin() + ptrdiff_t(first),
                                            m_pieces.begin() + ptrdiff_t(first + count));
    uint64_t left = 0;
    for (const SnapshotPieceRef& piece : run)
        left += piece->bytes.size();
    PieceFile file(run, left);
    CArchive ar(&file, CArchive::load, kArchiveBuffer);
    ar.SeedLoadMap(m_pieceObjects[first], m_classes);
    for (size_t i = 0; i < count; ++i) {
        read(ar, first + i);
        // Each read takes its piece whole and nothing of the next.
        left -= run[i]->bytes.size();
        if (ar.GetBytesLeft() != left)
            throw CArchiveException(CArchiveException::genericException);
    }
    ar.Close();
}

bool CUndoAction::RestoreChanged(IUndoDocument* document, SnapshotScratch& s)
{
    if (m_pieces.size() < 2 || m_pieceObjects.size() != m_pieces.size())
        return false;
    WriteScratch(document, s);
    const PieceLayout now = CutScratch(s);
    if (now.ends.size() < 2)
        return false;
    const size_t targetRecords = m_pieces.size() - 2, presentRecords = now.ends.size() - 2;
    const bool sameClasses = m_classes == s.classes;
    // Target piece i holds what present piece j does, read in the same archive state.
    auto agrees = [&](size_t i, size_t j) {
        const uint64_t begin = now.ends[j - 1];
        return m_pieceObjects[i] == now.objects[j] &&
               Holds(m_pieces[i], s.bytes.data() + begin, size_t(now.ends[j] - begin)) &&
               (sameClasses || SameClassesUpTo(m_classes, s.classes, m_pieceObjects[i]));
    };
    std::vector<int> keep(targetRecords, -1);
    std::vector<bool> used(presentRecords, false);
    DWORD keptShapes = 0;
    size_t kept = 0;
    for (size_t i = 0; i < targetRecords; ++i) {
        // In its place, or, after records added or taken out, in its place from the end.
        size_t j = i;
        bool found = i < presentRecords && agrees(i + 1, i + 1);
        if (!found && presentRecords != targetRecords && i + presentRecords >= targetRecords) {
            j = i + presentRecords - targetRecords;
            found = agrees(i + 1, j + 1);
        }
        if (!found || used[j])
            continue;
        keep[i] = int(j);
        used[j] = true;
        keptShapes += now.shapes[j + 1];
        ++kept;
    }
    if (kept == 0 || (targetRecords - kept) * kMostRebuilt > targetRecords)
        return false;
    return document->RestoreUndoPieces(*this, keep, keptShapes) != FALSE;
}

void CUndoAction::RestoreSnapshot(IUndoDocument* document, SnapshotScratch* scratch)
{
    if (!document || m_deferred)
        return;
    if (scratch) {
        bool done = false;
        try {
            done = RestoreChanged(document, *scratch);
        } catch (...) {
            // The whole snapshot below says whether it can be read.
        }
        if (done)
            return;
    }
    PieceFile file(m_pieces, m_length);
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

void CUndoAction::RestoreBefore(IUndoDocument* document, SnapshotScratch* scratch)
{
    if (IsNamed(*this, CUndoStack::kZoomStep))
        RestoreZoom(document, OldZoom, OldZoomIndex);
    else
        RestoreSnapshot(document, scratch);
}

void CUndoAction::RestoreAfter(IUndoDocument* document, SnapshotScratch* scratch)
{
    if (IsNamed(*this, CUndoStack::kZoomStep))
        RestoreZoom(document, NewZoom, NewZoomIndex);
    else
        RestoreSnapshot(document, scratch);
}

void CUndoStack::ResetWithDeferredBase(const CString& name)
{
    ResetAction();
    m_undo.push_front(std::make_unique<CUndoAction>(CUndoAction::Deferred{}, name));
}

void CUndoStack::TakeBaseSnapshot()
{
    if (IsBaseDeferred())
        m_undo.back()->TakeSnapshot(m_document, &m_scratch);
}

CUndoAction* CUndoStack::AddAction(const CString& name)
{
    // A base step still deferred takes its snapshot before anything is recorded above it.
    TakeBaseSnapshot();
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
    // The document is modified.
    if (m_document)
        m_document->SetModifiedFlag(TRUE);
    return added;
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
            below->RestoreSnapshot(m_document, &m_scratch);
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
            redone->RestoreAfter(m_document, &m_scratch);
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
