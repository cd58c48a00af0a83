// The region shape: its record against region data built by hand, hits, moves and turns of the
// region, clones, and its fill, frame and shadow by sampled pixels.
#include "shapes/region_obj.h"
#include "support/canvas_test_support.h"
#include "support/region_test_support.h"
#include "support/stack_doc.h"
#include "support/style_test_support.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using canvas_test::Canvas;
using Gdiplus::PointF;
using namespace region_test;

namespace {

// Two squares side by side with a gap: (0, 0)-(40, 40) and (60, 0)-(100, 40).
const Bytes kTwoSquares = Data(2, Combine(2, RectNode(0, 0, 40, 40), RectNode(60, 0, 40, 40)));

// The triangle (0, 0), (40, 0), (0, 40) as an int16 path.
const Bytes kTriangle = Data(
    0, PathNode(3, 0x4000, doc_test::Bytes().u16(0).u16(0).u16(40).u16(0).u16(0).u16(40).u8(0).u8(1).u8(0x81).u8(0).b));

// (big square minus its middle) xor a bar through it: the ring's sides outside the bar, the bar
// outside the ring.
const Bytes kNested =
    Data(4, Combine(3, Combine(4, RectNode(0, 0, 100, 100), RectNode(20, 20, 60, 60)), RectNode(40, -20, 20, 140)));

// The vector record of a region shape framed at (50, 20) 100 x 40, without the region record.
Bytes VectorRecord()
{
    CRegionObj s;
    s.SetPosition(PointF(50, 20), 100, 40, 0);
    Bytes whole = doc_test::Stored([&](CArchive& ar) { s.Serialize(ar); });
    // The empty region's record: N, then the data of one empty node.
    const Bytes empty = Data(0, doc_test::Bytes().u32(0x10000002).b);
    const Bytes tail = doc_test::Bytes().u32(uint32_t(empty.size())).raw(empty).b;
    EXPECT_GE(whole.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), whole.end() - long(tail.size())));
    whole.resize(whole.size() - tail.size());
    return whole;
}

Bytes RecordWith(const Bytes& regionRecord)
{
    Bytes b = VectorRecord();
    b.insert(b.end(), regionRecord.begin(), regionRecord.end());
    return b;
}

Bytes RegionRecord(const Bytes& data)
{
    return doc_test::Bytes().u32(uint32_t(data.size())).raw(data).b;
}

// Reads a region shape from the record and then the int that follows it.
std::unique_ptr<CRegionObj> ReadWithMarker(const Bytes& regionRecord, int* marker)
{
    Bytes b = RecordWith(regionRecord);
    doc_test::Bytes more;
    more.i32(4711);
    b.insert(b.end(), more.b.begin(), more.b.end());
    auto s = std::make_unique<CRegionObj>();
    doc_test::Loaded(b, [&](CArchive& ar) {
        s->Serialize(ar);
        ar >> *marker;
    });
    return s;
}

std::unique_ptr<CRegionObj> Read(const Bytes& data)
{
    int marker = 0;
    auto s = ReadWithMarker(RegionRecord(data), &marker);
    EXPECT_EQ(marker, 4711);
    return s;
}

Bytes Written(CRegionObj& s)
{
    return doc_test::Stored([&](CArchive& ar) { s.Serialize(ar); });
}

// The shape's record after its vector record (which holds the shape's own id).
Bytes RegionRecordOf(CRegionObj& s)
{
    const Bytes all = Written(s);
    const size_t head = VectorRecord().size();
    return all.size() >= head ? Bytes(all.begin() + long(head), all.end()) : Bytes();
}

} // namespace

