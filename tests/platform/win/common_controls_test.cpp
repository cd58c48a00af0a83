// The trackbar, the up-down control, the tab control with property sheets, the tool-tip control and
// dialog templates holding them: state kept in the control objects, and the notifications that the
// mouse, the keys and the program's calls send.
#include "platform/win/dialog.h"
#include "platform/win/image_list.h"
#include "platform/win/list_ctrl.h"
#include "platform/win/property_sheet.h"
#include "platform/win/tool_tips.h"
#include "platform/win/trackbar.h"
#include "platform/win/up_down.h"

#include "win_test_support.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// A parent that records scroll messages (with the source's position at the time) and notifications,
// and answers UDN_DELTAPOS with deltaAnswer.
class ControlParent : public CWnd {
public:
    std::vector<std::string> log;
    LRESULT deltaAnswer = 0;

    // Scroll messages are answered here with 0 and don't reach CWnd. Of the notifications only
    // UDN_DELTAPOS is recorded and answered; the others go on to the base class.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_HSCROLL || message == WM_VSCROLL) {
            CWnd* source = CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
            // -999 stays in the log line when the sender is neither a slider nor an up-down
            // control. A null source also ends there, because dynamic_cast of a null pointer gives
            // null.
            int pos = -999;
            if (auto* slider = dynamic_cast<CSliderCtrl*>(source))
                pos = slider->GetPos();
            else if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(source))
                pos = spin->GetPos();
            // A log line reads: direction, low word, high word, then the position asked of the
            // control itself. The high word goes through short because positions may be negative:
            // -100 arrives as 0xFF9C and would otherwise print as 65436.
            log.push_back(std::string(message == WM_HSCROLL ? "H " : "V ") + std::to_string(LOWORD(wParam)) + " " +
                          std::to_string(int(short(HIWORD(wParam)))) + " pos=" + std::to_string(pos));
            return 0;
        }
        if (message == WM_NOTIFY) {
            auto* nm = reinterpret_cast<NMHDR*>(lParam);
            if (nm->code == UDN_DELTAPOS) {
                auto* ud = reinterpret_cast<NMUPDOWN*>(lParam);
                // iPos is the position before the step and iDelta the change proposed, so a step
                // up from 0 logs "delta 0 1".
                log.push_back("delta " + std::to_string(ud->iPos) + " " + std::to_string(ud->iDelta));
                // A non-zero answer refuses the step; 0 lets it happen.
                return deltaAnswer;
            }
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class Controls : public WinTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before any window is made, and TearDown goes through the same
        // stages in reverse. The parent is a 400 by 300 popup, so its rectangle is in screen
        // coordinates.
        WinTest::SetUp();
        parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 400), nullptr, 0);
    }
    void TearDown() override
    {
        // Input state is cleared while the parent window still exists, so that a key or button a
        // test left down doesn't carry over.
        vistrel::ResetInputState();
        parent.DestroyWindow();
        WinTest::TearDown();
    }
    // The simulated mouse takes screen points, while thumb, arrow and tab rectangles are in the
    // control's client coordinates. Test points pass through this conversion first.
    static CPoint Screen(const CWnd& w, CPoint p)
    {
        w.ClientToScreen(&p);
        return p;
    }
    // Swapping empties the parent's log, so each call returns only what arrived since the previous
    // one. Calling it and dropping the result discards earlier messages.
    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        out.swap(parent.log);
        return out;
    }
    using Log = std::vector<std::string>;
    // A fixture member, so it outlives the controls that the test bodies declare as locals and
    // create as its children.
    ControlParent parent;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Trackbar

