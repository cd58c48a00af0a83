#include "dialogs/hyperlink_label.h"

#include "platform/win/cursor.h"
#include "platform/win/dc.h"
#include "platform/win/dialog.h"
#include "platform/win/open_document.h"

namespace {

constexpr UINT_PTR kToolId = 1;

// The show command that shows a window at its present size and place.
constexpr int kShowNormal = SW_SHOWNORMAL;

} // namespace

BEGIN_MESSAGE_MAP(CHyperlinkLabel, CStatic)
ON_WM_CTLCOLOR_REFLECT()
ON_WM_SETCURSOR()
ON_WM_MOUSEMOVE()
ON_WM_TIMER()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CHyperlinkLabel::SetURL(const CString& url)
{
    m_strURL = url;
    if (m_hWnd) {
        PositionWindow();
        m_ToolTip.UpdateTipText(m_strURL.GetString(), this, kToolId);
    }
}

void CHyperlinkLabel::SetVisited(BOOL bVisited)
{
    m_bVisited = bVisited;
    if (m_hWnd)
        Invalidate();
}

void CHyperlinkLabel::SetUnderline(int nUnderline)
{
    if (nUnderline != m_nUnderline && m_hWnd) {
        SetFont(nUnderline == kUnderlineAlways ? &m_UnderlineFont : &m_StdFont);
        Invalidate();
    }
    m_nUnderline = nUnderline;
}

COLORREF CHyperlinkLabel::CurrentColor() const
{
    return m_bOverControl ? m_crHoverColour : m_bVisited ? m_crVisitedColour : m_crLinkColour;
}

void CHyperlinkLabel::PreSubclassWindow()
{
    // Clicks reach the control; the address and the text stand in for each other.
    ModifyStyle(0, SS_NOTIFY);
    if (m_strURL.IsEmpty())
        m_strURL = CString(GetWindowText());
    if (GetWindowText().empty())
        SetWindowText(m_strURL.GetString());
    // The control's font (else the default interface font) in a normal and an underlined form.
    CFont* font = GetFont();
    if (!font)
        font = CFont::FromHandle(GetStockObject(DEFAULT_GUI_FONT));
    LOGFONT lf;
    if (font)
        font->GetLogFont(&lf);
    m_StdFont.CreateFontIndirect(&lf);
    lf.lfUnderline = TRUE;
    m_UnderlineFont.CreateFontIndirect(&lf);
    // Fitted to the text.
    PositionWindow();
    // The system's hand cursor.
    if (!m_hLinkCursor)
        m_hLinkCursor = LoadCursor(nullptr, IDC_HAND);
    // The underline mode's font.
    SetFont(m_nUnderline == kUnderlineAlways ? &m_UnderlineFont : &m_StdFont);
    // The tip over the client area, showing the address.
    m_ToolTip.Create(this);
    CRect rc;
    GetClientRect(&rc);
    m_ToolTip.AddTool(this, m_strURL.GetString(), &rc, kToolId);
}

void CHyperlinkLabel::PositionWindow()
{
    if (!m_hWnd || !m_bAdjustToFit)
        return;
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&window);
    CSize extent;
    {
        CClientDC dc(this);
        CFont* old = dc.SelectObject(&m_UnderlineFont);
        extent = dc.GetTextExtent(CString(GetWindowText()));
        dc.SelectObject(old);
    }
    extent.cx += window.Width() - client.Width();
    extent.cy += window.Height() - client.Height();
    const DWORD style = GetStyle();
    const DWORD align = style & 0x3;
    int left = window.left;
    if (align == SS_RIGHT)
        left = window.right - extent.cx;
    else if (align == SS_CENTER)
        left = window.left + (window.Width() - extent.cx) / 2;
    int top = window.top;
    if (style & SS_CENTERIMAGE)
        top = window.top + (window.Height() - extent.cy) / 2;
    SetWindowPos(nullptr, left, top, extent.cx, extent.cy, SWP_NOZORDER);
}

BOOL CHyperlinkLabel::DestroyWindow()
{
    KillTimer(m_nTimerID);
    return CStatic::DestroyWindow();
}

