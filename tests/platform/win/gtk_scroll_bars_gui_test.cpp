// Scroll bars of custom-drawn windows on a real display: shown when the window asks for them and has
// a range, drawn over its client area's right and bottom edges in step with the model's position,
// and sending the Windows scroll-bar codes when the user drags them.

#include "gtk_test_support.h"

#include <string>

namespace {

// A pad that scrolls vertically by what its bar sends: lines of 10, pages of 100, the thumb's place.
class ScrollPad : public Pad {
public:
    std::vector<std::string> codes;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_VSCROLL && message != WM_HSCROLL)
            return Pad::WindowProc(message, wParam, lParam);
        const int bar = message == WM_VSCROLL ? SB_VERT : SB_HORZ;
        const UINT code = LOWORD(wParam);
        const int pos = GetScrollPos(bar);
        codes.push_back(std::string(bar == SB_VERT ? "V" : "H") + std::to_string(code));
        switch (code) {
        case SB_LINEDOWN:
            SetScrollPos(bar, pos + 10);
            break;
        case SB_LINEUP:
            SetScrollPos(bar, pos - 10);
            break;
        case SB_PAGEDOWN:
            SetScrollPos(bar, pos + 100);
            break;
        case SB_PAGEUP:
            SetScrollPos(bar, pos - 100);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            SetScrollPos(bar, int(HIWORD(wParam)));
            break;
        default:
            break;
        }
        return 0;
    }
};

int Lightness(uint32_t rgb)
{
    return int(((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF)) / 3;
}

// The first and last row of the thumb down the middle of a vertical bar: the run clearly darker
// than the trough's lightest part; {-1, -1} when there is none.
std::pair<int, int> ThumbRows(const vistrel::PixelBuffer& shot, const CRect& bar)
{
    int brightest = 0;
    for (int y = bar.top; y < bar.bottom; ++y)
        brightest = std::max(brightest, Lightness(Rgb(shot, bar.CenterPoint().x, y)));
    int first = -1, last = -1;
    for (int y = bar.top; y < bar.bottom; ++y)
        if (Lightness(Rgb(shot, bar.CenterPoint().x, y)) < brightest - 40) {
            if (first < 0)
                first = y - bar.top;
            last = y - bar.top;
        }
    return {first, last};
}

} // namespace

TEST(ScrollBarState, ShownWhenAskedForAndWithARange)
{
    struct Case {
        DWORD style;
        bool show;
        int max;
        bool shown;
    };
    const Case cases[] = {
        {0, false, 100, false},          // neither the style nor ShowScrollBar
        {WS_VSCROLL, false, 100, true},  // the style asks for it
        {0, true, 100, true},            // ShowScrollBar asks for it
        {WS_VSCROLL, true, 0, false},    // no range to move in
        {WS_HSCROLL, false, 100, false}, // the other bar's style
    };
    for (const Case& c : cases) {
        CWnd w;
        ASSERT_TRUE(w.CreateEx(0, nullptr, "bars", WS_POPUP | c.style, CRect(0, 0, 100, 100), nullptr, 0));
        w.SetScrollRange(SB_VERT, 0, c.max, FALSE);
        if (c.show)
            w.ShowScrollBar(SB_VERT, TRUE);
        EXPECT_EQ(w.IsScrollBarShown(SB_VERT) != FALSE, c.shown) << c.style << " " << c.show << " " << c.max;
        w.DestroyWindow();
    }
}

TEST_F(GtkTest, CustomWindowScrollBarFollowsTheModelAndSendsScrollCodes)
{
    TestFrame frame(CRect(60, 60, 460, 360));
    auto* pad = new ScrollPad;
    frame.pads.emplace_back(pad);
    ASSERT_TRUE(pad->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 210), frame.wnd, 101));
    // 200 pixels high over 600: the position runs 0..400.
    pad->SetScrollRange(SB_VERT, 0, 400, FALSE);
    pad->ShowScrollBar(SB_VERT, TRUE);
    backend->RunUntilIdle();

    const int thick = GetSystemMetrics(SM_CXVSCROLL);
    const CRect bar(10 + 300 - thick, 10, 10 + 300, 10 + 200);
    vistrel::PixelBuffer shot = backend->CaptureWindow(frame.wnd);
    const auto thumb0 = ThumbRows(shot, bar);
    ASSERT_GE(thumb0.first, 0) << "the bar shows its thumb";
    EXPECT_LT(thumb0.first, 6) << "at the top";
    EXPECT_NEAR(thumb0.second - thumb0.first + 1, 200 / 3, 8) << "a third of the bar long";
    EXPECT_EQ(Rgb(shot, 10 + 150, 10 + 100), 0xFFFFFFu) << "the pad's own picture beside the bar";

    // The model moves: the thumb follows.
    pad->SetScrollPos(SB_VERT, 200);
    shot = backend->CaptureWindow(frame.wnd);
    const auto thumbMid = ThumbRows(shot, bar);
    EXPECT_NEAR(thumbMid.first - thumb0.first, 200 * 200 / 600, 4);

    // The thumb dragged 40 pixels down: tracking codes, the final place and the end of the scroll.
    pad->codes.clear();
    const int grab = (thumbMid.first + thumbMid.second) / 2;
    const int x = 300 - thick / 2;
    ASSERT_TRUE(backend->SimulateMouseMove(pad, CPoint(x, grab)));
    ASSERT_TRUE(backend->SimulatePressPath(pad, {CPoint(x, grab), CPoint(x, grab + 10), CPoint(x, grab + 20),
                                                 CPoint(x, grab + 30), CPoint(x, grab + 40)}));
    backend->RunUntilIdle();
    EXPECT_NEAR(pad->GetScrollPos(SB_VERT), 200 + 40 * 600 / 200, 6);
    ASSERT_GE(pad->codes.size(), 3u);
    EXPECT_EQ(pad->codes.front(), "V" + std::to_string(SB_THUMBTRACK));
    EXPECT_EQ(pad->codes[pad->codes.size() - 2], "V" + std::to_string(SB_THUMBPOSITION));
    EXPECT_EQ(pad->codes.back(), "V" + std::to_string(SB_ENDSCROLL));
    shot = backend->CaptureWindow(frame.wnd);
    EXPECT_NEAR(ThumbRows(shot, bar).first - thumbMid.first, 40, 3);
    // No press reached the pad itself.
    EXPECT_TRUE(pad->Buttons().empty());

    // Without a range the bar goes.
    pad->SetScrollRange(SB_VERT, 0, 0, FALSE);
    shot = backend->CaptureWindow(frame.wnd);
    EXPECT_EQ(ThumbRows(shot, bar).first, -1);
}
