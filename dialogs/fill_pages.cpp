/*
 * Runs three property pages that choose a fill: a gradient, a hatch or a picture used as texture.
 * Each writes its choice straight into the owner's m_fillInfo, and skips that step when it has no
 * owner. The gradient and hatch pages work alike: they build their thumbnails at initialisation
 * and again at each activation, and a list notification turns the item index into a fill mode and
 * refreshes the owner's preview. The texture page instead loads a file picked by the user, gives
 * the owner its pixels and shows the picture in a frame of its own.
 */
#include "dialogs/fill_pages.h"

#include "dialogs/fill_shadow_dlg.h"
#include "dialogs/fill_shadow_ids.h"
#include "dialogs/fill_shadow_support.h"
#include "platform/base/folders.h"
#include "platform/win/common_dialogs.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

using namespace vistrel::fillshadow;
namespace Gdiplus = vistrel::Gdiplus;

namespace {

// Side of a gradient thumbnail in pixels; the texture thumbnails and ThumbnailPlace use it as
// well, so changing it resizes both kinds.
constexpr int kGradientSwatch = 46;
constexpr int kHatchSwatch = 32;
const CSize kGradientSpacing(56, 54);
const CSize kHatchSpacing(40, 40);

// The list's selection mark on item, when the list has it; nothing is selected by it.
void MarkItem(CListCtrl& list, int item)
{
    // An index outside the list, such as -1, leaves the mark where it was.
    if (item >= 0 && item < list.GetItemCount())
        list.SetSelectionMark(item);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CFillGradientPage

IMPLEMENT_DYNCREATE(CFillGradientPage, CWnd)

BEGIN_MESSAGE_MAP(CFillGradientPage, CIconListPage)
ON_NOTIFY(LVN_ITEMCHANGED, kFillGradientList, OnItemChanged)
END_MESSAGE_MAP()

CFillGradientPage::CFillGradientPage() : CIconListPage(kFillGradientPage, kFillGradientList) {}

BOOL CFillGradientPage::OnInitDialog()
{
    CIconListPage::OnInitDialog();
    if (m_pOwner) {
        // The list is rebuilt before the mark is set, because MarkItem checks the index against
        // the list's item count.
        BuildThumbnails(255, m_pOwner->m_fillForeColor, m_pOwner->m_fillBackColor);
        // The owner's gradient marked, not selected.
        MarkItem(m_wndList, GradientItemOfMode(m_pOwner->m_fillInfo.Mode));
    }
    return TRUE;
}

BOOL CFillGradientPage::OnSetActive()
{
    // Rebuilding at each activation makes the swatches follow colours changed while another page
    // was in front.
    if (m_pOwner)
        BuildThumbnails(255, m_pOwner->m_fillForeColor, m_pOwner->m_fillBackColor);
    return CIconListPage::OnSetActive();
}

// The parameters are unnamed because they are ignored: the colours come from the owner's fill
// record, so the 255 and the COLORREFs passed by the callers have no effect here.
void CFillGradientPage::BuildThumbnails(BYTE, COLORREF, COLORREF)
{
    if (!m_pOwner)
        return;
    const DWORD fore = m_pOwner->m_fillInfo.ForeColor, back = m_pOwner->m_fillInfo.BackColor;
    RebuildIconList(
        m_wndList, m_images, kGradientSpacing, CSize(kGradientSwatch, kGradientSwatch), kGradientItems,
        [&](Gdiplus::Graphics& g, int i) { DrawGradientSwatch(g, i, kGradientSwatch, fore, back, false); }, true);
}

void CFillGradientPage::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    TakeNotifiedItem(pNMHDR);
    // A negative m_nCurItem stands for no item, and then the owner's mode and preview stay as they
    // are.
    if (m_pOwner && m_nCurItem >= 0) {
        m_pOwner->m_fillInfo.Mode = GradientModeOfItem(m_nCurItem);
        m_pOwner->RefreshPreview();
    }
    *pResult = 0;
}

// ---------------------------------------------------------------------------------------------
// CFillHatchPage

IMPLEMENT_DYNCREATE(CFillHatchPage, CWnd)

BEGIN_MESSAGE_MAP(CFillHatchPage, CIconListPage)
ON_NOTIFY(LVN_ITEMCHANGED, kFillHatchList, OnItemChanged)
END_MESSAGE_MAP()

CFillHatchPage::CFillHatchPage() : CIconListPage(kFillHatchPage, kFillHatchList) {}

BOOL CFillHatchPage::OnInitDialog()
{
    CIconListPage::OnInitDialog();
    if (m_pOwner) {
        BuildThumbnails(255, m_pOwner->m_fillForeColor, m_pOwner->m_fillBackColor);
        MarkItem(m_wndList, HatchItemOfMode(m_pOwner->m_fillInfo.Mode));
    }
    return TRUE;
}

BOOL CFillHatchPage::OnSetActive()
{
    if (m_pOwner)
        BuildThumbnails(255, m_pOwner->m_fillForeColor, m_pOwner->m_fillBackColor);
    return CIconListPage::OnSetActive();
}

void CFillHatchPage::BuildThumbnails(BYTE alpha, COLORREF fore, COLORREF back)
{
    // Unlike the gradient page, this one draws from its arguments; both callers pass alpha 255
    // with the owner's two fill colours.
    const DWORD foreArgb = ColorWithAlpha(alpha, fore), backArgb = ColorWithAlpha(alpha, back);
    RebuildIconList(
        m_wndList, m_images, kHatchSpacing, CSize(kHatchSwatch, kHatchSwatch), kHatchItems,
        [&](Gdiplus::Graphics& g, int i) { DrawHatchSwatch(g, i, kHatchSwatch, foreArgb, backArgb, true); }, true);
}

void CFillHatchPage::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    TakeNotifiedItem(pNMHDR);
    if (m_pOwner && m_nCurItem >= 0) {
        m_pOwner->m_fillInfo.Mode = HatchModeOfItem(m_nCurItem);
        // The foreground only for a hatch, the background for all but no fill.
        m_pOwner->m_wndFillForeColor.EnableWindow(m_nCurItem >= 2);
        // Traced by item: 0 disables both colour controls, 1 leaves only the background usable,
        // and 2 or above enables both.
        m_pOwner->m_wndFillBackColor.EnableWindow(m_nCurItem != 0);
        m_pOwner->RefreshPreview();
    }
    *pResult = 0;
}

