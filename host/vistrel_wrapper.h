#pragma once
// CVistrel: the window of the drawing control in the host's dialog, with the typed calls the host
// makes through the control's dispatch interface.

#include "platform/com/control_window.h"

class CVistrel : public COleControlWnd {
    DECLARE_DYNCREATE(CVistrel)

public:
    using CWnd::Create;
    // Creates the control by its class identifier inside the parent, with no persisted state and no
    // storage. The demo does not call it: its dialog resource makes the control.
    virtual BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // bShowToolBar (dispid 1).
    BOOL GetBShowToolBar() const;
    void SetBShowToolBar(BOOL bNewValue);
    // ShowToolBar (27), IsDocumentModified (146), OpenWebFile (172), SaveWebFile (173), ShowDialog (178).
    void ShowToolBar(BOOL bShow);
    BOOL IsDocumentModified();
    BOOL OpenWebFile(LPCTSTR strPath);
    BOOL SaveWebFile(LPCTSTR strPath, long nType);
    void ShowDialog(long nDialogType);
};
