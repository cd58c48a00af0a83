// The shape-library side bar on its own: geometry, painting by sampled pixels, the owner's
// notifications and refusals, the press loops from scripted input, the folder switch and the
// rename box.
#include "editor/outbar_ctrl.h"
#include "editor/outbar_edit.h"
#include "platform/win/dc.h"
#include "platform/win/headless/headless_backend.h"
#include "platform/win/image_list.h"
#include "platform/win/win_messages.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// An owner that records the bar's notifications ("5 1 B f") and answers from a table (1 by default).
class Owner : public CWnd {
public:
    std::vector<std::string> log;
    std::map<int, LRESULT> answers;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != OutBarNotify)
            return CWnd::WindowProc(message, wParam, lParam);
        const auto* info = reinterpret_cast<const OutBarNotifyInfo*>(lParam);
        std::string line = std::to_string(wParam) + " " + std::to_string(info->index);
        if (wParam == CKVOutBarCtrl::NM_OB_DRAGITEM)
            line += " " + std::to_string(info->from) + ">" + std::to_string(info->to);
        line += " " + std::string(info->text) + (info->isFolder ? " f" : "");
        if (wParam != CKVOutBarCtrl::NM_OB_ITEMHOVER)
            log.push_back(line);
        auto it = answers.find(int(wParam));
        return it == answers.end() ? 1 : it->second;
    }
};

// Pictures of one colour each, with a transparent corner.
void FillList(CImageList& list, int size, int count)
{
    ASSERT_TRUE(list.Create(size, size, ILC_COLOR32 | ILC_MASK, count, 1));
    for (int i = 0; i < count; ++i) {
        vistrel::PixelBuffer p(size, size, 0xFF000000u | uint32_t(0x2040C0 + i * 0x101010));
        p.SetPixel(0, 0, 0);
        ASSERT_EQ(list.Add(p), i);
    }
}

uint32_t Argb(COLORREF c)
{
    return 0xFF000000u | uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
}

class OutBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend = &vistrel::HeadlessBackend::Install();
        backend->Reset();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 400), nullptr, 0));
        ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 300), &owner, 32800, 0xFC));
        FillList(large, 32, 4);
        FillList(small, 16, 4);
        bar.SetImageList(&large, 0x2);
        bar.SetImageList(&small, 0x1);
    }
    void TearDown() override
    {
        if (bar.m_hWnd)
            bar.DestroyWindow();
        owner.DestroyWindow();
        backend->Reset();
    }
    // Three folders A, B, C; B gets items with empty labels, so that their sizes are the icons'.
    void ThreeFolders(int items = 3, const char* label = "")
    {
        for (const char* name : {"A", "B", "C"})
            bar.AddFolder(name, DWORD(name[0]));
        for (int i = 0; i < items; ++i)
            bar.InsertItem(1, -1, label, i % 4, DWORD(100 + i));
        ASSERT_EQ(bar.SetSelFolder(1), 1);
        owner.log.clear();
    }
    CPoint Screen(CPoint p) const
    {
        bar.ClientToScreen(&p);
        return p;
    }
    // The bar as the last full paint left it.
    vistrel::PixelBuffer Paint()
    {
        bar.Invalidate();
        bar.UpdateWindow();
        return backend->Snapshot(&bar);
    }
    CRect Area()
    {
        CRect a;
        bar.GetItemAreaRect(a);
        return a;
    }
    void Press(CPoint client) { vistrel::InputMouseDown(vistrel::MouseButton::Left, Screen(client)); }
    std::function<void()> Move(CPoint client)
    {
        return [this, client] { vistrel::InputMouseMove(Screen(client)); };
    }
    std::function<void()> Release(CPoint client)
    {
        return [this, client] { vistrel::InputMouseUp(vistrel::MouseButton::Left, Screen(client)); };
    }

    vistrel::HeadlessBackend* backend = nullptr;
    Owner owner;
    CKVOutBarCtrl bar;
    CImageList large, small;
};

} // namespace

TEST_F(OutBar, FolderButtonsAndTheItemAreaStackAroundTheSelectedFolder)
{
    CRect r;
    EXPECT_FALSE(bar.GetFolderRect(0, r));
    EXPECT_EQ(Area(), CRect(0, 0, 100, 300)); // no folders: the whole client area
    ThreeFolders();
    ASSERT_TRUE(bar.GetFolderRect(0, r));
    EXPECT_EQ(r, CRect(0, -1, 100, 21));
    ASSERT_TRUE(bar.GetFolderRect(1, r));
    EXPECT_EQ(r, CRect(0, 21, 100, 43));
    ASSERT_TRUE(bar.GetFolderRect(2, r));
    EXPECT_EQ(r, CRect(0, 278, 100, 300));
    EXPECT_EQ(Area(), CRect(0, 43, 100, 278));
    EXPECT_FALSE(bar.GetFolderRect(3, r));
    EXPECT_FALSE(bar.GetFolderRect(-1, r));
}

