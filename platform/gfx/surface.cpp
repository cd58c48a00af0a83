/*
 * Builds and runs the drawing targets on top of cairo. Each constructor fills the shared Impl with
 * a cairo surface, a size and a status, and failures are kept in that status instead of being
 * thrown, so the drawing and reading methods test it before they touch cairo. Memory surfaces hold
 * premultiplied pixels, while the PixelBuffers passed in and out are not premultiplied, so pixels
 * are converted at that border. BitBlt lets cairo do copying and compositing, and works on the
 * pixel words directly for the logical modes, which need both sides in memory.
 */
#include "platform/gfx/surface.h"

#include <cairo-pdf.h>

#include "platform/gfx/cairo_internal.h"

namespace vistrel::Gdiplus {

// Finishing before the destroy matters because cairo_surface_destroy only drops one reference: the
// output is completed even if something else still holds the surface. The body runs before the
// members are destroyed, so an adopted buffer is still there when cairo lets go of it.
Surface::Impl::~Impl()
{
    if (native)
        cairo_destroy(native);
    if (surface) {
        if (!finished)
            cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
    }
}

Surface::Surface() : impl_(std::make_unique<Impl>()) {}

Surface::~Surface() = default;

int Surface::Width() const
{
    return impl_->width;
}

int Surface::Height() const
{
    return impl_->height;
}

Status Surface::GetStatus() const
{
    return impl_->status;
}

void Surface::Flush()
{
    if (impl_->surface)
        cairo_surface_flush(impl_->surface);
}

MemorySurface::MemorySurface(int width, int height)
{
    if (!PixelBuffer::SizeAcceptable(width, height)) {
        impl_->status = width <= 0 || height <= 0 ? InvalidParameter : OutOfMemory;
        // The 1 x 1 surface stands in so that impl_->surface is still a real cairo surface; the
        // size reported stays 0 x 0. A request for 0 x 50 ends here with InvalidParameter.
        impl_->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        impl_->width = impl_->height = 0;
        impl_->memory = true;
        return;
    }
    impl_->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    impl_->memory = true;
    // cairo reports a failed creation through an error surface, not a null pointer, so the status
    // has to be asked for.
    if (cairo_surface_status(impl_->surface) != CAIRO_STATUS_SUCCESS) {
        impl_->status = OutOfMemory;
        return;
    }
    impl_->width = width;
    impl_->height = height;
}

MemorySurface::MemorySurface(const PixelBuffer& pixels) : MemorySurface(pixels.Width(), pixels.Height())
{
    if (impl_->status == Ok)
        WritePixels(pixels, 0, 0);
}

MemorySurface::MemorySurface(PixelBuffer&& pixels)
{
    impl_->memory = true;
    const int width = pixels.Width(), height = pixels.Height();
    // cairo draws on the buffer itself when its rows are laid as cairo lays them.
    if (pixels.IsEmpty() || cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width) != width * 4) {
        // Nothing has been converted or moved yet, so a rejected buffer is still the caller's,
        // unchanged.
        impl_->status = InvalidParameter;
        impl_->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        return;
    }
    detail::ConvertInPlace<detail::Premultiplied>(pixels.Data(), pixels.PixelCount());
    // The move comes before the surface is made, because cairo keeps the raw pointer and the
    // memory must belong to this object for as long as cairo draws on it.
    impl_->adopted = std::move(pixels);
    impl_->surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(impl_->adopted.Data()),
                                                         CAIRO_FORMAT_ARGB32, width, height, width * 4);
    if (cairo_surface_status(impl_->surface) != CAIRO_STATUS_SUCCESS) {
        impl_->status = OutOfMemory;
        return;
    }
    impl_->width = width;
    impl_->height = height;
}

PixelBuffer MemorySurface::TakePixels()
{
    Impl& s = *impl_;
    if (s.status != Ok)
        return PixelBuffer();
    PixelBuffer pixels;
    // An empty adopted buffer means cairo allocated the memory itself, so it cannot be handed over
    // and is copied.
    if (s.adopted.IsEmpty()) {
        pixels = ReadPixels();
    } else {
        // Finished first, so that nothing still holding the surface draws on the buffer once it is
        // handed on.
        cairo_surface_flush(s.surface);
        cairo_surface_finish(s.surface);
        pixels = std::move(s.adopted);
        detail::ConvertInPlace<detail::Unpremultiplied>(pixels.Data(), pixels.PixelCount());
    }
    cairo_surface_destroy(s.surface);
    s.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    s.adopted = PixelBuffer();
    s.width = s.height = 0;
    // From here on the status turns away reads, writes and a second TakePixels, which returns an
    // empty buffer.
    s.status = InvalidParameter;
    return pixels;
}

