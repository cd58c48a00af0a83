#pragma once
// The frame of the control's document template, a child window of the control. It carries the
// editor's chrome: the toolbar with two drop-down buttons and the zoom box, the template bar on the
// left and, as its client area, the ruler splitter with the corner, both rulers and the drawing view.

#include "editor/ruler_splitter.h"
#include "editor/template_bar.h"
#include "editor/zoom_combo_box.h"
#include "platform/win/doc_view.h"
#include "platform/win/toolbar.h"

// The toolbar: every message passes its tool-tip filter first; notifications of the controls on it
// (the zoom box) are sent back to them.
class CFrameToolBar : public CToolBar {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)

public:
    static constexpr UINT kToolBarId = 59392;
    static constexpr UINT kToolBarResource = 128;
    static constexpr UINT kAcceleratorTable = 128;
    static constexpr UINT kToolBarBitmap = 262;
    static constexpr UINT kZoomBoxId = 32789;
    static constexpr UINT kFormatShapesButton = 32898;
    static constexpr UINT kPrintButton = 57607;
    static constexpr UINT kPrintMenu = 242;
    static constexpr UINT kShapeMenu = 263;
    static constexpr UINT kToggleTemplateBar = 32820;
    static constexpr int kZoomBoxWidth = 100;

    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    int OnCreate(LPCREATESTRUCT lpcs);

    void ShowTemplateBar(BOOL show);
    void OnToggleTemplateBar();
    void ShowFrameToolBar(BOOL show);
    void ShowRulers(BOOL show);
    void UpdateRulers(const RulerUpdate& update);
    void RepaintRulers() { m_wndSplitter.RepaintRulers(); }
    void OnToolbarDropDown(NMHDR* pNotifyStruct, LRESULT* pResult);

    // The zoom box, or null when it could not be made.
    CZoomComboBox* GetZoomBox() { return m_wndZoomBox.m_hWnd ? &m_wndZoomBox : nullptr; }
    CRulerSplitterWnd& GetRulerSplitter() { return m_wndSplitter; }
    CFrameToolBar& GetToolBar() { return m_wndToolBar; }
    CTemplateBar& GetTemplateBar() { return m_wndTemplateBar; }

    // Declared before the toolbar, which draws from it, so that it outlives the toolbar.
    CImageList m_ToolBarImages;
    CFrameToolBar m_wndToolBar;
    CZoomComboBox m_wndZoomBox;
    CRulerSplitterWnd m_wndSplitter;
    CTemplateBar m_wndTemplateBar;
    BOOL m_bShowTemplateBar = TRUE;
    // The template bar gallery's background, written by the control's property.
    COLORREF clrTemplateBk = RGB(160, 193, 238);

    DECLARE_MESSAGE_MAP()

private:
    // Toolbar pictures, drop-down buttons, zoom box and docking; FALSE when a step failed.
    BOOL SetUpToolBar();
};
