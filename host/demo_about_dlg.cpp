/*
 * Binds the dialog to its resource template and leaves everything else to CDialog.
 */
#include "host/demo_about_dlg.h"

#include "resources/host_resources.h"

CDemoAboutDlg::CDemoAboutDlg() : CDialog(vistrel::host::IDD_ABOUTBOX) {}
