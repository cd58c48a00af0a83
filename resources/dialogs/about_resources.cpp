// The templates of the About (136), Full Screen (232) and Insert Hyperlink (265) dialogs, and the
// About box's icon (130, drawn by resources/make_button_pictures.py).

#include "platform/win/controls.h"
#include "platform/win/dialog_template.h"
#include "platform/win/icons.h"

namespace {

constexpr DWORD kModalFrame = WS_POPUP | WS_CAPTION | WS_SYSMENU;
// ES_AUTOHSCROLL lets the text scroll sideways, so an address longer than the box can still be
// typed.
constexpr DWORD kEdit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr UINT kAboutIcon = 130;

// The text "#130" on an SS_ICON static names an icon by its number, so it has to agree with
// kAboutIcon. Labels that share -1 cannot be told apart by id; the fields with ids of their own
// can be filled at run time, and 3177, 3178 and 3180 are empty until then. SS_NOPREFIX makes an
// ampersand in those texts show as itself instead of underlining the next letter.
const DialogTemplate kAboutDialog{136,
                                  "About Vistrel",
                                  kModalFrame,
                                  0,
                                  0,
                                  235,
                                  84,
                                  "MS Sans Serif",
                                  8,
                                  {
                                      {"STATIC", "#130", -1, SS_ICON, 11, 14, 20, 20},
                                      {"STATIC", "Vistrel Version 1.0", 3176, SS_LEFT | SS_NOPREFIX, 40, 10, 185, 10},
                                      {"STATIC", "Release Date: ", -1, SS_LEFT, 40, 22, 70, 10},
                                      {"STATIC", "", 3177, SS_LEFT | SS_NOPREFIX, 112, 22, 116, 10},
                                      {"STATIC", "Product Home:", -1, SS_LEFT, 40, 36, 70, 10},
                                      {"STATIC", "", 3178, SS_LEFT | SS_NOPREFIX, 112, 36, 116, 10},
                                      {"STATIC", "Support EMail:", -1, SS_LEFT, 40, 48, 70, 10},
                                      {"STATIC", "", 3180, SS_LEFT | SS_NOPREFIX, 112, 48, 116, 10},
                                      {"BUTTON", "OK", 1, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 178, 63, 50, 14},
                                  }};

// A pop-up without caption: the dialog places itself over the whole screen.
const DialogTemplate kFullScreenDialog{
    232, "",  WS_POPUP,        0, 0,
    200, 150, "MS Sans Serif", 8, {{"STATIC", "", 3158, SS_BITMAP | SS_CENTERIMAGE, 0, 0, 10, 10}}};

// Ids 1 and 2 are the values of IDOK and IDCANCEL. The edits and Cancel share a right edge: 30 +
// 183 and 163 + 50 both give 213, which leaves a margin of 7 in the width of 220.
const DialogTemplate kInsertHyperlinkDialog{
    265,
    "Insert Hyperlink",
    kModalFrame,
    0,
    0,
    220,
    66,
    "MS Sans Serif",
    8,
    {
        {"STATIC", "href:", -1, SS_LEFT, 7, 10, 20, 8},
        {"EDIT", "", 3187, kEdit, 30, 8, 183, 12},
        {"STATIC", "alt:", -1, SS_LEFT, 7, 28, 20, 8},
        {"EDIT", "", 3188, kEdit, 30, 26, 183, 12},
        {"BUTTON", "OK", 1, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 106, 46, 50, 14},
        {"BUTTON", "Cancel", 2, WS_TABSTOP, 163, 46, 50, 14},
    }};

const vistrel::IconResource kIcons[] = {{kAboutIcon, "icon_130", "icon_130_small"}};

// Initializing this constant is what runs the registrations at startup. Objects in one file are
// initialized from top to bottom, so it must stay below the templates and icons it registers.
const bool registered = [] {
    vistrel::RegisterDialogTemplate(&kAboutDialog);
    vistrel::RegisterDialogTemplate(&kFullScreenDialog);
    vistrel::RegisterDialogTemplate(&kInsertHyperlinkDialog);
    vistrel::RegisterIconResources(kIcons);
    return true;
}();

} // namespace
