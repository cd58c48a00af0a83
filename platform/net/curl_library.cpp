#include "platform/net/curl_library.h"

#include "platform/base/trusted_library.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

namespace vistrel::net {

namespace {

// The name libcurl 7 and 8 are installed under; the loader looks for it where it looks for the
// libraries a program links.
constexpr const char* kCurlLibraryName = "libcurl.so.4";

// The folders the loader searches for a library this one opens: LD_LIBRARY_PATH, this library's run
// path, then the system's folders.
std::vector<std::string> LoaderFolders()
{
    std::vector<std::string> folders;
    Dl_info info{};
    void* self = nullptr;
    if (dladdr(reinterpret_cast<void*>(&Curl), &info) && info.dli_fname)
        self = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (!self)
        self = dlopen(nullptr, RTLD_LAZY);
    Dl_serinfo size{};
    if (self && dlinfo(self, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size >= sizeof(Dl_serinfo)) {
        std::vector<std::max_align_t> buffer((size.dls_size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
        auto* list = reinterpret_cast<Dl_serinfo*>(buffer.data());
        *list = size;
        if (dlinfo(self, RTLD_DI_SERINFOSIZE, list) == 0 && dlinfo(self, RTLD_DI_SERINFO, list) == 0)
            for (unsigned i = 0; i < list->dls_cnt; ++i)
                if (list->dls_serpath[i].dls_name)
                    folders.push_back(list->dls_serpath[i].dls_name);
    }
    if (self)
        dlclose(self);
    return folders;
}

// libcurl where it is in the process already; else from the first of the loader's folders that
// holds it, under the rule of every library loaded by path.
void* OpenCurl(std::string* why)
{
    if (void* loaded = ::dlopen(kCurlLibraryName, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD))
        return loaded;
    for (const std::string& folder : LoaderFolders()) {
        // A folder named relative to the current one is passed over, as the rule would refuse it.
        if (folder.empty() || folder[0] != '/')
            continue;
        const std::string path = folder + (folder.back() == '/' ? "" : "/") + kCurlLibraryName;
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0)
            return LoadTrustedLibrary(path, why);
    }
    *why = std::string(kCurlLibraryName) + " is in none of the library folders";
    return nullptr;
}

const CurlLibrary* Load()
{
    std::string why;
    void* handle = OpenCurl(&why);
    if (!handle) {
        // Said once: every transfer fails from now on.
        std::fprintf(stderr, "vistrel: transfers fail: libcurl not loaded: %s\n", why.c_str());
        return nullptr;
    }
    static CurlLibrary library;
    bool complete = true;
    const char* missing = nullptr;
    auto find = [&](auto& slot, const char* name) {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(::dlsym(handle, name));
        if (!slot && !missing)
            missing = name;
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
        std::fprintf(stderr, "vistrel: transfers fail: libcurl not loaded: %s has no %s\n", kCurlLibraryName, missing);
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
