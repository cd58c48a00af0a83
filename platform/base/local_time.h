#pragma once
// The local time of day as the system's time-stamped names use it. Tests fix it, so that a name
// made from it is known in advance.

#include <ctime>

namespace vistrel {

// The current local time, or the fixed one while a test has fixed it.
std::tm CurrentLocalTime();

// Fixes the time that CurrentLocalTime gives; null returns to the system clock.
void FixLocalTime(const std::tm* fixed);

} // namespace vistrel
