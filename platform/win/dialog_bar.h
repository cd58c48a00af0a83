#pragma once
// A control bar built from a dialog template: its controls notify the bar's owner (the frame), and
// update-UI reaches them through the owner's command routing.

#include "platform/win/dialog.h"
#include "platform/win/doc_view.h"

#include <memory>
#include <vector>

class CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)

public:
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

protected:
    CSize m_sizeDefault;
    std::vector<std::unique_ptr<CWnd>> m_controls;
};
