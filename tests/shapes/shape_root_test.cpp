/*
 * Checks the base shape by itself: id handout, defaults, type ids, recorded actions, angle and
 * position arithmetic, and copying. New ids come from a counter that shapes share, so the tests
 * compare ids with one another and not with fixed numbers. Where recorded actions, grid settings
 * or a page extent matter, a CKanvoDoc is attached through SetDocument before the call under test,
 * because the shape takes them from there.
 */
#include "document/kanvo_doc.h"
#include "shapes/base_obj.h"
#include "shapes/object_counter.h"

#include <gtest/gtest.h>

using Gdiplus::PointF;

TEST(BaseObj, IdsComeFromOneCounterThatLoadedIdsRaise)
{
    CBaseObj a;
    CBaseObj b;
    EXPECT_EQ(b.ObjectId, a.ObjectId + 1);
    // An id read from a file lies ahead of the counter: the next new shape goes past it.
    NoteLoadedId(b.ObjectId + 50);
    CBaseObj c;
    // With a at 100, b is 101 and the loaded id is 151, so c gets 152, which is b + 51.
    EXPECT_EQ(c.ObjectId, b.ObjectId + 51);
    // An older id does not move the counter back.
    NoteLoadedId(a.ObjectId);
    CBaseObj d;
    EXPECT_EQ(d.ObjectId, c.ObjectId + 1);
}

TEST(BaseObj, ConstructorsSetTheDefaults)
{
    CBaseObj s;
    EXPECT_EQ(s.TypeCode, 0x10000000u);
    EXPECT_EQ(s.ClassName, "CBaseObj");
    EXPECT_EQ(s.HitCode, -1);
    EXPECT_EQ(s.Aspect, 1.0f);
    EXPECT_EQ(s.AnchorRatios.X, 1.0f);
    EXPECT_EQ(s.SizeRatios[3], 1.0f);
    EXPECT_TRUE(s.Path.Flags & 0x10);

    CBaseObj drawn(CPoint(100, 100), CPoint(40, 70));
    // The size is the second point minus the first and keeps its sign: 40 - 100 = -60 and 70 - 100
    // = -30. The first point becomes the track point, and the centre is not derived from the two
    // points.
    EXPECT_EQ(drawn.Width, -60);
    EXPECT_EQ(drawn.Height, -30);
    EXPECT_EQ(drawn.TrackPoint, CPoint(100, 100));
    EXPECT_EQ(drawn.CenterX, 0);
}

TEST(BaseObj, TypeIdFromTheCodeTable)
{
    // The id is a base number for the code plus SubID: 0xA8000001 with 5 gives 13400 + 5. An
    // unknown code such as 0x12345678 adds no base, so its SubID 7 comes back alone.
    struct Case {
        DWORD code;
        int sub;
        int id;
    } cases[] = {
        {0x10000000, 0, 10000}, {0xA8000001, 5, 13405}, {0x20100002, 0, 13300},
        {0xA8000020, 1, 14301}, {0x12345678, 7, 7},     {0x20000000, 3, 10103},
    };
    for (const Case& c : cases) {
        CBaseObj s;
        s.TypeCode = c.code;
        s.SubID = c.sub;
        EXPECT_EQ(s.GetTypeID(), c.id) << std::hex << c.code;
    }
}

