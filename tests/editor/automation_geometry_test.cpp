#include "automation_fixture.h"

#include "common/shape_codes.h"

namespace {

// Forgets what the view had waiting to be painted.
void Painted(CKanvoView* view)
{
    view->ValidateRect(nullptr);
}

// Whether the view has anything waiting to be painted.
bool RepaintPending(CKanvoView* view)
{
    CRect r;
    return view->GetUpdateRect(&r) && !r.IsRectEmpty();
}

} // namespace

TEST_F(AutomationTest, SizeMethodsKeepTheCentreAndRepaintTheView)
{
    Painted(View());
    ASSERT_FALSE(RepaintPending(View()));
    // An empty document: the whole view repainted, nothing else.
    Call("ScaleItem", {L(-1), F(100), F(50)});
    EXPECT_TRUE(RepaintPending(View()));
    EXPECT_TRUE(Doc()->GetObjects().IsEmpty());

    CVectorRect* a = AddRect(300, 300, 100, 60);
    CVectorRect* b = AddRect(500, 300, 40, 20);
    Call("ScaleItem", {L(a->ObjectId), F(120), F(80)});
    EXPECT_FLOAT_EQ(a->Width, 120);
    EXPECT_FLOAT_EQ(a->Height, 80);
    EXPECT_FLOAT_EQ(a->CenterX, 300);
    EXPECT_FLOAT_EQ(b->Width, 40);
    Call("ScaleItem2", {L(-1), F(10), F(-10)});
    EXPECT_FLOAT_EQ(a->Width, 130);
    EXPECT_FLOAT_EQ(a->Height, 70);
    EXPECT_FLOAT_EQ(b->Width, 50);
    EXPECT_FLOAT_EQ(b->Height, 10);
    Call("ScaleItem3", {L(b->ObjectId), F(2), F(3)});
    EXPECT_FLOAT_EQ(b->Width, 100);
    EXPECT_FLOAT_EQ(b->Height, 30);
    EXPECT_FLOAT_EQ(b->CenterY, 300);
    // The frame follows the new size.
    EXPECT_FLOAT_EQ(b->Frame.Width, 100);
    // An id that matches no shape: no repaint either.
    Painted(View());
    Call("ScaleItem", {L(b->ObjectId + 1000), F(1), F(1)});
    EXPECT_FALSE(RepaintPending(View()));
    EXPECT_EQ(Doc()->GetUndoStack().GetUndoList().size(), 1u);
}

TEST_F(AutomationTest, MoveToPutsTheCentreUnderAWindowPointOfAScrolledView)
{
    CVectorRect* a = AddRect(300, 300, 100, 60);
    View()->ScrollToPosition(CPoint(120, 200));
    const CPoint scroll = View()->GetScrollPosition();
    ASSERT_EQ(scroll, CPoint(120, 200));
    Call("MoveTo", {L(a->ObjectId), F(400.7f), F(150.2f)});
    EXPECT_FLOAT_EQ(a->CenterX, 520);
    EXPECT_FLOAT_EQ(a->CenterY, 350);
    EXPECT_FLOAT_EQ(a->Frame.X, 470); // the frame refreshed with it
    // MoveOffset moves in page units, unconverted.
    Painted(View());
    Call("MoveOffset", {L(a->ObjectId), F(-20), F(5)});
    EXPECT_FLOAT_EQ(a->CenterX, 500);
    EXPECT_FLOAT_EQ(a->CenterY, 355);
    EXPECT_TRUE(RepaintPending(View()));
    // A single id only: -1 moves nothing.
    Call("MoveOffset", {L(-1), F(100), F(100)});
    Call("MoveTo", {L(-1), F(0), F(0)});
    EXPECT_FLOAT_EQ(a->CenterX, 500);
}

