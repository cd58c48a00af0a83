// Archive records of the multi-path shapes, built by hand from their layouts: the piece list after
// the vector shape's record, the link records and link handles after it, the members of a
// composed shape. Each reads into the right lists and writes back the same bytes.

#include "multipath_test_support.h"

#include "parametric/compose_obj.h"
#include "parametric/remark_obj.h"
#include "parametric/srect.h"
#include "support/archive_support.h"

using namespace multipath_test;
using shape_bytes::Bytes;

namespace {

// The vector shape's record of a frame (l, t, r, b) without its class tag: root, path, extended
// part, adjustment value and member rectangle.
void VectorRecord(Bytes& f, uint32_t typeCode, int id, const char* className, RectF frame, int adjust = 0,
                  RectF members = RectF(0, 0, 0, 0), bool pathFilled = false)
{
    const float l = frame.X, t = frame.Y, r = frame.X + frame.Width, b = frame.Y + frame.Height;
    f.root(typeCode, id, className, l, t, r, b, frame.Width, 0, (l + r) / 2, (t + b) / 2, 0, frame.Height);
    if (pathFilled)
        f.path({{0, {l, t}}, {1, {r, t}}, {1, {r, b}}, {0x81, {l, b}}}, 0);
    else
        f.path({}, 0);
    shape_bytes::ExtendedPart(f, l, t, r, b);
    f.i32(adjust).f32(members.X).f32(members.Y).f32(members.X + members.Width).f32(members.Y + members.Height);
}

// One piece's record: point count, per point its type byte, x and y, then the flags.
void PieceRecord(Bytes& f, std::initializer_list<std::pair<BYTE, PointF>> points, int flags)
{
    f.i32(int(points.size()));
    for (const auto& [type, p] : points)
        f.u8(type).f32(p.X).f32(p.Y);
    f.i32(flags);
}

// The object the record stands for, when it is a T.
template <class T> std::unique_ptr<T> LoadObject(const std::vector<BYTE>& bytes)
{
    std::unique_ptr<CObject> object = doc_test::ReadObjectRecord(bytes);
    std::unique_ptr<T> typed(dynamic_cast<T*>(object.get()));
    if (typed)
        object.release();
    return typed;
}
// The pieces of the fixtures: a stroked line and a filled, marked triangle.
void TwoPieces(Bytes& f, int pathClassIndex)
{
    f.u16(2);
    f.newClass("CPath");
    PieceRecord(f, {{0, {10, 10}}, {1, {90, 10}}}, 0x08);
    f.oldClass(pathClassIndex);
    PieceRecord(f, {{0, {10, 20}}, {1, {90, 20}}, {0x81, {50, 60}}}, 0x210);
}

} // namespace

TEST(MultiPathArchive, PieceListFollowsTheVectorRecord)
{
    Bytes f;
    f.newClass("CMultiPathVector");
    VectorRecord(f, TYPE_VECTOR, 7, "CMultiPathVector", RectF(10, 10, 80, 50), 0, RectF(10, 10, 80, 50));
    // Class 1 and object 2 are the shape; "CPath" is class 3, its first piece object 4.
    TwoPieces(f, 3);
    auto s = LoadObject<CMultiPathVector>(f.b);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->GetPieceCount(), 2);
    EXPECT_EQ(s->PieceAt(0)->Flags, 0x08);
    EXPECT_EQ(s->PieceAt(1)->Flags, 0x210);
    EXPECT_EQ(s->PieceAt(1)->Path.Points()[2].X, 50);
    EXPECT_EQ(doc_test::ObjectRecordOf(s.get()), f.b) << "written back as read";
}

TEST(MultiPathArchive, LinkRecordsAndHandlesFollowThePieces)
{
    Bytes f;
    f.newClass("CMultiConVector");
    VectorRecord(f, TYPE_MULTI_CONVECTOR, 8, "CMultiConVector", RectF(10, 10, 80, 50), 0, RectF(10, 10, 80, 50));
    TwoPieces(f, 3);
    // Two records in the order Index, ObjID, PackCode, Port: one glued, one free.
    f.u32(2).i32(3).i32(41).i32(5).i32(0).i32(-1).i32(0).i32(0).i32(-1);
    f.u16(2).newClass("CCtrlPt").point(5, 80, 1, CPT_ADJUST, -0.5f, 1).oldClass(6).point(120, 30, 1, CPT_ADJUST, 1, 0);
    auto s = LoadObject<CMultiConVector>(f.b);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->GetLinkHandleCount(), 2);
    ASSERT_EQ(s->LinkRecords.size(), 2u);
    EXPECT_EQ(s->LinkRecords[0], (ConnectionRecord{3, 0, 41, 5}));
    EXPECT_EQ(s->LinkRecords[1], CMultiConVector::kFreeLink);
    EXPECT_TRUE(Near(LinkAt(*s, 1), PointF(120, 30)));
    EXPECT_FLOAT_EQ(s->LinkHandleAt(0)->XScale, -0.5f);
    EXPECT_EQ(doc_test::ObjectRecordOf(s.get()), f.b);
}

TEST(MultiPathArchive, DamagedLinkCountsFailWithoutLeaks)
{
    for (const uint32_t count : {0x7FFFFFFFu, 0xFFFFFFFFu, 3u}) {
        SCOPED_TRACE(count);
        Bytes f;
        f.newClass("CMultiConVector");
        VectorRecord(f, TYPE_MULTI_CONVECTOR, 8, "CMultiConVector", RectF(10, 10, 80, 50));
        TwoPieces(f, 3);
        f.u32(count).i32(3).i32(41).i32(5).i32(0);
        CMemFile file(f.b.data(), UINT(f.b.size()));
        CArchive ar(&file, CArchive::load);
        EXPECT_THROW(delete ar.ReadObject(nullptr), CException);
    }
}

TEST(MultiPathArchive, ComposedRecordHoldsItsMembers)
{
    const RectF frame(100, 100, 80, 40);
    auto record = [&](int members) {
        Bytes f;
        f.newClass("CBaseComObjs");
        VectorRecord(f, TYPE_COMPOSED, 9, "CBaseComObjs", frame, 20, RectF(100, 60, 120, 80));
        f.u16(uint16_t(members));
        for (int i = 0; i < members; ++i) {
            // Class 1 and object 2 are the composed shape; "CSRect" is class 3, then one object
            // per member.
            if (i == 0)
                f.newClass("CSRect");
            else
                f.oldClass(3);
            const float a = 20.0f * float(2 - i);
            VectorRecord(f, TYPE_SRECT, 10 + i, "CSRect", RectF(frame.X + a, frame.Y - a, 80, 40), 0, RectF(0, 0, 0, 0),
                         true);
        }
        return f.b;
    };
    const std::vector<BYTE> three = record(3);
    auto s = LoadObject<CBaseComObjs>(three);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->GetMemberCount(), 3);
    EXPECT_NE(dynamic_cast<CSRect*>(s->MemberAt(2)), nullptr);
    EXPECT_EQ(doc_test::ObjectRecordOf(s.get()), three);

    // Two members only: read, rebuilt and drawn without fault.
    auto two = LoadObject<CBaseComObjs>(record(2));
    ASSERT_NE(two, nullptr);
    ASSERT_EQ(two->GetMemberCount(), 2);
    two->SubID = 1;
    two->BuildPath();
    two->UpdateBounds();
    canvas_test::Canvas c;
    two->Draw(&c.mem);
    EXPECT_FLOAT_EQ(two->MemberAt(1)->CenterX, two->CenterX + 20);
}