// ---------------------------------------------------------------------------------------------
// CFillTexturePage

IMPLEMENT_DYNCREATE(CFillTexturePage, CWnd)

BEGIN_MESSAGE_MAP(CFillTexturePage, CPropertyPage)
ON_BN_CLICKED(kChooseImagesButton, OnChooseImages)
ON_CBN_SELCHANGE(kRepeatStyleCombo, OnRepeatStyleChange)
ON_EN_CHANGE(kScalingEdit, OnScalingChange)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CFillTexturePage::CFillTexturePage() : CPropertyPage(kFillTexturePage) {}

CFillTexturePage::~CFillTexturePage()
{
    // The page owns this GDI object, which RefreshPicture passes to ShowDrawnPicture; it is
    // released with the page object rather than with the window.
    if (m_shown)
        DeleteObject(m_shown);
}

void CFillTexturePage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, kScalingEdit, m_strScaling);
    DDX_Control(pDX, kTextureFrame, m_wndPicture);
    DDX_Control(pDX, kRepeatStyleCombo, m_wndRepeatStyle);
}

std::string CFillTexturePage::TextureFolder()
{
    // The installed data folder, then the executable's; the name in any letter case, as a
    // Windows-made folder may have it.
    std::error_code ec;
    // The first base folder with a directory of that name wins, and a plain file so named is
    // passed over. An empty result means there is none, which LoadTextureList takes as no
    // textures.
    for (const std::string& base : vistrel::FoldersBesideExecutable("")) {
        const std::string place = vistrel::FindNameIgnoringCase(base, "Texture");
        if (!place.empty() && std::filesystem::is_directory(place, ec))
            return place;
    }
    return std::string();
}

