#include "editor_window.h"

#include "editor/ruler_view.h"

#include <array>
#include <limits>
#include <map>

namespace {

// A ruler made for the checks, with its picture built from a record.
struct Ruler {
    CRulerView view;
    std::vector<std::string> Labels(size_t count)
    {
        std::vector<std::string> out;
        for (const RulerLabel& l : view.Labels())
            if (out.size() < count)
                out.push_back(l.Text.GetString());
        return out;
    }
};

RulerUpdate Record(int unit, float zoom, float left)
{
    RulerUpdate r;
    r.Mode = 3;
    r.Unit = unit;
    r.PageWidth = 1100.0f;
    r.PageHeight = 850.0f;
    r.Left = left;
    r.Top = left;
    r.Right = 189.0f;
    r.Bottom = 189.0f;
    r.Zoom = zoom;
    r.MarkerCount = 0;
    return r;
}

} // namespace

TEST(Rulers, StepsAndLabelsByUnitAndZoom)
{
    struct Case {
        int unit;
        float zoom;
        double step;
        int increment;
    };
    for (const Case& c : std::vector<Case>{
             {0, 1.0f, 10.0, 100},
             {0, 2.0f, 10.0, 50},
             {0, 1.15f, 20.0 * double(1.15f), 200}, // 115 % truncates to 114
             {0, 1.1f, 10.0 * double(1.1f), 100},
             {0, float(0.85), 10.0 * double(float(0.85)), 100}, // single-precision 0.85 lies above 0.85
             {0, 0.75f, 15.0 * 0.75, 150},
             {0, 0.25f, 5.0, 200},
             {1, 1.0f, 9.6, 1},
             {1, float(0.38), 5.0 * 96 * double(float(0.38)) * 0.1, 5},
             {2, 1.0f, 3.78, 10},
             {2, float(0.85), 3.78 * double(float(0.85)), 10},
             {2, 0.5f, 7.56 * 0.5, 20},
             {2, 3.0f, 1.89 * 3.0, 5},
             {2, 0.25f, 11.34 * 0.25, 30},
             {7, 1.0f, 9.6, 10},
         }) {
        const RulerScale s = GetRulerScale(c.unit, c.zoom, 96);
        EXPECT_NEAR(s.Step, c.step, 1e-6) << c.unit << " " << c.zoom;
        EXPECT_EQ(s.Increment, c.increment) << c.unit << " " << c.zoom;
    }
}

TEST(Rulers, PictureLabelsFromTheOriginAndBackwardOnlyWithAMargin)
{
    struct Case {
        int orientation;
        int unit;
        float zoom;
        float margin;
        std::vector<std::string> first; // labels in drawing order
        double secondAt;                // position of the second forward label
        bool negative;
    };
    for (const Case& c : std::vector<Case>{
             {1, 0, 1.0f, 189.0f, {"0", "100", "200"}, 289.0, true},
             {1, 2, 1.0f, 189.0f, {"0", "10", "20"}, 189.0 + 37.8, true},
             {0, 0, 1.0f, 0.0f, {"0", "100", "200"}, 100.0, false},
             {1, 0, 1.15f, 0.0f, {"0", "200", "400"}, 20.0 * 10 * double(1.15f), false},
         }) {
        Ruler r;
        r.view.UpdateRuler(Record(c.unit, c.zoom, c.margin));
        r.view.BuildRulerPicture(c.orientation);
        ASSERT_NE(r.view.Picture(), nullptr);
        EXPECT_EQ(r.Labels(3), c.first);
        ASSERT_GE(r.view.Labels().size(), 2u);
        EXPECT_NEAR(r.view.Labels()[1].Position, c.orientation ? c.secondAt : std::trunc(c.secondAt), 1e-3);
        bool negative = false;
        for (const RulerLabel& l : r.view.Labels())
            negative = negative || l.Text.GetString()[0] == '-';
        EXPECT_EQ(negative, c.negative);
        const Gdiplus::Bitmap* pic = r.view.Picture();
        const unsigned length =
            unsigned(c.orientation ? 1100.0f * c.zoom + 189 + c.margin + 20 : 850.0f * c.zoom + 189 + c.margin + 20);
        EXPECT_EQ(c.orientation ? pic->GetWidth() : pic->GetHeight(), length);
        EXPECT_EQ(c.orientation ? pic->GetHeight() : pic->GetWidth(), 16u);
    }
}

