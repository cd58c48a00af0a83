// The drag image: which picture follows the pointer, where, and when it shows.
#include "platform/win/image_list.h"

#include "win_test_support.h"

TEST_F(WinTest, DragImageFollowsThePointerRelativeToItsLockWindow)
{
    vistrel::PixelBuffer strip(64, 32, 0xFFFF00FFu);
    strip.SetPixel(32 + 4, 4, 0xFF00FF00u);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateFromPixels(strip));
    CImageList list;
    ASSERT_TRUE(list.Create(32, 32, ILC_COLOR24 | ILC_MASK, 2, 1));
    ASSERT_EQ(list.Add(&bitmap, RGB(255, 0, 255)), 0);
    CWnd lock;
    lock.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, CRect(100, 50, 300, 250), nullptr, 0);

    const auto& d = vistrel::CurrentDragImage();
    EXPECT_FALSE(CImageList::DragEnter(&lock, CPoint(0, 0))); // no drag begun
    EXPECT_FALSE(list.BeginDrag(2, CPoint(0, 0)));
    ASSERT_TRUE(list.BeginDrag(1, CPoint(10, 12)));
    EXPECT_TRUE(d.dragging);
    EXPECT_FALSE(d.visible);
    EXPECT_EQ(d.image.GetPixel(4, 4), 0xFF00FF00u);
    EXPECT_EQ(d.image.GetPixel(0, 0), 0u);
    EXPECT_EQ(CPoint(d.hotSpot), CPoint(10, 12));

    // Points are taken from the lock window's upper-left corner.
    ASSERT_TRUE(CImageList::DragEnter(&lock, CPoint(20, 30)));
    EXPECT_TRUE(d.visible);
    EXPECT_EQ(CPoint(d.screen), CPoint(120, 80));
    CImageList::DragMove(CPoint(-5, 200));
    EXPECT_EQ(CPoint(d.screen), CPoint(95, 250));
    CImageList::DragShowNolock(FALSE);
    EXPECT_FALSE(d.visible);
    CImageList::DragShowNolock(TRUE);
    CImageList::DragLeave(&lock);
    EXPECT_FALSE(d.visible);
    EXPECT_TRUE(d.dragging);
    CImageList::EndDrag();
    EXPECT_FALSE(d.dragging);
    EXPECT_TRUE(d.image.IsEmpty());
    EXPECT_FALSE(CImageList::DragMove(CPoint(0, 0)));
    lock.DestroyWindow();
}
