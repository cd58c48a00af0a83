// The drawing tools' share of the view's left-button handlers: the text tool's press, the snap of
// the tracked point while a tool is armed, the autoscroll of a rubber band and the gallery drop.

#include "document/kanvo_doc.h"
#include "document/library_file.h"
#include "document/undo_stack.h"
#include "editor/kanvo_view.h"
#include "editor/main_frame.h"
#include "platform/win/common_dialogs.h"
#include "platform/win/dialog.h"
#include "platform/win/toolbar.h"
#include "shapes/back_obj.h"
#include "shapes/clip_obj.h"
#include "shapes/ddb_obj.h"
#include "shapes/meta_obj.h"
#include "shapes/pack_obj.h"
#include "shapes/shape_registry.h"
#include "shapes/undo_steps.h"
#include "shapes/vector_rect.h"

#include <cstdlib>

// The text tool serves once: the Text dialog for a new text at the point, then the select tool.
void CKanvoView::DrawingPress(UINT, CPoint point)
{
    if (ActionState == ToolState::TextArmed) {
        AddTextAt(point.x, point.y);
        ActionState = ToolState::Idle;
        ToolId = 1;
    }
    // The curve starts at the press.
    if (ActionState == ToolState::CurveArmed && StartShape(MakeDrawnShape(ToolState::CurveArmed)))
        ActionState = ToolState::CurveDrawing;
}

namespace {

// The smart connector appears once the drag is farther than this from the press on an axis.
constexpr int kConnectorStart = 10;

} // namespace

void CKanvoView::DrawingMove(UINT flags, CPoint point, bool moved)
{
    if (ActionState == ToolState::RegionArmed || ActionState == ToolState::RegionOpening) {
        MoveRegionFrame(flags, point);
        return;
    }
    const bool buttonDown = (flags & MK_LBUTTON) != 0;
    const ViewCursor armedCursor = ArmedCursor(ActionState);
    if (armedCursor != ViewCursor::None) {
        if (!moved)
            return;
        // The connector needs a drag of more than 10 px before anything happens.
        if (ActionState == ToolState::ConnectorArmed && std::abs(TrackPoint.x - PressPoint.x) <= kConnectorStart &&
            std::abs(TrackPoint.y - PressPoint.y) <= kConnectorStart)
            return;
        // The tool's cursor; 2. with the button up the selected shape's handles still answer.
        CursorIndex = armedCursor;
        if (!buttonDown) {
            if (!Selection.IsEmpty())
                Selection.GetHead()->TrackMouse(flags, TrackPoint.x, TrackPoint.y);
            return;
        }
        // The first drag makes the shape (the curve is made by its press). Only a drag pressed in
        // the view does: one pressed elsewhere that crosses the view has no press point here, and
        // its release, elsewhere too, would never finish the shape.
        if (ActionState == ToolState::CurveArmed || !MouseDown)
            return;
        CBaseObj* shape = MakeDrawnShape(ActionState);
        if (!StartShape(shape))
            return;
        if (ActionState == ToolState::ConnectorArmed)
            shape->TrackMouse(flags, TrackPoint.x, TrackPoint.y);
        ActionState = DrawingStateOf(ActionState);
        return;
    }
    if (!IsDrawingStateOfTool(ActionState))
        return;
    // The drawing states size the shape their drag made, and only that one.
    CBaseObj* shape = DrawnShape();
    if (!shape) {
        AbandonDrawing();
        return;
    }
    if (ActionState == ToolState::CurveDrawing) {
        shape->TrackMouse(flags, TrackPoint.x, TrackPoint.y);
        return;
    }
    if (!buttonDown)
        return;
    if (ActionState == ToolState::LineDrawing && (flags & MK_SHIFT)) {
        // Shift keeps the line horizontal or vertical.
        if (std::abs(TrackPoint.y - PressPoint.y) <= std::abs(TrackPoint.x - PressPoint.x))
            TrackPoint.y = PressPoint.y;
        else
            TrackPoint.x = PressPoint.x;
    }
    shape->TrackMouse(flags, TrackPoint.x, TrackPoint.y);
}

void CKanvoView::DrawingRelease(UINT flags, CPoint point)
{
    if (ActionState == ToolState::RegionOpening) {
        OpenRegionFrame(point);
        return;
    }
    if (!IsDrawingStateOfTool(ActionState))
        return;
    CBaseObj* shape = DrawnShape();
    if (!shape) {
        AbandonDrawing();
        return;
    }
    // The shape finishes itself (and records its step); the curve adds a point and goes on.
    shape->EndTrack(flags, point.x, point.y);
    if (ActionState == ToolState::CurveDrawing)
        return;
    ShapeInMaking = nullptr;
    ActionState = ArmedStateOf(ActionState);
}

