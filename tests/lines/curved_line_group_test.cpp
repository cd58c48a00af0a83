// Bezier, arc and curve lines among other shapes: glued at both ends to rectangles that move, and
// glued again after an XML save and load; in a group resized by a handle; joined into a chain
// resized by its frame; and through the document's rescale to zoom 2 and back.

#include "curved_line_support.h"
#include "lines/lines_obj.h"
#include "shapes/pack_obj.h"

#include <string>

using Gdiplus::PointF;
using namespace curved_test;

namespace {

// One line of each kind from (150, y) to (350, y), between two targets 100 x 50 at each row.
struct ThreeLines {
    Page p;
    Target* left[3];
    Target* right[3];
    CBezierLine* bezier;
    CArcLine* arc;
    CCurveLine* curve;
    ThreeLines()
    {
        // Rows lie at y 100, 300 and 500. The targets are centred at x 100 and 400 and are 100
        // wide, so their facing sides are at x 150 and 350, where the drags below start and
        // finish.
        for (int i = 0; i < 3; ++i) {
            left[i] = p.AddTarget(100, 100 + 200 * float(i), 100, 50);
            right[i] = p.AddTarget(400, 100 + 200 * float(i), 100, 50);
            left[i]->TemplateInfo = "lib,0";
            right[i]->TemplateInfo = "lib,0";
        }
        // The targets have to be in the document before the lines are drawn: DrawDragged uses glue
        // mode by default, and the ends need something to attach to.
        bezier = DrawDragged<CBezierLine>(p, CPoint(150, 100), CPoint(350, 100));
        arc = DrawDragged<CArcLine>(p, CPoint(150, 300), CPoint(350, 300));
        CurveTool tool(p, CPoint(150, 500));
        tool.Click(CPoint(250, 460)).DoubleClick(CPoint(350, 500));
        curve = tool.curve;
    }
    std::vector<CLine*> Lines() { return {bezier, arc, curve}; }
};

// A glued end shows in two places that must agree: the connection record has an index of zero or
// more, and the end point itself has the glued type.
void ExpectGluedBothEnds(CLine* line)
{
    EXPECT_GE(line->StartRec.Index, 0);
    EXPECT_GE(line->EndRec.Index, 0);
    EXPECT_EQ(line->StartPt.Type, DWORD(CPT_GLUED_START));
    EXPECT_EQ(line->EndPt.Type, DWORD(CPT_GLUED_END));
}

// The path begins at the start and ends at the end.
void ExpectPathBetweenEnds(CLine* line, float tol = 0.02f)
{
    const std::vector<PointF> pts = Flattened(line->Path.Path);
    ASSERT_GE(pts.size(), 2u);
    const PointF s = line->GetStartPos(), e = line->GetEndPos();
    // The path may run from either end, so the start may match its first or its last point; the
    // opposite point must then be the line's end. A failed assertion here leaves only this helper,
    // and the calling test goes on.
    const bool forward = std::hypot(pts.front().X - s.X, pts.front().Y - s.Y) < tol;
    const bool backward = std::hypot(pts.back().X - s.X, pts.back().Y - s.Y) < tol;
    EXPECT_TRUE(forward || backward) << pts.front().X << "," << pts.front().Y;
    const PointF other = forward ? pts.back() : pts.front();
    ExpectAt(other, e.X, e.Y, tol);
}

// Every inner handle of the line lies on its path.
void ExpectHandlesOnPath(CArcLine* arc)
{
    const std::vector<PointF> pts = Flattened(arc->Path.Path);
    EXPECT_LT(DistanceToPolyline(pts, arc->ArcHandle.GetPos()), 0.5f);
    EXPECT_LT(DistanceToPolyline(pts, arc->CrownHandle.GetPos()), 0.5f);
}

void ExpectCurvePointsOnPath(CCurveLine* curve)
{
    // Raw path points are compared, not flattened ones, because Bezier handles lie off the visible
    // curve. The order is start, inner points as listed, end, so the inner point at index 0 is
    // path point 1 and the path has two points more than the list.
    const std::vector<PointF>& path = curve->Path.Path.Points();
    ASSERT_EQ(int(path.size()), curve->CurveCtlPts.GetCount() + 2);
    int k = 1;
    for (POSITION pos = curve->CurveCtlPts.GetHeadPosition(); pos; ++k) {
        const PointF q = curve->CurveCtlPts.GetNext(pos)->GetPos();
        ExpectAt(path[size_t(k)], q.X, q.Y, 0.02f);
    }
}

} // namespace

