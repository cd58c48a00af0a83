#include "platform/base/pixel_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace vistrel {

namespace {

constexpr size_t kHugePageBytes = size_t(2) << 20;

size_t PageBytes()
{
    static const size_t bytes = [] {
        const long n = ::sysconf(_SC_PAGESIZE);
        return n > 0 ? size_t(n) : size_t(4096);
    }();
    return bytes;
}

size_t MappedBytes(size_t bytes)
{
    const size_t page = PageBytes();
    return (bytes + page - 1) / page * page;
}

} // namespace

void* MapPixelBlock(size_t bytes)
{
    // Mapped with a huge page's room to spare, then cut down to a block that starts on a huge page
    // boundary; its last part short of a whole huge page stays in ordinary pages.
    const size_t length = MappedBytes(bytes);
    if (length > size_t(-1) - kHugePageBytes)
        throw std::bad_alloc();
    void* mapped = ::mmap(nullptr, length + kHugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const uintptr_t from = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t start = (from + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    if (start > from)
        ::munmap(mapped, start - from);
    if (const size_t after = from + length + kHugePageBytes - (start + length))
        ::munmap(reinterpret_cast<void*>(start + length), after);
    // Without huge pages (none in the kernel, or turned off) the block keeps ordinary ones.
    ::madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(start);
}

void UnmapPixelBlock(void* block, size_t bytes)
{
    if (block)
        ::munmap(block, MappedBytes(bytes));
}

bool PixelBuffer::SizeAcceptable(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= (int64_t(1) << 20) && height <= (int64_t(1) << 20) &&
           static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= kMaxPixels;
}

PixelBuffer::PixelBuffer(int width, int height, uint32_t fill)
{
    if (!SizeAcceptable(width, height))
        return;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
}

bool PixelBuffer::CropInPlace(int x, int y, int width, int height)
{
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || int64_t(x) + width > width_ || int64_t(y) + height > height_)
        return false;
    // Each row lands at or before where it was read from, so rows moved top first never overwrite
    // one still to be read.
    for (int r = 0; r < height; ++r)
        std::memmove(pixels_.data() + size_t(r) * size_t(width), Row(y + r) + x, size_t(width) * sizeof(uint32_t));
    pixels_.resize(size_t(width) * size_t(height));
    width_ = width;
    height_ = height;
    return true;
}

}  // namespace vistrel
