// Cursors and the caret on the display: our cursor pictures with their hot spots and the system's
// shapes become GDK cursors of the top-level window under the pointer; the caret blinks, drawn over
// the retained picture of the window that holds it.

#include "platform/win/cursor.h"
#include "platform/win/gtk/gtk_internal.h"

#include <map>

namespace vistrel {

namespace {

const char* NamedCursor(int systemId)
{
    switch (systemId) {
    case 32513:
        return "text";
    case 32514:
        return "wait";
    case 32515:
        return "crosshair";
    case 32642:
        return "nwse-resize";
    case 32643:
        return "nesw-resize";
    case 32644:
        return "ew-resize";
    case 32645:
        return "ns-resize";
    case 32646:
        return "move";
    case 32648:
        return "not-allowed";
    case 32649:
        return "pointer";
    default:
        return "default";
    }
}

GdkCursor* GdkCursorOf(HCURSOR c)
{
    static auto* cache = new std::map<HCURSOR, GdkCursor*>;
    auto it = cache->find(c);
    if (it != cache->end())
        return it->second;
    GdkDisplay* d = gdk_display_get_default();
    GdkCursor* made = nullptr;
    if (c && c->systemId == 0 && !c->picture.IsEmpty()) {
        // Our own picture, as non-premultiplied RGBA rows.
        const PixelBuffer& p = c->picture;
        GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, p.Width(), p.Height());
        guchar* px = gdk_pixbuf_get_pixels(pb);
        int stride = gdk_pixbuf_get_rowstride(pb);
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x) {
                uint32_t v = p.GetPixel(x, y);
                guchar* o = px + y * stride + x * 4;
                o[0] = guchar(v >> 16);
                o[1] = guchar(v >> 8);
                o[2] = guchar(v);
                o[3] = guchar(v >> 24);
            }
        made = gdk_cursor_new_from_pixbuf(d, pb, std::clamp(int(c->hotSpot.x), 0, p.Width() - 1),
                                          std::clamp(int(c->hotSpot.y), 0, p.Height() - 1));
        g_object_unref(pb);
    } else {
        made = gdk_cursor_new_from_name(d, NamedCursor(c ? c->systemId : 32512));
        if (!made)
            made = gdk_cursor_new_for_display(d, GDK_LEFT_PTR);
    }
    (*cache)[c] = made;
    return made;
}

// ----- caret -----

constexpr guint kBlinkMs = 530; // GetCaretBlinkTime's usual value

struct CaretView {
    HWND shownIn = nullptr;
    bool on = true;
    guint timer = 0;
};

CaretView& View()
{
    static auto* v = new CaretView;
    return *v;
}

void QueueCaretDraw(HWND h)
{
    GtkBackend::Impl* impl = CurrentImpl();
    if (GtkNode* n = impl ? impl->Find(h) : nullptr)
        gtk_widget_queue_draw(n->layout);
}

gboolean Blink(gpointer)
{
    CaretView& v = View();
    const CaretState& c = Caret();
    HWND owner = CWnd::FromHandle(c.owner) && c.hideCount == 0 ? c.owner : nullptr;
    if (owner != v.shownIn) {
        QueueCaretDraw(v.shownIn);
        v.shownIn = owner;
        v.on = true;
    } else {
        v.on = !v.on;
    }
    if (owner)
        QueueCaretDraw(owner);
    return G_SOURCE_CONTINUE;
}

} // namespace

void GtkBackend::CursorChanged(HCURSOR c)
{
    impl_->cursor = c;
    GtkNode* top = impl_->pointerTop ? impl_->Find(impl_->pointerTop) : nullptr;
    GdkWindow* gw = top && top->window ? gtk_widget_get_window(top->window) : nullptr;
    if (gw)
        gdk_window_set_cursor(gw, GdkCursorOf(c));
}

void StartCaretBlink()
{
    CaretView& v = View();
    if (!v.timer)
        v.timer = g_timeout_add(kBlinkMs, &Blink, nullptr);
}

void DrawCaret(GtkNode& n, cairo_t* cr)
{
    const CaretState& c = Caret();
    CaretView& v = View();
    if (c.owner != n.hwnd || c.hideCount != 0 || !v.on || v.shownIn != n.hwnd)
        return;
    // The caret inverts what it covers, as the system's does.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, c.pos.x, c.pos.y, c.size.cx, c.size.cy);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace vistrel
