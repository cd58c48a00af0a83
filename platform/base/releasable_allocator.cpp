#include "platform/base/releasable_allocator.h"

#include "platform/base/memory_pages.h"

#include <sys/mman.h>

namespace vistrel {

void* MapBlock(size_t bytes)
{
    // The pages are made at once: a block is filled from the front right after it is made, and
    // one call that makes them all costs far less than a fault at the first touch of each.
    void* p = MapPages(bytes, 0, true);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void UnmapBlock(void* block, size_t bytes)
{
    UnmapPages(block, bytes);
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
