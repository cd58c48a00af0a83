#pragma once
// The shadow pages: Style (the fourteen shadow styles with the offsets, angle and scale each sets),
// Hatch (no shadow fill, a solid shadow or one of 53 hatches) and Gradient (one of 22 gradients).
// Two dialogs host them, the Fill and Shadow dialog and the Shadow dialog; a page holds a
// reference to each kind of owner, the host sets its own, and every page step serves each owner
// that is set, the Fill and Shadow dialog first.

#include "platform/afx/object.h"
#include "platform/win/image_list.h"
#include "platform/win/list_ctrl.h"
#include "platform/win/property_sheet.h"

#include <memory>

class CFillShadowDlg;
class CShadowSetupDlg;

class CShapeStypePage : public CPropertyPage {
    DECLARE_DYNCREATE(CShapeStypePage)
public:
    CShapeStypePage();
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // The fourteen style pictures with their names.
    void BuildThumbnails();
    // A pick of style s: the shadow's fill made visible, the style's offsets, angle and scale, the
    // owner's colour controls and its preview.
    void ApplyShadowStyle(int style);
    const CImageList* Thumbnails() const { return m_images.get(); }

    int m_nCurItem = -1;
    CListCtrl m_wndList;
    CFillShadowDlg* m_pFillShadowOwner = nullptr;
    CShadowSetupDlg* m_pShadowOwner = nullptr;

protected:
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CImageList> m_images;
};

class CShapeHatchPage : public CPropertyPage {
    DECLARE_DYNCREATE(CShapeHatchPage)
public:
    CShapeHatchPage();
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void BuildThumbnails(BYTE alpha, COLORREF fore, COLORREF back);
    const CImageList* Thumbnails() const { return m_images.get(); }

    int m_nCurItem = -1;
    CFillShadowDlg* m_pFillShadowOwner = nullptr;
    CShadowSetupDlg* m_pShadowOwner = nullptr;
    CListCtrl m_wndList;

protected:
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CImageList> m_images;
};

class CShapeGradPage : public CPropertyPage {
    DECLARE_DYNCREATE(CShapeGradPage)
public:
    CShapeGradPage();
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // The gradients in the owner's shadow colours (the arguments are not used).
    void BuildThumbnails(BYTE alpha, COLORREF fore, COLORREF back);
    const CImageList* Thumbnails() const { return m_images.get(); }

    int m_nCurItem = -1;
    CListCtrl m_wndList;
    CFillShadowDlg* m_pFillShadowOwner = nullptr;
    CShadowSetupDlg* m_pShadowOwner = nullptr;

protected:
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CImageList> m_images;
};
