#include "shapes/extend_obj.h"
#include "support/archive_support.h"
#include "support/shape_bytes_support.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using Gdiplus::PointF;

using shape_bytes::Bytes;

namespace {

// Six connection points of a 100 x 50 frame centred at (200, 150).
const float kPoints[6][2] = {{200, 125}, {250, 150}, {200, 175}, {150, 150}, {225, 125}, {150, 175}};
// The ten frame handles of the same frame.
const float kHandles[10][2] = {{150, 125}, {200, 125}, {250, 125}, {250, 150}, {250, 175},
                               {200, 175}, {150, 175}, {150, 150}, {200, 100}, {200, 150}};

void Fill(CExtendObj& s)
{
    s.TypeCode = 0x20000000;
    s.ObjectId = 77;
    s.LockState = 0x20;
    s.SelectState = 0x1;
    s.PackCode = 5;
    s.RepaintRect = CRect(1, 2, 3, 4);
    s.Frame = Gdiplus::RectF(10, 20, 30, 40);
    s.ShadowAnchor = PointF(25, 60);
    s.AnchorRatios = PointF(0.25f, 0.75f);
    s.SizeRatios[0] = 1.5f; // W / a
    s.SizeRatios[1] = 2.5f; // H / b
    s.SizeRatios[2] = 3.5f; // W / b
    s.SizeRatios[3] = 4.5f; // H / a
    s.Aspect = 0.5f;
    s.Width = 100;
    s.Height = 50;
    s.Angle = 30;
    s.Angle2 = 15;
    s.CenterX = 200;
    s.CenterY = 150;
    s.SubID = 3;
    s.StoredText = "st";
    s.ZValue = 2;
    s.StoredValue = 9;
    s.ColorLock = 1;
    s.Url = "u";
    s.RotAnchor = PointF(200, 125);
    s.ConnectInfo = {{1, 2, 57, 0}, {3, 1, 58, 4}};
    for (const auto& p : kPoints) {
        auto* pt = new CCtrlPt(p[0], p[1], 2, 1, 4);
        pt->UpdateScales(100, 50, 200, 150);
        s.ConnectCpt.AddTail(pt);
    }
    for (int i = 0; i < 10; ++i)
        s.FrameHandles[i].SetPos(kHandles[i][0], kHandles[i][1]);
    s.FrameHandles[8].SetType(0x40);
    s.FrameHandles[9].SetType(1);
    s.FrameHandles[9].SetVisible(3);
    s.FrameHandles[0].Lock();
}

std::vector<BYTE> Fixture()
{
    Bytes f;
    // Root record.
    f.i32(0x20000000).i32(77).i32(0x20).i32(0x1).i32(5);
    f.i32(1).i32(2).i32(3).i32(4);
    f.f32(10).f32(20).f32(40).f32(60);
    f.f32(25).f32(60).f32(0.25f).f32(0.75f);
    f.f32(2.5f).f32(1.5f).f32(4.5f).f32(3.5f);
    f.f32(0.5f).f32(100).f32(50).f32(30).f32(15).f32(200).f32(150);
    f.i32(3).str("CExtendObj").str("st").f32(2).i32(9).u8(1).str("").str("u");
    // Shadow, line and fill records with their defaults.
    f.u8(255).i32(0).i32(0).i32(0).i32(0).f32(1.0f).i32(0).i32(-2).argb(0xFFFFFFFF).argb(0xFF000000);
    f.argb(0xFF000000).f32(1.0f).i32(1).i32(0).u8(255).i32(0).i32(2).i32(0).i32(2).i32(0);
    f.u8(255).i32(2).i32(-2).argb(0xFF000000).argb(0xFFFFFFFF);
    // Adjustment handles and labels: empty lists; the empty outline with its fill flag; no attributes.
    f.u16(0).u16(0);
    f.i32(0).i32(0x10);
    f.u16(0);
    // Extended part: anchor, flag, two glue records as Index, ObjID, PackCode, Port.
    f.f32(200).f32(125).i32(0).i32(2);
    f.i32(1).i32(57).i32(0).i32(2);
    f.i32(3).i32(58).i32(4).i32(1);
    // Connection points: the class named once, then referred to by index 1.
    f.u16(6);
    for (int i = 0; i < 6; ++i) {
        if (i == 0)
            f.u16(0xFFFF).u16(0).u16(7).b.insert(f.b.end(), {'C', 'C', 't', 'r', 'l', 'P', 't'});
        else
            f.u16(0x8001);
        f.point(kPoints[i][0], kPoints[i][1], 1, 2, (kPoints[i][0] - 200) / 100, (kPoints[i][1] - 150) / 50);
    }
    // Ten bare frame handles.
    for (int i = 0; i < 10; ++i) {
        uint32_t type = i == 8 ? 0x40 : i == 9 ? 1 : 0x20;
        if (i == 0)
            type |= 0x100000;
        f.point(kHandles[i][0], kHandles[i][1], i == 9 ? 3 : 1, type, 0, 0);
    }
    return f.b;
}

} // namespace

