#include "platform/afx/file_numbers.h"
#include "shapes/path.h"
#include "support/style_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

using namespace Gdiplus;
using doc_test::Loaded;
using doc_test::Stored;
using style_test::PutFloat;
using style_test::PutInt;

namespace {

// A closed rectangle (0,0)-(10,0)-(10,5)-(0,5) as the CPath record stores it: type, x, y.
std::vector<BYTE> RectangleRecord(int flags)
{
    std::vector<BYTE> b;
    PutInt(b, 4);
    const float pts[4][2] = {{0, 0}, {10, 0}, {10, 5}, {0, 5}};
    const BYTE types[4] = {0x00, 0x01, 0x01, 0x81};
    for (int i = 0; i < 4; ++i) {
        b.push_back(types[i]);
        PutFloat(b, pts[i][0]);
        PutFloat(b, pts[i][1]);
    }
    PutInt(b, uint32_t(flags));
    return b;
}

} // namespace

TEST(CPath, ReadsAClosedRectangleWithItsTypes)
{
    CPath path;
    Loaded(RectangleRecord(0x114), [&](CArchive& ar) { path.Serialize(ar); });
    EXPECT_EQ(path.Flags, 0x114);
    EXPECT_EQ(path.Path.Types(), (std::vector<uint8_t>{0x00, 0x01, 0x01, 0x81}));
    ASSERT_EQ(path.Path.GetPointCount(), 4);
    EXPECT_EQ(path.Path.Points()[2], PointF(10, 5));
    EXPECT_EQ(path.Path.GetFillMode(), FillModeAlternate);

    // Storing gives the same bytes back.
    EXPECT_EQ(Stored([&](CArchive& ar) { path.Serialize(ar); }), RectangleRecord(0x114));
}

TEST(CPath, EmptyPathIsACountOfZeroAndKeepsTheOldPathOnLoad)
{
    CPath empty;
    empty.Flags = 0x10;
    std::vector<BYTE> expected;
    PutInt(expected, 0);
    PutInt(expected, 0x10);
    EXPECT_EQ(Stored([&](CArchive& ar) { empty.Serialize(ar); }), expected);

    // A count of 0 or less reads no points and leaves the path as it was, flags read all the same.
    for (int count : {0, -5}) {
        std::vector<BYTE> bytes;
        PutInt(bytes, uint32_t(count));
        PutInt(bytes, 0x100);
        CPath path;
        path.Path.AddLine(1.0f, 2.0f, 3.0f, 4.0f);
        Loaded(bytes, [&](CArchive& ar) { path.Serialize(ar); });
        EXPECT_EQ(path.Path.GetPointCount(), 2) << count;
        EXPECT_EQ(path.Flags, 0x100) << count;
    }
}

TEST(CPath, LoadingReplacesTheExistingPath)
{
    CPath path;
    path.Path.AddEllipse(0.0f, 0.0f, 50.0f, 50.0f);
    Loaded(RectangleRecord(0), [&](CArchive& ar) { path.Serialize(ar); });
    EXPECT_EQ(path.Path.GetPointCount(), 4);
}

TEST(CPath, HostileRecordsFailCleanly)
{
    // A count far beyond the bytes present, a truncated point, and points that are no numbers.
    std::vector<BYTE> huge;
    PutInt(huge, 0x7FFFFFFF);
    std::vector<BYTE> truncated = RectangleRecord(0);
    truncated.resize(truncated.size() - 10);
    std::vector<BYTE> nan;
    PutInt(nan, 1);
    nan.push_back(0);
    PutFloat(nan, std::numeric_limits<float>::quiet_NaN());
    PutFloat(nan, 0);
    PutInt(nan, 0);
    for (const auto* bytes : {&huge, &truncated, &nan}) {
        CPath path;
        EXPECT_THROW(Loaded(*bytes, [&](CArchive& ar) { path.Serialize(ar); }), CArchiveException);
    }
}

TEST(CPath, IsRegisteredForClassTaggedArchives)
{
    CRuntimeClass* cls = CRuntimeClass::FromName("CPath");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->m_wSchema, 0u);
    std::unique_ptr<CObject> made(cls->CreateObject());
    auto* path = DYNAMIC_DOWNCAST(CPath, made.get());
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->Flags, 0);
    EXPECT_EQ(path->Path.GetPointCount(), 0);
}

