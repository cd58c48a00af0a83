/*
 * Shows the document's zoom as percent text and, on OK, turns an accepted whole percent back into
 * a zoom factor.
 */
#include "editor/scale_factor_dlg.h"

#include "document/kanvo_doc.h"
#include "platform/base/number_text.h"

CScaleFactorDlg::CScaleFactorDlg(CKanvoDoc* document, CWnd* parent) : CDialog(IDD, parent), m_pDocument(document) {}

void CScaleFactorDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kFactorEdit, m_factorText);
    DDV_MaxChars(pDX, m_factorText, 500);
}

BOOL CScaleFactorDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pDocument)
        m_factorText.Format("%2.0f", double(m_pDocument->m_PageInfo.Zoom) * 100.0);
    // The base class has already filled the controls, so text set after that needs its own
    // transfer.
    UpdateData(FALSE);
    return TRUE;
}

void CScaleFactorDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const int n = vistrel::TextToInt(m_factorText.GetString());
    if (n >= kMinPercent && n <= kMaxPercent) {
        // An entry of 150 stores a zoom of 1.5.
        if (m_pDocument)
            m_pDocument->m_PageInfo.Zoom = float(double(n) * 0.01);
    } else {
        AfxMessageBox("Please enter an integer between 10 and 500!", MB_OK);
    }
    EndDialog(IDOK);
}
