// The view's three left-button handlers: selecting by click and band, moving and copying the
// selection, handle drags, the connection-point tool, guidelines, and the ruler markers. The
// drawing tools hook in through DrawingPress, DrawingMove and DrawingRelease.

#include "document/kanvo_doc.h"
#include "document/undo_stack.h"
#include "editor/kanvo_view.h"
#include "editor/main_frame.h"
#include "shapes/clip_obj.h"
#include "shapes/mul_sel_obj.h"
#include "shapes/readable_range.h"

#include <cmath>
#include <cstdlib>

namespace {

// Cursors that start a handle drag of the first selected shape.
bool IsHandleCursor(ViewCursor cursor, ToolState state)
{
    switch (cursor) {
    case ViewCursor::SizeNwse:
    case ViewCursor::SizeNs:
    case ViewCursor::SizeNesw:
    case ViewCursor::SizeWe:
    case ViewCursor::Rotate:
    case ViewCursor::Pivot:
        return true;
    case ViewCursor::DragPoint:
        return state != ToolState::ConnectPointArmed;
    default:
        return false;
    }
}

// A press must move farther than this on an axis before a Ctrl-drag drops a copy.
constexpr int kCopyDistance = 10;

} // namespace

CBaseObj* CKanvoView::FirstSelected()
{
    return Selection.IsEmpty() ? nullptr : Selection.GetHead();
}

void CKanvoView::BeginTrackOf(CBaseObj* shape, UINT flags, int x, int y)
{
    TrackedShape = shape;
    if (shape)
        shape->BeginTrack(flags, x, y);
}

CBaseObj* CKanvoView::LiveTrackedShape()
{
    CBaseObj* first = FirstSelected();
    return first && first == TrackedShape ? first : nullptr;
}

namespace {

// Arrowheads and the stubs of a routed connector reach this far beyond its ends.
constexpr int kConnectorReach = 24;

CRect Box(const Gdiplus::RectF& r)
{
    return CRect(int(std::floor(r.X)), int(std::floor(r.Y)), int(std::ceil(r.X + r.Width)),
                 int(std::ceil(r.Y + r.Height)));
}

} // namespace

bool CKanvoView::DragStepArea(CBaseObj* tracked, CRect* area)
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (!tracked || !doc || (tracked->TypeCode & TYPE_GROUP_FAMILY) || (tracked->TypeCode & TYPE_LINE_FAMILY) ||
        !(tracked->TypeCode & TYPE_EXTEND))
        return false;
    auto* box = dynamic_cast<CExtendObj*>(tracked);
    if (!box)
        return false;
    CRect r = tracked->RepaintRect;
    r.NormalizeRect();
    if (tracked->TrackRect.Width > 0 && tracked->TrackRect.Height > 0)
        r.UnionRect(CRect(r), Box(tracked->TrackRect));
    r.UnionRect(CRect(r), Box(tracked->Frame));
    // A glued connector runs from its other end to the dragged frame.
    const CRect shape = r;
    for (const ConnectionRecord& rec : box->ConnectInfo) {
        CBaseObj* connector = doc->FindObjectByIdDeep(rec.ObjID);
        if (!connector)
            continue;
        // Its path's bounds: the stored repaint rectangle of a connector read from a file may reach
        // back to the page's corner.
        CRect c = Box(connector->GetBounds(nullptr, FALSE));
        c.UnionRect(CRect(c), shape);
        c.InflateRect(kConnectorReach, kConnectorReach);
        r.UnionRect(CRect(r), c);
    }
    *area = r;
    return true;
}

void CKanvoView::ForgetShape(CBaseObj* shape)
{
    if (!shape)
        return;
    if (shape == ShapeInMaking)
        ShapeInMaking = nullptr;
    if (shape == TrackedShape)
        TrackedShape = nullptr;
}

void CKanvoView::UpdateMarkersOf(CBaseObj* shape)
{
    Gdiplus::PointF p[3] = {};
    if (shape)
        shape->GetTrackPoints(&p[0], &p[1], &p[2]);
    UpdateRulers(3, GetDeviceScrollPosition(), 3, p[0], p[1], p[2]);
}

