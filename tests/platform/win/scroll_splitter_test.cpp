/*
 * Checks splitter layout, scroll positions and coordinate mapping against worked numbers. SplitApp
 * opens an empty document through a template, which creates the frame; the frame's OnCreateClient
 * fills a 2 x 2 splitter, and the page view in its bottom right pane is the one being scrolled.
 * The first row and column take 16 pixels and the gaps are 0, so the scroll limits follow from the
 * frame size and the view's total size. The mapping mode test uses a bare device context and no
 * window.
 */
#include "platform/win/scroll_view.h"
#include "platform/win/splitter.h"

#include "win_test_support.h"

namespace {

class PlainDoc : public CDocument {
    DECLARE_DYNCREATE(PlainDoc)
};
IMPLEMENT_DYNCREATE(PlainDoc, CDocument)

class PageView : public CScrollView {
    DECLARE_DYNCREATE(PageView)
public:
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override { SetScrollSizes(MM_TEXT, CSize(1000, 800), CSize(200, 100), CSize(10, 5)); }
};
IMPLEMENT_DYNCREATE(PageView, CScrollView)

class PaneView : public CView {
    DECLARE_DYNCREATE(PaneView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(PaneView, CView)

// A frame whose client is a 2 x 2 static splitter with the page view bottom right.
class SplitFrame : public CFrameWnd {
    DECLARE_DYNCREATE(SplitFrame)
public:
    CSplitterWnd split;
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* ctx) override
    {
        // Cleared before the panes are created so that they touch: the second column starts at 16
        // exactly.
        split.m_cxSplitterGap = split.m_cySplitterGap = 0;
        // The first pane that fails ends the chain and makes client creation fail. The sizes fix
        // the first row and column, while the last ones stretch to the edge whatever is asked for
        // here.
        return split.CreateStatic(this, 2, 2) && split.CreateView(0, 0, RUNTIME_CLASS(PaneView), CSize(16, 16), ctx) &&
               split.CreateView(0, 1, RUNTIME_CLASS(PaneView), CSize(100, 16), ctx) &&
               split.CreateView(1, 0, RUNTIME_CLASS(PaneView), CSize(16, 100), ctx) &&
               split.CreateView(1, 1, RUNTIME_CLASS(PageView), CSize(100, 100), ctx);
    }
};
IMPLEMENT_DYNCREATE(SplitFrame, CFrameWnd)

CRect PaneRect(CSplitterWnd& s, int r, int c)
{
    CRect rc;
    CWnd* p = s.GetPane(r, c);
    p->GetWindowRect(&rc);
    // GetWindowRect gives screen coordinates; this makes them relative to the splitter, so the
    // result does not depend on where the frame is.
    s.ScreenToClient(&rc);
    return rc;
}

struct SplitApp {
    CSingleDocTemplate tmpl{1, RUNTIME_CLASS(PlainDoc), RUNTIME_CLASS(SplitFrame), RUNTIME_CLASS(PageView)};
    SplitFrame* frame = nullptr;
    PageView* view = nullptr;
    SplitApp()
    {
        CDocument* doc = tmpl.OpenDocumentFile(nullptr);
        // The frame's own OnCreateClient decides which views exist, so the page view is picked out
        // of the document's views by type.
        for (CView* v : doc->Views())
            if (auto* p = dynamic_cast<PageView*>(v))
                view = p;
        frame = static_cast<SplitFrame*>(view->GetParentFrame());
        frame->MoveWindow(0, 0, 416, 316); // the page pane gets 400 x 300
    }
    ~SplitApp() { frame->DestroyWindow(); }
};

} // namespace

TEST_F(WinTest, StaticSplitterLaysOutRowsAndColumns)
{
    SplitApp app;
    CSplitterWnd& s = app.frame->split;
    EXPECT_EQ(PaneRect(s, 0, 0), CRect(0, 0, 16, 16));
    EXPECT_EQ(PaneRect(s, 0, 1), CRect(16, 0, 416, 16));
    EXPECT_EQ(PaneRect(s, 1, 0), CRect(0, 16, 16, 316));
    EXPECT_EQ(PaneRect(s, 1, 1), CRect(16, 16, 416, 316));

    // Hiding the first row and column: the remaining pane takes everything.
    s.SetRowInfo(0, 0, 0);
    s.SetColumnInfo(0, 0, 0);
    s.RecalcLayout();
    EXPECT_EQ(PaneRect(s, 1, 1), CRect(0, 0, 416, 316));
    EXPECT_FALSE(s.GetPane(0, 0)->IsWindowVisible());
    int cur, min;
    s.GetRowInfo(0, cur, min);
    EXPECT_EQ(cur, 0);

    // With gaps and a column below its minimum.
    s.m_cxSplitterGap = 7;
    s.SetRowInfo(0, 20, 0);
    // 30 is below the minimum of 40, so the column collapses and its gap goes with it: the last
    // pane starts at x 0.
    s.SetColumnInfo(0, 30, 40);
    s.RecalcLayout();
    EXPECT_EQ(PaneRect(s, 1, 1), CRect(0, 20, 416, 316));
    // 50 is enough, so the column is back and the pane starts at 50 + 7 = 57. The row gap is still
    // 0, hence y 20.
    s.SetColumnInfo(0, 50, 40);
    s.RecalcLayout();
    EXPECT_EQ(PaneRect(s, 1, 1), CRect(57, 20, 416, 316));
}

TEST_F(WinTest, ScrollViewPositionAndPrepareDC)
{
    SplitApp app;
    PageView& v = *app.view;
    EXPECT_EQ(v.GetTotalSize(), CSize(1000, 800));
    EXPECT_EQ(v.GetScrollPosition(), CPoint(0, 0));

    struct Step {
        UINT msg;
        UINT code;
        UINT pos;
        CPoint expect;
    };
    // The steps build on each other, each starting where the one before ended. The vertical limit
    // is 800 - 300 = 500. A wheel notch moves 3 x 5 = 15 down the page or 3 x 10 = 30 across it.
    for (const Step& s : std::vector<Step>{{WM_VSCROLL, SB_LINEDOWN, 0, {0, 5}},
                                           {WM_VSCROLL, SB_PAGEDOWN, 0, {0, 105}},
                                           {WM_HSCROLL, SB_PAGERIGHT, 0, {200, 105}},
                                           {WM_HSCROLL, SB_THUMBTRACK, 550, {550, 105}},
                                           {WM_HSCROLL, SB_THUMBTRACK, 900, {600, 105}}, // clamped to 1000 - 400
                                           {WM_VSCROLL, SB_BOTTOM, 0, {600, 500}},
                                           {WM_VSCROLL, SB_LINEUP, 0, {600, 495}},
                                           {WM_HSCROLL, SB_LEFT, 0, {0, 495}},
                                           // The wheel: three lines a notch, sideways with Shift.
                                           {WM_MOUSEWHEEL, 0, 120, {0, 480}},
                                           {WM_MOUSEWHEEL, MK_SHIFT, 0xFF88, {30, 480}}, // -120
                                           {WM_MOUSEWHEEL, MK_SHIFT, 120, {0, 480}}}) {
        // One packing serves both kinds of message: scroll code and thumb position, or key flags
        // and wheel delta. The delta is a signed 16-bit value, so 0xFF88 means -120.
        v.SendMessage(s.msg, MAKEWPARAM(int(s.code), int(s.pos)), 0);
        EXPECT_EQ(v.GetScrollPosition(), s.expect) << s.code;
    }

    v.ScrollToPosition(CPoint(30, 40));
    CDC dc;
    // Moves the origin by the scroll position, so (100, 100) lands at (100 - 30, 100 - 40).
    v.OnPrepareDC(&dc);
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    CPoint p(100, 100);
    dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(70, 60)); // logical page point to client pixel