TEST_F(OutBar, ItemIconAndLabelRectanglesInBothModesWithScrolling)
{
    ThreeFolders(4);
    const int top = Area().top; // 43
    // Large icons: each item is 32 + 3 + 8 high, 8 apart; icons centred, one pixel taller.
    struct Case {
        BOOL small;
        int first;
        int item;
        CRect itemRect, iconRect;
    };
    const Case cases[] = {
        {FALSE, 0, 0, {0, top + 5, 100, top + 48}, {34, top + 5, 66, top + 38}},
        {FALSE, 0, 2, {0, top + 107, 100, top + 150}, {34, top + 107, 66, top + 140}},
        {FALSE, 1, 2, {0, top + 56, 100, top + 99}, {34, top + 56, 66, top + 89}},
        // Small icons: 16 + 4 wide and 16 high, 10 apart, from 5 and 7 pixels in.
        {TRUE, 0, 0, {5, top + 5, 20, top + 21}, {7, top + 5, 23, top + 21}},
        {TRUE, 0, 3, {5, top + 83, 20, top + 99}, {7, top + 83, 23, top + 99}},
        {TRUE, 2, 3, {5, top + 31, 20, top + 47}, {7, top + 31, 23, top + 47}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "small " << c.small << " first " << c.first << " item " << c.item);
        bar.SetSmallIcons(c.small, 1);
        bar.SetFirstItem(c.first);
        CRect r;
        bar.GetItemRect(1, c.item, r);
        EXPECT_EQ(r, c.itemRect);
        bar.GetIconRect(1, c.item, r);
        EXPECT_EQ(r, c.iconRect);
    }
    // Labels: large-icon labels end 2 pixels above the item's extent, centred; a negative image
    // index has no icon, so its small-icon label starts 8 pixels in.
    bar.SetSmallIcons(FALSE, 1);
    bar.SetFirstItem(0);
    bar.SetItemText(0, "Decision");
    const CSize e = bar.GetItemExtent(1, 0, 3), t = bar.GetItemExtent(1, 0, 2);
    ASSERT_GT(t.cy, 0);
    EXPECT_EQ(e.cy, 32 + 3 + 8 + t.cy);
    CRect label;
    bar.GetLabelRect(1, 0, label);
    EXPECT_EQ(label.bottom, top + e.cy - 2);
    EXPECT_EQ(label.Height(), t.cy);
    EXPECT_NEAR(label.left + label.right, 100, 1);
    bar.SetSmallIcons(TRUE, 1);
    bar.SetItemImage(0, -1);
    EXPECT_EQ(bar.GetItemExtent(1, 0, 1), CSize(0, 0));
    EXPECT_EQ(bar.GetItemExtent(1, 0, 3).cx, 4 + bar.GetItemExtent(1, 0, 2).cx);
    // Indexes outside the items give empty rectangles.
    CRect none;
    bar.GetItemRect(1, 9, none);
    EXPECT_TRUE(none.IsRectEmpty());
    bar.GetIconRect(7, 0, none);
    EXPECT_TRUE(none.IsRectEmpty());
    EXPECT_EQ(bar.GetItemExtent(1, -3, 3), CSize(0, 0));
}