TEST_F(Controls, TrackbarRangeTicksAndTheUsersMovesAsHorizontalScrolls)
{
    CSliderCtrl slider;
    // The width of 270 for a range of 0 to 255 gives roughly one pixel per position, which the
    // drag below relies on for its tolerance.
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_AUTOTICKS, CRect(10, 10, 280, 40), &parent, 3092));
    slider.SetRange(0, 255, TRUE);
    slider.SetTicFreq(26);
    EXPECT_EQ(slider.GetNumTics(), 11);  // 0, 26, ..., 234 and the last, 255
    EXPECT_EQ(slider.GetPageSize(), 51); // a fifth of the range
    slider.SetPos(300);
    EXPECT_EQ(slider.GetPos(), 255); // kept within the range
    slider.SetPos(100);
    EXPECT_TRUE(Take().empty()); // the program's moves send nothing

    // The rows form one sequence: each starts at the position the previous one left. From 100,
    // Page Down adds the page of 51 to give 151, Left gives 150, and Page Up takes 51 off to give
    // 99. Reordering them changes the expected positions.
    struct Row {
        const char* what;
        std::function<void()> act;
        Log scrolls;
    };
    // Key input goes to the window with the focus, so without this the slider would see none of
    // the keys.
    slider.SetFocus();
    const HWND source = slider.m_hWnd;
    const std::vector<Row> rows = {
        {"Page Down", [] { vistrel::InputKeyDown(VK_NEXT); }, {"H 3 0 pos=151"}},
        {"its release ends the move", [] { vistrel::InputKeyUp(VK_NEXT); }, {"H 8 0 pos=151"}},
        {"Left", [] { vistrel::InputKeyDown(VK_LEFT); }, {"H 0 0 pos=150"}},
        {"Page Up", [] { vistrel::InputKeyDown(VK_PRIOR); }, {"H 2 0 pos=99"}},
        {"End", [] { vistrel::InputKeyDown(VK_END); }, {"H 7 0 pos=255"}},
        {"Right at the end stays", [] { vistrel::InputKeyDown(VK_RIGHT); }, {"H 1 0 pos=255"}},
        {"Home", [] { vistrel::InputKeyDown(VK_HOME); }, {"H 6 0 pos=0"}},
    };
    for (const Row& r : rows) {
        r.act();
        EXPECT_EQ(Take(), r.scrolls) << r.what;
    }
    // Left, Page Up, End, Right and Home were pressed without a release, so they are let go here
    // before the mouse is used. This must send no scroll message, since the next Take expects the
    // drag's messages alone.
    vistrel::ResetInputState();
    EXPECT_EQ(slider.m_hWnd, source);

    // A drag of the thumb: the position under the pointer at each move, then where it was let go.
    slider.SetPos(51);
    CRect thumb;
    // Asked for after SetPos, because the rectangle follows the position. It is asked for again
    // after the drag for the same reason.
    slider.GetThumbRect(&thumb);
    const CPoint grab = thumb.CenterPoint();
    vistrel::InputMouseDown(vistrel::MouseButton::Left, Screen(slider, grab));
    // The press captures the mouse, so that the drag goes on when the pointer leaves the slider.
    EXPECT_EQ(CWnd::GetCapture(), &slider);
    vistrel::InputMouseMove(Screen(slider, grab + CPoint(60, 5)));
    // The position depends on the thumb and channel sizes, so it is read back and compared with
    // the thumb's place and the log instead of being written as a number.
    const int dragged = slider.GetPos();
    EXPECT_GT(dragged, 51);
    slider.GetThumbRect(&thumb);
    // The thumb can rest only at whole positions, so rounding may put its centre up to a pixel
    // away from the pointer.
    EXPECT_NEAR(thumb.CenterPoint().x, grab.x + 60, 1);
    vistrel::InputMouseUp(vistrel::MouseButton::Left, Screen(slider, grab + CPoint(60, 5)));
    const std::string at = std::to_string(dragged) + " pos=" + std::to_string(dragged);
    // The press itself sends nothing. The move sends code 5 and the release code 4, both with the
    // position in the high word; the closing code 8 carries 0 there, and the position has to be
    // asked of the control.
    EXPECT_EQ(Take(), (Log{"H 5 " + at, "H 4 " + at, "H 8 0 pos=" + std::to_string(dragged)}));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    // A press on the channel pages toward it, again while held, and stops at the thumb.
    slider.SetPos(0);
    CRect channel;
    slider.GetChannelRect(&channel);
    // Three fifths of the range is 153, which is exactly three pages of 51. The thumb therefore
    // arrives under the pointer at the third page.
    const CPoint far(channel.left + channel.Width() * 3 / 5, channel.CenterPoint().y);
    vistrel::InputMouseDown(vistrel::MouseButton::Left, Screen(slider, far));
    // The first page comes with the press itself, before any time has passed.
    EXPECT_EQ(Take(), (Log{"H 3 0 pos=51"}));
    // A second is long enough for more repeats than the two expected. Paging ends at 153 because
    // the thumb has reached the pointer, not because the time ran out.
    backend->AdvanceClock(1000);
    vistrel::InputMouseUp(vistrel::MouseButton::Left, Screen(slider, far));
    EXPECT_EQ(Take(), (Log{"H 3 0 pos=102", "H 3 0 pos=153", "H 8 0 pos=153"}));
    slider.DestroyWindow();
}

// Covers the styles that turn ticks off and the vertical form, whose scrolls arrive as WM_VSCROLL.
TEST_F(Controls, TrackbarWithoutTicksAndVertical)
{
    CSliderCtrl plain, upright;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE | TBS_NOTICKS, CRect(10, 10, 200, 40), &parent, 1));
    ASSERT_TRUE(upright.Create(WS_CHILD | WS_VISIBLE | TBS_VERT, CRect(210, 10, 240, 200), &parent, 2));
    // A tick frequency alone makes no ticks: with TBS_NOTICKS the count stays 0.
    plain.SetTicFreq(10);
    EXPECT_EQ(plain.GetNumTics(), 0);
    EXPECT_EQ(upright.GetNumTics(), 0); // ticks come only with TBS_AUTOTICKS
    // The message packs both ends of the range into 16-bit halves, the minimum in the low one. -10
    // travels as 0xFFF6 and has to be sign-extended on arrival, which the next check proves.
    upright.SendMessage(TBM_SETRANGE, TRUE, MAKELPARAM(-10, 10));
    EXPECT_EQ(upright.SendMessage(TBM_GETRANGEMIN), -10);
    upright.SetFocus();
    // Down raises the position of a vertical trackbar. The key isn't released, so the log holds
    // the step without a closing code 8.
    vistrel::InputKeyDown(VK_DOWN);
    EXPECT_EQ(Take(), (Log{"V 1 0 pos=1"})); // 0 lay within the new range and stayed
    CRect thumb;
    upright.GetThumbRect(&thumb);
    EXPECT_GT(thumb.Width(), thumb.Height()); // across the vertical channel
}

// ---------------------------------------------------------------------------------------------
// Up-down

