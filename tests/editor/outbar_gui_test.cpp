// The side bar and the gallery in a real window: buttons, icons and the selected folder on screen,
// a folder press that switches folders, an item dragged out with its picture following the
// pointer, and long names that fit their items with the whole name as the item's tip.
#include "control_window_gui.h"
#include "editor/outbar_ctrl.h"
#include "editor/qm_list_ctrl.h"
#include "platform/win/dc.h"
#include "platform/win/gtk/gtk_backend.h"
#include "platform/win/image_list.h"
#include "platform/win/tool_tips.h"
#include "support/list_label_support.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using gui_test::Rgb;

// The owner of the bar: allows every change.
class Owner : public CWnd {
public:
    int switches = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == OutBarNotify) {
            switches += wParam == CKVOutBarCtrl::NM_FOLDERCHANGE;
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A window holding the bar, with one gallery of 32-pixel icons shown in every folder, the first
// folder selected; the windows go with the test.
class OutBarGui : public GtkTest {
protected:
    void TearDown() override
    {
        if (backend) {
            bar.DestroyWindow();
            owner.DestroyWindow();
        }
        GtkTest::TearDown();
    }
    // The window titled `title`: icons of the colours (0xAARRGGBB), the items (name, icon) and
    // the folders.
    void Open(const char* title, std::initializer_list<uint32_t> colours,
              const std::vector<std::pair<std::string, int>>& items, std::initializer_list<const char*> folders)
    {
        ASSERT_TRUE(
            owner.CreateEx(0, nullptr, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 440, 440), nullptr, 0));
        ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 180, 360), &owner, 32800, 252));
        ASSERT_TRUE(gallery.CreateEx(WS_EX_STATICEDGE, WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_SINGLESEL,
                                     CRect(0, 0, 0, 0), &bar, 32801));
        ASSERT_TRUE(images.Create(32, 32, ILC_COLOR32 | ILC_MASK, 8, 1));
        for (uint32_t colour : colours)
            images.Add(vistrel::PixelBuffer(32, 32, colour));
        gallery.SetImageList(&images, LVSIL_NORMAL);
        gallery.SetIconSpacing(80, 65);
        for (size_t i = 0; i < items.size(); ++i)
            gallery.InsertItem(int(i), items[i].first.c_str(), items[i].second);
        for (const char* name : folders)
            bar.AddFolderWnd(name, &gallery, 0);
        ASSERT_EQ(bar.SetSelFolder(0), 1);
        backend->RunUntilIdle();
    }

    Owner owner;
    CKVOutBarCtrl bar;
    CQmListCtrl gallery;
    CImageList images;
};

} // namespace

TEST_F(OutBarGui, TheBarInARealWindowSwitchesFoldersAndDragsItemsOut)
{
    ASSERT_NO_FATAL_FAILURE(
        Open("bar", {0xFFFF0000u, 0xFF0000FFu}, {{"Red", 0}, {"Blue", 1}}, {"Flowchart", "Basic", "Network"}));

    // A button face, the gallery's background and its first icon, on screen.
    auto shot = [&] {
        backend->RunUntilIdle();
        return backend->CaptureWindow(&owner);
    };
    vistrel::PixelBuffer s = shot();
    CRect b;
    bar.GetFolderRect(2, b);
    EXPECT_EQ(Rgb(s, CPoint(6, b.top + 5)), Rgb(GetSysColor(COLOR_BTNFACE)));
    CRect icon;
    gallery.GetItemRect(0, &icon, LVIR_ICON);
    CRect g;
    gallery.GetWindowRect(&g);
    owner.ScreenToClient(&g);
    EXPECT_EQ(Rgb(s, g.TopLeft() + icon.CenterPoint()), 0xFF0000u);
    EXPECT_EQ(Rgb(s, CPoint(g.right - 5, g.bottom - 5)), 0xA0C1EEu);
    // The selected folder's button stands at the top, the others at the bottom.
    bar.GetFolderRect(0, b);
    EXPECT_EQ(b.top, -1);

    // A synthesized press on the last button switches to its folder, which moves up.
    bar.GetFolderRect(2, b);
    ASSERT_TRUE(backend->SimulatePressPath(&bar, {b.CenterPoint(), b.CenterPoint()}));
    EXPECT_EQ(bar.GetSelFolder(), 2);
    EXPECT_EQ(owner.switches, 2);
    bar.GetFolderRect(2, b);
    EXPECT_EQ(b.top, 2 * 22 - 1);

    // A synthesized drag of the blue item: its picture follows the pointer on the screen.
    gallery.GetItemRect(1, &icon, LVIR_ICON);
    const CPoint press = icon.CenterPoint();
    ASSERT_TRUE(backend->SimulateButton(&gallery, press, vistrel::MouseButton::Left, true));
    ASSERT_TRUE(backend->SimulateMouseMove(&gallery, press + CPoint(12, 0)));
    ASSERT_TRUE(backend->SimulateMouseMove(&gallery, press + CPoint(200, 40)));
    const auto& d = vistrel::CurrentDragImage();
    ASSERT_TRUE(d.dragging);
    EXPECT_TRUE(d.visible);
    POINT at{0, 0};
    vistrel::PixelBuffer shown = backend->CaptureDragImage(&at);
    ASSERT_FALSE(shown.IsEmpty());
    EXPECT_EQ(CPoint(at), CPoint(d.screen.x - d.hotSpot.x, d.screen.y - d.hotSpot.y));
    CRect bounds;
    gallery.GetItemRect(1, &bounds, LVIR_BOUNDS);
    EXPECT_EQ(Rgb(shown, CPoint(icon.CenterPoint().x - bounds.left, icon.CenterPoint().y - bounds.top)), 0x0000FFu);
    ASSERT_TRUE(backend->SimulateButton(&gallery, press + CPoint(200, 40), vistrel::MouseButton::Left, false));
    EXPECT_FALSE(d.dragging);
    EXPECT_TRUE(backend->CaptureDragImage(&at).IsEmpty());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(OutBarGui, LongNamesInTheGalleryFitTheirItemsAndShowWholeInTheirTips)
{
    const std::vector<std::string>& names = list_labels::LongNames();
    std::vector<std::pair<std::string, int>> items;
    for (const std::string& name : names)
        items.emplace_back(name, 0);
    ASSERT_NO_FATAL_FAILURE(Open("names", {0xFFFF0000u}, items, {"Shapes"}));

    const vistrel::PixelBuffer shot = backend->CaptureWindow(&owner);
    CRect g;
    gallery.GetWindowRect(&g);
    owner.ScreenToClient(&g);
    for (int i = 0; i < int(names.size()); ++i) {
        SCOPED_TRACE(names[size_t(i)]);
        // Nothing of the label shows below its last whole line, on the screen.
        CRect below = list_labels::BelowWholeLines(gallery, i, CSize(80, 65));
        below.OffsetRect(g.TopLeft());
        int ink = 0;
        for (int y = below.top; y < below.bottom; ++y)
            for (int x = below.left + 1; x < below.right - 1; ++x)
                ink += Rgb(shot, CPoint(x, y)) != 0xA0C1EEu;
        EXPECT_EQ(ink, 0) << "rows " << below.top << " to " << below.bottom;
        // The pointer over the item: its tip is the whole name.
        CRect label;
        gallery.GetItemRect(i, &label, LVIR_LABEL);
        ASSERT_TRUE(backend->SimulateMouseMove(&gallery, label.CenterPoint()));
        backend->RunUntilIdle();
        EXPECT_EQ(vistrel::CurrentToolTip().text, names[size_t(i)]);
    }
}
