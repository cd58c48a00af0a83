#pragma once
// Undo and redo by whole-document snapshots. Every finished edit records a named step holding an
// archive of the document as it is after the edit; undoing restores the step below it. Zoom steps
// ("ZoomView") carry the old and new zoom instead and are applied through the view.
//
// A snapshot is kept in chunks shared with the step below where the bytes agree
// (document/snapshot_chunks.h).
//
// The stack knows the document only through IUndoDocument (document/undo_document.h): the
// document writes itself into a snapshot and restores itself from one, and passes view and frame
// requests on to its view.

#include "document/snapshot_chunks.h"
#include "document/undo_document.h"
#include "platform/afx/archive.h"
#include "platform/base/cstring.h"
#include "platform/base/win_types.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One recorded step. It owns its snapshot, in chunks shared with other steps.
class CUndoAction {
public:
    // Takes the snapshot of the document at once (an empty one without a document). With a
    // scratch, writes through it; with a neighbour, shares each chunk whose bytes it holds.
    CUndoAction(IUndoDocument* document, const CString& name, SnapshotScratch* scratch = nullptr,
                const CUndoAction* neighbour = nullptr);
    CUndoAction(const CUndoAction&) = delete;
    CUndoAction& operator=(const CUndoAction&) = delete;

    // Puts the document back into the snapshot's state. A snapshot that cannot be read throws
    // the archive's exception; the document then stays as it was where it can keep itself so.
    // With a scratch, the present state is written into it first, and the document keeps the
    // top-level shapes whose records are those of the snapshot and read back the same in its
    // archive state (where shapes before them came or went, those that refer to no object and
    // bring no new class).
    // present, where given, is the step whose snapshot the document was last known to hold: the
    // parts whose state did not change since are taken from it rather than written again.
    void RestoreSnapshot(IUndoDocument* document, SnapshotScratch* scratch = nullptr,
                         const CUndoAction* present = nullptr);
    // Reads the count chunks from first on, one call of read for each, through an archive in the
    // state that reading the chunks before them leaves (classes known, objects counted; a
    // reference to an object of an earlier chunk is refused). Throws when a call does not take
    // exactly its chunk's bytes.
    void ReadChunks(size_t first, size_t count, const std::function<void(CArchive&, size_t)>& read) const;
    size_t GetChunkCount() const { return m_chunks.Count(); }
    // Chunk i (below the count), and the archive's classes and objects before it.
    const SnapshotChunkRef& GetChunk(size_t i) const { return m_chunks.Chunk(i); }
    DWORD GetChunkObjects(size_t i) const { return m_chunks.Entry(i).objects; }
    // Objects numbered by reading chunk i, as its writing counted them.
    DWORD GetChunkShapes(size_t i) const { return i < m_chunks.Count() ? m_chunks.Entry(i).shapes : 0; }

    // The state before and after the step: the old or new zoom for a zoom step, the snapshot for
    // any other.
    void RestoreBefore(IUndoDocument* document, SnapshotScratch* scratch = nullptr,
                       const CUndoAction* present = nullptr);
    void RestoreAfter(IUndoDocument* document, SnapshotScratch* scratch = nullptr,
                      const CUndoAction* present = nullptr);

    // The whole snapshot, its length, and the bytes of its chunks that no neighbour had.
    std::vector<BYTE> GetSnapshotBytes() const { return m_chunks.Bytes(m_length); }
    uint64_t GetSnapshotLength() const { return m_length; }
    uint64_t GetNewBytes() const { return m_newBytes; }
    // The chunks in order.
    std::vector<SnapshotChunkRef> GetChunks() const { return m_chunks.All(); }
    const SnapshotChunks& Chunks() const { return m_chunks; }

    CString ActionName;
    float NewZoom = 1.0f;
    float OldZoom = 1.0f;
    int NewZoomIndex = 2;
    int OldZoomIndex = 2;

private:
    void RestoreZoom(IUndoDocument* document, float zoom, int zoomBoxIndex);

    // Writes the document's snapshot through the scratch (a local one without) into chunks,
    // taking the neighbour's where the bytes agree.
    void Write(IUndoDocument* document, SnapshotScratch* scratch, const CUndoAction* neighbour);
    // Restores by keeping the present shapes whose records agree; FALSE when the whole snapshot
    // is to be read instead.
    bool RestoreChanged(IUndoDocument* document, SnapshotScratch& scratch, const CUndoAction* present);
    // What a write may take from this step unwritten, where the scratch's hashes are this step's;
    // none otherwise.
    std::optional<ReusableChunks> Reusable(const SnapshotScratch& scratch) const;

