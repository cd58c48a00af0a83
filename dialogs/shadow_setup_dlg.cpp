/*
 * Edits a private copy of a shadow record, with a live preview, a turnable angle dial and the
 * three shadow pages on an embedded sheet. Handlers for the sliders, nudge buttons, angle spin,
 * dial and colour lists write their change into the copy, bring the shown numbers into line and
 * redraw. Picks on the pages write into the same copy directly, and a style pick then calls
 * EnableShadowControls to reload the fields. The copy leaves the dialog only through OnApply,
 * which hands it to the view; OK applies and then closes. The fill record is also a copy and
 * serves only to draw the preview.
 */
#include "dialogs/shadow_setup_dlg.h"

#include "dialogs/fill_shadow_ids.h"
#include "dialogs/fill_shadow_support.h"
#include "dialogs/format_dialog.h"
#include "editor/dialog_runners.h"
#include "editor/kanvo_view.h"
#include "platform/base/float_int.h"
#include "platform/win/icons.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

using namespace vistrel::fillshadow;
namespace Gdiplus = vistrel::Gdiplus;

namespace {

// The divisor lies just below pi, which makes the factor a hair too large. That helps the
// truncation in DialAngle: half a turn comes out as about 180.000003 and is cut to 180, not 179.
constexpr double kDegPerRad = 180 / 3.1415926;
constexpr Gdiplus::ARGB kInactiveGrey = 0xFFB5BEB5;
// Where the sheet goes in the dialog's client area.
const CPoint kSheetPlace(0, 22);

// The offset steps of the nudge buttons 3120 to 3128; the centre button sets both offsets to 0.
struct NudgeStep {
    int dx, dy;
    bool reset;
};
// Row by row from the top left, indexed by button id minus kFirstNudgeButton, so the nine ids must
// stay consecutive and in this order. Screen y grows downwards, so a negative dy moves the shadow
// up.
constexpr NudgeStep kNudgeSteps[9] = {
    {-2, -2, false}, {0, -2, false}, {2, -2, false}, {-2, 0, false}, {0, 0, true},
    {2, 0, false},   {-2, 2, false}, {0, 2, false},  {2, 2, false},
};

// The needle points turned by angle degrees (clockwise on screen) about centre.
std::array<Gdiplus::PointF, 4> TurnedNeedle(const CPoint (&needle)[4], CPoint offset, Gdiplus::PointF centre, int angle)
{
    // The offset carries the needle from the dial's own coordinates into those of centre; both
    // must use the same system or the needle turns about the wrong point.
    Gdiplus::Matrix turn;
    turn.RotateAt(Gdiplus::REAL(angle), centre);
    std::array<Gdiplus::PointF, 4> points;
    for (size_t i = 0; i < 4; ++i)
        points[i] = Gdiplus::PointF(Gdiplus::REAL(needle[i].x + offset.x), Gdiplus::REAL(needle[i].y + offset.y));
    turn.TransformPoints(points.data(), 4);
    return points;
}

const bool registered = [] {
    vistrel::GetDialogRunners().shadow = [](SHADOWINFO& shadow, REGIONINFO& fill, CKanvoView& view) {
        // Nothing is copied back into the caller's record here. What was applied has gone through
        // the view, so closing the dialog by other means after Apply does not take it back.
        CShadowSetupDlg dialog(&shadow, &fill, &view, nullptr);
        return dialog.DoModal();
    };
    return true;
}();

} // namespace

BEGIN_MESSAGE_MAP(CShadowSetupDlg, CDialog)
ON_BN_CLICKED(kOkButton, OnOkButton)
ON_BN_CLICKED(kApplyButton, OnApply)
ON_CONTROL_RANGE(BN_CLICKED, kFirstNudgeButton, kLastNudgeButton, OnNudge)
ON_CBN_SELCHANGE(kForeCombo, OnForeColorPick)
ON_CBN_SELCHANGE(kBackCombo, OnBackColorPick)
ON_NOTIFY(UDN_DELTAPOS, kAngleSpin, OnAngleSpin)
ON_NOTIFY(UDN_DELTAPOS, kOffsetXSpin, OnOffsetSpin)
ON_NOTIFY(UDN_DELTAPOS, kOffsetYSpin, OnOffsetSpin)
ON_WM_HSCROLL()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_PAINT()
END_MESSAGE_MAP()

