#pragma once
// Asks for a zoom in whole percent and writes the accepted zoom straight into the document's page
// record (dialog 150).

#include "platform/win/dialog.h"

class CKanvoDoc;

class CScaleFactorDlg : public CDialog {
public:
    static constexpr UINT IDD = 150;
    static constexpr int kFactorEdit = 1000;
    // The zooms the dialog accepts, in percent; the automation's zoom takes the same range.
    static constexpr int kMinPercent = 10;
    static constexpr int kMaxPercent = 500;

    CScaleFactorDlg(CKanvoDoc* document, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CString m_factorText;
    CKanvoDoc* m_pDocument;
};
