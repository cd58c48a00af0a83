#include "platform/gfx/startup.h"

#include "platform/gfx/text_internal.h"

#include <atomic>

namespace vistrel::Gdiplus {

namespace {
std::atomic<int> startups{0};
std::atomic<int> shutdowns{0};
std::atomic<uintptr_t> nextToken{1};
} // namespace

Status GdiplusStartup(uintptr_t* token, const GdiplusStartupInput* input, void*)
{
    if (!token || !input)
        return InvalidParameter;
    if (input->GdiplusVersion != 1)
        return InvalidParameter;
    ++startups;
    PrepareFontMap();
    *token = nextToken++;
    return Ok;
}

void GdiplusShutdown(uintptr_t)
{
    ++shutdowns;
    ClearFontCaches();
}

int GdiplusStartupCount()
{
    return startups.load();
}

int GdiplusShutdownCount()
{
    return shutdowns.load();
}

} // namespace vistrel::Gdiplus
