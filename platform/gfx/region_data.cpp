// Region data: the bytes of Region::GetData and of the Region(data, size) constructor, which archives
// keep as they are. All integers and floats are 32-bit little-endian unless said otherwise.
//
// Sources: the GDI+ API reference (Region::GetDataSize, Region::GetData, Region::Region(const BYTE*,
// INT)) says only that the bytes come from GetData and are read back by that constructor. The body is
// the EmfPlusRegion object of the EMF+ format ([MS-EMFPLUS] 2.2.1.8) with its nodes (2.2.2.40-42),
// the RegionNodeDataType values (2.1.1.27) and the EmfPlusPath object (2.2.1.6) with its point and
// type forms (2.2.2.31, 2.2.2.32, 2.2.2.35-37). In front of it stand two words, as the platform's
// region data has them: a size that counts neither itself nor the checksum, then a checksum.
//
//   offset  field
//   0       size: the number of bytes from offset 8 to the end
//   4       checksum (see the proposals below)
//   8       version: 0xDBC01 in the upper 20 bits (the EMF+ signature), the graphics version below
//   12      node count: the number of nodes less one (the root)
//   16      the root node; a node is its type, then its data:
//             1 And (intersect), 2 Or (union), 3 Xor, 4 Exclude (left less right), 5 Complement
//               (right less left): the left node, then the right node, each in full (pre-order)
//             0x10000000 rectangle: x, y, width, height as floats
//             0x10000001 path: its length L in bytes, then L bytes of an EmfPlusPath:
//               version, point count, flags, the points, one type byte for each point, padding to 4
//               flags 0x4000 (C): points as two int16 each; else two floats each
//               flags 0x0800 (P): points relative to the one before (the first to (0, 0)), each
//                 coordinate one byte (bit 7 clear, a signed 7-bit value) or two (bit 7 set, a signed
//                 15-bit value, high byte first); P overrides C
//               flags 0x1000 (R): the types may be runs: a byte with bit 6 set and bits 0-5 a count
//                 n > 0, then the type byte to repeat n times (bit 7 set: the points are Bezier points)
//               a type byte is GraphicsPath's: 0 start, 1 line, 3 Bezier, 0x20 marker, 0x80 close
//             0x10000002 empty, 0x10000003 infinite: no data
//
// Proposals (no source settles them):
// - The checksum is CRC-32 (the reflected polynomial 0xEDB88320, start and final value 0xFFFFFFFF)
//   of the bytes from offset 8 to the end. Readers do not check it, so that data written with
//   another checksum still reads.
// - The writer writes version 0xDBC01002 (graphics version 2) in both objects and reads any graphics
//   version under the signature; another signature does not read.
// - The writer writes a path's points as int16 (flag C) when every coordinate is an integer that
//   fits, else as floats; it never writes runs or relative points.
// - Flag 0x2000 of a path marks the winding fill mode (EMF+ keeps a path's fill mode in its
//   records, not in the object); without it the path fills alternate.
// - A reader refuses, giving the empty region: fewer bytes than the size says; a node count that
//   is not the number of nodes the tree holds; a tree deeper than kMaxDepth, or than kMaxRightDepth
//   counting only the steps into right children; an unknown node type;
//   a path longer than the bytes left or whose points and types do not fit in its length; a type
//   run of count 0 or past the point count; a non-finite coordinate or one beyond kMaxCoordinate;
//   nodes ending before or after the size. Bytes after the size are not part of the data.

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gfx/region.h"
#include "platform/gfx/region_internal.h"

