// The Protection dialog's template (dialog 231): two columns of check boxes in a group box, the
// buttons at the right.

#include "platform/win/controls.h"
#include "platform/win/dialog_template.h"

namespace {

constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kButton = WS_TABSTOP;

const DialogTemplate kProtectionDialog{231,
                                       "Protection",
                                       WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                       0,
                                       0,
                                       201,
                                       125,
                                       "Arial",
                                       9,
                                       {{"BUTTON", "Protection Type", 0xFFFF, BS_GROUPBOX, 7, 7, 135, 111},
                                        {"BUTTON", "Width", 3145, kCheck | WS_GROUP, 15, 21, 58, 10},
                                        {"BUTTON", "Height", 3146, kCheck, 15, 37, 58, 10},
                                        {"BUTTON", "Aspect Ratio", 3147, kCheck, 15, 53, 58, 10},
                                        {"BUTTON", "X Position", 3148, kCheck, 15, 69, 58, 10},
                                        {"BUTTON", "Y Position", 3149, kCheck, 15, 85, 58, 10},
                                        {"BUTTON", "Rotation", 3150, kCheck, 15, 101, 58, 10},
                                        {"BUTTON", "Begin Point", 3151, kCheck, 78, 21, 60, 10},
                                        {"BUTTON", "End Point", 3152, kCheck, 78, 37, 60, 10},
                                        {"BUTTON", "Text", 3153, kCheck, 78, 53, 60, 10},
                                        {"BUTTON", "Format", 3154, kCheck, 78, 69, 60, 10},
                                        {"BUTTON", "From Selection", 3155, kCheck, 78, 85, 60, 10},
                                        {"BUTTON", "From Deletion", 3067, kCheck, 78, 101, 60, 10},
                                        {"BUTTON", "&Select All", 3156, kButton, 148, 7, 46, 14},
                                        {"BUTTON", "&None", 3157, kButton, 148, 25, 46, 14},
                                        {"BUTTON", "&Ok", 3027, BS_DEFPUSHBUTTON | kButton, 148, 86, 46, 14},
                                        {"BUTTON", "&Cancel", 2, kButton, 148, 104, 46, 14}}};

const bool registered = [] {
    vistrel::RegisterDialogTemplate(&kProtectionDialog);
    return true;
}();

} // namespace