TEST(CurvedLineGroups, GluedAtBothEndsTheyKeepTheirShapesAsTheRectanglesMove)
{
    ThreeLines s;
    for (CLine* line : s.Lines())
        ExpectGluedBothEnds(line);
    // Taken before the move, which stretches the distance between the ends from 200 to about 297
    // (280 across, 100 down). The shape values must not follow that stretch.
    const float bezierScale = s.bezier->ControlPt1.YScale, arcHeight = s.arc->Height;
    const float curveHeight = s.curve->Height;
    for (int i = 0; i < 3; ++i) {
        s.right[i]->Offset(60, 90);
        s.left[i]->Offset(-20, -10);
    }
    for (CLine* line : s.Lines()) {
        SCOPED_TRACE(line->ClassName.GetString());
        // The start follows the left target: 150 - 20 = 130 and 100 - 10 = 90 in the first row,
        // with 200 added to y for the arc and 400 for the curve.
        ExpectAt(line->GetStartPos(), 130, 90 + (line == s.arc ? 200 : line == s.curve ? 400 : 0), 0.01f);
        ExpectPathBetweenEnds(line);
    }
    EXPECT_EQ(s.bezier->ControlPt1.YScale, bezierScale);
    EXPECT_FLOAT_EQ(s.arc->Height, arcHeight);
    ExpectHandlesOnPath(s.arc);
    EXPECT_FLOAT_EQ(s.curve->Height, curveHeight);
    ExpectCurvePointsOnPath(s.curve);
}

TEST(CurvedLineGroups, GluedOnBothSidesAfterAnXmlSaveAndLoad)
{
    ThreeLines s;
    const std::string text = s.p.doc.WriteXmlDocument().GetString();
    LibraryDoc doc;
    CKanvoView view;
    doc.AddView(&view);
    ASSERT_TRUE(doc.ReadXmlDocument(text.c_str()));
    for (CLine* line : s.Lines()) {
        SCOPED_TRACE(line->ClassName.GetString());
        // Object ids survive the save, so the loaded line is looked up by the id of the original.
        auto* back = dynamic_cast<CLine*>(doc.FindObjectByIdDeep(line->ObjectId));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->ClassName, line->ClassName);
        ExpectGluedBothEnds(back);
        for (int end : {END_START, END_END}) {
            // The connection is held on both sides: the line's end record names the target, and
            // the target's list must name the line again with the matching port.
            auto* target = dynamic_cast<CExtendObj*>(doc.FindObjectByIdDeep(back->GetEndRecord(end)->ObjID));
            ASSERT_NE(target, nullptr);
            bool named = false;
            for (const ConnectionRecord& r : target->ConnectInfo)
                named = named || (r.ObjID == back->ObjectId && r.Port == end);
            EXPECT_TRUE(named);
        }
        ExpectAt(back->GetEndPos(), line->GetEndPos().X, line->GetEndPos().Y, 0.02f);
        ExpectPathBetweenEnds(back);
    }
}

