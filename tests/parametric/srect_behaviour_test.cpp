// The predefined shape's hit tests, its turned shapes, the adjustment value in the XML element and
// in a container's rescale.

#include "platform/afx/exception.h"
#include "platform/base/float_int.h"
#include "srect_test_support.h"

#include <climits>

using namespace srect_test;

namespace {

void DropLabels(CSRect& s)
{
    while (!s.Labels.IsEmpty())
        delete s.Labels.RemoveHead();
}

// The XML text with the "AdjustValue" attribute of "Content" replaced (or removed when value is
// null).
std::string WithAdjustValue(std::string text, const char* value)
{
    const std::string key = " AdjustValue=\"";
    const size_t at = text.find(key);
    EXPECT_NE(at, std::string::npos);
    if (at == std::string::npos)
        return text;
    const size_t end = text.find('"', at + key.size());
    text.erase(at, end + 1 - at);
    if (value)
        text.insert(at, key + value + "\"");
    return text;
}

} // namespace

TEST(PredefinedShapeHits, FilledBodyByItsInsideUnfilledByItsWidenedStroke)
{
    struct Case {
        int fillMode;
        PointF page;
        bool hit;
    };
    const Case cases[] = {
        {2, {400, 300}, true}, {2, {499, 349}, true},  {2, {501, 300}, false}, {0, {400, 300}, false},
        {0, {400, 247}, true}, {0, {400, 245}, false}, {0, {503, 300}, true},  {0, {505, 300}, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CSRect> s = Place(2);
        DropLabels(*s);
        s->FillInfo.Mode = c.fillMode;
        EXPECT_EQ(bool(s->HitTest(int(c.page.X), int(c.page.Y))), c.hit)
            << "fill " << c.fillMode << " at " << c.page.X << ", " << c.page.Y;
    }
}

TEST(PredefinedShapeHits, LabelsComeFirstAndAnEmptyOutlineIsNeverHit)
{
    std::unique_ptr<CSRect> s = Place(64);
    // The label covers the frame and is hit there.
    EXPECT_TRUE(s->HitTest(400, 300));
    DropLabels(*s);
    for (int mode : {2, 0}) {
        s->FillInfo.Mode = mode;
        for (PointF p : {PointF(400, 300), PointF(300, 250), PointF(500, 350)})
            EXPECT_FALSE(s->HitTest(int(p.X), int(p.Y))) << mode;
    }
}

TEST(PredefinedShapeHits, ArrowheadsOfTheLineRecordWidenTheStrokeTest)
{
    // An unfilled open bracket kind would be hit by its frame; the ellipse with its tangent line
    // is stroked. With an arrowhead the full pen of the line record is used, so the stroke is
    // still hit along its length and not far from it.
    std::unique_ptr<CSRect> s = Place(37);
    DropLabels(*s);
    s->FillInfo.Mode = 0;
    s->LineInfo.EndStyle = 1;
    EXPECT_TRUE(s->HitTest(450, 350));
    EXPECT_TRUE(s->HitTest(400, 252));
    EXPECT_FALSE(s->HitTest(400, 300));
    EXPECT_FALSE(s->HitTest(450, 330));
}

TEST(PredefinedShapeHits, TurnedBracesAreHitOnTheirDrawnFigureOnly)
{
    for (int kind = 80; kind <= 85; ++kind) {
        std::unique_ptr<CSRect> s = Place(kind, 90);
        DropLabels(*s);
        // Turned by 90 degrees, the frame stands upright: 100 wide, 200 high.
        EXPECT_TRUE(s->HitTest(400, 380)) << kind;
        EXPECT_TRUE(s->HitTest(440, 220)) << kind;
        // Where only the unturned frame lies.
        EXPECT_FALSE(s->HitTest(480, 300)) << kind;
        EXPECT_FALSE(s->HitTest(320, 260)) << kind;
        // Unturned, the frame itself: left and top inclusive, right and bottom exclusive.
        std::unique_ptr<CSRect> u = Place(kind);
        DropLabels(*u);
        EXPECT_TRUE(u->HitTest(300, 250)) << kind;
        EXPECT_TRUE(u->HitTest(499, 349)) << kind;
        EXPECT_FALSE(u->HitTest(500, 300)) << kind;
        EXPECT_FALSE(u->HitTest(400, 350)) << kind;
    }
}

TEST(PredefinedShapeTurns, AParallelogramHandleSlidesAlongTheTurnedBottomEdge)
{
    std::unique_ptr<CSRect> s = Place(5, 30);
    for (float x : {70.0f, 20.0f, 90.0f}) {
        const PointF page = Turned(*s, PointF(x, 200));
        s->MoveAdjustHandle(HIT_ADJUST_HANDLE, int(std::lround(page.X)), int(std::lround(page.Y)));
        const PointF u = Unturned(*s, s->AdjustHandle(0)->GetPos());
        EXPECT_NEAR(u.Y, 50, 1e-3) << x;
        // a is the distance to the right edge; the handle springs to R - d with d at most W/4.
        const float d = std::min(100 - x, 50.0f);
        EXPECT_NEAR(u.X, 100 - std::floor(d), 1.0f) << x;
    }
}

TEST(PredefinedShapeTurns, ConnectionPointsCarriedByTheOutlineLandOnTheTurnedFigure)
{
    struct Case {
        int kind;
        int point;
        PointF offset; // on the unturned figure
    };
    for (const Case& c : {Case{67, 1, {85, 0}}, Case{62, 2, {0, 38}}, Case{69, 1, {85, 0}}, Case{41, 1, {80, 0}}}) {
        std::unique_ptr<CSRect> s = Place(c.kind, 30);
        // The turn transforms the points; a resize and back rebuilds them from the outline.
        s->Scale(1.5f, 1.0f, 0, 0);
        s->Scale(1 / 1.5f, 1.0f, 0, 0);
        const PointF want = Turned(*s, c.offset);
        const PointF got = s->ConnectPoint(c.point)->GetPos();
        EXPECT_NEAR(got.X, want.X, 0.01f) << c.kind;
        EXPECT_NEAR(got.Y, want.Y, 0.01f) << c.kind;
    }
}

TEST(PredefinedShapeXml, TheAdjustmentValueComesBackThroughTheTemplateCopy)
{
    std::unique_ptr<CSRect> library = Place(1);
    std::unique_ptr<CSRect> s(static_cast<CSRect*>(library->Clone(nullptr)));
    // Dragged from L + 25 to L + 7.
    s->MoveAdjustHandle(HIT_ADJUST_HANDLE, 307, 350);
    ASSERT_EQ(s->AdjustValue, 7);
    const std::string text = WriteShapeXml(*s);
    EXPECT_NE(text.find("<Content AdjustValue=\"7\""), std::string::npos) << text;

    struct Case {
        const char* value; // null: no attribute
        int a;
    };
    // Without the attribute, or with one that is no whole int, the template's value stays.
    const Case cases[] = {{"7", 7},   {nullptr, 25},           {"abc", 25}, {"", 25}, {"7.5", 25},
                          {"-3", -3}, {"268435456", 268435456}};
    for (const Case& c : cases) {
        std::unique_ptr<CSRect> copy(static_cast<CSRect*>(library->Clone(nullptr)));
        ReadShapeXml(*copy, WithAdjustValue(text, c.value));
        EXPECT_EQ(copy->AdjustValue, c.a) << (c.value ? c.value : "(none)");
    }
    // A whole number beyond 2^28, within the int range or not, marks the file as damaged.
    for (const char* value : {"268435457", "-2000000000", "99999999999", "-99999999999"}) {
        std::unique_ptr<CSRect> copy(static_cast<CSRect*>(library->Clone(nullptr)));
        EXPECT_THROW(ReadShapeXml(*copy, WithAdjustValue(text, value)), CArchiveException) << value;
    }
    // The outline follows the value read: the left vertical 7 inside the left side.
    std::unique_ptr<CSRect> copy(static_cast<CSRect*>(library->Clone(nullptr)));
    ReadShapeXml(*copy, text);
    EXPECT_NEAR(copy->AdjustHandle(0)->XCenter, 307, 1e-3);
}

TEST(PredefinedShapeXml, HandleScalesCarryTheStateOfTheOtherRules)
{
    struct Case {
        int kind;
        PointF drag; // pointer offset from the centre
    };
    for (const Case& c : {Case{5, {40, 0}}, Case{18, {60, 0}}, Case{24, {30, -20}}, Case{88, {-40, -20}}}) {
        std::unique_ptr<CSRect> library = Place(c.kind);
        std::unique_ptr<CSRect> s(static_cast<CSRect*>(library->Clone(nullptr)));
        s->MoveAdjustHandle(HIT_ADJUST_HANDLE, int(kCX + c.drag.X), int(kCY + c.drag.Y));
        std::unique_ptr<CSRect> copy(static_cast<CSRect*>(library->Clone(nullptr)));
        ReadShapeXml(*copy, WriteShapeXml(*s));
        EXPECT_NEAR(copy->AdjustHandle(0)->XScale, s->AdjustHandle(0)->XScale, 0.0051f) << c.kind;
        EXPECT_NEAR(copy->AdjustHandle(0)->YScale, s->AdjustHandle(0)->YScale, 0.0051f) << c.kind;
        EXPECT_NE(copy->AdjustHandle(0)->XScale, library->AdjustHandle(0)->XScale) << c.kind;
    }
}

TEST(PredefinedShapeXml, ReadingAppendsOnlyTheGlueRecords)
{
    std::unique_ptr<CSRect> library = Place(23);
    std::unique_ptr<CSRect> s(static_cast<CSRect*>(library->Clone(nullptr)));
    s->ConnectInfo.push_back({1, 2, 55, 0});
    std::unique_ptr<CSRect> copy(static_cast<CSRect*>(library->Clone(nullptr)));
    ReadShapeXml(*copy, WriteShapeXml(*s));
    EXPECT_EQ(copy->CptAlter.GetCount(), 2);
    EXPECT_EQ(copy->ConnectCpt.GetCount(), 4);
    EXPECT_EQ(copy->Labels.GetCount(), 1);
    ASSERT_EQ(copy->ConnectInfo.size(), 1u);
    EXPECT_EQ(copy->ConnectInfo[0].ObjID, 55);
}

TEST(PredefinedShapeRescale, AContainerRescaleScalesTheValueByItsWidth)
{
    struct Case {
        int before;
        float newWidth, widthChange;
        float after;
        int stored;
    };
    // New width over old width, untruncated and in double (widths near the float range still give
    // their quotient), so that rescaling back gives a back; the record holds it truncated. An old
    // width of 0 keeps a, and a product past the int range saturates.
    const Case cases[] = {{25, 300, 100, 37.5f, 37},
                          {25, 200, -200, 12.5f, 12},
                          {25, 100, 100, 25, 25},
                          {25, 3e38f, 2e38f, 75, 75},
                          {1000000, 30000, 29999, kMaxIntFloat, int(kMaxIntFloat)},
                          {1000000, -30000, -30001, -kMaxIntFloat, -int(kMaxIntFloat)}};
    for (const Case& c : cases) {
        std::unique_ptr<CSRect> s = Place(1);
        s->AdjustValue = float(c.before);
        s->ScaleWithLabels(0, c.newWidth, 100, c.widthChange, 0, 0, 0);
        EXPECT_FLOAT_EQ(s->AdjustValue, c.after) << c.newWidth << " " << c.widthChange;
        EXPECT_EQ(StoredWhole(s->AdjustValue), c.stored) << c.newWidth << " " << c.widthChange;
    }
    // The shape's own resize leaves a alone.
    std::unique_ptr<CSRect> s = Place(1);
    s->Scale(1.5f, 1.0f, 0, 0);
    EXPECT_EQ(s->AdjustValue, 25);
}
