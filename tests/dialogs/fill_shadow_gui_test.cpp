// The Fill and Shadow dialog and the Shadow dialog on a real display, opened by the view's
// commands in a control sited in a real window: their screenshots show both sheets' thumbnails,
// the preview, and the dial's needle.

#include "editor/control_window_gui.h"

#include "dialogs/fill_shadow_dlg.h"
#include "dialogs/shadow_setup_dlg.h"
#include "editor/kanvo_view.h"
#include "editor/main_frame.h"
#include "platform/win/gdi_objects.h"
#include "platform/win/gtk/gtk_backend.h"

#include <algorithm>
#include <cmath>
#include <functional>

using gui_test::RectIn;
using gui_test::Rgb;

namespace {

// A control in a window of its own whose view runs command; drive gets the dialog on screen.
template <typename Dialog>
void ShowDialogOnScreen(UINT command, const std::function<void(CKanvoView&)>& prepare,
                        const std::function<void(Dialog&, const vistrel::PixelBuffer&)>& drive)
{
    vistrel::GtkBackend* backend = vistrel::GtkBackend::Current();
    ASSERT_NE(backend, nullptr) << "the gui tests need a display and VISTREL_BACKEND=gtk";
    backend->Reset();
    CWnd host;
    CVistrelCtrl* control = gui_test::OpenControl(host, "dialogs", CRect(0, 0, 810, 560));
    ASSERT_NE(control, nullptr);
    backend->RunUntilIdle();
    prepare(*control->GetKanvoView());
    bool shown = false;
    backend->onDialog = [&](CDialog& d) {
        auto* dialog = dynamic_cast<Dialog*>(&d);
        if (dialog) {
            shown = true;
            backend->RunUntilIdle();
            drive(*dialog, backend->CaptureWindow(dialog));
        }
        d.EndDialog(IDCANCEL);
    };
    control->GetMainFrame()->SendMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
    backend->onDialog = nullptr;
    EXPECT_TRUE(shown);
    control->Release();
    host.DestroyWindow();
    backend->RunUntilIdle();
    backend->Reset();
}

// Where a thumbnail's pixel (x, y) shows in the dialog.
CPoint ThumbnailPoint(CDialog& d, CListCtrl& list, int item, CPoint pixel)
{
    CRect icon;
    list.GetItemRect(item, &icon, LVIR_ICON);
    return RectIn(&d, &list).TopLeft() + icon.TopLeft() + pixel;
}

} // namespace

TEST(FillShadowGui, BothSheetsThumbnailsAndThePreviewOnScreen)
{
    ShowDialogOnScreen<CFillShadowDlg>(
        32787,
        [](CKanvoView& view) {
            view.DefaultRegion.Mode = 2;
            view.DefaultRegion.BackColor = 0xFF0000FF;
            view.DefaultShadow.ShadowMode = 1;
            view.DefaultShadow.FillMode = 2;
            view.DefaultShadow.OffsetX = 15;
            view.DefaultShadow.OffsetY = 12;
        },
        [](CFillShadowDlg& d, const vistrel::PixelBuffer& shot) {
            ASSERT_FALSE(shot.IsEmpty());
            EXPECT_TRUE(d.m_fillSheet.IsWindowVisible());
            EXPECT_TRUE(d.m_shadowSheet.IsWindowVisible());
            // The fill sheet's "Single Color" swatch on the blue fill, framed in black.
            EXPECT_EQ(Rgb(shot, ThumbnailPoint(d, d.m_fillHatchPage.m_wndList, 1, CPoint(5, 5))), 0x0000FFu);
            EXPECT_EQ(Rgb(shot, ThumbnailPoint(d, d.m_fillHatchPage.m_wndList, 1, CPoint(0, 16))), 0u);
            // The shadow sheet's "Right-Down Offset": its black shadow beyond the white body.
            EXPECT_EQ(Rgb(shot, ThumbnailPoint(d, d.m_shadowStylePage.m_wndList, 1, CPoint(47, 33))), 0u);
            EXPECT_EQ(Rgb(shot, ThumbnailPoint(d, d.m_shadowStylePage.m_wndList, 1, CPoint(20, 15))), 0xFFFFFFu);
            // The preview as drawn: the blue rectangle with its shadow, on the white veil.
            const vistrel::PixelBuffer preview = vistrel::BitmapPixels(d.PreviewPicture());
            ASSERT_FALSE(preview.IsEmpty());
            const CPoint at = RectIn(&d, &d.m_wndPreview).TopLeft();
            const CPoint centre(preview.Width() / 2, preview.Height() / 2);
            EXPECT_EQ(Rgb(shot, at + centre), 0x0000FFu);
            EXPECT_EQ(Rgb(shot, at + CPoint(4, 4)), 0xFFFFFFu);
            // Inside the shadow beyond the shape, shape and shadow fitted into the shape rectangle.
            const double W = preview.Width() - 20, H = preview.Height() - 20;
            const double k = std::min(W / (W + 15), H / (H + 12));
            const CPoint shadow(int(10 + std::floor(W / 2) + (W + 8 - (W + 15) / 2) * k),
                                int(10 + std::floor(H / 2) + (H + 6 - (H + 12) / 2) * k));
            EXPECT_EQ(Rgb(shot, at + shadow), 0u);
        });
}

TEST(FillShadowGui, TheShadowDialogShowsItsNeedleAndPreview)
{
    ShowDialogOnScreen<CShadowSetupDlg>(
        32868,
        [](CKanvoView& view) {
            view.DefaultRegion.Mode = 2;
            view.DefaultRegion.BackColor = 0xFF00FF00;
            view.DefaultShadow.ShadowMode = 7;
            view.DefaultShadow.Angle = 60;
            view.DefaultShadow.FillMode = 2;
        },
        [](CShadowSetupDlg& d, const vistrel::PixelBuffer& shot) {
            ASSERT_FALSE(shot.IsEmpty());
            EXPECT_TRUE(d.m_sheet.IsWindowVisible());
            // The needle of the active dial, black, turned to 60 degrees.
            const CPoint c((d.m_rcDial.left + d.m_rcDial.right) / 2, (d.m_rcDial.top + d.m_rcDial.bottom) / 2);
            const double r = c.y - (d.m_rcDial.top + 17), a = 60 * 3.1415926 / 180;
            const CPoint needle(int(std::lround(c.x + r * std::sin(a))), int(std::lround(c.y - r * std::cos(a))));
            EXPECT_EQ(Rgb(shot, needle), 0u);
            // Opposite the needle, the dial's face.
            const CPoint away(int(std::lround(c.x - r * std::sin(a))), int(std::lround(c.y + r * std::cos(a))));
            EXPECT_EQ(Rgb(shot, away), Rgb(GetSysColor(COLOR_BTNFACE)));
            // The preview: the green rectangle in the middle.
            const vistrel::PixelBuffer preview = vistrel::BitmapPixels(d.PreviewPicture());
            ASSERT_FALSE(preview.IsEmpty());
            const CPoint at = RectIn(&d, &d.m_wndPreview).TopLeft();
            EXPECT_EQ(Rgb(shot, at + CPoint(preview.Width() / 2, preview.Height() / 2)), 0x00FF00u);
        });
}
