// The mapped bitmap button: the image for each state, the strip of four, the system colours it
// follows, and what it does without its bitmap; the print preview bar's buttons that use it.

#include "command_enable_probe.h"
#include "editor_window.h"

#include "editor/mapped_bitmap_button.h"
#include "editor/my_preview_view.h"
#include "platform/gfx/image_codec.h"
#include "platform/win/dc.h"
#include "platform/win/dialog.h"
#include "platform/win/resources.h"
#include "tests/platform/win/win_test_support.h"
#include "tests/support/pixel_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using pixel_test::Argb;
using pixel_test::Shows;

namespace {

constexpr UINT kStripBitmap = 7501;
// Registered, but under a picture name that has no picture, so the lookup gets one step further
// than for an id that is not registered at all.
constexpr UINT kMissingBitmap = 7502;
constexpr UINT kDialog = 7503;
constexpr int kButton = 7504;
constexpr int kOther = 7505;
// The strip is therefore 32 x 6 pixels. Both sampled points, (4, 4) and (1, 1), have to stay
// inside one image if these sizes change.
constexpr int kImageW = 8, kImageH = 6;

// The four images in colours the mapping leaves alone (normal red, pressed green, focused blue,
// disabled yellow), each with a black pixel at (1, 1), which becomes the button text colour.
const uint32_t kImageColors[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};

// Encodes the strip once and keeps the bytes in static storage, because RegisterStrip hands out a
// raw pointer to them. Changing the vector after that could leave the pointer dangling.
std::vector<uint8_t>& StripPng()
{
    static std::vector<uint8_t> bytes = [] {
        vistrel::PixelBuffer px(4 * kImageW, kImageH);
        // Image i covers columns 8i to 8i + 7, so the black marks land in strip columns 1, 9, 17
        // and 25.
        for (int i = 0; i < 4; ++i)
            for (int y = 0; y < kImageH; ++y)
                for (int x = 0; x < kImageW; ++x)
                    px.SetPixel(i * kImageW + x, y, (x == 1 && y == 1) ? 0xFF000000u : kImageColors[i]);
        std::vector<uint8_t> out;
        vistrel::Gdiplus::EncodeImage({px, false}, vistrel::Gdiplus::ImageFileKind::Png, out);
        return out;
    }();
    return bytes;
}

void RegisterStrip()
{
    // The initialiser of a static local runs once, so the resources are registered a single time
    // however many tests call this.
    static const bool done = [] {
        vistrel::RegisterEmbeddedPicture("test_mapped_strip", StripPng().data(), StripPng().size());
        static const vistrel::BitmapResource bitmaps[] = {{kStripBitmap, "test_mapped_strip"},
                                                          {kMissingBitmap, "no_such_strip"}};
        vistrel::RegisterBitmapResources(bitmaps);
        return true;
    }();
    (void)done;
}

// The first button is owner-drawn, which is what sends its painting through DrawItem. The second
// exists to hold the focus, since a focused image button would show its focus image instead of the
// one under test.
const DialogTemplate kButtons{kDialog,
                              "Buttons",
                              WS_POPUP | WS_CAPTION,
                              0,
                              0,
                              120,
                              60,
                              "MS Sans Serif",
                              8,
                              {{"BUTTON", "", kButton, BS_OWNERDRAW | WS_TABSTOP, 10, 10, 30, 20},
                               {"BUTTON", "Other", kOther, WS_TABSTOP, 60, 10, 40, 14}}};

// Registers the dialog template for each test and removes it again, while the strip stays
// registered for the whole run. Run gives a test a live dialog with the button attached, and Shown
// reads back what that button paints.
class MappedButtonTest : public WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        RegisterStrip();
        vistrel::RegisterDialogTemplate(&kButtons);
    }
    void TearDown() override
    {
        vistrel::UnregisterDialogTemplate(kDialog);
        WinTest::TearDown();
    }
    // The button as it paints now: its colour at (4, 4) and at (1, 1).
    std::pair<uint32_t, uint32_t> Shown(CMappedBitmapButton& button)
    {
        // Invalidating first forces a new paint, so the snapshot reflects the current state and
        // not an earlier one.
        button.Invalidate();
        backend->PaintAll();
        const vistrel::PixelBuffer px = backend->Snapshot(&button);
        // The 0 returned for an empty snapshot equals none of the image colours, which are all
        // opaque, so a button that painted nothing fails the comparison.
        if (px.IsEmpty())
            return {0, 0};
        return {px.GetPixel(4, 4), px.GetPixel(1, 1)};
    }
    // Runs the dialog with the button attached; `act` runs with it up.
    void Run(const std::function<void(CDialog&, CMappedBitmapButton&)>& act)
    {
        CDialog dialog(kDialog);
        CMappedBitmapButton button;
        // Has to be set before DoModal, which returns only once the dialog is ended.
        backend->onDialog = [&](CDialog& d) {
            // EXPECT and not ASSERT: an ASSERT would return from the hook here and skip EndDialog.
            // One inside `act` only leaves `act`.
            EXPECT_TRUE(button.AttachToDlgItem(kButton, &d, kStripBitmap));
            act(d, button);
            d.EndDialog(IDOK);
        };
        dialog.DoModal();
    }
};

} // namespace

