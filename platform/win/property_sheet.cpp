/*
 * Implements a tabbed sheet whose pages are dialogs built from templates. The sheet holds pointers
 * to pages it does not delete, and the order of m_pages matches the order of the tabs, so one
 * index serves both. Activate is the centre: it asks the old page to let go, creates the new
 * page's window on first use, and swaps the two. Create, AddPage, RemovePage, SetActivePage and
 * the tab notifications all lead to it. m_active is -1 while no page is active, and m_start holds
 * the page to open with while there is no window.
 */
#include "platform/win/property_sheet.h"

#include "platform/win/control_paint.h"
#include "platform/win/toolbar.h"

#include <algorithm>

namespace {

constexpr int kSheetMargin = 7; // the tab control within the sheet
constexpr UINT kTabsId = 0x3020;

} // namespace

// ---------------------------------------------------------------------------------------------
// CPropertyPage

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CDialog(nIDTemplate), m_nIDCaption(nIDCaption) {}

CPropertyPage::~CPropertyPage() = default;

// The caption string given to the constructor comes first, then the template's own; with neither
// the tab is blank.
CString CPropertyPage::GetCaption() const
{
    CString caption;
    if (m_nIDCaption && AfxLoadString(m_nIDCaption, caption))
        return caption;
    if (const DialogTemplate* t = vistrel::FindDialogTemplate(m_nIDTemplate))
        return CString(t->caption);
    return CString();
}

// Needs no window, so Create can measure pages before any exists. Dialog units are quarters of the
// base width and eighths of the base height: 200 by 160 units with a 6 by 13 base give 300 by 260
// pixels. A missing template counts as 0 by 0.
CSize CPropertyPage::TemplateSize() const
{
    const DialogTemplate* t = vistrel::FindDialogTemplate(m_nIDTemplate);
    if (!t)
        return CSize(0, 0);
    const CSize units = vistrel::DialogBaseUnits(t->fontName, t->pointSize);
    return CSize(t->cx * units.cx / 4, t->cy * units.cy / 8);
}

BOOL CPropertyPage::CreatePage(CPropertySheet* sheet, const CRect& area)
{
    const DialogTemplate* t = vistrel::FindDialogTemplate(m_nIDTemplate);
    if (!t || !sheet)
        return FALSE;
    // A window that went with an earlier run of its dialog leaves controls behind to drop first.
    m_ownedControls.clear();
    m_pSheet = sheet;
    m_baseUnits = vistrel::DialogBaseUnits(t->fontName, t->pointSize);
    // The page becomes a plain child whatever its template says: without frame or caption, and
    // hidden until Activate shows it.
    const DWORD style = (t->style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE)) | WS_CHILD;
    if (!CreateEx(WS_EX_CONTROLPARENT, "#32770", t->caption.c_str(), style, area, sheet, 0))
        return FALSE;
    vistrel::CreateTemplateControls(this, *t, m_baseUnits, m_ownedControls);
    m_firstSetActive = true;
    // Sent after the template's controls exist, so the page's initialisation can reach them.
    SendMessage(WM_INITDIALOG, 0, 0);
    return TRUE;
}

// The first showing follows straight after WM_INITDIALOG and transfers nothing; later showings
// reload the controls from the page's members, which other pages may have changed meanwhile.
BOOL CPropertyPage::OnSetActive()
{
    if (m_firstSetActive)
        m_firstSetActive = false;
    else
        UpdateData(FALSE);
    return TRUE;
}

// Stores the controls in the members. FALSE, when the data is not accepted, keeps the user on this
// page.
BOOL CPropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

// ---------------------------------------------------------------------------------------------
// CPropertySheet

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_caption(pszCaption ? pszCaption : ""), m_pParentWnd(pParentWnd), m_start(int(iSelectPage))
{
}

CPropertySheet::~CPropertySheet()
{
    // Pages whose windows still stand in the sheet are alive (a page takes its window with it).
    if (m_hWnd)
        for (CWnd* child : Children())
            if (auto* page = dynamic_cast<CPropertyPage*>(child))
                page->m_pSheet = nullptr;
    if (m_hWnd)
        CWnd::DestroyWindow();
}

// Null and pages already present are ignored. Before the window exists the page is only listed,
// and Create makes its tab; afterwards the tab is added at once, and the first page of an empty
// sheet becomes active.
void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    if (!pPage || GetPageIndex(pPage) >= 0)
        return;
    m_pages.push_back(pPage);
    pPage->m_pSheet = this;
    if (!m_hWnd)
        return;
    m_tabs.InsertItem(GetPageCount() - 1, pPage->GetCaption().c_str());
    if (m_active < 0)
        Activate(GetPageCount() - 1, false);
}

// A page that is not in the sheet gives index -1, which the other overload ignores.
void CPropertySheet::RemovePage(CPropertyPage* pPage)
{
    RemovePage(GetPageIndex(pPage));
}

void CPropertySheet::RemovePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return;
    CPropertyPage* page = m_pages[size_t(nPage)];
    const bool wasActive = nPage == m_active;
    if (page->m_hWnd)
        page->DestroyWindow();
    m_pages.erase(m_pages.begin() + nPage);
    if (m_tabs.m_hWnd)
        m_tabs.DeleteItem(nPage);
    // Keeps m_active on the same page once the indexes shift: with page 2 active, removing page 0
    // makes it 1.
    if (m_active > nPage)
        --m_active;
    if (wasActive) {
        // The old index now names the next page or none, so it is cleared before Activate looks up
        // the page being left. The page that moved into the gap opens, or the new last one:
        // removing active page 2 of 0 to 2 opens page 1.
        m_active = -1;
        if (m_hWnd && GetPageCount() > 0)
            Activate(std::min(nPage, GetPageCount() - 1), false);
    }
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[size_t(nPage)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* pPage) const
{
    auto it = std::find(m_pages.begin(), m_pages.end(), pPage);
    return it == m_pages.end() ? -1 : int(it - m_pages.begin());
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    // Without a window the choice is only stored; Create uses it and limits it to the pages there
    // are.
    if (!m_hWnd) {
        m_start = nPage;
        return TRUE;
    }
    return Activate(nPage, true) ? TRUE : FALSE;
}