TEST_F(Controls, UpDownAsksBeforeEachStepAndARefusalChangesNothing)
{
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 26, 40), &parent, 3133));
    int lower = 0, upper = 0;
    spin.GetRange(lower, upper);
    EXPECT_EQ(std::make_pair(lower, upper), std::make_pair(100, 0)); // the system's default
    // Replaces a default whose lower bound is the larger number, so that the upper arrow counts
    // upwards from here on.
    spin.SetRange(-100, 100);
    // SetBase returns the base that was in force before. Only 10 and 16 are accepted, so 7 is
    // turned down with 0.
    EXPECT_EQ(spin.SetBase(10), 10);
    EXPECT_EQ(spin.SetBase(7), 0);
    spin.SetPos(0);
    EXPECT_TRUE(Take().empty());

    // Both points are worked out once in screen coordinates and stay right for the whole test,
    // because the control doesn't move.
    const CPoint up = Screen(spin, spin.UpperArrowRect().CenterPoint());
    const CPoint down = Screen(spin, spin.LowerArrowRect().CenterPoint());
    // Each row sets its own starting position and answer, so unlike the trackbar's keys the rows
    // don't depend on one another.
    struct Row {
        const char* what;
        LRESULT answer;
        CPoint at;
        int before;
        Log notified;
        int after;
    };
    // A refused step logs the question and the closing code 8, with no code 4 between them. At an
    // end of the range the parent is still asked and still gets code 4, but the position stays:
    // 100 plus 1 is held at 100.
    const Row rows[] = {
        {"refused", 1, up, 0, {"delta 0 1", "V 8 0 pos=0"}, 0},
        {"allowed", 0, up, 0, {"delta 0 1", "V 4 1 pos=1", "V 8 1 pos=1"}, 1},
        {"down", 0, down, 1, {"delta 1 -1", "V 4 0 pos=0", "V 8 0 pos=0"}, 0},
        {"at the upper end", 0, up, 100, {"delta 100 1", "V 4 100 pos=100", "V 8 100 pos=100"}, 100},
        {"at the lower end", 0, down, -100, {"delta -100 -1", "V 4 -100 pos=-100", "V 8 -100 pos=-100"}, -100},
    };
    for (const Row& r : rows) {
        spin.SetPos(r.before);
        // The answer must be in place before the press, as the parent is asked during it.
        parent.deltaAnswer = r.answer;
        // No time passes between press and release, so each row makes exactly one step and no
        // repeat.
        vistrel::InputMouseDown(vistrel::MouseButton::Left, r.at);
        vistrel::InputMouseUp(vistrel::MouseButton::Left, r.at);
        EXPECT_EQ(Take(), r.notified) << r.what;
        EXPECT_EQ(spin.GetPos(), r.after) << r.what;
    }

    // Held, the arrow steps again, and after two seconds in steps of five.
    parent.deltaAnswer = 0;
    spin.SetPos(0);
    vistrel::InputMouseDown(vistrel::MouseButton::Left, up);
    // The press itself has already stepped from 0 to 1, so the first repeat gives 2.
    backend->AdvanceClock(400); // the first repeat
    EXPECT_EQ(spin.GetPos(), 2);
    // Brings the hold to 2100 ms, past the two seconds after which the step grows. The position
    // reached is read back, since it depends on the number of repeats so far.
    backend->AdvanceClock(1700);
    const int before = spin.GetPos();
    // Throws away the messages of the steps so far, leaving the log empty for the single one that
    // follows.
    Take();
    // Within 100 ms exactly one step falls due. It is asked for as a delta of 5, not as five steps
    // of 1.
    backend->AdvanceClock(100);
    EXPECT_EQ(Take(), (Log{"delta " + std::to_string(before) + " 5",
                           "V 4 " + std::to_string(before + 5) + " pos=" + std::to_string(before + 5)}));
    vistrel::InputMouseUp(vistrel::MouseButton::Left, up);
    // After the release time passes without a further step, so letting go has stopped the repeats.
    backend->AdvanceClock(500);
    EXPECT_EQ(spin.GetPos(), before + 5);

    // With UDS_WRAP a step past an end goes round to the other.
    spin.ModifyStyle(0, UDS_WRAP);
    // Placed at the upper end, where the same click was held at 100 before. Now it lands on the
    // lower bound, -100.
    spin.SetPos(100);
    vistrel::InputMouseDown(vistrel::MouseButton::Left, up);
    vistrel::InputMouseUp(vistrel::MouseButton::Left, up);
    EXPECT_EQ(spin.GetPos(), -100);
}

// With UDS_SETBUDDYINT the edit control and the position are kept in step both ways: SetPos writes
// the text, and a step starts from what the text holds.
TEST_F(Controls, UpDownShowsItsPositionInTheBuddyAndReadsWhatWasTyped)
{
    CEdit edit;
    // The edit control must be created before the up-down control, because UDS_AUTOBUDDY picks the
    // window just before it as the buddy.
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 32), &parent, 3131));
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT,
                            CRect(0, 0, 16, 10), &parent, 3132));
    EXPECT_EQ(spin.GetBuddy(), &edit);
    // The arrows take the buddy's height at its right edge, and the buddy gives up their width.
    CRect e, s;
    // Both rectangles are taken in screen coordinates so that they can be compared. The edit was
    // made 80 wide and gives up 16, leaving 64; of the rectangle passed to the up-down control
    // only the width of 16 survives.
    edit.GetWindowRect(&e);
    spin.GetWindowRect(&s);
    EXPECT_EQ(e.Width(), 64);
    EXPECT_EQ(s, CRect(e.right, e.top, e.right + 16, e.bottom));

    spin.SetRange32(-180, 180);
    spin.SetPos(-45);
    EXPECT_EQ(edit.GetWindowText(), "-45");
    // The typed value isn't seen by the control until the next step reads it.
    edit.TypeText("170");
    const CPoint up = Screen(spin, spin.UpperArrowRect().CenterPoint());
    // Twelve clicks from 170 would reach 182, so ten of them count up to 180 and the last two are
    // held there. Had the typed text been ignored, the clicks from -45 would end at -33.
    for (int i = 0; i < 12; ++i) {
        vistrel::InputMouseDown(vistrel::MouseButton::Left, up);
        vistrel::InputMouseUp(vistrel::MouseButton::Left, up);
    }
    EXPECT_EQ(spin.GetPos(), 180);
    EXPECT_EQ(edit.GetWindowText(), "180");
    edit.TypeText("not a number");
    EXPECT_EQ(spin.SendMessage(UDM_GETPOS32), 180); // the position stays
    // Changing the base rewrites the buddy from the kept position, replacing the text that
    // couldn't be read. 180 is B4 in hexadecimal, shown with a prefix and four digits.
    spin.SetBase(16);
    EXPECT_EQ(edit.GetWindowText(), "0x00B4");
}

