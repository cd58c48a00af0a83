// The view's edit and display commands: the clipboard, delete, undo and redo with their menu
// texts, select all, the grid, ruler, guideline, connection-point and snap switches, print set-up
// and Save As. While a text is edited in place, the text commands go to the text editor.

#include "document/kanvo_doc.h"
#include "document/undo_stack.h"
#include "editor/control_module.h"
#include "editor/kanvo_view.h"
#include "editor/main_frame.h"
#include "platform/afx/exception.h"
#include "platform/win/dialog.h"
#include "platform/win/toolbar.h" // AfxLoadString
#include "shapes/extend_obj.h"
#include "shapes/mul_sel_obj.h"
#include "shapes/pack_obj.h"
#include "shapes/undo_steps.h"

#include <algorithm>

namespace {

constexpr UINT kCommandFailedString = 61705;
constexpr const char* kCommandFailed = "Failed to execute the command.";
constexpr const char* kSnapGrid = "snapgrid";

// The tool states in which Select All selects every shape.
constexpr ToolState kSelectAllStates[] = {ToolState::Idle,
                                          ToolState::TextArmed,
                                          ToolState::ConnectorArmed,
                                          ToolState::LineArmed,
                                          ToolState::RectangleArmed,
                                          ToolState::EllipseArmed,
                                          ToolState::CurveArmed,
                                          ToolState::BezierArmed,
                                          ToolState::ArcArmed,
                                          ToolState::PressOnShape,
                                          ToolState::PressOnSelected,
                                          ToolState::PressToAdd,
                                          ToolState::ConnectPointArmed};

// Before a shape is deleted: a line or connector lets go of both ends, and a shape that connectors
// glue to makes them forget it. A multiple selection does so for each of its members.
void Unglue(CBaseObj* shape)
{
    if (shape->TypeCode == TYPE_MULSEL) {
        if (auto* multi = dynamic_cast<CMulSelObj*>(shape))
            for (CBaseObj* member : multi->GetMembers())
                Unglue(member);
        return;
    }
    if (shape->TypeCode & TYPE_LINE_FAMILY)
        shape->Disconnect(-1);
    if (shape->TypeCode & TYPE_CONNECT_TARGET)
        shape->DetachConnectors();
}

} // namespace

bool CKanvoView::IsEditingText() const
{
    return EditMode == ViewEditMode::Text && TextEditor.m_hWnd;
}

// ---------------------------------------------------------------------------------------------
// Clipboard, delete, undo

void CKanvoView::OnEditCut()
{
    if (IsEditingText()) {
        TextEditor.SendMessage(WM_CUT, 0, 0);
        return;
    }
    CKanvoDoc* doc = GetKanvoDocument();
    if (!doc || !doc->GetClipboard().HasSelection())
        return;
    doc->GetClipboard().Cut();
    ClearSelectionList();
    doc->AddActionById(STEP_CUT);
}

void CKanvoView::OnEditCopy()
{
    if (IsEditingText()) {
        TextEditor.SendMessage(WM_COPY, 0, 0);
        return;
    }
    CKanvoDoc* doc = GetKanvoDocument();
    if (doc && doc->GetClipboard().HasSelection())
        doc->GetClipboard().Copy();
}

void CKanvoView::OnEditPaste()
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (!doc)
        return;
    if (IsEditingText()) {
        TextEditor.SendMessage(WM_PASTE, 0, 0);
        doc->SetModifiedFlag(TRUE);
        return;
    }
    if (!doc->GetClipboard().CanPaste())
        return;
    // Data that does not read raises the archive exception before any step is recorded.
    doc->GetClipboard().Paste();
    doc->AddActionById(STEP_PASTE);
    doc->SetModifiedFlag(TRUE);
}

void CKanvoView::PasteAtMenuPoint()
{
    if (IsEditingText()) {
        TextEditor.SendMessage(WM_PASTE, 0, 0);
        return;
    }
    CKanvoDoc* doc = GetKanvoDocument();
    if (!doc || !doc->GetClipboard().CanPaste())
        return;
    doc->GetClipboard().Paste();
    // Only a paste that selected something counts: it is centred on the right-click point.
    if (Selection.IsEmpty())
        return;
    Selection.GetHead()->MoveCenterTo(Gdiplus::PointF(float(RightClickPoint.x), float(RightClickPoint.y)));
    InvalidateClient();
    doc->AddActionById(STEP_PASTE);
}

