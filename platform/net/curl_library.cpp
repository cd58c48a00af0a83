#include "platform/net/curl_library.h"

#include <dlfcn.h>

#include <type_traits>

namespace vistrel::net {

namespace {

// The name libcurl 7 and 8 are installed under; the loader looks for it where it looks for the
// libraries a program links.
constexpr const char* kCurlLibraryName = "libcurl.so.4";

const CurlLibrary* Load()
{
    void* handle = ::dlopen(kCurlLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    static CurlLibrary library;
    bool complete = true;
    auto find = [&](auto& slot, const char* name) {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(::dlsym(handle, name));
        complete = complete && slot;
    };
    find(library.global_init, "curl_global_init");
    find(library.easy_init, "curl_easy_init");
    find(library.easy_setopt, "curl_easy_setopt");
    find(library.easy_perform, "curl_easy_perform");
    find(library.easy_getinfo, "curl_easy_getinfo");
    find(library.easy_cleanup, "curl_easy_cleanup");
    find(library.slist_append, "curl_slist_append");
    find(library.slist_free_all, "curl_slist_free_all");
    find(library.multi_init, "curl_multi_init");
    find(library.multi_add_handle, "curl_multi_add_handle");
    find(library.multi_remove_handle, "curl_multi_remove_handle");
    find(library.multi_perform, "curl_multi_perform");
    find(library.multi_poll, "curl_multi_poll");
    find(library.multi_info_read, "curl_multi_info_read");
    find(library.multi_cleanup, "curl_multi_cleanup");
    find(library.url, "curl_url");
    find(library.url_cleanup, "curl_url_cleanup");
    find(library.url_set, "curl_url_set");
    find(library.url_get, "curl_url_get");
    find(library.free, "curl_free");
    if (!complete) {
        ::dlclose(handle);
        return nullptr;
    }
    return &library;
}

} // namespace

const CurlLibrary* Curl()
{
    static const CurlLibrary* const library = Load();
    return library;
}

} // namespace vistrel::net
