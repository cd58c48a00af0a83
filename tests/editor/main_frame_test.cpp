/*
 * Builds a whole editor window for each test and checks its main frame from the outside, through
 * child rectangles, button states, pop-up menus and tool tips. Layout tests measure children in
 * the frame's client coordinates and compare neighbours with each other, so the sizes of the
 * toolbar and template bar need not be known. Menus are caught by a hook on the backend, and time
 * passes only when a test advances the backend's clock. Handles to the frame, bar and view are
 * borrowed from the EditorWindow and must not outlive it.
 */
#include "editor_window.h"

#include "platform/win/tool_tips.h"
#include "platform/win/win_messages.h"

TEST(MainFrame, LaysOutToolbarZoomBoxTemplateBarRulersAndView)
{
    EditorWindow w;
    CMainFrame& f = *w.frame;
    CRect client;
    f.GetClientRect(&client);
    const CRect bar = w.RectIn(&f.m_wndToolBar);
    EXPECT_EQ(bar.top, 0);
    EXPECT_EQ(bar.Width(), client.Width());
    // The zoom box sits on the toolbar, showing "100%" among nine entries.
    EXPECT_EQ(w.ZoomBox().GetParent(), &f.m_wndToolBar);
    EXPECT_EQ(w.ZoomBox().GetCount(), 9);
    EXPECT_EQ(w.ZoomText(), "100%");
    CRect zoom;
    w.ZoomBox().GetWindowRect(&zoom);
    EXPECT_EQ(zoom.Width(), CMainFrame::kZoomBoxWidth);
    // The template bar down the left below the toolbar, then the splitter.
    const CRect templ = w.RectIn(&f.m_wndTemplateBar);
    EXPECT_EQ(templ.left, 0);
    EXPECT_EQ(templ.top, bar.bottom);
    const CRect splitter = w.RectIn(&f.m_wndSplitter);
    EXPECT_EQ(splitter.left, templ.right);
    EXPECT_EQ(splitter.top, bar.bottom);
    EXPECT_EQ(splitter.right, client.right);
    EXPECT_EQ(splitter.bottom, client.bottom);
    // Rulers 16 pixels thick with 1-pixel gaps, the view in the remaining pane.
    const CRect h = w.RectIn(f.m_wndSplitter.HorizontalRuler());
    const CRect v = w.RectIn(f.m_wndSplitter.VerticalRuler());
    const CRect view = w.RectIn(w.view);
    EXPECT_EQ(h.Height(), 16);
    EXPECT_EQ(v.Width(), 16);
    // The 17 is the other ruler's 16 pixels plus the 1-pixel gap, so each ruler starts past the
    // corner and the view starts at that offset on both axes.
    EXPECT_EQ(h.left, splitter.left + 17);
    EXPECT_EQ(v.top, splitter.top + 17);
    EXPECT_EQ(view.left, splitter.left + 17);
    EXPECT_EQ(view.top, splitter.top + 17);
    EXPECT_EQ(view.right, client.right);
    EXPECT_EQ(f.GetActiveView(), w.view);
}

TEST(MainFrame, HidingToolbarRulersOrTemplateBarRelaysTheFrame)
{
    EditorWindow w;
    CMainFrame& f = *w.frame;
    // Taken with everything visible; each toggle pair below has to bring the view back to exactly
    // this rectangle.
    const CRect before = w.RectIn(w.view);

    f.ShowFrameToolBar(FALSE);
    EXPECT_EQ(w.RectIn(&f.m_wndSplitter).top, 0);
    f.ShowFrameToolBar(TRUE);
    EXPECT_EQ(w.RectIn(w.view), before);

    // Past the view's first size changes, which show the rulers again with the scroll sizes.
    w.view->SizeCount = CKanvoView::kFullSizeUpdates;
    f.ShowRulers(FALSE);
    const CRect noRulers = w.RectIn(w.view);
    // Hiding the rulers frees their gaps too, so the view grows by 17 pixels on each side, not 16.
    EXPECT_EQ(noRulers.left, before.left - 17);
    EXPECT_EQ(noRulers.top, before.top - 17);
    f.ShowRulers(TRUE);

    // The template bar toggle (F4, 32820) twice.
    f.SendMessage(WM_COMMAND, CMainFrame::kToggleTemplateBar, 0);
    EXPECT_FALSE(f.m_bShowTemplateBar);
    EXPECT_EQ(w.RectIn(&f.m_wndSplitter).left, 0);
    f.SendMessage(WM_COMMAND, CMainFrame::kToggleTemplateBar, 0);
    EXPECT_TRUE(f.m_bShowTemplateBar);
    // Also shows that ShowRulers(TRUE) restored its 17 pixels, since nothing was compared after
    // that call.
    EXPECT_EQ(w.RectIn(w.view), before);
}

