#include "dialogs/page_setup_dlg.h"

#include "dialogs/custom_page_size_dlg.h"
#include "dialogs/format_dialog.h"
#include "document/kanvo_doc.h"
#include "editor/dialog_runners.h"
#include "editor/kanvo_view.h"
#include "editor/main_frame.h"
#include "platform/base/number_text.h"
#include "shapes/pack_obj.h"

#include <array>
#include <cmath>
#include <iterator>

namespace {

// The grid colour list: five of the palette's swatches, then greys from light to dark.
struct GridSwatch {
    COLORREF colour;
    const char* label;
};
constexpr GridSwatch kGridGreys[] = {{0xCDCDCD, "06"}, {0xC0C0C0, "07"}, {0xB3B3B3, "08"},
                                     {0x9A9A9A, "09"}, {0x808080, "10"}, {0x666666, "11"},
                                     {0x4D4D4D, "12"}, {0x333333, "13"}, {0x1A1A1A, "14"}};
constexpr int kGridPaletteSwatches = 5;

// The line styles of the grid style list, in list order; the page record keeps the position.
struct GridStyle {
    int style;
    const char* label;
};
constexpr GridStyle kGridStyles[] = {{1, "01"}, {9, "02"}, {10, "03"}, {11, "04"}, {12, "05"}};

// Grid-space units, numbered as the ruler units.
constexpr int kUnitPixel = 0;
constexpr int kUnitInch = 1;
constexpr int kUnitCentimetre = 2;

// Page pixels per inch of a custom size.
constexpr double kPixelsPerInch = 96.0;
// Margins closer than this to the document's count as unchanged.
constexpr float kMarginTolerance = 0.001f;

float PixelsFromMillimetres(float mm)
{
    return float(double(mm) * kPixelsPerMillimetre);
}

float MillimetresFromPixels(float pixels)
{
    return pixels * CPageSetupDlg::kMillimetresPerPixel;
}

// The grid space check of Apply, by the grid-space unit; the message of a value out of range, or
// null.
const char* GridSpaceRefusal(int unit, float value)
{
    switch (unit) {
    case kUnitPixel:
        return value >= 1.0f && value <= 1000.0f ? nullptr
                                                 : "Grid line every must be a value between 1 pixel to 1000 pixel.";
    case kUnitInch:
        return value >= 0.0f && value <= 50.0f ? nullptr
                                               : "Grid line every must be a value between 0 inches to 50 inches.";
    default:
        return value >= 0.0f && value <= 100.0f ? nullptr : "Grid line every must be a value between 0 cm to 100 cm.";
    }
}

const bool registered = [] {
    vistrel::GetDialogRunners().pageSetup = [](CKanvoDoc& document, CKanvoView&) -> INT_PTR {
        CPageSetupDlg dialog(&document.m_PageInfo, &document, nullptr);
        return dialog.DoModal();
    };
    return true;
}();

} // namespace

BEGIN_MESSAGE_MAP(CPageSetupDlg, CDialog)
ON_CBN_SELCHANGE(CPageSetupDlg::kPaperColorList, OnPaperColorChange)
ON_CBN_SELCHANGE(CPageSetupDlg::kGridColorList, OnGridColorChange)
ON_CBN_SELCHANGE(CPageSetupDlg::kGridStyleList, OnGridStyleChange)
ON_CBN_SELCHANGE(CPageSetupDlg::kPaperList, OnPaperChange)
ON_EN_CHANGE(CPageSetupDlg::kGridSpaceEdit, OnMarginOrGridSpaceChange)
ON_EN_CHANGE(CPageSetupDlg::kLeftMarginEdit, OnMarginOrGridSpaceChange)
ON_EN_CHANGE(CPageSetupDlg::kRightMarginEdit, OnMarginOrGridSpaceChange)
ON_EN_CHANGE(CPageSetupDlg::kTopMarginEdit, OnMarginOrGridSpaceChange)
ON_EN_CHANGE(CPageSetupDlg::kBottomMarginEdit, OnMarginOrGridSpaceChange)
ON_BN_CLICKED(CPageSetupDlg::kPortraitRadio, OnPortrait)
ON_BN_CLICKED(CPageSetupDlg::kLandscapeRadio, OnLandscape)
ON_BN_CLICKED(CPageSetupDlg::kShowGridCheck, OnShowGrid)
ON_BN_CLICKED(CPageSetupDlg::kShowRulerCheck, OnShowRuler)
ON_BN_CLICKED(CPageSetupDlg::kShowGuidelineCheck, OnShowGuideline)
ON_CBN_SELCHANGE(CPageSetupDlg::kRulerUnitList, OnRulerUnitChange)
ON_EN_CHANGE(CPageSetupDlg::kSubdivisionsEdit, OnSubdivisionsChange)
ON_BN_CLICKED(CPageSetupDlg::kApplyButton, OnApplyButton)
END_MESSAGE_MAP()