TEST(BaseObj, PendingActionRecordsItsNamedStep)
{
    CKanvoDoc doc;
    CBaseObj s;
    s.SetDocument(&doc);
    const struct {
        int code;
        UINT id;
    } cases[] = {
        {PENDING_ADD, 51452},         {PENDING_DELETE, 51453},        {PENDING_MOVE, 51454},
        {PENDING_ROTATE, 51455},      {PENDING_PIVOT, 51456},         {PENDING_COLOR, 51457},
        {PENDING_SCALE, 51458},       {PENDING_CONTROL_POINT, 51524}, {PENDING_CONNECT_POINT, 51459},
        {PENDING_BEGIN_POINT, 51460}, {PENDING_END_POINT, 51461},     {PENDING_ADJUST, 51462},
        {PENDING_CONNECT_DOT, 51463}, {PENDING_EDIT_TEXT, 51464},
    };
    for (const auto& c : cases) {
        s.PendingAction = c.code;
        s.FlushPendingAction();
        EXPECT_EQ(s.PendingAction, 0);
        // Calling back() on an empty list is undefined, so a missing action has to end the test
        // here.
        ASSERT_FALSE(doc.RecordedActions().empty());
        EXPECT_EQ(doc.RecordedActions().back(), c.id) << c.code;
    }
    const size_t before = doc.RecordedActions().size();
    // Codes without a named step record nothing, yet the pending code is still cleared.
    for (int code : {13, 16, 0, -1}) {
        s.PendingAction = code;
        s.FlushPendingAction();
        EXPECT_EQ(s.PendingAction, 0);
    }
    EXPECT_EQ(doc.RecordedActions().size(), before);
}

TEST(BaseObj, AngleArithmetic)
{
    CBaseObj s;
    // Results stay above -180 and go up to and including 180, however many turns the delta holds:
    // 175 + 10 = 185 becomes -175, 180 stays, and 1000 - 3 * 360 gives -80.
    const struct {
        float start, delta, result;
    } cases[] = {{175, 10, -175}, {170, 10, 180}, {170, 100, -90}, {0, 1000, -80}, {-170, -20, 170}, {10, -730, 0}};
    for (const auto& c : cases) {
        s.Angle = c.start;
        s.AddAngle(c.delta);
        EXPECT_NEAR(s.Angle, c.result, 1e-3) << c.start << " + " << c.delta;
        s.Angle2 = c.start;
        s.AddAngle2(c.delta);
        EXPECT_NEAR(s.Angle2, c.result, 1e-3);
    }
}

TEST(BaseObj, TrackPointSnapsTowardZeroUnderGridSnap)
{
    CKanvoDoc doc;
    doc.m_PageInfo.bShowGrid = TRUE;
    doc.m_PageInfo.SnapMode = "snapgrid";
    CBaseObj s;
    s.SetDocument(&doc);
    // The result tells whether the snapped point differs from the stored one. Coordinates are cut
    // to multiples of 5 toward zero, so 12 becomes 10 and -7 becomes -5.
    EXPECT_TRUE(s.SetTrackPoint(12, -7));
    EXPECT_EQ(s.TrackPoint, CPoint(10, -5));
    // (14, -9) also snaps to (10, -5), which is already stored, hence FALSE.
    EXPECT_FALSE(s.SetTrackPoint(14, -9));
    EXPECT_TRUE(s.SetTrackPoint(-16, 3));
    EXPECT_EQ(s.TrackPoint, CPoint(-15, 0));

    // With the grid hidden the point is taken as it is.
    doc.m_PageInfo.bShowGrid = FALSE;
    EXPECT_TRUE(s.SetTrackPoint(14, -9));
    EXPECT_EQ(s.TrackPoint, CPoint(14, -9));
}

TEST(BaseObj, SizeOrderAndPageRules)
{
    CBaseObj s;
    s.CenterX = 7;
    s.CenterY = 8;
    s.SetSize(50, 30, 0, 100);
    EXPECT_EQ(s.CenterX, 7);
    EXPECT_EQ(s.Width, 50);
    // The first two arguments are added to the size, so the height is 30 + 5 = 35; the last two
    // set the centre.
    s.Resize(5, 5, 20, 30);
    EXPECT_EQ(s.CenterX, 20);
    EXPECT_EQ(s.Height, 35);

    // A ZValue of 0 is not shifted at all, while other values move by the step and stop at 0: 3 -
    // 5 gives 0, not -2.
    s.ZValue = 0;
    s.ShiftOrder(2);
    EXPECT_EQ(s.ZValue, 0);
    s.ZValue = 3;
    s.ShiftOrder(2);
    EXPECT_EQ(s.ZValue, 5);
    s.ZValue = 3;
    s.ShiftOrder(-5);
    EXPECT_EQ(s.ZValue, 0);

    CKanvoDoc doc;
    s.SetDocument(&doc);
    s.CenterX = 10;
    s.CenterY = 10;
    // The offset is cut so that the centre stays on the page: from x = 10 a move of -30 may only
    // reach 0, which leaves -10. The y part ends at 15 and is kept.
    PointF d(-30, 5);
    s.ClampToPage(&d);
    EXPECT_EQ(d.X, -10);
    EXPECT_EQ(d.Y, 5);
    const Gdiplus::SizeF extent = doc.GetPageExtent();
    PointF far(extent.Width * 2, extent.Height * 2);
    s.ClampToPage(&far);
    EXPECT_EQ(far.X, extent.Width - 10);
    EXPECT_EQ(far.Y, extent.Height - 10);

    // A width this close to zero gives no usable ratio, so the previous Aspect has to survive.
    s.Width = 0.05f;
    s.Aspect = 0.7f;
    s.UpdateAspect();
    EXPECT_EQ(s.Aspect, 0.7f);
}

