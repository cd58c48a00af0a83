// The template bar's gallery: the drag of an item out of it, its picture under the pointer, and the
// release that reaches only the drawing view of its own frame.
#include "editor/qm_list_ctrl.h"
#include "platform/win/headless/headless_backend.h"
#include "platform/win/image_list.h"
#include "platform/win/win_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands in for the drawing view: records the releases it gets and what the gallery said then.
class DropTarget : public CWnd {
public:
    class Gallery* gallery = nullptr;
    std::vector<std::string> log;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class Gallery : public CQmListCtrl {
public:
    CWnd* view = nullptr;

protected:
    CWnd* DropView() const override { return view; }
};

LRESULT DropTarget::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONUP)
        log.push_back("up " + std::to_string(GET_X_LPARAM(lParam)) + "," + std::to_string(GET_Y_LPARAM(lParam)) +
                      (gallery->IsDragging() ? " dragging " : " ") + std::to_string(gallery->GetDragItem()));
    return CWnd::WindowProc(message, wParam, lParam);
}

class GalleryDrag : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend = &vistrel::HeadlessBackend::Install();
        backend->Reset();
        host.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 400), nullptr, 0);
        view.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(200, 0, 500, 400), &host, 2);
        other.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, CRect(600, 0, 700, 100), nullptr, 0);
        ASSERT_TRUE(gallery.CreateEx(WS_EX_STATICEDGE, WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_SINGLESEL,
                                     CRect(0, 0, 180, 400), &host, 32801));
        gallery.view = &view;
        view.gallery = &gallery;
        ASSERT_TRUE(images.Create(32, 32, ILC_COLOR32 | ILC_MASK, 8, 1));
        for (int i = 0; i < 3; ++i)
            images.Add(vistrel::PixelBuffer(32, 32, 0xFF00FF00u + uint32_t(i)));
        gallery.SetImageList(&images, LVSIL_NORMAL);
        gallery.SetIconSpacing(80, 65);
        for (int i = 0; i < 3; ++i)
            gallery.InsertItem(i, ("Shape " + std::to_string(i)).c_str(), i);
    }
    void TearDown() override
    {
        other.DestroyWindow();
        host.DestroyWindow();
        backend->Reset();
    }
    CPoint Screen(CWnd& w, CPoint p)
    {
        w.ClientToScreen(&p);
        return p;
    }
    // Presses on item 1's icon and drags it to the screen point.
    void DragTo(CPoint screen)
    {
        CRect icon;
        gallery.GetItemRect(1, &icon, LVIR_ICON);
        press = icon.CenterPoint();
        vistrel::InputMouseDown(vistrel::MouseButton::Left, Screen(gallery, press));
        vistrel::InputMouseMove(Screen(gallery, press + CPoint(10, 0)));
        vistrel::InputMouseMove(screen);
    }

    vistrel::HeadlessBackend* backend = nullptr;
    CWnd host, other;
    DropTarget view;
    Gallery gallery;
    CImageList images;
    CPoint press;
};

} // namespace

TEST_F(GalleryDrag, TheDragImageFollowsThePointerAndTheViewGetsTheRelease)
{
    EXPECT_EQ(gallery.GetBkColor(), RGB(160, 193, 238));
    EXPECT_EQ(gallery.GetTextBkColor(), CLR_NONE);
    EXPECT_TRUE(gallery.GetExtendedStyle() & LVS_EX_ONECLICKACTIVATE);
    const CPoint target = Screen(view, CPoint(40, 50));
    DragTo(target);
    const auto& d = vistrel::CurrentDragImage();
    ASSERT_TRUE(d.dragging);
    EXPECT_TRUE(d.visible);
    EXPECT_EQ(CPoint(d.screen), target);
    // The hot spot: the press point from the item's corner, 16 pixels further left.
    CRect bounds;
    gallery.GetItemRect(1, &bounds, LVIR_BOUNDS);
    EXPECT_EQ(CPoint(d.hotSpot), CPoint(press.x - bounds.left - 16, press.y - bounds.top));
    EXPECT_EQ(d.image.GetPixel(d.image.Width() / 2, 10), 0xFF00FF01u);
    EXPECT_EQ(CWnd::GetCapture(), &gallery);
    EXPECT_TRUE(gallery.IsDragging());
    EXPECT_EQ(backend->LastCursor(), LoadCursor(nullptr, MAKEINTRESOURCE(CQmListCtrl::kDragCursor)));

    vistrel::InputMouseUp(vistrel::MouseButton::Left, target);
    EXPECT_EQ(view.log, (std::vector<std::string>{"up 40,50 dragging 1"}));
    EXPECT_FALSE(gallery.IsDragging());
    EXPECT_FALSE(d.dragging);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(GalleryDrag, OverTheGalleryOrAnotherWindowNothingIsSent)
{
    for (CPoint target : {Screen(gallery, CPoint(150, 300)), Screen(other, CPoint(10, 10)), CPoint(900, 700)}) {
        DragTo(target);
        ASSERT_TRUE(gallery.IsDragging());
        vistrel::InputMouseUp(vistrel::MouseButton::Left, target);
        EXPECT_TRUE(view.log.empty()) << target.x << "," << target.y;
        EXPECT_FALSE(gallery.IsDragging());
        EXPECT_FALSE(vistrel::CurrentDragImage().dragging);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
    }
    // A capture taken away mid-drag ends it with nothing dropped.
    DragTo(Screen(view, CPoint(40, 50)));
    other.SetCapture();
    EXPECT_FALSE(vistrel::CurrentDragImage().dragging);
    ReleaseCapture();
    EXPECT_TRUE(view.log.empty());
}
