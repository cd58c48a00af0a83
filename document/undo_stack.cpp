#include "document/undo_stack.h"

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

CUndoAction::CUndoAction(IUndoDocument* document, const CString& name, SnapshotSizes* sizes) : ActionName(name)
{
    if (!document)
        return;
    CArchive ar(&m_snapshot, CArchive::store, kArchiveBuffer);
    if (sizes && sizes->bytes) {
        // An eighth more than last time, so that a slightly larger drawing still fits.
        m_snapshot.Reserve(sizes->bytes + sizes->bytes / 8 + kArchiveBuffer);
        ar.ReserveObjects(sizes->objects + sizes->objects / 8);
    }
    document->WriteUndoSnapshot(ar);
    m_objectCount = ar.GetObjectCount();
    ar.Close();
    if (sizes)
        *sizes = SnapshotSizes{m_snapshot.GetLength(), m_objectCount};
}

void CUndoAction::RestoreSnapshot(IUndoDocument* document)
{
    if (!document)
        return;
    // Rewind and read through a loading archive.
    m_snapshot.SeekToBegin();
    CArchive ar(&m_snapshot, CArchive::load, kArchiveBuffer);
    ar.ReserveObjects(m_objectCount);
    // 2 to 5. The document drops its items and shapes, reads the shapes and the page record and
    // reselects.
    document->ReadUndoSnapshot(ar);
    // Close the archive.
    ar.Close();
}

void CUndoAction::RestoreZoom(IUndoDocument* document, float zoom, int zoomBoxIndex)
{
    if (!document)
        return;
    // 1 and 2. The view's zoom and zoom-box index.
    document->SetViewZoom(zoom, zoomBoxIndex);
    // The entry in the frame's zoom box.
    if (!document->SelectZoomBoxEntry(zoomBoxIndex))
        document->ShowMessage(kNoFrameMessage);
}

void CUndoAction::RestoreBefore(IUndoDocument* document)
{
    if (IsNamed(*this, CUndoStack::kZoomStep))
        RestoreZoom(document, OldZoom, OldZoomIndex);
    else
        RestoreSnapshot(document);
}

void CUndoAction::RestoreAfter(IUndoDocument* document)
{
    if (IsNamed(*this, CUndoStack::kZoomStep))
        RestoreZoom(document, NewZoom, NewZoomIndex);
    else
        RestoreSnapshot(document);
}

CUndoAction* CUndoStack::AddAction(const CString& name)
{
    // The new step with a snapshot of the present state.
    auto action = std::make_unique<CUndoAction>(m_document, name, &m_lastSnapshot);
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
    action->RestoreSnapshot(m_document);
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
    if (IsNamed(*reverted, kZoomStep)) {
        // A zoom step goes back to its old zoom.
        reverted->RestoreBefore(m_document);
    } else if (IsNamed(*reverted, kPageSetupStep)) {
        // The state below, with the page recomputed and shown on view and rulers. Without a
        // frame there are no rulers to repaint; the view still is.
        RestorePageSetup(below);
        if (m_document)
            m_document->RepaintView(TRUE);
    } else {
        // The state below. A zoom step's snapshot holds the state just after that zoom.
        below->RestoreSnapshot(m_document);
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
    if (IsNamed(*redone, kPageSetupStep)) {
        // Its snapshot with the page recomputed and shown; without a frame the rest stops.
        if (!RestorePageSetup(redone)) {
            m_document->ShowMessage(kNoFrameMessage);
            return;
        }
    } else {
        // A zoom step applies its new zoom, any other its snapshot.
        redone->RestoreAfter(m_document);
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
