#pragma once
// Start-up and shut-down of the drawing layer. Drawing works without start-up; start-up loads
// fontconfig on a thread of its own at once, shut-down frees the layer's caches. Both are counted,
// for tests.

#include <cstdint>

#include "platform/gfx/types.h"

namespace vistrel::Gdiplus {

struct GdiplusStartupInput {
    uint32_t GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    int SuppressBackgroundThread = 0;
    int SuppressExternalCodecs = 0;
};

Status GdiplusStartup(uintptr_t* token, const GdiplusStartupInput* input, void* output);
void GdiplusShutdown(uintptr_t token);

// How often each has run in this process.
int GdiplusStartupCount();
int GdiplusShutdownCount();

} // namespace vistrel::Gdiplus
