// The editor in a real window on the display: the control sited in a top-level window, its chrome
// where it belongs in a screenshot, and a choice in the zoom box rescaling the page.
#include "control_window_gui.h"
#include "document/kanvo_doc.h"
#include "editor/kanvo_view.h"
#include "editor/main_frame.h"
#include "platform/win/gtk/gtk_backend.h"
#include "shapes/vector_rect.h"

using gui_test::RectIn;
using gui_test::Rgb;

TEST(EditorGui, ControlInARealWindowShowsItsChromeAndZooms)
{
    vistrel::GtkBackend* backend = vistrel::GtkBackend::Current();
    ASSERT_NE(backend, nullptr) << "the gui tests need a display and VISTREL_BACKEND=gtk";
    backend->Reset();
    CWnd host;
    CVistrelCtrl* control = gui_test::OpenControl(host, "editor", CRect(0, 0, 810, 480));
    ASSERT_NE(control, nullptr);
    CMainFrame* frame = control->GetMainFrame();
    CKanvoView* view = control->GetKanvoView();
    CKanvoDoc* doc = control->GetKanvoDoc();
    ASSERT_TRUE(frame && view && doc);

    // A red box near the page's top-left corner.
    auto* box = new CVectorRect;
    doc->AddObject(box);
    box->SetPosition(Gdiplus::PointF(doc->m_PageInfo.LeftMargin + 60, doc->m_PageInfo.TopMargin + 40), 60, 40, 0);
    box->FillInfo.Mode = 2;
    box->FillInfo.BackColor = box->FillInfo.ForeColor = 0xFFFF0000;
    view->ScrollToPosition(CPoint(int(doc->m_PageInfo.LeftMargin) - 30, int(doc->m_PageInfo.TopMargin) - 30));
    view->UpdateBothRulers();
    view->InvalidateClient();
    backend->RunUntilIdle();

    vistrel::PixelBuffer shot = backend->CaptureWindow(&host);
    const CRect bar = RectIn(&host, &frame->m_wndToolBar);
    const CRect ruler = RectIn(&host, frame->m_wndSplitter.HorizontalRuler());
    const CRect pane = RectIn(&host, view);
    EXPECT_LT(bar.bottom, ruler.top + 1);
    EXPECT_EQ(ruler.Height(), 16);
    EXPECT_EQ(pane.top, ruler.bottom + 1);
    // The ruler's gradient is light; the desk shows above the page; the box is red on the page.
    int light = 0;
    for (int x = ruler.left; x < ruler.right; ++x)
        light += (Rgb(shot, CPoint(x, ruler.top + 1)) & 0xFF) > 0xD0u;
    EXPECT_GT(light, ruler.Width() * 3 / 4);
    EXPECT_EQ(Rgb(shot, pane.TopLeft() + CPoint(10, 10)), doc->m_PageInfo.DeskColor & 0xFFFFFFu);
    const CPoint scroll = view->GetScrollPosition();
    auto onScreen = [&](float x, float y) { return pane.TopLeft() + CPoint(int(x) - scroll.x, int(y) - scroll.y); };
    EXPECT_EQ(Rgb(shot, onScreen(box->CenterX, box->CenterY)), 0xFF0000u);

    // "200%" chosen in the zoom box: the box doubles about the page corner.
    const float before = box->CenterX - doc->m_PageInfo.LeftMargin;
    frame->m_wndZoomBox.ChooseItem(1);
    EXPECT_FLOAT_EQ(doc->m_PageInfo.Zoom, 2.0f);
    EXPECT_NEAR(box->CenterX - doc->m_PageInfo.LeftMargin, 2 * before, 0.01f);
    EXPECT_NEAR(box->Width, 120.0f, 0.01f);
    view->ScrollToPosition(CPoint(int(doc->m_PageInfo.LeftMargin) - 30, int(doc->m_PageInfo.TopMargin) - 30));
    view->InvalidateClient();
    backend->RunUntilIdle();
    shot = backend->CaptureWindow(&host);
    const CPoint s2 = view->GetScrollPosition();
    const CPoint edge = pane.TopLeft() + CPoint(int(box->CenterX - 55) - s2.x, int(box->CenterY) - s2.y);
    EXPECT_EQ(Rgb(shot, edge), 0xFF0000u) << "the wider box";

    control->Release();
    host.DestroyWindow();
    backend->RunUntilIdle();
    backend->Reset();
}