// The shape left the document (undo, delete) or is no longer the last one: the drag ends here and
// the tool is armed again.
void CKanvoView::AbandonDrawing()
{
    ShapeInMaking = nullptr;
    ActionState = ArmedStateOf(ActionState);
}

// A new shape goes last into the document with the styles for new shapes.
bool CKanvoView::StartShape(CBaseObj* shape)
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (!shape)
        return false;
    if (!doc) {
        delete shape;
        return false;
    }
    doc->AddObject(shape);
    shape->SetFillInfo(&DefaultRegion);
    shape->SetLineInfo(&DefaultLine);
    shape->SetShadowInfo(&DefaultShadow);
    ShapeInMaking = shape;
    return true;
}

namespace {

// A region frame is never narrower or lower than this.
constexpr int kMinimumFrameSide = 10;
constexpr UINT kRegionFramePeriod = 800;

} // namespace

// The frame of the save-region tool dragged open (RegionArmed, then RegionOpening).
void CKanvoView::MoveRegionFrame(UINT flags, CPoint point)
{
    auto invalidate = [this](CRect r) {
        LogicalToClientRect(&r);
        r.InflateRect(2, 2);
        InvalidateClientRect(r);
    };
    if (ActionState == ToolState::RegionArmed) {
        if (!(flags & MK_LBUTTON))
            return;
        ToolRect = CRect(PressPoint, TrackPoint);
        invalidate(ToolRect);
        ActionState = ToolState::RegionOpening;
        return;
    }
    invalidate(ToolRect);
    ToolRect.right = point.x;
    ToolRect.bottom = point.y;
    invalidate(ToolRect);
}

// The release: the frame, at least 10 px a side, added and selected; its timer runs.
void CKanvoView::OpenRegionFrame(CPoint point)
{
    CKanvoDoc* doc = GetKanvoDocument();
    ToolRect = CRect(PressPoint, point);
    ToolRect.NormalizeRect();
    if (ToolRect.Width() < kMinimumFrameSide)
        ToolRect.right = ToolRect.left + kMinimumFrameSide;
    if (ToolRect.Height() < kMinimumFrameSide)
        ToolRect.bottom = ToolRect.top + kMinimumFrameSide;
    if (doc) {
        auto* frame = new CClipObj(ToolRect.TopLeft(), ToolRect.BottomRight());
        doc->AddAndSelectObject(frame);
        const Gdiplus::PointF centre(float((ToolRect.left + ToolRect.right) / 2),
                                     float((ToolRect.top + ToolRect.bottom) / 2));
        frame->SetPosition(centre, float(ToolRect.Width()), float(ToolRect.Height()), 0);
    }
    if (m_hWnd) {
        SetTimer(kRegionFrameTimer, kRegionFramePeriod);
        Invalidate(FALSE);
    }
    ActionState = ToolState::RegionShown;
    ToolRect = CRect(0, 0, 0, 0);
}

bool CKanvoView::TrackDrawingPoint(CPoint point, bool buttonDown)
{
    bool moved = SnapPoint(point.x, point.y) != FALSE;
    // Lines start on a connection point of a shape that is not selected.
    if (!buttonDown && StartsOnConnectPoint(ActionState)) {
        Gdiplus::PointF p(float(TrackPoint.x), float(TrackPoint.y));
        CBaseObj* target = FindConnectionPointAt(&p);
        if (target && !(target->SelectState & SELECT_SELECTED)) {
            TrackPoint = CPoint(int(p.X), int(p.Y));
            SnapPointHighlight = p;
            moved = true;
        }
    }
    return moved;
}

namespace {

// The background item that stands for no background.
constexpr const char* kNoBackground = "0.emf";

} // namespace

