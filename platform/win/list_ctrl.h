#pragma once
// The list view control ("SysListView32") in icon mode: items with a label and an image index laid out
// in a grid of icon-spacing cells, single or multiple selection, hot tracking with one-click
// activation, and the begin-drag, item-changed and activation notifications. It paints itself through
// CDC on both backends; a device context in WM_PAINT's first parameter gets the picture instead of
// the window.

#include "platform/win/cursor.h"
#include "platform/win/wnd.h"

#include <string>
#include <vector>

class CImageList;
class CDC;
class CFont;

// View styles (LVS_TYPEMASK) and other styles.
constexpr DWORD LVS_ICON = 0x0000;
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SMALLICON = 0x0002;
constexpr DWORD LVS_LIST = 0x0003;
constexpr DWORD LVS_TYPEMASK = 0x0003;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_NOLABELWRAP = 0x0080;
// Extended list-view styles.
constexpr DWORD LVS_EX_TRACKSELECT = 0x00000008;
constexpr DWORD LVS_EX_ONECLICKACTIVATE = 0x00000040;
constexpr DWORD LVS_EX_UNDERLINEHOT = 0x00000800;
// Image lists of the view.
constexpr int LVSIL_NORMAL = 0;
constexpr int LVSIL_SMALL = 1;
// Item state and item fields.
constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;
// GetNextItem.
constexpr UINT LVNI_ALL = 0x0000;
constexpr UINT LVNI_FOCUSED = 0x0001;
constexpr UINT LVNI_SELECTED = 0x0002;
// GetItemRect parts.
constexpr UINT LVIR_BOUNDS = 0;
constexpr UINT LVIR_ICON = 1;
constexpr UINT LVIR_LABEL = 2;
// HitTest flags.
constexpr UINT LVHT_NOWHERE = 0x0001;
constexpr UINT LVHT_ONITEMICON = 0x0002;
constexpr UINT LVHT_ONITEMLABEL = 0x0004;
constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL;
// Notifications (WM_NOTIFY codes).
constexpr UINT LVN_FIRST = UINT(-100);
constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
constexpr UINT LVN_BEGINDRAG = LVN_FIRST - 9;
constexpr UINT LVN_ITEMACTIVATE = LVN_FIRST - 14;
constexpr UINT LVN_HOTTRACK = LVN_FIRST - 21;
// Messages a list view answers besides its member functions. WM_SETREDRAW FALSE stops its painting
// until WM_SETREDRAW TRUE allows it again.
constexpr unsigned WM_SETREDRAW = 0x000B;
constexpr unsigned LVM_FIRST = 0x1000;
constexpr unsigned LVM_GETITEMCOUNT = LVM_FIRST + 4;
constexpr unsigned LVM_DELETEALLITEMS = LVM_FIRST + 9;
constexpr unsigned LVM_GETSELECTIONMARK = LVM_FIRST + 66;
constexpr unsigned LVM_SETSELECTIONMARK = LVM_FIRST + 67;

// The record of LVN_ITEMCHANGED, LVN_BEGINDRAG and LVN_HOTTRACK.
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    POINT ptAction{0, 0}; // client coordinates
    LPARAM lParam = 0;
};
using LPNMLISTVIEW = NMLISTVIEW*;

// The record of LVN_ITEMACTIVATE and NM_CLICK.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    POINT ptAction{0, 0};
    LPARAM lParam = 0;
    UINT uKeyFlags = 0;
};

class CListCtrl : public CWnd {
public:
    CListCtrl();
    ~CListCtrl() override;

    using CWnd::Create;
    using CWnd::CreateEx;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Items. InsertItem puts the item before nItem (appending past the end) and returns its index.
    int InsertItem(int nItem, LPCTSTR lpszItem, int nImage = -1);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    int GetItemCount() const { return int(m_items.size()); }
    CString GetItemText(int nItem, int nSubItem = 0) const;
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    int GetItemImage(int nItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    // State changes send LVN_ITEMCHANGED; selecting one item with LVS_SINGLESEL deselects the others.
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    UINT GetItemState(int nItem, UINT nMask) const;
    int GetNextItem(int nItem, int nFlags) const;
    int GetSelectedCount() const;
    int GetHotItem() const { return m_hot; }
    // The selection mark: the item that anchors a range selected with Shift (by click or key) and
    // where the keys start when no item has the focus. Setting it selects nothing and notifies
    // nothing; a plain click or key move puts it on the item reached. Returns the previous mark.
    int SetSelectionMark(int iIndex);
    int GetSelectionMark() const { return m_mark; }
    // Stops painting (FALSE) until it is allowed again (TRUE), as WM_SETREDRAW does.
    void SetRedraw(BOOL bRedraw = TRUE) { SendMessage(WM_SETREDRAW, WPARAM(bRedraw)); }

    // Image lists (borrowed): LVSIL_NORMAL for icon view, LVSIL_SMALL for the other views.
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageListType) const;

