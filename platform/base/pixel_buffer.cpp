#include "platform/base/pixel_buffer.h"

#include "platform/base/memory_pages.h"

#include <cstring>

namespace vistrel {

void* MapPixelBlock(size_t bytes)
{
    // A block that holds a whole huge page starts on a huge page boundary; its last part short of
    // a whole huge page stays in ordinary pages. Without huge pages (none in the kernel, or turned
    // off) the block keeps ordinary ones.
    const size_t huge = HugePageBytes();
    const bool onHugePages = huge != 0 && bytes >= huge;
    void* block = MapPages(bytes, onHugePages ? huge : 0, false);
    if (!block)
        throw std::bad_alloc();
    if (onHugePages)
        MarkForHugePages(block, WholePages(bytes));
    return block;
}

void UnmapPixelBlock(void* block, size_t bytes)
{
    UnmapPages(block, bytes);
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

} // namespace vistrel