namespace vistrel::Gdiplus {

namespace {

using Node = Region::Node;

constexpr uint32_t kSignatureMask = 0xFFFFF000u;
constexpr uint32_t kSignature = 0xDBC01000u;
constexpr uint32_t kWrittenVersion = 0xDBC01002u;

constexpr uint32_t kNodeRect = 0x10000000u;
constexpr uint32_t kNodePath = 0x10000001u;
constexpr uint32_t kNodeEmpty = 0x10000002u;
constexpr uint32_t kNodeInfinite = 0x10000003u;

constexpr uint32_t kPathInt16 = 0x4000u;
constexpr uint32_t kPathWinding = 0x2000u;
constexpr uint32_t kPathRuns = 0x1000u;
constexpr uint32_t kPathRelative = 0x0800u;

// Deepest tree read: a region united from a thousand shapes, one after another, is a thousand deep
// on its left side. Its right side, where a combined operand stands, stays shallow; an operand's
// mask is held while the other is drawn, so the right depth bounds the masks of a complex clip.
constexpr int kMaxDepth = 1024;
constexpr int kMaxRightDepth = 32;
// Largest coordinate read; far past any page and still exact enough for cairo.
constexpr float kMaxCoordinate = 1.0e9f;

uint32_t Crc32(const uint8_t* p, size_t n)
{
    uLong c = crc32(0, Z_NULL, 0);
    // zlib takes the length as a uInt: longer data goes in slices.
    for (; n > 0;) {
        const uInt slice = uInt(std::min<size_t>(n, 1u << 30));
        c = crc32(c, p, slice);
        p += slice;
        n -= slice;
    }
    return uint32_t(c);
}

// Reads within [pos, end) of the data; every read checks what is left first.
class Reader {
public:
    Reader(const uint8_t* p, size_t end) : p_(p), end_(end) {}
    size_t Pos() const { return pos_; }
    size_t Left() const { return end_ - pos_; }
    bool U8(uint8_t& v)
    {
        if (Left() < 1)
            return false;
        v = p_[pos_++];
        return true;
    }
    bool U16(uint16_t& v)
    {
        if (Left() < 2)
            return false;
        v = uint16_t(p_[pos_] | (p_[pos_ + 1] << 8));
        pos_ += 2;
        return true;
    }
    bool U32(uint32_t& v)
    {
        if (Left() < 4)
            return false;
        v = uint32_t(p_[pos_]) | uint32_t(p_[pos_ + 1]) << 8 | uint32_t(p_[pos_ + 2]) << 16 |
            uint32_t(p_[pos_ + 3]) << 24;
        pos_ += 4;
        return true;
    }
    bool F32(float& v)
    {
        uint32_t bits;
        if (!U32(bits))
            return false;
        std::memcpy(&v, &bits, 4);
        return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate;
    }
    // A reader of the next n bytes, which this one skips.
    bool Sub(size_t n, Reader& sub)
    {
        if (Left() < n)
            return false;
        sub = Reader(p_ + pos_, n);
        pos_ += n;
        return true;
    }

private:
    const uint8_t* p_;
    size_t end_;
    size_t pos_ = 0;
};

bool ReadRelativeCoordinate(Reader& r, int& v)
{
    uint8_t b0;
    if (!r.U8(b0))
        return false;
    if (!(b0 & 0x80)) {
        v = (b0 & 0x40) ? int(b0) - 0x80 : int(b0);
        return true;
    }
    uint8_t b1;
    if (!r.U8(b1))
        return false;
    int raw = ((b0 & 0x7F) << 8) | b1;
    v = (raw & 0x4000) ? raw - 0x8000 : raw;
    return true;
}

std::shared_ptr<const Node> ReadPath(Reader& r)
{
    uint32_t version, count, flags;
    if (!r.U32(version) || (version & kSignatureMask) != kSignature || !r.U32(count) || !r.U32(flags))
        return nullptr;
    // Every point takes at least two bytes and one type byte (or a share of a run).
    if (count > r.Left() / 2)
        return nullptr;
    std::vector<PointF> points(count);
    if (flags & kPathRelative) {
        float x = 0, y = 0;
        for (auto& pt : points) {
            int dx, dy;
            if (!ReadRelativeCoordinate(r, dx) || !ReadRelativeCoordinate(r, dy))
                return nullptr;
            x += float(dx), y += float(dy);
            if (std::fabs(x) > kMaxCoordinate || std::fabs(y) > kMaxCoordinate)
                return nullptr;
            pt = PointF(x, y);
        }
    } else if (flags & kPathInt16) {
        for (auto& pt : points) {
            uint16_t x, y;
            if (!r.U16(x) || !r.U16(y))
                return nullptr;
            pt = PointF(float(int16_t(x)), float(int16_t(y)));
        }
    } else {
        for (auto& pt : points)
            if (!r.F32(pt.X) || !r.F32(pt.Y))
                return nullptr;
    }
    std::vector<uint8_t> types;
    types.reserve(count);
    while (types.size() < count) {
        uint8_t b;
        if (!r.U8(b))
            return nullptr;
        if (!(flags & kPathRuns) || !(b & 0x40)) {
            types.push_back(b);
            continue;
        }
        uint8_t type;
        size_t run = b & 0x3F;
        if (run == 0 || run > count - types.size() || !r.U8(type))
            return nullptr;
        if (b & 0x80)
            type = uint8_t((type & ~PathPointTypePathTypeMask) | PathPointTypeBezier);
        types.insert(types.end(), run, type);
    }
    // What is left of the path's length is padding.
    GraphicsPath path(points.data(), types.data(), int(count),
                      (flags & kPathWinding) ? FillModeWinding : FillModeAlternate);
    if (path.GetLastStatus() != Ok)
        return nullptr;
    auto n = std::make_shared<Node>();
    n->kind = Node::Path;
    n->path = path;
    return n;
}

std::shared_ptr<const Node> ReadNode(Reader& r, int depth, int rightDepth, uint32_t& nodes)
{
    uint32_t type;
    if (depth > kMaxDepth || rightDepth > kMaxRightDepth || !r.U32(type))
        return nullptr;
    ++nodes;
    switch (type) {
    case kNodeRect: {
        RectF rect;
        if (!r.F32(rect.X) || !r.F32(rect.Y) || !r.F32(rect.Width) || !r.F32(rect.Height))
            return nullptr;
        return detail::MakeRectLeaf(rect);
    }
    case kNodePath: {
        uint32_t length;
        Reader sub(nullptr, 0);
        if (!r.U32(length) || !r.Sub(length, sub))
            return nullptr;
        return ReadPath(sub);
    }
    case kNodeEmpty:
    case kNodeInfinite: {
        auto n = std::make_shared<Node>();
        n->kind = type == kNodeEmpty ? Node::Empty : Node::Infinite;
        return n;
    }
    default:
        if (type < CombineModeIntersect || type > CombineModeComplement)
            return nullptr;
        auto n = std::make_shared<Node>();
        n->kind = Node::Combined;
        n->mode = CombineMode(type);
        n->left = ReadNode(r, depth + 1, rightDepth, nodes);
        if (!n->left)
            return nullptr;
        n->right = ReadNode(r, depth + 1, rightDepth + 1, nodes);
        if (!n->right)
            return nullptr;
        return n;
    }
}

// The tree read from data, with those bytes on its root; null when the data does not read.
std::shared_ptr<const Node> ReadRegionData(const uint8_t* data, int size)
{
    if (!data || size < 16)
        return nullptr;
    Reader header(data, size_t(size));
    uint32_t length, checksum, version, count;
    header.U32(length);
    header.U32(checksum);
    if (length > size_t(size) - 8 || length < 8)
        return nullptr;
    Reader r(data + 8, length);
    if (!r.U32(version) || (version & kSignatureMask) != kSignature || !r.U32(count))
        return nullptr;
    uint32_t nodes = 0;
    auto root = ReadNode(r, 0, 0, nodes);
    if (!root || r.Left() != 0 || nodes - 1 != count)
        return nullptr;
    auto n = std::make_shared<Node>(*root);
    n->data = std::make_shared<const std::vector<uint8_t>>(data, data + 8 + length);
    return n;
}

class Writer {
public:
    std::vector<uint8_t> bytes;
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(v >> (8 * i)));
    }
    void U16(uint16_t v)
    {
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(v >> 8));
    }
    void F32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    void Put(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = uint8_t(v >> (8 * i));
    }
};

