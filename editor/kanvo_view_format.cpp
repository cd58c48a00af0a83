// The format and dialog commands of the view: each prepares the record its dialog edits, runs the
// dialog through the seam's runner and records its step after OK. A command whose dialog is not
// linked is not routed (see OnCmdMsg), and calling it directly does nothing.

#include "editor/dialog_runners.h"
#include "editor/kanvo_view.h"

#include "document/kanvo_doc.h"
#include "document/undo_stack.h"
#include "platform/win/dialog.h"
#include "shapes/mul_sel_obj.h"
#include "shapes/text_obj.h"
#include "shapes/undo_steps.h"

namespace {

// Whether the dialog a command opens is linked; TRUE for a command that opens no dialog.
bool DialogCommandAvailable(UINT id, bool* isDialogCommand)
{
    const vistrel::DialogRunners& r = vistrel::GetDialogRunners();
    *isDialogCommand = true;
    switch (id) {
    case CKanvoView::kFormatLineCommand:
        return bool(r.line);
    case CKanvoView::kFormatFillCommand:
        return bool(r.fillShadow);
    case CKanvoView::kFormatShadowCommand:
        return bool(r.shadow);
    case CKanvoView::kFormatTextCommand:
        return bool(r.text);
    case CKanvoView::kFormatProtectionCommand:
        return bool(r.protection);
    case CKanvoView::kPageSetupCommand:
        return bool(r.pageSetup);
    case CKanvoView::kColorSchemesCommand:
        return bool(r.colorSchemes);
    case CKanvoView::kInsertHyperlinkCommand:
        return bool(r.hyperlink);
    case CKanvoView::kFullScreenCommand:
        return bool(r.fullScreen);
    case CKanvoView::kAboutCommand:
    case CKanvoView::kAppAboutCommand:
        return bool(r.about);
    default:
        *isDialogCommand = false;
        return true;
    }
}

} // namespace

BOOL CKanvoView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // A dialog that is not linked: its commands have no handler, so menus and the toolbar grey
    // them, keys do nothing and automation finds nothing to run.
    if (nCode == CN_COMMAND || nCode == int(CN_UPDATE_COMMAND_UI)) {
        bool isDialogCommand = false;
        if (!DialogCommandAvailable(nID, &isDialogCommand))
            return FALSE;
    }
    return CScrollView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CKanvoView::HasDialogFor(UINT commandId)
{
    bool isDialogCommand = false;
    return DialogCommandAvailable(commandId, &isDialogCommand) && isDialogCommand ? TRUE : FALSE;
}

void CKanvoView::RecordDialogStep(UINT stringId)
{
    if (CKanvoDoc* doc = GetKanvoDocument())
        doc->AddActionById(stringId);
}

void CKanvoView::ApplyStyleRecords(const LINEINFO* line, const REGIONINFO* fill, const SHADOWINFO* shadow)
{
    // The first selected shape (a multiple selection passes the records to every member).
    if (CBaseObj* first = FirstSelected()) {
        first->InvalidateOffset(0, 0);
        if (line)
            first->SetLineInfo(line);
        if (fill)
            first->SetFillInfo(fill);
        if (shadow)
            first->SetShadowInfo(shadow);
        first->UpdateBounds();
        first->InvalidateOffset(0, 0);
        return;
    }
    // Nothing selected: the defaults for new shapes.
    if (line)
        DefaultLine.CopyFrom(*line);
    if (fill)
        DefaultRegion.CopyFrom(*fill);
    if (shadow)
        DefaultShadow.CopyFrom(*shadow);
}

void CKanvoView::OnFormatLine()
{
    const auto& run = vistrel::GetDialogRunners().line;
    if (!run)
        return;
    LINEINFO line;
    if (CBaseObj* first = FirstSelected())
        first->GetLineInfo(&line);
    else
        line.CopyFrom(DefaultLine);
    if (run(line, *this) == IDOK)
        RecordDialogStep(STEP_LINE_SETUP);
}

void CKanvoView::RunFillShadowDialog(bool shadowOnly)
{
    const vistrel::DialogRunners& r = vistrel::GetDialogRunners();
    const auto& run = shadowOnly ? r.shadow : r.fillShadow;
    if (!run)
        return;
    SHADOWINFO shadow;
    REGIONINFO fill;
    if (CBaseObj* first = FirstSelected()) {
        first->GetShadowInfo(&shadow);
        first->GetFillInfo(&fill);
    } else {
        shadow.CopyFrom(DefaultShadow);
        fill.CopyFrom(DefaultRegion);
    }
    if (run(shadow, fill, *this) == IDOK)
        RecordDialogStep(shadowOnly ? STEP_SHADOW_SETUP : STEP_FILL_SETUP);
}

void CKanvoView::OnFormatFill()
{
    RunFillShadowDialog(false);
}

void CKanvoView::OnFormatShadow()
{
    RunFillShadowDialog(true);
}

