// Block arrows beyond the outline table: the drag rules of the handles that depend on each other,
// which handle a hit drags, the steps that move nothing, handles that keep their fractions of the
// frame, the undo step, the label, hit tests, clones, a second placing, and handle lists shorter
// than the kind reads.

#include "sarrow_test_support.h"

#include "shapes/text_obj.h"

using namespace sarrow_test;

using geometry_test::ExpectAt;

namespace {

// The undo step "Adjust Shape".
constexpr UINT kAdjustShape = 51462;

} // namespace

// Each row places a new arrow, optionally moves handles beforehand, drags one handle and compares
// the listed handles with where the limits of its kind should leave them. The numbers hold only
// for the unrotated 240 x 60 frame at (400, 300), so a change to the default placing invalidates
// the whole table.
TEST(ArrowDrags, DependentHandlesFollowInTheRulesOrder)
{
    // Frame centre (400, 300), 240 x 60: L 280, R 520, T 270, B 330.
    const struct {
        const char* what;
        int kind;
        std::vector<std::pair<int, PointF>> moved; // un-rotated places set before the drag
        // Index of the dragged handle within the kind, added to HIT_ADJUST_HANDLE to form the hit
        // code.
        int handle;
        // Page point of the pointer. Values such as 1000 or -1000 lie far outside the frame, so
        // the limit decides the result and not the pointer.
        PointF pointer;
        // Handles to check, as index and place. A handle left out of the list is not compared, so
        // a row that cares about a follower must name it.
        std::vector<std::pair<int, PointF>> expect;
    } cases[] = {
        {"14: the neck corner stops at the box edge and the axis; the barb follows its x",
         14,
         {},
         1,
         {0, 1000},
         {{1, {445, 300}}, {2, {445, 283.333333f}}}},
        {"14: the neck corner stops at the barb's height",
         14,
         {},
         1,
         {500, 0},
         {{1, {500, 283.333333f}}, {2, {500, 283.333333f}}}},
        {"14: a barb below the axis wins over the axis",
         14,
         {{2, {475, 310}}},
         1,
         {500, 320},
         {{1, {500, 310}}, {2, {500, 310}}}},
        {"14: a barb above the top edge comes back onto it",
         14,
         {{2, {475, 260}}},
         1,
         {500, 290},
         {{1, {500, 290}}, {2, {500, 270}}}},
        {"14: the barb stops at the top edge and the neck",
         14,
         {},
         2,
         {0, 0},
         {{2, {475, 270}}, {1, {475, 293.333333f}}}},
        {"14: the barb winds up on the top edge when the neck is above it",
         14,
         {{1, {475, 265}}},
         2,
         {0, 400},
         {{2, {475, 270}}}},
        {"14: the box edge stops at the tail end", 14, {}, 0, {-1000, 500}, {{0, {280, 270}}}},
        {"15: the box edge stops at the centre", 15, {}, 0, {-1000, 500}, {{0, {400, 270}}}},
        {"15: the box edge stops at the neck", 15, {}, 0, {1000, 500}, {{0, {484, 270}}}},
        {"16: the neck corner stops at the bent axis, the barb follows",
         16,
         {},
         1,
         {1000, 1000},
         {{1, {520, 315}}, {2, {520, 300}}}},
        {"16: the stem edge stops at the neck", 16, {}, 0, {1000, 0}, {{0, {440, 270}}}},
        {"17: the arm corner reaches past the arm's axis to CY + 2H/7",
         17,
         {},
         0,
         {1000, 1000},
         {{0, {520, 317.142857f}}, {1, {520, 295.714286f}}}},
        {"18: the arm corner stops on the arm's axis CY + 3H/14",
         18,
         {},
         0,
         {1000, 1000},
         {{0, {520, 312.857143f}}, {1, {520, 295.714286f}}}},
        {"17: the arm corner stops at the centre and the barb",
         17,
         {},
         0,
         {-1000, -1000},
         {{0, {400, 295.714286f}}, {1, {400, 295.714286f}}}},
        {"17: the barb stops at CY - 3H/7", 17, {}, 1, {-1000, -1000}, {{1, {451.428571f, 274.285714f}}}},
        {"18: the barb stops at the arm corner", 18, {}, 1, {0, 1000}, {{1, {502.857143f, 304.285714f}}}},
        {"11: the shaft corner stays in the frame", 11, {}, 0, {1000, -1000}, {{0, {520, 270}}, {1, {448, 270}}}},
        {"11: the barb slides along the axis direction only",
         11,
         {},
         1,
         {1000, 1000},
         {{1, {520, 270}}, {0, {456, 285}}}},
        {"28: the tail end follows the pointer anywhere",
         28,
         {},
         1,
         {-1000, 900},
         {{1, {-1000, 900}}, {0, {480, 285}}}},
        {"29: the shaft corner stays in the frame", 29, {}, 0, {-1000, 900}, {{0, {280, 330}}}},
        {"21: the mark slides along the axis beyond the tail end", 21, {}, 0, {-1000, 900}, {{0, {-1000, 300}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Drawing d;
        CSArrow* a = d.Add(c.kind);
        for (const auto& [i, p] : c.moved)
            PutHandle(*a, i, p);
        // TrackHandle is given whole pixels. The pointers in the table are whole numbers, so the
        // casts lose nothing.
        a->TrackHandle(HIT_ADJUST_HANDLE + c.handle, int(c.pointer.X), int(c.pointer.Y));
        // The dragged handle and its followers are checked alike. In the first row the pointer (0,
        // 1000) leaves handle 1 at (445, 300) and carries handle 2 to x 445, while its height
        // stays 283.33.
        for (const auto& [i, p] : c.expect) {
            SCOPED_TRACE(i);
            ExpectAt(a->AdjustHandle(i)->GetPos(), p.X, p.Y);
            // Place and scale must agree, because later rebuilds put the handle back from its
            // scale. A scale is the offset from the centre over the frame size: x 445 gives 45 /
            // 240 = 0.1875, and y 283.33 gives -16.67 / 60 = -0.278.
            EXPECT_NEAR(a->AdjustHandle(i)->XScale, (p.X - 400) / 240, 1e-5);
            EXPECT_NEAR(a->AdjustHandle(i)->YScale, (p.Y - 300) / 60, 1e-5);
        }
    }
}

TEST(ArrowDrags, WhichHandleAHitDrags)
{
    // Kinds whose every adjustment hit drags handle 0.
    for (int kind : {12, 13, 20, 21, 23, 24, 25, 26, 27}) {
        SCOPED_TRACE(kind);
        Drawing d;
        CSArrow* a = d.Add(kind);
        // The hit names index 3, yet handle 0 has to move. The pointer lies on the axis at y 300
        // and inside the frame, where the expected place is the pointer itself for each kind in
        // the list.
        a->TrackHandle(HIT_ADJUST_HANDLE + 3, 500, 300);
        ExpectAt(a->AdjustHandle(0)->GetPos(), 500, 300);
        EXPECT_NEAR(a->AdjustHandle(0)->XScale, 100.0f / 240, 1e-5);
        EXPECT_EQ(a->PendingAction, PENDING_ADJUST);
    }
    // Elsewhere a hit that names no handle of the kind moves nothing, but the arrow is rebuilt.
    for (int kind : {5, 6, 11, 17, 28}) {
        SCOPED_TRACE(kind);
        Drawing d;
        CSArrow* a = d.Add(kind);
        // The count doubles as the first index past the list, so HIT_ADJUST_HANDLE + count names
        // no handle of the arrow.
        const int count = int(a->CptAlter.GetCount());
        std::vector<PointF> before;
        for (int i = 0; i < count; ++i)
            before.push_back(a->AdjustHandle(i)->GetPos());
        const std::vector<PointF> outline = PathPoints(*a);
        // Emptying the path first makes the later comparison meaningful: the outline can only be
        // equal again if TrackHandle rebuilt it. Without the reset, a drag that did nothing at all
        // would pass too.
        a->Path.Path.Reset();
        a->TrackHandle(HIT_ADJUST_HANDLE + count, 500, 300);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(a->AdjustHandle(i)->GetPos(), before[i]);
        EXPECT_EQ(PathPoints(*a), outline);
    }
    // A kind without handles only rebuilds.
    Drawing d;
    CSArrow* a = d.Add(1);
    a->Path.Path.Reset();
    a->TrackHandle(HIT_ADJUST_HANDLE, 500, 300);
    // With no handle to move, no adjustment may be left pending, or a release could record an undo
    // step for a drag that changed nothing.
    EXPECT_EQ(a->PendingAction, 0);
    EXPECT_EQ(PathPoints(*a).size(), 7u);
}

// Two different raw pointers, (463, 287) and (464, 289), come to rest on the same snapped place.
// The second drag must therefore leave no pending action but still rebuild the path.
TEST(ArrowDrags, AnUnchangedSnappedPointerRecordsNothingButRebuilds)
{
    Drawing d;
    d.doc.m_PageInfo.bShowGrid = TRUE;
    d.doc.m_PageInfo.SnapMode = "snapgrid";
    CSArrow* a = d.Add(12);
    a->TrackHandle(HIT_ADJUST_HANDLE, 463, 287);
    EXPECT_EQ(a->PendingAction, PENDING_ADJUST);
    ExpectAt(a->AdjustHandle(0)->GetPos(), 460, 285);
    // Cleared by hand so that the next check sees only what the second drag does; otherwise the
    // value left by the first one would remain.
    a->PendingAction = 0;
    a->Path.Path.Reset();
    a->TrackHandle(HIT_ADJUST_HANDLE, 464, 289);
    EXPECT_EQ(a->PendingAction, 0);
    ExpectAt(a->AdjustHandle(0)->GetPos(), 460, 285);
    EXPECT_EQ(PathPoints(*a).size(), 8u) << "not rebuilt";
}

// The scale is an offset divided by the frame size, which grows out of hand as the size nears
// zero. The limit includes 0.5 itself: a width of 0.5 keeps the old XScale, while 0.6 takes the
// new one, about -100 / 0.6 = -167. Each axis is decided separately.
TEST(ArrowDrags, AFrameOfHalfAPixelOrLessKeepsThatScale)
{
    const struct {
        float w, h;
        bool keepsX, keepsY;
    } cases[] = {
        {0.5f, 60, true, false}, {240, 0.5f, false, true}, {0.4f, 0.3f, true, true}, {0.6f, 0.6f, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        Drawing d;
        // Handle 1 of kind 28 follows the pointer without limits, so its place must equal the
        // pointer even in these tiny frames and only the scales differ between the rows.
        CSArrow* a = d.Add(28, 400, 300, c.w, c.h);
        // A copy by value, since the drag changes the listed handle in place and a pointer would
        // show the new scales on both sides of the comparison.
        const CCtrlPt before = *a->AdjustHandle(1);
        a->TrackHandle(HIT_ADJUST_HANDLE + 1, 300, 250);
        const CCtrlPt* h = a->AdjustHandle(1);
        ExpectAt(h->GetPos(), 300, 250);
        // The comparison works both ways: a scale marked as kept must be exactly the old one, and
        // one not marked must have changed.
        EXPECT_EQ(h->XScale == before.XScale, c.keepsX);
        EXPECT_EQ(h->YScale == before.YScale, c.keepsY);
    }
}

// The arrow is turned by 30 degrees and one handle is dragged off its default before the scales
// are noted. They are noted once, so the second check also covers the change made by the first
// drag.
TEST(ArrowDrags, HandlesKeepTheirFractionsWhenAnEndOrTheThicknessMoves)
{
    Drawing d;
    CSArrow* a = d.Add(14);
    a->RotateBy(30);
    a->TrackHandle(HIT_ADJUST_HANDLE + 1, 480, 320);
    std::vector<PointF> scales;
    for (int i = 0; i < 3; ++i)
        scales.emplace_back(a->AdjustHandle(i)->XScale, a->AdjustHandle(i)->YScale);
    // The expected place is computed in the unrotated frame from the current centre and size, so
    // the handle's rotation is undone before comparing. The wider tolerance leaves room for float
    // error from turning and turning back.
    auto expectOnFractions = [&](const char* after) {
        SCOPED_TRACE(after);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(a->AdjustHandle(i)->XScale, scales[i].X);
            EXPECT_FLOAT_EQ(a->AdjustHandle(i)->YScale, scales[i].Y);
            const PointF want(a->CenterX + scales[i].X * a->Width, a->CenterY + scales[i].Y * a->Height);
            const PointF got = UnturnedHandle(*a, i);
            ExpectAt(got, want.X, want.Y, 2e-3f);
        }
    };
    const PointF tip = a->GetStartPos();
    a->TrackHandle(HIT_START_END, int(tip.X) + 40, int(tip.Y) + 25);
    expectOnFractions("the tip dragged");
    const float height = a->Height;
    const PointF top = a->TopHandle.GetPos();
    a->TrackHandle(HIT_SIZE_HANDLE, int(top.X), int(top.Y) - 12);
    // Shows that the drag really thickened the arrow; with an unchanged height the fractions would
    // hold trivially.
    EXPECT_GT(a->Height, height);
    expectOnFractions("the thickness dragged");
}

// Goes through the whole mouse sequence instead of calling TrackHandle directly. Two moves between
// press and release must add exactly one undo step.
TEST(ArrowDrags, TheReleaseRecordsAdjustShape)
{
    Drawing d;
    CSArrow* a = d.Add(12);
    const PointF h = a->AdjustHandle(0)->GetPos();
    // Mouse positions are whole pixels while handles are floats, so the press is rounded to the
    // nearest pixel. This is also why the final place is checked to within one pixel.
    const CPoint press(int(std::lround(h.X)), int(std::lround(h.Y)));
    ASSERT_EQ(a->HitTestHandle(press.x, press.y), HIT_ADJUST_HANDLE);
    const size_t before = d.doc.RecordedActions().size();
    a->BeginTrack(0, press.x, press.y);
    a->TrackMouse(0, press.x + 20, press.y + 5);
    a->TrackMouse(0, press.x + 30, press.y + 8);
    a->EndTrack(0, press.x + 30, press.y + 8);
    ASSERT_EQ(d.doc.RecordedActions().size(), before + 1);
    EXPECT_EQ(d.doc.RecordedActions().back(), kAdjustShape);
    ExpectAt(a->AdjustHandle(0)->GetPos(), float(press.x + 30), float(press.y + 8), 1.0f);
}

TEST(ArrowLabel, TheFirstLabelTakesTheAngleAndKeepsItsPlace)
{
    Drawing d;
    CSArrow* a = d.Add(5);
    ASSERT_EQ(a->Labels.GetCount(), 1);
    auto* label = dynamic_cast<CTextObj*>(a->Labels.GetHead());
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->SelectState & SELECT_LABEL);
    EXPECT_EQ(label->Document, &d.doc);
    ExpectAt(label->GetCenter(), 400, 300);
    EXPECT_FLOAT_EQ(label->Width, 240);
    EXPECT_FLOAT_EQ(label->Height, 60);
    // Moves the label off the arrow's centre, to (415, 295). A rebuild that centred it again or
    // swung it around the arrow would then show up in the last check.
    label->MoveBy(PointF(15, -5));
    // The angle is assigned directly, so the label can only learn of it from the BuildPath call
    // that follows.
    a->Angle = 30;
    a->BuildPath();
    EXPECT_FLOAT_EQ(label->Angle, 30);
    ExpectAt(label->GetCenter(), 415, 295);
}

TEST(ArrowHits, LineKindsByTheTruncatedBoundsOfTheOutline)
{
    for (int kind : {20, 21, 23, 27, 30}) {
        SCOPED_TRACE(kind);
        Drawing d;
        CSArrow* a = d.AddBare(kind);
        // An outline of known bounds: (410.5, 290.5) to (430.5, 310.5), truncated to 410..430.
        a->Path.Path.Reset();
        // A diagonal leaves most of its bounding box empty, which separates a test of the box from
        // a test of the line. The box is half-open: 410 and 290 hit, 430 and 310 do not.
        a->Path.Path.AddLine(410.5f, 290.5f, 430.5f, 310.5f);
        EXPECT_TRUE(a->HitTest(410, 290));
        EXPECT_TRUE(a->HitTest(429, 309));
        EXPECT_TRUE(a->HitTest(429, 291)) << "far from the line, inside the box";
        EXPECT_FALSE(a->HitTest(430, 300)) << "right edge";
        EXPECT_FALSE(a->HitTest(420, 310)) << "bottom edge";
        EXPECT_FALSE(a->HitTest(409, 300));
    }
}

TEST(ArrowHits, OtherKindsByTheirOutline)
{
    Drawing d;
    CSArrow* a = d.AddBare(1);
    // Filled: the inside hits, the frame's corners outside the figure do not.
    a->FillInfo.Mode = 1;
    EXPECT_TRUE(a->HitTest(400, 300));
    EXPECT_TRUE(a->HitTest(495, 280));
    // This point is inside the 240 x 60 frame but outside the arrow's figure, so a test of the
    // frame alone would wrongly hit.
    EXPECT_FALSE(a->HitTest(300, 275));
    // Not filled: within (line width + 6) / 2 of the outline.
    a->FillInfo.Mode = 0;
    // Width 1 gives a reach of (1 + 6) / 2 = 3.5 pixels. The point at y 313 is within that
    // distance of the shaft's lower edge and the one at y 315 is not.
    a->LineInfo.Width = 1;
    EXPECT_FALSE(a->HitTest(400, 300));
    EXPECT_TRUE(a->HitTest(400, 313));
    EXPECT_FALSE(a->HitTest(400, 315));
    // With arrowheads the line's own pen, widened the same.
    a->LineInfo.EndStyle = 1;
    EXPECT_TRUE(a->HitTest(400, 313));
    EXPECT_FALSE(a->HitTest(400, 300));
    // Filled but no larger than 1 x 1: the outline only.
    a->LineInfo.EndStyle = 0;
    a->FillInfo.Mode = 1;
    // Only the height is assigned and the test does not rebuild the path, so the points below are
    // still measured against the outline of the 60 high arrow.
    a->Height = 1;
    EXPECT_FALSE(a->HitTest(400, 300));
    EXPECT_TRUE(a->HitTest(400, 312));
    // A label answers first.
    CSArrow* labelled = d.Add(1);
    labelled->FillInfo.Mode = 1;
    // The same point missed the bare arrow with the same fill mode; the difference here is the
    // label that Add provides.
    EXPECT_TRUE(labelled->HitTest(300, 275));
}

// The source is first made unlike a new arrow by a turn, a drag, a text and glued ends, so a clone
// that merely took defaults would fail the comparisons.
TEST(ArrowCopies, ClonesComeFreeWithTheSourcesHandlesLabelAndOutline)
{
    Drawing d;
    CSArrow* a = d.Add(10);
    a->RotateBy(30);
    a->TrackHandle(HIT_ADJUST_HANDLE + 2, 470, 260);
    dynamic_cast<CTextObj*>(a->Labels.GetHead())->Text = "north";
    a->StartPt.Type = CPT_GLUED_START;
    a->EndPt.Type = CPT_GLUED_END;
    a->StartRec = ConnectionRecord{2, 0, 77, 0};
    a->EndRec = ConnectionRecord{1, 0, 78, 0};
    // The test owns the clone and does not add it to the document, so the unique_ptr is what
    // deletes it.
    std::unique_ptr<CBaseObj> copy(a->Clone(&d.doc));
    auto* c = dynamic_cast<CSArrow*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->StartPt.Type, DWORD(CPT_FREE_START));
    EXPECT_EQ(c->EndPt.Type, DWORD(CPT_FREE_END));
    // A negative index marks an end as free. Copied records would claim glue to shapes 77 and 78
    // that the clone does not have.
    EXPECT_LT(c->StartRec.Index, 0);
    EXPECT_LT(c->EndRec.Index, 0);
    ASSERT_EQ(c->CptAlter.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c->AdjustHandle(i)->GetPos(), a->AdjustHandle(i)->GetPos());
        EXPECT_EQ(c->AdjustHandle(i)->XScale, a->AdjustHandle(i)->XScale);
        EXPECT_EQ(c->AdjustHandle(i)->YScale, a->AdjustHandle(i)->YScale);
    }
    ASSERT_EQ(c->Labels.GetCount(), 1);
    EXPECT_EQ(dynamic_cast<CTextObj*>(c->Labels.GetHead())->GetText(), CString("north"));
    EXPECT_EQ(PathPoints(*c), PathPoints(*a));
    EXPECT_EQ(PathTypes(*c), PathTypes(*a));
    EXPECT_NE(c->ObjectId, a->ObjectId);
}