void CKanvoView::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Button down, page point, capture; the press starts from the last tracked point.
    MouseDown = TRUE;
    ClientToLogical(&point);
    point = vistrel::ClampPointToReadableRange(point);
    if (m_hWnd) {
        SetFocus();
        SetCapture();
    }
    PressPoint = TrackPoint;
    const bool ctrl = (nFlags & MK_CONTROL) != 0;
    // Guideline and shape under the point.
    CGuidelineObj* guideline = GuidelineAt(Gdiplus::PointF(float(point.x), float(point.y)));
    CBaseObj* shape = ShapeAt(point);
    // Guideline selection.
    if (guideline && !shape) {
        if (!ctrl)
            ClearSelectedGuidelines();
        if (!SelectedGuidelines.Find(guideline))
            SelectedGuidelines.AddTail(guideline);
        guideline->SetSelected(TRUE);
    } else {
        ClearSelectedGuidelines();
    }
    // Repaint.
    InvalidateClient();
    // A text edited in place ends here.
    if (EditMode == ViewEditMode::Text)
        EndTextEdit();
    // A region frame goes once another tool is chosen.
    if (ToolId != 11)
        RemoveRegionFrame();
    // The press dispatch.
    const bool overShape = CursorIndex == ViewCursor::Move || CursorIndex == ViewCursor::AddOrCopy;
    if (CursorIndex == ViewCursor::Arrow && ActionState != ToolState::RegionShown) {
        ActionState = ToolState::Idle;
    } else if (IsHandleCursor(CursorIndex, ActionState)) {
        PrevActionState = ActionState;
        ActionState = ToolState::HandleDrag;
        BeginTrackOf(FirstSelected(), nFlags, point.x, point.y);
    } else if (overShape && ActionState != ToolState::RegionShown) {
        PrevActionState = ActionState;
        ShapeInMaking = shape;
        CBaseObj* first = FirstSelected();
        if (!first)
            ActionState = ToolState::PressOnShape;
        else if (ShapeInMaking == first)
            ActionState = ToolState::PressOnSelected;
        else
            ActionState = ctrl ? ToolState::PressToAdd : ToolState::PressOnShape;
    } else if (overShape) {
        if (CClipObj* frame = SelectedRegionFrame())
            BeginTrackOf(frame, nFlags, point.x, point.y);
    } else if (ActionState == ToolState::ConnectPointArmed) {
        Gdiplus::PointF p(float(point.x), float(point.y));
        PrevActionState = ToolState::ConnectPointArmed;
        ShapeInMaking = FindConnectionPointAt(&p);
        if (ShapeInMaking) {
            MarkerPoint = p;
            CursorIndex = ViewCursor::DragPoint;
            TrackedShape = ShapeInMaking;
            ShapeInMaking->BeginTrack(nFlags, int(p.X), int(p.Y));
            ActionState = ToolState::ConnectPointDrag;
        }
    } else {
        DrawingPress(nFlags, point);
    }
    // Embedded files are never active in place: nothing to close.
    // The cursor.
    MakeCursorCurrent(ViewCursor::None);
    // Ruler markers of the first selected shape.
    if (CBaseObj* first = FirstSelected())
        UpdateMarkersOf(first);
    Default();
}

