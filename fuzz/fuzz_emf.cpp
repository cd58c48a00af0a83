// Reads arbitrary bytes as an enhanced metafile and plays what loads onto a small bitmap, upright
// and turned. Every input ends in a refused load or a finished play, never a crash or a leak.
#include "platform/gfx/emf.h"
#include "platform/gfx/graphics.h"

#include <cstddef>
#include <cstdint>

using namespace vistrel::Gdiplus;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    auto emf = EnhMetafile::FromBytes(data, size);
    if (!emf)
        return 0;
    Bitmap bitmap(64, 64, PixelFormat32bppARGB);
    Graphics g(&bitmap);
    emf->Play(g, RectF(0, 0, 64, 64));
    const PointF turned[3] = {PointF(64, 0), PointF(64, 64), PointF(0, 0)};
    emf->Play(g, turned, 3);
    size_t records = 0;
    emf->EnumerateRecords([&](uint32_t, const uint8_t*, size_t) { return ++records < 100000; });
    return 0;
}
