// The view's tool machine: the tool commands that arm the tools, their check states, the cursor
// the state shows, the grid snap of the tracked point and the repaint of the highlight marks.

#include "document/kanvo_doc.h"
#include "editor/kanvo_view.h"
#include "platform/win/cursor.h"
#include "shapes/clip_obj.h"

namespace {

// A tool command's settings: tool, state, cursor (None leaves the cursor index alone).
struct ToolSetting {
    int toolId;
    ToolState actionState;
    ViewCursor cursorIndex;
};

constexpr ToolSetting kSelectTool{1, ToolState::Idle, ViewCursor::None};
constexpr ToolSetting kRectangleTool{2, ToolState::RectangleArmed, ViewCursor::RectangleTool};
constexpr ToolSetting kEllipseTool{3, ToolState::EllipseArmed, ViewCursor::EllipseTool};
constexpr ToolSetting kLineTool{4, ToolState::LineArmed, ViewCursor::LineTool};
constexpr ToolSetting kArcTool{5, ToolState::ArcArmed, ViewCursor::ArcTool};
constexpr ToolSetting kBezierTool{6, ToolState::BezierArmed, ViewCursor::BezierTool};
constexpr ToolSetting kCurveTool{7, ToolState::CurveArmed, ViewCursor::CurveTool};
constexpr ToolSetting kConnectorTool{8, ToolState::ConnectorArmed, ViewCursor::ConnectorTool};
constexpr ToolSetting kRegionTool{11, ToolState::RegionArmed, ViewCursor::RegionTool};
constexpr ToolSetting kTextTool{12, ToolState::TextArmed, ViewCursor::TextTool};

// The grid snap step in page pixels, whatever the grid's own spacing and the zoom.
constexpr int kSnapStep = 5;
// Half the side of the square repainted round a highlight mark.
constexpr int kHighlightReach = 8;

} // namespace

void CKanvoView::ArmTool(int toolId, ToolState state, ViewCursor cursor, bool keepPrevious)
{
    ToolId = toolId;
    ActionState = state;
    if (!keepPrevious)
        PrevActionState = ToolState::Idle;
    if (cursor != ViewCursor::None) {
        CursorIndex = cursor;
        MakeCursorCurrent(ViewCursor::None);
    }
    // The selection stays; its first shape is repainted.
    const std::vector<CBaseObj*> selected = GetSelection();
    if (!selected.empty() && selected.front())
        selected.front()->InvalidateOffset(0, 0);
}

void CKanvoView::OnSelectTool()
{
    ArmTool(kSelectTool.toolId, kSelectTool.actionState, kSelectTool.cursorIndex, false);
}

void CKanvoView::OnRectangleTool()
{
    ArmTool(kRectangleTool.toolId, kRectangleTool.actionState, kRectangleTool.cursorIndex, false);
}

void CKanvoView::OnEllipseTool()
{
    ArmTool(kEllipseTool.toolId, kEllipseTool.actionState, kEllipseTool.cursorIndex, false);
}

void CKanvoView::OnLineTool()
{
    ArmTool(kLineTool.toolId, kLineTool.actionState, kLineTool.cursorIndex, false);
}

void CKanvoView::OnArcTool()
{
    ArmTool(kArcTool.toolId, kArcTool.actionState, kArcTool.cursorIndex, false);
}

void CKanvoView::OnBezierTool()
{
    ArmTool(kBezierTool.toolId, kBezierTool.actionState, kBezierTool.cursorIndex, false);
}

void CKanvoView::OnCurveTool()
{
    ArmTool(kCurveTool.toolId, kCurveTool.actionState, kCurveTool.cursorIndex, false);
}

// The smart connector stays armed for the next drag.
void CKanvoView::OnConnectorTool()
{
    ArmTool(kConnectorTool.toolId, kConnectorTool.actionState, kConnectorTool.cursorIndex, false);
}

// The connection-point tool keeps the previous state, so a press on a shape returns to it.
void CKanvoView::OnConnectPointTool()
{
    ArmTool(9, ToolState::ConnectPointArmed, ViewCursor::ConnectPointTool, true);
}

void CKanvoView::OnTextTool()
{
    ArmTool(kTextTool.toolId, kTextTool.actionState, kTextTool.cursorIndex, false);
}

