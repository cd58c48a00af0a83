#pragma once
// ImageAttributes: a 5x5 colour matrix on the row vector (R, G, B, A, 1) and a colour key, applied
// to a picture's pixels before it is drawn or used as a brush tile.

#include "platform/base/pixel_buffer.h"
#include "platform/gfx/types.h"

namespace vistrel::Gdiplus {

struct ColorMatrix {
    REAL m[5][5];
};

enum ColorMatrixFlags { ColorMatrixFlagsDefault = 0, ColorMatrixFlagsSkipGrays = 1, ColorMatrixFlagsAltGray = 2 };
enum ColorAdjustType {
    ColorAdjustTypeDefault = 0,
    ColorAdjustTypeBitmap = 1,
    ColorAdjustTypeBrush = 2,
    ColorAdjustTypePen = 3,
    ColorAdjustTypeText = 4,
    ColorAdjustTypeCount = 5,
    ColorAdjustTypeAny = 6,
};

class ImageAttributes {
public:
    ImageAttributes() = default;
    ImageAttributes* Clone() const { return new ImageAttributes(*this); }

    Status SetColorMatrix(const ColorMatrix* colorMatrix, ColorMatrixFlags mode = ColorMatrixFlagsDefault,
                          ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearColorMatrix(ColorAdjustType type = ColorAdjustTypeDefault);
    // Pixels whose red, green and blue each lie within [low, high] (inclusive) become transparent.
    Status SetColorKey(const Color& colorLow, const Color& colorHigh, ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearColorKey(ColorAdjustType type = ColorAdjustTypeDefault);
    Status Reset(ColorAdjustType type = ColorAdjustTypeDefault);

    // Applies the settings of category type (those of the default category when type has none of its
    // own) to pixels: the colour key first, then the matrix.
    void Apply(PixelBuffer& pixels, ColorAdjustType type) const;
    bool IsIdentity(ColorAdjustType type) const;
    Status GetLastStatus() const;

private:
    struct Category {
        bool hasMatrix = false;
        ColorMatrix matrix{};
        ColorMatrixFlags flags = ColorMatrixFlagsDefault;
        bool hasKey = false;
        Color keyLow, keyHigh;
    };
    const Category& Effective(ColorAdjustType type) const;
    bool ValidType(ColorAdjustType type) const { return type >= ColorAdjustTypeDefault && type < ColorAdjustTypeCount; }

    Category categories_[ColorAdjustTypeCount];
    mutable Status lastStatus_ = Ok;
};

} // namespace vistrel::Gdiplus
