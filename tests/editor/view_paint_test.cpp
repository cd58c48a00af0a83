// The view's painting layers, sampled in the window's pixels after a paint.
#include "editor_window.h"

#include "document/guideline_obj.h"
#include "shapes/vector_rect.h"

#include <cmath>

using Gdiplus::PointF;

namespace {

// Clears the alpha byte, so a window pixel and a page colour compare equal whatever alpha either
// one carries.
uint32_t Rgb(uint32_t argb)
{
    return argb & 0x00FFFFFF;
}

// A page with one red shape, selected, and two guidelines, one plain and one selected. The
// constructor only sets this up: a test makes its own changes next, then calls Paint, and only
// then samples with At.
struct PaintedPage {
    // Large enough that the whole canvas shows without scrolling.
    EditorWindow w{1800, 1800};
    CVectorRect* shape = new CVectorRect;
    vistrel::PixelBuffer px;

    PaintedPage()
    {
        PAGEINFO& page = w.doc->m_PageInfo;
        page.bShowGrid = TRUE;
        page.GridStyle = 1;
        page.bShowGuideline = TRUE;
        w.doc->AddObject(shape);
        shape->SetPosition(PointF(500, 400), 100, 60, 0);
        // Both fill colours are the same red, so a probe inside the shape reads red whichever of
        // the two it lands on.
        shape->FillInfo.Mode = 2;
        shape->FillInfo.BackColor = 0xFFFF0000;
        shape->FillInfo.ForeColor = 0xFFFF0000;
        w.view->Select(shape, FALSE);
        auto* plain = new CGuidelineObj;
        plain->m_horizontal = TRUE;
        plain->m_position = 700.0f;
        plain->m_document = w.doc;
        auto* chosen = new CGuidelineObj;
        chosen->m_horizontal = FALSE;
        chosen->m_position = 900.0f;
        chosen->m_document = w.doc;
        chosen->SetSelected(TRUE);
        w.doc->AddGuideline(plain);
        w.doc->AddGuideline(chosen);
        // The selection is held in two places, the guideline's own flag and the view's list, and
        // the fixture has to set both.
        w.view->SelectedGuidelines.AddTail(chosen);
        // The tile comes from the page's grid settings at the time of this call. A test that
        // changes GridSpace afterwards calls it again.
        w.view->BuildGridTile();
    }
    // Takes canvas coordinates and subtracts the scroll position to find the pixel in px. It reads
    // the last picture stored there, so changes made since then don't show.
    uint32_t At(int x, int y)
    {
        const CPoint s = w.view->GetScrollPosition();
        return Rgb(px.GetPixel(x - s.x, y - s.y));
    }
    void Paint()
    {
        // Only shown windows paint.
        w.host.ShowWindow(SW_SHOW);
        w.view->Invalidate(FALSE);
        w.backend->PaintAll();
        px = w.backend->Snapshot(w.view);
    }
};

} // namespace