    // Growing the window pulls the position back into range.
    app.frame->MoveWindow(0, 0, 1016, 316);
    EXPECT_EQ(v.GetScrollPosition(), CPoint(0, 40));
}

TEST_F(WinTest, MappingModesConvertBetweenLogicalAndDevicePoints)
{
    CDC dc;
    struct Case {
        int mode;
        CPoint logical;
        CPoint device;
    };
    // At 96 pixels to the inch, 2540 HIMETRIC units or 1440 twips make 96 pixels. In these modes
    // logical y grows upwards, so negative values lie below the origin.
    for (const Case& c : std::vector<Case>{{MM_TEXT, {10, 20}, {10, 20}},
                                           {MM_LOENGLISH, {100, -200}, {96, 192}},
                                           {MM_HIMETRIC, {2540, -1270}, {96, 48}},
                                           {MM_TWIPS, {1440, -720}, {96, 48}}}) {
        dc.SetMapMode(c.mode);
        CPoint p = c.logical;
        dc.LPtoDP(&p);
        EXPECT_EQ(p, c.device) << c.mode;
        dc.DPtoLP(&p);
        EXPECT_EQ(p, c.logical) << c.mode;
    }
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(200, 50);
    dc.SetWindowOrg(10, 10);
    dc.SetViewportOrg(5, 5);
    CPoint p(20, 30);
    dc.LPtoDP(&p);
    // x is (20 - 10) x 200 / 100 + 5 = 25, and y is (30 - 10) x 50 / 100 + 5 = 15.
    EXPECT_EQ(p, CPoint(25, 15));
    int saved = dc.SaveDC();
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(100, 100);
    // The window extent has to be set first, as the viewport is adjusted against it: the scales
    // are 2 and 0.5, so both sides become 100 x 0.5 = 50.
    dc.SetViewportExt(200, 50); // the smaller scale wins on both axes
    EXPECT_EQ(dc.GetViewportExt(), CSize(50, 50));
    dc.RestoreDC(saved);
    EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
    EXPECT_EQ(dc.GetViewportExt(), CSize(200, 50));
}
