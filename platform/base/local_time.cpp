#include "platform/base/local_time.h"

#include <mutex>
#include <optional>

namespace vistrel {

namespace {

std::mutex g_lock;
std::optional<std::tm> g_fixed;

} // namespace

std::tm CurrentLocalTime()
{
    {
        std::lock_guard<std::mutex> guard(g_lock);
        if (g_fixed)
            return *g_fixed;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return local;
}

void FixLocalTime(const std::tm* fixed)
{
    std::lock_guard<std::mutex> guard(g_lock);
    if (fixed)
        g_fixed = *fixed;
    else
        g_fixed.reset();
}

} // namespace vistrel
