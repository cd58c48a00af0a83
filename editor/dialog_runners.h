#pragma once
// The seam between the editing view and its modal dialogs. The view never includes a dialog:
// each kind of dialog has one runner slot in a process-wide table, which the dialog library
// fills when it is linked, typically from a static object in the dialog's own source:
//
//     namespace {
//     const bool registered = [] {
//         vistrel::GetDialogRunners().line = [](LINEINFO& line, CKanvoView& view) {
//             CLineDlg dialog(&line, &view, nullptr);
//             return dialog.DoModal();
//         };
//         return true;
//     }();
//     } // namespace
//
// A runner shows its dialog modally and returns what DoModal returns: IDOK, or IDCANCEL (any
// value but IDOK counts as Cancel). The view prepares what the dialog edits, runs it on the
// interface thread, and records the undo step after IDOK itself: a runner records no step.
//
// While a slot is empty, the view does not route the commands of that dialog: menus and the
// toolbar grey them, their keys do nothing, and the automation methods that reach them answer
// "not available yet". Direct calls (the numbered ShowDialog, the text tool, a double click)
// open nothing, change nothing and record nothing, as after Cancel.
//
// The Apply rule of the style dialogs (Line, Fill and Shadow, Shadow): Apply and OK hand the
// edited record to CKanvoView::ApplyLineRecord, ApplyFillRecord or ApplyShadowRecord, which write
// it into the first selected shape (a multiple selection passes it to its members) or, with
// nothing selected, into the view's default record that new shapes get.

#include "platform/base/cstring.h"
#include "platform/base/win_types.h"

#include <functional>

struct HBITMAP__;
using HBITMAP = HBITMAP__*;
class CKanvoDoc;
class CKanvoView;
class CTextObj;
class LINEINFO;
class REGIONINFO;
class SHADOWINFO;
class TEXTINFO;

namespace vistrel {

// What the Text dialog is given.
struct TextDialogRequest {
    // Mode 0 edits `target`; mode 1 creates a new text box at (text.InsertX, text.InsertY).
    static constexpr int kEdit = 0;
    static constexpr int kCreate = 1;
    int mode = kEdit;
    // In: the format to start from (a copy: the target's own, or the view's default text format
    // with the insertion point set). Out after IDOK: the format chosen, which the view keeps as
    // its default for the next new text in create mode.
    TEXTINFO* text = nullptr;
    // In: the text to start from (empty in create mode).
    CString body;
    // Edit mode: the text box, or the first label of the selected shape, that OK and Apply write
    // the format and text back into. Null in create mode, where the dialog makes the text box,
    // adds it to the document and selects it.
    CTextObj* target = nullptr;
    CKanvoView* view = nullptr;
};

struct DialogRunners {
    // Line (command 32786). In: a copy of the first selected shape's line record, or of the
    // default one. Apply and OK write it with view.ApplyLineRecord.
    std::function<INT_PTR(LINEINFO& line, CKanvoView& view)> line;
    // Fill and Shadow (32787) and Shadow (32868). In: copies of the first selected shape's shadow
    // and fill records, or of the default ones. Apply and OK write them with
    // view.ApplyFillRecord and view.ApplyShadowRecord.
    std::function<INT_PTR(SHADOWINFO& shadow, REGIONINFO& fill, CKanvoView& view)> fillShadow;
    std::function<INT_PTR(SHADOWINFO& shadow, REGIONINFO& fill, CKanvoView& view)> shadow;
    // Text (32790, the text tool, a double click).
    std::function<INT_PTR(TextDialogRequest& request)> text;
    // Protection (32869). In: the protection bits to show. Out after IDOK: the bits chosen. The
    // view writes them into the selection itself.
    std::function<INT_PTR(DWORD& mask, CKanvoView& view)> protection;
    // Page Setup (32770): edits a copy of the document's page record; OK copies it back and
    // refreshes page size, scroll sizes, rulers, grid tile and the picture. No undo step.
    std::function<INT_PTR(CKanvoDoc& document, CKanvoView& view)> pageSetup;
    // Colour schemes (32880). In: the view's current scheme name. The dialog applies a scheme
    // itself (to the selection, or to the defaults and every shape).
    std::function<INT_PTR(const CString& scheme, CKanvoView& view)> colorSchemes;
    // Insert Hyperlink (32899). In: both strings empty. Out after IDOK: the user's input.
    std::function<INT_PTR(CString& href, CString& alt, CKanvoView& view)> hyperlink;
    // Full Screen (32825). The page picture is handed over: the runner owns it from the call on
    // and deletes it (DeleteObject) when the dialog is done, whatever it returns.
    std::function<INT_PTR(HBITMAP page, CKanvoView& view)> fullScreen;
    // About, dialog 136: with its link labels (32895), or as a plain dialog (57664, `plain`).
    std::function<INT_PTR(bool plain, CKanvoView& view)> about;
};

// The one table of the process. Empty slots until a dialog library fills them.
DialogRunners& GetDialogRunners();

} // namespace vistrel