bool FitsInt16(const std::vector<PointF>& points)
{
    for (const auto& p : points)
        for (float v : {p.X, p.Y})
            if (v != std::floor(v) || v < -32768.0f || v > 32767.0f)
                return false;
    return true;
}

void WritePath(Writer& w, const GraphicsPath& path)
{
    const auto& points = path.Points();
    const auto& types = path.Types();
    bool small = FitsInt16(points);
    w.U32(kNodePath);
    size_t lengthAt = w.bytes.size();
    w.U32(0);
    size_t start = w.bytes.size();
    w.U32(kWrittenVersion);
    w.U32(uint32_t(points.size()));
    w.U32((small ? kPathInt16 : 0) | (path.GetFillMode() == FillModeWinding ? kPathWinding : 0));
    for (const auto& p : points) {
        if (small) {
            w.U16(uint16_t(int16_t(p.X)));
            w.U16(uint16_t(int16_t(p.Y)));
        } else {
            w.F32(p.X);
            w.F32(p.Y);
        }
    }
    w.bytes.insert(w.bytes.end(), types.begin(), types.end());
    while ((w.bytes.size() - start) % 4)
        w.bytes.push_back(0);
    w.Put(lengthAt, uint32_t(w.bytes.size() - start));
}

void WriteNode(Writer& w, const Node& n, uint32_t& nodes)
{
    ++nodes;
    switch (n.kind) {
    case Node::Empty:
        w.U32(kNodeEmpty);
        return;
    case Node::Infinite:
        w.U32(kNodeInfinite);
        return;
    case Node::Path:
        if (n.isRect) {
            w.U32(kNodeRect);
            w.F32(n.rect.X);
            w.F32(n.rect.Y);
            w.F32(n.rect.Width);
            w.F32(n.rect.Height);
        } else {
            WritePath(w, n.path);
        }
        return;
    case Node::Combined:
        w.U32(uint32_t(n.mode));
        WriteNode(w, *n.left, nodes);
        WriteNode(w, *n.right, nodes);
        return;
    }
}