void CKanvoView::OnMouseMove(UINT nFlags, CPoint point)
{
    const CPoint client = point;
    const bool buttonDown = (nFlags & MK_LBUTTON) != 0;
    const bool ctrl = (nFlags & MK_CONTROL) != 0;
    // A step of a drag under way, and a hover of the connection-point tool (its cross), repaint what
    // they change, and no more.
    CRect stepArea;
    CBaseObj* stepShape =
        ActionState == ToolState::HandleDrag || ActionState == ToolState::MoveSelection ? LiveTrackedShape() : nullptr;
    PartialStep = ActionState == ToolState::RubberBand ||
                  (ActionState == ToolState::ConnectPointArmed && !buttonDown) ||
                  (stepShape && DragStepArea(stepShape, &stepArea));
    struct StepEnd {
        bool& partial;
        ~StepEnd() { partial = false; }
    } stepEnd{PartialStep};
    // The old highlights go.
    InvalidateHighlights();
    SnapPointHighlight = Gdiplus::PointF(-1.0f, -1.0f);
    ClientToLogical(&point);
    point = vistrel::ClampPointToReadableRange(point);
    // One tracking step of a shape to the point. A step that would leave the shape where it cannot
    // be read back is taken back by a step to the point of the last one (handles and body follow
    // the pointer), which stays the tracked point.
    const CPoint readable = TrackPoint;
    auto track = [&](CBaseObj* shape) {
        shape->TrackMouse(nFlags, point.x, point.y);
        if (!vistrel::IsInReadableRange(*shape)) {
            shape->TrackMouse(nFlags, readable.x, readable.y);
            TrackPoint = readable;
        }
    };
    CKanvoDoc* doc = GetKanvoDocument();
    // A new guideline pulled out of a ruler.
    if (m_pFrame && doc && m_pFrame->GetRulerSplitter().IsRulerPressed()) {
        CRulerSplitterWnd& splitter = m_pFrame->GetRulerSplitter();
        NewGuideline = TRUE;
        auto* pulled = new CGuidelineObj(splitter.GetPressedRuler() == 1 ? TRUE : FALSE, GetViewClientRect(),
                                         GetDeviceScrollPosition(), doc);
        ClearDragGuidelines();
        ClearSelectedGuidelines();
        DragGuidelines.AddTail(pulled);
        splitter.ClearRulerPressed();
        InvalidateClient();
    }
    // A selected guideline starts to move.
    if (buttonDown && DragGuidelines.IsEmpty() && !SelectedGuidelines.IsEmpty()) {
        DragSource = SelectedGuidelines.GetHead();
        CGuidelineObj* copy = DragSource->Clone();
        if (copy) {
            copy->SetSelected(FALSE);
            DragGuidelines.AddTail(copy);
            GuidelineDrag = TRUE;
        }
    }
    // Dragged guidelines follow the point.
    if (!DragGuidelines.IsEmpty()) {
        for (POSITION pos = DragGuidelines.GetHeadPosition(); pos;) {
            CGuidelineObj* g = DragGuidelines.GetNext(pos);
            g->SetPositionFromView(float(g->IsHorizontal() ? point.y : point.x));
        }
        InvalidateClient();
    }
    // Tracking: the armed drawing tools snap.
    bool trackChanged = false;
    if (IsArmedToolState(ActionState))
        trackChanged = TrackDrawingPoint(point, buttonDown);
    else
        TrackPoint = point;
    // By state. A drag leaves the shapes unselected; one that pulls a new guideline out of a
    // ruler runs no rubber band.
    const bool pullingGuideline = NewGuideline != FALSE;
    switch (ActionState) {
    case ToolState::Idle:
        if (!buttonDown) {
            CursorIndex = ShapeAt(point) ? (ctrl ? ViewCursor::AddOrCopy : ViewCursor::Move) : ViewCursor::Arrow;
            if (CBaseObj* first = FirstSelected())
                first->TrackMouse(nFlags, point.x, point.y);
        } else {
            DeselectAll();
            if (!pullingGuideline) {
                CursorIndex = ViewCursor::CrossHair;
                PrevActionState = ToolState::Idle;
                ActionState = ToolState::RubberBand;
            }
        }
        break;
    case ToolState::RubberBand:
        MoveBand(client);
        break;
    case ToolState::PressOnShape:
        if (ShapeInMaking) {
            if (!(ShapeInMaking->SelectState & SELECT_SELECTED))
                Select(ShapeInMaking, FALSE);
            BeginTrackOf(ShapeInMaking, nFlags, PressPoint.x, PressPoint.y);
            track(ShapeInMaking);
        }
        ActionState = ToolState::MoveSelection;
        break;
    case ToolState::PressOnSelected:
        if (CBaseObj* first = FirstSelected()) {
            BeginTrackOf(first, nFlags, PressPoint.x, PressPoint.y);
            track(first);
        }
        ActionState = ToolState::MoveSelection;
        break;
    case ToolState::PressToAdd:
        if (ShapeInMaking) {
            Select(ShapeInMaking, TRUE);
            BuildMultiSelection(TRUE);
            if (CBaseObj* first = FirstSelected()) {
                BeginTrackOf(first, nFlags, PressPoint.x, PressPoint.y);
                track(first);
            }
            ActionState = ToolState::MoveSelection;
        }
        break;
    case ToolState::HandleDrag:
    case ToolState::MoveSelection:
        if (CBaseObj* tracked = LiveTrackedShape()) {
            track(tracked);
            // The area before the step and after it: glued connectors do not name theirs.
            CRect after;
            if (PartialStep && tracked == stepShape && DragStepArea(tracked, &after)) {
                for (CRect r : {stepArea, after}) {
                    LogicalToClientRect(&r);
                    InvalidateClientRect(r);
                }
            } else {
                InvalidateClient();
            }
        }
        break;
    case ToolState::ConnectPointArmed:
        if (!buttonDown) {
            MarkerPoint = Gdiplus::PointF(-1.0f, -1.0f);
            CursorIndex =
                ShapeAt(point) ? (ctrl ? ViewCursor::AddOrCopy : ViewCursor::Move) : ViewCursor::ConnectPointTool;
            Gdiplus::PointF p(float(point.x), float(point.y));
            if (FindConnectionPointAt(&p)) {
                MarkerPoint = p;
                CursorIndex = ViewCursor::DragPoint;
            }
        } else {
            DeselectAll();
            if (!pullingGuideline) {
                CursorIndex = ViewCursor::CrossHair;
                PrevActionState = ToolState::ConnectPointArmed;
                ActionState = ToolState::RubberBand;
            }
        }
        break;
    case ToolState::ConnectPointDrag:
        if (ShapeInMaking && ShapeInMaking == TrackedShape)
            track(ShapeInMaking);
        break;
    case ToolState::RegionShown:
        CursorIndex = ViewCursor::Arrow;
        if (CClipObj* frame = SelectedRegionFrame())
            frame->TrackMouse(nFlags, point.x, point.y);
        break;
    default:
        DrawingMove(nFlags, point, trackChanged);
        break;
    }
    // Ruler markers.
    if (trackChanged) {
        const Gdiplus::PointF t(float(TrackPoint.x), float(TrackPoint.y));
        UpdateRulers(3, GetDeviceScrollPosition(), 1, t, Gdiplus::PointF(), Gdiplus::PointF());
    } else if (IsDrawingStateOfTool(ActionState)) {
        if (doc && !doc->GetObjects().IsEmpty())
            UpdateMarkersOf(dynamic_cast<CBaseObj*>(doc->GetObjects().GetTail()));
    } else if (buttonDown) {
        if (CBaseObj* first = FirstSelected())
            UpdateMarkersOf(first);
    }
    // Cursor and the new highlights.
    MakeCursorCurrent(ViewCursor::None);
    InvalidateHighlights();
    Default();
}

