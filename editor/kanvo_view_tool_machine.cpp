// The view's tool machine: the table of drawing tools, the tool commands that arm the tools, their
// check states, the cursor the state shows, the grid snap of the tracked point and the repaint of
// the highlight marks.

#include "document/kanvo_doc.h"
#include "editor/kanvo_view.h"
#include "platform/win/cursor.h"
#include "shapes/clip_obj.h"
#include "shapes/frame_math.h"
#include "shapes/shape_registry.h"

namespace {

// A drawing tool: its command arms it (tool id, armed state, cursor); its first drag (the curve's
// press) makes a shape of its type code and enters its drawing state, and a release arms it again.
// Every question about the drawing tools is answered from this table, so a new tool is one row
// (and its command handler).
struct DrawingTool {
    UINT command;
    int toolId;
    ToolState armed;
    ToolState drawing;
    ViewCursor cursor;
    DWORD typeCode;
    // The shape is made from the press to the tracked point; the others start as the press point.
    bool spansTrackPoint;
    // A line: with the button up the tracked point moves onto a connection point under it.
    bool startsOnConnectPoint;
    // UpdateCursorForState shows the tool's cursor again; the connector's cursor is left as it is.
    bool cursorAfterKey;
};

constexpr DrawingTool kDrawingTools[] = {
    {CKanvoView::kRectangleToolCommand, 2, ToolState::RectangleArmed, ToolState::RectangleDrawing,
     ViewCursor::RectangleTool, TYPE_RECTANGLE, true, false, true},
    {CKanvoView::kEllipseToolCommand, 3, ToolState::EllipseArmed, ToolState::EllipseDrawing, ViewCursor::EllipseTool,
     TYPE_ELLIPSE, false, false, true},
    {CKanvoView::kLineToolCommand, 4, ToolState::LineArmed, ToolState::LineDrawing, ViewCursor::LineTool,
     TYPE_STRAIGHT_LINE, false, true, true},
    {CKanvoView::kArcToolCommand, 5, ToolState::ArcArmed, ToolState::ArcDrawing, ViewCursor::ArcTool, TYPE_ARC_LINE,
     false, true, true},
    {CKanvoView::kBezierToolCommand, 6, ToolState::BezierArmed, ToolState::BezierDrawing, ViewCursor::BezierTool,
     TYPE_BEZIER_LINE, false, true, true},
    {CKanvoView::kCurveToolCommand, 7, ToolState::CurveArmed, ToolState::CurveDrawing, ViewCursor::CurveTool,
     TYPE_CURVE_LINE, false, true, true},
    {CKanvoView::kConnectorToolCommand, 8, ToolState::ConnectorArmed, ToolState::ConnectorDrawing,
     ViewCursor::ConnectorTool, TYPE_CONNECT_LINE, false, true, false},
};

// The drawing tool whose field holds the value, or null.
template <typename Field> const DrawingTool* FindTool(Field DrawingTool::*field, Field value)
{
    for (const DrawingTool& tool : kDrawingTools)
        if (tool.*field == value)
            return &tool;
    return nullptr;
}
const DrawingTool* ToolOfCommand(UINT command)
{
    return FindTool(&DrawingTool::command, command);
}
const DrawingTool* ToolArmedIn(ToolState state)
{
    return FindTool(&DrawingTool::armed, state);
}
const DrawingTool* ToolDrawingIn(ToolState state)
{
    return FindTool(&DrawingTool::drawing, state);
}

// The other tool commands' settings: tool, state, cursor (None leaves the cursor index alone).
struct ToolSetting {
    int toolId;
    ToolState actionState;
    ViewCursor cursorIndex;
};

constexpr ToolSetting kSelectTool{1, ToolState::Idle, ViewCursor::None};
constexpr ToolSetting kConnectPointTool{9, ToolState::ConnectPointArmed, ViewCursor::ConnectPointTool};
constexpr ToolSetting kRegionTool{11, ToolState::RegionArmed, ViewCursor::RegionTool};
constexpr ToolSetting kTextTool{12, ToolState::TextArmed, ViewCursor::TextTool};

// Half the side of the square repainted round a highlight mark.
constexpr int kHighlightReach = 8;

} // namespace

bool CKanvoView::IsArmedToolState(ToolState state)
{
    return ToolArmedIn(state) != nullptr;
}

