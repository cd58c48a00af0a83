#include "platform/gfx/emf.h"
#include "platform/gfx/graphics.h"
#include "platform/win/dc.h"

#include "support/emf_test_support.h"
#include "win_test_support.h"

#include <climits>
#include <string>

namespace gp = vistrel::Gdiplus;

namespace {

// A 40 x 40 white memory context.
struct MemDC {
    CDC screen;
    CDC dc;
    CBitmap bmp;
    CBitmap* old = nullptr;
    MemDC(COLORREF fill = RGB(255, 255, 255))
    {
        dc.CreateCompatibleDC(&screen);
        bmp.CreateCompatibleBitmap(&screen, 40, 40);
        old = dc.SelectObject(&bmp);
        dc.FillSolidRect(0, 0, 40, 40, fill);
    }
    ~MemDC() { dc.SelectObject(old); }
    // The bounding box in pixels of the colour c, or an empty rectangle.
    CRect Bounds(COLORREF c)
    {
        const uint32_t argb = 0xFF000000u | GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c);
        vistrel::PixelBuffer px = vistrel::BitmapPixels(bmp);
        CRect r(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if (px.GetPixel(x, y) == argb) {
                    r.left = std::min<int>(r.left, x);
                    r.top = std::min<int>(r.top, y);
                    r.right = std::max<int>(r.right, x + 1);
                    r.bottom = std::max<int>(r.bottom, y + 1);
                }
        return r.right < 0 ? CRect() : r;
    }
};

} // namespace

TEST(DcClip, GraphicsOverAClippedContextStaysInsideTheClip)
{
    MemDC m;
    m.dc.SetViewportOrg(5, 0);
    m.dc.IntersectClipRect(5, 10, 20, 30); // device (10, 10) - (25, 30)
    gp::Graphics g(m.dc.m_hDC);
    gp::SolidBrush red(gp::Color(255, 255, 0, 0));
    g.FillRectangle(&red, 0, 0, 40, 40);
    EXPECT_EQ(m.Bounds(RGB(255, 0, 0)), CRect(10, 10, 25, 30));

    // Neither a wider clip of the Graphics nor a reset widens the context's clip.
    g.ResetClip();
    g.SetClip(gp::Rect(-10, -10, 100, 100));
    gp::SolidBrush blue(gp::Color(255, 0, 0, 255));
    g.FillRectangle(&blue, -5, 0, 40, 40);
    EXPECT_EQ(m.Bounds(RGB(0, 0, 255)), CRect(10, 10, 25, 30));

    // Without a clip the Graphics reaches the whole surface.
    m.dc.SelectClipRgnNull();
    gp::Graphics whole(m.dc.m_hDC);
    gp::SolidBrush green(gp::Color(255, 0, 255, 0));
    whole.FillRectangle(&green, -5, 0, 40, 40);
    EXPECT_EQ(m.Bounds(RGB(0, 255, 0)), CRect(0, 0, 40, 40));
}

TEST(DcClip, BitBltWritesOnlyInsideTheDestinationClip)
{
    MemDC src(RGB(0, 0, 0));
    src.dc.FillSolidRect(0, 0, 10, 10, RGB(255, 0, 0)); // a red corner marks the source's origin
    struct Case {
        CRect clip;      // device clip of the destination, empty for none
        CRect expectRed; // where the red corner lands
        CRect expectAll; // where anything of the source lands
    };
    for (const Case& c : std::vector<Case>{
             {CRect(), CRect(5, 5, 15, 15), CRect(5, 5, 35, 35)},
             {CRect(10, 10, 20, 20), CRect(10, 10, 15, 15), CRect(10, 10, 20, 20)},
             {CRect(30, 30, 40, 40), CRect(), CRect(30, 30, 35, 35)},
             {CRect(36, 0, 40, 4), CRect(), CRect()},
         }) {
        MemDC dst;
        if (!c.clip.IsRectEmpty())
            dst.dc.IntersectClipRect(&c.clip);
        EXPECT_TRUE(dst.dc.BitBlt(5, 5, 30, 30, &src.dc, 0, 0, SRCCOPY));
        EXPECT_EQ(dst.Bounds(RGB(255, 0, 0)), c.expectRed) << c.clip.left;
        CRect black = dst.Bounds(RGB(0, 0, 0));
        CRect any = black;
        any.UnionRect(black, c.expectRed);
        EXPECT_EQ(any, c.expectAll) << c.clip.left;
    }
}

