#pragma once
// Brushes: solid, hatch (53 styles as 8x8 device-pixel tiles from the rendering origin), texture
// (a tile of a picture, wrapped), linear gradient and path gradient. Each keeps a transform from
// brush space to world space. A brush that failed to build exists, reports its status, and paints
// nothing.

#include <memory>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/graphics_path.h"
#include "platform/gfx/image_attributes.h"
#include "platform/gfx/matrix.h"
#include "platform/gfx/types.h"

namespace vistrel::Gdiplus {

class Brush {
public:
    virtual ~Brush() = default;
    virtual Brush* Clone() const = 0;
    BrushType GetType() const { return type_; }
    Status GetLastStatus() const;
    // False for a brush whose construction failed: it paints nothing.
    bool IsUsable() const { return usable_; }

    Status SetTransform(const Matrix* matrix);
    Status GetTransform(Matrix* matrix) const;
    const Matrix& Transform() const { return transform_; }
    Status ResetTransform();
    Status MultiplyTransform(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
    Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend);

protected:
    explicit Brush(BrushType type) : type_(type) {}
    Brush(const Brush&) = default;
    Brush& operator=(const Brush&) = default;
    Status Fail(Status s) const { return lastStatus_ = s; }
    Status Done() const { return lastStatus_ = Ok; }
    // Marks the brush as failed at construction.
    void Broken(Status s)
    {
        usable_ = false;
        lastStatus_ = s;
    }

    BrushType type_;
    Matrix transform_;
    bool usable_ = true;
    mutable Status lastStatus_ = Ok;
};

class SolidBrush : public Brush {
public:
    explicit SolidBrush(const Color& color) : Brush(BrushTypeSolidColor), color_(color) {}
    Brush* Clone() const override { return new SolidBrush(*this); }
    Status GetColor(Color* color) const;
    Status SetColor(const Color& color);
    Color ColorValue() const { return color_; }

private:
    Color color_;
};

class HatchBrush : public Brush {
public:
    // A style outside 0..52 gives a failed brush (InvalidParameter).
    HatchBrush(HatchStyle hatchStyle, const Color& foreColor, const Color& backColor = Color());
    Brush* Clone() const override { return new HatchBrush(*this); }
    HatchStyle GetHatchStyle() const { return style_; }
    Status GetForegroundColor(Color* color) const;
    Status GetBackgroundColor(Color* color) const;
    Color ForegroundColor() const { return fore_; }
    Color BackgroundColor() const { return back_; }
    // The style's 8x8 tile: bit 7 of row r is the pixel (0, r); set bits take the foreground colour.
    static const uint8_t* Pattern(HatchStyle style);

private:
    HatchStyle style_;
    Color fore_, back_;
};

class TextureBrush : public Brush {
public:
    explicit TextureBrush(const Image* image, WrapMode wrapMode = WrapModeTile);
    TextureBrush(const Image* image, WrapMode wrapMode, const RectF& dstRect);
    TextureBrush(const Image* image, WrapMode wrapMode, REAL dstX, REAL dstY, REAL dstWidth, REAL dstHeight);
    TextureBrush(const Image* image, const RectF& dstRect, const ImageAttributes* imageAttributes = nullptr);
    TextureBrush(const Image* image, const Rect& dstRect, const ImageAttributes* imageAttributes = nullptr);
    Brush* Clone() const override { return new TextureBrush(*this); }

    Status SetWrapMode(WrapMode wrapMode);
    WrapMode GetWrapMode() const { return wrap_; }
    // The tile: the chosen part of the picture with the image attributes applied.
    const Bitmap* GetImage() const { return tile_.get(); }

private:
    void Build(const Image* image, const RectF* dstRect, const ImageAttributes* attributes);

