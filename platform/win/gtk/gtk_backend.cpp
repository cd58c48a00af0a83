#include "platform/win/gtk/gtk_backend.h"

#include "platform/win/dialog.h"
#include "platform/win/gtk/gtk_internal.h"

#include <algorithm>

namespace vistrel {

namespace {

GtkBackend* g_current = nullptr;

// Controls take the size their window has, as dialog templates lay them out: the theme's minimum
// heights and paddings, made for touch-sized widgets, would push an edit's text or a button's label
// out of a 12-unit-high control.
void UseCompactControls()
{
    static const char kCss[] = "entry { min-height: 0; padding-top: 0; padding-bottom: 0; padding-left: 3px;"
                               " padding-right: 3px; }"
                               "button { min-height: 0; min-width: 0; padding: 0 4px; }"
                               "combobox button, combobox entry { min-height: 0; padding-top: 0; padding-bottom: 0; }"
                               "combobox arrow { min-width: 10px; min-height: 10px; }"
                               "checkbutton, radiobutton { min-height: 0; padding: 0; }";
    GdkScreen* screen = gdk_screen_get_default();
    if (!screen)
        return;
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, kCss, -1, nullptr);
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

std::unique_ptr<WindowBackend> MakeGtkBackend()
{
    // Opening the display fails quietly without one; the caller then uses the headless backend.
    if (!gtk_init_check(nullptr, nullptr))
        return nullptr;
    UseCompactControls();
    return std::make_unique<GtkBackend>();
}

// The module registers its GTK backend when it loads (linked by a program, or loaded by the backend
// choice); nothing touches the display until a program asks for the backend.
struct Registration {
    Registration() { RegisterBackendFactory("gtk", &MakeGtkBackend); }
} g_registration;

struct Syncing {
    explicit Syncing(GtkBackend::Impl& i) : impl(i) { ++impl.syncing; }
    ~Syncing() { --impl.syncing; }
    GtkBackend::Impl& impl;
};

// ----- painting -----

gboolean OnDraw(GtkWidget* layout, cairo_t* cr, gpointer data)
{
    auto* n = static_cast<GtkNode*>(data);
    if (!gtk_cairo_should_draw_window(cr, gtk_layout_get_bin_window(GTK_LAYOUT(layout))) || !n->surface)
        return FALSE;
    // The retained surface is the window's picture; GTK's own children are drawn over it.
    Gdiplus::NativeSurface target(cr, n->surface->Width(), n->surface->Height());
    Gdiplus::BitBlt(target, 0, 0, n->surface->Width(), n->surface->Height(), *n->surface, 0, 0);
    DrawCaret(*n, cr);
    return FALSE;
}

gboolean PaintIdle(gpointer)
{
    GtkBackend::Impl* impl = CurrentImpl();
    if (!impl)
        return G_SOURCE_REMOVE;
    impl->paintIdle = 0;
    UpdateAllWindows();
    return G_SOURCE_REMOVE;
}

// ----- top-level windows -----

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data)
{
    auto* n = static_cast<GtkNode*>(data);
    // The window decides itself whether it closes.
    if (CWnd* w = CWnd::FromHandle(n->hwnd))
        w->SendMessage(WM_CLOSE);
    return TRUE;
}

gboolean OnConfigure(GtkWidget*, GdkEventConfigure* e, gpointer data)
{
    auto* n = static_cast<GtkNode*>(data);
    CWnd* w = CWnd::FromHandle(n->hwnd);
    GtkBackend::Impl* impl = CurrentImpl();
    if (!w || !impl || n->fullscreen)
        return FALSE;
    // A window with a header bar draws its own frame: its content is what GTK says is left of it.
    int width = e->width, height = e->height;
    if (n->headerBar)
        gtk_window_get_size(GTK_WINDOW(n->window), &width, &height);
    if (n->pendingSize) {
        // Our own request is still on its way; sizes before it are stale.
        if (width == n->askedSize.cx && height == n->askedSize.cy)
            n->pendingSize = false;
        return FALSE;
    }
    CRect r;
    w->GetWindowRect(&r);
    if (width != r.Width() || height != r.Height()) {
        // The user resized the window: the model follows.
        n->placedRect = CRect(r.left, r.top, r.left + width, r.top + height);
        w->MoveWindow(r.left, r.top, width, height);
    }
    return FALSE;
}

gboolean OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer data)
{
    auto* n = static_cast<GtkNode*>(data);
    if (CWnd* w = CWnd::FromHandle(n->hwnd))
        w->SetActiveWindow();
    return FALSE;
}

