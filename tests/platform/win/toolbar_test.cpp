#include "platform/win/toolbar.h"

#include "platform/win/dc.h"
#include "platform/win/tool_tips.h"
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

TEST_F(WinTest, ImageListPicturesAndDropArrowsOnTheToolbar)
{
    // A strip of two pictures on magenta: a red dot in the first, blue in the second.
    vistrel::PixelBuffer strip(32, 16, 0xFFFF00FFu);
    strip.SetPixel(5, 6, 0xFFFF0000u);
    strip.SetPixel(16 + 7, 8, 0xFF0000FFu);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateFromPixels(strip));
    CImageList list;
    EXPECT_FALSE(list.Create(0, 16, ILC_COLOR24 | ILC_MASK, 8, 1));
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR24 | ILC_MASK, 8, 1));
    EXPECT_EQ(list.Add(&bitmap, RGB(255, 0, 255)), 0);
    EXPECT_EQ(list.Add(nullptr, RGB(255, 0, 255)), -1);
    ASSERT_EQ(list.GetImageCount(), 2);
    EXPECT_EQ(list.Picture(0).GetPixel(0, 0), 0u); // the mask colour is transparent
    EXPECT_EQ(list.Picture(1).GetPixel(7, 8), 0xFF0000FFu);
    EXPECT_TRUE(list.Picture(2).IsEmpty());

    static ToolBarTemplate tb;
    tb.id = 701;
    tb.items = {ID_SELECT, ID_ARROWS};
    vistrel::RegisterToolBarTemplate(&tb);
    g_log.clear();
    auto* framePtr = new BarFrame;
    BarFrame& frame = *framePtr;
    frame.Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300));
    ASSERT_TRUE(frame.bar.CreateEx(&frame));
    ASSERT_TRUE(frame.bar.LoadToolBar(701));
    CToolBar& bar = frame.bar;
    bar.GetToolBarCtrl().SetImageList(&list);
    bar.GetToolBarCtrl().SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
    bar.SetButtonStyle(1, bar.GetButtonStyle(1) | TBBS_DROPDOWN);
    frame.RecalcLayout();
    CRect face;
    bar.GetItemRect(1, &face);
    EXPECT_EQ(face.Width(), CToolBar::kButtonWidth + CToolBar::kDropArrowWidth);

    // The face runs the command, the arrow drops down; so do the two presses.
    auto clickAt = [&](CPoint p) {
        bar.ClientToScreen(&p);
        vistrel::InputMouseDown(vistrel::MouseButton::Left, p);
        vistrel::InputMouseUp(vistrel::MouseButton::Left, p);
    };
    clickAt(CPoint(face.left + 5, face.CenterPoint().y));
    clickAt(CPoint(face.right - 3, face.CenterPoint().y));
    bar.PressButton(1);
    bar.PressDropArrow(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"line", "dropdown 41003", "line", "dropdown 41003"}));

    // Pictures from the list, transparent where masked, and the arrow drawn in its part.
    backend->PaintAll();
    vistrel::PixelBuffer px = backend->Snapshot(&bar);
    CRect b0;
    bar.GetItemRect(0, &b0);
    const int ox = b0.left + (b0.Width() - 16) / 2, oy = b0.top + (b0.Height() - 15) / 2;
    EXPECT_EQ(px.GetPixel(ox + 5, oy + 6), 0xFFFF0000u);
    EXPECT_EQ(px.GetPixel(ox, oy), 0xFF000000u | (GetSysColor(COLOR_3DFACE) & 0xFF) << 16 |
                                       (GetSysColor(COLOR_3DFACE) & 0xFF00) | (GetSysColor(COLOR_3DFACE) >> 16 & 0xFF));
    const int fx = face.left + (CToolBar::kButtonWidth - 16) / 2;
    EXPECT_EQ(px.GetPixel(fx + 7, oy + 8), 0xFF0000FFu);
    int dark = 0;
    for (int x = face.right - CToolBar::kDropArrowWidth; x < face.right; ++x)
        for (int y = face.top; y < face.bottom; ++y)
            dark += px.GetPixel(x, y) == 0xFF000000u;
    EXPECT_EQ(dark, 9); // a triangle of 5 + 3 + 1 pixels
    bar.GetToolBarCtrl().SetImageList(nullptr);
    frame.DestroyWindow();
}

namespace {

// A toolbar that passes its messages to the tool-tip filter, as the editor's does.
class TipBar : public CToolBar {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        vistrel::RelayToToolTips(*this, message, wParam, lParam);
        return CToolBar::WindowProc(message, wParam, lParam);
    }
};
class TipFrame : public CFrameWnd {
public:
    TipBar bar;
};

} // namespace

TEST_F(WinTest, ToolTipFilterShowsTheTipOfTheToolUnderThePointer)
{
    static ToolBarTemplate tb;
    tb.id = 702;
    tb.items = {ID_SELECT, 0, ID_LINE};
    vistrel::RegisterToolBarTemplate(&tb);
    vistrel::RegisterString(ID_SELECT, "Select shapes\nSelect");
    vistrel::RegisterString(ID_LINE, "Draw a line\nLine");
    auto* frame = new TipFrame; // a frame deletes itself when destroyed
    frame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300));
    TipBar* bar = &frame->bar;
    ASSERT_TRUE(bar->CreateEx(frame));
    ASSERT_TRUE(bar->LoadToolBar(702));
    frame->RecalcLayout();
    auto moveTo = [&](int index, int dx) {
        CRect r;
        bar->GetItemRect(index, &r);
        CPoint p(r.left + dx, r.CenterPoint().y);
        bar->ClientToScreen(&p);
        vistrel::InputMouseMove(p);
    };
    const auto& tip = vistrel::CurrentToolTip();
    // Without the bar style no tips show.
    moveTo(0, 5);
    EXPECT_EQ(tip.text, "");
    bar->m_dwBarStyle |= CBRS_TOOLTIPS;
    moveTo(0, 6);
    EXPECT_EQ(tip.text, "Select");
    EXPECT_EQ(tip.hwnd, bar->m_hWnd);
    moveTo(2, 5);
    EXPECT_EQ(tip.text, "Line");
    CRect line;
    bar->GetItemRect(2, &line);
    EXPECT_EQ(CRect(tip.area), line);
    moveTo(1, 2); // the separator is no tool
    EXPECT_EQ(tip.text, "");
    moveTo(2, 5);
    EXPECT_EQ(tip.text, "Line");
    // A press hides it until the pointer reaches another tool.
    CPoint p;
    GetCursorPos(&p);
    vistrel::InputMouseDown(vistrel::MouseButton::Left, p);
    vistrel::InputMouseUp(vistrel::MouseButton::Left, p);
    EXPECT_EQ(tip.text, "");
    moveTo(2, 8);
    EXPECT_EQ(tip.text, "");
    moveTo(0, 5);
    EXPECT_EQ(tip.text, "Select");
    frame->DestroyWindow();
    EXPECT_EQ(tip.hwnd, nullptr);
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