// ---------------------------------------------------------------------------------------------
// Property sheets

namespace {

constexpr UINT IDD_STYLE_PAGE = 7401;
constexpr UINT IDD_HATCH_PAGE = 7402;
constexpr UINT IDD_GRADIENT_PAGE = 7403;
constexpr int IDC_PAGE_VALUE = 7410;

// Sizes are in dialog units. No page of the three is the largest both ways: Hatch has the greatest
// width, 240, and Gradient the greatest height, 160, so the sheet has to take each maximum
// separately.
const DialogTemplate kStylePage{IDD_STYLE_PAGE,
                                "Style",
                                WS_CHILD | WS_CAPTION,
                                0,
                                0,
                                200,
                                150,
                                "MS Sans Serif",
                                8,
                                {{"EDIT", "", IDC_PAGE_VALUE, WS_TABSTOP, 10, 10, 40, 12}}};
const DialogTemplate kHatchPage{IDD_HATCH_PAGE,
                                "Hatch",
                                WS_CHILD | WS_CAPTION,
                                0,
                                0,
                                240,
                                120,
                                "MS Sans Serif",
                                8,
                                {{"SysListView32", "", 3040, LVS_ICON, 0, 0, 240, 120}}};
const DialogTemplate kGradientPage{
    IDD_GRADIENT_PAGE, "Gradient", WS_CHILD | WS_CAPTION, 0, 0, 180, 160, "MS Sans Serif", 8, {}};

// Records its calls in a log shared by all pages, which shows the order across pages as well as
// within one. Each override writes its line before calling the base class, so a call that the base
// then refuses is still recorded.
class LoggingPage : public CPropertyPage {
public:
    // The index is only a label for the log lines and isn't tied to the page's place in a sheet.
    // The log is held by reference and must outlive the page.
    LoggingPage(UINT id, int index, std::vector<std::string>& log) : CPropertyPage(id), m_index(index), m_log(log) {}
    BOOL OnInitDialog() override
    {
        m_log.push_back("init " + std::to_string(m_index));
        return CPropertyPage::OnInitDialog();
    }
    BOOL OnSetActive() override
    {
        m_log.push_back("set " + std::to_string(m_index));
        return CPropertyPage::OnSetActive();
    }
    // The base class runs the data exchange here, so a field that fails its check makes this
    // return FALSE and the page stays active.
    BOOL OnKillActive() override
    {
        m_log.push_back("kill " + std::to_string(m_index));
        return CPropertyPage::OnKillActive();
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        // The class serves all three templates, but only the style page has the value field. The
        // others must leave before DDX_Text looks for a control they don't have.
        if (m_nIDTemplate != IDD_STYLE_PAGE)
            return;
        DDX_Text(pDX, IDC_PAGE_VALUE, m_value);
        // The check has to follow directly after the exchange of the field it belongs to, so that
        // a failure is tied to that field.
        DDV_MinMaxInt(pDX, m_value, -100, 100);
    }
    int m_value = 5;

private:
    int m_index;
    std::vector<std::string>& m_log;
};

} // namespace

