// Reads arbitrary bytes as region data. A region that reads must answer point tests and bounds, and
// its data must read again; every input ends in a region or the empty region, never a crash or a leak.
#include "platform/gfx/region.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using vistrel::Gdiplus::Ok;
using vistrel::Gdiplus::RectF;
using vistrel::Gdiplus::Region;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    Region region(data, int(size));
    if (region.GetLastStatus() != Ok)
        return 0;
    RectF bounds;
    region.GetBounds(&bounds);
    region.IsVisible(bounds.X + bounds.Width / 2, bounds.Y + bounds.Height / 2);
    region.Translate(1.0f, 1.0f);
    std::vector<uint8_t> again(region.GetDataSize());
    region.GetData(again.data(), unsigned(again.size()));
    Region reread(again.data(), int(again.size()));
    if (reread.GetLastStatus() != Ok)
        __builtin_trap();
    return 0;
}