    // Icon spacing: the cell each item takes (both -1: the system's). Returns the previous one as
    // MAKELONG(cx, cy).
    DWORD SetIconSpacing(int cx, int cy);
    CSize GetIconSpacing() const { return m_spacing; }

    // Colours: the background (CLR_NONE: not filled), the text and the text background (CLR_NONE:
    // transparent).
    BOOL SetBkColor(COLORREF cr) { return SetColour(m_bkColor, cr); }
    COLORREF GetBkColor() const { return m_bkColor; }
    BOOL SetTextColor(COLORREF cr) { return SetColour(m_textColor, cr); }
    COLORREF GetTextColor() const { return m_textColor; }
    BOOL SetTextBkColor(COLORREF cr) { return SetColour(m_textBkColor, cr); }
    COLORREF GetTextBkColor() const { return m_textBkColor; }

    DWORD SetExtendedStyle(DWORD dwNewStyle);
    DWORD GetExtendedStyle() const { return m_exStyle; }
    // The cursor over an item while hot tracking (one-click activation); null: the class cursor.
    HCURSOR SetHotCursor(HCURSOR hc);
    HCURSOR GetHotCursor() const { return m_hotCursor; }

    // Geometry in client coordinates, with the view scrolled by its vertical position.
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    BOOL GetItemPosition(int nItem, LPPOINT lpPoint) const;
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    BOOL EnsureVisible(int nItem, BOOL bPartialOK);
    int GetTopOffset() const { return m_scrollY; }

    // A picture of the item (icon and label, transparent elsewhere) as a new one-picture image list
    // the caller deletes; lpPoint gets the picture's upper-left corner in client coordinates.
    CImageList* CreateDragImage(int nItem, LPPOINT lpPoint);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The item under the pointer, its whole label as its tip.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    // An item's label as the view shows it: wrapped between words into the lines that fit below the
    // icon in the item's cell, the last of them ending in an ellipsis when the label goes on.
    std::string ShownLabel(int nItem) const;
    // Keeps the items with their states and data, the image lists, the selection mark, the spacing,
    // colours, extended style, hot cursor, font and scrolling of the list view taken over.
    void CopyControlState(const CWnd& previous) override;

protected:
    // A notification offered to the control itself before its parent hears of it, as the class
    // library reflects notifications; TRUE keeps it from the parent, with *pResult the answer.
    virtual BOOL OnReflectedNotify(NMHDR* /*pNMHDR*/, LRESULT* /*pResult*/) { return FALSE; }
    BOOL SetColour(COLORREF& slot, COLORREF cr);
    // Paints the view on dc, its client area at the context's origin.
    void PaintView(CDC& dc);
    // Whether selected items show as selected now: with the focus, or always with LVS_SHOWSELALWAYS.
    bool SelectionShown() const;
    // The user's selection: only nItem selected and focused; or the items from the mark to nItem.
    void SelectOnly(int nItem);
    void SelectRange(int nFrom, int nTo);
    // The keys that move the focus and the selection; false for another key.
    bool NavigateByKey(UINT vk);
    void DrawItem(CDC& dc, int nItem, bool forDrag);
    CFont* ViewFont() const;
    void SetHot(int nItem);
    LRESULT Notify(UINT code, int nItem, CPoint pt, UINT newState = 0, UINT oldState = 0);
    void UpdateScrollRange();
    int ContentHeight() const;
    // The cell of item i, unscrolled.
    CRect Cell(int nItem) const;
    int Columns() const;
    CSize IconSize() const;
    int Edge() const;

    struct Item {
        std::string text;
        int image = -1;
        UINT state = 0;
        DWORD_PTR data = 0;
        // The label as last fitted, and what it was fitted to: a hit test asks for every item.
        mutable std::string shown;
        mutable std::string shownFrom;
        mutable int shownWidth = -1;
        mutable int shownHeight = -1;
        mutable void* shownFont = nullptr;
    };
    std::vector<Item> m_items;
    CImageList* m_pNormal = nullptr;
    CImageList* m_pSmall = nullptr;
    CSize m_spacing;
    COLORREF m_bkColor;
    COLORREF m_textColor;
    COLORREF m_textBkColor;
    DWORD m_exStyle = 0;
    HCURSOR m_hotCursor = nullptr;
    void* m_hFont = nullptr;
    int m_hot = -1;
    int m_scrollY = 0;
    int m_mark = -1;
    bool m_redraw = true; // WM_SETREDRAW
    // A press on an item: the item, the point, whether it became a drag.
    int m_pressItem = -1;
    CPoint m_pressPoint{0, 0};
    bool m_tracking = false;
};