TEST(DcFrameRgn, FramesTheRegionsOwnEdgePixelsThroughTheMapping)
{
    // Two parts, (2, 2)-(8, 6) and (10, 2)-(14, 6), the context moved by (1, 1); '#' marks the frame.
    struct Case {
        int w, h;
        const char* rows[8];
    } cases[] = {
        {1,
         1,
         {"...............", "...............", "...............", "...######..####", "...#....#..#..#",
          "...#....#..#..#", "...######..####", "..............."}},
        {2,
         1,
         {"...............", "...............", "...............", "...######..####", "...##..##..####",
          "...##..##..####", "...######..####", "..............."}},
    };
    for (const auto& c : cases) {
        MemDC m;
        m.dc.SetViewportOrg(1, 1);
        gp::Region region(gp::RectF(2, 2, 6, 4));
        region.Union(gp::RectF(10, 2, 4, 4));
        CBrush red(RGB(255, 0, 0));
        EXPECT_TRUE(m.dc.FrameRgn(&region, &red, c.w, c.h));
        vistrel::PixelBuffer px = vistrel::BitmapPixels(m.bmp);
        for (int y = 0; y < 8; ++y) {
            std::string row;
            for (int x = 0; x < 15; ++x)
                row += px.GetPixel(x, y) == 0xFFFF0000u ? '#' : '.';
            EXPECT_EQ(row, c.rows[y]) << "width " << c.w << " row " << y;
        }
    }
    // Nothing to frame, or no brush: nothing drawn.
    MemDC m;
    gp::Region empty;
    empty.MakeEmpty();
    CBrush red(RGB(255, 0, 0));
    EXPECT_TRUE(m.dc.FrameRgn(&empty, &red, 1, 1));
    EXPECT_FALSE(m.dc.FrameRgn(&empty, nullptr, 1, 1));
    EXPECT_TRUE(m.Bounds(RGB(255, 0, 0)).IsRectEmpty());
}

namespace {

// Whether the pixel at (x, y) has colour c.
bool Is(MemDC& m, int x, int y, COLORREF c)
{
    const uint32_t argb = 0xFF000000u | GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c);
    return vistrel::BitmapPixels(m.bmp).GetPixel(x, y) == argb;
}

} // namespace

TEST(DcClip, ExcludedRectanglesStayUntouchedByFillsBlitsTextAndGraphics)
{
    MemDC m;
    EXPECT_EQ(m.dc.ExcludeClipRect(10, 10, 20, 20), 3); // a frame around a hole: complex
    CRect box;
    EXPECT_EQ(m.dc.GetClipBox(&box), 2);
    EXPECT_EQ(box, CRect(0, 0, 40, 40));
    m.dc.FillSolidRect(0, 0, 40, 40, RGB(255, 0, 0));
    EXPECT_TRUE(Is(m, 9, 9, RGB(255, 0, 0)));
    EXPECT_TRUE(Is(m, 10, 10, RGB(255, 255, 255)));
    EXPECT_TRUE(Is(m, 19, 19, RGB(255, 255, 255)));
    EXPECT_TRUE(Is(m, 20, 20, RGB(255, 0, 0)));

    // A blit from a green source leaves the hole white.
    MemDC src(RGB(0, 255, 0));
    m.dc.BitBlt(0, 0, 40, 40, &src.dc, 0, 0, SRCCOPY);
    EXPECT_TRUE(Is(m, 15, 15, RGB(255, 255, 255)));
    EXPECT_TRUE(Is(m, 25, 15, RGB(0, 255, 0)));
    EXPECT_TRUE(Is(m, 15, 25, RGB(0, 255, 0)));

    // A Graphics over the context keeps to the region as well.
    gp::Graphics g(m.dc.m_hDC);
    gp::SolidBrush blue(gp::Color(255, 0, 0, 255));
    g.FillRectangle(&blue, 0, 0, 40, 40);
    EXPECT_TRUE(Is(m, 15, 15, RGB(255, 255, 255)));
    EXPECT_TRUE(Is(m, 5, 5, RGB(0, 0, 255)));

    // Excluding within an intersected clip, then restoring the saved state.
    MemDC n;
    int saved = n.dc.SaveDC();
    n.dc.IntersectClipRect(0, 0, 20, 40);
    EXPECT_EQ(n.dc.ExcludeClipRect(0, 0, 20, 20), 2); // what is left is one rectangle
    n.dc.FillSolidRect(0, 0, 40, 40, RGB(0, 0, 0));
    EXPECT_EQ(n.Bounds(RGB(0, 0, 0)), CRect(0, 20, 20, 40));
    EXPECT_EQ(n.dc.ExcludeClipRect(0, 0, 40, 40), 1); // nothing left
    n.dc.RestoreDC(saved);
    n.dc.FillSolidRect(30, 0, 5, 5, RGB(0, 0, 255));
    EXPECT_EQ(n.Bounds(RGB(0, 0, 255)), CRect(30, 0, 35, 5));
}

