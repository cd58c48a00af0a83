// The block arrow's archive record, written by hand from the bar connector's layout: it loads with
// its stored path, ends, side handles and adjustment handles; records holding fewer handles than
// the kind reads, or none, load, draw, hit-test and drag without fault; damaged records fail
// cleanly.

#include "sarrow_test_support.h"

#include "platform/win/dc.h"
#include "platform/win/gdi_objects.h"
#include "support/shape_bytes_support.h"

using namespace sarrow_test;
using shape_bytes::Bytes;

namespace {

// Offset of SubID in the root record: 28 four-byte fields before it.
constexpr size_t kSubIdAt = 28 * 4;

// An arrow of the kind at centre (400, 300), 240 x 60, angle 0, with the given adjustment handles
// (position, scales) and the notched arrow's outline stored, as its own Serialize reads it (no
// class tag of its own).
std::vector<BYTE> ArrowRecord(int kind, const std::vector<std::pair<PointF, PointF>>& handles, int declared = -1)
{
    Bytes f;
    f.root(TYPE_SARROW, 7, "CSArrow", 280, 270, 520, 330, 240, 0, 400, 300, 1, 60);
    for (int k = 0; k < 4; ++k)
        f.b[kSubIdAt + k] = BYTE(uint32_t(kind) >> (8 * k));
    f.b.resize(f.b.size() - 4); // the root's empty handle and label lists, written again below
    f.u16(uint16_t(declared >= 0 ? declared : int(handles.size())));
    for (size_t i = 0; i < handles.size(); ++i) {
        if (i == 0)
            f.newClass("CCtrlPt");
        else
            f.oldClass(1);
        f.point(handles[i].first.X, handles[i].first.Y, 1, CPT_ADJUST, handles[i].second.X, handles[i].second.Y);
    }
    f.u16(0);
    // The stored outline: the handle's head base at x 460, shaft half-thickness 15.
    f.path({{0, {520, 300}},
            {1, {460, 330}},
            {1, {460, 315}},
            {1, {280, 315}},
            {1, {314.28571f, 300}},
            {1, {280, 285}},
            {1, {460, 285}},
            {0x81, {460, 270}}});
    // Free ends: start, then end record; the end point before the start point.
    f.i32(-1).i32(0).i32(-1).i32(0);
    f.i32(-1).i32(0).i32(0).i32(0);
    f.point(280, 300, 1, CPT_FREE_END, -0.5f, 0);
    f.point(520, 300, 1, CPT_FREE_START, 0.5f, 0);
    // Corners, then the side handles.
    for (float v : {280.f, 270.f, 520.f, 270.f, 520.f, 330.f, 280.f, 330.f})
        f.f32(v);
    f.point(400, 270, 1, 0x20);
    f.point(400, 330, 1, 0x20);
    return f.b;
}

} // namespace

TEST(ArrowArchive, AHandBuiltRecordLoadsAsStored)
{
    Drawing d;
    const std::vector<BYTE> bytes = ArrowRecord(12, {{{460, 285}, {0.25f, -0.25f}}});
    CSArrow a;
    doc_test::ReadRecord(a, bytes, &d.doc);
    EXPECT_EQ(a.SubID, 12);
    EXPECT_EQ(a.TypeCode, DWORD(TYPE_SARROW));
    EXPECT_EQ(a.GetStartPos(), PointF(520, 300));
    EXPECT_EQ(a.GetEndPos(), PointF(280, 300));
    EXPECT_EQ(a.StartPt.Type, DWORD(CPT_FREE_START));
    EXPECT_EQ(a.TopHandle.GetPos(), PointF(400, 270));
    EXPECT_EQ(a.BottomHandle.GetPos(), PointF(400, 330));
    EXPECT_EQ(a.Corners[2], PointF(520, 330));
    ASSERT_EQ(a.CptAlter.GetCount(), 1);
    EXPECT_EQ(a.AdjustHandle(0)->GetPos(), PointF(460, 285));
    EXPECT_EQ(a.AdjustHandle(0)->XScale, 0.25f);
    const std::vector<PointF> pts = PathPoints(a);
    ASSERT_EQ(pts.size(), 8u);
    EXPECT_EQ(pts[1], PointF(460, 330));
    const std::vector<BYTE> types = PathTypes(a);
    ASSERT_EQ(types.size(), 8u);
    EXPECT_EQ(types[7], BYTE(0x81));
    // Stored again, the same bytes.
    EXPECT_EQ(doc_test::RecordOf(a), bytes);
}

TEST(ArrowArchive, RecordsWithFewerHandlesThanTheKindReadsWork)
{
    const struct {
        int kind;
        int handles;
    } cases[] = {{12, 0}, {6, 0}, {6, 1}, {6, 3}, {14, 2}, {28, 1}, {21, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " with " << c.handles);
        Drawing d;
        std::vector<std::pair<PointF, PointF>> handles;
        const sarrow::KindHandles& kind = sarrow::HandlesOfKind(c.kind);
        for (int i = 0; i < c.handles; ++i)
            handles.push_back({PointF(400 + kind.scales[i].X * 240, 300 + kind.scales[i].Y * 60), kind.scales[i]});
        auto* a = new CSArrow;
        doc_test::ReadRecord(*a, ArrowRecord(c.kind, handles), &d.doc);
        d.doc.AddObject(a);
        a->SetDocument(&d.doc);
        ASSERT_EQ(a->CptAlter.GetCount(), c.handles);
        // Rebuilt as a new arrow of the kind draws: the missing handles at their default places.
        a->BuildPath();
        CSArrow* fresh = d.AddBare(c.kind);
        EXPECT_EQ(PathPoints(*a), PathPoints(*fresh));
        for (const PointF& p : PathPoints(*a))
            EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
        // Drawn, hit, turned and dragged at every handle the kind has.
        CDC screen, mem;
        mem.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&screen, 800, 600);
        CBitmap* old = mem.SelectObject(&bitmap);
        a->Draw(&mem);
        mem.SelectObject(old);
        a->HitTest(400, 300);
        a->SetSelectBits(SELECT_SELECTED, TRUE);
        a->RotateBy(30);
        for (int n = 0; n < kind.count + 1; ++n)
            a->TrackHandle(HIT_ADJUST_HANDLE + n, 450 + 7 * n, 280 - 5 * n);
        a->UpdateCtrlPts();
        a->BuildPath();
        EXPECT_EQ(a->CptAlter.GetCount(), c.handles);
        for (const PointF& p : PathPoints(*a))
            EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
    }
}

TEST(ArrowArchive, ACutRecordFailsWithoutLeaks)
{
    const std::vector<BYTE> bytes = ArrowRecord(6, {{{448, 270}, {0.2f, -0.5f}}, {{456, 285}, {0.2333f, -0.25f}}});
    for (size_t cut : {size_t(10), kSubIdAt + 2, bytes.size() / 2, bytes.size() - 30, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        const std::vector<BYTE> part(bytes.begin(), bytes.begin() + long(cut));
        CSArrow a;
        EXPECT_ANY_THROW(doc_test::ReadRecord(a, part));
    }
    // A handle count past what the record holds.
    for (int declared : {2, 0xFFFF}) {
        SCOPED_TRACE(declared);
        CSArrow a;
        EXPECT_ANY_THROW(doc_test::ReadRecord(a, ArrowRecord(12, {{{460, 285}, {0.25f, -0.25f}}}, declared)));
    }
}