void CKanvoView::MoveBand(CPoint client)
{
    CRect old = BandRect;
    LogicalToClientRect(&old);
    old.InflateRect(1, 1);
    InvalidateClientRect(old);
    BandRect = CRect(PressPoint, TrackPoint);
    BandRect.NormalizeRect();
    CRect now = BandRect;
    LogicalToClientRect(&now);
    now.InflateRect(1, 1);
    InvalidateClientRect(now);
    AutoscrollTest(client);
}

void CKanvoView::OnLButtonUp(UINT nFlags, CPoint point)
{
    const bool ctrl = (nFlags & MK_CONTROL) != 0;
    // Highlights and autoscroll end.
    InvalidateHighlights();
    HighlightPoints.clear();
    if (m_hWnd)
        KillTimer(kAutoscrollTimer);
    // Page point; the marks go; button up.
    ClientToLogical(&point);
    point = vistrel::ClampPointToReadableRange(point);
    SnapPointHighlight = Gdiplus::PointF(-1.0f, -1.0f);
    MarkerPoint = Gdiplus::PointF(-1.0f, -1.0f);
    TrackPoint = point;
    MouseDown = FALSE;
    // Guidelines. The release of a guideline pulled out of a ruler selects no shape.
    const bool pulledGuideline = NewGuideline != FALSE;
    ReleaseGuidelines();
    // By state.
    const int x = point.x, y = point.y;
    switch (ActionState) {
    case ToolState::HandleDrag:
        if (CBaseObj* tracked = LiveTrackedShape())
            tracked->EndTrack(nFlags, x, y);
        TrackedShape = nullptr;
        ActionState = PrevActionState;
        UpdateCursorForState(x, y);
        break;
    case ToolState::MoveSelection:
        if (CBaseObj* tracked = LiveTrackedShape())
            EndMove(tracked, nFlags, point, ctrl);
        TrackedShape = nullptr;
        ShapeInMaking = nullptr;
        ActionState = PrevActionState;
        UpdateCursorForState(x, y);
        break;
    case ToolState::PressOnSelected:
        if (PrevActionState == ToolState::ConnectPointArmed && ctrl) {
            AddConnectPointAt(x, y);
        } else if (CBaseObj* first = FirstSelected()) {
            if (auto* multi = first->TypeCode == TYPE_MULSEL ? dynamic_cast<CMulSelObj*>(first) : nullptr) {
                // A multiple selection that has ended is out of the document and holds no member:
                // nothing else refers to it.
                bool ended;
                if (ctrl) {
                    ended = multi->RemoveMemberAt(x, y) != FALSE;
                } else {
                    multi->InvalidateOffset(0, 0);
                    multi->Dissolve();
                    ended = !Selection.Find(multi) && !multi->GetMemberCount();
                }
                if (ended) {
                    ForgetShape(multi);
                    delete multi;
                }
            } else {
                Deselect(first);
                first->InvalidateOffset(0, 0);
            }
        }
        ShapeInMaking = nullptr;
        ActionState = PrevActionState;
        break;
    case ToolState::PressOnShape:
    case ToolState::PressToAdd:
        if (FirstSelected() && ctrl && PrevActionState == ToolState::ConnectPointArmed) {
            AddConnectPointAt(x, y);
        } else {
            ShapeInMaking = nullptr;
            ClickSelect(nFlags, x, y);
        }
        ActionState = PrevActionState == ToolState::ConnectPointArmed ? ToolState::ConnectPointArmed : ToolState::Idle;
        break;
    case ToolState::RubberBand: {
        CRect band(PressPoint, TrackPoint);
        band.NormalizeRect();
        LogicalToClientRect(&band);
        SelectInRect(band);
        BandRect.SetRectEmpty();
        band.InflateRect(2, 2);
        InvalidateClientRect(band);
        CursorIndex = ViewCursor::Arrow;
        ActionState = PrevActionState;
        break;
    }
    case ToolState::ConnectPointArmed:
        if (!pulledGuideline)
            ClickSelect(nFlags, x, y);
        break;
    case ToolState::ConnectPointDrag:
        if (ShapeInMaking && ShapeInMaking == TrackedShape)
            ShapeInMaking->EndTrack(nFlags, x, y);
        if (ShapeInMaking)
            ActionState = ToolState::ConnectPointArmed;
        TrackedShape = nullptr;
        break;
    case ToolState::RegionShown:
        if (CClipObj* frame = SelectedRegionFrame(); frame && frame == TrackedShape)
            frame->EndTrack(nFlags, x, y);
        TrackedShape = nullptr;
        break;
    case ToolState::Idle:
    case ToolState::ConnectorArmed:
    case ToolState::LineArmed:
    case ToolState::RectangleArmed:
    case ToolState::EllipseArmed:
    case ToolState::BezierArmed:
    case ToolState::ArcArmed:
        if (!pulledGuideline)
            ClickSelect(nFlags, x, y);
        break;
    case ToolState::RegionArmed:
    case ToolState::CurveArmed:
        break;
    default:
        DrawingRelease(nFlags, point);
        break;
    }
    // The gallery drop.
    GalleryDrop(point);
    // The marker lines go.
    if (FirstSelected()) {
        UpdateRulers(2, GetDeviceScrollPosition(), 0, Gdiplus::PointF(), Gdiplus::PointF(), Gdiplus::PointF());
        UpdateRulers(1, GetDeviceScrollPosition(), 0, Gdiplus::PointF(), Gdiplus::PointF(), Gdiplus::PointF());
    }
    // Capture and cursor.
    if (m_hWnd && GetCapture() == this)
        ReleaseCapture();
    MakeCursorCurrent(ViewCursor::None);
    Default();
}