Gdiplus::Rect CFillTexturePage::ThumbnailPlace(int width, int height)
{
    if (width <= 0 || height <= 0)
        return Gdiplus::Rect(0, 0, 0, 0);
    // The smaller ratio is used so that both sides fit, and the other side is centred. A 92 x 46
    // picture gives kx 0.5 and ky 1, so k is 0.5 and the result is 46 x 23 at (0, 11), the 11.5
    // being cut to 11. A picture smaller than the swatch is enlarged.
    const float kx = float(kGradientSwatch) / float(width), ky = float(kGradientSwatch) / float(height);
    const float k = std::min(kx, ky);
    const int w = int(float(width) * k), h = int(float(height) * k);
    if (ky < kx)
        return Gdiplus::Rect(int((kGradientSwatch - float(width) * k) * 0.5f), 0, w, h);
    return Gdiplus::Rect(0, int((kGradientSwatch - float(height) * k) * 0.5f), w, h);
}

Gdiplus::Rect CFillTexturePage::FramePlace(int w, int h, int width, int height)
{
    if (width <= 0 || height <= 0)
        return Gdiplus::Rect(0, 0, 0, 0);
    // The picture's longer side fills the frame less 2 pixels at each end. For a 104 x 104 frame
    // and a 200 x 100 picture, the height is 100 * 100 / 200 = 50 and the top (104 - 50) / 2 = 27.
    // Multiplying before dividing matters, since 100 / 200 alone would be 0 in integers.
    if (width <= height) {
        const int fitted = width * (h - 4) / height;
        return Gdiplus::Rect((w - fitted) / 2, 2, fitted, h - 4);
    }
    const int fitted = height * (w - 4) / width;
    return Gdiplus::Rect(2, (h - fitted) / 2, w - 4, fitted);
}

BOOL CFillTexturePage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The template's repeat style and scaling fields are not shown.
    for (int id : {kRepeatStyleLabel, kRepeatStyleCombo, kScalingLabel, kScalingEdit, kScalingPercentLabel})
        HideDlgItem(*this, id);
    LoadTextureList();
    return TRUE;
}

// Works in two passes: the first keeps the files that open as pictures, the second opens each
// again for its thumbnail. The names are lowered but the paths in found keep their own case, so
// they still open where case counts. The order is that of the directory iterator, which is
// unspecified.
void CFillTexturePage::LoadTextureList()
{
    // Every file of the texture folder that loads as a picture, named in lower case.
    m_arrTextureNames.clear();
    const std::string folder = TextureFolder();
    std::vector<std::string> found;
    std::error_code ec;
    if (!folder.empty() && std::filesystem::is_directory(folder, ec)) {
        // The error_code forms end the loop on a folder error instead of throwing. An error from
        // is_regular_file skips just that entry, because increment sets ec anew before the loop
        // condition tests it.
        for (auto it = std::filesystem::directory_iterator(folder, ec);
             !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec))
                continue;
            Gdiplus::Bitmap picture(it->path().string());
            if (picture.GetLastStatus() != Gdiplus::Ok || picture.GetWidth() == 0 || picture.GetHeight() == 0)
                continue;
            std::string name = it->path().filename().string();
            // The lambda takes unsigned char because std::tolower is undefined for negative
            // values, which bytes above 127 become where char is signed.
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            m_arrTextureNames.emplace_back(name);
            found.push_back(it->path().string());
        }
    }

    // Their thumbnails, fitted into 46 x 46 with the black frame; no list shows them.
    auto images = std::make_unique<CImageList>();
    // Starts with room for 16 images and grows by 1. If creation fails, the names gathered above
    // remain and m_thumbnails is not replaced.
    if (!images->Create(kGradientSwatch, kGradientSwatch, ILC_COLOR32 | ILC_MASK, 16, 1))
        return;
    for (const std::string& path : found) {
        Gdiplus::Bitmap picture(path);
        const Gdiplus::Rect place = ThumbnailPlace(int(picture.GetWidth()), int(picture.GetHeight()));
        AddSwatch(
            *images, CSize(kGradientSwatch, kGradientSwatch),
            [&](Gdiplus::Graphics& g) { g.DrawImage(&picture, place); }, true);
    }
    m_thumbnails = std::move(images);
}

