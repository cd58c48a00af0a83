// Link handles: gluing and ungluing on both sides through a life cycle of drags, following moves,
// turns and resizes, the order of the handle hit test, drawing in the connection-point tool, the
// scale of a drop on a shape of no width, copies of glued shapes and of groups holding them, and
// link numbers that name no link.

#include "multipath_test_support.h"

#include "parametric/net_topo.h"
#include "parametric/remark_obj.h"
#include "shapes/pack_obj.h"
#include "support/tool_state_print.h"

using namespace multipath_test;

namespace {

// The target's connection points: top (400, 275), right (450, 300), bottom (400, 325), left
// (350, 300). The callout's tip starts at (100, 160).
struct Scene {
    Page p;
    Target* target = p.AddTarget(400, 300, 100, 50);
    CRemarkObj* callout = Add<CRemarkObj>(p, 1, 200, 100, 120, 60);

    // Whether the target holds the mirror of link k.
    bool TargetMirrors(int k)
    {
        for (const ConnectionRecord& r : target->ConnectInfo)
            if (r.ObjID == callout->ObjectId && r.Port == k)
                return true;
        return false;
    }
};

CPoint Round(PointF p)
{
    return CPoint(int(std::lround(p.X)), int(std::lround(p.Y)));
}

} // namespace