CPageSetupDlg::CPageSetupDlg(PAGEINFO* page, CKanvoDoc* document, CWnd* parent)
    : CDialog(IDD, parent), m_pDocument(document)
{
    if (page)
        m_page.CopyFrom(*page);
    m_showRuler = m_page.bShowRuler;
    m_showGrid = m_page.bShowGrid;
    m_showGuideline = m_page.bShowGuideline;
    m_orientation = m_page.PageOrient;
    m_gridSpace = m_page.GridSpace;
    m_bottomMargin = MillimetresFromPixels(m_page.BottomMargin);
    m_leftMargin = MillimetresFromPixels(m_page.LeftMargin);
    m_rightMargin = MillimetresFromPixels(m_page.RightMargin);
    m_topMargin = MillimetresFromPixels(m_page.TopMargin);
    m_subdivisions = 0;
    m_pageExtentChanged = 0;
}

void CPageSetupDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kRulerUnitList, m_rulerUnitList);
    DDX_Control(pDX, kPaperColorList, m_paperColorList);
    DDX_Control(pDX, kGridStyleList, m_gridStyleList);
    DDX_Control(pDX, kGridUnitList, m_gridUnitList);
    DDX_Control(pDX, kGridColorList, m_gridColorList);
    DDX_Check(pDX, kShowRulerCheck, m_showRuler);
    DDX_Check(pDX, kShowGridCheck, m_showGrid);
    DDX_Control(pDX, kPaperList, m_paperList);
    DDX_Radio(pDX, kPortraitRadio, m_orientation);
    DDX_Text(pDX, kGridSpaceEdit, m_gridSpace);
    // Apply and OK check the grid space by its unit instead, whose pixel range reaches 1000.
    if (!m_gridSpaceByUnit)
        DDV_MinMaxFloat(pDX, m_gridSpace, 0.0f, kFieldLimit);
    DDX_Text(pDX, kBottomMarginEdit, m_bottomMargin);
    DDV_MinMaxFloat(pDX, m_bottomMargin, 0.0f, kFieldLimit);
    DDX_Text(pDX, kLeftMarginEdit, m_leftMargin);
    DDV_MinMaxFloat(pDX, m_leftMargin, 0.0f, kFieldLimit);
    DDX_Text(pDX, kRightMarginEdit, m_rightMargin);
    DDV_MinMaxFloat(pDX, m_rightMargin, 0.0f, kFieldLimit);
    DDX_Text(pDX, kTopMarginEdit, m_topMargin);
    DDV_MinMaxFloat(pDX, m_topMargin, 0.0f, kFieldLimit);
    DDX_Text(pDX, kSubdivisionsEdit, m_subdivisions);
    // No more than a file may hold.
    DDV_MinMaxInt(pDX, m_subdivisions, kMinGridSubdivisions, kMaxGridSubdivisions);
    DDX_Check(pDX, kShowGuidelineCheck, m_showGuideline);
}

void CPageSetupDlg::PutFields()
{
    m_puttingFields = true;
    UpdateData(FALSE);
    m_puttingFields = false;
}

