// The trackbar, the up-down control, a property sheet and a list view of icons in a real window:
// synthesized input reaches them as the user's would, and what they paint shows on the screen.
#include "platform/win/image_list.h"
#include "platform/win/list_ctrl.h"
#include "platform/win/property_sheet.h"
#include "platform/win/trackbar.h"
#include "platform/win/up_down.h"

#include "gtk_test_support.h"

namespace {

constexpr UINT IDD_FIRST_PAGE = 7431;
constexpr UINT IDD_SECOND_PAGE = 7432;

const DialogTemplate kFirstPage{IDD_FIRST_PAGE, "First", WS_CHILD | WS_CAPTION, 0, 0, 120, 60, "MS Sans Serif", 8, {}};
const DialogTemplate kSecondPage{
    IDD_SECOND_PAGE, "Second", WS_CHILD | WS_CAPTION, 0, 0, 120, 60, "MS Sans Serif", 8, {}};

// The controls' parent: records the scroll messages and the up-down's notifications.
class Board : public CWnd {
public:
    std::vector<std::string> log;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_HSCROLL:
            // The scroll message carries the sending control in lParam and the scroll code in the
            // low word of wParam. An entry reads "H 5 pos=12": the code, then the position the
            // slider has at that moment.
            if (auto* s = dynamic_cast<CSliderCtrl*>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam))))
                log.push_back("H " + std::to_string(LOWORD(wParam)) + " pos=" + std::to_string(s->GetPos()));
            return 0;
        case WM_NOTIFY:
            // An NMUPDOWN begins with an NMHDR, so the code can be read first and the larger
            // structure only once the notification is known to be an up-down's.
            if (reinterpret_cast<NMHDR*>(lParam)->code == UDN_DELTAPOS) {
                auto* ud = reinterpret_cast<NMUPDOWN*>(lParam);
                log.push_back("delta " + std::to_string(ud->iPos) + " " + std::to_string(ud->iDelta));
                // Zero lets the step go ahead; another result would refuse it and the position
                // would stay where it was.
                return 0;
            }
            break;
        case WM_PAINT: {
            CPaintDC dc(this);
            CRect r;
            GetClientRect(&r);
            dc.FillSolidRect(&r, GetSysColor(COLOR_3DFACE));
            return 0;
        }
        default:
            break;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    bool Has(const std::string& prefix) const
    {
        // Matches only the start of an entry, for drags whose positions along the way are not
        // fixed.
        return std::any_of(log.begin(), log.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    }
};

} // namespace