// Follows the pages through creation, switching, a refused switch and destruction. The steps build
// on one another: each expects the active page and the windows that the previous one left.
TEST_F(Controls, PropertySheetMakesEachPageWhenItFirstShows)
{
    // The pages find their templates by number, so these must be registered before the sheet is
    // created.
    for (const DialogTemplate* t : {&kStylePage, &kHatchPage, &kGradientPage})
        vistrel::RegisterDialogTemplate(t);
    Log log;
    // Declared after the log they refer to, so they are destroyed before it.
    LoggingPage style(IDD_STYLE_PAGE, 0, log), hatch(IDD_HATCH_PAGE, 1, log), gradient(IDD_GRADIENT_PAGE, 2, log);
    CPropertySheet sheet("");
    sheet.AddPage(&style);
    sheet.AddPage(&hatch);
    sheet.AddPage(&gradient);
    // Adding pages activates none: there is no active page until the sheet's window exists.
    EXPECT_EQ(sheet.GetActiveIndex(), -1);
    ASSERT_TRUE(sheet.Create(&parent, WS_CHILD | WS_VISIBLE, WS_EX_CONTROLPARENT));
    EXPECT_TRUE(sheet.GetExStyle() & WS_EX_CONTROLPARENT);
    EXPECT_TRUE(sheet.IsWindowVisible());
    EXPECT_EQ(sheet.GetParent(), &parent);

    // Of the three pages only the first exists, initialised then activated.
    EXPECT_EQ(log, (Log{"init 0", "set 0"}));
    EXPECT_NE(style.m_hWnd, nullptr);
    EXPECT_EQ(hatch.m_hWnd, nullptr);
    EXPECT_EQ(gradient.m_hWnd, nullptr);
    EXPECT_EQ(style.GetDlgItemText(IDC_PAGE_VALUE), "5");
    CTabCtrl* tabs = sheet.GetTabControl();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetItemCount(), 3);
    // The tab texts come from the template captions, so they are available for the second and
    // third page although those have no window yet.
    EXPECT_EQ(tabs->GetItemText(0), CString("Style"));
    EXPECT_EQ(tabs->GetItemText(1), CString("Hatch"));
    EXPECT_EQ(tabs->GetItemText(2), CString("Gradient"));

    // The sheet's own size holds the largest page (240 x 160 units) with the tabs around it; every
    // page fills the same area.
    const CSize u = vistrel::DialogBaseUnits("MS Sans Serif", 8);
    CRect page;
    style.GetClientRect(&page);
    // Dialog units become pixels by a quarter of the base width and an eighth of the base height.
    // The style page's own template is only 200 by 150, yet it is stretched to the common 240 by
    // 160.
    EXPECT_EQ(page.Size(), CSize(240 * u.cx / 4, 160 * u.cy / 8));
    CRect r;
    sheet.GetWindowRect(&r);
    EXPECT_GT(r.Width(), page.Width());
    EXPECT_GT(r.Height(), page.Height() + tabs->TabHeight());

    // Moved without being resized.
    const CSize size = r.Size();
    // SWP_NOSIZE makes the two zeros for width and height ignored; without it the sheet would
    // shrink to nothing.
    sheet.SetWindowPos(nullptr, 20, 22, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    sheet.GetWindowRect(&r);
    // A child's position is given in its parent's client coordinates, so the screen rectangle is
    // converted before comparing.
    parent.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(CPoint(20, 22), size));

    struct Row {
        const char* what;
        std::function<bool()> act;
        bool changed;
        Log calls;
        int active;
    };
    // The rows run in order, starting with the first page active. A page is initialised on its
    // first visit only: page 0 logs no second "init" when it is shown again. The bad index makes
    // no calls, so the current page isn't even asked to leave.
    const std::vector<Row> rows = {
        {"the second page: made after the first was left",
         [&] { return sheet.SetActivePage(1) != FALSE; },
         true,
         {"kill 0", "init 1", "set 1"},
         1},
        {"back to the first: shown again only",
         [&] { return sheet.SetActivePage(&style) != FALSE; },
         true,
         {"kill 1", "set 0"},
         0},
        {"a click on the third tab",
         [&] {
             // This switch comes from the mouse through the tab control instead of a call to the
             // sheet. A click has no result, so the function returns true and the log and active
             // index do the checking.
             CRect tab;
             tabs->GetItemRect(2, &tab);
             CPoint p = tab.CenterPoint();
             tabs->ClientToScreen(&p);
             vistrel::InputMouseDown(vistrel::MouseButton::Left, p);
             vistrel::InputMouseUp(vistrel::MouseButton::Left, p);
             return true;
         },
         true,
         {"kill 0", "init 2", "set 2"},
         2},
        {"a bad index", [&] { return sheet.SetActivePage(3) != FALSE; }, false, {}, 2},
    };
    for (const Row& row : rows) {
        log.clear();
        EXPECT_EQ(row.act(), row.changed) << row.what;
        EXPECT_EQ(log, row.calls) << row.what;
        EXPECT_EQ(sheet.GetActiveIndex(), row.active) << row.what;
        // The sheet's index and the tab control's selection are separate state and must agree
        // after every way of switching.
        EXPECT_EQ(tabs->GetCurSel(), row.active) << row.what;
        for (int i = 0; i < 3; ++i) {
            CPropertyPage* p = sheet.GetPage(i);
            // The handle is tested first, because a page that was never shown has no window to ask
            // about. For such a page the expression is false, as it should be for an inactive one.
            EXPECT_EQ(p->m_hWnd && p->IsWindowVisible(), i == row.active) << row.what << " page " << i;
        }
    }

    // A page whose field fails its check keeps itself and its tab.
    sheet.SetActivePage(0);
    // 500 lies outside the -100 to 100 that the page's check allows.
    style.SetDlgItemText(IDC_PAGE_VALUE, "500");
    log.clear();
    EXPECT_FALSE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    // Counted before the second attempt below, which runs the same check again. The assertion also
    // guards the index 0 on the next line.
    ASSERT_EQ(backend->MessageBoxLog().size(), 1u);
    EXPECT_EQ(backend->MessageBoxLog()[0].text, "Please enter an integer between -100 and 100.");
    // The same refusal reached through the tab control, which must put its selection back to the
    // page that stayed.
    EXPECT_TRUE(tabs->ChooseItem(1) == false);
    EXPECT_EQ(tabs->GetCurSel(), 0);
    // One "kill 0" for each attempt and no "set": the refused page was never deactivated, so it
    // isn't activated again.
    EXPECT_EQ(log, (Log{"kill 0", "kill 0"}));
    style.SetDlgItemText(IDC_PAGE_VALUE, "-7");
    // With a valid value the page may leave, and leaving copies the field into m_value.
    EXPECT_TRUE(sheet.SetActivePage(2));
    EXPECT_EQ(style.m_value, -7);

    // The sheet takes the pages' windows with it; a new sheet makes them afresh.
    sheet.DestroyWindow();
    EXPECT_EQ(style.m_hWnd, nullptr);
    EXPECT_EQ(hatch.m_hWnd, nullptr);
    log.clear();
    CPropertySheet again("");
    again.AddPage(&hatch);
    // Choosing a page before the window exists only notes the choice. The log shows a single
    // "init" and "set", made by Create. They carry the label 1, although the page is at index 0 in
    // this sheet.
    again.SetActivePage(0);
    ASSERT_TRUE(again.Create(&parent, WS_CHILD | WS_VISIBLE, WS_EX_CONTROLPARENT));
    EXPECT_EQ(log, (Log{"init 1", "set 1"}));
    // The page object is the same but its controls are new, made again from the template as the
    // class that matches "SysListView32".
    EXPECT_NE(dynamic_cast<CListCtrl*>(hatch.GetDlgItem(3040)), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Tool tips

namespace {

class LinkLabel : public CWnd {
public:
    CToolTipCtrl tip;
    // The tip control has no input of its own to watch: it learns of the mouse only from the
    // messages relayed here. They are relayed before the base class can consume them.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        tip.RelayEvent(pMsg);
        return CWnd::PreTranslateMessage(pMsg);
    }
};

} // namespace