// Only the gallery of the view's own frame drops here, and only while its drag is pending: a
// release that comes from anywhere else (another control's gallery included) inserts nothing.
void CKanvoView::GalleryDrop(CPoint point)
{
    if (!m_pFrame)
        return;
    CTemplateBar& bar = m_pFrame->GetTemplateBar();
    CQmListCtrl& gallery = bar.GetGallery();
    if (!gallery.IsDragging())
        return;
    // A region frame shown goes, and the select tool is armed.
    if (dynamic_cast<CClipObj*>(FirstSelected())) {
        RemoveRegionFrame();
        ActionState = ToolState::Idle;
        ToolId = 1;
    }
    // A copy of the item dropped, marked with its library and index. No open library, an index
    // outside it or an item that cannot be copied: nothing is added and nothing recorded.
    CKanvoDoc* doc = GetKanvoDocument();
    CLibraryFile* library = bar.GetCurrentLibrary();
    CBaseObj* item = library ? library->GetItem(gallery.GetDragItem()) : nullptr;
    CBaseObj* c = item && doc ? item->Clone(doc) : nullptr;
    if (!c) {
        gallery.EndDragging();
        return;
    }
    CString info;
    info.Format("%d,%d", bar.GetCurrentLibraryId(), gallery.GetDragItem());
    c->SetTemplateInfo(info);
    if (c->ClassName != "CBackObj") {
        // An ordinary template: selected, sized by the zoom and centred on the drop point.
        doc->AddAndSelectObject(c);
        c->SetTextInfo(&DefaultText);
        gallery.EndDragging();
        const float zoom = doc->GetZoom();
        // A group takes the zoom as a whole: its members follow its frame by their ratios. At
        // 100 % it stays as the library holds it.
        if (CPackObj* pack = CPackObj::AsPack(c)) {
            if (zoom != 1.0f)
                pack->ResizeAboutCentre(c->Width * (zoom - 1), c->Height * (zoom - 1));
        } else {
            c->SetSize(c->Width * zoom, c->Height * zoom, c->CenterX, c->CenterY);
        }
        c->GetBounds(nullptr, TRUE);
        c->UpdateShadowAnchor();
        c->MoveCenterTo(Gdiplus::PointF(float(point.x), float(point.y)));
        if ((c->TypeCode & TYPE_CONNECT_TARGET) && !(ViewFlags & kShowConnectPoints))
            HideConnectPointsOf(c, TRUE);
        c->UpdateBounds();
        c->InvalidateOffset(0, 0);
    } else {
        // A page background.
        PlaceBackground(c);
    }
    // One undo step for the new background.
    doc->AddActionById(STEP_ADD_BACKGROUND);
}

// The old background goes; the item becomes the new one over the zoomed page, unless it is the
// item that stands for none, which is not kept.
void CKanvoView::PlaceBackground(CBaseObj* item)
{
    delete BackgroundShape;
    BackgroundShape = nullptr;
    auto* background = dynamic_cast<CBackObj*>(item);
    CKanvoDoc* doc = GetKanvoDocument();
    if (!background || !doc || background->FileName == kNoBackground) {
        delete item;
        InvalidateClient();
        return;
    }
    BackgroundShape = background;
    const Gdiplus::SizeF extent = doc->GetPageExtent();
    const Gdiplus::PointF centre(extent.Width * 0.5f, extent.Height * 0.5f);
    const float zoom = doc->GetZoom();
    background->SetPosition(centre, doc->m_PageInfo.PageWidth * zoom, doc->m_PageInfo.PageHeight * zoom, 0);
    background->MoveCenterTo(centre);
    background->UpdateBounds();
    background->InvalidateOffset(0, 0);
}

namespace {

constexpr UINT kPictureFilterString = 51601;
// Filters 1 to 5 are pictures, 6 and 7 metafiles.
constexpr DWORD kLastPictureFilter = 5;

} // namespace

void CKanvoView::OnInsertPicture()
{
    CKanvoDoc* doc = GetKanvoDocument();
    if (!doc)
        return;
    // The open dialog.
    CString filter;
    AfxLoadString(kPictureFilterString, filter);
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter.GetString(), this);
    dialog.m_ofn.nFilterIndex = 1;
    if (dialog.DoModal() != IDOK)
        return;
    // The shape by the filter chosen, at the page point of (50, 50).
    CPoint at(50, 50);
    ClientToLogical(&at);
    const CString path = dialog.GetPathName();
    BOOL loaded = FALSE;
    CBaseObj* shape = nullptr;
    if (dialog.m_ofn.nFilterIndex <= kLastPictureFilter) {
        auto* picture = new CImageObj(at, CPoint(0, 0));
        picture->SetDocument(doc);
        loaded = picture->LoadFromFile(path);
        shape = picture;
    } else {
        auto* metafile = new CMetaObj(at, CPoint(0, 0));
        metafile->SetDocument(doc);
        loaded = metafile->LoadFromFile(path);
        shape = metafile;
    }
    // A file that does not load adds nothing: no empty shape, no step.
    if (!loaded) {
        delete shape;
        AfxMessageBox((CString("Unable to read the picture file ") + path + ".").GetString(), MB_OK);
        return;
    }
    // Added, selected, shown, recorded.
    doc->AddAndSelectObject(shape);
    shape->UpdateBounds();
    shape->InvalidateOffset(0, 0);
    doc->GetUndoStack().AddAction("Insert Image");
}
