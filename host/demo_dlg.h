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
    // Every way of ending the dialog (its close button, Escape, Return, the header's menu) comes
    // here; a drawing that is not saved is discarded only when the user says so.
    void OnOK() override;
    void OnCancel() override;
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
    // Whether the drawing may go: the control does not report it modified, or the user agreed to
    // discard it.
    bool MayDiscardDrawing();

    HICON m_hIcon = nullptr;
    CVistrel* m_pVistrel = nullptr;
    vistrel::host::HostSettings m_settings;
};