// Each step changes whether the tip shows, so the order of presses, moves and clock advances
// matters.
TEST_F(Controls, ToolTipOverTheClientRectangleFedThroughPreTranslation)
{
    LinkLabel label;
    ASSERT_TRUE(label.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(20, 20, 120, 40), &parent, 5));
    ASSERT_TRUE(label.tip.Create(&label));
    // No rectangle is given, so the tool covers the whole client area; the label's 100 by 20 is
    // checked below.
    ASSERT_TRUE(label.tip.AddTool(&label, "http://example.org/"));
    EXPECT_EQ(label.tip.GetToolCount(), 1);
    EXPECT_TRUE(vistrel::CurrentToolTip().text.empty());

    vistrel::InputMouseMove(Screen(label, CPoint(50, 10)));
    EXPECT_EQ(vistrel::CurrentToolTip().text, "http://example.org/");
    EXPECT_EQ(vistrel::CurrentToolTip().hwnd, label.m_hWnd);
    EXPECT_EQ(CRect(vistrel::CurrentToolTip().area), CRect(0, 0, 100, 20));
    // Replaces the text of a tip that is already showing, without a new mouse move.
    label.tip.UpdateTipText("http://example.org/visited", &label);
    EXPECT_EQ(vistrel::CurrentToolTip().text, "http://example.org/visited");

    // A press hides it; the pointer leaving hides it as well.
    vistrel::InputMouseDown(vistrel::MouseButton::Left, Screen(label, CPoint(50, 10)));
    vistrel::InputMouseUp(vistrel::MouseButton::Left, Screen(label, CPoint(50, 10)));
    EXPECT_TRUE(vistrel::CurrentToolTip().text.empty());
    // Moving after the release brings the tip back, with the updated text.
    vistrel::InputMouseMove(Screen(label, CPoint(60, 12)));
    vistrel::InputMouseMove(Screen(label, CPoint(61, 12)));
    EXPECT_EQ(vistrel::CurrentToolTip().text, "http://example.org/visited");
    vistrel::InputMouseMove(Screen(label, CPoint(300, 200))); // over the parent: the label hears nothing
    // The label gets no message that it could relay, so the tip control has to notice by the
    // passing of time that the pointer has gone.
    backend->AdvanceClock(150);
    EXPECT_TRUE(vistrel::CurrentToolTip().text.empty());

    // An inactive control shows nothing.
    label.tip.Activate(FALSE);
    // The same point that showed the tip at the start, so only the inactive state can explain the
    // empty text.
    vistrel::InputMouseMove(Screen(label, CPoint(50, 10)));
    EXPECT_TRUE(vistrel::CurrentToolTip().text.empty());
}

// ---------------------------------------------------------------------------------------------
// Templates

namespace {

constexpr UINT IDD_CONTROLS = 7420;
constexpr int IDC_TRANSPARENCY = 3023;
constexpr int IDC_ANGLE = 3131;
constexpr int IDC_ANGLE_SPIN = 3132;
constexpr int IDC_THUMBS = 3040;

// Controls are created in the order listed. The edit control must stay directly before the up-down
// control, which takes it as its buddy.
const DialogTemplate kControls{
    IDD_CONTROLS,
    "Controls",
    WS_POPUP | WS_CAPTION,
    0,
    0,
    220,
    140,
    "MS Sans Serif",
    8,
    {{"msctls_trackbar32", "Slider1", IDC_TRANSPARENCY, TBS_NOTICKS | WS_TABSTOP, 5, 5, 100, 15},
     {"EDIT", "", IDC_ANGLE, WS_TABSTOP, 5, 25, 40, 12},
     {"msctls_updown32", "", IDC_ANGLE_SPIN, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, 45, 25, 10, 12},
     {"SysListView32", "", IDC_THUMBS, LVS_ICON | LVS_SHOWSELALWAYS, 5, 45, 200, 60},
     {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 60, 115, 50, 14}}};

class ControlsDlg : public CDialog {
public:
    ControlsDlg() : CDialog(IDD_CONTROLS) {}
    int m_transparency = 127;
    // The ranges are set before the base class is called, because that call moves m_transparency
    // into the slider. A trackbar starts with the range 0 to 100, in which 127 would be cut to
    // 100.
    BOOL OnInitDialog() override
    {
        static_cast<CSliderCtrl*>(GetDlgItem(IDC_TRANSPARENCY))->SetRange(0, 255);
        auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_ANGLE_SPIN));
        spin->SetRange32(-180, 180);
        spin->SetPos(30);
        return CDialog::OnInitDialog();
    }
    // The same line serves both directions: it sets the slider when the dialog opens and reads it
    // back when OK closes it.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Slider(pDX, IDC_TRANSPARENCY, m_transparency); }
};

} // namespace