TEST(ViewDraw, LayersFromDeskToMarks)
{
    PaintedPage p;
    // This point lies to the right of the paper, so the square is seen against the desk colour.
    p.w.view->HighlightPoints.push_back(PointF(1000, 300));
    p.Paint();
    ASSERT_FALSE(p.px.IsEmpty());
    ASSERT_EQ(p.w.view->GetScrollPosition(), CPoint(0, 0));
    const PAGEINFO& page = p.w.doc->m_PageInfo;
    const int right = int(page.LeftMargin + page.PageWidth), bottom = int(page.TopMargin + page.PageHeight);
    EXPECT_EQ(p.At(50, 50), Rgb(page.DeskColor)) << "desk";
    EXPECT_EQ(p.At(right + 2, 400), Rgb(page.ShadowColor)) << "right shadow";
    EXPECT_EQ(p.At(400, bottom + 2), Rgb(page.ShadowColor)) << "bottom shadow";
    EXPECT_EQ(p.At(188, 400), 0x000000u) << "border";
    EXPECT_EQ(p.At(195, 195), 0xFFFFFFu) << "paper";
    // Grid: a main line near every cell's edge and a half-transparent subdivision in between.
    const float c = p.w.view->GridCellSize();
    ASSERT_NEAR(c, 37.8f, 0.01f);
    // Returns the pixel with the lowest blue value in columns x0 to x1 of row y, or white if none
    // is darker. A range is searched because grid lines fall at fractional positions.
    auto darkest = [&](int x0, int x1, int y) {
        uint32_t best = 0xFFFFFF;
        for (int x = x0; x <= x1; ++x)
            if ((p.At(x, y) & 0xFF) < (best & 0xFF))
                best = p.At(x, y);
        return best;
    };
    // Three cells are 3 * 37.8 = 113.4 pixels from the margin; the search from cell - 2 to cell +
    // 1 allows for how the line is rounded.
    const int cell = int(page.LeftMargin + 3 * c);
    EXPECT_NE(darkest(cell - 2, cell + 1, 260), 0xFFFFFFu) << "grid line";
    // These columns lie about 121 to 124.7 pixels from the margin, between the main line at 113.4
    // and the subdivision at 132.3.
    EXPECT_EQ(darkest(int(page.LeftMargin + 3.2 * c), int(page.LeftMargin + 3.3 * c), 260), 0xFFFFFFu)
        << "inside a cell";
    const int half = int(page.LeftMargin + 3.5 * c);
    const uint32_t sub = darkest(half - 2, half + 1, 261);
    // Rgb has cleared the top byte, so the shift by 16 leaves red alone.
    EXPECT_GT(sub >> 16, 0xADu) << "subdivision is lighter than the grid colour";
    EXPECT_LT(sub >> 16, 0xFFu) << "subdivision shows";
    // The plain guideline in blue dashes; the selected one in green under its dashes.
    bool blue = false;
    // A single column could fall in a gap between dashes, so forty are searched and one blue pixel
    // is enough.
    for (int x = 300; x < 340; ++x)
        blue = blue || p.At(x, 700) == 0x0000FFu;
    EXPECT_TRUE(blue) << "guideline";
    EXPECT_EQ(p.At(899, 610) & 0x00FF00u, 0x00FF00u) << "selected guideline";
    EXPECT_EQ(p.At(500, 400), 0xFF0000u) << "shape";
    // The shape is 100 by 60 round (500, 400), which puts its corner at (450, 370); the probe is 3
    // pixels outside it on both axes.
    EXPECT_NE(p.At(447, 367), 0xFFFFFFu) << "a handle at the corner";
    EXPECT_EQ(p.At(995, 300), 0xFF0000u) << "highlight square";
    EXPECT_EQ(p.At(1000, 300), Rgb(page.DeskColor)) << "inside the highlight square";
}

TEST(ViewDraw, HighlightsCrossAndBandFollowTheirSwitches)
{
    // Each probe lies on the bare desk where its mark would be drawn. A highlight's outline runs 5
    // pixels from its point, so one at (-1, -1) would cross (4, 4).
    struct Case {
        const char* what;
        PointF highlight;
        PointF cross;
        ToolState state;
        BOOL bandOff;
        POINT probe;
        bool marked; // the probe shows something other than the desk
    };
    for (const Case& c : std::vector<Case>{
             {"highlight at (-1, -1)", {-1, -1}, {-1, -1}, ToolState::Idle, FALSE, {4, 4}, false},
             {"highlight at (0.5, 10)", {0.5f, 10}, {-1, -1}, ToolState::Idle, FALSE, {5, 10}, true},
             {"cross", {-1, -1}, {60, 60}, ToolState::Idle, FALSE, {60, 60}, true},
             {"no cross at x 0", {-1, -1}, {0, 60}, ToolState::Idle, FALSE, {0, 60}, false},
             {"band", {-1, -1}, {-1, -1}, ToolState::RubberBand, FALSE, {30, 70}, true},
             {"band off", {-1, -1}, {-1, -1}, ToolState::RubberBand, TRUE, {30, 70}, false},
         }) {
        PaintedPage p;
        p.w.view->SnapPointHighlight = c.highlight;
        p.w.view->MarkerPoint = c.cross;
        p.w.view->ActionState = c.state;
        p.w.view->BandOff = c.bandOff;
        // The band has a rectangle in every case, so only the state and BandOff decide whether its
        // left edge shows at (30, 70).
        p.w.view->BandRect = CRect(30, 40, 120, 100);
        p.Paint();
        const uint32_t desk = Rgb(p.w.doc->m_PageInfo.DeskColor);
        EXPECT_EQ(p.At(c.probe.x, c.probe.y) != desk, c.marked) << c.what;
    }
}