// A toggle: the second press goes back to the select tool and takes a shown region frame away.
void CKanvoView::OnSaveRegionTool()
{
    if (ToolId != kRegionTool.toolId) {
        ArmTool(kRegionTool.toolId, kRegionTool.actionState, kRegionTool.cursorIndex, false);
        return;
    }
    ToolId = 1;
    ActionState = ToolState::Idle;
    PrevActionState = ToolState::Idle;
    RemoveRegionFrame();
}

CClipObj* CKanvoView::SelectedRegionFrame()
{
    const std::vector<CBaseObj*> selected = GetSelection();
    if (selected.size() != 1)
        return nullptr;
    return dynamic_cast<CClipObj*>(selected.front());
}

void CKanvoView::OnUpdateSelectTool(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(ToolId == kSelectTool.toolId ? 1 : 0);
}

void CKanvoView::OnUpdateRectangleTool(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(ToolId == kRectangleTool.toolId ? 1 : 0);
}

void CKanvoView::OnUpdateEllipseTool(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(ToolId == kEllipseTool.toolId ? 1 : 0);
}

void CKanvoView::OnUpdateLineTool(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(ToolId == kLineTool.toolId ? 1 : 0);
}

// Checked while the smart connector or the connection-point tool is current.
void CKanvoView::OnUpdateConnectorTool(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(ToolId == 8 || ToolId == 9 ? 1 : 0);
}

void CKanvoView::OnUpdateTextTool(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(ToolId == kTextTool.toolId ? 1 : 0);
}

void CKanvoView::MakeCursorCurrent(ViewCursor cursor)
{
    if (cursor == ViewCursor::None)
        cursor = CursorIndex;
    const int index = int(cursor);
    if (index < 0 || index >= kCursorCount || index == ShownCursorIndex)
        return;
    ::SetCursor(Cursors[index]);
    ShownCursorIndex = index;
}

void CKanvoView::UpdateCursorForState(int x, int y)
{
    switch (ActionState) {
    case ToolState::Idle:
        CursorIndex = ShapeAt(CPoint(x, y)) ? ViewCursor::Move : ViewCursor::Arrow;
        break;
    case ToolState::LineArmed:
        CursorIndex = ViewCursor::LineTool;
        break;
    case ToolState::RectangleArmed:
        CursorIndex = ViewCursor::RectangleTool;
        break;
    case ToolState::EllipseArmed:
        CursorIndex = ViewCursor::EllipseTool;
        break;
    case ToolState::CurveArmed:
        CursorIndex = ViewCursor::CurveTool;
        break;
    case ToolState::BezierArmed:
        CursorIndex = ViewCursor::BezierTool;
        break;
    case ToolState::ArcArmed:
        CursorIndex = ViewCursor::ArcTool;
        break;
    case ToolState::ConnectPointArmed:
        CursorIndex = ViewCursor::ConnectPointTool;
        break;
    default:
        break;
    }
}

BOOL CKanvoView::SnapPoint(int x, int y)
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (doc && doc->IsGridSnapOn()) {
        // Toward zero: -7 becomes -5.
        const CPoint snapped(x - x % kSnapStep, y - y % kSnapStep);
        if (snapped == TrackPoint)
            return FALSE;
        TrackPoint = snapped;
        return TRUE;
    }
    TrackPoint = CPoint(x, y);
    return TRUE;
}

void CKanvoView::InvalidateHighlightAt(const Gdiplus::PointF& p)
{
    const int x = int(p.X), y = int(p.Y);
    CRect r(x - kHighlightReach, y - kHighlightReach, x + kHighlightReach, y + kHighlightReach);
    LogicalToClientRect(&r);
    InvalidateClientRect(r);
}

void CKanvoView::InvalidateHighlights()
{
    for (const Gdiplus::PointF& p : HighlightPoints)
        InvalidateHighlightAt(p);
    if (SnapPointHighlight.X >= 0.0f)
        InvalidateHighlightAt(SnapPointHighlight);
    if (MarkerPoint.X >= 0.0f)
        InvalidateHighlightAt(MarkerPoint);
}

// The handlers choose the cursor; nothing else may replace it.
BOOL CKanvoView::OnSetCursor(CWnd*, UINT, UINT)
{
    return TRUE;
}
