#include "shapes/pen_factory.h"
#include "shapes/style_reports.h"
#include "support/style_test_support.h"

#include "platform/base/deferred_reports.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Gdiplus;
using style_test::Canvas;

namespace {

// Collects the reported texts instead of queueing them.
class ReportRecorder {
public:
    ReportRecorder()
    {
        ResetStyleReports();
        previous_ = SetStyleReportSink([this](const std::string& text) { texts.push_back(text); });
    }
    ~ReportRecorder()
    {
        SetStyleReportSink(previous_);
        ResetStyleReports();
    }
    std::vector<std::string> texts;

private:
    StyleReportSink previous_;
};

LINEINFO Line(float width, int style = 1)
{
    LINEINFO info;
    info.Width = width;
    info.Style = style;
    return info;
}

std::unique_ptr<Pen> MakePen(const LINEINFO& info)
{
    return std::unique_ptr<Pen>(CreatePenFromLineInfo(&info));
}

RectF StrokeBounds(const CustomLineCap* cap)
{
    RectF r;
    cap->StrokePath().GetBounds(&r);
    return r;
}

} // namespace

TEST(PenFactory, NullRecordGivesNoPen)
{
    EXPECT_EQ(CreatePenFromLineInfo(nullptr), nullptr);
}

TEST(PenFactory, ColourTakesAlphaFromRecordAndWidthAsGiven)
{
    LINEINFO info = Line(3.5f);
    info.Color = 0xFF112233;
    info.Alpha = 0;
    auto pen = MakePen(info);
    EXPECT_EQ(pen->GetColorValue().GetValue(), 0x00112233u);
    EXPECT_FLOAT_EQ(pen->GetWidth(), 3.5f);

    info.Color = 0x00445566;
    info.Alpha = 128;
    EXPECT_EQ(MakePen(info)->GetColorValue().GetValue(), 0x80445566u);
}

TEST(PenFactory, DashCapsByCode)
{
    const struct {
        int cap;
        DashCap expected;
    } cases[] = {{0, DashCapFlat}, {1, DashCapRound}, {2, DashCapTriangle}, {7, DashCapFlat}};
    for (const auto& c : cases) {
        LINEINFO info = Line(1);
        info.Cap = c.cap;
        EXPECT_EQ(MakePen(info)->GetDashCap(), c.expected) << c.cap;
    }
}

TEST(PenFactory, DashArraysOfLineStyles)
{
    const struct {
        int style;
        std::vector<REAL> dashes;
    } cases[] = {
        {2, {11, 5}},
        {4, {11, 5, 2.5f, 5}},
        {8, {25, 5, 6, 5, 6, 5}},
        {13, {6, 2.5f, 6, 2.5f, 2.5f, 2.5f}},
        {17, {2.5f, 10}},
        {22, {52, 10, 10, 10, 10, 10}},
        {23, {3.8f, 1.2f}},
    };
    for (const auto& c : cases) {
        auto pen = MakePen(Line(2, c.style));
        ASSERT_EQ(pen->GetDashStyle(), DashStyleCustom) << c.style;
        std::vector<REAL> got(size_t(pen->GetDashPatternCount()));
        pen->GetDashPattern(got.data(), int(got.size()));
        EXPECT_EQ(got, c.dashes) << c.style;
    }
    EXPECT_EQ(MakePen(Line(2, 1))->GetDashStyle(), DashStyleSolid);
}

TEST(PenFactory, BadLineStyleReportsOnceAndStaysSolid)
{
    ReportRecorder reports;
    LINEINFO info = Line(1, 24);
    auto pen = MakePen(info);
    EXPECT_EQ(pen->GetDashStyle(), DashStyleSolid);
    EXPECT_EQ(reports.texts, std::vector<std::string>{"The Pen Style doesn't defined!"});

    // Repainting the same record does not report again; another record with the fault does.
    MakePen(info);
    EXPECT_EQ(reports.texts.size(), 1u);
    LINEINFO other = Line(1, -1);
    MakePen(other);
    EXPECT_EQ(reports.texts.size(), 2u);
}

