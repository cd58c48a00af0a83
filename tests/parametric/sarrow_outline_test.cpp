// One table drives the block-arrow outlines: a row per kind and per branch of a kind, typed by
// hand from the figures' rules with their single-precision constants. For every row one loop
// checks the handles created, the outline's points, type bytes and bounds, the outline and the
// handles turned with the arrow, handle drags far outside the frame, the archive and the XML round
// trip through the template library.

#include "sarrow_test_support.h"

#include <limits>
#include <optional>
#include <string>

using namespace sarrow_test;

namespace {

// Used as an open limit in a Range. Adding or subtracting the tolerance in InRange leaves it
// infinite, so such a side accepts every finite coordinate.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Where a dragged handle may end, in the un-rotated frame.
struct Range {
    // The order is both x limits, then both y limits, unlike a RectF, which holds a corner and a
    // size. Equal limits pin a coordinate: {475, 475, 270, 293.333333f} lets a handle slide only
    // vertically, on x = 475.
    float x0, x1, y0, y1;
};

// One case of the table. The rows name their members in designated initializers, which must follow
// the order of declaration, so a member added or moved here has to fit the order used in the rows.
// A member a row leaves out keeps its default: a row with only a name and a kind therefore expects
// no handles and an empty outline.
struct Row {
    const char* name;
    // Given to the drawing helpers when the arrow is made, and compared with SubID after the XML
    // round trip. The rows for 0 and 30 expect no outline points and no handles.
    int kind;
    // The frame: centre (400, 300), 240 x 60 unless the row says otherwise.
    float w = 240, h = 60;
    // Handles moved before the outline is checked, to un-rotated places (index, place).
    std::vector<std::pair<int, PointF>> moved = {};
    // The kind's handles as created: (XScale, YScale) each.
    std::vector<PointF> scales = {};
    // The outline, its type bytes and its bounds (x, y, width, height).
    std::vector<PointF> points = {};
    // Compared as a whole vector, so it needs exactly one byte for each entry of points. Closed
    // builds it from the point counts of the figures.
    std::vector<BYTE> types = {};
    // Read only when the outline has points, so a row with an empty outline can leave it out. It
    // encloses the outline and not the frame: the default forked tail starts at x = 265, left of
    // the frame's 280.
    RectF bounds = {};
    // Where each handle ends when dragged far away; empty: not checked on this row.
    std::vector<Range> ranges = {};
};

// Type bytes of closed figures of the given point counts, one after the other.
std::vector<BYTE> Closed(std::initializer_list<int> counts)
{
    std::vector<BYTE> t;
    for (int n : counts) {
        // In a GDI+ path 0 starts a figure, 1 is the end of a line, and 0x80 added to the last
        // point's type closes the figure. Closed({7, 4, 4}) gives 0, five 1s and 0x81, then twice
        // 0, 1, 1, 0x81: 15 bytes for the 15 points of the striped arrow.
        t.push_back(0);
        // Fills in the points between the first and the last, n - 2 of them. A count must be at
        // least 2, because the starting and the closing byte are pushed whatever n is.
        for (int i = 1; i < n - 1; ++i)
            t.push_back(1);
        t.push_back(0x81);
    }
    return t;
}

// Divides in single precision, so that the table holds the same float as a scale computed that
// way. The created scales are compared with EXPECT_EQ, where a value rounded by hand, such as
// -0.5667f for F(-17, 30), would differ.
constexpr float F(int a, int b)
{
    // Both operands are converted before the division; dividing the integers would turn F(3, 10)
    // into 0.
    return float(a) / float(b);
}

// For handles that may follow the mouse anywhere. A NaN coordinate still fails, since each
// comparison in InRange is false for it.
const Range kFree{-kInf, kInf, -kInf, kInf};
// The limits of the default frame: 400 - 120 to 400 + 120 across and 300 - 30 to 300 + 30 down. A
// row with its own w or h needs limits of its own.
const Range kInFrame{280, 520, 270, 330};
// The same default frame as x, y, width and height, for rows whose outline just fills it.
const RectF kFrame(280, 270, 240, 60);

// The table is built on the first call and lives until the program ends, so the test can hold
// references to its rows.
const std::vector<Row>& Rows()
{
    // Where a rule has a branch, neighbouring rows sit on both sides of it. For kind 2, H 11 and W
    // 16 give trunc(16.5) = 16, not above W, so the left head's base is H/2 from the tip: 392 +
    // 5.5 = 397.5. With W 15 the 16 exceeds it, and the base is W/7 from the centre: 400 -
    // 2.142857 = 397.857143. When a constant of a figure changes, the points, bounds, scales and
    // ranges of its rows must be worked out again together, as none is computed from another.
    static const std::vector<Row> rows = {
        {.name = "no kind", .kind = 0},
        {.name = "right arrow",
         .kind = 1,
         .points = {{520, 300}, {490, 330}, {490, 310}, {280, 310}, {280, 290}, {490, 290}, {490, 270}},
         .types = Closed({7}),
         .bounds = kFrame},
        {.name = "right arrow, W = H: head base at the centre",
         .kind = 1,
         .w = 60,
         .points = {{430, 300}, {400, 330}, {400, 310}, {370, 310}, {370, 290}, {400, 290}, {400, 270}},
         .types = Closed({7}),
         .bounds = {370, 270, 60, 60}},
        {.name = "right arrow, W just above H",
         .kind = 1,
         .w = 61,
         .points =
             {{430.5f, 300}, {400.5f, 330}, {400.5f, 310}, {369.5f, 310}, {369.5f, 290}, {400.5f, 290}, {400.5f, 270}},
         .types = Closed({7}),
         .bounds = {369.5f, 270, 61, 60}},
        {.name = "double arrow",
         .kind = 2,
         .points = {{280, 300},
                    {310, 270},
                    {310, 290},
                    {490, 290},
                    {490, 270},
                    {520, 300},
                    {490, 330},
                    {490, 310},
                    {310, 310},
                    {310, 330}},
         .types = Closed({10}),
         .bounds = kFrame},
        {.name = "double arrow, H 10.5 W 15: trunc(15.75) <= 15, heads 3s long",
         .kind = 2,
         .w = 15,
         .h = 10.5f,
         .points = {{392.5f, 300},
                    {397.75f, 294.75f},
                    {397.75f, 298.25f},
                    {402.25f, 298.25f},
                    {402.25f, 294.75f},
                    {407.5f, 300},
                    {402.25f, 305.25f},
                    {402.25f, 301.75f},
                    {397.75f, 301.75f},
                    {397.75f, 305.25f}},
         .types = Closed({10}),
         .bounds = {392.5f, 294.75f, 15, 10.5f}},
        {.name = "double arrow, H 11 W 16: trunc(16.5) <= 16 although 1.5 H > W",
         .kind = 2,
         .w = 16,
         .h = 11,
         .points = {{392, 300},
                    {397.5f, 294.5f},
                    {397.5f, 298.166667f},
                    {402.5f, 298.166667f},
                    {402.5f, 294.5f},
                    {408, 300},
                    {402.5f, 305.5f},
                    {402.5f, 301.833333f},
                    {397.5f, 301.833333f},
                    {397.5f, 305.5f}},
         .types = Closed({10}),
         .bounds = {392, 294.5f, 16, 11}},
        {.name = "double arrow, H 11 W 15: heads W/7 from the centre",
         .kind = 2,
         .w = 15,
         .h = 11,
         .points = {{392.5f, 300},
                    {397.857143f, 294.5f},
                    {397.857143f, 298.166667f},
                    {402.142857f, 298.166667f},
                    {402.142857f, 294.5f},
                    {407.5f, 300},
                    {402.142857f, 305.5f},
                    {402.142857f, 301.833333f},
                    {397.857143f, 301.833333f},
                    {397.857143f, 305.5f}},
         .types = Closed({10}),
         .bounds = {392.5f, 294.5f, 15, 11}},
        {.name = "barbed head",
         .kind = 3,
         .points = {{520, 300},
                    {490, 330},
                    {482.5f, 322.5f},
                    {497.5f, 307.5f},
                    {280, 307.5f},
                    {280, 292.5f},
                    {497.5f, 292.5f},
                    {482.5f, 277.5f},
                    {490, 270}},
         .types = Closed({9}),
         .bounds = kFrame},
        {.name = "barbed head, W < H: x from W/8, y from H/8",
         .kind = 3,
         .w = 40,
         .points = {{420, 300},
                    {400, 330},
                    {395, 322.5f},
                    {405, 307.5f},
                    {380, 307.5f},
                    {380, 292.5f},
                    {405, 292.5f},
                    {395, 277.5f},
                    {400, 270}},
         .types = Closed({9}),
         .bounds = {380, 270, 40, 60}},
        {.name = "forked tail, 2H <= W: feathers past the tail end",
         .kind = 4,
         .points = {{520, 300},
                    {490, 330},
                    {490, 310},
                    {315, 310},
                    {295, 330},
                    {265, 330},
                    {280, 300},
                    {265, 270},
                    {295, 270},
                    {315, 290},
                    {490, 290},
                    {490, 270}},
         .types = Closed({12}),
         .bounds = {265, 270, 255, 60}},
        {.name = "forked tail, 2H = W",
         .kind = 4,
         .w = 120,
         .points = {{460, 300},
                    {430, 330},
                    {430, 310},
                    {375, 310},
                    {355, 330},
                    {325, 330},
                    {340, 300},
                    {325, 270},
                    {355, 270},
                    {375, 290},
                    {430, 290},
                    {430, 270}},
         .types = Closed({12}),
         .bounds = {325, 270, 135, 60}},
        {.name = "forked tail, 2H > W: proportions of W",
         .kind = 4,
         .w = 100,
         .points = {{450, 300},
                    {425, 330},
                    {425, 310},
                    {379.166666f, 310},
                    {362.5f, 330},
                    {337.5f, 330},
                    {350, 300},
                    {337.5f, 270},
                    {362.5f, 270},
                    {379.166666f, 290},
                    {425, 290},
                    {425, 270}},
         .types = Closed({12}),
         .bounds = {337.5f, 270, 112.5f, 60}},
        {.name = "eight-point arrow",
         .kind = 5,
         .scales = {{F(3, 10), F(-1, 6)}, {F(1, 4), F(-1, 2)}, {F(-17, 30), F(-1, 2)}},
         .points = {{520, 300}, {460, 330}, {472, 310}, {264, 330}, {280, 300}, {264, 270}, {472, 290}, {460, 270}},
         .types = Closed({8}),
         .bounds = {264, 270, 256, 60},
         .ranges = {kFree, kFree, kFree}},
        {.name = "eight-point arrow, handle 0 mirrored below the axis: same outline",
         .kind = 5,
         .moved = {{0, {472, 310}}},
         .scales = {{F(3, 10), F(-1, 6)}, {F(1, 4), F(-1, 2)}, {F(-17, 30), F(-1, 2)}},
         .points = {{520, 300}, {460, 330}, {472, 310}, {264, 330}, {280, 300}, {264, 270}, {472, 290}, {460, 270}},
         .types = Closed({8}),
         .bounds = {264, 270, 256, 60}},
        {.name = "forked tail from four handles",
         .kind = 6,
         .scales = {{F(1, 5), F(-1, 2)}, {F(7, 30), F(-1, 4)}, {F(-1, 3), F(-5, 12)}, {F(-19, 30), F(-1, 2)}},
         .points = {{520, 300},
                    {448, 330},
                    {456, 315},
                    {330.666667f, 315},
                    {320, 325},
                    {248, 330},
                    {280, 300},
                    {248, 270},
                    {320, 275},
                    {330.666667f, 285},
                    {456, 285},
                    {448, 270}},
         .types = Closed({12}),
         .bounds = {248, 270, 272, 60},
         .ranges = {kFree, kFree, kFree, kFree}},
        {.name = "forked tail from four handles, h3 right of the tail end",
         .kind = 6,
         .moved = {{3, {312, 270}}},
         .scales = {{F(1, 5), F(-1, 2)}, {F(7, 30), F(-1, 4)}, {F(-1, 3), F(-5, 12)}, {F(-19, 30), F(-1, 2)}},
         .points = {{520, 300},
                    {448, 330},
                    {456, 315},
                    {330.666667f, 315},
                    {320, 325},
                    {312, 330},
                    {280, 300},
                    {312, 270},
                    {320, 275},
                    {330.666667f, 285},
                    {456, 285},
                    {448, 270}},
         .types = Closed({12}),
         .bounds = kFrame},
        {.name = "forked tail from four handles, d3 = 0: the shaft edge ends at h2's x",
         .kind = 6,
         .moved = {{3, {248, 300}}},
         .scales = {{F(1, 5), F(-1, 2)}, {F(7, 30), F(-1, 4)}, {F(-1, 3), F(-5, 12)}, {F(-19, 30), F(-1, 2)}},
         .points = {{520, 300},
                    {448, 330},
                    {456, 315},
                    {320, 315},
                    {320, 325},
                    {248, 300},
                    {280, 300},
                    {248, 300},
                    {320, 275},
                    {320, 285},
                    {456, 285},
                    {448, 270}},
         .types = Closed({12}),
         .bounds = {248, 270, 272, 60}},
        {.name = "right arrow, short head",
         .kind = 7,
         .points = {{520, 300}, {500, 330}, {500, 310}, {280, 310}, {280, 290}, {500, 290}, {500, 270}},
         .types = Closed({7}),
         .bounds = kFrame},
        {.name = "right arrow, short head, 2H/3 >= W: head base at the centre",
         .kind = 7,
         .w = 40,
         .points = {{420, 300}, {400, 330}, {400, 310}, {380, 310}, {380, 290}, {400, 290}, {400, 270}},
         .types = Closed({7}),
         .bounds = {380, 270, 40, 60}},
        {.name = "double arrow, short heads",
         .kind = 8,
         .points = {{280, 300},
                    {300, 270},
                    {300, 290},
                    {500, 290},
                    {500, 270},
                    {520, 300},
                    {500, 330},
                    {500, 310},
                    {300, 310},
                    {300, 330}},
         .types = Closed({10}),
         .bounds = kFrame},
        {.name = "double arrow, short heads, trunc(H) > W: heads W/6 from the centre",
         .kind = 8,
         .w = 54,
         .points = {{373, 300},
                    {391, 270},
                    {391, 290},
                    {409, 290},
                    {409, 270},
                    {427, 300},
                    {409, 330},
                    {409, 310},
                    {391, 310},
                    {391, 330}},
         .types = Closed({10}),
         .bounds = {373, 270, 54, 60}},
        {.name = "forked tail, short head",
         .kind = 9,
         .points = {{520, 300},
                    {500, 330},
                    {500, 310},
                    {315, 310},
                    {295, 330},
                    {265, 330},
                    {280, 300},
                    {265, 270},
                    {295, 270},
                    {315, 290},
                    {500, 290},
                    {500, 270}},
         .types = Closed({12}),
         .bounds = {265, 270, 255, 60}},
        {.name = "forked tail, short head, 2H > W",
         .kind = 9,
         .w = 100,
         .points = {{450, 300},
                    {433.333333f, 330},
                    {433.333333f, 310},
                    {379.166666f, 310},
                    {362.5f, 330},
                    {337.5f, 330},
                    {350, 300},
                    {337.5f, 270},
                    {362.5f, 270},
                    {379.166666f, 290},
                    {433.333333f, 290},
                    {433.333333f, 270}},
         .types = Closed({12}),
         .bounds = {337.5f, 270, 112.5f, 60}},
        {.name = "swept barbs",
         .kind = 10,
         .scales = {{F(1, 3), F(-1, 4)}, {F(1, 4), F(-1, 2)}, {F(3, 8), F(-1, 2)}},
         .points = {{520, 300},
                    {490, 330},
                    {460, 330},
                    {480, 315},
                    {280, 315},
                    {280, 285},
                    {480, 285},
                    {460, 270},
                    {490, 270}},
         .types = Closed({9}),
         .bounds = kFrame,
         .ranges = {kFree, kFree, kFree}},
        {.name = "double arrow from two handles",
         .kind = 11,
         .scales = {{F(7, 30), F(-1, 4)}, {F(1, 5), F(-1, 2)}},
         .points = {{520, 300},
                    {448, 330},
                    {456, 315},
                    {344, 315},
                    {352, 330},
                    {280, 300},
                    {352, 270},
                    {344, 285},
                    {456, 285},
                    {448, 270}},
         .types = Closed({10}),
         .bounds = kFrame,
         .ranges = {kInFrame, {280, 520, 270, 270}}},
        {.name = "notched arrow",
         .kind = 12,
         .scales = {{F(3, 14), F(-1, 4)}},
         .points = {{520, 300},
                    {451.428571f, 330},
                    {451.428571f, 315},
                    {280, 315},
                    {314.285714f, 300},
                    {280, 285},
                    {451.428571f, 285},
                    {451.428571f, 270}},
         .types = Closed({8}),
         .bounds = kFrame,
         .ranges = {kInFrame}},
        {.name = "striped arrow",
         .kind = 13,
         .scales = {{F(1, 3), F(-1, 4)}},
         .points = {{520, 300},
                    {480, 330},
                    {480, 315},
                    {320, 315},
                    {320, 285},
                    {480, 285},
                    {480, 270},
                    {280, 285},
                    {288, 285},
                    {288, 315},
                    {280, 315},
                    {296, 285},
                    {312, 285},
                    {312, 315},
                    {296, 315}},
         .types = Closed({7, 4, 4}),
         .bounds = kFrame,
         .ranges = {{320, 520, 270, 330}}},
        {.name = "striped arrow, d0 = 0: stripes of no height",
         .kind = 13,
         .moved = {{0, {480, 300}}},
         .scales = {{F(1, 3), F(-1, 4)}},
         .points = {{520, 300},
                    {480, 330},
                    {480, 300},
                    {320, 300},
                    {320, 300},
                    {480, 300},
                    {480, 270},
                    {280, 300},
                    {288, 300},
                    {288, 300},
                    {280, 300},
                    {296, 300},
                    {312, 300},
                    {312, 300},
                    {296, 300}},
         .types = Closed({7, 4, 4}),
         .bounds = kFrame},
        {.name = "right arrow callout",
         .kind = 14,
         .scales = {{F(3, 16), F(-1, 2)}, {F(5, 16), F(-1, 9)}, {F(5, 16), F(-5, 18)}},
         .points = {{520, 300},
                    {475, 316.666667f},
                    {475, 306.666667f},
                    {445, 306.666667f},
                    {445, 330},
                    {280, 330},
                    {280, 270},
                    {445, 270},
                    {445, 293.333333f},
                    {475, 293.333333f},
                    {475, 283.333333f}},
         .types = Closed({11}),
         .bounds = kFrame,
         .ranges = {{280, 475, 270, 270}, {445, 520, 283.333333f, 300}, {475, 475, 270, 293.333333f}}},
        {.name = "past the last kind", .kind = 30},
    };
    return rows;
}

// The arrow of a row, placed in the drawing, its handles moved as the row says, turned by angle.
CSArrow* Make(Drawing& d, const Row& r, float angle)
{
    // The order of steps matters. The places in moved are given in the un-rotated frame, so the
    // handles are put there while the arrow still has angle 0, and only then is it turned. Turning
    // first would make the same numbers mean other places on the figure.
    CSArrow* a = d.AddBare(r.kind, 400, 300, r.w, r.h);
    for (const auto& [i, p] : r.moved)
        PutHandle(*a, i, p);
    a->BuildPath();
    // Turned about its own centre, so the frame stays centred on (400, 300), the pivot the test
    // uses to work out the expected points.
    if (angle != 0)
        a->RotateAt(angle, a->CenterX, a->CenterY);
    // Builds once more after the turn, so that the outline callers read belongs to the arrow's
    // final state.
    a->BuildPath();
    return a;
}

// Checks the coordinates separately, so a failure shows which one is off. A failure is reported at
// a line in this helper, which is why the caller passes the point or handle in what.
void ExpectNear(PointF got, PointF want, float tol, const std::string& what)
{
    EXPECT_NEAR(got.X, want.X, tol) << what;
    EXPECT_NEAR(got.Y, want.Y, tol) << what;
}

// Both ends count as inside, with a small slack. Without it a handle held to the single line y =
// 270 by {280, 520, 270, 270} could fail from rounding alone, the more so after being turned by 30
// degrees and back.
bool InRange(PointF p, const Range& r)
{
    constexpr float tol = 1e-3f;
    return p.X >= r.x0 - tol && p.X <= r.x1 + tol && p.Y >= r.y0 - tol && p.Y <= r.y1 + tol;
}

} // namespace

