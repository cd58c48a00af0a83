#pragma once
// The Shadow dialog (template 221): the shadow record of the first selected shape, or the view's
// default shadow for new shapes. The three shadow pages choose style and fill; beside them sit the
// two shadow colours, transparency and scale sliders, the offsets with nine nudge buttons, and for
// slope shadows the angle by spin button or by dragging the needle of a dial. A live preview shows
// a rectangle (in the shape's fill, never written back) with its shadow. Apply writes the shadow by
// the apply rule (see format_dialog.h).

#include "dialogs/shadow_pages.h"
#include "dialogs/style_combos.h"
#include "platform/gfx/gdiplus.h"
#include "platform/win/dialog.h"
#include "platform/win/trackbar.h"
#include "platform/win/up_down.h"
#include "shapes/style_records.h"

class CKanvoView;

class CShadowSetupDlg : public CDialog {
public:
    CShadowSetupDlg(SHADOWINFO* shadow, REGIONINFO* fill, CKanvoView* view, CWnd* pParent = nullptr);
    ~CShadowSetupDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Draws the preview again and enables Apply; the Hatch and Gradient pages call it.
    void RefreshPreview();
    // Draws the dial again and enables Apply.
    void RefreshDial();
    // After a style pick: the edits loaded from the record, the offset controls enabled by
    // `offsets`, the angle controls and the dial by `slope`.
    void EnableShadowControls(BOOL offsets, BOOL slope);

    // The angle from centre c between the top-middle point t and p, in whole degrees: 0 up, 90
    // right, -90 left, +-180 down. A point on the centre gives `current`, the angle as it was.
    static int DialAngle(CPoint c, CPoint t, CPoint p, int current);

    CSpinButtonCtrl m_wndAngleSpin;
    CSpinButtonCtrl m_wndOffsetXSpin;
    CSpinButtonCtrl m_wndOffsetYSpin;
    CStatic m_wndDial;
    CStatic m_wndPreview;
    CSliderCtrl m_wndScaleSlider;
    CSliderCtrl m_wndTransparencySlider;
    int m_nTransparency = 0; // percent
    int m_nScale = 100;      // percent
    int m_nOffsetX = 0;
    int m_nOffsetY = 0;
    int m_nAngle = 0;
    CColorCombo m_wndBackColor;
    CColorCombo m_wndForeColor;
    COLORREF m_foreColor = 0;
    COLORREF m_backColor = 0;
    CComboBox m_wndPreset;
    BOOL m_bDialActive = FALSE;
    BOOL m_bDragging = FALSE;
    CPoint m_needle[4];
    CRect m_rcDial{0, 0, 0, 0};
    SHADOWINFO m_shadowInfo;
    REGIONINFO m_fillInfo;
    CPropertySheet m_sheet;
    CShapeHatchPage m_hatchPage;
    CShapeGradPage m_gradPage;
    CShapeStypePage m_stylePage;
    CKanvoView* m_pView = nullptr;

    // Test access: the pictures the preview and the dial show.
    HBITMAP PreviewPicture() const { return m_preview; }
    HBITMAP DialPicture() const { return m_dial; }

protected:
    void OnOkButton();
    void OnApply();
    void OnNudge(UINT nID);
    void OnColorChange();
    void OnForeColorPick();
    void OnBackColorPick();
    void OnAngleSpin(NMHDR* pNMHDR, LRESULT* pResult);
    void OnOffsetSpin(NMHDR* pNMHDR, LRESULT* pResult);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    // The needle pointing up from the dial's centre, in the dial's client coordinates.
    void PlaceDialNeedle();
    void DrawDial(vistrel::Gdiplus::Graphics& graphics, const RECT& client);
    // The needle turned by the angle about the dial's centre, in the dialog's client coordinates.
    bool NeedleContains(CPoint point) const;
    // The edit values from the record's offsets, angle and scale.
    void LoadValuesFromRecord();

    HBITMAP m_preview = nullptr;
    HBITMAP m_dial = nullptr;
};
