#include "document/kanvo_doc.h"
#include "support/pack_test_support.h"

#include <gtest/gtest.h>

using Gdiplus::PointF;

// Glue records hold the pack code of the shape at their other end, and follow when a group is
// made and when it is taken apart.
TEST(PackDoc, GlueRecordsFollowPackCodes)
{
    CKanvoDoc doc;
    auto* outside = new TestBox(300, 50, 40, 40);
    auto* a = new TestBox(50, 50, 40, 40);
    auto* c = new TestConnector;
    c->Start = {0, 1, a->ObjectId, 0};
    c->End = {1, 2, outside->ObjectId, 0};
    a->ConnectInfo = {{0, 1, c->ObjectId, 0}};
    outside->ConnectInfo = {{1, 2, c->ObjectId, 0}, {2, 1, 987654, 42}};
    auto* g = new CPackObj(CPoint(0, 0), CPoint(0, 0));
    g->AppendMember(a);
    g->AppendMember(c);
    doc.AddObject(outside);
    doc.AddObject(g);
    EXPECT_EQ(a->Document, &doc);
    g->AssignPackCode();
    g->UpdateLinkPackCodes();
    const int code = g->PackCode;
    EXPECT_EQ(c->Start.PackCode, code);
    EXPECT_EQ(c->End.PackCode, 0);
    EXPECT_EQ(a->ConnectInfo[0].PackCode, code);
    EXPECT_EQ(outside->ConnectInfo[0].PackCode, code);
    EXPECT_EQ(outside->ConnectInfo[1].PackCode, 42); // names no shape: kept

    g->ReleasePackCodes();
    EXPECT_EQ(c->Start.PackCode, 0);
    EXPECT_EQ(a->ConnectInfo[0].PackCode, 0);
    EXPECT_EQ(outside->ConnectInfo[0].PackCode, 0);
}

TEST(PackDoc, ConnectorEndsFindConnectionPointsOfMembers)
{
    CKanvoDoc doc;
    auto* inner = new CPackObj;
    auto* deep = new TestBox(200, 200, 40, 40);
    inner->AppendMember(deep);
    auto* a = new TestBox(50, 50, 40, 40);
    auto* g = new CPackObj(CPoint(0, 0), CPoint(0, 0));
    g->AppendMember(a);
    g->AppendMember(inner);
    doc.AddObject(g);
    auto* c = new TestConnector;
    doc.AddObject(c);

    struct Row {
        PointF at;
        CBaseObj* target;
        int index;
    } rows[] = {
        {a->GetConnectPointPos(nullptr, 1), a, 1},
        {deep->GetConnectPointPos(nullptr, 3), deep, 3},
        {PointF(120, 120), nullptr, -1},
    };
    for (const Row& row : rows) {
        PointF p = row.at;
        EXPECT_EQ(c->FindConnectionTarget(1, &p, TRUE), row.target);
        p = row.at;
        int index = 99;
        EXPECT_EQ(g->FindMemberConnectPoint(&p, &index), row.target);
        EXPECT_EQ(index, row.index);
    }
}

TEST(PackDoc, HideConnectPointsReachesShapesAtAnyDepth)
{
    CPackObj g;
    auto* inner = new CPackObj;
    auto* deep = new TestBox(200, 200, 40, 40);
    auto* a = new TestBox(50, 50, 40, 40);
    inner->AppendMember(deep);
    g.AppendMember(a);
    g.AppendMember(inner);
    g.HideConnectPoints(TRUE);
    for (TestBox* b : {a, deep})
        for (int i = 0; i < b->GetConnectPointCount(); ++i)
            EXPECT_EQ(b->GetConnectPoint(i)->GetVisible(), CPT_HIT_ONLY);
    g.HideConnectPoints(FALSE);
    EXPECT_EQ(deep->GetConnectPoint(0)->GetVisible(), CPT_SHOWN);
}

