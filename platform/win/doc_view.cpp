#include "platform/win/doc_view.h"

#include "platform/win/printing.h"

#include "platform/win/cursor.h"
#include "platform/win/dc.h"
#include "platform/win/win_app.h"

#include <algorithm>

constexpr UINT WM_INITIALUPDATE = 0x0364;

// ---------------------------------------------------------------------------------------------
// CDocument

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
END_MESSAGE_MAP()

CDocument::~CDocument()
{
    for (CView* v : m_views)
        v->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = CString(lpszTitle ? lpszTitle : "");
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL)
{
    m_strPathName = CString(lpszPathName ? lpszPathName : "");
    std::string p = m_strPathName.str();
    size_t slash = p.find_last_of('/');
    SetTitle((slash == std::string::npos ? p : p.substr(slash + 1)).c_str());
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR)
{
    DeleteContents();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR)
{
    return FALSE;
}

void CDocument::OnCloseDocument()
{
    if (m_bClosing)
        return;
    m_bClosing = TRUE;
    BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE; // the views' removal below must not delete the document early
    // Close the frames that show this document.
    std::vector<HWND> frames;
    for (CView* v : m_views)
        if (CFrameWnd* f = v->GetParentFrame())
            frames.push_back(f->m_hWnd);
    for (HWND h : frames)
        if (CWnd* f = CWnd::FromHandle(h))
            f->DestroyWindow();
    DeleteContents();
    m_bClosing = FALSE;
    m_bAutoDelete = autoDelete;
    if (autoDelete)
        delete this;
}

void CDocument::AddView(CView* pView)
{
    if (!pView || pView->m_pDocument == this)
        return;
    m_views.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    if (!pView || pView->m_pDocument != this)
        return;
    std::erase(m_views, pView);
    pView->m_pDocument = nullptr;
    // The last view gone: an auto-deleting document closes itself.
    if (m_views.empty() && m_bAutoDelete && !m_bClosing)
        OnCloseDocument();
}

POSITION CDocument::GetFirstViewPosition() const
{
    return m_views.empty() ? nullptr : reinterpret_cast<POSITION>(uintptr_t(1));
}

CView* CDocument::GetNextView(POSITION& rPosition) const
{
    size_t i = size_t(reinterpret_cast<uintptr_t>(rPosition));
    if (i == 0 || i > m_views.size()) {
        rPosition = nullptr;
        return nullptr;
    }
    CView* v = m_views[i - 1];
    rPosition = i < m_views.size() ? reinterpret_cast<POSITION>(uintptr_t(i + 1)) : nullptr;
    return v;
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    std::vector<CView*> views = m_views;
    for (CView* v : views)
        if (v != pSender && std::find(m_views.begin(), m_views.end(), v) != m_views.end())
            v->OnUpdate(pSender, lHint, pHint);
}

// ---------------------------------------------------------------------------------------------
// CView

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_SETFOCUS()
ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM)
{
    OnInitialUpdate();
    return 0;
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass.empty())
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT lpcs)
{
    auto* ctx = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    if (ctx && ctx->m_pCurrentDoc)
        ctx->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo)
{
    // A job that does not know its length prints one page.
    if (pInfo)
        pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != 0xFFFF || pInfo->m_nCurPage == 1;
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

CFrameWnd* CWnd::GetParentFrame() const
{
    for (CWnd* w = GetParent(); w; w = w->GetParent())
        if (auto* f = dynamic_cast<CFrameWnd*>(w))
            return f;
    return nullptr;
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*)
{
    Invalidate(TRUE);
}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*)
{
    if (bActivate && pActivateView == this && CWnd::GetFocus() != this)
        SetFocus();
}

void CView::OnSetFocus(CWnd*)
{
    if (CFrameWnd* f = GetParentFrame(); f && f->GetActiveView() != this)
        f->SetActiveView(this, FALSE);
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---------------------------------------------------------------------------------------------
// CControlBar

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

CSize CControlBar::CalcFixedLayout(BOOL, BOOL)
{
    CRect r;
    GetWindowRect(&r);
    return r.Size();
}

// ---------------------------------------------------------------------------------------------
// CFrameWnd

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_DESTROY()
ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopup)
END_MESSAGE_MAP()

