#include "platform/win/dc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

COLORREF FromArgb(uint32_t p)
{
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// A white memory context of 240 x 120 with a 20-pixel Arial selected.
class DcText : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(bitmap.CreateFromPixels(vistrel::PixelBuffer(240, 120, 0xFFFFFFFFu)));
        dc.SelectObject(&bitmap);
        ASSERT_TRUE(font.CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial"));
        dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
    }
    void TearDown() override { dc.SelectObject(static_cast<CFont*>(nullptr)); }

    // Device pixel as COLORREF, whatever the mapping.
    COLORREF At(int x, int y) const { return FromArgb(vistrel::BitmapPixels(bitmap).GetPixel(x, y)); }
    // Device bounds of the pixels matching pred (empty when none).
    CRect Bounds(const std::function<bool(COLORREF)>& pred) const
    {
        vistrel::PixelBuffer px = vistrel::BitmapPixels(bitmap);
        CRect r(1 << 20, 1 << 20, -1, -1);
        for (int y = 0; y < px.Height(); ++y)
            for (int x = 0; x < px.Width(); ++x)
                if (pred(FromArgb(px.GetPixel(x, y)))) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r.right < 0 ? CRect() : r;
    }
    // Dark pixels: the ink of black text.
    CRect Ink() const
    {
        return Bounds([](COLORREF c) { return GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128; });
    }

    CDC dc;
    CBitmap bitmap;
    CFont font;
};

TEST_F(DcText, TextOutPlacesTheBoxByTheAlignmentAroundTheReferencePoint)
{
    // "HH" has no descender: its ink bottom is the baseline. Device reference point (120, 60).
    struct Case {
        const char* name;
        UINT align;
        std::function<void(CDC&)> map;
        int x, y;
    } cases[] = {
        {"left top", TA_LEFT | TA_TOP, [](CDC&) {}, 120, 60},
        {"right baseline", TA_RIGHT | TA_BASELINE, [](CDC&) {}, 120, 60},
        {"center bottom", TA_CENTER | TA_BOTTOM, [](CDC&) {}, 120, 60},
        // y grows upwards: (120, -60) in hundredths of an inch at 96 dpi is device (115, 58) with the
        // viewport origin at (0, 0); the origin shift brings it to (120, 60). Glyphs stay upright.
        {"left top, upward mapping", TA_LEFT | TA_TOP,
         [](CDC& d) {
             d.SetMapMode(MM_LOENGLISH);
             d.SetViewportOrg(0, 0);
         },
         125, -62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dc.FillSolidRect(0, 0, 240, 120, kWhite);
        int saved = dc.SaveDC();
        c.map(dc);
        CPoint ref(c.x, c.y);
        dc.LPtoDP(&ref);
        TEXTMETRIC tm;
        ASSERT_TRUE(dc.GetTextMetrics(&tm));
        CSize ext = dc.GetTextExtent("HH", 2);
        CSize devExt = ext, devAscent(0, tm.tmAscent), devDescent(0, tm.tmDescent);
        dc.LPtoDP(&devExt);
        dc.LPtoDP(&devAscent);
        dc.LPtoDP(&devDescent);
        dc.SetTextAlign(c.align);
        dc.SetTextColor(RGB(0, 0, 0));
        ASSERT_TRUE(dc.TextOut(c.x, c.y, "HH", 2));
        dc.RestoreDC(saved);
        CRect ink = Ink();
        ASSERT_FALSE(ink.IsRectEmpty());
        EXPECT_NEAR(ink.Width(), devExt.cx, 4);
        switch (c.align & TA_CENTER) {
        case TA_LEFT:
            EXPECT_NEAR(ink.left, ref.x, 3);
            break;
        case TA_RIGHT:
            EXPECT_NEAR(ink.right, ref.x, 3);
            break;
        default:
            EXPECT_NEAR((ink.left + ink.right) / 2.0, ref.x, 2);
        }
        // The baseline (the ink's bottom) is the ascent below the box's top.
        int baseline = ref.y;
        if ((c.align & TA_BASELINE) == TA_TOP)
            baseline = ref.y + devAscent.cy;
        else if ((c.align & TA_BASELINE) == TA_BOTTOM)
            baseline = ref.y - devDescent.cy;
        EXPECT_NEAR(ink.bottom, baseline, 2);
        EXPECT_GT(ink.Height(), devAscent.cy / 2);
    }
}

TEST_F(DcText, DrawTextCentresASingleLineAndClipsToTheRectangleUnlessAskedNotTo)
{
    CRect box(40, 20, 200, 100);
    dc.SetTextColor(RGB(0, 0, 0));
    int h = dc.DrawText("Wide", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    EXPECT_EQ(h, dc.GetTextExtent("Wide", 4).cy);
    CRect ink = Ink();
    ASSERT_FALSE(ink.IsRectEmpty());
    EXPECT_TRUE(box.left <= ink.left && ink.right <= box.right && box.top <= ink.top && ink.bottom <= box.bottom);
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 120, 3);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 60, 4);

    // A line wider than a narrow rectangle is cut at its edges, or spills over with DT_NOCLIP.
    for (UINT extra : {0u, DT_NOCLIP}) {
        SCOPED_TRACE(extra);
        dc.FillSolidRect(0, 0, 240, 120, kWhite);
        CRect narrow(100, 40, 140, 80);
        dc.DrawText("MMMMMMMM", -1, &narrow, DT_CENTER | DT_VCENTER | DT_SINGLELINE | extra);
        ink = Ink();
        ASSERT_FALSE(ink.IsRectEmpty());
        if (extra) {
            EXPECT_LT(ink.left, narrow.left);
            EXPECT_GT(ink.right, narrow.right);
        } else {
            EXPECT_GE(ink.left, narrow.left);
            EXPECT_LE(ink.right, narrow.right);
        }
    }
}

