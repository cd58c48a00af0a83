// The fill pages of the Fill and Shadow dialog: the item-to-mode tables with the colour lists'
// enabling, thumbnails by sampled pixels, and the texture page driven directly.

#include "fill_shadow_test_support.h"

#include "platform/gfx/gdiplus.h"
#include "platform/gfx/image_codec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

using namespace fill_shadow_test;
namespace Gdiplus = vistrel::Gdiplus;

namespace {

class FillPagesTest : public ::testing::Test, public DialogWorld {};

// A point of the list's client area that no item covers.
CPoint EmptySpot(CListCtrl& list)
{
    CRect rc;
    list.GetClientRect(&rc);
    for (int y = rc.bottom - 2; y > rc.top; y -= 3)
        for (int x = rc.right - 2; x > rc.left; x -= 3)
            if (list.HitTest(CPoint(x, y)) < 0)
                return CPoint(x, y);
    ADD_FAILURE() << "the list has no empty spot";
    return CPoint(0, 0);
}

// Whether some pixel of the picture is near the colour (opaque).
bool HasColour(const vistrel::PixelBuffer& px, uint32_t rgb, int tolerance = 40)
{
    for (int y = 0; y < px.Height(); ++y)
        for (int x = 0; x < px.Width(); ++x) {
            const uint32_t p = px.GetPixel(x, y);
            if ((p >> 24) < 255)
                continue;
            const int dr = int((p >> 16) & 0xFF) - int((rgb >> 16) & 0xFF);
            const int dg = int((p >> 8) & 0xFF) - int((rgb >> 8) & 0xFF);
            const int db = int(p & 0xFF) - int(rgb & 0xFF);
            if (std::abs(dr) <= tolerance && std::abs(dg) <= tolerance && std::abs(db) <= tolerance)
                return true;
        }
    return false;
}

} // namespace

TEST_F(FillPagesTest, ItemsChooseTheirFillModeAndTheColourListsThatApply)
{
    const struct {
        int item, mode;
        BOOL fore, back;
    } hatch[] = {{0, 0, FALSE, FALSE}, {1, 2, FALSE, TRUE}, {2, 10, TRUE, TRUE}, {54, 62, TRUE, TRUE}};
    RunFill([&](CFillShadowDlg& d) {
        CListCtrl& list = d.m_fillHatchPage.m_wndList;
        ASSERT_EQ(list.GetItemCount(), 55);
        for (const auto& c : hatch) {
            SCOPED_TRACE(c.item);
            ClickItem(list, c.item);
            EXPECT_EQ(d.m_fillInfo.Mode, c.mode);
            EXPECT_EQ(d.m_fillHatchPage.m_nCurItem, c.item);
            EXPECT_EQ(d.m_wndFillForeColor.IsWindowEnabled(), c.fore);
            EXPECT_EQ(d.m_wndFillBackColor.IsWindowEnabled(), c.back);
        }
        // A click on empty space deselects the item: the mode stays that item's.
        ClickItem(list, 5);
        ClickAt(list, EmptySpot(list));
        EXPECT_EQ(list.GetSelectedCount(), 0);
        EXPECT_EQ(d.m_fillInfo.Mode, 13);

        // Gradients leave the colour lists as they were ("None" disabled both).
        ClickItem(list, 0);
        d.m_fillSheet.SetActivePage(1);
        CListCtrl& gradients = d.m_fillGradientPage.m_wndList;
        ASSERT_EQ(gradients.GetItemCount(), 22);
        for (int item : {0, 21}) {
            ClickItem(gradients, item);
            EXPECT_EQ(d.m_fillInfo.Mode, 70 + item);
            EXPECT_FALSE(d.m_wndFillForeColor.IsWindowEnabled());
            EXPECT_FALSE(d.m_wndFillBackColor.IsWindowEnabled());
        }
    });
}