CFrameWnd::~CFrameWnd()
{
    if (m_hWnd)
        DestroyTree();
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    LoadAccelTable(nIDResource);
    CRect r(0, 0, 640, 480);
    if (pParentWnd && (dwDefaultStyle & WS_CHILD))
        pParentWnd->GetClientRect(&r);
    return Create(nullptr, "", dwDefaultStyle, r, pParentWnd, nullptr, 0, pContext);
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       LPCTSTR, DWORD dwExStyle, CCreateContext* pContext)
{
    dwStyle &= ~FWS_ADDTOTITLE;
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, 0, pContext);
}

BOOL CFrameWnd::LoadAccelTable(UINT nID)
{
    if (HACCEL h = LoadAccelerators(nullptr, nID))
        m_hAccelTable = h;
    return m_hAccelTable != nullptr;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    auto* ctx = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    if (!OnCreateClient(lpcs, ctx))
        return -1;
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    if (!pContext || !pContext->m_pNewViewClass)
        return nullptr;
    CObject* obj = pContext->m_pNewViewClass->CreateObject();
    auto* view = dynamic_cast<CWnd*>(obj);
    if (!view) {
        delete obj;
        return nullptr;
    }
    CRect client;
    GetClientRect(&client);
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, this, nID, pContext)) {
        if (!view->m_hWnd)
            delete view;
        return nullptr;
    }
    return view;
}

CView* CFrameWnd::GetActiveView() const
{
    return dynamic_cast<CView*>(CWnd::FromHandle(m_hActiveView));
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* old = GetActiveView();
    if (old == pViewNew)
        return;
    m_hActiveView = pViewNew ? pViewNew->m_hWnd : nullptr;
    if (bNotify) {
        if (old)
            old->OnActivateView(FALSE, pViewNew, old);
        if (pViewNew)
            pViewNew->OnActivateView(TRUE, pViewNew, old);
    }
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* v = GetActiveView();
    return v ? v->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    if (!GetActiveView()) {
        // The pane AFX_IDW_PANE_FIRST when it is a view, else the first view found depth first.
        CView* first = dynamic_cast<CView*>(GetDlgItem(int(AFX_IDW_PANE_FIRST)));
        std::vector<CWnd*> stack(Children().rbegin(), Children().rend());
        while (!first && !stack.empty()) {
            CWnd* c = stack.back();
            stack.pop_back();
            first = dynamic_cast<CView*>(c);
            stack.insert(stack.end(), c->Children().rbegin(), c->Children().rend());
        }
        if (first)
            SetActiveView(first, FALSE);
    }
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    if (pDoc && GetWindowTextLength() == 0)
        SetWindowText(pDoc->GetTitle().c_str());
    RecalcLayout();
    if (bMakeVisible) {
        ShowWindow(SW_SHOW);
        if (CView* v = GetActiveView())
            v->OnActivateView(TRUE, v, v);
    }
}

void CFrameWnd::AddControlBar(CControlBar* bar)
{
    if (bar && std::find(m_bars.begin(), m_bars.end(), bar) == m_bars.end())
        m_bars.push_back(bar);
}

void CFrameWnd::RemoveControlBar(CControlBar* bar)
{
    std::erase(m_bars, bar);
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (m_bInRecalcLayout || !m_hWnd)
        return;
    m_bInRecalcLayout = TRUE;
    CRect client;
    GetClientRect(&client);
    // Top bars first, across the frame; then left bars below them; the pane takes the rest.
    int y = client.top;
    for (CControlBar* bar : m_bars) {
        if (!CWnd::FromHandle(bar->m_hWnd) || !(bar->GetStyle() & WS_VISIBLE) || (bar->m_dwBarStyle & CBRS_LEFT))
            continue;
        int h = bar->CalcFixedLayout(TRUE, TRUE).cy;
        bar->MoveWindow(client.left, y, client.Width(), h);
        y += h;
    }
    int x = client.left;
    for (CControlBar* bar : m_bars) {
        if (!CWnd::FromHandle(bar->m_hWnd) || !(bar->GetStyle() & WS_VISIBLE) || !(bar->m_dwBarStyle & CBRS_LEFT))
            continue;
        int w = bar->CalcFixedLayout(FALSE, FALSE).cx;
        bar->MoveWindow(x, y, w, std::max(0, client.bottom - y));
        x += w;
    }
    if (CWnd* pane = GetDlgItem(int(AFX_IDW_PANE_FIRST)))
        pane->MoveWindow(x, y, std::max(0, client.right - x), std::max(0, client.bottom - y));
    m_bInRecalcLayout = FALSE;
}

