#include "platform/base/releasable_allocator.h"

#include <sys/mman.h>
#include <unistd.h>

namespace vistrel {

namespace {

size_t PageBytes()
{
    static const size_t bytes = [] {
        const long n = ::sysconf(_SC_PAGESIZE);
        return n > 0 ? size_t(n) : size_t(4096);
    }();
    return bytes;
}

} // namespace

void* MapBlock(size_t bytes)
{
    // The pages are made at once: a block is filled from the front right after it is made, and
    // one call that makes them all costs far less than a fault at the first touch of each.
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    return p;
}

void UnmapBlock(void* block, size_t bytes)
{
    if (block)
        ::munmap(block, bytes);
}

size_t ReleaseBlockPages(void* block, size_t from, size_t to)
{
    // The block starts on a page, so offsets round to pages as addresses do; only pages wholly
    // inside the range go.
    const size_t page = PageBytes();
    const size_t first = (from + page - 1) / page * page;
    const size_t end = to / page * page;
    if (!block || end <= first)
        return from;
    if (::madvise(static_cast<char*>(block) + first, end - first, MADV_DONTNEED) != 0)
        return from;
    return end;
}

} // namespace vistrel
