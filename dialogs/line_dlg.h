#pragma once
// The Line dialog (template 203): edits one line record — colour, width, dash style and cap,
// transparency, and the arrowhead at each end with its size — with a live preview, and writes it by
// the Apply rule: into the selected shapes, or with nothing selected into the view's default line
// record for new shapes. The view's Line command opens it and records "Line Setup" after OK.

#include "dialogs/style_combos.h"
#include "platform/win/dialog.h"
#include "platform/win/trackbar.h"
#include "shapes/style_records.h"

class CKanvoView;

class CLineDlg : public CDialog {
public:
    static constexpr UINT IDD = 203;
    // Control ids of the template.
    static constexpr int kTransparencySlider = 3023;
    static constexpr int kPercentEdit = 3024;
    static constexpr int kPreview = 3025;
    static constexpr int kApplyButton = 3026;
    static constexpr int kOkButton = 3027;
    static constexpr int kStyleList = 3166;
    static constexpr int kWidthList = 3167;
    static constexpr int kColorList = 3168;
    static constexpr int kCapList = 3169;
    static constexpr int kBeginList = 3170;
    static constexpr int kEndSizeList = 3171;
    static constexpr int kEndList = 3172;
    static constexpr int kBeginSizeList = 3173;
    // The width that opens the Line Width dialog ("More Line Weights...").
    static constexpr float kMoreWeightsWidth = 7.0f;

    // Copies the record; the view receives what Apply and OK write.
    CLineDlg(const LINEINFO* record, CKanvoView* view, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnPaint();
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    // A choice in any of the eight lists (3166 to 3173).
    void OnListChange(UINT nID);
    void OnWidthChange();
    void OnColorChange();
    void OnApply();
    void OnOkButton();

    // The record as the dialog holds it.
    const LINEINFO& Record() const { return m_line; }

    CStatic m_preview;
    CEdit m_percent;
    CSliderCtrl m_slider;
    CLineWeightCombo m_widthList;
    CLineStyleCombo m_styleList;
    CColorCombo m_colorList;
    COwnerDrawTextCombo m_capList;
    CBeginArrowCombo m_beginList;
    CEndArrowCombo m_endList;
    COwnerDrawTextCombo m_beginSizeList;
    COwnerDrawTextCombo m_endSizeList;
    // The slider's position: 255 - Alpha.
    int m_transparency = 0;

    DECLARE_MESSAGE_MAP()

private:
    // Repaints the preview and enables Apply: the end of every accepted change.
    void Changed();
    // Draws the record's line as a step from the lower left to the upper right of the preview.
    void DrawPreview();

    LINEINFO m_line;
    CKanvoView* m_pView = nullptr;
};