TEST_F(MappedButtonTest, EachStateDrawsItsImageAndTheFocusWinsOverDisabled)
{
    // Attached to no window; DrawItem is called directly with a hand-made structure, so any mix of
    // state bits can be tried.
    CMappedBitmapButton button;
    ASSERT_TRUE(button.LoadImageStrip(kStripBitmap));
    struct Row {
        const char* name;
        UINT state;
        int image;
    };
    // The rows fix the precedence: pressed beats focused, and focused beats disabled. Disabled
    // with the focus therefore gives image 2, not 3.
    const Row rows[] = {
        {"normal", 0, 0},
        {"pressed", ODS_SELECTED, 1},
        {"pressed with the focus", ODS_SELECTED | ODS_FOCUS, 1},
        {"focused", ODS_FOCUS, 2},
        {"disabled", ODS_DISABLED, 3},
        {"disabled with the focus", ODS_DISABLED | ODS_FOCUS, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap target;
        // White is none of the image colours, so a pixel that was not drawn on is recognisable.
        ASSERT_TRUE(target.CreateFromPixels(vistrel::PixelBuffer(20, 20, 0xFFFFFFFFu)));
        CBitmap* old = dc.SelectObject(&target);
        DRAWITEMSTRUCT d{};
        d.CtlType = ODT_BUTTON;
        d.itemAction = ODA_DRAWENTIRE;
        d.itemState = r.state;
        d.hDC = dc.GetSafeHdc();
        d.rcItem = CRect(5, 5, 15, 15);
        button.DrawItem(&d);
        // The bitmap is taken out of the DC before its pixels are read and before it is destroyed
        // at the end of the pass.
        dc.SelectObject(old);
        const vistrel::PixelBuffer px = vistrel::BitmapPixels(static_cast<HBITMAP>(target.m_hObject));
        // Drawn at the item's top-left corner.
        EXPECT_EQ(px.GetPixel(5 + 4, 5 + 4), kImageColors[r.image]);
        // One pixel outside the item's corner at (5, 5), so it has to keep the white background.
        EXPECT_EQ(px.GetPixel(4, 4), 0xFFFFFFFFu);
    }
}

TEST_F(MappedButtonTest, TheStripIsFourImagesOfAQuarterOfItsWidthInTheButtonColours)
{
    const COLORREF text = RGB(12, 34, 56);
    const int index = COLOR_BTNTEXT;
    // Set before the dialog runs, so the strip's first load already maps black to this colour. A
    // mark left black would fail below.
    ASSERT_TRUE(SetSysColors(1, &index, &text));
    Run([&](CDialog& d, CMappedBitmapButton& button) {
        d.GetDlgItem(kOther)->SetFocus();
        EXPECT_EQ(button.Images().GetImageCount(), 4);
        EXPECT_EQ(button.GetBitmapID(), int(kStripBitmap));
        // The button takes the image's size where it was.
        CRect r;
        button.GetClientRect(&r);
        // A strip 32 pixels wide divided by four gives 8; the height stays 6.
        EXPECT_EQ(r.Size(), CSize(kImageW, kImageH));
        const auto [face, mark] = Shown(button);
        EXPECT_EQ(face, kImageColors[0]);
        // A COLORREF keeps red in its low byte, pixels keep it above green and blue: RGB(12, 34,
        // 56) has to appear as 0xFF0C2238.
        EXPECT_EQ(mark, Argb(text));
    });
}

TEST_F(MappedButtonTest, PressedThenFocusedThenDisabled)
{
    Run([&](CDialog& d, CMappedBitmapButton& button) {
        d.GetDlgItem(kOther)->SetFocus();
        EXPECT_EQ(Shown(button).first, kImageColors[0]);
        CPoint p(4, 4);
        button.ClientToScreen(&p);
        // Pressing may also move the focus, but the pressed image wins either way.
        vistrel::InputMouseDown(vistrel::MouseButton::Left, p);
        EXPECT_EQ(Shown(button).first, kImageColors[1]);
        vistrel::InputMouseUp(vistrel::MouseButton::Left, p);
        // Set explicitly, so the result does not depend on whether the click already moved the
        // focus.
        button.SetFocus();
        EXPECT_EQ(Shown(button).first, kImageColors[2]);
        // Disabled with the focus the table above covers; here the focus is elsewhere.
        d.GetDlgItem(kOther)->SetFocus();
        button.EnableWindow(FALSE);
        EXPECT_EQ(Shown(button).first, kImageColors[3]);
    });
}

TEST_F(MappedButtonTest, ASystemColourChangeLoadsTheStripAgain)
{
    Run([&](CDialog& d, CMappedBitmapButton& button) {
        d.GetDlgItem(kOther)->SetFocus();
        EXPECT_EQ(Shown(button).second, Argb(GetSysColor(COLOR_BTNTEXT)));
        const COLORREF text = RGB(200, 10, 90);
        const int index = COLOR_BTNTEXT;
        ASSERT_TRUE(SetSysColors(1, &index, &text));
        // Still four and not eight: the new images replace the old ones. A fresh load is needed
        // because the images in use already carry the old text colour in place of black.
        EXPECT_EQ(button.Images().GetImageCount(), 4);
        const auto [face, mark] = Shown(button);
        EXPECT_EQ(face, kImageColors[0]);
        EXPECT_EQ(mark, Argb(text));
    });
}

TEST_F(MappedButtonTest, WithoutItsBitmapOrItsControlTheButtonIsNotAttached)
{
    // Runs the dialog itself, because Run expects the attachment to succeed.
    CDialog dialog(kDialog);
    CMappedBitmapButton missingBitmap, missingControl, unknownBitmap;
    backend->onDialog = [&](CDialog& d) {
        EXPECT_FALSE(missingBitmap.AttachToDlgItem(kButton, &d, kMissingBitmap));
        EXPECT_EQ(missingBitmap.Images().GetImageCount(), 0);
        // The strip is a good one here, so the failure can only come from the control id.
        EXPECT_FALSE(missingControl.AttachToDlgItem(9999, &d, kStripBitmap));
        EXPECT_FALSE(unknownBitmap.LoadImageStrip(4242));
        // The id is kept even when loading fails, so GetBitmapID does not tell whether there are
        // images; the image count does.
        EXPECT_EQ(unknownBitmap.GetBitmapID(), 4242);
        // A button without images draws nothing and survives a colour change.
        const int index = COLOR_BTNFACE;
        const COLORREF face = RGB(1, 2, 3);
        EXPECT_TRUE(SetSysColors(1, &index, &face));
        backend->PaintAll();
        d.EndDialog(IDOK);
    };
    dialog.DoModal();
}

TEST(PreviewBar, ItsSixButtonsShowTheirStripsAndTheOneTwoPageButtonFollowsThePages)
{
    EditorWindow w;
    // SendMessage returns after the command is handled, so the preview is already the active view
    // on the next line.
    w.view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    auto* preview = dynamic_cast<CMyPreviewView*>(w.frame->GetActiveView());
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview->m_pToolBar, nullptr);
    const struct {
        CMappedBitmapButton* button;
        UINT id;
        int bitmap;
    } rows[] = {
        {&preview->m_print, AFX_ID_PREVIEW_PRINT, 307},   {&preview->m_nextPage, AFX_ID_PREVIEW_NEXT, 304},
        {&preview->m_prevPage, AFX_ID_PREVIEW_PREV, 306}, {&preview->m_numPage, AFX_ID_PREVIEW_NUMPAGE, 308},
        {&preview->m_zoomIn, AFX_ID_PREVIEW_ZOOMIN, 309}, {&preview->m_zoomOut, AFX_ID_PREVIEW_ZOOMOUT, 310},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        // Getting the member's own address back shows that the object is attached to the control,
        // not merely loaded with the same strip.
        EXPECT_EQ(preview->m_pToolBar->GetDlgItem(int(r.id)), r.button);
        EXPECT_EQ(r.button->GetBitmapID(), r.bitmap);
        EXPECT_EQ(r.button->Images().GetImageCount(), 4);
    }
    // Two pages shown: the two-page picture, back to one page: the one-page picture.
    preview->m_nPages = 2;
    preview->m_nMaxPages = 2;
    // The update handler is called directly with this probe, so the test does not wait for a timer
    // or idle pass.
    CommandEnableProbe probe;
    probe.m_nID = AFX_ID_PREVIEW_NUMPAGE;
    preview->OnUpdateNumPageChange(&probe);
    EXPECT_EQ(preview->m_numPage.GetBitmapID(), 305);
    // The flag has to change together with the picture, in both directions.
    EXPECT_TRUE(preview->m_bTwoPageImage);
    preview->m_nPages = 1;
    preview->OnUpdateNumPageChange(&probe);
    EXPECT_EQ(preview->m_numPage.GetBitmapID(), 308);
    EXPECT_FALSE(preview->m_bTwoPageImage);
    // Comes last, as the checks above need the preview and its buttons.
    preview->OnPreviewClose();
}
