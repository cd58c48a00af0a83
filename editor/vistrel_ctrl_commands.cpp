// Automation: the methods that run the editor's own commands (undo, clipboard, display switches,
// tools, dialogs, order and nudging) through the route of the toolbar and menus, the zoom, the
// selection queries, the multiple selection's alignment and the undo stack's own operations.
// A command that nothing handles yet fails with "not available yet" and changes nothing.

#include "editor/vistrel_ctrl_methods.h"

#include "common/shape_codes.h"
#include "document/kanvo_doc.h"
#include "document/undo_stack.h"
#include "editor/dialog_runners.h"
#include "editor/kanvo_view.h"
#include "editor/main_frame.h"
#include "editor/scale_factor_dlg.h"
#include "platform/win/dialog.h"
#include "platform/win/dialog_template.h"
#include "shapes/mul_sel_obj.h"

namespace vistrel::automation {

namespace {

// Command ids of the editing view and the frame.
constexpr UINT kEditUndo = 57643;
constexpr UINT kEditRedo = 57644;
constexpr UINT kEditCut = 57635;
constexpr UINT kEditCopy = 57634;
constexpr UINT kEditPaste = 57637;
constexpr UINT kEditSelectAll = 32819;
constexpr UINT kEditDelete = 57632;
constexpr UINT kGroup = 32870;
constexpr UINT kUngroup = 32871;
constexpr UINT kViewRuler = 32822;
constexpr UINT kViewGrid = 32821;
constexpr UINT kViewGuideline = 32823;
constexpr UINT kViewConnectPoints = 32824;
constexpr UINT kFileOpen = 57601;
constexpr UINT kFileSaveAs = 57604;
constexpr UINT kFilePrintSetup = 57606;
constexpr UINT kFilePrint = 57607;
constexpr UINT kFilePrintPreview = 57609;
constexpr UINT kFormatLine = 32786;
constexpr UINT kFormatFill = 32787;
constexpr UINT kFormatText = 32790;
constexpr UINT kFormatShadow = 32868;
constexpr UINT kFormatProtection = 32869;
constexpr UINT kAppAbout = 57664;
constexpr UINT kAlignPageCentreX = 32807;
constexpr UINT kAlignPageCentreY = 32809;
constexpr UINT kAboutDialog = 136;
// The view's flag bit that hides connection points.
constexpr DWORD kConnectPointsFlag = 0x2;

// A method that runs one command of the view.
void AddViewCommand(MethodList& list, DISPID dispid, const char* name, UINT command)
{
    list.AddVoid(dispid, name, {}, [command](CVistrelCtrl& c, const Args&) { RunViewCommand(c, command); });
}

// A switch method: the inverse of the wanted state first, then the command that inverts it, so
// that its side effects run once. The handler is checked first so that a missing one changes
// nothing.
template <class Store> void RunSwitch(CVistrelCtrl& c, UINT command, Store storeInverse)
{
    RequireViewCommand(c, command);
    storeInverse();
    RunViewCommand(c, command);
}

// The multiple selection at the head of the selection list, or null.
CMulSelObj* SelectedMultiple(CVistrelCtrl& c)
{
    CKanvoView* view = c.RequireView();
    if (view->Selection.IsEmpty())
        return nullptr;
    CBaseObj* head = view->Selection.GetHead();
    return head && head->GetTypeCode() == TYPE_MULSEL ? dynamic_cast<CMulSelObj*>(head) : nullptr;
}

void AddMultipleOperation(MethodList& list, DISPID dispid, const char* name, void (CMulSelObj::*operation)())
{
    list.AddVoid(dispid, name, {}, [operation](CVistrelCtrl& c, const Args&) {
        CMulSelObj* multiple = SelectedMultiple(c);
        if (multiple && !c.RequireDoc()->EditWithinNumberRule([&] { (multiple->*operation)(); }))
            AfxThrowOleDispatchException(0, "the shape would leave the drawing's range");
    });
}

void AddUndoMethods(MethodList& list)
{
    // nTimes runs of the command; none for 0 or less.
    auto repeat = [](UINT command) {
        return [command](CVistrelCtrl& c, const Args& a) {
            const int times = ShortArg(a, 0);
            if (times <= 0)
                return;
            RequireViewCommand(c, command);
            for (int i = 0; i < times; ++i)
                RunViewCommand(c, command);
        };
    };
    list.AddVoid(16, "Undo", {{VT_I2, "nTimes"}}, repeat(kEditUndo));
    list.AddVoid(17, "Redo", {{VT_I2, "nTimes"}}, repeat(kEditRedo));
    list.AddVoid(166, "AddAction", {{VT_BSTR, "name"}}, [](CVistrelCtrl& c, const Args& a) {
        c.RequireDoc()->GetUndoStack().AddAction(CString(TextArg(a, 0).c_str()));
    });
    list.AddVoid(167, "ResetAction", {},
                 [](CVistrelCtrl& c, const Args&) { c.RequireDoc()->GetUndoStack().ResetAction(); });
}

void AddEditMethods(MethodList& list)
{
    // Cut and Copy do nothing with nothing selected, Paste nothing when the clipboard holds neither
    // the drawing's format nor a bitmap; then the view's command runs.
    auto guarded = [](UINT command, BOOL (CDocClipboard::*guard)()) {
        return [command, guard](CVistrelCtrl& c, const Args&) {
            if ((c.RequireDoc()->GetClipboard().*guard)())
                RunViewCommand(c, command);
        };
    };
    list.AddVoid(18, "Cut", {}, guarded(kEditCut, &CDocClipboard::HasSelection));
    list.AddVoid(19, "Copy", {}, guarded(kEditCopy, &CDocClipboard::HasSelection));
    list.AddVoid(20, "Paste", {}, guarded(kEditPaste, &CDocClipboard::CanPaste));
    AddViewCommand(list, 21, "SelectAll", kEditSelectAll);
    AddViewCommand(list, 22, "Delete", kEditDelete);
    AddViewCommand(list, 162, "Group", kGroup);
    AddViewCommand(list, 163, "UnGroup", kUngroup);
}

void AddZoomAndSwitchMethods(MethodList& list)
{
    // The argument is the factor itself: 1.0 is 100 %. No undo step.
    auto zoom = [](float factor) {
        return [factor](CVistrelCtrl& c, const Args&) { c.RequireView()->SetZoom(factor); };
    };
    // A factor outside the Scale Factor dialog's range is refused: rescaling every shape by a far
    // larger or smaller factor and back loses their sizes to rounding (down to nothing).
    list.AddVoid(23, "ZoomView", {{VT_R4, "percent"}}, [](CVistrelCtrl& c, const Args& a) {
        CKanvoView* view = c.RequireView();
        const float factor = FloatArg(a, 0);
        const bool special = factor == -1.0f || factor == -2.0f || factor == -3.0f;
        const bool inRange = factor >= float(CScaleFactorDlg::kMinPercent) / 100.0f &&
                             factor <= float(CScaleFactorDlg::kMaxPercent) / 100.0f;
        if (special || inRange)
            view->SetZoom(factor);
    });
    list.AddVoid(24, "ZoomViewFitWidth", {}, zoom(-1.0f));
    list.AddVoid(25, "ZoomViewFitWholePage", {}, zoom(-2.0f));
    list.AddVoid(26, "ZoomViewUserDef", {}, zoom(-3.0f));
    list.AddVoid(27, "ShowToolBar", {{VT_BOOL, "bShow"}},
                 [](CVistrelCtrl& c, const Args& a) { ShowToolBar(c, BoolArg(a, 0)); });
    list.AddVoid(28, "ShowRuler", {{VT_BOOL, "bShow"}},
                 [](CVistrelCtrl& c, const Args& a) { ShowRuler(c, BoolArg(a, 0)); });
    list.AddVoid(29, "ShowGrid", {{VT_BOOL, "bShow"}},
                 [](CVistrelCtrl& c, const Args& a) { ShowGrid(c, BoolArg(a, 0)); });
    list.AddVoid(30, "ShowGuideLine", {{VT_BOOL, "bShow"}}, [](CVistrelCtrl& c, const Args& a) {
        const BOOL show = BoolArg(a, 0);
        RunSwitch(c, kViewGuideline, [&] { c.RequireDoc()->m_PageInfo.bShowGuideline = !show; });
    });
    list.AddVoid(31, "ShowTemplates", {{VT_BOOL, "bShow"}},
                 [](CVistrelCtrl& c, const Args& a) { ShowTemplates(c, BoolArg(a, 0)); });
    list.AddVoid(168, "ShowConnectDot", {{VT_BOOL, "bShow"}}, [](CVistrelCtrl& c, const Args& a) {
        const BOOL show = BoolArg(a, 0);
        RunSwitch(c, kViewConnectPoints, [&] {
            CKanvoView* view = c.RequireView();
            if (show)
                view->ViewFlags &= ~kConnectPointsFlag;
            else
                view->ViewFlags |= kConnectPointsFlag;
        });
    });
    list.AddVoid(145, "InvalidateClient", {},
                 [](CVistrelCtrl& c, const Args&) { c.RequireView()->InvalidateClient(); });
}

void AddToolMethods(MethodList& list)
{
    AddViewCommand(list, 32, "SetAddLineState", 32781);
    AddViewCommand(list, 33, "SetAddRectangleState", 32782);
    AddViewCommand(list, 34, "SetAddEllipseState", 32783);
    AddViewCommand(list, 35, "SetAddArcState", 32847);
    AddViewCommand(list, 36, "SetAddBezierState", 32849);
    AddViewCommand(list, 38, "SetAddTextState", 32784);
    AddViewCommand(list, 39, "SetAddImageState", 32851);
    AddViewCommand(list, 40, "SetAddConnectLineState", 32815);
    AddViewCommand(list, 41, "SetAddConnectDotState", 32854);
    AddViewCommand(list, 42, "SetAddOleObjectState", 57856);
    AddViewCommand(list, 43, "SetStateNone", 32780);
}

// The dialog of each number of ShowDialog.
constexpr UINT kDialogCommands[] = {
    kFileOpen,   kFileSaveAs,   kFilePrint,  kFilePrintSetup,  CKanvoView::kPageSetupCommand,
    kFormatLine, kFormatShadow, kFormatText, kFormatProtection};

void AddDialogMethods(MethodList& list)
{
    AddViewCommand(list, 37, "PrintSetupDlg", kFilePrintSetup);
    AddViewCommand(list, 44, "LineDlg", kFormatLine);
    AddViewCommand(list, 45, "FillDlg", kFormatFill);
    AddViewCommand(list, 46, "TextDlg", kFormatText);
    AddViewCommand(list, 47, "PortectDlg", kFormatProtection);
    AddViewCommand(list, 48, "PageSetupDlg", CKanvoView::kPageSetupCommand);
    AddViewCommand(list, 49, "PrintDlg", kFilePrint);
    AddViewCommand(list, 171, "PrintPreview", kFilePrintPreview);
    AddViewCommand(list, 102, "AboutDlg", kAppAbout);
    list.AddVoid(178, "ShowDialog", {{VT_I4, "nDialogType"}}, [](CVistrelCtrl& c, const Args& a) {
        const int32_t type = LongArg(a, 0);
        CKanvoView* view = c.RequireView();
        // A number whose command has no handler (a dialog not linked) fails before anything runs.
        if (type == 1)
            c.RequireDoc();
        else if (type >= 0 && type < int32_t(std::size(kDialogCommands)))
            RequireViewCommand(c, kDialogCommands[type]);
        view->OpenDialogByNumber(int(type));
    });
    // The About dialog shown by the control itself: the dialog library's, with its links, or else a
    // plain modal dialog on its template.
    list.AddVoid(DISPID(-552), "AboutBox", {}, [](CVistrelCtrl& c, const Args&) {
        const auto& run = vistrel::GetDialogRunners().about;
        if (CKanvoView* view = c.GetKanvoView(); run && view) {
            run(false, *view);
            return;
        }
        if (!FindDialogTemplate(kAboutDialog))
            ThrowNotAvailable();
        CDialog about(kAboutDialog);
        about.DoModal();
    });
}

void AddSelectionMethods(MethodList& list)
{
    list.Add(50, "GetSelObjectTypeID", VT_I4, {},
             [](CVistrelCtrl& c, const Args&) { return VARIANT::Long(int32_t(c.RequireView()->GetSelectedTypeId())); });
    list.Add(51, "GetSelObjectID", VT_I4, {},
             [](CVistrelCtrl& c, const Args&) { return VARIANT::Long(int32_t(c.RequireView()->GetSelectedId())); });
    list.AddVoid(101, "SwitchSelectedItemsFocus", {}, [](CVistrelCtrl& c, const Args&) {
        if (CMulSelObj* multiple = SelectedMultiple(c))
            multiple->SwitchFocus();
    });
    AddMultipleOperation(list, 150, "AlignLeft", &CMulSelObj::AlignLeft);
    AddMultipleOperation(list, 151, "AlignHCenter", &CMulSelObj::AlignHCenter);
    AddMultipleOperation(list, 152, "AlignRight", &CMulSelObj::AlignRight);
    AddMultipleOperation(list, 153, "AlignTop", &CMulSelObj::AlignTop);
    AddMultipleOperation(list, 154, "AlignVCenter", &CMulSelObj::AlignVCenter);
    AddMultipleOperation(list, 155, "AlignBottom", &CMulSelObj::AlignBottom);
    AddViewCommand(list, 156, "AdjustPosVCenter", kAlignPageCentreX);
    AddViewCommand(list, 157, "AdjustPosHCenter", kAlignPageCentreY);
    AddMultipleOperation(list, 158, "EvenlyHSpace", &CMulSelObj::EvenlyHSpace);
    AddMultipleOperation(list, 159, "EvenlyVSpace", &CMulSelObj::EvenlyVSpace);
    AddMultipleOperation(list, 160, "AdjustSameWidth", &CMulSelObj::AdjustSameWidth);
    AddMultipleOperation(list, 161, "AdjustSameHeight", &CMulSelObj::AdjustSameHeight);
}

void AddOrderMethods(MethodList& list)
{
    // The pairing of names and commands is the interface's own: "Higher" sends back, "Up" moves left.
    AddViewCommand(list, 109, "SendToTopLayer", 32876);
    AddViewCommand(list, 110, "SendToBottomLayer", 32877);
    AddViewCommand(list, 111, "SendToHigherLayer", 32879);
    AddViewCommand(list, 112, "SendToLowerLayer", 32878);
    AddViewCommand(list, 113, "NudgeUp", 32882);
    AddViewCommand(list, 114, "NudgeDown", 32883);
    AddViewCommand(list, 115, "NudgeLeft", 32884);
    AddViewCommand(list, 116, "NudgeRight", 32885);
}

} // namespace

void ShowToolBar(CVistrelCtrl& ctrl, BOOL show)
{
    ctrl.RequireFrame()->ShowFrameToolBar(show);
    // Reading bShowToolBar gives the toolbar's state, however it was switched.
    ctrl.bShowToolBar = show ? TRUE : FALSE;
}

void ShowRuler(CVistrelCtrl& ctrl, BOOL show)
{
    RunSwitch(ctrl, kViewRuler, [&] { ctrl.RequireDoc()->m_PageInfo.bShowRuler = !show; });
}

void ShowTemplates(CVistrelCtrl& ctrl, BOOL show)
{
    CMainFrame* frame = ctrl.RequireFrame();
    AFX_CMDHANDLERINFO info;
    if (!frame->OnCmdMsg(CMainFrame::kToggleTemplateBar, CN_COMMAND, nullptr, &info))
        ThrowNotAvailable();
    frame->m_bShowTemplateBar = !show;
    RunFrameCommand(ctrl, CMainFrame::kToggleTemplateBar);
}

void ShowGrid(CVistrelCtrl& ctrl, BOOL show)
{
    RunSwitch(ctrl, kViewGrid, [&] { ctrl.RequireDoc()->m_PageInfo.bShowGrid = !show; });
}

void AddCommandMethods(MethodList& list)
{
    AddUndoMethods(list);
    AddEditMethods(list);
    AddZoomAndSwitchMethods(list);
    AddToolMethods(list);
    AddDialogMethods(list);
    AddSelectionMethods(list);
    AddOrderMethods(list);
}

} // namespace vistrel::automation
