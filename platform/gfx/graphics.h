#pragma once
// Graphics: GDI+'s painter over a Surface (memory, PDF page, native context) or a Bitmap. It keeps
// smoothing, world transform, page unit and scale, clip and rendering origin; Save/Restore keep a
// stack of them and GraphicsStateGuard restores on scope exit.

#include <memory>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/font.h"
#include "platform/gfx/graphics_path.h"
#include "platform/gfx/image_attributes.h"
#include "platform/gfx/matrix.h"
#include "platform/gfx/pen.h"
#include "platform/gfx/region.h"
#include "platform/gfx/string_format.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/types.h"

// A device context of the window layer; opaque to the drawing layer.
struct HDC__;
using HDC = HDC__*;

namespace vistrel::Gdiplus {

class Graphics {
public:
    // Draws on the surface behind a window-layer device context, with the context's mapping (window
    // and viewport origins and extents) as the base under the world transform, which starts as the
    // identity, as GDI+ over a device context does. The context's clip (device rectangles) bounds
    // everything drawn, whatever clip the Graphics sets or resets. The window layer supplies the lookup,
    // which sets *hasClip and *deviceClip when the context clips.
    explicit Graphics(HDC hdc);
    using DeviceContextResolver = Surface* (*)(HDC hdc, Matrix* base, std::vector<Rect>* deviceClip, bool* hasClip);
    static void SetDeviceContextResolver(DeviceContextResolver resolver);

    // Draws on surface, which must outlive the Graphics.
    explicit Graphics(Surface* surface);
    // Draws into a bitmap; the pixels reach the bitmap on Flush and when the Graphics ends.
    explicit Graphics(Image* image);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    static Graphics* FromImage(Image* image) { return new Graphics(image); }
    static Graphics* FromSurface(Surface* surface) { return new Graphics(surface); }

    Status GetLastStatus() const;
    void Flush();

    // State stack.
    GraphicsState Save();
    Status Restore(GraphicsState state);

    Status SetSmoothingMode(SmoothingMode mode);
    SmoothingMode GetSmoothingMode() const;
    bool IsAntiAliased() const;
    Status SetCompositingMode(CompositingMode mode);
    CompositingMode GetCompositingMode() const;
    Status SetCompositingQuality(CompositingQuality quality);
    CompositingQuality GetCompositingQuality() const;
    Status SetInterpolationMode(InterpolationMode mode);
    InterpolationMode GetInterpolationMode() const;
    Status SetPixelOffsetMode(PixelOffsetMode mode);
    PixelOffsetMode GetPixelOffsetMode() const;
    // The device pixel at which hatch tiles start.
    Status SetRenderingOrigin(int x, int y);
    Status GetRenderingOrigin(int* x, int* y) const;
    REAL GetDpiX() const;
    REAL GetDpiY() const;

    // Page transform: units of drawing (pixel by default) and a scale.
    Status SetPageUnit(Unit unit);
    Unit GetPageUnit() const;
    Status SetPageScale(REAL scale);
    REAL GetPageScale() const;

    // World transform.
    Status SetTransform(const Matrix* matrix);
    Status GetTransform(Matrix* matrix) const;
    Status ResetTransform();
    Status MultiplyTransform(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
    Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend);
    Status TransformPoints(CoordinateSpace destSpace, CoordinateSpace srcSpace, PointF* pts, int count) const;
    Status TransformPoints(CoordinateSpace destSpace, CoordinateSpace srcSpace, Point* pts, int count) const;
    // World to device, as one matrix (page transform included).
    Matrix WorldToDevice() const;

