#pragma once
// Messages that code running inside painting or hit testing must not show at once (a modal box in the
// middle of a paint would re-enter it). They are queued here and the window layer shows them, once each,
// after the paint that raised them has finished.

#include <string>
#include <vector>

namespace vistrel {

class DeferredReports {
public:
    // Queues a message text; a text already waiting is not queued twice.
    static void Post(const std::string& text);
    // Hands out every waiting text, oldest first, and empties the queue.
    static std::vector<std::string> TakeAll();
    static bool HasPending();
};

} // namespace vistrel
