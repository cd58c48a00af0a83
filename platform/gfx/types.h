#pragma once
// Value types and enumerations of the drawing layer: points, sizes, rectangles, ARGB colours,
// status codes and the numbered modes that pens, brushes, paths and Graphics take. The numbers are
// GDI+'s, because archives and style records store them.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vistrel::Gdiplus {

using REAL = float;
using ARGB = uint32_t;
using GraphicsState = unsigned;

enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
};

enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };
enum MatrixOrder { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };
enum CombineMode {
    CombineModeReplace = 0,
    CombineModeIntersect = 1,
    CombineModeUnion = 2,
    CombineModeXor = 3,
    CombineModeExclude = 4,
    CombineModeComplement = 5,
};
enum SmoothingMode {
    SmoothingModeInvalid = -1,
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
    SmoothingModeAntiAlias8x4 = 4,
    SmoothingModeAntiAlias8x8 = 5,
};
enum CompositingMode { CompositingModeSourceOver = 0, CompositingModeSourceCopy = 1 };
enum CompositingQuality {
    CompositingQualityInvalid = -1,
    CompositingQualityDefault = 0,
    CompositingQualityHighSpeed = 1,
    CompositingQualityHighQuality = 2,
    CompositingQualityGammaCorrected = 3,
    CompositingQualityAssumeLinear = 4,
};
enum InterpolationMode {
    InterpolationModeInvalid = -1,
    InterpolationModeDefault = 0,
    InterpolationModeLowQuality = 1,
    InterpolationModeHighQuality = 2,
    InterpolationModeBilinear = 3,
    InterpolationModeBicubic = 4,
    InterpolationModeNearestNeighbor = 5,
    InterpolationModeHighQualityBilinear = 6,
    InterpolationModeHighQualityBicubic = 7,
};
enum PixelOffsetMode {
    PixelOffsetModeInvalid = -1,
    PixelOffsetModeDefault = 0,
    PixelOffsetModeHighSpeed = 1,
    PixelOffsetModeHighQuality = 2,
    PixelOffsetModeNone = 3,
    PixelOffsetModeHalf = 4,
};
enum Unit {
    UnitWorld = 0,
    UnitDisplay = 1,
    UnitPixel = 2,
    UnitPoint = 3,
    UnitInch = 4,
    UnitDocument = 5,
    UnitMillimeter = 6,
};
enum CoordinateSpace { CoordinateSpaceWorld = 0, CoordinateSpacePage = 1, CoordinateSpaceDevice = 2 };

enum DashStyle {
    DashStyleSolid = 0,
    DashStyleDash = 1,
    DashStyleDot = 2,
    DashStyleDashDot = 3,
    DashStyleDashDotDot = 4,
    DashStyleCustom = 5,
};
enum DashCap { DashCapFlat = 0, DashCapRound = 2, DashCapTriangle = 3 };
enum LineJoin { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2, LineJoinMiterClipped = 3 };
enum LineCap {
    LineCapFlat = 0,
    LineCapSquare = 1,
    LineCapRound = 2,
    LineCapTriangle = 3,
    LineCapNoAnchor = 0x10,
    LineCapSquareAnchor = 0x11,
    LineCapRoundAnchor = 0x12,
    LineCapDiamondAnchor = 0x13,
    LineCapArrowAnchor = 0x14,
    LineCapCustom = 0xff,
    LineCapAnchorMask = 0xf0,
};
enum CustomLineCapType { CustomLineCapTypeDefault = 0, CustomLineCapTypeAdjustableArrow = 1 };
enum PenAlignment { PenAlignmentCenter = 0, PenAlignmentInset = 1 };
enum PenType {
    PenTypeSolidColor = 0,
    PenTypeHatchFill = 1,
    PenTypeTextureFill = 2,
    PenTypePathGradient = 3,
    PenTypeLinearGradient = 4,
    PenTypeUnknown = -1,
};
enum BrushType {
    BrushTypeSolidColor = 0,
    BrushTypeHatchFill = 1,
    BrushTypeTextureFill = 2,
    BrushTypePathGradient = 3,
    BrushTypeLinearGradient = 4,
};
enum WrapMode {
    WrapModeTile = 0,
    WrapModeTileFlipX = 1,
    WrapModeTileFlipY = 2,
    WrapModeTileFlipXY = 3,
    WrapModeClamp = 4
};
enum LinearGradientMode {
    LinearGradientModeHorizontal = 0,
    LinearGradientModeVertical = 1,
    LinearGradientModeForwardDiagonal = 2,
    LinearGradientModeBackwardDiagonal = 3,
};