// The end of a move: a Ctrl-drag beyond the copy distance drops a copy and puts the dragged shapes
// back; anything else (also a shape that cannot be copied) is an ordinary move.
void CKanvoView::EndMove(CBaseObj* tracked, UINT flags, CPoint point, bool ctrl)
{
    CKanvoDoc* doc = GetKanvoDocument();
    const int dx = point.x - PressPoint.x, dy = point.y - PressPoint.y;
    CBaseObj* copy = nullptr;
    if (ctrl && doc && (std::abs(dx) > kCopyDistance || std::abs(dy) > kCopyDistance))
        copy = tracked->Clone(doc);
    if (!copy) {
        tracked->EndTrack(flags, point.x, point.y);
        return;
    }
    // The drag is cancelled in the source and in its copy alike: a drag that changed the source as
    // it went (a connector's segment under the press) leaves both as the source was.
    tracked->ResetTrack();
    doc->AddObject(copy);
    copy->ResetTrack();
    // No further than where the copy can be read back; it has the dragged frame of its source.
    const Gdiplus::PointF d = vistrel::ClampMoveToReadableRange(*copy, Gdiplus::PointF(float(dx), float(dy)), false);
    copy->Offset(int(d.X), int(d.Y));
    copy->GetBounds(nullptr, TRUE);
    copy->UpdateShadowAnchor();
    copy->UpdateBounds();
    Select(copy, FALSE);
}