TEST_F(OutBar, VisibleRangeDropMarksAndHitTests)
{
    ThreeFolders(6); // large icons: 51 pixels an item, 235 pixels of item area
    int first = 0, last = 0;
    bar.GetVisibleRange(1, first, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 3); // item 4 would end at 43 + 209 + 48 > 278
    bar.SetFirstItem(6);
    bar.GetVisibleRange(1, first, last);
    EXPECT_EQ(last, 5); // nothing from the first on
    bar.SetFirstItem(0);

    // Drop marks: before the first item, between items (lower in small-icon mode), after the last.
    CRect m, t;
    EXPECT_EQ(bar.GetDropMarkRect(0, m), 0);
    bar.GetItemRect(1, 0, t);
    EXPECT_EQ(m, CRect(2, t.top - 2, 98, t.top + 3));
    EXPECT_EQ(bar.GetDropMarkRect(2, m), 1);
    bar.GetItemRect(1, 2, t);
    EXPECT_EQ(m, CRect(2, t.top - 13, 98, t.top - 4));
    EXPECT_EQ(bar.GetDropMarkRect(6, m), 2);
    bar.GetItemRect(1, 5, t);
    EXPECT_EQ(m, CRect(2, t.bottom + 6, 98, t.bottom + 11));
    bar.SetSmallIcons(TRUE, 1);
    EXPECT_EQ(bar.GetDropMarkRect(2, m), 1);
    bar.GetItemRect(1, 2, t);
    EXPECT_EQ(m, CRect(2, t.top - 5, 98, t.top + 4));
    bar.SetSmallIcons(FALSE, 1);

    Paint(); // places the arrows: only the down arrow shows
    ASSERT_TRUE(bar.IsDownArrowShown());
    EXPECT_FALSE(bar.IsUpArrowShown());
    struct Hit {
        CPoint p;
        int code, index;
    };
    const CRect down = bar.GetDownArrowRect();
    const Hit hits[] = {
        {{50, 10}, 0, 0},
        {{50, 30}, 0, 1},
        {{50, 290}, 0, 2},
        {{50, 60}, 1, 0}, // the first icon
        {{5, 60}, -1, -1},
        {{50, 95}, -1, -1}, // beside and below the icon: no label to hit
        {down.CenterPoint(), 3, -1},
    };
    for (const Hit& h : hits) {
        int index = -2;
        EXPECT_EQ(bar.HitTest(h.p, index), h.code) << h.p.x << "," << h.p.y;
        EXPECT_EQ(index, h.index) << h.p.x << "," << h.p.y;
    }
}

