// The Protection dialog's template (dialog 231): two columns of check boxes in a group box, the
// buttons at the right.

#include "platform/win/controls.h"
#include "platform/win/dialog_template.h"

namespace {

// Describes the Protection dialog as constant data and registers it during start-up. The first
// style is for the twelve check boxes, which flip by themselves on a click; the second is for the
// four buttons, with the default-button style added for Ok.
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kButton = WS_TABSTOP;

// Eleven boxes have the ids 3145 to 3155 in a row, but the twelfth, From Deletion, is 3067, so a
// loop over that range alone misses it. Ok sends 3027 and not IDOK (1), so it needs a handler of
// its own, while Cancel uses the standard 2.
const DialogTemplate kProtectionDialog{231,
                                       "Protection",
                                       WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                       0,
                                       0,
                                       201,
                                       125,
                                       "Arial",
                                       9,
                                       {{"BUTTON", "Protection Type", 0xFFFF, BS_GROUPBOX, 6, 7, 140, 111},
                                        {"BUTTON", "Width", 3145, kCheck | WS_GROUP, 12, 21, 62, 10},
                                        {"BUTTON", "Height", 3146, kCheck, 12, 37, 62, 10},
                                        {"BUTTON", "Aspect Ratio", 3147, kCheck, 12, 53, 62, 10},
                                        {"BUTTON", "X Position", 3148, kCheck, 12, 69, 62, 10},
                                        {"BUTTON", "Y Position", 3149, kCheck, 12, 85, 62, 10},
                                        {"BUTTON", "Rotation", 3150, kCheck, 12, 101, 62, 10},
                                        {"BUTTON", "Begin Point", 3151, kCheck, 76, 21, 68, 10},
                                        {"BUTTON", "End Point", 3152, kCheck, 76, 37, 68, 10},
                                        {"BUTTON", "Text", 3153, kCheck, 76, 53, 68, 10},
                                        {"BUTTON", "Format", 3154, kCheck, 76, 69, 68, 10},
                                        {"BUTTON", "From Selection", 3155, kCheck, 76, 85, 68, 10},
                                        {"BUTTON", "From Deletion", 3067, kCheck, 76, 101, 68, 10},
                                        {"BUTTON", "&Select All", 3156, kButton, 151, 7, 44, 14},
                                        {"BUTTON", "&None", 3157, kButton, 151, 25, 44, 14},
                                        {"BUTTON", "&Ok", 3027, BS_DEFPUSHBUTTON | kButton, 151, 86, 44, 14},
                                        {"BUTTON", "&Cancel", 2, kButton, 151, 104, 44, 14}}};

// The variable exists for its initialiser, which does the registering. The template goes in by
// address; it has static storage, so the pointer does not dangle while the program runs.
const bool registered = [] {
    vistrel::RegisterDialogTemplate(&kProtectionDialog);
    return true;
}();

} // namespace
