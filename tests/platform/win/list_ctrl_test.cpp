// Image lists beyond the toolbar's and the list view in icon mode: layout, selection, hot tracking,
// notifications, drag images and painting.
#include "platform/win/controls.h"
#include "platform/win/dc.h"
#include "platform/win/image_list.h"
#include "platform/win/list_ctrl.h"

#include "platform/win/tool_tips.h"
#include "support/list_label_support.h"
#include "win_test_support.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Opaque magenta as 0xAARRGGBB. It is the same colour as the RGB(255, 0, 255) that the tests pass
// as the mask colour, so a corner painted with it should turn transparent in a masked list and
// stay magenta in an unmasked one.
constexpr uint32_t kMagenta = 0xFFFF00FFu;

// A bitmap strip of count pictures of w x h, picture i filled with colours[i] and a magenta corner.
void MakeStrip(CBitmap& bm, int w, int h, const std::vector<uint32_t>& colours)
{
    vistrel::PixelBuffer strip(w * int(colours.size()), h, 0);
    // Picture i starts at x = i * w. With three colours and w = 8 the strip is 24 x 8 and picture
    // 2 covers x 16 to 23.
    for (size_t i = 0; i < colours.size(); ++i)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                strip.SetPixel(int(i) * w + x, y, (x == 0 && y == 0) ? kMagenta : colours[i]);
    // A failed ASSERT in a helper returns from the helper alone. The calling test records the
    // failure but still runs on with bm.
    ASSERT_TRUE(bm.CreateFromPixels(strip));
}

// A parent that records the list view's notifications as text.
class NotifyParentWnd : public CWnd {
public:
    // One entry per notification, oldest first. The tests clear it before a step and compare it
    // whole, so both the order and any extra notification matter.
    std::vector<std::string> log;
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override
    {
        // In the Windows API, NMLISTVIEW and NMITEMACTIVATE begin with the same fields, so one
        // cast serves the change, drag and click notifications alike. For other codes nothing past
        // the header is read.
        auto* nm = reinterpret_cast<NMITEMACTIVATE*>(lParam);
        std::string what;
        switch (nm->hdr.code) {
        case LVN_ITEMCHANGED:
            // The states are bit sums: 1 is LVIS_FOCUSED and 2 is LVIS_SELECTED. "changed 1 0>3"
            // therefore means that item 1 gained both at once, and "3>1" that it lost the
            // selection but kept the focus.
            what = "changed " + std::to_string(nm->iItem) + " " + std::to_string(nm->uOldState) + ">" +
                   std::to_string(nm->uNewState);
            break;
        case LVN_BEGINDRAG:
            what = "begindrag " + std::to_string(nm->iItem) + " at " + std::to_string(nm->ptAction.x) + "," +
                   std::to_string(nm->ptAction.y);
            break;
        case LVN_ITEMACTIVATE:
            what = "activate " + std::to_string(nm->iItem);
            break;
        case UINT(NM_CLICK):
            what = "click " + std::to_string(nm->iItem);
            break;
        default:
            what = "other";
        }
        log.push_back(what);
        *pResult = 0;
        return TRUE;
    }
};

} // namespace