bool CKanvoView::IsDrawingStateOfTool(ToolState state)
{
    return ToolDrawingIn(state) != nullptr;
}

ViewCursor CKanvoView::ArmedCursor(ToolState state)
{
    const DrawingTool* tool = ToolArmedIn(state);
    return tool ? tool->cursor : ViewCursor::None;
}

bool CKanvoView::StartsOnConnectPoint(ToolState state)
{
    const DrawingTool* tool = ToolArmedIn(state);
    return tool && tool->startsOnConnectPoint;
}

ToolState CKanvoView::DrawingStateOf(ToolState armed)
{
    const DrawingTool* tool = ToolArmedIn(armed);
    return tool ? tool->drawing : armed;
}

ToolState CKanvoView::ArmedStateOf(ToolState drawing)
{
    const DrawingTool* tool = ToolDrawingIn(drawing);
    return tool ? tool->armed : drawing;
}

// Every shape comes from its class's registration, found by type code; a tool whose class is not
// there draws nothing.
CBaseObj* CKanvoView::MakeDrawnShape(ToolState armedState)
{
    const DrawingTool* tool = ToolArmedIn(armedState);
    const ShapeClass* shapeClass = tool ? FindShapeClassByTypeCode(tool->typeCode) : nullptr;
    if (!shapeClass || !shapeClass->createAt)
        return nullptr;
    return shapeClass->createAt(PressPoint, tool->spansTrackPoint ? TrackPoint : PressPoint);
}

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

void CKanvoView::ArmDrawingTool(UINT command)
{
    if (const DrawingTool* tool = ToolOfCommand(command))
        ArmTool(tool->toolId, tool->armed, tool->cursor, false);
}

bool CKanvoView::IsToolOfCommand(UINT command) const
{
    const DrawingTool* tool = ToolOfCommand(command);
    return tool && ToolId == tool->toolId;
}

void CKanvoView::OnSelectTool()
{
    ArmTool(kSelectTool.toolId, kSelectTool.actionState, kSelectTool.cursorIndex, false);
}

void CKanvoView::OnRectangleTool()
{
    ArmDrawingTool(kRectangleToolCommand);
}

void CKanvoView::OnEllipseTool()
{
    ArmDrawingTool(kEllipseToolCommand);
}

void CKanvoView::OnLineTool()
{
    ArmDrawingTool(kLineToolCommand);
}

void CKanvoView::OnArcTool()
{
    ArmDrawingTool(kArcToolCommand);
}

void CKanvoView::OnBezierTool()
{
    ArmDrawingTool(kBezierToolCommand);
}

void CKanvoView::OnCurveTool()
{
    ArmDrawingTool(kCurveToolCommand);
}

// The smart connector stays armed for the next drag.
void CKanvoView::OnConnectorTool()
{
    ArmDrawingTool(kConnectorToolCommand);
}

// The connection-point tool keeps the previous state, so a press on a shape returns to it.
void CKanvoView::OnConnectPointTool()
{
    ArmTool(kConnectPointTool.toolId, kConnectPointTool.actionState, kConnectPointTool.cursorIndex, true);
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
    ToolId = kSelectTool.toolId;
    ActionState = kSelectTool.actionState;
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
    pCmdUI->SetCheck(IsToolOfCommand(kRectangleToolCommand) ? 1 : 0);
}

void CKanvoView::OnUpdateEllipseTool(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(IsToolOfCommand(kEllipseToolCommand) ? 1 : 0);
}

void CKanvoView::OnUpdateLineTool(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(IsToolOfCommand(kLineToolCommand) ? 1 : 0);
}

// Checked while the smart connector or the connection-point tool is current.
void CKanvoView::OnUpdateConnectorTool(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(IsToolOfCommand(kConnectorToolCommand) || ToolId == kConnectPointTool.toolId ? 1 : 0);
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
    if (ActionState == ToolState::Idle) {
        CursorIndex = ShapeAt(CPoint(x, y)) ? ViewCursor::Move : ViewCursor::Arrow;
    } else if (ActionState == kConnectPointTool.actionState) {
        CursorIndex = kConnectPointTool.cursorIndex;
    } else if (const DrawingTool* tool = ToolArmedIn(ActionState); tool && tool->cursorAfterKey) {
        CursorIndex = tool->cursor;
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
