#include "document/kanvo_doc.h"
#include "document/undo_stack.h"
#include "editor/kanvo_view.h"
#include "shapes/mul_sel_obj.h"
#include "support/stack_doc.h"

#include <gtest/gtest.h>

using Gdiplus::PointF;

namespace {

CExtendObj* Place(CKanvoDoc& doc, float cx, float cy)
{
    auto* s = new CExtendObj;
    doc.AddObject(s);
    s->SetPosition(PointF(cx, cy), 20, 20, 0);
    s->GetBounds(nullptr, TRUE);
    return s;
}

} // namespace

// Undo and redo reselect the first shape whose selection bit is set in the restored state; a
// multiple selection comes back as one with its members and dissolves into the document.
TEST(ViewUndoSelect, RestoredStepsReselectTheFirstMarkedShape)
{
    StackDoc doc;
    CKanvoView view;
    doc.AddView(&view);
    CExtendObj* a = Place(doc, 20, 20);
    CExtendObj* b = Place(doc, 120, 20);
    Place(doc, 220, 20);
    doc.GetUndoStack().AddAction("Add Shape");

    view.Select(a, TRUE);
    view.Select(b, TRUE);
    view.BuildMultiSelection(FALSE);
    doc.GetUndoStack().AddAction("Move");
    view.DeselectAll();
    view.Select(doc.GetShapeList().back(), FALSE);
    doc.GetUndoStack().AddAction("Move");

    doc.GetUndoStack().Undo();
    std::vector<CBaseObj*> sel = view.GetSelection();
    ASSERT_EQ(sel.size(), 1u);
    auto* m = dynamic_cast<CMulSelObj*>(sel.front());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->TypeCode, TYPE_MULSEL);
    EXPECT_EQ(m->GetMemberCount(), 2);
    EXPECT_EQ(doc.GetShapeList().size(), 2u);
    view.DeselectAll();
    EXPECT_EQ(doc.GetShapeList().size(), 3u);
    for (CBaseObj* s : doc.GetShapeList())
        EXPECT_EQ(s->PackCode, 0);

    doc.GetUndoStack().Redo();
    sel = view.GetSelection();
    ASSERT_EQ(sel.size(), 1u);
    EXPECT_EQ(sel.front(), doc.GetShapeList().back());
    EXPECT_NE(sel.front()->TypeCode, TYPE_MULSEL);

    // The base step has nothing marked: the selection stays empty.
    doc.GetUndoStack().Undo();
    doc.GetUndoStack().Undo();
    EXPECT_TRUE(view.GetSelection().empty());
}
