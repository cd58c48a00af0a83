// Chains of joined lines: a chain read from hand-built archive bytes, its round trip, copies,
// appending lines at either end, joining a newly drawn line to the selection, and resizing.

#include "line_test_support.h"
#include "lines/lines_obj.h"
#include "support/style_test_support.h"

using Gdiplus::PointF;
using namespace line_test;
using style_test::DcCanvas;

namespace {

std::vector<BYTE> ChainFixture(int closed = 0, int jointCount = 4, int declaredJoints = -2)
{
    Bytes f;
    f.u16(1);
    shape_bytes::ChainRecord(f, closed, jointCount, declaredJoints);
    return f.b;
}

CLinesObj* OnlyChain(CKanvoDoc& doc)
{
    if (doc.GetObjects().GetCount() != 1)
        return nullptr;
    return dynamic_cast<CLinesObj*>(doc.GetObjects().GetHead());
}

std::vector<int> Codes(const CLinesObj& c)
{
    std::vector<int> v;
    for (const LineJoint& j : c.Joints) {
        v.push_back(j.PrevEnd);
        v.push_back(j.NextEnd);
    }
    return v;
}

// A free line from a to b, not in any document.
CStraightLine* FreeLine(PointF a, PointF b)
{
    auto* line = new CStraightLine;
    line->EndPt.SetPos(b);
    line->SetStartPoint(a);
    return line;
}

} // namespace

TEST(Chain, LoadedFromAnArchiveDrawsOneFigure)
{
    Page p;
    LoadShapes(p.doc, ChainFixture());
    CLinesObj* chain = OnlyChain(p.doc);
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(chain->GetMemberCount(), 3);
    ASSERT_EQ(chain->Joints.size(), 4u);
    EXPECT_EQ(Codes(*chain), (std::vector<int>{-1, 1, 2, 1, 2, 2, 1, -1}));
    EXPECT_EQ(chain->Closed, 0);
    EXPECT_EQ(chain->MemberIndex, -1);

    chain->BuildPath();
    Gdiplus::PathData data;
    ASSERT_EQ(chain->Path.Path.GetPathData(&data), Gdiplus::Ok);
    int starts = 0;
    for (int i = 0; i < data.Count; ++i)
        starts += (data.Types[i] & 0x7) == 0 ? 1 : 0;
    EXPECT_EQ(starts, 1) << "one continuous figure";

    chain->FillInfo.Mode = 0;
    DcCanvas c(160, 110);
    chain->Draw(c.dc());
    for (const PointF q : {PointF(70, 20), PointF(120, 50), PointF(70, 80)})
        EXPECT_FALSE(c.IsWhite(int(q.X), int(q.Y))) << q.X << "," << q.Y;
    EXPECT_TRUE(c.IsWhite(70, 50));
    EXPECT_TRUE(c.IsWhite(20, 50)) << "the open side stays open";
}

TEST(Chain, SaveAndReloadKeepsTheRecord)
{
    for (int closed : {0, 1}) {
        const std::vector<BYTE> fixture = ChainFixture(closed);
        Page p;
        LoadShapes(p.doc, fixture);
        CLinesObj* chain = OnlyChain(p.doc);
        ASSERT_NE(chain, nullptr);
        EXPECT_EQ(chain->Closed, closed);
        EXPECT_EQ(FirstDifference(StoreShapes(p.doc), fixture), -1);
    }
    // Any closed value other than 1 reads as open.
    std::vector<BYTE> odd = ChainFixture(7);
    Page p;
    LoadShapes(p.doc, odd);
    ASSERT_NE(OnlyChain(p.doc), nullptr);
    EXPECT_EQ(OnlyChain(p.doc)->Closed, 0);
}

