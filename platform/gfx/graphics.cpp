/*
 * Draws shapes, fills and clips through cairo behind a GDI+ style interface. Each constructor
 * finds a cairo context for its target, or makes a one-pixel scratch one, records the matrix found
 * there as the base, saves the context once and calls Apply. The current settings live in
 * impl_->state, and cairo is brought into line with them: ApplyTransform resets only the matrix,
 * while Apply rebuilds clip, modes and matrix from the saved context. The clip is kept in device
 * space, so regions given in world units pass through WorldToDevice first. The shape calls build a
 * temporary path and end in FillPath or DrawPath. Refused arguments are remembered in lastStatus
 * until GetLastStatus reads it.
 */
#include "platform/gfx/graphics.h"

#include <algorithm>
#include <cmath>

#include "platform/base/float_int.h"
#include "platform/gfx/cairo_internal.h"
#include "platform/gfx/metafile.h"

namespace vistrel::Gdiplus {

namespace {

// The high-quality mode and both antialias modes give the same result; any other value, the
// default included, means hard edges.
bool AntiAliased(SmoothingMode mode)
{
    return mode == SmoothingModeHighQuality || mode == SmoothingModeAntiAlias || mode == SmoothingModeAntiAlias8x8;
}

// Device units per page unit.
double UnitScale(Unit unit, double dpi)
{
    // At 96 dpi a length of 12 points becomes 12 * 96 / 72 = 16 device units, and 300 document
    // units become 96. Units without a physical size fall to the default and map one to one.
    switch (unit) {
    case UnitPoint:
        return dpi / 72.0;
    case UnitInch:
        return dpi;
    case UnitDocument:
        return dpi / 300.0;
    case UnitMillimeter:
        return dpi / 25.4;
    default:
        return 1.0;
    }
}

// NaN slips through ordinary comparisons, so each field is tested for being finite before the
// rectangle may become part of a clip.
bool FiniteRect(const RectF& r)
{
    return std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.Width) && std::isfinite(r.Height);
}

} // namespace

// Apply leaves one cairo_save open at any time; it is closed here before the reference is dropped,
// since a native context is shared with its owner through cairo_reference.
Graphics::Impl::~Impl()
{
    if (cr) {
        cairo_restore(cr);
        cairo_destroy(cr);
    }
}

// Points for PDF pages; pixels at 96 dpi for memory, windows and recorded pictures (which are
// recorded for the screen).
static double SurfaceDpi(const Surface* s)
{
    // Asked before the test below, which would give 72 to a recording surface that is neither
    // memory nor native.
    if (dynamic_cast<const RecordingSurface*>(s))
        return 96.0;
    // A null surface, as the scratch pixel has, also counts as 96 dpi.
    return s && !s->impl().memory && !s->impl().native ? 72.0 : 96.0;
}

// The square root of the matrix's area factor, which is the geometric mean of its two scales: 2
// across and 8 down give sqrt(16) = 4. Rotation and translation do not change it, so the
// half-pixel shift has no effect here.
double Graphics::Impl::DeviceScale() const
{
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    return std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx));
}

// Gathers what brushes and pens need to place their patterns: the base matrix, the rendering
// origin, and the current matrix as it would be without the half-pixel shift. It reads the matrix
// from cairo, so ApplyTransform must have run after the last change of state.
detail::PaintSpace Graphics::Impl::Space() const
{
    detail::PaintSpace space;
    space.device = base;
    space.originX = state.originX;
    space.originY = state.originY;
    cairo_get_matrix(cr, &space.unshifted);
    // The current matrix is world and page, then the shift, then the base. Multiplying by the
    // inverse base exposes the shift at the end, the translation by -0.5 cancels it, and the base
    // is then put back.
    if (shifted) {
        // Undo the half-pixel shift, which sits in device units just before the base matrix.
        cairo_matrix_t shift, tmp;
        // cairo_matrix_multiply applies its first operand first, so the order of the arguments in
        // these products matters. It also allows the result to be one of the operands.
        cairo_matrix_init_translate(&shift, -0.5, -0.5);
        cairo_matrix_t inv = base;
        cairo_matrix_invert(&inv);
        cairo_matrix_multiply(&tmp, &space.unshifted, &inv);
        cairo_matrix_multiply(&tmp, &tmp, &shift);
        cairo_matrix_multiply(&space.unshifted, &tmp, &base);
    }
    return space;
}

// Sets the whole cairo matrix afresh from the state, so repeated calls do not accumulate. Anything
// that changes the world matrix, page unit, page scale or pixel offset has to call it. The clip is
// not touched, because it is kept in device space.
void Graphics::Impl::ApplyTransform()
{
    cairo_matrix_t world = detail::CairoMatrix(state.world), page, tmp, full;
    double dpi = SurfaceDpi(surface);
    double s = UnitScale(state.pageUnit, dpi) * state.pageScale;
    cairo_matrix_init_scale(&page, s, s);
    // GDI+ places pixel centres on integer coordinates unless the half-pixel offset is asked for.
    bool half = state.pixelOffset == PixelOffsetModeHalf || state.pixelOffset == PixelOffsetModeHighQuality;
    // The shift is meant for pixel targets only; PDF pages and recordings have no pixel grid to
    // line up with.
    bool raster = surface && (surface->impl().memory || surface->impl().native);
    // Remembered so that Space knows whether there is a shift to take out again.
    shifted = raster && !half;
    if (shifted)
        page.x0 = page.y0 = 0.5;
    // A point goes through world, then page scale and shift, then base. With points as the page
    // unit at 96 dpi, page scale 1 and identity world and base, (3, 3) scales to (4, 4) and lands
    // on (4.5, 4.5), the middle of a pixel.
    cairo_matrix_multiply(&tmp, &world, &page);
    cairo_matrix_multiply(&full, &tmp, &base);
    cairo_set_matrix(cr, &full);
}

