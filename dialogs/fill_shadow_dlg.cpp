#include "dialogs/fill_shadow_dlg.h"

#include "dialogs/fill_shadow_ids.h"
#include "dialogs/fill_shadow_support.h"
#include "dialogs/format_dialog.h"
#include "editor/dialog_runners.h"
#include "editor/kanvo_view.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace vistrel::fillshadow;
namespace Gdiplus = vistrel::Gdiplus;

namespace {

// Where the sheets go in the dialog's client area when the font leaves them room there.
const CPoint kFillSheetPlace(20, 22);
const CPoint kShadowSheetPlace(20, 268);
// The gap between a label's etched line and a sheet moved below it.
constexpr int kBelowLineGap = 2;

CRect ChildRect(const CWnd& parent, int id)
{
    CRect r(0, 0, 0, 0);
    if (CWnd* child = parent.GetDlgItem(id)) {
        child->GetWindowRect(&r);
        parent.ScreenToClient(&r);
    }
    return r;
}

bool Overlap(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

const bool registered = [] {
    vistrel::GetDialogRunners().fillShadow = [](SHADOWINFO& shadow, REGIONINFO& fill, CKanvoView& view) {
        CFillShadowDlg dialog(&shadow, &fill, &view, nullptr);
        return dialog.DoModal();
    };
    return true;
}();

} // namespace

BEGIN_MESSAGE_MAP(CFillShadowDlg, CDialog)
ON_BN_CLICKED(kOkButton, OnOkButton)
ON_BN_CLICKED(kApplyButton, OnApply)
ON_WM_HSCROLL()
ON_EN_KILLFOCUS(kFillPercent, OnFillPercentKillFocus)
ON_EN_KILLFOCUS(kShadowPercent, OnShadowPercentKillFocus)
ON_CBN_SELCHANGE(kFillForeCombo, OnFillForeColorChange)
ON_CBN_SELCHANGE(kFillBackCombo, OnFillBackColorChange)
ON_CBN_SELCHANGE(kShadowForeCombo, OnShadowForeColorChange)
ON_CBN_SELCHANGE(kShadowBackCombo, OnShadowBackColorChange)
ON_WM_PAINT()
END_MESSAGE_MAP()

CFillShadowDlg::CFillShadowDlg(SHADOWINFO* shadow, REGIONINFO* fill, CKanvoView* view, CWnd* pParent)
    : CDialog(kFillShadowDialog, pParent), m_pView(view)
{
    if (shadow)
        m_shadowInfo.CopyFrom(*shadow);
    if (fill)
        m_fillInfo.CopyFrom(*fill);
    m_fillForeColor = vistrel::ColorRefFromArgb(m_fillInfo.ForeColor);
    m_fillBackColor = vistrel::ColorRefFromArgb(m_fillInfo.BackColor);
    m_shadowForeColor = vistrel::ColorRefFromArgb(m_shadowInfo.ForeColor);
    m_shadowBackColor = vistrel::ColorRefFromArgb(m_shadowInfo.BackColor);
    m_fillTransparency = vistrel::SliderFromAlpha(m_fillInfo.Alpha);
    m_shadowTransparency = vistrel::SliderFromAlpha(m_shadowInfo.Alpha);
}

CFillShadowDlg::~CFillShadowDlg()
{
    if (m_preview)
        DeleteObject(m_preview);
}

void CFillShadowDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kShadowSlider, m_wndShadowSlider);
    DDX_Control(pDX, kFillSlider, m_wndFillSlider);
    DDX_Control(pDX, kShadowPercent, m_wndShadowPercent);
    DDX_Control(pDX, kFillPercent, m_wndFillPercent);
    DDX_Control(pDX, kPreview, m_wndPreview);
    DDX_Control(pDX, kFillForeCombo, m_wndFillForeColor);
    DDX_Control(pDX, kFillBackCombo, m_wndFillBackColor);
    DDX_Control(pDX, kShadowForeCombo, m_wndShadowForeColor);
    DDX_Control(pDX, kShadowBackCombo, m_wndShadowBackColor);
}