TEST(ImageList, DepthMaskSlicesSizesAndRemoval)
{
    CBitmap bm;
    MakeStrip(bm, 8, 8, {0xFF123456u, 0xFF00FF00u, 0xFF0000FFu});
    CImageList list;
    ASSERT_TRUE(list.Create(8, 8, ILC_COLOR16 | ILC_MASK, 2, 4));
    EXPECT_EQ(list.BitsPerPixel(), 16);
    EXPECT_EQ(list.GrowBy(), 4);
    // The bitmap is 24 pixels wide and the list's images are 8, so one call adds three images and
    // returns the index of the first.
    ASSERT_EQ(list.Add(&bm, RGB(255, 0, 255)), 0); // three image-wide slices
    ASSERT_EQ(list.GetImageCount(), 3);
    EXPECT_EQ(list.Picture(0).GetPixel(0, 0), 0u);          // the mask colour is transparent
    // Worked for the blue channel: 0x56 is 86, its top five bits are 10, and 10 of 31 widened to
    // eight bits is 82, or 0x52. In the same way 0x12 becomes 0x10 and 0x34 becomes 0x31.
    EXPECT_EQ(list.Picture(0).GetPixel(1, 1), 0xFF103152u); // five bits a channel, widened again
    EXPECT_EQ(list.Picture(1).GetPixel(1, 1), 0xFF00FF00u);
    IMAGEINFO info;
    ASSERT_TRUE(list.GetImageInfo(2, &info));
    // The images are laid out in one row, so image 2 starts at 2 * 8 = 16.
    EXPECT_EQ(CRect(info.rcImage), CRect(16, 0, 24, 8));
    EXPECT_FALSE(list.GetImageInfo(3, &info));

    // Pictures of the list's size only; removal shifts the later ones down.
    EXPECT_EQ(list.Add(vistrel::PixelBuffer(9, 8, 0xFFFFFFFFu)), -1);
    EXPECT_EQ(list.Add(vistrel::PixelBuffer(8, 8, 0xFFFFFFFFu)), 3);
    ASSERT_TRUE(list.Remove(0));
    // What was image 1, the green one, has moved to index 0.
    EXPECT_EQ(list.Picture(0).GetPixel(1, 1), 0xFF00FF00u);
    EXPECT_TRUE(list.Replace(0, vistrel::PixelBuffer(8, 8, 0xFF000000u)));
    EXPECT_EQ(list.Picture(0).GetPixel(3, 3), 0xFF000000u);
    // An index past the end fails and leaves the list alone, while -1 empties it.
    EXPECT_FALSE(list.Remove(7));
    EXPECT_TRUE(list.Remove(-1));
    EXPECT_EQ(list.GetImageCount(), 0);

    // Without a mask nothing is transparent; with a mask bitmap its white pixels are.
    CImageList opaque;
    ASSERT_TRUE(opaque.Create(8, 8, ILC_COLOR24, 1, 1));
    // The mask colour is passed here too, but without ILC_MASK in the flags it has no effect and
    // the corner stays magenta.
    ASSERT_EQ(opaque.Add(&bm, RGB(255, 0, 255)), 0);
    EXPECT_EQ(opaque.Picture(0).GetPixel(0, 0), kMagenta);
    CBitmap mask;
    vistrel::PixelBuffer maskPixels(8, 8, 0xFF000000u);
    maskPixels.SetPixel(5, 5, 0xFFFFFFFFu);
    ASSERT_TRUE(mask.CreateFromPixels(maskPixels));
    CBitmap one;
    MakeStrip(one, 8, 8, {0xFF0000FFu});
    CImageList masked;
    ASSERT_TRUE(masked.Create(8, 8, ILC_COLOR32 | ILC_MASK, 1, 1));
    // This overload takes a mask bitmap instead of a colour. The mask alone decides: pixel (5, 5),
    // white in the mask, goes transparent, while the magenta corner lies under black and is kept.
    ASSERT_EQ(masked.Add(&one, &mask), 0);
    EXPECT_EQ(masked.Picture(0).GetPixel(5, 5), 0u);
    EXPECT_EQ(masked.Picture(0).GetPixel(0, 0), kMagenta);

    // Drawing is masked: the transparent corner keeps what was under it; ILD_MASK draws the mask.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap target;
    // The yellow ground differs from the blue picture and from the black and white of the mask, so
    // each pixel read back shows which drawing put it there, if any.
    ASSERT_TRUE(target.CreateFromPixels(vistrel::PixelBuffer(20, 10, 0xFFFFFF00u)));
    CBitmap* old = dc.SelectObject(&target);
    CImageList two;
    ASSERT_TRUE(two.Create(8, 8, ILC_COLOR32 | ILC_MASK, 1, 1));
    ASSERT_EQ(two.Add(&one, RGB(255, 0, 255)), 0);
    two.Draw(&dc, 0, CPoint(0, 0), ILD_NORMAL);
    two.Draw(&dc, 0, CPoint(10, 0), ILD_MASK);
    // The bitmap is taken out of the context before its pixels are read.
    dc.SelectObject(old);
    vistrel::PixelBuffer px = vistrel::BitmapPixels(target);
    EXPECT_EQ(px.GetPixel(0, 0), 0xFFFFFF00u);
    EXPECT_EQ(px.GetPixel(3, 3), 0xFF0000FFu);
    // The second drawing starts at x = 10, so (10, 0) is the picture's transparent corner, white
    // in the mask, and (13, 3) is its opaque pixel (3, 3), black in the mask.
    EXPECT_EQ(px.GetPixel(10, 0), 0xFFFFFFFFu);
    EXPECT_EQ(px.GetPixel(13, 3), 0xFF000000u);
}

