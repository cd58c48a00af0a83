// The desktop's default application for a file or an address: GIO looks up the handler of the file's
// content type or of the address's scheme and starts it with the URI as an argument (no shell is
// involved).

#include "platform/win/gtk/gtk_backend.h"
#include "platform/win/gtk/gtk_internal.h"

#include <gio/gio.h>

namespace vistrel {

bool GtkBackend::OpenDocument(const std::string& path)
{
    GError* error = nullptr;
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
    if (!uri) {
        g_clear_error(&error);
        return false;
    }
    const gboolean launched = g_app_info_launch_default_for_uri(uri, nullptr, &error);
    g_free(uri);
    g_clear_error(&error);
    return launched != FALSE;
}

bool GtkBackend::OpenUrl(const std::string& url)
{
    GError* error = nullptr;
    const gboolean launched = g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error);
    g_clear_error(&error);
    return launched != FALSE;
}

} // namespace vistrel