void CKanvoView::DeleteSelection()
{
    if (IsEditingText()) {
        TextEditor.SendMessage(WM_CLEAR, 0, 0);
        return;
    }
    CKanvoDoc* doc = GetKanvoDocument();
    if (!doc || Selection.IsEmpty())
        return;
    // Deleting drops each shape from the selection, so the walk goes over a copy.
    for (CBaseObj* shape : GetSelection()) {
        Unglue(shape);
        doc->DeleteShape(shape);
    }
    ClearSelectionList();
    doc->AddActionById(STEP_DELETE_SHAPE);
    InvalidateClient();
    doc->SetModifiedFlag(TRUE);
}

void CKanvoView::OnEditUndo()
{
    if (IsEditingText()) {
        TextEditor.SendMessage(EM_UNDO, 0, 0);
        return;
    }
    if (CKanvoDoc* doc = GetKanvoDocument())
        doc->GetUndoStack().Undo();
    InvalidateClient();
}

void CKanvoView::OnEditRedo()
{
    if (IsEditingText()) {
        TextEditor.SendMessage(EM_REDO, 0, 0);
        return;
    }
    if (CKanvoDoc* doc = GetKanvoDocument())
        doc->GetUndoStack().Redo();
    InvalidateClient();
}

// ---------------------------------------------------------------------------------------------
// Select all and the display switches

void CKanvoView::SelectAllShapes()
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (!doc)
        return;
    if (std::find(std::begin(kSelectAllStates), std::end(kSelectAllStates), ActionState) !=
        std::end(kSelectAllStates)) {
        for (CBaseObj* shape : doc->GetShapeList())
            Select(shape, TRUE);
        BuildMultiSelection(FALSE);
        return;
    }
    if (IsEditingText())
        TextEditor.SetSel(0, -1);
}

void CKanvoView::ToggleGrid()
{
    if (CKanvoDoc* doc = GetKanvoDocument())
        doc->m_PageInfo.bShowGrid = !doc->m_PageInfo.bShowGrid;
    InvalidateClient();
}

void CKanvoView::ToggleRuler()
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (!doc)
        return;
    doc->m_PageInfo.bShowRuler = !doc->m_PageInfo.bShowRuler;
    if (m_pFrame) {
        m_pFrame->ShowRulers(doc->m_PageInfo.bShowRuler);
        m_pFrame->ShowRulers(doc->m_PageInfo.bShowRuler);
    }
    InvalidateClient();
}

void CKanvoView::ToggleGuidelines()
{
    if (CKanvoDoc* doc = GetKanvoDocument())
        doc->m_PageInfo.bShowGuideline = !doc->m_PageInfo.bShowGuideline;
    InvalidateClient();
}

void CKanvoView::ToggleConnectPoints()
{
    ViewFlags ^= kShowConnectPoints;
    const BOOL hide = (ViewFlags & kShowConnectPoints) ? FALSE : TRUE;
    CKanvoDoc* doc = GetKanvoDocument();
    if (!doc)
        return;
    for (CBaseObj* shape : doc->GetShapeList())
        HideConnectPointsOf(shape, hide);
}

void CKanvoView::HideConnectPointsOf(CBaseObj* shape, BOOL hide)
{
    if (!shape || !(shape->TypeCode & TYPE_EXTEND))
        return;
    // Multiple selections and groups reach their members at any depth.
    if (shape->TypeCode == TYPE_MULSEL) {
        if (auto* multi = dynamic_cast<CMulSelObj*>(shape))
            multi->HideConnectPoints(hide);
    } else if (shape->TypeCode == TYPE_PACK) {
        if (auto* group = dynamic_cast<CPackObj*>(shape))
            group->HideConnectPoints(hide);
    } else if (CExtendObj* extended = AsExtendObj(shape)) {
        extended->HideConnectPoints(hide);
    }
}

