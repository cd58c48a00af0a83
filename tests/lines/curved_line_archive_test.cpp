// The archive records of the Bezier, arc and curve lines and the bar connector against bytes built
// by hand from their layouts (the line record, then each class's own fields), read and written
// back to the same bytes; and curve records whose counts or path data do not fit.

#include "curved_line_support.h"
#include "lines/con_bar_vector_obj.h"
#include "support/style_test_support.h"

#include <climits>

using Gdiplus::PointF;
using namespace curved_test;

namespace {

// The connector part of a free line from a to b: both glue records free, the end, the start.
void FreeEnds(Bytes& f, PointF a, PointF b)
{
    f.i32(-1).i32(0).i32(0).i32(0);
    f.i32(-1).i32(0).i32(0).i32(0);
    // The end is written ahead of the start, so b comes before a. The scales are the offset from
    // the line's centre over its width: for a line from 0 to 300, (300 - 150) / 300 = 0.5 at the
    // end and -0.5 at the start.
    f.point(b.X, b.Y, 1, CPT_FREE_END, 0.5f, 0);
    f.point(a.X, a.Y, 1, CPT_FREE_START, -0.5f, 0);
}

std::vector<BYTE> BezierFixture()
{
    Bytes f;
    f.root(0x42001004, 41, "CBezierLine", 0, -12, 300, 12, 300, 180, 150, 0, 0, 23.1f);
    f.path({{0, {0, 0}}, {3, {100, -40}}, {3, {200, 40}}, {3, {300, 0}}});
    FreeEnds(f, PointF(0, 0), PointF(300, 0));
    // These scales are taken in the line's own frame, which is turned by 180 degrees, so both
    // signs flip: (100 - 150) / 300 = -1/6 is stored as 0.16666667, and -40 / 23.1 as 1.7316017.
    f.point(100, -40, 1, CPT_ADJUST, 0.16666667f, 1.7316017f);
    f.point(200, 40, 1, CPT_ADJUST, -0.16666667f, -1.7316017f);
    return f.b;
}

std::vector<BYTE> ArcFixture()
{
    Bytes f;
    f.root(0x42001005, 42, "CArcLine", 100, 0, 300, 100, 200, 0, 200, 100, 0, 100);
    // A quarter circle of radius 100 about (200, 100) as one Bezier segment; its control points
    // lie 55.23 along the tangents, hence 100 - 55.23 = 44.77 and 200 - 55.23 = 144.77.
    f.path({{0, {100, 100}}, {3, {100, 44.77f}}, {3, {144.77f, 0}}, {3, {200, 0}}});
    FreeEnds(f, PointF(100, 100), PointF(300, 100));
    // ptXDot, ptYDot, XDotScale, YDotScale, XCorScale, YCorScale, XRadius, YRadius.
    f.f32(200).f32(100).f32(0).f32(0).f32(0.5f).f32(1).f32(100).f32(100);
    // The dot sits halfway round the quarter, at 45 degrees: 200 - 70.71 = 129.29 and 100 - 70.71
    // = 29.29. Its scales divide that offset by the width 200 and the height 100.
    f.point(129.29f, 29.29f, 1, CPT_ARC_DOT, -0.35355f, -0.70711f);
    f.point(200, 0, 1, CPT_HANDLE, 0, -1);
    return f.b;
}

// A curve with one clicked point; count and list as given (the list's class tagged once).
std::vector<BYTE> CurveFixture(int count, const std::vector<std::pair<PointF, BYTE>>& data,
                               const std::vector<PointF>& list)
{
    Bytes f;
    f.root(0x42001003, 43, "CCurveLine", 100, 50, 300, 100, 200, 180, 200, 100, 0, 50);
    // The stored path has four points whatever the path data holds. It comes back byte for byte,
    // so reading a record must not rebuild the path from the data.
    f.path({{0, {100, 100}}, {3, {120, 80}}, {3, {160, 50}}, {3, {200, 50}}});
    FreeEnds(f, PointF(100, 100), PointF(300, 100));
    // The count is written as given, not taken from data.size(), so a caller can make a record
    // that claims more entries than it has. An entry takes 9 bytes: two floats and a type byte.
    f.f32(0.8f).i32(count);
    for (const auto& [p, type] : data)
        f.f32(p.X).f32(p.Y).u8(type);
    f.u16(uint16_t(list.size()));
    for (size_t i = 0; i < list.size(); ++i) {
        // An MFC archive names a class at its first object and afterwards refers to it by index.
        // Index 0 stands for null, so the first class named gets 1.
        if (i == 0)
            f.newClass("CCtrlPt");
        else
            f.oldClass(1);
        // Every third entry is a clicked point on the curve, the others are its control points.
        // The scales do not follow from the positions, so recomputing them on load would show up
        // as a difference in the bytes.
        f.point(list[i].X, list[i].Y, 1, i % 3 == 2 ? CPT_JOINT : CPT_ADJUST, 0.1f * float(i), -0.5f);
    }
    return f.b;
}

// The path data in the curve's own frame, turned by 180 degrees about (200, 100): (x, y) here is
// (400 - x, 200 - y) on the page, so (280, 120) matches the list's (120, 80).
const std::vector<std::pair<PointF, BYTE>> kSevenPoints = {{{300, 100}, 0}, {{280, 120}, 3}, {{240, 150}, 3},
                                                           {{200, 150}, 3}, {{160, 150}, 3}, {{120, 120}, 3},
                                                           {{100, 100}, 3}};
// The points between the ends, on the page. The ends are not listed, so data that fits has two
// entries more than the list: 7 for 5.
const std::vector<PointF> kFiveInner = {{120, 80}, {160, 50}, {200, 50}, {240, 50}, {280, 80}};

std::vector<BYTE> BarFixture()
{
    Bytes f;
    f.root(0x01000000, 44, "CConBarVectorObj", 140, 80, 260, 120, 120, 0, 200, 100, 0, 40);
    f.path({});
    f.i32(-1).i32(0).i32(0).i32(0);
    f.i32(-1).i32(0).i32(0).i32(0);
    f.point(140, 100, 1, CPT_FREE_END);
    f.point(260, 100, 1, CPT_FREE_START);
    // The corners run round the bar from the upper left, 120 by 40 about (200, 100); the two
    // handles below sit at the middle of the top and bottom sides.
    f.f32(140).f32(80).f32(260).f32(80).f32(260).f32(120).f32(140).f32(120);
    f.point(200, 80, 1, CPT_HANDLE);
    f.point(200, 120, 1, CPT_HANDLE);
    return f.b;
}

// Draws, hit-tests and drags every handle a curve has, and a few it has not.
void Exercise(Page& p, CCurveLine& c)
{
    c.SetDocument(&p.doc);
    c.BuildPath();
    style_test::DcCanvas canvas(60, 60);
    c.SelectState |= SELECT_SELECTED;
    c.Draw(canvas.dc());
    c.DrawCtrlPts(canvas.dc());
    // Handle numbers are 1100 plus the list index. With five points the loop runs from 1099 to
    // 1106, one below the valid range and two past it, and the remainders vary the target from
    // drag to drag.
    for (int hit = 1099; hit < 1100 + c.CurveCtlPts.GetCount() + 2; ++hit)
        c.MoveAdjustHandle(hit, 150 + hit % 7, 60 + hit % 5);
    c.HitTestHandle(200, 50);
    c.SetEndPoint(PointF(350, 120));
    c.PlaceCurveHandles(200, 50, 200, 100);
    EXPECT_TRUE(PathFinite(c.Path.Path));
}

} // namespace