CRect ModelRect(CWnd* w)
{
    CRect r;
    w->GetWindowRect(&r);
    if (CWnd* p = w->GetStyle() & WS_CHILD ? w->GetParent() : nullptr)
        p->ScreenToClient(&r);
    return r;
}

// A pop-up without caption or frame whose rectangle covers the whole screen: GTK shows it as a
// fullscreen window, since a window manager keeps ordinary windows clear of panels.
bool CoversScreen(CWnd* w, const CRect& r)
{
    const DWORD style = w->GetStyle();
    if (!(style & WS_POPUP) || (style & (WS_CAPTION | WS_THICKFRAME | WS_DLGFRAME)) || (style & WS_CHILD))
        return false;
    const CSize screen = Backend().ScreenSize();
    return r.left <= 0 && r.top <= 0 && r.right >= screen.cx && r.bottom >= screen.cy;
}

// Moves a top-level window to the model's rectangle r. A window owned by another keeps the place the
// model gives it relative to its owner, measured from where the owner's client area shows (the
// window manager may have put the owner elsewhere than the model asked), and that place is its client
// area's (static gravity), whatever frame the window manager adds around it. A window over the whole
// screen stays where the screen is.
void MoveTopLevel(GtkNode& n, const CRect& r)
{
    GtkWindow* owner = CoversScreen(n.wnd, r) ? nullptr : gtk_window_get_transient_for(GTK_WINDOW(n.window));
    auto* o = owner ? static_cast<GtkNode*>(g_object_get_data(G_OBJECT(owner), "vistrel-node")) : nullptr;
    CWnd* ownerWnd = o ? CWnd::FromHandle(o->hwnd) : nullptr;
    GdkWindow* ow = ownerWnd ? gtk_widget_get_window(o->layout) : nullptr;
    if (ow && gdk_window_is_visible(ow)) {
        int ox = 0, oy = 0;
        gdk_window_get_origin(ow, &ox, &oy);
        CRect placed;
        ownerWnd->GetWindowRect(&placed);
        gtk_window_set_gravity(GTK_WINDOW(n.window), GDK_GRAVITY_STATIC);
        gtk_window_move(GTK_WINDOW(n.window), ox + r.left - placed.left, oy + r.top - placed.top);
        return;
    }
    gtk_window_move(GTK_WINDOW(n.window), r.left, r.top);
}

void PutChild(GtkNode& parent, GtkNode& child, const CRect& r)
{
    gtk_layout_put(GTK_LAYOUT(parent.layout), child.layout, r.left, r.top);
    parent.placed.push_back(child.hwnd);
}

// Puts the child layouts back into the model's z-order (bottom first) when they differ from it.
void Restack(GtkBackend::Impl& impl, GtkNode& parent)
{
    std::vector<HWND> want;
    for (CWnd* c : parent.wnd->Children())
        if (impl.Find(c))
            want.push_back(c->m_hWnd);
    if (want == parent.placed)
        return;
    for (HWND h : want) {
        GtkNode* c = impl.Find(h);
        g_object_ref(c->layout);
        gtk_container_remove(GTK_CONTAINER(parent.layout), c->layout);
    }
    parent.placed.clear();
    for (HWND h : want) {
        GtkNode* c = impl.Find(h);
        PutChild(parent, *c, c->placedRect);
        g_object_unref(c->layout);
    }
    RaiseScrollBars(parent);
}

} // namespace

GtkBackend::Impl* CurrentImpl()
{
    return g_current ? &g_current->impl() : nullptr;
}

GtkNode* TopNodeOf(GtkWidget* widget)
{
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    return top ? static_cast<GtkNode*>(g_object_get_data(G_OBJECT(top), "vistrel-node")) : nullptr;
}

