#pragma once
// Property sheets as child windows: a tab control whose tabs are the captions of the pages added, in
// that order, over the area where the active page shows. A page is a dialog made from its template
// (in dialog units) the first time it shows, as a child of the sheet; its OnInitDialog runs then.
// Every showing runs its OnSetActive; leaving it runs its OnKillActive, whose FALSE keeps it.

#include "platform/win/dialog.h"
#include "platform/win/tab_ctrl.h"

#include <vector>

constexpr uint32_t WS_EX_CONTROLPARENT = 0x00010000u;

class CPropertySheet;

class CPropertyPage : public CDialog {
public:
    // The caption (the tab's label) is string nIDCaption, else the template's caption.
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    ~CPropertyPage() override;

    // Runs each time the page shows. The default exchanges the members into the controls, except at
    // the first showing (OnInitDialog has just done it).
    virtual BOOL OnSetActive();
    // Runs when the page is left; the default validates and exchanges the controls into the members,
    // and its FALSE keeps the page.
    virtual BOOL OnKillActive();
    // A page is not ended as a dialog is: OK and Cancel pressed inside it do nothing by default.
    void OnOK() override {}
    void OnCancel() override {}
    // The dialog keys are the owning dialog's.
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }

    void SetModified(BOOL bChanged = TRUE) { m_bModified = bChanged; }
    BOOL IsModified() const { return m_bModified; }
    CString GetCaption() const;
    CPropertySheet* GetSheet() const { return m_pSheet; }

private:
    friend class CPropertySheet;
    // Makes the page's window in the sheet over area, with its controls, then OnInitDialog.
    BOOL CreatePage(CPropertySheet* sheet, const CRect& area);
    // The size of the page's template in pixels; empty when the template is missing.
    CSize TemplateSize() const;

    UINT m_nIDCaption = 0;
    CPropertySheet* m_pSheet = nullptr;
    bool m_firstSetActive = true;
    BOOL m_bModified = FALSE;
};

class CPropertySheet : public CWnd {
public:
    CPropertySheet() = default;
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    // Pages are borrowed; they are shown in the order added.
    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const { return int(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(const CPropertyPage* pPage) const;
    int GetActiveIndex() const { return m_active; }
    CPropertyPage* GetActivePage() const { return GetPage(m_active); }
    // Before Create: the page the sheet opens on. After: leaves the active page (its OnKillActive may
    // refuse) and shows this one. FALSE when refused or for a bad index.
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }
    CTabCtrl* GetTabControl() { return m_tabs.m_hWnd ? &m_tabs : nullptr; }

    using CWnd::Create;
    // Creates the sheet in its own size (the largest page and the tabs around it) at the parent's
    // origin; with WS_CHILD it is a child window of pParentWnd. (DWORD)-1 gives a visible child.
    // The first page to show is made and activated.
    virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = DWORD(-1), DWORD dwExStyle = 0);

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The area pages show in, in the sheet's client coordinates.
    CRect PageArea() const;
    // Shows page nPage: made the first time, OnSetActive, shown, the previous page hidden. With
    // leave, the active page's OnKillActive runs first and may refuse.
    bool Activate(int nPage, bool leave);

    std::string m_caption;
    CWnd* m_pParentWnd = nullptr;
    std::vector<CPropertyPage*> m_pages;
    int m_active = -1;
    int m_start = 0;
    CTabCtrl m_tabs;
};