TEST_F(AutomationTest, RotationsTurnAboutAWindowPointOrThePivot)
{
    CVectorRect* a = AddRect(300, 300, 100, 60);
    View()->ScrollToPosition(CPoint(100, 100));
    // A quarter turn about the window point (100, 200), page point (200, 300): the centre moves
    // 100 along the turn.
    Call("RotateAt", {L(a->ObjectId), F(90), F(100), F(200)});
    EXPECT_NEAR(a->CenterX, 200, 0.01);
    EXPECT_NEAR(std::abs(a->CenterY - 300), 100, 0.01);
    EXPECT_NEAR(std::fmod(a->Angle + 360, 360), 90, 0.01);
    const Gdiplus::PointF centre = a->GetCenter();
    Call("Rotate", {L(a->ObjectId), F(45)});
    EXPECT_NEAR(std::fmod(a->Angle + 360, 360), 135, 0.01);
    EXPECT_NEAR(a->CenterX, centre.X, 0.01);
    EXPECT_NEAR(a->CenterY, centre.Y, 0.01);
    // A turned frame covers the turned shape.
    EXPECT_GT(a->Frame.Width, 100);
}

TEST_F(AutomationTest, ProtectionBitsAreSetForOneOrAllAndReadBack)
{
    CVectorRect* a = AddRect(300, 300, 100, 60);
    CVectorRect* b = AddRect(500, 300, 40, 20);
    Call("SetProtectType", {L(a->ObjectId), L(LOCK_X | LOCK_ROTATION)});
    EXPECT_EQ(Call("GetProtectType", {L(a->ObjectId)}), L(LOCK_X | LOCK_ROTATION));
    EXPECT_EQ(Call("GetProtectType", {L(b->ObjectId)}), L(0));
    EXPECT_TRUE(a->IsLocked(LOCK_X));
    Call("SetProtectType", {L(-1), L(LOCK_DELETION)});
    EXPECT_EQ(b->LockState, DWORD(LOCK_DELETION));
    EXPECT_EQ(a->LockState, DWORD(LOCK_DELETION));
    EXPECT_EQ(Call("GetProtectType", {L(-1)}), L(0));
}

TEST_F(AutomationTest, SelectionQueriesAndTheMultipleSelection)
{
    EXPECT_EQ(Call("GetSelObjectID"), L(-1));
    EXPECT_EQ(Call("GetSelObjectTypeID"), L(-1));
    CVectorRect* a = AddRect(300, 300, 100, 60);
    CVectorRect* b = AddRect(500, 350, 40, 20);
    View()->Select(a, FALSE);
    EXPECT_EQ(Call("GetSelObjectID"), L(a->ObjectId));
    EXPECT_EQ(Call("GetSelObjectTypeID"), L(a->GetTypeID()));
    // One shape: the alignment does nothing.
    Call("AlignLeft");
    Call("SwitchSelectedItemsFocus");
    EXPECT_FLOAT_EQ(a->CenterX, 300);
    View()->Select(b, TRUE);
    View()->BuildMultiSelection(TRUE);
    ASSERT_EQ(View()->Selection.GetCount(), 1);
    CBaseObj* multiple = View()->Selection.GetHead();
    ASSERT_EQ(multiple->GetTypeCode(), DWORD(TYPE_MULSEL));
    EXPECT_EQ(Call("GetSelObjectID"), L(multiple->ObjectId));
    Call("AlignTop");
    EXPECT_FLOAT_EQ(a->CenterY - a->Height / 2, b->CenterY - b->Height / 2);
    Call("AdjustSameWidth");
    EXPECT_FLOAT_EQ(a->Width, b->Width);
    // No undo step from the alignment methods.
    EXPECT_EQ(Doc()->GetUndoStack().GetUndoList().size(), 1u);
    // The undo stack's own operations.
    Call("AddAction", {Str("Tidy up")});
    ASSERT_EQ(Doc()->GetUndoStack().GetUndoList().size(), 2u);
    EXPECT_EQ(Doc()->GetUndoStack().GetUndoList().front()->ActionName, "Tidy up");
    EXPECT_EQ(Call("IsDocumentModified"), B(true));
    Call("ResetAction");
    EXPECT_TRUE(Doc()->GetUndoStack().GetUndoList().empty());
    EXPECT_TRUE(Doc()->GetUndoStack().GetRedoList().empty());
}

TEST_F(AutomationTest, ZoomMethodsTakeTheFactorAndRecordNoStep)
{
    Call("ZoomView", {F(2.0f)});
    EXPECT_EQ(Doc()->m_PageInfo.Zoom, 2.0f);
    Call("ZoomViewFitWholePage");
    const float whole = Doc()->m_PageInfo.Zoom;
    EXPECT_LT(whole, 1.0f);
    Call("ZoomViewFitWidth");
    EXPECT_NE(Doc()->m_PageInfo.Zoom, whole);
    EXPECT_EQ(Doc()->GetUndoStack().GetUndoList().size(), 1u);
    Painted(View());
    Call("InvalidateClient");
    EXPECT_TRUE(RepaintPending(View()));
}