TEST(ArrowCopies, ASecondPlacingAddsNoHandlesAndNoLabel)
{
    Drawing d;
    CSArrow* a = d.Add(6);
    a->TrackHandle(HIT_ADJUST_HANDLE, 460, 280);
    const CCtrlPt dragged = *a->AdjustHandle(0);
    // Placing the same arrow again must reuse its four handles and its label. A handle at XScale
    // 0.25 moves to x 200 + 0.25 * 120 = 230.
    a->SetPosition(PointF(200, 150), 120, 30, 6);
    EXPECT_EQ(a->CptAlter.GetCount(), 4);
    EXPECT_EQ(a->Labels.GetCount(), 1);
    // The handles take the new frame at their fractions.
    EXPECT_EQ(a->AdjustHandle(0)->XScale, dragged.XScale);
    ExpectAt(a->AdjustHandle(0)->GetPos(), 200 + dragged.XScale * 120, 150 + dragged.YScale * 30);
}

TEST(ArrowShortLists, MissingHandlesLieAtTheKindsDefaultScales)
{
    // Kind 6 reads four handles; with fewer (or none) the missing ones are taken where a new
    // arrow has them, and nothing is read past the list.
    for (int keep : {0, 1, 3}) {
        SCOPED_TRACE(keep);
        Drawing d;
        CSArrow* full = d.AddBare(6);
        CSArrow* shortList = d.AddBare(6);
        // Both arrows get the same place for handle 0 only when the short list will keep it. With
        // keep 0 it is removed, so the full arrow must stay at the defaults to match.
        if (keep > 0) {
            PutHandle(*full, 0, PointF(470, 260));
            PutHandle(*shortList, 0, PointF(470, 260));
        }
        // The list holds plain pointers and RemoveTail hands the handle back, so it is deleted
        // here. Taking from the tail keeps the indices of the remaining handles.
        while (shortList->CptAlter.GetCount() > keep)
            delete shortList->CptAlter.RemoveTail();
        full->BuildPath();
        shortList->BuildPath();
        EXPECT_EQ(PathPoints(*shortList), PathPoints(*full));
        // Drags of a missing handle move nothing; those of a listed one move it.
        shortList->TrackHandle(HIT_ADJUST_HANDLE + 3, 100, 100);
        EXPECT_EQ(shortList->CptAlter.GetCount(), keep);
        if (keep > 0) {
            shortList->TrackHandle(HIT_ADJUST_HANDLE, 500, 290);
            ExpectAt(shortList->AdjustHandle(0)->GetPos(), 500, 290);
        }
        shortList->FillInfo.Mode = 1;
        EXPECT_TRUE(shortList->HitTest(400, 300));
    }
    // Kind 14's neck drag reads the barb the list lacks at its default place.
    Drawing d;
    CSArrow* a = d.AddBare(14);
    // The tail is handle 2, the barb. Its default height, 283.33, must still stop the neck
    // although no such handle is listed, and the drag must not add one.
    delete a->CptAlter.RemoveTail();
    a->TrackHandle(HIT_ADJUST_HANDLE + 1, 500, 0);
    ExpectAt(a->AdjustHandle(1)->GetPos(), 500, 283.333333f);
    EXPECT_EQ(a->CptAlter.GetCount(), 2);
}
