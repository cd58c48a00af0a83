#include "tools/heap_pages.h"

#include "platform/base/memory_pages.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

// A sanitizer's allocator stands in for glibc's: the heap is not ours to arrange then.
#if defined(__SANITIZE_ADDRESS__)
#define VISTREL_OTHER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define VISTREL_OTHER_ALLOCATOR 1
#endif
#endif

namespace vistrel {

#if defined(__GLIBC__) && !defined(VISTREL_OTHER_ALLOCATOR)
namespace {

// Room reserved for the heap's growth: address space only until it is touched.
constexpr size_t kHeapRoom = size_t(1) << 30;
// Blocks up to this size come from the heap instead of mappings of their own.
constexpr int kHeapBlockLimit = 1 << 20;
// The heap's first 8 MiB keep ordinary pages: a small run then holds no huge page that it fills
// only in part (a 1,000-shape export stays within them), a large one pays for it a few MiB at most.
constexpr size_t kOrdinaryPart = size_t(8) << 20;
// glibc's defaults, put back when the room cannot be had.
constexpr int kDefaultTopPad = 128 << 10;
constexpr int kDefaultMmapThreshold = 128 << 10;

// Whether address space is had without being paid for until it is touched: under strict
// accounting (overcommit mode 2) the room would count against every later block.
bool RoomIsFree()
{
    std::ifstream overcommit("/proc/sys/vm/overcommit_memory");
    int mode = 0;
    return (overcommit >> mode) && mode != 2;
}

// The process's address space and its data (heap and private writable mappings), in bytes, as the
// kernel counts them against RLIMIT_AS and RLIMIT_DATA; false where they cannot be read.
bool ReadMappedSizes(uint64_t& space, uint64_t& data)
{
    std::ifstream status("/proc/self/status");
    bool haveSpace = false, haveData = false;
    for (std::string line; std::getline(status, line);) {
        unsigned long long kib = 0;
        if (std::sscanf(line.c_str(), "VmSize: %llu kB", &kib) == 1) {
            space = uint64_t(kib) * 1024;
            haveSpace = true;
        } else if (std::sscanf(line.c_str(), "VmData: %llu kB", &kib) == 1) {
            data = uint64_t(kib) * 1024;
            haveData = true;
        }
    }
    return haveSpace && haveData;
}

// Below this much room for everything else (thread stacks, the libraries the control loads, the
// mappings of large blocks) the room is smaller than half of what a limit leaves.
constexpr uint64_t kOtherRoom = uint64_t(256) << 20;

// The room the process's limits leave for the heap's reservation: at most kHeapRoom, and under a
// limit no more than what leaves half of its unused part, and at least kOtherRoom, to the rest of
// the process; in whole huge pages. 0 where the limits cannot be read or leave too little.
size_t RoomTheLimitsLeave(size_t huge)
{
    uint64_t room = kHeapRoom;
    uint64_t space = 0, data = 0;
    bool haveSizes = false, readSizes = false;
    for (const auto& [resource, used] : {std::pair<int, const uint64_t*>{RLIMIT_AS, &space}, {RLIMIT_DATA, &data}}) {
        struct rlimit limit {};
        if (::getrlimit(resource, &limit) != 0)
            return 0;
        if (limit.rlim_cur == RLIM_INFINITY)
            continue;
        if (!readSizes) {
            haveSizes = ReadMappedSizes(space, data);
            readSizes = true;
        }
        if (!haveSizes || uint64_t(limit.rlim_cur) <= *used)
            return 0;
        const uint64_t left = uint64_t(limit.rlim_cur) - *used;
        const uint64_t others = std::max(left / 2, kOtherRoom);
        room = std::min(room, left > others ? left - others : 0);
    }
    room = room / huge * huge;
    // Too little to hold more than the ordinary part and a few huge pages: none is reserved.
    return room >= kOrdinaryPart + 4 * huge ? size_t(room) : 0;
}

} // namespace
#endif

bool BackHeapWithHugePages()
{
#if defined(__GLIBC__) && !defined(VISTREL_OTHER_ALLOCATOR)
    // Only where the kernel gives huge pages to memory that asks for them alone.
    const size_t huge = HugePagesOnlyWhereAsked() ? HugePageBytes() : 0;
    if (huge == 0 || !RoomIsFree())
        return false;
    const size_t room = RoomTheLimitsLeave(huge);
    if (room == 0)
        return false;
    const uintptr_t before = reinterpret_cast<uintptr_t>(::sbrk(0));
    // mallopt answers 0 where another allocator stands in for glibc's.
    if (::mallopt(M_MMAP_THRESHOLD, kHeapBlockLimit) == 0)
        return false;
    if (::mallopt(M_TOP_PAD, int(room)) == 0) {
        ::mallopt(M_MMAP_THRESHOLD, kDefaultMmapThreshold);
        return false;
    }
    // A block larger than what is left at the heap's top grows it by the room at once.
    // (Held through a volatile pointer: a block made and freed unused may be left out altogether.)
    void* volatile grow = std::malloc(size_t(kHeapBlockLimit) - 4096);
    std::free(grow);
    const uintptr_t after = reinterpret_cast<uintptr_t>(::sbrk(0));
    if (before == uintptr_t(-1) || after == uintptr_t(-1) || after < before + room / 2) {
        // No room was had (the heap could not grow there): growth goes on as before.
        ::mallopt(M_TOP_PAD, kDefaultTopPad);
        ::mallopt(M_MMAP_THRESHOLD, kDefaultMmapThreshold);
        return false;
    }
    // Under a limit the heap grows past its room only by what it needs: another room's worth at
    // once could be more than the limit leaves.
    if (room < kHeapRoom)
        ::mallopt(M_TOP_PAD, kDefaultTopPad);
    const uintptr_t start = (before + kOrdinaryPart + huge - 1) / huge * huge;
    const uintptr_t end = after / huge * huge;
    return end > start && MarkForHugePages(reinterpret_cast<void*>(start), end - start);
#else
    return false;
#endif
}

} // namespace vistrel
