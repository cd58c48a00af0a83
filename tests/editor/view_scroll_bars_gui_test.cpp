// The editing view's scroll bars on a real display: they show where the view is on the page, a drag
// of the vertical bar's thumb scrolls the view and repaints the page there, and the wheel, the keys
// and the zoom move the bar.
#include "control_window_gui.h"
#include "document/kanvo_doc.h"
#include "editor/kanvo_view.h"
#include "platform/win/gtk/gtk_backend.h"

#include <algorithm>

using gui_test::RectIn;
using gui_test::Rgb;

namespace {

int Lightness(uint32_t rgb)
{
    return int(((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF)) / 3;
}

// The rows (vertical bar) or columns (horizontal bar) the thumb covers along the middle line of a
// bar's rectangle in a screenshot: the run clearly darker than the trough. {-1, -1} when none.
std::pair<int, int> ThumbSpan(const vistrel::PixelBuffer& shot, const CRect& bar, bool vertical)
{
    const int length = vertical ? bar.Height() : bar.Width();
    std::vector<int> light(size_t(std::max(0, length)));
    for (int i = 0; i < length; ++i) {
        const CPoint p =
            vertical ? CPoint(bar.CenterPoint().x, bar.top + i) : CPoint(bar.left + i, bar.CenterPoint().y);
        light[size_t(i)] = Lightness(Rgb(shot, p));
    }
    if (light.empty())
        return {-1, -1};
    const int brightest = *std::max_element(light.begin(), light.end());
    int first = -1, last = -1;
    for (int i = 0; i < length; ++i)
        if (light[size_t(i)] < brightest - 40) {
            if (first < 0)
                first = i;
            last = i;
        }
    return {first, last};
}

} // namespace

TEST(ViewScrollBarsGui, DragTheThumbWheelKeysAndZoomMoveViewAndBar)
{
    vistrel::GtkBackend* backend = vistrel::GtkBackend::Current();
    ASSERT_NE(backend, nullptr) << "the gui tests need a display and VISTREL_BACKEND=gtk";
    backend->Reset();
    CWnd host;
    CVistrelCtrl* control = gui_test::OpenControl(host, "view scroll bars", CRect(0, 0, 810, 480));
    ASSERT_NE(control, nullptr);
    CKanvoView* view = control->GetKanvoView();
    CKanvoDoc* doc = control->GetKanvoDoc();
    ASSERT_TRUE(view && doc);
    backend->RunUntilIdle();
    ASSERT_TRUE(view->IsScrollBarShown(SB_VERT)) << "the page is taller than the view";
    ASSERT_TRUE(view->IsScrollBarShown(SB_HORZ)) << "and wider";

    // A red rectangle drawn on the page near the view's upper left corner.
    view->ScrollToPosition(CPoint(int(doc->m_PageInfo.LeftMargin) - 30, int(doc->m_PageInfo.TopMargin) - 30));
    view->InvalidateClient();
    backend->RunUntilIdle();
    view->DefaultRegion.Mode = 2;
    view->DefaultRegion.BackColor = view->DefaultRegion.ForeColor = 0xFFFF0000;
    view->OnCmdMsg(CKanvoView::kRectangleToolCommand, CN_COMMAND, nullptr, nullptr);
    ASSERT_TRUE(backend->SimulateMouseMove(view, CPoint(100, 200)));
    ASSERT_TRUE(backend->SimulatePressPath(view, {CPoint(100, 200), CPoint(110, 210), CPoint(200, 300)}));
    view->OnCmdMsg(CKanvoView::kSelectToolCommand, CN_COMMAND, nullptr, nullptr);
    view->DeselectAll();
    view->InvalidateClient();
    backend->RunUntilIdle();
    ASSERT_EQ(doc->GetShapeList().size(), 1u);

    CRect client;
    view->GetClientRect(&client);
    const int thick = GetSystemMetrics(SM_CXVSCROLL);
    const CRect pane = RectIn(&host, view);
    // The bars in the host's screenshot: along the view's right and bottom edges, sharing the corner.
    const CRect vbar(pane.right - thick, pane.top, pane.right, pane.bottom - thick);
    const CRect hbar(pane.left, pane.bottom - thick, pane.right - thick, pane.bottom);
    vistrel::PixelBuffer shot = backend->CaptureWindow(&host);
    const CPoint inRed = pane.TopLeft() + CPoint(150, 250);
    ASSERT_EQ(Rgb(shot, inRed), 0xFF0000u);
    const auto vThumb0 = ThumbSpan(shot, vbar, true);
    const auto hThumb0 = ThumbSpan(shot, hbar, false);
    ASSERT_GE(vThumb0.first, 0) << "a vertical bar shows";
    ASSERT_GE(hThumb0.first, 0) << "a horizontal bar shows";
    int lo = 0, hi = 0;
    view->GetScrollRange(SB_VERT, &lo, &hi);
    // The thumb's length is the view's share of the page.
    const double share = double(client.Height()) / double(hi - lo + client.Height());
    EXPECT_NEAR(double(vThumb0.second - vThumb0.first + 1) / vbar.Height(), share, 0.1);

    // The thumb dragged down 60 pixels: the view scrolls by 60 pixels' share of the page, the
    // rectangle shows that much higher, and the bar ends where the view is.
    const CPoint scroll0 = view->GetDeviceScrollPosition();
    const int grabY = (vThumb0.first + vThumb0.second) / 2;
    const int barX = client.Width() - thick / 2;
    std::vector<POINT> path;
    for (int dy = 0; dy <= 60; dy += 10)
        path.push_back(CPoint(barX, grabY + dy));
    ASSERT_TRUE(backend->SimulateMouseMove(view, CPoint(barX, grabY)));
    ASSERT_TRUE(backend->SimulatePressPath(view, path));
    backend->RunUntilIdle();
    const CPoint scroll1 = view->GetDeviceScrollPosition();
    EXPECT_EQ(scroll1.x, scroll0.x);
    const double perPixel = double(hi - lo + client.Height()) / vbar.Height();
    EXPECT_NEAR(scroll1.y - scroll0.y, 60 * perPixel, 3 * perPixel);
    shot = backend->CaptureWindow(&host);
    const int moved = scroll1.y - scroll0.y;
    EXPECT_EQ(Rgb(shot, CPoint(inRed.x, inRed.y - moved)), 0xFF0000u) << "the page repainted at the new position";
    EXPECT_NE(Rgb(shot, pane.TopLeft() + CPoint(150, 305 - moved)), 0xFF0000u);
    const auto vThumb1 = ThumbSpan(shot, vbar, true);
    EXPECT_NEAR(vThumb1.first - vThumb0.first, 60, 3);

    // Two wheel notches down move the view and the thumb further.
    ASSERT_TRUE(backend->SimulateMouseMove(view, CPoint(300, 200)));
    ASSERT_TRUE(backend->SimulateWheel(view, CPoint(300, 200), -2));
    backend->RunUntilIdle();
    const CPoint scroll2 = view->GetDeviceScrollPosition();
    EXPECT_GT(scroll2.y, scroll1.y);
    shot = backend->CaptureWindow(&host);
    const auto vThumb2 = ThumbSpan(shot, vbar, true);
    EXPECT_NEAR(vThumb2.first - vThumb1.first, (scroll2.y - scroll1.y) / perPixel, 2);

    // The Home key takes the view to the page's top: the thumb goes back to the trough's start.
    ASSERT_TRUE(backend->SimulateKeyStroke(VK_HOME));
    backend->RunUntilIdle();
    EXPECT_EQ(view->GetDeviceScrollPosition().y, 0);
    shot = backend->CaptureWindow(&host);
    EXPECT_LT(ThumbSpan(shot, vbar, true).first, vThumb0.first);

    // Zoomed in twice as far, the page is larger: the thumb is shorter.
    const auto before = ThumbSpan(shot, vbar, true);
    ASSERT_TRUE(view->SetZoom(doc->m_PageInfo.Zoom * 2));
    backend->RunUntilIdle();
    int lo2 = 0, hi2 = 0;
    view->GetScrollRange(SB_VERT, &lo2, &hi2);
    EXPECT_GT(hi2, hi);
    shot = backend->CaptureWindow(&host);
    const auto after = ThumbSpan(shot, vbar, true);
    EXPECT_LT(after.second - after.first, before.second - before.first);

    control->Release();
    host.DestroyWindow();
    backend->RunUntilIdle();
    backend->Reset();
}
