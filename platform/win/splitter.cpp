#include "platform/win/splitter.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    if (!pParentWnd || nRows < 1 || nCols < 1 || nRows > 16 || nCols > 16)
        return FALSE;
    m_nRows = nRows;
    m_nCols = nCols;
    m_rows.assign(size_t(nRows), Info{});
    m_cols.assign(size_t(nCols), Info{});
    CRect r;
    pParentWnd->GetClientRect(&r);
    return Create(nullptr, nullptr, dwStyle | WS_CHILD, r, pParentWnd, nID);
}

BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext)
{
    if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols || !pViewClass || GetPane(row, col))
        return FALSE;
    // The initial size is the pane's ideal size.
    m_cols[size_t(col)].nIdealSize = sizeInit.cx;
    m_rows[size_t(row)].nIdealSize = sizeInit.cy;
    CObject* obj = pViewClass->CreateObject();
    auto* wnd = dynamic_cast<CWnd*>(obj);
    if (!wnd) {
        delete obj;
        return FALSE;
    }
    CRect r(0, 0, std::max(0, int(sizeInit.cx)), std::max(0, int(sizeInit.cy)));
    if (!wnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, r, this, UINT(IdFromRowCol(row, col)), pContext)) {
        if (!wnd->m_hWnd)
            delete wnd;
        return FALSE;
    }
    return TRUE;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    return GetDlgItem(IdFromRowCol(row, col));
}

void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin)
{
    if (row < 0 || row >= m_nRows)
        return;
    m_rows[size_t(row)].nIdealSize = std::max(0, cyIdeal);
    m_rows[size_t(row)].nMinSize = std::max(0, cyMin);
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin)
{
    if (col < 0 || col >= m_nCols)
        return;
    m_cols[size_t(col)].nIdealSize = std::max(0, cxIdeal);
    m_cols[size_t(col)].nMinSize = std::max(0, cxMin);
}

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const
{
    cyCur = cyMin = 0;
    if (row >= 0 && row < m_nRows) {
        cyCur = m_rows[size_t(row)].nCurSize;
        cyMin = m_rows[size_t(row)].nMinSize;
    }
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const
{
    cxCur = cxMin = 0;
    if (col >= 0 && col < m_nCols) {
        cxCur = m_cols[size_t(col)].nCurSize;
        cxMin = m_cols[size_t(col)].nMinSize;
    }
}

void CSplitterWnd::Layout(std::vector<Info>& infos, int total, int gap)
{
    int left = std::max(0, total);
    for (size_t i = 0; i < infos.size(); ++i) {
        Info& in = infos[i];
        if (i + 1 == infos.size()) {
            in.nCurSize = left; // the last one takes the rest
            break;
        }
        int size = in.nIdealSize;
        if (size < in.nMinSize || size == 0) {
            in.nCurSize = 0; // hidden, and no gap after it
            continue;
        }
        size = std::min(size, left);
        in.nCurSize = size;
        left -= size;
        left = std::max(0, left - gap);
    }
}

void CSplitterWnd::RecalcLayout()
{
    if (!m_hWnd || m_nRows == 0)
        return;
    CRect client;
    GetClientRect(&client);
    Layout(m_rows, client.Height(), m_cySplitterGap);
    Layout(m_cols, client.Width(), m_cxSplitterGap);
    int y = 0;
    for (int r = 0; r < m_nRows; ++r) {
        int x = 0;
        int h = m_rows[size_t(r)].nCurSize;
        for (int c = 0; c < m_nCols; ++c) {
            int w = m_cols[size_t(c)].nCurSize;
            if (CWnd* pane = GetPane(r, c)) {
                pane->MoveWindow(x, y, w, h);
                bool show = w > 0 && h > 0;
                if (bool(pane->GetStyle() & WS_VISIBLE) != show)
                    pane->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
            }
            if (w > 0 && c + 1 < m_nCols)
                x += w + m_cxSplitterGap;
        }
        if (h > 0 && r + 1 < m_nRows)
            y += h + m_cySplitterGap;
    }
}

void CSplitterWnd::OnSize(UINT, int, int)
{
    RecalcLayout();
}
