#pragma once
// The side bar's in-place rename box: an edit over a folder button or an item label that reports its
// text to the bar when it loses the focus, and deletes itself once its window is gone.

#include "platform/win/controls.h"

#include <string>

class CKVEditItem : public CEdit {
    DECLARE_DYNAMIC(CKVEditItem)

public:
    static constexpr int kFolderCode = 3;
    static constexpr int kItemCode = 2;

    int m_iIndex = -1;
    BOOL m_bEscapeKey = FALSE;
    std::string m_text;
    int m_nCode = kFolderCode;
    BOOL m_bSingleLine = FALSE;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void PostNcDestroy() override { delete this; }
    // An item box grows to fit its text after each character.
    void FitText();
};
