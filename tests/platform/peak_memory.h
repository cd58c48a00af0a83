#pragma once
// How much resident memory a piece of work adds at its peak: the kernel's high-water mark of the
// process is reset, the work runs, and the mark is read against the memory held before.

#include <fstream>
#include <functional>
#include <string>

namespace test_memory {

inline long StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    return -1;
}

// Peak growth in KiB of the resident memory while work runs; -1 when the system cannot tell.
inline long PeakGrowthKiB(const std::function<void()>& work)
{
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
    }
    const long before = StatusKiB("VmRSS");
    if (before < 0 || StatusKiB("VmHWM") > before + 1024)
        return -1;
    work();
    return StatusKiB("VmHWM") - before;
}

} // namespace test_memory
