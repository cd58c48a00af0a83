#pragma once
// Standard controls kept entirely in our own objects: each holds its state (text, check, items,
// selection) and sends its parent the Win32 notifications.

#include "platform/win/gdi_objects.h"
#include "platform/win/owner_draw.h"
#include "platform/win/resources.h"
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
constexpr DWORD BS_ICON = 0x40;
constexpr DWORD BS_BITMAP = 0x80;
constexpr unsigned BM_GETIMAGE = 0x00F6;
constexpr unsigned BM_SETIMAGE = 0x00F7;
// Edit styles.
constexpr DWORD ES_LEFT = 0x0;
constexpr DWORD ES_CENTER = 0x1;
constexpr DWORD ES_RIGHT = 0x2;
constexpr DWORD ES_MULTILINE = 0x4;
constexpr DWORD ES_AUTOVSCROLL = 0x40;
constexpr DWORD ES_PASSWORD = 0x20;
constexpr DWORD ES_AUTOHSCROLL = 0x80;
constexpr DWORD ES_READONLY = 0x800;
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr DWORD ES_NUMBER = 0x2000;
constexpr UINT DLGC_WANTALLKEYS = 0x0004;
constexpr unsigned EM_SCROLLCARET = 0x00B7;
// Combo box styles.
constexpr DWORD CBS_SIMPLE = 0x1;
constexpr DWORD CBS_DROPDOWN = 0x2;
constexpr DWORD CBS_DROPDOWNLIST = 0x3;
constexpr DWORD CBS_OWNERDRAWFIXED = 0x10;
constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x20;
constexpr DWORD CBS_AUTOHSCROLL = 0x40;
constexpr DWORD CBS_SORT = 0x100;
constexpr DWORD CBS_HASSTRINGS = 0x200;
constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x400;
constexpr DWORD CBS_DISABLENOSCROLL = 0x800;
// Combo box messages beyond win_messages.h's.
constexpr unsigned CB_DELETESTRING = 0x0144;
constexpr unsigned CB_GETLBTEXT = 0x0148;
constexpr unsigned CB_GETLBTEXTLEN = 0x0149;
constexpr unsigned CB_INSERTSTRING = 0x014A;
constexpr unsigned CB_SELECTSTRING = 0x014D;
constexpr unsigned CB_SHOWDROPDOWN = 0x014F;
constexpr unsigned CB_GETITEMDATA = 0x0150;
constexpr unsigned CB_SETITEMDATA = 0x0151;
constexpr unsigned CB_SETITEMHEIGHT = 0x0153;
constexpr unsigned CB_GETITEMHEIGHT = 0x0154;
constexpr unsigned CB_GETDROPPEDSTATE = 0x0157;
constexpr unsigned CB_FINDSTRINGEXACT = 0x0158;
// Static styles.
constexpr DWORD SS_LEFT = 0x0;
constexpr DWORD SS_CENTER = 0x1;
constexpr DWORD SS_RIGHT = 0x2;
constexpr DWORD SS_BLACKRECT = 0x4;
constexpr DWORD SS_GRAYRECT = 0x5;
constexpr DWORD SS_WHITERECT = 0x6;
constexpr DWORD SS_BLACKFRAME = 0x7;
constexpr DWORD SS_GRAYFRAME = 0x8;
constexpr DWORD SS_WHITEFRAME = 0x9;
constexpr DWORD SS_SIMPLE = 0xB;
constexpr DWORD SS_LEFTNOWORDWRAP = 0xC;
constexpr DWORD SS_OWNERDRAW = 0xD;
constexpr DWORD SS_BITMAP = 0xE;
constexpr DWORD SS_ETCHEDHORZ = 0x10;
constexpr DWORD SS_ETCHEDVERT = 0x11;
constexpr DWORD SS_ETCHEDFRAME = 0x12;
constexpr DWORD SS_NOPREFIX = 0x80;
constexpr DWORD SS_NOTIFY = 0x100;
constexpr DWORD SS_CENTERIMAGE = 0x200;
constexpr DWORD SS_SUNKEN = 0x1000;
// Static messages and notifications.
constexpr unsigned STM_SETIMAGE = 0x0172;
constexpr unsigned STM_GETIMAGE = 0x0173;
constexpr unsigned STN_CLICKED = 0;
constexpr unsigned STN_DBLCLK = 1;