    SnapshotChunks m_chunks;
    SnapshotClasses m_classes;
    // The chunks whose writing referred to an object.
    std::vector<size_t> m_referring;
    // Unique among the steps of the process, for the scratch's hashes.
    uint64_t m_serial;
    uint64_t m_length = 0;
    uint64_t m_newBytes = 0;
    // Classes and objects in the snapshot, reserved again when it is read.
    size_t m_objectCount = 0;
};

class CUndoStack {
public:
    using ActionList = std::deque<std::unique_ptr<CUndoAction>>;

    static constexpr int kLimit = 100;
    // The most snapshot bytes both lists hold together unless VISTREL_UNDO_MAX_BYTES says otherwise
    // (a decimal number from 1 to kMaxByteBudget).
    static constexpr uint64_t kDefaultByteBudget = uint64_t(512) << 20;
    static constexpr uint64_t kMaxByteBudget = uint64_t(1) << 40;
    static uint64_t ByteBudgetFromEnvironment();
    static constexpr const char* kZoomStep = "ZoomView";
    static constexpr const char* kPageSetupStep = "Page Setup";
    // A test mode: every snapshot written with chunks taken from the step below for the parts whose
    // state did not change is also written whole, and the two are compared; a difference is handed
    // to the check, described. None set: no check.
    using IncrementalCheck = ChunkReuseCheck;
    static void SetIncrementalCheck(IncrementalCheck check) { SetChunkReuseCheck(std::move(check)); }

    CUndoStack() = default;
    CUndoStack(const CUndoStack&) = delete;
    CUndoStack& operator=(const CUndoStack&) = delete;

    void SetDocument(IUndoDocument* document) { m_document = document; }
    IUndoDocument* GetDocument() const { return m_document; }

    // Records a step named name with a snapshot of the present state; drops the oldest step
    // beyond the limit and everything that could have been redone, then the oldest steps while
    // the list holds more than the byte budget, down to the new step and the one below it (the
    // last edit can always be undone); marks the document modified.
    CUndoAction* AddAction(const CString& name);
    CUndoAction* AddZoomAction(const CString& name, float newZoom, float oldZoom, int newZoomIndex, int oldZoomIndex);
    // A base step named name holding the present state, made aside: both lists stay as they are
    // until ResetTo takes it. A state that cannot be written throws the archive's exception.
    std::unique_ptr<CUndoAction> MakeBaseStep(const CString& name);
    // Deletes every step of both lists and makes base the only one; marks the document modified,
    // as AddAction does.
    void ResetTo(std::unique_ptr<CUndoAction> base);
    // AddAction with the text of a string-table id (empty for an id without one).
    CUndoAction* AddActionById(UINT stringId);

    // The base step at the bottom cannot be undone.
    BOOL CanUndo() const { return m_undo.size() > 1; }
    BOOL CanRedo() const { return !m_redo.empty(); }
    // A snapshot that cannot be read throws the archive's exception; the document and both lists
    // then stay as they were.
    void Undo();
    void Redo();
    CString GetUndoName() const;
    CString GetRedoName() const;
    // Deletes every step of both lists.
    void ResetAction();

    // The byte budget: read from the environment when the stack is made.
    void SetByteBudget(uint64_t bytes) { m_byteBudget = bytes; }
    uint64_t GetByteBudget() const { return m_byteBudget; }
    // The snapshot bytes both lists hold: a step shares the chunks of the one below it that did not
    // change, so each holds the bytes it added, and the bottom step its whole snapshot.
    uint64_t GetHeldBytes() const;

    // Newest step first in both lists.
    const ActionList& GetUndoList() const { return m_undo; }
    const ActionList& GetRedoList() const { return m_redo; }

private:
    // Restores a "Page Setup" step's snapshot and brings the page display up to date; FALSE when
    // there is no frame to repaint the rulers.
    BOOL RestorePageSetup(CUndoAction* action);

    ActionList m_undo;
    ActionList m_redo;
    IUndoDocument* m_document = nullptr;
    // Kept across ResetAction, as the document keeps its size.
    SnapshotScratch m_scratch;
    uint64_t m_byteBudget = ByteBudgetFromEnvironment();
};

// The text of the string-table entries that name undo steps; nullptr for any other id.
const char* FindUndoActionText(UINT stringId);
