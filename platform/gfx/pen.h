#pragma once
// Pen: colour or brush, width in world units (0 draws one device pixel wide), dashes in units of the
// width, dash caps that shape both ends of every dash, joins, start and end caps (cairo's own, the
// anchor caps, and custom caps drawn as geometry), alignment and a pen transform.

#include <memory>
#include <vector>

#include "platform/gfx/line_caps.h"
#include "platform/gfx/matrix.h"
#include "platform/gfx/types.h"

namespace vistrel::Gdiplus {

class Brush;

class Pen {
public:
    Pen(const Color& color, REAL width = 1.0f);
    Pen(const Brush* brush, REAL width = 1.0f);
    ~Pen();
    Pen(const Pen& other);
    Pen& operator=(const Pen& other);

    Pen* Clone() const { return new Pen(*this); }
    PenType GetPenType() const;

    Status SetWidth(REAL width);
    REAL GetWidth() const { return width_; }
    Status SetColor(const Color& color);
    Status GetColor(Color* color) const;
    Color GetColorValue() const { return color_; }
    // The pen paints with a copy of brush.
    Status SetBrush(const Brush* brush);
    // The pen's brush, or null for a plain colour pen.
    const Brush* GetBrush() const { return brush_.get(); }

    Status SetLineCap(LineCap startCap, LineCap endCap, DashCap dashCap);
    Status SetStartCap(LineCap startCap);
    Status SetEndCap(LineCap endCap);
    LineCap GetStartCap() const { return startCap_; }
    LineCap GetEndCap() const { return endCap_; }
    // Copies of the cap; the start or end cap becomes LineCapCustom. A null cap is refused.
    Status SetCustomStartCap(const CustomLineCap* customCap);
    Status SetCustomEndCap(const CustomLineCap* customCap);
    Status GetCustomStartCap(CustomLineCap* customCap) const;
    Status GetCustomEndCap(CustomLineCap* customCap) const;
    const CustomLineCap* CustomStartCap() const { return customStart_.get(); }
    const CustomLineCap* CustomEndCap() const { return customEnd_.get(); }

    Status SetDashCap(DashCap dashCap);
    DashCap GetDashCap() const { return dashCap_; }
    Status SetLineJoin(LineJoin lineJoin);
    LineJoin GetLineJoin() const { return lineJoin_; }
    Status SetMiterLimit(REAL miterLimit);
    REAL GetMiterLimit() const { return miterLimit_; }

    Status SetDashStyle(DashStyle dashStyle);
    DashStyle GetDashStyle() const { return dashStyle_; }
    Status SetDashOffset(REAL dashOffset);
    REAL GetDashOffset() const { return dashOffset_; }
    // Alternating dash and gap lengths in pen widths; each > 0. The style becomes DashStyleCustom.
    Status SetDashPattern(const REAL* dashArray, int count);
    int GetDashPatternCount() const;
    Status GetDashPattern(REAL* dashArray, int count) const;
    // The dash lengths in pen widths that the style stands for (empty when solid).
    std::vector<REAL> EffectiveDashPattern() const;

    Status SetAlignment(PenAlignment penAlignment);
    PenAlignment GetAlignment() const { return alignment_; }

    Status SetTransform(const Matrix* matrix);
    Status GetTransform(Matrix* matrix) const;
    const Matrix& Transform() const { return transform_; }
    Status ResetTransform();
    Status MultiplyTransform(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
    Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend);

    Status GetLastStatus() const;

private:
    Status Fail(Status s) const { return lastStatus_ = s; }
    Status Done() const { return lastStatus_ = Ok; }

    Color color_;
    std::unique_ptr<Brush> brush_;
    REAL width_ = 1;
    LineCap startCap_ = LineCapFlat;
    LineCap endCap_ = LineCapFlat;
    std::unique_ptr<CustomLineCap> customStart_;
    std::unique_ptr<CustomLineCap> customEnd_;
    DashCap dashCap_ = DashCapFlat;
    LineJoin lineJoin_ = LineJoinMiter;
    REAL miterLimit_ = 10;
    DashStyle dashStyle_ = DashStyleSolid;
    REAL dashOffset_ = 0;
    std::vector<REAL> dashPattern_;
    PenAlignment alignment_ = PenAlignmentCenter;
    Matrix transform_;
    mutable Status lastStatus_ = Ok;
};

} // namespace vistrel::Gdiplus
