#pragma once
// The About dialog (136): the product's name and version, its release date, and links to its web
// page and to the support mail address, on white; a press anywhere on it moves it. Shown plain it is
// the template with the settings' texts and nothing more.

#include "dialogs/hyperlink_label.h"
#include "platform/win/dialog.h"

class CAboutDlg : public CDialog {
public:
    enum { IDD = 136 };
    static constexpr int kProductLineId = 3176;
    static constexpr int kReleaseDateId = 3177;
    static constexpr int kHomePageId = 3178;
    static constexpr int kSupportMailId = 3180;

    explicit CAboutDlg(CWnd* pParent = nullptr, bool plain = false);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnLButtonDown(UINT nFlags, CPoint point);

    CHyperlinkLabel m_homePage;
    CHyperlinkLabel m_supportMail;

    DECLARE_MESSAGE_MAP()

private:
    bool m_bPlain;
    CBrush m_white;
};
