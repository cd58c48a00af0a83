#include "platform/gfx/region.h"

#include <cmath>

#include "platform/base/float_int.h"
#include "platform/gfx/cairo_internal.h"
#include "platform/gfx/region_internal.h"

namespace vistrel::Gdiplus {

namespace {

using Node = Region::Node;

// GDI+ reports an infinite region as this square.
const RectF kInfiniteBounds(-4194304.0f, -4194304.0f, 8388608.0f, 8388608.0f);

std::shared_ptr<const Node> MakeKind(Node::Kind kind)
{
    auto n = std::make_shared<Node>();
    n->kind = kind;
    return n;
}

std::shared_ptr<const Node> MakePath(const GraphicsPath& path)
{
    auto n = std::make_shared<Node>();
    n->kind = Node::Path;
    n->path = path;
    return n;
}

std::shared_ptr<const Node> MakeRect(const RectF& r)
{
    // A rectangle with a negative size is empty.
    if (!(r.Width > 0 && r.Height > 0))
        return MakeKind(Node::Empty);
    return detail::MakeRectLeaf(r);
}

// A rectangle mapped by a matrix without turn or shear stays a rectangle.
bool KeepsRectangles(const Matrix& m)
{
    REAL e[6];
    m.GetElements(e);
    return e[1] == 0 && e[2] == 0;
}

std::shared_ptr<const Node> TransformNode(const std::shared_ptr<const Node>& n, const Matrix& m)
{
    switch (n->kind) {
    case Node::Empty:
    case Node::Infinite:
        return n;
    case Node::Path: {
        if (n->isRect && KeepsRectangles(m)) {
            PointF corners[2] = {PointF(n->rect.X, n->rect.Y), PointF(n->rect.GetRight(), n->rect.GetBottom())};
            m.TransformPoints(corners, 2);
            REAL x0 = std::min(corners[0].X, corners[1].X), y0 = std::min(corners[0].Y, corners[1].Y);
            REAL x1 = std::max(corners[0].X, corners[1].X), y1 = std::max(corners[0].Y, corners[1].Y);
            return detail::MakeRectLeaf(RectF(x0, y0, x1 - x0, y1 - y0));
        }
        GraphicsPath p(n->path);
        p.Transform(&m);
        return MakePath(p);
    }
    case Node::Combined: {
        auto c = std::make_shared<Node>();
        c->kind = Node::Combined;
        c->mode = n->mode;
        c->left = TransformNode(n->left, m);
        c->right = TransformNode(n->right, m);
        return c;
    }
    }
    return n;
}

bool Finite(const RectF& r)
{
    return std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.Width) && std::isfinite(r.Height);
}

// Conservative bounds: exact for rectangles and paths, a superset for combinations.
bool NodeBounds(const Node& n, RectF& out, bool& infinite)
{
    infinite = false;
    switch (n.kind) {
    case Node::Empty:
        return false;
    case Node::Infinite:
        infinite = true;
        out = kInfiniteBounds;
        return true;
    case Node::Path: {
        if (n.path.GetPointCount() == 0)
            return false;
        n.path.GetBounds(&out);
        return true;
    }
    case Node::Combined: {
        RectF a, b;
        bool ia = false, ib = false;
        bool ha = NodeBounds(*n.left, a, ia), hb = NodeBounds(*n.right, b, ib);
        switch (n.mode) {
        case CombineModeIntersect:
            if (!ha || !hb)
                return false;
            if (ia) {
                out = b, infinite = ib;
                return true;
            }
            if (ib) {
                out = a;
                return true;
            }
            return RectF::Intersect(out, a, b);
        case CombineModeExclude:
            out = a, infinite = ia;
            return ha;
        case CombineModeComplement:
            out = b, infinite = ib;
            return hb;
        default: // union, xor
            if (!ha && !hb)
                return false;
            if (!ha) {
                out = b, infinite = ib;
                return true;
            }
            if (!hb) {
                out = a, infinite = ia;
                return true;
            }
            infinite = ia || ib;
            if (infinite) {
                out = kInfiniteBounds;
                return true;
            }
            RectF::Union(out, a, b);
            return true;
        }
    }
    }
    return false;
}

} // namespace

namespace detail {

std::shared_ptr<const Region::Node> MakeRectLeaf(const RectF& r)
{
    auto n = std::make_shared<Node>();
    n->kind = Node::Path;
    n->isRect = true;
    n->rect = r;
    if (r.Width > 0 && r.Height > 0)
        n->path.AddRectangle(r);
    return n;
}

bool RegionContains(const Region::Node& n, const PointF& p)
{
    switch (n.kind) {
    case Node::Empty:
        return false;
    case Node::Infinite:
        return true;
    case Node::Path:
        return n.path.IsVisible(p);
    case Node::Combined: {
        bool a = RegionContains(*n.left, p), b = RegionContains(*n.right, p);
        switch (n.mode) {
        case CombineModeIntersect:
            return a && b;
        case CombineModeUnion:
            return a || b;
        case CombineModeXor:
            return a != b;
        case CombineModeExclude:
            return a && !b;
        case CombineModeComplement:
            return b && !a;
        default:
            return b;
        }
    }
    }
    return false;
}

} // namespace detail

Region::Region() : root_(MakeKind(Node::Infinite)) {}

Region::Region(const RectF& rect) : root_(Finite(rect) ? MakeRect(rect) : MakeKind(Node::Empty))
{
    if (!Finite(rect))
        lastStatus_ = InvalidParameter;
}

Region::Region(const Rect& rect) : Region(RectF(rect)) {}

