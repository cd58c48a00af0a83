#pragma once
// The Fill and Shadow dialog (template 214): the fill record and the shadow record of the first
// selected shape, or of the view's defaults for new shapes, edited together. A fill sheet (Hatch,
// Gradient) and a shadow sheet (Style, Hatch, Gradient) choose the modes; four colour lists, two
// transparency sliders with percent boxes and a live preview sit beside them. Apply writes both
// records by the apply rule (see format_dialog.h).

#include "dialogs/fill_pages.h"
#include "dialogs/shadow_pages.h"
#include "dialogs/style_combos.h"
#include "platform/win/dialog.h"
#include "platform/win/trackbar.h"
#include "shapes/style_records.h"

class CKanvoView;

class CFillShadowDlg : public CDialog {
public:
    CFillShadowDlg(SHADOWINFO* shadow, REGIONINFO* fill, CKanvoView* view, CWnd* pParent = nullptr);
    ~CFillShadowDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Draws the preview again and enables Apply; the pages call it after changing a record.
    void RefreshPreview();

    // What the pages read and change (the owner's side of the fill and shadow pages).
    SHADOWINFO m_shadowInfo;
    REGIONINFO m_fillInfo;
    CSliderCtrl m_wndShadowSlider;
    CSliderCtrl m_wndFillSlider;
    CEdit m_wndShadowPercent;
    CEdit m_wndFillPercent;
    CStatic m_wndPreview;
    CColorCombo m_wndFillBackColor;
    CColorCombo m_wndFillForeColor;
    COLORREF m_fillForeColor = 0;
    COLORREF m_fillBackColor = 0;
    CColorCombo m_wndShadowBackColor;
    CColorCombo m_wndShadowForeColor;
    COLORREF m_shadowForeColor = 0;
    COLORREF m_shadowBackColor = 0;
    int m_fillTransparency = 0;
    int m_shadowTransparency = 0;
    CPropertySheet m_fillSheet;
    CPropertySheet m_shadowSheet;
    CFillGradientPage m_fillGradientPage;
    CFillHatchPage m_fillHatchPage;
    CFillTexturePage m_fillTexturePage;
    CShapeHatchPage m_shadowHatchPage;
    CShapeGradPage m_shadowGradPage;
    CShapeStypePage m_shadowStylePage;
    CKanvoView* m_pView = nullptr;

    // Test access: the picture the preview shows.
    HBITMAP PreviewPicture() const { return m_preview; }

protected:
    void OnOkButton();
    void OnApply();
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnFillPercentKillFocus();
    void OnShadowPercentKillFocus();
    void OnFillForeColorChange();
    void OnFillBackColorChange();
    void OnShadowForeColorChange();
    void OnShadowBackColorChange();
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    // Places the two sheets under their labels.
    void PlaceSheets();
    void MakeRoomForSheets(const CRect& fill, CRect& shadow, CRect& shadowLabel, CRect& shadowLine);
    // A transparency set on one side: its value, its record's Alpha and colours, its box's text.
    void SetFillTransparency(int position);
    void SetShadowTransparency(int position);
    void OnPercentKillFocus(CEdit& box, CSliderCtrl& slider, bool fill);
    // The steps after a colour pick of one side.
    void AfterFillColorPick();
    void AfterShadowColorPick();

    HBITMAP m_preview = nullptr;
};
