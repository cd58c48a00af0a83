// Region data against bytes built by hand from the layout's rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/gfx/graphics.h"
#include "platform/gfx/region.h"
#include "support/region_test_support.h"

using namespace vistrel::Gdiplus;

namespace {

using namespace region_test;

Region Read(const Bytes& b)
{
    return Region(b.data(), int(b.size()));
}

// Rewritten from the tree rather than from the bytes kept: a move by nothing builds a new tree.
Bytes Rewritten(const Bytes& b)
{
    Region r = Read(b);
    r.Translate(0.0f, 0.0f);
    return DataOf(r);
}

const Bytes kTwoRects = Data(2, Combine(2, RectNode(0, 0, 10, 10), RectNode(20, 0, 10, 10)));

// The triangle (0, 0), (10, 0), (0, 10), closed: integer points as int16, one type byte each, padded.
const Bytes kTriangle =
    Data(0, PathNode(3, 0x4000, Build().u16(0).u16(0).u16(10).u16(0).u16(0).u16(10).u8(0).u8(1).u8(0x81).u8(0).b));

} // namespace

TEST(RegionData, WriterMatchesHandBuiltBytes)
{
    Region rect(RectF(10, 20, 30, 40));
    EXPECT_EQ(DataOf(rect), Data(0, RectNode(10, 20, 30, 40)));

    Region two(RectF(0, 0, 10, 10));
    two.Union(RectF(20, 0, 10, 10));
    EXPECT_EQ(DataOf(two), kTwoRects);

    Region infinite;
    EXPECT_EQ(DataOf(infinite), Data(0, Build().u32(0x10000003).b));
    Region empty;
    empty.MakeEmpty();
    EXPECT_EQ(DataOf(empty), Data(0, Build().u32(0x10000002).b));

    GraphicsPath triangle;
    PointF pts[] = {{0, 0}, {10, 0}, {0, 10}};
    triangle.AddPolygon(pts, 3);
    EXPECT_EQ(DataOf(Region(&triangle)), kTriangle);

    // Points that are not integers are floats; a winding path says so in its flags.
    GraphicsPath half(FillModeWinding);
    half.AddLine(0.5f, 0.0f, 1.0f, 2.0f);
    EXPECT_EQ(DataOf(Region(&half)),
              Data(0, PathNode(2, 0x2000, Build().f32(0.5f).f32(0).f32(1).f32(2).u8(0).u8(1).u8(0).u8(0).b)));

    // Nested combines keep their order: (a minus b) xor c.
    Region nested(RectF(0, 0, 10, 10));
    nested.Exclude(RectF(2, 2, 2, 2));
    nested.Xor(RectF(5, 5, 10, 10));
    EXPECT_EQ(DataOf(nested),
              Data(4, Combine(3, Combine(4, RectNode(0, 0, 10, 10), RectNode(2, 2, 2, 2)), RectNode(5, 5, 10, 10))));

    // A buffer too small is refused and filled with nothing.
    Bytes small(8);
    unsigned filled = 99;
    EXPECT_EQ(rect.GetData(small.data(), 8, &filled), InsufficientBuffer);
    EXPECT_EQ(filled, 0u);
}

TEST(RegionData, TwoRectanglesReadBackAsTwoParts)
{
    Region r = Read(kTwoRects);
    EXPECT_EQ(r.GetLastStatus(), Ok);
    EXPECT_TRUE(r.IsVisible(5, 5));
    EXPECT_TRUE(r.IsVisible(25, 5));
    EXPECT_FALSE(r.IsVisible(15, 5)); // between the parts
    RectF bounds;
    r.GetBounds(&bounds);
    EXPECT_EQ(bounds.X, 0);
    EXPECT_EQ(bounds.Width, 30);
    EXPECT_EQ(DataOf(r), kTwoRects);
    EXPECT_EQ(Rewritten(kTwoRects), kTwoRects);
}

TEST(RegionData, DataReadIsWrittenBackAsRead)
{
    // Another writer's checksum, graphics version and trailing bytes after the size: the checksum
    // is not checked, and a region read, copied, or united into an empty one writes the bytes read.
    Bytes foreign = Data(0, RectNode(1, 2, 3, 4), 0xDBC01001);
    foreign[4] ^= 0x5A;
    Bytes withTail = foreign;
    withTail.push_back(0xEE);

    Region r = Read(withTail);
    EXPECT_EQ(r.GetLastStatus(), Ok);
    EXPECT_EQ(DataOf(r), foreign);
    std::unique_ptr<Region> clone(r.Clone());
    EXPECT_EQ(DataOf(*clone), foreign);
    Region target;
    target.MakeEmpty();
    target.Union(&r);
    EXPECT_EQ(DataOf(target), foreign);

    // A changed tree is written anew.
    target.Translate(1.0f, 0.0f);
    EXPECT_EQ(DataOf(target), Data(0, RectNode(2, 2, 3, 4)));
}

