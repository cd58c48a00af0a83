// The Full Screen, Insert Hyperlink and About dialogs on a real display, read back from their
// screenshots.

#include "dialogs/about_dlg.h"
#include "dialogs/full_screen_dlg.h"
#include "dialogs/insert_hyperlink_dlg.h"
#include "tests/platform/win/gtk_test_support.h"

#include <functional>

namespace {

// Whether some pixel of the rectangle is close to the colour (text is drawn smoothed).
bool ShowsNear(const vistrel::PixelBuffer& shot, const CRect& r, uint32_t rgb, int tolerance)
{
    // Right and bottom edges are left out, so an empty rectangle has no pixels to look at and
    // gives false.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const uint32_t p = Rgb(shot, x, y);
            // This exact value is passed over, because its low 24 bits, ADBEEF, would otherwise be
            // compared like a colour.
            if (p == 0xDEADBEEFu)
                continue;
            auto near = [&](int shift) {
                return std::abs(int((p >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) <= tolerance;
            };
            if (near(16) && near(8) && near(0))
                return true;
        }
    return false;
}

// DoModal does not return while the dialog is open, so `act` has to run from the backend's dialog
// hook. A result other than IDCANCEL shows that `act` closed the dialog itself.
INT_PTR RunShown(vistrel::GtkBackend* backend, CDialog& dialog, const std::function<void(CDialog&)>& act)
{
    backend->onDialog = [&](CDialog& d) {
        backend->RunUntilIdle();
        act(d);
        // Only a dialog that `act` left open is cancelled here, so a result it has already chosen
        // stands. An ASSERT that fails in `act` leaves only `act`, and the dialog still gets
        // closed.
        if (d.IsModalLoopRunning())
            d.EndDialog(IDCANCEL);
    };
    const INT_PTR result = dialog.DoModal();
    // The hook holds references to this call's arguments, so it must not outlive the call.
    backend->onDialog = nullptr;
    return result;
}

} // namespace

TEST_F(GtkTest, FullScreenCoversTheScreenWithThePictureOnBlack)
{
    CFullScreenDlg dialog;
    // A wide picture: whatever the screen's shape, the fit leaves black bands above and below it.
    dialog.m_hPageBitmap = vistrel::CreateBitmapHandle(vistrel::PixelBuffer(400, 100, 0xFFFF0000u));
    RunShown(backend, dialog, [&](CDialog& d) {
        CRect r;
        d.GetWindowRect(&r);
        EXPECT_LE(r.left, 0);
        EXPECT_LE(r.top, 0);
        EXPECT_GE(r.right, GetSystemMetrics(SM_CXSCREEN));
        EXPECT_GE(r.bottom, GetSystemMetrics(SM_CYSCREEN));
        const vistrel::PixelBuffer shot = backend->CaptureWindow(&d);
        ASSERT_FALSE(shot.IsEmpty());
        const CRect picture = RectIn(&d, d.GetDlgItem(CFullScreenDlg::kPictureId));
        // Fitted to 1920 by 1080, the 4:1 picture is at most 1920 by 480, which leaves at least
        // 300 black rows above and below. Both probes, 20 pixels in from opposite corners, fall in
        // those bands.
        EXPECT_EQ(Rgb(shot, 20, 20), 0x000000u);
        EXPECT_EQ(Rgb(shot, shot.Width() - 20, shot.Height() - 20), 0x000000u);
        EXPECT_EQ(Rgb(shot, picture.CenterPoint().x, picture.CenterPoint().y), 0xFF0000u);
        // A right click ends it.
        ASSERT_TRUE(backend->SimulateClick(&d, CPoint(30, 30), vistrel::MouseButton::Right));
        backend->RunUntilIdle();
        // Checked inside the hook, because RunShown cancels a dialog that is still open and would
        // hide a click that did nothing.
        EXPECT_FALSE(d.IsModalLoopRunning());
    });
}

TEST_F(GtkTest, InsertHyperlinkTakesTheTypedFields)
{
    CInsertHyperlinkDlg dialog;
    const INT_PTR result = RunShown(backend, dialog, [&](CDialog& d) {
        // Typing names no control, so the focus has to be moved, and the pending events run,
        // before each text is sent.
        d.GetDlgItem(CInsertHyperlinkDlg::kHrefId)->SetFocus();
        backend->RunUntilIdle();
        ASSERT_TRUE(backend->SimulateTyping("page.htm"));
        d.GetDlgItem(CInsertHyperlinkDlg::kAltId)->SetFocus();
        backend->RunUntilIdle();
        ASSERT_TRUE(backend->SimulateTyping("Next"));
        backend->RunUntilIdle();
        EXPECT_EQ(d.GetDlgItemText(CInsertHyperlinkDlg::kHrefId), "page.htm");
        EXPECT_EQ(d.GetDlgItemText(CInsertHyperlinkDlg::kAltId), "Next");
        CWnd* ok = d.GetDlgItem(IDOK);
        CRect r;
        ok->GetClientRect(&r);
        ASSERT_TRUE(backend->SimulateClick(ok, r.CenterPoint()));
        backend->RunUntilIdle();
    });
    // RunShown could only have given IDCANCEL, so IDOK proves that the click on the button ended
    // the dialog.
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_strHref, "page.htm");
    EXPECT_EQ(dialog.m_strAlt, "Next");
}

TEST_F(GtkTest, AboutShowsItsLinksInTheLinkColourOnWhite)
{
    CAboutDlg dialog;
    RunShown(backend, dialog, [&](CDialog& d) {
        const vistrel::PixelBuffer shot = backend->CaptureWindow(&d);
        ASSERT_FALSE(shot.IsEmpty());
        EXPECT_EQ(Rgb(shot, 3, shot.Height() - 3), 0xFFFFFFu);
        const CRect home = RectIn(&d, d.GetDlgItem(CAboutDlg::kHomePageId));
        // With a tolerance of 60 on each channel, red and green may reach 60 and blue must be at
        // least 178, so neither the white ground nor black text can match.
        EXPECT_TRUE(ShowsNear(shot, home, 0x0000EEu, 60));
        // The labels around the links are on white too.
        EXPECT_EQ(Rgb(shot, home.right + 2, home.top + 1), 0xFFFFFFu);
    });
}

TEST_F(GtkTest, APressOnTheAboutBoxDragsItAlongWithThePointer)
{
    CAboutDlg dialog;
    CRect before, after;
    RunShown(backend, dialog, [&](CDialog& d) {
        d.GetWindowRect(&before);
        // A press on the dialog away from its controls, dragged in steps by (60, 40).
        std::vector<POINT> path;
        // Five points, from (3, 3) to (63, 43), which makes the whole move (60, 40).
        for (int i = 0; i <= 4; ++i)
            path.push_back(POINT{3 + 15 * i, 3 + 10 * i});
        ASSERT_TRUE(backend->SimulatePressPath(&d, path));
        backend->RunUntilIdle();
        d.GetWindowRect(&after);
    });
    // Adding a point shifts both corners of the rectangle, so this also checks that the drag kept
    // the window's size.
    EXPECT_EQ(after, before + CPoint(60, 40));
}