    std::shared_ptr<const Bitmap> tile_;
    WrapMode wrap_ = WrapModeTile;
};

// Colour blending shared by both gradient kinds.
struct GradientBlend {
    std::vector<REAL> factors;   // share of the end colour at positions
    std::vector<REAL> positions; // 0..1, first 0, last 1
    std::vector<Color> presetColors;
    std::vector<REAL> presetPositions;
    bool gammaCorrection = false;
};

class LinearGradientBrush : public Brush {
public:
    LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1, const Color& color2);
    LinearGradientBrush(const Point& point1, const Point& point2, const Color& color1, const Color& color2);
    LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, LinearGradientMode mode);
    LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2, LinearGradientMode mode);
    LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, REAL angle,
                        bool isAngleScalable = false);
    LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2, REAL angle,
                        bool isAngleScalable = false);
    Brush* Clone() const override { return new LinearGradientBrush(*this); }

    Status SetLinearColors(const Color& color1, const Color& color2);
    Status GetLinearColors(Color* colors) const;
    Status GetRectangle(RectF* rect) const;
    Status SetGammaCorrection(bool useGammaCorrection);
    bool GetGammaCorrection() const { return blend_.gammaCorrection; }
    Status SetBlend(const REAL* blendFactors, const REAL* blendPositions, int count);
    int GetBlendCount() const { return int(blend_.factors.size()); }
    Status GetBlend(REAL* blendFactors, REAL* blendPositions, int count) const;
    Status SetInterpolationColors(const Color* presetColors, const REAL* blendPositions, int count);
    int GetInterpolationColorCount() const { return int(blend_.presetColors.size()); }
    Status GetInterpolationColors(Color* presetColors, REAL* blendPositions, int count) const;
    Status SetBlendBellShape(REAL focus, REAL scale = 1.0f);
    Status SetBlendTriangularShape(REAL focus, REAL scale = 1.0f);
    Status SetWrapMode(WrapMode wrapMode);
    WrapMode GetWrapMode() const { return wrap_; }

    // The gradient line in brush space: colour 1 at Start(), colour 2 at End().
    PointF Start() const { return start_; }
    PointF End() const { return end_; }
    const GradientBlend& Blend() const { return blend_; }
    Color Color1() const { return color1_; }
    Color Color2() const { return color2_; }

private:
    void FromRect(const RectF& rect, double nx, double ny);

    RectF rect_;
    PointF start_, end_;
    Color color1_, color2_;
    GradientBlend blend_;
    WrapMode wrap_ = WrapModeTile;
};

class PathGradientBrush : public Brush {
public:
    PathGradientBrush(const PointF* points, int count, WrapMode wrapMode = WrapModeClamp);
    PathGradientBrush(const Point* points, int count, WrapMode wrapMode = WrapModeClamp);
    explicit PathGradientBrush(const GraphicsPath* path);
    Brush* Clone() const override { return new PathGradientBrush(*this); }

    Status GetCenterColor(Color* color) const;
    Status SetCenterColor(const Color& color);
    Status GetCenterPoint(PointF* point) const;
    Status SetCenterPoint(const PointF& point);
    int GetPointCount() const { return int(boundary_.size()); }
    int GetSurroundColorCount() const { return int(surround_.size()); }
    // count points at the number of colours; on return it holds the number used. More colours than
    // boundary points is InvalidParameter.
    Status SetSurroundColors(const Color* colors, int* count);
    Status GetSurroundColors(Color* colors, int* count) const;
    Status SetInterpolationColors(const Color* presetColors, const REAL* blendPositions, int count);
    int GetInterpolationColorCount() const { return int(blend_.presetColors.size()); }
    Status GetInterpolationColors(Color* presetColors, REAL* blendPositions, int count) const;
    Status SetBlend(const REAL* blendFactors, const REAL* blendPositions, int count);
    int GetBlendCount() const { return int(blend_.factors.size()); }
    Status GetBlend(REAL* blendFactors, REAL* blendPositions, int count) const;
    Status SetBlendBellShape(REAL focus, REAL scale = 1.0f);
    Status SetBlendTriangularShape(REAL focus, REAL scale = 1.0f);
    Status SetFocusScales(REAL xScale, REAL yScale);
    Status GetFocusScales(REAL* xScale, REAL* yScale) const;
    Status SetGammaCorrection(bool useGammaCorrection);
    bool GetGammaCorrection() const { return blend_.gammaCorrection; }
    Status SetWrapMode(WrapMode wrapMode);
    WrapMode GetWrapMode() const { return wrap_; }
    Status GetRectangle(RectF* rect) const;

    // The flattened boundary in brush space and the colour of each of its points.
    const std::vector<PointF>& Boundary() const { return boundary_; }
    Color SurroundColorAt(int index) const;
    const GradientBlend& Blend() const { return blend_; }
    Color CenterColor() const { return center_color_; }
    PointF CenterPoint() const { return center_; }
    REAL FocusScaleX() const { return focusX_; }
    REAL FocusScaleY() const { return focusY_; }

private:
    void Build(std::vector<PointF> boundary);

    std::vector<PointF> boundary_;
    std::vector<Color> surround_;
    Color center_color_ = Color(0xFF000000);
    PointF center_;
    REAL focusX_ = 0, focusY_ = 0;
    GradientBlend blend_;
    WrapMode wrap_ = WrapModeClamp;
};

} // namespace vistrel::Gdiplus