BOOL CHyperlinkLabel::PreTranslateMessage(MSG* pMsg)
{
    if (m_ToolTip.m_hWnd)
        m_ToolTip.RelayEvent(pMsg);
    return CStatic::PreTranslateMessage(pMsg);
}

HBRUSH CHyperlinkLabel::CtlColor(CDC* pDC, UINT)
{
    // Transparent text in the colour of the state; no background brush.
    if (pDC) {
        pDC->SetTextColor(CurrentColor());
        pDC->SetBkMode(TRANSPARENT);
    }
    return GetStockObject(NULL_BRUSH);
}

BOOL CHyperlinkLabel::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
    return TRUE;
}

BOOL CHyperlinkLabel::OnSetCursor(CWnd*, UINT, UINT)
{
    if (m_hLinkCursor) {
        ::SetCursor(m_hLinkCursor);
        return TRUE;
    }
    return FALSE;
}

void CHyperlinkLabel::OnMouseMove(UINT, CPoint)
{
    // The first move over the control starts hovering; the timer watches for the pointer leaving.
    if (m_bOverControl)
        return;
    m_bOverControl = TRUE;
    if (m_nUnderline == kUnderlineHover)
        SetFont(&m_UnderlineFont);
    Invalidate();
    SetTimer(m_nTimerID, kHoverPeriod);
}

void CHyperlinkLabel::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != m_nTimerID)
        return;
    CPoint p = GetCurrentMessage()->pt;
    ScreenToClient(&p);
    CRect rc;
    GetClientRect(&rc);
    if (!rc.PtInRect(p))
        EndHover();
}

void CHyperlinkLabel::EndHover()
{
    if (!m_bOverControl)
        return;
    m_bOverControl = FALSE;
    KillTimer(m_nTimerID);
    if (m_nUnderline != kUnderlineAlways)
        SetFont(&m_StdFont);
    Invalidate();
}

void CHyperlinkLabel::OnLButtonDown(UINT, CPoint)
{
    OnClicked();
}

void CHyperlinkLabel::OnClicked()
{
    // Hovering ends; an address that opened marks the link, any other result beeps and explains.
    EndHover();
    const int result = OpenUrl(m_strURL, kShowNormal);
    if (result > kOpenedThreshold) {
        SetVisited(TRUE);
        return;
    }
    MessageBeep(MB_ICONEXCLAMATION);
    ReportError(result);
}

int CHyperlinkLabel::OpenUrl(const CString& url, int)
{
    // Only the desktop's open service opens the address: it takes web and mail addresses alone
    // and hands them over as one argument. There is no other way to start a program from here.
    switch (vistrel::OpenUrl(url.str())) {
    case vistrel::OpenUrlResult::opened:
        return kOpened;
    case vistrel::OpenUrlResult::refused:
        return kRefused;
    case vistrel::OpenUrlResult::failed:
        break;
    }
    return kNoHandler;
}

CString CHyperlinkLabel::ErrorText(int nError)
{
    switch (nError) {
    case 0:
        return "The operating system is out\nof memory or resources.";
    case 2:
        return "The specified file was not found.";
    case 3:
        return "The specified path was not found.";
    case 5:
        return "The operating system denied\naccess to the specified file.";
    case 8:
        return "There was not enough memory to complete the operation.";
    case 11:
        return "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).";
    case 26:
        return "A sharing violation occurred. ";
    case 27:
        return "The filename association is\nincomplete or invalid.";
    case 28:
        return "The DDE transaction could not\nbe completed because the request timed out.";
    case 29:
        return "The DDE transaction failed.";
    case 30:
        return "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed.";
    case 31:
        return "There is no application associated\nwith the given filename extension.";
    case 32:
        return "The specified dynamic-link library was not found.";
    default: {
        CString text;
        text.Format("Unknown Error (%d) occurred.", nError);
        return text;
    }
    }
}

void CHyperlinkLabel::ReportError(int nError)
{
    // The explanation in a warning box.
    AfxMessageBox(CString("Unable to open hyperlink:\n\n") + ErrorText(nError), MB_ICONEXCLAMATION | MB_OK);
}