TEST_F(FillPagesTest, HatchThumbnailsFollowTheFillColours)
{
    window.view->DefaultRegion.ForeColor = 0xFFFF0000;
    window.view->DefaultRegion.BackColor = 0xFFFFFFFF;
    RunFill([&](CFillShadowDlg& d) {
        const CImageList* images = d.m_fillHatchPage.Thumbnails();
        ASSERT_NE(images, nullptr);
        ASSERT_EQ(images->GetImageCount(), 55);
        EXPECT_EQ(images->GetImageSize(), CSize(32, 32));
        // White is the list's transparent colour: the hatch's white background shows through,
        // its red lines and the black frame do not.
        const vistrel::PixelBuffer hatch = images->Picture(2);
        EXPECT_TRUE(HasColour(hatch, 0xFF0000));
        EXPECT_EQ(hatch.GetPixel(0, 16) >> 24, 255u);
        bool clear = false;
        for (int y = 2; y < 30 && !clear; ++y)
            clear = (hatch.GetPixel(16, y) >> 24) == 0;
        EXPECT_TRUE(clear);
        EXPECT_EQ(images->Picture(1).GetPixel(10, 4) >> 24, 0u); // "Single Color" on white

        // A blue background: "Single Color" reads in yellow on blue, the hatch is red on blue.
        d.m_wndFillBackColor.ChooseItem(4);
        images = d.m_fillHatchPage.Thumbnails();
        const vistrel::PixelBuffer single = images->Picture(1);
        EXPECT_EQ(Rgb(single.GetPixel(4, 4)), 0x0000FFu);
        EXPECT_TRUE(HasColour(single, 0xFFFF00, 90));
        EXPECT_TRUE(HasColour(images->Picture(2), 0xFF0000));
        EXPECT_TRUE(HasColour(images->Picture(2), 0x0000FF));
        // The gradients, in a window of their own only once shown, follow as well.
        d.m_fillSheet.SetActivePage(1);
        const CImageList* gradients = d.m_fillGradientPage.Thumbnails();
        ASSERT_NE(gradients, nullptr);
        EXPECT_EQ(gradients->GetImageSize(), CSize(46, 46));
        EXPECT_TRUE(HasColour(gradients->Picture(0), 0xFF0000, 60));
        EXPECT_TRUE(HasColour(gradients->Picture(0), 0x0000FF, 60));
    });
}

// The texture page, which no sheet of the dialog shows, on a sheet of the test's own with the
// dialog as its owner.
class TexturePageTest : public FillPagesTest {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("fill-textures-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Texture" / "Sub.png");
        setenv("VISTREL_DATA_DIR", folder.string().c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("VISTREL_DATA_DIR");
        std::filesystem::remove_all(folder);
    }
    // A PNG picture of one colour.
    std::string Picture(const std::string& name, int w, int h, uint32_t colour)
    {
        Gdiplus::Bitmap bitmap(vistrel::PixelBuffer(w, h, colour));
        const std::string path = (folder / "Texture" / name).string();
        const Gdiplus::ImageCodecInfo* png = Gdiplus::FindImageEncoder("image/png");
        EXPECT_NE(png, nullptr);
        if (png) {
            EXPECT_EQ(bitmap.Save(path, &png->Clsid), Gdiplus::Ok);
        }
        return path;
    }
    // Shows the page on a sheet inside the running dialog.
    void ShowPage(CFillShadowDlg& d, CPropertySheet& sheet)
    {
        d.m_fillTexturePage.m_pOwner = &d;
        sheet.AddPage(&d.m_fillTexturePage);
        ASSERT_TRUE(sheet.Create(&d, WS_CHILD | WS_VISIBLE, WS_EX_CONTROLPARENT));
    }
    std::filesystem::path folder;
};

TEST_F(TexturePageTest, ListsOnlyLoadablePicturesInLowerCase)
{
    Picture("Brick.PNG", 8, 8, 0xFF804020);
    std::ofstream(folder / "Texture" / "notes.txt") << "not a picture";
    std::ofstream(folder / "Texture" / "broken.png") << "\x89PNG but no more";
    RunFill([&](CFillShadowDlg& d) {
        CPropertySheet sheet;
        ShowPage(d, sheet);
        ASSERT_EQ(d.m_fillTexturePage.TextureNames().size(), 1u);
        EXPECT_EQ(d.m_fillTexturePage.TextureNames()[0], "brick.png");
        ASSERT_NE(d.m_fillTexturePage.Thumbnails(), nullptr);
        EXPECT_EQ(d.m_fillTexturePage.Thumbnails()->GetImageCount(), 1);
        // Showing the page greys the fill colours, which do not apply to a picture.
        EXPECT_FALSE(d.m_wndFillForeColor.IsWindowEnabled());
        EXPECT_FALSE(d.m_wndFillBackColor.IsWindowEnabled());
        // The template's repeat style and scaling stay hidden.
        EXPECT_FALSE(d.m_fillTexturePage.GetDlgItem(kRepeatStyleCombo)->IsWindowVisible());
        EXPECT_TRUE(d.m_fillTexturePage.GetDlgItem(kChooseImagesButton)->IsWindowVisible());
    });
    // The folder's name in another letter case is found; without the folder the list is empty.
    std::filesystem::rename(folder / "Texture", folder / "TEXTURE");
    RunFill([&](CFillShadowDlg& d) {
        CPropertySheet sheet;
        ShowPage(d, sheet);
        EXPECT_EQ(d.m_fillTexturePage.TextureNames().size(), 1u);
    });
    std::filesystem::remove_all(folder / "TEXTURE");
    RunFill([&](CFillShadowDlg& d) {
        CPropertySheet sheet;
        ShowPage(d, sheet);
        EXPECT_TRUE(d.m_fillTexturePage.TextureNames().empty());
        EXPECT_EQ(d.m_fillTexturePage.Thumbnails()->GetImageCount(), 0);
    });
}