TEST(Chain, DeletingACopyLeavesTheSourceIntact)
{
    Page p;
    LoadShapes(p.doc, ChainFixture());
    CLinesObj* chain = OnlyChain(p.doc);
    ASSERT_NE(chain, nullptr);
    CBaseObj* copy = chain->Clone(&p.doc);
    auto* c = dynamic_cast<CLinesObj*>(copy);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Codes(*c), Codes(*chain));
    ASSERT_EQ(c->GetMemberCount(), 3);
    EXPECT_NE(c->GetMember(0), chain->GetMember(0));
    c->Joints[0].Point.SetPos(999, 999);
    delete copy;
    ExpectAt(chain->Joints[0].Point.GetPos(), 20, 20);
    ExpectAt(chain->GetMember(2)->GetStartPos(), 20, 80);
    chain->MoveBy(PointF(5, 5));
    ExpectAt(chain->GetMember(2)->GetStartPos(), 25, 85);
    ExpectAt(chain->Joints[3].Point.GetPos(), 25, 85);
}

TEST(Chain, AddLineAtEitherEnd)
{
    // The chain holds one line from (0, 0) to (100, 0): head vertex (0, 0), tail vertex (100, 0).
    const struct {
        const char* name;
        PointF a, b; // the new line
        int codeA, codeB;
        int newIndex;           // the new line's place among the members
        PointF start, end;      // the new line's ends afterwards
        std::vector<PointF> at; // joint positions
        std::vector<int> codes; // prevEnd, nextEnd of each joint
        int closed;
    } cases[] = {
        {"start at the head",
         {2, 1},
         {-50, 50},
         -1,
         3,
         0,
         {0, 0},
         {-50, 50},
         {{-50, 50}, {0, 0}, {100, 0}},
         {-1, 2, 1, 1, 2, -1},
         0},
        {"end at the head",
         {-50, 50},
         {1, 2},
         -1,
         2,
         0,
         {-50, 50},
         {0, 0},
         {{-50, 50}, {0, 0}, {100, 0}},
         {-1, 1, 2, 1, 2, -1},
         0},
        {"start at the tail",
         {101, 1},
         {150, 50},
         2,
         -1,
         1,
         {100, 0},
         {150, 50},
         {{0, 0}, {100, 0}, {150, 50}},
         {-1, 1, 2, 1, 2, -1},
         0},
        {"end at the tail",
         {150, 50},
         {99, 1},
         3,
         -1,
         1,
         {150, 50},
         {100, 0},
         {{0, 0}, {100, 0}, {150, 50}},
         {-1, 1, 2, 2, 1, -1},
         0},
        {"no contact",
         {300, 300},
         {-50, 50},
         -1,
         -1,
         0,
         {0, 0},
         {-50, 50},
         {{-50, 50}, {0, 0}, {100, 0}},
         {-1, 2, 1, 1, 2, -1},
         0},
        {"bridge from the head", {1, 1}, {99, 1}, 3, 3, 1, {0, 0}, {100, 0}, {{0, 0}, {100, 0}}, {1, 1, 2, 2}, 1},
        {"bridge from the tail", {99, 1}, {1, 1}, 2, 2, 1, {100, 0}, {0, 0}, {{0, 0}, {100, 0}}, {2, 1, 2, 1}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLinesObj chain;
        CStraightLine* first = FreeLine(PointF(0, 0), PointF(100, 0));
        ASSERT_TRUE(chain.AddLine(first, -1, -1));
        CStraightLine* line = FreeLine(c.a, c.b);
        ASSERT_TRUE(chain.AddLine(line, c.codeA, c.codeB));
        ASSERT_EQ(chain.GetMemberCount(), 2);
        EXPECT_EQ(chain.GetMember(c.newIndex), line);
        ExpectAt(line->GetStartPos(), c.start.X, c.start.Y);
        ExpectAt(line->GetEndPos(), c.end.X, c.end.Y);
        ASSERT_EQ(chain.Joints.size(), c.at.size());
        for (size_t j = 0; j < c.at.size(); ++j)
            ExpectAt(chain.Joints[j].Point.GetPos(), c.at[j].X, c.at[j].Y);
        EXPECT_EQ(Codes(chain), c.codes);
        EXPECT_EQ(chain.Closed, c.closed);
        EXPECT_TRUE(line->SelectState & 0x1020);
        // The frame covers the members with a margin of 5.
        EXPECT_LE(chain.CenterX - chain.Width / 2, std::min({c.start.X, c.end.X, 0.0f}) - 5 + 1e-3f);
    }
}

TEST(Chain, AddLineToAnEmptyOrClosedChain)
{
    CLinesObj chain;
    EXPECT_FALSE(chain.AddLine(nullptr, -1, -1));
    ASSERT_TRUE(chain.AddLine(FreeLine(PointF(10, 10), PointF(60, 30)), -1, -1));
    EXPECT_EQ(Codes(chain), (std::vector<int>{-1, 1, 2, -1}));
    ExpectAt(chain.Joints[0].Point.GetPos(), 10, 10);
    ExpectAt(chain.Joints[1].Point.GetPos(), 60, 30);
    ExpectAt(chain.GetCenter(), 35, 20);
    EXPECT_EQ(chain.Labels.GetCount(), 1);
    const int points = chain.GetConnectPointCount();
    ASSERT_TRUE(chain.AddLine(FreeLine(PointF(61, 31), PointF(100, 100)), 2, -1));
    // Re-fitted, not placed afresh: one label and one set of connection points.
    EXPECT_EQ(chain.Labels.GetCount(), 1);
    EXPECT_EQ(chain.GetConnectPointCount(), points);
    ASSERT_TRUE(chain.AddLine(FreeLine(PointF(99, 99), PointF(11, 11)), 2, 2));
    EXPECT_EQ(chain.Closed, 1);
    std::unique_ptr<CStraightLine> refused(FreeLine(PointF(0, 0), PointF(5, 5)));
    EXPECT_FALSE(chain.AddLine(refused.get(), -1, 3));
    EXPECT_EQ(chain.GetMemberCount(), 3);
}

TEST(Chain, JoinToLinesInJoinMode)
{
    {
        // A line selected: both go into a new chain, which is selected alone.
        Page p;
        CStraightLine* old = p.Place(PointF(0, 100), PointF(100, 100));
        p.view.Select(old, FALSE);
        CStraightLine* drawn = p.Draw(CPoint(101, 101), CPoint(150, 150), LINE_MODE_JOIN);
        CLinesObj* chain = OnlyChain(p.doc);
        ASSERT_NE(chain, nullptr);
        EXPECT_EQ(chain->GetMember(0), old);
        EXPECT_EQ(chain->GetMember(1), drawn);
        EXPECT_EQ(Codes(*chain), (std::vector<int>{-1, 1, 2, 1, 2, -1}));
        ExpectAt(drawn->GetStartPos(), 100, 100);
        EXPECT_EQ(p.view.GetSelection(), std::vector<CBaseObj*>{chain});
        EXPECT_EQ(drawn->CreationMode, LINE_MODE_DONE);
        EXPECT_EQ(p.doc.RecordedActions(), std::vector<UINT>{kAddShape});

        // That open chain selected: the next line joins it at its tail.
        CStraightLine* next = p.Draw(CPoint(149, 151), CPoint(200, 100), LINE_MODE_JOIN);
        ASSERT_EQ(OnlyChain(p.doc), chain);
        EXPECT_EQ(chain->GetMember(2), next);
        ExpectAt(next->GetStartPos(), 150, 150);
        EXPECT_EQ(chain->Joints.size(), 4u);
    }
    {
        // A closed chain selected: the line stands alone and glues.
        Page p;
        auto* chain = new CLinesObj;
        p.doc.AddObject(chain);
        chain->AddLine(FreeLine(PointF(0, 0), PointF(100, 0)), -1, -1);
        chain->AddLine(FreeLine(PointF(100, 0), PointF(50, 80)), 2, -1);
        chain->AddLine(FreeLine(PointF(50, 80), PointF(0, 0)), 2, 2);
        ASSERT_EQ(chain->Closed, 1);
        p.view.Select(chain, FALSE);
        CStraightLine* drawn = p.Draw(CPoint(1, 1), CPoint(-60, -60), LINE_MODE_JOIN);
        EXPECT_EQ(chain->GetMemberCount(), 3);
        EXPECT_EQ(p.doc.GetObjects().GetCount(), 2);
        EXPECT_EQ(p.view.GetSelection(), std::vector<CBaseObj*>{drawn});
    }
    {
        // A shape that is no line selected: the line stands alone and glues to its point.
        Page p;
        Target* t = p.AddTarget(200, 150, 100, 50);
        p.view.Select(t, FALSE);
        CStraightLine* drawn = p.Draw(CPoint(251, 152), CPoint(400, 300), LINE_MODE_JOIN);
        EXPECT_EQ(p.doc.GetObjects().GetCount(), 2);
        EXPECT_EQ(p.view.GetSelection(), std::vector<CBaseObj*>{drawn});
        EXPECT_EQ(drawn->StartRec, (ConnectionRecord{1, 1, t->ObjectId, 0}));
        ASSERT_EQ(t->ConnectInfo.size(), 1u);
        EXPECT_EQ(p.doc.RecordedActions(), std::vector<UINT>{kAddShape});
    }
}

TEST(Chain, FrameResizeRefitsTheMembers)
{
    CLinesObj chain;
    CStraightLine* a = FreeLine(PointF(0, 0), PointF(100, 0));
    CStraightLine* b = FreeLine(PointF(100, 0), PointF(100, 80));
    chain.AddLine(a, -1, -1);
    chain.AddLine(b, 2, -1);
    // Members' bounds (0, 0)-(102, 82) grown by 5.
    EXPECT_FLOAT_EQ(chain.Width, 112);
    EXPECT_FLOAT_EQ(chain.Height, 92);
    ExpectAt(chain.GetCenter(), 51, 41);
    chain.ResizeByHandle(20, 0, HANDLE_RIGHT);
    ExpectAt(chain.GetCenter(), 61, 41);
    // Each end keeps its place relative to the frame.
    ExpectAt(a->GetStartPos(), 61 + 132 * (-51.0f / 112), 0);
    ExpectAt(b->GetEndPos(), 61 + 132 * (49.0f / 112), 80);
    ExpectAt(a->GetEndPos(), b->GetStartPos().X, b->GetStartPos().Y);
    Gdiplus::RectF r;
    chain.Path.Path.GetBounds(&r);
    EXPECT_NEAR(r.X + r.Width, 61 + 132 * (49.0f / 112), 1e-3);
}

TEST(Chain, HostileJointCountsFailCleanly)
{
    for (int declared : {-1, 1000000, 0x7FFFFFFF}) {
        SCOPED_TRACE(declared);
        Page p;
        EXPECT_THROW(LoadShapes(p.doc, ChainFixture(0, 4, declared)), CArchiveException);
        EXPECT_EQ(p.doc.GetObjects().GetCount(), 0);
    }
}

TEST(Chain, JointsThatDoNotFitTheMembersLoadDrawAndMove)
{
    for (int joints : {0, 2}) {
        SCOPED_TRACE(joints);
        Page p;
        LoadShapes(p.doc, ChainFixture(1, joints));
        CLinesObj* chain = OnlyChain(p.doc);
        ASSERT_NE(chain, nullptr);
        DcCanvas c(160, 110);
        chain->Draw(c.dc());
        chain->MoveBy(PointF(3, 4));
        ExpectAt(chain->GetMember(0)->GetStartPos(), 23, 24);
        // The joint operations do nothing.
        const std::vector<int> codes = Codes(*chain);
        chain->MoveAdjustHandle(1100, 500, 500);
        chain->MoveAdjustHandle(1101, 500, 500);
        ExpectAt(chain->GetMember(0)->GetStartPos(), 23, 24);
        PointF at(23, 24);
        EXPECT_EQ(chain->HitChainEnd(&at), -1);
        std::unique_ptr<CStraightLine> refused(FreeLine(PointF(23, 24), PointF(0, 0)));
        EXPECT_FALSE(chain->AddLine(refused.get(), -1, 3));
        chain->HitCode = 10;
        chain->EndTrack(0, 23, 84);
        EXPECT_EQ(Codes(*chain), codes);
        EXPECT_EQ(chain->GetMemberCount(), 3);
        // A line drawn in join mode with it selected stands alone.
        chain->Closed = 0;
        p.view.Select(chain, FALSE);
        CStraightLine* drawn = p.Draw(CPoint(24, 25), CPoint(0, 200), LINE_MODE_JOIN);
        EXPECT_EQ(p.doc.GetObjects().GetCount(), 2);
        EXPECT_EQ(p.view.GetSelection(), std::vector<CBaseObj*>{drawn});
        EXPECT_EQ(chain->GetMemberCount(), 3);
    }
}
