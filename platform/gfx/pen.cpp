#include "platform/gfx/pen.h"

#include <cmath>

#include "platform/gfx/brush.h"

namespace vistrel::Gdiplus {

namespace {

bool ValidLineCap(LineCap cap)
{
    switch (cap) {
    case LineCapFlat:
    case LineCapSquare:
    case LineCapRound:
    case LineCapTriangle:
    case LineCapNoAnchor:
    case LineCapSquareAnchor:
    case LineCapRoundAnchor:
    case LineCapDiamondAnchor:
    case LineCapArrowAnchor:
    case LineCapCustom:
        return true;
    default:
        return false;
    }
}

} // namespace

Pen::Pen(const Color& color, REAL width) : color_(color)
{
    if (!std::isfinite(width)) {
        lastStatus_ = InvalidParameter;
        width = 1;
    }
    width_ = width;
}

Pen::Pen(const Brush* brush, REAL width) : Pen(Color(0xFF000000), width)
{
    if (!brush) {
        lastStatus_ = InvalidParameter;
        return;
    }
    SetBrush(brush);
}

Pen::~Pen() = default;

Pen::Pen(const Pen& other)
{
    *this = other;
}

Pen& Pen::operator=(const Pen& o)
{
    if (this == &o)
        return *this;
    color_ = o.color_;
    brush_.reset(o.brush_ ? o.brush_->Clone() : nullptr);
    width_ = o.width_;
    startCap_ = o.startCap_;
    endCap_ = o.endCap_;
    customStart_.reset(o.customStart_ ? o.customStart_->Clone() : nullptr);
    customEnd_.reset(o.customEnd_ ? o.customEnd_->Clone() : nullptr);
    dashCap_ = o.dashCap_;
    lineJoin_ = o.lineJoin_;
    miterLimit_ = o.miterLimit_;
    dashStyle_ = o.dashStyle_;
    dashOffset_ = o.dashOffset_;
    dashPattern_ = o.dashPattern_;
    alignment_ = o.alignment_;
    transform_ = o.transform_;
    lastStatus_ = o.lastStatus_;
    return *this;
}

PenType Pen::GetPenType() const
{
    if (!brush_)
        return PenTypeSolidColor;
    return PenType(brush_->GetType());
}

Status Pen::SetWidth(REAL width)
{
    if (!std::isfinite(width))
        return Fail(InvalidParameter);
    width_ = width;
    return Done();
}

Status Pen::SetColor(const Color& color)
{
    color_ = color;
    brush_.reset();
    return Done();
}

Status Pen::GetColor(Color* color) const
{
    if (!color)
        return Fail(InvalidParameter);
    if (brush_)
        return Fail(WrongState);
    *color = color_;
    return Done();
}

Status Pen::SetBrush(const Brush* brush)
{
    if (!brush)
        return Fail(InvalidParameter);
    if (brush->GetType() == BrushTypeSolidColor) {
        color_ = static_cast<const SolidBrush*>(brush)->ColorValue();
        brush_.reset();
        return Done();
    }
    brush_.reset(brush->Clone());
    return Done();
}

Status Pen::SetLineCap(LineCap startCap, LineCap endCap, DashCap dashCap)
{
    if (!ValidLineCap(startCap) || !ValidLineCap(endCap) || startCap == LineCapCustom || endCap == LineCapCustom)
        return Fail(InvalidParameter);
    startCap_ = startCap;
    endCap_ = endCap;
    customStart_.reset();
    customEnd_.reset();
    return SetDashCap(dashCap);
}

Status Pen::SetStartCap(LineCap startCap)
{
    if (!ValidLineCap(startCap) || startCap == LineCapCustom)
        return Fail(InvalidParameter);
    startCap_ = startCap;
    customStart_.reset();
    return Done();
}

Status Pen::SetEndCap(LineCap endCap)
{
    if (!ValidLineCap(endCap) || endCap == LineCapCustom)
        return Fail(InvalidParameter);
    endCap_ = endCap;
    customEnd_.reset();
    return Done();
}

Status Pen::SetCustomStartCap(const CustomLineCap* customCap)
{
    if (!customCap)
        return Fail(InvalidParameter);
    customStart_.reset(customCap->Clone());
    startCap_ = LineCapCustom;
    return Done();
}

Status Pen::SetCustomEndCap(const CustomLineCap* customCap)
{
    if (!customCap)
        return Fail(InvalidParameter);
    customEnd_.reset(customCap->Clone());
    endCap_ = LineCapCustom;
    return Done();
}

Status Pen::GetCustomStartCap(CustomLineCap* customCap) const
{
    if (!customCap || !customStart_)
        return Fail(InvalidParameter);
    if (customCap->GetCapType() != customStart_->GetCapType())
        return Fail(InvalidParameter);
    if (auto* arrow = dynamic_cast<AdjustableArrowCap*>(customCap))
        *arrow = *static_cast<const AdjustableArrowCap*>(customStart_.get());
    else
        *customCap = *customStart_;
    return Done();
}

Status Pen::GetCustomEndCap(CustomLineCap* customCap) const
{
    if (!customCap || !customEnd_)
        return Fail(InvalidParameter);
    if (customCap->GetCapType() != customEnd_->GetCapType())
        return Fail(InvalidParameter);
    if (auto* arrow = dynamic_cast<AdjustableArrowCap*>(customCap))
        *arrow = *static_cast<const AdjustableArrowCap*>(customEnd_.get());
    else
        *customCap = *customEnd_;
    return Done();
}

Status Pen::SetDashCap(DashCap dashCap)
{
    if (dashCap != DashCapFlat && dashCap != DashCapRound && dashCap != DashCapTriangle)
        return Fail(InvalidParameter);
    dashCap_ = dashCap;
    return Done();
}

Status Pen::SetLineJoin(LineJoin lineJoin)
{
    if (lineJoin < LineJoinMiter || lineJoin > LineJoinMiterClipped)
        return Fail(InvalidParameter);
    lineJoin_ = lineJoin;
    return Done();
}

Status Pen::SetMiterLimit(REAL miterLimit)
{
    if (!std::isfinite(miterLimit))
        return Fail(InvalidParameter);
    miterLimit_ = std::max(miterLimit, 1.0f);
    return Done();
}

Status Pen::SetDashStyle(DashStyle dashStyle)
{
    if (dashStyle < DashStyleSolid || dashStyle > DashStyleCustom)
        return Fail(InvalidParameter);
    dashStyle_ = dashStyle;
    if (dashStyle == DashStyleCustom && dashPattern_.empty())
        dashPattern_ = {1};
    return Done();
}

Status Pen::SetDashOffset(REAL dashOffset)
{
    if (!std::isfinite(dashOffset))
        return Fail(InvalidParameter);
    dashOffset_ = dashOffset;
    return Done();
}

Status Pen::SetDashPattern(const REAL* dashArray, int count)
{
    if (!dashArray || count <= 0)
        return Fail(InvalidParameter);
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(dashArray[i]) || dashArray[i] <= 0)
            return Fail(InvalidParameter);
    dashPattern_.assign(dashArray, dashArray + count);
    dashStyle_ = DashStyleCustom;
    return Done();
}