std::unique_ptr<MemorySurface> MemorySurface::ShareMemory()
{
    Impl& s = *impl_;
    if (s.status != Ok || s.width <= 0 || s.height <= 0)
        return nullptr;
    cairo_surface_flush(s.surface);
    unsigned char* data = cairo_image_surface_get_data(s.surface);
    if (!data)
        return nullptr;
    // The default constructor is private, so std::make_unique could not call it.
    std::unique_ptr<MemorySurface> shared(new MemorySurface);
    Impl& t = *shared->impl_;
    t.memory = true;
    // The stride comes from the source surface, so both surfaces agree on where each row starts.
    // The memory stays with the source: destroying the shared surface does not free it.
    t.surface = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, s.width, s.height,
                                                    cairo_image_surface_get_stride(s.surface));
    if (cairo_surface_status(t.surface) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    t.width = s.width;
    t.height = s.height;
    return shared;
}

PixelBuffer MemorySurface::ReadPixels() const
{
    if (impl_->status != Ok)
        return PixelBuffer();
    return detail::PixelsFrom(impl_->surface);
}

ARGB MemorySurface::GetPixel(int x, int y) const
{
    if (impl_->status != Ok || x < 0 || y < 0 || x >= impl_->width || y >= impl_->height)
        return 0;
    cairo_surface_flush(impl_->surface);
    const unsigned char* data = cairo_image_surface_get_data(impl_->surface);
    int stride = cairo_image_surface_get_stride(impl_->surface);
    // The row is found in bytes and the column in 4-byte pixels: with a stride of 400, pixel (3,
    // 2) is at byte 2 * 400 + 3 * 4 = 812. Widening to size_t first keeps the product from
    // overflowing int.
    return detail::Unpremultiplied(reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride))[x]);
}

void MemorySurface::WritePixels(const PixelBuffer& pixels, int x, int y)
{
    if (impl_->status != Ok || pixels.IsEmpty())
        return;
    cairo_surface_t* src = detail::ImageSurfaceFrom(pixels);
    cairo_t* cr = cairo_create(impl_->surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, src, x, y);
    // Filling just this rectangle matters with the SOURCE operator: a paint would also replace
    // everything around the block with transparent pixels.
    cairo_rectangle(cr, x, y, pixels.Width(), pixels.Height());
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(src);
    cairo_surface_flush(impl_->surface);
}

void MemorySurface::Clear(const Color& color)
{
    if (impl_->status != Ok)
        return;
    cairo_t* cr = cairo_create(impl_->surface);
    // SOURCE replaces the alpha too; with the default OVER, clearing to a transparent colour would
    // change nothing.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.GetR() / 255.0, color.GetG() / 255.0, color.GetB() / 255.0, color.GetA() / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
}

PdfSurface::PdfSurface(const std::string& path, double widthPt, double heightPt)
{
    // Written as !(x > 0) so that NaN is rejected along with zero and negative sizes.
    if (!(widthPt > 0) || !(heightPt > 0) || widthPt > 14400 || heightPt > 14400) {
        impl_->status = InvalidParameter;
        impl_->finished = true;
        return;
    }
    impl_->surface = cairo_pdf_surface_create(path.c_str(), widthPt, heightPt);
    if (cairo_surface_status(impl_->surface) != CAIRO_STATUS_SUCCESS) {
        impl_->status = Win32Error;
        return;
    }
    // Rounds to the nearest whole point for Width and Height: 595.28 gives 595 and 841.89 gives
    // 842. The PDF page itself keeps the exact size.
    impl_->width = int(widthPt + 0.5);
    impl_->height = int(heightPt + 0.5);
}

Status PdfSurface::NextPage(double widthPt, double heightPt)
{
    if (impl_->status != Ok || impl_->finished)
        return WrongState;
    if (!(widthPt > 0) || !(heightPt > 0) || widthPt > 14400 || heightPt > 14400)
        return InvalidParameter;
    // The current page is emitted first, since the new size must apply only to the page that
    // follows and has to be set before anything is drawn on it.
    cairo_surface_show_page(impl_->surface);
    cairo_pdf_surface_set_size(impl_->surface, widthPt, heightPt);
    impl_->width = int(widthPt + 0.5);
    impl_->height = int(heightPt + 0.5);
    return Ok;
}

Status PdfSurface::Finish()
{
    if (impl_->status != Ok || impl_->finished)
        return WrongState;
    cairo_surface_finish(impl_->surface);
    // Set even when cairo reports an error, so a second Finish gives WrongState and the destructor
    // does not finish again.
    impl_->finished = true;
    return cairo_surface_status(impl_->surface) == CAIRO_STATUS_SUCCESS ? Ok : Win32Error;
}

NativeSurface::NativeSurface(void* nativeContext, int width, int height)
{
    auto* cr = static_cast<cairo_t*>(nativeContext);
    if (!cr || cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        impl_->status = InvalidParameter;
        return;
    }
    // Both references taken here are dropped by ~Impl, so the backend may release its own context
    // first.
    impl_->native = cairo_reference(cr);
    impl_->surface = cairo_surface_reference(cairo_get_target(cr));
    // The window backend owns the target; finishing it here would end its drawing.
    impl_->finished = true;
    impl_->width = std::max(width, 0);
    impl_->height = std::max(height, 0);
}