TEST_F(GtkTest, TrackbarUpDownSheetAndListViewTakeRealInputAndShow)
{
    vistrel::RegisterDialogTemplate(&kFirstPage);
    vistrel::RegisterDialogTemplate(&kSecondPage);
    TestFrame frame(CRect(40, 40, 560, 480));
    Board board;
    ASSERT_TRUE(board.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 520, 420), frame.wnd, 100));
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_AUTOTICKS, CRect(10, 10, 270, 40), &board, 3092));
    slider.SetRange(0, 255, TRUE);
    slider.SetTicFreq(26);
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE, CRect(290, 10, 310, 50), &board, 3133));
    // With the upper limit above the lower one, the upper arrow counts up; swapped limits would
    // turn the expected step of 1 into -1.
    spin.SetRange(-100, 100);
    spin.SetPos(0);
    // Declared before the sheet that holds pointers to them, so they are destroyed after it.
    CPropertyPage first(IDD_FIRST_PAGE), second(IDD_SECOND_PAGE);
    CPropertySheet sheet("");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    ASSERT_TRUE(sheet.Create(&board, WS_CHILD | WS_VISIBLE, WS_EX_CONTROLPARENT));
    sheet.SetWindowPos(nullptr, 10, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CListCtrl list;
    ASSERT_TRUE(
        list.Create(WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_SHOWSELALWAYS, CRect(10, 260, 500, 400), &board, 3040));
    CImageList images;
    ASSERT_TRUE(images.Create(32, 32, ILC_COLOR24, 4, 1));
    // The order of adding gives the image index: 0 is red and 1 is blue, the numbers passed to
    // InsertItem and the colours looked for on the screen at the end.
    images.Add(vistrel::PixelBuffer(32, 32, 0xFFFF0000u));
    images.Add(vistrel::PixelBuffer(32, 32, 0xFF0000FFu));
    list.SetImageList(&images, LVSIL_NORMAL);
    list.SetIconSpacing(40, 40);
    list.InsertItem(0, "", 0);
    list.InsertItem(1, "", 1);
    backend->RunUntilIdle();

    // A drag of the trackbar's thumb: tracking moves, then the position where it was let go.
    CRect thumb;
    slider.GetThumbRect(&thumb);
    const CPoint grab = thumb.CenterPoint();
    // Presses at the thumb's centre, moves through the points and releases at the last, 100 pixels
    // to the right.
    ASSERT_TRUE(
        backend->SimulatePressPath(&slider, {grab, grab + CPoint(20, 0), grab + CPoint(60, 0), grab + CPoint(100, 0)}));
    EXPECT_GT(slider.GetPos(), 0);
    EXPECT_TRUE(board.Has("H 5 pos=")) << ::testing::PrintToString(board.log);
    ASSERT_GE(board.log.size(), 2u);
    // Code 5 is tracking, 4 the final thumb position and 8 the end of the drag. The last two must
    // come in this order, both with the position the slider keeps.
    EXPECT_EQ(board.log[board.log.size() - 2], "H 4 pos=" + std::to_string(slider.GetPos()));
    EXPECT_EQ(board.log.back(), "H 8 pos=" + std::to_string(slider.GetPos()));

    // A click on the up-down's upper arrow asks first, then steps.
    board.log.clear();
    ASSERT_TRUE(backend->SimulateClick(&spin, spin.UpperArrowRect().CenterPoint()));
    // The notification gives the position before the step and the change asked for, 0 and 1. The
    // board allows it, so the position read next is 1.
    EXPECT_EQ(board.log, std::vector<std::string>{"delta 0 1"});
    EXPECT_EQ(spin.GetPos(), 1);

    // A click on the sheet's second tab shows the second page.
    CTabCtrl* tabs = sheet.GetTabControl();
    ASSERT_NE(tabs, nullptr);
    // A page gets its window only when it is first shown, so the handle is null here and set after
    // the click on its tab.
    EXPECT_EQ(second.m_hWnd, nullptr);
    CRect tab;
    tabs->GetItemRect(1, &tab);
    ASSERT_TRUE(backend->SimulateClick(tabs, tab.CenterPoint()));
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    ASSERT_NE(second.m_hWnd, nullptr);
    EXPECT_TRUE(second.IsWindowVisible());
    EXPECT_FALSE(first.IsWindowVisible());

    // The list view's icons on the screen.
    const vistrel::PixelBuffer shot = [&] {
        // Pending painting is finished first, so the picture includes the moved thumb and the new
        // page.
        backend->RunUntilIdle();
        return backend->CaptureWindow(frame.wnd);
    }();
    for (int i = 0; i < 2; ++i) {
        CRect icon;
        list.GetItemRect(i, &icon, LVIR_ICON);
        // Item rectangles are relative to the list, while the picture covers the whole frame, so
        // the list's own corner is added to reach the pixel.
        const CRect on = RectIn(frame.wnd, &list);
        EXPECT_EQ(Rgb(shot, on.left + icon.CenterPoint().x, on.top + icon.CenterPoint().y),
                  i == 0 ? 0xFF0000u : 0x0000FFu);
    }
    // And the trackbar's thumb where its position puts it.
    slider.GetThumbRect(&thumb);
    const CRect s = RectIn(frame.wnd, &slider);
    EXPECT_EQ(Rgb(shot, s.left + thumb.CenterPoint().x, s.top + thumb.CenterPoint().y),
              ColourOf(GetSysColor(COLOR_3DFACE)));
    // The centre has the face colour, which the board's background shares, so the highlight on the
    // top edge is what tells the raised thumb from the surface around it.
    EXPECT_EQ(Rgb(shot, s.left + thumb.CenterPoint().x, s.top + thumb.top), ColourOf(GetSysColor(COLOR_3DHILIGHT)));
}
