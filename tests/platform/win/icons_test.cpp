/*
 * Follows icons from their registered pictures to the places that use them: drawing, windows and
 * dialog statics. Registered resources load as shared handles that survive DestroyIcon, while
 * icons made from pixels belong to the caller and die at the first call. The tests tell pictures
 * apart by sampling single pixels on either side of the icon's colour edge. Resources must be
 * registered before LoadIcon or a dialog template can find them, so the tests that use them do
 * that first.
 */
#include "platform/win/dialog.h"
#include "platform/win/icons.h"
#include "platform/win/win_app.h"

#include "win_test_support.h"

namespace {

constexpr UINT IDI_HALF = 3501;   // test_icon: left half red, right half transparent; no small picture
constexpr UINT IDI_PAIR = 3502;   // test_icon with test_icon_small (green) as its small picture
constexpr UINT IDI_BROKEN = 3503; // a picture that does not decode
// Registered, but with a picture name that cannot be found; 3599, used below, is not registered at
// all.
constexpr UINT IDI_MISSING = 3504;
constexpr UINT IDD_ICON_DIALOG = 3601;

const vistrel::IconResource kIcons[] = {
    {IDI_HALF, "test_icon", ""},
    {IDI_PAIR, "test_icon", "test_icon_small"},
    {IDI_BROKEN, "test_broken", ""},
    {IDI_MISSING, "no_such_picture", ""},
};

// Pixels are 0xAARRGGBB, so shifting right by 24 leaves the alpha, and 0 there means fully
// transparent.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// A 40 x 40 blue bitmap in a memory context, for drawing icons on.
struct BlueCanvas {
    CDC screen;
    CDC mem;
    CBitmap bmp;
    // The bitmap the context held at first; Pixels() puts it back to release bmp.
    CBitmap* old = nullptr;
    BlueCanvas()
    {
        mem.CreateCompatibleDC(&screen);
        bmp.CreateCompatibleBitmap(&screen, 40, 40);
        old = mem.SelectObject(&bmp);
        mem.FillSolidRect(0, 0, 40, 40, RGB(0, 0, 255));
    }
    // Takes bmp out of the context before reading it. Later drawing on mem no longer reaches bmp,
    // so call this once, after the last drawing.
    vistrel::PixelBuffer Pixels()
    {
        mem.SelectObject(old);
        return vistrel::BitmapPixels(bmp);
    }
};

} // namespace

TEST_F(WinTest, IconResourcesLoadAsSharedIconsWithBothPictures)
{
    vistrel::RegisterIconResources(kIcons);
    HICON half = LoadIcon(nullptr, MAKEINTRESOURCE(IDI_HALF));
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(IDI_HALF)), half) << "one shared icon per resource";
    // Without an application object the handle is compared with itself, so the check counts only
    // when there is one.
    EXPECT_EQ(AfxGetApp() ? AfxGetApp()->LoadIcon(IDI_HALF) : half, half);

    const vistrel::PixelBuffer large = vistrel::IconPixels(half);
    ASSERT_EQ(large.Width(), 32);
    ASSERT_EQ(large.Height(), 32);
    EXPECT_EQ(large.GetPixel(3, 3), kRed);
    EXPECT_EQ(large.GetPixel(20, 3) >> 24, 0u);
    // Without a small picture the large one is averaged down: each small pixel covers 2 x 2.
    const vistrel::PixelBuffer small = vistrel::IconPixels(half, true);
    ASSERT_EQ(small.Width(), GetSystemMetrics(SM_CXSMICON));
    ASSERT_EQ(small.Height(), GetSystemMetrics(SM_CYSMICON));
    // Small column 7 averages large columns 14 and 15, both red, and column 8 averages 16 and 17,
    // both transparent. The edge falls between them, so neither is a blend.
    EXPECT_EQ(small.GetPixel(7, 5), kRed);
    EXPECT_EQ(small.GetPixel(8, 5) >> 24, 0u);

    HICON pair = LoadIcon(nullptr, MAKEINTRESOURCE(IDI_PAIR));
    ASSERT_NE(pair, nullptr);
    // Averaged down from the large picture, column 12 would come from columns 24 and 25 and be
    // transparent, so green can only be the separate small picture.
    EXPECT_EQ(vistrel::IconPixels(pair, true).GetPixel(12, 3), kGreen) << "the resource's own small picture";

    // A shared icon outlives DestroyIcon.
    EXPECT_TRUE(DestroyIcon(half));
    EXPECT_TRUE(vistrel::IsIcon(half));

    // The last name is a real string and not an id made with MAKEINTRESOURCE, so its digits do not
    // find icon 3501.
    for (LPCTSTR name : {MAKEINTRESOURCE(IDI_BROKEN), MAKEINTRESOURCE(IDI_MISSING), MAKEINTRESOURCE(3599),
                         static_cast<LPCTSTR>("3501")})
        EXPECT_EQ(LoadIcon(nullptr, name), nullptr);
}

