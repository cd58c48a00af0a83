#include "dialogs/line_width_dlg.h"

CLineWidthDlg::CLineWidthDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CLineWidthDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kUnitList, m_unitList);
    DDX_Text(pDX, kWidthEdit, m_width);
    DDV_MinMaxFloat(pDX, m_width, 0.0f, kMaxWidth);
}

BOOL CLineWidthDlg::OnInitDialog()
{
    // The edit shows the width the dialog was made with, 0; the one unit is chosen.
    CDialog::OnInitDialog();
    m_unitList.SetCurSel(0);
    return TRUE;
}
