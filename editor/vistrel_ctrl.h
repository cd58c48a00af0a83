#pragma once
// The control that containers create: the editor's document, frame and view inside a document-hosting
// control, its twelve persistent properties, its identity and registration, and its verbs.

#include "editor/activex_doc_control.h"

class CKanvoDoc;
class CKanvoView;
class CMainFrame;

class CVistrelCtrl : public CActiveXDocControl {
    DECLARE_DYNCREATE(CVistrelCtrl)

public:
    // The version of the persistent state: major 1, minor 0.
    static constexpr DWORD kVersion = 0x00010000;
    // The misc status of the class: set client site first, activate when visible, inside-out,
    // cannot link inside, recompose on resize.
    static constexpr DWORD kMiscStatus = 0x20191;

    CVistrelCtrl();
    ~CVistrelCtrl() override;

    void DoPropExchange(CPropExchange* pPX) override;
    void OnResetState() override;
    void OnDraw(CDC* pDC, const CRect& rcBounds, const CRect& rcInvalid) override;
    const vistrel::DispatchTable& GetDispatchTable() const override;
    // The interface _DVistrel: the twelve properties, then the methods in dispid order and the
    // stock About method last.
    static const vistrel::DispatchTable& DispatchTableOfClass();
    int GetPropPageCount() const override { return 1; }
    COlePropertyPage* CreatePropPage(int index) override;

    // The control behind the object pointer that dispatch entries receive.
    static CVistrelCtrl* FromDispatchObject(void* object)
    {
        return static_cast<CVistrelCtrl*>(static_cast<COleControl*>(object));
    }

    // The editor found afresh: null while the control has no window.
    CMainFrame* GetMainFrame() const;
    CKanvoDoc* GetKanvoDoc() const;
    CKanvoView* GetKanvoView() const;
    // The same, for dispatch members that need them: without a window each throws the dispatch
    // exception "the control has no window".
    CMainFrame* RequireFrame() const;
    CKanvoDoc* RequireDoc() const;
    CKanvoView* RequireView() const;

    // The twelve properties, dispids 1 to 12.
    BOOL bShowToolBar = TRUE;
    BOOL bShowRuler = TRUE;
    BOOL bShowTemplate = TRUE;
    BOOL bShowGrid = TRUE;
    OLE_COLOR clrPaper = 0x00FFFFFF;
    OLE_COLOR clrMargin = 0x00AE9990;
    OLE_COLOR clrGrid = 0x00E6D8AD;
    short nLeftMargin = 189;
    short nRightMargin = 189;
    short nTopMargin = 189;
    short nBottomMargin = 189;
    OLE_COLOR clrTemplateBk = 0x00FFFFFF;
    // The template the base class owns.
    CControlDocTemplate* m_pDocTemplate = nullptr;

    // Change handlers of the twelve properties: each applies the value to the editor while the
    // control has a window, and marks the control modified.
    void OnbShowToolBarChanged();
    void OnbShowRulerChanged();
    void OnbShowTemplateChanged();
    void OnbShowGridChanged();
    void OnclrPaperChanged();
    void OnclrMarginChanged();
    void OnclrGridChanged();
    void OnnLeftMarginChanged();
    void OnnRightMarginChanged();
    void OnnTopMarginChanged();
    void OnnBottomMarginChanged();
    void OnclrTemplateBkChanged();

    DECLARE_MESSAGE_MAP()
};

namespace vistrel {
// The text of the dispatch exception of a member that needs the control's window.
inline constexpr const char* kNoWindowText = "the control has no window";
// The text of the dispatch exception of a member whose handler does not exist yet.
inline constexpr const char* kNotAvailableText = "not available yet";
// Throws that dispatch exception.
[[noreturn]] void ThrowNotAvailable();
} // namespace vistrel
