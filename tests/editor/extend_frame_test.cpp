#include "document/kanvo_doc.h"
#include "editor/kanvo_view.h"
#include "shapes/extend_obj.h"
#include "shapes/frame_math.h"
#include "support/point_expect.h"
#include "support/stack_doc.h"
#include "support/tool_state_print.h"

#include <gtest/gtest.h>

using Gdiplus::PointF;
using geometry_test::ExpectAt;

namespace {

// A 100 x 50 extended shape centred at (200, 150), placed the way the tools place one.
struct Placed {
    StackDoc doc;
    CKanvoView view;
    CExtendObj* shape = new CExtendObj;
    Placed()
    {
        doc.AddView(&view);
        doc.AddObject(shape);
        shape->SetPosition(PointF(200, 150), 100, 50, 0);
    }
};

} // namespace

TEST(ExtendObj, SetFrameLaysOutTheHandles)
{
    CExtendObj s;
    s.SetFrame(10.0f, 20.0f, 100.0f, 50.0f);
    ExpectAt(s.HandlePos(8), 60, -5);
    ExpectAt(s.HandlePos(9), 60, 45);
    EXPECT_EQ(s.CenterX, 60);
    EXPECT_EQ(s.CenterY, 45);
    ExpectAt(s.RotAnchor, 60, 20);
    EXPECT_EQ(s.Aspect, 0.5f);
    ExpectAt(s.HandlePos(4), 110, 70);

    // A frame without width or height keeps the last good aspect ratio.
    s.SetFrame(0.0f, 0.0f, 0.0f, 50.0f);
    EXPECT_EQ(s.Aspect, 0.5f);
    s.SetFrame(0.0f, 0.0f, 40.0f, 0.0f);
    EXPECT_EQ(s.Aspect, 0.5f);
}

TEST(ExtendObj, HandlesFollowTheAngle)
{
    CExtendObj s;
    s.Width = 100;
    s.Height = 50;
    s.Angle = 90;
    s.UpdateCtrlPts();
    ExpectAt(s.HandlePos(0), 25, -50);
    ExpectAt(s.HandlePos(8), 50, 0);
}

TEST(ExtendObj, RotationKeepsAngleInRangeAndCountsOnce)
{
    Placed p;
    CExtendObj& s = *p.shape;
    s.Angle = 170;
    s.RotateAt(100, 200, 150);
    EXPECT_NEAR(s.Angle, -90, 1e-3);

    s.Angle = 0;
    s.Angle2 = 0;
    s.UpdateCtrlPts();
    s.RotateAboutCtrlPt(90);
    EXPECT_NEAR(s.Angle, 90, 1e-3);
    EXPECT_NEAR(s.Angle2, 90, 1e-3);
    // The frame turned about the pivot (the centre): top-left went to the top-right side.
    ExpectAt(s.HandlePos(0), 225, 100);
    ExpectAt(s.GetCenter(), 200, 150);
}