TEST(RegionData, RectanglesStayRectanglesUnlessTurned)
{
    Region r(RectF(0, 0, 10, 20));
    r.Translate(10.0f, 5.0f);
    EXPECT_EQ(DataOf(r), Data(0, RectNode(10, 5, 10, 20)));
    Matrix flip(-1, 0, 0, 2, 0, 0);
    r.Transform(&flip);
    EXPECT_EQ(DataOf(r), Data(0, RectNode(-20, 10, 10, 40)));

    Region turned(RectF(0, 0, 10, 20));
    Matrix quarter;
    quarter.RotateAt(90, PointF(0, 0));
    turned.Transform(&quarter);
    Bytes written = DataOf(turned);
    ASSERT_GE(written.size(), 20u);
    EXPECT_EQ(written[16], 0x01); // a path node now
    EXPECT_EQ(written[19], 0x10);
    EXPECT_TRUE(turned.IsVisible(-10.0f, 5.0f));
    EXPECT_FALSE(turned.IsVisible(5.0f, 5.0f));
}

TEST(RegionData, PathFormsReadAsTheSamePoints)
{
    // The triangle written three ways: int16 points, floats, and relative points (one byte and two
    // byte coordinates) with its types as a run.
    const Bytes floats =
        Data(0, PathNode(3, 0, Build().f32(0).f32(0).f32(10).f32(0).f32(0).f32(10).u8(0).u8(1).u8(0x81).u8(0).b));
    // (0, 0), then +10 across, then (-10, +10): -10 as 7 bits is 0x76; 10 as 15 bits is 0x80 0x0A.
    const Bytes relative = Data(
        0,
        PathNode(3, 0x0800 | 0x1000,
                 Build().u8(0).u8(0).u8(0x0A).u8(0).u8(0x76).u8(0x80).u8(0x0A).u8(0).u8(0x41).u8(1).u8(0x81).u8(0).b));
    for (const Bytes* data : {&kTriangle, &floats, &relative}) {
        Region r = Read(*data);
        ASSERT_EQ(r.GetLastStatus(), Ok);
        const Region::Node& n = *r.Root();
        ASSERT_EQ(n.kind, Region::Node::Path);
        ASSERT_EQ(n.path.GetPointCount(), 3);
        EXPECT_EQ(n.path.Points()[1].X, 10);
        EXPECT_EQ(n.path.Points()[2].Y, 10);
        EXPECT_EQ(n.path.Types(), (std::vector<uint8_t>{0, 1, 0x81}));
        EXPECT_TRUE(r.IsVisible(2, 2));
        EXPECT_FALSE(r.IsVisible(8, 8));
        // Written anew, every form becomes the int16 form.
        EXPECT_EQ(Rewritten(*data), kTriangle);
    }
    // A run with its Bezier bit: the line types become Bezier points.
    Bytes bezierRun = Data(
        0,
        PathNode(
            4, 0x1000,
            Build().f32(0).f32(0).f32(1).f32(0).f32(2).f32(0).f32(3).f32(0).u8(0).u8(0x80 | 0x40 | 3).u8(1).u8(0).b));
    Region bezier = Read(bezierRun);
    ASSERT_EQ(bezier.GetLastStatus(), Ok);
    EXPECT_EQ(bezier.Root()->path.Types(), (std::vector<uint8_t>{0, 3, 3, 3}));
}

TEST(RegionData, NestedCombinesAnswerEachPart)
{
    // (outer minus hole) or (far rectangle and band): a ring and a small square.
    Bytes data = Data(6, Combine(2, Combine(4, RectNode(0, 0, 30, 30), RectNode(10, 10, 10, 10)),
                                 Combine(1, RectNode(40, 0, 20, 20), RectNode(0, 5, 100, 5))));
    Region r = Read(data);
    ASSERT_EQ(r.GetLastStatus(), Ok);
    struct Probe {
        float x, y;
        bool inside;
    } probes[] = {{5, 5, true}, {15, 15, false}, {25, 25, true}, {45, 7, true}, {45, 15, false}, {35, 7, false}};
    for (const auto& p : probes)
        EXPECT_EQ(r.IsVisible(p.x, p.y), p.inside) << p.x << "," << p.y;
    EXPECT_EQ(Rewritten(data), data);

    // A thousand rectangles united one after another: a thousand deep on the left, and it reads.
    Bytes chain = RectNode(0, 0, 1, 1);
    for (int i = 1; i < 1000; ++i)
        chain = Combine(2, chain, RectNode(float(2 * i), 0, 1, 1));
    Region deep = Read(Data(1998, chain));
    ASSERT_EQ(deep.GetLastStatus(), Ok);
    EXPECT_TRUE(deep.IsVisible(1998.5f, 0.5f));
    EXPECT_FALSE(deep.IsVisible(1997.5f, 0.5f));
}

