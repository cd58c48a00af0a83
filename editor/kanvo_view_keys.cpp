// The view's keyboard, double click, right click and timers: nudging and turning the selection by
// keys, scrolling keys, saving a region frame, the context menus and the autoscroll of a band.

#include "document/kanvo_doc.h"
#include "document/undo_stack.h"
#include "editor/kanvo_view.h"
#include "platform/win/menu.h"
#include "shapes/clip_obj.h"
#include "shapes/mul_sel_obj.h"
#include "shapes/readable_range.h"

namespace {

constexpr UINT kEmptyPageMenu = 245;
// The band starts the autoscroll timer this near an edge; the timer scrolls only nearer still.
constexpr int kAutoscrollStartZone = 10;
constexpr int kAutoscrollZone = 5;
constexpr UINT kAutoscrollPeriod = 50;

} // namespace

void CKanvoView::OnKeyDown(UINT nChar, UINT, UINT)
{
    Default();
    const int step = GetKeyState(VK_SHIFT) < 0 ? 5 : 1;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool selected = FirstSelected() != nullptr;
    // Idle or an armed drawing tool but the connector: the arrows move or turn the selection.
    const bool arrowsEdit = selected && (ActionState == ToolState::Idle ||
                                         (ActionState != ToolState::ConnectorArmed && IsArmedToolState(ActionState)));
    // The in-place editor relays its keys here; they edit its text, not the shapes.
    const bool editingText = EditMode == ViewEditMode::Text;
    switch (nChar) {
    case VK_TAB:
        if (CBaseObj* first = FirstSelected(); first && first->TypeCode == TYPE_MULSEL)
            if (auto* multi = dynamic_cast<CMulSelObj*>(first))
                multi->SwitchFocus();
        break;
    case VK_RETURN:
        SaveRegionFrame();
        break;
    case VK_CONTROL:
        if (CursorIndex == ViewCursor::Move || CursorIndex == ViewCursor::Moving ||
            CursorIndex == ViewCursor::ConnectPointTool)
            CursorIndex = ViewCursor::AddOrCopy;
        MakeCursorCurrent(ViewCursor::None);
        break;
    case VK_PRIOR:
        SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEUP, 0), 0);
        break;
    case VK_NEXT:
        SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
        break;
    case VK_END:
        if (EditMode != ViewEditMode::Text) {
            SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
            SendMessage(WM_HSCROLL, MAKEWPARAM(SB_RIGHT, 0), 0);
            UpdateBothRulers();
        }
        break;
    case VK_HOME:
        if (EditMode != ViewEditMode::Text) {
            SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
            SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LEFT, 0), 0);
            UpdateBothRulers();
        }
        break;
    case VK_LEFT:
        if (!selected)
            SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINELEFT, 0), 0);
        else if (arrowsEdit && ctrl && !editingText)
            KeyRotateSelection(FALSE, -step, 0);
        else if (arrowsEdit)
            NudgeSelection(-step, 0);
        break;
    case VK_RIGHT:
        if (!selected)
            SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
        else if (arrowsEdit && ctrl && !editingText)
            KeyRotateSelection(TRUE, step, 0);
        else if (arrowsEdit)
            NudgeSelection(step, 0);
        break;
    case VK_UP:
        if (!selected)
            SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
        else if (arrowsEdit)
            NudgeSelection(0, -step);
        break;
    case VK_DOWN:
        if (!selected)
            SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
        else if (arrowsEdit)
            NudgeSelection(0, step);
        break;
    case VK_DELETE:
        // The editor deletes its own characters: a second delete here would take two.
        if (!editingText) {
            DeleteSelection();
            DeleteSelectedGuidelines();
        }
        break;
    default:
        break;
    }
}

void CKanvoView::NudgeSelection(int dx, int dy)
{
    CBaseObj* first = FirstSelected();
    if (!first || EditMode == ViewEditMode::Text)
        return;
    // The move, with repaint; connectors follow. It stops where the shape could no longer be
    // read back.
    const Gdiplus::PointF d = vistrel::ClampMoveToReadableRange(*first, Gdiplus::PointF(float(dx), float(dy)));
    first->Offset(int(d.X), int(d.Y));
    // The cursor for the mouse where it is now.
    RefreshCursorAfterKey(first);
    // Modified, and the step.
    if (CKanvoDoc* doc = GetKanvoDocument()) {
        doc->SetModifiedFlag(TRUE);
        doc->GetUndoStack().AddAction("Move");
    }
}

