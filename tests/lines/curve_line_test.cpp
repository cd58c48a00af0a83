// The curve line as the curve tool draws it: points clicked, the curve finished by a double click
// or the right button into Bezier segments laid out as the graphics layer's cardinal spline, or
// into a straight line, or into nothing; dragging its points; moving an end.

#include "curved_line_support.h"
#include "shapes/frame_math.h"

using Gdiplus::PointF;
using namespace curved_test;

namespace {

std::vector<PointF> DataPoints(const CCurveLine& c)
{
    return std::vector<PointF>(c.CurvePathData.Points, c.CurvePathData.Points + c.CurvePathData.Count);
}

std::vector<PointF> ListPoints(const CCurveLine& c)
{
    std::vector<PointF> out;
    for (POSITION pos = c.CurveCtlPts.GetHeadPosition(); pos;)
        out.push_back(c.CurveCtlPts.GetNext(pos)->GetPos());
    return out;
}

CCtrlPt* ListPoint(CCurveLine& c, int k)
{
    return c.CurveCtlPts.GetAt(c.CurveCtlPts.FindIndex(k));
}

} // namespace

TEST(CurveLine, FinishedByADoubleClickIntoBezierSegments)
{
    Page p;
    CurveTool tool(p, CPoint(100, 100));
    tool.Click(CPoint(200, 50));
    ASSERT_EQ(tool.curve->CurveCtlPts.GetCount(), 1);
    // Drawing: not hit, the spline preview through the clicked point and the mouse.
    tool.curve->TrackMouse(0, 250, 80);
    EXPECT_FALSE(tool.curve->HitTest(200, 50));
    tool.DoubleClick(CPoint(300, 100));
    CCurveLine* curve = tool.curve;
    ASSERT_EQ(p.doc.GetObjects().GetCount(), 1);
    EXPECT_EQ(curve->CreationMode, LINE_MODE_DONE);
    EXPECT_EQ(p.doc.RecordedActions(), std::vector<UINT>{kAddShape});
    EXPECT_FLOAT_EQ(curve->Angle, 180);
    EXPECT_FLOAT_EQ(curve->Width, 200);
    ASSERT_EQ(curve->CurvePathData.Count, 7);
    ASSERT_EQ(curve->CurveCtlPts.GetCount(), 5);
    // The path data is the layer's spline through the three points: made in the curve's own
    // frame and turned onto the page with the path.
    const PointF through[] = {{100, 100}, {200, 50}, {300, 100}};
    Gdiplus::GraphicsPath spline;
    spline.AddCurve(through, 3, 0.8f);
    ASSERT_EQ(spline.GetPointCount(), 7);
    const std::vector<PointF> data = DataPoints(*curve);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        ExpectAt(data[size_t(i)], spline.Points()[size_t(i)].X, spline.Points()[size_t(i)].Y, 0.01f);
        EXPECT_EQ(curve->CurvePathData.Types[i], spline.Types()[size_t(i)]);
    }
    // The list: C, C, P1, C, C on the page; the clicked point keeps its kind.
    const std::vector<PointF> list = ListPoints(*curve);
    for (int k = 0; k < 5; ++k)
        ExpectAt(list[size_t(k)], spline.Points()[size_t(k + 1)].X, spline.Points()[size_t(k + 1)].Y, 0.01f);
    EXPECT_EQ(ListPoint(*curve, 2)->Type, DWORD(CPT_JOINT));
    EXPECT_EQ(ListPoint(*curve, 1)->Type, DWORD(CPT_ADJUST));
    // The path on the page is the spline itself.
    ASSERT_EQ(curve->Path.Path.GetPointCount(), 7);
    for (int i = 0; i < 7; ++i)
        ExpectAt(curve->Path.Path.Points()[size_t(i)], spline.Points()[size_t(i)].X, spline.Points()[size_t(i)].Y,
                 0.01f);
    EXPECT_TRUE(curve->HitTest(200, 50) || curve->HitTest(200, 51) || curve->HitTest(200, 49));
}

TEST(CurveLine, TheRightButtonGivesTheSameCurveAndMoreClicksMorePoints)
{
    Page a, b, c;
    CurveTool left(a, CPoint(100, 100));
    left.Click(CPoint(200, 50)).DoubleClick(CPoint(300, 100));
    CurveTool right(b, CPoint(100, 100));
    right.Click(CPoint(200, 50)).RightClick(CPoint(300, 100));
    ASSERT_EQ(right.curve->CurveCtlPts.GetCount(), 5);
    EXPECT_EQ(DataPoints(*right.curve), DataPoints(*left.curve));
    EXPECT_EQ(ListPoints(*right.curve), ListPoints(*left.curve));
    CurveTool two(c, CPoint(100, 100));
    two.Click(CPoint(200, 50)).Click(CPoint(250, 150)).DoubleClick(CPoint(300, 100));
    EXPECT_EQ(two.curve->CurveCtlPts.GetCount(), 8);
    EXPECT_EQ(two.curve->CurvePathData.Count, 10);
}

