#pragma once
// A 3x2 affine matrix with GDI+'s row-vector convention: x' = m11 x + m21 y + dx,
// y' = m12 x + m22 y + dy. Operations prepend by default (the new transform acts first) and append
// on request (it acts last). Angles are in degrees, clockwise with y pointing down.

#include "platform/gfx/types.h"

namespace vistrel::Gdiplus {

class Matrix {
public:
    Matrix() = default;
    Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy);
    // The matrix that maps rect onto the parallelogram of dstplg (upper-left, upper-right, lower-left).
    Matrix(const RectF& rect, const PointF* dstplg);

    Matrix* Clone() const { return new Matrix(*this); }

    Status GetElements(REAL* m) const;
    Status SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy);
    REAL OffsetX() const { return m_[4]; }
    REAL OffsetY() const { return m_[5]; }
    Status Reset();

    Status Multiply(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    Status Translate(REAL offsetX, REAL offsetY, MatrixOrder order = MatrixOrderPrepend);
    Status Scale(REAL scaleX, REAL scaleY, MatrixOrder order = MatrixOrderPrepend);
    Status Rotate(REAL angle, MatrixOrder order = MatrixOrderPrepend);
    Status RotateAt(REAL angle, const PointF& center, MatrixOrder order = MatrixOrderPrepend);
    Status Shear(REAL shearX, REAL shearY, MatrixOrder order = MatrixOrderPrepend);
    Status Invert();

    Status TransformPoints(PointF* pts, int count = 1) const;
    Status TransformPoints(Point* pts, int count = 1) const;
    Status TransformVectors(PointF* pts, int count = 1) const;
    Status TransformVectors(Point* pts, int count = 1) const;

    bool IsInvertible() const;
    bool IsIdentity() const;
    bool Equals(const Matrix* matrix) const { return matrix && *this == *matrix; }
    bool operator==(const Matrix& o) const;

    // The elements as doubles in the order m11, m12, m21, m22, dx, dy.
    const double* Elements() const { return m_; }
    PointF Apply(const PointF& p) const;
    Status GetLastStatus() const;

private:
    // this := a * b (row vectors: a acts first).
    void SetProduct(const double* a, const double* b);
    void Combine(const double* other, MatrixOrder order);

    double m_[6] = {1, 0, 0, 1, 0, 0};
    mutable Status lastStatus_ = Ok;
};

} // namespace vistrel::Gdiplus
