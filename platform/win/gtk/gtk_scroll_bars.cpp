// The scroll bars of custom-drawn windows: GtkScrollbars over the right and bottom edges of the
// window's client area that show the model's range and position, and that send the window the
// WM_HSCROLL / WM_VSCROLL codes a Windows scroll bar sends when the user moves them. The model stays
// the keeper of the state: a bar moved by the user changes only what the window's handler makes of
// the message.

#include "platform/win/dc.h"
#include "platform/win/gtk/gtk_internal.h"

#include <algorithm>
#include <cmath>

namespace vistrel {

namespace {

struct SyncScope {
    SyncScope()
    {
        if (GtkBackend::Impl* impl = CurrentImpl())
            ++impl->syncing;
    }
    ~SyncScope()
    {
        if (GtkBackend::Impl* impl = CurrentImpl())
            --impl->syncing;
    }
};

bool Syncing()
{
    GtkBackend::Impl* impl = CurrentImpl();
    return !impl || impl->syncing > 0;
}

// Which bar of its node a scroll-bar widget is.
int BarOf(GtkNode& n, GtkWidget* bar)
{
    return bar == n.scrollBars[SB_VERT] ? SB_VERT : SB_HORZ;
}

void Send(GtkNode& n, int bar, UINT code, int pos)
{
    if (CWnd* w = CWnd::FromHandle(n.hwnd))
        w->SendMessage(bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, std::clamp(pos, 0, 0xFFFF)), 0);
}

// The user moved the bar: its kind of move as a scroll-bar code. GTK's own change of the value is
// refused; the bar follows the position the window takes.
gboolean OnChangeValue(GtkRange* range, GtkScrollType scroll, gdouble value, gpointer data)
{
    auto* n = static_cast<GtkNode*>(data);
    if (Syncing())
        return TRUE;
    CWnd* w = CWnd::FromHandle(n->hwnd);
    if (!w)
        return TRUE;
    const int bar = BarOf(*n, GTK_WIDGET(range));
    int lo = 0, hi = 0;
    w->GetScrollRange(bar, &lo, &hi);
    UINT code;
    switch (scroll) {
    case GTK_SCROLL_STEP_BACKWARD:
    case GTK_SCROLL_STEP_UP:
    case GTK_SCROLL_STEP_LEFT:
        code = SB_LINEUP;
        break;
    case GTK_SCROLL_STEP_FORWARD:
    case GTK_SCROLL_STEP_DOWN:
    case GTK_SCROLL_STEP_RIGHT:
        code = SB_LINEDOWN;
        break;
    case GTK_SCROLL_PAGE_BACKWARD:
    case GTK_SCROLL_PAGE_UP:
    case GTK_SCROLL_PAGE_LEFT:
        code = SB_PAGEUP;
        break;
    case GTK_SCROLL_PAGE_FORWARD:
    case GTK_SCROLL_PAGE_DOWN:
    case GTK_SCROLL_PAGE_RIGHT:
        code = SB_PAGEDOWN;
        break;
    case GTK_SCROLL_START:
        code = SB_TOP;
        break;
    case GTK_SCROLL_END:
        code = SB_BOTTOM;
        break;
    default:
        code = SB_THUMBTRACK;
        break;
    }
    const int pos = std::clamp(int(std::lround(value)), lo, hi);
    if (code == SB_THUMBTRACK) {
        if (pos == w->GetScrollPos(bar) && !n->scrollMoved[bar])
            return TRUE;
        n->scrollTrack[bar] = pos;
    }
    n->scrollMoved[bar] = true;
    const HWND h = n->hwnd;
    Send(*n, bar, code, pos);
    // The handler may have destroyed the window, or left the position where it was.
    if (CWnd::FromHandle(h))
        UpdateScrollBars(*n);
    return TRUE;
}

// The end of a move by the mouse: a drag ends with the thumb's final position, every move with
// SB_ENDSCROLL, as a Windows scroll bar ends them.
gboolean OnBarRelease(GtkWidget* widget, GdkEventButton*, gpointer data)
{
    auto* n = static_cast<GtkNode*>(data);
    const int bar = BarOf(*n, widget);
    if (!n->scrollMoved[bar] || Syncing())
        return FALSE;
    n->scrollMoved[bar] = false;
    const HWND h = n->hwnd;
    CWnd* w = CWnd::FromHandle(h);
    if (w && n->scrollTrack[bar] != -1)
        Send(*n, bar, SB_THUMBPOSITION, n->scrollTrack[bar]);
    if (CWnd::FromHandle(h))
        Send(*n, bar, SB_ENDSCROLL, 0);
    if (CWnd::FromHandle(h))
        UpdateScrollBars(*n);
    return FALSE;
}

gboolean OnBarPress(GtkWidget* widget, GdkEventButton*, gpointer data)
{
    auto* n = static_cast<GtkNode*>(data);
    const int bar = BarOf(*n, widget);
    n->scrollMoved[bar] = false;
    n->scrollTrack[bar] = -1;
    return FALSE;
}

// A bar's pointer events end at the bar: the window beneath sees no press, release or move there.
gboolean OnBarEventDone(GtkWidget*, GdkEvent*, gpointer)
{
    return TRUE;
}

// The wheel over a bar scrolls the window as the wheel over the window does.
gboolean OnBarWheel(GtkWidget* widget, GdkEvent*, gpointer)
{
    g_signal_stop_emission_by_name(widget, "scroll-event");
    return FALSE;
}

GtkWidget* MakeBar(GtkNode& n, int bar)
{
    GtkWidget* b = gtk_scrollbar_new(bar == SB_VERT ? GTK_ORIENTATION_VERTICAL : GTK_ORIENTATION_HORIZONTAL, nullptr);
    gtk_widget_set_can_focus(b, FALSE);
    g_signal_connect(b, "change-value", G_CALLBACK(OnChangeValue), &n);
    g_signal_connect(b, "button-press-event", G_CALLBACK(OnBarPress), &n);
    g_signal_connect(b, "button-release-event", G_CALLBACK(OnBarRelease), &n);
    g_signal_connect(b, "scroll-event", G_CALLBACK(OnBarWheel), &n);
    for (const char* signal : {"button-press-event", "button-release-event", "motion-notify-event"})
        g_signal_connect_after(b, signal, G_CALLBACK(OnBarEventDone), nullptr);
    gtk_layout_put(GTK_LAYOUT(n.layout), b, 0, 0);
    return b;
}

} // namespace