Status BitBlt(Surface& dst, int x, int y, int width, int height, const Surface& src, int srcX, int srcY, BlitMode mode)
{
    Surface::Impl& d = dst.impl();
    Surface::Impl& s = src.impl();
    if (d.status != Ok || s.status != Ok || !s.surface || (!d.surface && !d.native))
        return InvalidParameter;
    if (width <= 0 || height <= 0)
        return Ok;
    if (mode == BlitCopy || mode == BlitOver) {
        // Taking a reference to a native context lets both cases end with the same cairo_destroy;
        // the save and restore around the drawing give the backend its operator, clip and source
        // back.
        cairo_t* cr = d.native ? cairo_reference(d.native) : cairo_create(d.surface);
        cairo_save(cr);
        cairo_set_operator(cr, mode == BlitCopy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
        cairo_rectangle(cr, x, y, width, height);
        // The clip confines the paint to the block. Inside it, places beyond the source's edge
        // count as transparent, so BlitCopy clears them and BlitOver leaves them alone.
        cairo_clip(cr);
        if (&dst == &src) {
            // Overlapping copies go through a temporary.
            cairo_surface_t* tmp = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
            cairo_t* tc = cairo_create(tmp);
            cairo_set_source_surface(tc, s.surface, -srcX, -srcY);
            cairo_set_operator(tc, CAIRO_OPERATOR_SOURCE);
            cairo_paint(tc);
            cairo_destroy(tc);
            cairo_set_source_surface(cr, tmp, x, y);
            cairo_paint(cr);
            cairo_surface_destroy(tmp);
        } else {
            // The offset puts source pixel (srcX, srcY) on (x, y): with x = 100 and srcX = 30 the
            // source is shifted by 70, and its column 30 lands on 100.
            cairo_set_source_surface(cr, s.surface, x - srcX, y - srcY);
            cairo_paint(cr);
        }
        cairo_restore(cr);
        cairo_destroy(cr);
        return Ok;
    }
    if (!d.memory || !s.memory)
        return NotImplemented;
    // Logical modes work on the colour bits of premultiplied pixels, as GDI works on device pixels.
    cairo_surface_flush(d.surface);
    // Pending cairo drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(s.surface);
    unsigned char* dd = cairo_image_surface_get_data(d.surface);
    const unsigned char* sd = cairo_image_surface_get_data(s.surface);
    int dstride = cairo_image_surface_get_stride(d.surface), sstride = cairo_image_surface_get_stride(s.surface);
    std::vector<uint32_t> block;
    for (int row = 0; row < height; ++row) {
        int dy = y + row, sy = srcY + row;
        if (dy < 0 || dy >= d.height)
            continue;
        auto* drow = reinterpret_cast<uint32_t*>(dd + size_t(dy) * size_t(dstride));
        const uint32_t* srow =
            (sy >= 0 && sy < s.height) ? reinterpret_cast<const uint32_t*>(sd + size_t(sy) * size_t(sstride)) : nullptr;
        for (int col = 0; col < width; ++col) {
            int dx = x + col, sx = srcX + col;
            if (dx < 0 || dx >= d.width)
                continue;
            // Outside the source, pixels read as opaque black: AND turns the destination black
            // there, while OR and XOR leave its colour as it was.
            uint32_t sv = (srow && sx >= 0 && sx < s.width) ? srow[sx] : 0xFF000000u;
            uint32_t& dv = drow[dx];
            uint32_t alpha = dv & 0xFF000000u;
            switch (mode) {
            case BlitAnd:
                dv = alpha | ((dv & sv) & 0x00FFFFFFu);
                break;
            case BlitOr:
                dv = alpha | ((dv | sv) & 0x00FFFFFFu);
                break;
            case BlitXor:
                dv = alpha | ((dv ^ sv) & 0x00FFFFFFu);
                break;
            case BlitInvert:
                dv = alpha | (~dv & 0x00FFFFFFu);
                break;
            default:
                break;
            }
            // Keep the premultiplied form valid: no colour above its alpha.
            uint32_t a = dv >> 24;
            // Example: inverting colour 0x20 under alpha 0x80 gives 0xDF, which is cut to 0x80. A
            // fully transparent pixel stays 0 in every mode.
            if (a != 0xFF) {
                auto clamp = [a](uint32_t c) { return std::min(c, a); };
                dv = (a << 24) | (clamp((dv >> 16) & 0xFF) << 16) | (clamp((dv >> 8) & 0xFF) << 8) | clamp(dv & 0xFF);
            }
        }
    }
    // Tells cairo the memory changed behind its back, so that it drops anything it had cached from
    // the old pixels.
    cairo_surface_mark_dirty(d.surface);
    return Ok;
}

} // namespace vistrel::Gdiplus
