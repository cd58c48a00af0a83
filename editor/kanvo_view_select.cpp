// The view's selection: selecting and unselecting shapes, gathering two or more selected shapes
// into one multiple selection, the hit searches over the document's shape list, the selected and
// dragged guidelines, and the small selection queries behind the automation methods.
//
// The selection operations change the list they walk (dissolving a multiple selection takes it
// out of the document, which drops it from the selection), so each walks a copy.

#include "document/guideline_obj.h"
#include "document/kanvo_doc.h"
#include "editor/kanvo_view.h"
#include "shapes/base_obj.h"
#include "shapes/mul_sel_obj.h"
#include "shapes/undo_steps.h"

#include <vector>

namespace {

constexpr UINT kCtrlHeld = 0x0008;

std::vector<CBaseObj*> CopyOf(const CSelectionList& list)
{
    std::vector<CBaseObj*> copy;
    copy.reserve(size_t(list.GetCount()));
    for (POSITION pos = list.GetHeadPosition(); pos;)
        copy.push_back(list.GetNext(pos));
    return copy;
}

} // namespace

BOOL CKanvoView::IsSelected(CBaseObj* shape)
{
    return shape && Selection.Find(shape) != nullptr;
}

std::vector<CBaseObj*> CKanvoView::GetSelection()
{
    return CopyOf(Selection);
}

void CKanvoView::ClearSelectionList()
{
    // The shapes are about to go: the current drag lets go of them.
    ShapeInMaking = nullptr;
    TrackedShape = nullptr;
    Selection.RemoveAll();
}

void CKanvoView::RestoreSelectionList(const std::vector<CBaseObj*>& shapes)
{
    Selection.RemoveAll();
    for (CBaseObj* shape : shapes)
        Selection.AddTail(shape);
}

void CKanvoView::UnselectListed(bool repaint)
{
    for (CBaseObj* shape : CopyOf(Selection)) {
        if (!Selection.Find(shape))
            continue;
        auto* multi = shape->TypeCode == TYPE_MULSEL ? dynamic_cast<CMulSelObj*>(shape) : nullptr;
        if (repaint)
            shape->InvalidateOffset(0, 0);
        if (multi) {
            // Its members go back to the document; nothing refers to it afterwards.
            multi->Dissolve();
            if (!Selection.Find(multi) && !multi->GetMemberCount())
                delete multi;
        } else {
            shape->SetSelectBits(SELECT_SELECTED, FALSE);
        }
    }
    Selection.RemoveAll();
}

void CKanvoView::Select(CBaseObj* shape, BOOL add)
{
    if (!shape || IsSelected(shape))
        return;
    if (!add)
        UnselectListed(true);
    shape->SetSelectBits(SELECT_SELECTED, TRUE);
    shape->InvalidateOffset(0, 0);
    Selection.AddTail(shape);
}

void CKanvoView::Deselect(CBaseObj* shape)
{
    // The document calls this for every shape it takes out.
    ForgetShape(shape);
    POSITION at = shape ? Selection.Find(shape) : nullptr;
    if (!at)
        return;
    Selection.RemoveAt(at);
    shape->SetSelectBits(SELECT_SELECTED, FALSE);
}

void CKanvoView::DeselectAll()
{
    // A text edited in place ends first: no edit stays open on a shape that is no longer
    // selected, and the keys and clipboard commands reach the shapes again.
    if (EditMode == ViewEditMode::Text) {
        EndTextEdit();
        return;
    }
    UnselectListed(true);
}

void CKanvoView::ReleaseSelection()
{
    UnselectListed(false);
}

void CKanvoView::BuildMultiSelection(BOOL adoptRotation)
{
    if (Selection.GetCount() < 2)
        return;
    GatherSelection(adoptRotation, true);
}

void CKanvoView::RebuildMultiSelection()
{
    if (Selection.IsEmpty())
        return;
    GatherSelection(FALSE, false);
}