TEST_F(WinTest, MadeIconsAreDestroyedOnceAndDrawnWithTheirTransparency)
{
    EXPECT_EQ(vistrel::CreateIconFromPixels(vistrel::PixelBuffer()), nullptr);
    // Starts fully transparent; the loops make columns 0 to 15 opaque red.
    vistrel::PixelBuffer px(32, 32, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x)
            px.SetPixel(x, y, kRed);
    HICON icon = vistrel::CreateIconFromPixels(px);
    ASSERT_NE(icon, nullptr);

    BlueCanvas canvas;
    // Placed at (4, 6) the icon covers columns 4 to 35 and rows 6 to 37. Its last red pixel is
    // therefore (4 + 15, 6 + 31) = (19, 37), and column 20 is the first transparent one.
    EXPECT_TRUE(canvas.mem.DrawIcon(4, 6, icon));
    EXPECT_FALSE(canvas.mem.DrawIcon(4, 6, nullptr));
    EXPECT_FALSE(DrawIcon(nullptr, 0, 0, icon));
    const vistrel::PixelBuffer out = canvas.Pixels();
    EXPECT_EQ(out.GetPixel(4, 6), kRed);
    EXPECT_EQ(out.GetPixel(19, 37), kRed);
    EXPECT_EQ(out.GetPixel(3, 6), kBlue) << "nothing left of the icon";
    EXPECT_EQ(out.GetPixel(4, 5), kBlue) << "nothing above it";
    EXPECT_EQ(out.GetPixel(20, 20), kBlue) << "the transparent half leaves the canvas";

    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(vistrel::IsIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_TRUE(vistrel::IconPixels(icon).IsEmpty());
}

TEST_F(WinTest, WindowsKeepTheirIconsUntilTheyGo)
{
    vistrel::RegisterIconResources(kIcons);
    HICON half = LoadIcon(nullptr, MAKEINTRESOURCE(IDI_HALF));
    HICON pair = LoadIcon(nullptr, MAKEINTRESOURCE(IDI_PAIR));
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, "Top", "Top", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0));
    EXPECT_EQ(top.GetIcon(TRUE), nullptr);
    EXPECT_EQ(top.SetIcon(half, TRUE), nullptr);
    // Large and small icons are kept apart: this returns null although the large one is already
    // set.
    EXPECT_EQ(top.SetIcon(pair, FALSE), nullptr);
    EXPECT_EQ(top.SetIcon(pair, TRUE), half) << "SetIcon returns the icon it replaces";
    EXPECT_EQ(top.GetIcon(TRUE), pair);
    EXPECT_EQ(reinterpret_cast<HICON>(top.SendMessage(WM_GETICON, ICON_SMALL)), pair);
    // Saved first because destroying the window clears m_hWnd, and the checks below need the old
    // handle.
    const HWND h = top.m_hWnd;
    top.DestroyWindow();
    EXPECT_EQ(vistrel::WindowIcon(h, true), nullptr);
    EXPECT_EQ(vistrel::WindowIcon(h, false), nullptr);
}

