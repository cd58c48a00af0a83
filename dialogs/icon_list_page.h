#pragma once
// The base of the fill and shadow pages whose template holds one icon list of thumbnails: the
// list attached to its member, the item a list notification named last, and the image list the
// page builds for the list.

#include "platform/win/image_list.h"
#include "platform/win/list_ctrl.h"
#include "platform/win/property_sheet.h"

#include <memory>

class CIconListPage : public CPropertyPage {
public:
    CIconListPage(UINT nIDTemplate, int listId) : CPropertyPage(nIDTemplate), m_listId(listId) {}
    void DoDataExchange(CDataExchange* pDX) override
    {
        CPropertyPage::DoDataExchange(pDX);
        DDX_Control(pDX, m_listId, m_wndList);
    }
    // The thumbnails shown (null until the first build).
    const CImageList* Thumbnails() const { return m_images.get(); }

    // The item the list notified last (-1 until a pick); the owner's record carries the choice.
    int m_nCurItem = -1;
    CListCtrl m_wndList;

protected:
    // Keeps the item an item-changed notification names as the current item and returns it.
    int TakeNotifiedItem(NMHDR* pNMHDR)
    {
        m_nCurItem = reinterpret_cast<const NMLISTVIEW*>(pNMHDR)->iItem;
        return m_nCurItem;
    }
    std::unique_ptr<CImageList> m_images;

private:
    int m_listId;
};