BOOL CPageSetupDlg::OnInitDialog()
{
    // The library's initialisation: the lists attached, the fields in the controls.
    m_puttingFields = true;
    CDialog::OnInitDialog();
    m_puttingFields = false;
    // The paper colours: the palette, the entry that opens the colour dialog, the current one.
    vistrel::AddPalette(m_paperColorList);
    vistrel::AddMoreColorsEntry(m_paperColorList, vistrel::kMoreColorsMarker);
    vistrel::ShowCurrentColor(m_paperColorList, vistrel::ColorRefFromArgb(m_page.PaperColor));
    // The grid colours: five swatches of the palette and nine greys, then the same.
    vistrel::AddPalette(m_gridColorList, kGridPaletteSwatches);
    for (int i = 0; i < int(std::size(kGridGreys)); ++i)
        m_gridColorList.AddColor(kGridPaletteSwatches + i, kGridGreys[i].colour, kGridGreys[i].label);
    vistrel::AddMoreColorsEntry(m_gridColorList, vistrel::kMoreColorsMarker);
    vistrel::ShowCurrentColor(m_gridColorList, vistrel::ColorRefFromArgb(m_page.GridColor));
    // The grid styles, selected by the record's position.
    for (const GridStyle& s : kGridStyles)
        m_gridStyleList.AddItem(s.style, s.label);
    m_gridStyleList.SetCurSel(m_page.GridStyle);
    // The grid-space unit.
    m_gridUnitList.SetCurSel(m_page.GridSpaceUnit);
    // The paper, or an entry of the page's own custom size.
    if (FindPaperSize(m_page.PaperIndex)) {
        m_paperList.SetCurSel(m_page.PaperIndex);
    } else {
        CString text;
        text.Format("Custom Size: %dmm x %dmm", int(MillimetresFromPixels(m_page.PageWidth)),
                    int(MillimetresFromPixels(m_page.PageHeight)));
        AddCustomSizeEntry(text);
    }
    // The ruler unit.
    m_rulerUnitList.SetCurSel(m_page.RulerUnit);
    // The fields, the margins in whole millimetres.
    m_subdivisions = m_page.GridSubdivisions;
    m_showGrid = m_page.bShowGrid;
    m_showGuideline = m_page.bShowGuideline;
    m_orientation = m_page.PageOrient;
    m_gridSpace = m_page.GridSpace;
    m_leftMargin = float(int(MillimetresFromPixels(m_page.LeftMargin)));
    m_rightMargin = float(int(MillimetresFromPixels(m_page.RightMargin)));
    m_topMargin = float(int(MillimetresFromPixels(m_page.TopMargin)));
    m_bottomMargin = float(int(MillimetresFromPixels(m_page.BottomMargin)));
    m_shownMargins = {m_leftMargin, m_rightMargin, m_topMargin, m_bottomMargin};
    // Into the controls.
    PutFields();
    return TRUE;
}

void CPageSetupDlg::EnableApply()
{
    if (CWnd* apply = GetDlgItem(kApplyButton))
        apply->EnableWindow(TRUE);
}

void CPageSetupDlg::AddCustomSizeEntry(const CString& text)
{
    const int at = m_paperList.AddString(text.GetString());
    if (at < 0)
        return;
    m_paperList.SetItemDataPtr(at, &m_page);
    m_paperList.SetCurSel(at);
}

void CPageSetupDlg::ChooseColor(CColorCombo& list, DWORD& colour)
{
    const ColorComboItem* item = list.SelectedItem();
    if (item && item->Index == -1) {
        // The entry that opens the colour dialog, starting at the current colour.
        COLORREF chosen = 0;
        if (vistrel::ChooseCustomColor(list, vistrel::ColorRefFromArgb(colour), chosen))
            colour = vistrel::ArgbFromColorRef(chosen);
    } else if (item) {
        colour = vistrel::ArgbFromColorRef(item->Colour);
    }
    EnableApply();
}

void CPageSetupDlg::OnPaperColorChange()
{
    ChooseColor(m_paperColorList, m_page.PaperColor);
}

void CPageSetupDlg::OnGridColorChange()
{
    ChooseColor(m_gridColorList, m_page.GridColor);
}

void CPageSetupDlg::OnGridStyleChange()
{
    if (m_gridStyleList.GetCurSel() >= 0)
        m_page.GridStyle = m_gridStyleList.GetCurSel();
    EnableApply();
}

