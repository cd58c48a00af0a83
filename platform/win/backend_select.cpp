#include "platform/win/window_backend.h"

#include "platform/base/trusted_library.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <map>
#include <string>
#include <thread>

namespace vistrel {

namespace {

std::map<std::string, BackendFactory>& Factories()
{
    static auto* f = new std::map<std::string, BackendFactory>;
    return *f;
}

std::unique_ptr<WindowBackend>& Current()
{
    static auto* b = new std::unique_ptr<WindowBackend>;
    return *b;
}

bool DisplayReachable()
{
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

std::unique_ptr<WindowBackend> Choose()
{
    const char* want = std::getenv("VISTREL_BACKEND");
    std::string name = want ? want : "";
    if (name.empty())
        name = DisplayReachable() ? "gtk" : "headless";
    // The GTK backend lives in a module of its own, so that a headless process never loads GTK: it is
    // loaded here, the first time a display is asked for, unless the program linked it.
    if (name == "gtk" && !Factories().count(name)) {
        std::string error;
        if (!LoadBackendModule(BackendModulePath(VISTREL_GTK_MODULE), name.c_str(), &error))
            std::fprintf(stderr, "vistrel: no display backend, running headless: %s\n", error.c_str());
    }
    if (name != "headless") {
        auto it = Factories().find(name);
        if (it != Factories().end())
            if (auto b = it->second())
                return b;
    }
    return MakeHeadlessBackend();
}

} // namespace

void WindowBackend::Sleep(uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

WindowBackend& Backend()
{
    auto& b = Current();
    if (!b)
        b = Choose();
    return *b;
}

std::unique_ptr<WindowBackend> SetBackend(std::unique_ptr<WindowBackend> backend)
{
    std::swap(Current(), backend);
    return backend;
}

void RegisterBackendFactory(const char* name, BackendFactory factory)
{
    Factories()[name] = factory;
}

std::string BackendModulePath(const std::string& fileName)
{
    // The folder of the platform library as it was loaded (build tree or installed), not the
    // current folder and not the program's.
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&RegisterBackendFactory), &info) || !info.dli_fname)
        return fileName;
    char* real = realpath(info.dli_fname, nullptr);
    std::string library = real ? real : info.dli_fname;
    free(real);
    const size_t slash = library.rfind('/');
    return slash == std::string::npos ? fileName : library.substr(0, slash + 1) + fileName;
}

bool LoadBackendModule(const std::string& path, const char* name, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    // Under the rule of every library loaded by path, and resolved whole now, so that a module built
    // against another platform library fails here, with the loader's reason, rather than at its first
    // call. It stays loaded: its factory is registered.
    std::string why;
    if (!LoadTrustedLibrary(path, &why))
        return fail("cannot load " + why);
    if (!Factories().count(name))
        return fail(path + " registers no backend named " + name);
    return true;
}

} // namespace vistrel