// The picture is drawn when first read, but from the record and orientation of the request: a record
// or orientation changed in between changes nothing until the next request.
TEST(Rulers, APictureShowsTheRecordItWasAskedFor)
{
    Ruler asked, later;
    asked.view.UpdateRuler(Record(0, 1.0f, 189.0f));
    asked.view.BuildRulerPicture(1);
    asked.view.UpdateRuler(Record(2, 2.0f, 0.0f));
    asked.view.m_orientation = 0;
    later.view.UpdateRuler(Record(0, 1.0f, 189.0f));
    later.view.BuildRulerPicture(1);
    ASSERT_NE(asked.view.Picture(), nullptr);
    ASSERT_NE(later.view.Picture(), nullptr);
    EXPECT_EQ(asked.Labels(3), (std::vector<std::string>{"0", "100", "200"}));
    EXPECT_EQ(asked.view.Picture()->GetWidth(), later.view.Picture()->GetWidth());
    EXPECT_EQ(asked.view.Picture()->GetHeight(), 16u);
    // Asked again, the ruler draws the record it now holds.
    asked.view.BuildRulerPicture(0);
    EXPECT_EQ(asked.Labels(3), (std::vector<std::string>{"0", "5", "10"}));
    EXPECT_EQ(asked.view.Picture()->GetWidth(), 16u);
}

// A request for the picture drawn already keeps it, whatever the scroll position and markers; a
// change of the page, the margins, the zoom, the unit or the orientation draws a new one.
TEST(Rulers, APictureAskedForAgainIsKeptUntilWhatItShowsChanges)
{
    Ruler r;
    r.view.UpdateRuler(Record(0, 1.0f, 189.0f));
    r.view.BuildRulerPicture(1);
    const Gdiplus::Bitmap* first = r.view.Picture();
    ASSERT_NE(first, nullptr);
    RulerUpdate scrolled = Record(0, 1.0f, 189.0f);
    scrolled.ScrollX = 40;
    scrolled.Markers[0] = Gdiplus::PointF(300.0f, 10.0f);
    r.view.UpdateRuler(scrolled);
    r.view.BuildRulerPicture(1);
    EXPECT_EQ(r.view.Picture(), first);
    for (const RulerUpdate& changed : {Record(2, 1.0f, 189.0f), Record(0, 1.15f, 189.0f), Record(0, 1.0f, 20.0f)}) {
        r.view.UpdateRuler(changed);
        r.view.BuildRulerPicture(1);
        const std::vector<std::string> labels = r.Labels(2);
        Ruler fresh;
        fresh.view.UpdateRuler(changed);
        fresh.view.BuildRulerPicture(1);
        EXPECT_EQ(labels, fresh.Labels(2));
        ASSERT_NE(r.view.Picture(), nullptr);
        EXPECT_TRUE(r.view.Picture()->Pixels() == fresh.view.Picture()->Pixels());
    }
    r.view.BuildRulerPicture(0);
    ASSERT_NE(r.view.Picture(), nullptr);
    EXPECT_EQ(r.view.Picture()->GetWidth(), 16u);
}

TEST(Rulers, AHugePictureIsLeftOut)
{
    Ruler r;
    r.view.UpdateRuler(Record(0, 1e9f, 189.0f));
    r.view.BuildRulerPicture(1);
    EXPECT_EQ(r.view.Picture(), nullptr);
}

namespace {

// The horizontal ruler of a shown editor, its clean picture, and a marker record for it.
struct ShownRuler {
    EditorWindow w;
    CRulerView* h = nullptr;
    vistrel::PixelBuffer clean;
    RulerUpdate r = Record(0, 1.0f, 189.0f);

