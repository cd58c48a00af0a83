// The Text dialog's templates: the dialog (209) with its sheet area and buttons, the Font page
// (3061), the Paragraph page (211) and the Char page (210).

#include "platform/win/controls.h"
#include "platform/win/dialog_template.h"
#include "platform/win/up_down.h"

namespace {

// Describes the Text dialog and its three pages as constant data and registers the four templates
// during start-up. The dialog itself holds just three buttons at its right edge; the fields are in
// the pages, whose common style makes them child windows for the space on the left. The pages are
// all 190 by 152 units and use the dialog's font. Dialog units are measured by the font, so a new
// font has to go into all four templates, or the pages no longer fit their space.
constexpr DWORD kPage = WS_CHILD | WS_CAPTION;
constexpr DWORD kTab = WS_TABSTOP;
// With CBS_SIMPLE the list stays open below an edit field, so the user can also type a value that
// is not listed, such as size 13. The height of 44 in the template covers the field and the list.
constexpr DWORD kSimpleList = CBS_SIMPLE | CBS_AUTOHSCROLL | WS_VSCROLL | kTab;
// UDS_AUTOBUDDY ties the up-down to the control created just before it, so its edit field has to
// come directly ahead of it in the template. UDS_SETBUDDYINT then writes the position into that
// field, UDS_ALIGNRIGHT sets the arrows at its right edge and UDS_ARROWKEYS lets the up and down
// keys step the value.
constexpr DWORD kSpin = UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS;

// The buttons begin at x = 208, which leaves room on the left for pages 190 units wide. Apply is
// 3060 here, outside the standard ids 1 and 2 of its neighbours.
const DialogTemplate kTextDialog{209,
                                 "Text",
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                 0,
                                 0,
                                 263,
                                 182,
                                 "MS Sans Serif",
                                 8,
                                 {{"BUTTON", "OK", 1, BS_DEFPUSHBUTTON | kTab, 208, 7, 50, 14},
                                  {"BUTTON", "Cancel", 2, kTab, 208, 25, 50, 14},
                                  {"BUTTON", "&Apply", 3060, kTab, 208, 43, 50, 14}}};

// The Font list is sorted and starts empty. Style and Size keep the order given here; sorted as
// text, size 10 would come before 8. Style entries 0 to 3 are Regular, Italic, Bold and Bold
// Italic, so code that goes by the index depends on this order. ES_WANTRETURN makes Return start a
// new line in the text field instead of pressing OK.
const DialogTemplate kTextFontPage{
    3061,
    "Font",
    kPage,
    0,
    0,
    190,
    152,
    "MS Sans Serif",
    8,
    {{"BUTTON", "General", IDC_STATIC, BS_GROUPBOX, 4, 3, 182, 146},
     {"STATIC", "Text:", IDC_STATIC, 0, 10, 14, 40, 8},
     {"EDIT", "", 3186, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | kTab, 10, 24, 170, 26},
     {"STATIC", "Font:", IDC_STATIC, 0, 10, 54, 70, 8},
     {"COMBOBOX", "", 3062, kSimpleList | CBS_SORT, 10, 63, 70, 44},
     {"STATIC", "Style:", IDC_STATIC, 0, 84, 54, 50, 8},
     {"COMBOBOX", "", 3063, kSimpleList, 84, 63, 50, 44, 0, {"Regular", "Italic", "Bold", "Bold Italic"}},
     {"STATIC", "Size:", IDC_STATIC, 0, 138, 54, 42, 8},
     {"COMBOBOX",
      "",
      3064,
      kSimpleList,
      138,
      63,
      42,
      44,
      0,
      {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"}},
     {"STATIC", "Text Color:", IDC_STATIC, 0, 10, 113, 46, 8},
     {"COMBOBOX", "", 3085, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | kTab, 58, 111, 50, 100},
     {"BUTTON", "Strikethrough", 3067, BS_AUTOCHECKBOX | kTab, 112, 108, 68, 10},
     {"BUTTON", "Underline", 3068, BS_AUTOCHECKBOX | kTab, 112, 119, 68, 10},
     {"STATIC", "", 3069, SS_BITMAP, 10, 130, 170, 18}}};

// The ids do not follow the rows: First line is 3075 and stands above Before text, which is 3073.
// In all three rows the id of the up-down is that of its field plus 1. Alignment entries 0, 1 and
// 2 are left, center and right.
const DialogTemplate kTextParaPage{211,
                                   "Paragraph",
                                   kPage,
                                   0,
                                   0,
                                   190,
                                   152,
                                   "MS Sans Serif",
                                   8,
                                   {{"STATIC", "Alignment:", IDC_STATIC, 0, 12, 12, 50, 8},
                                    {"COMBOBOX",
                                     "",
                                     3072,
                                     CBS_DROPDOWNLIST | WS_VSCROLL | kTab,
                                     64,
                                     10,
                                     80,
                                     60,
                                     0,
                                     {"Left Align", "Center Align", "Right Align"}},
                                    {"STATIC", "First line:", IDC_STATIC, 0, 12, 32, 50, 8},
                                    {"EDIT", "", 3075, WS_BORDER | kTab, 64, 30, 40, 12},
                                    {"msctls_updown32", "", 3076, kSpin, 104, 30, 10, 12},
                                    {"STATIC", "Before text:", IDC_STATIC, 0, 12, 50, 50, 8},
                                    {"EDIT", "", 3073, WS_BORDER | kTab, 64, 48, 40, 12},
                                    {"msctls_updown32", "", 3074, kSpin, 104, 48, 10, 12},
                                    {"STATIC", "After text:", IDC_STATIC, 0, 12, 68, 50, 8},
                                    {"EDIT", "", 3077, WS_BORDER | kTab, 64, 66, 40, 12},
                                    {"msctls_updown32", "", 3078, kSpin, 104, 66, 10, 12}}};

// Both lists are of the CBS_DROPDOWN kind, so a value can be typed as well as picked, and they
// have no entries until code adds them.
const DialogTemplate kTextCharPage{210,
                                   "Char",
                                   kPage,
                                   0,
                                   0,
                                   190,
                                   152,
                                   "MS Sans Serif",
                                   8,
                                   {{"STATIC", "Space:", IDC_STATIC, 0, 12, 12, 40, 8},
                                    {"COMBOBOX", "", 3070, CBS_DROPDOWN | WS_VSCROLL | kTab, 56, 10, 60, 60},
                                    {"STATIC", "Indence:", IDC_STATIC, 0, 12, 30, 40, 8},
                                    {"COMBOBOX", "", 3071, CBS_DROPDOWN | WS_VSCROLL | kTab, 56, 28, 60, 60},
                                    {"STATIC", "Space:", IDC_STATIC, 0, 120, 30, 40, 8}}};

// kTextDialog holds no link to its pages; they are separate entries with the ids 3061, 211 and
// 210, and code has to ask for them by these.
const bool registered = [] {
    vistrel::RegisterDialogTemplate(&kTextDialog);
    vistrel::RegisterDialogTemplate(&kTextFontPage);
    vistrel::RegisterDialogTemplate(&kTextParaPage);
    vistrel::RegisterDialogTemplate(&kTextCharPage);
    return true;
}();

} // namespace
