#pragma once
// What shapes ask of the document that owns them and of the view that shows it. The drawing
// document (document/) and the editing view (editor/) implement these; shapes include only this
// header, so shapes/ never includes the folders above it.

#include "common/shape_codes.h"
#include "platform/base/cstring.h"
#include "platform/base/win_geometry.h"
#include "platform/base/win_types.h"
#include "platform/gfx/gdiplus_fwd.h"

#include <vector>

class CArchive;
class CBaseObj;
class CEmbeddedFileItem;
class CDC;
class CWnd;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;

// View services that shapes call. The editing view implements them.
class IKanvoView {
public:
    virtual ~IKanvoView() = default;

    // Page to client coordinates of the view.
    virtual void LogicalToClientRect(CRect* rect) = 0;
    // Invalidates a client rectangle of the view's window, without erasing.
    virtual void InvalidateClientRect(const CRect& rect) = 0;

    // The tool machine's state and the state a drag returns to.
    virtual ToolState GetActionState() const = 0;
    virtual ToolState GetPrevActionState() const = 0;
    // The cursor the view shows next.
    virtual void SetCursorIndex(ViewCursor cursor) = 0;

    // Highlighted connection points and connector ends of the current mouse operation.
    virtual void AddHighlightPoint(const Gdiplus::PointF& p) = 0;
    virtual void ClearHighlightPoints() = 0;
    // The marker point of a connection-point drag.
    virtual void SetMarkerPoint(const Gdiplus::PointF& p) = 0;

    // Opens the text dialog for a new text at a page point.
    virtual void AddTextAt(int x, int y) = 0;
    // Shows the first popup of a menu resource at a client point, with the view as command owner.
    virtual void TrackContextMenu(UINT menuId, CPoint clientPoint) = 0;

    // Client rectangle and scroll position, for lines drawn across the visible part of the page.
    virtual CRect GetViewClientRect() const = 0;
    virtual CPoint GetViewScrollPosition() const = 0;

    // The selection. Its head is the first selected shape; two or more selected shapes are held
    // by one multiple selection that stands in the document's list instead of them.
    // Selects a shape (bit 0x1); without add the selection present before is cleared first.
    virtual void Select(CBaseObj* shape, BOOL add) = 0;
    // Drops one shape from the selection and clears its selection bit; no repaint.
    virtual void Deselect(CBaseObj* shape) = 0;
    // Clears the whole selection (a multiple selection is dissolved) and repaints.
    virtual void DeselectAll() = 0;
    // As DeselectAll without repainting.
    virtual void ReleaseSelection() = 0;
    virtual BOOL IsSelected(CBaseObj* shape) = 0;
    // Gathers two or more selected shapes into one multiple selection; adopt takes the first
    // shape's rotation and centre for the new frame.
    virtual void BuildMultiSelection(BOOL adoptRotation) = 0;
    // Wraps one or more selected shapes into a new multiple selection, choosing no anchor.
    virtual void RebuildMultiSelection() = 0;
    // The selection list as it stands, head first.
    virtual std::vector<CBaseObj*> GetSelection() = 0;
    // Empties the selection list without touching the shapes in it (they may be gone already,
    // as when an undo step replaces every shape).
    virtual void ClearSelectionList() = 0;
    // Puts back a selection list that ClearSelectionList emptied, head first, without touching
    // the shapes in it (their selection marks are as they were): a drawing taken out while a file
    // was read comes back with its selection.
    virtual void RestoreSelectionList(const std::vector<CBaseObj*>& shapes) { (void)shapes; }
    // The page's guidelines are about to leave the document (a new drawing, a file read): the
    // view unselects them and lets go of them, and of the copies it drags.
    virtual void ForgetGuidelines() {}
    // An empty rectangle at the page point of client (10, 10): where pasted objects go.
    virtual CRect GetPasteRect() = 0;
    // The page point of a client point of the view.
    virtual CPoint ClientToPagePoint(CPoint client) { return client; }
    // Opens the text dialog on the selected text box, or on the first label of the selected shape.
    virtual void EditSelectedText() {}
    // Face and size of the view's default text format (either pointer may be null); both are left
    // as they are when the view has none.
    virtual void GetDefaultTextFont(CString* face, int* size) const { (void)face, (void)size; }
    // Arms the select tool, as its command does.
    virtual void ArmSelectTool() {}