TEST(RegionObj, RecordCarriesTheRegionData)
{
    // Each hand-built region reads into the shape, is hit in each part and not between whatever the
    // frame covers, and is written back to the same record.
    struct Case {
        const char* name;
        Bytes data;
        std::vector<std::pair<CPoint, bool>> probes;
    } cases[] = {
        {"two squares", kTwoSquares, {{{20, 20}, true}, {{80, 20}, true}, {{50, 20}, false}, {{50, 39}, false}}},
        {"triangle", kTriangle, {{{5, 5}, true}, {{30, 30}, false}, {{50, 20}, false}}},
        {"nested",
         kNested,
         {{{10, 10}, true}, {{50, 10}, false}, {{50, -10}, true}, {{50, 50}, true}, {{30, 50}, false}}},
    };
    for (const auto& c : cases) {
        auto s = Read(c.data);
        for (const auto& [p, inside] : c.probes)
            EXPECT_EQ(s->HitTest(p.x, p.y), inside ? TRUE : FALSE) << c.name << " at " << p.x << "," << p.y;
        EXPECT_EQ(RegionRecordOf(*s), RegionRecord(c.data)) << c.name;
    }
    // The record of a shape whose region was made in code.
    CRegionObj made;
    made.SetPosition(PointF(50, 20), 100, 40, 0);
    made.ShapeRegion.Union(Gdiplus::RectF(0, 0, 40, 40));
    made.ShapeRegion.Union(Gdiplus::RectF(60, 0, 40, 40));
    EXPECT_EQ(RegionRecordOf(made), RegionRecord(kTwoSquares));
    // A shape made in code has the empty region.
    CRegionObj fresh;
    EXPECT_TRUE(fresh.ShapeRegion.IsEmpty());
}

TEST(RegionObj, UnreadableDataGivesTheEmptyRegionAndTheArchiveReadsOn)
{
    Bytes truncated(kTwoSquares.begin(), kTwoSquares.end() - 4);
    Bytes nan = Data(0, RectNode(std::numeric_limits<float>::quiet_NaN(), 0, 1, 1));
    Bytes deep = RectNode(0, 0, 1, 1);
    for (int i = 0; i < 40; ++i)
        deep = Combine(2, doc_test::Bytes().u32(0x10000002).b, deep);
    Bytes countPastEnd = Data(7, Combine(2, RectNode(0, 0, 40, 40), RectNode(60, 0, 40, 40)));
    for (const Bytes& bad : {truncated, nan, deep, countPastEnd, Bytes{1, 2, 3}}) {
        auto s = Read(bad);
        EXPECT_TRUE(s->ShapeRegion.IsEmpty());
        EXPECT_FALSE(s->HitTest(20, 20));
    }
    // A length past the bytes left fails the read cleanly, and so does a negative one.
    for (uint32_t n : {uint32_t(kTwoSquares.size() + 100), 0xFFFFFFF0u}) {
        Bytes record = doc_test::Bytes().u32(n).raw(kTwoSquares).b;
        int marker = 0;
        EXPECT_THROW(ReadWithMarker(record, &marker), CArchiveException) << n;
    }
}

TEST(RegionObj, MovesAndTurnsCarryTheRegionSizingDoesNot)
{
    StackDoc doc;
    auto s = Read(kTwoSquares);
    s->SetDocument(&doc);
    s->MoveBy(PointF(10, 5));
    EXPECT_EQ(DataOf(s->ShapeRegion), Data(2, Combine(2, RectNode(10, 5, 40, 40), RectNode(70, 5, 40, 40))));
    EXPECT_NEAR(s->CenterX, 60, 0.01);

    // A quarter turn about the frame's centre (60, 25): the right square now lies below it.
    s->RotateAt(90, 60, 25);
    EXPECT_TRUE(s->HitTest(50, 50));
    EXPECT_TRUE(s->HitTest(50, -10));
    EXPECT_FALSE(s->HitTest(50, 20));
    EXPECT_FALSE(s->HitTest(80, 20));

    // Dragging a corner handle changes the frame only.
    auto sized = Read(kTwoSquares);
    sized->SetDocument(&doc);
    sized->SetSelectBits(SELECT_SELECTED, TRUE);
    const PointF corner = sized->HandlePos(HANDLE_BOTTOM_RIGHT);
    const float w = sized->Width;
    sized->BeginTrack(0, int(corner.X), int(corner.Y));
    sized->TrackMouse(0, int(corner.X) + 30, int(corner.Y) + 20);
    sized->EndTrack(0, int(corner.X) + 30, int(corner.Y) + 20);
    EXPECT_GT(sized->Width, w);
    EXPECT_EQ(DataOf(sized->ShapeRegion), kTwoSquares);
}

