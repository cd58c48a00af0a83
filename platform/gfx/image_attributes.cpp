#include "platform/gfx/image_attributes.h"

#include <cmath>

namespace vistrel::Gdiplus {

Status ImageAttributes::SetColorMatrix(const ColorMatrix* colorMatrix, ColorMatrixFlags mode, ColorAdjustType type)
{
    if (!colorMatrix || !ValidType(type) || mode < ColorMatrixFlagsDefault || mode > ColorMatrixFlagsAltGray)
        return lastStatus_ = InvalidParameter;
    for (auto& row : colorMatrix->m)
        for (REAL v : row)
            if (!std::isfinite(v))
                return lastStatus_ = InvalidParameter;
    Category& c = categories_[type];
    c.hasMatrix = true;
    c.matrix = *colorMatrix;
    c.flags = mode;
    return lastStatus_ = Ok;
}

Status ImageAttributes::ClearColorMatrix(ColorAdjustType type)
{
    if (!ValidType(type))
        return lastStatus_ = InvalidParameter;
    categories_[type].hasMatrix = false;
    return lastStatus_ = Ok;
}

Status ImageAttributes::SetColorKey(const Color& colorLow, const Color& colorHigh, ColorAdjustType type)
{
    if (!ValidType(type))
        return lastStatus_ = InvalidParameter;
    Category& c = categories_[type];
    c.hasKey = true;
    c.keyLow = colorLow;
    c.keyHigh = colorHigh;
    return lastStatus_ = Ok;
}

Status ImageAttributes::ClearColorKey(ColorAdjustType type)
{
    if (!ValidType(type))
        return lastStatus_ = InvalidParameter;
    categories_[type].hasKey = false;
    return lastStatus_ = Ok;
}

Status ImageAttributes::Reset(ColorAdjustType type)
{
    if (!ValidType(type))
        return lastStatus_ = InvalidParameter;
    categories_[type] = Category();
    return lastStatus_ = Ok;
}

const ImageAttributes::Category& ImageAttributes::Effective(ColorAdjustType type) const
{
    if (ValidType(type)) {
        const Category& own = categories_[type];
        if (own.hasMatrix || own.hasKey)
            return own;
    }
    return categories_[ColorAdjustTypeDefault];
}

bool ImageAttributes::IsIdentity(ColorAdjustType type) const
{
    const Category& c = Effective(type);
    return !c.hasMatrix && !c.hasKey;
}

void ImageAttributes::Apply(PixelBuffer& pixels, ColorAdjustType type) const
{
    const Category& c = Effective(type);
    if (!c.hasMatrix && !c.hasKey)
        return;
    uint32_t* p = pixels.Data();
    for (size_t i = 0; i < pixels.PixelCount(); ++i) {
        uint32_t v = p[i];
        int a = int(v >> 24), r = int((v >> 16) & 0xFF), g = int((v >> 8) & 0xFF), b = int(v & 0xFF);
        if (c.hasKey && r >= c.keyLow.GetR() && r <= c.keyHigh.GetR() && g >= c.keyLow.GetG() &&
            g <= c.keyHigh.GetG() && b >= c.keyLow.GetB() && b <= c.keyHigh.GetB()) {
            p[i] = 0;
            continue;
        }
        if (!c.hasMatrix)
            continue;
        if (c.flags == ColorMatrixFlagsSkipGrays && r == g && g == b)
            continue;
        double in[5] = {r / 255.0, g / 255.0, b / 255.0, a / 255.0, 1.0};
        int outv[4];
        for (int col = 0; col < 4; ++col) {
            double s = 0;
            for (int row = 0; row < 5; ++row)
                s += in[row] * c.matrix.m[row][col];
            outv[col] = int(std::lround(std::clamp(s, 0.0, 1.0) * 255.0));
        }
        p[i] = (uint32_t(outv[3]) << 24) | (uint32_t(outv[0]) << 16) | (uint32_t(outv[1]) << 8) | uint32_t(outv[2]);
    }
}

Status ImageAttributes::GetLastStatus() const
{
    Status s = lastStatus_;
    lastStatus_ = Ok;
    return s;
}

} // namespace vistrel::Gdiplus