TEST_F(OutBar, PaintsTheFramedAreaButtonsArrowsAndItems)
{
    const COLORREF bk = RGB(160, 193, 238);
    bar.SetBarBkColor(bk);
    // No folders: the whole client area filled and framed.
    vistrel::PixelBuffer px = Paint();
    EXPECT_EQ(px.GetPixel(0, 0), Argb(GetSysColor(COLOR_WINDOWFRAME)));
    EXPECT_EQ(px.GetPixel(99, 299), Argb(GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_EQ(px.GetPixel(50, 150), Argb(bk));

    ThreeFolders(6);
    px = Paint();
    // A button in its normal look: the shadow line on top, light edge, face, shadow edge below.
    EXPECT_EQ(px.GetPixel(50, 21), Argb(GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_EQ(px.GetPixel(50, 22), Argb(GetSysColor(COLOR_BTNHIGHLIGHT)));
    EXPECT_EQ(px.GetPixel(2, 30), Argb(GetSysColor(COLOR_BTNFACE)));
    EXPECT_EQ(px.GetPixel(50, 42), Argb(GetSysColor(COLOR_BTNSHADOW)));
    // The item area's frame and background, the first icon (its corner transparent), the down arrow.
    EXPECT_EQ(px.GetPixel(50, 43), Argb(GetSysColor(COLOR_WINDOWFRAME)));
    EXPECT_EQ(px.GetPixel(5, 100), Argb(bk));
    CRect icon;
    bar.GetIconRect(1, 0, icon);
    EXPECT_EQ(px.GetPixel(icon.left + 5, icon.top + 5), 0xFF2040C0u);
    EXPECT_EQ(px.GetPixel(icon.left, icon.top), Argb(bk));
    const CRect down = bar.GetDownArrowRect();
    EXPECT_EQ(px.GetPixel(down.CenterPoint().x, down.CenterPoint().y), 0xFF000000u);
    // Scrolled to the end, only the up arrow shows; the last item stays off it.
    bar.SetFirstItem(2);
    Paint();
    EXPECT_TRUE(bar.IsUpArrowShown());
    EXPECT_FALSE(bar.IsDownArrowShown());

    // Buttons in the pressed and hover looks.
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap bm;
    bm.CreateFromPixels(vistrel::PixelBuffer(100, 22, 0xFFFFFFFFu));
    CBitmap* old = mem.SelectObject(&bm);
    bar.DrawFolderButton(&mem, 0, CRect(0, 0, 100, 22), 1);
    vistrel::PixelBuffer pressed = vistrel::BitmapPixels(bm);
    bar.DrawFolderButton(&mem, 0, CRect(0, 0, 100, 22), 2);
    vistrel::PixelBuffer hover = vistrel::BitmapPixels(bm);
    mem.SelectObject(old);
    EXPECT_EQ(pressed.GetPixel(0, 0), 0xFFFFFFFFu); // the top line starts one pixel in
    EXPECT_EQ(pressed.GetPixel(1, 0), Argb(GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_EQ(pressed.GetPixel(50, 1), Argb(GetSysColor(COLOR_WINDOWFRAME)));
    EXPECT_EQ(pressed.GetPixel(50, 2), Argb(GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_EQ(pressed.GetPixel(50, 21), Argb(GetSysColor(COLOR_BTNHIGHLIGHT)));
    EXPECT_EQ(hover.GetPixel(50, 1), Argb(GetSysColor(COLOR_BTNHIGHLIGHT)));
    EXPECT_EQ(hover.GetPixel(50, 21), Argb(GetSysColor(COLOR_WINDOWFRAME)));
}

TEST_F(OutBar, AFolderWithAWindowOrWithoutPicturesShowsNoItems)
{
    bar.SetBarBkColor(RGB(160, 193, 238));
    CWnd child;
    child.CreateEx(0, nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), &bar, 5);
    bar.AddFolderWnd("Win", &child, 7);
    bar.AddFolder("Items", 8);
    bar.InsertItem(1, 0, "Label", 0, 0);
    ASSERT_EQ(bar.SetSelFolder(0), 1);
    EXPECT_TRUE(child.IsWindowVisible());
    CRect r;
    child.GetWindowRect(&r);
    bar.ScreenToClient(&r);
    EXPECT_EQ(r, Area());
    vistrel::PixelBuffer px = Paint();
    EXPECT_EQ(px.GetPixel(50, 100), Argb(GetSysColor(COLOR_BTNFACE))); // neither filled nor framed
    EXPECT_FALSE(bar.IsDownArrowShown());

    // Without any image list neither icon nor label is drawn.
    ASSERT_EQ(bar.SetSelFolder(1), 1);
    EXPECT_FALSE(child.IsWindowVisible());
    bar.SetImageList(nullptr, 0x2);
    px = Paint();
    CRect a = Area();
    for (int y = a.top + 1; y < a.bottom - 1; ++y)
        for (int x = a.left + 1; x < a.right - 1; ++x)
            ASSERT_EQ(px.GetPixel(x, y), 0xFFA0C1EEu) << x << "," << y;
}

TEST_F(OutBar, LongLabelsWrapAndEndInAnEllipsis)
{
    ThreeFolders(2, "Short");
    const int one = bar.GetItemExtent(1, 0, 2).cy;
    bar.SetItemText(1, "A label of several words that wraps");
    EXPECT_GE(bar.GetItemExtent(1, 1, 2).cy, 2 * one); // large icons: more lines, a taller item
    bar.SetSmallIcons(TRUE, 1);
    EXPECT_EQ(bar.GetItemExtent(1, 1, 2).cy, one); // small icons: one line
    bar.SetItemText(1, "Supercalifragilisticexpialidocious-long");
    vistrel::PixelBuffer px = Paint();
    // The cut label keeps 4 pixels off the bar's right edge.
    CRect ir;
    bar.GetItemRect(1, 1, ir);
    for (int y = ir.top; y < ir.bottom; ++y)
        for (int x = 96; x < 99; ++x)
            EXPECT_EQ(px.GetPixel(x, y), Argb(GetSysColor(COLOR_BTNSHADOW))) << x << "," << y;
}

TEST_F(OutBar, HoverLooksFollowThePointerAndSurviveARepaint)
{
    ThreeFolders();
    vistrel::InputMouseMove(Screen(CPoint(50, 10)));
    EXPECT_EQ(bar.GetHoverFolder(), 0);
    vistrel::PixelBuffer px = Paint();
    EXPECT_EQ(bar.GetHoverFolder(), 0);
    EXPECT_EQ(px.GetPixel(50, 20), Argb(GetSysColor(COLOR_WINDOWFRAME))); // the hover look's edge
    // Over an item: the folder look goes, the item's comes (raised).
    CRect icon;
    bar.GetIconRect(1, 1, icon);
    vistrel::InputMouseMove(Screen(icon.CenterPoint()));
    EXPECT_EQ(bar.GetHoverFolder(), -1);
    EXPECT_EQ(bar.GetHoverItem(), 1);
    px = Paint();
    EXPECT_EQ(bar.GetHoverItem(), 1);
    EXPECT_EQ(px.GetPixel(icon.left - 1, icon.top - 1), Argb(GetSysColor(COLOR_BTNFACE)));
    EXPECT_EQ(px.GetPixel(icon.right, icon.bottom), Argb(GetSysColor(COLOR_WINDOWFRAME)));
    // The pointer leaves the bar: timer 1 takes the look off.
    vistrel::InputMouseMove(Screen(CPoint(250, 350)));
    backend->AdvanceClock(100);
    EXPECT_EQ(bar.GetHoverItem(), -1);

    // An owner that refuses code 6 gets no hover look at all.
    owner.answers[CKVOutBarCtrl::NM_OB_ITEMHOVER] = 0;
    vistrel::InputMouseMove(Screen(icon.CenterPoint()));
    EXPECT_EQ(bar.GetHoverItem(), -1);
}

TEST_F(OutBar, RefusalsChangeNothingAndDestructionReportsEverything)
{
    ThreeFolders();
    owner.answers = {{5, 0}, {7, 0}, {8, 2}};
    EXPECT_EQ(bar.SetSelFolder(2), 0);
    EXPECT_EQ(bar.GetSelFolder(), 1);
    EXPECT_EQ(bar.RemoveItem(1), 0);
    EXPECT_EQ(bar.GetItemCount(), 3);
    EXPECT_EQ(bar.RemoveFolder(0), 2);
    EXPECT_EQ(bar.GetFolderCount(), 3);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"5 2 C f", "7 1 ", "8 0 A f"}));

    // Consent: removing folder 0 moves the selection down to the former second one.
    owner.answers.clear();
    EXPECT_EQ(bar.RemoveItem(0), 1);
    EXPECT_EQ(bar.GetItemCount(), 2);
    EXPECT_EQ(bar.RemoveFolder(0), 1);
    EXPECT_EQ(bar.GetSelFolder(), 0);
    EXPECT_EQ(bar.GetFolderData(-1), DWORD('B'));
    EXPECT_EQ(bar.RemoveItem(5), 0); // outside the items: nothing asked
    EXPECT_EQ(bar.RemoveFolder(9), 0);

    // Two folders of three items: 7, 7, 7, 8 for each at destruction, whatever the answers.
    CKVOutBarCtrl other;
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(100, 0, 200, 300), &owner, 32801));
    for (int f = 0; f < 2; ++f) {
        other.AddFolder(f ? "Y" : "X", 0);
        for (int i = 0; i < 3; ++i)
            other.InsertItem(f, i, ("i" + std::to_string(i)).c_str());
    }
    owner.log.clear();
    owner.answers = {{7, 0}, {8, 0}};
    other.DestroyWindow();
    EXPECT_EQ(owner.log, (std::vector<std::string>{"7 0 i0", "7 1 i1", "7 2 i2", "8 0 X f", "7 0 i0", "7 1 i1",
                                                   "7 2 i2", "8 1 Y f"}));
}

TEST_F(OutBar, FolderPressesSelectTheButtonReleasedOn)
{
    ThreeFolders();
    auto& script = backend->LoopScript;
    // Pressed on A, moved off and onto C, released there: C is selected.
    script = {Move(CPoint(50, 100)), Move(CPoint(50, 290)), Release(CPoint(50, 290))};
    Press(CPoint(50, 10));
    EXPECT_EQ(bar.GetSelFolder(), 2);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"5 2 C f"}));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    // Released on the selected folder's own button: nothing.
    owner.log.clear();
    CRect c;
    bar.GetFolderRect(2, c);
    script = {Release(c.CenterPoint())};
    Press(c.CenterPoint());
    EXPECT_TRUE(owner.log.empty());
    // Keys other than Escape are dropped; a capture taken away ends the loop.
    CWnd other;
    other.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, CRect(500, 0, 600, 100), nullptr, 0);
    bar.SetFocus();
    script = {[] { vistrel::InputKeyDown('A', 'a'); }, [&] { other.SetCapture(); }};
    Press(CPoint(50, 10));
    EXPECT_EQ(CWnd::GetCapture(), &other);
    EXPECT_TRUE(owner.log.empty());
    EXPECT_TRUE(script.empty());
    EXPECT_EQ(backend->ReadsRanDry(), 0);
    // With the capture elsewhere a press runs no loop.
    script = {Release(CPoint(50, 290))};
    Press(CPoint(50, 10));
    EXPECT_EQ(script.size(), 1u);
    script.clear();
    ReleaseCapture();
    other.DestroyWindow();
}