TEST(CurvedLineArchive, BezierRecordReadAndWrittenAsBuilt)
{
    const std::vector<BYTE> fixture = BezierFixture();
    CBezierLine line;
    doc_test::ReadRecord(line, fixture);
    EXPECT_EQ(line.ObjectId, 41);
    EXPECT_FLOAT_EQ(line.Angle, 180);
    ExpectAt(line.ControlPt1.GetPos(), 100, -40);
    EXPECT_FLOAT_EQ(line.ControlPt2.YScale, -1.7316017f);
    EXPECT_EQ(line.ControlPt2.Type, DWORD(CPT_ADJUST));
    EXPECT_EQ(line.Path.Path.GetPointCount(), 4);
    // FirstDifference gives -1 when the two byte runs are the same.
    EXPECT_EQ(FirstDifference(doc_test::RecordOf(line), fixture), -1);
}

TEST(CurvedLineArchive, ArcRecordKeepsItsEightFloatsInArchiveOrder)
{
    const std::vector<BYTE> fixture = ArcFixture();
    CArcLine arc;
    doc_test::ReadRecord(arc, fixture);
    EXPECT_FLOAT_EQ(arc.ptXDot, 200);
    EXPECT_FLOAT_EQ(arc.ptYDot, 100);
    EXPECT_FLOAT_EQ(arc.XCorScale, 0.5f);
    EXPECT_FLOAT_EQ(arc.YCorScale, 1);
    EXPECT_FLOAT_EQ(arc.XRadius, 100);
    EXPECT_FLOAT_EQ(arc.YRadius, 100);
    EXPECT_EQ(arc.ArcHandle.Type, DWORD(CPT_ARC_DOT));
    ExpectAt(arc.CrownHandle.GetPos(), 200, 0);
    EXPECT_EQ(FirstDifference(doc_test::RecordOf(arc), fixture), -1);
    // A radius that is not finite is damage.
    std::vector<BYTE> bad = fixture;
    // Counted from the end of the record: two handle records of 28 bytes, then the two radii of 4
    // bytes each, which lands on XRadius.
    const size_t radius = bad.size() - 2 * 28 - 8;
    const float inf = std::numeric_limits<float>::infinity();
    std::memcpy(&bad[radius], &inf, 4);
    CArcLine damaged;
    EXPECT_THROW(doc_test::ReadRecord(damaged, bad), CArchiveException);
}