BOOL CFillShadowDlg::OnInitDialog()
{
    // Base initialisation.
    CDialog::OnInitDialog();
    HideDlgItem(*this, kPredefinedLabel);

    // The four colour lists, each on its colour.
    FillColorList(m_wndFillForeColor, m_fillForeColor);
    FillColorList(m_wndFillBackColor, m_fillBackColor);
    FillColorList(m_wndShadowForeColor, m_shadowForeColor);
    FillColorList(m_wndShadowBackColor, m_shadowBackColor);

    // The pages, each with this dialog as its owner; the texture page is built but not added.
    m_fillSheet.AddPage(&m_fillHatchPage);
    m_fillSheet.AddPage(&m_fillGradientPage);
    m_shadowSheet.AddPage(&m_shadowStylePage);
    m_shadowSheet.AddPage(&m_shadowHatchPage);
    m_shadowSheet.AddPage(&m_shadowGradPage);
    m_fillHatchPage.m_pOwner = this;
    m_fillGradientPage.m_pOwner = this;
    m_shadowStylePage.m_pFillShadowOwner = this;
    m_shadowHatchPage.m_pFillShadowOwner = this;
    m_shadowGradPage.m_pFillShadowOwner = this;

    // Both sheets as visible children, placed under their labels.
    m_fillSheet.Create(this, WS_CHILD | WS_VISIBLE, WS_EX_CONTROLPARENT);
    m_shadowSheet.Create(this, WS_CHILD | WS_VISIBLE, WS_EX_CONTROLPARENT);
    PlaceSheets();

    // The sliders and the percent boxes.
    for (CSliderCtrl* slider : {&m_wndFillSlider, &m_wndShadowSlider}) {
        slider->SetRange(0, 255);
        slider->SetTicFreq(26);
    }
    m_wndFillSlider.SetPos(m_fillTransparency);
    m_wndShadowSlider.SetPos(m_shadowTransparency);
    m_wndFillPercent.SetWindowText(vistrel::PercentText(m_fillTransparency).c_str());
    m_wndShadowPercent.SetWindowText(vistrel::PercentText(m_shadowTransparency).c_str());

    // The fill sheet on Gradient for a gradient fill, else on Hatch; the shadow sheet on Style.
    m_fillSheet.SetActivePage(m_fillInfo.Mode >= kFirstGradientFill ? 1 : 0);
    m_shadowSheet.SetActivePage(0);

    // Apply disabled, then enabled again by the first preview.
    EnableDlgItem(*this, kApplyButton, FALSE);
    RefreshPreview();
    return TRUE;
}

