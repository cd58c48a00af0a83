#pragma once
// The Full Screen dialog (232): the page's picture on black over the whole screen, until a right
// click or a left double click (OK) or Escape (Cancel) ends it.

#include "platform/win/controls.h"
#include "platform/win/dialog.h"

class CFullScreenDlg : public CDialog {
public:
    enum { IDD = 232 };
    static constexpr int kPictureId = 3158;
    // The margin the picture keeps from the screen's edges, and what the fit area gives up to it.
    static constexpr int kMargin = 10;
    static constexpr int kAreaShrink = 19;

    explicit CFullScreenDlg(CWnd* pParent = nullptr);
    // Deletes the page picture if it was never shown, and the picture the static showed.
    ~CFullScreenDlg() override;

    // The page picture, set by the opener before the dialog runs; the dialog owns it from then on.
    HBITMAP m_hPageBitmap = nullptr;

    // The static's rectangle for a picture of that size in an area of sw x sh: scaled by the smaller
    // of sw / width and sh / height and centred, kMargin in from the edges. Empty for a picture with
    // no width or height.
    static CRect FitPicture(int sw, int sh, CSize picture);

    BOOL OnInitDialog() override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnDestroy();

    // The thumbnail the static shows (null without a page picture).
    HBITMAP Thumbnail() const { return m_hThumbnail; }

    DECLARE_MESSAGE_MAP()

private:
    void ShowPicture();

    CStatic m_picture;
    CBrush m_black;
    HBITMAP m_hThumbnail = nullptr;
};
