#pragma once
// What the Fill and Shadow dialog, the Shadow dialog and their pages share: the preview of a
// rectangle with its fill and shadow over the transparency checkerboard, the thumbnail lists of
// the pages, the tables between list items and fill modes, and the colour lists' pick.

#include "common/shape_codes.h"
#include "platform/gfx/gdiplus.h"
#include "platform/win/controls.h"
#include "platform/win/image_list.h"
#include "platform/win/list_ctrl.h"
#include "shapes/style_records.h"

#include <functional>
#include <memory>

class CColorCombo;

namespace vistrel::fillshadow {

// The pages' lists of fill modes (the modes are named in common/shape_codes.h).
inline constexpr int kHatchItems = 55;    // none, single colour, 53 hatch styles
inline constexpr int kGradientItems = 22; // modes 70 to 91
inline constexpr int kShadowStyles = 14;

// The fill mode of a Hatch item (0 none, 1 solid, 2 to 54 the hatches 10 to 62), and the item a
// fill mode marks, or -1 when no item holds it.
int HatchModeOfItem(int item);
int HatchItemOfMode(int mode);
int GradientModeOfItem(int item);
int GradientItemOfMode(int mode);

// Whether a shadow style draws a slope (7 to 11 and 13) rather than an offset shadow.
bool IsSlopeStyle(int shadowMode);

// A record colour of the dialog colour's red, green and blue under the given alpha.
DWORD ColorWithAlpha(BYTE alpha, COLORREF colour);
// Replaces the top byte of a record colour.
inline void SetColorAlpha(DWORD& argb, BYTE alpha)
{
    argb = (DWORD(alpha) << 24) | (argb & 0x00FFFFFFu);
}

// Fills rect with the 32 x 32 checkerboard tile (white, with two 16 x 16 squares of 0xFFECE9D8 at
// (0, 0) and (17, 17)) the previews show behind transparent fills.
void FillCheckerboard(Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect);

// Draws the preview scene on the client rectangle (l, t, r, b): the checkerboard, the veil, the
// frame, and a rectangle with its fill and shadow fitted so that both show. `slope` chooses the
// slope transform of the shadow over the offset one.
void DrawShadowScene(Gdiplus::Graphics& graphics, const RECT& client, const SHADOWINFO& shadow, const REGIONINFO& fill,
                     bool slope);

// Draws a picture of the static's client size with `draw` and shows it in the static (an SS_BITMAP
// control). `owned` holds the picture shown; the one it replaces is deleted.
void ShowDrawnPicture(CStatic& target, HBITMAP& owned,
                      const std::function<void(Gdiplus::Graphics&, const RECT&)>& draw);

// Adds one swatch-size picture to an image list: drawn by `draw` on white, with a black 2-pixel
// frame when `outline`, taken with white as the transparent colour.
void AddSwatch(CImageList& images, CSize swatch, const std::function<void(Gdiplus::Graphics&)>& draw, bool outline);

// Rebuilds an icon list: the icon spacing, a new image list of swatch-size pictures (32-bit with a
// mask) that replaces the list's present one in `images`, and one item per picture, drawn by
// `draw` on a white picture and taken with white as the transparent colour. With `outline` each
// picture gets a black 2-pixel frame; `label` gives the item texts (none: empty labels).
void RebuildIconList(CListCtrl& list, std::unique_ptr<CImageList>& images, CSize spacing, CSize swatch, int count,
                     const std::function<void(Gdiplus::Graphics&, int)>& draw, bool outline,
                     const std::function<CString(int)>& label = {});

// The Hatch pages' swatch of item i on a size x size square: "None", "Single Color" on the
// background colour in its complement, or a hatch of the foreground on the background.
void DrawHatchSwatch(Gdiplus::Graphics& graphics, int item, int size, DWORD fore, DWORD back, bool boldText);

// The Gradient pages' swatch of gradient item i on a size x size square, from a record's colours
// made opaque.
void DrawGradientSwatch(Gdiplus::Graphics& graphics, int item, int size, DWORD fore, DWORD back, bool asShadow);

// A pick in a colour list: nothing without a selection (false); the "More Line Colors..." entry
// opens the colour dialog at white, and on OK adds the chosen colour to the list; any other entry
// gives its colour. A colour taken goes into `colour` and, under the record's alpha, into
// `recordColour`. True when an entry was chosen (a cancelled colour dialog included).
bool PickListedColor(CColorCombo& combo, COLORREF& colour, DWORD& recordColour, BYTE alpha, CWnd* parent);

// Fills a colour list with the palette and the "More Line Colors..." entry, and selects colour
// (added as the next swatch when the palette lacks it).
void FillColorList(CColorCombo& combo, COLORREF colour);

// A string of the string table, or fallback when it is missing.
CString LoadText(UINT id, const char* fallback);

// Hides a control of a dialog by id.
void HideDlgItem(CWnd& dialog, int id);
// Enables or disables a control of a dialog by id.
void EnableDlgItem(CWnd& dialog, int id, BOOL enable);

} // namespace vistrel::fillshadow