int Pen::GetDashPatternCount() const
{
    return int(EffectiveDashPattern().size());
}

Status Pen::GetDashPattern(REAL* dashArray, int count) const
{
    auto pattern = EffectiveDashPattern();
    if (!dashArray || count < int(pattern.size()))
        return Fail(InvalidParameter);
    std::copy(pattern.begin(), pattern.end(), dashArray);
    return Done();
}

std::vector<REAL> Pen::EffectiveDashPattern() const
{
    switch (dashStyle_) {
    case DashStyleDash:
        return {3, 1};
    case DashStyleDot:
        return {1, 1};
    case DashStyleDashDot:
        return {3, 1, 1, 1};
    case DashStyleDashDotDot:
        return {3, 1, 1, 1, 1, 1};
    case DashStyleCustom:
        return dashPattern_;
    default:
        return {};
    }
}

Status Pen::SetAlignment(PenAlignment penAlignment)
{
    if (penAlignment != PenAlignmentCenter && penAlignment != PenAlignmentInset)
        return Fail(InvalidParameter);
    alignment_ = penAlignment;
    return Done();
}

Status Pen::SetTransform(const Matrix* matrix)
{
    if (!matrix || !matrix->IsInvertible())
        return Fail(InvalidParameter);
    transform_ = *matrix;
    return Done();
}

Status Pen::GetTransform(Matrix* matrix) const
{
    if (!matrix)
        return Fail(InvalidParameter);
    *matrix = transform_;
    return Done();
}

Status Pen::ResetTransform()
{
    transform_.Reset();
    return Done();
}

Status Pen::MultiplyTransform(const Matrix* matrix, MatrixOrder order)
{
    return Fail(transform_.Multiply(matrix, order));
}

Status Pen::TranslateTransform(REAL dx, REAL dy, MatrixOrder order)
{
    return Fail(transform_.Translate(dx, dy, order));
}

Status Pen::ScaleTransform(REAL sx, REAL sy, MatrixOrder order)
{
    return Fail(transform_.Scale(sx, sy, order));
}

Status Pen::RotateTransform(REAL angle, MatrixOrder order)
{
    return Fail(transform_.Rotate(angle, order));
}

Status Pen::GetLastStatus() const
{
    Status s = lastStatus_;
    lastStatus_ = Ok;
    return s;
}

} // namespace vistrel::Gdiplus
