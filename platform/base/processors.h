#pragma once
// How many processors the process may run on.

namespace vistrel {

// The processors this process may run on: those its affinity allows (a CPU set or taskset may allow
// fewer than are online), else those online; at least 1. More working threads than processors only
// take turns.
unsigned UsableProcessors();

} // namespace vistrel