void CKanvoView::OnSnapGrid()
{
    if (CKanvoDoc* doc = GetKanvoDocument()) {
        CString& mode = doc->m_PageInfo.SnapMode;
        mode = mode.IsEmpty() ? CString(kSnapGrid) : CString();
    }
}

// ---------------------------------------------------------------------------------------------
// Print set-up, Save As, the format button

void CKanvoView::OnFilePrintSetup()
{
    ControlModuleApp().PrintSetup();
}

void CKanvoView::OnFileSaveAs()
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (!doc)
        return;
    // A file that cannot be written is reported as the class library's command frame does.
    try {
        doc->SaveAs();
    } catch (const CException&) {
        CString text;
        if (!AfxLoadString(kCommandFailedString, text) || text.IsEmpty())
            text = kCommandFailed;
        AfxMessageBox(text.GetString(), MB_OK);
    }
}

void CKanvoView::OnFormatShapes()
{
    // The frame shows the format menu from the button's arrow; the button itself does nothing.
}

// ---------------------------------------------------------------------------------------------
// Update handlers

void CKanvoView::OnUpdateNeedsSelection(CCmdUI* pCmdUI)
{
    CKanvoDoc* doc = GetKanvoDocument();
    pCmdUI->Enable(doc && doc->GetClipboard().HasSelection());
}

void CKanvoView::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    if (IsEditingText()) {
        pCmdUI->Enable(TextEditor.CanPaste());
        return;
    }
    CKanvoDoc* doc = GetKanvoDocument();
    pCmdUI->Enable(doc && doc->GetClipboard().CanPaste());
}

void CKanvoView::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    CKanvoDoc* doc = GetKanvoDocument();
    const CString name = doc ? doc->GetUndoStack().GetUndoName() : CString();
    pCmdUI->SetText((CString(" ") + name + "\tCtrl+Z").GetString());
    if (IsEditingText())
        pCmdUI->Enable(TextEditor.SendMessage(EM_CANUNDO, 0, 0) != 0);
    else
        pCmdUI->Enable(doc && doc->GetUndoStack().CanUndo());
}

void CKanvoView::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    CKanvoDoc* doc = GetKanvoDocument();
    const CString name = doc ? doc->GetUndoStack().GetRedoName() : CString();
    pCmdUI->SetText((CString(" ") + name + "\tCtrl+Y").GetString());
    if (IsEditingText())
        pCmdUI->Enable(TextEditor.SendMessage(EM_CANREDO, 0, 0) != 0);
    else
        pCmdUI->Enable(doc && doc->GetUndoStack().CanRedo());
}

void CKanvoView::OnUpdateSelectAll(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(ActionState == ToolState::Idle || EditMode == ViewEditMode::Text);
}

void CKanvoView::OnUpdateGrid(CCmdUI* pCmdUI)
{
    CKanvoDoc* doc = GetKanvoDocument();
    pCmdUI->SetCheck(doc && doc->m_PageInfo.bShowGrid ? 1 : 0);
}

void CKanvoView::OnUpdateRuler(CCmdUI* pCmdUI)
{
    CKanvoDoc* doc = GetKanvoDocument();
    pCmdUI->SetCheck(doc && doc->m_PageInfo.bShowRuler ? 1 : 0);
}

void CKanvoView::OnUpdateGuidelines(CCmdUI* pCmdUI)
{
    CKanvoDoc* doc = GetKanvoDocument();
    pCmdUI->SetCheck(doc && doc->m_PageInfo.bShowGuideline ? 1 : 0);
}

void CKanvoView::OnUpdateConnectPoints(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck((ViewFlags & kShowConnectPoints) ? 1 : 0);
}

void CKanvoView::OnUpdateSnapGrid(CCmdUI* pCmdUI)
{
    CKanvoDoc* doc = GetKanvoDocument();
    pCmdUI->SetCheck(doc && doc->m_PageInfo.SnapMode == kSnapGrid ? 1 : 0);
    pCmdUI->Enable(doc && doc->m_PageInfo.bShowGrid);
}
