// The straight line's archive record against bytes built by hand: the root record, the eight
// connection integers (start, then end: Index, ObjID, Port, PackCode), the end point before the
// start point, then the middle handle; and glue kept on both sides through a save and reload.

#include "line_test_support.h"
#include "support/style_test_support.h"

#include <cmath>
#include <limits>

using Gdiplus::PointF;
using namespace line_test;

namespace {

// A line from (250, 150), glued at its start to point 1 of shape 40, to (400, 300), free.
std::vector<BYTE> GluedLineFixture()
{
    Bytes f;
    f.root(0x42001002, 41, "CStraightLine", 250, 150, 400, 300, 212.132f, -135, 325, 225);
    f.path({{0, {250, 150}}, {1, {400, 300}}});
    f.i32(1).i32(40).i32(1).i32(0);
    f.i32(-1).i32(0).i32(0).i32(0);
    f.point(400, 300, 1, CPT_FREE_END, 0.5f, 0);
    f.point(250, 150, 1, CPT_GLUED_START, -0.5f, 0);
    f.point(325, 225, 1, CPT_HANDLE);
    return f.b;
}

} // namespace

TEST(LineArchive, LoadsTheHandBuiltRecordAndStoresTheSameBytes)
{
    const std::vector<BYTE> fixture = GluedLineFixture();
    CStraightLine line;
    doc_test::ReadRecord(line, fixture);
    EXPECT_EQ(line.ObjectId, 41);
    EXPECT_EQ(line.TypeCode, 0x42001002u);
    EXPECT_EQ(line.StartRec, (ConnectionRecord{1, 1, 40, 0}));
    EXPECT_EQ(line.EndRec, (ConnectionRecord{-1, 0, 0, 0}));
    ExpectAt(line.GetStartPos(), 250, 150);
    ExpectAt(line.GetEndPos(), 400, 300);
    EXPECT_EQ(line.StartPt.Type, DWORD(CPT_GLUED_START));
    EXPECT_FLOAT_EQ(line.EndPt.XScale, 0.5f);
    ExpectAt(line.MiddlePt.GetPos(), 325, 225);
    EXPECT_FLOAT_EQ(line.Angle, -135);
    EXPECT_EQ(line.CreationMode, LINE_MODE_DONE);
    EXPECT_EQ(doc_test::RecordOf(line), fixture);
}

TEST(LineArchive, ANewLineStoresItsInitialPorts)
{
    CStraightLine line;
    const std::vector<BYTE> bytes = doc_test::RecordOf(line);
    // The record ends with the eight integers and three point records of 28 bytes.
    ASSERT_GE(bytes.size(), 116u);
    Bytes expected;
    expected.i32(-1).i32(0).i32(-1).i32(0).i32(-1).i32(0).i32(0).i32(0);
    EXPECT_EQ(std::vector<BYTE>(bytes.end() - 116, bytes.end() - 84), expected.b);
}

TEST(LineArchive, SaveLoadSaveKeepsTheGlueOnBothSides)
{
    Page p;
    Target* t = p.AddTarget(200, 150, 100, 50);
    CStraightLine* drawn = p.Draw(CPoint(252, 149), CPoint(400, 300));
    ASSERT_GE(drawn->StartRec.Index, 0);
    const int lineId = drawn->ObjectId, targetId = t->ObjectId;
    const std::vector<BYTE> first = StoreShapes(p.doc);

    Page q;
    LoadShapes(q.doc, first);
    auto* line = dynamic_cast<CStraightLine*>(q.doc.FindObjectById(lineId));
    auto* shape = dynamic_cast<CExtendObj*>(q.doc.FindObjectById(targetId));
    ASSERT_NE(line, nullptr);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(line->StartRec, (ConnectionRecord{1, 1, targetId, 0}));
    EXPECT_EQ(line->StartPt.Type, DWORD(CPT_GLUED_START));
    ASSERT_EQ(shape->ConnectInfo.size(), 1u);
    EXPECT_EQ(shape->ConnectInfo[0], (ConnectionRecord{1, 1, lineId, 0}));
    EXPECT_EQ(StoreShapes(q.doc), first);
    // The reloaded shape still moves the reloaded line.
    shape->RotateBy(90);
    const PointF point = shape->GetConnectPointPos(nullptr, 1);
    ExpectAt(line->GetStartPos(), point.X, point.Y);
}

TEST(LineArchive, NonFiniteEndsAreDamageAndEndsSetAfreshStayDefined)
{
    const float nan = std::nanf("");
    Bytes f;
    f.u16(1).newClass("CStraightLine");
    f.root(0x42001002, 41, "CStraightLine", 250, 150, 400, 300, 212.132f, -135, 325, 225);
    f.path({{0, {250, 150}}, {1, {400, 300}}});
    f.i32(-1).i32(0).i32(-1).i32(0).i32(-1).i32(0).i32(0).i32(0);
    f.point(nan, 300, 1, CPT_FREE_END, 0.5f, 0);
    f.point(250, std::numeric_limits<float>::infinity(), 1, CPT_FREE_START, -0.5f, 0);
    f.point(nan, nan, 1, CPT_HANDLE);
    Page p;
    p.AddTarget(200, 150, 100, 50);
    // Numbers that are not finite make the record damaged; the drawing keeps what it had.
    EXPECT_THROW(LoadShapes(p.doc, f.b), CArchiveException);
    EXPECT_EQ(p.doc.GetObjects().GetCount(), 1);
    // A line whose glued end is moved to a point that is not finite still draws, drags and takes
    // fresh ends.
    CStraightLine* line = p.Place(PointF(250, 150), PointF(400, 300));
    p.view.Select(line, FALSE);
    style_test::DcCanvas c(200, 200);
    line->MoveConnectedEnd(END_END, PointF(nan, nan));
    line->Draw(c.dc());
    line->DrawCtrlPts(c.dc());
    line->UpdateBounds();
    line->HitTestHandle(250, 150);
    PointF q(250, 150);
    line->HitFreeEnd(&q);
    Page::Drag(line, CPoint(325, 225), {CPoint(330, 230)});
    line->SetStartPoint(PointF(10, 10));
    line->SetEndPoint(PointF(60, 10));
    ExpectAt(line->GetCenter(), 35, 10);
}