TEST_F(Controls, TemplatesMakeTheNewControlsAndTheSliderExchangesItsPosition)
{
    vistrel::RegisterDialogTemplate(&kControls);
    ControlsDlg dlg;
    // Runs while DoModal is showing the dialog. It has to end by clicking OK, since DoModal
    // returns only when the dialog is closed.
    backend->onDialog = [](CDialog& d) {
        // The dynamic casts check that the window class names in the template produced objects of
        // the matching C++ classes, not plain windows.
        auto* slider = dynamic_cast<CSliderCtrl*>(d.GetDlgItem(IDC_TRANSPARENCY));
        auto* spin = dynamic_cast<CSpinButtonCtrl*>(d.GetDlgItem(IDC_ANGLE_SPIN));
        ASSERT_NE(slider, nullptr);
        ASSERT_NE(spin, nullptr);
        ASSERT_NE(dynamic_cast<CListCtrl*>(d.GetDlgItem(IDC_THUMBS)), nullptr);
        EXPECT_EQ(slider->GetPos(), 127); // exchanged in
        EXPECT_EQ(spin->GetBuddy(), d.GetDlgItem(IDC_ANGLE));
        EXPECT_EQ(d.GetDlgItemText(IDC_ANGLE), "30");
        slider->SetFocus();
        // One page is a fifth of 255, that is 51, so 127 becomes 178, the value expected in the
        // member after the dialog closes.
        vistrel::InputKeyDown(VK_NEXT);
        vistrel::InputKeyUp(VK_NEXT);
        d.ClickButton(IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_transparency, 178); // exchanged out
}

// ---------------------------------------------------------------------------------------------
// Member objects taking over the template's controls

namespace {

constexpr UINT IDD_TAKE_OVER = 7421;
constexpr int IDC_TAKE_SLIDER = 3301;
constexpr int IDC_TAKE_EDIT = 3302;
constexpr int IDC_TAKE_SPIN = 3303;
constexpr int IDC_TAKE_TABS = 3304;
constexpr int IDC_TAKE_LIST = 3305;

// As in the template above, the edit control stands directly before the up-down control that takes
// it as its buddy.
const DialogTemplate kTakeOver{
    IDD_TAKE_OVER,
    "Take over",
    WS_POPUP | WS_CAPTION,
    0,
    0,
    240,
    180,
    "MS Sans Serif",
    8,
    {{"msctls_trackbar32", "", IDC_TAKE_SLIDER, TBS_AUTOTICKS | WS_TABSTOP, 5, 5, 120, 15},
     {"EDIT", "", IDC_TAKE_EDIT, WS_TABSTOP, 5, 25, 40, 12},
     {"msctls_updown32", "", IDC_TAKE_SPIN, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, 45, 25, 10, 12},
     {"SysTabControl32", "", IDC_TAKE_TABS, 0, 5, 45, 120, 30},
     {"SysListView32", "", IDC_TAKE_LIST, LVS_ICON | LVS_SHOWSELALWAYS, 5, 80, 220, 70},
     {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 60, 160, 50, 14}}};

// Fills the template's own controls, then lets its members take them over: the slider and the list
// view through DDX_Control, the up-down control and the tab control by subclassing.
class TakeOverDlg : public CDialog {
public:
    TakeOverDlg() : CDialog(IDD_TAKE_OVER) {}
    // The control members have no window until OnInitDialog attaches them to the template's
    // controls.
    CSliderCtrl slider;
    CSpinButtonCtrl spin;
    CTabCtrl tabs;
    CListCtrl list;
    // The list view refers to this object and doesn't copy it, as the pointer comparison in the
    // test shows, so it must live as long as the list is shown.
    CImageList images;
    CWnd* originalBuddy = nullptr;

    // The order is the point: the template's own objects are filled first, then the base class
    // takes over the slider and the list through DoDataExchange, and the two subclassing calls
    // take the rest. After that GetDlgItem returns the members, so the pointers fetched here
    // aren't used again.
    BOOL OnInitDialog() override
    {
        auto* s = static_cast<CSliderCtrl*>(GetDlgItem(IDC_TAKE_SLIDER));
        s->SetRange(0, 255);
        s->SetTicFreq(26);
        s->SetPos(100);
        s->SetLineSize(5);
        auto* u = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_TAKE_SPIN));
        u->SetRange32(-100, 100);
        u->SetPos(-40);
        // From second 0 of a press the step is 3, so even a single click moves by 3.
        const UDACCEL accel{0, 3};
        u->SetAccel(1, &accel);
        // Noted before the up-down control is taken over, so the test can tell that the buddy is
        // still the same window.
        originalBuddy = u->GetBuddy();
        auto* t = static_cast<CTabCtrl*>(GetDlgItem(IDC_TAKE_TABS));
        t->InsertItem(0, "Style");
        t->InsertItem(1, "Hatch");
        t->InsertItem(2, "Gradient");
        t->SetCurSel(2);
        auto* l = static_cast<CListCtrl*>(GetDlgItem(IDC_TAKE_LIST));
        images.Create(16, 16, ILC_COLOR24, 4, 1);
        // Two plain colours, so that a single painted pixel tells which image was drawn.
        images.Add(vistrel::PixelBuffer(16, 16, 0xFFFF0000u));
        images.Add(vistrel::PixelBuffer(16, 16, 0xFF0000FFu));
        l->SetImageList(&images, LVSIL_NORMAL);
        l->SetIconSpacing(30, 30);
        for (int i = 0; i < 8; ++i)
            l->InsertItem(i, ("item " + std::to_string(i)).c_str(), i % 2);
        // Data, state and selection mark go to three different items, 6, 5 and 2, so that one
        // being lost or taken for another would show.
        l->SetItemData(6, 66);
        l->SetItemState(5, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        l->SetSelectionMark(2);
        l->SetBkColor(RGB(1, 2, 3));
        l->SetExtendedStyle(LVS_EX_TRACKSELECT);
        // Runs DoDataExchange, which attaches slider and list. The other two members are still
        // without a window until the next lines.
        CDialog::OnInitDialog();
        spin.SubclassDlgItem(IDC_TAKE_SPIN, this);
        tabs.SubclassDlgItem(IDC_TAKE_TABS, this);
        return TRUE;
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_TAKE_SLIDER, slider);
        DDX_Control(pDX, IDC_TAKE_LIST, list);
    }
};

} // namespace

