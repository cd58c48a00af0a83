#pragma once
// The editing view of a drawing. This holds the state and services that shapes use while the
// user works on them: the tool state, the cursor to show, highlighted points, the marker point,
// invalidation in page coordinates, text creation and the shape context menu.
// FIXME: tools, mouse and keyboard handling, painting, scrolling, zoom and the text dialog come with
// the view's own work.

#include "document/guideline_obj.h"
#include "platform/afx/oblist.h"
#include "platform/win/scroll_view.h"
#include "shapes/base_obj.h"
#include "shapes/kanvo_services.h"

#include <vector>

class CKanvoDoc;

class CKanvoView : public CScrollView, public IKanvoView {
    DECLARE_DYNCREATE(CKanvoView)

public:
    CKanvoView();
    ~CKanvoView() override;

    CKanvoDoc* GetKanvoDocument() const;

    // Services for shapes.
    void LogicalToClientRect(CRect* rect) override;
    void InvalidateClientRect(const CRect& rect) override;
    int GetActionState() const override { return ActionState; }
    int GetPrevActionState() const override { return PrevActionState; }
    void SetCursorIndex(int index) override { CursorIndex = index; }
    void AddHighlightPoint(const Gdiplus::PointF& p) override { HighlightPoints.push_back(p); }
    void ClearHighlightPoints() override { HighlightPoints.clear(); }
    void SetMarkerPoint(const Gdiplus::PointF& p) override { MarkerPoint = p; }
    void AddTextAt(int x, int y) override;
    void TrackContextMenu(UINT menuId, CPoint clientPoint) override;
    CRect GetViewClientRect() const override;
    CPoint GetViewScrollPosition() const override;

    // Client to page coordinates, in place.
    void ClientToLogical(CPoint* point);
    void ClientToLogicalRect(CRect* rect);

    // Selection (services for shapes and the document, and the view's own commands).
    void Select(CBaseObj* shape, BOOL add) override;
    void Deselect(CBaseObj* shape) override;
    void DeselectAll() override;
    void ReleaseSelection() override;
    BOOL IsSelected(CBaseObj* shape) override;
    void BuildMultiSelection(BOOL adoptRotation) override;
    void RebuildMultiSelection() override;
    std::vector<CBaseObj*> GetSelection() override;
    void ClearSelectionList() override;
    CRect GetPasteRect() override;
    void SwitchSelectionFocus();

    // Hit searches over the document's shape list, in page coordinates.
    CBaseObj* ShapeAt(CPoint p);
    CBaseObj* FindConnectionPointAt(Gdiplus::PointF* pt);
    // The selection change of a click without drag (flags bit 0x8: Ctrl held).
    void ClickSelect(UINT flags, int x, int y);
    // Adds every shape inside a client rectangle to the selection and gathers them.
    void SelectInRect(const CRect& clientRect);

    // Guideline selection.
    CGuidelineObj* GuidelineAt(Gdiplus::PointF p);
    void ClearSelectedGuidelines();
    void ClearDragGuidelines();
    // 1: the document's guidelines, 2: the selected ones, 3: the dragged copies.
    void DrawGuidelineList(Gdiplus::Graphics* graphics, int which);
    void DeleteSelectedGuidelines();

    // Queries behind the automation methods.
    long GetSelectedTypeId();
    long GetSelectedId();
    void SetShapeTemplateInfo(long id, const CString& info);
    CString GetShapeTemplateInfo(long id);

    void OnDraw(CDC* pDC) override;

    // Tool machine state (38 and 39: the connection-point tool), the state before it, the cursor.
    int ActionState = 0;
    int PrevActionState = 0;
    int CursorIndex = 0;
    // Connection points and connector ends highlighted during the current mouse operation.
    std::vector<Gdiplus::PointF> HighlightPoints;
    // The marker of a connection-point drag.
    Gdiplus::PointF MarkerPoint;
    // 4 while a text is edited in place.
    int EditMode = 0;

    // The selected shapes, not owned; head first. Two or more selected shapes are held by one
    // multiple selection, so it normally has one entry.
    CTypedPtrList<CObList, CBaseObj*> Selection;
    // Selected guidelines (owned by the document) and the dragged copies (owned by the view).
    CTypedPtrList<CObList, CGuidelineObj*> SelectedGuidelines;
    CTypedPtrList<CObList, CGuidelineObj*> DragGuidelines;

private:
    // Unselects every listed shape (a multiple selection is dissolved) and empties the list.
    void UnselectListed(bool repaint);
    void GatherSelection(BOOL adoptRotation, bool chooseAnchor);
};
