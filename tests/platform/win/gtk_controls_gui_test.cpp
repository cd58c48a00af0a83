// Standard controls as native widgets: the user's changes reach the control objects with their
// notifications, the program's changes reach the widgets and send nothing more.

#include "platform/win/controls.h"
#include "platform/win/menu.h"
#include "platform/win/rich_edit.h"

#include "gtk_test_support.h"

namespace {

constexpr UINT IDC_NAME = 501;
constexpr UINT IDC_SHAPE = 502;
constexpr UINT IDC_SNAP = 503;
constexpr UINT IDC_NOTE = 504;
constexpr UINT IDC_LEFT = 505;
constexpr UINT IDC_RIGHT = 506;
constexpr UINT ID_ACCEL = 42100;

// How many pixels of a rectangle of the screenshot are near a colour.
int CountNear(const vistrel::PixelBuffer& shot, const CRect& r, uint32_t rgb, int tolerance)
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            uint32_t p = Rgb(shot, x, y);
            int dr = int((p >> 16) & 0xFF) - int((rgb >> 16) & 0xFF);
            int dg = int((p >> 8) & 0xFF) - int((rgb >> 8) & 0xFF);
            int db = int(p & 0xFF) - int(rgb & 0xFF);
            if (std::abs(dr) <= tolerance && std::abs(dg) <= tolerance && std::abs(db) <= tolerance)
                ++n;
        }
    return n;
}

} // namespace

TEST_F(GtkTest, TextTypedIntoAnEditReachesTheControlWithChangeNotifications)
{
    static const AcceleratorTemplate accel{7300, {{FVIRTKEY, VK_F5, WORD(ID_ACCEL)}}};
    vistrel::RegisterAcceleratorTemplate(&accel);
    TestFrame frame(CRect(60, 60, 360, 260));
    frame.wnd->LoadAccelTable(7300);
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 210, 40), frame.wnd, IDC_NAME));
    edit.SetFocus();
    frame.wnd->notifications.clear();

    ASSERT_TRUE(backend->SimulateTyping("Hello"));
    EXPECT_EQ(edit.GetWindowText(), "Hello");
    EXPECT_TRUE(edit.GetModify());
    EXPECT_EQ(frame.wnd->Count(IDC_NAME, EN_CHANGE), 5); // one per key
    backend->SimulateKeyStroke(VK_BACK);
    EXPECT_EQ(edit.GetWindowText(), "Hell");

    // An accelerator still comes first, and the edit keeps its text.
    backend->SimulateKeyStroke(VK_F5);
    EXPECT_EQ(frame.wnd->commands, std::vector<UINT>{ID_ACCEL});
    EXPECT_EQ(edit.GetWindowText(), "Hell");

    // The program's text goes into the widget with the control's own single notification.
    frame.wnd->notifications.clear();
    edit.SetWindowText("abc");
    backend->RunUntilIdle();
    EXPECT_EQ(frame.wnd->Count(IDC_NAME, EN_CHANGE), 1);
    backend->SimulateKeyStroke(VK_END);
    backend->SimulateTyping("d");
    EXPECT_EQ(edit.GetWindowText(), "abcd");

    // A read-only edit takes no typing.
    edit.SetReadOnly(TRUE);
    backend->SimulateTyping("zz");
    EXPECT_EQ(edit.GetWindowText(), "abcd");
}

TEST_F(GtkTest, ChoosingAComboEntryGivesSelEndOkAndProgramChangesSendNothing)
{
    TestFrame frame(CRect(60, 60, 360, 260));
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 210, 40), frame.wnd, IDC_SHAPE));
    for (const char* s : {"Rectangle", "Ellipse", "Diamond"})
        combo.AddString(s);
    combo.SetCurSel(0);
    backend->RunUntilIdle();
    EXPECT_TRUE(frame.wnd->notifications.empty());

    // The wheel over a closed drop list steps to the next entry, as the user's choice.
    ASSERT_TRUE(backend->SimulateWheel(&combo, POINT{100, 15}, -1));
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(combo.GetWindowText(), "Ellipse");
    EXPECT_EQ(frame.wnd->Count(IDC_SHAPE, CBN_SELCHANGE), 1);
    EXPECT_EQ(frame.wnd->Count(IDC_SHAPE, CBN_SELENDOK), 1);

    // The program's selection and a new list reach the widget without notifications: the next step
    // of the wheel goes on from there.
    frame.wnd->notifications.clear();
    combo.ResetContent();
    for (const char* s : {"A", "B", "C", "D"})
        combo.AddString(s);
    combo.SetCurSel(2);
    backend->RunUntilIdle();
    EXPECT_TRUE(frame.wnd->notifications.empty());
    backend->SimulateWheel(&combo, POINT{100, 15}, -1);
    EXPECT_EQ(combo.GetCurSel(), 3);
    EXPECT_EQ(combo.GetWindowText(), "D");
    EXPECT_EQ(frame.wnd->Count(IDC_SHAPE, CBN_SELENDOK), 1);
}

