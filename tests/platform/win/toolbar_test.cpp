#include "platform/win/toolbar.h"

#include "win_test_support.h"

namespace {

constexpr UINT ID_SELECT = 41001;
constexpr UINT ID_LINE = 41002;
constexpr UINT ID_ARROWS = 41003;
constexpr UINT ID_ORPHAN = 41004;

std::vector<std::string> g_log;

class BarFrame : public CFrameWnd {
public:
    CToolBar bar;
    bool lineChecked = true;
    void OnSelect() { g_log.push_back("select"); }
    void OnLine() { g_log.push_back("line"); }
    void OnUpdateLine(CCmdUI* ui) { ui->SetCheck(lineChecked); }
    void OnDropDown(NMHDR* nm, LRESULT* result)
    {
        g_log.push_back("dropdown " + std::to_string(reinterpret_cast<NMTOOLBAR*>(nm)->iItem));
        *result = 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(BarFrame, CFrameWnd)
ON_COMMAND(ID_SELECT, OnSelect)
ON_COMMAND(ID_LINE, OnLine)
ON_COMMAND(ID_ARROWS, OnLine)
ON_UPDATE_COMMAND_UI(ID_LINE, OnUpdateLine)
ON_NOTIFY(TBN_DROPDOWN, AFX_IDW_TOOLBAR, OnDropDown)
END_MESSAGE_MAP()

} // namespace

TEST_F(WinTest, ToolbarButtonsRouteCommandsAndFollowUpdateUI)
{
    vistrel::PixelBuffer strip(64, 16, 0xFFC0C0C0u);
    strip.SetPixel(16 + 3, 4, 0xFF000080u); // one dark pixel in the second image
    static ToolBarTemplate tb;
    tb.id = 700;
    tb.strip = strip;
    tb.items = {ID_SELECT, ID_LINE, 0, ID_ARROWS, ID_ORPHAN};
    vistrel::RegisterToolBarTemplate(&tb);
    vistrel::RegisterString(ID_LINE, "Draw a line\nLine");

    g_log.clear();
    auto* framePtr = new BarFrame; // a frame deletes itself when destroyed
    BarFrame& frame = *framePtr;
    frame.Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300));
    ASSERT_TRUE(frame.bar.CreateEx(&frame));
    ASSERT_TRUE(frame.bar.LoadToolBar(700));
    frame.RecalcLayout();
    CToolBar& bar = frame.bar;
    EXPECT_EQ(bar.GetCount(), 5);
    EXPECT_EQ(bar.CommandToIndex(ID_ARROWS), 3);
    EXPECT_EQ(bar.GetToolTipText(ID_LINE), "Line");
    CRect r;
    bar.GetItemRect(3, &r);
    EXPECT_EQ(r.left, 2 + 2 * CToolBar::kButtonWidth + CToolBar::kSeparatorWidth);

    // A wide separator leaves room for a control.
    bar.SetButtonInfo(2, 0, TBBS_SEPARATOR, 60);
    bar.GetItemRect(3, &r);
    EXPECT_EQ(r.left, 2 + 2 * CToolBar::kButtonWidth + 60);
    bar.SetButtonStyle(3, bar.GetButtonStyle(3) | TBBS_DROPDOWN);

    vistrel::PumpMessages(); // idle update-UI
    EXPECT_TRUE(bar.GetButtonStyle(1) & TBBS_CHECKED);
    EXPECT_TRUE(bar.GetButtonStyle(4) & TBBS_DISABLED); // no handler
    EXPECT_FALSE(bar.GetButtonStyle(0) & TBBS_DISABLED);

    auto clickAt = [&](int index) {
        CRect br;
        bar.GetItemRect(index, &br);
        CPoint p = br.CenterPoint();
        bar.ClientToScreen(&p);
        vistrel::InputMouseDown(vistrel::MouseButton::Left, p);
        vistrel::InputMouseUp(vistrel::MouseButton::Left, p);
    };
    clickAt(0);
    clickAt(3);
    clickAt(4); // disabled: nothing
    EXPECT_EQ(g_log, (std::vector<std::string>{"select", "dropdown 41003"}));

    frame.lineChecked = false;
    vistrel::PumpMessages();
    EXPECT_FALSE(bar.GetButtonStyle(1) & TBBS_CHECKED);

    backend->PaintAll();
    vistrel::PixelBuffer px = backend->Snapshot(&bar);
    CRect b1;
    bar.GetItemRect(1, &b1);
    int ox = b1.left + (b1.Width() - 16) / 2, oy = b1.top + (b1.Height() - 15) / 2;
    EXPECT_EQ(px.GetPixel(ox + 3, oy + 4), 0xFF000080u);
    EXPECT_EQ(px.GetPixel(ox + 4, oy + 4), 0xFFC0C0C0u); // key colour left as the face
    frame.DestroyWindow();
}

#include "platform/win/dialog_bar.h"

namespace {

constexpr int IDC_BAR_APPLY = 1201;
constexpr int IDC_BAR_MISSING = 1202;

class BarHost : public CFrameWnd {
public:
    CDialogBar dlgBar;
    int applied = 0;
    void OnApply() { ++applied; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(BarHost, CFrameWnd)
ON_BN_CLICKED(IDC_BAR_APPLY, OnApply)
END_MESSAGE_MAP()

} // namespace

TEST_F(WinTest, DialogBarForwardsControlsToTheFrame)
{
    static const DialogTemplate bar{
        800,
        "",
        WS_CHILD,
        0,
        0,
        100,
        16,
        "MS Sans Serif",
        8,
        {{"BUTTON", "Apply", IDC_BAR_APPLY, 0, 2, 2, 40, 12}, {"BUTTON", "Other", IDC_BAR_MISSING, 0, 50, 2, 40, 12}}};
    vistrel::RegisterDialogTemplate(&bar);
    auto* host = new BarHost;
    host->Create(nullptr, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300));
    ASSERT_TRUE(host->dlgBar.Create(host, 800, CBRS_TOP, 0xE805));
    host->RecalcLayout();
    CRect r;
    host->dlgBar.GetWindowRect(&r);
    EXPECT_EQ(r.Size(), CSize(400, 26)); // stretched across; 16 units at 13 pixels per 8
    vistrel::PumpMessages();
    EXPECT_TRUE(host->dlgBar.GetDlgItem(IDC_BAR_APPLY)->IsWindowEnabled());
    EXPECT_FALSE(host->dlgBar.GetDlgItem(IDC_BAR_MISSING)->IsWindowEnabled()); // no handler anywhere
    static_cast<CButton*>(host->dlgBar.GetDlgItem(IDC_BAR_APPLY))->Click();
    EXPECT_EQ(host->applied, 1);
    host->DestroyWindow();
}
