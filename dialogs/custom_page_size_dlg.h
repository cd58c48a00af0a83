#pragma once
// The Custom Page Size dialog (template 264): asks for a page width and height in millimetres or
// inches. Page Setup opens it from its paper list and reads Unit and the two texts after IDOK.

#include "platform/win/dialog.h"

class CCustomPageSizeDlg : public CDialog {
public:
    static constexpr UINT IDD = 264;
    static constexpr int kWidthEdit = 3181;
    static constexpr int kHeightEdit = 3182;
    static constexpr int kUnitList = 3183;
    static constexpr int kWidthUnitLabel = 3184;
    static constexpr int kHeightUnitLabel = 3185;
    // List positions of the unit list.
    static constexpr int kMillimetres = 0;
    static constexpr int kInches = 1;
    // The largest width and height the dialog passes, per unit.
    static constexpr int kMillimetreLimit = 8000;
    static constexpr int kInchLimit = 315;
    // "The digit must be a value between %d to %d."
    static constexpr UINT kRangeMessage = 51622;

    explicit CCustomPageSizeDlg(CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    // Passes a width in 0 < w <= limit and a height up to the limit; a height of 0 or below passes
    // too (Page Setup ignores it). Otherwise shows the range message and stays open.
    void OnOK() override;
    // The unit labels follow the unit; the numbers stay as typed.
    void OnUnitChange();

    // The number a size text reads as: its leading numeric part, 0 when it has none. Infinite and
    // not-a-number texts read as NaN, so that no range holds them.
    static double SizeFromText(const CString& text);

    int m_unit = kMillimetres;
    CString m_widthText{"210"};
    CString m_heightText{"297"};
    CString m_widthUnit{"mm"};
    CString m_heightUnit{"mm"};

    DECLARE_MESSAGE_MAP()
};