void CPageSetupDlg::OnPaperChange()
{
    const int p = m_paperList.GetCurSel();
    if (p >= 0 && p < kCustomSizeEntry) {
        // A listed paper: Apply computes its size.
        m_page.PaperIndex = p;
    } else if (p == kCustomSizeEntry) {
        CCustomPageSizeDlg sizeDialog(nullptr);
        if (sizeDialog.DoModal() == IDOK) {
            // The typed numbers.
            const double w = CCustomPageSizeDlg::SizeFromText(sizeDialog.m_widthText);
            const double h = CCustomPageSizeDlg::SizeFromText(sizeDialog.m_heightText);
            // A height that is not above 0 is ignored.
            if (h > 0.0) {
                // The custom size in page pixels.
                const bool mm = sizeDialog.m_unit == CCustomPageSizeDlg::kMillimetres;
                const double perUnit = mm ? kPixelsPerMillimetre : kPixelsPerInch;
                const char* unit = mm ? "mm" : "in";
                m_page.PaperIndex = -1;
                m_page.PageWidth = float(w * perUnit);
                m_page.PageHeight = float(h * perUnit);
                // Its entry, selected.
                CString text;
                text.Format("Custom Size: %0.3f%s x %0.3f%s", w, unit, h, unit);
                AddCustomSizeEntry(text);
            }
        }
    } else if (p > kCustomSizeEntry) {
        // An entry of a custom size: the copy's size.
        m_page.PaperIndex = -1;
    }
    EnableApply();
}

void CPageSetupDlg::OnMarginOrGridSpaceChange()
{
    if (m_puttingFields)
        return;
    // The fields as far as they read; a refused one has shown its message.
    UpdateData(TRUE);
    // The margins from millimetres.
    m_page.LeftMargin = PixelsFromMillimetres(m_leftMargin);
    m_page.RightMargin = PixelsFromMillimetres(m_rightMargin);
    m_page.TopMargin = PixelsFromMillimetres(m_topMargin);
    m_page.BottomMargin = PixelsFromMillimetres(m_bottomMargin);
    // A change that left the grid space alone changes the page's extent.
    m_pageExtentChanged = m_page.GridSpace == m_gridSpace ? 1 : 0;
    // The grid space.
    m_page.GridSpace = m_gridSpace;
    EnableApply();
}

void CPageSetupDlg::OnPortrait()
{
    UpdateData(TRUE);
    m_page.PageOrient = 0;
    EnableApply();
}

void CPageSetupDlg::OnLandscape()
{
    UpdateData(TRUE);
    m_page.PageOrient = 1;
    EnableApply();
}

void CPageSetupDlg::OnShowGrid()
{
    UpdateData(TRUE);
    m_page.bShowGrid = m_showGrid;
    EnableApply();
}

void CPageSetupDlg::OnShowRuler()
{
    UpdateData(TRUE);
    m_page.bShowRuler = m_showRuler;
    EnableApply();
}

void CPageSetupDlg::OnShowGuideline()
{
    UpdateData(TRUE);
    m_page.bShowGuideline = m_showGuideline;
    EnableApply();
}

void CPageSetupDlg::OnRulerUnitChange()
{
    const int p = m_rulerUnitList.GetCurSel();
    if (p < 0)
        return;
    m_page.RulerUnit = p;
    // The grid becomes one inch, one centimetre or 100 pixels.
    if (p == kUnitInch) {
        m_page.GridSpace = 1.0f;
        m_page.GridSpaceUnit = kUnitInch;
    } else if (p == kUnitCentimetre) {
        m_page.GridSpace = 1.0f;
        m_page.GridSpaceUnit = kUnitCentimetre;
    } else {
        m_page.GridSpace = 100.0f;
        m_page.GridSpaceUnit = kUnitPixel;
    }
    m_gridUnitList.SetCurSel(m_page.GridSpaceUnit);
    m_gridSpace = m_page.GridSpace;
    PutFields();
    EnableApply();
}

void CPageSetupDlg::OnSubdivisionsChange()
{
    if (m_puttingFields)
        return;
    UpdateData(TRUE);
    m_page.GridSubdivisions = m_subdivisions;
    EnableApply();
}

BOOL CPageSetupDlg::OnApply()
{
    return RunApply() == ApplyResult::Applied ? TRUE : FALSE;
}

BOOL CPageSetupDlg::ReadFieldsForApply()
{
    m_gridSpaceByUnit = true;
    const BOOL read = UpdateData(TRUE);
    m_gridSpaceByUnit = false;
    return read;
}