TEST(PenFactory, BadArrowheadsReportOncePerEndAndGetNoCap)
{
    ReportRecorder reports;
    LINEINFO info = Line(1);
    info.StartStyle = 47;
    info.EndStyle = 50;
    auto pen = MakePen(info);
    EXPECT_EQ(pen->CustomStartCap(), nullptr);
    EXPECT_EQ(pen->CustomEndCap(), nullptr);
    EXPECT_EQ(reports.texts, (std::vector<std::string>{"The Type doesn't defined!", "The Type doesn't defined!"}));

    MakePen(info);
    EXPECT_EQ(reports.texts.size(), 2u);
    // A new bad code on the same record is a new fault.
    info.EndStyle = -3;
    MakePen(info);
    EXPECT_EQ(reports.texts.size(), 3u);
}

TEST(PenFactory, ReportsGoToTheDeferredQueueByDefault)
{
    ResetStyleReports();
    vistrel::DeferredReports::TakeAll();
    LINEINFO info = Line(1, 99);
    MakePen(info);
    EXPECT_EQ(vistrel::DeferredReports::TakeAll(), std::vector<std::string>{"The Pen Style doesn't defined!"});
    ResetStyleReports();
}

// The arrowhead geometry for a table of styles: the unit s = v / Width + c, with v from the size
// table (doubled for adjustable kinds from width 2.0 on), checked on the cap the pen carries.
TEST(PenFactory, ArrowheadSizeFormula)
{
    struct Adjustable {
        int style, size;
        float width;
        float height, capWidth, inset;
    };
    const Adjustable adjustable[] = {
        // A[2] = 3 doubled: s = 6 / 4 + 0.5 = 2; height s, width 2s.
        {2, 2, 4.0f, 2, 4, 0},
        // 1.9 does not double: s = 3 / 1.9 + 0.5.
        {2, 2, 1.9f, 3 / 1.9f + 0.5f, 2 * (3 / 1.9f + 0.5f), 0},
        // 2.0 does: s = 6 / 2 + 0.5 = 3.5.
        {2, 2, 2.0f, 3.5f, 7, 0},
        // B[2] = 5, s = 5.5, middle inset 1.
        {5, 2, 1, 5.5f, 5.5f, 1},
        // A[4] = 6, s = 6.5: height 2s, width s, middle inset s.
        {8, 4, 1, 13, 6.5f, 6.5f},
        // G[1] = 2 doubled: s = 4 / 3 + 0.5, middle inset -s.
        {30, 1, 3, 4 / 3.0f + 0.5f, 4 / 3.0f + 0.5f, -(4 / 3.0f + 0.5f)},
        // Width 0 is sized as width 1: A[2] = 3, s = 3.5, height 3s.
        {17, 2, 0, 10.5f, 3.5f, 0},
    };
    for (const auto& c : adjustable) {
        LINEINFO info = Line(c.width);
        info.EndStyle = c.style;
        info.EndSize = c.size;
        auto pen = MakePen(info);
        const CustomLineCap* cap = pen->CustomEndCap();
        ASSERT_NE(cap, nullptr) << c.style;
        ASSERT_EQ(cap->GetCapType(), CustomLineCapTypeAdjustableArrow) << c.style;
        const auto* arrow = static_cast<const AdjustableArrowCap*>(cap);
        EXPECT_NEAR(arrow->GetHeight(), c.height, 1e-4) << c.style << " at width " << c.width;
        EXPECT_NEAR(arrow->GetWidth(), c.capWidth, 1e-4) << c.style << " at width " << c.width;
        EXPECT_NEAR(arrow->GetMiddleInset(), c.inset, 1e-4) << c.style;
        EXPECT_TRUE(arrow->IsFilled());
        EXPECT_FLOAT_EQ(arrow->GetWidthScale(), 2);
    }

    struct Custom {
        int style, size;
        float width;
        RectF bounds;
        float baseInset, widthScale;
    };
    const Custom custom[] = {
        // B[2] = 5: s = 6, the open V (0,0)-(-6,-6), (0,0)-(6,-6).
        {1, 2, 1, RectF(-6, -6, 12, 6), 0, 1},
        // B[3] = 8 is not doubled for a custom kind: s = 8 / 2 + 1 = 5.
        {10, 3, 2, RectF(-5, -5, 10, 5), 5, 1},
        // D[0] = 5: s = 5 + 2 = 7; three arcs meeting at (0, 0), (+-3.5, -6.06).
        {14, 0, 1, RectF(-3.5f, -6.06f, 7, 6.06f), 0.732f * 7, 1},
        // F[6] = 10: s = 10 / 4 + 0.5 = 3 is the width scale of a unit ellipse.
        {19, 6, 4, RectF(-0.5f, -1, 1, 1), 0, 3},
        // Size codes outside 0..6 are clamped: B[6] = 20, s = 21.
        {23, 9, 1, RectF(-21, -21, 42, 0), 0, 1},
        {41, -4, 1, RectF(-3, -3, 3, 3), 0, 1},
    };
    for (const auto& c : custom) {
        LINEINFO info = Line(c.width);
        info.StartStyle = c.style;
        info.StartSize = c.size;
        auto pen = MakePen(info);
        const CustomLineCap* cap = pen->CustomStartCap();
        ASSERT_NE(cap, nullptr) << c.style;
        EXPECT_EQ(cap->GetCapType(), CustomLineCapTypeDefault);
        EXPECT_EQ(cap->FillPath().GetPointCount(), 0) << c.style;
        const RectF b = StrokeBounds(cap);
        if (c.style == 14) {
            // Bezier control points may reach past the arcs: check the arcs' end points instead.
            const auto& pts = cap->StrokePath().Points();
            auto has = [&](float x, float y) {
                for (const PointF& p : pts)
                    if (std::abs(p.X - x) < 0.05f && std::abs(p.Y - y) < 0.05f)
                        return true;
                return false;
            };
            EXPECT_TRUE(has(0, 0));
            EXPECT_TRUE(has(3.5f, -6.062f));
            EXPECT_TRUE(has(-3.5f, -6.062f));
        } else {
            EXPECT_NEAR(b.X, c.bounds.X, 0.05) << c.style;
            EXPECT_NEAR(b.Y, c.bounds.Y, 0.05) << c.style;
            EXPECT_NEAR(b.Width, c.bounds.Width, 0.05) << c.style;
            EXPECT_NEAR(b.Height, c.bounds.Height, 0.05) << c.style;
        }
        EXPECT_NEAR(cap->GetBaseInset(), c.baseInset, 1e-4) << c.style;
        EXPECT_NEAR(cap->GetWidthScale(), c.widthScale, 1e-4) << c.style;
        EXPECT_EQ(cap->GetBaseCap(), LineCapFlat);
    }
}

