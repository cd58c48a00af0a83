#include "platform/gfx/graphics.h"
#include "platform/win/dc.h"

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
