/*
 * Checks that bitmaps, cursors, strings and toolbars registered from static tables can be found
 * again by numeric id through the MFC-style calls. Each test runs RegisterTables first, because an
 * id leads through a registered table to a picture name and from there to an embedded PNG. The
 * toolbar joins two tables: its strip is a picture, and the tooltip of a button is the string that
 * shares the button's id. A bitmap entry with a bad picture shows up at load time, whereas a
 * toolbar with a bad strip is refused when it is registered.
 */
#include "platform/win/resources.h"
#include "platform/win/toolbar.h"
#include "platform/win/win_app.h"

#include "win_test_support.h"

namespace {

constexpr UINT IDB_STRIP = 3101;
constexpr UINT IDB_BROKEN = 3102;
constexpr UINT IDB_MISSING = 3103;
constexpr UINT IDC_TEST_CROSS = 3201;
constexpr UINT IDR_TEST_BAR = 3301;
constexpr UINT ID_RED = 3401;
constexpr UINT ID_BLUE = 3402;

// A small resource table as the system's resource folder writes them; the pictures are the PNG files
// in pictures/ beside this file, embedded by the build.
const vistrel::BitmapResource kBitmaps[] = {
    {IDB_STRIP, "test_strip"},
    {IDB_BROKEN, "test_broken"},
    {IDB_MISSING, "no_such_picture"},
};
const vistrel::CursorResource kCursors[] = {{IDC_TEST_CROSS, "test_cross", {3, 3}}};
const vistrel::StringResource kStrings[] = {
    {ID_RED, "Paints red\nRed"},
    {ID_BLUE, "Paints blue\nBlue"},
};
// The 0 is a separator and still counts as an item: ID_RED is index 0, the separator 1 and ID_BLUE
// 2.
const vistrel::ToolBarResource kBar{IDR_TEST_BAR, "test_strip", RGB(192, 192, 192), {ID_RED, 0, ID_BLUE}};

void RegisterTables()
{
    vistrel::RegisterBitmapResources(kBitmaps);
    vistrel::RegisterCursorResources(kCursors);
    vistrel::RegisterStringTable(kStrings);
}

} // namespace

TEST_F(WinTest, BitmapResourcesLoadFromEmbeddedPictures)
{
    RegisterTables();
    CBitmap strip;
    ASSERT_TRUE(strip.LoadBitmap(IDB_STRIP));
    vistrel::PixelBuffer px = vistrel::BitmapPixels(strip);
    ASSERT_EQ(px.Width(), 48);
    ASSERT_EQ(px.Height(), 16);
    EXPECT_EQ(px.GetPixel(0, 0), 0xFFC0C0C0u);
    EXPECT_EQ(px.GetPixel(4, 4), 0xFFFF0000u);
    // The strip is read in cells 16 pixels wide, so this is point (11, 11) of the second cell.
    EXPECT_EQ(px.GetPixel(16 + 11, 11), 0xFF00FF00u);
    EXPECT_EQ(px.GetPixel(32 + 12, 12), 0xFFC0C0C0u);

    // Each load is a bitmap of its own.
    HBITMAP again = LoadBitmap(nullptr, MAKEINTRESOURCE(IDB_STRIP));
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, static_cast<HBITMAP>(strip));
    EXPECT_EQ(vistrel::BitmapPixels(again), px);
    DeleteObject(again);

    // A picture that does not decode, a missing picture and an unknown id load nothing.
    for (UINT id : {IDB_BROKEN, IDB_MISSING, 3999u}) {
        // A fresh object for each id, so the null handle below can only result from this load.
        CBitmap b;
        EXPECT_FALSE(b.LoadBitmap(id)) << id;
        EXPECT_EQ(b.m_hObject, nullptr) << id;
    }
    vistrel::PixelBuffer none;
    EXPECT_FALSE(vistrel::LoadEmbeddedPicture("test_broken", none));
}

TEST_F(WinTest, CursorResourcesCarryTheirPictureAndHotSpot)
{
    RegisterTables();
    CWinApp* app = AfxGetApp();
    std::unique_ptr<CWinApp> own;
    // The test needs an app object for LoadCursor; if none exists, own holds one until the test
    // ends.
    if (!app) {
        own = std::make_unique<CWinApp>();
        app = own.get();
    }
    HCURSOR cross = app->LoadCursor(IDC_TEST_CROSS);
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->systemId, 0);
    EXPECT_EQ(cross->resourceId, int(IDC_TEST_CROSS));
    EXPECT_EQ(cross->hotSpot.x, 3);
    EXPECT_EQ(cross->hotSpot.y, 3);
    EXPECT_EQ(cross->picture.GetPixel(3, 0), 0xFF000000u);
    // Only alpha is compared, since the colour of a fully transparent pixel never shows.
    EXPECT_EQ(cross->picture.GetPixel(0, 0) >> 24, 0u); // transparent around the cross
    EXPECT_EQ(app->LoadCursor(IDC_TEST_CROSS), cross);  // one handle per resource
    EXPECT_EQ(app->LoadCursor(3998), nullptr);
}

TEST_F(WinTest, ToolbarAndStringResourcesGiveButtonsPicturesAndTooltips)
{
    RegisterTables();
    ASSERT_TRUE(vistrel::RegisterToolBarResource(kBar));
    // Refused because its strip does not decode. It uses another id, so the good bar stays
    // available to LoadToolBar below.
    EXPECT_FALSE(vistrel::RegisterToolBarResource({3302, "test_broken", RGB(192, 192, 192), {ID_RED}}));

    // Made with new and not deleted here: an MFC frame deletes itself once its window is
    // destroyed, so the pointer is dead after DestroyWindow.
    CFrameWnd* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "bar", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(frame));
    ASSERT_TRUE(bar.LoadToolBar(IDR_TEST_BAR));
    EXPECT_EQ(bar.GetCount(), 3);
    EXPECT_EQ(bar.GetItemID(0), ID_RED);
    EXPECT_EQ(bar.GetButtonStyle(1) & TBBS_SEPARATOR, TBBS_SEPARATOR);
    EXPECT_EQ(bar.Strip().Width(), 48);
    EXPECT_EQ(bar.KeyColor(), RGB(192, 192, 192));
    // The tooltip is the part after the newline; AfxLoadString below returns both parts.
    EXPECT_EQ(bar.GetToolTipText(ID_BLUE), "Blue");
    CString prompt;
    ASSERT_TRUE(AfxLoadString(ID_RED, prompt));
    EXPECT_EQ(prompt, "Paints red\nRed");
    bar.DestroyWindow();
    frame->DestroyWindow();
}
