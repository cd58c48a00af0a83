// Freehand strokes: a shape read from hand-built archive bytes, drawn stroke by stroke, moved and
// turned, restyled, copied, and strokes drawn with the mouse in the view's freehand state.

#include "line_test_support.h"
#include "lines/free_line.h"
#include "support/style_test_support.h"

#include <array>
#include <cmath>
#include <limits>

using Gdiplus::PointF;
using namespace line_test;
using style_test::DcCanvas;
using style_test::Near;

namespace {

using shape_bytes::Stroke;

// A document's list holding one freehand shape with the given strokes.
std::vector<BYTE> FreehandFixture(const std::vector<Stroke>& strokes)
{
    Bytes f;
    f.u16(1);
    shape_bytes::FreehandRecord(f, strokes);
    return f.b;
}

const std::vector<Stroke> kTwoStrokes = {
    {0x000000FF, 4, 0, 255, {{20, 20}, {70, 20}, {120, 20}}}, // red, opaque
    {0x00FF0000, 4, 0, 128, {{20, 60}, {120, 60}}},           // blue, half transparent
};

CFreeLineSetObj* OnlyShape(CKanvoDoc& doc)
{
    return doc.GetObjects().GetCount() == 1 ? dynamic_cast<CFreeLineSetObj*>(doc.GetObjects().GetHead()) : nullptr;
}

std::vector<PointF> Points(const CFreeLineObj& s)
{
    Gdiplus::PathData data;
    s.StrokePath.GetPathData(&data);
    return std::vector<PointF>(data.Points, data.Points + data.Count);
}

void ExpectPoints(const std::vector<PointF>& got, const std::vector<PointF>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        ExpectAt(got[i], want[i].X, want[i].Y);
}

} // namespace

TEST(Freehand, StrokesDrawInTheirColoursAndAlphas)
{
    const std::vector<BYTE> fixture = FreehandFixture(kTwoStrokes);
    Page p;
    LoadShapes(p.doc, fixture);
    CFreeLineSetObj* shape = OnlyShape(p.doc);
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->Strokes.size(), 2u);
    EXPECT_EQ(FirstDifference(StoreShapes(p.doc), fixture), -1);

    DcCanvas c(160, 90);
    shape->Draw(c.dc());
    EXPECT_EQ(c.At(50, 20), 0xFFFF0000u);
    EXPECT_TRUE(Near(c.At(50, 60), 0xFF7F7FFF, 3)) << std::hex << c.At(50, 60);
    EXPECT_TRUE(c.IsWhite(50, 40));

    // A hidden stroke is drawn only with the edit marks.
    shape->Strokes[1]->Hidden = 1;
    DcCanvas body(160, 90);
    shape->DrawBody(body.dc());
    EXPECT_TRUE(body.IsWhite(50, 60));
    EXPECT_EQ(body.At(50, 20), 0xFFFF0000u);
    DcCanvas marks(160, 90);
    shape->DrawCtrlPts(marks.dc());
    EXPECT_TRUE(Near(marks.At(50, 60), 0xFF7F7FFF, 3));
}

TEST(Freehand, MovingAndTurningCarryEveryStroke)
{
    Page p;
    LoadShapes(p.doc, FreehandFixture(kTwoStrokes));
    CFreeLineSetObj* shape = OnlyShape(p.doc);
    ASSERT_NE(shape, nullptr);
    shape->MoveBy(PointF(10, 5));
    ExpectPoints(Points(*shape->Strokes[0]), {{30, 25}, {80, 25}, {130, 25}});
    ExpectPoints(Points(*shape->Strokes[1]), {{30, 65}, {130, 65}});
    ExpectAt(shape->GetCenter(), 80, 45);
    // A quarter turn clockwise about (80, 45).
    shape->RotateGeometry(90, PointF(80, 45));
    ExpectPoints(Points(*shape->Strokes[0]), {{100, -5}, {100, 45}, {100, 95}});
    ExpectPoints(Points(*shape->Strokes[1]), {{60, -5}, {60, 95}});
    // Size changes leave it as it is.
    shape->Resize(50, 50, 0, 0);
    shape->ResizeByHandle(50, 50, HANDLE_RIGHT);
    shape->ScaleWithLabels(0, 100, 100, 50, 50, 0, 0);
    ExpectPoints(Points(*shape->Strokes[1]), {{60, -5}, {60, 95}});
}

TEST(Freehand, LineStylesShowOrHideTheStrokes)
{
    Page p;
    LoadShapes(p.doc, FreehandFixture(kTwoStrokes));
    CFreeLineSetObj* shape = OnlyShape(p.doc);
    ASSERT_NE(shape, nullptr);
    LINEINFO li;
    li.Color = 0x8010FF20;
    li.Width = 3;
    for (int style : {1, 0, 2}) {
        li.Style = style;
        shape->SetLineInfo(&li);
        for (CFreeLineObj* s : shape->Strokes) {
            EXPECT_EQ(s->Hidden, style == 0 ? 1 : 0) << style;
            EXPECT_EQ(s->Color, COLORREF(0x0020FF10));
            EXPECT_EQ(s->Alpha, 0x80);
            EXPECT_FLOAT_EQ(s->Width, 3);
        }
    }
}

