#pragma once
// The print preview of the editing view: the standard preview with its dialog bar (dialog 246) and
// the One/Two Page button that follows the number of pages shown.

#include "platform/win/print_preview.h"

class CMyPreviewView : public CPreviewView {
    DECLARE_DYNCREATE(CMyPreviewView)

public:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnUpdateNumPageChange(CCmdUI* pCmdUI);

    // Whether the button shows the two-page picture.
    BOOL m_bTwoPageImage = FALSE;

    DECLARE_MESSAGE_MAP()
};
