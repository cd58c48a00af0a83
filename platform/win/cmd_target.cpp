#include "platform/win/cmd_target.h"

#include "platform/win/wnd.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Which kind of entry the request looks for.
    UINT wantMsg;
    UINT wantCode;
    if (nCode == CN_UPDATE_COMMAND_UI) {
        wantMsg = UINT(CN_UPDATE_COMMAND_UI);
        wantCode = 0;
    } else if (HIWORD(UINT(nCode)) == WM_NOTIFY) {
        wantMsg = WM_NOTIFY;
        wantCode = LOWORD(UINT(nCode));
    } else {
        wantMsg = WM_COMMAND;
        wantCode = UINT(nCode);
    }
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e) {
            if (e->nMessage != wantMsg || e->nCode != wantCode || nID < e->nID || nID > e->nLastID)
                continue;
            if (pHandlerInfo) {
                pHandlerInfo->pTarget = this;
                return TRUE;
            }
            switch (e->nSig) {
            case AfxSig_command:
                e->pfn(this, nID, 0);
                return TRUE;
            case AfxSig_commandEx:
                if (e->pfn(this, nID, 0))
                    return TRUE;
                break; // not handled: keep looking in the base maps
            case AfxSig_updateUI: {
                auto* ui = static_cast<CCmdUI*>(pExtra);
                ui->m_bContinueRouting = FALSE;
                e->pfn(this, nID, reinterpret_cast<LPARAM>(ui));
                if (!ui->m_bContinueRouting)
                    return TRUE;
                break;
            }
            case AfxSig_notify:
                e->pfn(this, nID, reinterpret_cast<LPARAM>(pExtra));
                return TRUE;
            case AfxSig_notifyEx:
                if (e->pfn(this, nID, reinterpret_cast<LPARAM>(pExtra)))
                    return TRUE;
                break;
            default:
                break;
            }
        }
        if (map->pfnGetBaseMap == nullptr)
            break;
    }
    return FALSE;
}

void CCmdUI::Enable(BOOL bOn)
{
    if (m_pOther) {
        CWnd* focus = CWnd::GetFocus();
        if (!bOn && focus == m_pOther && m_pOther->GetParent())
            m_pOther->GetParent()->SetFocus(); // a control losing its enabled state gives up focus
        m_pOther->EnableWindow(bOn);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pOther)
        m_pOther->SendMessage(BM_SETCHECK, WPARAM(nCheck), 0);
}

void CCmdUI::SetText(LPCTSTR lpszText)
{
    if (m_pOther && m_pOther->GetWindowText() != (lpszText ? lpszText : ""))
        m_pOther->SetWindowText(lpszText);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (m_nID == 0 || !pTarget)
        return TRUE;
    m_bEnableChanged = FALSE;
    BOOL handled = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    // An item whose enabling nobody set, whether or not an update handler ran (one may only set
    // its check), is enabled by whether a command handler takes it: a button greyed while its
    // handler was out of reach comes back once the handler is reached again.
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info;
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}
