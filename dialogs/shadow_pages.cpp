/*
 * Fills three icon-list pages with pictures of shadow styles, hatches and gradients, and turns a
 * pick in one of them into changes of the hosting dialog's shadow record. Each step asks OwnersOf
 * for the dialogs that are set and works through the returned ShadowOwner entries, so the same
 * page code serves both hosts. A pick runs from the list notification through the current item
 * index into the record, and then to the owner's preview. The host must set its owner pointer
 * before the page initialises, because without an owner the hatch and gradient lists are not built
 * and picks change nothing.
 */
#include "dialogs/shadow_pages.h"

#include "dialogs/fill_shadow_dlg.h"
#include "dialogs/fill_shadow_ids.h"
#include "dialogs/fill_shadow_support.h"
#include "dialogs/shadow_setup_dlg.h"

#include <vector>

using namespace vistrel::fillshadow;
namespace Gdiplus = vistrel::Gdiplus;

namespace {

constexpr int kGradientSwatch = 46;
constexpr int kHatchSwatch = 32;
const CSize kStyleSpacing(70, 65);
const CSize kStyleSwatch(55, 40);

// What a shadow page reads and changes of one owner.
struct ShadowOwner {
    // A reference into the dialog itself: writes through it change the host's record directly, and
    // the entry must not outlive the dialog.
    SHADOWINFO& shadow;
    // The two colours are copies taken when OwnersOf runs. Call OwnersOf again after a colour
    // change instead of keeping its result.
    COLORREF fore;
    COLORREF back;
    CWnd& foreControl;
    CWnd& backControl;
    CFillShadowDlg* fillShadow; // exactly one of the two is set
    CShadowSetupDlg* shadowDialog;

