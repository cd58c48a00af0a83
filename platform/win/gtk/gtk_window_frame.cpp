// What a top-level window's frame shows beyond its title: the icons the window was given (WM_SETICON)
// and, once a program extended the window's system menu, a menu button in a header bar that shows
// that menu; choosing an item posts WM_SYSCOMMAND with its id to the window.

#include "platform/win/gtk/gtk_internal.h"
#include "platform/win/icons.h"
#include "platform/win/sys_menu.h"

namespace vistrel {

GdkPixbuf* PixbufOf(const PixelBuffer& px)
{
    if (px.IsEmpty())
        return nullptr;
    GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, px.Width(), px.Height());
    if (!pb)
        return nullptr;
    guchar* data = gdk_pixbuf_get_pixels(pb);
    const int stride = gdk_pixbuf_get_rowstride(pb);
    for (int y = 0; y < px.Height(); ++y)
        for (int x = 0; x < px.Width(); ++x) {
            const uint32_t p = px.GetPixel(x, y);
            guchar* d = data + y * stride + x * 4;
            d[0] = guchar(p >> 16);
            d[1] = guchar(p >> 8);
            d[2] = guchar(p);
            d[3] = guchar(p >> 24);
        }
    return pb;
}

namespace {

// "&About..." as GTK's "_About..."; "&&" is a plain '&' and a plain '_' doubled. The key hint after a
// tab is left out.
std::string MenuLabel(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
        const char c = text[i];
        if (c == '&' && i + 1 < text.size() && text[i + 1] == '&') {
            out += '&';
            ++i;
        } else if (c == '&') {
            out += '_';
        } else if (c == '_') {
            out += "__";
        } else {
            out += c;
        }
    }
    return out;
}

struct Choice {
    HWND window;
    UINT id;
};

void OnItemActivate(GtkMenuItem*, gpointer data)
{
    auto* c = static_cast<Choice*>(data);
    // Posted, so that what the command runs (a modal dialog) starts after the menu has gone.
    if (CWnd* w = CWnd::FromHandle(c->window))
        w->PostMessage(WM_SYSCOMMAND, WPARAM(c->id), 0);
}

void OnMenuButtonClicked(GtkButton* button, gpointer data)
{
    auto* n = static_cast<GtkNode*>(data);
    CMenu* menu = FindSystemMenu(n->hwnd);
    if (!menu)
        return;
    GtkWidget* popup = gtk_menu_new();
    for (const auto& item : menu->Items()) {
        // Moving and sizing belong to the window manager here.
        if (item.id == SC_MOVE || item.id == SC_SIZE || item.popup)
            continue;
        GtkWidget* mi = (item.flags & MF_SEPARATOR)
                            ? gtk_separator_menu_item_new()
                            : gtk_menu_item_new_with_mnemonic(ShownText(MenuLabel(item.text)).c_str());
        if (!(item.flags & MF_SEPARATOR)) {
            gtk_widget_set_sensitive(mi, (item.flags & (MF_GRAYED | MF_DISABLED)) == 0);
            g_signal_connect_data(
                mi, "activate", G_CALLBACK(OnItemActivate), new Choice{n->hwnd, item.id},
                [](gpointer d, GClosure*) { delete static_cast<Choice*>(d); }, GConnectFlags(0));
        }
        gtk_menu_shell_append(GTK_MENU_SHELL(popup), mi);
    }
    gtk_widget_show_all(popup);
    // The menu goes when it closes.
    g_signal_connect(popup, "deactivate", G_CALLBACK(+[](GtkMenuShell* m, gpointer) {
                         g_idle_add(
                             [](gpointer w) {
                                 gtk_widget_destroy(GTK_WIDGET(w));
                                 return G_SOURCE_REMOVE;
                             },
                             m);
                     }),
                     nullptr);
    gtk_menu_popup_at_widget(GTK_MENU(popup), GTK_WIDGET(button), GDK_GRAVITY_SOUTH_WEST, GDK_GRAVITY_NORTH_WEST,
                             nullptr);
}

} // namespace

void UpdateWindowFrame(GtkNode& n)
{
    if (!n.window || !n.wnd)
        return;
    CWnd* w = n.wnd;
    HICON big = WindowIcon(n.hwnd, true), small = WindowIcon(n.hwnd, false);
    if (big != n.shownIcons[0] || small != n.shownIcons[1]) {
        n.shownIcons[0] = big;
        n.shownIcons[1] = small;
        GList* list = nullptr;
        for (HICON icon : {big, small})
            for (bool smallPicture : {false, true})
                if (GdkPixbuf* pb = PixbufOf(IconPixels(icon, smallPicture)))
                    list = g_list_append(list, pb);
        gtk_window_set_icon_list(GTK_WINDOW(n.window), list);
        g_list_free_full(list, g_object_unref);
    }
    // The header bar is made before the window first shows, as GTK asks of a title bar.
    if (!n.headerBar && SystemMenuExtended(n.hwnd) && !gtk_widget_get_realized(n.window)) {
        n.headerBar = gtk_header_bar_new();
        gtk_header_bar_set_show_close_button(GTK_HEADER_BAR(n.headerBar), TRUE);
        GtkWidget* button = gtk_button_new_from_icon_name("open-menu-symbolic", GTK_ICON_SIZE_BUTTON);
        gtk_widget_set_tooltip_text(button, "Window menu");
        gtk_widget_set_name(button, "vistrel-system-menu");
        g_signal_connect(button, "clicked", G_CALLBACK(OnMenuButtonClicked), &n);
        gtk_header_bar_pack_start(GTK_HEADER_BAR(n.headerBar), button);
        gtk_widget_show_all(n.headerBar);
        gtk_window_set_titlebar(GTK_WINDOW(n.window), n.headerBar);
    }
    if (n.headerBar)
        gtk_header_bar_set_title(GTK_HEADER_BAR(n.headerBar), ShownText(w->GetWindowText()).c_str());
}

} // namespace vistrel
