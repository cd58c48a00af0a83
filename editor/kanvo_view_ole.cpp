// The view's embedded objects: Insert Object, and the copies opened in other applications taken
// back when the view gets the focus again.

#include "document/kanvo_doc.h"
#include "editor/kanvo_view.h"
#include "platform/win/common_dialogs.h"
#include "platform/win/cursor.h"
#include "platform/win/dialog.h"
#include "shapes/embedded_file_item.h"
#include "shapes/ole_draw_obj.h"
#include "shapes/undo_steps.h"

namespace {

constexpr const char* kAnyFileFilter = "All Files (*.*)|*||";
// String 102: no embedded object could be made.
constexpr const char* kCreateFailedMessage =
    "Fail to create the instance of software,Please visit the home page of Kanvo and download again.";

} // namespace

void CKanvoView::OnInsertObject()
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (!doc)
        return;
    // Any file; anything but OK ends here.
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kAnyFileFilter, this);
    if (dialog.DoModal() != IDOK)
        return;
    // The shape at the page point of client (50, 50) with its item.
    CWaitCursor wait;
    CPoint at(50, 50);
    ClientToLogical(&at);
    auto* shape = new COleDrawObj(at, CPoint(0, 0));
    shape->SetDocument(doc);
    auto* item = new CEmbeddedFileItem(doc, shape);
    shape->SetItem(item);
    // The file taken, the shape added, selected and sized.
    if (!item->CreateFromFile(dialog.GetPathName())) {
        // Nothing inserted: no step, the document as it was.
        shape->ReleaseItem();
        delete shape;
        AfxMessageBox(kCreateFailedMessage, MB_OK);
        return;
    }
    doc->AddAndSelectObject(shape);
    shape->UpdateExtent();
    // One undo step for the embedded object.
    doc->AddActionById(STEP_ADD_OLE_OBJECT);
    doc->SetModifiedFlag(TRUE);
}

void CKanvoView::OnSetFocus(CWnd* pOldWnd)
{
    CScrollView::OnSetFocus(pOldWnd);
    if (CKanvoDoc* doc = GetKanvoDocument())
        doc->TakeBackChangedItems();
}
