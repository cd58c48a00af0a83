// The arrange commands of the view: Group and Ungroup, the quarter turns, the four stacking moves,
// the one-pixel nudges and the alignment range, with their update handlers.
//
// The document puts a shape back by its z value (dissolving a multiple selection, ungrouping), so
// after a stacking move and after Group it renumbers its shapes in list order: the drawing order
// and the stored z values stay in step.

#include "editor/kanvo_view.h"

#include "document/kanvo_doc.h"
#include "platform/base/float_int.h"
#include "shapes/mul_sel_obj.h"
#include "shapes/pack_nesting.h"
#include "shapes/readable_range.h"
#include "shapes/undo_steps.h"

#include <algorithm>
#include <vector>

namespace {

// The rectangle the stacking walk tests for overlap: the unturned frame of an extended shape, the
// stored frame, truncated, of a line or connector.
CRect OverlapRect(CBaseObj* shape)
{
    CRect r;
    if (CExtendObj* e = (shape->GetTypeCode() & TYPE_EXTEND) ? AsExtendObj(shape) : nullptr)
        r = e->GetFrameRect();
    else
        r = CRect(TruncToCoord(shape->Frame.X), TruncToCoord(shape->Frame.Y),
                  TruncToCoord(double(shape->Frame.X) + shape->Frame.Width),
                  TruncToCoord(double(shape->Frame.Y) + shape->Frame.Height));
    r.NormalizeRect();
    return r;
}

bool Overlaps(const CRect& a, const CRect& b)
{
    CRect common;
    return common.IntersectRect(a, b) != FALSE;
}

CBaseObj* ShapeAtPosition(CObList& list, POSITION pos)
{
    return dynamic_cast<CBaseObj*>(list.GetAt(pos));
}

// Whether a group of these shapes would nest deeper than the readers follow, so that the drawing
// saved with it would not read back.
bool GroupWouldNestTooDeep(const std::vector<CBaseObj*>& members)
{
    for (CBaseObj* m : members)
        if (GroupNestingLevels(m) >= CPackObj::kMaxNesting)
            return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Group and Ungroup

void CKanvoView::GroupSelection()
{
    CKanvoDoc* doc = GetKanvoDocument();
    // Only a multiple selection is grouped; nothing else is made or changed.
    CBaseObj* first = FirstSelected();
    auto* multiple = first && first->GetTypeCode() == TYPE_MULSEL ? dynamic_cast<CMulSelObj*>(first) : nullptr;
    if (!doc || !multiple || GroupWouldNestTooDeep(multiple->GetMembers()))
        return;
    // Nor a group wider or taller than its record can hold, which could be neither saved nor undone.
    if (!vistrel::UnionIsReadable(multiple->GetMembers()))
        return;
    auto* group = new CPackObj(CPoint(0, 0), CPoint(0, 0));
    // Repaint; the members take the selection's angle.
    multiple->InvalidateOffset(0, 0);
    multiple->AddAngleToMembers();
    // The members, in member order, pass to the group.
    for (CBaseObj* member : multiple->ReleaseMembers()) {
        member->SetSelectBits(SELECT_MULSEL_MEMBER, FALSE);
        member->SetSelectBits(SELECT_MULSEL_ANCHOR, FALSE);
        member->SetSelectBits(SELECT_GROUP_MEMBER, TRUE);
        group->AppendMember(member);
    }
    // One new pack code for the group and its members at any depth.
    group->AssignPackCode();
    group->CountItems();
    // The group takes the selection's place; the empty selection goes.
    doc->AddObject(group, doc->GetObjects().Find(multiple));
    doc->RemoveObject(multiple);
    delete multiple;
    group->UpdateLinkPackCodes();
    doc->RenumberShapes();
    // Selected, its frame from its members.
    Select(group, FALSE);
    const Gdiplus::RectF frame = group->GetBounds(nullptr, TRUE);
    group->SetPosition(Gdiplus::PointF(frame.X + frame.Width / 2, frame.Y + frame.Height / 2), frame.Width,
                       frame.Height, 0);
    // One undo step for the grouping.
    doc->AddActionById(STEP_GROUP_SHAPES);
}

void CKanvoView::UngroupSelection()
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (!doc)
        return;
    // The members of a selected group go back to the document where the group stood, selected
    // together.
    CBaseObj* first = FirstSelected();
    auto* group = first && first->GetTypeCode() == TYPE_PACK ? CPackObj::AsPack(first) : nullptr;
    if (group) {
        // A group whose members could not stand alone where a file holds them stays as it is.
        const std::vector<CBaseObj*> members = group->GetMembers();
        if (!std::all_of(members.begin(), members.end(),
                         [](CBaseObj* member) { return vistrel::StandsAloneReadably(*member); }))
            return;
        group->ReleasePackCodes();
        group->InvalidateOffset(0, 0);
        group->AddAngleToMembers();
        for (CBaseObj* member : group->ReleaseMembers()) {
            member->SetSelectBits(SELECT_GROUP_MEMBER, FALSE);
            doc->AddObject(member);
            Select(member, TRUE);
            member->InvalidateOffset(0, 0);
        }
        // The group is empty: deleting it deletes no member.
        doc->DeleteShape(group);
        RebuildMultiSelection();
    }
    // Recorded in every case.
    doc->AddActionById(STEP_UNGROUP_SHAPE);
}

// ---------------------------------------------------------------------------------------------
// Quarter turns

void CKanvoView::RotateSelectionBy(float angle, UINT step)
{
    // Each turned shape stores its bounds again, so hit tests and bands find the turned outline.
    for (CBaseObj* shape : GetSelection()) {
        shape->RotateAboutCtrlPt(angle);
        shape->GetBounds(nullptr, TRUE);
        shape->UpdateShadowAnchor();
        shape->UpdateBounds();
    }
    InvalidateClient();
    if (CKanvoDoc* doc = GetKanvoDocument()) {
        doc->AddActionById(step);
        doc->SetModifiedFlag(TRUE);
    }
}

void CKanvoView::RotateSelectionLeft()
{
    RotateSelectionBy(-90.0f, STEP_LEFT_ROTATE_SHAPE);
}

void CKanvoView::RotateSelectionRight()
{
    RotateSelectionBy(90.0f, STEP_RIGHT_ROTATE_SHAPE);
}

// ---------------------------------------------------------------------------------------------
// Stacking

void CKanvoView::FinishStackMove(CBaseObj* shape)
{
    CKanvoDoc* doc = GetKanvoDocument();
    shape->InvalidateOffset(0, 0);
    // The z values follow the new order; the snap mode is not touched.
    doc->RenumberShapes();
    doc->SetModifiedFlag(TRUE);
    doc->AddActionById(STEP_ADJUST_SHAPE_ORDER);
}

void CKanvoView::MoveToStackEnd(bool front)
{
    CKanvoDoc* doc = GetKanvoDocument();
    CBaseObj* shape = FirstSelected();
    POSITION at = doc && shape ? doc->GetObjects().Find(shape) : nullptr;
    if (!at)
        return;
    // Drawn last at the tail, first at the head.
    doc->GetObjects().RemoveAt(at);
    if (front)
        doc->GetObjects().AddTail(shape);
    else
        doc->GetObjects().AddHead(shape);
    FinishStackMove(shape);
}

void CKanvoView::BringToFront()
{
    MoveToStackEnd(true);
}

void CKanvoView::SendToBack()
{
    MoveToStackEnd(false);
}

void CKanvoView::StepInStack(bool forward)
{
    CKanvoDoc* doc = GetKanvoDocument();
    CBaseObj* shape = FirstSelected();
    POSITION at = doc && shape ? doc->GetObjects().Find(shape) : nullptr;
    if (!at)
        return;
    CObList& list = doc->GetObjects();
    const CRect r = OverlapRect(shape);
    // The first shape toward the head (back) or the tail (forward) that overlaps.
    POSITION pos = at;
    if (forward)
        list.GetNext(pos);
    else
        list.GetPrev(pos);
    while (pos) {
        POSITION here = pos;
        CBaseObj* other = ShapeAtPosition(list, here);
        if (forward)
            list.GetNext(pos);
        else
            list.GetPrev(pos);
        if (!other || other->ObjectId == shape->ObjectId || !Overlaps(r, OverlapRect(other)))
            continue;
        list.RemoveAt(at);
        if (forward)
            list.InsertAfter(here, shape);
        else
            list.InsertBefore(here, shape);
        FinishStackMove(shape);
        return;
    }
}

void CKanvoView::BringForward()
{
    StepInStack(true);
}

void CKanvoView::SendBackward()
{
    StepInStack(false);
}

// ---------------------------------------------------------------------------------------------
// Nudges and alignment

void CKanvoView::OnNudgeCommand(UINT id)
{
    static constexpr int kDeltas[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    const UINT index = id - kNudgeFirstCommand;
    if (index >= 4)
        return;
    NudgeSelection(kDeltas[index][0], kDeltas[index][1]);
    InvalidateClient();
}

void CKanvoView::OnAlignCommand(UINT id)
{
    CKanvoDoc* doc = GetKanvoDocument();
    // Nothing to align without a document and a selection.
    CBaseObj* shape = FirstSelected();
    if (!doc || !shape)
        return;
    if (id == kAlignPageCentreXCommand || id == kAlignPageCentreYCommand) {
        // 2., 3. The shape's centre to the middle of the canvas, whole pixels of it.
        shape->InvalidateOffset(0, 0);
        const Gdiplus::SizeF extent = doc->GetPageExtent();
        Gdiplus::PointF d(0, 0);
        if (id == kAlignPageCentreXCommand)
            d.X = float(TruncToCoord(extent.Width * 0.5)) - shape->CenterX;
        else
            d.Y = float(TruncToCoord(extent.Height * 0.5)) - shape->CenterY;
        shape->MoveBy(d);
        shape->GetBounds(nullptr, TRUE);
        shape->UpdateShadowAnchor();
        shape->UpdateBounds();
        // The move pushes no glued end by itself: the connectors follow here.
        UpdateConnectorsOf(shape);
        shape->InvalidateOffset(0, 0);
        doc->SetModifiedFlag(TRUE);
    } else if (shape->GetTypeCode() == TYPE_MULSEL) {
        // A multiple selection aligns its members. An arrangement that would carry a member past
        // the bound of numbers of files (a group with no width made as wide as the anchor) is
        // refused: the drawing stays as it was, without a step.
        auto* multiple = dynamic_cast<CMulSelObj*>(shape);
        if (multiple && !doc->EditWithinNumberRule([&] { multiple->DoAlignCommand(int(id)); }))
            return;
    }
    // One undo step for the alignment.
    doc->AddActionById(STEP_ALIGN_SHAPES);
}

// ---------------------------------------------------------------------------------------------
// Update handlers

void CKanvoView::OnUpdateGroup(CCmdUI* pCmdUI)
{
    const int count = Selection.GetCount();
    const bool multiple = count == 1 && Selection.GetHead()->GetTypeCode() == TYPE_MULSEL;
    const std::vector<CBaseObj*> members =
        multiple ? CPackObj::AsPack(Selection.GetHead())->GetMembers() : GetSelection();
    pCmdUI->Enable((count >= 2 || multiple) && !GroupWouldNestTooDeep(members));
}

void CKanvoView::OnUpdateUngroup(CCmdUI* pCmdUI)
{
    BOOL any = FALSE;
    for (POSITION pos = Selection.GetHeadPosition(); pos && !any;)
        any = Selection.GetNext(pos)->GetTypeCode() == TYPE_PACK;
    pCmdUI->Enable(any);
}

void CKanvoView::OnUpdateOneSelected(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(Selection.GetCount() == 1);
}

void CKanvoView::OnUpdateAnySelected(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!Selection.IsEmpty());
}
