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