TEST(RegionObj, CloneAndCombineKeepTheirOwnRegion)
{
    StackDoc doc;
    auto source = Read(kTwoSquares);
    source->SetDocument(&doc);
    std::unique_ptr<CBaseObj> clone(source->Clone(&doc));
    ASSERT_EQ(clone->GetRuntimeClass(), RUNTIME_CLASS(CRegionObj));
    source.reset();
    auto* region = static_cast<CRegionObj*>(clone.get());
    EXPECT_TRUE(region->HitTest(80, 20));
    EXPECT_FALSE(region->HitTest(50, 20));
    EXPECT_EQ(DataOf(region->ShapeRegion), kTwoSquares);

    Gdiplus::Region target(Gdiplus::RectF(200, 200, 10, 10));
    EXPECT_TRUE(region->CombineRegion(&target));
    EXPECT_TRUE(target.IsVisible(205, 205));
    EXPECT_TRUE(target.IsVisible(80, 20));
    EXPECT_FALSE(target.IsVisible(50, 20));
}

TEST(RegionObj, FillFrameAndShadowBySampledPixels)
{
    const COLORREF white = RGB(255, 255, 255), blue = RGB(0, 0, 255), red = RGB(255, 0, 0);
    for (int fillMode : {2, 0}) {
        Canvas canvas;
        auto s = Read(Data(2, Combine(2, RectNode(20, 20, 40, 40), RectNode(80, 20, 40, 40))));
        s->SetPosition(PointF(70, 40), 100, 40, 0);
        s->FillInfo.Mode = fillMode;
        s->FillInfo.BackColor = 0xFFFF0000;
        s->LineInfo.Color = 0xFF0000FF;
        s->LineInfo.Width = 5; // not used by the frame
        s->DrawBody(&canvas.mem);
        SCOPED_TRACE(fillMode);
        // One-pixel frame in the line colour on the region's own edge pixels.
        EXPECT_EQ(canvas.At(20, 40), blue);
        EXPECT_EQ(canvas.At(59, 40), blue);
        EXPECT_EQ(canvas.At(100, 20), blue);
        EXPECT_EQ(canvas.At(21, 40), fillMode ? red : white);
        EXPECT_EQ(canvas.At(19, 40), white);
        EXPECT_EQ(canvas.At(60, 40), white);
        EXPECT_EQ(canvas.At(70, 40), white); // between the parts, inside the frame
        EXPECT_EQ(canvas.At(100, 40), fillMode ? red : white);
    }
    // The shadow, moved by (10, 100), frames the moved region in the shadow's back colour; with the
    // shape's fill off it fills nothing.
    Canvas canvas;
    auto s = Read(Data(2, Combine(2, RectNode(20, 20, 40, 40), RectNode(80, 20, 40, 40))));
    s->SetPosition(PointF(70, 40), 100, 40, 0);
    s->FillInfo.Mode = 0;
    s->ShadowInfo.FillMode = 2;
    s->ShadowInfo.ShadowMode = 1;
    s->ShadowInfo.OffsetX = 10;
    s->ShadowInfo.OffsetY = 100;
    s->ShadowInfo.BackColor = 0xFF00FF00;
    s->UpdateShadowAnchor();
    s->Draw(&canvas.mem);
    const COLORREF green = RGB(0, 255, 0);
    EXPECT_EQ(canvas.At(30, 140), green);
    EXPECT_EQ(canvas.At(50, 120), green);
    EXPECT_EQ(canvas.At(90, 140), green);
    EXPECT_EQ(canvas.At(40, 140), white);
    EXPECT_EQ(canvas.At(80, 140), white);
    EXPECT_EQ(canvas.At(20, 40), blue);
    CRect shadow;
    s->GetShadowBounds(&shadow);
    EXPECT_EQ(shadow, CRect(30, 120, 130, 160));
}
