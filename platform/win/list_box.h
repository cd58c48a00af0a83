#pragma once
// The list box: a single-selection list of texts with item data. With LBS_NOTIFY it tells its parent
// of selection changes and double clicks.

#include "platform/win/controls.h"

// List box styles.
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
constexpr DWORD LBS_STANDARD = 0x00A00003; // notify, sort, vertical scroll bar, border
// Messages.
constexpr unsigned LB_ADDSTRING = 0x0180;
constexpr unsigned LB_INSERTSTRING = 0x0181;
constexpr unsigned LB_DELETESTRING = 0x0182;
constexpr unsigned LB_RESETCONTENT = 0x0184;
constexpr unsigned LB_SETCURSEL = 0x0186;
constexpr unsigned LB_GETCURSEL = 0x0188;
constexpr unsigned LB_GETTEXT = 0x0189;
constexpr unsigned LB_GETTEXTLEN = 0x018A;
constexpr unsigned LB_GETCOUNT = 0x018B;
constexpr unsigned LB_GETTOPINDEX = 0x018E;
constexpr unsigned LB_GETITEMDATA = 0x0199;
constexpr unsigned LB_SETITEMDATA = 0x019A;
constexpr unsigned LB_SETTOPINDEX = 0x0197;
constexpr unsigned LB_GETITEMHEIGHT = 0x01A1;
constexpr unsigned LB_FINDSTRINGEXACT = 0x01A2;
constexpr int LB_ERR = -1;
// Notifications.
constexpr unsigned LBN_SELCHANGE = 1;
constexpr unsigned LBN_DBLCLK = 2;
constexpr unsigned LBN_SELCANCEL = 3;
constexpr unsigned LBN_SETFOCUS = 4;
constexpr unsigned LBN_KILLFOCUS = 5;

class CListBox : public CWnd {
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Adds at the sorted place with LBS_SORT, else at the end.
    int AddString(LPCTSTR lpszItem);
    int InsertString(int nIndex, LPCTSTR lpszItem);
    int DeleteString(UINT nIndex);
    void ResetContent();
    int GetCount() const { return int(m_items.size()); }
    int GetCurSel() const { return m_cur; }
    int SetCurSel(int nSelect);
    int GetText(int nIndex, CString& rString) const;
    int GetTextLen(int nIndex) const;
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    DWORD_PTR GetItemData(int nIndex) const;
    int GetTopIndex() const { return m_top; }
    int SetTopIndex(int nIndex);
    int GetItemHeight(int) const { return m_itemHeight; }
    // The entry under a client point, or -1.
    int ItemFromPoint(CPoint point) const;

    // The user selects an entry (LBN_SELCHANGE when it changes) or double-clicks one (LBN_DBLCLK).
    void ChooseItem(int nIndex);
    void DoubleClickItem(int nIndex);

    void CopyControlState(const CWnd& previous) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Notify(UINT code);
    void Paint();
    void ScrollIntoView(int nIndex);
    int VisibleRows() const;
    struct Item {
        std::string text;
        DWORD_PTR data = 0;
    };
    std::vector<Item> m_items;
    int m_cur = -1;
    int m_top = 0;
    int m_itemHeight = 16;
};
