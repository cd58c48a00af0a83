#pragma once
// Integer point, size and rectangle with the class library's semantics: a rectangle holds
// left/top/right/bottom, its right and bottom edges lie outside it, and the operations that combine
// rectangles treat an empty one (width or height <= 0) as nothing.
//
// The arithmetic is defined for every input: a coordinate, width, height, sum or difference that
// would leave the 32-bit range is the exact result clamped to it (saturating, never wrapping).
// Rectangles far outside any window stay far outside, and a width never turns negative by
// overflow.

#include "platform/base/win_types.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace win_geometry {

// v clamped to the range of LONG.
constexpr LONG Saturate(int64_t v)
{
    return v < std::numeric_limits<LONG>::min()   ? std::numeric_limits<LONG>::min()
           : v > std::numeric_limits<LONG>::max() ? std::numeric_limits<LONG>::max()
                                                  : LONG(v);
}
constexpr LONG Add(int64_t a, int64_t b)
{
    return Saturate(a + b);
}
constexpr LONG Sub(int64_t a, int64_t b)
{
    return Saturate(a - b);
}

} // namespace win_geometry

struct POINT {
    LONG x;
    LONG y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

class CSize;
class CPoint;

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int x, int y) : SIZE{x, y} {}
    CSize(const SIZE& s) : SIZE(s) {}

    bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
    bool operator!=(const CSize& o) const { return !(*this == o); }
    CSize operator+(const CSize& o) const { return CSize(win_geometry::Add(cx, o.cx), win_geometry::Add(cy, o.cy)); }
    CSize operator-(const CSize& o) const { return CSize(win_geometry::Sub(cx, o.cx), win_geometry::Sub(cy, o.cy)); }
    CSize operator-() const { return CSize(win_geometry::Sub(0, cx), win_geometry::Sub(0, cy)); }
    CSize& operator+=(const CSize& o) { return *this = *this + o; }
    CSize& operator-=(const CSize& o) { return *this = *this - o; }
};

class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x0, int y0) : POINT{x0, y0} {}
    CPoint(const POINT& p) : POINT(p) {}
    explicit CPoint(const SIZE& s) : POINT{s.cx, s.cy} {}

    void Offset(int dx, int dy)
    {
        x = win_geometry::Add(x, dx);
        y = win_geometry::Add(y, dy);
    }
    void Offset(const POINT& p) { Offset(p.x, p.y); }
    void Offset(const SIZE& s) { Offset(s.cx, s.cy); }
    void SetPoint(int x0, int y0)
    {
        x = x0;
        y = y0;
    }

    bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const CPoint& o) const { return !(*this == o); }
    CPoint operator+(const CSize& s) const { return CPoint(win_geometry::Add(x, s.cx), win_geometry::Add(y, s.cy)); }
    CPoint operator-(const CSize& s) const { return CPoint(win_geometry::Sub(x, s.cx), win_geometry::Sub(y, s.cy)); }
    CPoint operator+(const CPoint& p) const { return CPoint(win_geometry::Add(x, p.x), win_geometry::Add(y, p.y)); }
    // The difference of two points is a size, as in the class library.
    CSize operator-(const CPoint& p) const { return CSize(win_geometry::Sub(x, p.x), win_geometry::Sub(y, p.y)); }
    CPoint operator-() const { return CPoint(win_geometry::Sub(0, x), win_geometry::Sub(0, y)); }
    CPoint& operator+=(const CSize& s) { return *this = *this + s; }
    CPoint& operator-=(const CSize& s) { return *this = *this - s; }
    CPoint& operator+=(const CPoint& p) { return *this = *this + p; }
    CPoint& operator-=(const CPoint& p)
    {
        x = win_geometry::Sub(x, p.x);
        y = win_geometry::Sub(y, p.y);
        return *this;
    }
};

