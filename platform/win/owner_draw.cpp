#include "platform/win/owner_draw.h"

#include "platform/win/dc.h"

namespace vistrel {

bool SendDrawItem(CWnd* ctl, UINT ctlType, CDC& dc, UINT itemID, UINT action, UINT state, const RECT& rc,
                  DWORD_PTR data)
{
    CWnd* parent = ctl ? ctl->GetParent() : nullptr;
    if (!parent)
        return false;
    DRAWITEMSTRUCT dis;
    dis.CtlType = ctlType;
    dis.CtlID = UINT(ctl->GetDlgCtrlID());
    dis.itemID = itemID;
    dis.itemAction = action;
    dis.itemState = state;
    dis.hwndItem = ctl->m_hWnd;
    dis.hDC = dc.GetSafeHdc();
    dis.rcItem = rc;
    dis.itemData = data;
    return parent->SendMessage(WM_DRAWITEM, WPARAM(dis.CtlID), reinterpret_cast<LPARAM>(&dis)) != 0;
}

UINT SendMeasureItem(CWnd* ctl, UINT ctlType, UINT itemID, UINT width, UINT height, DWORD_PTR data)
{
    CWnd* parent = ctl ? ctl->GetParent() : nullptr;
    if (!parent)
        return height;
    MEASUREITEMSTRUCT mis;
    mis.CtlType = ctlType;
    mis.CtlID = UINT(ctl->GetDlgCtrlID());
    mis.itemID = itemID;
    mis.itemWidth = width;
    mis.itemHeight = height;
    mis.itemData = data;
    parent->SendMessage(WM_MEASUREITEM, WPARAM(mis.CtlID), reinterpret_cast<LPARAM>(&mis));
    return mis.itemHeight;
}

void SendDeleteItem(CWnd* ctl, UINT ctlType, UINT itemID, DWORD_PTR data)
{
    CWnd* parent = ctl ? ctl->GetParent() : nullptr;
    if (!parent)
        return;
    DELETEITEMSTRUCT del;
    del.CtlType = ctlType;
    del.CtlID = UINT(ctl->GetDlgCtrlID());
    del.itemID = itemID;
    del.hwndItem = ctl->m_hWnd;
    del.itemData = data;
    parent->SendMessage(WM_DELETEITEM, WPARAM(del.CtlID), reinterpret_cast<LPARAM>(&del));
}

} // namespace vistrel