// ZoomView takes the Scale Factor dialog's range, 10 to 500 %: a factor outside it changes nothing,
// so zooming there and back keeps the shapes' sizes.
TEST_F(AutomationTest, ZoomViewRefusesFactorsOutsideTheScaleFactorRange)
{
    CVectorRect* r = AddRect(300, 300, 100, 60);
    ASSERT_EQ(Doc()->m_PageInfo.Zoom, 1.0f);
    for (float f : {1e20f, 0.00001f, 0.099f, 5.01f, -4.0f, 0.0f, -0.5f}) {
        SCOPED_TRACE(f);
        Call("ZoomView", {F(f)});
        EXPECT_EQ(Doc()->m_PageInfo.Zoom, 1.0f);
        EXPECT_EQ(r->Width, 100.0f);
        Call("ZoomView", {F(1.0f)});
        EXPECT_EQ(r->Width, 100.0f);
        EXPECT_EQ(r->Height, 60.0f);
    }
    // The ends of the range are taken.
    for (float f : {0.1f, 5.0f}) {
        SCOPED_TRACE(f);
        Call("ZoomView", {F(f)});
        EXPECT_EQ(Doc()->m_PageInfo.Zoom, f);
        EXPECT_NEAR(r->Width, 100.0f * f, 1e-3);
        Call("ZoomView", {F(1.0f)});
        EXPECT_NEAR(r->Width, 100.0f, 1e-3);
    }
}

namespace {

// A shape's place and size, and those of its first label.
struct Placed {
    float cx, cy, w, h;
};

Placed PlaceOf(const CBaseObj* s)
{
    return {s->CenterX, s->CenterY, s->Width, s->Height};
}

Placed LabelPlaceOf(CBaseObj* s)
{
    CBaseObj* label = s->Labels.IsEmpty() ? nullptr : s->Labels.GetHead();
    return label ? PlaceOf(label) : Placed{0, 0, 0, 0};
}

} // namespace

