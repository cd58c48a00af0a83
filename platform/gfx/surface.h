#pragma once
// Drawing targets: pixels in memory, pages of a PDF file, and a native drawing context handed over
// by a window backend. A Graphics draws on any of them; BitBlt copies pixels between them.

#include <memory>
#include <string>

#include "platform/base/pixel_buffer.h"
#include "platform/gfx/types.h"

namespace vistrel::Gdiplus {

class Surface {
public:
    virtual ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int Width() const;
    int Height() const;
    // Ok, or why the surface could not be made (it then draws nothing).
    Status GetStatus() const;
    // Finishes pending drawing so that the target's memory or file is up to date.
    void Flush();

    // The layer's own access to the cairo side (defined in cairo_internal.h).
    struct Impl;
    Impl& impl() const { return *impl_; }

protected:
    Surface();
    std::unique_ptr<Impl> impl_;
};

// 32-bit ARGB pixels, transparent black when made.
class MemorySurface : public Surface {
public:
    MemorySurface(int width, int height);
    explicit MemorySurface(const PixelBuffer& pixels);
    // A surface that draws on the buffer's own memory, without a copy, until TakePixels hands it
    // back; a buffer that cannot be drawn on in place gives a surface whose status is InvalidParameter.
    explicit MemorySurface(PixelBuffer&& pixels);

    // The pixels as 0xAARRGGBB, handed back without a copy by a surface over a buffer (a copy from any
    // other); the surface then has no pixels and draws nothing.
    PixelBuffer TakePixels();
    // A second surface drawing on this one's memory, of the same size, with a cairo state of its
    // own, so that another thread can draw on a part of the pixels while this thread (or a further
    // sharing surface) draws on another: each keeps to its part by a clip. It must not outlive this
    // surface or its pixels; null when this surface has none.
    std::unique_ptr<MemorySurface> ShareMemory();

    // The pixels as 0xAARRGGBB (not premultiplied).
    PixelBuffer ReadPixels() const;
    // One pixel as 0xAARRGGBB; 0 outside the surface.
    ARGB GetPixel(int x, int y) const;
    // Copies pixels to (x, y), clipped to the surface.
    void WritePixels(const PixelBuffer& pixels, int x, int y);
    void Clear(const Color& color);

private:
    MemorySurface() = default;
};

// A PDF file whose pages are widthPt x heightPt points; one drawing unit is one point.
class PdfSurface : public Surface {
public:
    PdfSurface(const std::string& path, double widthPt, double heightPt);
    // Ends the current page and starts one of the given size.
    Status NextPage(double widthPt, double heightPt);
    // Ends the last page and closes the file; no drawing afterwards.
    Status Finish();
};

// A native cairo context (cairo_t*) of a window backend, passed opaquely; the surface adds a
// reference for its lifetime and draws with the context's own transform and clip.
class NativeSurface : public Surface {
public:
    NativeSurface(void* nativeContext, int width, int height);
};

// How BitBlt combines source and destination pixels.
enum BlitMode {
    BlitCopy = 0,   // destination := source
    BlitOver = 1,   // source composited over destination
    BlitAnd = 2,    // destination := source AND destination (colour bits; alpha kept)
    BlitOr = 3,     // destination := source OR destination
    BlitXor = 4,    // destination := source XOR destination
    BlitInvert = 5, // destination := NOT destination (source unused)
};

// Copies the width x height block at (srcX, srcY) of src to (x, y) of dst. The logical modes need a
// memory destination and source; on other targets they give NotImplemented.
Status BitBlt(Surface& dst, int x, int y, int width, int height, const Surface& src, int srcX, int srcY,
              BlitMode mode = BlitCopy);

} // namespace vistrel::Gdiplus
