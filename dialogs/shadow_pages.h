#pragma once
// The shadow pages: Style (the fourteen shadow styles with the offsets, angle and scale each sets),
// Hatch (no shadow fill, a solid shadow or one of 53 hatches) and Gradient (one of 22 gradients).
// Two dialogs host them, the Fill and Shadow dialog and the Shadow dialog; a page holds a
// reference to each kind of owner, the host sets its own, and every page step serves each owner
// that is set, the Fill and Shadow dialog first.

#include "dialogs/icon_list_page.h"
#include "platform/afx/object.h"
#include "platform/win/image_list.h"
#include "platform/win/list_ctrl.h"
#include "platform/win/property_sheet.h"

#include <memory>

class CFillShadowDlg;
class CShadowSetupDlg;

class CShapeStypePage : public CIconListPage {
    DECLARE_DYNCREATE(CShapeStypePage)
public:
    CShapeStypePage();
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    // The fourteen style pictures with their names.
    void BuildThumbnails();
    // A pick of style s: the shadow's fill made visible, the style's offsets, angle and scale, the
    // owner's colour controls and its preview.
    void ApplyShadowStyle(int style);

    CFillShadowDlg* m_pFillShadowOwner = nullptr;
    CShadowSetupDlg* m_pShadowOwner = nullptr;

protected:
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

class CShapeHatchPage : public CIconListPage {
    DECLARE_DYNCREATE(CShapeHatchPage)
public:
    CShapeHatchPage();
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void BuildThumbnails(BYTE alpha, COLORREF fore, COLORREF back);

    CFillShadowDlg* m_pFillShadowOwner = nullptr;
    CShadowSetupDlg* m_pShadowOwner = nullptr;

protected:
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

class CShapeGradPage : public CIconListPage {
    DECLARE_DYNCREATE(CShapeGradPage)
public:
    CShapeGradPage();
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // The gradients in the owner's shadow colours (the arguments are not used).
    void BuildThumbnails(BYTE alpha, COLORREF fore, COLORREF back);

    CFillShadowDlg* m_pFillShadowOwner = nullptr;
    CShadowSetupDlg* m_pShadowOwner = nullptr;

protected:
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