TEST(PathHolders, StoreTheTypeAfterEachPoint)
{
    // CBaseVector: N, then x, y, type; then 8 and 0 by default.
    std::vector<BYTE> bytes;
    PutInt(bytes, 2);
    PutFloat(bytes, 1);
    PutFloat(bytes, 2);
    bytes.push_back(0x00);
    PutFloat(bytes, 3);
    PutFloat(bytes, 4);
    bytes.push_back(0x01);
    PutInt(bytes, 8);
    PutInt(bytes, 0);

    CBaseVector fresh;
    fresh.Path.AddLine(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_EQ(Stored([&](CArchive& ar) { fresh.Serialize(ar); }), bytes);

    bytes[bytes.size() - 8] = 9; // the first integer becomes 9
    CBaseVector loaded;
    Loaded(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.FirstValue, 9);
    EXPECT_EQ(loaded.SecondValue, 0);
    EXPECT_EQ(loaded.Path.Points(), (std::vector<PointF>{{1, 2}, {3, 4}}));
    EXPECT_EQ(loaded.Path.Types(), (std::vector<uint8_t>{0x00, 0x01}));
}

TEST(PathHolders, VectorRegionStartsWithItsFillRecord)
{
    CVectorRegion region;
    region.FillInfo.Mode = 70;
    region.Path.AddLine(0.0f, 0.0f, 5.0f, 0.0f);
    const std::vector<BYTE> bytes = Stored([&](CArchive& ar) { region.Serialize(ar); });

    // The fill record: Alpha byte, Mode, TexturePos, two colours (13 bytes).
    std::vector<BYTE> fill;
    fill.push_back(255);
    PutInt(fill, 70);
    PutInt(fill, uint32_t(-2));
    for (BYTE v : {0xFF, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF})
        fill.push_back(v);
    ASSERT_GE(bytes.size(), fill.size());
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + long(fill.size())), fill);
    std::vector<BYTE> tail;
    PutInt(tail, uint32_t(-1));
    EXPECT_EQ(std::vector<BYTE>(bytes.end() - 4, bytes.end()), tail);

    CVectorRegion loaded;
    Loaded(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.FillInfo.Mode, 70);
    EXPECT_EQ(loaded.Value, -1);
    EXPECT_EQ(loaded.Path.GetPointCount(), 2);
    EXPECT_NE(CRuntimeClass::FromName("CVectorRegion"), nullptr);
    EXPECT_NE(CRuntimeClass::FromName("CBaseVector"), nullptr);
}

namespace {

// The bounds of the outline flattened afresh, as every caller of FlatBounds once computed them.
RectF FlattenedBounds(const GraphicsPath& path)
{
    GraphicsPath outline;
    outline.AddPath(&path, false);
    outline.Flatten(nullptr, 0.25f);
    RectF r;
    outline.GetBounds(&r);
    return r;
}

void ExpectSameBits(const RectF& a, const RectF& b, const char* what)
{
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0)
        << what << ": " << a.X << "," << a.Y << " " << a.Width << "x" << a.Height << " beside " << b.X << "," << b.Y
        << " " << b.Width << "x" << b.Height;
}

// Kept bounds follow every change of the outline, through one path held all along: asked twice
// after each change, they are those of the outline flattened afresh.
TEST(CPath, FlatBoundsFollowEveryChangeOfTheOutline)
{
    CPath p;
    ExpectSameBits(p.FlatBounds(), FlattenedBounds(p.Path), "empty");
    Matrix turn;
    turn.RotateAt(30.0f, PointF(50, 40));
    Matrix flip;
    flip.Scale(-1.0f, 1.0f);
    const struct {
        const char* what;
        std::function<void(GraphicsPath&)> change;
    } changes[] = {
        {"ellipse", [](GraphicsPath& g) { g.AddEllipse(RectF(10, 20, 80, 40)); }},
        {"turned", [&](GraphicsPath& g) { g.Transform(&turn); }},
        {"rebuilt larger",
         [](GraphicsPath& g) {
             g.Reset();
             g.AddEllipse(RectF(10, 20, 81, 40));
         }},
        {"a curve added", [](GraphicsPath& g) { g.AddBezier(0, 0, 200, -50, -30, 90, 5, 5); }},
        {"closed", [](GraphicsPath& g) { g.CloseFigure(); }},
        {"a rectangle of no width at x = 0",
         [](GraphicsPath& g) {
             g.Reset();
             g.AddRectangle(RectF(0, 0, 0, 10));
         }},
        {"mirrored, 0 becoming -0", [&](GraphicsPath& g) { g.Transform(&flip); }},
        {"emptied", [](GraphicsPath& g) { g.Reset(); }},
    };
    for (const auto& c : changes) {
        c.change(p.Path);
        const RectF fresh = FlattenedBounds(p.Path);
        ExpectSameBits(p.FlatBounds(), fresh, c.what);
        ExpectSameBits(p.FlatBounds(), fresh, c.what);
    }
    // An outline grown right after asking.
    CPath q;
    q.Path.AddEllipse(RectF(0, 0, 30, 30));
    q.FlatBounds();
    q.Path.AddLine(PointF(0, 0), PointF(100, 0));
    ExpectSameBits(q.FlatBounds(), FlattenedBounds(q.Path), "grown after asking");
}

} // namespace

// The writer tests the points' floats on their bits, two to a word; it refuses a path exactly when
// the reader would refuse one of its numbers, whichever coordinate of whichever point holds it. A
// path holds finite points only (the drawing layer drops the others): the values lie about the bound.
TEST(CPath, StoringRefusesExactlyTheNumbersTheReaderRefuses)
{
    const float bound = float(kMaxFileMagnitude);
    const float values[] = {0.0f,
                            -0.0f,
                            bound,
                            -bound,
                            std::nextafter(bound, 0.0f),
                            std::nextafter(bound, 1e30f),
                            -std::nextafter(bound, 1e30f),
                            1e30f,
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min()};
    for (float v : values)
        for (int point = 0; point < 3; ++point)
            for (bool onY : {false, true}) {
                PointF pts[3] = {PointF(1, 2), PointF(3, 4), PointF(5, 6)};
                (onY ? pts[point].Y : pts[point].X) = v;
                const BYTE types[3] = {0x00, 0x01, 0x81};
                CPath path;
                path.Path = GraphicsPath(pts, types, 3, FillModeAlternate);
                const bool takes = std::fabs(double(v)) <= kMaxFileMagnitude;
                bool stored = true;
                try {
                    Stored([&](CArchive& ar) { path.Serialize(ar); });
                } catch (const CArchiveException&) {
                    stored = false;
                }
                EXPECT_EQ(stored, takes) << v << " at point " << point << (onY ? " y" : " x");
            }
}