    ShownRuler()
    {
        h = w.frame->m_wndSplitter.HorizontalRuler();
        w.host.ShowWindow(SW_SHOW);
        w.frame->RepaintRulers();
        w.backend->PaintAll();
        clean = w.backend->Snapshot(h);
        r.ScrollX = w.view->GetScrollPosition().x;
    }
    // Sends marker i at ruler position x.
    void Place(int i, float x) { r.Markers[i] = Gdiplus::PointF(x + float(r.ScrollX), 0.0f); }
    // The columns where the ruler now differs from its clean picture.
    std::vector<int> ChangedColumns()
    {
        const vistrel::PixelBuffer now = w.backend->Snapshot(h);
        std::vector<int> changed;
        for (int x = 0; x < now.Width(); ++x)
            if (now.GetPixel(x, 8) != clean.GetPixel(x, 8))
                changed.push_back(x);
        return changed;
    }
};

} // namespace

TEST(Rulers, MarkersLeaveNoStaleLine)
{
    ShownRuler s;
    s.r.MarkerCount = 1;
    for (float x : {300.0f, 320.0f, 350.0f, 351.0f, 400.0f}) {
        s.Place(0, x);
        s.h->UpdateRuler(s.r);
    }
    EXPECT_FLOAT_EQ(s.h->PreviousMarker(0), 400.0f);
    EXPECT_EQ(s.ChangedColumns(), std::vector<int>{400});
    // A marker count of 0 draws nothing more.
    s.r.MarkerCount = 0;
    s.Place(0, 100.0f);
    s.h->UpdateRuler(s.r);
    EXPECT_EQ(s.ChangedColumns(), std::vector<int>{400});
}

// Several markers moving by whole pixels, within a pixel, off the ruler's start, far past its end
// and to no number at all: after each update the ruler differs from its clean picture exactly in
// the columns holding an odd number of markers (two lines on one pixel invert it back).
TEST(Rulers, MarkersStayingOnTheirPixelKeepTheirLines)
{
    ShownRuler s;
    s.r.MarkerCount = 3;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::array<float, 3>> steps = {
        {300.0f, 320.0f, 340.0f}, {300.5f, 321.0f, 340.0f}, {300.9f, 321.0f, -5.0f}, {301.0f, 321.0f, 2e9f},
        {301.0f, 301.9f, 345.0f}, {301.2f, 301.9f, 345.6f}, {301.2f, nan, 345.6f},   {301.2f, 310.0f, 345.6f},
    };
    for (const auto& step : steps) {
        std::map<int, int> lines;
        for (int i = 0; i < 3; ++i) {
            const float x = step[size_t(i)];
            s.Place(i, x);
            if (x >= 0.0f && x < 1e6f)
                ++lines[int(x)];
        }
        s.h->UpdateRuler(s.r);
        std::vector<int> expected;
        for (const auto& [x, n] : lines)
            if (n % 2 == 1)
                expected.push_back(x);
        EXPECT_EQ(s.ChangedColumns(), expected) << step[0] << " " << step[1] << " " << step[2];
    }
}

// A ruler scrolled while a paint of all of it waits leaves the repaint to that paint, and the paint
// shows what a repaint at once shows.
TEST(Rulers, AnUpdateWaitingForAWholePaintShowsAfterIt)
{
    ShownRuler s;
    RulerUpdate scrolled = s.r;
    scrolled.Mode = 2;
    scrolled.ScrollX += 37;
    RulerUpdate plain = s.r;
    plain.Mode = 2;
    s.h->UpdateRuler(scrolled);
    const vistrel::PixelBuffer atOnce = s.w.backend->Snapshot(s.h);
    s.h->UpdateRuler(plain);
    EXPECT_TRUE(s.w.backend->Snapshot(s.h) == s.clean);
    EXPECT_FALSE(atOnce == s.clean);

    s.h->Invalidate(FALSE);
    s.h->UpdateRuler(scrolled);
    EXPECT_TRUE(s.w.backend->Snapshot(s.h) == s.clean);
    s.w.backend->PaintAll();
    EXPECT_TRUE(s.w.backend->Snapshot(s.h) == atOnce);
    // With part of it waiting, the ruler is repainted at once.
    const CRect part(0, 0, 10, 10);
    s.h->InvalidateRect(&part, FALSE);
    s.h->UpdateRuler(plain);
    EXPECT_TRUE(s.w.backend->Snapshot(s.h) == s.clean);
}
