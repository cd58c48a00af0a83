#pragma once
// Resource and control ids of the Fill and Shadow dialog, the Shadow dialog and their pages, and
// the strings they show. Shared by the dialogs and their templates.

#include "platform/base/win_types.h"

namespace vistrel::fillshadow {

// Templates.
inline constexpr UINT kFillShadowDialog = 214;
inline constexpr UINT kFillGradientPage = 215;
inline constexpr UINT kFillHatchPage = 216;
inline constexpr UINT kFillTexturePage = 217;
inline constexpr UINT kShadowHatchPage = 218;
inline constexpr UINT kShadowGradientPage = 219;
inline constexpr UINT kShadowStylePage = 220;
inline constexpr UINT kShadowDialog = 221;
// Icons of the Shadow dialog's nudge buttons: up-left, up, up-right, left, centre, right,
// down-left, down, down-right.
inline constexpr UINT kFirstNudgeIcon = 222;

// Buttons both dialogs carry.
inline constexpr int kOkButton = 3027;
inline constexpr int kApplyButton = 3038;

// Fill and Shadow dialog.
inline constexpr int kFillForeCombo = 3088;
inline constexpr int kFillBackCombo = 3089;
inline constexpr int kShadowForeCombo = 3090;
inline constexpr int kShadowBackCombo = 3091;
inline constexpr int kFillSlider = 3092;
inline constexpr int kShadowSlider = 3093;
inline constexpr int kFillPercent = 3094;
inline constexpr int kShadowPercent = 3095;
inline constexpr int kPreview = 3096;
// Its labels and etched lines, which place the two sheets.
inline constexpr int kFillLabel = 3180;
inline constexpr int kFillLine = 3181;
inline constexpr int kShadowLabel = 3182;
inline constexpr int kShadowLine = 3183;
inline constexpr int kPredefinedLabel = 3184;
// The group box that heads the controls on the right, and the line above the buttons.
inline constexpr int kPreviewGroup = 3188;
inline constexpr int kBottomLine = 3189;

// Pages' lists.
inline constexpr int kFillGradientList = 3098;
inline constexpr int kFillHatchList = 3101;
inline constexpr int kShadowHatchList = 3102;
inline constexpr int kShadowGradientList = 3103;
inline constexpr int kShadowStyleList = 3104;

// Texture page.
inline constexpr int kChooseImagesButton = 3099;
inline constexpr int kTextureFrame = 3163;
inline constexpr int kRepeatStyleCombo = 3164;
inline constexpr int kScalingEdit = 3165;
inline constexpr int kRepeatStyleLabel = 3185;
inline constexpr int kScalingLabel = 3186;
inline constexpr int kScalingPercentLabel = 3187;

// Shadow dialog.
inline constexpr int kForeCombo = 3105;
inline constexpr int kBackCombo = 3106;
inline constexpr int kOffsetXEdit = 3107;
inline constexpr int kOffsetYEdit = 3108;
inline constexpr int kScaleSlider = 3109;
inline constexpr int kScaleEdit = 3119;
inline constexpr int kFirstNudgeButton = 3120; // to 3128
inline constexpr int kLastNudgeButton = 3128;
inline constexpr int kTransparencySlider = 3129;
inline constexpr int kTransparencyEdit = 3130;
inline constexpr int kAngleEdit = 3131;
inline constexpr int kAngleSpin = 3132;
inline constexpr int kOffsetYSpin = 3133;
inline constexpr int kOffsetXSpin = 3134;
inline constexpr int kPresetCombo = 3135;
inline constexpr int kShadowPreview = 3136;
inline constexpr int kDial = 3137;
inline constexpr int kOffsetLabels[] = {3138, 3139, 3141, 3143, 3140, 3144};
inline constexpr int kAngleLabel = 3142;

// Strings.
inline constexpr UINT kFontString = 51447;     // "Arial"
inline constexpr UINT kNoneString = 51450;     // "None"
inline constexpr UINT kSingleString = 51451;   // "Single Color"
inline constexpr UINT kFirstStyleName = 51582; // the fourteen shadow styles
inline constexpr UINT kTextureFilter = 51600;

} // namespace vistrel::fillshadow