POINT ModelScreenPoint(GtkWidget* widget, double xRoot, double yRoot)
{
    GtkNode* top = TopNodeOf(widget);
    CWnd* w = top ? CWnd::FromHandle(top->hwnd) : nullptr;
    if (!w || !gtk_widget_get_window(top->layout))
        return POINT{int(xRoot), int(yRoot)};
    int ox = 0, oy = 0;
    gdk_window_get_origin(gtk_widget_get_window(top->layout), &ox, &oy);
    CRect r;
    w->GetWindowRect(&r);
    return POINT{r.left + int(xRoot) - ox, r.top + int(yRoot) - oy};
}

GtkBackend::GtkBackend() : impl_(std::make_unique<Impl>())
{
    g_current = this;
    // Page units and fonts are measured at 96 pixels per inch, whatever the monitor says.
    if (GdkScreen* s = gdk_screen_get_default())
        gdk_screen_set_resolution(s, 96.0);
    StartCaretBlink();
}

GtkBackend::~GtkBackend()
{
    if (g_current == this)
        g_current = nullptr;
    if (impl_->paintIdle)
        g_source_remove(impl_->paintIdle);
}

GtkBackend* GtkBackend::Current()
{
    return dynamic_cast<GtkBackend*>(&Backend());
}

uint64_t GtkBackend::TickCount()
{
    return uint64_t(g_get_monotonic_time() / 1000);
}

namespace {

struct TimerWake {
    bool fired = false;
};

gboolean TimerDue(gpointer data)
{
    static_cast<TimerWake*>(data)->fired = true;
    FireDueTimers();
    return G_SOURCE_REMOVE;
}

} // namespace

bool GtkBackend::WaitForEvents()
{
    // The earliest due timer arms a timeout for this one blocking iteration.
    uint64_t due = NextTimerDue();
    TimerWake wake;
    guint source = 0;
    if (due != UINT64_MAX) {
        uint64_t now = TickCount();
        guint delay = due > now ? guint(std::min<uint64_t>(due - now, 60000)) : 0;
        source = g_timeout_add_full(G_PRIORITY_DEFAULT, delay, &TimerDue, &wake, nullptr);
    }
    g_main_context_iteration(nullptr, TRUE);
    if (source && !wake.fired)
        g_source_remove(source);
    // What else the display has sent meanwhile is read into the queue before any of it is handled,
    // as a window system gives a slow loop the pointer's latest position: the queue reads a run of
    // mouse moves as its last one. A bounded number, so that a display that never stops sending
    // does not keep the loop from its messages.
    DispatchHold hold;
    for (int events = 0; events < 256 && gdk_events_pending(); ++events)
        g_main_context_iteration(nullptr, FALSE);
    return true;
}

void GtkBackend::Sleep(uint32_t ms)
{
    // GTK keeps drawing frames while the thread sleeps, so what was drawn on a client DC shows; input
    // arriving meanwhile waits in the queue and no timer fires.
    DispatchHold hold;
    const gint64 end = g_get_monotonic_time() + gint64(ms) * 1000;
    for (;;) {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        const gint64 now = g_get_monotonic_time();
        if (now >= end)
            return;
        g_usleep(gulong(std::min<gint64>(end - now, 4000)));
    }
}

void GtkBackend::RunUntilIdle()
{
    GdkDisplay* display = gdk_display_get_default();
    const gint64 start = g_get_monotonic_time();
    gint64 quietSince = start;
    // Until nothing happened for a few frames: GTK's frame clock lays out and draws on timeouts of its own.
    for (;;) {
        PumpMessages();
        if (NextTimerDue() <= TickCount())
            FireDueTimers();
        if (AnyUpdatePending())
            UpdateAllWindows();
        if (display)
            gdk_display_sync(display);
        bool busy = false;
        while (g_main_context_iteration(nullptr, FALSE))
            busy = true;
        gint64 now = g_get_monotonic_time();
        if (busy || MessagesPending() || AnyUpdatePending())
            quietSince = now;
        else if (now - quietSince >= 40000)
            break;
        if (now - start > 5000000)
            break;
        if (!busy)
            g_usleep(2000);
    }
}

