#pragma once
// The frame of the editor inside the control. For now a plain frame whose only pane is the editing
// view; the toolbar, rulers and bars are added by the frame's own work.

#include "platform/win/doc_view.h"

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)

public:
    CMainFrame();
    ~CMainFrame() override;
};
