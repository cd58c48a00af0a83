#pragma once
// The host's main dialog (dialog 102): a row of six buttons above the drawing control, which it drives
// through CVistrel; the system menu's About entry opens the About dialog.

#include "host/host_settings.h"
#include "host/vistrel_wrapper.h"
#include "platform/win/dialog.h"

class CDemoDlg : public CDialog {
public:
    explicit CDemoDlg(CWnd* pParent = nullptr);

    // The control's window (control 1000), or null when the dialog has none.
    CVistrel* Control() const { return m_pVistrel; }
    HICON Icon() const { return m_hIcon; }
    const vistrel::host::HostSettings& Settings() const { return m_settings; }

    BOOL OnInitDialog() override;
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();

    void OnOnlineDemo();
    void OnOpenFromServer();
    void OnSaveToServer();
    void OnShowHideToolbar();
    void OnOpenLocalFile();
    void OnSaveLocalFile();

    DECLARE_MESSAGE_MAP()

protected:
    HICON m_hIcon = nullptr;
    CVistrel* m_pVistrel = nullptr;
    vistrel::host::HostSettings m_settings;
};