TEST(DcClip, ScrollArrowButtonsPointTheirWayAndMoveWhenPushed)
{
    struct Case {
        UINT state;
        CPoint tip;  // the arrow's single-pixel row or column
        CPoint base; // a pixel of its widest row or column
    };
    // A 16 x 16 button: the arrow has four rows, 1 to 7 pixels across, centred at (8, 8).
    const Case cases[] = {
        {DFCS_SCROLLUP, {8, 6}, {5, 9}},
        {DFCS_SCROLLDOWN, {8, 9}, {5, 6}},
        {DFCS_SCROLLLEFT, {6, 8}, {9, 5}},
        {DFCS_SCROLLRIGHT, {9, 8}, {6, 5}},
        {DFCS_SCROLLUP | DFCS_PUSHED, {9, 7}, {6, 10}},
    };
    for (const Case& c : cases) {
        MemDC m;
        CRect r(0, 0, 16, 16);
        ASSERT_TRUE(m.dc.DrawFrameControl(&r, DFC_SCROLL, c.state));
        SCOPED_TRACE(c.state);
        EXPECT_TRUE(Is(m, c.tip.x, c.tip.y, RGB(0, 0, 0)));
        EXPECT_TRUE(Is(m, c.base.x, c.base.y, RGB(0, 0, 0)));
        // The face around the arrow, and the edge: raised (light top-left) or pushed (shadow).
        EXPECT_TRUE(Is(m, 3, 3, GetSysColor(COLOR_3DFACE)));
        EXPECT_TRUE(Is(m, 0, 0, GetSysColor((c.state & DFCS_PUSHED) ? COLOR_3DSHADOW : COLOR_3DLIGHT)));
        EXPECT_TRUE(Is(m, 15, 15, GetSysColor((c.state & DFCS_PUSHED) ? COLOR_3DSHADOW : COLOR_3DDKSHADOW)));
    }
}

TEST(DcClip, EnhancedMetafilePlaysThroughTheMappingAndClip)
{
    using namespace emf_test;
    // A blue picture whose frame is mapped onto the logical rectangle (5, 5, 15, 15): at a mapping
    // of two device pixels a unit that is (10, 10) - (30, 30), cut by the clip at device x = 20.
    const Bytes bits = Emf({SelectRec(kNullPen), BrushRec(1, 0xFF0000), SelectRec(1), RectangleRec(0, 0, 100, 100)});
    auto emf = gp::EnhMetafile::FromBytes(bits.data(), bits.size());
    ASSERT_NE(emf, nullptr);
    MemDC m;
    m.dc.SetMapMode(MM_ANISOTROPIC);
    m.dc.SetWindowExt(1, 1);
    m.dc.SetViewportExt(2, 2);
    m.dc.IntersectClipRect(0, 0, 10, 20);
    const CRect dest(5, 5, 15, 15);
    EXPECT_TRUE(m.dc.PlayEnhMetaFile(emf.get(), &dest));
    const CRect blue = m.Bounds(RGB(0, 0, 255));
    EXPECT_NEAR(blue.left, 10, 1);
    EXPECT_NEAR(blue.top, 10, 1);
    EXPECT_EQ(blue.right, 20);
    EXPECT_NEAR(blue.bottom, 30, 1);
    EXPECT_FALSE(m.dc.PlayEnhMetaFile(nullptr, &dest));
    CDC unattached;
    EXPECT_FALSE(unattached.PlayEnhMetaFile(emf.get(), &dest));
}
