#include "editor/zoom_combo_box.h"

#include "document/kanvo_doc.h"
#include "document/undo_stack.h"
#include "editor/kanvo_view.h"
#include "editor/main_frame.h"
#include "platform/base/number_text.h"

double CZoomComboBox::GetEntryValue(int index) const
{
    if (index < 0 || index >= kEntries)
        return 0.0;
    return vistrel::TextToDouble(Values[index].GetString());
}

void CZoomComboBox::AddUserZoom(float zoom)
{
    if (GetCount() > kUserEntry)
        DeleteString(kUserEntry);
    CString label;
    label.Format("%.2f%%", double(zoom) * 100.0);
    SetCurSel(AddString(label.GetString()));
    Labels[kUserEntry] = label;
    Values[kUserEntry].Format("%.2f", double(zoom));
}

void CZoomComboBox::ShowZoom(float zoom)
{
    static constexpr float kFixed[] = {4.0f, 2.0f, 1.5f, 1.0f, 0.75f, 0.5f};
    for (int i = 0; i < 6; ++i) {
        if (zoom == kFixed[i]) {
            SetCurSel(i);
            return;
        }
    }
    AddUserZoom(zoom);
}

CKanvoView* CZoomComboBox::GetActiveCanvasView() const
{
    CFrameWnd* frame = GetParentFrame();
    return frame ? dynamic_cast<CKanvoView*>(frame->GetActiveView()) : nullptr;
}

void CZoomComboBox::OnSelEndOk()
{
    const int index = GetCurSel();
    if (index < 0 || index >= kEntries)
        return;
    ApplyZoom(float(GetEntryValue(index)));
    if (CKanvoView* view = GetActiveCanvasView())
        view->UpdateBothRulers();
}

void CZoomComboBox::ApplyZoom(float factor)
{
    CKanvoView* view = GetActiveCanvasView();
    CKanvoDoc* doc = view ? view->GetKanvoDocument() : nullptr;
    if (!doc)
        return;
    const float oldZoom = doc->m_PageInfo.Zoom;
    const int oldIndex = view->ZoomBoxIndex;
    if (!view->SetZoom(factor)) {
        // A zoom that could not be applied leaves the box as it was and records nothing.
        SetCurSel(oldIndex);
        return;
    }
    doc->GetUndoStack().AddZoomAction(CUndoStack::kZoomStep, doc->m_PageInfo.Zoom, oldZoom, view->ZoomBoxIndex,
                                      oldIndex);
}

LRESULT CZoomComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Notifications reflected back from the toolbar: only the end of a choice acts.
    if (message == kReflectedCommand) {
        if (HIWORD(wParam) == CBN_SELENDOK)
            OnSelEndOk();
        return 1;
    }
    return CComboBox::WindowProc(message, wParam, lParam);
}