TEST_F(OutBar, ItemClicksAndRefusedClicks)
{
    ThreeFolders();
    CRect icon;
    bar.GetIconRect(1, 2, icon);
    auto& script = backend->LoopScript;
    script = {Release(icon.CenterPoint())};
    Press(icon.CenterPoint());
    EXPECT_EQ(owner.log, (std::vector<std::string>{"1 2 "}));
    EXPECT_EQ(bar.GetSelItem(), 2);
    // Refused: the selection stays.
    owner.answers[1] = 0;
    bar.GetIconRect(1, 0, icon);
    script = {Release(icon.CenterPoint())};
    Press(icon.CenterPoint());
    EXPECT_EQ(bar.GetSelItem(), 2);
    // Released off the item with dragging not allowed (bar style 0xFC allows it): no click.
    owner.answers.clear();
    owner.log.clear();
    DWORD drag = CKVOutBarCtrl::fDragItems, none = 0;
    bar.ModifyBarStyle(drag, none);
    script = {Move(CPoint(5, 250)), Release(CPoint(5, 250))};
    Press(icon.CenterPoint());
    EXPECT_TRUE(owner.log.empty()) << testing::PrintToString(owner.log);
    EXPECT_EQ(bar.GetSelItem(), 2);
}

TEST_F(OutBar, DraggingItemsWithinAFolder)
{
    ThreeFolders(4);
    ASSERT_TRUE(bar.GetBarStyle() & CKVOutBarCtrl::fDragItems); // part of the initial 0xFC
    CRect i0, i1, i2, last;
    bar.GetIconRect(1, 0, i0);
    bar.GetIconRect(1, 1, i1);
    bar.GetIconRect(1, 2, i2);
    bar.GetItemRect(1, 3, last);
    auto& script = backend->LoopScript;
    auto order = [&] {
        std::string s;
        for (int i = 0; i < bar.GetItemCount(); ++i)
            s += std::to_string(bar.GetItemData(i) - 100);
        return s;
    };

    // Straight onto a neighbour only lifts the pushed look; empty space then starts the drag (9).
    script = {Move(i1.CenterPoint()), [&] { EXPECT_FALSE(bar.IsHoverItemPressed()); }, Move(CPoint(5, 45)),
              [&] { EXPECT_EQ(owner.log, (std::vector<std::string>{"9 0 "})); }, Release(i0.CenterPoint())};
    Press(i0.CenterPoint());
    EXPECT_EQ(order(), "0123"); // dropped on itself: nothing more sent
    EXPECT_EQ(owner.log.size(), 1u);

    // Dropped on the later item 2: it ends at 1.
    owner.log.clear();
    script = {Move(CPoint(5, 45)), Move(i2.CenterPoint()), [&] { EXPECT_EQ(bar.GetDropMarkPos(), 2); },
              Release(i2.CenterPoint())};
    Press(i0.CenterPoint());
    EXPECT_EQ(owner.log, (std::vector<std::string>{"9 0 ", "4 0 0>2 "}));
    EXPECT_EQ(order(), "1023");

    // Below the last item: it moves to the end.
    owner.log.clear();
    const CPoint below(50, last.bottom + 10);
    script = {Move(CPoint(5, 45)), Move(below), [&] { EXPECT_EQ(bar.GetDropMarkPos(), 4); }, Release(below)};
    Press(i0.CenterPoint());
    EXPECT_EQ(owner.log, (std::vector<std::string>{"9 0 ", "4 4 0>4 "}));
    EXPECT_EQ(order(), "0231");

    // Refused: the order stays.
    owner.answers[4] = 0;
    script = {Move(CPoint(5, 45)), Move(i2.CenterPoint()), Release(i2.CenterPoint())};
    Press(i0.CenterPoint());
    EXPECT_EQ(order(), "0231");
}