void CKanvoView::GatherSelection(BOOL adoptRotation, bool chooseAnchor)
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (!doc)
        return;
    // The multiple selection that takes the shapes over.
    auto* multi = new CMulSelObj(CPoint(0, 0), CPoint(0, 0));
    // It may take the first shape's turn.
    CBaseObj* head = Selection.GetHead();
    if (adoptRotation && (head->TypeCode & TYPE_EXTEND)) {
        multi->AdoptedAngle = multi->Angle = head->Angle;
        multi->CenterX = head->CenterX;
        multi->CenterY = head->CenterY;
    }
    // Every selected shape becomes a member; an earlier multiple selection hands over its own.
    // The members are placed and the shapes taken out of the document together, at the end: one
    // at a time, each would walk the lists from their heads.
    std::vector<CBaseObj*> members;
    std::vector<CBaseObj*> taken;
    for (CBaseObj* shape : CopyOf(Selection)) {
        auto* earlier = shape->TypeCode == TYPE_MULSEL ? dynamic_cast<CMulSelObj*>(shape) : nullptr;
        if (earlier) {
            earlier->InvalidateOffset(0, 0);
            multi->AdoptedAngle = multi->Angle = earlier->Angle;
            multi->CenterX = earlier->CenterX;
            multi->CenterY = earlier->CenterY;
            earlier->AddAngleToMembers();
            // The earlier selection hands its members over and ends empty.
            for (CBaseObj* m : earlier->ReleaseMembers()) {
                members.push_back(m);
                m->SetSelectBits(SELECT_SELECTED, FALSE);
                m->SetSelectBits(SELECT_MULSEL_ANCHOR, FALSE);
                m->SetSelectBits(SELECT_MULSEL_MEMBER, TRUE);
            }
            doc->RemoveObject(earlier);
            delete earlier;
            continue;
        }
        members.push_back(shape);
        shape->SetSelectBits(SELECT_SELECTED, FALSE);
        shape->SetSelectBits(SELECT_MULSEL_MEMBER, TRUE);
        taken.push_back(shape);
    }
    multi->InsertMembers(members);
    doc->RemoveObjects(taken);
    Selection.RemoveAll();
    // The members share its pack code and are counted.
    multi->AssignPackCode();
    multi->CountItems();
    if (chooseAnchor)
        multi->ChooseAnchor(adoptRotation);
    doc->AddObject(multi);
    multi->UpdateLinkPackCodes();
    multi->UnrotateMembers();
    multi->RecalcFrame();
    Select(multi, FALSE);
}

void CKanvoView::SwitchSelectionFocus()
{
    if (Selection.IsEmpty() || Selection.GetHead()->TypeCode != TYPE_MULSEL)
        return;
    if (auto* multi = dynamic_cast<CMulSelObj*>(Selection.GetHead()))
        multi->SwitchFocus();
}

CBaseObj* CKanvoView::ShapeAt(CPoint p)
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (!doc)
        return nullptr;
    // A shape is hit only where it draws: one whose repaint rectangle lies well away from the point
    // is passed over without its outline test, which walks its path (a hover over a large drawing
    // asks for every shape above the one under the pointer).
    constexpr int kHitReach = 16;
    const std::vector<CBaseObj*> shapes = doc->GetShapeList();
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
        CRect near = (*it)->RepaintRect;
        near.NormalizeRect();
        if (!near.IsRectEmpty()) {
            near.InflateRect(kHitReach, kHitReach);
            if (p.x < near.left || p.x > near.right || p.y < near.top || p.y > near.bottom)
                continue;
        }
        if ((*it)->HitTest(p.x, p.y))
            return *it;
    }
    return nullptr;
}

CBaseObj* CKanvoView::FindConnectionPointAt(Gdiplus::PointF* pt)
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (!doc || !pt)
        return nullptr;
    for (CBaseObj* shape : doc->GetShapeList()) {
        if (!(shape->TypeCode & TYPE_CONNECT_TARGET))
            continue;
        if (shape->TypeCode == TYPE_PACK) {
            int index = -1;
            if (CPackObj* group = CPackObj::AsPack(shape))
                if (group->FindMemberConnectPoint(pt, &index) && index >= 0)
                    return shape;
            continue;
        }
        if (shape->HitTestConnectPoint(pt) >= 0)
            return shape;
    }
    return nullptr;
}

void CKanvoView::ClickSelect(UINT flags, int x, int y)
{
    CBaseObj* shape = ShapeAt(CPoint(x, y));
    if (!shape) {
        DeselectAll();
        return;
    }
    if (IsSelected(shape))
        return;
    if ((flags & kCtrlHeld) && !Selection.IsEmpty()) {
        Select(shape, TRUE);
        BuildMultiSelection(TRUE);
        return;
    }
    Select(shape, FALSE);
}