TEST_F(GtkTest, ButtonClicksToggleTheObjectsAndNotifyTheParent)
{
    TestFrame frame(CRect(60, 60, 360, 260));
    CButton snap, left, right;
    ASSERT_TRUE(
        snap.Create("&Snap", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 10, 150, 35), frame.wnd, IDC_SNAP));
    ASSERT_TRUE(left.Create("Left", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, CRect(10, 50, 150, 75),
                            frame.wnd, IDC_LEFT));
    ASSERT_TRUE(right.Create("Right", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, CRect(10, 80, 150, 105), frame.wnd,
                             IDC_RIGHT));
    left.SetCheck(BST_CHECKED);

    backend->SimulateClick(&snap, POINT{12, 12});
    EXPECT_EQ(snap.GetCheck(), BST_CHECKED);
    EXPECT_EQ(frame.wnd->Count(IDC_SNAP, BN_CLICKED), 1);
    backend->SimulateClick(&snap, POINT{12, 12});
    EXPECT_EQ(snap.GetCheck(), BST_UNCHECKED);

    // The radio group is the model's: the other button goes off, and may be clicked back on.
    backend->SimulateClick(&right, POINT{12, 12});
    EXPECT_EQ(right.GetCheck(), BST_CHECKED);
    EXPECT_EQ(left.GetCheck(), BST_UNCHECKED);
    backend->SimulateClick(&left, POINT{12, 12});
    EXPECT_EQ(left.GetCheck(), BST_CHECKED);
    EXPECT_EQ(right.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(frame.wnd->Count(IDC_RIGHT, BN_CLICKED), 1);
    EXPECT_EQ(frame.wnd->Count(IDC_LEFT, BN_CLICKED), 1);

    // A disabled button takes no click; the program's check sends nothing.
    frame.wnd->notifications.clear();
    snap.EnableWindow(FALSE);
    backend->SimulateClick(&snap, POINT{12, 12});
    snap.SetCheck(BST_CHECKED);
    backend->RunUntilIdle();
    EXPECT_TRUE(frame.wnd->notifications.empty());
    EXPECT_EQ(snap.GetCheck(), BST_CHECKED);
}

// Reset readies the display for a fresh test: the pointer that a test's input left over its windows
// goes back to the middle of the screen, where a display that has just started has it, so that a
// control of the next test there does not look hovered.
TEST_F(GtkTest, ResetTakesThePointerOffTheLastTestsControls)
{
    TestFrame frame(CRect(60, 60, 360, 260));
    CButton pointed, other;
    ASSERT_TRUE(
        pointed.Create("Box", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 10, 150, 35), frame.wnd, IDC_LEFT));
    ASSERT_TRUE(
        other.Create("Box", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 50, 150, 75), frame.wnd, IDC_RIGHT));
    // How many pixels of the two boxes' indicators differ on the screen.
    auto differing = [&] {
        backend->RunUntilIdle();
        const vistrel::PixelBuffer shot = backend->CaptureWindow(frame.wnd);
        const CRect a = RectIn(frame.wnd, &pointed), b = RectIn(frame.wnd, &other);
        int n = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < std::min(a.Height(), 20); ++x)
                n += Rgb(shot, a.left + x, a.top + y) != Rgb(shot, b.left + x, b.top + y);
        return n;
    };
    ASSERT_EQ(differing(), 0);
    ASSERT_TRUE(backend->SimulateMouseMove(&pointed, POINT{8, 12}));
    ASSERT_GT(differing(), 0) << "a box under the pointer looks as the other";
    backend->Reset();
    EXPECT_EQ(differing(), 0) << "the pointer stayed over the box";
}