TEST_F(OutBar, HoldingTheDownArrowScrollsEveryTimerTickAndAtTheRelease)
{
    ThreeFolders(7); // four items show, three more below
    Paint();
    ASSERT_TRUE(bar.IsDownArrowShown());
    const CPoint arrow = bar.GetDownArrowRect().CenterPoint();
    CWnd other;
    other.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, CRect(500, 0, 600, 100), nullptr, 0);
    other.SetTimer(9, 100); // another timer's messages are dropped by the loop
    auto& script = backend->LoopScript;
    script = {[&] { backend->AdvanceClock(299); }, [&] { EXPECT_EQ(bar.GetFirstItem(), 0); },
              [&] { backend->AdvanceClock(1); }, [&] { EXPECT_EQ(bar.GetFirstItem(), 1); }, Release(arrow)};
    Press(arrow);
    EXPECT_EQ(bar.GetFirstItem(), 2); // and once more at the release
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    // Held on: it stops by itself once the last item is in view.
    bar.SetFirstItem(0);
    Paint();
    script = {[&] { backend->AdvanceClock(300); }, [&] { backend->AdvanceClock(300); },
              [&] { backend->AdvanceClock(300); }, [&] { backend->AdvanceClock(300); },
              [&] { backend->AdvanceClock(300); }};
    Press(arrow);
    EXPECT_EQ(bar.GetFirstItem(), 3);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(script.size(), 1u);
    script.clear();
    other.DestroyWindow();
}