void CKanvoView::KeyRotateSelection(BOOL clockwise, int dx, int dy)
{
    CBaseObj* first = FirstSelected();
    if (!first)
        return;
    if (first->TypeCode == TYPE_CONNECT_LINE) {
        const Gdiplus::PointF d = vistrel::ClampMoveToReadableRange(*first, Gdiplus::PointF(float(dx), float(dy)));
        first->Offset(int(d.X), int(d.Y));
    } else {
        // A turn about a far pivot that would carry the shape past where it can be read back is
        // turned back.
        auto turn = [first](float degrees) {
            first->InvalidateOffset(0, 0);
            first->RotateBy(degrees);
            // The turned frame is stored again, so hit tests and bands see the shape where it is.
            first->GetBounds(nullptr, TRUE);
            first->UpdateShadowAnchor();
            first->UpdateBounds();
            first->InvalidateOffset(0, 0);
        };
        const float degrees = clockwise ? 1.0f : -1.0f;
        turn(degrees);
        if (!vistrel::IsInReadableRange(*first))
            turn(-degrees);
    }
    RefreshCursorAfterKey(first);
    if (CKanvoDoc* doc = GetKanvoDocument()) {
        doc->SetModifiedFlag(TRUE);
        doc->GetUndoStack().AddAction("Rotate");
    }
}

void CKanvoView::RefreshCursorAfterKey(CBaseObj* shape)
{
    CPoint p;
    ::GetCursorPos(&p);
    if (m_hWnd)
        ScreenToClient(&p);
    ClientToLogical(&p);
    const ViewCursor cursor = shape->GetHandleCursor(shape->HitTestHandle(p.x, p.y), 0);
    if (cursor != ViewCursor::None)
        CursorIndex = cursor;
    else
        UpdateCursorForState(p.x, p.y);
    MakeCursorCurrent(ViewCursor::None);
}

BOOL CKanvoView::SaveRegionFrame()
{
    CClipObj* frame = SelectedRegionFrame();
    if (!frame || !frame->SaveAsImage(this))
        return FALSE;
    RemoveRegionFrame();
    ActionState = ToolState::Idle;
    return TRUE;
}

CBaseObj* CKanvoView::DrawnShape()
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (!doc || !ShapeInMaking || doc->GetObjects().IsEmpty())
        return nullptr;
    return doc->GetObjects().GetTail() == ShapeInMaking ? ShapeInMaking : nullptr;
}

void CKanvoView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // Page point.
    ClientToLogical(&point);
    if (ActionState == ToolState::CurveDrawing) {
        // The curve is finished.
        InvalidateHighlights();
        SnapPointHighlight = Gdiplus::PointF(-1.0f, -1.0f);
        if (CBaseObj* curve = DrawnShape())
            curve->OnDoubleClick(nFlags, point.x, point.y);
        ShapeInMaking = nullptr;
        ActionState = ToolState::CurveArmed;
    } else if (ActionState == ToolState::RegionShown) {
        // Inside the frame: the region is saved.
        CClipObj* frame = SelectedRegionFrame();
        if (frame && frame->GetFrameRect().PtInRect(point))
            SaveRegionFrame();
    } else {
        // The shape under the point, selected, gets the double click; text-edit mode.
        CBaseObj* shape = ShapeAt(point);
        Select(shape, FALSE);
        if (shape) {
            shape->OnDoubleClick(nFlags, point.x, point.y);
            EditMode = ViewEditMode::Text;
        }
    }
    Default();
}

