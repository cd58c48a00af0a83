#pragma once
// Owner-drawn controls: the measure and draw requests a control sends its parent, which the parent
// hands back (reflects) to the control object's own MeasureItem / DrawItem / DeleteItem.

#include "platform/win/wnd.h"

class CDC;
struct HDC__;
using HDC = HDC__*;

constexpr unsigned WM_DRAWITEM = 0x002B;
constexpr unsigned WM_MEASUREITEM = 0x002C;
constexpr unsigned WM_DELETEITEM = 0x002D;
constexpr unsigned WM_COMPAREITEM = 0x0039;

// Control types of the requests.
constexpr UINT ODT_MENU = 1;
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODT_STATIC = 5;
// What to draw.
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
// The item's state.
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_FOCUS = 0x0010;
constexpr UINT ODS_DEFAULT = 0x0020;
constexpr UINT ODS_COMBOBOXEDIT = 0x1000;

struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = UINT(-1); // -1: the empty face of a combo box
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem = nullptr;
    HDC hDC = nullptr; // a context on the control (CDC::FromHandle gives it back)
    RECT rcItem{0, 0, 0, 0};
    DWORD_PTR itemData = 0;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

struct MEASUREITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = UINT(-1); // -1: the face (selection field) of a combo box
    UINT itemWidth = 0;
    UINT itemHeight = 0;
    DWORD_PTR itemData = 0;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

struct DELETEITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    HWND hwndItem = nullptr;
    DWORD_PTR itemData = 0;
};
using LPDELETEITEMSTRUCT = DELETEITEMSTRUCT*;

struct COMPAREITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    HWND hwndItem = nullptr;
    UINT itemID1 = 0;
    DWORD_PTR itemData1 = 0;
    UINT itemID2 = 0;
    DWORD_PTR itemData2 = 0;
};
using LPCOMPAREITEMSTRUCT = COMPAREITEMSTRUCT*;

namespace vistrel {

// Sends a draw request for one item of ctl to its parent, with a context on dc; the parent reflects it
// to the control's DrawItem. Returns whether anyone drew.
bool SendDrawItem(CWnd* ctl, UINT ctlType, CDC& dc, UINT itemID, UINT action, UINT state, const RECT& rc,
                  DWORD_PTR data);
// Sends a measure request for one item; returns the height answered (the given height when nobody
// answers).
UINT SendMeasureItem(CWnd* ctl, UINT ctlType, UINT itemID, UINT width, UINT height, DWORD_PTR data);
// Sends the deletion of one item with its data.
void SendDeleteItem(CWnd* ctl, UINT ctlType, UINT itemID, DWORD_PTR data);

} // namespace vistrel