    void RefreshPreview() const
    {
        if (fillShadow)
            fillShadow->RefreshPreview();
        else
            shadowDialog->RefreshPreview();
    }
};

// The owners that are set, the Fill and Shadow dialog first.
std::vector<ShadowOwner> OwnersOf(CFillShadowDlg* fillShadow, CShadowSetupDlg* shadowDialog)
{
    // Built anew for each step, so an owner pointer set later is picked up without any
    // registration.
    std::vector<ShadowOwner> owners;
    if (fillShadow)
        owners.push_back({fillShadow->m_shadowInfo, fillShadow->m_shadowForeColor, fillShadow->m_shadowBackColor,
                          fillShadow->m_wndShadowForeColor, fillShadow->m_wndShadowBackColor, fillShadow, nullptr});
    if (shadowDialog)
        owners.push_back({shadowDialog->m_shadowInfo, shadowDialog->m_foreColor, shadowDialog->m_backColor,
                          shadowDialog->m_wndForeColor, shadowDialog->m_wndBackColor, nullptr, shadowDialog});
    return owners;
}

// Offsets, angle and scale of the styles 1 to 11.
struct StyleGeometry {
    int offsetX, offsetY, angle;
    float scale;
};
// Indexed by style. Entry 0 only keeps index and style equal, since ApplyShadowStyle handles style
// 0 before it reads the table. Style 5, for example, moves the shadow 30 left and 24 up and
// enlarges it to 1.25; style 7 keeps the offsets at 0 and sets the angle to 60. Styles from 12 on
// have no entry and keep the offsets and scale the record already holds.
constexpr StyleGeometry kStyleGeometry[12] = {
    {0, 0, 0, 1.0f},     {15, 12, 0, 1.0f},    {-15, 12, 0, 1.0f},   {15, -12, 0, 1.0f},
    {-15, -12, 0, 1.0f}, {-30, -24, 0, 1.25f}, {-45, -36, 0, 0.75f}, {0, 0, 60, 1.0f},
    {0, 0, -60, 1.0f},   {0, 0, 120, 1.0f},    {0, 0, -120, 1.0f},   {0, 0, 180, 1.0f},
};

// The style pictures: the shadow figure (a rectangle, a polygon or nothing) and the body.
struct StylePicture {
    int points; // 0 none, 2 a rectangle (x, y, width, height), 4 a polygon
    Gdiplus::Point figure[4];
    Gdiplus::Rect body;
};
// Coordinates lie within the 55 by 40 swatch. For style 1 the shadow starts at (12, 12) and the
// body at (4, 4), both 39 by 24, so a strip 8 wide shows at the right and below. The order must
// match the style numbers, because the list index is used as the style.
const StylePicture kStylePictures[kShadowStyles] = {
    {0, {}, {6, 6, 43, 28}},
    {2, {{12, 12}, {39, 24}}, {4, 4, 39, 24}},
    {2, {{4, 12}, {39, 24}}, {12, 4, 39, 24}},
    {2, {{12, 4}, {39, 24}}, {4, 12, 39, 24}},
    {2, {{4, 4}, {39, 24}}, {12, 12, 39, 24}},
    {2, {{4, 4}, {45, 30}}, {12, 12, 39, 24}},
    {2, {{4, 4}, {33, 18}}, {12, 12, 39, 24}},
    {4, {{4, 30}, {43, 30}, {55, 18}, {16, 18}}, {4, 6, 39, 24}},
    {4, {{12, 30}, {51, 30}, {39, 18}, {0, 18}}, {12, 6, 39, 24}},
    {4, {{0, 28}, {39, 28}, {55, 38}, {16, 38}}, {1, 4, 39, 24}},
    {4, {{16, 28}, {55, 28}, {39, 38}, {0, 38}}, {15, 4, 38, 24}},
    {2, {{8, 26}, {40, 38}}, {8, 2, 39, 24}},
    {2, {{14, 8}, {39, 24}}, {4, 4, 39, 24}},
    {4, {{0, 34}, {39, 34}, {55, 18}, {16, 18}}, {4, 5, 39, 24}},
};

void DrawStylePicture(Gdiplus::Graphics& g, int style)
{
    const StylePicture& p = kStylePictures[style];
    Gdiplus::SolidBrush black(Gdiplus::Color(0xFF000000));
    // The second point of a rectangle is its size, not a corner: {12, 12}, {39, 24} fills from
    // (12, 12) to (51, 36).
    if (p.points == 2)
        g.FillRectangle(&black, p.figure[0].X, p.figure[0].Y, p.figure[1].X, p.figure[1].Y);
    else if (p.points == 4)
        g.FillPolygon(&black, p.figure, 4);
    // The body comes after the figure, so that it covers the part of the shadow behind it.
    Gdiplus::SolidBrush white(Gdiplus::Color(0xFFFFFFFF));
    g.FillRectangle(&white, p.body);
    Gdiplus::Pen pen(Gdiplus::Color(0xFF000000), 1.0f);
    g.DrawRectangle(&pen, p.body);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CShapeStypePage

IMPLEMENT_DYNCREATE(CShapeStypePage, CWnd)

BEGIN_MESSAGE_MAP(CShapeStypePage, CIconListPage)
ON_NOTIFY(LVN_ITEMCHANGED, kShadowStyleList, OnItemChanged)
END_MESSAGE_MAP()

CShapeStypePage::CShapeStypePage() : CIconListPage(kShadowStylePage, kShadowStyleList) {}

BOOL CShapeStypePage::OnInitDialog()
{
    CIconListPage::OnInitDialog();
    BuildThumbnails();
    return TRUE;
}

BOOL CShapeStypePage::OnSetActive()
{
    return CIconListPage::OnSetActive();
}

BOOL CShapeStypePage::OnKillActive()
{
    // ApplyShadowStyle may have disabled one or both colour controls; leaving the page hands them
    // back enabled for the pages that follow.
    for (const ShadowOwner& owner : OwnersOf(m_pFillShadowOwner, m_pShadowOwner)) {
        owner.foreControl.EnableWindow(TRUE);
        owner.backControl.EnableWindow(TRUE);
    }
    return CIconListPage::OnKillActive();
}

void CShapeStypePage::BuildThumbnails()
{
    // Each name is loaded from a string id counted up from kFirstStyleName, so those strings must
    // be consecutive and in style order.
    RebuildIconList(
        m_wndList, m_images, kStyleSpacing, kStyleSwatch, kShadowStyles,
        [](Gdiplus::Graphics& g, int s) { DrawStylePicture(g, s); }, false,
        [](int s) { return LoadText(kFirstStyleName + UINT(s), ""); });
}

void CShapeStypePage::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    TakeNotifiedItem(pNMHDR);
    // The index can be negative when no item is current, and then the record stays as it is.
    if (m_nCurItem >= 0 && m_nCurItem < kShadowStyles)
        ApplyShadowStyle(m_nCurItem);
    *pResult = 0;
}

void CShapeStypePage::ApplyShadowStyle(int style)
{
    if (style < 0 || style >= kShadowStyles)
        return;
    // The order of the steps below matters: the fill mode is settled first, then the style's own
    // settings may override it, and the owner is told last, when the record is complete.
    for (const ShadowOwner& owner : OwnersOf(m_pFillShadowOwner, m_pShadowOwner)) {
        SHADOWINFO& shadow = owner.shadow;
        // Both colour controls enabled.
        owner.foreControl.EnableWindow(TRUE);
        owner.backControl.EnableWindow(TRUE);
        // A shadow without fill becomes solid.
        if (shadow.FillMode == kNoFill)
            shadow.FillMode = kSolidFill;
        // A solid shadow has only its background colour.
        if (shadow.FillMode == kSolidFill) {
            // Style 0 ends with both controls disabled and other styles with a solid fill keep
            // this state; a hatch or gradient fill leaves both enabled.
            owner.foreControl.EnableWindow(FALSE);
            owner.backControl.EnableWindow(TRUE);
        }
        // The style's own settings.
        if (style == 0) {
            // This undoes the change to solid made above. An earlier hatch or gradient is not
            // remembered: after a hatched shadow, picking style 0 and then style 1 gives a solid
            // one.
            shadow.FillMode = kNoFill;
            owner.foreControl.EnableWindow(FALSE);
            owner.backControl.EnableWindow(FALSE);
        } else if (style <= 11) {
            const StyleGeometry& g = kStyleGeometry[style];
            shadow.OffsetX = float(g.offsetX);
            shadow.OffsetY = float(g.offsetY);
            shadow.Angle = g.angle;
            shadow.ShadowScale = g.scale;
        } else if (style == 12 && owner.shadowDialog) {
            // Only the angle is reset, and only under the Shadow dialog; offsets and scale are
            // kept.
            shadow.Angle = 0;
        }
        // The style itself.
        shadow.ShadowMode = style;
        // The owner shows it.
        if (owner.fillShadow) {
            owner.fillShadow->RefreshPreview();
        } else {
            const BOOL offsets = style != 0;
            // This call reads offsets, angle, scale and style back from the record, so it must
            // follow all the assignments above. It also redraws the dial and the preview.
            owner.shadowDialog->EnableShadowControls(offsets, IsSlopeStyle(style) ? TRUE : FALSE);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// CShapeHatchPage

IMPLEMENT_DYNCREATE(CShapeHatchPage, CWnd)

BEGIN_MESSAGE_MAP(CShapeHatchPage, CIconListPage)
ON_NOTIFY(LVN_ITEMCHANGED, kShadowHatchList, OnItemChanged)
END_MESSAGE_MAP()

CShapeHatchPage::CShapeHatchPage() : CIconListPage(kShadowHatchPage, kShadowHatchList) {}

BOOL CShapeHatchPage::OnInitDialog()
{
    CIconListPage::OnInitDialog();
    for (const ShadowOwner& owner : OwnersOf(m_pFillShadowOwner, m_pShadowOwner)) {
        // The list has to be filled before the item count is tested below.
        BuildThumbnails(255, owner.fore, owner.back);
        const int item = HatchItemOfMode(owner.shadow.FillMode);
        // The fill mode may be one of the gradients, which this page does not list, so the index
        // is checked before use.
        if (item >= 0 && item < m_wndList.GetItemCount())
            m_wndList.SetSelectionMark(item);
    }
    return TRUE;
}

BOOL CShapeHatchPage::OnSetActive()
{
    // Colours may have changed while another page was shown, so the swatches are rebuilt each time
    // the page comes up.
    for (const ShadowOwner& owner : OwnersOf(m_pFillShadowOwner, m_pShadowOwner))
        BuildThumbnails(255, owner.fore, owner.back);
    return CIconListPage::OnSetActive();
}

void CShapeHatchPage::BuildThumbnails(BYTE alpha, COLORREF fore, COLORREF back)
{
    const DWORD foreArgb = ColorWithAlpha(alpha, fore), backArgb = ColorWithAlpha(alpha, back);
    // The drawing callback captures the two local colours by reference, so it may be called only
    // until this method returns.
    RebuildIconList(
        m_wndList, m_images, CSize(40, 40), CSize(kHatchSwatch, kHatchSwatch), kHatchItems,
        [&](Gdiplus::Graphics& g, int i) { DrawHatchSwatch(g, i, kHatchSwatch, foreArgb, backArgb, false); }, true);
}

void CShapeHatchPage::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    TakeNotifiedItem(pNMHDR);
    if (m_nCurItem >= 0) {
        const int i = m_nCurItem;
        for (const ShadowOwner& owner : OwnersOf(m_pFillShadowOwner, m_pShadowOwner)) {
            owner.shadow.FillMode = HatchModeOfItem(i);
            if (owner.shadowDialog && i == 0) {
                // Under the Shadow dialog no fill means no shadow.
                owner.foreControl.EnableWindow(FALSE);
                owner.backControl.EnableWindow(FALSE);
                owner.shadow.ShadowMode = 0;
            } else {
                // Item 0 is no fill, item 1 solid and items from 2 on hatches. Item 1 therefore
                // leaves only the background control enabled, while item 5 enables both. Item 0
                // gets here only under the Fill and Shadow dialog, where it disables both and
                // leaves the shadow style alone.
                owner.foreControl.EnableWindow(i >= 2);
                owner.backControl.EnableWindow(i != 0);
            }
            owner.RefreshPreview();
        }
    }
    *pResult = 0;
}

// ---------------------------------------------------------------------------------------------
// CShapeGradPage

IMPLEMENT_DYNCREATE(CShapeGradPage, CWnd)

BEGIN_MESSAGE_MAP(CShapeGradPage, CIconListPage)
ON_NOTIFY(LVN_ITEMCHANGED, kShadowGradientList, OnItemChanged)
END_MESSAGE_MAP()

CShapeGradPage::CShapeGradPage() : CIconListPage(kShadowGradientPage, kShadowGradientList) {}

BOOL CShapeGradPage::OnInitDialog()
{
    CIconListPage::OnInitDialog();
    for (const ShadowOwner& owner : OwnersOf(m_pFillShadowOwner, m_pShadowOwner))
        BuildThumbnails(255, owner.fore, owner.back);
    return TRUE;
}

BOOL CShapeGradPage::OnSetActive()
{
    // As on the hatch page, this catches colour changes made while the page was hidden.
    for (const ShadowOwner& owner : OwnersOf(m_pFillShadowOwner, m_pShadowOwner))
        BuildThumbnails(255, owner.fore, owner.back);
    return CIconListPage::OnSetActive();
}

void CShapeGradPage::BuildThumbnails(BYTE, COLORREF, COLORREF)
{
    // Built for each owner in turn: the last one's list stays.
    for (const ShadowOwner& owner : OwnersOf(m_pFillShadowOwner, m_pShadowOwner)) {
        // These are the record's own ARGB values, alpha included, unlike the hatch swatches, which
        // take the colours passed in. A caller must therefore store new colours in the record
        // before it asks for a rebuild.
        const DWORD fore = owner.shadow.ForeColor, back = owner.shadow.BackColor;
        RebuildIconList(
            m_wndList, m_images, CSize(56, 54), CSize(kGradientSwatch, kGradientSwatch), kGradientItems,
            [&](Gdiplus::Graphics& g, int i) { DrawGradientSwatch(g, i, kGradientSwatch, fore, back, true); }, true);
    }
}

void CShapeGradPage::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    TakeNotifiedItem(pNMHDR);
    if (m_nCurItem >= 0)
        for (const ShadowOwner& owner : OwnersOf(m_pFillShadowOwner, m_pShadowOwner)) {
            // The mode replaces whatever fill the Style or Hatch page had set, since all three
            // pages write the same field.
            owner.shadow.FillMode = GradientModeOfItem(m_nCurItem);
            owner.RefreshPreview();
        }
    *pResult = 0;
}
