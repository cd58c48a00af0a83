#pragma once
// The template bar docked on the left of the frame (dialog 151), the home of the shape-library side
// bar. It comes up empty; the side bar fills it.

#include "platform/win/dialog_bar.h"

class CMainFrame;

class CTemplateBar : public CDialogBar {
    DECLARE_DYNAMIC(CTemplateBar)

public:
    static constexpr UINT IDD = 151;
    static constexpr UINT kControlId = 59402;

    CMainFrame* m_pFrame = nullptr;
};
