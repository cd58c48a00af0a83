#include "platform/gfx/metafile.h"

#include <cmath>

#include "platform/gfx/cairo_internal.h"

namespace vistrel::Gdiplus {

namespace {

double PixelsPerUnit(MetafileFrameUnit unit)
{
    switch (unit) {
    case MetafileFrameUnitPoint:
        return 96.0 / 72.0;
    case MetafileFrameUnitInch:
        return 96.0;
    case MetafileFrameUnitDocument:
        return 96.0 / 300.0;
    case MetafileFrameUnitMillimeter:
        return 96.0 / 25.4;
    case MetafileFrameUnitGdi:
        return 96.0 / 2540.0;
    default:
        return 1.0;
    }
}

cairo_surface_t* TargetOf(const Surface* s)
{
    return s->impl().surface;
}

} // namespace

RecordingSurface::RecordingSurface()
{
    impl_->surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    impl_->status = cairo_surface_status(impl_->surface) == CAIRO_STATUS_SUCCESS ? Ok : OutOfMemory;
}

void RecordingSurface::IncludeInFrame(const RectF& deviceRect)
{
    if (!(deviceRect.Width > 0) || !(deviceRect.Height > 0))
        return;
    if (hasIncluded_)
        RectF::Union(included_, included_, deviceRect);
    else
        included_ = deviceRect;
    hasIncluded_ = true;
}

Metafile::Metafile(const RectF& frameRect, MetafileFrameUnit frameUnit, EmfType) : surface_(new RecordingSurface)
{
    if (frameRect.Width > 0 && frameRect.Height > 0) {
        const double k = PixelsPerUnit(frameUnit);
        frame_ =
            RectF(REAL(frameRect.X * k), REAL(frameRect.Y * k), REAL(frameRect.Width * k), REAL(frameRect.Height * k));
        frameGiven_ = true;
    }
    if (surface_->GetStatus() != Ok)
        Fail(surface_->GetStatus());
}

Metafile::~Metafile() = default;

Metafile::Metafile(const Metafile& other, bool)
    : Image(other), surface_(new RecordingSurface), frameGiven_(other.frameGiven_)
{
    frame_ = other.frame_;
    if (other.surface_->HasIncluded())
        surface_->IncludeInFrame(other.surface_->Included());
    // Replays the other recording into this one, over the extent of what it holds.
    double x = 0, y = 0, w = 0, h = 0;
    cairo_recording_surface_ink_extents(TargetOf(other.surface_.get()), &x, &y, &w, &h);
    if (w > 0 && h > 0) {
        cairo_t* cr = cairo_create(TargetOf(surface_.get()));
        cairo_set_source_surface(cr, TargetOf(other.surface_.get()), 0, 0);
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
        cairo_destroy(cr);
    }
}

Metafile* Metafile::Clone() const
{
    surface_->Flush();
    return new Metafile(*this, true);
}

RectF Metafile::Frame() const
{
    if (frameGiven_)
        return frame_;
    double x = 0, y = 0, w = 0, h = 0;
    surface_->Flush();
    cairo_recording_surface_ink_extents(TargetOf(surface_.get()), &x, &y, &w, &h);
    RectF box{REAL(x), REAL(y), REAL(w), REAL(h)};
    if (surface_->HasIncluded()) {
        if (box.IsEmptyArea())
            box = surface_->Included();
        else
            RectF::Union(box, box, surface_->Included());
    }
    if (box.IsEmptyArea())
        return RectF();
    // Whole pixels, as a recorded frame is.
    const double x0 = std::floor(box.X), y0 = std::floor(box.Y);
    return RectF(REAL(x0), REAL(y0), REAL(std::ceil(box.X + box.Width) - x0), REAL(std::ceil(box.Y + box.Height) - y0));
}

unsigned Metafile::GetWidth() const
{
    return unsigned(std::lround(Frame().Width));
}

unsigned Metafile::GetHeight() const
{
    return unsigned(std::lround(Frame().Height));
}

PixelBuffer Metafile::Render(int width, int height) const
{
    PixelBuffer out(width, height);
    const RectF f = Frame();
    if (out.IsEmpty() || f.IsEmptyArea())
        return out;
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(img);
    cairo_scale(cr, width / double(f.Width), height / double(f.Height));
    cairo_translate(cr, -f.X, -f.Y);
    cairo_set_source_surface(cr, TargetOf(surface_.get()), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    out = detail::PixelsFrom(img);
    cairo_surface_destroy(img);
    return out;
}

} // namespace vistrel::Gdiplus
