/*
 * Draws the preview scene and the list thumbnails for fill and shadow settings, and holds the
 * small helpers the dialogs around them share. List items and record modes are converted both
 * ways, so a thumbnail's position stands for one mode. DrawShadowScene paints a shape and its
 * shadow through brushes made from the records, and ShowDrawnPicture runs such a drawing off
 * screen before handing the bitmap to a static control. RebuildIconList does the same for a list,
 * one swatch at a time through AddSwatch. The functions keep no state of their own: the bitmaps
 * and image lists belong to the caller, who passes them by reference so that the old ones can be
 * replaced.
 */
#include "dialogs/fill_shadow_support.h"

#include "dialogs/fill_shadow_ids.h"
#include "dialogs/format_dialog.h"
#include "dialogs/style_combos.h"
#include "platform/win/toolbar.h"
#include "shapes/brush_factory.h"

#include <algorithm>
#include <cmath>

using namespace vistrel::Gdiplus;

namespace vistrel::fillshadow {

namespace {

constexpr double kRadPerDeg = 3.1415926 / 180;
constexpr ARGB kOpaqueBlack = 0xFF000000;
constexpr ARGB kOpaqueWhite = 0xFFFFFFFF;
constexpr ARGB kCheckerSquare = 0xFFECE9D8;

// The brush transform a preview gives a texture or gradient brush (other brushes keep theirs).
void TransformBrush(Brush* brush, int mode, const Matrix& matrix)
{
    // Appending applies the matrix after whatever transform the brush already has. A null brush,
    // from a mode that draws nothing, is accepted.
    if (brush && FillTurnsWithShape(mode))
        brush->MultiplyTransform(&matrix, MatrixOrderAppend);
}

} // namespace

// Items 0 and 1 are the two special entries; the hatches follow from item 2, which gives mode 10.
// The item is not range-checked.
int HatchModeOfItem(int item)
{
    if (item == 0)
        return kNoFill;
    if (item == 1)
        return kSolidFill;
    return item + 8;
}

// The inverse of HatchModeOfItem: mode 10 gives item 2. The two offsets of 8 must change together.
int HatchItemOfMode(int mode)
{
    if (mode == kNoFill)
        return 0;
    if (mode == kSolidFill)
        return 1;
    if (mode >= kFirstHatchFill && mode < kFirstHatchFill + kHatchItems - 2)
        return mode - 8;
    // Gradients, textures and unknown modes have no thumbnail in this list.
    return -1;
}

int GradientModeOfItem(int item)
{
    return kFirstGradientFill + item;
}

// The inverse of GradientModeOfItem, with -1 for a mode outside the gradient range.
int GradientItemOfMode(int mode)
{
    if (mode >= kFirstGradientFill && mode < kFirstGradientFill + kGradientItems)
        return mode - kFirstGradientFill;
    return -1;
}

bool IsSlopeStyle(int shadowMode)
{
    // Style 12 lies between the slopes but is not one of them.
    return (shadowMode >= 7 && shadowMode <= 11) || shadowMode == 13;
}

DWORD ColorWithAlpha(BYTE alpha, COLORREF colour)
{
    // The mask drops the alpha that the conversion supplies, so only the given one counts: alpha
    // 0x80 with RGB(255, 0, 0) gives 0x80FF0000.
    return (DWORD(alpha) << 24) | (ArgbFromColorRef(colour) & 0x00FFFFFFu);
}

void FillCheckerboard(Graphics& graphics, const Rect& rect)
{
    Bitmap tile(32, 32);
    {
        // The inner scope ends the drawing on the tile before the brush reads it.
        Graphics g(&tile);
        g.Clear(Color(kOpaqueWhite));
        SolidBrush square{Color(kCheckerSquare)};
        g.FillRectangle(&square, 0, 0, 16, 16);
        g.FillRectangle(&square, 17, 17, 16, 16);
    }
    TextureBrush brush(&tile, WrapModeTile);
    graphics.FillRectangle(&brush, rect);
}

void DrawShadowScene(Graphics& graphics, const RECT& client, const SHADOWINFO& shadow, const REGIONINFO& fill,
                     bool slope)
{
    const int l = client.left, t = client.top;
    const int w = client.right - client.left, h = client.bottom - client.top;
    graphics.SetSmoothingMode(SmoothingModeHighQuality);
    // One pixel less each way, because an outline also covers the right and bottom coordinates and
    // would otherwise fall outside the client area.
    const Rect frame(l, t, w - 1, h - 1);

    // The checkerboard.
    FillCheckerboard(graphics, frame);
    // The white veil, opaque while both records are, gone below alpha 192.
    const int a = std::min<int>(shadow.Alpha, fill.Alpha);
    // The lower of the two alphas decides: 192 gives 3, 224 gives 131 and 255 gives 255.
    const int veil = a >= 192 ? 4 * (a - 192) + 3 : 0;
    SolidBrush veilBrush{Color(BYTE(std::min(veil, 255)), 255, 255, 255)};
    graphics.FillRectangle(&veilBrush, frame);
    // The frame.
    Pen black{Color(kOpaqueBlack), 1.0f};
    graphics.DrawRectangle(&black, frame);

    // The shape rectangle and the two paths holding it.
    const int X = l + 10, Y = t + 10, W = w - 20, H = h - 20;
    // With 20 pixels or less either way there is no room for the shape. Past this point W and H
    // are positive, which the division for the fit relies on.
    if (W <= 0 || H <= 0)
        return;
    const int cx = X + W / 2, cy = Y + H / 2;
    const Rect shapeRect(X, Y, W, H);
    GraphicsPath shapePath, shadowPath;
    shapePath.AddRectangle(shapeRect);
    shadowPath.AddRectangle(shapeRect);

    // The brushes; a mode that draws nothing gives none.
    std::unique_ptr<Brush> shadowBrush(CreateFillBrush(&shadow, nullptr, X, Y, W, H));
    std::unique_ptr<Brush> fillBrush(CreateFillBrush(nullptr, &fill, X, Y, W, H));

    // No shadow: the rectangle alone.
    if (shadow.ShadowMode == 0) {
        // Nothing can stick out of the shape rectangle here, so no fit is needed.
        if (fillBrush)
            graphics.FillRectangle(fillBrush.get(), shapeRect);
        graphics.DrawRectangle(&black, shapeRect);
        return;
    }

    // The shadow transform: a slope leaning from the bottom edge, or offsets and scale about
    // the centre.
    Matrix m;
    if (slope) {
        // Appended steps act in the order written. The bottom edge is first moved to y = 0, where
        // scaling and shear leave it in place, so only the offsets detach the shadow from the
        // shape's foot. For a height of 100, scale 1 and 30 degrees, the top edge moves 50 to the
        // right and ends 86.6 above the bottom.
        const double angle = shadow.Angle * kRadPerDeg;
        m.Translate(0, REAL(-(Y + H)), MatrixOrderAppend);
        m.Scale(1, shadow.ShadowScale, MatrixOrderAppend);
        m.Shear(REAL(-std::sin(angle)), 0, MatrixOrderAppend);
        m.Scale(1, REAL(std::cos(angle)), MatrixOrderAppend);
        m.Translate(REAL(shadow.OffsetX), REAL(double(shadow.OffsetY) + Y + H), MatrixOrderAppend);
    } else {
        m.Translate(REAL(-cx), REAL(-cy), MatrixOrderAppend);
        m.Scale(shadow.ShadowScale, shadow.ShadowScale, MatrixOrderAppend);
        m.Translate(REAL(double(shadow.OffsetX) + cx), REAL(double(shadow.OffsetY) + cy), MatrixOrderAppend);
    }
    shadowPath.Transform(&m);

    // The fit that brings shadow and shape into the shape rectangle.
    RectF sb;
    // The bounds are taken after the shadow transform but before the fit, which is derived from
    // them.
    shadowPath.GetBounds(&sb);
    // A record's scale or angle that gives no finite shadow: the shape alone sets the fit.
    if (!std::isfinite(sb.X) || !std::isfinite(sb.Y) || !std::isfinite(sb.Width) || !std::isfinite(sb.Height) ||
        std::fabs(sb.X) > 1e6f || std::fabs(sb.Y) > 1e6f || sb.Width > 1e6f || sb.Height > 1e6f)
        sb = RectF(REAL(X), REAL(Y), REAL(W), REAL(H));
    // The union of shape and shadow, rounded outwards to whole pixels. The size limit above keeps
    // these conversions within the range of int.
    const int ul = std::min(X, int(std::floor(sb.X))), ut = std::min(Y, int(std::floor(sb.Y)));
    const int ur = std::max(X + W, int(std::ceil(sb.X + sb.Width))),
              ub = std::max(Y + H, int(std::ceil(sb.Y + sb.Height)));
    const double uw = ur - ul, uh = ub - ut;
    const double ux = ul + uw * 0.5, uy = ut + uh * 0.5;
    // One factor for both directions keeps the proportions. The union is at least as large as the
    // shape, so the scene shrinks or stays but does not grow. With X = 10, W = 100 and a shadow
    // shifted 25 to the right, the union is 125 wide, so k is at most 0.8.
    const double k = std::min(W / uw, H / uh);
    Matrix f;
    f.Translate(REAL(-ux), REAL(-uy), MatrixOrderAppend);
    f.Scale(REAL(k), REAL(k), MatrixOrderAppend);
    f.Translate(REAL(cx), REAL(cy), MatrixOrderAppend);
    // From here m is the shadow transform followed by the fit, as the shadow's brush needs it. The
    // shadow path has already been through the first part, so below it gets f alone.
    m.Multiply(&f, MatrixOrderAppend);

    // Texture and gradient brushes follow their paths.
    TransformBrush(shadowBrush.get(), shadow.FillMode, m);
    TransformBrush(fillBrush.get(), fill.Mode, f);

    // Both paths into the fitted scene.
    shadowPath.Transform(&f);
    shapePath.Transform(&f);

    // Shadow, its outline, the shape and its outline.
    if (shadowBrush && fill.Mode != kNoFill)
        graphics.FillPath(shadowBrush.get(), &shadowPath);
    // The outline is drawn even when the shape has no fill, a case in which the shadow's interior
    // is left out.
    Pen shadowPen{Color(shadow.BackColor), 1.0f};
    graphics.DrawPath(&shadowPen, &shadowPath);
    if (fillBrush)
        graphics.FillPath(fillBrush.get(), &shapePath);
    graphics.DrawPath(&black, &shapePath);
}

// The caller keeps ownership of the bitmap in owned, which must start as null or a valid handle,
// and deletes the last one itself.
void ShowDrawnPicture(CStatic& target, HBITMAP& owned, const std::function<void(Graphics&, const RECT&)>& draw)
{
    if (!target.m_hWnd)
        return;
    CRect rc;
    target.GetClientRect(&rc);
    if (rc.Width() <= 0 || rc.Height() <= 0)
        return;
    Bitmap picture(rc.Width(), rc.Height());
    {
        Graphics g(&picture);
        g.Clear(Color(kOpaqueWhite));
        draw(g, rc);
    }
    HBITMAP handle = nullptr;
    // A failed conversion leaves the control and owned with the previous picture.
    if (picture.GetHBITMAP(Color(kOpaqueWhite), &handle) != Ok || !handle)
        return;
    // The control gets the new bitmap before the old one is deleted, so it is not left holding a
    // dead handle.
    target.SetBitmap(handle);
    if (owned)
        DeleteObject(owned);
    owned = handle;
    target.Invalidate();
}

void AddSwatch(CImageList& images, CSize swatch, const std::function<void(Graphics&)>& draw, bool outline)
{
    Bitmap picture(swatch.cx, swatch.cy);
    {
        Graphics g(&picture);
        g.Clear(Color(kOpaqueWhite));
        g.SetInterpolationMode(InterpolationModeHighQualityBicubic);
        draw(g);
        if (outline) {
            Pen frame{Color(kOpaqueBlack), 2.0f};
            // The pen runs along the border itself, so part of its width falls outside the
            // picture.
            g.DrawRectangle(&frame, 0, 0, swatch.cx, swatch.cy);
        }
    }
    // A GDI bitmap over white, white taken as transparent.
    HBITMAP handle = nullptr;
    if (picture.GetHBITMAP(Color(kOpaqueWhite), &handle) == Ok && handle) {
        CBitmap bitmap;
        // The CBitmap takes over the handle and deletes it at the end of the block; the image list
        // keeps its own copy. Pure white inside a swatch turns transparent too.
        bitmap.Attach(handle);
        images.Add(&bitmap, RGB(255, 255, 255));
    }
}

void RebuildIconList(CListCtrl& list, std::unique_ptr<CImageList>& images, CSize spacing, CSize swatch, int count,
                     const std::function<void(Graphics&, int)>& draw, bool outline,
                     const std::function<CString(int)>& label)
{
    if (!list.m_hWnd)
        return;
    // Spacing and the new image list; without it the list stays as it was.
    list.SetIconSpacing(spacing.cx, spacing.cy);
    auto made = std::make_unique<CImageList>();
    if (!made->Create(swatch.cx, swatch.cy, ILC_COLOR32 | ILC_MASK, 16, 1))
        return;
    // The old pictures and items go; no painting meanwhile. The selection mark stays where it
    // was, so that a rebuild does not lose the item marked at opening.
    const int mark = list.GetSelectionMark();
    // The control lets go of the old image list here, since that list is destroyed further down
    // when images is reassigned.
    list.SetImageList(nullptr, LVSIL_NORMAL);
    list.DeleteAllItems();
    list.SetRedraw(FALSE);
    // One picture and one item each.
    for (int i = 0; i < count; ++i) {
        AddSwatch(
            *made, swatch, [&](Graphics& g) { draw(g, i); }, outline);
        // The item's number doubles as its picture's index. Without a label function the text is
        // empty.
        list.InsertItem(i, label ? label(i).c_str() : "", i);
    }
    // The new pictures shown.
    if (mark >= 0 && mark < count)
        list.SetSelectionMark(mark);
    list.SetImageList(made.get(), LVSIL_NORMAL);
    // Moving the pointer does not move the list, so the address just given to the control stays
    // valid for as long as the caller keeps images.
    images = std::move(made);
    list.SetRedraw(TRUE);
    list.Invalidate();
}

void DrawHatchSwatch(Graphics& graphics, int item, int size, DWORD fore, DWORD back, bool boldText)
{
    const RectF square(0, 0, REAL(size), REAL(size));
    auto text = [&](UINT id, const char* fallback, ARGB colour) {
        const CString face = LoadText(kFontString, "Arial");
        Font font(face.str(), 6.0f, boldText ? FontStyleBold : FontStyleRegular);
        StringFormat format;
        format.SetAlignment(StringAlignmentCenter);
        format.SetLineAlignment(StringAlignmentCenter);
        SolidBrush brush{Color(colour)};
        const CString s = LoadText(id, fallback);
        graphics.DrawString(s.c_str(), s.GetLength(), &font, square, &format, &brush);
    };
    if (item == 0) {
        text(kNoneString, "None", kOpaqueBlack);
    } else if (item == 1) {
        SolidBrush brush{Color(back)};
        graphics.FillRectangle(&brush, 0, 0, size, size);
        // Inverting the colour bits makes the text stand out from the square: on red, 0xFFFF0000,
        // it is cyan, 0xFF00FFFF.
        const ARGB complement = 0xFF000000u | (~back & 0x00FFFFFFu);
        text(kSingleString, "Single Color", complement);
    } else {
        // Item 2 is hatch style 0, in step with HatchModeOfItem.
        HatchBrush brush(HatchStyle(item - 2), Color(fore), Color(back));
        graphics.FillRectangle(&brush, 0, 0, size, size);
    }
}

// A temporary record goes through the same brush factory as the preview, so both show the same
// gradient. Alpha is forced to opaque, which keeps the thumbnails independent of the transparency
// setting.
void DrawGradientSwatch(Graphics& graphics, int item, int size, DWORD fore, DWORD back, bool asShadow)
{
    std::unique_ptr<Brush> brush;
    if (asShadow) {
        SHADOWINFO copy;
        copy.ForeColor = fore | 0xFF000000u;
        copy.BackColor = back | 0xFF000000u;
        copy.Alpha = 255;
        copy.FillMode = GradientModeOfItem(item);
        brush.reset(CreateFillBrush(&copy, nullptr, 0, 0, size, size));
    } else {
        REGIONINFO copy;
        copy.ForeColor = fore | 0xFF000000u;
        copy.BackColor = back | 0xFF000000u;
        copy.Alpha = 255;
        copy.Mode = GradientModeOfItem(item);
        brush.reset(CreateFillBrush(nullptr, &copy, 0, 0, size, size));
    }
    if (brush)
        graphics.FillRectangle(brush.get(), 0, 0, size, size);
}

// Sets the plain colour, used for thumbnails, and the record's colour with alpha together, so the
// two agree. False means only that no entry is selected.
bool PickListedColor(CColorCombo& combo, COLORREF& colour, DWORD& recordColour, BYTE alpha, CWnd* parent)
{
    // No entry chosen.
    const ColorComboItem* item = combo.SelectedItem();
    if (!item)
        return false;
    // The entry that opens the colour dialog, at white; a cancel changes nothing.
    if (item->Index == -1) {
        COLORREF chosen = 0;
        if (ChooseCustomColor(combo, RGB(255, 255, 255), chosen, parent)) {
            colour = chosen;
            recordColour = ColorWithAlpha(alpha, chosen);
        }
        // True after a cancel as well, so the caller still redraws, with the colours unchanged.
        return true;
    }
    // A swatch.
    colour = item->Colour;
    recordColour = ColorWithAlpha(alpha, item->Colour);
    return true;
}

void FillColorList(CColorCombo& combo, COLORREF colour)
{
    AddPalette(combo);
    AddMoreColorsEntry(combo, kMoreColorsMarker);
    ShowCurrentColor(combo, colour);
}

CString LoadText(UINT id, const char* fallback)
{
    CString s;
    // The fallback serves both a string that fails to load and one that loads empty.
    if (!AfxLoadString(id, s) || s.IsEmpty())
        s = fallback;
    return s;
}

void HideDlgItem(CWnd& dialog, int id)
{
    // A control that is not in the dialog is passed over silently.
    if (CWnd* item = dialog.GetDlgItem(id))
        item->ShowWindow(SW_HIDE);
}

void EnableDlgItem(CWnd& dialog, int id, BOOL enable)
{
    if (CWnd* item = dialog.GetDlgItem(id))
        item->EnableWindow(enable);
}

} // namespace vistrel::fillshadow
