// The connector base as data: the derived angle, the union of bounds, and the end records after
// construction, clearing, copying and each form of ungluing.

#include "line_test_support.h"

using Gdiplus::PointF;
using namespace line_test;

namespace {

void ExpectRecord(const ConnectionRecord& r, int index, int port, int objId, int packCode)
{
    EXPECT_EQ(r.Index, index);
    EXPECT_EQ(r.Port, port);
    EXPECT_EQ(r.ObjID, objId);
    EXPECT_EQ(r.PackCode, packCode);
}

} // namespace

TEST(ConnectorData, AngleIsTheDirectionFromEndToStart)
{
    const struct {
        PointF a, b;
        float angle;
    } cases[] = {
        {{0, 0}, {10, 0}, 180}, // drawn right
        {{10, 0}, {0, 0}, 0},   // drawn left
        {{0, 0}, {0, 10}, -90}, // drawn down
    };
    Page p;
    for (const auto& c : cases) {
        CStraightLine* line = p.Place(c.a, c.b);
        EXPECT_FLOAT_EQ(line->Angle, c.angle);
        EXPECT_FLOAT_EQ(line->Angle2, c.angle);
        EXPECT_FLOAT_EQ(line->Width, 10);
    }
}

TEST(ConnectorData, UnionBoundsOfTwoRectangles)
{
    int out[4] = {};
    const int a[4] = {0, 0, 10, 10}, b[4] = {20, 5, 5, 20};
    EXPECT_TRUE(UnionBounds(out, a, b));
    EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{0, 0, 25, 25}));
    // Empty rectangles take part like any other and give an empty result.
    const int e[4] = {3, 3, 0, 0};
    EXPECT_FALSE(UnionBounds(out, e, e));
    EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{3, 3, 0, 0}));
}

TEST(ConnectorData, RecordsAfterConstructionClearingAndCopying)
{
    CStraightLine made;
    ExpectRecord(made.StartRec, -1, -1, 0, 0);
    ExpectRecord(made.EndRec, -1, 0, 0, 0);
    CStraightLine drawn(CPoint(1, 2), CPoint(30, 40));
    ExpectRecord(drawn.StartRec, -1, -1, 0, 0);
    ExpectRecord(drawn.EndRec, -1, 0, 0, 0);
    EXPECT_EQ(drawn.StartPt.Type, DWORD(CPT_FREE_START));
    EXPECT_EQ(drawn.EndPt.Type, DWORD(CPT_FREE_END));
    ExpectAt(drawn.GetEndPos(), 30, 40);

    drawn.ClearConnections();
    ExpectRecord(drawn.StartRec, -1, -1, -1, 0);
    ExpectRecord(drawn.EndRec, -1, -1, -1, 0);

    // A copy of a glued line is free on both records and shows free ends.
    Page p;
    Target* t = p.AddTarget(200, 150, 100, 50);
    CStraightLine* line = p.Place(PointF(100, 150), PointF(150, 150));
    line->Connect(3, END_END, t);
    EXPECT_EQ(line->EndPt.Type, DWORD(CPT_GLUED_END));
    std::unique_ptr<CBaseObj> copy(line->Clone(&p.doc));
    auto* c = dynamic_cast<CStraightLine*>(copy.get());
    ASSERT_NE(c, nullptr);
    ExpectRecord(c->StartRec, -1, -1, -1, 0);
    ExpectRecord(c->EndRec, -1, -1, -1, 0);
    EXPECT_EQ(c->EndPt.Type, DWORD(CPT_FREE_END));
    EXPECT_EQ(c->CreationMode, LINE_MODE_DONE);
    ExpectAt(c->GetEndPos(), 150, 150);
    ExpectRecord(line->EndRec, 3, 2, t->ObjectId, 0);
}

TEST(ConnectorData, DisconnectCases)
{
    const struct {
        int end;
        bool startFreed, endFreed;
    } cases[] = {{1, true, false}, {2, false, true},  {-1, true, true},
                 {-5, true, true}, {0, false, false}, {3, false, false}};
    for (const auto& c : cases) {
        Page p;
        Target* a = p.AddTarget(200, 150, 100, 50);
        Target* b = p.AddTarget(400, 150, 100, 50);
        CStraightLine* line = p.Place(PointF(250, 150), PointF(350, 150));
        line->Connect(1, END_START, a);
        a->AddConnection(1, END_START, line);
        line->Connect(3, END_END, b);
        b->AddConnection(3, END_END, line);

        line->Disconnect(c.end);
        SCOPED_TRACE(c.end);
        // A freed end keeps its Port and ObjID; Index and PackCode are cleared; its shape drops its
        // record and the end shows the free look.
        if (c.startFreed) {
            ExpectRecord(line->StartRec, -1, 1, a->ObjectId, 0);
            EXPECT_TRUE(a->ConnectInfo.empty());
            EXPECT_EQ(line->StartPt.Type, DWORD(CPT_FREE_START));
        } else {
            ExpectRecord(line->StartRec, 1, 1, a->ObjectId, 0);
            EXPECT_EQ(a->ConnectInfo.size(), 1u);
        }
        if (c.endFreed) {
            ExpectRecord(line->EndRec, -1, 2, b->ObjectId, 0);
            EXPECT_TRUE(b->ConnectInfo.empty());
            EXPECT_EQ(line->EndPt.Type, DWORD(CPT_FREE_END));
        } else {
            ExpectRecord(line->EndRec, 3, 2, b->ObjectId, 0);
            EXPECT_EQ(b->ConnectInfo.size(), 1u);
        }
    }
}

TEST(ConnectorData, DisconnectFromAVanishedShapeStillClearsTheRecord)
{
    Page p;
    CStraightLine* line = p.Place(PointF(0, 0), PointF(50, 0));
    line->StartRec = ConnectionRecord{2, 1, 999999, 7};
    line->Disconnect(END_START);
    ExpectRecord(line->StartRec, -1, 1, 999999, 0);
}

TEST(ConnectorData, EndOperationsIgnoreOtherEndNumbers)
{
    Page p;
    CStraightLine* line = p.Place(PointF(10, 20), PointF(60, 20));
    line->SetAnchorRatios(35, 20, 100, 100);
    for (int end : {0, 3}) {
        line->PlaceEndInFrame(0, 100, 100, 0, 0, end);
        line->PlaceEndRotated(90, 0, 0, end);
        line->OffsetEnd(5, 5, end);
        line->MoveConnectedEnd(end, PointF(500, 500));
        line->Connect(0, end, line);
    }
    ExpectAt(line->GetStartPos(), 10, 20);
    ExpectAt(line->GetEndPos(), 60, 20);
    EXPECT_EQ(line->StartRec.Index, -1);
    EXPECT_EQ(line->EndRec.Index, -1);
}
