// The Bezier line as the Bezier tool draws it: the frame and the default control points, the
// short-line rule, the preview, the control points following the ends, dragging a control point,
// the size setter and the handle hits.

#include "curved_line_support.h"

using Gdiplus::PointF;
using namespace curved_test;

TEST(BezierLine, DrawnLeftToRightRisesFirstAndFallsAfter)
{
    Page p;
    auto* line = DrawDragged<CBezierLine>(p, CPoint(0, 0), CPoint(300, 0));
    ASSERT_EQ(p.doc.GetObjects().GetCount(), 1);
    EXPECT_EQ(line->CreationMode, LINE_MODE_DONE);
    EXPECT_FLOAT_EQ(line->Angle, 180);
    EXPECT_FLOAT_EQ(line->Width, 300);
    ExpectAt(line->GetCenter(), 150, 0);
    ExpectAt(line->ControlPt1.GetPos(), 100, -40, 1e-3f);
    ExpectAt(line->ControlPt2.GetPos(), 200, 40, 1e-3f);
    EXPECT_EQ(line->ControlPt1.Type, DWORD(CPT_ADJUST));
    // The height is the curve's own, across the line.
    EXPECT_NEAR(line->Height, 2 * 120 * 0.0962f, 0.3f);
    EXPECT_TRUE(p.view.IsSelected(line));
    EXPECT_EQ(p.doc.RecordedActions(), std::vector<UINT>{kAddShape});
    // The path runs start, control points, end.
    const std::vector<PointF>& pts = line->Path.Path.Points();
    ASSERT_EQ(pts.size(), 4u);
    ExpectAt(pts[0], 0, 0);
    ExpectAt(pts[3], 300, 0);
}

TEST(BezierLine, AReleaseWithinFourPixelsLeavesNothing)
{
    Page p;
    DrawDragged<CBezierLine>(p, CPoint(100, 100), CPoint(104, 104));
    EXPECT_EQ(p.doc.GetObjects().GetCount(), 0);
    EXPECT_TRUE(p.doc.RecordedActions().empty());
}

TEST(BezierLine, ThePreviewLeavesTheControlPointsAlone)
{
    Page p;
    auto* line = new CBezierLine(CPoint(0, 0), CPoint(0, 0));
    line->SetDocument(&p.doc);
    p.doc.AddObject(line);
    line->TrackMouse(0, 300, 0);
    EXPECT_EQ(line->ControlPt1.GetPos(), PointF(0, 0));
    EXPECT_EQ(line->ControlPt2.GetPos(), PointF(0, 0));
    EXPECT_EQ(line->ControlPt1.Type, DWORD(CPT_HANDLE));
    // The preview has the S shape the finished line gets.
    const std::vector<PointF>& pts = line->Path.Path.Points();
    ASSERT_EQ(pts.size(), 4u);
    ExpectAt(pts[0], 0, 0);
    ExpectAt(pts[1], 100, -40, 1e-3f);
    ExpectAt(pts[2], 200, 40, 1e-3f);
    ExpectAt(pts[3], 300, 0);
    line->EndTrack(0, 300, 0);
}

TEST(BezierLine, ControlPointsFollowTheEndsThroughTheirScales)
{
    Page p;
    auto* line = DrawDragged<CBezierLine>(p, CPoint(0, 0), CPoint(300, 0));
    const float height = line->Height;
    // Twice as long: twice as far along the line, as far across it.
    line->SetEndPoint(PointF(600, 0));
    EXPECT_FLOAT_EQ(line->Width, 600);
    EXPECT_FLOAT_EQ(line->Height, height);
    ExpectAt(line->ControlPt1.GetPos(), 200, -40, 1e-3f);
    ExpectAt(line->ControlPt2.GetPos(), 400, 40, 1e-3f);
    // Turned upright by the start: the curve turns along.
    line->SetStartPoint(PointF(600, 600));
    EXPECT_FLOAT_EQ(line->Angle, 90);
    ExpectAt(line->ControlPt1.GetPos(), 560, 400, 1e-2f);
    ExpectAt(line->ControlPt2.GetPos(), 640, 200, 1e-2f);
}

TEST(BezierLine, DraggingAControlPointRaisesTheHeightAndRescalesTheOther)
{
    Page p;
    auto* line = DrawDragged<CBezierLine>(p, CPoint(0, 0), CPoint(300, 0));
    const float height = line->Height;
    const PointF second = line->ControlPt2.GetPos();
    const float secondYScale = line->ControlPt2.YScale;
    Page::Drag(line, CPoint(100, -40), {CPoint(100, -100), CPoint(100, -300)});
    ExpectAt(line->ControlPt1.GetPos(), 100, -300, 1e-2f);
    EXPECT_GT(line->Height, height + 50);
    ExpectAt(line->ControlPt2.GetPos(), second.X, second.Y, 1e-2f);
    EXPECT_NE(line->ControlPt2.YScale, secondYScale);
    EXPECT_EQ(p.doc.RecordedActions(), (std::vector<UINT>{kAddShape, kAdjustControlPoint}));
    // Other hit codes do nothing.
    line->MoveAdjustHandle(1102, 0, 500);
    ExpectAt(line->ControlPt1.GetPos(), 100, -300, 1e-2f);
}

TEST(BezierLine, TheSizeSetterChangesNothingAndHandlesNeedASelection)
{
    Page p;
    auto* line = DrawDragged<CBezierLine>(p, CPoint(0, 0), CPoint(300, 0));
    const float w = line->Width, h = line->Height;
    line->SetSize(50, 50, 0, 0);
    EXPECT_FLOAT_EQ(line->Width, w);
    EXPECT_FLOAT_EQ(line->Height, h);
    EXPECT_EQ(line->HitTestHandle(0, 0), 1001);
    EXPECT_EQ(line->HitTestHandle(101, -41), 1100);
    EXPECT_EQ(line->HitTestHandle(199, 41), 1101);
    EXPECT_EQ(line->HitTestHandle(300, 0), 1002);
    EXPECT_EQ(line->HitTestCurveHandles(200, 40), 1101);
    p.view.DeselectAll();
    ASSERT_FALSE(line->SelectState & SELECT_SELECTED);
    EXPECT_EQ(line->HitTestHandle(150, 0), -1);
    EXPECT_EQ(line->HitTestHandle(0, 0), -1);
}
