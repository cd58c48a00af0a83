// Graphics: pictures onto rectangles and parallelograms, with a source rectangle and image
// attributes (colour key, colour matrix).

#include <cmath>

#include "platform/gfx/cairo_internal.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/image_attributes.h"
#include "platform/gfx/metafile.h"

namespace vistrel::Gdiplus {

namespace {

bool Finite(double v)
{
    return std::isfinite(v);
}

cairo_filter_t FilterFor(InterpolationMode mode)
{
    switch (mode) {
    case InterpolationModeNearestNeighbor:
        return CAIRO_FILTER_NEAREST;
    case InterpolationModeHighQuality:
    case InterpolationModeHighQualityBicubic:
    case InterpolationModeHighQualityBilinear:
    case InterpolationModeBicubic:
        return CAIRO_FILTER_BEST;
    case InterpolationModeLowQuality:
        return CAIRO_FILTER_FAST;
    default:
        return CAIRO_FILTER_GOOD;
    }
}

} // namespace

// The parallelogram rule: the source rectangle's upper-left, upper-right and lower-left corners go
// to dest[0], dest[1] and dest[2]; the fourth corner follows.
Status Graphics::DrawImage(Image* image, const PointF* destPoints, int count, REAL srcx, REAL srcy, REAL srcwidth,
                           REAL srcheight, Unit srcUnit, const ImageAttributes* imageAttributes)
{
    Impl& d = impl();
    if (!image || !destPoints || (count != 3 && count != 4))
        return d.lastStatus = InvalidParameter;
    if (srcUnit != UnitPixel && srcUnit != UnitWorld)
        return d.lastStatus = NotImplemented;
    for (int i = 0; i < 3; ++i)
        if (!Finite(destPoints[i].X) || !Finite(destPoints[i].Y))
            return d.lastStatus = InvalidParameter;
    if (!Finite(srcx) || !Finite(srcy) || !(srcwidth > 0) || !(srcheight > 0) || !Finite(srcwidth) ||
        !Finite(srcheight))
        return d.lastStatus = InvalidParameter;
    if (!d.cr)
        return d.lastStatus = WrongState;

    const PointF p0 = destPoints[0], p1 = destPoints[1], p2 = destPoints[2];
    cairo_matrix_t m;
    const double xx = (p1.X - p0.X) / srcwidth, yx = (p1.Y - p0.Y) / srcwidth;
    const double xy = (p2.X - p0.X) / srcheight, yy = (p2.Y - p0.Y) / srcheight;
    if (std::fabs(xx * yy - xy * yx) < 1e-12)
        return d.lastStatus = Ok; // a flat parallelogram covers nothing
    cairo_matrix_init(&m, xx, yx, xy, yy, p0.X - xx * srcx - xy * srcy, p0.Y - yx * srcx - yy * srcy);

    cairo_surface_t* source = nullptr;
    RectF extent; // the source's own area, in source coordinates
    if (image->GetType() == ImageTypeBitmap) {
        const auto* bitmap = static_cast<const Bitmap*>(image);
        if (bitmap->Pixels().IsEmpty())
            return d.lastStatus = Ok;
        if (imageAttributes && !imageAttributes->IsIdentity(ColorAdjustTypeBitmap)) {
            PixelBuffer adjusted = bitmap->Pixels();
            imageAttributes->Apply(adjusted, ColorAdjustTypeBitmap);
            source = detail::ImageSurfaceFrom(adjusted);
        } else {
            source = detail::ImageSurfaceFrom(bitmap->Pixels());
        }
        extent = RectF(0, 0, REAL(bitmap->GetWidth()), REAL(bitmap->GetHeight()));
    } else if (image->GetType() == ImageTypeMetafile) {
        const auto* picture = static_cast<const Metafile*>(image);
        picture->Recording()->Flush();
        source = cairo_surface_reference(picture->Recording()->impl().surface);
        extent = picture->Frame();
    } else {
        return d.lastStatus = InvalidParameter;
    }
    RectF area;
    if (!RectF::Intersect(area, extent, RectF(srcx, srcy, srcwidth, srcheight))) {
        cairo_surface_destroy(source);
        return d.lastStatus = Ok;
    }

    cairo_save(d.cr);
    // Pictures at integer coordinates land on whole pixels.
    const detail::PaintSpace space = d.Space();
    cairo_set_matrix(d.cr, &space.unshifted);
    cairo_transform(d.cr, &m);
    cairo_set_source_surface(d.cr, source, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(d.cr);
    if (image->GetType() == ImageTypeBitmap) {
        cairo_pattern_set_filter(pattern, FilterFor(d.state.interpolation));
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    }
    cairo_rectangle(d.cr, area.X, area.Y, area.Width, area.Height);
    cairo_fill(d.cr);
    cairo_restore(d.cr);
    cairo_surface_destroy(source);
    return d.lastStatus = Ok;
}

Status Graphics::DrawImage(Image* image, const Point* destPoints, int count, int srcx, int srcy, int srcwidth,
                           int srcheight, Unit srcUnit, const ImageAttributes* imageAttributes)
{
    if (!destPoints || (count != 3 && count != 4))
        return impl().lastStatus = InvalidParameter;
    PointF pts[3] = {destPoints[0], destPoints[1], destPoints[2]};
    return DrawImage(image, pts, 3, REAL(srcx), REAL(srcy), REAL(srcwidth), REAL(srcheight), srcUnit, imageAttributes);
}

Status Graphics::DrawImage(Image* image, const PointF* destPoints, int count)
{
    if (!image)
        return impl().lastStatus = InvalidParameter;
    RectF src;
    Unit unit;
    image->GetBounds(&src, &unit);
    if (image->GetType() == ImageTypeMetafile)
        src = static_cast<Metafile*>(image)->Frame();
    return DrawImage(image, destPoints, count, src.X, src.Y, src.Width, src.Height, UnitPixel, nullptr);
}

Status Graphics::DrawImage(Image* image, const Point* destPoints, int count)
{
    if (!destPoints || (count != 3 && count != 4))
        return impl().lastStatus = InvalidParameter;
    PointF pts[3] = {destPoints[0], destPoints[1], destPoints[2]};
    return DrawImage(image, pts, 3);
}

Status Graphics::DrawImage(Image* image, const RectF& destRect, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight,
                           Unit srcUnit, const ImageAttributes* imageAttributes)
{
    PointF pts[3] = {PointF(destRect.X, destRect.Y), PointF(destRect.X + destRect.Width, destRect.Y),
                     PointF(destRect.X, destRect.Y + destRect.Height)};
    return DrawImage(image, pts, 3, srcx, srcy, srcwidth, srcheight, srcUnit, imageAttributes);
}

Status Graphics::DrawImage(Image* image, const Rect& destRect, int srcx, int srcy, int srcwidth, int srcheight,
                           Unit srcUnit, const ImageAttributes* imageAttributes)
{
    return DrawImage(image, RectF(destRect), REAL(srcx), REAL(srcy), REAL(srcwidth), REAL(srcheight), srcUnit,
                     imageAttributes);
}

Status Graphics::DrawImage(Image* image, const RectF& rect)
{
    PointF pts[3] = {PointF(rect.X, rect.Y), PointF(rect.X + rect.Width, rect.Y), PointF(rect.X, rect.Y + rect.Height)};
    return DrawImage(image, pts, 3);
}

Status Graphics::DrawImage(Image* image, const Rect& rect)
{
    return DrawImage(image, RectF(rect));
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height)
{
    return DrawImage(image, RectF(x, y, width, height));
}

Status Graphics::DrawImage(Image* image, int x, int y, int width, int height)
{
    return DrawImage(image, RectF(REAL(x), REAL(y), REAL(width), REAL(height)));
}

// At the picture's physical size: its pixels scaled by this graphics' resolution over its own.
Status Graphics::DrawImage(Image* image, REAL x, REAL y)
{
    if (!image)
        return impl().lastStatus = InvalidParameter;
    const double sx = image->GetHorizontalResolution() > 0 ? GetDpiX() / image->GetHorizontalResolution() : 1.0;
    const double sy = image->GetVerticalResolution() > 0 ? GetDpiY() / image->GetVerticalResolution() : 1.0;
    return DrawImage(image, RectF(x, y, REAL(image->GetWidth() * sx), REAL(image->GetHeight() * sy)));
}

Status Graphics::DrawImage(Image* image, int x, int y)
{
    return DrawImage(image, REAL(x), REAL(y));
}

Status Graphics::DrawImage(Image* image, const PointF& point)
{
    return DrawImage(image, point.X, point.Y);
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight,
                           Unit srcUnit)
{
    return DrawImage(image, RectF(x, y, srcwidth, srcheight), srcx, srcy, srcwidth, srcheight, srcUnit, nullptr);
}

} // namespace vistrel::Gdiplus