// Fixture with four items in a single-selection icon view. The parent sits at the screen's origin
// and the list at (10, 10) inside it, with cells of 80 x 65. Item i shows picture i: red, green,
// blue and olive, each with a transparent corner.
class ListView : public WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
        ASSERT_TRUE(list.CreateEx(WS_EX_STATICEDGE, WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_SINGLESEL,
                                  CRect(10, 10, 252, 200), &parent, 32801));
        CBitmap bm;
        MakeStrip(bm, 32, 32, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF808000u});
        ASSERT_TRUE(images.Create(32, 32, ILC_COLOR32 | ILC_MASK, 8, 1));
        ASSERT_EQ(images.Add(&bm, RGB(255, 0, 255)), 0);
        list.SetImageList(&images, LVSIL_NORMAL);
        list.SetIconSpacing(80, 65);
        for (int i = 0; i < 4; ++i)
            list.InsertItem(i, ("Item " + std::to_string(i)).c_str(), i);
        // Whatever the set-up itself caused to be notified is dropped, so a test's log starts with
        // its own actions.
        parent.log.clear();
    }
    void TearDown() override
    {
        parent.DestroyWindow();
        WinTest::TearDown();
    }
    // A client point of the list in screen coordinates.
    CPoint Screen(CPoint p) const
    {
        list.ClientToScreen(&p);
        return p;
    }
    uint32_t Pixel(int x, int y) { return Picture().GetPixel(x, y); }
    // The view as it paints itself.
    vistrel::PixelBuffer Picture()
    {
        // Pending painting is finished first, so that the direct WM_PAINT below finds the view up
        // to date.
        vistrel::UpdateAllWindows();
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bm;
        CRect c;
        list.GetClientRect(&c);
        // The bitmap starts out black, which none of the expected colours is, so a pixel the view
        // fails to paint shows up as a mismatch.
        bm.CreateFromPixels(vistrel::PixelBuffer(c.Width(), c.Height(), 0xFF000000u));
        CBitmap* old = dc.SelectObject(&bm);
        // The context travels in wParam, which makes the view draw into this bitmap instead of its
        // window.
        list.SendMessage(WM_PAINT, reinterpret_cast<WPARAM>(dc.m_hDC));
        dc.SelectObject(old);
        return vistrel::BitmapPixels(bm);
    }

    NotifyParentWnd parent;
    CListCtrl list;
    CImageList images;
};

