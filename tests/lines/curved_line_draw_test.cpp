// Bezier, arc and curve lines drawn into a memory device context and sampled: each in its colour
// with an arrowhead at its end, the thin black dashed preview while it is drawn, and the control
// points and handles of a selected line.

#include "curved_line_support.h"
#include "support/style_test_support.h"

using Gdiplus::PointF;
using namespace curved_test;
using style_test::DcCanvas;
using style_test::Near;

namespace {

constexpr Gdiplus::ARGB kRed = 0xFFFF0000;
constexpr Gdiplus::ARGB kBlack = 0xFF000000;

// Pixels near a colour in the square of half side r around p.
int CountAround(const DcCanvas& c, PointF p, int r, Gdiplus::ARGB colour, int tolerance)
{
    int n = 0;
    for (int y = int(p.Y) - r; y <= int(p.Y) + r; ++y)
        for (int x = int(p.X) - r; x <= int(p.X) + r; ++x)
            if (x >= 0 && y >= 0 && Near(c.At(x, y), colour, tolerance))
                ++n;
    return n;
}

// Of the points along the path, how many are on a pixel of the colour.
int CountOnPath(const DcCanvas& c, const Gdiplus::GraphicsPath& path, Gdiplus::ARGB colour)
{
    int n = 0;
    for (const PointF& p : Flattened(path))
        if (Near(c.At(int(std::lround(p.X)), int(std::lround(p.Y))), colour, 90))
            ++n;
    return n;
}

// The three lines, each drawn with the tool and placed in a row.
struct Three {
    Page p;
    CBezierLine* bezier;
    CArcLine* arc;
    CCurveLine* curve;
    Three()
    {
        bezier = DrawDragged<CBezierLine>(p, CPoint(10, 60), CPoint(210, 60));
        arc = DrawDragged<CArcLine>(p, CPoint(10, 200), CPoint(210, 200));
        CurveTool tool(p, CPoint(10, 300));
        tool.Click(CPoint(110, 260)).DoubleClick(CPoint(210, 300));
        curve = tool.curve;
        p.view.DeselectAll();
    }
    std::vector<CLine*> Lines() { return {bezier, arc, curve}; }
};

} // namespace

TEST(CurvedLineDraw, EachLineInItsColourWithAnArrowhead)
{
    Three s;
    for (CLine* line : s.Lines()) {
        SCOPED_TRACE(line->ClassName.GetString());
        line->LineInfo.Color = kRed;
        line->LineInfo.Width = 2;
        DcCanvas plain(240, 340);
        line->Draw(plain.dc());
        const std::vector<PointF> pts = Flattened(line->Path.Path);
        // The stroke lies along the path.
        EXPECT_GT(CountOnPath(plain, line->Path.Path, kRed), int(pts.size()) * 8 / 10);
        // An arrowhead widens the stroke at the end.
        line->LineInfo.EndStyle = 4;
        line->LineInfo.EndSize = 6;
        DcCanvas headed(240, 340);
        line->Draw(headed.dc());
        const PointF e = line->GetEndPos();
        EXPECT_GT(CountAround(headed, e, 12, kRed, 60), CountAround(plain, e, 12, kRed, 60) + 20);
        // Lines are never filled.
        EXPECT_TRUE(headed.IsWhite(110, line == s.arc ? 180 : line == s.curve ? 296 : 62));
    }
}

TEST(CurvedLineDraw, ThePreviewIsThinBlackAndDashed)
{
    Page p;
    auto* bezier = new CBezierLine(CPoint(10, 60), CPoint(10, 60));
    auto* arc = new CArcLine(CPoint(10, 200), CPoint(10, 200));
    CurveTool tool(p, CPoint(10, 300));
    tool.Click(CPoint(110, 260));
    for (CLine* line : std::vector<CLine*>{bezier, arc}) {
        line->SetDocument(&p.doc);
        p.doc.AddObject(line);
    }
    bezier->TrackMouse(0, 210, 60);
    arc->TrackMouse(0, 210, 200);
    tool.curve->TrackMouse(0, 210, 300);
    for (CLine* line : std::vector<CLine*>{bezier, arc, tool.curve}) {
        SCOPED_TRACE(line->ClassName.GetString());
        line->LineInfo.Color = kRed;
        line->LineInfo.Width = 6;
        DcCanvas c(240, 340);
        line->Draw(c.dc());
        const int along = int(Flattened(line->Path.Path).size());
        const int black = CountOnPath(c, line->Path.Path, kBlack);
        EXPECT_GT(black, along / 5);
        EXPECT_LT(black, along * 9 / 10);
        EXPECT_EQ(CountOnPath(c, line->Path.Path, kRed), 0);
    }
}

TEST(CurvedLineDraw, ASelectedLineShowsItsControlPointsAndHandles)
{
    Three s;
    for (CLine* line : s.Lines()) {
        line->LineInfo.Style = 0;
        DcCanvas none(240, 340);
        line->DrawCtrlPts(none.dc());
        EXPECT_EQ(CountOnPath(none, line->Path.Path, 0xFF00FF00), 0);
    }
    std::vector<std::pair<CLine*, PointF>> marks = {{s.bezier, s.bezier->ControlPt1.GetPos()},
                                                    {s.bezier, s.bezier->ControlPt2.GetPos()},
                                                    {s.arc, s.arc->ArcHandle.GetPos()},
                                                    {s.arc, s.arc->CrownHandle.GetPos()}};
    for (POSITION pos = s.curve->CurveCtlPts.GetHeadPosition(); pos;)
        marks.emplace_back(s.curve, s.curve->CurveCtlPts.GetNext(pos)->GetPos());
    for (CLine* line : s.Lines()) {
        marks.emplace_back(line, line->GetStartPos());
        marks.emplace_back(line, line->GetEndPos());
    }
    for (CLine* line : s.Lines()) {
        SCOPED_TRACE(line->ClassName.GetString());
        s.p.view.Select(line, FALSE);
        DcCanvas c(240, 340);
        line->DrawCtrlPts(c.dc());
        EXPECT_GT(CountOnPath(c, line->Path.Path, 0xFF00FF00), 5);
        for (const auto& [owner, at] : marks)
            if (owner == line) {
                EXPECT_LT(CountAround(c, at, 3, 0xFFFFFFFF, 0), 49) << at.X << "," << at.Y;
            }
    }
}
