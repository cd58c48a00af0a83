#include "dialogs/about_dlg.h"

#include "dialogs/about_settings.h"
#include "editor/dialog_runners.h"
#include "editor/kanvo_view.h"
#include "platform/win/dc.h"

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
ON_WM_CTLCOLOR()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg(CWnd* pParent, bool plain) : CDialog(IDD, pParent), m_bPlain(plain)
{
    m_white.CreateSolidBrush(RGB(255, 255, 255));
}

void CAboutDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    if (m_bPlain)
        return;
    DDX_Control(pDX, kHomePageId, m_homePage);
    DDX_Control(pDX, kSupportMailId, m_supportMail);
}

BOOL CAboutDlg::OnInitDialog()
{
    // The texts and addresses are settings; the labels' addresses are set before they take their
    // controls' places, so that each fits its own text.
    const vistrel::AboutSettings settings = vistrel::LoadAboutSettings();
    m_homePage.SetURL(settings.homePage.c_str());
    m_supportMail.SetURL(vistrel::MailLink(settings.supportMail).c_str());
    if (!CDialog::OnInitDialog())
        return FALSE;
    SetDlgItemText(kProductLineId, settings.productLine.c_str());
    SetDlgItemText(kReleaseDateId, settings.releaseDate.c_str());
    if (m_bPlain) {
        SetDlgItemText(kHomePageId, settings.homePage.c_str());
        SetDlgItemText(kSupportMailId, vistrel::MailShown(settings.supportMail).c_str());
        return TRUE;
    }
    m_homePage.SetWindowText(settings.homePage);
    m_homePage.SetURL(settings.homePage.c_str());
    m_supportMail.SetWindowText(vistrel::MailShown(settings.supportMail));
    m_supportMail.SetURL(vistrel::MailLink(settings.supportMail).c_str());
    return TRUE;
}

HBRUSH CAboutDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // The dialog and its statics on white, the statics' text transparent; the rest as usual.
    HBRUSH hbr = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    if (m_bPlain)
        return hbr;
    if (nCtlColor == CTLCOLOR_DLG)
        return m_white.m_hObject;
    if (nCtlColor == CTLCOLOR_STATIC) {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetBkColor(RGB(255, 255, 255));
        return m_white.m_hObject;
    }
    return hbr;
}

void CAboutDlg::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A press anywhere on the client area moves the dialog as a press on its caption would.
    CDialog::OnLButtonDown(nFlags, point);
    if (m_bPlain)
        return;
    ClientToScreen(&point);
    SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

namespace {

const bool registered = [] {
    vistrel::GetDialogRunners().about = [](bool plain, CKanvoView& view) {
        CAboutDlg dialog(&view, plain);
        return dialog.DoModal();
    };
    return true;
}();

} // namespace
