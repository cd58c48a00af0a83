#include "tools/heap_pages.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Whether the mapping of /proc/self/smaps holding addr is marked for huge pages ("hg").
bool MarkedForHugePages(uintptr_t addr)
{
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        unsigned long long from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (line.find(':') == std::string::npos || line.find('-') < line.find(':')) {
            if (head >> std::hex >> from >> dash >> to && dash == '-') {
                inside = addr >= from && addr < to;
                continue;
            }
        }
        if (inside && line.rfind("VmFlags:", 0) == 0)
            return line.find(" hg") != std::string::npos;
    }
    return false;
}

// Runs the check in a child process, whose allocator it may change; the child's exit code says
// which expectation failed (0: none).
int InChild(int (*check)())
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(check());
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Blocks of every size the heap or a mapping serves are usable, and hold what is written into them.
bool BlocksHoldTheirBytes()
{
    std::vector<void*> blocks;
    for (size_t size : {size_t(16), size_t(4000), size_t(200) << 10, size_t(3) << 20, size_t(40) << 20}) {
        void* p = std::malloc(size);
        if (!p)
            return false;
        std::memset(p, 0x5A, size);
        blocks.push_back(p);
    }
    bool same = true;
    for (void* p : blocks) {
        same = same && static_cast<unsigned char*>(p)[0] == 0x5A;
        std::free(p);
    }
    return same;
}

} // namespace

TEST(HeapPages, TheHeapIsMarkedOnlyWhereTheRoomWasHadAndEveryBlockStillServes)
{
    const int failed = InChild([] {
        const uintptr_t before = reinterpret_cast<uintptr_t>(sbrk(0));
        const bool marked = vistrel::BackHeapWithHugePages();
        const uintptr_t after = reinterpret_cast<uintptr_t>(sbrk(0));
        if (marked) {
            // The room is reserved and marked past the heap's first 8 MiB, and a block of half a
            // MiB, which glibc would map on its own, now comes from the heap.
            if (after - before < (size_t(1) << 29))
                return 1;
            if (!MarkedForHugePages(before + (after - before) / 2) || MarkedForHugePages(before))
                return 2;
            void* volatile block = std::malloc(size_t(512) << 10);
            const uintptr_t at = reinterpret_cast<uintptr_t>(block);
            std::free(block);
            if (at >= after)
                return 3;
        } else if (after - before >= (size_t(1) << 29)) {
            // Refused: the heap was left as it was, not grown by the room.
            return 4;
        }
        // Calling it again changes nothing that breaks the allocator.
        vistrel::BackHeapWithHugePages();
        return BlocksHoldTheirBytes() ? 0 : 5;
    });
    EXPECT_EQ(failed, 0);
}

namespace {

// The process's VmSize or VmData, in bytes.
uint64_t StatusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0)
            return std::stoull(line.substr(std::strlen(field))) * 1024;
    return 0;
}

// Under a limit that leaves a little more than the whole room, what the process does after the
// call still has room: a thread (its stack) and a block of 100 MiB (a mapping of its own).
int RoomLeftUnder(int resource, const char* field)
{
    const uint64_t limit = StatusBytes(field) + (uint64_t(1) << 30) + (uint64_t(64) << 20);
    const struct rlimit r {
        limit, limit
    };
    if (setrlimit(resource, &r) != 0)
        return 10;
    const uintptr_t before = reinterpret_cast<uintptr_t>(sbrk(0));
    const bool marked = vistrel::BackHeapWithHugePages();
    const uintptr_t after = reinterpret_cast<uintptr_t>(sbrk(0));
    // At most what leaves half of the limit's unused part to the rest.
    if (after - before > limit / 2 + (size_t(8) << 20))
        return 11;
    if (marked && after - before < (size_t(256) << 20))
        return 12;
    bool ran = false;
    std::thread([&] { ran = true; }).join();
    if (!ran)
        return 13;
    void* volatile block = std::malloc(size_t(100) << 20);
    if (!block)
        return 14;
    std::memset(block, 1, size_t(100) << 20);
    std::free(block);
    return BlocksHoldTheirBytes() ? 0 : 15;
}

} // namespace

TEST(HeapPages, UnderALimitJustAboveTheRoomTheRestOfTheProcessStillHasRoom)
{
    EXPECT_EQ(InChild([] { return RoomLeftUnder(RLIMIT_AS, "VmSize:"); }), 0) << "address space";
    EXPECT_EQ(InChild([] { return RoomLeftUnder(RLIMIT_DATA, "VmData:"); }), 0) << "data";
}
