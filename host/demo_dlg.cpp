#include "host/demo_dlg.h"

#include "host/demo_about_dlg.h"
#include "platform/win/cursor.h"
#include "platform/win/icons.h"
#include "platform/win/open_document.h"
#include "platform/win/sys_menu.h"
#include "platform/win/toolbar.h"
#include "resources/host_resources.h"

using namespace vistrel::host;

BEGIN_MESSAGE_MAP(CDemoDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_BN_CLICKED(IDC_ONLINE_DEMO, OnOnlineDemo)
ON_BN_CLICKED(IDC_OPEN_FROM_SERVER, OnOpenFromServer)
ON_BN_CLICKED(IDC_SAVE_TO_SERVER, OnSaveToServer)
ON_BN_CLICKED(IDC_SHOW_HIDE_TOOLBAR, OnShowHideToolbar)
ON_BN_CLICKED(IDC_OPEN_LOCAL_FILE, OnOpenLocalFile)
ON_BN_CLICKED(IDC_SAVE_LOCAL_FILE, OnSaveLocalFile)
END_MESSAGE_MAP()

CDemoDlg::CDemoDlg(CWnd* pParent) : CDialog(IDD_DEMO_DIALOG, pParent), m_settings(LoadHostSettings())
{
    m_hIcon = ::LoadIcon(nullptr, MAKEINTRESOURCE(int(IDR_MAINFRAME)));
}

BOOL CDemoDlg::OnInitDialog()
{
    // Base initialisation: the dialog manager has made the control from the template.
    CDialog::OnInitDialog();

    // The About entry at the end of the system menu.
    if (CMenu* pSysMenu = GetSystemMenu(FALSE)) {
        CString strAboutMenu;
        AfxLoadString(IDS_ABOUTBOX, strAboutMenu);
        if (!strAboutMenu.IsEmpty()) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu.c_str());
        }
    }

    // The dialog's icon, big and small.
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    // The control's window, with its toolbar shown.
    m_pVistrel = dynamic_cast<CVistrel*>(GetDlgItem(int(IDC_VISTREL)));
    if (m_pVistrel)
        m_pVistrel->SetBShowToolBar(TRUE);

    // The focus goes to the first control.
    return TRUE;
}

void CDemoDlg::OnOK()
{
    if (MayDiscardDrawing())
        CDialog::OnOK();
}

void CDemoDlg::OnCancel()
{
    if (MayDiscardDrawing())
        CDialog::OnCancel();
}

bool CDemoDlg::MayDiscardDrawing()
{
    // The control's own flag decides: a drawing opened or saved has none, the new drawing a control
    // starts with has it, as every edit since.
    if (!m_pVistrel || !m_pVistrel->IsDocumentModified())
        return true;
    return AfxMessageBox("The drawing has not been saved. Close and discard it?", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CDemoDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CDemoAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else {
        CDialog::OnSysCommand(nID, lParam);
    }
}

void CDemoDlg::OnPaint()
{
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        // The icon centred in the client area.
        const int cxIcon = GetSystemMetrics(SM_CXICON);
        const int cyIcon = GetSystemMetrics(SM_CYICON);
        CRect rect;
        GetClientRect(&rect);
        const int x = (rect.Width() - cxIcon + 1) / 2;
        const int y = (rect.Height() - cyIcon + 1) / 2;
        dc.DrawIcon(x, y, m_hIcon);
    } else {
        CDialog::OnPaint();
    }
}

HCURSOR CDemoDlg::OnQueryDragIcon()
{
    return reinterpret_cast<HCURSOR>(m_hIcon);
}

void CDemoDlg::OnOnlineDemo()
{
    // The address is a setting: only a web or mail address goes to the desktop's handler, as one
    // argument, never through a shell.
    CWaitCursor wait;
    const std::string& address = m_settings.homePage;
    switch (vistrel::OpenUrl(address)) {
    case vistrel::OpenUrlResult::opened:
        break;
    case vistrel::OpenUrlResult::refused:
        AfxMessageBox(("The address \"" + address + "\" is not a web or mail address and was not opened.").c_str(),
                      MB_OK | MB_ICONEXCLAMATION);
        break;
    case vistrel::OpenUrlResult::failed:
        AfxMessageBox(("No program could open the address \"" + address + "\".").c_str(), MB_OK | MB_ICONEXCLAMATION);
        break;
    }
}

void CDemoDlg::OnOpenFromServer()
{
    if (m_pVistrel)
        m_pVistrel->OpenWebFile(m_settings.sampleDocument.c_str());
}

void CDemoDlg::OnSaveToServer()
{
    if (!m_pVistrel)
        return;
    // Form 1: the drawing as XML.
    const BOOL saved = m_pVistrel->SaveWebFile(m_settings.uploadScript.c_str(), 1);
    AfxMessageBox(saved == 1 ? "Save Success!" : "Save Failed!", MB_OK);
}

void CDemoDlg::OnShowHideToolbar()
{
    if (m_pVistrel)
        m_pVistrel->ShowToolBar(!m_pVistrel->GetBShowToolBar());
}

void CDemoDlg::OnOpenLocalFile()
{
    if (m_pVistrel)
        m_pVistrel->ShowDialog(0);
}

void CDemoDlg::OnSaveLocalFile()
{
    if (m_pVistrel)
        m_pVistrel->ShowDialog(1);
}
