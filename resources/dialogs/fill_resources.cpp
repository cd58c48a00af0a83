// The Fill and Shadow dialog (214), its fill pages Gradient (215), Hatch (216) and the unshown
// texture page (217), and the strings the fill and shadow pages show.

#include "dialogs/fill_shadow_ids.h"
#include "platform/win/controls.h"
#include "platform/win/dialog_template.h"
#include "platform/win/list_ctrl.h"
#include "platform/win/resources.h"
#include "platform/win/trackbar.h"

namespace {

using namespace vistrel::fillshadow;

constexpr DWORD kDialogFrame = WS_POPUP | WS_CAPTION | WS_SYSMENU;
// Without CBS_HASSTRINGS an owner-drawn list keeps a data value for each item, not a text, so the
// dialog must draw the rows itself. FIXED means that all rows have one height.
constexpr DWORD kColorList = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP;
// TBS_AUTOTICKS draws a tick for each step of the tick frequency, so the look of the slider
// depends on the range and frequency set at run time.
constexpr DWORD kSlider = TBS_AUTOTICKS | WS_TABSTOP;
// ES_NUMBER takes digits only, so no sign or decimal point can be typed. It sets no upper limit:
// 250 is all digits too, and whoever reads the box has to check the range.
constexpr DWORD kPercentBox = ES_NUMBER | ES_CENTER | WS_BORDER | WS_TABSTOP;
// LVS_SHOWSELALWAYS keeps the chosen picture marked when the focus moves to another control;
// LVS_SINGLESEL allows one choice at a time.
constexpr DWORD kIconList = LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;
// The 16-bit form of -1, shared by controls that are not looked up by id. A label the code has to
// find needs an id of its own, as kFillLabel and kPredefinedLabel have.
constexpr int kStatic = 0xFFFF;

// The etched lines start after their headings and both end at 209 (28 + 181 and 39 + 170), short
// of the right column at 218. SS_CENTERIMAGE keeps the preview at its 131 by 70 units and centres
// the bitmap in it; a plain SS_BITMAP static would take the bitmap's size. The heights of the
// colour combo boxes, 78 to 92, take in the dropped list, which is why they reach past the rows
// below. The Ok button carries kOkButton, not IDOK, so a handler has to test for that name, while
// Cancel uses the standard id.
const DialogTemplate kFillShadowTemplate{kFillShadowDialog,
                                         "Fill and Shadow",
                                         kDialogFrame,
                                         0,
                                         0,
                                         378,
                                         292,
                                         "Arial",
                                         9,
                                         {{"STATIC", "Fill", kFillLabel, 0, 7, 5, 19, 8},
                                          {"STATIC", "", kFillLine, SS_ETCHEDHORZ, 28, 9, 181, 1},
                                          {"STATIC", "Shadow", kShadowLabel, 0, 7, 134, 26, 10},
                                          {"STATIC", "", kShadowLine, SS_ETCHEDHORZ, 39, 138, 170, 1},
                                          {"BUTTON", "Preview", kPreviewGroup, BS_GROUPBOX, 218, 5, 150, 87},
                                          {"STATIC", "", kPreview, SS_BITMAP | SS_CENTERIMAGE, 228, 16, 131, 70},
                                          {"BUTTON", "Fill Color", kStatic, BS_GROUPBOX, 218, 95, 151, 48},
                                          {"STATIC", "Foreground:", kStatic, 0, 226, 108, 39, 8},
                                          {"COMBOBOX", "", kFillForeCombo, kColorList, 269, 105, 97, 78},
                                          {"STATIC", "Background:", kStatic, 0, 226, 124, 40, 8},
                                          {"COMBOBOX", "", kFillBackCombo, kColorList, 269, 122, 97, 85},
                                          {"BUTTON", "Shadow Color", kStatic, BS_GROUPBOX, 218, 148, 151, 48},
                                          {"STATIC", "Foreground:", kStatic, 0, 226, 164, 39, 8},
                                          {"COMBOBOX", "", kShadowForeCombo, kColorList, 269, 160, 97, 86},
                                          {"STATIC", "Background:", kStatic, 0, 226, 179, 40, 8},
                                          {"COMBOBOX", "", kShadowBackCombo, kColorList, 269, 177, 97, 92},
                                          {"BUTTON", "Transparence", kStatic, BS_GROUPBOX, 218, 202, 150, 54},
                                          {"STATIC", "Shape:", kStatic, 0, 226, 214, 31, 11},
                                          {"msctls_trackbar32", "", kFillSlider, kSlider, 266, 212, 63, 18},
                                          {"EDIT", "", kFillPercent, kPercentBox, 334, 214, 18, 12},
                                          {"STATIC", "%", kStatic, 0, 354, 214, 9, 12},
                                          {"STATIC", "Shadow:", kStatic, 0, 226, 234, 34, 11},
                                          {"msctls_trackbar32", "", kShadowSlider, kSlider, 266, 233, 63, 18},
                                          {"EDIT", "", kShadowPercent, kPercentBox, 334, 235, 18, 12},
                                          {"STATIC", "%", kStatic, 0, 354, 237, 9, 12},
                                          {"STATIC", "Predefined:", kPredefinedLabel, 0, 126, 209, 42, 11},
                                          {"STATIC", "", kBottomLine, SS_ETCHEDHORZ, 8, 264, 360, 1},
                                          {"BUTTON", "&Apply", kApplyButton, WS_TABSTOP, 213, 271, 50, 14},
                                          {"BUTTON", "&Ok", kOkButton, BS_DEFPUSHBUTTON | WS_TABSTOP, 266, 271, 50, 14},
                                          {"BUTTON", "&Cancel", IDCANCEL, WS_TABSTOP, 319, 271, 50, 14}}};

// WS_CHILD lets the page sit inside another window. The list leaves a margin of 7 on every side:
// 220 - 7 - 206 and 111 - 7 - 97 are both 7, so a change of page size has to be carried over to
// the list.
const DialogTemplate kFillGradientTemplate{kFillGradientPage,
                                           "Gradient",
                                           WS_CHILD | WS_CAPTION,
                                           0,
                                           0,
                                           220,
                                           111,
                                           "Arial",
                                           9,
                                           {{"SysListView32", "", kFillGradientList, kIconList, 7, 7, 206, 97}}};

// One unit narrower and one taller than the gradient page, with the list sized to match: 219 - 14
// is 205 and 112 - 14 is 98.
const DialogTemplate kFillHatchTemplate{kFillHatchPage,
                                        "Hatch",
                                        WS_CHILD | WS_CAPTION,
                                        0,
                                        0,
                                        219,
                                        112,
                                        "Arial",
                                        9,
                                        {{"SysListView32", "", kFillHatchList, kIconList, 7, 7, 205, 98}}};

// Unlike the other two pages it has neither title nor WS_CAPTION. The repeat style box is
// CBS_DROPDOWN, whose field can be edited, so its text need not be one of the two items. Without
// CBS_SORT the items keep the order given here: "Square" is index 0 and "No repeat" index 1.
const DialogTemplate kFillTextureTemplate{
    kFillTexturePage,
    "",
    WS_CHILD,
    0,
    0,
    203,
    90,
    "Arial",
    9,
    {{"STATIC", "", kTextureFrame, SS_BITMAP | SS_CENTERIMAGE, 5, 5, 80, 80},
     {"BUTTON", "&Choose Fill Images...", kChooseImagesButton, WS_TABSTOP, 103, 65, 89, 16},
     {"STATIC", "Repeat Style:", kRepeatStyleLabel, 0, 93, 18, 42, 8},
     {"COMBOBOX", "", kRepeatStyleCombo, CBS_DROPDOWN | WS_TABSTOP, 139, 15, 48, 30, 0, {"Square", "No repeat"}},
     {"STATIC", "Scaling:", kScalingLabel, 0, 93, 35, 26, 8},
     {"EDIT", "", kScalingEdit, WS_BORDER | WS_TABSTOP, 139, 33, 48, 12},
     {"STATIC", "%", kScalingPercentLabel, 0, 190, 35, 10, 8}}};

// The style names take fourteen consecutive ids, from kFirstStyleName + 0 to + 13, so a name is
// found by adding an index to the base; putting one in the middle would shift the meaning of those
// after it. The filter is a single string made of adjacent literals: pairs of description and
// pattern parted by "|", closed by "||". A pattern may list several extensions with ";", as the
// bitmap one does.
const vistrel::StringResource kStrings[] = {
    {kNoneString, "None"},
    {kSingleString, "Single Color"},
    {kFirstStyleName + 0, "None"},
    {kFirstStyleName + 1, "Right-Down Offset"},
    {kFirstStyleName + 2, "Left-Down Offset"},
    {kFirstStyleName + 3, "Right-Top Offset"},
    {kFirstStyleName + 4, "Left-Top Offset"},
    {kFirstStyleName + 5, "Zoom-Out Offset"},
    {kFirstStyleName + 6, "Zoom-In Offset"},
    {kFirstStyleName + 7, "Right-Top Slope"},
    {kFirstStyleName + 8, "Left-Top Slope"},
    {kFirstStyleName + 9, "Right-Bottom Slope"},
    {kFirstStyleName + 10, "Left-Bottom Slope"},
    {kFirstStyleName + 11, "Downware Slope"},
    {kFirstStyleName + 12, "Customize Offset"},
    {kFirstStyleName + 13, "Customize Slope"},
    {kTextureFilter, "Window Bitmap(*.bmp;*.dib)|*.bmp|JPEG File Change Format(*.jpg)|*.jpg|Joint Photegraphic "
                     "Experts Group GFIT(*.gif)|*.gif|Tagged Image File Format(*.tif)|*.tif|Portable Network "
                     "Graphics(*.png)|*.png||"},
};

// A template or string left out of these calls would be defined but not registered. Keep this
// below the definitions, because they are initialized in the order they stand.
const bool registered = [] {
    vistrel::RegisterDialogTemplate(&kFillShadowTemplate);
    vistrel::RegisterDialogTemplate(&kFillGradientTemplate);
    vistrel::RegisterDialogTemplate(&kFillHatchTemplate);
    vistrel::RegisterDialogTemplate(&kFillTextureTemplate);
    vistrel::RegisterStringTable(kStrings);
    return true;
}();

} // namespace