TEST(RegionData, HostileDataGivesTheEmptyRegion)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Bytes sizePastEnd = kTwoRects;
    sizePastEnd[0] += 4;
    Bytes deepLeft = RectNode(0, 0, 1, 1);
    for (int i = 0; i < 1025; ++i)
        deepLeft = Combine(2, deepLeft, Build().u32(0x10000002).b);
    Bytes deepRight = RectNode(0, 0, 1, 1);
    for (int i = 0; i < 33; ++i)
        deepRight = Combine(2, Build().u32(0x10000002).b, deepRight);
    Bytes pathPastEnd = Data(0, Build().u32(0x10000001).u32(1000).u32(kVersion).u32(0).u32(0).b);
    Bytes huge = Data(0, PathNode(0x40000000, 0, Build().f32(0).f32(0).u8(0).b));
    Bytes typesShort = Data(0, PathNode(2, 0, Build().f32(0).f32(0).f32(1).f32(1).u8(0).b));
    Bytes runZero = Data(0, PathNode(2, 0x1000, Build().f32(0).f32(0).f32(1).f32(1).u8(0x40).u8(1).b));
    Bytes runPastCount = Data(0, PathNode(2, 0x1000, Build().f32(0).f32(0).f32(1).f32(1).u8(0x43).u8(1).b));
    Bytes nanPoint = Data(0, PathNode(1, 0, Build().f32(nan).f32(0).u8(0).u8(0).u8(0).u8(0).b));
    Bytes pathSignature = Data(0, Build().u32(0x10000001).u32(16).u32(0x12345002).u32(0).u32(0).u32(0).b);
    Bytes extraNode = Data(0, Build().raw(RectNode(0, 0, 1, 1)).u32(0x10000002).b);

    struct Case {
        const char* name;
        Bytes data;
    } cases[] = {
        {"size past the end", sizePastEnd},
        {"node count too high", Data(3, Combine(2, RectNode(0, 0, 10, 10), RectNode(20, 0, 10, 10)))},
        {"node count too low", Data(1, Combine(2, RectNode(0, 0, 10, 10), RectNode(20, 0, 10, 10)))},
        {"nodes end before the size", extraNode},
        {"unknown node type", Data(0, Build().u32(0x10000004).b)},
        {"combine code 0", Data(2, Combine(0, RectNode(0, 0, 1, 1), RectNode(0, 0, 1, 1)))},
        {"other signature", Data(0, RectNode(0, 0, 1, 1), 0x12345002)},
        {"NaN rectangle", Data(0, RectNode(nan, 0, 1, 1))},
        {"infinite rectangle", Data(0, RectNode(0, 0, inf, 1))},
        {"coordinate past the bound", Data(0, RectNode(0, 0, 1.0e10f, 1))},
        {"NaN point", nanPoint},
        {"path length past the end", pathPastEnd},
        {"point count past the path", huge},
        {"types past the path", typesShort},
        {"run of zero points", runZero},
        {"run past the point count", runPastCount},
        {"path with another signature", pathSignature},
        {"deep on the left", Data(1025 * 2, deepLeft)},
        {"deep on the right", Data(33 * 2, deepRight)},
        {"shorter than a header", Bytes{8, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        Region r = Read(c.data);
        EXPECT_EQ(r.GetLastStatus(), InvalidParameter) << c.name;
        EXPECT_TRUE(r.IsEmpty()) << c.name;
        EXPECT_FALSE(r.IsVisible(0.5f, 0.5f)) << c.name;
    }
    // Every cut of good data is refused.
    for (const Bytes* whole : {&kTwoRects, &kTriangle})
        for (size_t n = 0; n < whole->size(); ++n) {
            Region r(whole->data(), int(n));
            EXPECT_TRUE(r.IsEmpty()) << n;
        }
    Region none(nullptr, 40);
    EXPECT_TRUE(none.IsEmpty());
}