class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT(r) {}
    CRect(const POINT& topLeft, const SIZE& size)
        : RECT{topLeft.x, topLeft.y, win_geometry::Add(topLeft.x, size.cx), win_geometry::Add(topLeft.y, size.cy)}
    {
    }
    CRect(const POINT& topLeft, const POINT& bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    int Width() const { return win_geometry::Sub(right, left); }
    int Height() const { return win_geometry::Sub(bottom, top); }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    CPoint CenterPoint() const { return CPoint(LONG((int64_t(left) + right) / 2), LONG((int64_t(top) + bottom) / 2)); }

    // Empty when it has no area: width or height zero or negative.
    BOOL IsRectEmpty() const { return Width() <= 0 || Height() <= 0; }
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Right and bottom edges are outside the rectangle.
    BOOL PtInRect(const POINT& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    void SetRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void NormalizeRect()
    {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }
    void InflateRect(int dx, int dy) { InflateRect(dx, dy, dx, dy); }
    void InflateRect(const SIZE& s) { InflateRect(s.cx, s.cy); }
    void InflateRect(int l, int t, int r, int b) { Grow(l, t, r, b); }
    void DeflateRect(int dx, int dy) { DeflateRect(dx, dy, dx, dy); }
    void DeflateRect(const SIZE& s) { DeflateRect(s.cx, s.cy); }
    void DeflateRect(int l, int t, int r, int b) { Grow(-int64_t(l), -int64_t(t), -int64_t(r), -int64_t(b)); }
    void OffsetRect(int dx, int dy) { Move(dx, dy); }
    void OffsetRect(const POINT& p) { OffsetRect(p.x, p.y); }
    void OffsetRect(const SIZE& s) { OffsetRect(s.cx, s.cy); }
    void MoveToXY(int x, int y) { Move(int64_t(x) - left, int64_t(y) - top); }
    void MoveToXY(const POINT& p) { MoveToXY(p.x, p.y); }

    // The overlap of a and b; when it is empty the result is all zero and the return is FALSE.
    BOOL IntersectRect(const RECT& a, const RECT& b)
    {
        CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom));
        if (CRect(a).IsRectEmpty() || CRect(b).IsRectEmpty() || r.IsRectEmpty()) {
            SetRectEmpty();
            return FALSE;
        }
        *this = r;
        return TRUE;
    }
    // The smallest rectangle holding both; an empty operand is ignored.
    BOOL UnionRect(const RECT& a, const RECT& b)
    {
        const bool ea = CRect(a).IsRectEmpty();
        const bool eb = CRect(b).IsRectEmpty();
        if (ea && eb) {
            SetRectEmpty();
            return FALSE;
        }
        if (ea) {
            *this = b;
            return TRUE;
        }
        if (eb) {
            *this = a;
            return TRUE;
        }
        SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom));
        return TRUE;
    }

    bool EqualRect(const RECT& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator==(const RECT& o) const { return EqualRect(o); }
    bool operator!=(const RECT& o) const { return !EqualRect(o); }
    // Two CRects compare directly, so that C++20's reversed candidates are not ambiguous.
    bool operator==(const CRect& o) const { return EqualRect(o); }
    bool operator!=(const CRect& o) const { return !EqualRect(o); }
    CRect operator+(const POINT& p) const
    {
        CRect r(*this);
        r.OffsetRect(p);
        return r;
    }
    CRect operator-(const POINT& p) const
    {
        CRect r(*this);
        r.Move(-int64_t(p.x), -int64_t(p.y));
        return r;
    }
    CRect& operator+=(const POINT& p)
    {
        OffsetRect(p);
        return *this;
    }
    CRect& operator-=(const POINT& p)
    {
        Move(-int64_t(p.x), -int64_t(p.y));
        return *this;
    }
    // Intersection and union, as the class library's & and | operators.
    CRect operator&(const RECT& o) const
    {
        CRect r;
        r.IntersectRect(*this, o);
        return r;
    }
    CRect operator|(const RECT& o) const
    {
        CRect r;
        r.UnionRect(*this, o);
        return r;
    }

private:
    // Each edge moved out by its amount (in by a negative one), saturating.
    void Grow(int64_t l, int64_t t, int64_t r, int64_t b)
    {
        left = win_geometry::Sub(left, l);
        top = win_geometry::Sub(top, t);
        right = win_geometry::Add(right, r);
        bottom = win_geometry::Add(bottom, b);
    }
    void Move(int64_t dx, int64_t dy)
    {
        left = win_geometry::Add(left, dx);
        right = win_geometry::Add(right, dx);
        top = win_geometry::Add(top, dy);
        bottom = win_geometry::Add(bottom, dy);
    }
};
