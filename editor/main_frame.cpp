#include "editor/main_frame.h"

#include "editor/kanvo_view.h"
#include "platform/win/dialog.h"
#include "platform/win/menu.h"
#include "platform/win/resources.h"
#include "platform/win/tool_tips.h"
#include "resources/editor_resources.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND(CMainFrame::kToggleTemplateBar, OnToggleTemplateBar)
ON_NOTIFY(TBN_DROPDOWN, CMainFrame::kToolBarId, OnToolbarDropDown)
END_MESSAGE_MAP()

namespace {

// The zoom box's entries: label and value.
constexpr const char* kZoomLabels[CZoomComboBox::kEntries] = {
    "400%", "200%", "150%", "100%", "75%", "50%", "Page Width", "Whole page", "User defined", "Add"};
constexpr const char* kZoomValues[CZoomComboBox::kEntries] = {"4.f",  "2.f", "1.5", "1.f", "0.75f",
                                                              "0.5f", "-1",  "-2",  "-3",  "-4"};
constexpr int kFixedZoomEntries = 9;
constexpr int kHundredPercent = 3;
constexpr DWORD kDropDownList = 0x0003;
constexpr DWORD kVerticalScroll = 0x00200000;
constexpr DWORD kTabStop = 0x00010000;

} // namespace

// ---------------------------------------------------------------------------------------------
// Toolbar

LRESULT CFrameToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The message goes to the tool-tip filter first, with the pointer's position.
    vistrel::RelayToToolTips(*this, message, wParam, lParam);
    return CToolBar::WindowProc(message, wParam, lParam);
}

BOOL CFrameToolBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A control's notification goes back to the control.
    if (lParam) {
        if (CWnd* child = CWnd::FromHandle(reinterpret_cast<HWND>(lParam)); child && child->GetParent() == this) {
            child->SendMessage(kReflectedCommand, wParam, lParam);
            return TRUE;
        }
    }
    return CToolBar::OnCommand(wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// Frame

CMainFrame::CMainFrame()
{
    RegisterEditorResources();
}
CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    return CFrameWnd::PreCreateWindow(cs);
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    return m_wndSplitter.CreatePanes(this, pContext);
}

BOOL CMainFrame::SetUpToolBar()
{
    // The button pictures of bitmap 262 on magenta through an image list, with drop-down arrows.
    HBITMAP strip = HBITMAP(::LoadImage(nullptr, MAKEINTRESOURCE(kToolBarBitmap), IMAGE_BITMAP, 0, 0,
                                        LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS));
    if (!strip)
        return FALSE;
    CBitmap bitmap;
    bitmap.Attach(strip);
    if (!m_ToolBarImages.Create(16, 16, ILC_COLOR24 | ILC_MASK, 8, 1) ||
        m_ToolBarImages.Add(&bitmap, RGB(255, 0, 255)) < 0)
        return FALSE;
    m_wndToolBar.GetToolBarCtrl().SetImageList(&m_ToolBarImages);
    m_wndToolBar.GetToolBarCtrl().SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
    // Drop-down buttons.
    for (UINT id : {kPrintButton, kFormatShapesButton}) {
        const int i = m_wndToolBar.CommandToIndex(id);
        if (i >= 0)
            m_wndToolBar.SetButtonStyle(i, m_wndToolBar.GetButtonStyle(i) | TBBS_DROPDOWN);
    }
    // The zoom box over a separator 100 pixels wide.
    const int zoomIndex = m_wndToolBar.CommandToIndex(kZoomBoxId);
    if (zoomIndex >= 0) {
        m_wndToolBar.SetButtonInfo(zoomIndex, kZoomBoxId, TBBS_SEPARATOR, kZoomBoxWidth);
        CRect r;
        m_wndToolBar.GetItemRect(zoomIndex, &r);
        r.bottom = r.top + 250;
        if (m_wndZoomBox.Create(kDropDownList | kVerticalScroll | kTabStop | WS_VISIBLE, r, &m_wndToolBar,
                                kZoomBoxId)) {
            // The ten labels and values; the first nine shown, "100%" selected.
            for (int i = 0; i < CZoomComboBox::kEntries; ++i) {
                m_wndZoomBox.Labels[i] = kZoomLabels[i];
                m_wndZoomBox.Values[i] = kZoomValues[i];
            }
            for (int i = 0; i < kFixedZoomEntries; ++i)
                m_wndZoomBox.AddString(kZoomLabels[i]);
            m_wndZoomBox.SetCurSel(kHundredPercent);
            // The view's index follows the entry shown, so that undoing the first zoom shows it again.
            if (auto* view = dynamic_cast<CKanvoView*>(GetActiveView()))
                view->ZoomBoxIndex = kHundredPercent;
        }
    }
    // Docking.
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    // The standard frame with its client area.
    if (CFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    // The keys of the frame's commands, translated before the focused window sees them.
    LoadAccelTable(kAcceleratorTable);
    // The toolbar.
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 0, 0), kToolBarId) ||
        !m_wndToolBar.LoadToolBar(kToolBarResource))
        return -1;
    m_wndToolBar.m_dwBarStyle |= CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_FIXED;
    // 3 to 7 under a guard: a failure there is reported and creation goes on.
    try {
        if (!SetUpToolBar())
            throw CException();
    } catch (CException&) {
        AfxMessageBox("Read storyboard error.please retry!", MB_OK);
    }
    // The template bar on the left.
    if (!m_wndTemplateBar.Create(this, CTemplateBar::IDD, WS_CHILD | WS_VISIBLE | CBRS_LEFT, CTemplateBar::kControlId))
        return -1;
    m_wndTemplateBar.m_pFrame = this;
    // Shown as the flag says.
    ShowTemplateBar(m_bShowTemplateBar);
    return 0;
}