TEST_F(ListView, ItemsLieInIconSpacingCellsWithTheIconCentredAboveTheLabel)
{
    // 240 pixels inside a one-pixel edge hold three 80-pixel columns.
    CRect icon, label, bounds;
    ASSERT_TRUE(list.GetItemRect(0, &icon, LVIR_ICON));
    // The edge counts as part of the coordinates, so the first cell starts at 1, not 0. A 32-pixel
    // icon in an 80-pixel cell leaves (80 - 32) / 2 = 24 on each side, and it lies 2 below the
    // cell's top.
    EXPECT_EQ(icon, CRect(1 + 24, 1 + 2, 1 + 24 + 32, 1 + 2 + 32));
    ASSERT_TRUE(list.GetItemRect(3, &icon, LVIR_ICON));
    // With three columns, item 3 opens the second row, whose top is 1 + 65 = 66.
    EXPECT_EQ(icon.TopLeft(), CPoint(1 + 24, 66 + 2)); // second row
    ASSERT_TRUE(list.GetItemRect(1, &label, LVIR_LABEL));
    EXPECT_EQ(label.top, 1 + 2 + 32 + 2);
    EXPECT_GT(label.Height(), 0);
    // Cell 1 runs from 81 to 161 with its centre at 121, so the label's edges should add up to
    // 242. The tolerance of 1 allows for a label of odd width.
    EXPECT_NEAR(label.left + label.right, 2 * (81 + 40), 1); // centred in its cell
    ASSERT_TRUE(list.GetItemRect(1, &bounds, LVIR_BOUNDS));
    EXPECT_EQ(bounds.top, 3);
    EXPECT_EQ(bounds.bottom, label.bottom);
    EXPECT_FALSE(list.GetItemRect(4, &bounds, LVIR_BOUNDS));

    UINT flags = 0;
    EXPECT_EQ(list.HitTest(CPoint(30, 10), &flags), 0);
    EXPECT_EQ(flags, LVHT_ONITEMICON);
    EXPECT_EQ(list.HitTest(label.CenterPoint(), &flags), 1);
    EXPECT_EQ(flags, LVHT_ONITEMLABEL);
    // The point is inside the first cell but left of the icon, which starts at x = 25. Being in a
    // cell is not a hit; the icon or the label must be under the point.
    EXPECT_EQ(list.HitTest(CPoint(5, 5), &flags), -1);
    EXPECT_EQ(flags, LVHT_NOWHERE);

    // An index past the end appends: the list held items 0 to 3, so the new one becomes 4.
    // Inserting at 0 then moves the former first item to index 1.
    EXPECT_EQ(list.InsertItem(99, "Last", 0), 4);
    EXPECT_EQ(list.InsertItem(0, "First", 0), 0);
    EXPECT_EQ(list.GetItemText(1, 0), CString("Item 0"));
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(ListView, LongLabelsFitTheirCellEndingInAnEllipsisWithTheWholeNameAsTheTip)
{
    list.DeleteAllItems();
    list.SetBkColor(RGB(160, 193, 238));
    // With no text background, the label's glyphs are the only thing it paints over the
    // background, which is what lets the pixel count further down find stray text.
    list.SetTextBkColor(CLR_NONE);
    const std::vector<std::string>& names = list_labels::LongNames();
    for (size_t i = 0; i < names.size(); ++i)
        list.InsertItem(int(i), names[i].c_str(), 0);
    list.InsertItem(int(names.size()), "Short", 0);
    const int lineHeight = list_labels::LineHeight(list);
    ASSERT_GT(lineHeight, 0);
    // Taken once, after all items are in, and shared by the checks of each item in the loop.
    const vistrel::PixelBuffer picture = Picture();
    for (int i = 0; i <= int(names.size()); ++i) {
        const std::string whole = list.GetItemText(i, 0).GetString();
        SCOPED_TRACE(whole);
        CPoint cell;
        CRect label;
        list.GetItemPosition(i, &cell);
        list.GetItemRect(i, &label, LVIR_LABEL);
        // The label's box lies in its cell and holds whole lines only.
        EXPECT_LE(label.bottom, cell.y + 65);
        // A remainder would mean that a line of text is cut through its height.
        EXPECT_EQ(label.Height() % lineHeight, 0);
        const std::string shown = list.ShownLabel(i);
        if (whole == "Short") {
            EXPECT_EQ(shown, whole);
        } else {
            // Cut where it must be, after as much of the name as fits, with the ellipsis.
            ASSERT_GE(shown.size(), 3u);
            // The ellipsis is one character but three bytes in UTF-8, hence the 3 in the size
            // check and in both substr calls. Without that check a shorter string would make
            // size() - 3 wrap round.
            EXPECT_EQ(shown.substr(shown.size() - 3), "\xE2\x80\xA6");
            std::string words = shown.substr(0, shown.size() - 3);
            // The shown text has line breaks where the name has spaces, so "one\ntwo" is turned
            // back into "one two" before it is compared with the start of the name.
            std::replace(words.begin(), words.end(), '\n', ' ');
            EXPECT_EQ(whole.rfind(words, 0), 0u) << "the shown text starts the name: " << shown;
        }
        // Nothing of the label shows below its last whole line.
        const CRect below = list_labels::BelowWholeLines(list, i, CSize(80, 65));
        int ink = 0;
        // Counts pixels that differ from the list's background, 0xFFA0C1EE, in the rows under the
        // last whole line. The first and last columns of the strip are left out.
        for (int y = std::max(0, int(below.top)); y < below.bottom; ++y)
            for (int x = below.left + 1; x < below.right - 1; ++x)
                ink += picture.GetPixel(x, y) != 0xFFA0C1EEu;
        EXPECT_EQ(ink, 0) << "rows " << below.top << " to " << below.bottom;
        // The tip over the item is its whole name.
        TOOLINFO ti;
        EXPECT_EQ(list.OnToolHitTest(label.CenterPoint(), &ti), i);
        EXPECT_EQ(std::string(ti.text.GetString()), whole);
    }
}

TEST_F(ListView, ItsVerticalBarShowsOnceTheItemsPassTheClientArea)
{
    // Four items in rows of three fit; twelve pass the bottom, and the bar follows the scrolling.
    EXPECT_FALSE(list.IsScrollBarShown(SB_VERT));
    for (int i = 4; i < 12; ++i)
        list.InsertItem(i, ("Item " + std::to_string(i)).c_str(), i % 4);
    // Four items make two rows, 2 * 65 = 130 pixels, which fit the list's height of 190. Twelve
    // make four rows, 260 pixels, which do not.
    EXPECT_TRUE(list.IsScrollBarShown(SB_VERT));
    int lo = -1, hi = -1;
    list.GetScrollRange(SB_VERT, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_GT(hi, 0);
    list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    // A page down from the bottom must not pass the end: the position stays at the upper limit of
    // the range.
    list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    EXPECT_EQ(list.GetScrollPos(SB_VERT), hi);
    list.DeleteAllItems();
    EXPECT_FALSE(list.IsScrollBarShown(SB_VERT));
}

TEST_F(ListView, SingleSelectionClickActivationAndBeginDrag)
{
    list.SetExtendedStyle(LVS_EX_ONECLICKACTIVATE);
    CRect icon;
    list.GetItemRect(1, &icon, LVIR_ICON);
    vistrel::InputMouseDown(vistrel::MouseButton::Left, Screen(icon.CenterPoint()));
    vistrel::InputMouseUp(vistrel::MouseButton::Left, Screen(icon.CenterPoint()));
    // The state change comes before the click, and the activation last. The activation after a
    // single click comes from the extended style set above.
    const std::vector<std::string> click = {"changed 1 0>3", "click 1", "activate 1"};
    EXPECT_EQ(parent.log, click);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);

    // Selecting another item deselects the first.
    parent.log.clear();
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    // Selecting by SetItemState does not move the focus: item 1 loses the selection and keeps the
    // focus (3>1), and item 2 is selected without it (0>2). The drag below starts from this split
    // state.
    const std::vector<std::string> single = {"changed 1 3>1", "changed 2 0>2"};
    EXPECT_EQ(parent.log, single);
    EXPECT_EQ(list.GetSelectedCount(), 1);

    // Pressing and moving past the drag distance begins a drag at the press point, and lets the
    // capture go; the release then activates nothing.
    parent.log.clear();
    list.GetItemRect(0, &icon, LVIR_ICON);
    const CPoint press = icon.CenterPoint();
    vistrel::InputMouseDown(vistrel::MouseButton::Left, Screen(press));
    EXPECT_EQ(CWnd::GetCapture(), &list);
    // Two pixels each way is still within the drag distance, so the log holds the state changes
    // and no drag yet.
    vistrel::InputMouseMove(Screen(press + CPoint(2, 2)));
    // Deselect 2, the focus leaves 1, select and focus 0.
    const std::vector<std::string> moved = {"changed 2 2>0", "changed 1 1>0", "changed 0 0>3"};
    EXPECT_EQ(parent.log, moved);
    vistrel::InputMouseMove(Screen(press + CPoint(12, 0)));
    ASSERT_EQ(parent.log.size(), 4u);
    // The icon of item 0 spans 25 to 57 by 3 to 35, so the press was at (41, 19). That point is
    // reported, not the one 12 pixels further on where the drag was recognised.
    EXPECT_EQ(parent.log[3], "begindrag 0 at " + std::to_string(press.x) + "," + std::to_string(press.y));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    vistrel::InputMouseUp(vistrel::MouseButton::Left, Screen(press + CPoint(12, 0)));
    // Still four entries: the release adds neither a click nor an activation.
    EXPECT_EQ(parent.log.size(), 4u);
}

TEST_F(ListView, HotTrackingShowsTheHotCursorAndEndsWhenThePointerLeaves)
{
    HCURSOR hot = LoadCursor(nullptr, IDC_HAND);
    list.SetExtendedStyle(LVS_EX_ONECLICKACTIVATE);
    list.SetHotCursor(hot);
    CRect icon;
    list.GetItemRect(2, &icon, LVIR_ICON);
    vistrel::InputMouseMove(Screen(icon.CenterPoint()));
    EXPECT_EQ(list.GetHotItem(), 2);
    EXPECT_EQ(GetCursor(), hot);
    // This point is inside the list but on no item, so the move itself ends the hot state.
    vistrel::InputMouseMove(Screen(CPoint(5, 5)));
    EXPECT_EQ(list.GetHotItem(), -1);
    vistrel::InputMouseMove(Screen(icon.CenterPoint()));
    EXPECT_EQ(list.GetHotItem(), 2);
    // Leaving the window: the next check of the timer lifts the hot look.
    vistrel::InputMouseMove(CPoint(390, 290));
    // The point (390, 290) is on the parent, so the list gets no move that could tell it the
    // pointer has gone. Its timer has to find out, and the clock is advanced for that.
    backend->AdvanceClock(150);
    EXPECT_EQ(list.GetHotItem(), -1);
}

TEST_F(ListView, PaintsIconsOnItsBackgroundIntoAGivenContextAndMakesDragImages)
{
    list.SetBkColor(RGB(160, 193, 238));
    list.SetTextBkColor(CLR_NONE);
    CRect icon;
    list.GetItemRect(1, &icon, LVIR_ICON);
    // Five pixels in from the corner avoids the transparent pixel at the icon's upper left.
    EXPECT_EQ(Pixel(icon.left + 5, icon.top + 5), 0xFF00FF00u);
    EXPECT_EQ(Pixel(icon.left, icon.top), 0xFFA0C1EEu); // the masked corner shows the background
    EXPECT_EQ(Pixel(0, 0), 0xFF808080u);                // the static edge
    // The second row ends at 66 + 65 = 131, so row 150 is bare background.
    EXPECT_EQ(Pixel(5, 150), 0xFFA0C1EEu);

    // The drag image: icon and label, transparent around them, and its upper-left corner.
    CPoint corner;
    CImageList* drag = list.CreateDragImage(1, &corner);
    ASSERT_NE(drag, nullptr);
    CRect bounds;
    list.GetItemRect(1, &bounds, LVIR_BOUNDS);
    EXPECT_EQ(corner, bounds.TopLeft());
    EXPECT_EQ(drag->GetImageSize(), bounds.Size());
    vistrel::PixelBuffer picture = drag->Picture(0);
    // The drag image starts at the item's bounds, so the view's coordinates are reduced by the
    // upper-left corner of those bounds.
    EXPECT_EQ(picture.GetPixel(icon.left - bounds.left + 5, icon.top - bounds.top + 5), 0xFF00FF00u);
    EXPECT_EQ(picture.GetPixel(0, picture.Height() - 1) >> 24, 0u);
    // CreateDragImage hands the new list to its caller, who deletes it. For an index that does not
    // exist it returns null.
    delete drag;
    EXPECT_EQ(list.CreateDragImage(9, &corner), nullptr);
}

TEST_F(WinTest, EditTakesCharactersBeyondAsciiItsFontAndAFrameChange)
{
    CWnd host;
    host.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0);
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_CENTER, CRect(5, 5, 100, 30), &host, 1));
    edit.SetFocus();
    // Each WM_CHAR carries a whole code point, even one above 0xFFFF, rather than a pair of
    // surrogates.
    for (UINT ch : {UINT('a'), 0xE9u, 0x20ACu, 0x1F600u, 0xD800u /* a lone surrogate: dropped */})
        edit.SendMessage(WM_CHAR, ch, 1);
    EXPECT_EQ(edit.GetWindowText(), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    vistrel::InputKeyDown(VK_BACK, VK_BACK);
    // The text held four characters in 1 + 2 + 3 + 4 = 10 bytes. One backspace removes the last
    // character with all four of its bytes.
    EXPECT_EQ(edit.GetWindowText(), "a\xC3\xA9\xE2\x82\xAC");

    CFont* gui = CFont::FromHandle(GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_EQ(edit.GetFont(), nullptr);
    edit.SetFont(gui);
    EXPECT_EQ(edit.GetFont(), gui);
    EXPECT_EQ(edit.SendMessage(EM_SCROLLCARET), TRUE);
    EXPECT_EQ(edit.CaretScrolls(), 1);

    // A client edge added afterwards with a frame change: kept, the window stays where it was.
    vistrel::UpdateAllWindows();
    EXPECT_TRUE(edit.ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED));
    EXPECT_TRUE(edit.GetExStyle() & WS_EX_CLIENTEDGE);
    CRect r;
    edit.GetWindowRect(&r);
    EXPECT_EQ(r, CRect(5, 5, 100, 30));
    // The windows were brought up to date just before the style change, so an update region here
    // comes from that change.
    EXPECT_TRUE(edit.GetUpdateRect(nullptr));
    host.DestroyWindow();
}

