#include "platform/base/heap_pages.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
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
            // The room is reserved and marked past the heap's first MiB, and a block of half a MiB,
            // which glibc would map on its own, now comes from the heap.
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
