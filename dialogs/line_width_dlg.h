#pragma once
// The Line Width dialog (template 204): asks for a line width in pixels, 0 to 100. It always opens
// showing 0; after OK the caller reads m_width.

#include "platform/win/dialog.h"

class CLineWidthDlg : public CDialog {
public:
    static constexpr UINT IDD = 204;
    static constexpr int kWidthEdit = 3028;
    static constexpr int kUnitList = 3029;
    static constexpr float kMaxWidth = 100.0f;

    explicit CLineWidthDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CComboBox m_unitList;
    float m_width = 0.0f;
};
