#include "editor/activex_doc_control.h"

#include "editor/control_module.h"

#include "platform/win/cursor.h"
#include "platform/win/dialog.h"

#include <sys/stat.h>

namespace {

// Set once the document manager's start-up has run; cleared whenever a control is destroyed.
bool docManagerStarted = false;

} // namespace

IMPLEMENT_DYNAMIC(CActiveXDocControl, COleControl)

BEGIN_MESSAGE_MAP(CActiveXDocControl, COleControl)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CActiveXDocControl::CActiveXDocControl()
{
    // The document manager's start-up: our framework has no phase of static template registration
    // to end, so what remains of it is the process-wide flag.
    if (!docManagerStarted)
        docManagerStarted = true;
}

CActiveXDocControl::~CActiveXDocControl()
{
    delete m_pDocTemplate;
    m_pDocTemplate = nullptr;
    docManagerStarted = false;
}

bool CActiveXDocControl::DocManagerStarted()
{
    return docManagerStarted;
}

void CActiveXDocControl::SetDocTemplate(CControlDocTemplate* pDocTemplate)
{
    if (m_pDocTemplate && m_pDocTemplate != pDocTemplate)
        delete m_pDocTemplate;
    m_pDocTemplate = pDocTemplate;
}

int CActiveXDocControl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (COleControl::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (m_pDocTemplate)
        m_pFrameWnd = m_pDocTemplate->CreateDocViewFrame(this);
    SetBorderStyle(1);
    m_nTimerID = SetTimer(kUpdateTimerId, kUpdatePeriod);
    return 0;
}

void CActiveXDocControl::OnSize(UINT nType, int cx, int cy)
{
    COleControl::OnSize(nType, cx, cy);
    if (m_pFrameWnd && CWnd::FromHandle(m_pFrameWnd->m_hWnd) == m_pFrameWnd) {
        CRect client;
        GetClientRect(&client);
        m_pFrameWnd->MoveWindow(&client);
        m_pFrameWnd->RedrawWindow();
    }
}

void CActiveXDocControl::OnTimer(UINT_PTR)
{
    // Every timer id alike: the update-UI pass over every descendant, at every depth.
    SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
}

void CActiveXDocControl::OnDestroy()
{
    // The module's application object has no main window while no control shows one.
    ControlModuleApp().m_pMainWnd = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->SaveDocumentFile();
    if (m_nTimerID)
        KillTimer(m_nTimerID);
    m_nTimerID = 0;
    m_pFrameWnd = nullptr; // the frame is a child window and goes with this one
    COleControl::OnDestroy();
}

IMPLEMENT_DYNAMIC(CControlDocTemplate, CSingleDocTemplate)

CControlDocTemplate::CControlDocTemplate(CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                         CRuntimeClass* pViewClass)
    : CSingleDocTemplate(kResourceId, pDocClass, pFrameClass, pViewClass)
{
}

CFrameWnd* CControlDocTemplate::CreateDocViewFrame(COleControl* pControl)
{
    CWaitCursor wait;
    try {
        // The control; no frame yet.
        m_pControl = pControl;
        m_pFrameWnd = nullptr;
        // A new document, its frame and the frame's views.
        CDocument* doc = OpenDocumentFile(nullptr, TRUE);
        // The frame shown.
        if (!doc || !m_pFrameWnd)
            return nullptr;
        m_pFrameWnd->ShowWindow(SW_SHOWNORMAL);
        return m_pFrameWnd;
    } catch (const CException&) {
        // A storyboard that cannot be read is reported and nothing is made.
        AfxMessageBox("Read storyboard error.please retry!", MB_OK);
        return nullptr;
    }
}

CFrameWnd* CControlDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther, CWnd*, DWORD)
{
    // The creation context.
    CCreateContext context;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewDocTemplate = this;
    context.m_pCurrentFrame = pOther;
    // The frame object.
    CObject* object = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    m_pFrameWnd = dynamic_cast<CFrameWnd*>(object);
    if (!m_pFrameWnd) {
        delete object;
        return nullptr;
    }
    // Its window, a child of the control.
    if (!m_pControl ||
        !m_pFrameWnd->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), m_pControl, nullptr, 0, &context)) {
        if (!m_pFrameWnd->m_hWnd)
            delete m_pFrameWnd;
        m_pFrameWnd = nullptr;
        return nullptr;
    }
    return m_pFrameWnd;
}

CDocument* CControlDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bVerifyExists)
{
    CWaitCursor wait;
    // The open document first.
    SaveDocumentFile();
    // The document path.
    m_strDocumentPath = lpszPathName ? lpszPathName : "";
    // The verify rule: no file for a path that cannot be read or names a folder.
    LPCTSTR path = m_strDocumentPath.IsEmpty() ? nullptr : m_strDocumentPath.c_str();
    if (bVerifyExists && path) {
        struct stat st {};
        if (stat(path, &st) != 0 || S_ISDIR(st.st_mode))
            path = nullptr;
    }
    // The single-document open, made visible.
    return CSingleDocTemplate::OpenDocumentFile(path, TRUE);
}

void CControlDocTemplate::SaveDocumentFile()
{
    CDocument* doc = GetDocument();
    if (!doc)
        return;
    if (!m_strDocumentPath.IsEmpty())
        doc->OnSaveDocument(m_strDocumentPath.c_str());
    else
        doc->SetModifiedFlag(FALSE);
}