void CKanvoView::SelectInRect(const CRect& clientRect)
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (!doc)
        return;
    CRect r = clientRect;
    ClientToLogicalRect(&r);
    for (CBaseObj* shape : doc->GetShapeList())
        if (shape->IsInsideRect(r.left, r.top, r.right, r.bottom))
            Select(shape, TRUE);
    BuildMultiSelection(FALSE);
}

CRect CKanvoView::GetPasteRect()
{
    CRect r(10, 10, 10, 10);
    ClientToLogicalRect(&r);
    return r;
}

CGuidelineObj* CKanvoView::GuidelineAt(Gdiplus::PointF p)
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (!doc || ActionState != ToolState::Idle || !doc->m_PageInfo.bShowGuideline)
        return nullptr;
    CObList& guidelines = doc->GetGuidelines();
    for (POSITION pos = guidelines.GetHeadPosition(); pos;)
        if (auto* g = dynamic_cast<CGuidelineObj*>(guidelines.GetNext(pos)))
            if (g->HitTest(p.X, p.Y))
                return g;
    return nullptr;
}

void CKanvoView::ClearSelectedGuidelines()
{
    for (POSITION pos = SelectedGuidelines.GetHeadPosition(); pos;)
        SelectedGuidelines.GetNext(pos)->SetSelected(FALSE);
    SelectedGuidelines.RemoveAll();
}

void CKanvoView::ForgetGuidelines()
{
    ClearSelectedGuidelines();
    ClearDragGuidelines();
    DragSource = nullptr;
}

void CKanvoView::ClearDragGuidelines()
{
    for (POSITION pos = DragGuidelines.GetHeadPosition(); pos;)
        delete DragGuidelines.GetNext(pos);
    DragGuidelines.RemoveAll();
}

void CKanvoView::DrawGuidelineList(Gdiplus::Graphics* graphics, int which)
{
    if (!graphics)
        return;
    if (which == 1) {
        CKanvoDoc* doc = GetKanvoDocument();
        if (!doc)
            return;
        CObList& guidelines = doc->GetGuidelines();
        for (POSITION pos = guidelines.GetHeadPosition(); pos;)
            if (auto* g = dynamic_cast<CGuidelineObj*>(guidelines.GetNext(pos)))
                g->DrawGuideline(graphics);
        return;
    }
    CTypedPtrList<CObList, CGuidelineObj*>* list = which == 2   ? &SelectedGuidelines
                                                   : which == 3 ? &DragGuidelines
                                                                : nullptr;
    if (!list)
        return;
    for (POSITION pos = list->GetHeadPosition(); pos;)
        list->GetNext(pos)->DrawGuideline(graphics);
}

void CKanvoView::DeleteSelectedGuidelines()
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (!doc || EditMode == ViewEditMode::Text || SelectedGuidelines.IsEmpty())
        return;
    CObList& guidelines = doc->GetGuidelines();
    for (POSITION pos = SelectedGuidelines.GetHeadPosition(); pos;) {
        CGuidelineObj* g = SelectedGuidelines.GetNext(pos);
        // A guideline that is no longer in the document's list is not ours to delete.
        if (POSITION at = guidelines.Find(g)) {
            guidelines.RemoveAt(at);
            delete g;
        }
        doc->SetModifiedFlag();
    }
    SelectedGuidelines.RemoveAll();
    doc->AddActionById(STEP_DELETE_GUIDELINE);
    if (m_hWnd)
        Invalidate(FALSE);
}

long CKanvoView::GetSelectedTypeId()
{
    return Selection.IsEmpty() ? -1 : Selection.GetHead()->GetTypeID();
}

long CKanvoView::GetSelectedId()
{
    return Selection.IsEmpty() ? -1 : Selection.GetHead()->ObjectId;
}

void CKanvoView::SetShapeTemplateInfo(long id, const CString& info)
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (CBaseObj* shape = doc ? doc->FindObjectById(int(id)) : nullptr)
        shape->TemplateInfo = info;
}

CString CKanvoView::GetShapeTemplateInfo(long id)
{
    CKanvoDoc* doc = GetKanvoDocument();
    CBaseObj* shape = doc ? doc->FindObjectById(int(id)) : nullptr;
    return shape ? shape->TemplateInfo : CString();
}
