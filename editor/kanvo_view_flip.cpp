// The flip commands: the one selected bitmap picture mirrored left to right or top to bottom.
//
// The mirror runs on the interface thread, before the step is recorded: nothing can paint,
// archive or flip the picture while it changes, the undo step holds the mirrored picture, repaints
// are asked for on the interface thread, and no worker outlives the view.

#include "editor/kanvo_view.h"

#include "document/kanvo_doc.h"
#include "shapes/ddb_obj.h"
#include "shapes/undo_steps.h"

void CKanvoView::FlipSelection(bool horizontal)
{
    CKanvoDoc* doc = GetKanvoDocument();
    // Nothing to flip without a document and a selection.
    CBaseObj* shape = FirstSelected();
    if (!doc || !shape)
        return;
    const Gdiplus::RotateFlipType type = horizontal ? Gdiplus::RotateNoneFlipX : Gdiplus::RotateNoneFlipY;
    switch (shape->GetTypeCode()) {
    case TYPE_DDB:
    case TYPE_IMAGE:
        // The bitmap mirrored in place; its frame stays.
        if (auto* picture = dynamic_cast<CDdbObj*>(shape)) {
            picture->FlipPicture(type);
            InvalidateClient();
        }
        break;
    case TYPE_METAFILE:
        // The drawing layer's metafiles have no flip, and the stored picture has no place for a
        // mirror: the command is greyed for metafiles and changes and records nothing.
        return;
    default:
        // Nothing to mirror.
        break;
    }
    doc->AddActionById(horizontal ? STEP_FLIP_HORIZONTAL : STEP_FLIP_VERTICAL);
}

void CKanvoView::FlipHorizontal()
{
    FlipSelection(true);
}

void CKanvoView::FlipVertical()
{
    FlipSelection(false);
}

bool CKanvoView::CanFlipSelection()
{
    const DWORD type = Selection.GetCount() == 1 ? Selection.GetHead()->GetTypeCode() : 0;
    return type == TYPE_IMAGE || type == TYPE_DDB;
}

void CKanvoView::OnUpdateFlip(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanFlipSelection());
}
