#include "platform/base/heap_pages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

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
// The heap's first MiB keep ordinary pages: a small run then holds no huge page that it fills only
// in part (a 1,000-shape export stays within them), a large one pays for it a few MiB at most.
constexpr size_t kOrdinaryPart = size_t(8) << 20;
// glibc's defaults, put back when the room cannot be had.
constexpr int kDefaultTopPad = 128 << 10;
constexpr int kDefaultMmapThreshold = 128 << 10;

// The kernel's huge page size when it gives huge pages only on request; 0 otherwise.
size_t HugePageOnRequest()
{
    std::ifstream enabled("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string mode;
    if (!std::getline(enabled, mode) || mode.find("[madvise]") == std::string::npos)
        return 0;
    std::ifstream size("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size");
    unsigned long long bytes = 0;
    if (!(size >> bytes) || bytes < 4096 || (bytes & (bytes - 1)) != 0)
        return 0;
    return size_t(bytes);
}

// Whether address space is had without being paid for until it is touched: under strict
// accounting (overcommit mode 2) the room would count against every later block.
bool RoomIsFree()
{
    std::ifstream overcommit("/proc/sys/vm/overcommit_memory");
    int mode = 0;
    return (overcommit >> mode) && mode != 2;
}

} // namespace
#endif

bool BackHeapWithHugePages()
{
#if defined(__GLIBC__) && !defined(VISTREL_OTHER_ALLOCATOR)
    const size_t huge = HugePageOnRequest();
    if (huge == 0 || !RoomIsFree())
        return false;
    const uintptr_t before = reinterpret_cast<uintptr_t>(::sbrk(0));
    // mallopt answers 0 where another allocator stands in for glibc's.
    if (::mallopt(M_MMAP_THRESHOLD, kHeapBlockLimit) == 0)
        return false;
    if (::mallopt(M_TOP_PAD, int(kHeapRoom)) == 0) {
        ::mallopt(M_MMAP_THRESHOLD, kDefaultMmapThreshold);
        return false;
    }
    // A block larger than what is left at the heap's top grows it by the room at once.
    // (Held through a volatile pointer: a block made and freed unused may be left out altogether.)
    void* volatile grow = std::malloc(size_t(kHeapBlockLimit) - 4096);
    std::free(grow);
    const uintptr_t after = reinterpret_cast<uintptr_t>(::sbrk(0));
    if (before == uintptr_t(-1) || after == uintptr_t(-1) || after < before + kHeapRoom / 2) {
        // No room was had (the heap could not grow there): growth goes on as before.
        ::mallopt(M_TOP_PAD, kDefaultTopPad);
        ::mallopt(M_MMAP_THRESHOLD, kDefaultMmapThreshold);
        return false;
    }
    const uintptr_t start = (before + kOrdinaryPart + huge - 1) / huge * huge;
    const uintptr_t end = after / huge * huge;
    return end > start && ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE) == 0;
#else
    return false;
#endif
}

} // namespace vistrel
