#pragma once
// Region: an area built from rectangles and paths with union, intersection, exclusion, xor and
// complement, kept as the tree of those operations (so that transforms stay exact). Point tests
// evaluate the tree; bounds are those of the operands as the operations combine them.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/graphics_path.h"
#include "platform/gfx/matrix.h"
#include "platform/gfx/types.h"

namespace vistrel::Gdiplus {

class Graphics;

class Region {
public:
    // An infinite region, as GDI+'s default.
    Region();
    explicit Region(const RectF& rect);
    explicit Region(const Rect& rect);
    explicit Region(const GraphicsPath* path);
    // A region from the bytes GetData gives (the layout is described in region_data.cpp). Data that
    // does not read as a whole gives the empty region with status InvalidParameter.
    Region(const uint8_t* regionData, int size);

    Region* Clone() const { return new Region(*this); }

    Status MakeInfinite();
    Status MakeEmpty();

    Status Intersect(const RectF& rect);
    Status Intersect(const Rect& rect);
    Status Intersect(const GraphicsPath* path);
    Status Intersect(const Region* region);
    Status Union(const RectF& rect);
    Status Union(const Rect& rect);
    Status Union(const GraphicsPath* path);
    Status Union(const Region* region);
    Status Xor(const RectF& rect);
    Status Xor(const Rect& rect);
    Status Xor(const GraphicsPath* path);
    Status Xor(const Region* region);
    Status Exclude(const RectF& rect);
    Status Exclude(const Rect& rect);
    Status Exclude(const GraphicsPath* path);
    Status Exclude(const Region* region);
    // This region becomes the part of the operand outside it.
    Status Complement(const RectF& rect);
    Status Complement(const Rect& rect);
    Status Complement(const GraphicsPath* path);
    Status Complement(const Region* region);
    // Combines with mode (Replace makes the region a copy of the operand).
    Status Combine(const Region& operand, CombineMode mode);

    Status Translate(REAL dx, REAL dy);
    Status Translate(int dx, int dy) { return Translate(REAL(dx), REAL(dy)); }
    Status Transform(const Matrix* matrix);

    // Bounds in world coordinates; an infinite region reports GDI+'s huge square.
    Status GetBounds(RectF* rect, const Graphics* g = nullptr) const;
    Status GetBounds(Rect* rect, const Graphics* g = nullptr) const;
    bool IsEmpty(const Graphics* g = nullptr) const;
    bool IsInfinite(const Graphics* g = nullptr) const;
    bool IsVisible(const PointF& point, const Graphics* g = nullptr) const;
    bool IsVisible(REAL x, REAL y, const Graphics* g = nullptr) const;
    bool IsVisible(int x, int y, const Graphics* g = nullptr) const;
    bool IsVisible(const Point& point, const Graphics* g = nullptr) const;
    bool Equals(const Region* region, const Graphics* g) const;

    // The region's data: what the data constructor reads back. Data read keeps its bytes as long as
    // the tree it gave is unchanged, so that data read, copied and written again is the bytes read.
    unsigned GetDataSize() const;
    Status GetData(uint8_t* buffer, unsigned bufferSize, unsigned* sizeFilled = nullptr) const;

    Status GetLastStatus() const;

    // The operation tree, for the layer's renderers.
    struct Node;
    const std::shared_ptr<const Node>& Root() const { return root_; }

private:
    Status CombineNode(std::shared_ptr<const Node> operand, CombineMode mode);

    std::shared_ptr<const Node> root_;
    mutable Status lastStatus_ = Ok;
};

struct Region::Node {
    enum Kind { Empty, Infinite, Path, Combined } kind = Infinite;
    GraphicsPath path; // Path
    // Path made from a rectangle: the rectangle, which the region data keeps as a rectangle.
    bool isRect = false;
    RectF rect;
    CombineMode mode = CombineModeUnion;
    std::shared_ptr<const Node> left, right; // Combined: left op right
    // On the root of a tree read from region data: those bytes, written back as they are.
    std::shared_ptr<const std::vector<uint8_t>> data;
};

} // namespace vistrel::Gdiplus