TEST(CurvedLineArchive, CurveRecordWithItsPathDataAndTaggedList)
{
    const std::vector<BYTE> fixture = CurveFixture(7, kSevenPoints, kFiveInner);
    CCurveLine curve;
    doc_test::ReadRecord(curve, fixture);
    EXPECT_FLOAT_EQ(curve.Tension, 0.8f);
    ASSERT_EQ(curve.CurvePathData.Count, 7);
    EXPECT_EQ(curve.CurvePathData.Types[3], 3);
    ExpectAt(curve.CurvePathData.Points[2], 240, 150);
    ASSERT_EQ(curve.CurveCtlPts.GetCount(), 5);
    EXPECT_TRUE(curve.PathDataFits());
    EXPECT_EQ(curve.CurveCtlPts.GetHead()->GetPos(), PointF(120, 80));
    EXPECT_EQ(FirstDifference(doc_test::RecordOf(curve), fixture), -1);
}

TEST(CurvedLineArchive, BarRecordWithCornersAndSideHandles)
{
    const std::vector<BYTE> fixture = BarFixture();
    CConBarVectorObj bar;
    doc_test::ReadRecord(bar, fixture);
    EXPECT_EQ(bar.Corners[1], PointF(260, 80));
    EXPECT_EQ(bar.Corners[3], PointF(140, 120));
    EXPECT_EQ(bar.TopHandle.GetPos(), PointF(200, 80));
    EXPECT_EQ(bar.BottomHandle.GetPos(), PointF(200, 120));
    EXPECT_EQ(FirstDifference(doc_test::RecordOf(bar), fixture), -1);
}

