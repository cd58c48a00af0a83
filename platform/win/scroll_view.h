#pragma once
// A view over a scrollable extent: total size, page and line steps in logical units of a mapping
// mode; OnPrepareDC shifts the viewport origin by the scroll position.

#include "platform/win/dc.h"
#include "platform/win/doc_view.h"

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)

public:
    static const SIZE sizeDefault;

    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    CPoint GetScrollPosition() const;       // logical units
    CPoint GetDeviceScrollPosition() const; // pixels
    CSize GetTotalSize() const { return m_totalLog; }
    void GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const;
    void ScrollToPosition(POINT pt); // logical units
    void ScrollToDevicePosition(POINT ptDev);
    int GetMapMode() const { return m_nMapMode; }

    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    // Scrolls by a scroll-bar code as WM_HSCROLL / WM_VSCROLL deliver it; TRUE when the position changed.
    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);

    void OnSize(UINT nType, int cx, int cy);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);

    DECLARE_MESSAGE_MAP()

protected:
    void UpdateBars();
    // The largest scroll position on each axis (total minus client, at least 0).
    CSize MaxScroll() const;

    int m_nMapMode = 0;
    CSize m_totalLog;
    CSize m_totalDev;
    CSize m_pageDev;
    CSize m_lineDev;
};