TEST(PackDoc, BoundsAndHitsComeFromTheMembers)
{
    CPackObj g;
    auto* a = new TestBox(50, 50, 40, 40);
    auto* b = new TestBox(150, 100, 20, 20);
    g.AppendMember(a);
    g.AppendMember(b);
    const Gdiplus::RectF r = g.GetBounds(nullptr, TRUE);
    EXPECT_FLOAT_EQ(r.X, 30);
    EXPECT_FLOAT_EQ(r.Y, 30);
    EXPECT_FLOAT_EQ(r.GetRight(), 160);
    EXPECT_FLOAT_EQ(r.GetBottom(), 110);
    EXPECT_FLOAT_EQ(g.Frame.Width, 130);
    EXPECT_TRUE(g.HitTest(150, 100));
    EXPECT_TRUE(g.HitTest(40, 40));
    EXPECT_FALSE(g.HitTest(100, 80)); // between the members
    g.UpdateBounds();
    for (CBaseObj* m : {static_cast<CBaseObj*>(a), static_cast<CBaseObj*>(b)}) {
        CRect both;
        both.UnionRect(g.RepaintRect, m->RepaintRect);
        EXPECT_EQ(both, g.RepaintRect);
    }
}

// Dropping a small group glues free connector ends that meet its members' connection points; a
// group dragged as a frame does not.
TEST(PackDoc, DroppedSmallGroupsGlueFreeEnds)
{
    for (int items : {5, 20}) {
        CKanvoDoc doc;
        auto* g = new CPackObj(CPoint(0, 0), CPoint(0, 0));
        auto* a = new TestBox(50, 50, 40, 40);
        g->AppendMember(a);
        for (int i = 1; i < items; ++i)
            g->AppendMember(new TestBox(30 + 30 * float(i), 300, 20, 20));
        g->CountItems();
        g->AssignPackCode();
        doc.AddObject(g);
        Gdiplus::RectF f;
        g->GetBounds(&f, TRUE);
        g->SetPosition(PointF(f.X + f.Width / 2, f.Y + f.Height / 2), f.Width, f.Height, 0);
        g->SetSelectBits(SELECT_SELECTED, TRUE);
        auto* c = new TestConnector;
        c->StartPos = PointF(100, 50);
        doc.AddObject(c);

        // a's right connection point (70, 50) is dropped onto the connector's free start.
        g->BeginTrack(0, 50, 50);
        ASSERT_EQ(g->HitCode, 1000);
        g->TrackHandle(g->HitCode, 65, 50);
        g->TrackHandle(g->HitCode, 80, 50);
        g->EndTrack(0, 80, 50);
        EXPECT_FLOAT_EQ(a->CenterX, 80) << items;
        if (items <= CPackObj::kFrameDragItems) {
            EXPECT_EQ(c->Start.Index, 1) << items;
            EXPECT_EQ(c->Start.ObjID, a->ObjectId);
            ASSERT_EQ(a->ConnectInfo.size(), 1u);
            EXPECT_EQ(a->ConnectInfo[0].ObjID, c->ObjectId);
        } else {
            EXPECT_LT(c->Start.Index, 0) << items;
            EXPECT_TRUE(a->ConnectInfo.empty());
        }
    }
}

// Each mouse operation that changes the group records one undo step; one that changes nothing
// records none.
TEST(PackDoc, MouseOperationsRecordTheirUndoStep)
{
    struct Row {
        const char* what;
        PointF press;
        std::vector<PointF> moves;
        std::vector<UINT> recorded;
    } rows[] = {
        {"move", {50, 50}, {{60, 55}}, {51454}},
        {"rotate", {100, -25}, {{180, 50}}, {51455}},
        {"resize", {200, 50}, {{230, 50}}, {51458}},
        {"resize by nothing", {200, 50}, {{200, 50}}, {}},
        {"rotate by nothing", {100, -25}, {{100, -40}}, {}},
    };
    for (const Row& row : rows) {
        CKanvoDoc doc;
        auto* g = new CPackObj(CPoint(0, 0), CPoint(0, 0));
        g->AppendMember(new TestBox(50, 50, 40, 40));
        g->AppendMember(new TestBox(150, 50, 40, 40));
        g->CountItems();
        doc.AddObject(g);
        g->SetPosition(PointF(100, 50), 200, 100, 0);
        g->SetSelectBits(SELECT_SELECTED, TRUE);
        g->BeginTrack(0, int(row.press.X), int(row.press.Y));
        for (PointF p : row.moves)
            g->TrackHandle(g->HitCode, int(p.X), int(p.Y));
        g->EndTrack(0, 0, 0);
        EXPECT_EQ(doc.RecordedActions(), row.recorded) << row.what;
        if (row.recorded.empty()) {
            EXPECT_FLOAT_EQ(g->Width, 200) << row.what;
            EXPECT_FLOAT_EQ(g->Angle, 0) << row.what;
        }
    }
}
