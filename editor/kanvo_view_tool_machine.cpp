// The view's tool machine: the tool commands that arm the tools, their check states, the cursor
// the state shows, the grid snap of the tracked point and the repaint of the highlight marks.

#include "document/kanvo_doc.h"
#include "editor/kanvo_view.h"
#include "platform/win/cursor.h"
#include "shapes/clip_obj.h"

namespace {

// A tool command's settings: tool, state, cursor (-1 leaves the cursor index alone).
struct ToolSetting {
    int toolId;
    int actionState;
    int cursorIndex;
};

constexpr ToolSetting kSelectTool{1, 0, -1};
constexpr ToolSetting kRectangleTool{2, 12, 18};
constexpr ToolSetting kEllipseTool{3, 14, 14};
constexpr ToolSetting kLineTool{4, 10, 17};
constexpr ToolSetting kArcTool{5, 22, 10};
constexpr ToolSetting kBezierTool{6, 20, 11};
constexpr ToolSetting kCurveTool{7, 17, 12};
constexpr ToolSetting kConnectorTool{8, 8, 16};
constexpr ToolSetting kRegionTool{11, 5, 24};
constexpr ToolSetting kTextTool{12, 2, 19};

// The grid snap step in page pixels, whatever the grid's own spacing and the zoom.
constexpr int kSnapStep = 5;
// Half the side of the square repainted round a highlight mark.
constexpr int kHighlightReach = 8;

} // namespace

void CKanvoView::ArmTool(int toolId, int actionState, int cursorIndex, bool keepPrevious)
{
    ToolId = toolId;
    ActionState = actionState;
    if (!keepPrevious)
        PrevActionState = 0;
    if (cursorIndex >= 0) {
        CursorIndex = cursorIndex;
        MakeCursorCurrent(-1);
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
    ArmTool(9, 38, 20, true);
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
    ActionState = 0;
    PrevActionState = 0;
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

void CKanvoView::MakeCursorCurrent(int index)
{
    if (index < 0)
        index = CursorIndex;
    if (index < 0 || index >= kCursorCount || index == ShownCursorIndex)
        return;
    ::SetCursor(Cursors[index]);
    ShownCursorIndex = index;
}

void CKanvoView::UpdateCursorForState(int x, int y)
{
    switch (ActionState) {
    case 0:
        CursorIndex = ShapeAt(CPoint(x, y)) ? 5 : 0;
        break;
    case 10:
        CursorIndex = 17;
        break;
    case 12:
        CursorIndex = 18;
        break;
    case 14:
        CursorIndex = 14;
        break;
    case 17:
        CursorIndex = 12;
        break;
    case 20:
        CursorIndex = 11;
        break;
    case 22:
        CursorIndex = 10;
        break;
    case 38:
        CursorIndex = 20;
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
