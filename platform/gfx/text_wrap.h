#pragma once
// Which line breaker wraps the text of DrawString and MeasureString (internal to platform/gfx and
// its tests): pango's own, or the counting one that finds the same lines from the text laid out
// once unwrapped (text_wrap.cpp), in time linear in the text's length.

#include <cstddef>

namespace vistrel::Gdiplus::text {

// Auto counts the lines of long texts being measured and leaves the rest to pango, and to pango
// too a text the counting breaker cannot follow; Counted counts every measured text, and gives
// such a text no lines (to compare the two breakers).
enum class WrapEngine { Auto, Pango, Counted };

// Sets the breaker for the calling thread's layouts and returns the one set before.
WrapEngine SetWrapEngine(WrapEngine engine);
WrapEngine CurrentWrapEngine();

// The bytes of text the calling thread has laid out wrapped for drawing only what can be seen,
// and the count added to (for tests of what a drawing lays out).
long long LaidOutBytes();
void CountLaidOut(size_t bytes);

} // namespace vistrel::Gdiplus::text