void CFrameWnd::EnableDocking(DWORD dwDockStyle)
{
    m_dwDockStyle = dwDockStyle;
}

void CFrameWnd::DockControlBar(CControlBar* bar)
{
    // Bars dock at the side their style names; they are not dragged.
    AddControlBar(bar);
    RecalcLayout();
}

void CFrameWnd::OnSize(UINT, int, int)
{
    RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd*)
{
    if (CView* v = GetActiveView())
        v->SetFocus();
}

void CFrameWnd::OnDestroy()
{
    m_hActiveView = nullptr;
    if (AfxGetMainWnd() == this)
        AfxSetMainWnd(nullptr);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // Keys become commands before the focused window sees them.
    if (m_hAccelTable && pMsg->message >= WM_KEYDOWN && pMsg->message <= WM_SYSCHAR)
        return TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg);
    return FALSE;
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active view (and through it its document) first, then the frame itself.
    if (CView* v = GetActiveView(); v && v->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // The application comes last.
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CFrameWnd::OnInitMenuPopup(WPARAM wParam, LPARAM)
{
    auto* menu = reinterpret_cast<CMenu*>(wParam);
    if (!menu)
        return 0;
    for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
        const auto& item = menu->Items()[i];
        if (item.popup || (item.flags & MF_SEPARATOR) || item.id == 0)
            continue;
        CMenuCmdUI ui;
        ui.m_pMenu = menu;
        ui.m_nIndex = i;
        ui.m_nID = item.id;
        ui.DoUpdate(this, TRUE);
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Templates

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
}

CDocTemplate::~CDocTemplate() = default;

CDocument* CDocTemplate::CreateNewDocument()
{
    if (!m_pDocClass)
        return nullptr;
    CObject* obj = m_pDocClass->CreateObject();
    auto* doc = dynamic_cast<CDocument*>(obj);
    if (!doc) {
        delete obj;
        return nullptr;
    }
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther, CWnd* pParentWnd, DWORD dwStyle)
{
    if (!m_pFrameClass)
        return nullptr;
    CCreateContext ctx;
    ctx.m_pCurrentFrame = pOther;
    ctx.m_pCurrentDoc = pDoc;
    ctx.m_pNewViewClass = m_pViewClass;
    ctx.m_pNewDocTemplate = this;
    CObject* obj = m_pFrameClass->CreateObject();
    auto* frame = dynamic_cast<CFrameWnd*>(obj);
    if (!frame) {
        delete obj;
        return nullptr;
    }
    if (!frame->LoadFrame(m_nIDResource, dwStyle, pParentWnd, &ctx)) {
        if (!frame->m_hWnd)
            delete frame;
        return nullptr;
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    if (pFrame)
        pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    pDoc->m_pDocTemplate = nullptr;
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    if (m_pOnlyDoc)
        CDocTemplate::RemoveDocument(m_pOnlyDoc);
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    if (m_pOnlyDoc == pDoc)
        m_pOnlyDoc = nullptr;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* doc = m_pOnlyDoc;
    CFrameWnd* frame = nullptr;
    if (doc) {
        // The single document is reused: its first view's frame stays.
        if (!doc->Views().empty())
            frame = doc->Views().front()->GetParentFrame();
    } else {
        doc = CreateNewDocument();
        if (!doc)
            return nullptr;
        frame = CreateNewFrame(doc, nullptr);
        if (!frame) {
            delete doc;
            return nullptr;
        }
    }
    BOOL ok = lpszPathName ? doc->OnOpenDocument(lpszPathName) : doc->OnNewDocument();
    if (!ok) {
        if (frame)
            frame->DestroyWindow();
        return nullptr;
    }
    if (lpszPathName)
        doc->SetPathName(lpszPathName);
    else if (doc->GetTitle().IsEmpty())
        doc->SetTitle("Untitled");
    if (frame && !AfxGetMainWnd() && !(frame->GetStyle() & WS_CHILD))
        AfxSetMainWnd(frame);
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}
