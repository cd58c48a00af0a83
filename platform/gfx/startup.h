#pragma once
// Start-up and shut-down of the drawing layer. Drawing works without start-up; start-up loads
// fontconfig on a thread of its own at once (unless told otherwise), shut-down frees the layer's
// caches. Both are counted, for tests.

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

// Whether a start-up loads fontconfig ahead, on a thread of its own (the default). A program that
// knows it will draw no text turns it off before its first start-up; fontconfig then loads at the
// first text, if any.
void SetFontPreparationAhead(bool ahead);

// How often each has run in this process.
int GdiplusStartupCount();
int GdiplusShutdownCount();

} // namespace vistrel::Gdiplus
