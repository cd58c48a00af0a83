#pragma once
// A bare 32-bit ARGB pixel buffer: the picture storage shared by style records (texture pictures)
// and the graphics layer's Bitmap. Pixels are stored row by row, top row first, one uint32_t each,
// as 0xAARRGGBB (not premultiplied).

#include "platform/base/paged_allocator.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vistrel {

// Blocks of pixels of at least kLargePixelBlockBytes get pages of their own, laid on the kernel's
// huge page boundaries (2 MiB on x86-64) and marked for its transparent huge pages: the first touch
// of a page-sized picture's fresh memory then takes a few faults rather than one for every 4 KiB,
// which on a virtual machine costs as much as drawing the picture. Smaller blocks come from the heap.
constexpr size_t kLargePixelBlockBytes = size_t(2) << 20;

// Memory for a large block of `bytes`, zero-filled; throws std::bad_alloc when the system gives none.
void* MapPixelBlock(size_t bytes);
void UnmapPixelBlock(void* block, size_t bytes);

template <class T> using PixelAllocator = PagedAllocator<T, kLargePixelBlockBytes, MapPixelBlock, UnmapPixelBlock>;

class PixelBuffer {
public:
    PixelBuffer() = default;
    // A buffer of width x height pixels, all set to fill. Sizes that are negative, zero or too large
    // for memory give an empty buffer (IsEmpty() is true).
    PixelBuffer(int width, int height, uint32_t fill = 0);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsEmpty() const { return width_ == 0 || height_ == 0; }

    uint32_t GetPixel(int x, int y) const { return pixels_[Index(x, y)]; }
    void SetPixel(int x, int y, uint32_t argb) { pixels_[Index(x, y)] = argb; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    uint32_t* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_); }
    const uint32_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_); }
    uint32_t* Data() { return pixels_.data(); }
    const uint32_t* Data() const { return pixels_.data(); }
    size_t PixelCount() const { return pixels_.size(); }

    bool operator==(const PixelBuffer& other) const = default;

    // Keeps only the width x height pixels from (x, y), moved to the start of the buffer's own
    // memory, which is kept: no other buffer is made. False, with the buffer unchanged, for a
    // rectangle that is empty or does not lie wholly inside the buffer.
    bool CropInPlace(int x, int y, int width, int height);

    // The largest pixel count a buffer accepts (256 Mi pixels, 1 GiB); readers check against it
    // before allocating.
    static constexpr size_t kMaxPixels = size_t(1) << 28;
    static bool SizeAcceptable(int64_t width, int64_t height);

private:
    size_t Index(int x, int y) const
    {
        return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t, PixelAllocator<uint32_t>> pixels_;
};

} // namespace vistrel
