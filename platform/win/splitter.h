#pragma once
// A static splitter: a grid of panes with settable row heights and column widths; the last row
// and column take what remains. A row or column sized below its minimum is hidden (size 0).

#include "platform/win/doc_view.h"

#include <vector>

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)

public:
    CSplitterWnd() = default;

    BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                      UINT nID = AFX_IDW_PANE_FIRST);
    // Creates the pane (row, col) as a view of the given class, in the creation context's document.
    virtual BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext);
    CWnd* GetPane(int row, int col) const;
    int IdFromRowCol(int row, int col) const { return int(AFX_IDW_PANE_FIRST) + row * 16 + col; }
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }

    void SetRowInfo(int row, int cyIdeal, int cyMin);
    void SetColumnInfo(int col, int cxIdeal, int cxMin);
    void GetRowInfo(int row, int& cyCur, int& cyMin) const;
    void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
    // Places every pane from the row and column sizes.
    virtual void RecalcLayout();

    void OnSize(UINT nType, int cx, int cy);

    // Gap between neighbouring panes, in pixels.
    int m_cxSplitterGap = 7;
    int m_cySplitterGap = 7;

    DECLARE_MESSAGE_MAP()

protected:
    struct Info {
        int nIdealSize = 0;
        int nMinSize = 0;
        int nCurSize = 0;
    };
    static void Layout(std::vector<Info>& infos, int total, int gap);

    int m_nRows = 0;
    int m_nCols = 0;
    std::vector<Info> m_rows;
    std::vector<Info> m_cols;
};
