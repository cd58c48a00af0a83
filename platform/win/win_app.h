#pragma once
// The application object: the main window, cursor loading and the last stop of command routing.

#include "platform/win/cursor.h"
#include "platform/win/printing.h"
#include "platform/win/wnd.h"

class CWinApp : public CCmdTarget {
public:
    // The first application object made becomes the one AfxGetApp returns.
    CWinApp();
    ~CWinApp() override;

    CWnd* m_pMainWnd = nullptr;
    HCURSOR LoadCursor(UINT nIDResource) const
    {
        return ::LoadCursor(reinterpret_cast<void*>(uintptr_t(1)), MAKEINTRESOURCE(int(nIDResource)));
    }
    // The shared icon of an icon resource (see ::LoadIcon in icons.h).
    HICON LoadIcon(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const { return ::LoadCursor(nullptr, lpszCursorName); }
    // The default printer's settings.
    BOOL GetPrinterDeviceDefaults(DEVMODE* pDevMode) const;
    // Idle processing: update-UI of every window; FALSE when no more idle work is wanted.
    virtual BOOL OnIdle(LONG lCount);
};

CWinApp* AfxGetApp();