// For each row the checks go from the handles as created, to the un-turned outline, which becomes
// the reference for the turned ones, then to drags and to the two round trips. EXPECT lets a row
// go on after a mismatch; a failed ASSERT ends the whole test, so the rows after it are not run.
TEST(ArrowOutlines, EveryRowOfTheTable)
{
    for (const Row& r : Rows()) {
        SCOPED_TRACE(std::string("kind ") + std::to_string(r.kind) + ": " + r.name);
        // A new drawing for each row, so that arrows made for one row are not there for the next.
        // Within a row this drawing takes many arrows, one for each check.
        Drawing d;
        // The centre of the frame in every row, whatever its size, and so the pivot for the
        // expected turned points and for the drag targets.
        const PointF c(400, 300);

        // The handles created, at their scales.
        {
            // Made without the row's moved handles, because scales describes the handles as
            // created. In the mirrored row of kind 5 handle 0 is later moved to y = 310, below the
            // axis, yet its scale here is still -1/6, which is y = 290.
            CSArrow* fresh = d.Add(r.kind, 400, 300, r.w, r.h);
            // An ASSERT, because the loop below dereferences the handle at each index up to this
            // count. Rows without scales require that there are no handles at all.
            ASSERT_EQ(fresh->CptAlter.GetCount(), INT_PTR(r.scales.size()));
            // Expected of every row, also of the two kinds without an outline.
            EXPECT_EQ(fresh->Labels.GetCount(), 1);
            for (size_t i = 0; i < r.scales.size(); ++i) {
                const CCtrlPt* h = fresh->AdjustHandle(int(i));
                // Compared exactly, with no tolerance; this relies on F dividing in single
                // precision.
                EXPECT_EQ(h->XScale, r.scales[i].X) << "handle " << i;
                EXPECT_EQ(h->YScale, r.scales[i].Y) << "handle " << i;
                EXPECT_EQ(h->Type, DWORD(CPT_ADJUST));
                EXPECT_EQ(h->Visible, CPT_SHOWN);
                EXPECT_EQ(h->Radio, 4);
                // A scale is an offset from the centre in parts of the frame's size. For the
                // striped arrow (1/3, -1/4) gives 400 + 80 = 480 and 300 - 15 = 285, the corner
                // where its head meets the shaft.
                ExpectNear(h->GetPos(), PointF(400 + r.scales[i].X * r.w, 300 + r.scales[i].Y * r.h), 1e-4f,
                           "handle " + std::to_string(i));
            }
        }

        // The outline, un-turned: no matrix, so the tip lies exactly at (R, cy).
        CSArrow* a = Make(d, r, 0);
        const std::vector<PointF> pts = PathPoints(*a);
        // Must stop the test on a mismatch, since the loop indexes both lists. For kinds 0 and 30
        // it is the check that the outline is empty.
        ASSERT_EQ(pts.size(), r.points.size());
        for (size_t i = 0; i < pts.size(); ++i) {
            EXPECT_TRUE(std::isfinite(pts[i].X) && std::isfinite(pts[i].Y)) << "point " << i;
            // Floats near 300 to 500 are about 3e-5 apart, so 1e-4 allows some three steps of
            // rounding. Points are matched by index, so their order and starting point are checked
            // as well as their places.
            ExpectNear(pts[i], r.points[i], 1e-4f, "point " + std::to_string(i));
        }
        EXPECT_EQ(PathTypes(*a), r.types);
        if (!pts.empty()) {
            // Measured on the un-turned arrow. The forked tail shows that points outside the frame
            // count: from 265 to 520 is a width of 255, though the frame is 240 wide.
            const RectF b = a->GetBounds(nullptr, FALSE);
            EXPECT_NEAR(b.X, r.bounds.X, 1e-3);
            EXPECT_NEAR(b.Y, r.bounds.Y, 1e-3);
            EXPECT_NEAR(b.Width, r.bounds.Width, 1e-3);
            EXPECT_NEAR(b.Height, r.bounds.Height, 1e-3);
        }
        // The reference places for the turned arrows. They come from the arrow with the row's
        // moves applied, not from the fresh one.
        std::vector<PointF> handles;
        for (int i = 0; i < int(r.scales.size()); ++i)
            handles.push_back(a->AdjustHandle(i)->GetPos());

        // Turned with the arrow: the outline is the un-turned one turned about the centre, and
        // each handle keeps its place relative to the figure.
        for (float angle : {30.0f, 180.0f}) {
            SCOPED_TRACE(angle);
            // A new arrow for each angle, always turned from 0, so the 180 degrees are not added
            // to the earlier 30.
            CSArrow* t = Make(d, r, angle);
            const std::vector<PointF> turned = PathPoints(*t);
            ASSERT_EQ(turned.size(), pts.size());
            // At 180 degrees the tip must go from (520, 300) to (280, 300) and still be point 0.
            // The tolerance is ten times wider than for the un-turned outline, as both sides now
            // carry the rounding of a rotation.
            for (size_t i = 0; i < pts.size(); ++i)
                ExpectNear(turned[i], Turned(pts[i], angle, c), 1e-3f, "point " + std::to_string(i));
            EXPECT_EQ(PathTypes(*t), r.types);
            // Each handle is turned back before it is compared, so one that stayed behind when the
            // arrow turned would show up here.
            for (size_t i = 0; i < handles.size(); ++i)
                ExpectNear(UnturnedHandle(*t, int(i)), handles[i], 1e-3f, "handle " + std::to_string(i));
        }

        // Each handle dragged far outside the frame in each direction ends within its range,
        // with the scales of its un-turned place.
        for (size_t n = 0; n < r.ranges.size(); ++n)
            for (float angle : {0.0f, 30.0f})
                for (int dir = 0; dir < 8; ++dir) {
                    // Each handle with a range gets 16 drags, eight directions at each of two
                    // angles. The trace names the handle, the angle and the direction, as the row
                    // alone would not tell which drag failed.
                    SCOPED_TRACE("handle " + std::to_string(n) + " at " + std::to_string(angle) + " toward " +
                                 std::to_string(dir * 45));
                    // Every drag begins from the row's own state; reusing the arrow would start
                    // from wherever the previous drag left the handles, and the limits of one
                    // handle can depend on another.
                    CSArrow* t = Make(d, r, angle);
                    // The directions are those of the page, not of the arrow: at 0 the target is
                    // (5400, 300) for the turned arrow too. The 5000 units lie far beyond every
                    // frame in the table, so a limited handle is pushed against its limit.
                    const PointF far = Turned(PointF(400 + 5000, 300), dir * 45.0, c);
                    // The handle is named by its index added to HIT_ADJUST_HANDLE, and the target
                    // is cut to whole units, which does not matter at this distance.
                    t->TrackHandle(HIT_ADJUST_HANDLE + int(n), int(far.X), int(far.Y));
                    EXPECT_EQ(t->PendingAction, PENDING_ADJUST);
                    // The ranges are written for the un-rotated frame, so the handle is turned
                    // back before it is tested; the same range then serves both angles.
                    const PointF u = UnturnedHandle(*t, int(n));
                    EXPECT_TRUE(InRange(u, r.ranges[n])) << u.X << ", " << u.Y;
                    const CCtrlPt* h = t->AdjustHandle(int(n));
                    // The scale must follow the handle's new place in the un-rotated frame. For
                    // the callout's handle 0 at x = 445 it is 45 / 240 = 0.1875. Taken from the
                    // turned position instead, it would be right at angle 0 and wrong at 30.
                    EXPECT_NEAR(h->XScale, (u.X - 400) / r.w, 1e-4);
                    EXPECT_NEAR(h->YScale, (u.Y - 300) / r.h, 1e-4);
                    // The extremes must not put an infinity or NaN into the outline. A drag can
                    // end on the axis, where a height used in a figure's proportions becomes 0.
                    for (const PointF& p : PathPoints(*t))
                        EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
                }

        // Save, load and save again: the same bytes.
        {
            // Turned by 30 degrees, and with the row's moves applied, so that the stored state is
            // not just the one a new arrow has.
            CSArrow* t = Make(d, r, 30);
            const std::vector<BYTE> first = Store(t);
            CSArrow back;
            Load(&back, first, &d.doc);
            // Compares what Store writes, so a value that is read back differently, or read in
            // another order than it was written, shows up as different bytes in the second store.
            EXPECT_EQ(Store(&back), first);
        }

        // Through XML and the template library: the same handles, exactly the kind's number of
        // them, and one label.
        {
            // A drawing of its own, because d already holds the arrows of the earlier checks; this
            // way the document written to XML has just the one that FindArrow is to return.
            Drawing src;
            CSArrow* t = Make(src, r, 30);
            // Set before the document is written, so that reading goes through the library entry
            // for this kind, for example "lib,14" for the callout.
            t->SetTemplateInfo(("lib," + std::to_string(r.kind)).c_str());
            Drawing back;
            ASSERT_TRUE(back.doc.ReadXmlDocument(src.doc.WriteXmlDocument().GetString()));
            CSArrow* b = back.FindArrow();
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->SubID, r.kind);
            EXPECT_EQ(b->Labels.GetCount(), 1);
            // Guards against handles being doubled when both the library and the file supply them:
            // a kind with three must come back with three, not six. The loop below relies on this
            // count.
            ASSERT_EQ(b->CptAlter.GetCount(), INT_PTR(r.scales.size()));
            for (int i = 0; i < int(r.scales.size()); ++i) {
                // Both arrows are turned by 30 degrees, so the handles are compared in place
                // without turning them back. The tolerances here are wider than in the other
                // checks, leaving room for rounding on the way through text.
                ExpectNear(b->AdjustHandle(i)->GetPos(), t->AdjustHandle(i)->GetPos(), 0.01f,
                           "handle " + std::to_string(i));
                EXPECT_NEAR(b->AdjustHandle(i)->XScale, t->AdjustHandle(i)->XScale, 2e-4);
                EXPECT_NEAR(b->AdjustHandle(i)->YScale, t->AdjustHandle(i)->YScale, 2e-4);
            }
        }
    }
}