// A list of thumbnails as the fill pages keep them: multiple selection, shown always, 55 items.
class ThumbnailList : public WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
        ASSERT_TRUE(
            list.Create(WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_SHOWSELALWAYS, CRect(0, 0, 400, 300), &parent, 3040));
        vistrel::PixelBuffer swatch(32, 32, 0xFF00FF00u);
        ASSERT_TRUE(images.Create(32, 32, ILC_COLOR32 | ILC_MASK, 16, 1));
        // Fifty-five pictures go into a list created for 16, so it has to grow along the way.
        for (int i = 0; i < 55; ++i)
            images.Add(swatch);
        list.SetImageList(&images, LVSIL_NORMAL);
        // A width of 400 with cells of 40 gives ten columns, so item 10 lies directly below item
        // 0.
        list.SetIconSpacing(40, 40);
        for (int i = 0; i < 55; ++i)
            list.InsertItem(i, "", i);
        list.SetFocus();
        parent.log.clear();
    }
    void TearDown() override
    {
        // Some steps press a key without releasing it, so the input state is reset to keep held
        // keys out of the next test.
        vistrel::ResetInputState();
        parent.DestroyWindow();
        WinTest::TearDown();
    }
    CPoint IconCentre(int item) const
    {
        CRect r;
        list.GetItemRect(item, &r, LVIR_ICON);
        CPoint p = r.CenterPoint();
        list.ClientToScreen(&p);
        return p;
    }
    void Click(CPoint screen)
    {
        vistrel::InputMouseDown(vistrel::MouseButton::Left, screen);
        vistrel::InputMouseUp(vistrel::MouseButton::Left, screen);
    }
    std::vector<int> Selected() const
    {
        std::vector<int> out;
        // The search starts after the index given, so -1 includes item 0. It returns a negative
        // index when no selected item is left.
        for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED))
            out.push_back(i);
        return out;
    }

    NotifyParentWnd parent;
    CListCtrl list;
    CImageList images;
};

