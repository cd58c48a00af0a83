#include "dialogs/insert_hyperlink_dlg.h"

#include "editor/dialog_runners.h"
#include "editor/kanvo_view.h"

CInsertHyperlinkDlg::CInsertHyperlinkDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CInsertHyperlinkDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kHrefId, m_strHref);
    DDX_Text(pDX, kAltId, m_strAlt);
}

namespace {

const bool registered = [] {
    vistrel::GetDialogRunners().hyperlink = [](CString& href, CString& alt, CKanvoView& view) {
        // The fields start empty, whatever link the shape has; the view stores "href,alt" after OK.
        CInsertHyperlinkDlg dialog(&view);
        const INT_PTR result = dialog.DoModal();
        if (result == IDOK) {
            href = dialog.m_strHref;
            alt = dialog.m_strAlt;
        }
        return result;
    };
    return true;
}();

} // namespace
