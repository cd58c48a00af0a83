#pragma once
// Undo and redo by whole-document snapshots. Every finished edit records a named step holding an
// archive of the document as it is after the edit; undoing restores the step below it. Zoom steps
// ("ZoomView") carry the old and new zoom instead and are applied through the view.
//
// The stack knows the document only through IUndoDocument: the document writes itself into a
// snapshot and restores itself from one, and passes view and frame requests on to its view.

#include "platform/afx/archive.h"
#include "platform/afx/file.h"
#include "platform/base/cstring.h"
#include "platform/base/win_types.h"

#include <deque>
#include <memory>

// What the undo stack asks of its document.
class IUndoDocument {
public:
    virtual ~IUndoDocument() = default;

    // Writes the present state into a snapshot: the shape list as an object list, then the page
    // record. The snapshot lives in memory only, so state that the document file leaves out (shape
    // properties, texture pictures) may follow; ReadUndoSnapshot reads back what this writes.
    virtual void WriteUndoSnapshot(CArchive& ar) = 0;
    // Replaces the state by a snapshot's: drops the container items and every shape, reads the
    // shape list (appended in stored order) and the page record, then makes the first shape in
    // list order whose selection bit is set the only selected one.
    virtual void ReadUndoSnapshot(CArchive& ar) = 0;
    virtual void SetModifiedFlag(BOOL modified = TRUE) = 0;
    // The page size from the paper code, then the page rectangles.
    virtual void ComputePageSize() = 0;

    // View and frame requests; a document without a view ignores them.
    // Sets the view's zoom and its zoom-box index.
    virtual void SetViewZoom(float /*zoom*/, int /*zoomBoxIndex*/) {}
    // Shows the entry in the frame's zoom box without a selection notification; FALSE when the
    // view has no frame.
    virtual BOOL SelectZoomBoxEntry(int /*index*/) { return TRUE; }
    // Rebuilds the view's grid tile and hands both rulers the page geometry.
    virtual void UpdatePageDisplay() {}
    // Repaints both rulers through the frame's splitter; FALSE when the view has no frame.
    virtual BOOL RepaintRulers() { return TRUE; }
    virtual void RepaintView(BOOL /*erase*/) {}
    // A modal message box with an OK button.
    virtual void ShowMessage(const char* /*text*/) {}
};

// What the last snapshot of a document held, so that the next one reserves its memory and its
// object map at once instead of growing them step by step.
struct SnapshotSizes {
    uint64_t bytes = 0;
    size_t objects = 0;
};

// One recorded step. It owns its snapshot.
class CUndoAction {
public:
    // Takes the snapshot of the document at once (an empty one without a document). With sizes,
    // reserves from the last snapshot's and records this one's.
    CUndoAction(IUndoDocument* document, const CString& name, SnapshotSizes* sizes = nullptr);
    CUndoAction(const CUndoAction&) = delete;
    CUndoAction& operator=(const CUndoAction&) = delete;

    // Puts the document back into the snapshot's state. A snapshot that cannot be read throws
    // the archive's exception.
    void RestoreSnapshot(IUndoDocument* document);
    // The state before and after the step: the old or new zoom for a zoom step, the snapshot for
    // any other.
    void RestoreBefore(IUndoDocument* document);
    void RestoreAfter(IUndoDocument* document);

    const CMemFile& GetSnapshot() const { return m_snapshot; }

    CString ActionName;
    float NewZoom = 1.0f;
    float OldZoom = 1.0f;
    int NewZoomIndex = 2;
    int OldZoomIndex = 2;

private:
    void RestoreZoom(IUndoDocument* document, float zoom, int zoomBoxIndex);

    CMemFile m_snapshot{4096};
    // Classes and objects in the snapshot, reserved again when it is read.
    size_t m_objectCount = 0;
};

class CUndoStack {
public:
    using ActionList = std::deque<std::unique_ptr<CUndoAction>>;

    static constexpr int kLimit = 100;
    static constexpr const char* kZoomStep = "ZoomView";
    static constexpr const char* kPageSetupStep = "Page Setup";

    CUndoStack() = default;
    CUndoStack(const CUndoStack&) = delete;
    CUndoStack& operator=(const CUndoStack&) = delete;

    void SetDocument(IUndoDocument* document) { m_document = document; }
    IUndoDocument* GetDocument() const { return m_document; }

    // Records a step named name with a snapshot of the present state; drops the oldest step
    // beyond the limit and everything that could have been redone; marks the document modified.
    CUndoAction* AddAction(const CString& name);
    CUndoAction* AddZoomAction(const CString& name, float newZoom, float oldZoom, int newZoomIndex, int oldZoomIndex);
    // AddAction with the text of a string-table id (empty for an id without one).
    CUndoAction* AddActionById(UINT stringId);

    // The base step at the bottom cannot be undone.
    BOOL CanUndo() const { return m_undo.size() > 1; }
    BOOL CanRedo() const { return !m_redo.empty(); }
    void Undo();
    void Redo();
    CString GetUndoName() const;
    CString GetRedoName() const;
    // Deletes every step of both lists.
    void ResetAction();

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
    // The document's last snapshot; kept across ResetAction, as the document keeps its size.
    SnapshotSizes m_lastSnapshot;
};

// The text of the string-table entries that name undo steps; nullptr for any other id.
const char* FindUndoActionText(UINT stringId);
