#pragma once
// The Page Setup dialog (template 145): paper and orientation, margins in millimetres, paper and
// grid colours, the grid's style, spacing and subdivisions, rulers and guidelines. It edits a copy
// of the document's page record and writes it back only through Apply, which also brings page size,
// scroll sizes, rulers, grid tile and picture up to date. No undo step is recorded for it.

#include "dialogs/style_combos.h"
#include "document/page_info.h"
#include "platform/win/dialog.h"

#include <array>

class CKanvoDoc;

class CPageSetupDlg : public CDialog {
public:
    static constexpr UINT IDD = 145;
    // Controls.
    static constexpr int kApplyButton = 3;
    static constexpr int kGridSpaceEdit = 160;
    static constexpr int kPortraitRadio = 165;
    static constexpr int kLandscapeRadio = 166;
    static constexpr int kGridUnitList = 167;
    static constexpr int kShowGridCheck = 168;
    static constexpr int kPaperList = 169;
    static constexpr int kGridColorList = 170;
    static constexpr int kPaperColorList = 171;
    static constexpr int kLeftMarginEdit = 172;
    static constexpr int kRightMarginEdit = 173;
    static constexpr int kTopMarginEdit = 174;
    static constexpr int kShowRulerCheck = 175;
    static constexpr int kBottomMarginEdit = 176;
    static constexpr int kGridStyleList = 177;
    static constexpr int kShowGuidelineCheck = 178;
    static constexpr int kRulerUnitList = 1348;
    static constexpr int kSubdivisionsEdit = 1349;
    // The paper list's entry that opens the Custom Page Size dialog; custom sizes follow it.
    static constexpr int kCustomSizeEntry = 31;
    // Page pixels to the millimetres the margin fields show, and back.
    static constexpr float kMillimetresPerPixel = 0.2646f;
    // The largest grid space and margin the fields take while typing. Apply and OK hold the grid
    // space to its unit's range instead (1 to 1000 pixels), so a wider one shows the field's
    // message as it is typed and is then taken.
    static constexpr float kFieldLimit = 500.0f;

    CPageSetupDlg(PAGEINFO* page, CKanvoDoc* document, CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Ends with IDOK only when Apply ran to its end; otherwise the dialog stays open.
    void OnOK() override;
    // Writes the copy into the document and brings the view up to date. FALSE, with the document
    // unchanged, when a field is refused, the grid space lies outside its unit's range or the view
    // has no frame.
    BOOL OnApply();

    // Change handlers.
    void OnPaperColorChange();
    void OnGridColorChange();
    void OnGridStyleChange();
    void OnPaperChange();
    void OnMarginOrGridSpaceChange();
    void OnPortrait();
    void OnLandscape();
    void OnShowGrid();
    void OnShowRuler();
    void OnShowGuideline();
    void OnRulerUnitChange();
    void OnSubdivisionsChange();
    void OnApplyButton() { OnApply(); }

    // The page copy and the document.
    PAGEINFO m_page;
    CKanvoDoc* m_pDocument = nullptr;
    // Lists.
    CComboBox m_rulerUnitList;
    CColorCombo m_paperColorList;
    CLineStyleCombo m_gridStyleList;
    CComboBox m_gridUnitList;
    CColorCombo m_gridColorList;
    // Fields.
    int m_showRuler = 0;
    int m_showGrid = 0;
    CComboBox m_paperList;
    int m_orientation = 0;
    float m_gridSpace = 0.0f;
    float m_bottomMargin = 0.0f;
    float m_leftMargin = 0.0f;
    float m_rightMargin = 0.0f;
    float m_topMargin = 0.0f;
    int m_subdivisions = 0;
    int m_showGuideline = 0;
    // Set by a margin or grid-space change that left the grid space as it was: Apply then sizes
    // the scrolling again.
    int m_pageExtentChanged = 0;

    DECLARE_MESSAGE_MAP()

private:
    enum class ApplyResult { Applied, FieldRefused, Stopped };
    ApplyResult RunApply();
    // The fields as Apply and OK read them: the grid space without its field's range.
    BOOL ReadFieldsForApply();
    // Puts the fields into the controls. The edits' change notifications that this sends are the
    // dialog's own writing, not the user's, and are not taken as edits.
    void PutFields();
    // Shows a colour choice of a colour list in one of the copy's colours.
    void ChooseColor(CColorCombo& list, DWORD& colour);
    void EnableApply();
    // Adds a custom-size entry referring to the page copy and selects it.
    void AddCustomSizeEntry(const CString& text);
    bool m_puttingFields = false;
    bool m_gridSpaceByUnit = false;
    // The margin fields as the dialog put them into the controls: left, right, top, bottom.
    std::array<float, 4> m_shownMargins = {};
};
