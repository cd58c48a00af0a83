#include "editor/kanvo_view.h"

#include "document/kanvo_doc.h"
#include "editor/main_frame.h"
#include "editor/view_memory_dc.h"
#include "platform/win/cursor.h"
#include "platform/win/menu.h"
#include "platform/win/printing.h"
#include "platform/win/toolbar.h"
#include "resources/editor_resources.h"
#include "shapes/back_obj.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CKanvoView, CScrollView)

BEGIN_MESSAGE_MAP(CKanvoView, CScrollView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
ON_COMMAND(ID_EDIT_CUT, OnEditCut)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_COMMAND(CKanvoView::kPasteAtMenuPointCommand, PasteAtMenuPoint)
ON_COMMAND(CKanvoView::kDeleteCommand, DeleteSelection)
ON_COMMAND(ID_EDIT_CLEAR, DeleteSelection)
ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
ON_COMMAND(CKanvoView::kSelectAllCommand, SelectAllShapes)
ON_COMMAND(CKanvoView::kGridCommand, ToggleGrid)
ON_COMMAND(CKanvoView::kRulerCommand, ToggleRuler)
ON_COMMAND(CKanvoView::kGuidelineCommand, ToggleGuidelines)
ON_COMMAND(CKanvoView::kConnectPointsCommand, ToggleConnectPoints)
ON_COMMAND(CKanvoView::kSnapGridCommand, OnSnapGrid)
ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
ON_COMMAND(CKanvoView::kFormatShapesCommand, OnFormatShapes)
ON_WM_SETCURSOR()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONUP()
ON_WM_KEYDOWN()
ON_WM_TIMER()
ON_COMMAND(CKanvoView::kSelectToolCommand, OnSelectTool)
ON_COMMAND(CKanvoView::kLineToolCommand, OnLineTool)
ON_COMMAND(CKanvoView::kRectangleToolCommand, OnRectangleTool)
ON_COMMAND(CKanvoView::kEllipseToolCommand, OnEllipseTool)
ON_COMMAND(CKanvoView::kTextToolCommand, OnTextTool)
ON_COMMAND(CKanvoView::kConnectorToolCommand, OnConnectorTool)
ON_COMMAND(CKanvoView::kArcToolCommand, OnArcTool)
ON_COMMAND(CKanvoView::kCurveToolCommand, OnCurveTool)
ON_COMMAND(CKanvoView::kBezierToolCommand, OnBezierTool)
ON_COMMAND(CKanvoView::kConnectPointToolCommand, OnConnectPointTool)
ON_COMMAND(CKanvoView::kSaveRegionToolCommand, OnSaveRegionTool)
ON_COMMAND(CKanvoView::kInsertPictureCommand, OnInsertPicture)
ON_COMMAND(CKanvoView::kInsertObjectCommand, OnInsertObject)
ON_WM_SETFOCUS()
ON_COMMAND(CKanvoView::kGroupCommand, GroupSelection)
ON_COMMAND(CKanvoView::kUngroupCommand, UngroupSelection)
ON_COMMAND(CKanvoView::kRotateLeftCommand, RotateSelectionLeft)
ON_COMMAND(CKanvoView::kRotateRightCommand, RotateSelectionRight)
ON_COMMAND(CKanvoView::kFlipHorizontalCommand, FlipHorizontal)
ON_COMMAND(CKanvoView::kFlipVerticalCommand, FlipVertical)
ON_COMMAND(CKanvoView::kBringToFrontCommand, BringToFront)
ON_COMMAND(CKanvoView::kSendToBackCommand, SendToBack)
ON_COMMAND(CKanvoView::kBringForwardCommand, BringForward)
ON_COMMAND(CKanvoView::kSendBackwardCommand, SendBackward)
ON_COMMAND_RANGE(CKanvoView::kNudgeFirstCommand, CKanvoView::kNudgeLastCommand, OnNudgeCommand)
ON_COMMAND_RANGE(CKanvoView::kAlignFirstCommand, CKanvoView::kAlignSameSizeCommand, OnAlignCommand)
ON_COMMAND_RANGE(CKanvoView::kAlignVerticalSpacingCommand, CKanvoView::kAlignVerticalSpacingCommand, OnAlignCommand)
ON_UPDATE_COMMAND_UI(CKanvoView::kGroupCommand, OnUpdateGroup)
ON_UPDATE_COMMAND_UI(CKanvoView::kUngroupCommand, OnUpdateUngroup)
ON_UPDATE_COMMAND_UI(CKanvoView::kRotateLeftCommand, OnUpdateAnySelected)
ON_UPDATE_COMMAND_UI(CKanvoView::kRotateRightCommand, OnUpdateAnySelected)
ON_UPDATE_COMMAND_UI(CKanvoView::kFlipHorizontalCommand, OnUpdateFlip)
ON_UPDATE_COMMAND_UI(CKanvoView::kFlipVerticalCommand, OnUpdateFlip)
ON_UPDATE_COMMAND_UI_RANGE(CKanvoView::kBringToFrontCommand, CKanvoView::kSendBackwardCommand, OnUpdateOneSelected)
ON_UPDATE_COMMAND_UI_RANGE(CKanvoView::kNudgeFirstCommand, CKanvoView::kNudgeLastCommand, OnUpdateAnySelected)
ON_COMMAND(CKanvoView::kPageSetupCommand, OnPageSetup)
ON_COMMAND(CKanvoView::kFormatLineCommand, OnFormatLine)
ON_COMMAND(CKanvoView::kFormatFillCommand, OnFormatFill)
ON_COMMAND(CKanvoView::kFormatShadowCommand, OnFormatShadow)
ON_COMMAND(CKanvoView::kFormatProtectionCommand, OnFormatProtection)
ON_COMMAND(CKanvoView::kColorSchemesCommand, OnColorSchemes)
ON_COMMAND(CKanvoView::kFormatTextCommand, EditSelectedText)
ON_COMMAND(CKanvoView::kInsertHyperlinkCommand, OnInsertHyperlink)
ON_COMMAND(CKanvoView::kFullScreenCommand, OnFullScreen)
ON_COMMAND(CKanvoView::kAboutCommand, OnAbout)
ON_COMMAND(CKanvoView::kAppAboutCommand, OnAppAbout)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateNeedsSelection)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateNeedsSelection)
ON_UPDATE_COMMAND_UI(CKanvoView::kDeleteCommand, OnUpdateNeedsSelection)
ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateNeedsSelection)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
ON_UPDATE_COMMAND_UI(CKanvoView::kPasteAtMenuPointCommand, OnUpdateEditPaste)
ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
ON_UPDATE_COMMAND_UI(CKanvoView::kSelectAllCommand, OnUpdateSelectAll)
ON_UPDATE_COMMAND_UI(CKanvoView::kGridCommand, OnUpdateGrid)
ON_UPDATE_COMMAND_UI(CKanvoView::kRulerCommand, OnUpdateRuler)
ON_UPDATE_COMMAND_UI(CKanvoView::kGuidelineCommand, OnUpdateGuidelines)
ON_UPDATE_COMMAND_UI(CKanvoView::kConnectPointsCommand, OnUpdateConnectPoints)
ON_UPDATE_COMMAND_UI(CKanvoView::kSnapGridCommand, OnUpdateSnapGrid)
ON_UPDATE_COMMAND_UI(CKanvoView::kSelectToolCommand, OnUpdateSelectTool)
ON_UPDATE_COMMAND_UI(CKanvoView::kRectangleToolCommand, OnUpdateRectangleTool)
ON_UPDATE_COMMAND_UI(CKanvoView::kEllipseToolCommand, OnUpdateEllipseTool)
ON_UPDATE_COMMAND_UI(CKanvoView::kLineToolCommand, OnUpdateLineTool)
ON_UPDATE_COMMAND_UI(CKanvoView::kConnectorToolCommand, OnUpdateConnectorTool)
ON_UPDATE_COMMAND_UI(CKanvoView::kTextToolCommand, OnUpdateTextTool)
END_MESSAGE_MAP()

