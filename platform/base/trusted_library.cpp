#include "platform/base/trusted_library.h"

#include "platform/base/regular_file.h"

#include <dlfcn.h>

namespace vistrel {

bool IsTrustedLibrary(const std::string& path, std::string* why)
{
    std::string reason;
    if (path.empty() || path[0] != '/')
        reason = "not an absolute path";
    else
        IsOwnedRegularFile(path.c_str(), &reason);
    if (reason.empty())
        return true;
    if (why)
        *why = path + ": " + reason;
    return false;
}

void* LoadTrustedLibrary(const std::string& path, std::string* why)
{
    if (!IsTrustedLibrary(path, why))
        return nullptr;
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle && why) {
        const char* text = dlerror();
        *why = text ? text : path + ": cannot load the library";
    }
    return handle;
}

} // namespace vistrel