CShadowSetupDlg::CShadowSetupDlg(SHADOWINFO* shadow, REGIONINFO* fill, CKanvoView* view, CWnd* pParent)
    : CDialog(kShadowDialog, pParent), m_pView(view)
{
    // Null is accepted for either record; the member then keeps its default contents.
    if (shadow)
        m_shadowInfo.CopyFrom(*shadow);
    if (fill)
        m_fillInfo.CopyFrom(*fill);
    m_foreColor = vistrel::ColorRefFromArgb(m_shadowInfo.ForeColor);
    m_backColor = vistrel::ColorRefFromArgb(m_shadowInfo.BackColor);
    m_nTransparency = vistrel::PercentFromSlider(vistrel::SliderFromAlpha(m_shadowInfo.Alpha));
    m_nScale = 0;
}

CShadowSetupDlg::~CShadowSetupDlg()
{
    // The dialog owns the bitmaps kept for the preview and the dial, and releases them here if any
    // were made.
    if (m_preview)
        DeleteObject(m_preview);
    if (m_dial)
        DeleteObject(m_dial);
}

void CShadowSetupDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The first exchange, run by CDialog::OnInitDialog, attaches these controls; they cannot be
    // used before that.
    DDX_Control(pDX, kAngleSpin, m_wndAngleSpin);
    DDX_Control(pDX, kOffsetXSpin, m_wndOffsetXSpin);
    DDX_Control(pDX, kOffsetYSpin, m_wndOffsetYSpin);
    DDX_Control(pDX, kDial, m_wndDial);
    DDX_Control(pDX, kShadowPreview, m_wndPreview);
    DDX_Control(pDX, kScaleSlider, m_wndScaleSlider);
    DDX_Control(pDX, kTransparencySlider, m_wndTransparencySlider);
    DDX_Control(pDX, kForeCombo, m_wndForeColor);
    DDX_Control(pDX, kBackCombo, m_wndBackColor);
    DDX_Control(pDX, kPresetCombo, m_wndPreset);
    // When reading, a field that is no number stops the exchange after its message. The fields
    // after it keep their old values: a bad scale leaves offsets and angle unread.
    DDX_Text(pDX, kTransparencyEdit, m_nTransparency);
    DDX_Text(pDX, kScaleEdit, m_nScale);
    DDX_Text(pDX, kOffsetXEdit, m_nOffsetX);
    DDX_Text(pDX, kOffsetYEdit, m_nOffsetY);
    DDX_Text(pDX, kAngleEdit, m_nAngle);
}

