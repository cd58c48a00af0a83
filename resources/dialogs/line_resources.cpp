// The Line dialog (203) and the Line Width dialog (204) that it opens for a width of its own.

#include "dialogs/line_dlg.h"
#include "dialogs/line_width_dlg.h"

#include "platform/win/controls.h"
#include "platform/win/dialog_template.h"
#include "platform/win/trackbar.h"

namespace {

// Declared here as a constant with the value Windows gives it; a header that defined the same name
// as a macro would break this line.
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD kFrame = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr int kNoId = 0xFFFF;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
// The owner-drawn lists keep records, not strings.
constexpr DWORD kDrawnList = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP;
// Not owner-drawn, so the box shows its items' own text and the template can supply them.
constexpr DWORD kTextList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// A plain drop-down box keeps its template height as its face (its list is the backend's own), so
// it is given the height of one row.
constexpr int kTextListHeight = 13;

// Both size lists use this one vector, so an index means the same size at either end: 0 is "Very
// Small", 5 is "Jumbo". It has to stand above kLineDialog, whose initializer reads it.
const std::vector<std::string> kSizes{"Very Small", "Small", "Medium", "Large", "Extra Large", "Jumbo"};

// Both group boxes hold four rows 23 apart, at 18, 41, 64 and 87. The style list alone is
// CBS_OWNERDRAWVARIABLE, which lets each row have its own height. Apply starts disabled, so the
// dialog has to enable it before it can be pressed. The right edges meet at 337: 175 + 162 for the
// group box, 7 + 330 for the etched line and 287 + 50 for Cancel.
const DialogTemplate kLineDialog{
    CLineDlg::IDD,
    "Line",
    kFrame,
    0,
    0,
    344,
    231,
    "Arial",
    9,
    {
        {"BUTTON", "Line", kNoId, BS_GROUPBOX, 7, 5, 162, 108},
        {"STATIC", "Style:", kNoId, SS_LEFT, 15, 21, 38, 8},
        {"COMBOBOX", "", CLineDlg::kStyleList, CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | WS_VSCROLL | WS_TABSTOP, 55,
         18, 106, 160},
        {"STATIC", "Width:", kNoId, SS_LEFT, 15, 44, 38, 8},
        {"COMBOBOX", "", CLineDlg::kWidthList, kDrawnList, 55, 41, 106, 160},
        {"STATIC", "Color:", kNoId, SS_LEFT, 15, 67, 38, 8},
        {"COMBOBOX", "", CLineDlg::kColorList, kDrawnList, 55, 64, 106, 160},
        {"STATIC", "Cap:", kNoId, SS_LEFT, 15, 90, 38, 8},
        {"COMBOBOX",
         "",
         CLineDlg::kCapList,
         kTextList,
         55,
         87,
         106,
         kTextListHeight,
         0,
         {"Round", "Square", "Extented"}},

        {"BUTTON", "Line ends", kNoId, BS_GROUPBOX, 175, 5, 162, 108},
        {"STATIC", "Begin:", kNoId, SS_LEFT, 183, 21, 42, 8},
        {"COMBOBOX", "", CLineDlg::kBeginList, kDrawnList, 227, 18, 102, 160},
        {"STATIC", "End:", kNoId, SS_LEFT, 183, 44, 42, 8},
        {"COMBOBOX", "", CLineDlg::kEndList, kDrawnList, 227, 41, 102, 160},
        {"STATIC", "Begin size:", kNoId, SS_LEFT, 183, 67, 42, 8},
        {"COMBOBOX", "", CLineDlg::kBeginSizeList, kTextList, 227, 64, 102, kTextListHeight, 0, kSizes},
        {"STATIC", "End size:", kNoId, SS_LEFT, 183, 90, 42, 8},
        {"COMBOBOX", "", CLineDlg::kEndSizeList, kTextList, 227, 87, 102, kTextListHeight, 0, kSizes},

        {"STATIC", "Preview:", kNoId, SS_LEFT, 7, 118, 60, 8},
        {"STATIC", "", CLineDlg::kPreview, SS_BLACKFRAME, 7, 129, 162, 66},
        {"STATIC", "Transparence:", kNoId, SS_LEFT, 175, 118, 80, 8},
        {TRACKBAR_CLASS, "Slider1", CLineDlg::kTransparencySlider, TBS_NOTICKS | WS_TABSTOP, 175, 131, 122, 15},
        {"EDIT", "", CLineDlg::kPercentEdit, ES_CENTER | ES_NUMBER | WS_BORDER | WS_TABSTOP, 299, 132, 26, 12},
        {"STATIC", "%", kNoId, SS_LEFT, 328, 134, 8, 8},

        {"STATIC", "", kNoId, SS_ETCHEDHORZ, 7, 203, 330, 1},
        {"BUTTON", "&Apply", CLineDlg::kApplyButton, kButton | WS_DISABLED, 175, 210, 50, 14},
        {"BUTTON", "&Ok", CLineDlg::kOkButton, BS_DEFPUSHBUTTON | WS_TABSTOP, 231, 210, 50, 14},
        {"BUTTON", "&Cancel", IDCANCEL, kButton, 287, 210, 50, 14},
    }};

// The width box has no ES_NUMBER, so a fraction such as 0.5 can be typed, and so can letters: the
// text has to be checked when it is read. The unit box is CBS_DROPDOWN, so its text can be edited
// as well and may differ from the one item listed.
const DialogTemplate kLineWidthDialog{
    CLineWidthDlg::IDD,
    "Line Width",
    kFrame,
    0,
    0,
    108,
    46,
    "System",
    9,
    {
        {"STATIC", "Width:", kNoId, SS_LEFT, 7, 9, 24, 8},
        {"EDIT", "", CLineWidthDlg::kWidthEdit, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 33, 7, 34, 12},
        {"COMBOBOX",
         "",
         CLineWidthDlg::kUnitList,
         CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP,
         70,
         7,
         31,
         kTextListHeight,
         0,
         {"Pixel"}},
        {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 26, 45, 14},
        {"BUTTON", "Cancel", IDCANCEL, kButton, 56, 26, 45, 14},
    }};

// The lambda runs once, during static initialization, after kSizes and both templates above it
// have been built.
const bool registered = [] {
    vistrel::RegisterDialogTemplate(&kLineDialog);
    vistrel::RegisterDialogTemplate(&kLineWidthDialog);
    return true;
}();

} // namespace
