#include "platform/base/content_type.h"

#include <algorithm>
#include <gio/gio.h>

namespace vistrel {

namespace {

bool Runnable(const char* name, const uint8_t* data, size_t size)
{
    gboolean uncertain = FALSE;
    gchar* type = g_content_type_guess(name, data, gsize(size), &uncertain);
    if (!type)
        return false;
    const bool runnable =
        g_content_type_can_be_executable(type) &&
        (!g_content_type_is_a(type, "text/plain") || g_content_type_is_a(type, "application/x-executable"));
    g_free(type);
    return runnable;
}

} // namespace

bool ContentCanBeExecutable(const std::string& name, const uint8_t* data, size_t size)
{
    // The database's magic rules look at the first few kilobytes only.
    const size_t head = data ? std::min<size_t>(size, 65536) : 0;
    return Runnable(name.empty() ? nullptr : name.c_str(), data, head) || (head && Runnable(nullptr, data, head));
}

} // namespace vistrel
