// The Full Screen dialog: the fit of the page picture, the window over the whole screen on black,
// the pictures it owns deleted, and the presses and key that end it.

#include "dialogs/full_screen_dlg.h"
#include "editor/dialog_runners.h"
#include "editor/kanvo_view.h"
#include "platform/win/dc.h"
#include "tests/platform/win/win_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

HBITMAP RedPicture(int width, int height)
{
    return vistrel::CreateBitmapHandle(vistrel::PixelBuffer(width, height, 0xFFFF0000u));
}

bool IsLive(HBITMAP h)
{
    return !vistrel::BitmapPixels(h).IsEmpty();
}

// Runs the dialog with a page picture; `act` runs once it is up and ends it.
INT_PTR RunWith(vistrel::HeadlessBackend& backend, HBITMAP page, const std::function<void(CFullScreenDlg&)>& act)
{
    CFullScreenDlg dialog;
    dialog.m_hPageBitmap = page;
    backend.onDialog = [&](CDialog& d) { act(static_cast<CFullScreenDlg&>(d)); };
    return dialog.DoModal();
}

} // namespace

TEST(FullScreenFit, ScalesByTheSmallerRatioAndCentres)
{
    struct Row {
        const char* name;
        int sw, sh;
        CSize picture;
        CRect fit;
    };
    // The area of the headless screen (1024 x 768, frame 4): 1009 x 753.
    const Row rows[] = {
        {"portrait: the height fills", 1009, 753, {400, 800}, {326, 10, 326 + 376, 10 + 753}},
        {"landscape: the width fills", 1009, 753, {800, 400}, {10, 134, 10 + 1009, 134 + 504}},
        // Wider than high but too tall at the screen's width: the height decides.
        {"landscape taller than the screen's shape", 1009, 753, {1000, 900}, {96, 10, 96 + 836, 10 + 753}},
        {"square", 1009, 753, {500, 500}, {138, 10, 138 + 753, 10 + 753}},
        // A portrait picture on a portrait screen whose width is the smaller ratio.
        {"portrait wider than the screen's shape", 600, 1000, {400, 500}, {10, 135, 10 + 600, 135 + 750}},
        {"exactly the area", 1009, 753, {1009, 753}, {10, 10, 1019, 763}},
        {"no width", 1009, 753, {0, 100}, {}},
        {"no height", 1009, 753, {100, 0}, {}},
        {"negative", 1009, 753, {-5, 100}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const CRect fit = CFullScreenDlg::FitPicture(r.sw, r.sh, r.picture);
        EXPECT_EQ(fit, r.fit);
        if (!fit.IsRectEmpty()) {
            EXPECT_LE(fit.Width(), r.sw);
            EXPECT_LE(fit.Height(), r.sh);
        }
    }
}

TEST_F(WinTest, FullScreenCoversTheScreenOnBlackWithTheFittedPicture)
{
    HBITMAP page = RedPicture(800, 400);
    HBITMAP shown = nullptr;
    CRect window, picture;
    vistrel::PixelBuffer face, thumbnail;
    const INT_PTR result = RunWith(*backend, page, [&](CFullScreenDlg& d) {
        d.GetWindowRect(&window);
        d.GetDlgItem(CFullScreenDlg::kPictureId)->GetWindowRect(&picture);
        d.ScreenToClient(&picture);
        shown = d.Thumbnail();
        // The page picture is gone once its thumbnail is made (whose handle may take its address).
        if (shown != page) {
            EXPECT_FALSE(IsLive(page));
        }
        thumbnail = vistrel::BitmapPixels(shown);
        d.Invalidate();
        backend->PaintAll();
        face = backend->Snapshot(&d);
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // Past every edge by the sizing frame and one pixel.
    EXPECT_EQ(window, CRect(-5, -5, 1025, 769));
    EXPECT_EQ(picture, CRect(10, 134, 1019, 638));
    ASSERT_EQ(thumbnail.Width(), 1009);
    ASSERT_EQ(thumbnail.Height(), 504);
    EXPECT_EQ(thumbnail.GetPixel(500, 250), 0xFFFF0000u);
    ASSERT_FALSE(face.IsEmpty());
    EXPECT_EQ(face.GetPixel(3, 3), 0xFF000000u);
    EXPECT_EQ(face.GetPixel(face.Width() - 3, face.Height() - 3), 0xFF000000u);
    // The thumbnail went with the dialog; neither picture can be deleted again.
    EXPECT_FALSE(IsLive(shown));
    EXPECT_FALSE(::DeleteObject(page));
    EXPECT_FALSE(::DeleteObject(shown));
}

TEST_F(WinTest, FullScreenWithoutAPictureOrWithAnEmptyOneShowsBlack)
{
    for (HBITMAP page : {static_cast<HBITMAP>(nullptr), RedPicture(0, 0)}) {
        HBITMAP shown = reinterpret_cast<HBITMAP>(1);
        RunWith(*backend, page, [&](CFullScreenDlg& d) {
            shown = d.Thumbnail();
            d.EndDialog(IDOK);
        });
        EXPECT_EQ(shown, nullptr);
        if (page) {
            EXPECT_FALSE(::DeleteObject(page));
        }
    }
}

TEST_F(WinTest, FullScreenEndsOnARightReleaseADoubleClickOrEscape)
{
    using vistrel::MouseButton;
    struct Row {
        const char* name;
        std::function<void()> input;
        INT_PTR result;
    };
    const POINT at{300, 700};
    const Row rows[] = {
        {"right release",
         [&] {
             vistrel::InputMouseDown(MouseButton::Right, at);
             vistrel::InputMouseUp(MouseButton::Right, at);
         },
         IDOK},
        {"left double click",
         [&] {
             for (int i = 0; i < 2; ++i) {
                 vistrel::InputMouseDown(MouseButton::Left, at);
                 vistrel::InputMouseUp(MouseButton::Left, at);
             }
         },
         IDOK},
        {"escape", [] { vistrel::InputKeyDown(VK_ESCAPE); }, IDCANCEL},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        vistrel::ResetInputState();
        bool stillUp = false;
        const INT_PTR result = RunWith(*backend, RedPicture(300, 200), [&](CFullScreenDlg& d) {
            // A single left press ends nothing.
            vistrel::InputMouseDown(MouseButton::Left, POINT{900, 50});
            vistrel::InputMouseUp(MouseButton::Left, POINT{900, 50});
            stillUp = d.IsModalLoopRunning() != FALSE;
            backend->AdvanceClock(1000);
            r.input();
            if (d.IsModalLoopRunning())
                d.EndDialog(-2);
        });
        EXPECT_TRUE(stillUp);
        EXPECT_EQ(result, r.result);
    }
}

TEST_F(WinTest, TheFullScreenRunnerOwnsTheHandedOverPicture)
{
    const auto& run = vistrel::GetDialogRunners().fullScreen;
    ASSERT_TRUE(run);
    CKanvoView view;
    for (INT_PTR answer : {INT_PTR(IDOK), INT_PTR(IDCANCEL)}) {
        HBITMAP page = RedPicture(100, 300);
        backend->onDialog = [&](CDialog& d) { d.EndDialog(int(answer)); };
        EXPECT_EQ(run(page, view), answer);
        EXPECT_FALSE(IsLive(page));
    }
}