void CKanvoView::OnRButtonUp(UINT nFlags, CPoint point)
{
    const CPoint client = point;
    // The right-click point.
    ClientToLogical(&point);
    RightClickPoint = point;
    if (ActionState == ToolState::CurveDrawing) {
        // The curve is finished.
        InvalidateHighlights();
        SnapPointHighlight = Gdiplus::PointF(-1.0f, -1.0f);
        if (CBaseObj* curve = DrawnShape())
            curve->ShowContextMenu(nFlags, point.x, point.y);
        ShapeInMaking = nullptr;
        ActionState = ToolState::CurveArmed;
        Default();
        return;
    }
    // No menu over a region frame.
    if (ActionState == ToolState::RegionShown)
        return;
    if (CBaseObj* shape = ShapeAt(point)) {
        // The shape's own menu, the shape selected alone first.
        if (!IsSelected(shape)) {
            ReleaseSelection();
            Select(shape, FALSE);
            if (m_hWnd)
                Invalidate(FALSE);
        }
        shape->ShowContextMenu(nFlags, point.x, point.y);
    } else {
        // The empty page's menu.
        ShowEmptyPageMenu(client);
    }
    Default();
}

void CKanvoView::ShowEmptyPageMenu(CPoint client)
{
    CMenu menu;
    if (!menu.LoadMenu(kEmptyPageMenu))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    CKanvoDoc* doc = GetKanvoDocument();
    if (!popup || !doc) {
        menu.DestroyMenu();
        return;
    }
    const bool grid = doc->m_PageInfo.bShowGrid != FALSE;
    popup->CheckMenuItem(kGridCommand, MF_BYCOMMAND | (grid ? MF_CHECKED : MF_UNCHECKED));
    if (!grid)
        popup->EnableMenuItem(kSnapGridCommand, MF_BYCOMMAND | MF_GRAYED);
    popup->CheckMenuItem(kSnapGridCommand,
                         MF_BYCOMMAND | (doc->m_PageInfo.SnapMode == "snapgrid" ? MF_CHECKED : MF_UNCHECKED));
    popup->CheckMenuItem(kConnectPointsCommand, MF_BYCOMMAND | ((ViewFlags & 0x2) ? MF_CHECKED : MF_UNCHECKED));
    if (m_hWnd)
        ClientToScreen(&client);
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, client.x, client.y, this);
    menu.DestroyMenu();
}

void CKanvoView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kRegionFrameTimer) {
        if (CClipObj* frame = SelectedRegionFrame())
            frame->AnimateFrame();
    } else if (nIDEvent == kAutoscrollTimer) {
        AutoscrollTick();
    }
    Default();
}

void CKanvoView::AutoscrollTick()
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (!doc || !m_hWnd)
        return;
    const CPoint scroll = GetScrollPosition();
    CPoint c;
    ::GetCursorPos(&c);
    ScreenToClient(&c);
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    const Gdiplus::SizeF extent = doc->GetPageExtent();
    // The stop tests, in order: at an end the timer has nothing left to do.
    if ((scroll.x == 0 && c.x < kAutoscrollZone) || (scroll.x >= extent.Width && c.x > w - kAutoscrollZone) ||
        (scroll.y == 0 && c.y < kAutoscrollZone) || (scroll.y >= extent.Height && c.y > h - kAutoscrollZone)) {
        KillTimer(kAutoscrollTimer);
        return;
    }
    // One line a tick in the first direction that applies.
    if (c.x < kAutoscrollZone)
        SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINELEFT, 0), 0);
    else if (c.x > w - kAutoscrollZone)
        SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
    else if (c.y < kAutoscrollZone)
        SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
    else if (c.y > h - kAutoscrollZone)
        SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
}

void CKanvoView::AutoscrollTest(CPoint client)
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (!doc || !m_hWnd)
        return;
    const CPoint scroll = GetScrollPosition();
    CRect r;
    GetClientRect(&r);
    const int w = r.Width(), h = r.Height();
    const Gdiplus::SizeF extent = doc->GetPageExtent();
    const bool start = (client.x < kAutoscrollStartZone && scroll.x > 0) ||
                       (client.x > w - kAutoscrollStartZone && float(scroll.x) != extent.Width) ||
                       (client.y < kAutoscrollStartZone && scroll.y > 0) ||
                       (client.y > h - kAutoscrollStartZone && float(scroll.y) != extent.Height);
    if (start)
        SetTimer(kAutoscrollTimer, kAutoscrollPeriod);
    else
        KillTimer(kAutoscrollTimer);
    // The band's own step has invalidated its old and new frame; a scroll repaints what it moves.
}
