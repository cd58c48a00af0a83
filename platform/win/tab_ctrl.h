#pragma once
// The tab control ("SysTabControl32"): a row of labelled tabs over a display area, one of them
// current. A click on another tab (or the Left and Right keys) asks the parent with TCN_SELCHANGING,
// where a non-zero answer keeps the current tab, then changes and sends TCN_SELCHANGE. It paints itself
// through CDC on both backends.

#include "platform/win/wnd.h"

#include <string>
#include <vector>

constexpr const char* WC_TABCONTROL = "SysTabControl32";

constexpr UINT TCN_FIRST = UINT(-550);
constexpr UINT TCN_SELCHANGE = TCN_FIRST - 1;
constexpr UINT TCN_SELCHANGING = TCN_FIRST - 2;

constexpr unsigned TCM_FIRST = 0x1300;
constexpr unsigned TCM_GETITEMCOUNT = TCM_FIRST + 4;
constexpr unsigned TCM_GETCURSEL = TCM_FIRST + 11;
constexpr unsigned TCM_SETCURSEL = TCM_FIRST + 12;

class CTabCtrl : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Puts a tab before nItem (appending past the end); returns its index. The first tab becomes current.
    int InsertItem(int nItem, LPCTSTR lpszItem);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    int GetItemCount() const { return int(m_items.size()); }
    CString GetItemText(int nItem) const;
    // The program's choice: no notification. Returns the previous current tab, -1 for a bad index.
    int SetCurSel(int nItem);
    int GetCurSel() const { return m_cur; }
    BOOL GetItemRect(int nItem, LPRECT lpRect) const;
    // The tab under a client point, -1 for none.
    int HitTest(CPoint pt) const;
    // The display area of a window rectangle (bLarger FALSE), or the window rectangle of a display area.
    void AdjustRect(BOOL bLarger, LPRECT lpRect) const;
    // The height of the row of tabs.
    int TabHeight() const;

    // The user picks tab nItem: TCN_SELCHANGING, and when allowed the change and TCN_SELCHANGE.
    // Returns whether the current tab changed.
    bool ChooseItem(int nItem);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Keeps the tabs, the current one and the font of the tab control taken over.
    void CopyControlState(const CWnd& previous) override;

private:
    LRESULT Notify(UINT code);
    CFont* TabFont() const;
    void Paint(CDC& dc);

    std::vector<std::string> m_items;
    int m_cur = -1;
    void* m_hFont = nullptr;
};
