#include "platform/gfx/matrix.h"

#include <cmath>

namespace vistrel::Gdiplus {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

bool AllFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

Matrix::Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy)
{
    SetElements(m11, m12, m21, m22, dx, dy);
}

Matrix::Matrix(const RectF& rect, const PointF* dstplg)
{
    if (!dstplg || rect.Width == 0 || rect.Height == 0) {
        lastStatus_ = InvalidParameter;
        return;
    }
    double sx = 1.0 / rect.Width, sy = 1.0 / rect.Height;
    double m11 = (dstplg[1].X - dstplg[0].X) * sx, m12 = (dstplg[1].Y - dstplg[0].Y) * sx;
    double m21 = (dstplg[2].X - dstplg[0].X) * sy, m22 = (dstplg[2].Y - dstplg[0].Y) * sy;
    double dx = dstplg[0].X - rect.X * m11 - rect.Y * m21;
    double dy = dstplg[0].Y - rect.X * m12 - rect.Y * m22;
    if (!AllFinite({m11, m12, m21, m22, dx, dy})) {
        lastStatus_ = InvalidParameter;
        return;
    }
    double v[6] = {m11, m12, m21, m22, dx, dy};
    std::copy(v, v + 6, m_);
}

Status Matrix::GetElements(REAL* m) const
{
    if (!m)
        return lastStatus_ = InvalidParameter;
    for (int i = 0; i < 6; ++i)
        m[i] = REAL(m_[i]);
    return lastStatus_ = Ok;
}

Status Matrix::SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy)
{
    if (!AllFinite({m11, m12, m21, m22, dx, dy}))
        return lastStatus_ = InvalidParameter;
    double v[6] = {m11, m12, m21, m22, dx, dy};
    std::copy(v, v + 6, m_);
    return lastStatus_ = Ok;
}

Status Matrix::Reset()
{
    double v[6] = {1, 0, 0, 1, 0, 0};
    std::copy(v, v + 6, m_);
    return lastStatus_ = Ok;
}

void Matrix::SetProduct(const double* a, const double* b)
{
    double r[6];
    r[0] = a[0] * b[0] + a[1] * b[2];
    r[1] = a[0] * b[1] + a[1] * b[3];
    r[2] = a[2] * b[0] + a[3] * b[2];
    r[3] = a[2] * b[1] + a[3] * b[3];
    r[4] = a[4] * b[0] + a[5] * b[2] + b[4];
    r[5] = a[4] * b[1] + a[5] * b[3] + b[5];
    std::copy(r, r + 6, m_);
}

void Matrix::Combine(const double* other, MatrixOrder order)
{
    double self[6];
    std::copy(m_, m_ + 6, self);
    if (order == MatrixOrderAppend)
        SetProduct(self, other);
    else
        SetProduct(other, self);
}

Status Matrix::Multiply(const Matrix* matrix, MatrixOrder order)
{
    if (!matrix)
        return lastStatus_ = InvalidParameter;
    double other[6];
    std::copy(matrix->m_, matrix->m_ + 6, other);
    Combine(other, order);
    return lastStatus_ = Ok;
}

Status Matrix::Translate(REAL offsetX, REAL offsetY, MatrixOrder order)
{
    if (!AllFinite({offsetX, offsetY}))
        return lastStatus_ = InvalidParameter;
    double t[6] = {1, 0, 0, 1, offsetX, offsetY};
    Combine(t, order);
    return lastStatus_ = Ok;
}

Status Matrix::Scale(REAL scaleX, REAL scaleY, MatrixOrder order)
{
    if (!AllFinite({scaleX, scaleY}))
        return lastStatus_ = InvalidParameter;
    double s[6] = {scaleX, 0, 0, scaleY, 0, 0};
    Combine(s, order);
    return lastStatus_ = Ok;
}

Status Matrix::Rotate(REAL angle, MatrixOrder order)
{
    if (!std::isfinite(angle))
        return lastStatus_ = InvalidParameter;
    double a = angle * kDegToRad, c = std::cos(a), s = std::sin(a);
    double r[6] = {c, s, -s, c, 0, 0};
    Combine(r, order);
    return lastStatus_ = Ok;
}