CPageSetupDlg::ApplyResult CPageSetupDlg::RunApply()
{
    // The fields; a refused one stops Apply (its message shown, the field focused).
    if (!ReadFieldsForApply())
        return ApplyResult::FieldRefused;
    // The switches and the subdivisions as the fields now read, so that none that a change
    // handler could not read past a refused field is lost.
    m_page.bShowRuler = m_showRuler;
    m_page.bShowGrid = m_showGrid;
    m_page.bShowGuideline = m_showGuideline;
    m_page.GridSubdivisions = m_subdivisions;
    // The grid space, in its unit.
    m_page.GridSpace = m_gridSpace;
    // The grid space within its unit's range.
    if (const char* refusal = GridSpaceRefusal(m_page.GridSpaceUnit, m_page.GridSpace)) {
        AfxMessageBox(refusal, MB_OK);
        return ApplyResult::Stopped;
    }
    if (!m_pDocument)
        return ApplyResult::Stopped;
    PAGEINFO& page = m_pDocument->m_PageInfo;
    // The margins from millimetres once any of them was changed; otherwise exactly as they are.
    // A margin typed while the grid space lay beyond its field's range was read by no change
    // handler, only by this Apply: a field that no longer shows what the dialog put there counts
    // as changed too.
    const std::array<float, 4> typed = {m_leftMargin, m_rightMargin, m_topMargin, m_bottomMargin};
    const bool marginsChanged = std::fabs(m_page.LeftMargin - page.LeftMargin) > kMarginTolerance ||
                                std::fabs(m_page.TopMargin - page.TopMargin) > kMarginTolerance ||
                                std::fabs(m_page.RightMargin - page.RightMargin) > kMarginTolerance ||
                                std::fabs(m_page.BottomMargin - page.BottomMargin) > kMarginTolerance ||
                                typed != m_shownMargins;
    if (marginsChanged) {
        m_page.LeftMargin = PixelsFromMillimetres(m_leftMargin);
        m_page.RightMargin = PixelsFromMillimetres(m_rightMargin);
        m_page.TopMargin = PixelsFromMillimetres(m_topMargin);
        m_page.BottomMargin = PixelsFromMillimetres(m_bottomMargin);
    }
    // The view and its frame.
    auto* view = dynamic_cast<CKanvoView*>(m_pDocument->GetView());
    CMainFrame* frame = view ? view->GetFrame() : nullptr;
    if (!frame) {
        AfxMessageBox("Error! The Main Frame is NULL.", MB_OK);
        return ApplyResult::Stopped;
    }
    // What changed.
    const bool rulerChanged = m_page.RulerUnit != page.RulerUnit || m_page.bShowRuler != page.bShowRuler;
    const bool paperChanged = m_page.PaperIndex != page.PaperIndex;
    // The record into the document, and the page size.
    page.CopyFrom(m_page);
    m_pDocument->ComputePageSize();
    // The scrolling for a new paper or extent.
    if (paperChanged || m_pageExtentChanged == 1) {
        view->UpdateScrollSizes();
        m_pageExtentChanged = 0;
    }
    // New rulers: every shape laid out again, the rulers shown or hidden and redrawn.
    if (rulerChanged) {
        if (view->EditMode == ViewEditMode::Text)
            view->DeselectAll();
        const std::vector<CBaseObj*> shapes = m_pDocument->GetShapeList();
        if (!shapes.empty()) {
            for (CBaseObj* shape : shapes)
                view->Select(shape, TRUE);
            view->RebuildMultiSelection();
            if (!view->Selection.IsEmpty()) {
                CBaseObj* first = view->Selection.GetHead();
                if (auto* pack = dynamic_cast<CPackObj*>(first))
                    pack->MoveMembersBy(Gdiplus::PointF(0.0f, 0.0f));
                first->GetBounds(nullptr, TRUE);
                first->UpdateShadowAnchor();
                first->UpdateBounds();
            }
            view->DeselectAll();
        }
        frame->ShowRulers(page.bShowRuler);
        view->UpdateBothRulers();
        frame->RepaintRulers();
    }
    // The grid tile and the picture.
    view->BuildGridTile();
    view->InvalidateClient();
    // Nothing left to apply.
    if (CWnd* apply = GetDlgItem(kApplyButton))
        apply->EnableWindow(FALSE);
    return ApplyResult::Applied;
}

void CPageSetupDlg::OnOK()
{
    const ApplyResult result = RunApply();
    if (result == ApplyResult::Applied) {
        if (ReadFieldsForApply())
            EndDialog(IDOK);
        return;
    }
    // Apply stopped: the dialog stays open, at the refused field or else at the grid space.
    if (result == ApplyResult::Stopped) {
        if (CWnd* field = GetDlgItem(kGridSpaceEdit)) {
            field->SetFocus();
            field->SendMessage(EM_SETSEL, 0, -1);
        }
    }
}