enum HatchStyle {
    HatchStyleHorizontal = 0,
    HatchStyleVertical = 1,
    HatchStyleForwardDiagonal = 2,
    HatchStyleBackwardDiagonal = 3,
    HatchStyleCross = 4,
    HatchStyleDiagonalCross = 5,
    HatchStyle05Percent = 6,
    HatchStyle10Percent = 7,
    HatchStyle20Percent = 8,
    HatchStyle25Percent = 9,
    HatchStyle30Percent = 10,
    HatchStyle40Percent = 11,
    HatchStyle50Percent = 12,
    HatchStyle60Percent = 13,
    HatchStyle70Percent = 14,
    HatchStyle75Percent = 15,
    HatchStyle80Percent = 16,
    HatchStyle90Percent = 17,
    HatchStyleLightDownwardDiagonal = 18,
    HatchStyleLightUpwardDiagonal = 19,
    HatchStyleDarkDownwardDiagonal = 20,
    HatchStyleDarkUpwardDiagonal = 21,
    HatchStyleWideDownwardDiagonal = 22,
    HatchStyleWideUpwardDiagonal = 23,
    HatchStyleLightVertical = 24,
    HatchStyleLightHorizontal = 25,
    HatchStyleNarrowVertical = 26,
    HatchStyleNarrowHorizontal = 27,
    HatchStyleDarkVertical = 28,
    HatchStyleDarkHorizontal = 29,
    HatchStyleDashedDownwardDiagonal = 30,
    HatchStyleDashedUpwardDiagonal = 31,
    HatchStyleDashedHorizontal = 32,
    HatchStyleDashedVertical = 33,
    HatchStyleSmallConfetti = 34,
    HatchStyleLargeConfetti = 35,
    HatchStyleZigZag = 36,
    HatchStyleWave = 37,
    HatchStyleDiagonalBrick = 38,
    HatchStyleHorizontalBrick = 39,
    HatchStyleWeave = 40,
    HatchStylePlaid = 41,
    HatchStyleDivot = 42,
    HatchStyleDottedGrid = 43,
    HatchStyleDottedDiamond = 44,
    HatchStyleShingle = 45,
    HatchStyleTrellis = 46,
    HatchStyleSphere = 47,
    HatchStyleSmallGrid = 48,
    HatchStyleSmallCheckerBoard = 49,
    HatchStyleLargeCheckerBoard = 50,
    HatchStyleOutlinedDiamond = 51,
    HatchStyleSolidDiamond = 52,
    HatchStyleTotal = 53,
    HatchStyleLargeGrid = HatchStyleCross,
    HatchStyleMin = HatchStyleHorizontal,
    HatchStyleMax = HatchStyleTotal - 1,
};

// Point type bytes of a GraphicsPath.
enum PathPointType : uint8_t {
    PathPointTypeStart = 0,
    PathPointTypeLine = 1,
    PathPointTypeBezier = 3,
    PathPointTypePathTypeMask = 0x07,
    PathPointTypeDashMode = 0x10,
    PathPointTypePathMarker = 0x20,
    PathPointTypeCloseSubpath = 0x80,
    PathPointTypeBezier3 = 3,
};

enum RotateFlipType {
    RotateNoneFlipNone = 0,
    Rotate90FlipNone = 1,
    Rotate180FlipNone = 2,
    Rotate270FlipNone = 3,
    RotateNoneFlipX = 4,
    Rotate90FlipX = 5,
    Rotate180FlipX = 6,
    Rotate270FlipX = 7,
    RotateNoneFlipY = Rotate180FlipX,
    Rotate90FlipY = Rotate270FlipX,
    Rotate180FlipY = RotateNoneFlipX,
    Rotate270FlipY = Rotate90FlipX,
    RotateNoneFlipXY = Rotate180FlipNone,
    Rotate90FlipXY = Rotate270FlipNone,
    Rotate180FlipXY = RotateNoneFlipNone,
    Rotate270FlipXY = Rotate90FlipNone,
};

using PixelFormat = int;
constexpr PixelFormat PixelFormatUndefined = 0;
constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;

struct Point;
struct SizeF;

struct Size {
    int Width = 0, Height = 0;
    Size() = default;
    Size(int w, int h) : Width(w), Height(h) {}
    bool Empty() const { return Width == 0 && Height == 0; }
    bool Equals(const Size& s) const { return Width == s.Width && Height == s.Height; }
    bool operator==(const Size&) const = default;
};