TEST_F(DcText, CalcRectMeasuresWhatGetTextExtentAndTheMetricsGive)
{
    TEXTMETRIC tm;
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    CSize ext = dc.GetTextExtent("Measure me", -1);
    EXPECT_EQ(ext.cy, tm.tmHeight);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_GT(tm.tmAveCharWidth, 3);
    EXPECT_LT(tm.tmAveCharWidth, 20);

    CRect r(10, 10, 10, 10);
    int h = dc.DrawText("Measure me", -1, &r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(r, CRect(10, 10, 10 + ext.cx, 10 + ext.cy));
    EXPECT_EQ(h, ext.cy);
    EXPECT_EQ(Ink(), CRect()); // measuring draws nothing

    // Word breaking in a narrow rectangle gives whole lines of the font's height, no wider than the text.
    CRect wrapped(0, 0, ext.cx - 10, 0);
    h = dc.DrawText("Measure me", -1, &wrapped, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(h, 2 * tm.tmHeight);
    EXPECT_EQ(wrapped.Height(), 2 * tm.tmHeight);
    EXPECT_LE(wrapped.Width(), ext.cx - 10);
    EXPECT_GT(wrapped.Width(), 0);
    // Lines break between words only: a word wider than the rectangle keeps its line and widens it.
    CRect narrow(0, 0, ext.cx / 4, 0);
    const CSize word = dc.GetTextExtent("Measure", -1);
    h = dc.DrawText("Measure me", -1, &narrow, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(h, 2 * tm.tmHeight);
    EXPECT_NEAR(narrow.Width(), word.cx, 1);

    // Logical sizes follow the mapping: twice the logical units per pixel, half the extent.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(2, 2);
    dc.SetViewportExt(1, 1);
    CSize scaled = dc.GetTextExtent("Measure me", -1);
    // The font's logical height scales with it, so logical sizes stay about the same.
    EXPECT_NEAR(scaled.cx, ext.cx, ext.cx / 10);
    EXPECT_NEAR(scaled.cy, ext.cy, 2);
}

TEST_F(DcText, OpaqueBackgroundFillsTheTextBoxOnly)
{
    dc.SetBkColor(RGB(255, 0, 0));
    dc.SetTextColor(RGB(0, 0, 0));
    CSize ext = dc.GetTextExtent("x  x", -1);
    auto red = [](COLORREF c) { return c == RGB(255, 0, 0); };

    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(30, 30, "x  x", -1);
    EXPECT_EQ(Bounds(red), CRect());

    dc.FillSolidRect(0, 0, 240, 120, kWhite);
    dc.SetBkColor(RGB(255, 0, 0)); // FillSolidRect took it
    dc.SetBkMode(OPAQUE);
    dc.TextOut(30, 30, "x  x", -1);
    CRect fill = Bounds(red);
    EXPECT_NEAR(fill.left, 30, 1);
    EXPECT_NEAR(fill.top, 30, 1);
    EXPECT_NEAR(fill.Width(), ext.cx, 1);
    EXPECT_NEAR(fill.Height(), ext.cy, 1);
    // The gap between the letters is background.
    EXPECT_EQ(At(30 + ext.cx / 2, 30 + ext.cy / 2), RGB(255, 0, 0));
    EXPECT_EQ(At(30 + ext.cx + 3, 30 + ext.cy / 2), kWhite);

    // DrawText fills the box of the text it draws.
    dc.FillSolidRect(0, 0, 240, 120, kWhite);
    dc.SetBkColor(RGB(255, 0, 0));
    CRect box(0, 60, 240, 120);
    dc.DrawText("x  x", -1, &box, DT_CENTER | DT_SINGLELINE);
    fill = Bounds(red);
    EXPECT_NEAR(fill.Width(), ext.cx, 2);
    EXPECT_NEAR(fill.left, (240 - ext.cx) / 2, 2);
    EXPECT_EQ(fill.top, 60);
}

TEST_F(DcText, FontHeightWeightAndPointSizes)
{
    // A negative height is the character height: the cell is taller. A positive one is the cell.
    CFont cell;
    cell.CreateFont(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    TEXTMETRIC em{}, tall{};
    dc.GetTextMetrics(&em);
    dc.SelectObject(&cell);
    dc.GetTextMetrics(&tall);
    EXPECT_GT(em.tmHeight, 20);
    EXPECT_NEAR(tall.tmHeight, 20, 1);

    CFont normal, bold;
    normal.CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    bold.CreateFont(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    const char* text = "Bold measures wider";
    dc.SelectObject(&normal);
    CSize n = dc.GetTextExtent(text, -1);
    dc.SelectObject(&bold);
    CSize b = dc.GetTextExtent(text, -1);
    EXPECT_GT(b.cx, n.cx);
    EXPECT_EQ(b.cy, n.cy);

    // Ten points at 96 dpi are 13 pixels; in MM_LOMETRIC the same font is 34 logical units tall.
    CFont pt;
    ASSERT_TRUE(pt.CreatePointFont(100, "Arial", &dc));
    LOGFONT lf;
    ASSERT_TRUE(pt.GetLogFont(&lf));
    EXPECT_EQ(lf.lfHeight, -13);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    dc.SetMapMode(MM_LOMETRIC);
    CFont metric;
    metric.CreatePointFont(100, "Arial", &dc);
    metric.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -34);
}

} // namespace

TEST_F(DcText, EndEllipsisCutsWhatDoesNotFitAndLeavesWhatFits)
{
    const char* longText = "A rather long label for the box";
    CRect full(0, 0, 0, 0);
    dc.DrawText(longText, -1, &full, DT_SINGLELINE | DT_CALCRECT);
    ASSERT_GT(full.Width(), 100);

    // Measured in a narrower box, the cut text with its dots fits the box.
    CRect cut(0, 0, 100, 0);
    dc.DrawText(longText, -1, &cut, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
    EXPECT_LE(cut.Width(), 100);
    EXPECT_GT(cut.Width(), 60);

    // Drawn, no ink lies right of the box even without clipping.
    CRect box(10, 10, 110, 40);
    dc.DrawText(longText, -1, &box, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
    EXPECT_LE(Ink().right, 110);
    EXPECT_GT(Ink().right, 90); // the dots reach the end

    // Text that fits measures the same with and without the flag.
    CRect a(0, 0, 200, 0), b(0, 0, 200, 0);
    dc.DrawText("Short", -1, &a, DT_SINGLELINE | DT_CALCRECT);
    dc.DrawText("Short", -1, &b, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
    EXPECT_EQ(a, b);

    // Wrapped, only the word wider than the box is cut; the others wrap onto their lines.
    CRect w(0, 0, 80, 0);
    const int h =
        dc.DrawText("ab Incomprehensibilities cd", -1, &w, DT_WORDBREAK | DT_CENTER | DT_END_ELLIPSIS | DT_CALCRECT);
    EXPECT_LE(w.Width(), 80);
    CRect one(0, 0, 80, 0);
    const int line = dc.DrawText("ab", -1, &one, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(h, 3 * line);
}

TEST(DcStock, TheDefaultGuiFontIsAStockFontAndSelectsAsOne)
{
    HGDIOBJ h = GetStockObject(DEFAULT_GUI_FONT);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h, GetStockObject(DEFAULT_GUI_FONT));
    CFont* font = CFont::FromHandle(h);
    LOGFONT lf;
    ASSERT_GT(font->GetLogFont(&lf), 0);
    EXPECT_LT(lf.lfHeight, 0);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectStockObject(DEFAULT_GUI_FONT);
    EXPECT_EQ(dc.GetCurrentFont(), font);
    EXPECT_EQ(GetStockObject(12345), nullptr);
    EXPECT_EQ(GetSysColor(COLOR_WINDOWFRAME), RGB(0, 0, 0));
}