void UpdateScrollBars(GtkNode& n)
{
    CWnd* w = n.wnd;
    if (n.control || !w || !n.layout)
        return;
    const bool shown[2] = {w->IsScrollBarShown(SB_HORZ) != FALSE, w->IsScrollBarShown(SB_VERT) != FALSE};
    if (!shown[0] && !shown[1] && !n.scrollBars[0] && !n.scrollBars[1])
        return;
    SyncScope sync;
    CRect client;
    w->GetClientRect(&client);
    const int thick[2] = {GetSystemMetrics(SM_CYHSCROLL), GetSystemMetrics(SM_CXVSCROLL)};
    for (int bar : {SB_HORZ, SB_VERT}) {
        GtkWidget*& b = n.scrollBars[bar];
        if (!shown[bar]) {
            if (b)
                gtk_widget_hide(b);
            continue;
        }
        if (!b)
            b = MakeBar(n, bar);
        // The bars share the corner: each stops short of the other.
        const int other = bar == SB_VERT ? SB_HORZ : SB_VERT;
        const int along =
            std::max(1, (bar == SB_VERT ? client.Height() : client.Width()) - (shown[other] ? thick[other] : 0));
        if (bar == SB_VERT) {
            gtk_layout_move(GTK_LAYOUT(n.layout), b, std::max(0, client.Width() - thick[bar]), 0);
            gtk_widget_set_size_request(b, thick[bar], along);
        } else {
            gtk_layout_move(GTK_LAYOUT(n.layout), b, 0, std::max(0, client.Height() - thick[bar]));
            gtk_widget_set_size_request(b, along, thick[bar]);
        }
        // The model's range is that of the position; the page is the client area's extent along the bar.
        int lo = 0, hi = 0;
        w->GetScrollRange(bar, &lo, &hi);
        const double page = std::max(1, bar == SB_VERT ? client.Height() : client.Width());
        GtkAdjustment* a = gtk_range_get_adjustment(GTK_RANGE(b));
        gtk_adjustment_configure(a, w->GetScrollPos(bar), lo, hi + page, std::max(1.0, page / 10), page, page);
        gtk_widget_show(b);
    }
}

void RaiseScrollBars(GtkNode& n)
{
    SyncScope sync;
    for (GtkWidget* b : n.scrollBars) {
        if (!b)
            continue;
        int x = 0, y = 0;
        gtk_container_child_get(GTK_CONTAINER(n.layout), b, "x", &x, "y", &y, nullptr);
        g_object_ref(b);
        gtk_container_remove(GTK_CONTAINER(n.layout), b);
        gtk_layout_put(GTK_LAYOUT(n.layout), b, x, y);
        g_object_unref(b);
    }
}

void GtkBackend::ScrollBarsChanged(CWnd* w)
{
    if (GtkNode* n = impl().Find(w))
        UpdateScrollBars(*n);
}

} // namespace vistrel