std::vector<uint8_t> WriteRegionData(const Node& root)
{
    if (root.data)
        return *root.data;
    Writer w;
    w.U32(0);
    w.U32(0);
    w.U32(kWrittenVersion);
    w.U32(0);
    uint32_t nodes = 0;
    WriteNode(w, root, nodes);
    w.Put(0, uint32_t(w.bytes.size() - 8));
    w.Put(12, nodes - 1);
    w.Put(4, Crc32(w.bytes.data() + 8, w.bytes.size() - 8));
    return std::move(w.bytes);
}

} // namespace

Region::Region(const uint8_t* regionData, int size) : root_(ReadRegionData(regionData, size))
{
    if (!root_) {
        auto empty = std::make_shared<Node>();
        empty->kind = Node::Empty;
        root_ = empty;
        lastStatus_ = InvalidParameter;
    }
}

unsigned Region::GetDataSize() const
{
    return unsigned(WriteRegionData(*root_).size());
}

Status Region::GetData(uint8_t* buffer, unsigned bufferSize, unsigned* sizeFilled) const
{
    if (sizeFilled)
        *sizeFilled = 0;
    if (!buffer)
        return lastStatus_ = InvalidParameter;
    std::vector<uint8_t> bytes = WriteRegionData(*root_);
    if (bufferSize < bytes.size())
        return lastStatus_ = InsufficientBuffer;
    std::memcpy(buffer, bytes.data(), bytes.size());
    if (sizeFilled)
        *sizeFilled = unsigned(bytes.size());
    return lastStatus_ = Ok;
}

} // namespace vistrel::Gdiplus
