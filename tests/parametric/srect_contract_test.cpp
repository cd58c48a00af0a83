// What every one of the ninety kinds keeps, at 200 x 100 at (400, 300), unturned and turned by 30
// degrees: its lists and values after placing, a figure that draws, clones, archive and XML round
// trips, handle drags that stay in their clamps, and a resize that keeps the handles' state. The
// table is typed from the kinds' descriptions, not taken from the code.

#include "srect_test_support.h"

#include <set>

using namespace srect_test;

namespace {

// One handle of a kind as the checks compare it. Offsets are in the unturned 200 x 100 frame
// measured from its centre, so the same row serves both the unturned and the turned shape.
struct HandleRow {
    PointF at;                    // un-rotated offset from the centre after placing
    // Compared apart from the placed offset, because the two need not agree: kind 19 is placed at
    // 67 while its scale 0.333 times the width 200 gives 66.6.
    PointF scales;                // creation scales
    float xMin, xMax, yMin, yMax; // where a drag can leave it (offsets)
};

// What one kind must show after placing. The defaults describe a plain filled shape with a label,
// four side points, no handle and an adjustment value of 0; Table() changes only what differs.
struct KindRow {
    int kind = 0;
    int a = 0;
    std::vector<HandleRow> handles;
    // While this is true the connects list is ignored and kSides is expected instead.
    bool sides = true;            // the four side midpoints
    std::vector<PointF> connects; // otherwise these scales (none when empty)
    bool label = true;
    bool empty = false;
    int flags = PATH_FILLED;
};

// Top, right, bottom, left, as fractions of the width and height from the centre. Points are
// compared index by index, so this order is part of the contract.
const std::vector<PointF> kSides = {{0, -0.5f}, {0.5f, 0}, {0, 0.5f}, {-0.5f, 0}};
// Marks a side without a clamp. The drags in CheckDrags aim at most 1000 from the centre, so a
// limit this far out cannot fail them.
constexpr float kFar = 1e9f;

// Builds the expectations for kinds 1 to 90. Each row starts from the KindRow defaults and the
// calls below enter the departures, so a kind that is not mentioned is still checked against the
// defaults.
std::vector<KindRow> Table()
{
    std::vector<KindRow> t(90);
    for (int i = 0; i < 90; ++i)
        t[size_t(i)].kind = i + 1;
    // Kinds count from 1 and the vector from 0. The returned reference stays valid because t is
    // never resized after its construction.
    auto at = [&](int k) -> KindRow& { return t[size_t(k - 1)]; };
    // Replaces the side midpoints by the given list. An empty list therefore means that the kind
    // has no connection points at all, not that it falls back to the midpoints.
    auto own = [&](int k, std::vector<PointF> c) {
        at(k).sides = false;
        at(k).connects = std::move(c);
    };
    // Appends, so for a kind with two handles (18 and 23) the order of the calls is the handle
    // index used for comparing and dragging.
    auto handle = [&](int k, PointF placed, PointF scales, float x0, float x1, float y0, float y1) {
        at(k).handles.push_back({placed, scales, x0, x1, y0, y1});
    };
    // Adjustment values set from the frame.
    for (auto [k, a] : std::vector<std::pair<int, int>>{
             {1, 25},  {5, 50},  {6, 50},  {18, 50}, {19, 33}, {25, 10}, {27, 50}, {29, 50}, {30, 50}, {31, 25},
             {32, 25}, {33, 41}, {34, 26}, {36, 25}, {38, 33}, {39, 40}, {40, 40}, {41, 20}, {42, 20}, {43, 25},
             {44, 15}, {45, 20}, {46, 25}, {47, 16}, {48, 20}, {49, 50}, {51, 20}, {54, 25}, {58, 33}, {62, 25},
             {63, 20}, {65, 20}, {66, 10}, {67, 20}, {68, 20}, {77, 10}, {86, 25}, {90, 25}})
        at(k).a = a;
    // Handles: placed offset, creation scales, clamp range of a drag.
    handle(1, {-75, 50}, {-0.375f, 0.5f}, -100, -50, 50, 50);
    // The handle stands at R - d with d at most a quarter of the width: 100 - 50 = 50 is the lower
    // limit and d = 0 gives 100. It starts on the lower limit.
    handle(5, {50, 50}, {0.25f, 0.5f}, 50, 100, 50, 50);
    handle(18, {25, -50}, {0.125f, -0.5f}, 0, 100, -50, -50);
    handle(18, {100, -12.5f}, {0.5f, -0.125f}, 100, 100, -50, 0);
    handle(19, {67, -50}, {0.333f, -0.5f}, 50, 100, -50, -50);
    handle(21, {50, -50}, {0.25f, -0.5f}, -100, 100, -50, -50);
    handle(22, {50, -50}, {0.25f, -0.5f}, 0, 100, -50, -50);
    handle(23, {50, -50}, {0.25f, -0.5f}, -100, 100, -50, -50);
    handle(23, {-50, -50}, {-0.25f, -0.5f}, -100, 100, -50, -50);
    // The only handle free in both directions: its position sets an angle, so it may stand
    // anywhere, even outside the frame.
    handle(24, {-100, -25}, {-0.5f, -0.25f}, -kFar, kFar, -kFar, kFar);
    handle(27, {50, 0}, {0.25f, 0}, 1, 100, 0, 0);
    handle(29, {50, 50}, {0.25f, 0.5f}, 1, 100, 50, 50);
    handle(30, {50, -50}, {0.25f, -0.5f}, 50, 99, -50, -50);
    handle(32, {-75, 50}, {-0.375f, 0.5f}, -100, -50, 50, 50);
    handle(43, {-75, 50}, {-0.375f, 0.5f}, -100, -50, 50, 50);
    handle(45, {-100, -40}, {-0.5f, -0.4f}, -100, -100, -50, 50);
    handle(46, {-100, -37.5f}, {-0.5f, -0.375f}, -100, -100, -50, 0);
    handle(47, {-84, 42}, {-0.42f, 0.42f}, -100, 0, 0, 50);
    handle(54, {-100, 25}, {-0.5f, 0.25f}, -100, -100, 0, 50);
    // The placed offset is also the left limit, so a drag can leave this handle where it started
    // or to the right of it, never to the left.
    handle(62, {-75, 50}, {-0.375f, 0.5f}, -75, -25, 50, 50);
    // The vertical scale 0.25 would give 25, yet the handle stands on the bottom edge at 50.
    // Offset and scale are both fixed here and must not be derived from each other.
    handle(63, {-80, 50}, {-0.4f, 0.25f}, -100, -60, 50, 50);
    handle(65, {-80, 50}, {-0.4f, 0.25f}, -100, 100, 50, 50);
    handle(67, {-80, 50}, {-0.4f, 0.5f}, -100, -50, 50, 50);
    handle(68, {80, 50}, {0.4f, 0.5f}, 0, 100, 50, 50);
    handle(86, {-100, -37.5f}, {-0.5f, -0.375f}, -100, -100, -50, 0);
    handle(88, {-75, -37.5f}, {-0.375f, -0.375f}, -100, 0, -50, 0);
    handle(90, {-75, 50}, {-0.375f, 0.5f}, -100, -50, 50, 50);
    // Own connection points, as scales after placing.
    own(6, {{0, -0.25f}, {0.5f, 0}, {0, 0.5f}, {-0.5f, 0}});
    own(7, {{0, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
    own(8, {{0, -0.5f}, {-0.5f, -0.125f}, {0.5f, -0.125f}, {-0.375f, 0.5f}, {0.375f, 0.5f}});
    own(9, {{-0.25f, -0.5f}, {0.25f, -0.5f}, {0.5f, 0}, {0.25f, 0.5f}, {-0.25f, 0.5f}, {-0.5f, 0}});
    own(10, {{0.5f, 0.15f}, {0.25f, 0.5f}, {-0.25f, 0.5f}, {-0.5f, 0.15f}, {-0.4f, -0.3f}, {0, -0.5f}, {0.4f, -0.3f}});
    own(11, {{0.5f, -0.2f},
             {0.5f, 0.2f},
             {0.2f, 0.5f},
             {-0.2f, 0.5f},
             {-0.5f, 0.2f},
             {-0.5f, -0.2f},
             {-0.2f, -0.5f},
             {0.2f, -0.5f}});
    own(12, {{0.5f, -0.175f},
             {0.2f, 0.075f},
             {0.325f, 0.5f},
             {0, 0.2f},
             {-0.325f, 0.5f},
             {-0.2f, 0.075f},
             {-0.5f, -0.175f},
             {-0.125f, -0.175f},
             {0, -0.5f},
             {0.125f, -0.175f}});
    own(13, {{1.0f / 3, 0},
             {0.5f, 0.25f},
             {1.0f / 6, 0.25f},
             {0, 0.5f},
             {-1.0f / 6, 0.25f},
             {-0.5f, 0.25f},
             {-1.0f / 3, 0},
             {-0.5f, -0.25f},
             {-1.0f / 6, -0.25f},
             {0, -0.5f},
             {1.0f / 6, -0.25f},
             {0.5f, -0.25f}});
    own(14, {{0, -0.5f},
             {0.15f, -0.275f},
             {0.425f, -0.3f},
             {0.325f, -0.05f},
             {0.5f, 0.15f},
             {0.25f, 0.225f},
             {0.225f, 0.5f},
             {0, 0.35f},
             {-0.225f, 0.5f},
             {-0.25f, 0.225f},
             {-0.5f, 0.15f},
             {-0.325f, -0.05f},
             {-0.425f, -0.3f},
             {-0.15f, -0.275f}});
    own(17, {{0, 0}, {-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}});
    own(21, {{-0.5f, -0.5f}, {0.25f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
    own(22, {{-0.25f, -0.5f}, {0.25f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
    own(23, {{-0.25f, -0.5f}, {0.25f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
    own(24, {{-0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
    // With a = 33 the slant has moved in by 16.5 at mid-height: (100 - 16.5) / 200 = 0.4175.
    own(38, {{0, -0.5f}, {-0.4175f, 0}, {0.4175f, 0}, {0, 0.5f}}); // the side points sit on the slants
    own(41, {{0, -0.5f}, {0.4f, 0}, {0, 0.5f}, {-0.5f, 0}});
    own(53, {{0, 0}, {0, -0.5f}, {0, 0.5f}});
    own(54, {{-0.25f, 0}, {0.25f, 0}, {0, -0.5f}, {0, 0.5f}});
    own(55, {{-0.25f, 0}, {0.25f, 0}, {0, -0.5f}, {0, 0.5f}});
    own(59, {{0, -5.0f / 14}, {0, 5.0f / 14}, {0.5f, 0}, {-0.5f, 0}});
    own(60, {{0, -0.25f}, {0, 0.25f}, {0.5f, 0}, {-0.5f, 0}});
    // The third point follows the outline, which starts 12 above the bottom edge: (50 - 12) / 100
    // = 0.38.
    own(62, {{0, -0.5f}, {0.5f, 0}, {0, 0.38f}, {-0.5f, 0}});
    // The first point lies halfway between the left side at -100 and the strip at -80, so at -90,
    // which is -0.45 of the width.
    own(65, {{-0.45f, 0}, {-0.5f, 0}});
    own(67, {{0, -0.5f}, {0.425f, 0}, {0, 0.5f}, {-0.5f, 0}});
    own(69, {{0, -0.5f}, {0.425f, 0}, {0, 0.5f}, {-0.5f, 0}});
    own(71, {{-0.5f, 0}, {0.5f, 0}});
    own(72, {{0, -0.5f}, {0.5f, 0}, {0, 0.5f}, {-0.5f, -0.25f}, {-0.5f, 0.25f}});
    own(73, {{0, -0.5f}, {0.5f, 0}, {0, 0.5f}, {-0.375f, 0}});
    // The last point lies outside the frame: -0.625 x 200 = -125, which is 25 to the left of the
    // left side.
    own(74, {{0, -0.5f}, {0.5f, 0}, {0, 0.5f}, {-0.625f, 0}});
    // The corners come first, then top and bottom pairs from left to right, then left and right
    // pairs from top to bottom. That makes 4 + 14 + 14 = 32 points, and k = 1 gives 1/8 - 0.5 =
    // -0.375.
    std::vector<PointF> many = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (int k = 1; k <= 7; ++k) {
        many.push_back({k / 8.0f - 0.5f, -0.5f});
        many.push_back({k / 8.0f - 0.5f, 0.5f});
    }
    for (int k = 1; k <= 7; ++k) {
        many.push_back({-0.5f, k / 8.0f - 0.5f});
        many.push_back({0.5f, k / 8.0f - 0.5f});
    }
    own(87, many);
    for (int k : {88, 89, 90})
        own(k, {});
    at(88).label = false;
    for (int k : {64, 79, 89})
        at(k).empty = true;
    // These kinds carry the second flag as well. The flags are compared for equality, so a missing
    // bit and an extra bit both fail.
    for (int k : {25, 41, 42, 47, 66, 75, 76, 77, 79})
        at(k).flags = PATH_FILLED | PATH_WINDING_SHADOW;
    return t;
}

// Kinds whose adjustment value must come through a resize unchanged, even when the frame is for a
// while too small for it.
const std::set<int> kValueRule = {1, 32, 43, 63, 65, 67, 90};
// Kinds whose value may differ by 1 after an XML round trip. Handle scales are written to two
// decimals, and a rounding of 0.005 is 1 unit at a width of 200.
const std::set<int> kDerivedValue = {5, 19, 30};

// An outline without points passes, so emptiness has to be checked separately.
bool AllFinite(const CSRect& s)
{
    for (const PointF& p : s.Path.Path.Points())
        if (!std::isfinite(p.X) || !std::isfinite(p.Y))
            return false;
    return true;
}

// Null when the list is empty or its head is no text object; the emptiness test comes first
// because GetHead needs an element.
CTextObj* Label(CBaseObj& s)
{
    return s.Labels.IsEmpty() ? nullptr : dynamic_cast<CTextObj*>(s.Labels.GetHead());
}

// Compares the freshly placed shape with its row. It has to run before anything drags a handle,
// since it expects the creation positions and scales.
void CheckPlaced(const KindRow& row, CSRect& s)
{
    EXPECT_EQ(s.GetTypeCode(), TYPE_SRECT);
    EXPECT_EQ(s.GetTypeID(), 13400 + row.kind);
    EXPECT_EQ(s.AdjustValue, row.a);
    EXPECT_EQ(s.Path.Flags, row.flags);
    EXPECT_EQ(s.Labels.GetCount(), row.label ? 1 : 0);
    // Handles where the kind places them, with their creation scales.
    const std::vector<CCtrlPt> handles = Points(s.CptAlter);
    // A wrong count ends this function here, which keeps the loop below from indexing past the
    // shorter list.
    ASSERT_EQ(handles.size(), row.handles.size());
    for (size_t i = 0; i < handles.size(); ++i) {
        const PointF u = Unturned(s, handles[i].GetPos());
        EXPECT_NEAR(u.X, row.handles[i].at.X, 1e-3) << "handle " << i;
        EXPECT_NEAR(u.Y, row.handles[i].at.Y, 1e-3) << "handle " << i;
        EXPECT_NEAR(handles[i].XScale, row.handles[i].scales.X, 1e-6) << "handle " << i;
        EXPECT_NEAR(handles[i].YScale, row.handles[i].scales.Y, 1e-6) << "handle " << i;
        EXPECT_EQ(handles[i].Type, CPT_ADJUST);
        EXPECT_EQ(handles[i].Visible, CPT_SHOWN);
        EXPECT_EQ(handles[i].Radio, 4);
    }
    // Connection points at their scales.
    const std::vector<PointF>& want = row.sides ? kSides : row.connects;
    const std::vector<CCtrlPt> connects = Points(s.ConnectCpt);
    ASSERT_EQ(connects.size(), want.size());
    for (size_t i = 0; i < connects.size(); ++i) {
        EXPECT_NEAR(connects[i].XScale, want[i].X, 1e-5) << "connection point " << i;
        EXPECT_NEAR(connects[i].YScale, want[i].Y, 1e-5) << "connection point " << i;
        const PointF u = Unturned(s, connects[i].GetPos());
        // The looser tolerance matches the one for the scales: 1e-5 of the width 200 is 2e-3.
        EXPECT_NEAR(u.X, want[i].X * kW, 2e-3) << "connection point " << i;
        EXPECT_NEAR(u.Y, want[i].Y * kH, 2e-3) << "connection point " << i;
        EXPECT_EQ(connects[i].Type, CPT_CONNECT);
    }
    // The outline: finite, and within the frame grown by its size.
    EXPECT_EQ(s.Path.Path.GetPointCount() == 0, row.empty);
    EXPECT_TRUE(AllFinite(s));
    // Some figures reach beyond their frame (kind 42 ends 20 past the right side), so the limit is
    // half the frame plus one whole frame: 300 across and 150 down from the centre.
    for (const PointF& p : UnturnedPath(s).points) {
        EXPECT_LE(std::abs(p.X), 1.5f * kW + 1e-3f);
        EXPECT_LE(std::abs(p.Y), 1.5f * kH + 1e-3f);
    }
}

// Counts painted pixels on a grid of 41 x 21 samples, 5 apart, spanning the frame with its edges.
// The samples turn with the shape, so they cover the same parts of the figure at both angles.
void CheckDrawing(const KindRow& row, CSRect& s)
{
    ShapeCanvas canvas;
    canvas.Draw(s);
    int painted = 0;
    for (int i = 0; i <= 40; ++i)
        for (int j = 0; j <= 20; ++j)
            if (!canvas.IsWhite(Turned(s, PointF(-100 + 5.0f * i, -50 + 5.0f * j))))
                ++painted;
    if (row.empty) {
        EXPECT_EQ(painted, 0);
    } else {
        EXPECT_GT(painted, 0);
    }
}

// Gives the shape a label text, which the clone must take over, and member bounds and a glue
// record, which it must not. Non-default values are needed, or a wrongly copied field would look
// like a fresh one.
void CheckClone(const KindRow& row, CSRect& s)
{
    if (CTextObj* label = Label(s))
        label->Text = "Kind";
    s.MemberBounds = Gdiplus::RectF(1, 2, 3, 4);
    s.ConnectInfo.push_back({0, 1, 77, 0});
    std::unique_ptr<CBaseObj> copy(s.Clone(nullptr));
    auto* c = dynamic_cast<CSRect*>(copy.get());
    ASSERT_NE(c, nullptr);
    ExpectSamePath(RawPath(*c), RawPath(s), 2e-3f, "clone path");
    ExpectSamePoints(Points(c->CptAlter), Points(s.CptAlter), 2e-3f, 0, "clone handles");
    ExpectSamePoints(Points(c->ConnectCpt), Points(s.ConnectCpt), 0, 0, "clone connection points");
    EXPECT_EQ(c->AdjustValue, s.AdjustValue);
    EXPECT_EQ(c->MemberBounds.Width, 0);
    EXPECT_EQ(c->MemberBounds.X, 0);
    EXPECT_TRUE(c->ConnectInfo.empty());
    if (row.label) {
        ASSERT_NE(Label(*c), nullptr);
        EXPECT_EQ(std::string(Label(*c)->Text.GetString()), "Kind");
    }
    // CheckXml uses the same shape afterwards and expects no glue records in its copy; a record
    // left here would be written to the XML and read back.
    s.ConnectInfo.clear();
}

// Stores, loads and stores again. Comparing the bytes of both saves also covers stored state that
// has no comparison of its own above.
void CheckArchive(CSRect& s)
{
    const std::vector<BYTE> first = StoreObject(s);
    std::unique_ptr<CSRect> back = LoadShape(first);
    ASSERT_NE(back, nullptr);
    ExpectSamePath(RawPath(*back), RawPath(s), 0, "archive path");
    ExpectSamePoints(Points(back->CptAlter), Points(s.CptAlter), 0, 0, "archive handles");
    ExpectSamePoints(Points(back->ConnectCpt), Points(s.ConnectCpt), 0, 0, "archive connection points");
    EXPECT_EQ(back->AdjustValue, s.AdjustValue);
    EXPECT_EQ(back->SubID, s.SubID);
    EXPECT_EQ(back->Labels.GetCount(), s.Labels.GetCount());
    EXPECT_EQ(StoreObject(*back), first) << "a second save differs";
}

// Reads the text into a clone of the unturned shape, so a turn of s can reach the copy only
// through the XML.
void CheckXml(const KindRow& row, CSRect& s, CSRect& unturned)
{
    const std::string text = WriteShapeXml(s);
    std::unique_ptr<CBaseObj> copy(unturned.Clone(nullptr));
    auto* c = dynamic_cast<CSRect*>(copy.get());
    ASSERT_NE(c, nullptr);
    ReadShapeXml(*c, text);
    // The handles' scales are kept to two decimals, and the outline follows them.
    ExpectSamePath(UnturnedPath(*c), UnturnedPath(s), 2.5f, "XML path");
    ExpectSamePoints(Points(c->CptAlter), Points(s.CptAlter), 2.5f, 0.0051f, "XML handles");
    ExpectSamePoints(Points(c->ConnectCpt), Points(s.ConnectCpt), 1.5f, 0.0051f, "XML connection points");
    if (kDerivedValue.count(row.kind)) {
        EXPECT_NEAR(c->AdjustValue, s.AdjustValue, 1);
    } else {
        EXPECT_EQ(c->AdjustValue, s.AdjustValue);
    }
    EXPECT_EQ(c->Labels.GetCount(), s.Labels.GetCount());
    EXPECT_TRUE(c->ConnectInfo.empty());
}

// Drags every handle to the corners, the centre and four points far outside. Positions are not
// reset in between, so the clamps must hold from wherever the previous drag ended. For kind 1, a
// pointer at 1000 may bring the handle no further than -50, and one at -1000 no further than -100.
void CheckDrags(const KindRow& row, CSRect& s)
{
    const PointF places[9] = {{-100, -50}, {100, -50}, {100, 50},  {-100, 50}, {0, 0},
                              {-1000, 0},  {1000, 0},  {0, -1000}, {0, 1000}};
    for (size_t i = 0; i < row.handles.size(); ++i)
        for (const PointF& place : places) {
            SCOPED_TRACE("handle " + std::to_string(i) + " to (" + std::to_string(place.X) + ", " +
                         std::to_string(place.Y) + ")");
            const PointF page = Turned(s, place);
            // Cleared before each drag, so that every single one has to set the action itself.
            s.PendingAction = 0;
            s.MoveAdjustHandle(HIT_ADJUST_HANDLE + int(i), int(std::lround(page.X)), int(std::lround(page.Y)));
            EXPECT_EQ(s.PendingAction, ACTION_ADJUST_SHAPE);
            EXPECT_TRUE(AllFinite(s));
            ASSERT_NE(s.AdjustHandle(int(i)), nullptr);
            const PointF u = Unturned(s, s.AdjustHandle(int(i))->GetPos());
            const HandleRow& h = row.handles[i];
            EXPECT_GE(u.X, h.xMin - 0.01f);
            EXPECT_LE(u.X, h.xMax + 0.01f);
            EXPECT_GE(u.Y, h.yMin - 0.01f);
            EXPECT_LE(u.Y, h.yMax + 0.01f);
        }
}

// Places a shape of its own, because the one used by the other checks has been dragged about by
// now.
void CheckResize(const KindRow& row, float angle)
{
    std::unique_ptr<CSRect> s = Place(row.kind, angle);
    // Move the state away from its creation values first.
    const PointF page = Turned(*s, PointF(-60, 20));
    for (size_t i = 0; i < row.handles.size(); ++i)
        s->MoveAdjustHandle(HIT_ADJUST_HANDLE + int(i), int(page.X), int(page.Y));
    const int a = s->AdjustValue;
    const std::vector<CCtrlPt> before = Points(s->CptAlter);
    // Goes from 200 x 100 to 300 x 50 and back. Kind 63, unturned, shows why the smaller height
    // matters: the drag leaves a = 40, half of 50 is only 25, and a must still be 40 afterwards.
    s->Scale(1.5f, 0.5f, 0, 0);
    s->Scale(1 / 1.5f, 2.0f, 0, 0);
    if (kValueRule.count(row.kind)) {
        EXPECT_EQ(s->AdjustValue, a);
    }
    const std::vector<CCtrlPt> after = Points(s->CptAlter);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        // Scales are fractions of the frame, so they must match whatever size the shape passed
        // through.
        EXPECT_NEAR(after[i].XScale, before[i].XScale, 1e-5) << "handle " << i;
        EXPECT_NEAR(after[i].YScale, before[i].YScale, 1e-5) << "handle " << i;
    }
    EXPECT_TRUE(AllFinite(*s));
}

} // namespace

// The checks share one shape and their order matters: placing is compared first, and the drags
// come after the checks that need the creation state. A fresh shape for each kind and angle keeps
// the rows independent.
TEST(PredefinedShapeKinds, EveryKindKeepsItsContract)
{
    for (const KindRow& row : Table())
        for (float angle : {0.0f, 30.0f}) {
            SCOPED_TRACE("kind " + std::to_string(row.kind) + " at " + std::to_string(int(angle)) + " degrees");
            std::unique_ptr<CSRect> s = Place(row.kind, angle);
            std::unique_ptr<CSRect> unturned = Place(row.kind);
            CheckPlaced(row, *s);
            CheckDrawing(row, *s);
            CheckClone(row, *s);
            CheckArchive(*s);
            CheckXml(row, *s, *unturned);
            CheckDrags(row, *s);
            CheckResize(row, angle);
        }
}

TEST(PredefinedShapeKinds, NumbersOutsideTheKindsKeepAnEmptyPathAndGetTheDefaults)
{
    // The neighbours on both sides of the range 1 to 90, and a negative number.
    for (int kind : {0, 91, -5}) {
        std::unique_ptr<CSRect> s = Place(kind);
        EXPECT_EQ(s->Path.Path.GetPointCount(), 0) << kind;
        EXPECT_EQ(s->Labels.GetCount(), 1) << kind;
        EXPECT_EQ(s->CptAlter.GetCount(), 0) << kind;
        ASSERT_EQ(s->ConnectCpt.GetCount(), 4) << kind;
        // The body is never hit (the label, which covers the frame, is taken away first).
        delete s->Labels.RemoveHead();
        EXPECT_FALSE(s->HitTest(400, 300)) << kind;
        // A drag runs only the common end.
        s->MoveAdjustHandle(HIT_ADJUST_HANDLE, 300, 300);
        // For a real handle CheckDrags expects ACTION_ADJUST_SHAPE here; without one the action
        // must stay unset.
        EXPECT_EQ(s->PendingAction, 0) << kind;
    }
}