BOOL CShadowSetupDlg::OnInitDialog()
{
    // Base initialisation; the pages (Style, Hatch, Gradient) on the sheet at (0, 22).
    CDialog::OnInitDialog();
    // The order fixes the page indexes, Style 0, Hatch 1 and Gradient 2, on which OnColorChange
    // relies.
    m_sheet.AddPage(&m_stylePage);
    m_sheet.AddPage(&m_hatchPage);
    m_sheet.AddPage(&m_gradPage);
    // The owners must be known before the sheet is created, because the pages look for them when
    // they initialise and build their lists.
    m_stylePage.m_pShadowOwner = this;
    m_hatchPage.m_pShadowOwner = this;
    m_gradPage.m_pShadowOwner = this;
    // WS_EX_CONTROLPARENT lets the Tab key move into the controls of the child sheet.
    m_sheet.Create(this, WS_CHILD | WS_VISIBLE, WS_EX_CONTROLPARENT);
    m_sheet.SetWindowPos(nullptr, kSheetPlace.x, kSheetPlace.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

    // The nudge buttons' arrows.
    for (int k = 0; k < 9; ++k)
        if (auto* button = dynamic_cast<CButton*>(GetDlgItem(kFirstNudgeButton + k)))
            button->SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(int(kFirstNudgeIcon) + k)));

    // Start values and ranges.
    m_nTransparency = 0;
    // Start values only; LoadValuesFromRecord and the transparency lines further down replace them
    // with the record's.
    m_nScale = 100;
    m_nOffsetX = m_nOffsetY = m_nAngle = 0;
    m_wndTransparencySlider.SetRange(0, 255);
    m_wndTransparencySlider.SetTicFreq(26);
    m_wndScaleSlider.SetRange(0, 200);
    m_wndScaleSlider.SetTicFreq(20);
    m_wndPreset.SetCurSel(0);
    for (CSpinButtonCtrl* spin : {&m_wndOffsetXSpin, &m_wndOffsetYSpin}) {
        spin->SetRange32(-100, 100);
        spin->SetBase(10);
        spin->SetPos(0);
    }
    m_wndAngleSpin.SetRange32(-180, 180);

    // The dial's place in the dialog and its needle.
    m_wndDial.GetWindowRect(&m_rcDial);
    // Kept in the dialog's client coordinates, the system in which the mouse handlers receive
    // their points.
    ScreenToClient(&m_rcDial);
    PlaceDialNeedle();

    // The record's values and colours.
    LoadValuesFromRecord();
    const int transparency = vistrel::SliderFromAlpha(m_shadowInfo.Alpha);
    m_nTransparency = vistrel::PercentFromSlider(transparency);
    m_foreColor = vistrel::ColorRefFromArgb(m_shadowInfo.ForeColor);
    m_backColor = vistrel::ColorRefFromArgb(m_shadowInfo.BackColor);
    // The slider holds the position to its range of 0 to 200, while the edit shows the real value:
    // a stored scale of 2.5 shows as 250 with the thumb at 200.
    m_wndScaleSlider.SetPos(m_nScale);
    m_wndTransparencySlider.SetPos(transparency);
    m_wndAngleSpin.SetPos(m_shadowInfo.Angle);
    // The colour lists as the Fill and Shadow dialog fills its own.
    FillColorList(m_wndForeColor, m_foreColor);
    FillColorList(m_wndBackColor, m_backColor);

    // The dial for slope styles; the values shown; Apply disabled.
    m_bDialActive = IsSlopeStyle(m_shadowInfo.ShadowMode) ? TRUE : FALSE;
    UpdateData(FALSE);
    EnableDlgItem(*this, kApplyButton, FALSE);
    return TRUE;
}

void CShadowSetupDlg::LoadValuesFromRecord()
{
    // Only the members change here; the controls follow with the caller's UpdateData(FALSE).
    // Transparency is not among the values loaded.
    m_nAngle = m_shadowInfo.Angle;
    m_nOffsetX = StoredWhole(m_shadowInfo.OffsetX);
    m_nOffsetY = StoredWhole(m_shadowInfo.OffsetY);
    // A stored scale that is no number, or out of all measure, shows as 0 or at the edge.
    const float scale = m_shadowInfo.ShadowScale;
    // Converting a float outside the range of int is undefined, so the value is clamped before the
    // cast. A scale of 0.75 gives 75.
    m_nScale = std::isfinite(scale) ? int(std::clamp(scale * 100.0f, -1.0e6f, 1.0e6f)) : 0;
}

void CShadowSetupDlg::PlaceDialNeedle()
{
    // Four points of a kite for angle 0: the tip near the top edge, two shoulders and the tail at
    // the centre. In a 60 by 60 dial they are (30, 5), (25, 17), (30, 30) and (35, 17). They are
    // stored unturned; DrawDial and NeedleContains each turn them by the current angle.
    CRect rc;
    m_wndDial.GetClientRect(&rc);
    const int mx = rc.left + (rc.right - rc.left) / 2;
    m_needle[0] = CPoint(mx, rc.top + 5);
    m_needle[1] = CPoint(mx - 5, rc.top + 17);
    m_needle[2] = CPoint(mx, rc.top + (rc.bottom - rc.top) / 2);
    m_needle[3] = CPoint(mx + 5, rc.top + 17);
}