void GtkBackend::Reset()
{
    // The pointer that the last test's input left over its windows would lie over the next test's;
    // its move is delivered before the input state is cleared.
    if (CentrePointer())
        RunUntilIdle();
    ClearHooks();
    ResetInputState();
    if (CWnd::GetCapture())
        ReleaseCapture();
}

// ----- windows -----

void GtkBackend::WindowCreated(CWnd* w)
{
    Impl& impl = *impl_;
    Syncing sync(impl);
    auto node = std::make_unique<GtkNode>();
    GtkNode& n = *node;
    n.wnd = w;
    n.hwnd = w->m_hWnd;
    n.layout = gtk_layout_new(nullptr, nullptr);
    gtk_widget_set_app_paintable(n.layout, TRUE);
    g_signal_connect(n.layout, "draw", G_CALLBACK(OnDraw), &n);
    ConnectPointerInput(n.layout);
    g_object_set_data(G_OBJECT(n.layout), "vistrel-node", &n);
    CRect r = ModelRect(w);
    n.placedRect = r;
    GtkNode* parent = (w->GetStyle() & WS_CHILD) ? impl.Find(w->GetParent()) : nullptr;
    if (parent) {
        gtk_widget_set_size_request(n.layout, std::max(1, r.Width()), std::max(1, r.Height()));
        PutChild(*parent, n, r);
        RaiseScrollBars(*parent);
        n.placedVisible = (w->GetStyle() & WS_VISIBLE) != 0;
        gtk_widget_set_visible(n.layout, n.placedVisible);
    } else {
        n.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        g_object_set_data(G_OBJECT(n.window), "vistrel-node", &n);
        gtk_container_add(GTK_CONTAINER(n.window), n.layout);
        gtk_widget_show(n.layout);
        gtk_window_set_title(GTK_WINDOW(n.window), ShownText(w->GetWindowText()).c_str());
        // A pop-up without caption has no frame.
        if ((w->GetStyle() & WS_POPUP) && (w->GetStyle() & WS_CAPTION) != WS_CAPTION)
            gtk_window_set_decorated(GTK_WINDOW(n.window), FALSE);
        // Owned by its owner's top-level window: the window manager keeps it above that one.
        if (CWnd* owner = w->GetParent())
            if (GtkNode* o = impl.Find(owner->GetTopLevelParent()); o && o->window)
                gtk_window_set_transient_for(GTK_WINDOW(n.window), GTK_WINDOW(o->window));
        MoveTopLevel(n, r);
        gtk_window_set_default_size(GTK_WINDOW(n.window), std::max(1, r.Width()), std::max(1, r.Height()));
        g_signal_connect(n.window, "delete-event", G_CALLBACK(OnDelete), &n);
        g_signal_connect(n.window, "configure-event", G_CALLBACK(OnConfigure), &n);
        g_signal_connect(n.window, "focus-in-event", G_CALLBACK(OnFocusIn), &n);
        ConnectKeyInput(n.window);
        // Pointer input beyond the client area while the capture holds the pointer.
        ConnectPointerInput(n.window);
    }
    if (IsNativeControl(w))
        MakeControlWidget(n);
    w->m_pNative = &n;
    impl.nodes[n.hwnd] = std::move(node);
    if (!parent)
        WindowChanged(w);
}

void GtkBackend::WindowDestroyed(CWnd* w)
{
    Impl& impl = *impl_;
    auto it = impl.nodes.find(w->m_hWnd);
    if (it == impl.nodes.end())
        return;
    Syncing sync(impl);
    std::unique_ptr<GtkNode> n = std::move(it->second);
    impl.nodes.erase(it);
    w->m_pNative = nullptr;
    for (auto& [h, other] : impl.nodes)
        std::erase(other->placed, n->hwnd);
    g_object_set_data(G_OBJECT(n->layout), "vistrel-node", nullptr);
    if (n->window) {
        g_object_set_data(G_OBJECT(n->window), "vistrel-node", nullptr);
        g_signal_handlers_disconnect_by_data(n->window, n.get());
        gtk_widget_destroy(n->window);
    } else {
        g_signal_handlers_disconnect_by_data(n->layout, n.get());
        gtk_widget_destroy(n->layout);
    }
}

