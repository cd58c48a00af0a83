#include "shapes/path.h"
#include "support/style_test_support.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

using namespace Gdiplus;
using style_test::Load;
using style_test::PutFloat;
using style_test::PutInt;
using style_test::Store;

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
    Load(RectangleRecord(0x114), [&](CArchive& ar) { path.Serialize(ar); });
    EXPECT_EQ(path.Flags, 0x114);
    EXPECT_EQ(path.Path.Types(), (std::vector<uint8_t>{0x00, 0x01, 0x01, 0x81}));
    ASSERT_EQ(path.Path.GetPointCount(), 4);
    EXPECT_EQ(path.Path.Points()[2], PointF(10, 5));
    EXPECT_EQ(path.Path.GetFillMode(), FillModeAlternate);

    // Storing gives the same bytes back.
    EXPECT_EQ(Store([&](CArchive& ar) { path.Serialize(ar); }), RectangleRecord(0x114));
}

TEST(CPath, EmptyPathIsACountOfZeroAndKeepsTheOldPathOnLoad)
{
    CPath empty;
    empty.Flags = 0x10;
    std::vector<BYTE> expected;
    PutInt(expected, 0);
    PutInt(expected, 0x10);
    EXPECT_EQ(Store([&](CArchive& ar) { empty.Serialize(ar); }), expected);

    // A count of 0 or less reads no points and leaves the path as it was, flags read all the same.
    for (int count : {0, -5}) {
        std::vector<BYTE> bytes;
        PutInt(bytes, uint32_t(count));
        PutInt(bytes, 0x100);
        CPath path;
        path.Path.AddLine(1.0f, 2.0f, 3.0f, 4.0f);
        Load(bytes, [&](CArchive& ar) { path.Serialize(ar); });
        EXPECT_EQ(path.Path.GetPointCount(), 2) << count;
        EXPECT_EQ(path.Flags, 0x100) << count;
    }
}

TEST(CPath, LoadingReplacesTheExistingPath)
{
    CPath path;
    path.Path.AddEllipse(0.0f, 0.0f, 50.0f, 50.0f);
    Load(RectangleRecord(0), [&](CArchive& ar) { path.Serialize(ar); });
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
        EXPECT_THROW(Load(*bytes, [&](CArchive& ar) { path.Serialize(ar); }), CArchiveException);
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
    EXPECT_EQ(Store([&](CArchive& ar) { fresh.Serialize(ar); }), bytes);

    bytes[bytes.size() - 8] = 9; // the first integer becomes 9
    CBaseVector loaded;
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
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
    const std::vector<BYTE> bytes = Store([&](CArchive& ar) { region.Serialize(ar); });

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
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.FillInfo.Mode, 70);
    EXPECT_EQ(loaded.Value, -1);
    EXPECT_EQ(loaded.Path.GetPointCount(), 2);
    EXPECT_NE(CRuntimeClass::FromName("CVectorRegion"), nullptr);
    EXPECT_NE(CRuntimeClass::FromName("CBaseVector"), nullptr);
}
