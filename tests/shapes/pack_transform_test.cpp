#include "shapes/frame_math.h"
#include "support/pack_test_support.h"

#include <gtest/gtest.h>
#include <memory>

using Gdiplus::PointF;

namespace {

// A group 200 x 100 with its top-left corner at (0, 0), holding the given members, placed the
// way the Group command places it, and selected.
std::unique_ptr<CPackObj> Group200x100(std::vector<CBaseObj*> members)
{
    auto g = std::make_unique<CPackObj>(CPoint(0, 0), CPoint(0, 0));
    for (CBaseObj* m : members)
        g->AppendMember(m);
    g->AssignPackCode();
    g->CountItems();
    g->SetPosition(PointF(100, 50), 200, 100, 0);
    g->SetSelectBits(SELECT_SELECTED, TRUE);
    return g;
}

// Presses at a point, drags through the given points and releases at the last.
void Drag(CPackObj& g, PointF from, std::vector<PointF> path)
{
    g.BeginTrack(0, int(from.X), int(from.Y));
    for (PointF p : path)
        g.TrackHandle(g.HitCode, int(p.X), int(p.Y));
    const PointF end = path.empty() ? from : path.back();
    g.EndTrack(0, int(end.X), int(end.Y));
}

} // namespace

TEST(PackTransform, RightHandleRefitsMembers)
{
    auto* m = new TestBox(150, 50, 100, 100);
    auto g = Group200x100({m});
    // Drag the right handle (at (200, 50)) by 100.
    g->BeginTrack(0, 200, 50);
    ASSERT_EQ(g->HitCode, 103);
    g->TrackHandle(g->HitCode, 300, 50);
    g->EndTrack(0, 300, 50);
    EXPECT_FLOAT_EQ(g->Width, 300);
    EXPECT_FLOAT_EQ(g->CenterX - g->Width / 2, 0); // the left edge stays
    EXPECT_FLOAT_EQ(m->Width, 150);
    EXPECT_FLOAT_EQ(m->CenterX, 225); // still the right half
    EXPECT_FLOAT_EQ(m->Height, 100);
    EXPECT_FLOAT_EQ(m->HandlePos(HANDLE_RIGHT).X, 300);
}

TEST(PackTransform, MemberTurnedAgainstTheFrameTakesWidthIntoHeight)
{
    auto* m = new TestBox(100, 50, 40, 60);
    auto g = Group200x100({m});
    m->Angle2 = 90;
    g->ResizeByHandle(100, 0, HANDLE_RIGHT);
    EXPECT_NEAR(m->Height, 60 + 100 * 60.0f / 200, 1e-3);
    EXPECT_NEAR(m->Width, 40, 1e-3);
}

TEST(PackTransform, TurnedGroupKeepsTheOppositeCorner)
{
    auto* m = new TestBox(60, 40, 40, 30);
    auto g = Group200x100({m});
    const PointF pivot = g->HandlePos(HANDLE_PIVOT);
    g->RotateAt(30, pivot.X, pivot.Y);
    g->AddAngle2(30);
    const PointF topLeft = g->HandlePos(HANDLE_TOP_LEFT);
    g->ResizeByHandle(40, 20, HANDLE_BOTTOM_RIGHT);
    EXPECT_NEAR(g->HandlePos(HANDLE_TOP_LEFT).X, topLeft.X, 0.01);
    EXPECT_NEAR(g->HandlePos(HANDLE_TOP_LEFT).Y, topLeft.Y, 0.01);
    // The member keeps its place relative to the turned frame: its centre, turned back about the
    // group centre, lies where the ratios put it.
    const PointF c = RotatePointAbout(m->GetCenter(), -30, g->GetCenter());
    EXPECT_NEAR(c.X - g->CenterX, (60.0f - 100) / 200 * 240, 0.01);
    EXPECT_NEAR(c.Y - g->CenterY, (40.0f - 50) / 100 * 120, 0.01);
}