void GtkBackend::WindowChanged(CWnd* w)
{
    Impl& impl = *impl_;
    GtkNode* n = impl.Find(w);
    if (!n)
        return;
    Syncing sync(impl);
    CRect r = ModelRect(w);
    bool visible = (w->GetStyle() & WS_VISIBLE) != 0;
    if (n->window) {
        if (r.TopLeft() != n->placedRect.TopLeft())
            MoveTopLevel(*n, r);
        if (r.Size() != n->placedRect.Size()) {
            n->pendingSize = gtk_widget_get_mapped(n->window);
            n->askedSize = CSize(std::max(1, r.Width()), std::max(1, r.Height()));
            gtk_window_resize(GTK_WINDOW(n->window), n->askedSize.cx, n->askedSize.cy);
        }
        gtk_window_set_title(GTK_WINDOW(n->window), ShownText(w->GetWindowText()).c_str());
        UpdateWindowFrame(*n);
        if (const bool full = CoversScreen(w, r); full != n->fullscreen) {
            n->fullscreen = full;
            if (full)
                gtk_window_fullscreen(GTK_WINDOW(n->window));
            else
                gtk_window_unfullscreen(GTK_WINDOW(n->window));
        }
        if (visible != n->placedVisible) {
            if (visible) {
                // Shown while its owner is disabled, as a modal dialog disables it first: modal to
                // the owner, a dialog to the window manager, both told before the window maps.
                CWnd* owner = w->GetParent();
                if (owner && !owner->GetTopLevelParent()->IsWindowEnabled() &&
                    gtk_window_get_transient_for(GTK_WINDOW(n->window))) {
                    gtk_window_set_modal(GTK_WINDOW(n->window), TRUE);
                    if (!gtk_widget_get_realized(n->window))
                        gtk_window_set_type_hint(GTK_WINDOW(n->window), GDK_WINDOW_TYPE_HINT_DIALOG);
                }
                MoveTopLevel(*n, r);
                gtk_window_resize(GTK_WINDOW(n->window), std::max(1, r.Width()), std::max(1, r.Height()));
                gtk_window_present(GTK_WINDOW(n->window));
            } else {
                gtk_widget_hide(n->window);
            }
        }
    } else {
        GtkNode* parent = impl.Find(w->GetParent());
        if (parent && gtk_widget_get_parent(n->layout) != parent->layout) {
            // Moved to another parent window.
            g_object_ref(n->layout);
            if (GtkWidget* old = gtk_widget_get_parent(n->layout))
                gtk_container_remove(GTK_CONTAINER(old), n->layout);
            for (auto& [h, other] : impl.nodes)
                std::erase(other->placed, n->hwnd);
            PutChild(*parent, *n, r);
            g_object_unref(n->layout);
        }
        if (parent && r.TopLeft() != n->placedRect.TopLeft())
            gtk_layout_move(GTK_LAYOUT(parent->layout), n->layout, r.left, r.top);
        if (r.Size() != n->placedRect.Size())
            gtk_widget_set_size_request(n->layout, std::max(1, r.Width()), std::max(1, r.Height()));
        if (visible != n->placedVisible)
            gtk_widget_set_visible(n->layout, visible);
        if (parent)
            Restack(impl, *parent);
    }
    n->placedRect = r;
    n->placedVisible = visible;
    if (n->control)
        UpdateControlWidget(*n);
    else
        UpdateScrollBars(*n);
}

CSize GtkBackend::ScreenSize()
{
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = display ? gdk_display_get_primary_monitor(display) : nullptr;
    if (!monitor && display)
        monitor = gdk_display_get_monitor(display, 0);
    if (!monitor)
        return WindowBackend::ScreenSize();
    GdkRectangle area;
    gdk_monitor_get_geometry(monitor, &area);
    return CSize(area.width, area.height);
}

void GtkBackend::Beep(UINT)
{
    if (GdkDisplay* display = gdk_display_get_default())
        gdk_display_beep(display);
}

void GtkBackend::InvalidateRequested(CWnd* w)
{
    // A native label shows the colours its parent gives it now (they may follow hover or state).
    if (GtkNode* n = impl_->Find(w); n && n->control && dynamic_cast<CStatic*>(w))
        UpdateControlWidget(*n);
    // Painting runs from the loop, before GTK draws the frame.
    if (!impl_->paintIdle)
        impl_->paintIdle = g_idle_add_full(G_PRIORITY_HIGH_IDLE, &PaintIdle, nullptr, nullptr);
}

