#include "shapes/style_reports.h"

#include "platform/base/deferred_reports.h"

#include <mutex>
#include <set>
#include <tuple>

namespace {

// Records are identified by address only: the key is never dereferenced. The set is bounded, so a
// long session that meets many bad records forgets the oldest state at once rather than growing.
constexpr size_t kMaxRemembered = 4096;

struct ReportState {
    std::mutex lock;
    StyleReportSink sink;
    std::set<std::tuple<const void*, int, int>> reported;
};

ReportState& State()
{
    static ReportState state;
    return state;
}

} // namespace

StyleReportSink SetStyleReportSink(StyleReportSink sink)
{
    ReportState& s = State();
    std::lock_guard guard(s.lock);
    StyleReportSink previous = std::move(s.sink);
    s.sink = std::move(sink);
    return previous;
}

void ReportStyleCode(const void* record, int slot, int code, const char* text)
{
    ReportState& s = State();
    StyleReportSink sink;
    {
        std::lock_guard guard(s.lock);
        if (s.reported.size() >= kMaxRemembered)
            s.reported.clear();
        if (!s.reported.emplace(record, slot, code).second)
            return;
        sink = s.sink;
    }
    if (sink)
        sink(text);
    else
        vistrel::DeferredReports::Post(text);
}

void ResetStyleReports()
{
    ReportState& s = State();
    std::lock_guard guard(s.lock);
    s.reported.clear();
}
