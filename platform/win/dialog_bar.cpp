#include "platform/win/dialog_bar.h"

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

BEGIN_MESSAGE_MAP(CDialogBar, CControlBar)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID)
{
    const DialogTemplate* t = vistrel::FindDialogTemplate(nIDTemplate);
    if (!pParentWnd || !t)
        return FALSE;
    CSize base = vistrel::DialogBaseUnits(t->fontName, t->pointSize);
    m_sizeDefault = CSize(t->cx * base.cx / 4, t->cy * base.cy / 8);
    m_dwBarStyle = nStyle & 0xFFFF;
    CRect r(0, 0, m_sizeDefault.cx, m_sizeDefault.cy);
    if (!CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, r, pParentWnd, nID))
        return FALSE;
    vistrel::CreateTemplateControls(this, *t, base, m_controls);
    if (auto* frame = dynamic_cast<CFrameWnd*>(pParentWnd))
        frame->AddControlBar(this);
    return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL)
{
    CRect r;
    if (bStretch && GetParent())
        GetParent()->GetClientRect(&r);
    return CSize(bStretch ? r.Width() : m_sizeDefault.cx, m_sizeDefault.cy);
}

BOOL CDialogBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Control notifications go on to the owner, where command routing picks them up.
    CWnd* owner = GetOwner();
    return owner && owner->SendMessage(WM_COMMAND, wParam, lParam) != 0;
}

BOOL CDialogBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    CWnd* owner = GetOwner();
    if (!owner)
        return FALSE;
    *pResult = owner->SendMessage(WM_NOTIFY, wParam, lParam);
    return TRUE;
}

LRESULT CDialogBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    CWnd* owner = GetOwner();
    if (!owner || !(GetStyle() & WS_VISIBLE))
        return 0;
    for (const auto& c : m_controls) {
        if (!c->m_hWnd || c->GetDlgCtrlID() <= 0 || c->GetDlgCtrlID() == IDC_STATIC)
            continue;
        CCmdUI ui;
        ui.m_pOther = c.get();
        ui.m_nID = UINT(c->GetDlgCtrlID());
        ui.DoUpdate(owner, BOOL(wParam));
    }
    return 0;
}