Gdiplus::Surface* GtkBackend::PaintSurface(CWnd* w, const RECT* drawn)
{
    GtkNode* n = impl_->Find(w);
    if (!n || n->control)
        return nullptr;
    CRect r;
    w->GetClientRect(&r);
    if (r.IsRectEmpty())
        return nullptr;
    auto& s = n->surface;
    bool fresh = false;
    if (!s || s->Width() != r.Width() || s->Height() != r.Height()) {
        s = std::make_unique<Gdiplus::MemorySurface>(r.Width(), r.Height());
        s->Clear(Gdiplus::Color(255, 255, 255, 255));
        fresh = true;
    }
    // What is drawn now, in a paint or through a client DC, shows at the next frame: the part drawn
    // on, or all of a new surface. A drag repaints a few pixels of a large view; showing the whole
    // window anew for each step would copy all of it.
    CRect area;
    if (drawn && !fresh && area.IntersectRect(*drawn, r))
        gtk_widget_queue_draw_area(n->layout, area.left, area.top, area.Width(), area.Height());
    else if (!drawn || fresh)
        gtk_widget_queue_draw(n->layout);
    return s.get();
}

void GtkBackend::CaptureChanged(CWnd* w)
{
    Impl& impl = *impl_;
    GdkDisplay* display = gdk_display_get_default();
    GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
    if (!seat)
        return;
    if (impl.grabbing) {
        gdk_seat_ungrab(seat);
        impl.grabbing = false;
    }
    // The capturing window's top level takes the pointer, so that motion beyond it still arrives;
    // the model then routes it to the capturing window.
    GtkNode* top = w ? impl.Find(w->GetTopLevelParent()) : nullptr;
    GdkWindow* gw = top && top->window ? gtk_widget_get_window(top->window) : nullptr;
    if (gw && gdk_window_is_visible(gw))
        impl.grabbing = gdk_seat_grab(seat, gw, GDK_SEAT_CAPABILITY_ALL_POINTING, TRUE, nullptr, nullptr, nullptr,
                                      nullptr) == GDK_GRAB_SUCCESS;
}

PixelBuffer GtkBackend::CaptureWindow(CWnd* topLevel)
{
    RunUntilIdle();
    GtkNode* n = impl_->Find(topLevel);
    if (!n)
        return PixelBuffer();
    CRect r;
    topLevel->GetClientRect(&r);
    PixelBuffer out(r.Width(), r.Height(), 0xFFFFFFFFu);
    if (out.IsEmpty())
        return out;
    // The layout and every widget in it drawn into the buffer's pixels (cairo's ARGB32 is 0xAARRGGBB).
    cairo_surface_t* target = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(out.Data()), CAIRO_FORMAT_ARGB32, out.Width(), out.Height(), out.Width() * 4);
    cairo_t* cr = cairo_create(target);
    gtk_widget_draw(n->layout, cr);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    for (size_t i = 0; i < out.PixelCount(); ++i) {
        uint32_t p = out.Data()[i];
        uint32_t a = p >> 24;
        if (a == 255)
            continue;
        if (a == 0) {
            out.Data()[i] = 0;
            continue;
        }
        auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
        out.Data()[i] = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
    }
    return out;
}

void GtkBackend::FocusChanged(CWnd* w)
{
    Impl& impl = *impl_;
    Syncing sync(impl);
    GtkNode* n = impl.Find(w);
    GtkNode* top = w ? impl.Find(w->GetTopLevelParent()) : nullptr;
    if (!top || !top->window)
        return;
    // Native controls take GTK's focus; a custom window leaves it to nobody, as its keys come through
    // the top-level window.
    if (n && n->control) {
        // A control made of several widgets names the one that takes the focus.
        auto* inner = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(n->control), "vistrel-focus"));
        gtk_widget_grab_focus(inner ? inner : n->control);
    } else
        gtk_window_set_focus(GTK_WINDOW(top->window), nullptr);
}

} // namespace vistrel