TEST_F(ThumbnailList, EveryStateChangeOfAnyItemNotifies)
{
    // Between the icons of items 0 and 10: no item there.
    CRect icon0;
    list.GetItemRect(0, &icon0, LVIR_ICON);
    // HitTest takes client coordinates and Click takes screen ones, which is why the same point
    // appears in both forms.
    CPoint empty(icon0.left + 2, icon0.bottom + 3);
    list.ClientToScreen(&empty);
    ASSERT_EQ(list.HitTest(CPoint(icon0.left + 2, icon0.bottom + 3)), -1);

    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> notified;
        std::vector<int> selected;
        int mark;
    };
    // The steps form one sequence: each starts from the selection, focus and mark the one before
    // left, so they cannot be reordered or run alone. Step two, for example, moves right from mark
    // 3 to item 4, and step three then has to take both states off item 4.
    const std::vector<Step> steps = {
        {"the mark on item 3 selects nothing", [&] { list.SendMessage(LVM_SETSELECTIONMARK, 0, 3); }, {}, {}, 3},
        {"the keys start from the mark", [&] { vistrel::InputKeyDown(VK_RIGHT); }, {"changed 4 0>3"}, {4}, 4},
        {"a click on item 3",
         [&] { Click(IconCentre(3)); },
         {"changed 4 3>1", "changed 4 1>0", "changed 3 0>3", "click 3"},
         {3},
         3},
        {"Shift and a click select from the mark",
         [&] {
             // The key is held around the click. The range runs from mark 3 to item 5: items 4 and
             // 5 are selected first, then the focus moves from 3 (3>2) to 5 (2>3). The mark stays
             // at 3.
             vistrel::InputKeyDown(VK_SHIFT);
             Click(IconCentre(5));
             vistrel::InputKeyUp(VK_SHIFT);
         },
         {"changed 4 0>2", "changed 5 0>2", "changed 3 3>2", "changed 5 2>3", "click 5"},
         {3, 4, 5},
         3},
        {"Control and a click take one item out",
         [&] {
             // Item 4 leaves the selection (2>0) and yet takes the focus from item 5 (3>2, then
             // 0>1). The mark moves to 4 as well, unlike with Shift, and stays there through the
             // click on empty space.
             vistrel::InputKeyDown(VK_CONTROL);
             Click(IconCentre(4));
             vistrel::InputKeyUp(VK_CONTROL);
         },
         {"changed 4 2>0", "changed 5 3>2", "changed 4 0>1", "click 4"},
         {3, 5},
         4},
        {"a click on empty space deselects", [&] { Click(empty); }, {"changed 3 2>0", "changed 5 2>0"}, {}, 4},
        {"Home selects and focuses the first",
         [&] { vistrel::InputKeyDown(VK_HOME); },
         {"changed 4 1>0", "changed 0 0>3"},
         {0},
         0},
    };
    for (const Step& s : steps) {
        parent.log.clear();
        s.act();
        EXPECT_EQ(parent.log, s.notified) << s.what;
        EXPECT_EQ(Selected(), s.selected) << s.what;
        EXPECT_EQ(list.GetSelectionMark(), s.mark) << s.what;
        EXPECT_EQ(list.SendMessage(LVM_GETSELECTIONMARK), s.mark) << s.what;
    }
}