TEST(Links, LifeCycleGluesAndUngluesOnBothSides)
{
    Scene s;
    CRemarkObj* c = s.callout;
    struct Step {
        const char* what;
        std::function<void()> act;
        bool glued;
        int index; // the connection point, when glued
    };
    const Step steps[] = {
        {"dropped within 8 of the right point",
         [&] {
             Page::Drag(c, Round(LinkAt(*c, 0)), {{445, 305}});
         },
         true, 1},
        {"the target moves: the tip follows",
         [&] {
             s.target->Offset(10, 20);
             EXPECT_TRUE(Near(LinkAt(*c, 0), PointF(460, 320)));
         },
         true, 1},
        {"a one-pixel drag unglues it at once",
         [&] {
             c->BeginTrack(0, 460, 320);
             c->TrackMouse(0, 461, 320);
         },
         false, -1},
        {"dropped back, it glues with fresh records", [&] { c->EndTrack(0, 461, 320); }, true, 1},
        {"dropped far from any point, it stays free",
         [&] {
             Page::Drag(c, Round(LinkAt(*c, 0)), {{600, 600}});
         },
         false, -1},
        {"dropped on the bottom point",
         [&] {
             Page::Drag(c, {600, 600}, {{412, 343}});
         },
         true, 2},
        {"the target goes away", [&] { s.target->DetachConnectors(); }, false, -1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        const ConnectionRecord& r = c->LinkRecords[0];
        if (step.glued) {
            EXPECT_EQ(r, (ConnectionRecord{step.index, 0, s.target->ObjectId, s.target->PackCode}));
            EXPECT_TRUE(s.TargetMirrors(0));
        } else {
            EXPECT_EQ(r, CMultiConVector::kFreeLink);
            if (std::string(step.what) != "the target goes away") {
                EXPECT_FALSE(s.TargetMirrors(0));
            }
        }
    }
    EXPECT_EQ(c->HitCode, HIT_NONE);
}

TEST(Links, DisconnectAllFreesEveryLinkAndTellsTheTargets)
{
    Page p;
    Target* left = p.AddTarget(100, 300, 60, 40);
    Target* right = p.AddTarget(400, 300, 60, 40);
    auto* net = Add<CNetTopo>(p, 7, 250, 100, 120, 40);
    net->Connect(3, 0, left);
    left->AddConnection(3, 0, net);
    net->Connect(1, 1, right);
    right->AddConnection(1, 1, net);
    net->Disconnect(-1);
    EXPECT_EQ(net->LinkRecords[0], CMultiConVector::kFreeLink);
    EXPECT_EQ(net->LinkRecords[1], CMultiConVector::kFreeLink);
    EXPECT_TRUE(left->ConnectInfo.empty());
    EXPECT_TRUE(right->ConnectInfo.empty());
}

TEST(Links, OneGluedOneFreeThroughMovesTurnsAndResizes)
{
    Page p;
    p.AddTarget(100, 400, 60, 40);
    // Rails at (250, 100), 120 x 40: links at (210, 100) and (290, 100).
    auto* net = Add<CNetTopo>(p, 7, 250, 100, 120, 40);
    Page::Drag(net, Round(LinkAt(*net, 0)), {{70, 402}}); // onto the target's left point (70, 400)
    ASSERT_GE(net->LinkRecords[0].Index, 0);
    const PointF glued = LinkAt(*net, 0);

    net->MoveBy(PointF(10, 5));
    EXPECT_TRUE(Near(LinkAt(*net, 0), glued)) << "moving: the glued link stays";
    EXPECT_TRUE(Near(LinkAt(*net, 1), PointF(300, 105))) << "moving: the free link goes along";

    net->RotateAt(90, net->CenterX, net->CenterY);
    EXPECT_TRUE(Near(LinkAt(*net, 0), glued)) << "turning: the glued link stays";
    EXPECT_TRUE(Near(LinkAt(*net, 1), PointF(260, 145), 0.01f)) << "turning: the free link turns about the centre";
    net->RotateAt(-90, net->CenterX, net->CenterY);

    // A resize re-places the free link from its scales (1/3 of the width right of the centre).
    net->ResizeByHandle(60, 0, 3);
    EXPECT_TRUE(Near(LinkAt(*net, 0), glued)) << "resizing: the glued link stays";
    EXPECT_NEAR(LinkAt(*net, 1).X, net->CenterX + net->Width / 3, 1e-3);
    // The outline reaches the glued link: a drop line from it up to the bottom rail.
    const PointF u(glued.X - net->CenterX, glued.Y - net->CenterY);
    EXPECT_TRUE(HasSegment(Segments(*net, 0), u, PointF(u.X, net->Height / 2)));
}

TEST(Links, HandleHitTestOrder)
{
    Page p;
    // A network hub with an adjustment handle at its centre, connection points at its sides and a
    // link pulled out to the right.
    auto* net = Add<CNetTopo>(p, 8, 200, 150, 100, 60);
    net->AddLinkHandle(PointF(300, 150), 0, 0, CMultiConVector::kFreeLink);
    net->BuildPath();
    auto* special = new CCtrlPt(PointF(220, 150), CPT_ADJUST | CPT_SEG_SPECIAL, CPT_SHOWN, 4);
    net->CptAlter.AddTail(special);
    struct Row {
        const char* what;
        bool selected;
        ToolState state;
        CPoint at;
        int code;
    };
    const Row rows[] = {
        {"unselected, on its body", false, ToolState::Idle, {200, 170}, HIT_NONE},
        {"unselected, connection point in the tool",
         false,
         ToolState::ConnectPointArmed,
         {250, 150},
         HIT_CONNECT_POINT + 1},
        {"unselected, connection point outside the tool", false, ToolState::Idle, {250, 150}, HIT_NONE},
        {"selected, connection point in the tool",
         true,
         ToolState::ConnectPointDrag,
         {200, 120},
         HIT_CONNECT_POINT + 0},
        {"frame handle over the connection point it covers", true, ToolState::Idle, {250, 150}, HIT_SIZE_HANDLE + 3},
        {"link handle", true, ToolState::Idle, {300, 150}, HIT_LINK_HANDLE + 0},
        {"adjustment handle", true, ToolState::Idle, {200, 150}, HIT_ADJUST_HANDLE + 0},
        {"adjustment handle of the special family", true, ToolState::Idle, {221, 150}, HIT_SPECIAL_ADJUST},
        {"body", true, ToolState::Idle, {215, 170}, HIT_BODY},
        {"nothing", true, ToolState::Idle, {400, 400}, HIT_NONE},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        net->SetSelectBits(SELECT_SELECTED, r.selected ? TRUE : FALSE);
        p.view.ActionState = r.state;
        EXPECT_EQ(net->HitTestHandle(r.at.x, r.at.y), r.code);
    }
}

TEST(Links, LinkHandlesAreNotDrawnInTheConnectionPointTool)
{
    for (const ToolState state : {ToolState::Idle, ToolState::ConnectPointArmed}) {
        SCOPED_TRACE(state);
        Page p;
        auto* c = Add<CRemarkObj>(p, 3, 150, 60, 60, 40); // tip at (100, 100)
        p.view.ActionState = state;
        canvas_test::Canvas canvas;
        c->DrawCtrlPts(&canvas.mem);
        const PointF tip = LinkAt(*c, 0);
        EXPECT_EQ(IsPaper(canvas.At(int(tip.X), int(tip.Y))), state == ToolState::ConnectPointArmed);
    }
}

TEST(Links, DropOnAShapeOfNoWidthStoresTenTimesTheDistance)
{
    Page p;
    auto* c = Add<CRemarkObj>(p, 1, 200, 100, 0.05f, 60);
    Page::Drag(c, Round(LinkAt(*c, 0)), {{230, 140}});
    const CCtrlPt* h = c->LinkHandleAt(0);
    EXPECT_NEAR(h->XScale, 300, 1e-3);
    EXPECT_NEAR(h->YScale, 40.0f / 60, 1e-5);
}

TEST(Links, CopiesAreFreeAndCopiedGroupsRelinkBothSides)
{
    Scene s;
    Page::Drag(s.callout, Round(LinkAt(*s.callout, 0)), {{447, 300}});
    ASSERT_GE(s.callout->LinkRecords[0].Index, 0);

    std::unique_ptr<CBaseObj> clone(s.callout->Clone(&s.p.doc));
    auto* copy = dynamic_cast<CRemarkObj*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(Near(LinkAt(*copy, 0), LinkAt(*s.callout, 0))) << "same place";
    EXPECT_EQ(copy->LinkRecords[0], CMultiConVector::kFreeLink) << "never glued";

    // A group of both: its copy holds a callout glued to the copied target, on both sides.
    CPackObj* group = line_test::Group(s.p, {s.target, s.callout});
    group->UpdateLinkPackCodes();
    std::unique_ptr<CBaseObj> groupCopy(group->Clone(&s.p.doc));
    auto* g = dynamic_cast<CPackObj*>(groupCopy.get());
    ASSERT_NE(g, nullptr);
    CRemarkObj* c2 = nullptr;
    CExtendObj* t2 = nullptr;
    for (CBaseObj* m : g->GetMembers()) {
        if (auto* r = dynamic_cast<CRemarkObj*>(m))
            c2 = r;
        else
            t2 = AsExtendObj(m);
    }
    ASSERT_TRUE(c2 && t2);
    EXPECT_EQ(c2->LinkRecords[0], (ConnectionRecord{1, 0, t2->ObjectId, t2->PackCode}));
    ASSERT_EQ(t2->ConnectInfo.size(), 1u);
    EXPECT_EQ(t2->ConnectInfo[0].ObjID, c2->ObjectId);
    EXPECT_EQ(t2->ConnectInfo[0].Port, 0);
}

TEST(Links, LinkNumbersNamingNoLinkAreIgnored)
{
    Scene s;
    CRemarkObj* c = s.callout;
    const PointF tip = LinkAt(*c, 0);
    // A target record whose port names no link of the callout.
    s.target->ConnectInfo.push_back({1, 5, c->ObjectId, c->PackCode});
    s.target->UpdateConnectors();
    s.target->DetachConnectors();
    c->Disconnect(7);
    c->ClearConnection(-3);
    c->MoveConnectedEnd(1, PointF(0, 0));
    c->Connect(0, 9, s.target);
    EXPECT_TRUE(Near(LinkAt(*c, 0), tip));
    EXPECT_EQ(c->LinkRecords.size(), 1u);

    // Handle and record lists of different lengths: only positions both hold are links.
    c->LinkRecords.clear();
    c->Connect(1, 0, s.target);
    c->MoveConnectedEnd(0, PointF(0, 0));
    EXPECT_TRUE(c->LinkRecords.empty());
    EXPECT_TRUE(Near(LinkAt(*c, 0), tip));
    c->LinkRecords.resize(3, CMultiConVector::kFreeLink);
    c->Connect(1, 2, s.target);
    EXPECT_EQ(c->LinkRecords[2], CMultiConVector::kFreeLink);
    c->Disconnect(-1);
    c->BuildPath();
    c->UpdateBounds();
}
