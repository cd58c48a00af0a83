#include "document/kanvo_doc.h"
#include "support/pack_test_support.h"

#include <gtest/gtest.h>

using Gdiplus::PointF;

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