void CShadowSetupDlg::DrawDial(Gdiplus::Graphics& g, const RECT& rc)
{
    const int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    const int cx = (l + r) / 2, cy = (t + b) / 2;
    g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    // The face.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    Gdiplus::SolidBrush faceBrush(Gdiplus::Color(vistrel::ArgbFromColorRef(face)));
    g.FillRectangle(&faceBrush, l, t, r - l, b - t);
    // Cross and circle, black when active, grey otherwise.
    const Gdiplus::ARGB ink = m_bDialActive ? 0xFF000000 : kInactiveGrey;
    Gdiplus::Pen pen(Gdiplus::Color(ink), 1.0f);
    g.DrawLine(&pen, l, cy, r, cy);
    g.DrawLine(&pen, cx, t, cx, b);
    // The circle is inset by 10 at the sides and 5 at top and bottom, so it is round only if the
    // dial is 10 wider than it is high.
    g.DrawEllipse(&pen, l + 10, t + 5, (r - l) - 20, (b - t) - 10);
    // The needle at the angle: white while dragged.
    PlaceDialNeedle();
    // Needle and centre are both in the dial control's own coordinates here, hence the zero
    // offset.
    const auto points =
        TurnedNeedle(m_needle, CPoint(0, 0), Gdiplus::PointF(Gdiplus::REAL(cx), Gdiplus::REAL(cy)), m_shadowInfo.Angle);
    Gdiplus::SolidBrush needle(Gdiplus::Color(m_bDragging ? 0xFFFFFFFF : ink));
    g.FillPolygon(&needle, points.data(), 4);
    g.DrawPolygon(&pen, points.data(), 4);
}

void CShadowSetupDlg::RefreshPreview()
{
    const SHADOWINFO& shadow = m_shadowInfo;
    const REGIONINFO& fill = m_fillInfo;
    // The slope transform goes by the style.
    ShowDrawnPicture(m_wndPreview, m_preview, [&](Gdiplus::Graphics& g, const RECT& rc) {
        DrawShadowScene(g, rc, shadow, fill, IsSlopeStyle(shadow.ShadowMode));
    });
    // Paints at once instead of waiting for the message queue, so the picture keeps up while the
    // dial or a slider is dragged.
    m_wndPreview.UpdateWindow();
    EnableDlgItem(*this, kApplyButton, TRUE);
}

void CShadowSetupDlg::RefreshDial()
{
    ShowDrawnPicture(m_wndDial, m_dial, [this](Gdiplus::Graphics& g, const RECT& rc) { DrawDial(g, rc); });
    m_wndDial.UpdateWindow();
    EnableDlgItem(*this, kApplyButton, TRUE);
}

void CShadowSetupDlg::EnableShadowControls(BOOL offsets, BOOL slope)
{
    // The values of the style just picked.
    LoadValuesFromRecord();
    // This rewrites every edit, so the members must already hold the record's values. The
    // transparency edit is written from its member, which the reload above does not touch.
    UpdateData(FALSE);
    m_wndScaleSlider.SetPos(m_nScale);
    // The offset group.
    for (int id = kFirstNudgeButton; id <= kLastNudgeButton; ++id)
        EnableDlgItem(*this, id, offsets);
    // Style 0 passes FALSE, so a dialog without a shadow offers no offsets or scale; transparency
    // and colours are outside these groups.
    for (int id : {kScaleSlider, kScaleEdit, kOffsetXEdit, kOffsetYEdit, kOffsetXSpin, kOffsetYSpin})
        EnableDlgItem(*this, id, offsets);
    for (int id : kOffsetLabels)
        EnableDlgItem(*this, id, offsets);
    // The angle group and the dial.
    for (int id : {kAngleSpin, kAngleEdit, kAngleLabel})
        EnableDlgItem(*this, id, slope);
    // Must be set before the redraw, since DrawDial picks black or grey by it.
    m_bDialActive = slope;
    RefreshDial();
    RefreshPreview();
}

