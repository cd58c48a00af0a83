// The drawing tools' share of the view's left-button handlers: the text tool's press, the snap of
// the tracked point while a tool is armed, the autoscroll of a rubber band and the gallery drop.

#include "document/kanvo_doc.h"
#include "editor/kanvo_view.h"

// The text tool serves once: the Text dialog for a new text at the point, then the select tool.
void CKanvoView::DrawingPress(UINT, CPoint point)
{
    if (ActionState == 2) {
        AddTextAt(point.x, point.y);
        ActionState = 0;
        ToolId = 1;
    }
    // FIXME: the curve's first point (state 17) comes with the drawing tools.
}

namespace {

// The cursor of an armed drawing state, or -1.
int ArmedCursor(int state)
{
    switch (state) {
    case 8:
        return 16;
    case 10:
        return 17;
    case 12:
        return 18;
    case 14:
        return 14;
    case 17:
        return 12;
    case 20:
        return 11;
    case 22:
        return 10;
    default:
        return -1;
    }
}

} // namespace

void CKanvoView::DrawingMove(UINT flags, CPoint, bool moved)
{
    const int armedCursor = ArmedCursor(ActionState);
    if (armedCursor >= 0) {
        if (!moved)
            return;
        // 1. The tool's cursor; 2. with the button up the selected shape's handles still answer.
        CursorIndex = armedCursor;
        if (!(flags & MK_LBUTTON)) {
            if (!Selection.IsEmpty())
                Selection.GetHead()->TrackMouse(flags, TrackPoint.x, TrackPoint.y);
            return;
        }
        // FIXME: 3. the drawing tools create their shapes on the first drag.
        return;
    }
    // FIXME: the drawing states size their shapes here.
}

void CKanvoView::DrawingRelease(UINT, CPoint)
{
    // FIXME: the drawing tools finish their shapes here.
}

bool CKanvoView::TrackDrawingPoint(CPoint point)
{
    // FIXME: the snap to a connection point nearby comes with the drawing tools.
    return SnapPoint(point.x, point.y) != FALSE;
}

void CKanvoView::AutoscrollTest(CPoint)
{
    // FIXME: timer 2 scrolls while the band is held near the edge (with the keyboard's work).
}

void CKanvoView::GalleryDrop(CPoint)
{
    // FIXME: a shape dragged from the template bar's gallery lands here.
}
