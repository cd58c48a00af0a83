#pragma once
// What the undo stack (document/undo_stack.h) asks of its document, in a header of its own so that
// the document's header need not bring in the stack and its snapshot chunks.

#include "platform/base/win_types.h"

#include <vector>

class CArchive;
class CUndoAction;
class SnapshotCutter;

// What the undo stack asks of its document.
class IUndoDocument {
public:
    virtual ~IUndoDocument() = default;

    // Writes the present state into a snapshot: the shape list as an object list, then the page
    // record, in UndoSnapshotLayout. The snapshot lives in memory only, so state that the document file leaves out
    // (shape properties, texture pictures) may follow; ReadUndoSnapshot reads back what this writes.
    virtual void WriteUndoSnapshot(CArchive& ar) = 0;
    // The same bytes; with a cutter, also tells it where the snapshot may be cut, in order. The
    // default makes no cut.
    virtual void WriteUndoSnapshot(CArchive& ar, SnapshotCutter* cutter)
    {
        (void)cutter;
        WriteUndoSnapshot(ar);
    }
    // Replaces the state by a snapshot's: drops the container items and every shape, reads the
    // shape list (appended in stored order) and the page record, then makes the first shape in
    // list order whose selection bit is set the only selected one.
    virtual void ReadUndoSnapshot(CArchive& ar) = 0;
    // The same state as ReadUndoSnapshot of the action's whole snapshot gives, where the snapshot
    // is cut in UndoSnapshotLayout: top-level shape i is the present top-level shape keep[i] (its
    // index in the present list) where keep[i] is 0 or more, else read from its record's chunk;
    // keptShapes is how many objects reading the kept records would have numbered. FALSE, with
    // the state as it was, where that cannot be done exactly; the caller then reads the whole
    // snapshot. The default never does it.
    virtual BOOL RestoreUndoChunks(const CUndoAction& /*action*/, const std::vector<int>& /*keep*/,
                                   DWORD /*keptShapes*/)
    {
        return FALSE;
    }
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
