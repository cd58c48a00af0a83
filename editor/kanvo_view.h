#pragma once
// The editing view of a drawing: a scroll view over the whole canvas (page plus margins) in the
// bottom-right pane of the frame's ruler splitter. It holds the editor's working state (tool state,
// selection, default styles for new shapes, cursors, highlights), paints the drawing off-screen,
// keeps canvas, scroll bars and rulers in step with the zoom, and prints.

#include "editor/rich_text_editor.h"
#include "editor/selection_list.h"
#include "platform/afx/oblist.h"
#include "platform/gfx/gdiplus_fwd.h"
#include "platform/win/scroll_view.h"
#include "shapes/kanvo_services.h"
#include "shapes/style_records.h"

#include <memory>
#include <vector>

class CBackObj;
class CBaseObj;
class CClipObj;
class CGuidelineObj;
class CKanvoDoc;
class CMainFrame;
class CPrintInfo;

// The largest grid cell drawn, in pixels at the current zoom: the tile of one cell is replayed
// into a bitmap of its size at every paint (the drawing layer replays no larger one).
constexpr float kMaxGridCellSize = 8192.0f;

// The subdivisions drawn in a grid cell cellSide pixels wide: the page's count, but no more
// than one a pixel (a count under 2 draws none).
int GridSubdivisionsDrawn(int subdivisions, float cellSide);

class CKanvoView : public CScrollView, public IKanvoView {
    DECLARE_DYNCREATE(CKanvoView)

public:
    CKanvoView();
    ~CKanvoView() override;

    CKanvoDoc* GetKanvoDocument() const;

    // Services for shapes (kanvo_view.cpp; AddTextAt in kanvo_view_format.cpp).
    void LogicalToClientRect(CRect* rect) override;
    void InvalidateClientRect(const CRect& rect) override;
    ToolState GetActionState() const override { return ActionState; }
    ToolState GetPrevActionState() const override { return PrevActionState; }
    void SetCursorIndex(ViewCursor cursor) override { CursorIndex = cursor; }
    void AddHighlightPoint(const Gdiplus::PointF& p) override { HighlightPoints.push_back(p); }
    void ClearHighlightPoints() override { HighlightPoints.clear(); }
    void SetMarkerPoint(const Gdiplus::PointF& p) override { MarkerPoint = p; }
    void AddTextAt(int x, int y) override;
    void TrackContextMenu(UINT menuId, CPoint clientPoint) override;
    CRect GetViewClientRect() const override;
    CPoint GetViewScrollPosition() const override;

    // Client to page coordinates, in place (kanvo_view.cpp).
    void ClientToLogical(CPoint* point);
    void ClientToLogicalRect(CRect* rect);

    // Selection (services for shapes and the document, and the view's own commands), its hit
    // searches, guidelines and queries: kanvo_view_select.cpp.
    void Select(CBaseObj* shape, BOOL add) override;
    void Deselect(CBaseObj* shape) override;
    void DeselectAll() override;
    void ReleaseSelection() override;
    BOOL IsSelected(CBaseObj* shape) override;
    void BuildMultiSelection(BOOL adoptRotation) override;
    void RebuildMultiSelection() override;
    std::vector<CBaseObj*> GetSelection() override;
    void ClearSelectionList() override;
    void ForgetGuidelines() override;
    void RestoreSelectionList(const std::vector<CBaseObj*>& shapes) override;
    CRect GetPasteRect() override;
    CPoint ClientToPagePoint(CPoint client) override
    {
        ClientToLogical(&client);
        return client;
    }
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

