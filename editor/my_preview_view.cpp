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
    m_bTwoPageImage = FALSE;
    if (!m_pToolBar)
        return 0;
    // FIXME: the bar's tool tips are not shown yet (the dialog bar has no tool-tip support).
    // The buttons take their strips; a strip that cannot be loaded leaves a button without pictures.
    m_print.AttachToDlgItem(AFX_ID_PREVIEW_PRINT, m_pToolBar, kPrintBitmap);
    m_nextPage.AttachToDlgItem(AFX_ID_PREVIEW_NEXT, m_pToolBar, kNextPageBitmap);
    m_prevPage.AttachToDlgItem(AFX_ID_PREVIEW_PREV, m_pToolBar, kPrevPageBitmap);
    m_numPage.AttachToDlgItem(AFX_ID_PREVIEW_NUMPAGE, m_pToolBar, kOnePageBitmap);
    m_zoomIn.AttachToDlgItem(AFX_ID_PREVIEW_ZOOMIN, m_pToolBar, kZoomInBitmap);
    m_zoomOut.AttachToDlgItem(AFX_ID_PREVIEW_ZOOMOUT, m_pToolBar, kZoomOutBitmap);
    return 0;
}

void CMyPreviewView::OnUpdateNumPageChange(CCmdUI* pCmdUI)
{
    const UINT pages = m_nZoomState == ZOOM_OUT ? m_nPages : UINT(m_nZoomOutPages);
    const BOOL before = m_bTwoPageImage;
    if (m_bTwoPageImage && pages == 1) {
        m_numPage.LoadImageStrip(kOnePageBitmap);
        m_bTwoPageImage = FALSE;
    } else if (!m_bTwoPageImage && pages != 1) {
        m_numPage.LoadImageStrip(kTwoPageBitmap);
        m_bTwoPageImage = TRUE;
    }
    if (before != m_bTwoPageImage && m_pToolBar)
        m_pToolBar->Invalidate();
    pCmdUI->Enable(m_nZoomState == ZOOM_OUT && m_nMaxPages != 1 && m_pPreviewInfo &&
                   (m_pPreviewInfo->GetMaxPage() > 1 || m_nPages > 1));
}