// The three size methods on a group, a group inside a group and the multiple selection, by its id
// and with -1: the frame takes the new size about its centre and the members follow it, placed and
// sized as they were within it, their labels with them; no undo step is recorded. The group of the
// two rectangles is 130 x 90 at (645, 535), so each method here halves its width and doubles its
// height, or the reverse.
TEST_F(AutomationTest, SizeMethodsOnAGroupOrTheMultipleSelectionCarryTheMembers)
{
    enum Holder { kGroup, kNested, kMultiple };
    struct Case {
        const char* method;
        float x, y; // the method's arguments after the id
        Holder holder;
        bool all; // addressed with -1
    } cases[] = {
        {"ScaleItem3", 0.5f, 2, kGroup, false},     {"ScaleItem3", 0.5f, 2, kGroup, true},
        {"ScaleItem", 260, 45, kGroup, false},      {"ScaleItem", 260, 45, kGroup, true},
        {"ScaleItem2", -65, 90, kGroup, false},     {"ScaleItem2", -65, 90, kGroup, true},
        {"ScaleItem3", 1.5f, 0.5f, kNested, false}, {"ScaleItem", 95, 240, kNested, true},
        {"ScaleItem2", 190, -60, kNested, false},   {"ScaleItem3", 0.5f, 2, kMultiple, false},
        {"ScaleItem", 260, 45, kMultiple, true},    {"ScaleItem2", -65, 90, kMultiple, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.method) + (k.all ? " -1" : " id") + " holder " + std::to_string(int(k.holder)));
        ASSERT_EQ(Call("NewDocument"), B(true));
        std::vector<CBaseObj*> leaves{AddRect(600, 500, 40, 20), AddRect(680, 560, 60, 40)};
        Call("SelectAll");
        if (k.holder != kMultiple)
            Call("Group");
        if (k.holder == kNested) {
            leaves.push_back(AddRect(760, 600, 20, 20));
            Call("SelectAll");
            Call("Group");
        }
        ASSERT_EQ(Doc()->GetObjects().GetCount(), 1);
        CBaseObj* holder = Doc()->GetShapeList().front();
        ASSERT_EQ(holder->GetTypeCode(), DWORD(k.holder == kMultiple ? TYPE_MULSEL : TYPE_PACK));
        const Placed frame = PlaceOf(holder);
        if (k.holder == kGroup) {
            EXPECT_FLOAT_EQ(frame.w, 130);
            EXPECT_FLOAT_EQ(frame.h, 90);
        }
        // The rates of the frame's change.
        const std::string method = k.method;
        const float rx = method == "ScaleItem3"  ? k.x
                         : method == "ScaleItem" ? k.x / frame.w
                                                 : (frame.w + k.x) / frame.w;
        const float ry = method == "ScaleItem3"  ? k.y
                         : method == "ScaleItem" ? k.y / frame.h
                                                 : (frame.h + k.y) / frame.h;
        std::vector<Placed> want;
        for (CBaseObj* leaf : leaves) {
            const Placed p = PlaceOf(leaf);
            want.push_back({frame.cx + (p.cx - frame.cx) * rx, frame.cy + (p.cy - frame.cy) * ry, p.w * rx, p.h * ry});
        }
        const size_t steps = Doc()->GetUndoStack().GetUndoList().size();

        Call(k.method, {L(k.all ? -1 : holder->ObjectId), F(k.x), F(k.y)});

        EXPECT_FLOAT_EQ(holder->Width, frame.w * rx);
        EXPECT_FLOAT_EQ(holder->Height, frame.h * ry);
        EXPECT_FLOAT_EQ(holder->CenterX, frame.cx);
        EXPECT_FLOAT_EQ(holder->CenterY, frame.cy);
        float left = want[0].cx, right = left;
        for (size_t i = 0; i < leaves.size(); ++i) {
            const Placed got = PlaceOf(leaves[i]), label = LabelPlaceOf(leaves[i]);
            EXPECT_NEAR(got.cx, want[i].cx, 1e-3) << i;
            EXPECT_NEAR(got.cy, want[i].cy, 1e-3) << i;
            EXPECT_NEAR(got.w, want[i].w, 1e-3) << i;
            EXPECT_NEAR(got.h, want[i].h, 1e-3) << i;
            EXPECT_NEAR(label.cx, want[i].cx, 1e-3) << i;
            EXPECT_NEAR(label.cy, want[i].cy, 1e-3) << i;
            EXPECT_NEAR(label.w, want[i].w, 1e-3) << i;
            left = std::min(left, want[i].cx - want[i].w / 2);
            right = std::max(right, want[i].cx + want[i].w / 2);
        }
        // The frame the group is saved with spans the members where they went.
        EXPECT_NEAR(holder->Frame.X, left, 1e-3);
        EXPECT_NEAR(holder->Frame.Width, right - left, 1e-3);
        EXPECT_EQ(Doc()->GetUndoStack().GetUndoList().size(), steps);
    }
}

// A group's size change that would carry a member past the bound of numbers a file holds is
// refused before the group or any member changes.
TEST_F(AutomationTest, SizeMethodsOnAGroupRefuseAMemberLeavingTheBound)
{
    CVectorRect* a = AddRect(600, 500, 40, 20);
    CVectorRect* b = AddRect(680, 560, 60, 40);
    Call("SelectAll");
    Call("Group");
    CBaseObj* group = Doc()->GetShapeList().front();
    ASSERT_EQ(group->GetTypeCode(), DWORD(TYPE_PACK));
    EXPECT_EQ(CallError("ScaleItem3", {L(group->ObjectId), F(1e7f), F(1)}),
              "exception: the shape would leave the drawing's range");
    EXPECT_EQ(CallError("ScaleItem2", {L(-1), F(0), F(float(1 << 28))}),
              "exception: the shape would leave the drawing's range");
    EXPECT_FLOAT_EQ(group->Width, 130);
    EXPECT_FLOAT_EQ(a->CenterX, 600);
    EXPECT_FLOAT_EQ(a->Width, 40);
    EXPECT_FLOAT_EQ(b->CenterY, 560);
    EXPECT_FLOAT_EQ(b->Height, 40);
}
