#include "platform/win/win_app.h"

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp()
{
    if (!g_app)
        g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

CWinApp* AfxGetApp()
{
    return g_app;
}

BOOL CWinApp::GetPrinterDeviceDefaults(DEVMODE* pDevMode) const
{
    if (!pDevMode)
        return FALSE;
    *pDevMode = vistrel::DefaultPrinter();
    return TRUE;
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    if (lCount == 0)
        vistrel::RunIdleUpdate();
    return FALSE;
}