TEST(BaseObj, CopyToKeepsIdentityAndClearsTransientState)
{
    CKanvoDoc doc;
    CBaseObj src;
    src.Width = 40;
    src.Height = 20;
    src.Angle = 30;
    src.PackCode = 9;
    src.StoredText = "kept";
    src.StoredValue = 42;
    src.Url = "http://example.invalid/";
    src.LineInfo.Width = 3;
    src.PropertiesInfo.EditTexts().Name = "not copied";
    CBaseObj dest;
    const int destId = dest.ObjectId;
    // Set to non-zero values first, so that the zeros below prove a reset and not just untouched
    // defaults.
    dest.Tracking = 1;
    dest.PendingAction = 3;
    src.CopyTo(&dest, &src, &doc);
    EXPECT_EQ(dest.ObjectId, destId);
    EXPECT_EQ(dest.PackCode, 0);
    EXPECT_EQ(dest.Tracking, 0);
    EXPECT_EQ(dest.PendingAction, 0);
    EXPECT_EQ(dest.Document, &doc);
    EXPECT_EQ(dest.Width, 40);
    EXPECT_EQ(dest.Angle, 30);
    EXPECT_EQ(dest.StoredText, "kept");
    EXPECT_EQ(dest.StoredValue, 42);
    EXPECT_EQ(dest.Url, src.Url);
    EXPECT_EQ(dest.LineInfo.Width, 3);
    EXPECT_NE(dest.PropertiesInfo.GetTexts().Name, "not copied");

    // Copying a shape onto itself keeps its data.
    src.CopyTo(&src, &src, &doc);
    // Source and destination are one object here, so a step that reset the destination before
    // reading the source would lose these values.
    EXPECT_EQ(src.Width, 40);
    EXPECT_EQ(src.StoredText, "kept");
    EXPECT_EQ(src.LineInfo.Width, 3);
}

TEST(BaseObj, AnchorAndSizeRatiosSkipTinyDivisors)
{
    CBaseObj s;
    s.CenterX = 60;
    s.CenterY = 30;
    // X is (60 - 10) / 100 = 0.5. The divisor 0.005 for Y is too small, so Y keeps its default of
    // 1.
    s.SetAnchorRatios(10, 10, 100, 0.005f);
    EXPECT_FLOAT_EQ(s.AnchorRatios.X, 0.5f);
    EXPECT_EQ(s.AnchorRatios.Y, 1.0f);
    s.Width = 20;
    s.Height = 10;
    // With a = 40 and b = 0.01 the order is W/a, H/b, W/b, H/a; 10 / 0.01 = 1000 and 20 / 0.01 =
    // 2000.
    s.SetSizeRatios(40, 0.01f);
    EXPECT_FLOAT_EQ(s.SizeRatios[0], 0.5f);  // W / a
    EXPECT_FLOAT_EQ(s.SizeRatios[1], 1000);  // H * 100
    EXPECT_FLOAT_EQ(s.SizeRatios[2], 2000);  // W * 100
    EXPECT_FLOAT_EQ(s.SizeRatios[3], 0.25f); // H / a
}