    // What the document asks of its view when it is emptied, refilled or restored. The defaults
    // do nothing, for views that do not show a page.
    // The view's edit mode (4: a text is edited in place).
    virtual ViewEditMode GetEditMode() const { return ViewEditMode::None; }
    // The grid tile, the scroll sizes and the whole client area after the page changed.
    virtual void BuildGridTile() {}
    virtual void UpdateScrollSizes() {}
    virtual void InvalidateClient() {}

    // What the undo stack asks of the view and its frame through the document.
    // Zooms to a factor and takes the zoom-box index.
    virtual void SetViewZoom(float zoom, int zoomBoxIndex) { (void)zoom, (void)zoomBoxIndex; }
    // Shows an entry in the frame's zoom box without a selection notification; FALSE without a frame.
    virtual BOOL SelectZoomBoxEntry(int index)
    {
        (void)index;
        return TRUE;
    }
    // The grid tile rebuilt and both rulers handed the page geometry.
    virtual void UpdatePageDisplay() {}
    // Both rulers rebuilt and repainted; FALSE without a frame.
    virtual BOOL RepaintRulers() { return TRUE; }

    // What the document's picture export asks of the view.
    // Zooms to a factor as the zoom box does; FALSE, with nothing changed, when it cannot.
    virtual BOOL SetZoom(float factor)
    {
        (void)factor;
        return FALSE;
    }
    // A new 24-bit picture of the page without its margins, at the current zoom (FALSE) or on the
    // default printer's paper (TRUE), the drawing as printed; the caller deletes it. Null when
    // none can be made.
    virtual HBITMAP RenderPageBitmap(BOOL printerPaper)
    {
        (void)printerPaper;
        return nullptr;
    }

    // What the clip frame and embedded objects ask of the view.
    // The view's window (the parent of its dialogs), or null.
    virtual CWnd* GetViewWindow() { return nullptr; }
    // Draws the page background and every shape of the document, with their marks.
    virtual void DrawPage(CDC* ctx) { (void)ctx; }
};

// Document services that shapes call. The drawing document implements them.
class IKanvoDoc {
public:
    virtual ~IKanvoDoc() = default;

    // The editing view of the document, or null (headless use, tests).
    virtual IKanvoView* GetView() = 0;

    // Top-level shapes in z order.
    virtual std::vector<CBaseObj*> GetShapeList() = 0;
    // Adds a shape at the place of its z value (a new one gets the next value); the document owns it.
    virtual void AddObject(CBaseObj* shape) = 0;
    // AddObject for each shape in turn; a document may find the places faster than one at a time.
    virtual void AddObjects(const std::vector<CBaseObj*>& shapes)
    {
        for (CBaseObj* shape : shapes)
            AddObject(shape);
    }
    // Takes a shape out of the list without deleting it, and out of the view's selection.
    virtual void RemoveObject(CBaseObj* shape) = 0;
    // A shape by object id, looking into groups; never a group itself.
    virtual CBaseObj* FindObjectByIdDeep(int id) = 0;

    // Guideline positions near a point (-1 in a coordinate without one).
    virtual Gdiplus::PointF SnapToGuidelines(float x, float y) = 0;
    // Size of the whole canvas.
    virtual Gdiplus::SizeF GetPageExtent() = 0;
    // The page on the canvas: its corner at the margins and its zoomed size.
    virtual Gdiplus::RectF GetPageRect() { return Gdiplus::RectF(); }

    // Page switches: grid shown with snap mode "snapgrid"; guidelines shown.
    virtual bool IsGridSnapOn() = 0;
    virtual bool IsGuidelineSnapOn() = 0;
    // Current zoom and the zoom of the last rescale of the page.
    virtual float GetZoom() = 0;
    virtual float GetLastRescaleZoom() = 0;

    // Records a named undo step (a string-table id).
    virtual void AddActionById(UINT stringId) = 0;

    // A copy of item `item` of template library `libraryId`, owned by the caller; null when the
    // library or the item is not there.
    virtual CBaseObj* LoadTemplateShape(const CString& libraryId, int item)
    {
        (void)libraryId;
        (void)item;
        return nullptr;
    }

    // The document's item list of embedded files: an item joins it when it is made for the
    // document and leaves it when it is deleted.
    virtual void AddItem(CEmbeddedFileItem* item) { (void)item; }
    virtual void RemoveItem(CEmbeddedFileItem* item) { (void)item; }
    // Marks the document modified.
    virtual void SetDocumentModified() {}

    // Whether the archive is one of the document's in-memory undo snapshots: there shapes also
    // carry what the document file leaves out (properties, texture pictures).
    virtual BOOL IsSnapshotArchive(const CArchive& /*ar*/) { return FALSE; }
};
