#pragma once
// A static control that shows a link: in the link colour, the visited colour once opened, the hover
// colour while the pointer is over it, underlined as its mode says, with the hand cursor and a tip
// showing the address. A click opens the address through the desktop's open service.

#include "platform/base/cstring.h"
#include "platform/win/controls.h"
#include "platform/win/gdi_objects.h"
#include "platform/win/tool_tips.h"

class CHyperlinkLabel : public CStatic {
public:
    // What OpenUrl returns: above kOpenedThreshold the handler started; otherwise the error code that
    // ReportError explains (kRefused: the address is not one the desktop may open; kNoHandler: no
    // program takes it).
    static constexpr int kOpenedThreshold = 32;
    static constexpr int kOpened = 33;
    static constexpr int kNoHandler = 2;
    static constexpr int kRefused = 5;
    static constexpr UINT_PTR kHoverTimer = 100;
    static constexpr UINT kHoverPeriod = 100;
    // Underline modes.
    static constexpr int kUnderlineHover = -1;
    static constexpr int kUnderlineNever = 0;
    static constexpr int kUnderlineAlways = 1;

    CHyperlinkLabel() = default;
    ~CHyperlinkLabel() override = default;

    // Stores the address; with a window, fits the control to its text and gives the tip the address.
    void SetURL(const CString& url);
    const CString& GetURL() const { return m_strURL; }
    // Stores the flag and repaints the control when it has a window.
    void SetVisited(BOOL bVisited = TRUE);
    BOOL GetVisited() const { return m_bVisited; }
    void SetUnderline(int nUnderline);
    int GetUnderline() const { return m_nUnderline; }
    BOOL IsHovering() const { return m_bOverControl; }
    // The colour the text is drawn in now.
    COLORREF CurrentColor() const;

    // Opens the address with the desktop's handler for its scheme (nShowCmd is the show command the
    // handler would get); returns kOpened, or kRefused or kNoHandler.
    virtual int OpenUrl(const CString& url, int nShowCmd);
    // The warning box that explains an error code.
    void ReportError(int nError);
    // The text ReportError shows for a code, after "Unable to open hyperlink:\n\n".
    static CString ErrorText(int nError);

    void PreSubclassWindow() override;
    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDown(UINT nFlags, CPoint point);
    // A click: hovering ends and the address opens; an address that does not open beeps and is
    // explained, and the link is not marked visited.
    void OnClicked();

    DECLARE_MESSAGE_MAP()

private:
    // Sizes the control to its text in the underlined font, keeping the edge or centre its alignment
    // names.
    void PositionWindow();
    void EndHover();

    COLORREF m_crLinkColour = RGB(0, 0, 238);
    COLORREF m_crVisitedColour = RGB(85, 26, 139);
    COLORREF m_crHoverColour = RGB(255, 0, 0);
    BOOL m_bOverControl = FALSE;
    BOOL m_bVisited = FALSE;
    int m_nUnderline = kUnderlineHover;
    BOOL m_bAdjustToFit = TRUE;
    CString m_strURL;
    CFont m_UnderlineFont;
    CFont m_StdFont;
    HCURSOR m_hLinkCursor = nullptr;
    CToolTipCtrl m_ToolTip;
    UINT_PTR m_nTimerID = kHoverTimer;
};