// Takes the tab control's rectangle from screen to sheet coordinates, then cuts off the tabs and
// borders to leave the space for a page.
CRect CPropertySheet::PageArea() const
{
    CRect area;
    m_tabs.GetWindowRect(&area);
    ScreenToClient(&area);
    m_tabs.AdjustRect(FALSE, &area);
    return area;
}

// With leave set, the old page's OnKillActive may refuse the change. Callers pass false where that
// question was already asked or no longer applies: a tab click, a removed page, the first page of
// a new window. Returns false with the former page still active.
bool CPropertySheet::Activate(int nPage, bool leave)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return false;
    CPropertyPage* old = GetActivePage();
    CPropertyPage* page = m_pages[size_t(nPage)];
    if (old == page && page->m_hWnd)
        return true;
    // The page left may refuse.
    if (leave && old && old->m_hWnd && !old->OnKillActive())
        return false;
    // Kept so that a page whose window cannot be created leaves both the index and the selected
    // tab as they were.
    const int was = m_active;
    m_active = nPage;
    m_tabs.SetCurSel(nPage);
    // The page shown is made the first time, with its OnInitDialog.
    if (!page->m_hWnd && !page->CreatePage(this, PageArea())) {
        m_active = was;
        if (was >= 0)
            m_tabs.SetCurSel(was);
        return false;
    }
    // Its OnSetActive at every showing, then it shows in place of the other.
    page->OnSetActive();
    if (page->m_hWnd)
        page->ShowWindow(SW_SHOW);
    if (old && old != page && old->m_hWnd)
        old->ShowWindow(SW_HIDE);
    return true;
}

// Returns TRUE even if no page could be opened; failure means that the sheet already has a window,
// or that its window or the tab control could not be made.
BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle)
{
    if (m_hWnd)
        return FALSE;
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    // -1 asks for the default style: a child if there is a parent, else a popup with a caption.
    if (dwStyle == DWORD(-1))
        dwStyle = m_pParentWnd ? (WS_CHILD | WS_VISIBLE) : (WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
    // The sheet's own size: the largest page, with the tabs and the margins around it.
    CSize largest(0, 0);
    for (const CPropertyPage* page : m_pages) {
        const CSize s = page->TemplateSize();
        largest.cx = std::max(largest.cx, s.cx);
        largest.cy = std::max(largest.cy, s.cy);
    }
    CRect tabs(0, 0, largest.cx, largest.cy);
    // Grows the page area to the size of the whole tab control, which moves its left and top below
    // zero. If 300 by 260 became (-4, -24, 304, 264), the shift to the margin of 7 would give (7,
    // 7, 315, 295) and a sheet of 322 by 302.
    m_tabs.AdjustRect(TRUE, &tabs);
    tabs.OffsetRect(kSheetMargin - tabs.left, kSheetMargin - tabs.top);
    const CRect sheet(0, 0, tabs.right + kSheetMargin, tabs.bottom + kSheetMargin);
    if (!CreateEx(dwExStyle, "#32770", m_caption.c_str(), dwStyle, sheet, m_pParentWnd, 0))
        return FALSE;
    if (!m_tabs.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, tabs, this, kTabsId)) {
        // Removes the half-built sheet, so m_hWnd is empty again and Create can be called once
        // more.
        CWnd::DestroyWindow();
        return FALSE;
    }
    for (const CPropertyPage* page : m_pages)
        m_tabs.InsertItem(m_tabs.GetItemCount(), page->GetCaption().c_str());
    m_active = -1;
    // The clamp covers a stored start page that lies beyond the pages now present.
    if (GetPageCount() > 0)
        Activate(std::clamp(m_start, 0, GetPageCount() - 1), false);
    return TRUE;
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* nm = reinterpret_cast<NMHDR*>(lParam);
    if (nm && m_tabs.m_hWnd && nm->hwndFrom == m_tabs.m_hWnd) {
        // Comes before the tab changes, and TRUE in the result forbids it. This is where a clicked
        // tab asks the old page, so the TCN_SELCHANGE that follows activates without asking twice.
        if (nm->code == TCN_SELCHANGING) {
            // The page left may keep the tab where it is.
            CPropertyPage* old = GetActivePage();
            *pResult = old && old->m_hWnd && !old->OnKillActive() ? TRUE : FALSE;
            return TRUE;
        }
        if (nm->code == TCN_SELCHANGE) {
            // The control has already moved to the new tab here; if that page cannot open, the
            // selection goes back to the active one.
            if (!Activate(m_tabs.GetCurSel(), false) && m_active >= 0)
                m_tabs.SetCurSel(m_active);
            *pResult = 0;
            return TRUE;
        }
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        vistrel::PaintControl(*this, wParam, [this](CDC& dc) {
            CRect c;
            GetClientRect(&c);
            dc.FillSolidRect(&c, GetSysColor(COLOR_3DFACE));
        });
        return 0;
    // WM_PAINT fills the whole client area itself, so erasing first would only add flicker.
    case WM_ERASEBKGND:
        return TRUE;
    // Clears the active index, as the page windows go with the sheet; Activate creates them anew
    // after the next Create.
    case WM_DESTROY:
        // The next Create opens on the page that was active.
        if (m_active >= 0)
            m_start = m_active;
        m_active = -1;
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
