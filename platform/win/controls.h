#pragma once
// Standard controls kept entirely in our own objects: each holds its state (text, check, items,
// selection) and sends its parent the Win32 notifications.

#include "platform/win/wnd.h"

#include <string>
#include <vector>

// Button styles.
constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD BS_CHECKBOX = 0x2;
constexpr DWORD BS_AUTOCHECKBOX = 0x3;
constexpr DWORD BS_RADIOBUTTON = 0x4;
constexpr DWORD BS_3STATE = 0x5;
constexpr DWORD BS_AUTO3STATE = 0x6;
constexpr DWORD BS_GROUPBOX = 0x7;
constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
constexpr DWORD BS_OWNERDRAW = 0xB;
constexpr DWORD BS_TYPEMASK = 0xF;
// Edit styles.
constexpr DWORD ES_LEFT = 0x0;
constexpr DWORD ES_CENTER = 0x1;
constexpr DWORD ES_RIGHT = 0x2;
constexpr DWORD ES_MULTILINE = 0x4;
constexpr DWORD ES_AUTOVSCROLL = 0x40;
constexpr DWORD ES_PASSWORD = 0x20;
constexpr DWORD ES_AUTOHSCROLL = 0x80;
constexpr DWORD ES_READONLY = 0x800;
constexpr DWORD ES_NUMBER = 0x2000;
constexpr unsigned EM_SCROLLCARET = 0x00B7;
// Combo box styles.
constexpr DWORD CBS_SIMPLE = 0x1;
constexpr DWORD CBS_DROPDOWN = 0x2;
constexpr DWORD CBS_DROPDOWNLIST = 0x3;
constexpr DWORD CBS_AUTOHSCROLL = 0x40;
// Static styles.
constexpr DWORD SS_LEFT = 0x0;
constexpr DWORD SS_CENTER = 0x1;
constexpr DWORD SS_RIGHT = 0x2;

class CStatic : public CWnd {
public:
    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff);
    // The icon of an SS_ICON static (STM_SETICON, STM_GETICON); SetIcon returns the one it replaces.
    HICON SetIcon(HICON hIcon);
    HICON GetIcon() const;

    // An SS_ICON static loads the icon its text names when it is made, takes the icon's size and paints
    // it (icons.cpp).
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    HICON m_hIcon = nullptr;
};

class CButton : public CWnd {
public:
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetCheck() const { return m_check; }
    void SetCheck(int nCheck);
    // A click as the user makes it: auto check boxes toggle, auto radio buttons check themselves and
    // clear the others of their group, then the parent gets BN_CLICKED.
    void Click();
    DWORD ButtonType() const { return GetStyle() & BS_TYPEMASK; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int m_check = BST_UNCHECKED;
    bool m_pressed = false;
};

class CEdit : public CWnd {
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    void GetSel(int& nStartChar, int& nEndChar) const;
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
    void SetLimitText(UINT nMax) { m_limit = nMax; }
    UINT GetLimitText() const { return m_limit; }
    BOOL GetModify() const { return m_modified; }
    void SetModify(BOOL bModified = TRUE) { m_modified = bModified; }
    void SetReadOnly(BOOL bReadOnly = TRUE);
    void Clear() { ReplaceSel(""); }
    // The user edits the text: it changes (within the limit), the caret goes to its end, then
    // EN_UPDATE and EN_CHANGE.
    void TypeText(LPCTSTR lpszText);
    // How often EM_SCROLLCARET brought the caret into view (tests read it).
    int CaretScrolls() const { return m_caretScrolls; }

    // Characters typed (WM_CHAR, code points) replace the selection, in UTF-8 beyond ASCII.
    // WM_SETFONT keeps the font for WM_GETFONT.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Notify(UINT code);
    void* m_hFont = nullptr; // the font handle of WM_SETFONT
    int m_caretScrolls = 0;
    int m_selStart = 0;
    int m_selEnd = 0;
    UINT m_limit = 30000;
    BOOL m_modified = FALSE;
};

class CComboBox : public CWnd {
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int AddString(LPCTSTR lpszString);
    int InsertString(int nIndex, LPCTSTR lpszString);
    int DeleteString(UINT nIndex);
    void ResetContent();
    int GetCount() const { return int(m_items.size()); }
    int GetCurSel() const { return m_cur; }
    int SetCurSel(int nSelect);
    int GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const;
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
    int SelectString(int nStartAfter, LPCTSTR lpszString);
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    DWORD_PTR GetItemData(int nIndex) const;
    // The user picks an entry: the selection and text change, then CBN_SELCHANGE and CBN_SELENDOK.
    void ChooseItem(int nIndex);
    // The user types into an editable combo box: text changes, then CBN_EDITCHANGE.
    void TypeText(LPCTSTR lpszText);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Notify(UINT code);
    struct Item {
        std::string text;
        DWORD_PTR data = 0;
    };
    std::vector<Item> m_items;
    int m_cur = -1;
};

class CScrollBar : public CWnd {};

// Creates the control object that a template's class name asks for ("BUTTON", "EDIT", "STATIC",
// "COMBOBOX"); other names give a plain CWnd. The caller owns the object.
CWnd* AfxCreateControlObject(const std::string& className);