    // Clip, kept in device space; the rectangle and path forms are in world coordinates.
    Status SetClip(const Graphics* g, CombineMode mode = CombineModeReplace);
    Status SetClip(const RectF& rect, CombineMode mode = CombineModeReplace);
    Status SetClip(const Rect& rect, CombineMode mode = CombineModeReplace);
    Status SetClip(const GraphicsPath* path, CombineMode mode = CombineModeReplace);
    Status SetClip(const Region* region, CombineMode mode = CombineModeReplace);
    Status IntersectClip(const RectF& rect);
    Status IntersectClip(const Rect& rect);
    Status IntersectClip(const Region* region);
    Status ExcludeClip(const RectF& rect);
    Status ExcludeClip(const Rect& rect);
    Status ExcludeClip(const Region* region);
    Status ResetClip();
    Status TranslateClip(REAL dx, REAL dy);
    Status TranslateClip(int dx, int dy);
    // The clip in world coordinates.
    Status GetClip(Region* region) const;
    Status GetClipBounds(RectF* rect) const;
    Status GetClipBounds(Rect* rect) const;
    Status GetVisibleClipBounds(RectF* rect) const;
    bool IsClipEmpty() const;
    bool IsVisible(const PointF& point) const;
    bool IsVisible(int x, int y) const;
    bool IsVisible(const RectF& rect) const;

    Status Clear(const Color& color);

    Status FillPath(const Brush* brush, const GraphicsPath* path);
    Status DrawPath(const Pen* pen, const GraphicsPath* path);
    Status FillRegion(const Brush* brush, const Region* region);

    Status FillRectangle(const Brush* brush, const RectF& rect);
    Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
    Status FillRectangle(const Brush* brush, const Rect& rect);
    Status FillRectangle(const Brush* brush, int x, int y, int width, int height);
    Status FillRectangles(const Brush* brush, const RectF* rects, int count);
    Status FillRectangles(const Brush* brush, const Rect* rects, int count);
    Status DrawRectangle(const Pen* pen, const RectF& rect);
    Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
    Status DrawRectangle(const Pen* pen, const Rect& rect);
    Status DrawRectangle(const Pen* pen, int x, int y, int width, int height);
    Status DrawRectangles(const Pen* pen, const RectF* rects, int count);
    Status DrawRectangles(const Pen* pen, const Rect* rects, int count);

    Status FillEllipse(const Brush* brush, const RectF& rect);
    Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
    Status FillEllipse(const Brush* brush, const Rect& rect);
    Status FillEllipse(const Brush* brush, int x, int y, int width, int height);
    Status DrawEllipse(const Pen* pen, const RectF& rect);
    Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
    Status DrawEllipse(const Pen* pen, const Rect& rect);
    Status DrawEllipse(const Pen* pen, int x, int y, int width, int height);

    Status FillPolygon(const Brush* brush, const PointF* points, int count, FillMode fillMode = FillModeAlternate);
    Status FillPolygon(const Brush* brush, const Point* points, int count, FillMode fillMode = FillModeAlternate);
    Status DrawPolygon(const Pen* pen, const PointF* points, int count);
    Status DrawPolygon(const Pen* pen, const Point* points, int count);

