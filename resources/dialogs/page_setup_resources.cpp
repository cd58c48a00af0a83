// The Page Setup dialog (145) with its paper list, the Custom Page Size dialog (264) and the
// string the latter's range message is made from.

#include "platform/win/controls.h"
#include "platform/win/dialog_template.h"
#include "platform/win/resources.h"

#include <string>
#include <vector>

namespace {

// Builds the templates of two dialogs and one message string as constant data, and enters them in
// the program's resource registers during start-up. Style sets shared by several controls come
// first, then the paper names, which go into the first template as the entries of its Page Size
// list. The lambda at the end hands over the finished data. Controls with id 0xFFFF are plain
// labels and frames; the others have ids by which dialog code can address them.
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// Without CBS_HASSTRINGS an owner-drawn combo box keeps a number for each entry instead of a text,
// and its parent paints the entries. The three lists of this style (171, 170 and 177) have no
// entries here, so they stay empty until code adds some.
constexpr DWORD kOwnerDrawnList = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP;
// There is no ES_NUMBER here, so fractions such as 12.5 can be typed, but so can letters; code
// that reads these fields has to check the text.
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER;
// The auto style flips the mark by itself on a click, so dialog code has just to set and read the
// state.
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;

// The paper list: the papers of codes 0 to 30 as the list shows them (29 and 30 end in spaces),
// then the entry that opens the Custom Page Size dialog.
const std::vector<std::string> kPapers = {
    "Letter:8.5*11in",
    "Folio:8.5*13in",
    "Legal:8.5*14in",
    "Executive:7.5*10.5in",
    "Statement:5.5in*8.5",
    "#10 Envelope:4.125in*9.5in",
    "Monarch Envelope:3.875in*7.5in",
    "Tabloid(B):11in*17in",
    "Ledger(B):17in*11in",
    "C:17in*22in",
    "D:22in*34in",
    "E:34in*44in",
    "A4:210mm*297mm",
    "A5:148mm*210mm",
    "B4:250mm*354mm",
    "B5:182mm*257mm",
    "DL Envelope:110mm*220mm",
    "C5 Envelope:162mm*229mm",
    "A3: 297mm*420mm",
    "Quarto:215mm*275mm",
    "C5 Envelope:162mm*229mm",
    "A6 105*148mm",
    "B5ISO 176*249.9mm",
    "Double Post Card 148*199.8mm",
    "Post Card 100*148mm",
    "8.5*13 8.5*13in",
    "16K 196.8*273mm",
    "A2:420mm*594mm",
    "A1:594mm*841mm",
    "A0:841mm*1189mm     ",
    "2A:1189mm*1862mm ",
    "Custom Page Size",
};

// List 169 keeps the order of kPapers, as kDropList has no CBS_SORT: entry 12 is A4 and entry 31,
// the last, is the custom size. The margin ids do not run on: 172, 173 and 174 are left, right and
// top, but bottom is 176, because 175 is Show Ruler. WS_GROUP on Portrait and on the margin frame
// encloses the two radio buttons, so choosing one clears just the other. Apply and the grid unit
// list (167) start disabled.
const DialogTemplate kPageSetupDialog{
    145,
    "Page Setup",
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    291,
    298,
    "Arial",
    9,
    {
        // Page.
        {"BUTTON", "Page", 0xFFFF, BS_GROUPBOX, 7, 7, 277, 50},
        {"STATIC", "Page Size:", 0xFFFF, 0, 15, 21, 45, 8},
        {"COMBOBOX", "", 169, kDropList, 62, 19, 214, 160, 0, kPapers},
        {"STATIC", "Background:", 0xFFFF, 0, 15, 39, 45, 8},
        {"COMBOBOX", "", 171, kOwnerDrawnList, 62, 37, 90, 120},
        // Orientation.
        {"BUTTON", "Orientation", 0xFFFF, BS_GROUPBOX, 7, 61, 90, 50},
        {"BUTTON", "Portrait", 165, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 16, 75, 70, 10},
        {"BUTTON", "Landscape", 166, BS_AUTORADIOBUTTON, 16, 92, 70, 10},
        // Margins.
        {"BUTTON", "Margin(mm)", 0xFFFF, BS_GROUPBOX | WS_GROUP, 103, 61, 181, 50},
        {"STATIC", "Left:", 0xFFFF, 0, 111, 77, 26, 8},
        {"EDIT", "", 172, kEdit, 138, 75, 45, 12},
        {"STATIC", "Right:", 0xFFFF, 0, 193, 77, 26, 8},
        {"EDIT", "", 173, kEdit, 222, 75, 45, 12},
        {"STATIC", "Top:", 0xFFFF, 0, 111, 94, 26, 8},
        {"EDIT", "", 174, kEdit, 138, 92, 45, 12},
        {"STATIC", "Bottom:", 0xFFFF, 0, 193, 94, 26, 8},
        {"EDIT", "", 176, kEdit, 222, 92, 45, 12},
        // Grid.
        {"BUTTON", "Grid", 0xFFFF, BS_GROUPBOX, 7, 115, 277, 82},
        {"BUTTON", "Show Grid", 168, kCheck, 16, 128, 70, 10},
        {"STATIC", "Color:", 0xFFFF, 0, 16, 146, 30, 8},
        {"COMBOBOX", "", 170, kOwnerDrawnList, 50, 144, 85, 120},
        {"STATIC", "Style:", 0xFFFF, 0, 146, 146, 28, 8},
        {"COMBOBOX", "", 177, kOwnerDrawnList, 176, 144, 100, 100},
        {"STATIC", "Grid Space:", 0xFFFF, 0, 16, 166, 40, 8},
        {"EDIT", "", 160, kEdit, 58, 164, 40, 12},
        {"COMBOBOX", "", 167, kDropList | WS_DISABLED, 102, 164, 44, 60, 0, {"Pixel", "Inch", "Cm"}},
        {"STATIC", "Subdivisions:", 0xFFFF, 0, 160, 166, 48, 8},
        {"EDIT", "", 1349, kEdit, 210, 164, 40, 12},
        // Rulers and guidelines.
        {"BUTTON", "Ruler and Guideline", 0xFFFF, BS_GROUPBOX, 7, 201, 277, 62},
        {"BUTTON", "Show Ruler", 175, kCheck, 16, 215, 80, 10},
        {"BUTTON", "Show Guideline", 178, kCheck, 16, 235, 80, 10},
        {"STATIC", "Ruler Unit:", 0xFFFF, 0, 120, 217, 42, 8},
        {"COMBOBOX", "", 1348, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 164, 215, 70, 60, 0, {"Pixel", "Inch", "Cm"}},
        // Buttons.
        {"BUTTON", "&Apply", 3, BS_DEFPUSHBUTTON | WS_DISABLED | WS_TABSTOP, 120, 273, 50, 16},
        {"BUTTON", "&Ok", 1, WS_TABSTOP, 177, 273, 50, 16},
        {"BUTTON", "&Cancel", 2, WS_TABSTOP, 234, 273, 50, 16},
    }};

// The unit labels 3184 and 3185 have ids of their own, which lets their text follow the unit list
// 3183. Both start as mm, the first entry of that list.
const DialogTemplate kCustomPageSizeDialog{264,
                                           "Custom Page Size",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                           0,
                                           0,
                                           179,
                                           93,
                                           "Arial",
                                           9,
                                           {
                                               {"STATIC", "Unit:", 0xFFFF, 0, 10, 10, 24, 8},
                                               {"COMBOBOX", "", 3183, kDropList, 36, 8, 60, 50, 0, {"mm", "Inch"}},
                                               {"BUTTON", "Custom Size", 0xFFFF, BS_GROUPBOX, 7, 26, 165, 34},
                                               {"EDIT", "", 3181, kEdit, 15, 40, 45, 12},
                                               {"STATIC", "mm", 3184, 0, 63, 42, 20, 8},
                                               {"STATIC", "x", 0xFFFF, 0, 86, 42, 8, 8},
                                               {"EDIT", "", 3182, kEdit, 97, 40, 45, 12},
                                               {"STATIC", "mm", 3185, 0, 145, 42, 20, 8},
                                               {"BUTTON", "OK", 1, BS_DEFPUSHBUTTON | WS_TABSTOP, 64, 70, 50, 16},
                                               {"BUTTON", "Cancel", 2, WS_TABSTOP, 122, 70, 50, 16},
                                           }};

// The text takes two int values, the lower bound first: 1 and 100 give "between 1 to 100".
const vistrel::StringResource kStrings[] = {
    {51622, "The digit must be a value between %d to %d."},
};

// The lambda runs during static initialisation, after the objects above it, since one source file
// is initialised from top to bottom. The registers therefore have to work before main starts.
const bool registered = [] {
    vistrel::RegisterDialogTemplate(&kPageSetupDialog);
    vistrel::RegisterDialogTemplate(&kCustomPageSizeDialog);
    vistrel::RegisterStringTable(kStrings);
    return true;
}();

} // namespace
