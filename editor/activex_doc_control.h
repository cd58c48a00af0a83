#pragma once
// A control that shows a whole single-document editor inside its window: its template makes the
// document, a frame and the view as children of the control; a timer keeps command states up to date,
// since a control has no idle loop of its own.

#include "platform/com/ole_control.h"
#include "platform/win/doc_view.h"

class CControlDocTemplate;

class CActiveXDocControl : public COleControl {
    DECLARE_DYNAMIC(CActiveXDocControl)

public:
    // The id and period of the command-state update timer.
    static constexpr UINT_PTR kUpdateTimerId = 867;
    static constexpr UINT kUpdatePeriod = 300;

    CActiveXDocControl();
    ~CActiveXDocControl() override;

    // Remembers the template; the control owns it. One template per control.
    void SetDocTemplate(CControlDocTemplate* pDocTemplate);
    CControlDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    CFrameWnd* GetFrame() const { return m_pFrameWnd; }

    // Whether the document manager's start-up has run since the last control was destroyed.
    static bool DocManagerStarted();

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

protected:
    CControlDocTemplate* m_pDocTemplate = nullptr;
    CFrameWnd* m_pFrameWnd = nullptr;
    UINT_PTR m_nTimerID = 0;
};

class CControlDocTemplate : public CSingleDocTemplate {
    DECLARE_DYNAMIC(CControlDocTemplate)

public:
    static constexpr UINT kResourceId = 32767;

    CControlDocTemplate(CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass);

    // Makes document, frame and view inside the control; the frame, or null.
    CFrameWnd* CreateDocViewFrame(COleControl* pControl);
    // Creates the frame as a child of the control (the parent and style given are not used).
    CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther, CWnd* pParentWnd = nullptr,
                              DWORD dwStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE) override;
    // The second argument is the verify flag: a path that names no file or a folder opens a new
    // document, yet stays the document path.
    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bVerifyExists = TRUE) override;
    // Saves the document to the document path, or only clears its modified flag when there is none.
    void SaveDocumentFile();

    const CString& GetDocumentPath() const { return m_strDocumentPath; }
    COleControl* GetControl() const { return m_pControl; }
    CFrameWnd* GetFrame() const { return m_pFrameWnd; }

protected:
    COleControl* m_pControl = nullptr;
    CFrameWnd* m_pFrameWnd = nullptr;
    CString m_strDocumentPath;
};