void CFillShadowDlg::PlaceSheets()
{
    CRect fill(0, 0, 0, 0), shadow(0, 0, 0, 0);
    m_fillSheet.GetWindowRect(&fill);
    m_shadowSheet.GetWindowRect(&shadow);
    fill.OffsetRect(kFillSheetPlace.x - fill.left, kFillSheetPlace.y - fill.top);
    shadow.OffsetRect(kShadowSheetPlace.x - shadow.left, kShadowSheetPlace.y - shadow.top);
    const CRect fillLabel = ChildRect(*this, kFillLabel), fillLine = ChildRect(*this, kFillLine);
    CRect shadowLabel = ChildRect(*this, kShadowLabel), shadowLine = ChildRect(*this, kShadowLine);
    // With a font larger than the one the places were made for, a sheet at its place would cover
    // a label or the other sheet: each then goes just below its label's etched line.
    const bool crowded = Overlap(fill, fillLabel) || Overlap(fill, fillLine) || Overlap(fill, shadowLabel) ||
                         Overlap(fill, shadowLine) || Overlap(fill, shadow) || Overlap(shadow, shadowLabel) ||
                         Overlap(shadow, shadowLine);
    if (crowded) {
        fill.OffsetRect(0, std::max(fillLabel.bottom, fillLine.bottom) + kBelowLineGap - fill.top);
        shadow.OffsetRect(0, std::max(shadowLabel.bottom, shadowLine.bottom) + kBelowLineGap - shadow.top);
    }
    MakeRoomForSheets(fill, shadow, shadowLabel, shadowLine);
    m_fillSheet.SetWindowPos(nullptr, fill.left, fill.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_shadowSheet.SetWindowPos(nullptr, shadow.left, shadow.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CFillShadowDlg::MakeRoomForSheets(const CRect& fill, CRect& shadow, CRect& shadowLabel, CRect& shadowLine)
{
    // Sheets taller or wider than the template leaves room for, even below their lines: the
    // shadow half, the controls on the right and the buttons below move away from them, and the
    // dialog grows by as much.
    auto moveChild = [this](int id, int dx, int dy) {
        if (CWnd* child = GetDlgItem(id)) {
            const CRect r = ChildRect(*this, id);
            child->SetWindowPos(nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    };
    // The shadow label, its line and its sheet below the fill sheet.
    const int down = fill.bottom + kBelowLineGap - std::min(shadowLabel.top, shadowLine.top);
    if (down > 0) {
        moveChild(kShadowLabel, 0, down);
        moveChild(kShadowLine, 0, down);
        shadowLabel.OffsetRect(0, down);
        shadowLine.OffsetRect(0, down);
        shadow.OffsetRect(0, down);
    }
    // The controls on the right beyond both sheets, the buttons below the shadow sheet.
    const CRect rightTop = ChildRect(*this, kPreviewGroup), bottomLine = ChildRect(*this, kBottomLine);
    const int right = std::max(0, std::max(fill.right, shadow.right) + 2 * kBelowLineGap - rightTop.left);
    const int below = std::max(0, shadow.bottom + 2 * kBelowLineGap - bottomLine.top);
    if (right == 0 && below == 0)
        return;
    for (CWnd* child : std::vector<CWnd*>(Children())) {
        if (child == &m_fillSheet || child == &m_shadowSheet)
            continue;
        CRect r;
        child->GetWindowRect(&r);
        ScreenToClient(&r);
        const bool inBottomRow = r.top >= bottomLine.top;
        const bool onTheRight = r.left >= rightTop.left;
        const int dx = onTheRight || (inBottomRow && child->GetDlgCtrlID() != kBottomLine) ? right : 0;
        const int dy = inBottomRow ? below : 0;
        if (child->GetDlgCtrlID() == kBottomLine)
            child->SetWindowPos(nullptr, r.left, r.top + dy, r.Width() + right, r.Height(),
                                SWP_NOZORDER | SWP_NOACTIVATE);
        else if (dx || dy)
            child->SetWindowPos(nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The dialog around it all.
    CRect frame;
    GetWindowRect(&frame);
    SetWindowPos(nullptr, 0, 0, frame.Width() + right, frame.Height() + below,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CFillShadowDlg::RefreshPreview()
{
    const SHADOWINFO& shadow = m_shadowInfo;
    const REGIONINFO& fill = m_fillInfo;
    // The slope transform goes by the Angle alone, whatever the style.
    ShowDrawnPicture(m_wndPreview, m_preview, [&](Gdiplus::Graphics& g, const RECT& rc) {
        DrawShadowScene(g, rc, shadow, fill, shadow.Angle != 0);
    });
    m_wndPreview.UpdateWindow();
    EnableDlgItem(*this, kApplyButton, TRUE);
}

void CFillShadowDlg::SetFillTransparency(int position)
{
    m_fillTransparency = position;
    m_fillInfo.Alpha = vistrel::AlphaFromSlider(position);
    SetColorAlpha(m_fillInfo.ForeColor, m_fillInfo.Alpha);
    SetColorAlpha(m_fillInfo.BackColor, m_fillInfo.Alpha);
}

void CFillShadowDlg::SetShadowTransparency(int position)
{
    m_shadowTransparency = position;
    m_shadowInfo.Alpha = vistrel::AlphaFromSlider(position);
    SetColorAlpha(m_shadowInfo.ForeColor, m_shadowInfo.Alpha);
    SetColorAlpha(m_shadowInfo.BackColor, m_shadowInfo.Alpha);
}

void CFillShadowDlg::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    const int id = pScrollBar ? pScrollBar->GetDlgCtrlID() : 0;
    if (id == kFillSlider) {
        SetFillTransparency(m_wndFillSlider.GetPos());
        m_wndFillPercent.SetWindowText(vistrel::PercentText(m_fillTransparency).c_str());
    } else if (id == kShadowSlider) {
        SetShadowTransparency(m_wndShadowSlider.GetPos());
        m_wndShadowPercent.SetWindowText(vistrel::PercentText(m_shadowTransparency).c_str());
    }
    RefreshPreview();
    CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CFillShadowDlg::OnPercentKillFocus(CEdit& box, CSliderCtrl& slider, bool fill)
{
    // The typed number; text that is not one reads as 0.
    const std::string text = box.GetWindowText();
    const long n = std::strtol(text.c_str(), nullptr, 10);
    if (n >= 0 && n <= 100) {
        // As after a move of the slider to n x 2.55.
        const int t = int(double(n) * 2.55);
        if (fill)
            SetFillTransparency(t);
        else
            SetShadowTransparency(t);
        slider.SetPos(t);
        RefreshPreview();
    } else {
        // Out of range: said, nothing changed.
        AfxMessageBox("The transparency must be a percentage between 0 and 100.", MB_OK | MB_ICONEXCLAMATION);
    }
    // The slider shown again, Apply enabled.
    slider.Invalidate();
    EnableDlgItem(*this, kApplyButton, TRUE);
}

void CFillShadowDlg::OnFillPercentKillFocus()
{
    OnPercentKillFocus(m_wndFillPercent, m_wndFillSlider, true);
}

void CFillShadowDlg::OnShadowPercentKillFocus()
{
    OnPercentKillFocus(m_wndShadowPercent, m_wndShadowSlider, false);
}

void CFillShadowDlg::AfterFillColorPick()
{
    // The fill sheet shows one of its pages whatever page is active: both follow the colours.
    if (m_fillHatchPage.m_hWnd)
        m_fillHatchPage.BuildThumbnails(255, m_fillForeColor, m_fillBackColor);
    if (m_fillGradientPage.m_hWnd)
        m_fillGradientPage.BuildThumbnails(255, m_fillForeColor, m_fillBackColor);
    // The preview.
    RefreshPreview();
}

void CFillShadowDlg::AfterShadowColorPick()
{
    // The shadow's colour pages, while one of them shows.
    const int active = m_shadowSheet.GetActiveIndex();
    if (active == 1 || active == 2) {
        if (m_shadowHatchPage.m_hWnd)
            m_shadowHatchPage.BuildThumbnails(255, m_shadowForeColor, m_shadowBackColor);
        if (m_shadowGradPage.m_hWnd)
            m_shadowGradPage.BuildThumbnails(255, m_shadowForeColor, m_shadowBackColor);
    }
    // The preview.
    RefreshPreview();
}

void CFillShadowDlg::OnFillForeColorChange()
{
    if (PickListedColor(m_wndFillForeColor, m_fillForeColor, m_fillInfo.ForeColor, m_fillInfo.Alpha, nullptr))
        AfterFillColorPick();
}

void CFillShadowDlg::OnFillBackColorChange()
{
    if (PickListedColor(m_wndFillBackColor, m_fillBackColor, m_fillInfo.BackColor, m_fillInfo.Alpha, nullptr))
        AfterFillColorPick();
}

void CFillShadowDlg::OnShadowForeColorChange()
{
    if (PickListedColor(m_wndShadowForeColor, m_shadowForeColor, m_shadowInfo.ForeColor, m_shadowInfo.Alpha, nullptr))
        AfterShadowColorPick();
}

void CFillShadowDlg::OnShadowBackColorChange()
{
    if (PickListedColor(m_wndShadowBackColor, m_shadowBackColor, m_shadowInfo.BackColor, m_shadowInfo.Alpha, nullptr))
        AfterShadowColorPick();
}

void CFillShadowDlg::OnPaint()
{
    CPaintDC dc(this);
    RefreshPreview();
}

void CFillShadowDlg::OnApply()
{
    // The texture: the page's picture for a texture fill when it holds one; none for any
    // other fill.
    if (m_fillInfo.Mode == kTextureFill) {
        const Gdiplus::Bitmap* picture = m_fillTexturePage.Picture();
        if (picture && picture->GetWidth() > 0 && picture->GetHeight() > 0)
            m_fillInfo.Texture = std::make_unique<vistrel::PixelBuffer>(picture->Pixels());
    } else {
        m_fillInfo.Texture.reset();
    }
    // The apply rule: the first selected shape, or the defaults for new shapes.
    if (m_pView)
        m_pView->ApplyStyleRecords(nullptr, &m_fillInfo, &m_shadowInfo);
    // Apply waits for the next change.
    EnableDlgItem(*this, kApplyButton, FALSE);
}

void CFillShadowDlg::OnOkButton()
{
    OnApply();
    EndDialog(IDOK);
}