TEST_F(WinTest, IconStaticsOfTemplatesShowTheIconTheirTextNames)
{
    vistrel::RegisterIconResources(kIcons);
    // The four texts cover an id with a number sign, a bare number, an id that is not registered
    // and one that is not a number. Places and sizes are in dialog units.
    static const DialogTemplate kDialog{IDD_ICON_DIALOG,
                                        "Icons",
                                        WS_POPUP | WS_CAPTION,
                                        0,
                                        0,
                                        120,
                                        60,
                                        "MS Sans Serif",
                                        8,
                                        {
                                            {"STATIC", "#3501", 10, SS_ICON, 11, 17, 20, 20},
                                            {"STATIC", "3502", 11, SS_ICON, 60, 17, 20, 20},
                                            {"STATIC", "#3599", 12, SS_ICON, 90, 17, 20, 20},
                                            {"STATIC", "#35x", 13, SS_ICON, 90, 40, 20, 20},
                                        }};
    vistrel::RegisterDialogTemplate(&kDialog);
    // The checks run inside OnInitDialog, once the base class has been called, and EndDialog there
    // lets DoModal return without any user input.
    struct Probe : CDialog {
        Probe() : CDialog(IDD_ICON_DIALOG) {}
        BOOL OnInitDialog() override
        {
            CDialog::OnInitDialog();
            auto* first = dynamic_cast<CStatic*>(GetDlgItem(10));
            auto* second = dynamic_cast<CStatic*>(GetDlgItem(11));
            auto* unknown = dynamic_cast<CStatic*>(GetDlgItem(12));
            auto* bad = dynamic_cast<CStatic*>(GetDlgItem(13));
            EXPECT_TRUE(first && second && unknown && bad);
            // A plain return is used because ASSERT macros return no value and so cannot stand in
            // a function that returns BOOL.
            if (!first || !second || !unknown || !bad)
                return TRUE;
            EXPECT_EQ(first->GetIcon(), LoadIcon(nullptr, MAKEINTRESOURCE(IDI_HALF)));
            EXPECT_EQ(second->GetIcon(), LoadIcon(nullptr, MAKEINTRESOURCE(IDI_PAIR)));
            EXPECT_EQ(unknown->GetIcon(), nullptr);
            EXPECT_EQ(bad->GetIcon(), nullptr);
            // The static takes the icon's size at its place.
            CRect r;
            first->GetWindowRect(&r);
            ScreenToClient(&r);
            // The template's place (11, 17) with size 20 x 20, written as edges and then turned
            // into pixels. Only the corner is compared, since the size comes from the 32 x 32
            // icon.
            CRect place(11, 17, 31, 37);
            MapDialogRect(&place);
            EXPECT_EQ(r.TopLeft(), place.TopLeft());
            EXPECT_EQ(r.Size(), CSize(32, 32));
            // OnInitDialog runs before the dialog is displayed, so it is shown here to have
            // something to paint and capture.
            ShowWindow(SW_SHOW);
            vistrel::HeadlessBackend::Install().PaintAll();
            const vistrel::PixelBuffer shown = vistrel::HeadlessBackend::Install().Snapshot(first);
            EXPECT_EQ(shown.Width(), 32);
            if (shown.Contains(5, 20)) {
                EXPECT_EQ(shown.GetPixel(5, 20), kRed);
            }
            // STM_SETICON takes only live icons and returns the one replaced.
            HICON made = vistrel::CreateIconFromPixels(vistrel::PixelBuffer(32, 32, kGreen));
            EXPECT_EQ(first->SetIcon(made), LoadIcon(nullptr, MAKEINTRESOURCE(IDI_HALF)));
            // The made-up handle is no live icon: the call still returns the icon it replaces but
            // leaves the static with none.
            EXPECT_EQ(first->SetIcon(reinterpret_cast<HICON>(uintptr_t(0x1234))), made);
            EXPECT_EQ(first->GetIcon(), nullptr);
            // Made from pixels and not shared, so the test destroys it, after the static has let
            // go of it.
            DestroyIcon(made);
            EndDialog(IDOK);
            return TRUE;
        }
    } probe;
    EXPECT_EQ(probe.DoModal(), IDOK);
    vistrel::UnregisterDialogTemplate(IDD_ICON_DIALOG);
}
