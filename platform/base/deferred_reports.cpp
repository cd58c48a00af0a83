#include "platform/base/deferred_reports.h"

#include <algorithm>
#include <mutex>

namespace vistrel {

namespace {
std::mutex& QueueLock()
{
    static std::mutex lock;
    return lock;
}
std::vector<std::string>& Queue()
{
    static std::vector<std::string> queue;
    return queue;
}
} // namespace

void DeferredReports::Post(const std::string& text)
{
    std::lock_guard guard(QueueLock());
    auto& q = Queue();
    if (std::find(q.begin(), q.end(), text) == q.end())
        q.push_back(text);
}

std::vector<std::string> DeferredReports::TakeAll()
{
    std::lock_guard guard(QueueLock());
    std::vector<std::string> out;
    out.swap(Queue());
    return out;
}

bool DeferredReports::HasPending()
{
    std::lock_guard guard(QueueLock());
    return !Queue().empty();
}

} // namespace vistrel