    // Window and framework handlers (kanvo_view.cpp; the scroll handlers in kanvo_view_zoom.cpp).
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnInitialUpdate() override;
    void OnSize(UINT nType, int cx, int cy);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    // Every scroll, whatever moved it (wheel, keys, the bars, autoscroll), ends with both rulers
    // at the position reached.
    BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE) override;
    // Scroll view mapping; a printer gets 100 page units per inch from the page's margins.
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

    // Painting: the fourteen layers through the off-screen context (kanvo_view_paint.cpp).
    void OnDraw(CDC* pDC) override;

    // Scrolling and zoom (kanvo_view_zoom.cpp; OnPageSetup in kanvo_view_format.cpp,
    // GetDefaultTextFont in kanvo_view.cpp).
    // Hands the page geometry with the scroll position and markers to the frame's rulers (mode 2
    // the horizontal ruler, 1 the vertical one, 3 the marker lines only).
    void UpdateRulers(int mode, CPoint scroll, int count, Gdiplus::PointF p1, Gdiplus::PointF p2, Gdiplus::PointF p3);
    // Both rulers with the current scroll position and no markers.
    void UpdateBothRulers();
    void UpdateScrollSizes() override;
    void BuildGridTile() override;
    void DrawGrid(Gdiplus::Graphics* graphics);
    // The side of a grid cell in page units; 0 when no grid can be drawn.
    float GridCellSize();
    // -1 page width, -2 whole page, -3 the Scale Factor dialog, -4 zoom-box entry 9, else the factor.
    // FALSE, with nothing changed, before the first update or when the zoom reached is not a
    // positive number.
    BOOL SetZoom(float factor) override;
    void InvalidateClient() override;
    void OnPageSetup();
    void SetViewZoom(float zoom, int zoomBoxIndex) override;
    BOOL SelectZoomBoxEntry(int index) override;
    void UpdatePageDisplay() override;
    BOOL RepaintRulers() override;
    ViewEditMode GetEditMode() const override { return EditMode; }
    void GetDefaultTextFont(CString* face, int* size) const override;
    void ArmSelectTool() override { OnSelectTool(); }

    // Printing (kanvo_view_printing.cpp) and the page picture (kanvo_view_page_picture.cpp);
    // DrawPage and DrawPageArea, shared with painting, in kanvo_view_paint.cpp.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    // A 24-bit picture of the page without its margins, owned by the caller: at the current zoom
    // (FALSE) or on the default printer's paper (TRUE), the drawing as printed (no selection or
    // connection-point marks). Null when it cannot be made.
    HBITMAP RenderPageBitmap(BOOL printerPaper) override;
    // The same picture as opaque 0xAARRGGBB pixels, for a caller that encodes them or keeps them
    // as a picture: they are not premultiplied into a bitmap to be unpremultiplied again. Empty
    // when the picture cannot be made.
    vistrel::PixelBuffer RenderPagePixels(BOOL printerPaper);
    CWnd* GetViewWindow() override { return this; }
    void DrawPage(CDC* ctx) override;
    // DrawPage for a paint of area (logical units) only: shapes wholly outside it are not drawn.
    void DrawPageArea(CDC* ctx, const CRect* area);
    // Sets the default printer's paper from the page record; the paper size in hundredths of an
    // inch (the page's own size in pixels for a custom page), empty without a printer.
    CSize GetPrinterPaperSize();

    // Edit commands (kanvo_view_edit.cpp; Insert Object and the focus in kanvo_view_ole.cpp):
    // through the document's clipboard and undo stack, or to the text editor while a text is
    // edited in place.
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    // Paste with the first pasted shape centred on the right-click point.
    void PasteAtMenuPoint();
    // Deletes the selected shapes, connectors let go first.
    void DeleteSelection();
    void OnEditUndo();
    void OnEditRedo();
    // Every shape selected and gathered, in the tool states that allow it.
    void SelectAllShapes();
    // Display switches of the page and the view.
    void ToggleGrid();
    void ToggleRuler();
    void ToggleGuidelines();
    void ToggleConnectPoints();
    // Shows or hides the connection points of a shape, of a group's or a multiple selection's
    // members at any depth.
    void HideConnectPointsOf(CBaseObj* shape, BOOL hide);
    // The document's snap mode between "snapgrid" and none.
    void OnSnapGrid();
    void OnFilePrintSetup();
    void OnFileSaveAs();
    void OnFormatShapes();
    // Update handlers: enabling, checks and the Undo and Redo texts.
    void OnUpdateNeedsSelection(CCmdUI* pCmdUI);
    void OnUpdateEditPaste(CCmdUI* pCmdUI);
    void OnUpdateEditUndo(CCmdUI* pCmdUI);
    void OnUpdateEditRedo(CCmdUI* pCmdUI);
    void OnUpdateSelectAll(CCmdUI* pCmdUI);
    void OnUpdateGrid(CCmdUI* pCmdUI);
    void OnUpdateRuler(CCmdUI* pCmdUI);
    void OnUpdateGuidelines(CCmdUI* pCmdUI);
    void OnUpdateConnectPoints(CCmdUI* pCmdUI);
    void OnUpdateSnapGrid(CCmdUI* pCmdUI);
    // Insert Object: asks for any file and embeds it at the page point of client (50, 50),
    // selected, recording "Add Ole Object"; a file that cannot be embedded gives string 102 and
    // leaves the document as it was.
    void OnInsertObject();
    // The focus back: private copies of embedded files changed meanwhile come back.
    void OnSetFocus(CWnd* pOldWnd);
    // The tool commands and their check states (kanvo_view_tool_machine.cpp; OnInsertPicture in
    // kanvo_view_tool_mouse.cpp, RemoveRegionFrame in kanvo_view_mouse.cpp). A tool stays armed
    // until another is chosen.
    void OnSelectTool();
    void OnRectangleTool();
    void OnEllipseTool();
    void OnLineTool();
    void OnArcTool();
    void OnBezierTool();
    void OnCurveTool();
    void OnConnectorTool();
    void OnConnectPointTool();
    void OnTextTool();
    void OnSaveRegionTool();
    void OnUpdateSelectTool(CCmdUI* pCmdUI);
    void OnUpdateRectangleTool(CCmdUI* pCmdUI);
    void OnUpdateEllipseTool(CCmdUI* pCmdUI);
    void OnUpdateLineTool(CCmdUI* pCmdUI);
    void OnUpdateConnectorTool(CCmdUI* pCmdUI);
    void OnUpdateTextTool(CCmdUI* pCmdUI);
    // Makes a cursor current (None: CursorIndex's); CursorIndex itself stays.
    void MakeCursorCurrent(ViewCursor cursor);
    // CursorIndex for the current state after a drag or a key move, at a page point; the cursor
    // is not made current.
    void UpdateCursorForState(int x, int y);
    // Sets TrackPoint to the point, reduced to the 5 px grid while grid snapping is on; FALSE when
    // that leaves TrackPoint where it was.
    BOOL SnapPoint(int x, int y);
    // Repaints the squares round the highlight marks; the marks stay.
    void InvalidateHighlights();
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    // The region frame when it is the one selected shape, else null.
    CClipObj* SelectedRegionFrame();
    // Command 32851: a picture or metafile file chosen in the open dialog goes in at the top left
    // of the window, selected; a file that cannot be read adds nothing and says so.
    void OnInsertPicture();
    // Takes the selected region frame out of the document, frees it and stops its timer.
    void RemoveRegionFrame();

    // The left button: selecting, moving, copying, handle and guideline drags, the drawing tools
    // (kanvo_view_mouse.cpp).
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    // Text-edit mode ends: the selection goes and "Edit Text" is recorded.
    void EndTextEdit();

    // Keys, double click, right click and timers (kanvo_view_keys.cpp).
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    // Moves the first selected shape and records "Move" (not while a text is edited in place).
    void NudgeSelection(int dx, int dy);
    // Turns the first selected shape by a degree (a smart connector is moved instead) and
    // records "Rotate".
    void KeyRotateSelection(BOOL clockwise, int dx, int dy);
    // Saves the selected region frame as a picture and takes it away; FALSE, with the frame kept,
    // when there is none or the save was cancelled or failed.
    BOOL SaveRegionFrame();

    // Arrange commands (kanvo_view_arrange.cpp; the flips in kanvo_view_flip.cpp). Group gathers
    // a multiple selection into a new group; Ungroup gives a selected group's members back,
    // selected together, and records its step in every case.
    void GroupSelection();
    void UngroupSelection();
    // Every selected shape turned by 90 degrees about its pivot, its bounds stored again.
    void RotateSelectionLeft();
    void RotateSelectionRight();
    // Stacking of the first selected shape. Forward and Backward move it past the next shape
    // that overlaps it, and do nothing (no step) when none does. The z values follow the order.
    void BringToFront();
    void SendToBack();
    void BringForward();
    void SendBackward();
    // 32882 to 32885: one pixel left, right, up, down.
    void OnNudgeCommand(UINT id);
    // 32807 and 32809 centre the first selected shape on the canvas (glued connectors follow);
    // the other alignment ids go to a selected multiple selection.
    void OnAlignCommand(UINT id);
    // Mirrors the one selected bitmap picture on the interface thread, then records the step;
    // any other shape records the step alone. A metafile picture cannot be mirrored: the commands
    // are greyed for it and do nothing.
    void FlipHorizontal();
    void FlipVertical();
    void OnUpdateGroup(CCmdUI* pCmdUI);
    void OnUpdateUngroup(CCmdUI* pCmdUI);
    void OnUpdateOneSelected(CCmdUI* pCmdUI);
    void OnUpdateAnySelected(CCmdUI* pCmdUI);
    void OnUpdateFlip(CCmdUI* pCmdUI);

    // Format and dialog commands (kanvo_view_format.cpp), each through its runner in the dialog
    // seam (dialog_runners.h); with no runner a call opens, changes and records nothing.
    void OnFormatLine();
    void OnFormatFill();
    void OnFormatShadow();
    // The protection bits of the last selected entry; a multiple selection shows the bits all its
    // members share and gives each member the bits the user changed.
    void OnFormatProtection();
    void OnColorSchemes();
    // The Text dialog on the selected text shape or on the first label of the selected shape.
    void EditSelectedText() override;
    void OnInsertHyperlink();
    // The page picture goes to the dialog, which owns it.
    void OnFullScreen();
    void OnAbout();
    void OnAppAbout();
    // The numbered dialogs of automation: 0 open, 1 save as, 2 print, 3 print setup, 4 page
    // setup, 5 line, 6 shadow, 7 text, 8 protection; another number says it has none.
    void OpenDialogByNumber(int n);
    // Whether the dialog that a command opens is linked (FALSE for a command that opens none).
    static BOOL HasDialogFor(UINT commandId);
    // The Apply rule of the style dialogs: the records go to the first selected shape (its old and
    // new area repainted, its bounds updated in between), or with nothing selected become the
    // defaults that new shapes get. Null records are left alone; fill goes before shadow.
    void ApplyStyleRecords(const LINEINFO* line, const REGIONINFO* fill, const SHADOWINFO* shadow);
    void ApplyLineRecord(const LINEINFO& line) { ApplyStyleRecords(&line, nullptr, nullptr); }
    void ApplyFillRecord(const REGIONINFO& fill) { ApplyStyleRecords(nullptr, &fill, nullptr); }
    void ApplyShadowRecord(const SHADOWINFO& shadow) { ApplyStyleRecords(nullptr, nullptr, &shadow); }
    // Commands of dialogs that are not linked are not routed.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // File commands (kanvo_view_file.cpp).
    void OnFileOpen();
    void OnFilePrint();
    void OnFilePrintPreview();
    // Brings the frame's zoom box in line with the document's zoom.
    void ShowZoomInZoomBox();

    CMainFrame* GetFrame() const { return m_pFrame; }

    // Tool machine state and the state a drag returns to.
    ToolState ActionState = ToolState::Idle;
    ToolState PrevActionState = ToolState::Idle;
    int KeyValue = 0;
    // Text while a text is edited in place.
    ViewEditMode EditMode = ViewEditMode::None;
    // Default styles: the format commands' working set, and the set given to new shapes.
    SHADOWINFO WorkShadow;
    LINEINFO WorkLine;
    REGIONINFO WorkRegion;
    SHADOWINFO DefaultShadow;
    LINEINFO DefaultLine;
    REGIONINFO DefaultRegion;
    TEXTINFO WorkText;
    TEXTINFO DefaultText;
    // Index of the entry selected in the frame's zoom box.
    int ZoomBoxIndex = 2;
    static constexpr int kCursorCount = 26;
    HCURSOR Cursors[kCursorCount] = {};
    ViewCursor CursorIndex = ViewCursor::Arrow;
    // The table index of the cursor last made current (10000: none yet).
    int ShownCursorIndex = 10000;
    // Connection points and connector ends highlighted during the current mouse operation.
    std::vector<Gdiplus::PointF> HighlightPoints;
    CString ColorSchemeName;
    // The page picture of a print preview.
    std::unique_ptr<Gdiplus::Bitmap> PreviewPicture;
    // The in-place text editor (child 202).
    CRichTextEditor TextEditor;
    // One more highlighted connection point, and the point marked with a cross; none while x <= 0.
    Gdiplus::PointF SnapPointHighlight{-1.0f, -1.0f};
    Gdiplus::PointF MarkerPoint{-1.0f, -1.0f};
    // One grid cell, owned.
    std::unique_ptr<Gdiplus::Metafile> GridTile;
    // The page background drawn behind all shapes; not in the document's list, owned by the view.
    CBackObj* BackgroundShape = nullptr;
    CPoint RightClickPoint;
    // The rubber band of a selection drag, and the frame of a box being dragged (TextFrameDrag,
    // RegionOpening).
    CRect BandRect{0, 0, 0, 0};
    // Set from a left press until its release; the page point of the last press and of the mouse
    // as last tracked (grid-snapped while a drawing tool is armed).
    BOOL MouseDown = FALSE;
    // The shape the current drag's BeginTrack went to; dropped when it leaves the selection or
    // the document, so a drag never goes on with another shape.
    CBaseObj* TrackedShape = nullptr;
    // Set while a mouse move of a drag (body, size handle, rubber band) or of the connection-point
    // tool's hover handles its step: the areas the step invalidates are repainted alone. At any
    // other time an invalidated area stands for the whole client area, which a paint then draws
    // whole.
    bool PartialStep = false;
    // A selected guideline is being dragged (its copy in DragGuidelines); a new one is being
    // pulled out of a ruler.
    BOOL GuidelineDrag = FALSE;
    BOOL NewGuideline = FALSE;
    CGuidelineObj* DragSource = nullptr;
    CPoint PressPoint{0, 0};
    CPoint TrackPoint{0, 0};
    CBaseObj* ShapeInMaking = nullptr;
    CRect ToolRect{0, 0, 0, 0};
    int MouseValues[4] = {0, 0, 0, 0};
    int ToolId = 1;
    int ToolValues[2] = {0, 0};
    BOOL BandOff = FALSE;
    DWORD ViewFlags = 7;
    // The bit of ViewFlags that shows connection points.
    static constexpr DWORD kShowConnectPoints = 0x2;
    // Set while a print preview is open; cleared when a print job or preview ends.
    int PreviewOpen = 0;
    // WM_SIZE messages handled with a full update (at most 8).
    int SizeCount = 0;

    // The selected shapes, not owned; head first. Two or more selected shapes are held by one
    // multiple selection, so it normally has one entry.
    CSelectionList Selection;
    // Selected guidelines (owned by the document) and the dragged copies (owned by the view).
    CTypedPtrList<CObList, CGuidelineObj*> SelectedGuidelines;
    CTypedPtrList<CObList, CGuidelineObj*> DragGuidelines;

    static constexpr int kTextEditorId = 202;
    // Commands of the view that have no standard id.
    static constexpr UINT kPasteAtMenuPointCommand = 33030;
    static constexpr UINT kDeleteCommand = 32887;
    static constexpr UINT kSelectAllCommand = 32819;
    static constexpr UINT kGridCommand = 32821;
    static constexpr UINT kRulerCommand = 32822;
    static constexpr UINT kGuidelineCommand = 32823;
    static constexpr UINT kConnectPointsCommand = 32824;
    static constexpr UINT kSnapGridCommand = 32888;
    static constexpr UINT kSelectToolCommand = 32780;
    static constexpr UINT kLineToolCommand = 32781;
    static constexpr UINT kRectangleToolCommand = 32782;
    static constexpr UINT kEllipseToolCommand = 32783;
    static constexpr UINT kTextToolCommand = 32784;
    static constexpr UINT kConnectorToolCommand = 32815;
    static constexpr UINT kArcToolCommand = 32847;
    static constexpr UINT kCurveToolCommand = 32848;
    static constexpr UINT kBezierToolCommand = 32849;
    static constexpr UINT kConnectPointToolCommand = 32854;
    static constexpr UINT kSaveRegionToolCommand = 33018;
    static constexpr UINT kInsertPictureCommand = 32851;
    // Shown while a region frame exists: switches the frame's dash phase.
    static constexpr UINT_PTR kRegionFrameTimer = 1;
    // Scrolls while a rubber band is held near the window's edge.
    static constexpr UINT_PTR kAutoscrollTimer = 2;
    static constexpr UINT kInsertObjectCommand = 57856;
    static constexpr UINT kFormatShapesCommand = 32898;
    static constexpr UINT kPageSetupCommand = 32770;
    static constexpr UINT kGroupCommand = 32870;
    static constexpr UINT kUngroupCommand = 32871;
    static constexpr UINT kRotateLeftCommand = 32872;
    static constexpr UINT kRotateRightCommand = 32873;
    static constexpr UINT kFlipHorizontalCommand = 32874;
    static constexpr UINT kFlipVerticalCommand = 32875;
    static constexpr UINT kBringToFrontCommand = 32876;
    static constexpr UINT kSendToBackCommand = 32877;
    static constexpr UINT kBringForwardCommand = 32878;
    static constexpr UINT kSendBackwardCommand = 32879;
    static constexpr UINT kNudgeFirstCommand = 32882;
    static constexpr UINT kNudgeLastCommand = 32885;
    // The alignment entries: 32802 to 32813 and 32816 (32815 is the connector tool).
    static constexpr UINT kAlignFirstCommand = 32802;
    static constexpr UINT kAlignPageCentreXCommand = 32807;
    static constexpr UINT kAlignPageCentreYCommand = 32809;
    static constexpr UINT kAlignSameSizeCommand = 32813;
    static constexpr UINT kAlignVerticalSpacingCommand = 32816;
    static constexpr UINT kFormatLineCommand = 32786;
    static constexpr UINT kFormatFillCommand = 32787;
    static constexpr UINT kFormatTextCommand = 32790;
    static constexpr UINT kFormatShadowCommand = 32868;
    static constexpr UINT kFormatProtectionCommand = 32869;
    static constexpr UINT kColorSchemesCommand = 32880;
    static constexpr UINT kInsertHyperlinkCommand = 32899;
    static constexpr UINT kFullScreenCommand = 32825;
    static constexpr UINT kAboutCommand = 32895;
    static constexpr UINT kAppAboutCommand = 57664;
    static constexpr int kFullSizeUpdates = 8;

    DECLARE_MESSAGE_MAP()