void CShadowSetupDlg::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // A slider arrives here as the scroll bar argument; for the window's own scroll bar it is
    // null, and id 0 is meant to match neither slider.
    const int id = pScrollBar ? pScrollBar->GetDlgCtrlID() : 0;
    if (id == kTransparencySlider) {
        const int p = m_wndTransparencySlider.GetPos();
        m_nTransparency = vistrel::PercentFromSlider(p);
        m_shadowInfo.Alpha = vistrel::AlphaFromSlider(p);
        // The alpha is kept in three places, the Alpha field and the top byte of both ARGB
        // colours, and all three must change together.
        SetColorAlpha(m_shadowInfo.ForeColor, m_shadowInfo.Alpha);
        SetColorAlpha(m_shadowInfo.BackColor, m_shadowInfo.Alpha);
    } else if (id == kScaleSlider) {
        const int p = m_wndScaleSlider.GetPos();
        m_nScale = p;
        // The record holds a factor and the slider a percentage: position 75 stores 0.75.
        m_shadowInfo.ShadowScale = float(p) / 100.0f;
    }
    if (id == kTransparencySlider || id == kScaleSlider) {
        UpdateData(FALSE);
        RefreshPreview();
    }
    CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CShadowSetupDlg::OnNudge(UINT nID)
{
    // The button's place in the group selects its step. The last one, k = 8, takes offsets of 15
    // and 12 to 17 and 14.
    const int k = int(nID) - kFirstNudgeButton;
    if (k < 0 || k >= 9)
        return;
    const NudgeStep& step = kNudgeSteps[k];
    if (step.reset) {
        m_nOffsetX = m_nOffsetY = 0;
    } else {
        // No bound but the integers' own.
        auto nudged = [](int value, int delta) {
            // The sum is formed in a wider type, so it cannot overflow before it is clamped:
            // INT_MAX plus 2 stays INT_MAX.
            return int(std::clamp<long long>((long long)value + delta, INT_MIN, INT_MAX));
        };
        m_nOffsetX = nudged(m_nOffsetX, step.dx);
        m_nOffsetY = nudged(m_nOffsetY, step.dy);
    }
    m_shadowInfo.OffsetX = float(m_nOffsetX);
    m_shadowInfo.OffsetY = float(m_nOffsetY);
    UpdateData(FALSE);
    RefreshPreview();
}

void CShadowSetupDlg::OnAngleSpin(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* change = reinterpret_cast<NMUPDOWN*>(pNMHDR);
    // The notification comes before the spin moves: iPos is still the old position and iDelta the
    // intended step. From 178 a step of 5 gives 180, not 183.
    const int angle = std::clamp(change->iPos + change->iDelta, -180, 180);
    m_shadowInfo.Angle = angle;
    m_nAngle = angle;
    // TRUE makes the value print as signed, so the cast to UINT still shows -30 as -30. Only this
    // edit is written; the others keep their text.
    SetDlgItemInt(kAngleEdit, UINT(angle), TRUE);
    RefreshDial();
    RefreshPreview();
    *pResult = 0;
}

void CShadowSetupDlg::OnOffsetSpin(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}

void CShadowSetupDlg::OnForeColorPick()
{
    if (PickListedColor(m_wndForeColor, m_foreColor, m_shadowInfo.ForeColor, m_shadowInfo.Alpha, nullptr))
        OnColorChange();
}

void CShadowSetupDlg::OnBackColorPick()
{
    if (PickListedColor(m_wndBackColor, m_backColor, m_shadowInfo.BackColor, m_shadowInfo.Alpha, nullptr))
        OnColorChange();
}

void CShadowSetupDlg::OnColorChange()
{
    // The edits read back; a bad one has had its message, and the values read so far stand.
    UpdateData(TRUE);
    // Both record colours are composed before the pages are rebuilt, because the gradient page
    // draws from the record and ignores the colours passed to it.
    m_shadowInfo.ForeColor = ColorWithAlpha(m_shadowInfo.Alpha, m_foreColor);
    m_shadowInfo.BackColor = ColorWithAlpha(m_shadowInfo.Alpha, m_backColor);
    const int active = m_sheet.GetActiveIndex();
    // The style pictures are plain black and white and need no rebuild. While that page is up the
    // other two are left alone, as their OnSetActive rebuilds them when they are shown.
    if (active == 1 || active == 2) {
        // A page without a window has no list to fill yet; it builds its swatches when it
        // initialises.
        if (m_hatchPage.m_hWnd)
            m_hatchPage.BuildThumbnails(255, m_foreColor, m_backColor);
        if (m_gradPage.m_hWnd)
            m_gradPage.BuildThumbnails(255, m_foreColor, m_backColor);
    }
    RefreshPreview();
}