TEST(ViewDraw, PrintingDrawsPaperAndShapesOnly)
{
    PaintedPage p;
    // OnDraw gets a memory DC that reports itself as printing, so the printed output can be read
    // back from a bitmap.
    struct PrinterLike : CDC {
        PrinterLike() { m_bPrinting = TRUE; }
    };
    CDC screen;
    PrinterLike mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    // The bitmap covers the whole canvas, so the probes used for the window also fit here.
    const CSize total = p.w.view->GetTotalSize();
    bitmap.CreateCompatibleBitmap(&screen, total.cx, total.cy);
    CBitmap* old = mem.SelectObject(&bitmap);
    p.w.view->HighlightPoints.push_back(PointF(1000, 300));
    p.w.view->OnDraw(&mem);
    // The bitmap is taken out of the DC before its pixels are read and before either object is
    // destroyed.
    mem.SelectObject(old);
    // Replacing px lets At sample the bitmap; Paint is not called in this test.
    p.px = vistrel::BitmapPixels(HBITMAP(bitmap.m_hObject));
    EXPECT_EQ(p.At(500, 400), 0xFF0000u) << "shape";
    EXPECT_EQ(p.At(195, 195), 0xFFFFFFu) << "paper";
    EXPECT_NE(p.At(50, 50), Rgb(p.w.doc->m_PageInfo.DeskColor)) << "no desk";
    EXPECT_EQ(p.At(300, 700), 0xFFFFFFu) << "no guideline";
    EXPECT_EQ(p.At(995, 300), 0xFFFFFFu) << "no highlight";
    EXPECT_EQ(p.At(447, 367), 0xFFFFFFu) << "no handle";
}

TEST(ViewDraw, AGridCellUnderAPixelDrawsNoGridButThePage)
{
    // NaN is false in every ordered comparison, so it needs its own case beside the zero, tiny and
    // negative spacings.
    for (float space : {0.01f, 0.0f, std::nanf(""), -3.0f}) {
        PaintedPage p;
        p.w.doc->m_PageInfo.GridSpace = space;
        p.w.view->BuildGridTile();
        EXPECT_EQ(p.w.view->GridTile, nullptr) << space;
        p.Paint();
        EXPECT_EQ(p.At(195, 195), 0xFFFFFFu) << space;
        EXPECT_EQ(p.At(500, 400), 0xFF0000u) << space;
        const PAGEINFO& page = p.w.doc->m_PageInfo;
        // The scan covers 118 columns, more than three of the default 37.8 pixel cells, so a
        // leftover default grid would cross it.
        for (int x = int(page.LeftMargin) + 2; x < int(page.LeftMargin) + 120; ++x)
            ASSERT_EQ(p.At(x, 260), 0xFFFFFFu) << space << " at " << x;
    }
}

TEST(ViewDraw, GridSubdivisionsAreBoundedByTheTilePixels)
{
    // A count above the whole pixels in the side is cut to them: 38 on 37.8 gives 37. Zero and
    // negative counts come back unchanged, and a NaN side gives 1.
    struct Case {
        int subdivisions;
        float side;
        int drawn;
    } cases[] = {
        {2, 37.8f, 2}, {37, 37.8f, 37},         {38, 37.8f, 37}, {32767, 37.8f, 37},    {32767, 2048.0f, 2048},
        {0, 37.8f, 0}, {-32768, 37.8f, -32768}, {5, 1.0f, 1},    {5, std::nanf(""), 1},
    };
    for (const Case& k : cases)
        EXPECT_EQ(GridSubdivisionsDrawn(k.subdivisions, k.side), k.drawn) << k.subdivisions << " on " << k.side;
}

TEST(ViewDraw, AGridCellLargerThanCanBeDrawnGivesNoGridAndAFullCellIsBounded)
{
    PaintedPage p;
    PAGEINFO& page = p.w.doc->m_PageInfo;
    page.GridSpaceUnit = 0;
    // This count stays in force for both spacings below, so the largest cell is also built with
    // far more subdivisions asked for than a small cell has pixels.
    page.GridSubdivisions = 32767;
    page.GridSpace = 1e6f;
    p.w.view->BuildGridTile();
    EXPECT_EQ(p.w.view->GridTile, nullptr);
    p.Paint();
    EXPECT_EQ(p.At(int(page.LeftMargin) + 40, int(page.TopMargin) + 300), 0xFFFFFFu);

    // The largest cell drawn keeps its size, its subdivisions one a pixel.
    page.GridSpace = kMaxGridCellSize;
    p.w.view->BuildGridTile();
    ASSERT_NE(p.w.view->GridTile, nullptr);
    // The tile's width is a whole number of pixels, hence the tolerance of one.
    EXPECT_NEAR(p.w.view->GridTile->GetWidth(), kMaxGridCellSize, 1.0);
}
