#include "dialogs/full_screen_dlg.h"

#include "editor/dialog_runners.h"
#include "platform/gfx/bitmap.h"
#include "platform/win/dc.h"

#include <cstdint>
#include <memory>

namespace gp = vistrel::Gdiplus;

BEGIN_MESSAGE_MAP(CFullScreenDlg, CDialog)
ON_WM_CTLCOLOR()
ON_WM_RBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CFullScreenDlg::CFullScreenDlg(CWnd* pParent) : CDialog(IDD, pParent)
{
    m_black.CreateSolidBrush(RGB(0, 0, 0));
}

CFullScreenDlg::~CFullScreenDlg()
{
    if (m_hPageBitmap)
        ::DeleteObject(m_hPageBitmap);
    if (m_hThumbnail)
        ::DeleteObject(m_hThumbnail);
}

CRect CFullScreenDlg::FitPicture(int sw, int sh, CSize picture)
{
    if (picture.cx <= 0 || picture.cy <= 0 || sw <= 0 || sh <= 0)
        return CRect();
    // The smaller ratio decides, so that neither side passes the area: sh / height when
    // width * sh <= sw * height, else sw / width. Integer arithmetic, as the ratio's sides are.
    const int64_t w = picture.cx, h = picture.cy;
    int width = 0, height = 0;
    if (w * sh <= int64_t(sw) * h) {
        height = sh;
        width = int(w * sh / h);
    } else {
        width = sw;
        height = int(h * sw / w);
    }
    const int left = (sw - width) / 2 + kMargin;
    const int top = (sh - height) / 2 + kMargin;
    return CRect(left, top, left + width, top + height);
}

BOOL CFullScreenDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_picture.SubclassDlgItem(kPictureId, this);
    // No frame; the window reaches past every edge of the screen by the sizing frame and one pixel.
    ModifyStyle(WS_DLGFRAME | WS_THICKFRAME, 0);
    const int cxFrame = GetSystemMetrics(SM_CXFRAME), cyFrame = GetSystemMetrics(SM_CYFRAME);
    const int cxScreen = GetSystemMetrics(SM_CXSCREEN), cyScreen = GetSystemMetrics(SM_CYSCREEN);
    SetWindowPos(nullptr, -cxFrame - 1, -cyFrame - 1, cxScreen + cxFrame + 2, cyScreen + cyFrame + 2, SWP_NOZORDER);
    ShowPicture();
    return TRUE;
}

void CFullScreenDlg::ShowPicture()
{
    // The thumbnail of the page at the fitted size; the page picture is deleted once it is made.
    HBITMAP page = m_hPageBitmap;
    m_hPageBitmap = nullptr;
    if (!page || !m_picture.m_hWnd)
        return;
    const int sw = GetSystemMetrics(SM_CXSCREEN) + GetSystemMetrics(SM_CXFRAME) - kAreaShrink;
    const int sh = GetSystemMetrics(SM_CYSCREEN) + GetSystemMetrics(SM_CYFRAME) - kAreaShrink;
    std::unique_ptr<gp::Bitmap> bitmap(gp::Bitmap::FromHBITMAP(page, nullptr));
    ::DeleteObject(page);
    if (!bitmap)
        return;
    const CRect fit = FitPicture(sw, sh, CSize(int(bitmap->GetWidth()), int(bitmap->GetHeight())));
    if (fit.IsRectEmpty())
        return; // a picture without area counts as none
    std::unique_ptr<gp::Image> thumbnail(bitmap->GetThumbnailImage(unsigned(fit.Width()), unsigned(fit.Height())));
    auto* scaled = dynamic_cast<gp::Bitmap*>(thumbnail.get());
    HBITMAP shown = nullptr;
    if (!scaled || scaled->GetHBITMAP(gp::Color(255, 255, 255, 255), &shown) != gp::Ok || !shown)
        return;
    m_picture.SetWindowPos(nullptr, fit.left, fit.top, fit.Width(), fit.Height(), SWP_NOZORDER);
    if (HBITMAP old = m_picture.SetBitmap(shown); old && old != shown)
        ::DeleteObject(old);
    m_hThumbnail = shown;
}

HBRUSH CFullScreenDlg::OnCtlColor(CDC* pDC, CWnd*, UINT)
{
    // Everything on black.
    pDC->SetBkColor(RGB(0, 0, 0));
    return m_black.m_hObject;
}

void CFullScreenDlg::OnRButtonUp(UINT, CPoint)
{
    // A right release or a left double click ends the show.
    EndDialog(IDOK);
}

void CFullScreenDlg::OnLButtonDblClk(UINT, CPoint)
{
    EndDialog(IDOK);
}

void CFullScreenDlg::OnDestroy()
{
    // The static gives the thumbnail back before the window goes; the destructor deletes it.
    if (m_picture.m_hWnd)
        m_picture.SetBitmap(nullptr);
    CDialog::OnDestroy();
}

namespace {

const bool registered = [] {
    vistrel::GetDialogRunners().fullScreen = [](HBITMAP page, CKanvoView&) {
        // The dialog owns the page picture from the hand-over on, with no parent window.
        CFullScreenDlg dialog(nullptr);
        dialog.m_hPageBitmap = page;
        return dialog.DoModal();
    };
    return true;
}();

} // namespace
