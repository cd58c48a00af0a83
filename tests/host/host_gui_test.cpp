// The host on a display: the program's screenshot as scripts/run takes it, and a real click on
// Show/Hide Toolbar read back in process.

#include "host/host_screenshot.h"
#include "host_test_support.h"
#include "platform/gfx/image_codec.h"
#include "platform/win/gtk/gtk_backend.h"

#include <filesystem>

using namespace vistrel::host;

namespace {

// How many pixels of a rectangle differ from the colour at its first pixel.
int Varied(const vistrel::PixelBuffer& px, const CRect& r)
{
    int n = 0;
    const uint32_t first = px.GetPixel(r.left, r.top);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += px.GetPixel(x, y) != first;
    return n;
}

CRect DialogRect(CDialog& dlg, int x, int y, int cx, int cy)
{
    CRect r(x, y, x + cx, y + cy);
    dlg.MapDialogRect(&r);
    return r;
}

} // namespace

TEST(HostGui, TheProgramsScreenshotShowsTheButtonRowAndTheControl)
{
    doc_test::TempDir dir;
    const std::string registry = dir.File("registry.ini");
    ASSERT_EQ(host_test::RunHarness(registry, "--register " + host_test::Quoted(CONTROL_LIBRARY)), "0x00000000\n");
    const std::string png = dir.File("screen shot.png");
    const std::string out = dir.File("out.txt");
    const std::string command = "VISTREL_REGISTRY=" + host_test::Quoted(registry) + " VISTREL_BACKEND=gtk " +
                                host_test::Quoted(HOST_PROGRAM) + " --screenshot " + host_test::Quoted(png) + " >" +
                                host_test::Quoted(out);
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(doc_test::ReadText(out), png + "\n") << "the program says where the screenshot is";
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(vistrel::Gdiplus::ReadWholeFile(png, bytes));
    vistrel::Gdiplus::DecodedImage image;
    ASSERT_TRUE(vistrel::Gdiplus::DecodeImage(bytes.data(), bytes.size(), image));
    const vistrel::PixelBuffer& px = image.pixels;

    // The dialog's size: 541 x 403 dialog units of its font.
    const CSize units = vistrel::DialogBaseUnits("MS Sans Serif", 8);
    EXPECT_EQ(px.Width(), 541 * units.cx / 4);
    EXPECT_EQ(px.Height(), 403 * units.cy / 8);
    ASSERT_FALSE(px.IsEmpty());
    auto scaled = [&](int x, int y, int cx, int cy) {
        return CRect(x * units.cx / 4, y * units.cy / 8, (x + cx) * units.cx / 4, (y + cy) * units.cy / 8);
    };
    // Each button of the row shows something: its frame and label.
    for (CRect button : {scaled(7, 7, 73, 18), scaled(83, 7, 72, 18), scaled(158, 7, 71, 18), scaled(232, 7, 75, 18),
                         scaled(310, 7, 79, 18), scaled(424, 7, 54, 18)})
        EXPECT_GT(Varied(px, button), 20) << button.left;
    // Between the row's last two buttons: the dialog's plain background.
    const CRect plain = scaled(392, 9, 28, 14);
    EXPECT_EQ(Varied(px, plain), 0);
    const uint32_t background = px.GetPixel(plain.left, plain.top);
    // Inside control 1000: the control's toolbar along its top, then its side bar and the page with its
    // grid and rulers, in nearly every row, where the dialog's background would show nothing.
    const CRect control = scaled(7, 36, 527, 360);
    // The dialog is painted in the button face, as the toolbar is: the toolbar shows as that face
    // over most of its strip, with its buttons' pictures and edges on it.
    const CRect toolbar(control.left, control.top, control.right, control.top + 20);
    const uint32_t face = 0xFF000000u | (uint32_t(GetRValue(GetSysColor(COLOR_BTNFACE))) << 16) |
                          (uint32_t(GetGValue(GetSysColor(COLOR_BTNFACE))) << 8) |
                          GetBValue(GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(background | 0xFF000000u, face) << "the dialog's background";
    int facePixels = 0, pictures = 0;
    for (int y = toolbar.top; y < toolbar.bottom; ++y)
        for (int x = toolbar.left; x < toolbar.right; ++x) {
            const bool isFace = (px.GetPixel(x, y) | 0xFF000000u) == face;
            facePixels += isFace;
            pictures += !isFace;
        }
    const int area = toolbar.Width() * toolbar.Height();
    EXPECT_GT(facePixels, area / 2) << "the toolbar's face";
    EXPECT_GT(pictures, area / 10) << "the toolbar's buttons";
    int rowsWithSomething = 0, rows = 0;
    for (int y = toolbar.bottom; y < control.bottom; y += 3, ++rows) {
        int other = 0;
        for (int x = control.left; x < control.right; ++x)
            other += px.GetPixel(x, y) != background;
        rowsWithSomething += other > 10;
    }
    EXPECT_GT(rowsWithSomething, rows * 9 / 10);
}

TEST(HostGui, AClickOnShowHideToolbarHidesTheControlsToolbarInTheNextReadBack)
{
    vistrel::GtkBackend* gtk = vistrel::GtkBackend::Current();
    ASSERT_NE(gtk, nullptr) << "no display";
    gtk->Reset();
    host_test::TestRegistry();
    vistrel::host::RegisterHostResources("Vistrel", host_test::ClassId());
    CDemoDlg dlg;
    vistrel::PixelBuffer before, after;
    CRect toolbar;
    gtk->onDialog = [&](CDialog& d) {
        if (&d != &dlg)
            return;
        ASSERT_NE(dlg.Control(), nullptr);
        toolbar = DialogRect(dlg, 7, 36, 527, 360);
        toolbar.bottom = toolbar.top + 20;
        gtk->RunUntilIdle();
        before = gtk->CaptureWindow(&dlg);
        CWnd* button = dlg.GetDlgItem(int(IDC_SHOW_HIDE_TOOLBAR));
        ASSERT_NE(button, nullptr);
        CRect r;
        button->GetClientRect(&r);
        ASSERT_TRUE(gtk->SimulateClick(button, r.CenterPoint()));
        gtk->RunUntilIdle();
        after = gtk->CaptureWindow(&dlg);
        EXPECT_FALSE(dlg.Control()->GetBShowToolBar());
        dlg.EndDialog(IDOK);
    };
    dlg.DoModal();
    gtk->Reset();
    ASSERT_FALSE(before.IsEmpty());
    ASSERT_EQ(before.Width(), after.Width());
    ASSERT_EQ(before.Height(), after.Height());
    // The toolbar's band shows something else now (the side bar and the rulers moved up into it), while
    // the button row above the control stays as it was.
    int changed = 0;
    for (int y = toolbar.top; y < toolbar.bottom; ++y)
        for (int x = toolbar.left; x < toolbar.right; ++x)
            changed += before.GetPixel(x, y) != after.GetPixel(x, y);
    EXPECT_GT(changed, toolbar.Width() * toolbar.Height() / 3);
    // The pressed button, under the pointer, may look otherwise.
    CRect pressed = DialogRect(dlg, 310, 7, 79, 18);
    pressed.InflateRect(4, 4);
    const CRect row(0, 0, before.Width(), toolbar.top - 4);
    int rowChanged = 0;
    for (int y = row.top; y < row.bottom; ++y)
        for (int x = row.left; x < row.right; ++x)
            rowChanged += !pressed.PtInRect(CPoint(x, y)) && before.GetPixel(x, y) != after.GetPixel(x, y);
    EXPECT_EQ(rowChanged, 0);
}