TEST_F(TexturePageTest, AChosenPictureBecomesTheFillsTextureFittedInTheFrame)
{
    const std::string wide = Picture("wide.png", 100, 50, 0xFF00FF00);
    window.backend->onFileDialog = [&](vistrel::FileDialogRequest& request) {
        EXPECT_TRUE(request.open);
        EXPECT_NE(request.filter.find("*.png"), std::string::npos);
        request.fileName = wide;
        return true;
    };
    RunFill([&](CFillShadowDlg& d) {
        CPropertySheet sheet;
        ShowPage(d, sheet);
        d.m_fillTexturePage.ClickButton(kChooseImagesButton);
        EXPECT_EQ(d.m_fillInfo.Mode, 1);
        EXPECT_EQ(d.m_fillInfo.TexturePos, -1);
        ASSERT_NE(d.m_fillInfo.Texture, nullptr);
        EXPECT_EQ(d.m_fillInfo.Texture->Width(), 100);
        // As wide as the frame less 4 pixels, centred vertically, on the checkerboard.
        const vistrel::PixelBuffer frame = Pixels(d.m_fillTexturePage.m_wndPicture.GetBitmap());
        ASSERT_FALSE(frame.IsEmpty());
        const int w = frame.Width(), h = frame.Height();
        const int ph = 50 * (w - 4) / 100, top = (h - ph) / 2;
        EXPECT_EQ(Rgb(frame.GetPixel(3, h / 2)), 0x00FF00u);
        EXPECT_EQ(Rgb(frame.GetPixel(w - 4, h / 2)), 0x00FF00u);
        EXPECT_NE(Rgb(frame.GetPixel(w / 2, top - 3)), 0x00FF00u);
        EXPECT_NE(Rgb(frame.GetPixel(w / 2, top + ph + 2)), 0x00FF00u);
        d.ClickButton(kOkButton);
    });
    window.backend->onFileDialog = nullptr;
    // Apply took the page's picture.
    ASSERT_NE(window.view->DefaultRegion.Texture, nullptr);
    EXPECT_EQ(window.view->DefaultRegion.Texture->Width(), 100);
    EXPECT_EQ(window.view->DefaultRegion.Mode, 1);
}

TEST(TexturePlaces, PicturesAreFittedKeepingTheirProportions)
{
    const struct {
        int width, height;
        Gdiplus::Rect thumbnail; // in 46 x 46
        Gdiplus::Rect frame;     // in 120 x 120
    } cases[] = {
        {100, 50, {0, 11, 46, 23}, {2, 31, 116, 58}},
        {50, 100, {11, 0, 23, 46}, {31, 2, 58, 116}},
        {46, 46, {0, 0, 46, 46}, {2, 2, 116, 116}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const Gdiplus::Rect t = CFillTexturePage::ThumbnailPlace(c.width, c.height);
        EXPECT_EQ(t.X, c.thumbnail.X);
        EXPECT_EQ(t.Y, c.thumbnail.Y);
        EXPECT_EQ(t.Width, c.thumbnail.Width);
        EXPECT_EQ(t.Height, c.thumbnail.Height);
        const Gdiplus::Rect f = CFillTexturePage::FramePlace(120, 120, c.width, c.height);
        EXPECT_EQ(f.X, c.frame.X);
        EXPECT_EQ(f.Y, c.frame.Y);
        EXPECT_EQ(f.Width, c.frame.Width);
        EXPECT_EQ(f.Height, c.frame.Height);
    }
}

TEST(FillShadowPageClasses, EachPageIsMadeByItsClassName)
{
    for (const char* name : {"CFillGradientPage", "CFillHatchPage", "CFillTexturePage", "CShapeStypePage",
                             "CShapeHatchPage", "CShapeGradPage"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<CObject> made(CRuntimeClass::CreateObject(name));
        ASSERT_NE(made, nullptr);
        EXPECT_NE(dynamic_cast<CPropertyPage*>(made.get()), nullptr);
        EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName, name);
    }
}