void CMainFrame::ShowTemplateBar(BOOL show)
{
    // The bar's visibility.
    if (m_wndTemplateBar.m_hWnd)
        m_wndTemplateBar.ShowWindow(show ? SW_SHOW : SW_HIDE);
    // Both rulers from the active view.
    auto* view = dynamic_cast<CKanvoView*>(GetActiveView());
    if (view)
        view->UpdateBothRulers();
    // Ruler pictures and the view repainted.
    m_wndSplitter.RepaintRulers();
    if (view)
        view->InvalidateClient();
    // The frame's layout and the view's.
    if (m_hWnd) {
        CRect client;
        GetClientRect(&client);
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    }
    if (view && view->m_hWnd) {
        CRect client;
        view->GetClientRect(&client);
        view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    }
}

void CMainFrame::OnToggleTemplateBar()
{
    m_bShowTemplateBar = !m_bShowTemplateBar;
    ShowTemplateBar(m_bShowTemplateBar);
}

void CMainFrame::ShowFrameToolBar(BOOL show)
{
    if (!m_wndToolBar.m_hWnd)
        return;
    m_wndToolBar.ShowWindow(show ? SW_SHOW : SW_HIDE);
    SendMessage(WM_SIZE, SIZE_RESTORED, 0);
}

void CMainFrame::ShowRulers(BOOL show)
{
    m_wndSplitter.ShowRulers(show);
}

void CMainFrame::UpdateRulers(const RulerUpdate& update)
{
    m_wndSplitter.UpdateRulers(update);
}

void CMainFrame::OnToolbarDropDown(NMHDR* pNotifyStruct, LRESULT* pResult)
{
    auto* nm = reinterpret_cast<NMTOOLBAR*>(pNotifyStruct);
    if (pResult)
        *pResult = 0;
    UINT menuId = 0;
    if (nm->iItem == int(kFormatShapesButton))
        menuId = kShapeMenu;
    else if (nm->iItem == int(kPrintButton))
        menuId = kPrintMenu;
    else
        return;
    CMenu menu;
    if (!menu.LoadMenu(menuId))
        return;
    if (CMenu* popup = menu.GetSubMenu(0)) {
        CRect r(nm->rcButton);
        m_wndToolBar.ClientToScreen(&r);
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_VERTICAL, r.left, r.bottom, this, &r);
    }
    menu.DestroyMenu();
}