// Compares the state read through the members with what the template's controls were given, then
// uses the members to show that the state also works.
TEST_F(Controls, MemberObjectsKeepTheStateOfTheNewControlsTheyTakeOver)
{
    vistrel::RegisterDialogTemplate(&kTakeOver);
    TakeOverDlg dlg;
    backend->onDialog = [this](CDialog& d) {
        auto& t = static_cast<TakeOverDlg&>(d);
        auto spinRange = [&] {
            int lo = 0, hi = 0;
            t.spin.GetRange(lo, hi);
            return std::to_string(lo) + ".." + std::to_string(hi);
        };
        // Writes each item as number:image:state, dropping the five characters of "item ". Item 5
        // gives "5:1:3": image 5 % 2 = 1, and state 3 is focused (1) plus selected (2).
        auto listState = [&] {
            std::string s;
            for (int i = 0; i < t.list.GetItemCount(); ++i)
                s += std::string(t.list.GetItemText(i, 0).str()).substr(5) + ":" +
                     std::to_string(t.list.GetItemImage(i)) + ":" + std::to_string(t.list.GetItemState(i, 0xFF)) + " ";
            return s;
        };
        // The readings are functions, so they run in the loop below, after the take-over and
        // before any input changes the state.
        struct Row {
            const char* what;
            std::function<std::string()> read;
            std::string kept;
        };
        const std::vector<Row> rows = {
            {"the slider is the dialog's control",
             [&] { return std::to_string(d.GetDlgItem(IDC_TAKE_SLIDER) == &t.slider); }, "1"},
            {"slider range",
             [&] { return std::to_string(t.slider.GetRangeMin()) + ".." + std::to_string(t.slider.GetRangeMax()); },
             "0..255"},
            {"slider position", [&] { return std::to_string(t.slider.GetPos()); }, "100"},
            {"slider ticks every 26", [&] { return std::to_string(t.slider.GetNumTics()); }, "11"},
            {"slider page and line",
             [&] { return std::to_string(t.slider.GetPageSize()) + "/" + std::to_string(t.slider.GetLineSize()); },
             "51/5"},
            {"the up-down is the dialog's control",
             [&] { return std::to_string(d.GetDlgItem(IDC_TAKE_SPIN) == &t.spin); }, "1"},
            {"up-down range", spinRange, "-100..100"},
            {"up-down position", [&] { return std::to_string(t.spin.GetPos()); }, "-40"},
            {"up-down base", [&] { return std::to_string(t.spin.GetBase()); }, "10"},
            {"up-down buddy",
             [&] {
                 // Both halves are needed: the buddy is the edit control now, and it was the same
                 // object before the take-over.
                 return std::to_string(t.spin.GetBuddy() == d.GetDlgItem(IDC_TAKE_EDIT) &&
                                       t.originalBuddy == t.spin.GetBuddy());
             },
             "1"},
            {"buddy text", [&] { return std::string(d.GetDlgItemText(IDC_TAKE_EDIT)); }, "-40"},
            {"up-down acceleration",
             [&] {
                 // There is room for two entries, but the count returned is 1, so only the first
                 // is filled in and read.
                 UDACCEL a[2];
                 const UINT n = t.spin.GetAccel(2, a);
                 return std::to_string(n) + ":" + std::to_string(a[0].nInc);
             },
             "1:3"},
            {"the tab control is the dialog's control",
             [&] { return std::to_string(d.GetDlgItem(IDC_TAKE_TABS) == &t.tabs); }, "1"},
            {"tabs",
             [&] {
                 std::string s;
                 for (int i = 0; i < t.tabs.GetItemCount(); ++i)
                     s += std::string(t.tabs.GetItemText(i).str()) + " ";
                 return s;
             },
             "Style Hatch Gradient "},
            {"current tab", [&] { return std::to_string(t.tabs.GetCurSel()); }, "2"},
            {"the list view is the dialog's control",
             [&] { return std::to_string(d.GetDlgItem(IDC_TAKE_LIST) == &t.list); }, "1"},
            {"list items, images and states", listState, "0:0:0 1:1:0 2:0:0 3:1:0 4:0:0 5:1:3 6:0:0 7:1:0 "},
            {"list item data", [&] { return std::to_string(t.list.GetItemData(6)); }, "66"},
            {"list selection mark", [&] { return std::to_string(t.list.GetSelectionMark()); }, "2"},
            {"list image list", [&] { return std::to_string(t.list.GetImageList(LVSIL_NORMAL) == &t.images); }, "1"},
            {"list spacing",
             [&] {
                 return std::to_string(t.list.GetIconSpacing().cx) + "x" + std::to_string(t.list.GetIconSpacing().cy);
             },
             "30x30"},
            {"list background and extended style",
             [&] { return std::to_string(t.list.GetBkColor()) + "/" + std::to_string(t.list.GetExtendedStyle()); },
             std::to_string(RGB(1, 2, 3)) + "/8"},
        };
        for (const Row& r : rows)
            EXPECT_EQ(r.read(), r.kept) << r.what;

        // The members go on from the state they took: a key pages the slider by the kept page
        // size, an arrow steps the kept position by the kept acceleration into the kept buddy,
        // and the list paints its kept icons.
        t.slider.SetFocus();
        vistrel::InputKeyDown(VK_NEXT);
        vistrel::InputKeyUp(VK_NEXT);
        // 100 plus the kept page of 51.
        EXPECT_EQ(t.slider.GetPos(), 151);
        CPoint up = t.spin.UpperArrowRect().CenterPoint();
        t.spin.ClientToScreen(&up);
        vistrel::InputMouseDown(vistrel::MouseButton::Left, up);
        vistrel::InputMouseUp(vistrel::MouseButton::Left, up);
        EXPECT_EQ(t.spin.GetPos(), -37); // by the kept acceleration of 3
        EXPECT_EQ(d.GetDlgItemText(IDC_TAKE_EDIT), "-37");
        CRect icon;
        // Item 1 uses image 1 and isn't selected, so its icon is painted in the plain second
        // colour without a highlight.
        ASSERT_TRUE(t.list.GetItemRect(1, &icon, LVIR_ICON));
        // The snapshot shows what was last painted, so painting has to come first.
        backend->PaintAll();
        EXPECT_EQ(backend->Snapshot(&t.list).GetPixel(icon.CenterPoint().x, icon.CenterPoint().y), 0xFF0000FFu);
        d.ClickButton(IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Removed only after DoModal has returned, as the dialog is built from the registered
    // template.
    vistrel::UnregisterDialogTemplate(IDD_TAKE_OVER);
}