namespace {

// Cursor resource of each cursor index.
constexpr int kCursorIds[CKanvoView::kCursorCount] = {199, 196, 198, 195, 197, 151, 152, 188, 189, 194, 185, 186, 187,
                                                      179, 184, 181, 192, 190, 183, 191, 193, 180, 182, 152, 200, 201};
constexpr UINT kDefaultFontString = 51447;

} // namespace

CKanvoView::CKanvoView()
{
    RegisterEditorResources();
    // The text format for new text: opaque black on no second colour, the default face at 12 points.
    CString face;
    if (!AfxLoadString(kDefaultFontString, face) || face.IsEmpty())
        face = "Arial";
    DefaultText.Color = 0xFF000000;
    DefaultText.Color2 = 0xFFFFFFFF;
    DefaultText.FontName = face;
    DefaultText.FontSize = 12;
    DefaultText.bBold = FALSE;
    DefaultText.bUnderline = FALSE;
    DefaultText.bItalic = FALSE;
    for (int i = 0; i < kCursorCount; ++i)
        Cursors[i] = LoadCursor(nullptr, MAKEINTRESOURCE(kCursorIds[i]));
}

CKanvoView::~CKanvoView()
{
    GridTile.reset();
    delete BackgroundShape;
    BackgroundShape = nullptr;
    ClearDragGuidelines();
    PreviewPicture.reset();
    m_pRulerFrame = nullptr;
    m_pFrame = nullptr;
    if (TextEditor.m_hWnd)
        TextEditor.DestroyWindow();
}

BOOL CKanvoView::PreCreateWindow(CREATESTRUCT& cs)
{
    // The view's class (the class library's) asks for double clicks.
    return CScrollView::PreCreateWindow(cs);
}

int CKanvoView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CScrollView::OnCreate(lpcs) == -1)
        return -1;
    // The view's own first update at once.
    OnInitialUpdate();
    // The hidden in-place text editor.
    if (TextEditor.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_CENTER, CRect(0, 0, 0, 0), this, kTextEditorId)) {
        TextEditor.SetDefaultFont(240, "Arial");
        TextEditor.SetOptions(ECOOP_OR, ECO_AUTOWORDSELECTION);
        TextEditor.ShowWindow(SW_HIDE);
        TextEditor.SetEventMask(ENM_CHANGE);
    }
    return 0;
}

