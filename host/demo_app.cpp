#include "host/demo_app.h"

#include "host/demo_dlg.h"

BOOL CDemoApp::InitInstance()
{
    // The control container comes with the component layer, which makes the dialog's control;
    // there is no three-dimensional look to switch on.

    // The main dialog, modal and without a parent; its result is not needed.
    CDemoDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;

    // The program ends with the dialog.
    return FALSE;
}
