#pragma once
// The editing view of a drawing. This holds the state and services that shapes use while the
// user works on them: the tool state, the cursor to show, highlighted points, the marker point,
// invalidation in page coordinates, text creation and the shape context menu.
// FIXME: tools, mouse and keyboard handling, painting, scrolling, zoom and the text dialog come with
// the view's own work.

#include "platform/win/scroll_view.h"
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

    void OnDraw(CDC* pDC) override;

    // Tool machine state (38 and 39: the connection-point tool), the state before it, the cursor.
    int ActionState = 0;
    int PrevActionState = 0;
    int CursorIndex = 0;
    // Connection points and connector ends highlighted during the current mouse operation.
    std::vector<Gdiplus::PointF> HighlightPoints;
    // The marker of a connection-point drag.
    Gdiplus::PointF MarkerPoint;
};