void CKanvoView::AddConnectPointAt(int x, int y)
{
    CBaseObj* first = FirstSelected();
    if (!first || !(first->TypeCode & TYPE_CONNECT_TARGET) || (first->TypeCode & TYPE_GROUP_FAMILY))
        return;
    auto* extended = dynamic_cast<CExtendObj*>(first);
    if (!extended)
        return;
    extended->AddConnectPoint(x, y);
    if (CKanvoDoc* doc = GetKanvoDocument())
        doc->GetUndoStack().AddAction("Add Connect Dot");
}

void CKanvoView::ReleaseGuidelines()
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (GuidelineDrag) {
        // The guideline that was dragged gives way to its copy; other selected ones stay.
        if (doc && DragSource) {
            if (POSITION at = SelectedGuidelines.Find(DragSource))
                SelectedGuidelines.RemoveAt(at);
            doc->DeleteGuideline(DragSource);
        }
        for (POSITION pos = DragGuidelines.GetHeadPosition(); pos;) {
            CGuidelineObj* g = DragGuidelines.GetNext(pos);
            if (doc) {
                doc->AddGuideline(g);
                SelectedGuidelines.AddTail(g);
                g->SetSelected(TRUE);
            } else {
                delete g;
            }
        }
        DragGuidelines.RemoveAll();
        DragSource = nullptr;
        GuidelineDrag = FALSE;
        InvalidateClient();
        return;
    }
    for (POSITION pos = DragGuidelines.GetHeadPosition(); pos;) {
        CGuidelineObj* g = DragGuidelines.GetNext(pos);
        if (NewGuideline && doc) {
            doc->AddGuideline(g);
            SelectedGuidelines.AddTail(g);
            g->SetSelected(TRUE);
            InvalidateClient();
        } else {
            delete g;
        }
    }
    NewGuideline = FALSE;
    DragGuidelines.RemoveAll();
}

void CKanvoView::EndTextEdit()
{
    // The text keeps what the edit gave it; the step is recorded once the selection is gone.
    UnselectListed(true);
    if (CKanvoDoc* doc = GetKanvoDocument())
        doc->GetUndoStack().AddAction("Edit Text");
    EditMode = ViewEditMode::None;
}

void CKanvoView::RemoveRegionFrame()
{
    CClipObj* frame = SelectedRegionFrame();
    if (!frame)
        return;
    ForgetShape(frame);
    if (CKanvoDoc* doc = GetKanvoDocument())
        doc->RemoveObject(frame);
    // Out of the document the frame belongs to nobody.
    delete frame;
    if (m_hWnd) {
        KillTimer(kRegionFrameTimer);
        Invalidate(FALSE);
    }
}
