// Turning the layer's paths, pictures and brushes into cairo paths, surfaces and patterns.

#include <cmath>

#include "platform/gfx/cairo_internal.h"

namespace vistrel::Gdiplus::detail {

namespace {

struct Rgba {
    double r, g, b, a;
};

Rgba ToRgba(const Color& c)
{
    return {c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0, c.GetA() / 255.0};
}

constexpr double kGamma = 2.2;

Rgba Lerp(const Color& c1, const Color& c2, double f, bool gamma)
{
    Rgba a = ToRgba(c1), b = ToRgba(c2);
    auto mix = [&](double x, double y) {
        if (!gamma)
            return x + (y - x) * f;
        double lx = std::pow(x, kGamma), ly = std::pow(y, kGamma);
        return std::pow(lx + (ly - lx) * f, 1.0 / kGamma);
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), a.a + (b.a - a.a) * f};
}

// Linear interpolation in a table of (position, value) pairs.
double Interpolate(const std::vector<REAL>& pos, const std::vector<REAL>& val, double s)
{
    if (pos.empty())
        return s;
    if (s <= pos.front())
        return val.front();
    for (size_t i = 1; i < pos.size(); ++i)
        if (s <= pos[i]) {
            double span = pos[i] - pos[i - 1];
            double t = span > 0 ? (s - pos[i - 1]) / span : 1;
            return val[i - 1] + (val[i] - val[i - 1]) * t;
        }
    return val.back();
}

// The colour at s (0..1) between from (s = 0) and to (s = 1) under blend.
Rgba BlendColor(const GradientBlend& blend, const Color& from, const Color& to, double s)
{
    if (!blend.presetColors.empty()) {
        const auto& pos = blend.presetPositions;
        const auto& col = blend.presetColors;
        if (s <= pos.front())
            return ToRgba(col.front());
        for (size_t i = 1; i < pos.size(); ++i)
            if (s <= pos[i]) {
                double span = pos[i] - pos[i - 1];
                return Lerp(col[i - 1], col[i], span > 0 ? (s - pos[i - 1]) / span : 1, blend.gammaCorrection);
            }
        return ToRgba(col.back());
    }
    double f = blend.factors.empty() ? s : Interpolate(blend.positions, blend.factors, s);
    return Lerp(from, to, std::clamp(f, 0.0, 1.0), blend.gammaCorrection);
}

// The positions at which the colour must be sampled for a faithful piecewise-linear ramp.
std::vector<double> BlendStops(const GradientBlend& blend)
{
    std::vector<double> base;
    if (!blend.presetPositions.empty())
        base.assign(blend.presetPositions.begin(), blend.presetPositions.end());
    else if (!blend.positions.empty())
        base.assign(blend.positions.begin(), blend.positions.end());
    else
        base = {0, 1};
    if (!blend.gammaCorrection)
        return base;
    std::vector<double> out;
    constexpr int kSub = 8;
    for (size_t i = 0; i + 1 < base.size(); ++i)
        for (int k = 0; k < kSub; ++k)
            out.push_back(base[i] + (base[i + 1] - base[i]) * k / kSub);
    out.push_back(base.back());
    return out;
}

cairo_matrix_t Inverse(const Matrix& m)
{
    cairo_matrix_t cm = CairoMatrix(m);
    if (cairo_matrix_invert(&cm) != CAIRO_STATUS_SUCCESS)
        cairo_matrix_init_identity(&cm);
    return cm;
}

cairo_pattern_t* HatchPattern(const HatchBrush& brush, int originX, int originY)
{
    const uint8_t* rows = HatchBrush::Pattern(brush.GetHatchStyle());
    if (!rows)
        return nullptr;
    PixelBuffer tile(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tile.SetPixel(x, y,
                          (rows[y] & (0x80 >> x)) ? brush.ForegroundColor().GetValue()
                                                  : brush.BackgroundColor().GetValue());
    cairo_surface_t* s = ImageSurfaceFrom(tile);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(s);
    cairo_surface_destroy(s);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, -originX, -originY);
    cairo_pattern_set_matrix(p, &m);
    return p;
}

// A tile and its mirror images for the flip wrap modes, which cairo's REFLECT cannot do per axis.
PixelBuffer FlippedTile(const PixelBuffer& src, bool flipX, bool flipY)
{
    int w = src.Width(), h = src.Height();
    int tw = flipX ? 2 * w : w, th = flipY ? 2 * h : h;
    if (!PixelBuffer::SizeAcceptable(tw, th))
        return src;
    PixelBuffer out(tw, th);
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            int sx = x < w ? x : 2 * w - 1 - x;
            int sy = y < h ? y : 2 * h - 1 - y;
            out.SetPixel(x, y, src.GetPixel(sx, sy));
        }
    return out;
}