TEST(CurveLine, ClicksLevelWithTheLastPointAddNone)
{
    Page p;
    CurveTool tool(p, CPoint(100, 100));
    tool.Click(CPoint(200, 100)).Click(CPoint(100, 150));
    EXPECT_EQ(tool.curve->CurveCtlPts.GetCount(), 0);
    tool.Click(CPoint(150, 150)).Click(CPoint(250, 150));
    EXPECT_EQ(tool.curve->CurveCtlPts.GetCount(), 1);
    EXPECT_FALSE(tool.curve->AddCurvePoint(150, 300, CPT_JOINT));
    EXPECT_TRUE(tool.curve->AddCurvePoint(151, 300, CPT_JOINT));
}

TEST(CurveLine, WithoutPointsItIsRemovedOrBecomesAStraightLine)
{
    {
        Page p;
        CurveTool tool(p, CPoint(100, 100));
        tool.DoubleClick(CPoint(300, 100));
        EXPECT_EQ(p.doc.GetObjects().GetCount(), 0);
        EXPECT_TRUE(p.doc.RecordedActions().empty());
    }
    Page p;
    CurveTool tool(p, CPoint(100, 100));
    tool.curve->LineInfo.Color = 0xFFFF0000;
    tool.DoubleClick(CPoint(300, 200));
    ASSERT_EQ(p.doc.GetObjects().GetCount(), 1);
    auto* line = dynamic_cast<CStraightLine*>(p.doc.GetObjects().GetHead());
    ASSERT_NE(line, nullptr);
    ExpectAt(line->GetStartPos(), 100, 100);
    ExpectAt(line->GetEndPos(), 300, 200);
    EXPECT_EQ(line->CreationMode, LINE_MODE_DONE);
    EXPECT_EQ(line->LineInfo.Color, 0xFFFF0000u);
    EXPECT_TRUE(p.view.IsSelected(line));
    EXPECT_EQ(p.doc.RecordedActions(), std::vector<UINT>{kAddShape});
}

TEST(CurveLine, AnOnCurvePointTakesItsControlPointsAlong)
{
    Page p;
    CurveTool tool(p, CPoint(100, 100));
    tool.Click(CPoint(200, 50)).DoubleClick(CPoint(300, 100));
    CCurveLine* curve = tool.curve;
    const std::vector<PointF> before = ListPoints(*curve);
    curve->MoveAdjustHandle(1102, 200, 30);
    std::vector<PointF> after = ListPoints(*curve);
    ExpectAt(after[2], 200, 30, 0.01f);
    for (int k : {1, 3})
        ExpectAt(after[size_t(k)], before[size_t(k)].X, before[size_t(k)].Y - 20, 0.01f);
    for (int k : {0, 4})
        ExpectAt(after[size_t(k)], before[size_t(k)].X, before[size_t(k)].Y, 0.01f);
    EXPECT_EQ(curve->PendingAction, PENDING_CONTROL_POINT);
    // A control point moves alone.
    curve->MoveAdjustHandle(1100, 120, 40);
    const std::vector<PointF> last = ListPoints(*curve);
    ExpectAt(last[0], 120, 40, 0.01f);
    for (int k = 1; k < 5; ++k)
        ExpectAt(last[size_t(k)], after[size_t(k)].X, after[size_t(k)].Y, 0.01f);
    // The path runs through the moved points.
    ExpectAt(curve->Path.Path.Points()[1], 120, 40, 0.01f);
    ExpectAt(curve->Path.Path.Points()[3], 200, 30, 0.01f);
}

TEST(CurveLine, MovingAnEndKeepsTheHeightAndStretchesAlongTheChord)
{
    Page p;
    CurveTool tool(p, CPoint(100, 100));
    tool.Click(CPoint(200, 50)).DoubleClick(CPoint(300, 100));
    CCurveLine* curve = tool.curve;
    const float height = curve->Height;
    const PointF clicked = ListPoint(*curve, 2)->GetPos();
    curve->SetEndPoint(PointF(500, 100));
    EXPECT_FLOAT_EQ(curve->Height, height);
    EXPECT_FLOAT_EQ(curve->Width, 400);
    // Twice as far from the start along the chord, as far across it.
    ExpectAt(ListPoint(*curve, 2)->GetPos(), 100 + 2 * (clicked.X - 100), clicked.Y, 0.01f);
    ExpectAt(curve->Path.Path.Points().back(), 500, 100, 0.01f);
}