// Brings the cairo context fully into line with the state. Needed whenever the clip may have
// changed; for a matrix change alone ApplyTransform is enough.
void Graphics::Impl::Apply()
{
    // A cairo clip can only shrink, so the old one is dropped by going back to the state saved by
    // the constructor. The save that follows keeps that state available for the next call, which
    // is why each constructor must call cairo_save before its first Apply.
    cairo_restore(cr);
    cairo_save(cr);
    // The clip is already in device units and is given the base matrix, so it does not depend on
    // the world transform, which is set last.
    detail::ClipToRegion(cr, state.clip, base, width, height);
    cairo_set_antialias(cr, AntiAliased(state.smoothing) ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(cr,
                       state.compositing == CompositingModeSourceCopy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
    ApplyTransform();
}

// Draws on a surface that the caller owns; only a plain pointer to it is kept, so it has to
// outlive this object.
Graphics::Graphics(Surface* surface) : impl_(std::make_unique<Impl>())
{
    Impl& g = *impl_;
    g.surface = surface;
    if (surface && surface->GetStatus() == Ok) {
        Surface::Impl& s = surface->impl();
        // A native target's existing context is shared by taking a reference; otherwise a new
        // context is made on the cairo surface. Either way the destructor has one reference to
        // release.
        g.cr = s.native ? cairo_reference(s.native) : cairo_create(s.surface);
        g.width = s.width;
        g.height = s.height;
    } else {
        // A Graphics without a usable target draws into a scratch pixel, so that every call is safe.
        cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        // The context holds its own reference to the scratch surface, so the local one can be
        // released at once.
        g.cr = cairo_create(scratch);
        cairo_surface_destroy(scratch);
        g.surface = nullptr;
        g.lastStatus = InvalidParameter;
    }
    // The target's context may already carry a matrix. It becomes the base that world and page
    // transforms are put in front of, and it must be read before Apply sets a new one.
    cairo_get_matrix(g.cr, &g.base);
    cairo_save(g.cr);
    g.Apply();
}

namespace {
// One resolver shared by all Graphics objects. While it is null, a Graphics made from an HDC draws
// into the scratch pixel.
Graphics::DeviceContextResolver g_dcResolver = nullptr;
}

// Affects only Graphics objects constructed afterwards, because the resolver is called once, in
// the HDC constructor.
void Graphics::SetDeviceContextResolver(DeviceContextResolver resolver)
{
    g_dcResolver = resolver;
}

// Asks the resolver for the surface behind the device context, along with its transform and clip.
// These are put on the context before the base is read and the state saved, so they lie beneath
// whatever the caller sets later, and ResetTransform and ResetClip do not remove them.
Graphics::Graphics(HDC hdc) : impl_(std::make_unique<Impl>())
{
    Impl& g = *impl_;
    Matrix base;
    std::vector<Rect> deviceClip;
    bool hasClip = false;
    Surface* surface = g_dcResolver && hdc ? g_dcResolver(hdc, &base, &deviceClip, &hasClip) : nullptr;
    g.surface = surface;
    if (surface && surface->GetStatus() == Ok) {
        Surface::Impl& s = surface->impl();
        g.cr = s.native ? cairo_reference(s.native) : cairo_create(s.surface);
        g.width = s.width;
        g.height = s.height;
        // The flag is separate from the list, because an empty list with the flag set means that
        // nothing may be drawn, while a cleared flag means no limit at all.
        if (hasClip) {
            // Below the saved state, so that no clip of the Graphics can widen it.
            // The clip's disjoint rectangles as one path; none clips everything away.
            for (const Rect& r : deviceClip)
                cairo_rectangle(g.cr, r.X, r.Y, std::max(0, r.Width), std::max(0, r.Height));
            cairo_clip(g.cr);
        }
        // Applied after the clip, so the clip's rectangles are not moved by it. The base read
        // below then includes it, and world coordinates start from the device context's own
        // origin.
        cairo_matrix_t m = detail::CairoMatrix(base);
        cairo_transform(g.cr, &m);
    } else {
        cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        g.cr = cairo_create(scratch);
        cairo_surface_destroy(scratch);
        g.surface = nullptr;
        g.lastStatus = InvalidParameter;
    }
    cairo_get_matrix(g.cr, &g.base);
    cairo_save(g.cr);
    g.Apply();
}

// Draws into a bitmap or onto a picture that is being recorded. A null image, an empty bitmap, or
// a picture that is not recording ends at the scratch pixel with InvalidParameter. For a bitmap
// the drawing reaches the image only on Flush or destruction, so the bitmap must outlive this
// object.
Graphics::Graphics(Image* image) : impl_(std::make_unique<Impl>())
{
    Impl& g = *impl_;
    auto* bitmap = dynamic_cast<Bitmap*>(image);
    if (bitmap && !bitmap->Pixels().IsEmpty()) {
        // A copy of the pixels that the surface draws on in place, handed to the bitmap at the end.
        g.ownSurface = std::make_unique<MemorySurface>(PixelBuffer(bitmap->Pixels()));
        // The second attempt passes the bitmap's own buffer instead of a temporary copy. Only if
        // that fails too does the context stay null, and the fallback below takes over.
        if (g.ownSurface->GetStatus() != Ok)
            g.ownSurface = std::make_unique<MemorySurface>(bitmap->Pixels());
        if (g.ownSurface->GetStatus() == Ok) {
            g.surface = g.ownSurface.get();
            g.bitmap = bitmap;
            g.cr = cairo_create(g.surface->impl().surface);
            g.width = g.surface->Width();
            g.height = g.surface->Height();
        }
    } else if (auto* picture = dynamic_cast<Metafile*>(image); picture && picture->Recording()) {
        // Drawing on a recorded picture is recorded.
        Surface* recording = picture->Recording();
        if (recording->GetStatus() == Ok) {
            g.surface = recording;
            g.cr = cairo_create(recording->impl().surface);
            // The size runs from the origin to the frame's far edge, not just the frame's width: X
            // = 10.5 and Width = 100.2 give 110.7, rounded up to 111. The sum is done in double,
            // and the result is at least 1.
            const RectF frame = picture->Frame();
            // Clips that need a mask are rasterised over the frame, or a page-sized area without one.
            g.width = frame.IsEmptyArea() ? 2048 : std::max(1, TruncToCoord(std::ceil(double(frame.X) + frame.Width)));
            g.height =
                frame.IsEmptyArea() ? 2048 : std::max(1, TruncToCoord(std::ceil(double(frame.Y) + frame.Height)));
        }
    }
    // Reached without a context by each failed case above, so that the code below and later calls
    // have one to work on.
    if (!g.cr) {
        cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        g.cr = cairo_create(scratch);
        cairo_surface_destroy(scratch);
        g.lastStatus = InvalidParameter;
    }
    cairo_get_matrix(g.cr, &g.base);
    cairo_save(g.cr);
    g.Apply();
}

// For a bitmap, hands over the finished pixels; for other targets, only flushes cairo.
Graphics::~Graphics()
{
    Impl& g = *impl_;
    // The flush comes first, so that drawing cairo still holds back is in the pixel memory before
    // that memory is taken.
    if (g.bitmap && g.ownSurface) {
        // The last drawing: the surface's pixels go to the bitmap without a copy.
        cairo_surface_flush(cairo_get_target(g.cr));
        g.bitmap->SetPixels(static_cast<MemorySurface*>(g.ownSurface.get())->TakePixels());
        return;
    }
    Flush();
}

// Reading clears the status. A successful call does not reset it, so an earlier failure stays
// visible until it is asked for here.
Status Graphics::GetLastStatus() const
{
    Status s = impl_->lastStatus;
    impl_->lastStatus = Ok;
    return s;
}

// Makes the drawing so far visible in the target. For a bitmap the pixels are read and not taken,
// because the surface goes on being drawn on.
void Graphics::Flush()
{
    Impl& g = *impl_;
    cairo_surface_flush(cairo_get_target(g.cr));
    if (g.bitmap && g.ownSurface)
        g.bitmap->SetPixels(static_cast<MemorySurface*>(g.ownSurface.get())->ReadPixels());
}

// Copies the state under a new number without using cairo's own save stack, whose single level
// belongs to Apply.
GraphicsState Graphics::Save()
{
    Impl& g = *impl_;
    GraphicsState id = g.nextState++;
    g.saved.emplace_back(id, g.state);
    return id;
}

// Goes back to the state saved under this number and forgets it together with those saved later.
// With 5, 6 and 7 saved, restoring 6 leaves only 5, and restoring 6 or 7 again gives
// InvalidParameter.
Status Graphics::Restore(GraphicsState state)
{
    Impl& g = *impl_;
    // Searched from the newest entry; i-- > 0 lets the unsigned index stop after 0 without
    // wrapping, and an empty list skips the loop.
    for (size_t i = g.saved.size(); i-- > 0;) {
        if (g.saved[i].first == state) {
            g.state = g.saved[i].second;
            g.saved.resize(i);
            // The restored state may differ in clip, modes and matrix alike, so all of them are
            // set again.
            g.Apply();
            return Ok;
        }
    }
    return g.lastStatus = InvalidParameter;
}

// The new setting goes both into the state, from which Apply will set it again, and straight to
// cairo, which spares rebuilding the clip.
Status Graphics::SetSmoothingMode(SmoothingMode mode)
{
    if (mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias8x8)
        return impl_->lastStatus = InvalidParameter;
    impl_->state.smoothing = mode;
    cairo_set_antialias(impl_->cr, AntiAliased(mode) ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    return Ok;
}

SmoothingMode Graphics::GetSmoothingMode() const
{
    return impl_->state.smoothing;
}

bool Graphics::IsAntiAliased() const
{
    return AntiAliased(impl_->state.smoothing);
}

// Source copy replaces the target's pixels, alpha included, where source over blends with them. As
// with smoothing, the state and cairo are changed together.
Status Graphics::SetCompositingMode(CompositingMode mode)
{
    if (mode != CompositingModeSourceOver && mode != CompositingModeSourceCopy)
        return impl_->lastStatus = InvalidParameter;
    impl_->state.compositing = mode;
    cairo_set_operator(impl_->cr, mode == CompositingModeSourceCopy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
    return Ok;
}

CompositingMode Graphics::GetCompositingMode() const
{
    return impl_->state.compositing;
}

// Only recorded in the state, where Save and Restore carry it along; no cairo setting changes
// here.
Status Graphics::SetCompositingQuality(CompositingQuality quality)
{
    if (quality < CompositingQualityDefault || quality > CompositingQualityAssumeLinear)
        return impl_->lastStatus = InvalidParameter;
    impl_->state.quality = quality;
    return Ok;
}

CompositingQuality Graphics::GetCompositingQuality() const
{
    return impl_->state.quality;
}

// Kept in the state alone, like the compositing quality, so no Apply is needed.
Status Graphics::SetInterpolationMode(InterpolationMode mode)
{
    if (mode < InterpolationModeDefault || mode > InterpolationModeHighQualityBicubic)
        return impl_->lastStatus = InvalidParameter;
    impl_->state.interpolation = mode;
    return Ok;
}

InterpolationMode Graphics::GetInterpolationMode() const
{
    return impl_->state.interpolation;
}

// Decides whether ApplyTransform adds the half-pixel shift, so the matrix has to be set again. The
// clip stays as it is.
Status Graphics::SetPixelOffsetMode(PixelOffsetMode mode)
{
    if (mode < PixelOffsetModeDefault || mode > PixelOffsetModeHalf)
        return impl_->lastStatus = InvalidParameter;
    impl_->state.pixelOffset = mode;
    impl_->ApplyTransform();
    return Ok;
}

PixelOffsetMode Graphics::GetPixelOffsetMode() const
{
    return impl_->state.pixelOffset;
}

// Takes effect with the next fill or stroke, when Space hands the origin on; nothing already set
// in cairo depends on it.
Status Graphics::SetRenderingOrigin(int x, int y)
{
    impl_->state.originX = x;
    impl_->state.originY = y;
    return Ok;
}

Status Graphics::GetRenderingOrigin(int* x, int* y) const
{
    if (!x || !y)
        return impl_->lastStatus = InvalidParameter;
    *x = impl_->state.originX;
    *y = impl_->state.originY;
    return Ok;
}

// 72 for PDF pages and 96 otherwise, the same figure that the page units are converted with.
REAL Graphics::GetDpiX() const
{
    return REAL(SurfaceDpi(impl_->surface));
}

REAL Graphics::GetDpiY() const
{
    return GetDpiX();
}

Status Graphics::SetPageUnit(Unit unit)
{
    // UnitWorld is inside the tested range but is refused on its own, as it cannot be the unit of
    // the page.
    if (unit < UnitWorld || unit > UnitMillimeter || unit == UnitWorld)
        return impl_->lastStatus = InvalidParameter;
    impl_->state.pageUnit = unit;
    impl_->ApplyTransform();
    return Ok;
}

Unit Graphics::GetPageUnit() const
{
    return impl_->state.pageUnit;
}

Status Graphics::SetPageScale(REAL scale)
{
    // Zero would make the matrix impossible to invert, which puts a cairo context into a lasting
    // error state. NaN needs the finite test, since it compares false with both limits.
    if (!std::isfinite(scale) || scale <= 0 || scale > 1e6f)
        return impl_->lastStatus = InvalidParameter;
    impl_->state.pageScale = scale;
    impl_->ApplyTransform();
    return Ok;
}

REAL Graphics::GetPageScale() const
{
    return impl_->state.pageScale;
}

// A matrix without an inverse is refused before it is stored, because cairo would reject it and
// the way back from device to world units would be lost.
Status Graphics::SetTransform(const Matrix* matrix)
{
    if (!matrix || !matrix->IsInvertible())
        return impl_->lastStatus = InvalidParameter;
    impl_->state.world = *matrix;
    impl_->ApplyTransform();
    return Ok;
}

Status Graphics::GetTransform(Matrix* matrix) const
{
    if (!matrix)
        return impl_->lastStatus = InvalidParameter;
    *matrix = impl_->state.world;
    return Ok;
}

Status Graphics::ResetTransform()
{
    impl_->state.world.Reset();
    impl_->ApplyTransform();
    return Ok;
}

// The given matrix is checked for an inverse before the product is made, so a refused one leaves
// the world matrix untouched.
Status Graphics::MultiplyTransform(const Matrix* matrix, MatrixOrder order)
{
    if (!matrix || !matrix->IsInvertible())
        return impl_->lastStatus = InvalidParameter;
    Status s = impl_->state.world.Multiply(matrix, order);
    impl_->ApplyTransform();
    return s;
}

Status Graphics::TranslateTransform(REAL dx, REAL dy, MatrixOrder order)
{
    Status s = impl_->state.world.Translate(dx, dy, order);
    impl_->ApplyTransform();
    return s;
}

Status Graphics::ScaleTransform(REAL sx, REAL sy, MatrixOrder order)
{
    // A zero factor would flatten the world matrix beyond inverting; negative factors are allowed
    // and mirror the drawing.
    if (sx == 0 || sy == 0)
        return impl_->lastStatus = InvalidParameter;
    Status s = impl_->state.world.Scale(sx, sy, order);
    impl_->ApplyTransform();
    return s;
}

Status Graphics::RotateTransform(REAL angle, MatrixOrder order)
{
    Status s = impl_->state.world.Rotate(angle, order);
    impl_->ApplyTransform();
    return s;
}

// World to device units without the base matrix and the half-pixel shift, which is the space the
// clip is stored in. The page scale is appended, so it acts after the world matrix: with inches at
// 96 dpi and a world offset of (1, 0), the point (1, 0) moves to (2, 0) and then to (192, 0).
Matrix Graphics::WorldToDevice() const
{
    const Impl& g = *impl_;
    double dpi = GetDpiX();
    double s = UnitScale(g.state.pageUnit, dpi) * g.state.pageScale;
    Matrix m = g.state.world;
    m.Scale(REAL(s), REAL(s), MatrixOrderAppend);
    return m;
}

// Converts in place by going from the source space to device units and back out through the
// inverse of the destination's matrix.
Status Graphics::TransformPoints(CoordinateSpace destSpace, CoordinateSpace srcSpace, PointF* pts, int count) const
{
    if (!pts || count <= 0)
        return impl_->lastStatus = InvalidParameter;
    // Gives the matrix from the named space to device units. Device space keeps the identity, and
    // page space has only the scale: with inches at 96 dpi, a page value of 2 is 192 on the
    // device.
    auto toDevice = [&](CoordinateSpace space) {
        Matrix m;
        double s = UnitScale(impl_->state.pageUnit, GetDpiX()) * impl_->state.pageScale;
        if (space == CoordinateSpaceWorld)
            m = WorldToDevice();
        else if (space == CoordinateSpacePage)
            m.Scale(REAL(s), REAL(s));
        return m;
    };
    Matrix from = toDevice(srcSpace), to = toDevice(destSpace);
    if (to.Invert() != Ok)
        return impl_->lastStatus = InvalidParameter;
    from.Multiply(&to, MatrixOrderAppend);
    return from.TransformPoints(pts, count);
}

Status Graphics::TransformPoints(CoordinateSpace destSpace, CoordinateSpace srcSpace, Point* pts, int count) const
{
    if (!pts || count <= 0)
        return impl_->lastStatus = InvalidParameter;
    // The work is done on a float copy, and only the final result is rounded to whole numbers.
    // Halves go away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
    std::vector<PointF> f(pts, pts + count);
    Status s = TransformPoints(destSpace, srcSpace, f.data(), count);
    for (int i = 0; i < count; ++i)
        pts[i] = Point(int(std::lround(f[size_t(i)].X)), int(std::lround(f[size_t(i)].Y)));
    return s;
}

// Both clips are already in device space, so they are combined directly and the other object's
// transform plays no part.
Status Graphics::SetClip(const Graphics* g, CombineMode mode)
{
    if (!g)
        return impl_->lastStatus = InvalidParameter;
    Status s = impl_->state.clip.Combine(g->impl_->state.clip, mode);
    impl_->Apply();
    return s;
}

Status Graphics::SetClip(const RectF& rect, CombineMode mode)
{
    if (!FiniteRect(rect))
        return impl_->lastStatus = InvalidParameter;
    Region r(rect);
    return SetClip(&r, mode);
}

Status Graphics::SetClip(const Rect& rect, CombineMode mode)
{
    return SetClip(RectF(rect), mode);
}

// The path becomes a region first, so the region overload does the conversion to device units for
// it too.
Status Graphics::SetClip(const GraphicsPath* path, CombineMode mode)
{
    if (!path)
        return impl_->lastStatus = InvalidParameter;
    Region r(path);
    return SetClip(&r, mode);
}

// The common end of the rectangle, path and region forms. The region is converted with the
// transform in force now, so changing the transform later does not move the clip. The caller's
// region is left alone, as a copy is transformed.
Status Graphics::SetClip(const Region* region, CombineMode mode)
{
    if (!region)
        return impl_->lastStatus = InvalidParameter;
    Region device(*region);
    Matrix m = WorldToDevice();
    device.Transform(&m);
    Status s = impl_->state.clip.Combine(device, mode);
    // The full Apply is needed, because the new clip may be wider than the one cairo holds.
    impl_->Apply();
    return s;
}

Status Graphics::IntersectClip(const RectF& rect)
{
    return SetClip(rect, CombineModeIntersect);
}

Status Graphics::IntersectClip(const Rect& rect)
{
    return SetClip(RectF(rect), CombineModeIntersect);
}

Status Graphics::IntersectClip(const Region* region)
{
    return SetClip(region, CombineModeIntersect);
}

Status Graphics::ExcludeClip(const RectF& rect)
{
    return SetClip(rect, CombineModeExclude);
}

Status Graphics::ExcludeClip(const Rect& rect)
{
    return SetClip(RectF(rect), CombineModeExclude);
}

Status Graphics::ExcludeClip(const Region* region)
{
    return SetClip(region, CombineModeExclude);
}

// Lifts only the clip set through this object; one that came with a device context lies below the
// saved state and still holds.
Status Graphics::ResetClip()
{
    impl_->state.clip.MakeInfinite();
    impl_->Apply();
    return Ok;
}

Status Graphics::TranslateClip(REAL dx, REAL dy)
{
    // The offset is in world units; the clip is kept in device space.
    PointF v[2] = {PointF(0, 0), PointF(dx, dy)};
    // Both the origin and the offset are transformed and then subtracted, which cancels the
    // translation part of the matrix. With a scale of 2 and a world offset of 100, an offset of 5
    // gives 110 - 100 = 10.
    Matrix m = WorldToDevice();
    m.TransformPoints(v, 2);
    Status s = impl_->state.clip.Translate(v[1].X - v[0].X, v[1].Y - v[0].Y);
    impl_->Apply();
    return s;
}

Status Graphics::TranslateClip(int dx, int dy)
{
    return TranslateClip(REAL(dx), REAL(dy));
}

Status Graphics::GetClip(Region* region) const
{
    if (!region)
        return impl_->lastStatus = InvalidParameter;
    *region = impl_->state.clip;
    // An infinite clip is the same in every space, so it is returned as it is; any other is taken
    // back from device to world units.
    if (!region->IsInfinite()) {
        Matrix m = WorldToDevice();
        if (m.Invert() == Ok)
            region->Transform(&m);
    }
    return Ok;
}

// The bounds come back in world units through GetClip, and are not limited to the surface;
// GetVisibleClipBounds does that.
Status Graphics::GetClipBounds(RectF* rect) const
{
    if (!rect)
        return impl_->lastStatus = InvalidParameter;
    Region r;
    GetClip(&r);
    return r.GetBounds(rect);
}

Status Graphics::GetClipBounds(Rect* rect) const
{
    if (!rect)
        return impl_->lastStatus = InvalidParameter;
    Region r;
    GetClip(&r);
    return r.GetBounds(rect);
}

Status Graphics::GetVisibleClipBounds(RectF* rect) const
{
    if (!rect)
        return impl_->lastStatus = InvalidParameter;
    Region r(impl_->state.clip);
    // The surface's rectangle is in device units, so it is intersected before the way back to
    // world units. With no clip, identity world, pixel units and page scale 2, a 200 by 100
    // surface gives bounds of 100 by 50.
    r.Intersect(RectF(0, 0, REAL(impl_->width), REAL(impl_->height)));
    Matrix m = WorldToDevice();
    if (m.Invert() == Ok)
        r.Transform(&m);
    return r.GetBounds(rect);
}

bool Graphics::IsClipEmpty() const
{
    return impl_->state.clip.IsEmpty();
}

bool Graphics::IsVisible(const PointF& point) const
{
    PointF p = WorldToDevice().Apply(point);
    // The near edges count as inside and the far ones do not: on a surface 100 wide, a device x of
    // 99.5 can be visible and 100 cannot.
    return p.X >= 0 && p.Y >= 0 && p.X < impl_->width && p.Y < impl_->height && impl_->state.clip.IsVisible(p);
}

bool Graphics::IsVisible(int x, int y) const
{
    return IsVisible(PointF(REAL(x), REAL(y)));
}

// Compares with the bounding box of the visible clip only, so a rectangle lying wholly in a gap of
// an irregular clip still counts as visible.
bool Graphics::IsVisible(const RectF& rect) const
{
    RectF b;
    GetVisibleClipBounds(&b);
    return b.IntersectsWith(rect);
}

// Honours the current clip, as cairo_paint does.
Status Graphics::Clear(const Color& color)
{
    cairo_t* cr = impl_->cr;
    cairo_save(cr);
    // Replaces the pixels instead of blending, so that a transparent colour really clears them.
    // The save and restore around it bring back the operator the state asks for.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.GetR() / 255.0, color.GetG() / 255.0, color.GetB() / 255.0, color.GetA() / 255.0);
    cairo_paint(cr);
    cairo_restore(cr);
    return Ok;
}

// All the Fill calls that build a path end here. An unusable brush or a path without points is not
// an error: nothing is drawn and the result is Ok.
Status Graphics::FillPath(const Brush* brush, const GraphicsPath* path)
{
    if (!brush || !path)
        return impl_->lastStatus = InvalidParameter;
    if (!brush->IsUsable() || path->GetPointCount() == 0)
        return Ok;
    cairo_t* cr = impl_->cr;
    cairo_save(cr);
    cairo_new_path(cr);
    detail::AppendPath(cr, *path);
    cairo_set_fill_rule(cr, detail::FillRule(path->GetFillMode()));
    // If the brush cannot be set as a source, the fill is skipped, so that the shape is not
    // painted with whatever source cairo had before.
    if (detail::SetBrushSource(cr, *brush, impl_->Space()))
        cairo_fill(cr);
    // The current path is not part of what cairo_restore brings back, so it is cleared by hand to
    // keep it out of the next drawing.
    cairo_new_path(cr);
    cairo_restore(cr);
    return Ok;
}

// All the Draw calls that build a path end here. The stroke gets the matrix without the half-pixel
// shift for its pattern and the mean device scale; the path is cleared afterwards, as in FillPath.
Status Graphics::DrawPath(const Pen* pen, const GraphicsPath* path)
{
    if (!pen || !path)
        return impl_->lastStatus = InvalidParameter;
    detail::StrokePath(impl_->cr, *path, *pen, impl_->Space(), impl_->DeviceScale());
    cairo_new_path(impl_->cr);
    return Ok;
}

// Fills by narrowing the clip to the region and painting through it. The region is converted to
// device units as in SetClip, and it adds to the clip already in force.
Status Graphics::FillRegion(const Brush* brush, const Region* region)
{
    if (!brush || !region)
        return impl_->lastStatus = InvalidParameter;
    if (!brush->IsUsable())
        return Ok;
    cairo_t* cr = impl_->cr;
    cairo_save(cr);
    Region device(*region);
    Matrix m = WorldToDevice();
    device.Transform(&m);
    detail::ClipToRegion(cr, device, impl_->base, impl_->width, impl_->height);
    if (detail::SetBrushSource(cr, *brush, impl_->Space()))
        cairo_paint(cr);
    // Also undoes the temporary narrowing of the clip, without a full Apply.
    cairo_restore(cr);
    return Ok;
}

// Body of a Fill method: build is an expression that adds a shape to the local path p and yields a
// Status. The brush is checked first, a failed build is recorded in lastStatus and returned
// without drawing, and all ways through return, so nothing may follow the macro in a method.
#define VISTREL_FILL(build)                                                                                            \
    do {                                                                                                               \
        if (!brush)                                                                                                    \
            return impl_->lastStatus = InvalidParameter;                                                               \
        GraphicsPath p;                                                                                                \
        Status s = (build);                                                                                            \
        if (s != Ok)                                                                                                   \
            return impl_->lastStatus = s;                                                                              \
        return FillPath(brush, &p);                                                                                    \
    } while (0)
// The same for a Draw method, with a pen in place of the brush.
#define VISTREL_DRAW(build)                                                                                            \
    do {                                                                                                               \
        if (!pen)                                                                                                      \
            return impl_->lastStatus = InvalidParameter;                                                               \
        GraphicsPath p;                                                                                                \
        Status s = (build);                                                                                            \
        if (s != Ok)                                                                                                   \
            return impl_->lastStatus = s;                                                                              \
        return DrawPath(pen, &p);                                                                                      \
    } while (0)

// The rectangle is filled as a path, so a rotating or shearing world matrix applies to it. The
// other single-rectangle overloads convert their arguments and come here.
Status Graphics::FillRectangle(const Brush* brush, const RectF& r)
{
    VISTREL_FILL(p.AddRectangle(r));
}
Status Graphics::FillRectangle(const Brush* brush, REAL x, REAL y, REAL w, REAL h)
{
    return FillRectangle(brush, RectF(x, y, w, h));
}
Status Graphics::FillRectangle(const Brush* brush, const Rect& r)
{
    return FillRectangle(brush, RectF(r));
}
Status Graphics::FillRectangle(const Brush* brush, int x, int y, int w, int h)
{
    return FillRectangle(brush, RectF(REAL(x), REAL(y), REAL(w), REAL(h)));
}
// All rectangles go into one path and are filled in one step. The pointer and count are handed to
// AddRectangles, whose status decides whether anything is drawn.
Status Graphics::FillRectangles(const Brush* brush, const RectF* rects, int count)
{
    VISTREL_FILL(p.AddRectangles(rects, count));
}
Status Graphics::FillRectangles(const Brush* brush, const Rect* rects, int count)
{
    VISTREL_FILL(p.AddRectangles(rects, count));
}
Status Graphics::DrawRectangle(const Pen* pen, const RectF& r)
{
    VISTREL_DRAW(p.AddRectangle(r));
}
Status Graphics::DrawRectangle(const Pen* pen, REAL x, REAL y, REAL w, REAL h)
{
    return DrawRectangle(pen, RectF(x, y, w, h));
}
Status Graphics::DrawRectangle(const Pen* pen, const Rect& r)
{
    return DrawRectangle(pen, RectF(r));
}
Status Graphics::DrawRectangle(const Pen* pen, int x, int y, int w, int h)
{
    return DrawRectangle(pen, RectF(REAL(x), REAL(y), REAL(w), REAL(h)));
}
Status Graphics::DrawRectangles(const Pen* pen, const RectF* rects, int count)
{
    VISTREL_DRAW(p.AddRectangles(rects, count));
}
Status Graphics::DrawRectangles(const Pen* pen, const Rect* rects, int count)
{
    VISTREL_DRAW(p.AddRectangles(rects, count));
}

Status Graphics::FillEllipse(const Brush* brush, const RectF& r)
{
    VISTREL_FILL(p.AddEllipse(r));
}
Status Graphics::FillEllipse(const Brush* brush, REAL x, REAL y, REAL w, REAL h)
{
    return FillEllipse(brush, RectF(x, y, w, h));
}
Status Graphics::FillEllipse(const Brush* brush, const Rect& r)
{
    return FillEllipse(brush, RectF(r));
}
Status Graphics::FillEllipse(const Brush* brush, int x, int y, int w, int h)
{
    return FillEllipse(brush, RectF(REAL(x), REAL(y), REAL(w), REAL(h)));
}
Status Graphics::DrawEllipse(const Pen* pen, const RectF& r)
{
    VISTREL_DRAW(p.AddEllipse(r));
}
Status Graphics::DrawEllipse(const Pen* pen, REAL x, REAL y, REAL w, REAL h)
{
    return DrawEllipse(pen, RectF(x, y, w, h));
}
Status Graphics::DrawEllipse(const Pen* pen, const Rect& r)
{
    return DrawEllipse(pen, RectF(r));
}
Status Graphics::DrawEllipse(const Pen* pen, int x, int y, int w, int h)
{
    return DrawEllipse(pen, RectF(REAL(x), REAL(y), REAL(w), REAL(h)));
}

Status Graphics::FillPolygon(const Brush* brush, const PointF* points, int count, FillMode fillMode)
{
    // The outer parentheses keep the comma operator from splitting the macro's argument. The fill
    // mode is set on the path first, and the expression's value is the status of AddPolygon.
    VISTREL_FILL((p.SetFillMode(fillMode), p.AddPolygon(points, count)));
}
Status Graphics::FillPolygon(const Brush* brush, const Point* points, int count, FillMode fillMode)
{
    VISTREL_FILL((p.SetFillMode(fillMode), p.AddPolygon(points, count)));
}
Status Graphics::DrawPolygon(const Pen* pen, const PointF* points, int count)
{
    VISTREL_DRAW(p.AddPolygon(points, count));
}
Status Graphics::DrawPolygon(const Pen* pen, const Point* points, int count)
{
    VISTREL_DRAW(p.AddPolygon(points, count));
}

Status Graphics::FillPie(const Brush* brush, const RectF& r, REAL startAngle, REAL sweepAngle)
{
    VISTREL_FILL(p.AddPie(r, startAngle, sweepAngle));
}
Status Graphics::FillPie(const Brush* brush, REAL x, REAL y, REAL w, REAL h, REAL startAngle, REAL sweepAngle)
{
    return FillPie(brush, RectF(x, y, w, h), startAngle, sweepAngle);
}
Status Graphics::FillPie(const Brush* brush, const Rect& r, REAL startAngle, REAL sweepAngle)
{
    return FillPie(brush, RectF(r), startAngle, sweepAngle);
}
Status Graphics::FillPie(const Brush* brush, int x, int y, int w, int h, REAL startAngle, REAL sweepAngle)
{
    return FillPie(brush, RectF(REAL(x), REAL(y), REAL(w), REAL(h)), startAngle, sweepAngle);
}
Status Graphics::DrawPie(const Pen* pen, const RectF& r, REAL startAngle, REAL sweepAngle)
{
    VISTREL_DRAW(p.AddPie(r, startAngle, sweepAngle));
}
Status Graphics::DrawPie(const Pen* pen, REAL x, REAL y, REAL w, REAL h, REAL startAngle, REAL sweepAngle)
{
    return DrawPie(pen, RectF(x, y, w, h), startAngle, sweepAngle);
}
Status Graphics::DrawPie(const Pen* pen, const Rect& r, REAL startAngle, REAL sweepAngle)
{
    return DrawPie(pen, RectF(r), startAngle, sweepAngle);
}
Status Graphics::DrawPie(const Pen* pen, int x, int y, int w, int h, REAL startAngle, REAL sweepAngle)
{
    return DrawPie(pen, RectF(REAL(x), REAL(y), REAL(w), REAL(h)), startAngle, sweepAngle);
}
Status Graphics::DrawArc(const Pen* pen, const RectF& r, REAL startAngle, REAL sweepAngle)
{
    VISTREL_DRAW(p.AddArc(r, startAngle, sweepAngle));
}
Status Graphics::DrawArc(const Pen* pen, REAL x, REAL y, REAL w, REAL h, REAL startAngle, REAL sweepAngle)
{
    return DrawArc(pen, RectF(x, y, w, h), startAngle, sweepAngle);
}
Status Graphics::DrawArc(const Pen* pen, const Rect& r, REAL startAngle, REAL sweepAngle)
{
    return DrawArc(pen, RectF(r), startAngle, sweepAngle);
}
Status Graphics::DrawArc(const Pen* pen, int x, int y, int w, int h, REAL startAngle, REAL sweepAngle)
{
    return DrawArc(pen, RectF(REAL(x), REAL(y), REAL(w), REAL(h)), startAngle, sweepAngle);
}

Status Graphics::DrawLine(const Pen* pen, const PointF& a, const PointF& b)
{
    VISTREL_DRAW(p.AddLine(a, b));
}
Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2)
{
    return DrawLine(pen, PointF(x1, y1), PointF(x2, y2));
}
Status Graphics::DrawLine(const Pen* pen, const Point& a, const Point& b)
{
    return DrawLine(pen, PointF(a), PointF(b));
}
Status Graphics::DrawLine(const Pen* pen, int x1, int y1, int x2, int y2)
{
    return DrawLine(pen, PointF(REAL(x1), REAL(y1)), PointF(REAL(x2), REAL(y2)));
}
Status Graphics::DrawLines(const Pen* pen, const PointF* points, int count)
{
    // Fewer than two points make no line; they are refused here before the path is asked to add
    // them.
    VISTREL_DRAW(count < 2 ? InvalidParameter : p.AddLines(points, count));
}
Status Graphics::DrawLines(const Pen* pen, const Point* points, int count)
{
    VISTREL_DRAW(count < 2 ? InvalidParameter : p.AddLines(points, count));
}
Status Graphics::DrawBezier(const Pen* pen, const PointF& a, const PointF& b, const PointF& c, const PointF& d)
{
    VISTREL_DRAW(p.AddBezier(a, b, c, d));
}
Status Graphics::DrawBeziers(const Pen* pen, const PointF* points, int count)
{
    VISTREL_DRAW(p.AddBeziers(points, count));
}
Status Graphics::DrawCurve(const Pen* pen, const PointF* points, int count)
{
    // No tension is passed, so the path's own default for it applies; the overload below hands the
    // caller's value on.
    VISTREL_DRAW(p.AddCurve(points, count));
}
Status Graphics::DrawCurve(const Pen* pen, const PointF* points, int count, REAL tension)
{
    VISTREL_DRAW(p.AddCurve(points, count, tension));
}
Status Graphics::DrawCurve(const Pen* pen, const Point* points, int count)
{
    VISTREL_DRAW(p.AddCurve(points, count));
}
Status Graphics::DrawClosedCurve(const Pen* pen, const PointF* points, int count)
{
    VISTREL_DRAW(p.AddClosedCurve(points, count));
}
Status Graphics::DrawClosedCurve(const Pen* pen, const PointF* points, int count, REAL tension)
{
    VISTREL_DRAW(p.AddClosedCurve(points, count, tension));
}
Status Graphics::FillClosedCurve(const Brush* brush, const PointF* points, int count)
{
    VISTREL_FILL(p.AddClosedCurve(points, count));
}
Status Graphics::FillClosedCurve(const Brush* brush, const PointF* points, int count, FillMode fillMode, REAL tension)
{
    // Parenthesised for the comma as in FillPolygon; the fill mode matters where the curve crosses
    // itself.
    VISTREL_FILL((p.SetFillMode(fillMode), p.AddClosedCurve(points, count, tension)));
}

#undef VISTREL_FILL
#undef VISTREL_DRAW

} // namespace vistrel::Gdiplus
