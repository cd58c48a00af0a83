/*
 * Checks how a view keeps its selection, calling the view's methods directly instead of sending
 * mouse or key input. A selected shape is recorded twice, in the view's list and as a bit in the
 * shape's own SelectState, so the tests compare both after selecting, deselecting, clicking and
 * removing. Hit testing, lookups by object id and guideline deletion run on the same small page.
 * Guidelines have a selection list of their own, apart from that of the shapes.
 */
#include "document/guideline_obj.h"
#include "document/kanvo_doc.h"
#include "editor/kanvo_view.h"
#include "shapes/extend_obj.h"
#include "support/stack_doc.h"

#include <gtest/gtest.h>

using Gdiplus::PointF;

namespace {

// A document with a view and unturned extended shapes placed by centre and size.
struct Page {
    // Declared before the view, so the view is destroyed first, while the document still exists.
    StackDoc doc;
    CKanvoView view;
    Page() { doc.AddView(&view); }
    CExtendObj* Add(float cx, float cy, float w, float h)
    {
        auto* s = new CExtendObj;
        doc.AddObject(s);
        s->SetPosition(PointF(cx, cy), w, h, 0);
        return s;
    }
    std::vector<CBaseObj*> Selected() { return view.GetSelection(); }
};

} // namespace

TEST(ViewSelect, SelectAddsReplacesAndIgnoresRepeats)
{
    Page p;
    CExtendObj* a = p.Add(50, 50, 20, 20);
    CExtendObj* b = p.Add(150, 50, 20, 20);

    p.view.Select(nullptr, FALSE);
    EXPECT_TRUE(p.Selected().empty());

    // Repeating a shape with TRUE must not list it twice. A null shape returns before the clearing
    // that FALSE otherwise brings, so a stays selected.
    p.view.Select(a, FALSE);
    p.view.Select(a, TRUE);
    p.view.Select(nullptr, FALSE);
    EXPECT_EQ(p.Selected(), std::vector<CBaseObj*>{a});
    EXPECT_TRUE(a->SelectState & SELECT_SELECTED);

    // Without adding, the earlier selection is cleared first.
    p.view.Select(b, FALSE);
    EXPECT_EQ(p.Selected(), std::vector<CBaseObj*>{b});
    EXPECT_FALSE(a->SelectState & SELECT_SELECTED);
    EXPECT_TRUE(p.view.IsSelected(b));
    EXPECT_FALSE(p.view.IsSelected(a));

    // Removing a shape from the document drops it from the selection.
    p.doc.RemoveObject(b);
    EXPECT_TRUE(p.Selected().empty());
    EXPECT_FALSE(b->SelectState & SELECT_SELECTED);
    // RemoveObject only detaches the shape, which is why its state could still be read above and
    // why the test has to free it.
    delete b;
}

TEST(ViewSelect, DeselectAndReleaseClearTheBits)
{
    Page p;
    CExtendObj* a = p.Add(50, 50, 20, 20);
    CExtendObj* b = p.Add(150, 50, 20, 20);
    p.view.Select(a, FALSE);
    p.view.Select(b, TRUE);
    p.view.Deselect(a);
    // Deselecting a shape that is no longer selected must leave b alone.
    p.view.Deselect(a);
    EXPECT_EQ(p.Selected(), std::vector<CBaseObj*>{b});
    EXPECT_FALSE(a->SelectState & SELECT_SELECTED);

    // Both shapes are selected again here, so the combined bits below show that neither was
    // skipped.
    p.view.Select(a, TRUE);
    p.view.ReleaseSelection();
    EXPECT_TRUE(p.Selected().empty());
    EXPECT_FALSE((a->SelectState | b->SelectState) & SELECT_SELECTED);

    p.view.Select(a, TRUE);
    p.view.DeselectAll();
    EXPECT_TRUE(p.Selected().empty());
    EXPECT_FALSE(a->SelectState & SELECT_SELECTED);
}