private:
    // A text is edited in place: the text commands go to the editor (kanvo_view_edit.cpp).
    bool IsEditingText() const;
    // Canvas centred in the client area (kanvo_view.cpp).
    void CentreCanvas();
    // The shapes drawn plainly on paper through a shifted origin (the page centred on it), in
    // kanvo_view_page_picture.cpp.
    void DrawShapesOnPaper(CDC* dc, CSize paper);

    CMainFrame* m_pRulerFrame = nullptr;
    CMainFrame* m_pFrame = nullptr;

    // The tool machine (kanvo_view_tool_machine.cpp).
    // Sets tool, state and (for a cursor other than None) the cursor shown at once; the first
    // selected shape is repainted.
    void ArmTool(int toolId, ToolState state, ViewCursor cursor, bool keepPrevious);
    // Arms the drawing tool of a tool command; whether that tool is the current one.
    void ArmDrawingTool(UINT command);
    bool IsToolOfCommand(UINT command) const;
    void InvalidateHighlightAt(const Gdiplus::PointF& p);

    // Mouse handling (kanvo_view_mouse.cpp).
    CBaseObj* FirstSelected();
    void BeginTrackOf(CBaseObj* shape, UINT flags, int x, int y);
    // The first selected shape while it is the one the drag began with, else null.
    CBaseObj* LiveTrackedShape();
    // The page area a step of a shape's drag may change: the shape with its dragged frame, and the
    // connectors glued to it, which follow the frame. False when it cannot be bounded (a group, a
    // multiple selection, a shape that is no box): the step then repaints the whole view.
    bool DragStepArea(CBaseObj* tracked, CRect* area);
    // Lets go of a shape that leaves the selection or the document.
    void ForgetShape(CBaseObj* shape);
    // The three track points of a shape as ruler marker lines.
    void UpdateMarkersOf(CBaseObj* shape);
    void MoveBand(CPoint client);
    void EndMove(CBaseObj* tracked, UINT flags, CPoint point, bool ctrl);
    void AddConnectPointAt(int x, int y);
    void ReleaseGuidelines();
    // The drawing tools (kanvo_view_tool_mouse.cpp): their share of the three handlers, the
    // armed tools' snap of the tracked point (TRUE when it changed), the region frame's drag.
    void DrawingPress(UINT flags, CPoint point);
    void DrawingMove(UINT flags, CPoint point, bool moved);
    void DrawingRelease(UINT flags, CPoint point);
    bool TrackDrawingPoint(CPoint point, bool buttonDown);
    // Answered from the one table of drawing tools (kanvo_view_tool_machine.cpp): a tool's shape
    // is being drawn; a tool is armed; the armed tool's cursor (None for no tool); whether the
    // armed tool's line starts on a connection point; the drawing state of an armed state and
    // back (a state of no drawing tool stays as it is).
    static bool IsDrawingStateOfTool(ToolState state);
    static bool IsArmedToolState(ToolState state);
    static ViewCursor ArmedCursor(ToolState state);
    static bool StartsOnConnectPoint(ToolState state);
    static ToolState DrawingStateOf(ToolState armed);
    static ToolState ArmedStateOf(ToolState drawing);
    void AbandonDrawing();
    // A new shape of an armed drawing state's tool, of the table's type code, not yet in the
    // document; null when its class is not there.
    CBaseObj* MakeDrawnShape(ToolState armedState);
    bool StartShape(CBaseObj* shape);
    void MoveRegionFrame(UINT flags, CPoint point);
    void OpenRegionFrame(CPoint point);
    // The band's autoscroll, the cursor after a key, the empty page's menu (kanvo_view_keys.cpp).
    void AutoscrollTest(CPoint client);
    void AutoscrollTick();
    void RefreshCursorAfterKey(CBaseObj* shape);
    void ShowEmptyPageMenu(CPoint client);
    // The shape the current drawing drag made while it is still the document's last shape.
    CBaseObj* DrawnShape();
    // The release of a gallery item dragged from the template bar of the view's own frame
    // (kanvo_view_tool_mouse.cpp).
    void GalleryDrop(CPoint point);
    void PlaceBackground(CBaseObj* item);

    // Unselects every listed shape (a multiple selection is dissolved) and empties the list
    // (kanvo_view_select.cpp).
    void UnselectListed(bool repaint);
    // The shared steps of the arrange commands (kanvo_view_arrange.cpp, the flips kanvo_view_flip.cpp).
    void RotateSelectionBy(float angle, UINT step);
    void FinishStackMove(CBaseObj* shape);
    void MoveToStackEnd(bool front);
    void StepInStack(bool forward);
    void FlipSelection(bool horizontal);
    // TRUE when the flip commands are offered: exactly one bitmap picture selected.
    bool CanFlipSelection();
    // The shared steps of Fill and Shadow (kanvo_view_format.cpp).
    void RunFillShadowDialog(bool shadowOnly);
    void RecordDialogStep(UINT stringId);
    // Gathers the selection into one multiple selection (kanvo_view_select.cpp).
    void GatherSelection(BOOL adoptRotation, bool chooseAnchor);
};