void CKanvoView::OnFormatProtection()
{
    const auto& run = vistrel::GetDialogRunners().protection;
    if (!run)
        return;
    // The last entry of the selection list; a multiple selection shows the bits all its members
    // have, since its own mask is not theirs.
    CBaseObj* target = Selection.IsEmpty() ? nullptr : Selection.GetTail();
    CMulSelObj* multiple = target && target->GetTypeCode() == TYPE_MULSEL ? dynamic_cast<CMulSelObj*>(target) : nullptr;
    DWORD mask = 0;
    if (multiple) {
        const std::vector<CBaseObj*> members = multiple->GetMembers();
        mask = members.empty() ? multiple->LockState : ~DWORD(0);
        for (CBaseObj* member : members)
            mask &= member->LockState;
    } else if (target) {
        mask = target->LockState;
    }
    const DWORD shown = mask;
    if (run(mask, *this) != IDOK)
        return;
    if (target) {
        if (multiple) {
            // Each member takes the bits the user changed and keeps its others.
            const DWORD changed = shown ^ mask;
            for (CBaseObj* member : multiple->GetMembers())
                member->SetLockState((member->LockState & ~changed) | (mask & changed));
        }
        target->SetLockState(mask);
        target->InvalidateOffset(0, 0);
    }
    RecordDialogStep(STEP_PROPERTY_SETUP);
}

void CKanvoView::OnColorSchemes()
{
    const auto& run = vistrel::GetDialogRunners().colorSchemes;
    if (!run)
        return;
    if (run(ColorSchemeName, *this) == IDOK)
        RecordDialogStep(STEP_COLOR_SCHEMES);
}

void CKanvoView::EditSelectedText()
{
    const auto& run = vistrel::GetDialogRunners().text;
    // The first selected shape.
    CBaseObj* first = FirstSelected();
    if (!run || !first)
        return;
    // A text shape is edited itself; 3. a group, a multiple selection or a shape without
    // labels has nothing to edit, any other shape its first label.
    CTextObj* target = nullptr;
    if (first->GetTypeCode() == TYPE_TEXT) {
        target = dynamic_cast<CTextObj*>(first);
    } else if (!CPackObj::IsPackType(first->GetTypeCode()) && !first->Labels.IsEmpty()) {
        target = dynamic_cast<CTextObj*>(first->Labels.GetHead());
    }
    if (!target)
        return;
    TEXTINFO text;
    text.CopyFrom(target->TextInfo);
    vistrel::TextDialogRequest request;
    request.mode = vistrel::TextDialogRequest::kEdit;
    request.text = &text;
    request.body = target->Text;
    request.target = target;
    request.view = this;
    // The step after OK.
    if (run(request) == IDOK)
        RecordDialogStep(STEP_TEXT_SETUP);
}

void CKanvoView::AddTextAt(int x, int y)
{
    const auto& run = vistrel::GetDialogRunners().text;
    if (!run)
        return;
    // The default text format, 2. with the point where the new text goes.
    TEXTINFO text;
    text.CopyFrom(DefaultText);
    text.InsertX = x;
    text.InsertY = y;
    vistrel::TextDialogRequest request;
    request.mode = vistrel::TextDialogRequest::kCreate;
    request.text = &text;
    request.view = this;
    if (run(request) != IDOK)
        return;
    // The repaint, the chosen format for the next text, the step.
    InvalidateClient();
    DefaultText.CopyFrom(text);
    if (CKanvoDoc* doc = GetKanvoDocument())
        doc->GetUndoStack().AddAction("Add Text");
}

void CKanvoView::OnInsertHyperlink()
{
    const auto& run = vistrel::GetDialogRunners().hyperlink;
    CBaseObj* first = FirstSelected();
    if (!run || !first)
        return;
    CString href;
    CString alt;
    if (run(href, alt, *this) != IDOK)
        return;
    // The dialog may have changed the selection: the shape is looked up again.
    if (CBaseObj* shape = FirstSelected())
        shape->Url = href + "," + alt;
}

void CKanvoView::OnFullScreen()
{
    const auto& run = vistrel::GetDialogRunners().fullScreen;
    if (!run)
        return;
    // The picture is the dialog's from here on: it deletes it.
    HBITMAP page = RenderPageBitmap(FALSE);
    if (!page)
        return;
    run(page, *this);
}

void CKanvoView::OnAbout()
{
    if (const auto& run = vistrel::GetDialogRunners().about)
        run(false, *this);
}

void CKanvoView::OnAppAbout()
{
    if (const auto& run = vistrel::GetDialogRunners().about)
        run(true, *this);
}

void CKanvoView::OnPageSetup()
{
    const auto& run = vistrel::GetDialogRunners().pageSetup;
    CKanvoDoc* doc = GetKanvoDocument();
    if (run && doc)
        run(*doc, *this);
}

void CKanvoView::OpenDialogByNumber(int n)
{
    switch (n) {
    case 0:
        OnFileOpen();
        break;
    case 1:
        if (CKanvoDoc* doc = GetKanvoDocument())
            doc->SaveAs();
        break;
    case 2:
        OnFilePrint();
        break;
    case 3:
        OnFilePrintSetup();
        break;
    case 4:
        OnPageSetup();
        break;
    case 5:
        OnFormatLine();
        break;
    case 6:
        OnFormatShadow();
        break;
    case 7:
        EditSelectedText();
        break;
    case 8:
        OnFormatProtection();
        break;
    default:
        AfxMessageBox("The dialog type hasn't defined!", MB_OK);
        break;
    }
}