Region::Region(const GraphicsPath* path)
{
    if (!path) {
        root_ = MakeKind(Node::Empty);
        lastStatus_ = InvalidParameter;
        return;
    }
    root_ = MakePath(*path);
}

Status Region::MakeInfinite()
{
    root_ = MakeKind(Node::Infinite);
    return lastStatus_ = Ok;
}

Status Region::MakeEmpty()
{
    root_ = MakeKind(Node::Empty);
    return lastStatus_ = Ok;
}

Status Region::CombineNode(std::shared_ptr<const Node> operand, CombineMode mode)
{
    if (mode == CombineModeReplace) {
        root_ = std::move(operand);
        return lastStatus_ = Ok;
    }
    if (mode < CombineModeIntersect || mode > CombineModeComplement)
        return lastStatus_ = InvalidParameter;
    // Shortcuts that keep the tree small for the common cases.
    if (mode == CombineModeIntersect && root_->kind == Node::Infinite) {
        root_ = std::move(operand);
        return lastStatus_ = Ok;
    }
    if (mode == CombineModeUnion && root_->kind == Node::Empty) {
        root_ = std::move(operand);
        return lastStatus_ = Ok;
    }
    auto c = std::make_shared<Node>();
    c->kind = Node::Combined;
    c->mode = mode;
    c->left = root_;
    c->right = std::move(operand);
    root_ = c;
    return lastStatus_ = Ok;
}

Status Region::Combine(const Region& operand, CombineMode mode)
{
    return CombineNode(operand.root_, mode);
}

#define VISTREL_REGION_OPS(Name, Mode)                                                                                 \
    Status Region::Name(const RectF& rect)                                                                             \
    {                                                                                                                  \
        if (!Finite(rect))                                                                                             \
            return lastStatus_ = InvalidParameter;                                                                     \
        return CombineNode(MakeRect(rect), Mode);                                                                      \
    }                                                                                                                  \
    Status Region::Name(const Rect& rect)                                                                              \
    {                                                                                                                  \
        return Name(RectF(rect));                                                                                      \
    }                                                                                                                  \
    Status Region::Name(const GraphicsPath* path)                                                                      \
    {                                                                                                                  \
        if (!path)                                                                                                     \
            return lastStatus_ = InvalidParameter;                                                                     \
        return CombineNode(MakePath(*path), Mode);                                                                     \
    }                                                                                                                  \
    Status Region::Name(const Region* region)                                                                          \
    {                                                                                                                  \
        if (!region)                                                                                                   \
            return lastStatus_ = InvalidParameter;                                                                     \
        return CombineNode(region->root_, Mode);                                                                       \
    }

VISTREL_REGION_OPS(Intersect, CombineModeIntersect)
VISTREL_REGION_OPS(Union, CombineModeUnion)
VISTREL_REGION_OPS(Xor, CombineModeXor)
VISTREL_REGION_OPS(Exclude, CombineModeExclude)
VISTREL_REGION_OPS(Complement, CombineModeComplement)
#undef VISTREL_REGION_OPS

Status Region::Translate(REAL dx, REAL dy)
{
    Matrix m;
    if (m.Translate(dx, dy) != Ok)
        return lastStatus_ = InvalidParameter;
    return Transform(&m);
}

Status Region::Transform(const Matrix* matrix)
{
    if (!matrix)
        return lastStatus_ = InvalidParameter;
    root_ = TransformNode(root_, *matrix);
    return lastStatus_ = Ok;
}

Status Region::GetBounds(RectF* rect, const Graphics*) const
{
    if (!rect)
        return lastStatus_ = InvalidParameter;
    bool infinite = false;
    if (!NodeBounds(*root_, *rect, infinite))
        *rect = RectF();
    return lastStatus_ = Ok;
}

Status Region::GetBounds(Rect* rect, const Graphics* g) const
{
    if (!rect)
        return lastStatus_ = InvalidParameter;
    RectF r;
    GetBounds(&r, g);
    // Saturated, so that the corners and the size of a huge region stay ints.
    const int x0 = TruncToCoord(std::floor(r.X)), y0 = TruncToCoord(std::floor(r.Y));
    const int x1 = TruncToCoord(std::ceil(double(r.X) + r.Width)), y1 = TruncToCoord(std::ceil(double(r.Y) + r.Height));
    *rect = Rect(x0, y0, x1 - x0, y1 - y0);
    return lastStatus_ = Ok;
}

bool Region::IsEmpty(const Graphics*) const
{
    RectF r;
    bool infinite = false;
    return !NodeBounds(*root_, r, infinite) || (!infinite && r.IsEmptyArea());
}

bool Region::IsInfinite(const Graphics*) const
{
    return root_->kind == Node::Infinite;
}

bool Region::IsVisible(const PointF& point, const Graphics*) const
{
    return detail::RegionContains(*root_, point);
}

bool Region::IsVisible(REAL x, REAL y, const Graphics* g) const
{
    return IsVisible(PointF(x, y), g);
}

bool Region::IsVisible(int x, int y, const Graphics* g) const
{
    return IsVisible(PointF(REAL(x), REAL(y)), g);
}

bool Region::IsVisible(const Point& point, const Graphics* g) const
{
    return IsVisible(PointF(point), g);
}

bool Region::Equals(const Region* region, const Graphics*) const
{
    // FIXME: only structurally identical regions compare equal.
    return region && region->root_ == root_;
}

Status Region::GetLastStatus() const
{
    Status s = lastStatus_;
    lastStatus_ = Ok;
    return s;
}

} // namespace vistrel::Gdiplus
