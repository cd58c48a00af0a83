#include "document/undo_stack.h"

#include "shapes/undo_steps.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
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

// A loading file over a snapshot's pieces, read as one run of bytes.
class PieceFile : public CFile {
public:
    PieceFile(const std::vector<SnapshotPieceRef>& pieces, uint64_t length) : m_pieces(pieces), m_length(length) {}
    UINT Read(void* buffer, UINT count) override
    {
        BYTE* out = static_cast<BYTE*>(buffer);
        UINT done = 0;
        while (done < count && m_piece < m_pieces.size()) {
            const SnapshotPiece& piece = *m_pieces[m_piece];
            const size_t n = std::min(size_t(count - done), piece.size() - m_offset);
            std::memcpy(out + done, piece.data() + m_offset, n);
            done += UINT(n);
            m_offset += n;
            if (m_offset == piece.size()) {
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
        while (m_piece < m_pieces.size() && left >= m_pieces[m_piece]->size()) {
            left -= m_pieces[m_piece]->size();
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

bool Holds(const SnapshotPiece& piece, const BYTE* data, size_t size)
{
    return piece.size() == size && (size == 0 || std::memcmp(piece.data(), data, size) == 0);
}

} // namespace

SharedRef<SnapshotPiece> SnapshotPiece::Make(const BYTE* data, size_t size)
{
    if (size > UINT32_MAX)
        throw std::length_error("snapshot piece");
    void* block = ::operator new(sizeof(SnapshotPiece) + size);
    if (size)
        std::memcpy(static_cast<BYTE*>(block) + sizeof(SnapshotPiece), data, size);
    return SharedRef<SnapshotPiece>(new (block) SnapshotPiece(uint32_t(size)));
}

namespace {

// A snapshot's pieces as its cuts give them, with the archive's classes and objects before each
// and the shapes each numbers. A piece is shared with the reference pieces' piece in its place
// where the bytes agree; the others are fresh, made here, their hash not yet set.
struct PieceLayout {
    std::vector<SnapshotRun::Entry> entries;
    std::vector<std::pair<size_t, SnapshotPiece*>> fresh;
    uint64_t length = 0;
};

// A storing file that makes the bytes written between cuts the snapshot's pieces, so that the
// whole snapshot is never held in one run. While the bytes since the last cut agree with the
// reference's piece in their place they are only compared, not kept: the piece is shared then.
// Once they differ, they are kept (those that agreed copied from the reference's piece) and make a
// fresh piece. An empty piece is no piece: its cut is passed over.
class PieceWriter : public CFile, public SnapshotCutter {
public:
    PieceWriter(std::vector<BYTE>& bytes, const CUndoAction* reference, PieceLayout& layout)
        : m_bytes(bytes), m_reference(reference), m_layout(layout)
    {
        m_bytes.clear();
    }
    UINT Read(void*, UINT) override { return 0; }
    void Write(const void* buffer, UINT count) override
    {
        const BYTE* in = static_cast<const BYTE*>(buffer);
        if (m_agreeing) {
            const SnapshotPiece* piece = Reference();
            if (piece && m_agreed + count <= piece->size() && std::memcmp(piece->data() + m_agreed, in, count) == 0) {
                m_agreed += count;
                m_position += count;
                return;
            }
            KeepAgreed();
        }
        m_bytes.insert(m_bytes.end(), in, in + count);
        m_position += count;
    }
    uint64_t Seek(int64_t, UINT) override { return m_position; }
    uint64_t GetLength() const override { return m_position; }
    uint64_t GetPosition() const override { return m_position; }
    void SetLength(uint64_t) override {}
    void Flush() override {}
    void Close() override {}
    void Abort() override {}

    void Cut(CArchive& ar) override
    {
        ar.Flush();
        if (m_agreed || !m_bytes.empty())
            Take(ar.GetObjectCount(), ar.GetStoredKindCount());
    }
    // The bytes after the last cut, once the archive is closed, as the last piece; a snapshot
    // without bytes is one empty piece.
    void Finish(DWORD shapes)
    {
        if (m_agreed || !m_bytes.empty() || m_layout.entries.empty())
            Take(0, shapes);
        m_layout.length = m_position;
    }

private:
    // The reference's piece in the place of the next one.
    const SnapshotPiece* Reference() const
    {
        const size_t i = m_layout.entries.size();
        return m_reference && i < m_reference->GetPieceCount() ? m_reference->GetPiece(i).get() : nullptr;
    }
    // The bytes that agreed so far, from the reference's piece, as the start of the kept ones.
    void KeepAgreed()
    {
        if (m_agreed) {
            const BYTE* agreed = Reference()->data();
            m_bytes.assign(agreed, agreed + m_agreed);
        }
        m_agreed = 0;
        m_agreeing = false;
    }
    void Take(DWORD objects, DWORD shapes)
    {
        const size_t i = m_layout.entries.size();
        SnapshotRun::Entry entry;
        if (m_agreeing && Reference() && m_agreed == Reference()->size()) {
            entry.piece = m_reference->GetPiece(i);
        } else {
            KeepAgreed();
            entry.piece = SnapshotPiece::Make(m_bytes.data(), m_bytes.size());
            m_layout.fresh.emplace_back(i, entry.piece.get());
        }
        entry.objects = m_objects;
        entry.shapes = shapes - m_shapes;
        m_layout.entries.push_back(std::move(entry));
        m_objects = objects;
        m_shapes = shapes;
        m_bytes.clear();
        m_agreed = 0;
        m_agreeing = true;
    }

    std::vector<BYTE>& m_bytes;
    const CUndoAction* m_reference;
    PieceLayout& m_layout;
    uint64_t m_position = 0;
    // Bytes since the last cut that agree with the reference's piece, while they all do.
    size_t m_agreed = 0;
    bool m_agreeing = true;
    DWORD m_objects = 0;
    DWORD m_shapes = 0;
};

// Writes the document's snapshot in pieces, sharing the reference's in their places, and keeps
// the archive's maps at the end in the scratch.
PieceLayout WritePieces(IUndoDocument* document, SnapshotScratch& s, const CUndoAction* reference)
{
    PieceLayout layout;
    layout.entries.reserve((reference ? reference->GetPieceCount() : 0) + 1);
    PieceWriter file(s.bytes, reference, layout);
    CArchive ar(&file, CArchive::store, kArchiveBuffer);
    // An eighth more than last time, so that a slightly larger drawing still fits.
    if (s.objects)
        ar.ReserveObjects(s.objects + s.objects / 8);
    document->WriteUndoSnapshot(ar, &file);
    s.objects = ar.GetObjectCount();
    s.shapes = ar.GetStoredKindCount();
    s.classes = ar.GetStoredClasses();
    ar.Close();
    file.Finish(s.shapes);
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

// Pieces looked for by content through a pass over the neighbour's pieces each, before an index
// of them by hash is made.
constexpr size_t kPassesBeforeIndex = 8;

// Rebuilding more than this share of the shapes one by one costs about what a whole read does.
constexpr size_t kMostRebuilt = 2;

} // namespace

CUndoAction::CUndoAction(IUndoDocument* document, const CString& name, SnapshotScratch* scratch,
                         const CUndoAction* neighbour)
    : ActionName(name)
{
    Write(document, scratch, neighbour);
}

void CUndoAction::Write(IUndoDocument* document, SnapshotScratch* scratch, const CUndoAction* neighbour)
{
    if (!document)
        return;
    SnapshotScratch local;
    SnapshotScratch& s = scratch ? *scratch : local;
    PieceLayout layout = WritePieces(document, s, neighbour);
    m_objectCount = s.objects;
    m_classes = s.classes;
    m_length = layout.length;
    std::vector<SnapshotRun::Entry>& entries = layout.entries;
    const size_t count = entries.size();
    const size_t known = neighbour ? neighbour->GetPieceCount() : 0;
    // The neighbour's piece with these bytes and hash, looked for by content. The first few are
    // looked for by a pass over the neighbour's pieces; past that, through an index by hash made
    // once, which costs more than a pass.
    std::unordered_multimap<size_t, const SnapshotPieceRef*> byHash;
    size_t passes = 0;
    auto findByContent = [&](const BYTE* p, size_t n, size_t hash) -> const SnapshotPieceRef* {
        if (passes < kPassesBeforeIndex) {
            ++passes;
            for (const SnapshotRunRef& run : neighbour->m_runs)
                for (size_t e = 0; e < run->count; ++e) {
                    const SnapshotPieceRef& piece = run->entries[e].piece;
                    if (piece->hash == hash && Holds(*piece, p, n))
                        return &piece;
                }
            return nullptr;
        }
        if (byHash.empty()) {
            byHash.reserve(known);
            for (size_t k = 0; k < known; ++k)
                byHash.emplace(neighbour->GetPiece(k)->hash, &neighbour->GetPiece(k));
        }
        const auto range = byHash.equal_range(hash);
        for (auto it = range.first; it != range.second; ++it)
            if (Holds(**it->second, p, n))
                return it->second;
        return nullptr;
    };
    for (auto& [i, piece] : layout.fresh) {
        const BYTE* p = piece->data();
        const size_t n = piece->size();
        const SnapshotPieceRef* found = nullptr;
        // After pieces added or taken out, the others are in their places counted from the end.
        if (known != count && count - i <= known && Holds(*neighbour->GetPiece(known - (count - i)), p, n))
            found = &neighbour->GetPiece(known - (count - i));
        const size_t hash = found ? (*found)->hash : HashBytes(p, n);
        if (!found && known)
            found = findByContent(p, n, hash);
        if (found) {
            entries[i].piece = *found;
            continue;
        }
        piece->hash = hash;
        m_newBytes += n;
    }
    // The runs, each the neighbour's in its place where it holds the same.
    m_pieceCount = count;
    m_runs.reserve((count + SnapshotRun::kLength - 1) / SnapshotRun::kLength);
    for (size_t begin = 0; begin < count; begin += SnapshotRun::kLength) {
        const size_t end = std::min(count, begin + SnapshotRun::kLength);
        const size_t r = begin / SnapshotRun::kLength;
        const auto first = entries.begin() + ptrdiff_t(begin), last = entries.begin() + ptrdiff_t(end);
        if (neighbour && r < neighbour->m_runs.size()) {
            const SnapshotRun& run = *neighbour->m_runs[r];
            if (run.count == end - begin && std::equal(first, last, run.entries.begin())) {
                m_runs.push_back(neighbour->m_runs[r]);
                continue;
            }
        }
        SnapshotRunRef run(new SnapshotRun);
        run->count = uint32_t(end - begin);
        std::move(first, last, run->entries.begin());
        m_runs.push_back(std::move(run));
    }
}

std::vector<SnapshotPieceRef> CUndoAction::GetPieces() const
{
    std::vector<SnapshotPieceRef> pieces;
    pieces.reserve(m_pieceCount);
    for (const SnapshotRunRef& run : m_runs)
        for (size_t e = 0; e < run->count; ++e)
            pieces.push_back(run->entries[e].piece);
    return pieces;
}

std::vector<BYTE> CUndoAction::GetSnapshotBytes() const
{
    std::vector<BYTE> bytes;
    bytes.reserve(size_t(m_length));
    for (const SnapshotRunRef& run : m_runs)
        for (size_t e = 0; e < run->count; ++e) {
            const SnapshotPiece& piece = *run->entries[e].piece;
            bytes.insert(bytes.end(), piece.data(), piece.data() + piece.size());
        }
    return bytes;
}

void CUndoAction::ReadPieces(size_t first, size_t count, const std::function<void(CArchive&, size_t)>& read) const
{
    if (count == 0 || first + count > m_pieceCount)
        throw CArchiveException(CArchiveException::genericException);
    std::vector<SnapshotPieceRef> run;
    run.reserve(count);
    for (size_t i = first; i < first + count; ++i)
        run.push_back(GetPiece(i));
    uint64_t left = 0;
    for (const SnapshotPieceRef& piece : run)
        left += piece->size();
    PieceFile file(run, left);
    CArchive ar(&file, CArchive::load, kArchiveBuffer);
    ar.SeedLoadMap(GetPieceObjects(first), m_classes);
    for (size_t i = 0; i < count; ++i) {
        read(ar, first + i);
        // Each read takes its piece whole and nothing of the next.
        left -= run[i]->size();
        if (ar.GetBytesLeft() != left)
            throw CArchiveException(CArchiveException::genericException);
    }
    ar.Close();
}

bool CUndoAction::RestoreChanged(IUndoDocument* document, SnapshotScratch& s)
{
    if (m_pieceCount < 2)
        return false;
    const PieceLayout now = WritePieces(document, s, this);
    if (now.entries.size() < 2)
        return false;
    const size_t targetRecords = m_pieceCount - 2, presentRecords = now.entries.size() - 2;
    const bool sameClasses = m_classes == s.classes;
    // Target piece i holds what present piece j does, read in the same archive state. A present
    // piece that is a target piece holds its bytes.
    auto agrees = [&](size_t i, size_t j) {
        const SnapshotRun::Entry& present = now.entries[j];
        const SnapshotPieceRef& target = GetPiece(i);
        return GetPieceObjects(i) == present.objects &&
               (present.piece == target || Holds(*target, present.piece->data(), present.piece->size())) &&
               (sameClasses || SameClassesUpTo(m_classes, s.classes, GetPieceObjects(i)));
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
        keptShapes += now.entries[j + 1].shapes;
        ++kept;
    }
    if (kept == 0 || (targetRecords - kept) * kMostRebuilt > targetRecords)
        return false;
    return document->RestoreUndoPieces(*this, keep, keptShapes) != FALSE;
}

void CUndoAction::RestoreSnapshot(IUndoDocument* document, SnapshotScratch* scratch)
{
    if (!document)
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
    const std::vector<SnapshotPieceRef> pieces = GetPieces();
    PieceFile file(pieces, m_length);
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