bool CShadowSetupDlg::NeedleContains(CPoint point) const
{
    // The point comes in dialog coordinates, so the centre is taken from m_rcDial and the needle
    // is shifted by the dial's top left corner before it is turned.
    const Gdiplus::PointF centre(Gdiplus::REAL((m_rcDial.left + m_rcDial.right) / 2),
                                 Gdiplus::REAL((m_rcDial.top + m_rcDial.bottom) / 2));
    const auto points = TurnedNeedle(m_needle, m_rcDial.TopLeft(), centre, m_shadowInfo.Angle);
    Gdiplus::GraphicsPath path;
    path.AddPolygon(points.data(), 4);
    // The test is against the filled outline of the turned needle, so a press elsewhere on the
    // dial does not start a drag.
    return path.IsVisible(Gdiplus::REAL(point.x), Gdiplus::REAL(point.y));
}

int CShadowSetupDlg::DialAngle(CPoint c, CPoint t, CPoint p, int current)
{
    auto distance = [](CPoint a, CPoint b) {
        const double dx = double(a.x) - b.x, dy = double(a.y) - b.y;
        return std::sqrt(dx * dx + dy * dy);
    };
    // The three sides of the triangle of centre, dial top and pointer give the angle at the centre
    // by the law of cosines. With c (30, 30), t (30, 0) and p (60, 30) the sides are 30, 30 and
    // about 42.4, the cosine is 0 and the angle 90.
    const double d1 = distance(c, t), d2 = distance(c, p), d3 = distance(t, p);
    // On the centre (or a dial without height) the angle has no direction: it stays.
    if (d1 == 0 || d2 == 0)
        return current;
    // Rounding can push the quotient slightly past 1 or -1, where acos would return NaN.
    const double cosine = std::clamp((d1 * d1 + d2 * d2 - d3 * d3) / (2 * d1 * d2), -1.0, 1.0);
    const int angle = int(std::acos(cosine) * kDegPerRad);
    // acos yields only 0 to 180, so the side of the centre decides the sign: p (0, 30) in the
    // example gives -90. Straight below the centre counts as right and gives 180.
    return p.x < c.x ? -angle : angle;
}

void CShadowSetupDlg::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A press on the needle of an active dial starts a drag.
    if (m_bDialActive && NeedleContains(point))
        m_bDragging = TRUE;
    // Redrawn after the flag is set, so that a grabbed needle turns white immediately.
    RefreshDial();
    CDialog::OnLButtonDown(nFlags, point);
}

void CShadowSetupDlg::OnMouseMove(UINT nFlags, CPoint point)
{
    // While dragging the needle follows the pointer.
    if (m_bDragging) {
        const CPoint centre((m_rcDial.left + m_rcDial.right) / 2, (m_rcDial.top + m_rcDial.bottom) / 2);
        const CPoint top(m_rcDial.left + (m_rcDial.right - m_rcDial.left) / 2, m_rcDial.top);
        // The present angle goes in as the fallback for a pointer exactly on the centre, where the
        // needle then stays put.
        m_shadowInfo.Angle = DialAngle(centre, top, point, m_shadowInfo.Angle);
        m_nAngle = m_shadowInfo.Angle;
        UpdateData(FALSE);
        RefreshDial();
        RefreshPreview();
    }
    CDialog::OnMouseMove(nFlags, point);
}

void CShadowSetupDlg::OnLButtonUp(UINT nFlags, CPoint point)
{
    // The release ends it.
    m_bDragging = FALSE;
    // The flag is already cleared, so the needle returns to its normal ink.
    RefreshDial();
    CDialog::OnLButtonUp(nFlags, point);
}

void CShadowSetupDlg::OnPaint()
{
    // Nothing is drawn through this object, but constructing it validates the update region;
    // without that Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    RefreshPreview();
    RefreshDial();
}

void CShadowSetupDlg::OnApply()
{
    // A dialog opened without a view skips the handover and still disables the button.
    if (m_pView)
        m_pView->ApplyShadowRecord(m_shadowInfo);
    EnableDlgItem(*this, kApplyButton, FALSE);
}

void CShadowSetupDlg::OnOkButton()
{
    // Applies before closing, while the dialog and its record still stand, whether or not Apply
    // was pressed earlier.
    OnApply();
    EndDialog(IDOK);
}