TEST(ExtendObj, FourSideConnectionPointsOnPlacing)
{
    Placed p;
    CExtendObj& s = *p.shape;
    ASSERT_EQ(s.GetConnectPointCount(), 4);
    const float scales[4][2] = {{0, -0.5f}, {0.5f, 0}, {0, 0.5f}, {-0.5f, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(s.GetConnectPoint(i)->XScale, scales[i][0], 1e-6);
        EXPECT_NEAR(s.GetConnectPoint(i)->YScale, scales[i][1], 1e-6);
    }
    // Placing again appends four more.
    s.SetPosition(PointF(200, 150), 100, 50, 0);
    EXPECT_EQ(s.GetConnectPointCount(), 8);
}

TEST(ExtendObj, ConnectPointAddedOnARotatedShapeKeepsUnrotatedScales)
{
    Placed p;
    CExtendObj& s = *p.shape;
    s.Angle = 90;
    s.UpdateCtrlPts();
    const PointF top = s.HandlePos(1);
    s.AddConnectPoint(int(top.X), int(top.Y));
    CCtrlPt* pt = s.GetConnectPoint(4);
    ASSERT_NE(pt, nullptr);
    EXPECT_NEAR(pt->XScale, 0, 1e-4);
    EXPECT_NEAR(pt->YScale, -0.5f, 1e-4);

    // The side point placed by SetPosition sits there too and comes first in list order.
    PointF q(top.X + 8, top.Y);
    EXPECT_EQ(s.HitTestConnectPoint(&q), 0);
    ExpectAt(q, top.X, top.Y);
    PointF miss(top.X + 9, top.Y);
    EXPECT_EQ(s.HitTestConnectPoint(&miss), -1);
}

TEST(ExtendObj, HitCodesForHandlesBodyAndTool)
{
    Placed p;
    CExtendObj& s = *p.shape;
    // Unselected: the body only.
    EXPECT_EQ(s.HitTestHandle(150, 125), 1000);
    EXPECT_EQ(s.HitTestHandle(200, 150), 1000);
    EXPECT_EQ(s.HitTestHandle(400, 400), -1);

    s.SetSelectBits(SELECT_SELECTED, TRUE);
    const struct {
        int x, y, code;
    } cases[] = {
        {150, 125, 100}, {200, 125, 101}, {250, 125, 102}, {250, 150, 103}, {250, 175, 104}, {200, 175, 105},
        {150, 175, 106}, {150, 150, 107}, {200, 100, 108}, {206, 106, 108}, {207, 100, -1},  {220, 140, 1000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.HitTestHandle(c.x, c.y), c.code) << c.x << "," << c.y;
    // The hidden pivot (Visible 3) is never hit: the body answers.
    EXPECT_EQ(s.HitTestHandle(200, 150), 1000);
    // A handle that is not drawn but still hittable (Visible 2) counts.
    s.FrameHandles[9].SetVisible(2);
    EXPECT_EQ(s.HitTestHandle(200, 150), 109);

    // Width and aspect locked: only the rotation handle and the pivot among the frame handles.
    s.SetLockState(LOCK_WIDTH | LOCK_ASPECT);
    for (int n = 0; n < 8; ++n) {
        const PointF h = s.HandlePos(n);
        const int code = s.HitTestHandle(int(h.X), int(h.Y));
        EXPECT_TRUE(code == 1000 || code == -1) << n << ": " << code;
    }
    EXPECT_EQ(s.HitTestHandle(200, 100), 108);
    s.SetLockState(LOCK_ROTATION);
    EXPECT_EQ(s.HitTestHandle(200, 100), -1);
    EXPECT_EQ(s.HitTestHandle(150, 125), 100);

    // The connection-point tool finds points even on an unselected shape.
    s.SetSelectBits(SELECT_SELECTED, FALSE);
    p.view.ActionState = ToolState::ConnectPointArmed;
    EXPECT_EQ(s.HitTestHandle(250, 150), 201);
}

TEST(ExtendObj, CursorsByHandleAndAngle)
{
    CExtendObj s;
    s.Angle = 45;
    EXPECT_EQ(s.GetHandleCursor(100, 0), ViewCursor::SizeNs);
    s.Angle = -45;
    EXPECT_EQ(s.GetHandleCursor(100, 0), ViewCursor::SizeWe);
    s.Tracking = 1;
    EXPECT_EQ(s.GetHandleCursor(108, 0), ViewCursor::Rotating);
    EXPECT_EQ(s.GetHandleCursor(1005, 0x8), ViewCursor::AddOrCopy);
}

TEST(ExtendObj, CopyHasThePointsButNoGlue)
{
    Placed p;
    CExtendObj& s = *p.shape;
    s.ConnectInfo.push_back({1, 2, 57, 0});
    CExtendObj copy;
    s.CopyTo(&copy, &s, &p.doc);
    EXPECT_EQ(copy.GetConnectPointCount(), 4);
    EXPECT_TRUE(copy.ConnectInfo.empty());
    ExpectAt(copy.HandlePos(4), 250, 175);
    // Onto itself: nothing is lost or doubled.
    s.CopyTo(&s, &s, &p.doc);
    EXPECT_EQ(s.GetConnectPointCount(), 4);
    EXPECT_EQ(s.ConnectInfo.size(), 1u);
}

TEST(ExtendObj, GlueRecords)
{
    Placed p;
    CExtendObj& s = *p.shape;
    CBaseObj connector;
    connector.PackCode = 3;
    s.AddConnection(1, 2, &connector);
    s.AddConnection(1, 2, &connector);
    ASSERT_EQ(s.ConnectInfo.size(), 2u);
    EXPECT_EQ(s.ConnectInfo[0], (ConnectionRecord{1, 2, connector.ObjectId, 3}));
    s.RemoveConnection(1, 2, connector.ObjectId, 99);
    EXPECT_EQ(s.ConnectInfo.size(), 1u);
    s.RemoveConnection(0, 2, connector.ObjectId, 3);
    EXPECT_EQ(s.ConnectInfo.size(), 1u);
    // Records naming a missing connector or a point the shape lacks are skipped.
    s.ConnectInfo.push_back({99, 1, connector.ObjectId, 0});
    s.ConnectInfo.push_back({0, 1, 123456, 0});
    s.Offset(5, 5);
    s.DetachConnectors();
    EXPECT_EQ(s.ConnectInfo.size(), 3u);
    s.ClearConnections();
    EXPECT_TRUE(s.ConnectInfo.empty());
}

TEST(ExtendObj, BoundsAndRectInclusion)
{
    Placed p;
    CExtendObj& s = *p.shape;
    Gdiplus::RectF b = s.GetBounds(nullptr, TRUE);
    EXPECT_NEAR(b.X, 150, 1e-3);
    EXPECT_NEAR(b.Width, 100, 1e-3);
    EXPECT_TRUE(s.IsInsideRect(150, 125, 250, 175));
    EXPECT_FALSE(s.IsInsideRect(151, 125, 250, 175));
    s.RotateAboutCtrlPt(90);
    b = s.GetBounds(nullptr, TRUE);
    EXPECT_NEAR(b.X, 175, 1e-3);
    EXPECT_NEAR(b.Height, 100, 1e-3);
    s.UpdateBounds();
    // The repaint area covers the frame, the rotation handle and the connection points.
    const CRect& r = s.RepaintRect;
    EXPECT_LE(r.left, 175 - 7);
    const PointF rot = s.HandlePos(8);
    EXPECT_LE(r.left, int(rot.X) - 6);
    EXPECT_GE(r.right, int(rot.X) + 6);
}

TEST(ExtendObj, HoverShowsThePivotAndSetsTheViewCursor)
{
    Placed p;
    CExtendObj& s = *p.shape;
    s.SetSelectBits(SELECT_SELECTED, TRUE);
    s.TrackMouse(0, 150, 125);
    EXPECT_EQ(p.view.CursorIndex, ViewCursor::SizeNwse);
    s.TrackMouse(0, 200, 150);
    EXPECT_EQ(p.view.CursorIndex, ViewCursor::Move);
    EXPECT_EQ(s.FrameHandles[9].GetVisible(), 3);
    s.TrackMouse(0, 201, 101);
    EXPECT_EQ(s.FrameHandles[9].GetVisible(), 1);
    EXPECT_EQ(p.view.CursorIndex, ViewCursor::Rotate);
    // Deselecting hides the pivot again.
    s.SetSelectBits(SELECT_SELECTED, FALSE);
    EXPECT_EQ(s.FrameHandles[9].GetVisible(), 3);
}