cairo_pattern_t* TexturePattern(const TextureBrush& brush)
{
    const Bitmap* tile = brush.GetImage();
    if (!tile)
        return nullptr;
    WrapMode wrap = brush.GetWrapMode();
    bool flipX = wrap == WrapModeTileFlipX || wrap == WrapModeTileFlipXY;
    bool flipY = wrap == WrapModeTileFlipY || wrap == WrapModeTileFlipXY;
    cairo_surface_t* s = (flipX || flipY) ? ImageSurfaceFrom(FlippedTile(tile->Pixels(), flipX, flipY))
                                          : ImageSurfaceFrom(tile->Pixels());
    cairo_pattern_t* p = cairo_pattern_create_for_surface(s);
    cairo_surface_destroy(s);
    cairo_pattern_set_extend(p, wrap == WrapModeClamp ? CAIRO_EXTEND_NONE : CAIRO_EXTEND_REPEAT);
    cairo_matrix_t m = Inverse(brush.Transform());
    cairo_pattern_set_matrix(p, &m);
    return p;
}

cairo_pattern_t* LinearPattern(const LinearGradientBrush& brush)
{
    PointF a = brush.Start(), b = brush.End();
    cairo_pattern_t* p = cairo_pattern_create_linear(a.X, a.Y, b.X, b.Y);
    for (double s : BlendStops(brush.Blend())) {
        Rgba c = BlendColor(brush.Blend(), brush.Color1(), brush.Color2(), s);
        cairo_pattern_add_color_stop_rgba(p, s, c.r, c.g, c.b, c.a);
    }
    WrapMode wrap = brush.GetWrapMode();
    cairo_pattern_set_extend(p, wrap == WrapModeTile ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_REFLECT);
    cairo_matrix_t m = Inverse(brush.Transform());
    cairo_pattern_set_matrix(p, &m);
    return p;
}

void MeshQuad(cairo_pattern_t* mesh, const PointF (&pt)[4], const Rgba (&col)[4])
{
    cairo_mesh_pattern_begin_patch(mesh);
    cairo_mesh_pattern_move_to(mesh, pt[0].X, pt[0].Y);
    for (int i = 1; i < 4; ++i)
        cairo_mesh_pattern_line_to(mesh, pt[i].X, pt[i].Y);
    for (int i = 0; i < 4; ++i)
        cairo_mesh_pattern_set_corner_color_rgba(mesh, unsigned(i), col[i].r, col[i].g, col[i].b, col[i].a);
    cairo_mesh_pattern_end_patch(mesh);
}

// One band of patches per blend interval and boundary edge: the colour runs from each boundary
// point's colour (s = 0) to the centre colour (s = 1) along the straight line to the centre, or to
// the focus boundary when focus scales are set; inside that the centre colour is constant.
cairo_pattern_t* PathGradientPattern(const PathGradientBrush& brush)
{
    const auto& boundary = brush.Boundary();
    size_t n = boundary.size();
    if (n < 2)
        return nullptr;
    PointF c = brush.CenterPoint();
    REAL fx = brush.FocusScaleX(), fy = brush.FocusScaleY();
    std::vector<PointF> inner(n);
    for (size_t i = 0; i < n; ++i)
        inner[i] = PointF(c.X + (boundary[i].X - c.X) * fx, c.Y + (boundary[i].Y - c.Y) * fy);
    auto at = [&](size_t i, double s) {
        return PointF(REAL(boundary[i].X + (inner[i].X - boundary[i].X) * s),
                      REAL(boundary[i].Y + (inner[i].Y - boundary[i].Y) * s));
    };
    auto colour = [&](size_t i, double s) {
        return BlendColor(brush.Blend(), brush.SurroundColorAt(int(i)), brush.CenterColor(), s);
    };
    std::vector<double> stops = BlendStops(brush.Blend());
    cairo_pattern_t* mesh = cairo_pattern_create_mesh();
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        for (size_t k = 0; k + 1 < stops.size(); ++k) {
            double s0 = stops[k], s1 = stops[k + 1];
            if (s1 <= s0)
                continue;
            PointF pts[4] = {at(i, s0), at(j, s0), at(j, s1), at(i, s1)};
            Rgba cols[4] = {colour(i, s0), colour(j, s0), colour(j, s1), colour(i, s1)};
            MeshQuad(mesh, pts, cols);
        }
        if (fx != 0 || fy != 0) {
            Rgba cc = colour(i, 1.0);
            PointF pts[4] = {inner[i], inner[j], c, c};
            Rgba cols[4] = {cc, cc, cc, cc};
            MeshQuad(mesh, pts, cols);
        }
    }
    cairo_matrix_t m = Inverse(brush.Transform());
    cairo_pattern_set_matrix(mesh, &m);
    return mesh;
}

} // namespace

