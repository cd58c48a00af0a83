// Straight lines drawn into a memory device context, sampled pixel by pixel: style, arrowhead and
// shadow; the edit marks and handles of a selected line; the anchor mark of a multiple selection;
// the thin dashed line while it is being drawn.

#include "line_test_support.h"
#include "support/style_test_support.h"

using Gdiplus::PointF;
using namespace line_test;
using style_test::DcCanvas;
using style_test::Near;

namespace {

constexpr Gdiplus::ARGB kRed = 0xFFFF0000;
constexpr Gdiplus::ARGB kBlue = 0xFF0000FF;
constexpr Gdiplus::ARGB kBlack = 0xFF000000;

int CountAlong(DcCanvas& c, int x0, int x1, int y, Gdiplus::ARGB colour, int tolerance)
{
    int n = 0;
    for (int x = x0; x <= x1; ++x)
        if (Near(c.At(x, y), colour, tolerance))
            ++n;
    return n;
}

} // namespace

TEST(LineDraw, DashedLineWithArrowheadAndShadow)
{
    Page p;
    CStraightLine* line = p.Place(PointF(10, 30), PointF(160, 30));
    line->LineInfo.Color = kRed;
    line->LineInfo.Width = 2;
    line->LineInfo.Style = 2; // dashes of 22 pixels and gaps of 10 at width 2
    line->LineInfo.EndStyle = 4;
    line->LineInfo.EndSize = 6;
    line->ShadowInfo.FillMode = 1;
    line->ShadowInfo.ShadowMode = 1;
    line->ShadowInfo.BackColor = kBlue;
    line->ShadowInfo.OffsetY = 40;
    DcCanvas c(220, 120);
    line->Draw(c.dc());
    // The dash pattern from the start.
    EXPECT_EQ(c.At(15, 30), kRed);
    EXPECT_TRUE(c.IsWhite(38, 30));
    EXPECT_EQ(c.At(47, 30), kRed);
    // The filled head at the end, off the line.
    EXPECT_EQ(c.At(140, 35), kRed);
    EXPECT_TRUE(c.IsWhite(165, 30));
    // The shadow: the same stroke 40 pixels lower, in the shadow's colour, head included.
    EXPECT_EQ(c.At(15, 70), kBlue);
    EXPECT_TRUE(c.IsWhite(38, 70));
    EXPECT_EQ(c.At(140, 75), kBlue);
    // Lines are never filled: nothing between the line and its shadow.
    EXPECT_TRUE(c.IsWhite(30, 50));
}

TEST(LineDraw, SelectedLineShowsItsOutlineAndHandles)
{
    Page p;
    CStraightLine* line = p.Place(PointF(20, 40), PointF(180, 40));
    line->LineInfo.Style = 0; // no stroke of its own, so only the marks show
    DcCanvas plain(200, 80);
    line->DrawCtrlPts(plain.dc());
    EXPECT_EQ(CountAlong(plain, 30, 170, 40, 0xFF00FF00, 0), 0) << "unselected: nothing";

    p.view.Select(line, FALSE);
    DcCanvas c(200, 80);
    line->DrawCtrlPts(c.dc());
    // The green outline is dashed 4 on, 4 off.
    const int green = CountAlong(c, 40, 79, 40, 0xFF00FF00, 0);
    EXPECT_GE(green, 16);
    EXPECT_LE(green, 24);
    // Handles at the start, the middle and the end.
    for (int x : {20, 100, 180})
        EXPECT_FALSE(c.IsWhite(x + 2, 42)) << x;
    EXPECT_TRUE(c.IsWhite(60, 46));
}

TEST(LineDraw, AnchorOfAMultipleSelectionIsMarked)
{
    Page p;
    CStraightLine* line = p.Place(PointF(20, 40), PointF(180, 40));
    line->LineInfo.Style = 0;
    line->SelectState = SELECT_MULSEL_ANCHOR;
    DcCanvas c(200, 80);
    line->Draw(c.dc());
    // Magenta three pixels wide, black dashes along its middle.
    EXPECT_TRUE(Near(c.At(60, 41), 0xFFFF00FF, 60));
    EXPECT_GT(CountAlong(c, 40, 79, 40, kBlack, 60), 10);
    EXPECT_GT(CountAlong(c, 40, 79, 40, 0xFFFF00FF, 60), 10);
    // A member shows the thin magenta line only.
    line->SelectState = SELECT_MULSEL_MEMBER;
    DcCanvas m(200, 80);
    line->Draw(m.dc());
    EXPECT_EQ(CountAlong(m, 40, 79, 40, kBlack, 60), 0);
    EXPECT_GT(CountAlong(m, 40, 79, 40, 0xFFFF00FF, 60), 30);
}

TEST(LineDraw, ALineBeingDrawnIsThinAndDashed)
{
    Page p;
    auto* line = new CStraightLine(CPoint(20, 40), CPoint(20, 40));
    line->SetDocument(&p.doc);
    p.doc.AddObject(line);
    line->LineInfo.Color = kRed;
    line->LineInfo.Width = 5;
    line->ShadowInfo.FillMode = 1;
    line->ShadowInfo.ShadowMode = 1;
    line->ShadowInfo.OffsetY = 20;
    line->BeginTrack(0, 20, 40);
    line->TrackMouse(0, 180, 40);
    DcCanvas c(200, 80);
    line->Draw(c.dc());
    const int black = CountAlong(c, 40, 79, 40, kBlack, 60);
    EXPECT_GE(black, 16);
    EXPECT_LE(black, 24);
    EXPECT_EQ(CountAlong(c, 20, 180, 40, kRed, 60), 0);
    EXPECT_TRUE(c.IsWhite(60, 43));
    EXPECT_EQ(CountAlong(c, 20, 180, 60, kBlack, 60), 0) << "no shadow while drawing";
}
