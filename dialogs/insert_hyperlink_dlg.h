#pragma once
// The Insert Hyperlink dialog (265): a link target and an alternative text, both starting empty.

#include "platform/base/cstring.h"
#include "platform/win/dialog.h"

class CInsertHyperlinkDlg : public CDialog {
public:
    enum { IDD = 265 };
    static constexpr int kHrefId = 3187;
    static constexpr int kAltId = 3188;

    explicit CInsertHyperlinkDlg(CWnd* pParent = nullptr);

    // After OK: the edits' texts.
    CString m_strHref;
    CString m_strAlt;

    void DoDataExchange(CDataExchange* pDX) override;
};