TEST_F(ThumbnailList, SelectionShowsWithAndWithoutTheFocusAndPaintingCanBeStopped)
{
    CRect icon;
    list.GetItemRect(3, &icon, LVIR_ICON);
    list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    // Repaints what is due and reads the middle of item 3's icon from the list's own picture.
    auto centre = [&] {
        backend->PaintAll();
        return backend->Snapshot(&list).GetPixel(icon.CenterPoint().x, icon.CenterPoint().y);
    };
    // Averages each channel, rounding down, so 255 and 0 give 127. The pixel has red in its high
    // byte and a COLORREF has it in the low one, so the two are taken apart differently.
    auto half = [](uint32_t a, COLORREF c) {
        return 0xFF000000u | ((((a >> 16) & 0xFF) + GetRValue(c)) / 2 << 16) |
               ((((a >> 8) & 0xFF) + GetGValue(c)) / 2 << 8) | (((a & 0xFF) + GetBValue(c)) / 2);
    };
    // A selected icon is half the highlight with the focus, half the face colour without it.
    EXPECT_EQ(centre(), half(0xFF00FF00u, GetSysColor(COLOR_HIGHLIGHT)));
    parent.SetFocus();
    EXPECT_EQ(centre(), half(0xFF00FF00u, GetSysColor(COLOR_3DFACE)));
    // Without LVS_SHOWSELALWAYS the selection does not show while the focus is elsewhere.
    list.ModifyStyle(LVS_SHOWSELALWAYS, 0);
    list.Invalidate();
    // Item 3 is still selected here; only the look is gone, so the plain green of the picture
    // shows.
    EXPECT_EQ(centre(), 0xFF00FF00u);

    // Painting stopped: changes wait until it is allowed again.
    list.SetRedraw(FALSE);
    // The list view draws from this image list itself, so the replaced picture appears at the next
    // paint without being set again. Until then the old green proves that nothing was painted.
    images.Replace(3, vistrel::PixelBuffer(32, 32, 0xFF0000FFu));
    list.Invalidate();
    EXPECT_EQ(centre(), 0xFF00FF00u);
    list.SetRedraw(TRUE);
    EXPECT_EQ(centre(), 0xFF0000FFu);
}