TEST(CurvedLineGroups, InAGroupResizedByAHandleTheHandlesStayOnTheCurves)
{
    ThreeLines s;
    for (int i = 0; i < 3; ++i) {
        // Taken out of the document first, then deleted here, so the document is not left holding
        // a freed object. The left and right pointers must not be used after this loop.
        s.p.doc.RemoveObject(s.left[i]);
        s.p.doc.RemoveObject(s.right[i]);
        delete s.left[i];
        delete s.right[i];
    }
    for (CLine* line : s.Lines()) {
        // The lines were glued to the rectangles just deleted, so their connections are dropped
        // before they go into a group.
        line->ClearConnections();
        line->UpdateEndStyle(END_START);
        line->UpdateEndStyle(END_END);
    }
    CPackObj* g = Group(s.p, {s.bezier, s.arc, s.curve}, PointF(250, 300), 200, 440);
    // The group grows from 200 x 440 to 300 x 500. The Bezier line spans the full width, so its
    // own width becomes 200 * 1.5 = 300.
    g->ResizeByHandle(100, 60, HANDLE_BOTTOM_RIGHT);
    for (CLine* line : s.Lines()) {
        SCOPED_TRACE(line->ClassName.GetString());
        ExpectPathBetweenEnds(line);
    }
    EXPECT_NEAR(s.bezier->Width, 300, 0.5f);
    ExpectHandlesOnPath(s.arc);
    ExpectCurvePointsOnPath(s.curve);
    // Point 0 of the raw path is an end and point 1 the first control point, so this catches a
    // handle that was resized apart from its path.
    const std::vector<PointF>& b = s.bezier->Path.Path.Points();
    ExpectAt(b[1], s.bezier->ControlPt1.XCenter, s.bezier->ControlPt1.YCenter, 0.02f);
}

TEST(CurvedLineGroups, AChainOfOneOfEachIsRefittedByItsFrame)
{
    Page p;
    auto* bezier = DrawDragged<CBezierLine>(p, CPoint(0, 100), CPoint(200, 100));
    // The press at (201, 101) is one unit off the Bezier line's end in x and y, so the two meet
    // only if join mode pulls them together.
    auto* arc = DrawDragged<CArcLine>(p, CPoint(201, 101), CPoint(400, 100), LINE_MODE_JOIN);
    CurveTool tool(p, CPoint(401, 101));
    // Set after the tool's press has made the curve, but before the first click, so that the
    // clicks run in join mode.
    tool.curve->CreationMode = LINE_MODE_JOIN;
    tool.Click(CPoint(500, 60)).DoubleClick(CPoint(600, 100));
    CCurveLine* curve = tool.curve;
    ASSERT_EQ(p.doc.GetObjects().GetCount(), 1);
    auto* chain = dynamic_cast<CLinesObj*>(p.doc.GetObjects().GetHead());
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(chain->GetMemberCount(), 3);
    const float w = chain->Width;
    // Moving the right handle by the whole width doubles the frame. The arc was about 199 to 200
    // wide, hence the tolerance of 2 around 398 below.
    chain->ResizeByHandle(w, 0, HANDLE_RIGHT);
    for (CLine* line : std::vector<CLine*>{bezier, arc, curve}) {
        SCOPED_TRACE(line->ClassName.GetString());
        ExpectPathBetweenEnds(line, 0.05f);
    }
    // Twice as wide: the members' ends spread along x.
    EXPECT_NEAR(arc->Width, 2 * 199, 2.0f);
    ExpectHandlesOnPath(arc);
    ExpectCurvePointsOnPath(curve);
    const std::vector<PointF>& b = bezier->Path.Path.Points();
    ExpectAt(b[1], bezier->ControlPt1.XCenter, bezier->ControlPt1.YCenter, 0.02f);
}

TEST(CurvedLineGroups, ZoomTwoAndBackKeepsEachShape)
{
    ThreeLines s;
    struct Kept {
        std::vector<PointF> path;
    };
    std::vector<Kept> before;
    // The points are copied, because rescaling changes the paths of these same lines.
    for (CLine* line : s.Lines())
        before.push_back({line->Path.Path.Points()});
    s.p.doc.ScaleWithLabels(1.0f, 2.0f);
    for (CLine* line : s.Lines())
        ExpectPathBetweenEnds(line);
    ExpectHandlesOnPath(s.arc);
    s.p.doc.ScaleWithLabels(2.0f, 1.0f);
    int i = 0;
    for (CLine* line : s.Lines()) {
        SCOPED_TRACE(line->ClassName.GetString());
        const std::vector<PointF>& now = line->Path.Path.Points();
        ASSERT_EQ(now.size(), before[size_t(i)].path.size());
        // Raw points are compared one by one, so a change in their order or number fails as well
        // as a shift.
        for (size_t k = 0; k < now.size(); ++k)
            ExpectAt(now[k], before[size_t(i)].path[k].X, before[size_t(i)].path[k].Y, 0.05f);
        ++i;
    }
}