void CKanvoView::CentreCanvas()
{
    const CSize total = GetTotalSize();
    CRect client;
    GetClientRect(&client);
    ScrollToPosition(CPoint((total.cx - client.Width()) / 2, (total.cy - client.Height()) / 2));
}

void CKanvoView::OnInitialUpdate()
{
    CScrollView::OnInitialUpdate();
    CKanvoDoc* doc = GetKanvoDocument();
    if (!doc)
        return;
    SetScrollSizes(MM_TEXT, doc->GetScrollExtent(), CSize(500, 500), CSize(30, 30));
    CentreCanvas();
    BuildGridTile();
    m_pRulerFrame = dynamic_cast<CMainFrame*>(GetParentFrame());
    m_pFrame = m_pRulerFrame;
    if (m_pRulerFrame)
        m_pRulerFrame->ShowRulers(TRUE);
    UpdateBothRulers();
    UpdateScrollSizes();
}

void CKanvoView::OnSize(UINT nType, int cx, int cy)
{
    const CPoint before = GetDeviceScrollPosition();
    CScrollView::OnSize(nType, cx, cy);
    // The first few size changes lay the canvas out afresh; later ones keep the scroll position,
    // unless a larger window leaves it beyond the new range: the rulers follow it there.
    if (SizeCount < kFullSizeUpdates) {
        UpdateBothRulers();
        UpdateScrollSizes();
    } else if (GetDeviceScrollPosition() != before) {
        UpdateBothRulers();
    }
    ++SizeCount;
}

void CKanvoView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CScrollView::OnPrepareDC(pDC, pInfo);
    if (pDC->IsPrinting()) {
        CKanvoDoc* doc = GetKanvoDocument();
        pDC->SetMapMode(MM_ANISOTROPIC);
        if (doc)
            pDC->SetViewportOrg(int(doc->m_PageInfo.LeftMargin), int(doc->m_PageInfo.TopMargin));
    } else {
        pDC->SetMapMode(MM_TEXT);
    }
    // Effective only under MM_ANISOTROPIC: 100 page units to the inch.
    pDC->SetWindowExt(100, 100);
    pDC->SetViewportExt(pDC->GetDeviceCaps(LOGPIXELSX), pDC->GetDeviceCaps(LOGPIXELSY));
}

void CKanvoView::GetDefaultTextFont(CString* face, int* size) const
{
    if (face)
        *face = DefaultText.FontName;
    if (size)
        *size = DefaultText.FontSize;
}

// By run-time class rather than dynamic_cast, which compares type names here: the mouse handlers
// ask for the document at every move.
CKanvoDoc* CKanvoView::GetKanvoDocument() const
{
    return DynamicDowncast<CKanvoDoc>(GetDocument());
}

// The inverse of LogicalToClientRect's shift, likewise without a device context: the view's mouse
// handlers convert every move.
void CKanvoView::ClientToLogical(CPoint* point)
{
    if (!point)
        return;
    const CPoint scroll = GetDeviceScrollPosition();
    point->Offset(scroll.x, scroll.y);
}

void CKanvoView::ClientToLogicalRect(CRect* rect)
{
    if (!rect)
        return;
    const CPoint scroll = GetDeviceScrollPosition();
    rect->OffsetRect(scroll.x, scroll.y);
}

// The screen mapping OnPrepareDC sets is MM_TEXT with the viewport origin at minus the scroll
// position: a page point is the client point moved by the scroll position, worked out here
// without a device context (shapes ask for it at every repaint). The shift saturates at the int
// range, as every rectangle operation does: a shape far off the page after zooms stays far
// outside the client area rather than wrapping into it.
void CKanvoView::LogicalToClientRect(CRect* rect)
{
    if (!rect)
        return;
    *rect -= GetDeviceScrollPosition();
    rect->NormalizeRect();
}

void CKanvoView::InvalidateClientRect(const CRect& rect)
{
    if (!m_hWnd)
        return;
    // Outside a drag step the area stands for the whole view: what the operations repaint was
    // always the whole picture, and some change more than the areas they name.
    if (PartialStep)
        InvalidateRect(&rect, FALSE);
    else
        Invalidate(FALSE);
}

void CKanvoView::TrackContextMenu(UINT menuId, CPoint clientPoint)
{
    CMenu menu;
    if (!menu.LoadMenu(menuId))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    // The view owns the menu, so no frame greys its items: the flips are greyed here as the main
    // menu greys them.
    if (!CanFlipSelection())
        for (UINT id : {kFlipHorizontalCommand, kFlipVerticalCommand})
            popup->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
    ClientToScreen(&clientPoint);
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, clientPoint.x, clientPoint.y, this);
    menu.DestroyMenu();
}

CRect CKanvoView::GetViewClientRect() const
{
    CRect r(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&r);
    return r;
}

CPoint CKanvoView::GetViewScrollPosition() const
{
    return GetScrollPosition();
}