TEST_F(OutBar, TheFolderSwitchSlidesBothWaysUnlessTheDelayIsNegative)
{
    DWORD clear = 0, anim = CKVOutBarCtrl::fAnimation;
    bar.ModifyBarStyle(clear, anim);
    ThreeFolders();
    ASSERT_EQ(bar.SetSelFolder(0), 1);
    // Down from A (0..21) to C (278..300): y from 256 down to above 21, 22 a step: 11 steps.
    DWORD before = GetTickCount();
    ASSERT_EQ(bar.SetSelFolder(2), 1);
    EXPECT_EQ(GetTickCount() - before, 11u * 10u);
    // Back up from C, now at 43..65: y from 44 while below 300 - 44: 10 steps.
    before = GetTickCount();
    ASSERT_EQ(bar.SetSelFolder(0), 1);
    EXPECT_EQ(GetTickCount() - before, 10u * 10u);
    // The switch leaves the bar as a plain repaint draws it.
    vistrel::PixelBuffer slid = backend->Snapshot(&bar);
    EXPECT_EQ(slid.GetPixel(50, 150), Argb(GetSysColor(COLOR_BTNSHADOW)));
    bar.SetAnimationDelay(-1);
    before = GetTickCount();
    ASSERT_EQ(bar.SetSelFolder(2), 1);
    EXPECT_EQ(GetTickCount(), before);
}

TEST_F(OutBar, IconSizeCommandsAndTheSelectedItemAnimation)
{
    ThreeFolders();
    EXPECT_FALSE(bar.IsCommandEnabled(CKVOutBarCtrl::ID_LARGE_ICONS));
    EXPECT_TRUE(bar.IsCommandEnabled(CKVOutBarCtrl::ID_SMALL_ICONS));
    bar.SendMessage(WM_COMMAND, CKVOutBarCtrl::ID_SMALL_ICONS);
    EXPECT_TRUE(bar.HasSmallIcons(1));
    EXPECT_FALSE(bar.HasSmallIcons(0));
    EXPECT_TRUE(bar.IsCommandEnabled(CKVOutBarCtrl::ID_LARGE_ICONS));
    bar.SendMessage(WM_COMMAND, CKVOutBarCtrl::ID_LARGE_ICONS);
    EXPECT_FALSE(bar.HasSmallIcons(1));
    bar.SetSmallIcons(TRUE, -1);
    EXPECT_TRUE(bar.GetBarStyle() & CKVOutBarCtrl::fSmallIcon);
    EXPECT_EQ(bar.AddFolder("D", 0), 3);
    EXPECT_TRUE(bar.HasSmallIcons(3));
    bar.SetSmallIcons(FALSE, -1);
    EXPECT_FALSE(bar.GetBarStyle() & CKVOutBarCtrl::fSmallIcon);
    bar.SendMessage(WM_COMMAND, CKVOutBarCtrl::ID_REMOVE_FOLDER);
    EXPECT_EQ(owner.log.back(), "8 0 A f");
    EXPECT_EQ(bar.GetFolderCount(), 3);

    // The selected item's icon moves on ticks 0 to 3 of a 12-tick cycle.
    EXPECT_NE(bar.SetHighlightAnimation(50), 0);
    backend->AdvanceClock(50);
    EXPECT_EQ(bar.GetHighlightTick(), 0); // no selected item: nothing counts
    CRect icon;
    bar.GetIconRect(0, 1, icon);
    backend->LoopScript = {Release(icon.CenterPoint())};
    Press(icon.CenterPoint());
    ASSERT_EQ(bar.GetSelItem(), 1);
    std::vector<int> ticks;
    for (int i = 0; i < 13; ++i) {
        backend->AdvanceClock(50);
        ticks.push_back(bar.GetHighlightTick());
    }
    EXPECT_EQ(ticks, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -1, 0, 1}));
    bar.SetHighlightAnimation(0);
    backend->AdvanceClock(200);
    EXPECT_EQ(bar.GetHighlightTick(), 1);
}