struct SizeF {
    REAL Width = 0, Height = 0;
    SizeF() = default;
    SizeF(REAL w, REAL h) : Width(w), Height(h) {}
    bool Empty() const { return Width == 0 && Height == 0; }
    bool Equals(const SizeF& s) const { return Width == s.Width && Height == s.Height; }
    bool operator==(const SizeF&) const = default;
};

struct Point {
    int X = 0, Y = 0;
    Point() = default;
    Point(int x, int y) : X(x), Y(y) {}
    Point operator+(const Point& p) const { return {X + p.X, Y + p.Y}; }
    Point operator-(const Point& p) const { return {X - p.X, Y - p.Y}; }
    bool Equals(const Point& p) const { return X == p.X && Y == p.Y; }
    bool operator==(const Point&) const = default;
};

struct PointF {
    REAL X = 0, Y = 0;
    PointF() = default;
    PointF(REAL x, REAL y) : X(x), Y(y) {}
    PointF(const Point& p) : X(REAL(p.X)), Y(REAL(p.Y)) {}
    PointF operator+(const PointF& p) const { return {X + p.X, Y + p.Y}; }
    PointF operator-(const PointF& p) const { return {X - p.X, Y - p.Y}; }
    bool Equals(const PointF& p) const { return X == p.X && Y == p.Y; }
    bool operator==(const PointF&) const = default;
};

struct Rect {
    int X = 0, Y = 0, Width = 0, Height = 0;
    Rect() = default;
    Rect(int x, int y, int w, int h) : X(x), Y(y), Width(w), Height(h) {}
    Rect(const Point& p, const Size& s) : X(p.X), Y(p.Y), Width(s.Width), Height(s.Height) {}
    int GetLeft() const { return X; }
    int GetTop() const { return Y; }
    int GetRight() const { return X + Width; }
    int GetBottom() const { return Y + Height; }
    void GetLocation(Point* p) const { *p = Point(X, Y); }
    void GetSize(Size* s) const { *s = Size(Width, Height); }
    void GetBounds(Rect* r) const { *r = *this; }
    bool IsEmptyArea() const { return Width <= 0 || Height <= 0; }
    bool Contains(int x, int y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
    bool Contains(const Point& p) const { return Contains(p.X, p.Y); }
    bool Contains(const Rect& r) const
    {
        return X <= r.X && r.GetRight() <= GetRight() && Y <= r.Y && r.GetBottom() <= GetBottom();
    }
    void Inflate(int dx, int dy)
    {
        X -= dx;
        Y -= dy;
        Width += 2 * dx;
        Height += 2 * dy;
    }
    void Offset(int dx, int dy)
    {
        X += dx;
        Y += dy;
    }
    bool IntersectsWith(const Rect& r) const
    {
        return GetLeft() < r.GetRight() && GetTop() < r.GetBottom() && GetRight() > r.GetLeft() &&
               GetBottom() > r.GetTop();
    }
    // The common part of a and b in c; false (and an empty c) when they do not overlap.
    static bool Intersect(Rect& c, const Rect& a, const Rect& b)
    {
        int r = std::min(a.GetRight(), b.GetRight()), bt = std::min(a.GetBottom(), b.GetBottom());
        int l = std::max(a.X, b.X), t = std::max(a.Y, b.Y);
        c = Rect(l, t, r - l, bt - t);
        return !c.IsEmptyArea();
    }
    bool Intersect(const Rect& r) { return Intersect(*this, *this, r); }
    static bool Union(Rect& c, const Rect& a, const Rect& b)
    {
        int r = std::max(a.GetRight(), b.GetRight()), bt = std::max(a.GetBottom(), b.GetBottom());
        int l = std::min(a.X, b.X), t = std::min(a.Y, b.Y);
        c = Rect(l, t, r - l, bt - t);
        return !c.IsEmptyArea();
    }
    bool Equals(const Rect& r) const { return *this == r; }
    bool operator==(const Rect&) const = default;
};

struct RectF {
    REAL X = 0, Y = 0, Width = 0, Height = 0;
    RectF() = default;
    RectF(REAL x, REAL y, REAL w, REAL h) : X(x), Y(y), Width(w), Height(h) {}
    RectF(const PointF& p, const SizeF& s) : X(p.X), Y(p.Y), Width(s.Width), Height(s.Height) {}
    RectF(const Rect& r) : X(REAL(r.X)), Y(REAL(r.Y)), Width(REAL(r.Width)), Height(REAL(r.Height)) {}
    REAL GetLeft() const { return X; }
    REAL GetTop() const { return Y; }
    REAL GetRight() const { return X + Width; }
    REAL GetBottom() const { return Y + Height; }
    void GetLocation(PointF* p) const { *p = PointF(X, Y); }
    void GetSize(SizeF* s) const { *s = SizeF(Width, Height); }
    void GetBounds(RectF* r) const { *r = *this; }
    bool IsEmptyArea() const { return Width <= 0 || Height <= 0; }
    bool Contains(REAL x, REAL y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
    bool Contains(const PointF& p) const { return Contains(p.X, p.Y); }
    bool Contains(const RectF& r) const
    {
        return X <= r.X && r.GetRight() <= GetRight() && Y <= r.Y && r.GetBottom() <= GetBottom();
    }
    void Inflate(REAL dx, REAL dy)
    {
        X -= dx;
        Y -= dy;
        Width += 2 * dx;
        Height += 2 * dy;
    }
    void Offset(REAL dx, REAL dy)
    {
        X += dx;
        Y += dy;
    }
    bool IntersectsWith(const RectF& r) const
    {
        return GetLeft() < r.GetRight() && GetTop() < r.GetBottom() && GetRight() > r.GetLeft() &&
               GetBottom() > r.GetTop();
    }
    static bool Intersect(RectF& c, const RectF& a, const RectF& b)
    {
        REAL r = std::min(a.GetRight(), b.GetRight()), bt = std::min(a.GetBottom(), b.GetBottom());
        REAL l = std::max(a.X, b.X), t = std::max(a.Y, b.Y);
        c = RectF(l, t, r - l, bt - t);
        return !c.IsEmptyArea();
    }
    bool Intersect(const RectF& r) { return Intersect(*this, *this, r); }
    static bool Union(RectF& c, const RectF& a, const RectF& b)
    {
        REAL r = std::max(a.GetRight(), b.GetRight()), bt = std::max(a.GetBottom(), b.GetBottom());
        REAL l = std::min(a.X, b.X), t = std::min(a.Y, b.Y);
        c = RectF(l, t, r - l, bt - t);
        return !c.IsEmptyArea();
    }
    bool Equals(const RectF& r) const { return *this == r; }
    bool operator==(const RectF&) const = default;
};

class Color {
public:
    enum : ARGB {
        AlphaShift = 24,
        RedShift = 16,
        GreenShift = 8,
        BlueShift = 0,
    };
    enum : ARGB {
        Black = 0xFF000000,
        White = 0xFFFFFFFF,
        Red = 0xFFFF0000,
        Green = 0xFF008000,
        Lime = 0xFF00FF00,
        Blue = 0xFF0000FF,
        Yellow = 0xFFFFFF00,
        Gray = 0xFF808080,
        Silver = 0xFFC0C0C0,
        Transparent = 0x00FFFFFF,
    };