TEST(PenFactory, EveryArrowheadStyleGivesACapAtBothEnds)
{
    ReportRecorder reports;
    for (int style = 1; style <= 46; ++style) {
        LINEINFO info = Line(1.5f);
        info.StartStyle = style;
        info.EndStyle = style;
        auto pen = MakePen(info);
        ASSERT_NE(pen->CustomStartCap(), nullptr) << style;
        ASSERT_NE(pen->CustomEndCap(), nullptr) << style;
        if (pen->CustomStartCap()->GetCapType() == CustomLineCapTypeDefault) {
            EXPECT_GT(pen->CustomStartCap()->StrokePath().GetPointCount(), 1) << style;
        }
    }
    EXPECT_TRUE(reports.texts.empty());
}

TEST(PenFactory, LineStyleZeroStrokesNothing)
{
    LINEINFO info = Line(3, 0);
    info.EndStyle = 4;
    auto pen = MakePen(info);
    EXPECT_FLOAT_EQ(pen->GetWidth(), 0);

    Canvas canvas(60, 60);
    canvas->DrawRectangle(pen.get(), 10, 10, 40, 40);
    canvas->DrawLine(pen.get(), 5, 30, 55, 30);
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 60; ++y)
            ASSERT_TRUE(canvas.IsWhite(x, y)) << x << "," << y;
}

