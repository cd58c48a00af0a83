// The drag image in GTK: an undecorated popup window showing the picture, its hot spot under the
// pointer.

#include "platform/win/gtk/gtk_internal.h"
#include "platform/win/image_list.h"

namespace vistrel {

namespace {

gboolean OnDrawDragImage(GtkWidget*, cairo_t* cr, gpointer data)
{
    auto* impl = static_cast<GtkBackend::Impl*>(data);
    if (!impl->dragPicture)
        return FALSE;
    const int w = impl->dragPicture->Width(), h = impl->dragPicture->Height();
    Gdiplus::NativeSurface target(cr, w, h);
    Gdiplus::BitBlt(target, 0, 0, w, h, *impl->dragPicture, 0, 0);
    return TRUE;
}

} // namespace

void GtkBackend::DragImageChanged(const DragImageState& d)
{
    Impl& impl = *impl_;
    if (!d.dragging || !d.visible || d.image.IsEmpty()) {
        if (impl.dragWindow)
            gtk_widget_hide(impl.dragWindow);
        if (!d.dragging && impl.dragWindow) {
            gtk_widget_destroy(impl.dragWindow);
            impl.dragWindow = nullptr;
            impl.dragPicture.reset();
        }
        return;
    }
    if (!impl.dragWindow) {
        impl.dragWindow = gtk_window_new(GTK_WINDOW_POPUP);
        gtk_widget_set_app_paintable(impl.dragWindow, TRUE);
        g_signal_connect(impl.dragWindow, "draw", G_CALLBACK(OnDrawDragImage), &impl);
        // The picture lies under the pointer; the pointer's input passes through it to the windows
        // below, as a drag image takes none.
        gtk_widget_realize(impl.dragWindow);
        cairo_region_t* none = cairo_region_create();
        gdk_window_input_shape_combine_region(gtk_widget_get_window(impl.dragWindow), none, 0, 0);
        cairo_region_destroy(none);
    }
    // Transparent pixels show the window face, as a drag image without a composited screen does.
    auto picture = std::make_unique<Gdiplus::MemorySurface>(d.image.Width(), d.image.Height());
    picture->Clear(Gdiplus::Color(255, 255, 255, 255));
    Gdiplus::MemorySurface image(d.image);
    Gdiplus::BitBlt(*picture, 0, 0, d.image.Width(), d.image.Height(), image, 0, 0, Gdiplus::BlitOver);
    impl.dragPicture = std::move(picture);
    gtk_window_resize(GTK_WINDOW(impl.dragWindow), d.image.Width(), d.image.Height());
    gtk_window_move(GTK_WINDOW(impl.dragWindow), d.screen.x - d.hotSpot.x, d.screen.y - d.hotSpot.y);
    gtk_widget_show(impl.dragWindow);
    gtk_widget_queue_draw(impl.dragWindow);
}

PixelBuffer GtkBackend::CaptureDragImage(POINT* screenTopLeft)
{
    RunUntilIdle();
    Impl& impl = *impl_;
    if (!impl.dragWindow || !gtk_widget_get_visible(impl.dragWindow) || !impl.dragPicture)
        return PixelBuffer();
    int x = 0, y = 0;
    gtk_window_get_position(GTK_WINDOW(impl.dragWindow), &x, &y);
    if (screenTopLeft)
        *screenTopLeft = POINT{x, y};
    const int w = impl.dragPicture->Width(), h = impl.dragPicture->Height();
    PixelBuffer out(w, h, 0xFFFFFFFFu);
    if (out.IsEmpty())
        return out;
    // The window drawn as the screen shows it.
    cairo_surface_t* target = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(out.Data()),
                                                                  CAIRO_FORMAT_ARGB32, w, h, w * 4);
    cairo_t* cr = cairo_create(target);
    gtk_widget_draw(impl.dragWindow, cr);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    return out;
}

} // namespace vistrel
