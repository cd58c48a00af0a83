#pragma once
// The system's memory pages: the page size, the kernel's transparent huge page size and mode, and
// the one mapper of fresh private pages behind the buffers that take pages of their own.

#include <cstddef>

namespace vistrel {

// The size of a page, read once (4 KiB where the system does not say).
size_t PageBytes();
// `bytes` rounded up to whole pages.
size_t WholePages(size_t bytes);

// The kernel's transparent huge page size, read once; 0 where the kernel has none, or names a size
// that is not a power of two of at least a page.
size_t HugePageBytes();
// Whether the kernel gives huge pages only to memory marked for them (its "madvise" mode), read
// once: under "always" large mappings get them anyway, under "never" none does.
bool HugePagesOnlyWhereAsked();
// Marks [start, start + bytes) for huge pages; false where the kernel refuses.
bool MarkForHugePages(void* start, size_t bytes);

// Fresh zero-filled private pages for `bytes` (rounded up to whole pages), starting on a multiple
// of `alignment` (a power of two; a page or less asks for no more than a page); with `populate`
// every page is made at once, else each at its first touch. Null when the system gives none, or
// for no bytes. UnmapPages with the same `bytes` gives them back.
void* MapPages(size_t bytes, size_t alignment, bool populate);
void UnmapPages(void* pages, size_t bytes);

} // namespace vistrel