TEST(MainFrame, DropDownButtonsShowTheirMenusBelowTheButton)
{
    EditorWindow w;
    CMainFrame& f = *w.frame;
    struct Case {
        UINT button;
        std::vector<std::string> texts;
    };
    for (const Case& c : std::vector<Case>{
             {CMainFrame::kPrintButton, {"Print Pa&ge Setup\tCtlr+Shift+P", "Print Pre&view", "&Print...\tCtrl+P"}},
             {CMainFrame::kFormatShapesButton, {"&Grouping", "&Rotate or Flip", "&Order", "&Align", "&Distribute"}},
         }) {
        std::vector<vistrel::PopupMenuItem> shown;
        POINT at{0, 0};
        // Stands in for the real menu and records what would be shown. It captures locals of this
        // pass by reference, so it has to be installed again on each pass before the arrow is
        // pressed. The 0 it returns is no command.
        w.backend->onPopupMenu = [&](const std::vector<vistrel::PopupMenuItem>& items, POINT p) {
            shown = items;
            at = p;
            return 0u;
        };
        const int index = f.m_wndToolBar.CommandToIndex(c.button);
        // A missing button gives a negative index, which the calls below must not receive.
        ASSERT_GE(index, 0);
        EXPECT_TRUE(f.m_wndToolBar.GetButtonStyle(index) & TBBS_DROPDOWN);
        f.m_wndToolBar.PressDropArrow(index);
        std::vector<std::string> texts;
        for (const auto& item : shown)
            texts.push_back(item.text);
        EXPECT_EQ(texts, c.texts) << c.button;
        CRect r;
        f.m_wndToolBar.GetItemRect(index, &r);
        // The item rectangle is in toolbar client coordinates while the menu position is in screen
        // coordinates, so it is converted before comparing.
        f.m_wndToolBar.ClientToScreen(&r);
        EXPECT_EQ(at.x, r.left);
        EXPECT_EQ(at.y, r.bottom);
    }
}

TEST(MainFrame, UpdateTimerDrivesTheToolbarButtons)
{
    EditorWindow w;
    CFrameToolBar& bar = w.frame->m_wndToolBar;
    // Button states are refreshed by a timer, so the clock has to move before they are read.
    w.backend->AdvanceClock(300);
    struct Case {
        UINT id;
        bool enabled;
    };
    // Commands with a handler on the command route stay enabled; the others are disabled.
    for (const Case& c : std::vector<Case>{
             {CMainFrame::kToggleTemplateBar, true}, {ID_FILE_OPEN, true}, {ID_FILE_PRINT, true}, {32790, false}}) {
        const int i = bar.CommandToIndex(c.id);
        ASSERT_GE(i, 0) << c.id;
        EXPECT_EQ((bar.GetButtonStyle(i) & TBBS_DISABLED) == 0, c.enabled) << c.id;
    }
}

TEST(MainFrame, ToolbarPicturesComeFromTheImageListAndTipsFollowThePointer)
{
    EditorWindow w;
    CFrameToolBar& bar = w.frame->m_wndToolBar;
    // Compared by address: the control uses the frame's own list, not a copy.
    EXPECT_EQ(bar.GetToolBarCtrl().GetImageList(), &w.frame->m_ToolBarImages);
    EXPECT_TRUE(bar.GetToolBarCtrl().GetExtendedStyle() & TBSTYLE_EX_DRAWDDARROWS);
    // One 16-pixel picture per button of the strip, magenta left transparent.
    CBitmap strip;
    ASSERT_TRUE(strip.LoadBitmap(CMainFrame::kToolBarBitmap));
    const vistrel::PixelBuffer pixels = vistrel::BitmapPixels(strip);
    // A strip 160 pixels wide, for example, has to give 10 pictures.
    EXPECT_EQ(w.frame->m_ToolBarImages.GetImageCount(), pixels.Width() / 16);
    int magenta = 0, transparent = 0;
    for (int i = 0; i < w.frame->m_ToolBarImages.GetImageCount(); ++i) {
        const vistrel::PixelBuffer picture = w.frame->m_ToolBarImages.Picture(i);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Forcing the alpha byte to FF makes the test depend on colour alone: 0x00FF00FF
                // and 0xFFFF00FF both count as magenta.
                magenta += (pixels.GetPixel(i * 16 + x, y) | 0xFF000000u) == 0xFFFF00FFu;
                transparent += picture.GetPixel(x, y) == 0u;
            }
    }
    // Without this, a strip with no magenta would satisfy the next check as 0 == 0.
    EXPECT_GT(magenta, 0);
    EXPECT_EQ(transparent, magenta);
    // The drop-down buttons are wider by their arrow.
    CRect print;
    bar.GetItemRect(bar.CommandToIndex(CMainFrame::kPrintButton), &print);
    EXPECT_EQ(print.Width(), CToolBar::kButtonWidth + CToolBar::kDropArrowWidth);

    // The toolbar relays the pointer to its tool-tip filter.
    w.host.ShowWindow(SW_SHOW);
    CRect save;
    bar.GetItemRect(bar.CommandToIndex(ID_FILE_SAVE_AS), &save);
    CPoint p = save.CenterPoint();
    bar.ClientToScreen(&p);
    vistrel::InputMouseMove(p);
    EXPECT_EQ(vistrel::CurrentToolTip().text, "Save As");
    // The tip belongs to the toolbar's window, not to the frame or the host.
    EXPECT_EQ(vistrel::CurrentToolTip().hwnd, bar.m_hWnd);
}
