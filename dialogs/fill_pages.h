#pragma once
// The fill pages of the Fill and Shadow dialog: Hatch (no fill, one solid colour or one of 53
// hatches) and Gradient (one of 22 gradients) as thumbnails in the owner's fill colours, and the
// texture page, which the owner builds but never shows.

#include "dialogs/icon_list_page.h"
#include "platform/afx/object.h"
#include "platform/gfx/gdiplus.h"
#include "platform/win/image_list.h"
#include "platform/win/list_ctrl.h"
#include "platform/win/property_sheet.h"

#include <memory>
#include <vector>

class CFillShadowDlg;

class CFillGradientPage : public CIconListPage {
    DECLARE_DYNCREATE(CFillGradientPage)
public:
    CFillGradientPage();
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // Rebuilds the 22 gradient thumbnails (the arguments are not used: the owner's fill colours are).
    void BuildThumbnails(BYTE alpha, COLORREF fore, COLORREF back);

    CFillShadowDlg* m_pOwner = nullptr;

protected:
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

class CFillHatchPage : public CIconListPage {
    DECLARE_DYNCREATE(CFillHatchPage)
public:
    CFillHatchPage();
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // Rebuilds the 55 thumbnails: "None", "Single Color" and the hatches, fore on back.
    void BuildThumbnails(BYTE alpha, COLORREF fore, COLORREF back);

    CFillShadowDlg* m_pOwner = nullptr;

protected:
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

class CFillTexturePage : public CPropertyPage {
    DECLARE_DYNCREATE(CFillTexturePage)
public:
    CFillTexturePage();
    ~CFillTexturePage() override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The picture chosen last (none until a choice); the owner's Apply copies it.
    const vistrel::Gdiplus::Bitmap* Picture() const { return m_pPicture.get(); }
    // The texture folder's picture names, lower-cased, in the order found.
    const std::vector<CString>& TextureNames() const { return m_arrTextureNames; }
    // Their thumbnails (the template gives them no list to show in).
    const CImageList* Thumbnails() const { return m_thumbnails.get(); }
    // Where a picture of width x height goes in a 46 x 46 thumbnail, and in a picture frame of
    // w x h (less 2 pixels a side).
    static vistrel::Gdiplus::Rect ThumbnailPlace(int width, int height);
    static vistrel::Gdiplus::Rect FramePlace(int w, int h, int width, int height);
    // The folder the texture pictures are read from: "Texture" beside the executable.
    static std::string TextureFolder();

    CButton m_btnChoose;
    CListCtrl m_wndList;
    CString m_strScaling;
    CStatic m_wndPicture;
    CComboBox m_wndRepeatStyle;
    CFillShadowDlg* m_pOwner = nullptr;
    std::vector<CString> m_arrTextureNames;

protected:
    void OnChooseImages();
    void OnRepeatStyleChange();
    void OnScalingChange();
    void OnDestroy();
    void RefreshPicture();
    DECLARE_MESSAGE_MAP()

private:
    void LoadTextureList();

    std::unique_ptr<vistrel::Gdiplus::Bitmap> m_pPicture;
    std::unique_ptr<CImageList> m_thumbnails;
    int m_repeatStyle = -1;
    HBITMAP m_shown = nullptr;
};