// Groups of more than 10 items show a frame while a handle is dragged and change their members
// once on release; the result is that of a small group dragged the same way.
TEST(PackTransform, LargeGroupsDragAFrameAndApplyOnRelease)
{
    auto members = [](int n) {
        std::vector<CBaseObj*> v;
        for (int i = 0; i < n; ++i)
            v.push_back(new TestBox(10 + 18 * float(i), 50, 16, 80));
        return v;
    };
    auto small = Group200x100(members(10));
    auto large = Group200x100(members(11));
    EXPECT_EQ(small->ItemCount, 10);
    EXPECT_EQ(large->ItemCount, 11);
    const std::vector<PointF> path = {{250, 50}, {300, 50}};
    const float before = large->GetMember(10)->Width;

    large->BeginTrack(0, 200, 50);
    for (PointF p : path)
        large->TrackHandle(large->HitCode, int(p.X), int(p.Y));
    // While dragging: the members and the group stay, the frame covers the whole change.
    EXPECT_EQ(large->GetMember(10)->Width, before);
    EXPECT_EQ(large->Width, 200);
    EXPECT_FLOAT_EQ(large->DragFrame[1].X, 300);
    EXPECT_FLOAT_EQ(large->DragFrame[0].X, 0);
    EXPECT_EQ(large->DragHandle, HANDLE_RIGHT);
    large->EndTrack(0, 300, 50);
    Drag(*small, PointF(200, 50), path);

    EXPECT_FLOAT_EQ(large->Width, 300);
    EXPECT_FLOAT_EQ(small->Width, 300);
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(large->GetMember(i)->CenterX, small->GetMember(i)->CenterX, 1e-3) << i;
        EXPECT_NEAR(large->GetMember(i)->Width, small->GetMember(i)->Width, 1e-3) << i;
    }
}

TEST(PackTransform, LargeGroupTurnsOnceOnRelease)
{
    std::vector<CBaseObj*> v;
    for (int i = 0; i < 11; ++i)
        v.push_back(new TestBox(10 + 18 * float(i), 50, 16, 80));
    auto g = Group200x100(v);
    CBaseObj* first = g->GetMember(0);
    const PointF start = first->GetCenter();
    const PointF rot = g->HandlePos(HANDLE_ROTATE);
    g->BeginTrack(0, int(rot.X), int(rot.Y));
    ASSERT_EQ(g->HitCode, 108);
    // A quarter turn: the mouse to the right of the pivot (100, 50).
    g->TrackHandle(g->HitCode, 180, 50);
    EXPECT_EQ(first->GetCenter().X, start.X);
    EXPECT_EQ(g->Angle, 0);
    EXPECT_NE(g->DragAngle, 0);
    const float turn = g->DragAngle;
    g->EndTrack(0, 180, 50);
    EXPECT_FLOAT_EQ(g->Angle, turn);
    EXPECT_FLOAT_EQ(g->Angle2, turn);
    const PointF want = RotatePointAbout(start, turn, PointF(100, 50));
    EXPECT_NEAR(first->CenterX, want.X, 1e-3);
    EXPECT_NEAR(first->CenterY, want.Y, 1e-3);
}

TEST(PackTransform, BodyDragMovesMembersOnReleaseAndHonoursLocks)
{
    struct Row {
        DWORD lock;
        PointF moved;
    } rows[] = {
        {0, {30, 20}},
        {LOCK_X, {0, 20}},
        {LOCK_X | LOCK_Y, {0, 0}},
    };
    for (const Row& row : rows) {
        auto* m = new TestBox(50, 50, 20, 20);
        auto g = Group200x100({m});
        g->LockState = row.lock;
        Drag(*g, PointF(50, 50), {{60, 60}, {80, 70}});
        EXPECT_FLOAT_EQ(m->CenterX, 50 + row.moved.X) << row.lock;
        EXPECT_FLOAT_EQ(m->CenterY, 50 + row.moved.Y) << row.lock;
        EXPECT_FLOAT_EQ(g->CenterX, 100 + row.moved.X) << row.lock;
        EXPECT_EQ(g->HitCode, -1);
        EXPECT_EQ(g->PendingAction, 0);
    }
}

TEST(PackTransform, NestedGroupRefitsItsOwnMembers)
{
    // An inner group filling the right half of the outer one, holding one box that fills it.
    auto* box = new TestBox(150, 50, 100, 100);
    auto* inner = new CPackObj;
    inner->AppendMember(box);
    inner->SetPosition(PointF(150, 50), 100, 100, 0);
    auto g = Group200x100({inner});
    g->ResizeByHandle(100, 0, HANDLE_RIGHT);
    EXPECT_FLOAT_EQ(inner->Width, 150);
    EXPECT_FLOAT_EQ(inner->CenterX, 225);
    EXPECT_FLOAT_EQ(box->Width, 150);
    EXPECT_FLOAT_EQ(box->CenterX, 225);
    g->MoveMembersBy(PointF(10, 0));
    EXPECT_FLOAT_EQ(box->CenterX, 235);
    EXPECT_FLOAT_EQ(inner->CenterX, 235);
}