TEST(ExtendArchive, RecordMatchesTheHandBuiltLayout)
{
    CExtendObj s;
    Fill(s);
    const std::vector<BYTE> expected = Fixture();
    const std::vector<BYTE> bytes = doc_test::RecordOf(s);
    ASSERT_EQ(bytes.size(), expected.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], expected[i]) << "byte " << i;
}

TEST(ExtendArchive, LoadThenStoreGivesTheSameBytes)
{
    const std::vector<BYTE> fixture = Fixture();
    CExtendObj s;
    doc_test::ReadRecord(s, fixture);
    EXPECT_EQ(s.ObjectId, 77);
    EXPECT_EQ(s.Frame.Width, 30);
    EXPECT_EQ(s.Frame.Height, 40);
    EXPECT_EQ(s.RepaintRect, CRect(1, 2, 3, 4));
    EXPECT_EQ(s.SizeRatios[1], 2.5f);
    EXPECT_EQ(s.ClassName, "CExtendObj");
    ASSERT_EQ(s.ConnectInfo.size(), 2u);
    EXPECT_EQ(s.ConnectInfo[0], (ConnectionRecord{1, 2, 57, 0}));
    EXPECT_EQ(s.ConnectInfo[1], (ConnectionRecord{3, 1, 58, 4}));
    EXPECT_EQ(s.GetConnectPointCount(), 6);
    EXPECT_EQ(s.FrameHandles[9].GetVisible(), 3);
    EXPECT_EQ(s.HitCode, -1);
    // The handle lock drawn on handle 0 survives.
    EXPECT_FALSE(s.FrameHandles[0].HitTest(150, 125, 6));
    EXPECT_EQ(doc_test::RecordOf(s), fixture);
    // A new shape never takes the id that was loaded.
    CExtendObj next;
    EXPECT_GT(next.ObjectId, 77);
}

TEST(ExtendArchive, AnchorFlagOtherThanOneLoadsAsClear)
{
    std::vector<BYTE> fixture = Fixture();
    CExtendObj probe;
    Fill(probe);
    // The flag follows the root record and the anchor: find it by storing with the flag set.
    probe.AnchorOff = 1;
    const std::vector<BYTE> set = doc_test::RecordOf(probe);
    size_t at = 0;
    while (at < set.size() && set[at] == fixture[at])
        ++at;
    ASSERT_LT(at, set.size());
    fixture[at] = 7;
    CExtendObj s;
    doc_test::ReadRecord(s, fixture);
    EXPECT_EQ(s.AnchorOff, 0);
}

TEST(ExtendArchive, DamagedGlueCountFailsCleanly)
{
    for (int32_t count : {-1, 1000000}) {
        std::vector<BYTE> fixture = Fixture();
        CExtendObj probe;
        Fill(probe);
        probe.ConnectInfo.push_back({9, 9, 9, 9});
        const std::vector<BYTE> three = doc_test::RecordOf(probe);
        size_t at = 0;
        while (at < three.size() && three[at] == fixture[at])
            ++at;
        ASSERT_LT(at, three.size()); // the count byte
        for (int k = 0; k < 4; ++k)
            fixture[at + k] = BYTE(uint32_t(count) >> (8 * k));
        CExtendObj s;
        EXPECT_THROW(doc_test::ReadRecord(s, fixture), CArchiveException) << count;
        EXPECT_TRUE(s.ConnectInfo.empty());
    }
}
