// The Shadow dialog (221), the shadow pages Hatch (218), Gradient (219) and Style (220), and the
// nudge buttons' icons (222 to 230, drawn by make_nudge_icons.py).

#include "dialogs/fill_shadow_ids.h"
#include "platform/win/controls.h"
#include "platform/win/dialog_template.h"
#include "platform/win/icons.h"
#include "platform/win/list_ctrl.h"
#include "platform/win/trackbar.h"
#include "platform/win/up_down.h"

namespace {

using namespace vistrel::fillshadow;

// Describes the Shadow dialog, three child pages with one icon list each, and nine icons, then
// registers them all during static initialisation. The pages are templates of their own and take
// up the free upper left part of the dialog. Control ids come from a shared header, so the
// templates and the code that uses the controls agree by name. Nudge buttons and nudge icons are
// both numbered from a first id plus 0 to 8, which lets one index pair a button with its picture.
constexpr DWORD kIconList = LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;
// The Fore and Back lists start without entries, and the parent has to paint each row, because the
// style is owner-drawn.
constexpr DWORD kColorList = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP;
// ES_NUMBER lets the user type digits only, which suits the scale and transparency percentages. It
// sets no range, and pasted text can still bring in other characters, so the value needs a check
// when it is read.
constexpr DWORD kNumberBox = ES_NUMBER | ES_CENTER | WS_BORDER | WS_TABSTOP;
// Used for the two offsets and the angle, where ES_NUMBER would refuse the minus sign of a value
// such as -15. The up-down controls beside these boxes have style 0, without UDS_AUTOBUDDY or
// UDS_SETBUDDYINT, so a click on an arrow changes no text until code links the two or handles the
// messages.
constexpr DWORD kSignedBox = ES_CENTER | WS_BORDER | WS_TABSTOP;
// BS_ICON buttons show an icon in place of text, but the icon has to be sent to them with
// BM_SETIMAGE. The nine buttons stand in rows of three, so button n is in row n / 3 and column n %
// 3: n = 5 gives row 1, column 2, at (406, 30).
constexpr DWORD kNudge = BS_ICON | WS_TABSTOP;
// Many controls share this id, so a look-up by it cannot tell them apart. The labels of the offset
// and angle boxes have ids of their own instead, which lets code reach them.
constexpr int kStatic = 0xFFFF;

// LVS_SHOWSELALWAYS keeps the chosen entry marked when the focus moves to another control. The
// list leaves a margin of 7 units on all sides, as 7 + 205 + 7 = 219 and 7 + 98 + 7 = 112, so page
// and list have to be resized together.
const DialogTemplate kShadowHatchTemplate{kShadowHatchPage,
                                          "Hacth",
                                          WS_CHILD | WS_CAPTION,
                                          0,
                                          0,
                                          219,
                                          112,
                                          "Arial",
                                          9,
                                          {{"SysListView32", "", kShadowHatchList, kIconList, 7, 7, 205, 98}}};

// At 220 by 110 this page differs from the other two, which are 219 by 112; a sheet that holds all
// three needs room for 220 by 112.
const DialogTemplate kShadowGradientTemplate{kShadowGradientPage,
                                             "Gradient",
                                             WS_CHILD | WS_CAPTION,
                                             0,
                                             0,
                                             220,
                                             110,
                                             "Arial",
                                             9,
                                             {{"SysListView32", "", kShadowGradientList, kIconList, 7, 7, 206, 96}}};

const DialogTemplate kShadowStyleTemplate{kShadowStylePage,
                                          "Style",
                                          WS_CHILD | WS_CAPTION,
                                          0,
                                          0,
                                          219,
                                          112,
                                          "Arial",
                                          9,
                                          {{"SysListView32", "", kShadowStyleList, kIconList, 7, 7, 205, 98}}};

// The style sheet is placed at (0, 22) pixels; the other controls lie right of it and below it.
const DialogTemplate kShadowTemplate{
    kShadowDialog,
    "Shadow",
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    440,
    246,
    "Arial",
    9,
    {{"STATIC", "Shadow style", kStatic, 0, 7, 2, 100, 8},
     // Offsets, scale and the nudge buttons.
     {"BUTTON", "Offset", kStatic, BS_GROUPBOX, 242, 3, 192, 90},
     {"STATIC", "Horizontal:", kOffsetLabels[0], 0, 250, 16, 42, 8},
     {"EDIT", "", kOffsetXEdit, kSignedBox, 294, 14, 30, 12},
     {"msctls_updown32", "", kOffsetXSpin, 0, 325, 14, 10, 12},
     {"STATIC", "px", kOffsetLabels[1], 0, 338, 16, 14, 8},
     {"STATIC", "Vertical:", kOffsetLabels[2], 0, 250, 34, 42, 8},
     {"EDIT", "", kOffsetYEdit, kSignedBox, 294, 32, 30, 12},
     {"msctls_updown32", "", kOffsetYSpin, 0, 325, 32, 10, 12},
     {"STATIC", "px", kOffsetLabels[3], 0, 338, 34, 14, 8},
     {"STATIC", "Scale:", kOffsetLabels[4], 0, 250, 74, 26, 8},
     {"msctls_trackbar32", "", kScaleSlider, TBS_AUTOTICKS | WS_TABSTOP, 276, 70, 72, 16},
     {"EDIT", "", kScaleEdit, kNumberBox, 350, 72, 24, 12},
     {"STATIC", "%", kOffsetLabels[5], 0, 376, 74, 10, 8},
     {"BUTTON", "", kFirstNudgeButton + 0, kNudge, 362, 12, 22, 18},
     {"BUTTON", "", kFirstNudgeButton + 1, kNudge, 384, 12, 22, 18},
     {"BUTTON", "", kFirstNudgeButton + 2, kNudge, 406, 12, 22, 18},
     {"BUTTON", "", kFirstNudgeButton + 3, kNudge, 362, 30, 22, 18},
     {"BUTTON", "", kFirstNudgeButton + 4, kNudge, 384, 30, 22, 18},
     {"BUTTON", "", kFirstNudgeButton + 5, kNudge, 406, 30, 22, 18},
     {"BUTTON", "", kFirstNudgeButton + 6, kNudge, 362, 48, 22, 18},
     {"BUTTON", "", kFirstNudgeButton + 7, kNudge, 384, 48, 22, 18},
     {"BUTTON", "", kFirstNudgeButton + 8, kNudge, 406, 48, 22, 18},
     // The slope angle.
     {"BUTTON", "Slope", kStatic, BS_GROUPBOX, 242, 96, 192, 72},
     {"STATIC", "Angle:", kAngleLabel, 0, 250, 112, 26, 8},
     {"EDIT", "", kAngleEdit, kSignedBox, 278, 110, 30, 12},
     {"msctls_updown32", "", kAngleSpin, 0, 309, 110, 10, 12},
     {"STATIC", "", kDial, SS_BITMAP | SS_CENTERIMAGE, 346, 106, 70, 56},
     // Preview, colours and transparency below the sheet.
     {"STATIC", "", kShadowPreview, SS_BITMAP | SS_CENTERIMAGE, 7, 152, 110, 64},
     {"BUTTON", "Shadow Color", kStatic, BS_GROUPBOX, 122, 148, 114, 42},
     {"STATIC", "Fore:", kStatic, 0, 128, 161, 24, 8},
     {"COMBOBOX", "", kForeCombo, kColorList, 154, 159, 78, 80},
     {"STATIC", "Back:", kStatic, 0, 128, 176, 24, 8},
     {"COMBOBOX", "", kBackCombo, kColorList, 154, 174, 78, 80},
     {"BUTTON", "Transparency", kStatic, BS_GROUPBOX, 122, 192, 114, 26},
     {"msctls_trackbar32", "", kTransparencySlider, TBS_AUTOTICKS | WS_TABSTOP, 126, 201, 64, 14},
     {"EDIT", "", kTransparencyEdit, kNumberBox, 192, 202, 24, 12},
     {"STATIC", "%", kStatic, 0, 218, 204, 10, 8},
     {"STATIC", "Preset:", kStatic, 0, 250, 177, 30, 8},
     {"COMBOBOX", "", kPresetCombo, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 282, 175, 80, 14, 0, {"Custom"}},
     {"STATIC", "", kStatic, SS_ETCHEDHORZ, 242, 216, 192, 1},
     {"BUTTON", "&Apply", kApplyButton, WS_TABSTOP, 282, 224, 48, 14},
     {"BUTTON", "&Ok", kOkButton, BS_DEFPUSHBUTTON | WS_TABSTOP, 334, 224, 48, 14},
     {"BUTTON", "&Cancel", IDCANCEL, WS_TABSTOP, 386, 224, 48, 14}}};

// The offset and the number in the name rise together: + 5 is nudge_icon_227. Moving a name to
// another offset changes the picture that the id stands for.
const vistrel::IconResource kIcons[] = {
    {kFirstNudgeIcon + 0, "nudge_icon_222", ""}, {kFirstNudgeIcon + 1, "nudge_icon_223", ""},
    {kFirstNudgeIcon + 2, "nudge_icon_224", ""}, {kFirstNudgeIcon + 3, "nudge_icon_225", ""},
    {kFirstNudgeIcon + 4, "nudge_icon_226", ""}, {kFirstNudgeIcon + 5, "nudge_icon_227", ""},
    {kFirstNudgeIcon + 6, "nudge_icon_228", ""}, {kFirstNudgeIcon + 7, "nudge_icon_229", ""},
    {kFirstNudgeIcon + 8, "nudge_icon_230", ""},
};

// The pages are registered beside the dialog and not inside it, so each one is found by its own
// id.
const bool registered = [] {
    vistrel::RegisterDialogTemplate(&kShadowHatchTemplate);
    vistrel::RegisterDialogTemplate(&kShadowGradientTemplate);
    vistrel::RegisterDialogTemplate(&kShadowStyleTemplate);
    vistrel::RegisterDialogTemplate(&kShadowTemplate);
    vistrel::RegisterIconResources(kIcons);
    return true;
}();

} // namespace