TEST_F(OutBar, RenameBoxesReportOnFocusLossUnlessCancelledOrEmpty)
{
    ThreeFolders(2, "Item");
    // Escape in a folder box cancels.
    bar.EditFolderLabel(0);
    auto* box = dynamic_cast<CKVEditItem*>(bar.GetDlgItem(1));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(CWnd::GetFocus(), box);
    EXPECT_TRUE(box->GetExStyle() & WS_EX_CLIENTEDGE);
    EXPECT_TRUE(box->GetStyle() & ES_CENTER);
    EXPECT_EQ(box->GetFont(), bar.GetBarFont());
    EXPECT_EQ(box->CaretScrolls(), 1);
    box->SetWindowText("Renamed");
    vistrel::InputKeyDown(VK_ESCAPE);
    vistrel::PumpMessages();
    EXPECT_EQ(bar.GetDlgItem(1), nullptr);
    EXPECT_TRUE(owner.log.empty());
    EXPECT_EQ(bar.GetFolder(0)->m_name, "A");
    // Enter renames on consent.
    bar.EditFolderLabel(0);
    bar.GetDlgItem(1)->SetWindowText("Renamed");
    vistrel::InputKeyDown(VK_RETURN);
    vistrel::PumpMessages();
    EXPECT_EQ(owner.log, (std::vector<std::string>{"3 0 Renamed f"}));
    EXPECT_EQ(bar.GetFolder(0)->m_name, "Renamed");
    // Refused: the name stays.
    owner.answers[3] = 0;
    bar.EditFolderLabel(0);
    bar.GetDlgItem(1)->SetWindowText("Other");
    vistrel::InputKeyDown(VK_RETURN);
    vistrel::PumpMessages();
    EXPECT_EQ(bar.GetFolder(0)->m_name, "Renamed");

    // An item box whose text was emptied sends nothing; a click elsewhere renames.
    owner.log.clear();
    bar.EditItemLabel(0);
    bar.GetDlgItem(1)->SetWindowText("");
    bar.SetFocus();
    vistrel::PumpMessages();
    EXPECT_TRUE(owner.log.empty());
    bar.EditItemLabel(1);
    bar.GetDlgItem(1)->SetWindowText("Next");
    backend->LoopScript = {Release(CPoint(50, 10))};
    Press(CPoint(50, 10));
    vistrel::PumpMessages();
    EXPECT_EQ(bar.GetDlgItem(1), nullptr);
    EXPECT_EQ(owner.log.front(), "2 1 Next");
    EXPECT_EQ(bar.GetItem(1, 1)->m_label, "Next");
}

TEST_F(OutBar, ItemRenameBoxesGrowWithTheirText)
{
    ThreeFolders(2, "Item");
    auto type = [](CWnd* box, const std::string& text) {
        for (char c : text)
            box->SendMessage(WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 1);
    };
    auto rect = [&](CWnd* box) {
        CRect r;
        box->GetWindowRect(&r);
        bar.ScreenToClient(&r);
        return r;
    };
    // Small icons: one line that widens to one pixel short of the edge and narrows again.
    bar.SetSmallIcons(TRUE, 1);
    bar.EditItemLabel(0);
    CWnd* box = bar.GetDlgItem(1);
    ASSERT_NE(box, nullptr);
    const CRect start = rect(box);
    box->SendMessage(EM_SETSEL, 0, -1);
    type(box, "A much longer label for this item");
    EXPECT_EQ(rect(box).right, 99);
    EXPECT_EQ(rect(box).left, start.left);
    box->SendMessage(EM_SETSEL, 0, -1);
    type(box, "ab");
    EXPECT_LT(rect(box).right, 60);
    EXPECT_EQ(rect(box).Height(), start.Height());
    vistrel::InputKeyDown(VK_ESCAPE);
    vistrel::PumpMessages();

    // Large icons: across the area less 5 pixels; a long word widens it to the edge, more words
    // then make it taller.
    bar.SetSmallIcons(FALSE, 1);
    bar.EditItemLabel(0);
    box = bar.GetDlgItem(1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(rect(box).left, 5);
    EXPECT_EQ(rect(box).right, 95);
    const int height = rect(box).Height();
    box->SendMessage(EM_SETSEL, 0, -1);
    type(box, "Wideeeeeeeeeeeeeeeeeeeeee");
    EXPECT_EQ(rect(box).right, 100);
    EXPECT_EQ(rect(box).Height(), height);
    box->SendMessage(EM_SETSEL, 0, -1);
    type(box, "many short words that wrap over lines");
    EXPECT_GT(rect(box).Height(), height);
    EXPECT_EQ(rect(box).right, 100);
    vistrel::InputKeyDown(VK_ESCAPE);
    vistrel::PumpMessages();
    EXPECT_TRUE(owner.log.empty());
}

TEST_F(OutBar, TwoBarsKeepTheirOwnPushedLooks)
{
    ThreeFolders();
    CKVOutBarCtrl other;
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(100, 0, 200, 300), &owner, 32801));
    other.SetImageList(&large, 0x2);
    other.AddFolder("X", 0);
    other.InsertItem(0, 0, "", 0);
    other.InsertItem(0, 1, "", 1);
    bar.HighlightItem(0, FALSE);
    other.HighlightItem(1, TRUE); // the other bar's pushed look does not count for this one
    bar.HighlightItem(0, TRUE);
    EXPECT_EQ(bar.GetHoverItem(), 0);
    EXPECT_TRUE(bar.IsHoverItemPressed());
    EXPECT_TRUE(other.IsHoverItemPressed());
    other.DestroyWindow();
}