BOOL CFillTexturePage::OnSetActive()
{
    // The fill colours do not apply to a picture.
    if (m_pOwner) {
        m_pOwner->m_wndFillForeColor.EnableWindow(FALSE);
        m_pOwner->m_wndFillBackColor.EnableWindow(FALSE);
    }
    return CPropertyPage::OnSetActive();
}

BOOL CFillTexturePage::OnKillActive()
{
    // Pairs with OnSetActive, so the colour controls are usable again for the page shown next.
    if (m_pOwner) {
        m_pOwner->m_wndFillForeColor.EnableWindow(TRUE);
        m_pOwner->m_wndFillBackColor.EnableWindow(TRUE);
    }
    return CPropertyPage::OnKillActive();
}

void CFillTexturePage::OnChooseImages()
{
    // A picture file chosen becomes the texture of the owner's fill.
    const CString filter = LoadText(kTextureFilter, "");
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter.c_str(), this);
    if (dialog.DoModal() != IDOK)
        return;
    const std::string path = dialog.GetPathName().str();
    if (m_pOwner) {
        m_pOwner->m_fillInfo.Mode = kTextureFill;
        m_pOwner->m_fillInfo.TexturePos = -1;
    }
    m_pPicture = std::make_unique<Gdiplus::Bitmap>(path, true);
    if (m_pOwner) {
        // The owner's texture comes from a second load of the file, so it does not depend on
        // m_pPicture, which OnDestroy drops.
        const Gdiplus::Bitmap second(path, true);
        m_pOwner->m_fillInfo.Texture = std::make_unique<vistrel::PixelBuffer>(second.Pixels());
    }
    RefreshPicture();
}

void CFillTexturePage::RefreshPicture()
{
    // The checkerboard with the picture fitted over it.
    if (!m_pPicture)
        return;
    // Borrowed from m_pPicture, which must stay in place while the drawing function uses it.
    const Gdiplus::Bitmap* picture = m_pPicture.get();
    ShowDrawnPicture(m_wndPicture, m_shown, [picture](Gdiplus::Graphics& g, const RECT& rc) {
        const int w = rc.right - rc.left, h = rc.bottom - rc.top;
        // Drawn before the picture so that it shows through transparent parts and around the
        // edges; a picture without size leaves the checkerboard alone.
        FillCheckerboard(g, Gdiplus::Rect(0, 0, w, h));
        if (picture->GetWidth() == 0 || picture->GetHeight() == 0)
            return;
        const Gdiplus::Rect place = FramePlace(w, h, int(picture->GetWidth()), int(picture->GetHeight()));
        g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        g.DrawImage(const_cast<Gdiplus::Bitmap*>(picture), place);
    });
}

void CFillTexturePage::OnRepeatStyleChange()
{
    // Read and kept; nothing uses either value.
    if (m_wndRepeatStyle.m_hWnd)
        m_repeatStyle = m_wndRepeatStyle.GetCurSel();
}

void CFillTexturePage::OnScalingChange()
{
    // The text is kept as typed, not turned into a number; without the edit control the earlier
    // text stays.
    if (CWnd* edit = GetDlgItem(kScalingEdit))
        m_strScaling = edit->GetWindowText();
}

void CFillTexturePage::OnDestroy()
{
    // The picture goes with the page's window.
    m_pPicture.reset();
    // From here on RefreshPicture returns at once, as it needs m_pPicture.
    CPropertyPage::OnDestroy();
}