TEST_F(GtkTest, AShownRichEditDisplaysItsFormatsAndTakesTypedKeys)
{
    TestFrame frame(CRect(60, 60, 460, 310));
    CRichEditCtrl rich;
    ASSERT_TRUE(rich.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(10, 10, 390, 210), frame.wnd, IDC_NOTE));
    rich.SetWindowText("Red plain");
    rich.SetSel(0, 3);
    CHARFORMAT cf;
    cf.dwMask = CFM_COLOR | CFM_BOLD | CFM_SIZE;
    cf.dwEffects = CFE_BOLD;
    cf.crTextColor = RGB(255, 0, 0);
    cf.yHeight = 600; // 30 points
    rich.SetSelectionCharFormat(cf);
    rich.SetSel(9, 9);

    vistrel::PixelBuffer shot = backend->CaptureWindow(frame.wnd);
    CRect area(10, 10, 390, 210);
    // Large bold red glyphs, and the rest in the default colour.
    EXPECT_GT(CountNear(shot, area, 0xFF0000u, 40), 150);
    EXPECT_GT(CountNear(shot, area, 0x000000u, 60), 10);

    rich.SetFocus();
    frame.wnd->notifications.clear();
    rich.SetEventMask(ENM_CHANGE);
    ASSERT_TRUE(backend->SimulateTyping(" ok"));
    EXPECT_EQ(rich.GetPlainText(), "Red plain ok");
    EXPECT_EQ(frame.wnd->Count(IDC_NOTE, EN_CHANGE), 3);
    backend->SimulateKeyStroke(VK_BACK);
    EXPECT_EQ(rich.GetPlainText(), "Red plain o");

    // Read-only: keys change nothing.
    rich.SetReadOnly(TRUE);
    backend->SimulateTyping("x");
    EXPECT_EQ(rich.GetPlainText(), "Red plain o");

    // Hidden, the control is its buffer only and the frame shows no red.
    rich.ShowWindow(SW_HIDE);
    EXPECT_EQ(CountNear(backend->CaptureWindow(frame.wnd), area, 0xFF0000u, 40), 0);
}

// The wheel goes where X delivers it: to the window under the pointer, whichever has the keyboard,
// and to the window holding the capture while a button is down in it.
TEST_F(GtkTest, TheWheelArrivesInNotchesAtTheWindowUnderThePointerOrTheCapture)
{
    TestFrame frame(CRect(60, 60, 460, 260));
    auto* left = frame.AddPad(CRect(0, 0, 200, 200));
    auto* right = frame.AddPad(CRect(200, 0, 400, 200));
    auto wheels = [](Pad* p) {
        std::vector<std::string> out;
        for (const std::string& s : p->log)
            if (s.rfind("WHEEL", 0) == 0)
                out.push_back(s);
        p->Clear();
        return out;
    };
    using Log = std::vector<std::string>;

    left->SetFocus();
    backend->SimulateWheel(left, POINT{50, 50}, 2);
    backend->SimulateWheel(left, POINT{50, 50}, -1);
    EXPECT_EQ(wheels(left), (Log{"WHEEL 120", "WHEEL 120", "WHEEL -120"}));
    backend->SimulateWheel(right, POINT{50, 50}, -2);
    EXPECT_EQ(wheels(left), Log{}) << "the focused window away from the pointer";
    EXPECT_EQ(wheels(right), (Log{"WHEEL -120", "WHEEL -120"}));
    EXPECT_EQ(CWnd::GetFocus(), left) << "the wheel moves no focus";

    right->captureOnDown = true;
    ASSERT_TRUE(backend->SimulateButton(right, POINT{50, 50}, vistrel::MouseButton::Left, true));
    ASSERT_EQ(CWnd::GetCapture(), right);
    backend->SimulateWheel(left, POINT{50, 50}, 1);
    ASSERT_TRUE(backend->SimulateButton(left, POINT{50, 50}, vistrel::MouseButton::Left, false));
    EXPECT_EQ(wheels(left), Log{}) << "the window under the pointer while another holds the capture";
    EXPECT_EQ(wheels(right), Log{"WHEEL 120"});
}
