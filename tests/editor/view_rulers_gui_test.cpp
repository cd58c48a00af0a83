// The rulers on a real display follow the view however it scrolls: after wheel notches (sideways with
// Shift, and with the keyboard elsewhere), scrolling keys, a drag of a scroll bar's thumb, a click in its
// trough and a zoom, each ruler on the screen shows its picture at the view's new scroll position, not
// at an earlier one.
#include "control_window_gui.h"
#include "document/kanvo_doc.h"
#include "editor/kanvo_view.h"
#include "editor/main_frame.h"
#include "platform/win/gtk/gtk_backend.h"

#include <functional>
#include <string>

using gui_test::RectIn;
using gui_test::Rgb;

namespace {

// The rows (vertical ruler) or columns (horizontal ruler) of a ruler's screenshot that differ from
// its picture placed at the view's scroll position: canvas coordinate c shows at ruler position
// c - scroll - 1. Marker lines that trace the pointer account for a few.
int LinesOffPicture(const vistrel::PixelBuffer& shot, const CRect& onScreen, const CRulerView& ruler, int scroll,
                    bool horizontal)
{
    const Gdiplus::Bitmap* picture = ruler.Picture();
    if (!picture)
        return -1;
    const int length = horizontal ? onScreen.Width() : onScreen.Height();
    const int across = horizontal ? onScreen.Height() : onScreen.Width();
    const int pw = int(picture->GetWidth()), ph = int(picture->GetHeight());
    int off = 0;
    for (int i = 0; i < length; ++i) {
        const int at = i + scroll + 1;
        bool same = true;
        for (int j = 0; j < across && same; ++j) {
            const int px = horizontal ? at : j, py = horizontal ? j : at;
            const int sx = onScreen.left + (horizontal ? i : j), sy = onScreen.top + (horizontal ? j : i);
            // The brush tiles the picture past its end.
            Gdiplus::Color c;
            picture->GetPixel(((px % pw) + pw) % pw, ((py % ph) + ph) % ph, &c);
            same = Rgb(shot, CPoint(sx, sy)) == (c.GetValue() & 0xFFFFFFu);
        }
        off += !same;
    }
    return off;
}

} // namespace

TEST(ViewRulersGui, BothRulersFollowEveryScroll)
{
    vistrel::GtkBackend* backend = vistrel::GtkBackend::Current();
    ASSERT_NE(backend, nullptr) << "the gui tests need a display and VISTREL_BACKEND=gtk";
    backend->Reset();
    CWnd host;
    CVistrelCtrl* control = gui_test::OpenControl(host, "view rulers", CRect(0, 0, 810, 480));
    ASSERT_NE(control, nullptr);
    CKanvoView* view = control->GetKanvoView();
    auto* frame = view ? dynamic_cast<CMainFrame*>(view->GetParentFrame()) : nullptr;
    ASSERT_TRUE(view && frame);
    backend->RunUntilIdle();
    CRulerView* hruler = frame->GetRulerSplitter().HorizontalRuler();
    CRulerView* vruler = frame->GetRulerSplitter().VerticalRuler();
    ASSERT_TRUE(hruler && vruler);
    ASSERT_TRUE(view->IsScrollBarShown(SB_VERT) && view->IsScrollBarShown(SB_HORZ));
    // Room to scroll every way from the middle of the page.
    view->ScrollToPosition(CPoint(200, 300));
    view->UpdateBothRulers();
    backend->RunUntilIdle();
    view->SetFocus();
    backend->RunUntilIdle();

    CRect client;
    view->GetClientRect(&client);
    const int thick = GetSystemMetrics(SM_CXVSCROLL);
    const CPoint inPage(client.Width() / 2, client.Height() / 2);
    struct Case {
        const char* name;
        std::function<bool()> scroll;
    };
    const Case cases[] = {
        {"two wheel notches down", [&] { return backend->SimulateWheel(view, inPage, -2); }},
        {"one wheel notch up", [&] { return backend->SimulateWheel(view, inPage, 1); }},
        {"Shift and two wheel notches down",
         [&] {
             return backend->SimulateKey(VK_SHIFT, true) && backend->SimulateWheel(view, inPage, -2) &&
                    backend->SimulateKey(VK_SHIFT, false);
         }},
        {"two wheel notches down with the keyboard in the host",
         [&] {
             host.SetFocus();
             const bool sent = backend->SimulateWheel(view, inPage, -2);
             view->SetFocus();
             return sent;
         }},
        {"the Down key", [&] { return backend->SimulateKeyStroke(VK_DOWN); }},
        {"the Right key", [&] { return backend->SimulateKeyStroke(VK_RIGHT); }},
        {"the Page Down key", [&] { return backend->SimulateKeyStroke(VK_NEXT); }},
        {"the Left key twice",
         [&] { return backend->SimulateKeyStroke(VK_LEFT) && backend->SimulateKeyStroke(VK_LEFT); }},
        {"a drag of the vertical thumb",
         [&] {
             // From the thumb's middle, where the view's share of the bar puts it, 40 pixels up.
             int lo = 0, hi = 0;
             view->GetScrollRange(SB_VERT, &lo, &hi);
             const int barLength = client.Height() - thick;
             const double total = hi - lo + client.Height();
             const int grab = int((view->GetScrollPos(SB_VERT) + client.Height() / 2.0) / total * barLength);
             const int x = client.Width() - thick / 2;
             std::vector<POINT> path;
             for (int dy = 0; dy <= 40; dy += 10)
                 path.push_back(CPoint(x, grab - dy));
             return backend->SimulateMouseMove(view, path.front()) && backend->SimulatePressPath(view, path);
         }},
        {"a click in the horizontal trough",
         [&] {
             return backend->SimulateClick(view, CPoint(client.Width() - thick - 30, client.Height() - thick / 2));
         }},
        {"a zoom to 150%", [&] { return bool(view->SetZoom(1.5f)); }},
        {"the Down key at 150%", [&] { return backend->SimulateKeyStroke(VK_DOWN); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CPoint before = view->GetDeviceScrollPosition();
        ASSERT_TRUE(c.scroll());
        backend->RunUntilIdle();
        const CPoint after = view->GetDeviceScrollPosition();
        ASSERT_NE(after, before) << "the view scrolled";
        // What the screen shows, read back from the host's window.
        const vistrel::PixelBuffer shot = backend->CaptureWindow(&host);
        const CRect h = RectIn(&host, hruler), v = RectIn(&host, vruler);
        ASSERT_GT(h.Width(), 100);
        ASSERT_GT(v.Height(), 100);
        EXPECT_LE(LinesOffPicture(shot, h, *hruler, after.x, true), 4) << "the horizontal ruler at " << after.x;
        EXPECT_LE(LinesOffPicture(shot, v, *vruler, after.y, false), 4) << "the vertical ruler at " << after.y;
        EXPECT_EQ(hruler->Record().ScrollX, after.x);
        EXPECT_EQ(vruler->Record().ScrollY, after.y);
    }

    control->Release();
    host.DestroyWindow();
    backend->RunUntilIdle();
    backend->Reset();
}