    Status FillPie(const Brush* brush, const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status FillPie(const Brush* brush, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status FillPie(const Brush* brush, const Rect& rect, REAL startAngle, REAL sweepAngle);
    Status FillPie(const Brush* brush, int x, int y, int width, int height, REAL startAngle, REAL sweepAngle);
    Status DrawPie(const Pen* pen, const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status DrawPie(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status DrawPie(const Pen* pen, const Rect& rect, REAL startAngle, REAL sweepAngle);
    Status DrawPie(const Pen* pen, int x, int y, int width, int height, REAL startAngle, REAL sweepAngle);
    Status DrawArc(const Pen* pen, const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status DrawArc(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status DrawArc(const Pen* pen, const Rect& rect, REAL startAngle, REAL sweepAngle);
    Status DrawArc(const Pen* pen, int x, int y, int width, int height, REAL startAngle, REAL sweepAngle);

    Status DrawLine(const Pen* pen, const PointF& pt1, const PointF& pt2);
    Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
    Status DrawLine(const Pen* pen, const Point& pt1, const Point& pt2);
    Status DrawLine(const Pen* pen, int x1, int y1, int x2, int y2);
    Status DrawLines(const Pen* pen, const PointF* points, int count);
    Status DrawLines(const Pen* pen, const Point* points, int count);
    Status DrawBezier(const Pen* pen, const PointF& pt1, const PointF& pt2, const PointF& pt3, const PointF& pt4);
    Status DrawBeziers(const Pen* pen, const PointF* points, int count);
    Status DrawCurve(const Pen* pen, const PointF* points, int count);
    Status DrawCurve(const Pen* pen, const PointF* points, int count, REAL tension);
    Status DrawCurve(const Pen* pen, const Point* points, int count);
    Status DrawClosedCurve(const Pen* pen, const PointF* points, int count);
    Status DrawClosedCurve(const Pen* pen, const PointF* points, int count, REAL tension);
    Status FillClosedCurve(const Brush* brush, const PointF* points, int count);
    Status FillClosedCurve(const Brush* brush, const PointF* points, int count, FillMode fillMode, REAL tension);

    // Text. Strings are UTF-8; length counts bytes, -1 reads up to the terminator.
    Status SetTextRenderingHint(TextRenderingHint hint);
    TextRenderingHint GetTextRenderingHint() const;
    Status DrawString(const char* string, int length, const Font* font, const RectF& layoutRect,
                      const StringFormat* stringFormat, const Brush* brush);
    Status DrawString(const char* string, int length, const Font* font, const PointF& origin,
                      const StringFormat* stringFormat, const Brush* brush);
    Status DrawString(const char* string, int length, const Font* font, const PointF& origin, const Brush* brush);
    Status MeasureString(const char* string, int length, const Font* font, const RectF& layoutRect,
                         const StringFormat* stringFormat, RectF* boundingBox, int* codepointsFitted = nullptr,
                         int* linesFilled = nullptr) const;
    Status MeasureString(const char* string, int length, const Font* font, const PointF& origin,
                         const StringFormat* stringFormat, RectF* boundingBox) const;
    Status MeasureString(const char* string, int length, const Font* font, const SizeF& layoutRectSize,
                         const StringFormat* stringFormat, SizeF* size, int* codepointsFitted = nullptr,
                         int* linesFilled = nullptr) const;

    // Pictures. Three destination points are the upper-left, upper-right and lower-left corners of
    // a parallelogram; the source rectangle is in the picture's pixels.
    Status DrawImage(Image* image, const PointF* destPoints, int count, REAL srcx, REAL srcy, REAL srcwidth,
                     REAL srcheight, Unit srcUnit, const ImageAttributes* imageAttributes = nullptr);
    Status DrawImage(Image* image, const Point* destPoints, int count, int srcx, int srcy, int srcwidth, int srcheight,
                     Unit srcUnit, const ImageAttributes* imageAttributes = nullptr);
    Status DrawImage(Image* image, const PointF* destPoints, int count);
    Status DrawImage(Image* image, const Point* destPoints, int count);
    Status DrawImage(Image* image, const RectF& destRect, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight,
                     Unit srcUnit, const ImageAttributes* imageAttributes = nullptr);
    Status DrawImage(Image* image, const Rect& destRect, int srcx, int srcy, int srcwidth, int srcheight, Unit srcUnit,
                     const ImageAttributes* imageAttributes = nullptr);
    Status DrawImage(Image* image, const RectF& rect);
    Status DrawImage(Image* image, const Rect& rect);
    Status DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height);
    Status DrawImage(Image* image, int x, int y, int width, int height);
    Status DrawImage(Image* image, REAL x, REAL y);
    Status DrawImage(Image* image, int x, int y);
    Status DrawImage(Image* image, const PointF& point);
    Status DrawImage(Image* image, REAL x, REAL y, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight, Unit srcUnit);

    // The layer's own access to the cairo side (defined in cairo_internal.h).
    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

// Saves the state of a Graphics and restores it when the guard ends.
class GraphicsStateGuard {
public:
    explicit GraphicsStateGuard(Graphics& g) : g_(g), state_(g.Save()) {}
    ~GraphicsStateGuard() { g_.Restore(state_); }
    GraphicsStateGuard(const GraphicsStateGuard&) = delete;
    GraphicsStateGuard& operator=(const GraphicsStateGuard&) = delete;

private:
    Graphics& g_;
    GraphicsState state_;
};

} // namespace vistrel::Gdiplus
