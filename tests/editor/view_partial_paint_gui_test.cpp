// The connection-point tool's hover in a real window: each step repaints the crosses it moves and
// nothing else, and what the window then shows is, pixel for pixel, what a repaint of the whole view
// shows, round the flowchart's outlines and labels too.
#include "control_window_gui.h"
#include "document/kanvo_doc.h"
#include "editor/kanvo_view.h"
#include "platform/win/gtk/gtk_backend.h"
#include "shapes/ctrl_pt.h"
#include "shapes/extend_obj.h"

#include <sstream>

using gui_test::RectIn;

TEST(ViewPartialPaintGui, TheConnectionPointHoverRepaintsItsCrossesAsAWholeRepaintWould)
{
    vistrel::GtkBackend* backend = vistrel::GtkBackend::Current();
    ASSERT_NE(backend, nullptr) << "the gui tests need a display and VISTREL_BACKEND=gtk";
    backend->Reset();
    CWnd host;
    CVistrelCtrl* control = gui_test::OpenControl(host, "hover repaint", CRect(0, 0, 900, 640));
    ASSERT_NE(control, nullptr);
    CKanvoView* view = control->GetKanvoView();
    CKanvoDoc* doc = control->GetKanvoDoc();
    ASSERT_TRUE(view && doc);
    ASSERT_TRUE(doc->OnOpenDocument(VISTREL_SOURCE_DIR "/scripts/demo/flowchart.xml"));
    // The flowchart's first boxes, connectors and labels in the view.
    view->ScrollToPosition(CPoint(380, 300));
    view->OnConnectPointTool();
    view->InvalidateClient();
    backend->RunUntilIdle();
    const CPoint scroll = view->GetDeviceScrollPosition();
    CRect client;
    view->GetClientRect(&client);
    const CRect pane = RectIn(&host, view);

    // The connection points of the shapes in the upper left of the view, where the hover goes.
    std::vector<CPoint> points;
    for (CBaseObj* shape : doc->GetShapeList())
        if (auto* box = dynamic_cast<CExtendObj*>(shape))
            for (POSITION pos = box->ConnectCpt.GetHeadPosition(); pos;) {
                const Gdiplus::PointF p = box->ConnectCpt.GetNext(pos)->GetPos();
                const CPoint at(int(p.X) - scroll.x, int(p.Y) - scroll.y);
                if (at.x > 20 && at.y > 20 && at.x < client.Width() / 2 && at.y < client.Height() / 2)
                    points.push_back(at);
            }
    ASSERT_GE(points.size(), 6u);

    // A mark drawn straight on the window far from the hover: a step that repaints the whole view
    // paints it over.
    const CPoint mark(client.Width() - 60, client.Height() - 60);
    auto drawMark = [&] {
        CClientDC dc(view);
        const CRect spot(mark, CSize(2, 2));
        dc.FillSolidRect(&spot, RGB(255, 0, 255));
        backend->RunUntilIdle();
    };
    auto isMark = [&](int x, int y) {
        return x >= pane.left + mark.x && x < pane.left + mark.x + 2 && y >= pane.top + mark.y &&
               y < pane.top + mark.y + 2;
    };

    // Onto each point, then a little beside it, over the labels and outlines round it.
    ASSERT_TRUE(backend->SimulateMouseMove(view, CPoint(points.front().x - 30, points.front().y)));
    for (const CPoint& point : points)
        for (const CPoint& at : {point, point + CPoint(5, 3)}) {
            const std::string step = "the hover at " + std::to_string(at.x) + "," + std::to_string(at.y);
            drawMark();
            ASSERT_TRUE(backend->SimulateMouseMove(view, at));
            const vistrel::PixelBuffer painted = backend->CaptureWindow(&host);
            EXPECT_EQ(gui_test::Rgb(painted, pane.TopLeft() + mark), 0xFF00FFu) << step << " repainted the mark";
            view->InvalidateClient();
            const vistrel::PixelBuffer whole = backend->CaptureWindow(&host);
            ASSERT_EQ(painted.Width(), whole.Width());
            ASSERT_EQ(painted.Height(), whole.Height());
            int differ = 0;
            std::ostringstream first;
            for (int y = pane.top; y < pane.bottom && y < whole.Height(); ++y)
                for (int x = pane.left; x < pane.right && x < whole.Width(); ++x)
                    if (!isMark(x, y) && painted.GetPixel(x, y) != whole.GetPixel(x, y) && differ++ == 0)
                        first << " first at " << x << "," << y << std::hex << ": " << painted.GetPixel(x, y) << " for "
                              << whole.GetPixel(x, y);
            EXPECT_EQ(differ, 0) << step << first.str();
        }

    control->Release();
    host.DestroyWindow();
    backend->RunUntilIdle();
    backend->Reset();
}