TEST(PenFactory, DashGapsAreLeftUnpainted)
{
    // Style 2 at width 2: dashes of 22 pixels, gaps of 10, from x = 10.
    LINEINFO info = Line(2, 2);
    info.Color = 0xFF000000;
    auto pen = MakePen(info);
    Canvas canvas(120, 20);
    canvas->DrawLine(pen.get(), 10.0f, 10.0f, 110.0f, 10.0f);
    EXPECT_EQ(canvas.At(15, 10), 0xFF000000u);
    EXPECT_EQ(canvas.At(30, 10), 0xFF000000u);
    EXPECT_TRUE(canvas.IsWhite(37, 10));
    EXPECT_TRUE(canvas.IsWhite(40, 10));
    EXPECT_EQ(canvas.At(47, 10), 0xFF000000u);
    EXPECT_TRUE(canvas.IsWhite(69, 10));
}

TEST(PenFactory, ArrowheadsPointOutwardAtBothEnds)
{
    // The open V at width 2, size 4: B[4] = 10, s = 10 / 2 + 1 = 6 pen widths, so each arm runs
    // 12 pixels back and 12 pixels to the side of the tip.
    LINEINFO info = Line(2);
    info.StartStyle = 1;
    info.StartSize = 4;
    info.EndStyle = 1;
    info.EndSize = 4;
    auto pen = MakePen(info);
    Canvas canvas(200, 100);
    canvas->SetSmoothingMode(SmoothingModeNone);
    canvas->DrawLine(pen.get(), 40.0f, 50.0f, 160.0f, 50.0f);

    // End tip at (160, 50): the arms lie behind it, on the line's side.
    EXPECT_FALSE(canvas.IsWhite(152, 42));
    EXPECT_FALSE(canvas.IsWhite(152, 58));
    EXPECT_TRUE(canvas.IsWhite(168, 42));
    EXPECT_TRUE(canvas.IsWhite(168, 58));
    // Start tip at (40, 50): the cap is turned round.
    EXPECT_FALSE(canvas.IsWhite(48, 42));
    EXPECT_FALSE(canvas.IsWhite(48, 58));
    EXPECT_TRUE(canvas.IsWhite(32, 42));
    EXPECT_TRUE(canvas.IsWhite(32, 58));
}

TEST(PenFactory, FilledArrowTipReachesTheLineEnd)
{
    // Adjustable style 4 at width 1, size 6: B[6] = 20, s = 20.5, a filled arrow 41 pixels long
    // and 41 wide (width scale 2) whose tip is the line's end.
    LINEINFO info = Line(1);
    info.Color = 0xFF0000FF;
    info.EndStyle = 4;
    info.EndSize = 6;
    auto pen = MakePen(info);
    Canvas canvas(200, 100);
    canvas->DrawLine(pen.get(), 20.0f, 50.0f, 150.0f, 50.0f);
    EXPECT_TRUE(style_test::Near(canvas.At(147, 50), 0xFF0000FF, 40));
    EXPECT_EQ(canvas.At(125, 55), 0xFF0000FFu); // inside the head, off the line
    EXPECT_TRUE(canvas.IsWhite(153, 50));       // nothing beyond the tip
    EXPECT_TRUE(canvas.IsWhite(145, 65));       // nor outside the head near the tip
}
