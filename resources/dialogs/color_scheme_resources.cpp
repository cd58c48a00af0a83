// The colour scheme dialogs' templates: Color Schemes (dialog 207), the list of schemes with the
// colours of the one selected, and New Color Scheme (dialog 208), one scheme's name and colours.

#include "platform/win/controls.h"
#include "platform/win/dialog_template.h"
#include "platform/win/list_box.h"

namespace {

// The swatches paint themselves.
constexpr DWORD kSwatch = SS_OWNERDRAW;
// BS_PUSHBUTTON is zero, so a push button needs no type bit here; the default button adds
// BS_DEFPUSHBUTTON.
constexpr DWORD kButton = WS_TABSTOP;

// LBS_NOTIFY makes the list report a change of selection, without which the swatches could not
// follow it. LBS_NOINTEGRALHEIGHT keeps the list at its full 110 units instead of shrinking it to
// whole rows. The swatch rows lie 16 apart, at 36, 52, 68, 84 and 100, but their ids do not follow
// the rows: Text has 3044 while the four above it run from 3047 to 3050. WS_GROUP on the first
// radio button starts the group in which choosing one clears the other.
const DialogTemplate kColorSchemesDialog{
    207,
    "Color Schemes",
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    300,
    150,
    "Arial",
    9,
    {{"STATIC", "The Color scheme determines the set of colors used in you document.", 0xFFFF, 0, 7, 7, 286, 10},
     {"STATIC", "Choose a color scheme:", 0xFFFF, 0, 7, 22, 110, 10},
     {"LISTBOX", "", 3045, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 33, 110, 110},
     {"BUTTON", "Preview", 0xFFFF, BS_GROUPBOX, 124, 22, 101, 96},
     {"STATIC", "Front:", 0xFFFF, 0, 131, 37, 36, 10},
     {"STATIC", "", 3047, kSwatch, 170, 36, 48, 11},
     {"STATIC", "Back:", 0xFFFF, 0, 131, 53, 36, 10},
     {"STATIC", "", 3048, kSwatch, 170, 52, 48, 11},
     {"STATIC", "Shadow:", 0xFFFF, 0, 131, 69, 36, 10},
     {"STATIC", "", 3049, kSwatch, 170, 68, 48, 11},
     {"STATIC", "Line:", 0xFFFF, 0, 131, 85, 36, 10},
     {"STATIC", "", 3050, kSwatch, 170, 84, 48, 11},
     {"STATIC", "Text:", 0xFFFF, 0, 131, 101, 36, 10},
     {"STATIC", "", 3044, kSwatch, 170, 100, 48, 11},
     {"BUTTON", "Whole drawing", 3051, BS_AUTORADIOBUTTON | WS_GROUP, 124, 124, 64, 10},
     {"BUTTON", "Selection", 3046, BS_AUTORADIOBUTTON, 190, 124, 46, 10},
     {"BUTTON", "De&fine...", 3030, kButton, 248, 22, 45, 14},
     {"BUTTON", "&Modify...", 3032, kButton, 248, 40, 45, 14},
     {"BUTTON", "&Delete", 3034, kButton, 248, 58, 45, 14},
     {"BUTTON", "&Apply", 3038, kButton, 248, 76, 45, 14},
     {"BUTTON", "OK", 1, BS_DEFPUSHBUTTON | kButton, 248, 115, 45, 14},
     {"BUTTON", "Cancel", 2, kButton, 248, 133, 45, 14}}};

// Each colour button opens a row with its swatch beside it, but no fixed offset links their ids:
// 3052 goes with 3055, while 3054 goes with 3059 and 3037 with 3057. Code that pairs them needs a
// table. A swatch sits 2 units below its button's top so that both are centred on one line: 36 +
// 14 / 2 and 38 + 10 / 2 are both 43. A new row has to move down by 16 and make the group box,
// which ends at 119, taller.
const DialogTemplate kNewColorSchemeDialog{208,
                                           "New Color Scheme",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                           0,
                                           0,
                                           222,
                                           126,
                                           "Arial",
                                           9,
                                           {{"STATIC", "Name:", 0xFFFF, 0, 7, 9, 24, 10},
                                            {"EDIT", "", 3042, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 34, 7, 122, 12},
                                            {"BUTTON", "Preview", 0xFFFF, BS_GROUPBOX, 7, 24, 149, 95},
                                            {"BUTTON", "&Foreground...", 3052, kButton, 14, 36, 62, 14},
                                            {"STATIC", "", 3055, kSwatch, 84, 38, 64, 10},
                                            {"BUTTON", "&Background...", 3053, kButton, 14, 52, 62, 14},
                                            {"STATIC", "", 3056, kSwatch, 84, 54, 64, 10},
                                            {"BUTTON", "&Shadow...", 3054, kButton, 14, 68, 62, 14},
                                            {"STATIC", "", 3059, kSwatch, 84, 70, 64, 10},
                                            {"BUTTON", "&Line...", 3037, kButton, 14, 84, 62, 14},
                                            {"STATIC", "", 3057, kSwatch, 84, 86, 64, 10},
                                            {"BUTTON", "&Text...", 3040, kButton, 14, 100, 62, 14},
                                            {"STATIC", "", 3058, kSwatch, 84, 102, 64, 10},
                                            {"BUTTON", "OK", 1, BS_DEFPUSHBUTTON | kButton, 165, 7, 50, 14},
                                            {"BUTTON", "Cancel", 2, kButton, 165, 25, 50, 14}}};

// It has to come after both templates, since initialization within a file runs in order of
// definition and the calls take their addresses.
const bool registered = [] {
    vistrel::RegisterDialogTemplate(&kColorSchemesDialog);
    vistrel::RegisterDialogTemplate(&kNewColorSchemeDialog);
    return true;
}();

} // namespace
