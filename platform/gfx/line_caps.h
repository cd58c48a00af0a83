#pragma once
// Line end caps beyond cairo's own: a CustomLineCap is a fill or stroke path in cap space (origin
// at the line's end, the line running back along -y, one unit = pen width x width scale); an
// AdjustableArrowCap is the arrow-shaped custom cap of GDI+. Both are drawn by the layer as
// geometry along the end tangents of each open figure.

#include <memory>

#include "platform/gfx/graphics_path.h"
#include "platform/gfx/types.h"

namespace vistrel::Gdiplus {

class CustomLineCap {
public:
    // One of fillPath and strokePath is used; when both are given the fill path is ignored.
    CustomLineCap(const GraphicsPath* fillPath, const GraphicsPath* strokePath, LineCap baseCap = LineCapFlat,
                  REAL baseInset = 0);
    virtual ~CustomLineCap() = default;
    CustomLineCap(const CustomLineCap&) = default;
    CustomLineCap& operator=(const CustomLineCap&) = default;

    virtual CustomLineCap* Clone() const { return new CustomLineCap(*this); }
    virtual CustomLineCapType GetCapType() const { return CustomLineCapTypeDefault; }

    Status SetStrokeCap(LineCap strokeCap) { return SetStrokeCaps(strokeCap, strokeCap); }
    Status SetStrokeCaps(LineCap startCap, LineCap endCap);
    Status GetStrokeCaps(LineCap* startCap, LineCap* endCap) const;
    Status SetStrokeJoin(LineJoin lineJoin);
    LineJoin GetStrokeJoin() const { return strokeJoin_; }
    Status SetBaseCap(LineCap baseCap);
    LineCap GetBaseCap() const { return baseCap_; }
    Status SetBaseInset(REAL inset);
    REAL GetBaseInset() const { return baseInset_; }
    Status SetWidthScale(REAL widthScale);
    REAL GetWidthScale() const { return widthScale_; }
    Status GetLastStatus() const;

    // The cap's geometry in cap space; at most one of them is non-empty.
    const GraphicsPath& FillPath() const { return fill_; }
    const GraphicsPath& StrokePath() const { return stroke_; }

protected:
    CustomLineCap() = default;
    Status Fail(Status s) const { return lastStatus_ = s; }

    GraphicsPath fill_;
    GraphicsPath stroke_;
    LineCap baseCap_ = LineCapFlat;
    LineCap strokeStartCap_ = LineCapFlat;
    LineCap strokeEndCap_ = LineCapFlat;
    LineJoin strokeJoin_ = LineJoinMiter;
    REAL baseInset_ = 0;
    REAL widthScale_ = 1;
    mutable Status lastStatus_ = Ok;
};

// An arrow head: tip at the line's end, base width wide at height behind it; the middle inset moves
// the base's midpoint towards the tip. Filled unless told otherwise. The line stops at the base.
class AdjustableArrowCap : public CustomLineCap {
public:
    AdjustableArrowCap(REAL height, REAL width, bool isFilled = true);

    CustomLineCap* Clone() const override { return new AdjustableArrowCap(*this); }
    CustomLineCapType GetCapType() const override { return CustomLineCapTypeAdjustableArrow; }

    Status SetHeight(REAL height);
    REAL GetHeight() const { return height_; }
    Status SetWidth(REAL width);
    REAL GetWidth() const { return width_; }
    Status SetMiddleInset(REAL middleInset);
    REAL GetMiddleInset() const { return middleInset_; }
    Status SetFillState(bool isFilled);
    bool IsFilled() const { return filled_; }

private:
    void Rebuild();

    REAL height_ = 0;
    REAL width_ = 0;
    REAL middleInset_ = 0;
    bool filled_ = true;
};

} // namespace vistrel::Gdiplus
