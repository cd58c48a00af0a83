#include "platform/base/memory_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace vistrel {

size_t PageBytes()
{
    static const size_t bytes = [] {
        const long n = ::sysconf(_SC_PAGESIZE);
        return n > 0 ? size_t(n) : size_t(4096);
    }();
    return bytes;
}

size_t WholePages(size_t bytes)
{
    const size_t page = PageBytes();
    return (bytes + page - 1) / page * page;
}

size_t HugePageBytes()
{
    static const size_t bytes = [] {
        std::ifstream size("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size");
        unsigned long long n = 0;
        if (!(size >> n) || n < PageBytes() || (n & (n - 1)) != 0)
            return size_t(0);
        return size_t(n);
    }();
    return bytes;
}

bool HugePagesOnlyWhereAsked()
{
    static const bool onRequest = [] {
        std::ifstream enabled("/sys/kernel/mm/transparent_hugepage/enabled");
        std::string mode;
        return std::getline(enabled, mode) && mode.find("[madvise]") != std::string::npos;
    }();
    return onRequest;
}

bool MarkForHugePages(void* start, size_t bytes)
{
    return ::madvise(start, bytes, MADV_HUGEPAGE) == 0;
}

void* MapPages(size_t bytes, size_t alignment, bool populate)
{
    const size_t page = PageBytes();
    if (bytes == 0 || bytes > SIZE_MAX - page || (alignment & (alignment - 1)) != 0)
        return nullptr;
    const size_t length = WholePages(bytes);
    const int flags = MAP_PRIVATE | MAP_ANONYMOUS;
    if (alignment <= page) {
        void* p = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, flags | (populate ? MAP_POPULATE : 0), -1, 0);
        return p == MAP_FAILED ? nullptr : p;
    }
    // Mapped with room to spare, then cut down to the part that starts on the boundary.
    const size_t spare = alignment - page;
    if (length > SIZE_MAX - spare)
        return nullptr;
    void* mapped = ::mmap(nullptr, length + spare, PROT_READ | PROT_WRITE, flags, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const uintptr_t from = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t start = (from + alignment - 1) & ~uintptr_t(alignment - 1);
    if (start > from)
        ::munmap(mapped, start - from);
    if (const size_t after = from + length + spare - (start + length))
        ::munmap(reinterpret_cast<void*>(start + length), after);
    void* block = reinterpret_cast<void*>(start);
    // The pages made at once: fresh ones mapped over the part kept.
    if (populate &&
        ::mmap(block, length, PROT_READ | PROT_WRITE, flags | MAP_FIXED | MAP_POPULATE, -1, 0) == MAP_FAILED) {
        ::munmap(block, length);
        return nullptr;
    }
    return block;
}

void UnmapPages(void* pages, size_t bytes)
{
    if (pages)
        ::munmap(pages, WholePages(bytes));
}

} // namespace vistrel
