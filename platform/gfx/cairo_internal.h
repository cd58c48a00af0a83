#pragma once
// The cairo side of the drawing layer, shared by the layer's .cpp files only (never included from
// a public header or from outside platform/gfx).

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gfx/graphics.h"
#include "platform/gfx/surface.h"

namespace vistrel::Gdiplus {

struct Surface::Impl {
    ~Impl();
    cairo_surface_t* surface = nullptr;
    // A native context handed over by a window backend (NativeSurface); null otherwise.
    cairo_t* native = nullptr;
    int width = 0;
    int height = 0;
    // The memory a surface draws on in place (MemorySurface over a buffer); empty otherwise.
    PixelBuffer adopted;
    bool memory = false;
    bool finished = false;
    Status status = Ok;
};

namespace detail {

// Where brushes are laid: hatch tiles in device pixels from the rendering origin, textures in world
// space without the half-pixel shift of pixel centres (so that a picture at integer coordinates
// lands on whole pixels).
struct PaintSpace {
    cairo_matrix_t device;
    cairo_matrix_t unshifted;
    int originX = 0, originY = 0;
};

} // namespace detail

struct Graphics::Impl {
    // The drawing state that Save and Restore keep.
    struct State {
        Matrix world;
        Unit pageUnit = UnitPixel;
        REAL pageScale = 1;
        SmoothingMode smoothing = SmoothingModeNone;
        CompositingMode compositing = CompositingModeSourceOver;
        CompositingQuality quality = CompositingQualityDefault;
        InterpolationMode interpolation = InterpolationModeBilinear;
        PixelOffsetMode pixelOffset = PixelOffsetModeDefault;
        int originX = 0, originY = 0;
        Region clip;      // device space
        int textHint = 0; // a TextRenderingHint
    };

    ~Impl();
    // Puts the clip, transform, antialiasing and operator of state into cr.
    void Apply();
    // Sets cr's matrix to world-to-device.
    void ApplyTransform();
    detail::PaintSpace Space() const;
    // The device-to-world scale that one device pixel corresponds to (for hairlines).
    double DeviceScale() const;

    cairo_t* cr = nullptr;
    Surface* surface = nullptr;
    std::unique_ptr<Surface> ownSurface; // a Graphics over a Bitmap draws on a memory copy
    Bitmap* bitmap = nullptr;
    cairo_matrix_t base{}; // the context's matrix when the Graphics was made
    int width = 0, height = 0;
    bool shifted = false; // pixel centres on integer coordinates
    State state;
    std::vector<std::pair<GraphicsState, State>> saved;
    GraphicsState nextState = 1;
    mutable Status lastStatus = Ok;
};

namespace detail {

// The world-to-device matrix of g as a cairo matrix (base included).
cairo_matrix_t CairoMatrix(const Matrix& m);
// Appends path to cr's current path (coordinates through cr's current matrix).
void AppendPath(cairo_t* cr, const GraphicsPath& path);
cairo_fill_rule_t FillRule(FillMode mode);
// One 0xAARRGGBB pixel premultiplied as cairo keeps it, and a premultiplied one back to 0xAARRGGBB
// (transparent black for alpha 0).
inline uint32_t Premultiplied(uint32_t v)
{
    const uint32_t a = v >> 24;
    if (a == 255)
        return v;
    auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (pm((v >> 16) & 0xFF) << 16) | (pm((v >> 8) & 0xFF) << 8) | pm(v & 0xFF);
}
inline uint32_t Unpremultiplied(uint32_t v)
{
    const uint32_t a = v >> 24;
    if (a == 255 || a == 0)
        return a == 0 ? 0 : v;
    auto up = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (up((v >> 16) & 0xFF) << 16) | (up((v >> 8) & 0xFF) << 8) | up(v & 0xFF);
}

// Premultiplies (or unpremultiplies) n pixels in place. Opaque pixels and transparent black ones,
// which both leave as they are, are passed over eight at a time: a page picture is mostly opaque,
// a new bitmap transparent black. The eight are read as four 64-bit words, each two whole pixels,
// whose alpha bytes are then bits 24-31 and 56-63 on either byte order.
template <uint32_t (*Convert)(uint32_t)> void ConvertInPlace(uint32_t* pixels, size_t n)
{
    constexpr size_t kRun = 8;
    constexpr uint64_t kAlphas = 0xFF000000FF000000ull;
    size_t i = 0;
    for (; i + kRun <= n; i += kRun) {
        uint64_t w[kRun / 2];
        std::memcpy(w, pixels + i, sizeof w);
        const uint64_t all = w[0] & w[1] & w[2] & w[3], any = w[0] | w[1] | w[2] | w[3];
        if ((all & kAlphas) != kAlphas && any != 0)
            for (size_t k = 0; k < kRun; ++k)
                pixels[i + k] = Convert(pixels[i + k]);
    }
    for (; i < n; ++i)
        pixels[i] = Convert(pixels[i]);
}

// A premultiplied ARGB32 image surface with a copy of pixels; the caller destroys it.
cairo_surface_t* ImageSurfaceFrom(const PixelBuffer& pixels);
// The (unpremultiplied) pixels of an ARGB32 image surface.
PixelBuffer PixelsFrom(cairo_surface_t* surface);
// Sets brush as cr's source for the current world matrix; false when the brush paints nothing.
// Hatch tiles are laid in device space from (originX, originY) of base.
bool SetBrushSource(cairo_t* cr, const Brush& brush, const PaintSpace& space);
// Strokes path with pen in cr's current world matrix. deviceScale is the length of one world unit in
// device pixels (for the one-pixel minimum width).
void StrokePath(cairo_t* cr, const GraphicsPath& path, const Pen& pen, const PaintSpace& space, double deviceScale);
// The geometry a pen's stroke covers, as paths to fill with the winding rule, in world units.
GraphicsPath StrokeOutline(const GraphicsPath& path, const Pen& pen, double deviceScale);
// Clips cr to region (in device space, base matrix) within a width x height target.
void ClipToRegion(cairo_t* cr, const Region& region, const cairo_matrix_t& base, int width, int height);
// Whether point lies inside the region tree.
bool RegionContains(const Region::Node& node, const PointF& point);

} // namespace detail

} // namespace vistrel::Gdiplus
