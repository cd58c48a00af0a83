#include "dialogs/line_dlg.h"

#include "dialogs/format_dialog.h"
#include "dialogs/line_width_dlg.h"
#include "editor/dialog_runners.h"
#include "editor/kanvo_view.h"
#include "platform/gfx/gdiplus.h"
#include "platform/win/dc.h"
#include "shapes/pen_factory.h"

#include <memory>

namespace {

// The widths of the width list's fixed entries 1 to 7; 7 stands for "More Line Weights...".
constexpr int kFixedWeights = 7;
constexpr int kLineStyleCount = 24;
constexpr int kArrowheadCount = 47;

// The ten greys that follow the palette in the colour list, "15" to "24".
constexpr COLORREF kGreys[] = {0xE6E6E6, 0xCDCDCD, 0xC0C0C0, 0xB3B3B3, 0x9A9A9A,
                               0x808080, 0x666666, 0x4D4D4D, 0x333333, 0x1A1A1A};

// The lists' labels: a number in two digits.
CString TwoDigits(int n)
{
    CString s;
    if (n <= 9)
        s.Format("0%d", n);
    else
        s.Format("%d", n);
    return s;
}

const bool registered = [] {
    vistrel::GetDialogRunners().line = [](LINEINFO& line, CKanvoView& view) {
        CLineDlg dialog(&line, &view, nullptr);
        return dialog.DoModal();
    };
    return true;
}();

} // namespace

BEGIN_MESSAGE_MAP(CLineDlg, CDialog)
ON_WM_PAINT()
ON_WM_HSCROLL()
ON_CONTROL_RANGE(CBN_SELCHANGE, CLineDlg::kStyleList, CLineDlg::kBeginSizeList, OnListChange)
ON_BN_CLICKED(CLineDlg::kApplyButton, OnApply)
ON_BN_CLICKED(CLineDlg::kOkButton, OnOkButton)
END_MESSAGE_MAP()

CLineDlg::CLineDlg(const LINEINFO* record, CKanvoView* view, CWnd* parent) : CDialog(IDD, parent), m_pView(view)
{
    if (record)
        m_line.CopyFrom(*record);
    m_transparency = vistrel::SliderFromAlpha(m_line.Alpha);
}

void CLineDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kPreview, m_preview);
    DDX_Control(pDX, kPercentEdit, m_percent);
    DDX_Control(pDX, kTransparencySlider, m_slider);
    DDX_Control(pDX, kWidthList, m_widthList);
    DDX_Control(pDX, kStyleList, m_styleList);
    DDX_Control(pDX, kColorList, m_colorList);
    DDX_Control(pDX, kCapList, m_capList);
    DDX_Control(pDX, kBeginList, m_beginList);
    DDX_Control(pDX, kEndList, m_endList);
    DDX_Control(pDX, kBeginSizeList, m_beginSizeList);
    DDX_Control(pDX, kEndSizeList, m_endSizeList);
    DDX_Slider(pDX, kTransparencySlider, m_transparency);
}

BOOL CLineDlg::OnInitDialog()
{
    // The template's lists are filled; the controls are taken over and the slider gets its value.
    CDialog::OnInitDialog();

    // Dash styles "00" to "23".
    for (int i = 0; i < kLineStyleCount; ++i)
        m_styleList.AddItem(i, TwoDigits(i).GetString());
    m_styleList.SetCurSel(m_line.Style);

    // Arrowheads "00" to "46" at either end.
    for (int i = 0; i < kArrowheadCount; ++i) {
        m_beginList.AddItem(i, TwoDigits(i).GetString());
        m_endList.AddItem(i, TwoDigits(i).GetString());
    }
    m_beginList.SetCurSel(m_line.StartStyle);
    m_endList.SetCurSel(m_line.EndStyle);

    // Widths: the record's own first when it is none of 1 to 6, then 1 to 6 and "More Line Weights...".
    const float width = m_line.Width;
    const bool ownWidth =
        !(width == 1.0f || width == 2.0f || width == 3.0f || width == 4.0f || width == 5.0f || width == 6.0f);
    if (ownWidth)
        m_widthList.AddItem(0, width, "00");
    for (int i = 1; i <= kFixedWeights; ++i)
        m_widthList.AddItem(i, float(i), TwoDigits(i).GetString());
    m_widthList.SetCurSel(ownWidth ? 0 : int(width) - 1);

    // Colours: the palette, ten greys, "More Line Colors...", then the record's colour shown.
    vistrel::AddPalette(m_colorList);
    for (int i = 0; i < int(std::size(kGreys)); ++i)
        m_colorList.AddColor(vistrel::kPaletteSize + i, kGreys[i],
                             TwoDigits(vistrel::kPaletteSize + i + 1).GetString());
    vistrel::AddMoreColorsEntry(m_colorList, vistrel::kMoreColorsMarker);
    vistrel::ShowCurrentColor(m_colorList, vistrel::ColorRefFromArgb(m_line.Color));

    // Cap and arrowhead sizes by position.
    m_capList.SetCurSel(m_line.Cap);
    m_beginSizeList.SetCurSel(m_line.StartSize);
    m_endSizeList.SetCurSel(m_line.EndSize);

    // Transparency on the slider and as a percentage.
    m_slider.SetRange(0, 255, TRUE);
    m_transparency = vistrel::SliderFromAlpha(m_line.Alpha);
    m_slider.SetPos(m_transparency);
    m_percent.SetWindowText(vistrel::PercentText(m_transparency).GetString());

    // The preview.
    DrawPreview();

    // Nothing to apply yet.
    GetDlgItem(kApplyButton)->EnableWindow(FALSE);
    return TRUE;
}