TEST(CurvedLineArchive, DrawnShapesSaveLoadSaveToTheSameBytes)
{
    Page p;
    DrawDragged<CBezierLine>(p, CPoint(0, 0), CPoint(300, 40));
    DrawDragged<CArcLine>(p, CPoint(100, 100), CPoint(300, 130));
    CurveTool tool(p, CPoint(100, 300));
    tool.Click(CPoint(200, 250)).Click(CPoint(260, 330)).DoubleClick(CPoint(300, 300));
    auto* bar = new CConBarVectorObj;
    bar->SetDocument(&p.doc);
    p.doc.AddObject(bar);
    bar->SetPosition(PointF(400, 100), 80, 30, 0);
    bar->RotateBy(20);
    const std::vector<BYTE> first = StoreShapes(p.doc);
    // A fresh page, so that nothing but the stored bytes can carry the shapes over to the second
    // save.
    Page q;
    LoadShapes(q.doc, first);
    EXPECT_EQ(q.doc.GetObjects().GetCount(), 4);
    EXPECT_EQ(FirstDifference(StoreShapes(q.doc), first), -1);
}

TEST(CurvedLineArchive, CurveCountsBeyondTheBytesFailCleanly)
{
    // With 8, the extra entry swallows the list's 2-byte count and the 7 bytes after it, so the
    // list is then read from the wrong place. INT_MAX entries of 9 bytes would overflow a 32-bit
    // size.
    for (int count : {-1, INT_MIN, INT_MAX, 8, 100000}) {
        SCOPED_TRACE(count);
        const std::vector<BYTE> fixture = CurveFixture(count, kSevenPoints, kFiveInner);
        CCurveLine curve;
        // Only the 7 entries and the list follow; 8 reads into the list and fails there.
        EXPECT_THROW(doc_test::ReadRecord(curve, fixture), CArchiveException);
        // The curve is still destroyed after the failed read, so a claimed count such as 100000
        // must not be left in it.
        EXPECT_EQ(curve.CurvePathData.Count <= 8, true);
    }
}

TEST(CurvedLineArchive, CurvesWhosePathDataDoesNotFitLoadDrawAndDrag)
{
    const struct {
        const char* name;
        // Each count here agrees with its data, so the record reads without an exception; the
        // mismatch with the list, or the odd types, only matters once the curve is used.
        int count;
        std::vector<std::pair<PointF, BYTE>> data;
        // A whole list has 3n + 2 entries for n clicked points, such as 5 or 8. Lists of 4 and 3
        // break off inside a segment even though their counts are two larger.
        std::vector<PointF> list;
    } cases[] = {
        {"no path data", 0, {}, kFiveInner},
        {"count short of the list", 3, {{{300, 100}, 0}, {{200, 150}, 3}, {{100, 100}, 3}}, kFiveInner},
        {"a list of 4",
         6,
         {{{300, 100}, 0}, {{280, 120}, 3}, {{240, 150}, 3}, {{200, 150}, 3}, {{160, 150}, 1}, {{100, 100}, 1}},
         {{120, 80}, {160, 50}, {200, 50}, {240, 50}}},
        {"a list of 3",
         5,
         {{{300, 100}, 0}, {{280, 120}, 3}, {{240, 150}, 3}, {{200, 150}, 3}, {{100, 100}, 1}},
         {{120, 80}, {160, 50}, {200, 50}}},
        {"bad point types",
         7,
         {{{300, 100}, 0xFF},
          {{280, 120}, 0x83},
          {{240, 150}, 7},
          {{200, 150}, 0x20},
          {{160, 150}, 3},
          {{120, 120}, 0},
          {{100, 100}, 3}},
         kFiveInner},
        {"no list", 2, {{{300, 100}, 0}, {{100, 100}, 3}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the curve, so it is destroyed after it: Exercise leaves the curve
        // pointing at this page's document.
        Page p;
        CCurveLine curve;
        doc_test::ReadRecord(curve, CurveFixture(c.count, c.data, c.list));
        // The list is kept as read even where the path data does not fit it.
        EXPECT_EQ(curve.CurveCtlPts.GetCount(), int(c.list.size()));
        Exercise(p, curve);
    }
}
