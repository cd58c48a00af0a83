#pragma once
// An allocator for large buffers that a reader goes through once from the front, such as a file's
// text while it is parsed: a block of at least kMappedBlockBytes gets pages of its own from the
// system, so that the reader can give back the pages of the part it has finished with while it
// goes on with the rest. Smaller blocks come from the ordinary heap.

#include "platform/base/paged_allocator.h"

#include <cstddef>
#include <string>

namespace vistrel {

constexpr size_t kMappedBlockBytes = size_t(1) << 20;

// Pages of their own for a block of `bytes`, zero-filled and all made at once; throws
// std::bad_alloc when the system gives none.
void* MapBlock(size_t bytes);
void UnmapBlock(void* block, size_t bytes);
// Gives back the whole pages of block[from, to), a block of MapBlock: they read as zeros after.
// Answers the end of what was given back (a page boundary), or from when nothing was.
size_t ReleaseBlockPages(void* block, size_t from, size_t to);

template <class T> struct ReleasableAllocator : PagedAllocator<T, kMappedBlockBytes, MapBlock, UnmapBlock> {
    template <class U> struct rebind {
        using other = ReleasableAllocator<U>;
    };

    ReleasableAllocator() = default;
    template <class U> ReleasableAllocator(const ReleasableAllocator<U>&) {}

    // Gives back the whole pages of elements [from, to) of a block that holds at least `held`
    // elements (a vector's capacity, a string's capacity): nothing when the block is too small to
    // have pages of its own. Answers the first element that may still be held, as
    // ReleaseBlockPages does.
    static size_t Release(T* block, size_t held, size_t from, size_t to)
    {
        if (!ReleasableAllocator::HasPagesOfItsOwn(held) || from >= to)
            return from;
        const size_t end = ReleaseBlockPages(block, from * sizeof(T), to * sizeof(T));
        return end / sizeof(T);
    }
};

// Text whose front can be given back while the rest is still read.
using ReleasableString = std::basic_string<char, std::char_traits<char>, ReleasableAllocator<char>>;

} // namespace vistrel