    Color() = default;
    Color(ARGB argb) : argb_(argb) {}
    Color(uint8_t r, uint8_t g, uint8_t b) : argb_(MakeARGB(255, r, g, b)) {}
    Color(uint8_t a, uint8_t r, uint8_t g, uint8_t b) : argb_(MakeARGB(a, r, g, b)) {}

    static ARGB MakeARGB(uint8_t a, uint8_t r, uint8_t g, uint8_t b)
    {
        return (ARGB(a) << AlphaShift) | (ARGB(r) << RedShift) | (ARGB(g) << GreenShift) | ARGB(b);
    }
    uint8_t GetA() const { return uint8_t(argb_ >> AlphaShift); }
    uint8_t GetR() const { return uint8_t(argb_ >> RedShift); }
    uint8_t GetG() const { return uint8_t(argb_ >> GreenShift); }
    uint8_t GetB() const { return uint8_t(argb_); }
    uint8_t GetAlpha() const { return GetA(); }
    uint8_t GetRed() const { return GetR(); }
    uint8_t GetGreen() const { return GetG(); }
    uint8_t GetBlue() const { return GetB(); }
    ARGB GetValue() const { return argb_; }
    void SetValue(ARGB argb) { argb_ = argb; }
    // COLORREF keeps red in the low byte (0x00BBGGRR); the alpha becomes opaque.
    void SetFromCOLORREF(uint32_t rgb) { argb_ = MakeARGB(255, uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16)); }
    uint32_t ToCOLORREF() const { return uint32_t(GetR()) | (uint32_t(GetG()) << 8) | (uint32_t(GetB()) << 16); }
    bool operator==(const Color&) const = default;

private:
    ARGB argb_ = Black;
};

inline bool IsFiniteCoord(REAL v)
{
    return std::isfinite(v);
}

} // namespace vistrel::Gdiplus