cairo_matrix_t CairoMatrix(const Matrix& m)
{
    const double* e = m.Elements();
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, e[0], e[1], e[2], e[3], e[4], e[5]);
    return cm;
}

cairo_fill_rule_t FillRule(FillMode mode)
{
    return mode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD;
}

void AppendPath(cairo_t* cr, const GraphicsPath& path)
{
    const auto& pts = path.Points();
    const auto& types = path.Types();
    size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        uint8_t kind = types[i] & PathPointTypePathTypeMask;
        if (kind == PathPointTypeStart || i == 0) {
            cairo_move_to(cr, pts[i].X, pts[i].Y);
        } else if (kind == PathPointTypeBezier && i + 2 < n) {
            cairo_curve_to(cr, pts[i].X, pts[i].Y, pts[i + 1].X, pts[i + 1].Y, pts[i + 2].X, pts[i + 2].Y);
            i += 2;
        } else {
            cairo_line_to(cr, pts[i].X, pts[i].Y);
        }
        if (types[i] & PathPointTypeCloseSubpath)
            cairo_close_path(cr);
    }
}

cairo_surface_t* ImageSurfaceFrom(const PixelBuffer& pixels)
{
    int w = pixels.Width(), h = pixels.Height();
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(w, 1), std::max(h, 1));
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS)
        return s;
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        const uint32_t* src = pixels.Row(y);
        for (int x = 0; x < w; ++x)
            row[x] = Premultiplied(src[x]);
    }
    cairo_surface_mark_dirty(s);
    return s;
}

PixelBuffer PixelsFrom(cairo_surface_t* s)
{
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    PixelBuffer out(w, h);
    if (out.IsEmpty())
        return out;
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        uint32_t* dst = out.Row(y);
        for (int x = 0; x < w; ++x)
            dst[x] = Unpremultiplied(row[x]);
    }
    return out;
}

bool SetBrushSource(cairo_t* cr, const Brush& brush, const PaintSpace& space)
{
    if (!brush.IsUsable())
        return false;
    cairo_pattern_t* p = nullptr;
    switch (brush.GetType()) {
    case BrushTypeSolidColor: {
        Rgba c = ToRgba(static_cast<const SolidBrush&>(brush).ColorValue());
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        return true;
    }
    case BrushTypeHatchFill: {
        p = HatchPattern(static_cast<const HatchBrush&>(brush), space.originX, space.originY);
        if (!p)
            return false;
        // Hatch tiles follow device pixels, not the world transform.
        cairo_matrix_t world;
        cairo_get_matrix(cr, &world);
        cairo_set_matrix(cr, &space.device);
        cairo_set_source(cr, p);
        cairo_set_matrix(cr, &world);
        cairo_pattern_destroy(p);
        return true;
    }
    case BrushTypeTextureFill: {
        p = TexturePattern(static_cast<const TextureBrush&>(brush));
        if (!p)
            return false;
        cairo_matrix_t world;
        cairo_get_matrix(cr, &world);
        cairo_set_matrix(cr, &space.unshifted);
        cairo_set_source(cr, p);
        cairo_set_matrix(cr, &world);
        cairo_pattern_destroy(p);
        return true;
    }
    case BrushTypeLinearGradient:
        p = LinearPattern(static_cast<const LinearGradientBrush&>(brush));
        break;
    case BrushTypePathGradient:
        p = PathGradientPattern(static_cast<const PathGradientBrush&>(brush));
        break;
    }
    if (!p)
        return false;
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    return true;
}

} // namespace vistrel::Gdiplus::detail
