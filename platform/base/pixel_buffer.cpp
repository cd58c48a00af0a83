#include "platform/base/pixel_buffer.h"

namespace vistrel {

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

}  // namespace vistrel