TEST(Freehand, AddSegmentAsATable)
{
    const struct {
        std::vector<std::array<int, 4>> calls;
        std::vector<PointF> points;
    } cases[] = {
        {{{10, 10, 11, 10}}, {{10, 10}, {11, 10}}},
        {{{10, 10, 11, 10}, {11, 10, 12, 10}}, {{10, 10}, {11, 10}, {12, 10}}},
        // A segment to the point added last adds nothing.
        {{{10, 10, 11, 10}, {10, 10, 11, 10}}, {{10, 10}, {11, 10}}},
        // A segment away from the polyline's end is joined to it.
        {{{10, 10, 11, 10}, {20, 20, 30, 20}}, {{10, 10}, {11, 10}, {20, 20}, {30, 20}}},
    };
    for (const auto& c : cases) {
        CFreeLineObj s;
        for (const auto& k : c.calls)
            s.AddSegment(k[0], k[1], k[2], k[3]);
        ExpectPoints(Points(s), c.points);
        EXPECT_EQ(s.LastX, c.calls.back()[2]);
    }
}

TEST(Freehand, StrokesDrawnWithTheMouse)
{
    const struct {
        std::vector<CPoint> moves;
        std::vector<PointF> points;
    } cases[] = {
        {{{11, 10}, {12, 10}, {13, 10}}, {{10, 10}, {11, 10}, {12, 10}, {13, 10}}},
        {{{11, 10}, {12, 10}}, {{10, 10}, {11, 10}, {12, 10}}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        Page p;
        p.view.ActionState = ToolState::Freehand;
        auto* shape = new CFreeLineSetObj(CPoint(-1, -1), CPoint(0, 0));
        shape->SetDocument(&p.doc);
        p.doc.AddObject(shape);
        EXPECT_FLOAT_EQ(shape->Width, 1);
        shape->LineInfo.Color = 0xFF00FF00;
        shape->BeginTrack(0, 10, 10);
        for (CPoint m : c.moves)
            shape->TrackMouse(0, m.x, m.y);
        shape->EndTrack(0, 13, 10);
        ASSERT_EQ(shape->Strokes.size(), 1u);
        EXPECT_EQ(shape->CurrentStroke, nullptr);
        EXPECT_EQ(shape->Strokes[0]->Color, COLORREF(0x0000FF00));
        ExpectPoints(Points(*shape->Strokes[0]), c.points);
        if (!c.points.empty()) {
            // The frame fits the stroke, pen included.
            EXPECT_LE(shape->HandlePos(HANDLE_LEFT).X, 10);
            EXPECT_GE(shape->HandlePos(HANDLE_RIGHT).X, c.points.back().X);
        }
    }
    // Outside the freehand state a press draws nothing.
    Page p;
    auto* shape = new CFreeLineSetObj(CPoint(-1, -1), CPoint(0, 0));
    shape->SetDocument(&p.doc);
    p.doc.AddObject(shape);
    Page::Drag(shape, CPoint(10, 10), {CPoint(20, 20)});
    EXPECT_TRUE(shape->Strokes.empty());
}

TEST(Freehand, ACloneOutlivesItsSource)
{
    Page p;
    LoadShapes(p.doc, FreehandFixture(kTwoStrokes));
    CFreeLineSetObj* shape = OnlyShape(p.doc);
    ASSERT_NE(shape, nullptr);
    std::unique_ptr<CBaseObj> copy(shape->Clone(&p.doc));
    auto* c = dynamic_cast<CFreeLineSetObj*>(copy.get());
    ASSERT_NE(c, nullptr);
    p.doc.DeleteShape(shape);
    ASSERT_EQ(c->Strokes.size(), 2u);
    EXPECT_EQ(c->Strokes[1]->Alpha, 128);
    ExpectPoints(Points(*c->Strokes[0]), {{20, 20}, {70, 20}, {120, 20}});
    c->MoveBy(PointF(1, 1));
    ExpectPoints(Points(*c->Strokes[1]), {{21, 61}, {121, 61}});
}

TEST(Freehand, HostileStrokesFailCleanly)
{
    const float nan = std::nanf("");
    const float bound = float(1 << 28), kPastBound = bound + 32; // the next float up
    const std::vector<std::vector<Stroke>> cases = {
        {{0xFF, 2, 0, 255, {{1, 1}, {2, 2}}, 1000000}},
        {{0xFF, 2, 0, 255, {{1, 1}, {2, 2}}, 3}},
        {{0xFF, 2, 0, 255, {{1, 1}, {nan, 2}}}},
        {kTwoStrokes[0], {0xFF, 2, 0, 255, {{std::numeric_limits<float>::infinity(), 1}}}},
        // Finite numbers past the file rule's bound, as every other reader refuses them.
        {{0xFF, 2, 0, 255, {{1, 1}, {1e30f, 2}}}},
        {{0xFF, 2, 0, 255, {{1, -kPastBound}, {2, 2}}}},
        {{0xFF, 1e30f, 0, 255, {{1, 1}, {2, 2}}}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        Page p;
        EXPECT_THROW(LoadShapes(p.doc, FreehandFixture(cases[i])), CArchiveException);
        EXPECT_EQ(p.doc.GetObjects().GetCount(), 0);
    }
    // A count below 1 leaves the stroke empty and reads on.
    Page p;
    LoadShapes(p.doc, FreehandFixture({{0xFF, 2, 0, 255, {}, -7}, kTwoStrokes[1]}));
    ASSERT_NE(OnlyShape(p.doc), nullptr);
    EXPECT_TRUE(Points(*OnlyShape(p.doc)->Strokes[0]).empty());
    ExpectPoints(Points(*OnlyShape(p.doc)->Strokes[1]), {{20, 60}, {120, 60}});
    // Points at the bound itself read.
    Page edge;
    LoadShapes(edge.doc, FreehandFixture({{0xFF, 2, 0, 255, {{-bound, 1}, {2, bound}}}}));
    ASSERT_NE(OnlyShape(edge.doc), nullptr);
    ExpectPoints(Points(*OnlyShape(edge.doc)->Strokes[0]), {{-bound, 1}, {2, bound}});
}