TEST(ImageList, ListsWithoutAMaskAtEachDepthAndDrawingByIndex)
{
    // Each depth keeps what it can hold, and nothing turns transparent without a mask.
    struct Row {
        UINT flags;
        // How 0x7F, or 127, ends up at each depth: the nearest of the sixteen colours has 128
        // (0x80); 127 / 51 is nearest to 2, giving 102 (0x66); its top five bits are 15, widened
        // to 123 (0x7B); 24 bits keep it as it is.
        uint32_t in, kept;
    } rows[] = {
        {ILC_COLOR4, 0xFF7F0000u, 0xFF800000u},  // the nearest of the sixteen colours
        {ILC_COLOR8, 0xFF7F0000u, 0xFF660000u},  // the colour cube's steps of 51
        {ILC_COLOR16, 0xFF7F0000u, 0xFF7B0000u}, // five bits a channel
        {ILC_COLOR24, 0xFF7F0001u, 0xFF7F0001u},
    };
    for (const Row& r : rows) {
        CImageList list;
        ASSERT_TRUE(list.Create(4, 4, r.flags, 2, 1));
        vistrel::PixelBuffer picture(4, 4, r.in);
        picture.SetPixel(0, 0, 0x00FF00FFu); // transparent in the source: opaque in the list
        ASSERT_EQ(list.Add(picture), 0);
        ASSERT_EQ(list.Add(vistrel::PixelBuffer(4, 4, 0xFF000000u)), 1);
        EXPECT_EQ(list.Picture(0).GetPixel(1, 1), r.kept) << r.flags;
        // Just the alpha is checked: a fully transparent source pixel must come out fully opaque.
        EXPECT_EQ(list.Picture(0).GetPixel(0, 0) >> 24, 0xFFu) << r.flags;
    }

    // Drawn by index, whole or in part, and mixed with a blend colour.
    CImageList list;
    ASSERT_TRUE(list.Create(4, 4, ILC_COLOR24, 2, 1));
    list.Add(vistrel::PixelBuffer(4, 4, 0xFF000000u));
    list.Add(vistrel::PixelBuffer(4, 4, 0xFFFFFFFFu));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap target;
    ASSERT_TRUE(target.CreateFromPixels(vistrel::PixelBuffer(20, 4, 0xFF0000FFu)));
    CBitmap* old = dc.SelectObject(&target);
    EXPECT_TRUE(list.Draw(&dc, 1, CPoint(0, 0), ILD_NORMAL));
    // A size of 2 x 2 draws the upper-left part, x 5 to 6 and y 0 to 1, so (7, 2) keeps the blue
    // ground. A size of 0 x 0, as in the next two calls, draws the whole image.
    EXPECT_TRUE(list.DrawEx(&dc, 1, CPoint(5, 0), CSize(2, 2), CLR_NONE, CLR_DEFAULT, ILD_NORMAL));
    EXPECT_TRUE(list.DrawEx(&dc, 0, CPoint(10, 0), CSize(0, 0), CLR_NONE, RGB(200, 100, 40), ILD_BLEND50));
    EXPECT_TRUE(list.DrawEx(&dc, 0, CPoint(15, 0), CSize(0, 0), CLR_NONE, RGB(200, 100, 40), ILD_BLEND25));
    // The list holds images 0 and 1, so index 2 is refused.
    EXPECT_FALSE(list.Draw(&dc, 2, CPoint(0, 0), ILD_NORMAL));
    dc.SelectObject(old);
    const vistrel::PixelBuffer px = vistrel::BitmapPixels(target);
    EXPECT_EQ(px.GetPixel(3, 3), 0xFFFFFFFFu);
    EXPECT_EQ(px.GetPixel(6, 1), 0xFFFFFFFFu);
    EXPECT_EQ(px.GetPixel(7, 2), 0xFF0000FFu); // outside the part drawn
    // Image 0 is black, so what shows is the blend colour's share: half of (200, 100, 40) is (100,
    // 50, 20), or 0x643214, and a quarter is (50, 25, 10), or 0x32190A.
    EXPECT_EQ(px.GetPixel(11, 1), 0xFF643214u);
    EXPECT_EQ(px.GetPixel(16, 1), 0xFF32190Au);
}
