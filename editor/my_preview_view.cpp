#include "editor/my_preview_view.h"

#include "platform/win/doc_view.h"

IMPLEMENT_DYNCREATE(CMyPreviewView, CPreviewView)

BEGIN_MESSAGE_MAP(CMyPreviewView, CPreviewView)
ON_WM_CREATE()
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, OnUpdateNumPageChange)
END_MESSAGE_MAP()

int CMyPreviewView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CPreviewView::OnCreate(lpcs) == -1)
        return -1;
    // FIXME: tool tips for the bar and the bitmap pictures of its six buttons come with the mapped
    // bitmap buttons; until then they are the plain buttons of dialog 246.
    m_bTwoPageImage = FALSE;
    return 0;
}

void CMyPreviewView::OnUpdateNumPageChange(CCmdUI* pCmdUI)
{
    const UINT pages = m_nZoomState == ZOOM_OUT ? m_nPages : UINT(m_nZoomOutPages);
    const BOOL before = m_bTwoPageImage;
    if (m_bTwoPageImage && pages == 1)
        m_bTwoPageImage = FALSE;
    else if (!m_bTwoPageImage && pages != 1)
        m_bTwoPageImage = TRUE;
    if (before != m_bTwoPageImage && m_pToolBar)
        m_pToolBar->Invalidate();
    pCmdUI->Enable(m_nZoomState == ZOOM_OUT && m_nMaxPages != 1 && m_pPreviewInfo &&
                   (m_pPreviewInfo->GetMaxPage() > 1 || m_nPages > 1));
}