Status Matrix::RotateAt(REAL angle, const PointF& center, MatrixOrder order)
{
    if (!AllFinite({angle, center.X, center.Y}))
        return lastStatus_ = InvalidParameter;
    // T(-c) * R * T(c), combined as one block.
    double a = angle * kDegToRad, c = std::cos(a), s = std::sin(a);
    double cx = center.X, cy = center.Y;
    double r[6] = {c, s, -s, c, cx - cx * c + cy * s, cy - cx * s - cy * c};
    Combine(r, order);
    return lastStatus_ = Ok;
}

Status Matrix::Shear(REAL shearX, REAL shearY, MatrixOrder order)
{
    if (!AllFinite({shearX, shearY}))
        return lastStatus_ = InvalidParameter;
    double s[6] = {1, shearY, shearX, 1, 0, 0};
    Combine(s, order);
    return lastStatus_ = Ok;
}

Status Matrix::Invert()
{
    double det = m_[0] * m_[3] - m_[1] * m_[2];
    if (det == 0 || !std::isfinite(det) || !std::isfinite(1.0 / det))
        return lastStatus_ = InvalidParameter;
    double inv = 1.0 / det;
    double r[6];
    r[0] = m_[3] * inv;
    r[1] = -m_[1] * inv;
    r[2] = -m_[2] * inv;
    r[3] = m_[0] * inv;
    r[4] = -(m_[4] * r[0] + m_[5] * r[2]);
    r[5] = -(m_[4] * r[1] + m_[5] * r[3]);
    std::copy(r, r + 6, m_);
    return lastStatus_ = Ok;
}

bool Matrix::IsInvertible() const
{
    double det = m_[0] * m_[3] - m_[1] * m_[2];
    return det != 0 && std::isfinite(1.0 / det);
}

bool Matrix::IsIdentity() const
{
    return m_[0] == 1 && m_[1] == 0 && m_[2] == 0 && m_[3] == 1 && m_[4] == 0 && m_[5] == 0;
}

bool Matrix::operator==(const Matrix& o) const
{
    for (int i = 0; i < 6; ++i)
        if (m_[i] != o.m_[i])
            return false;
    return true;
}

PointF Matrix::Apply(const PointF& p) const
{
    return PointF(REAL(m_[0] * p.X + m_[2] * p.Y + m_[4]), REAL(m_[1] * p.X + m_[3] * p.Y + m_[5]));
}

Status Matrix::TransformPoints(PointF* pts, int count) const
{
    if (!pts || count <= 0)
        return lastStatus_ = InvalidParameter;
    for (int i = 0; i < count; ++i)
        pts[i] = Apply(pts[i]);
    return lastStatus_ = Ok;
}

Status Matrix::TransformPoints(Point* pts, int count) const
{
    if (!pts || count <= 0)
        return lastStatus_ = InvalidParameter;
    for (int i = 0; i < count; ++i) {
        PointF p = Apply(PointF(pts[i]));
        pts[i] = Point(int(std::lround(p.X)), int(std::lround(p.Y)));
    }
    return lastStatus_ = Ok;
}

Status Matrix::TransformVectors(PointF* pts, int count) const
{
    if (!pts || count <= 0)
        return lastStatus_ = InvalidParameter;
    for (int i = 0; i < count; ++i) {
        double x = pts[i].X, y = pts[i].Y;
        pts[i] = PointF(REAL(m_[0] * x + m_[2] * y), REAL(m_[1] * x + m_[3] * y));
    }
    return lastStatus_ = Ok;
}

Status Matrix::TransformVectors(Point* pts, int count) const
{
    if (!pts || count <= 0)
        return lastStatus_ = InvalidParameter;
    for (int i = 0; i < count; ++i) {
        double x = pts[i].X, y = pts[i].Y;
        pts[i] = Point(int(std::lround(m_[0] * x + m_[2] * y)), int(std::lround(m_[1] * x + m_[3] * y)));
    }
    return lastStatus_ = Ok;
}

Status Matrix::GetLastStatus() const
{
    Status s = lastStatus_;
    lastStatus_ = Ok;
    return s;
}

} // namespace vistrel::Gdiplus