void CLineDlg::OnPaint()
{
    CPaintDC dc(this);
    DrawPreview();
}

void CLineDlg::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // The slider's position is the transparency.
    m_transparency = m_slider.GetPos();
    // Alpha and the percentage from it.
    m_line.Alpha = vistrel::AlphaFromSlider(m_transparency);
    m_percent.SetWindowText(vistrel::PercentText(m_transparency).GetString());
    // Preview, Apply, then the default handling.
    Changed();
    CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CLineDlg::OnListChange(UINT nID)
{
    // The width and colour lists have choices of their own; the others store the chosen position.
    if (nID == UINT(kWidthList))
        return OnWidthChange();
    if (nID == UINT(kColorList))
        return OnColorChange();
    struct PositionList {
        int id;
        CComboBox& list;
        int& field;
    };
    const PositionList lists[] = {
        {kStyleList, m_styleList, m_line.Style},
        {kCapList, m_capList, m_line.Cap},
        {kBeginList, m_beginList, m_line.StartStyle},
        {kEndList, m_endList, m_line.EndStyle},
        {kBeginSizeList, m_beginSizeList, m_line.StartSize},
        {kEndSizeList, m_endSizeList, m_line.EndSize},
    };
    for (const PositionList& l : lists)
        if (UINT(l.id) == nID) {
            l.field = l.list.GetCurSel();
            Changed();
        }
}

void CLineDlg::OnWidthChange()
{
    // The chosen entry.
    if (const WeightComboItem* item = m_widthList.SelectedItem()) {
        if (item->Width == kMoreWeightsWidth) {
            // A width of the user's own, appended as the next entry and selected.
            CLineWidthDlg ask(nullptr);
            if (ask.DoModal() == IDOK) {
                const int n = m_widthList.GetCount();
                m_line.Width = ask.m_width;
                m_widthList.AddItem(n + 1, ask.m_width, TwoDigits(n + 1).GetString());
                m_widthList.SetCurSel(n);
            }
        } else {
            // A listed width.
            m_line.Width = item->Width;
        }
    }
    Changed();
}

void CLineDlg::OnColorChange()
{
    if (const ColorComboItem* item = m_colorList.SelectedItem()) {
        if (item->Colour == vistrel::kMoreColorsMarker) {
            // "More Line Colors...": the colour dialog, starting at the entry's colour.
            COLORREF chosen = 0;
            if (vistrel::ChooseCustomColor(m_colorList, item->Colour, chosen))
                m_line.Color = vistrel::ArgbFromColorRef(chosen);
        } else {
            // A swatch's colour, opaque; the transparency stays in Alpha.
            m_line.Color = vistrel::ArgbFromColorRef(item->Colour);
        }
    }
    Changed();
}

void CLineDlg::OnApply()
{
    if (m_pView)
        m_pView->ApplyLineRecord(m_line);
    GetDlgItem(kApplyButton)->EnableWindow(FALSE);
}

void CLineDlg::OnOkButton()
{
    OnApply();
    EndDialog(IDOK);
}

void CLineDlg::Changed()
{
    DrawPreview();
    GetDlgItem(kApplyButton)->EnableWindow(TRUE);
}

void CLineDlg::DrawPreview()
{
    if (!m_preview.m_hWnd)
        return;
    // The control repaints its background.
    m_preview.Invalidate();
    m_preview.UpdateWindow();
    CRect client;
    m_preview.GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    // Off screen: white, smoothed, the record's pen along a step from lower left to upper right.
    Gdiplus::Bitmap picture(client.Width(), client.Height());
    if (picture.GetLastStatus() != Gdiplus::Ok)
        return;
    {
        Gdiplus::Graphics g(&picture);
        g.Clear(Gdiplus::Color(0xFFFFFFFF));
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        std::unique_ptr<Gdiplus::Pen> pen(CreatePenFromLineInfo(&m_line));
        const int midX = (client.left + client.right) / 2;
        const Gdiplus::Point step[] = {{client.left + 20, client.bottom - 20},
                                       {midX, client.bottom - 20},
                                       {midX, client.top + 20},
                                       {client.right - 20, client.top + 20}};
        if (pen)
            g.DrawLines(pen.get(), step, int(std::size(step)));
    }
    // The picture onto the control.
    CClientDC dc(&m_preview);
    Gdiplus::Graphics out(dc.GetSafeHdc());
    out.DrawImage(&picture, Gdiplus::Rect(0, 0, client.Width(), client.Height()));
}
