#pragma once
// What the format dialogs share: the colour and transparency conversions between the style
// records and the dialogs' controls, the numbered palette of every colour list with its entry that
// opens the colour dialog, and the lookup that shows a record's colour in a list.
//
// The apply rule: a dialog's Apply hands its record copies to CKanvoView::ApplyLineRecord,
// ApplyFillRecord or ApplyShadowRecord (into the first selected shape, whose multiple selection
// passes them to every member, or with nothing selected into the view's defaults for new shapes),
// then disables its Apply button. OK runs Apply and ends with IDOK; Cancel keeps what Apply wrote.
// The dialog records no undo step: the view does after IDOK.

#include "platform/base/cstring.h"
#include "platform/base/win_types.h"

class CColorCombo;
class CWnd;

namespace vistrel {

// The marker colour of the "More Line Colors..." entry in the Line and Page Setup dialogs.
inline constexpr COLORREF kMoreColorsMarker = 0xFDFEFF;
// The number of swatches of the standard palette.
inline constexpr int kPaletteSize = 14;

// Record colour (0xAARRGGBB) to dialog colour (0x00BBGGRR): red and blue exchanged, alpha dropped.
constexpr COLORREF ColorRefFromArgb(DWORD argb)
{
    return COLORREF(((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16));
}
// Dialog colour to record colour, always opaque: the transparency lives in the record's Alpha.
constexpr DWORD ArgbFromColorRef(COLORREF colour)
{
    return 0xFF000000u | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

// Transparency slider (0 to 255) and percentage from a record's Alpha, and back.
constexpr int SliderFromAlpha(int alpha)
{
    return 255 - alpha;
}
constexpr BYTE AlphaFromSlider(int position)
{
    return BYTE(255 - position);
}
constexpr int PercentFromSlider(int position)
{
    return position * 100 / 255;
}
// The percentage as the dialogs show it ("%d").
CString PercentText(int position);

// Appends the first `count` swatches of the standard palette ("01" black to "14" teal).
void AddPalette(CColorCombo& combo, int count = kPaletteSize);
// Appends the entry that opens the colour dialog: Index -1, the next number as label, and the
// dialog's marker colour. Returns its position.
int AddMoreColorsEntry(CColorCombo& combo, COLORREF marker);
// The Index of the first entry whose colour equals `colour`, or -1 (so the marker entry is never
// found: its Index is -1).
int FindColorIndex(COLORREF colour, const CColorCombo& combo);
// Selects the entry FindColorIndex finds; otherwise appends the colour as swatch n with the label
// n + 1 and selects it. Returns the position selected.
int ShowCurrentColor(CColorCombo& combo, COLORREF colour);
// The custom colour steps: runs the colour dialog starting at `initial`. On OK appends the chosen
// colour as a new swatch, selects it, stores it in `chosen` and returns true; on Cancel changes
// nothing and returns false.
bool ChooseCustomColor(CColorCombo& combo, COLORREF initial, COLORREF& chosen, CWnd* parent = nullptr);

} // namespace vistrel
