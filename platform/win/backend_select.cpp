#include "platform/win/window_backend.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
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

} // namespace vistrel