class CStatic : public CWnd {
public:
    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff);
    // The icon of an SS_ICON static (STM_SETICON, STM_GETICON); SetIcon returns the one it replaces.
    HICON SetIcon(HICON hIcon);
    HICON GetIcon() const;
    // The picture of an SS_BITMAP static (STM_SETIMAGE with IMAGE_BITMAP); SetBitmap returns the one it
    // replaces. The static shows it but does not own it.
    HBITMAP SetBitmap(HBITMAP hBitmap);
    HBITMAP GetBitmap() const { return m_hBitmap; }
    // Whether the static's style is one of the text styles (shown as a label) rather than a picture,
    // frame, rectangle, etched line or owner-drawn face.
    BOOL IsTextStatic() const;

    // An owner-drawn static (SS_OWNERDRAW) has its owner draw it; the request comes back here.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void CopyControlState(const CWnd& previous) override;

    // An SS_ICON static loads the icon its text names when it is made, takes the icon's size and paints
    // it (icons.cpp).
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Frames, rectangles, etched lines, centred pictures and owner-drawn faces are painted here; without
    // SS_NOTIFY the static lets the mouse through to what lies below (HTTRANSPARENT), with it a press
    // sends STN_CLICKED (static_ctrl.cpp).
    LRESULT HandleNcHitTest(WPARAM, LPARAM);
    LRESULT HandlePaint(WPARAM, LPARAM);
    LRESULT HandleLButtonDown(WPARAM, LPARAM);
    LRESULT HandleSetImage(WPARAM, LPARAM);
    // A text static's face: the background and colours its parent's WM_CTLCOLORSTATIC answer gives,
    // the text in the static's font and alignment.
    void PaintText(CDC& dc, const CRect& rc);
    LRESULT HandleGetImage(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    HICON m_hIcon = nullptr;
    HBITMAP m_hBitmap = nullptr;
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
    // Whether the button is held down (pressed by the mouse, the pointer over it).
    BOOL IsPressed() const { return m_pressed; }
    // The picture a BS_ICON or BS_BITMAP button shows centred in place of its caption (BM_SETIMAGE);
    // each returns the one it replaces. The button shows it but does not own it.
    HICON SetIcon(HICON hIcon);
    HICON GetIcon() const { return m_hIcon; }
    HBITMAP SetBitmap(HBITMAP hBitmap);
    HBITMAP GetBitmap() const { return m_hBitmap; }
    // Whether the button shows a picture: BS_ICON with an icon or BS_BITMAP with a bitmap.
    BOOL ShowsImage() const;

    // An owner-drawn button (BS_OWNERDRAW) has its owner draw it at every paint; the request comes back
    // here, reflected by the parent. The default draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void CopyControlState(const CWnd& previous) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void PaintOwnerDrawn();
    void PaintImage();
    HICON m_hIcon = nullptr;
    HBITMAP m_hBitmap = nullptr;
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
    // Adds an entry: at its sorted place with CBS_SORT, else at the end. An owner-drawn box without
    // CBS_HASSTRINGS keeps no text: the argument is the entry's item data.
    int AddString(LPCTSTR lpszString);
    int InsertString(int nIndex, LPCTSTR lpszString);
    // Removing entries sends WM_DELETEITEM for each with item data (so does destroying the box).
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
    void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
    int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
    // Item heights: -1 is the face (selection field); an owner-drawn variable box keeps one per item.
    int GetItemHeight(int nIndex) const;
    int SetItemHeight(int nIndex, UINT cyItemHeight);
    void ShowDropDown(BOOL bShowIt = TRUE);
    BOOL GetDroppedState() const { return m_dropped; }
    BOOL IsOwnerDrawn() const { return (GetStyle() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
    BOOL HasStrings() const { return !IsOwnerDrawn() || (GetStyle() & CBS_HASSTRINGS); }
    // The user picks an entry: the selection and text change, then CBN_SELCHANGE and CBN_SELENDOK.
    void ChooseItem(int nIndex);
    // The user types into an editable combo box: text changes, then CBN_EDITCHANGE.
    void TypeText(LPCTSTR lpszText);

    // Owner-draw, reflected from the parent: drawing an item, its height, the order of two entries of
    // a sorted box without strings, and the going of an entry. The defaults draw and free nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Has entry nIndex of the list drawn by the owner on dc in rc (the open list, a native list's
    // picture); state is ODS_ bits.
    void DrawListItem(CDC& dc, int nIndex, const RECT& rc, UINT state);
    // The face's inner rectangle, where the owner draws the current entry (client coordinates).
    CRect FaceRect() const;

    void CopyControlState(const CWnd& previous) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Notify(UINT code);
    int SortedPlace(const std::string& text, DWORD_PTR data);
    int InsertAt(int nIndex, LPCTSTR lpszString, bool sorted);
    void DeleteNotify(UINT index);
    void PaintFace();
    struct Item {
        std::string text;
        DWORD_PTR data = 0;
        int height = 0;
    };
    std::vector<Item> m_items;
    int m_cur = -1;
    int m_faceHeight = 16;
    int m_itemHeight = 16;
    BOOL m_dropped = FALSE;
};

class CScrollBar : public CWnd {};

namespace vistrel {
// Sends the control's parent WM_COMMAND with the control's id, the code and its handle.
void NotifyParent(CWnd* ctl, UINT code);
} // namespace vistrel

// Creates the control object that a template's class name asks for ("BUTTON", "EDIT", "STATIC",
// "COMBOBOX"); other names give a plain CWnd. The caller owns the object.
CWnd* AfxCreateControlObject(const std::string& className);
