#include "platform/gfx/line_caps.h"

#include <cmath>

namespace vistrel::Gdiplus {

namespace {

bool ValidCap(LineCap cap)
{
    switch (cap) {
    case LineCapFlat:
    case LineCapSquare:
    case LineCapRound:
    case LineCapTriangle:
        return true;
    default:
        return false;
    }
}

} // namespace

CustomLineCap::CustomLineCap(const GraphicsPath* fillPath, const GraphicsPath* strokePath, LineCap baseCap,
                             REAL baseInset)
{
    if (strokePath)
        stroke_ = *strokePath;
    else if (fillPath)
        fill_ = *fillPath;
    else
        lastStatus_ = InvalidParameter;
    if (fillPath && !strokePath)
        fill_.SetFillMode(FillModeWinding);
    baseCap_ = ValidCap(baseCap) ? baseCap : LineCapFlat;
    baseInset_ = std::isfinite(baseInset) ? baseInset : 0;
}

Status CustomLineCap::SetStrokeCaps(LineCap startCap, LineCap endCap)
{
    if (!ValidCap(startCap) || !ValidCap(endCap))
        return Fail(InvalidParameter);
    strokeStartCap_ = startCap;
    strokeEndCap_ = endCap;
    return Fail(Ok);
}

Status CustomLineCap::GetStrokeCaps(LineCap* startCap, LineCap* endCap) const
{
    if (!startCap || !endCap)
        return Fail(InvalidParameter);
    *startCap = strokeStartCap_;
    *endCap = strokeEndCap_;
    return Fail(Ok);
}

Status CustomLineCap::SetStrokeJoin(LineJoin lineJoin)
{
    if (lineJoin < LineJoinMiter || lineJoin > LineJoinMiterClipped)
        return Fail(InvalidParameter);
    strokeJoin_ = lineJoin;
    return Fail(Ok);
}

Status CustomLineCap::SetBaseCap(LineCap baseCap)
{
    if (!ValidCap(baseCap))
        return Fail(InvalidParameter);
    baseCap_ = baseCap;
    return Fail(Ok);
}

Status CustomLineCap::SetBaseInset(REAL inset)
{
    if (!std::isfinite(inset))
        return Fail(InvalidParameter);
    baseInset_ = inset;
    return Fail(Ok);
}

Status CustomLineCap::SetWidthScale(REAL widthScale)
{
    if (!std::isfinite(widthScale))
        return Fail(InvalidParameter);
    widthScale_ = widthScale;
    return Fail(Ok);
}

Status CustomLineCap::GetLastStatus() const
{
    Status s = lastStatus_;
    lastStatus_ = Ok;
    return s;
}

AdjustableArrowCap::AdjustableArrowCap(REAL height, REAL width, bool isFilled)
{
    height_ = std::isfinite(height) ? height : 0;
    width_ = std::isfinite(width) ? width : 0;
    filled_ = isFilled;
    Rebuild();
}

void AdjustableArrowCap::Rebuild()
{
    fill_.Reset();
    stroke_.Reset();
    // Cap space: tip at the origin, the line behind it along -y.
    PointF tip(0, 0), left(-width_ / 2, -height_), right(width_ / 2, -height_);
    PointF notch(0, middleInset_ - height_);
    if (filled_) {
        PointF pts[] = {left, tip, right, notch};
        fill_.AddPolygon(pts, 4);
        fill_.SetFillMode(FillModeWinding);
    } else {
        PointF pts[] = {left, tip, right};
        stroke_.AddLines(pts, 3);
    }
    // The line ends at the base.
    baseInset_ = height_;
}

Status AdjustableArrowCap::SetHeight(REAL height)
{
    if (!std::isfinite(height))
        return Fail(InvalidParameter);
    height_ = height;
    Rebuild();
    return Fail(Ok);
}

Status AdjustableArrowCap::SetWidth(REAL width)
{
    if (!std::isfinite(width))
        return Fail(InvalidParameter);
    width_ = width;
    Rebuild();
    return Fail(Ok);
}

Status AdjustableArrowCap::SetMiddleInset(REAL middleInset)
{
    if (!std::isfinite(middleInset))
        return Fail(InvalidParameter);
    middleInset_ = middleInset;
    Rebuild();
    return Fail(Ok);
}

Status AdjustableArrowCap::SetFillState(bool isFilled)
{
    filled_ = isFilled;
    Rebuild();
    return Fail(Ok);
}

} // namespace vistrel::Gdiplus
