// Block arrows as they are painted into a memory context: a filled right arrow and the open line
// arrow turned by 30 degrees fill their insides up to the tip and leave the rest of the frame, and
// the striped arrow's stripes stand apart by gaps of W/30.

#include "sarrow_test_support.h"

#include "platform/win/dc.h"
#include "platform/win/gdi_objects.h"

using namespace sarrow_test;

namespace {

constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

struct Page800 {
    CDC screen, mem;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    Page800()
    {
        mem.CreateCompatibleDC(&screen);
        bitmap.CreateCompatibleBitmap(&screen, 800, 600);
        old = mem.SelectObject(&bitmap);
        mem.FillSolidRect(0, 0, 800, 600, kPaper);
    }
    ~Page800() { mem.SelectObject(old); }
    COLORREF At(PointF p) { return mem.GetPixel(int(std::floor(p.X)), int(std::floor(p.Y))); }
};

// A red arrow with a 1-pixel blue outline.
CSArrow* RedArrow(Drawing& d, int kind)
{
    CSArrow* a = d.AddBare(kind);
    a->SetSelectBits(SELECT_SELECTED, FALSE);
    a->FillInfo.Mode = 2; // solid
    a->FillInfo.ForeColor = a->FillInfo.BackColor = 0xFFFF0000;
    a->LineInfo.Color = 0xFF0000FF;
    a->LineInfo.Width = 1;
    return a;
}

} // namespace

TEST(ArrowPixels, ATurnedRightArrowFillsUpToItsTip)
{
    Drawing d;
    CSArrow* a = RedArrow(d, 1);
    a->RotateBy(30);
    Page800 page;
    a->Draw(&page.mem);
    const PointF c(400, 300);
    auto at = [&](float x, float y) { return page.At(Turned(PointF(x, y), 30, c)); };
    EXPECT_EQ(at(400, 300), kRed) << "the shaft";
    EXPECT_EQ(at(495, 285), kRed) << "the head";
    EXPECT_EQ(at(300, 275), kPaper) << "beside the shaft";
    EXPECT_EQ(at(515, 275), kPaper) << "beside the head";
    // The tip's pixel is painted, the one beyond it is not.
    EXPECT_NE(at(519, 300), kPaper);
    EXPECT_EQ(at(524, 300), kPaper);
}

TEST(ArrowPixels, TheTurnedLineArrowFillsItsHeadOnly)
{
    Drawing d;
    CSArrow* a = RedArrow(d, 21);
    a->RotateBy(30);
    Page800 page;
    a->Draw(&page.mem);
    const PointF c(400, 300);
    auto at = [&](float x, float y) { return page.At(Turned(PointF(x, y), 30, c)); };
    // The head: base at the handle (x 400), tip H further right at 460.
    EXPECT_EQ(at(420, 300), kRed);
    EXPECT_EQ(at(410, 285), kRed);
    EXPECT_NE(at(459, 300), kPaper) << "the tip";
    EXPECT_EQ(at(464, 295), kPaper) << "past the tip, beside the line";
    // The line parts are stroked only: their implicit closing encloses nothing.
    EXPECT_NE(at(340, 300), kPaper);
    EXPECT_NE(at(490, 300), kRed);
    EXPECT_NE(at(490, 300), kPaper);
    EXPECT_EQ(at(340, 290), kPaper);
    EXPECT_EQ(at(490, 290), kPaper);
}

TEST(ArrowPixels, StripesStandApartByGapsOfAThirtiethOfTheLength)
{
    Drawing d;
    RedArrow(d, 13);
    Page800 page;
    d.FindArrow()->Draw(&page.mem);
    // L 280: stripe 280..288, gap 288..296, stripe 296..312, gap 312..320, shaft from 320.
    const struct {
        float x;
        bool painted;
    } samples[] = {{284, true}, {292, false}, {304, true}, {316, false}, {330, true}, {276, false}};
    for (const auto& s : samples) {
        SCOPED_TRACE(s.x);
        EXPECT_EQ(page.At(PointF(s.x, 300)) == kRed, s.painted);
    }
    // The stripes take the shaft's thickness: half 15 about the axis.
    EXPECT_EQ(page.At(PointF(284, 310)), kRed);
    EXPECT_EQ(page.At(PointF(284, 320)), kPaper);
}