TEST(ViewSelect, ShapeAtFindsTheTopmostAndClickSelectReplaces)
{
    Page p;
    // Across, low covers 30 to 70 and high 50 to 90. At x = 60 they overlap and the one added
    // later wins; 35 lies only in low and 85 only in high.
    CExtendObj* low = p.Add(50, 50, 40, 40);
    CExtendObj* high = p.Add(70, 50, 40, 40);
    EXPECT_EQ(p.view.ShapeAt(CPoint(60, 50)), high);
    EXPECT_EQ(p.view.ShapeAt(CPoint(35, 50)), low);
    EXPECT_EQ(p.view.ShapeAt(CPoint(300, 300)), nullptr);

    p.view.ClickSelect(0, 35, 50);
    EXPECT_EQ(p.Selected(), std::vector<CBaseObj*>{low});
    // A click on a selected shape changes nothing, with or without Ctrl.
    p.view.ClickSelect(0x8, 35, 50);
    EXPECT_EQ(p.Selected(), std::vector<CBaseObj*>{low});
    p.view.ClickSelect(0, 85, 50);
    EXPECT_EQ(p.Selected(), std::vector<CBaseObj*>{high});
    p.view.ClickSelect(0, 300, 300);
    EXPECT_TRUE(p.Selected().empty());
}

TEST(ViewSelect, QueriesAnswerForTheFirstSelectedShape)
{
    Page p;
    CExtendObj* a = p.Add(50, 50, 20, 20);
    EXPECT_EQ(p.view.GetSelectedId(), -1);
    EXPECT_EQ(p.view.GetSelectedTypeId(), -1);
    p.view.Select(a, FALSE);
    EXPECT_EQ(p.view.GetSelectedId(), a->ObjectId);
    EXPECT_EQ(p.view.GetSelectedTypeId(), a->GetTypeID());

    p.view.SetShapeTemplateInfo(a->ObjectId, "info");
    // An id that no shape has is ignored on writing and reads back as an empty string.
    p.view.SetShapeTemplateInfo(a->ObjectId + 1000, "lost");
    EXPECT_EQ(a->TemplateInfo, "info");
    EXPECT_EQ(p.view.GetShapeTemplateInfo(a->ObjectId), "info");
    EXPECT_EQ(p.view.GetShapeTemplateInfo(a->ObjectId + 1000), "");

    const CRect paste = p.view.GetPasteRect();
    EXPECT_EQ(paste, CRect(10, 10, 10, 10));
}

TEST(ViewSelect, SelectedGuidelinesAreDeletedFromTheDocumentOnce)
{
    Page p;
    p.doc.m_PageInfo.bShowGuideline = TRUE;
    auto* g = new CGuidelineObj;
    g->m_horizontal = TRUE;
    g->m_position = 100.0f;
    p.doc.AddGuideline(g);
    auto* kept = new CGuidelineObj;
    kept->m_position = 300.0f;
    p.doc.AddGuideline(kept);

    // A horizontal guideline is matched by y, here 100. During a text frame drag the same point
    // finds nothing.
    EXPECT_EQ(p.view.GuidelineAt(PointF(40, 100)), g);
    p.view.ActionState = ToolState::TextFrameDrag;
    EXPECT_EQ(p.view.GuidelineAt(PointF(40, 100)), nullptr);
    p.view.ActionState = ToolState::Idle;

    // Nothing selected: no undo step.
    p.view.DeleteSelectedGuidelines();
    EXPECT_TRUE(p.doc.RecordedActions().empty());

    g->SetSelected(TRUE);
    // The flag and the view's list are set separately, so both are filled in by hand.
    p.view.SelectedGuidelines.AddTail(g);
    // In text mode the call deletes nothing and keeps the guideline selected, so the same call
    // succeeds once the mode is None.
    p.view.EditMode = ViewEditMode::Text;
    p.view.DeleteSelectedGuidelines();
    EXPECT_EQ(p.doc.GetGuidelines().GetCount(), 2);
    p.view.EditMode = ViewEditMode::None;
    p.view.DeleteSelectedGuidelines();
    EXPECT_EQ(p.doc.GetGuidelines().GetCount(), 1);
    EXPECT_EQ(p.doc.GetGuidelines().GetHead(), kept);
    EXPECT_TRUE(p.view.SelectedGuidelines.IsEmpty());
    // A single entry: neither the call with nothing selected nor the one in text mode recorded a
    // step.
    EXPECT_EQ(p.doc.RecordedActions(), std::vector<UINT>{51522});

    // Dragged copies belong to the view.
    p.view.DragGuidelines.AddTail(kept->Clone());
    p.view.ClearDragGuidelines();
    EXPECT_TRUE(p.view.DragGuidelines.IsEmpty());
}
