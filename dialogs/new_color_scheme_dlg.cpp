/*
 * Edits a private copy of a colour scheme. The constructor copies the record, OnInitDialog loads
 * its colours into the swatches, and each pick button changes just its own swatch. The swatches
 * hold the working colours until OnOK gathers them and the name into m_scheme.
 */
#include "dialogs/new_color_scheme_dlg.h"

#include "platform/win/common_dialogs.h"

BEGIN_MESSAGE_MAP(CNewColorSchemeDlg, CDialog)
ON_BN_CLICKED(CNewColorSchemeDlg::kForeground, OnPickForeground)
ON_BN_CLICKED(CNewColorSchemeDlg::kBackground, OnPickBackground)
ON_BN_CLICKED(CNewColorSchemeDlg::kShadow, OnPickShadow)
ON_BN_CLICKED(CNewColorSchemeDlg::kLine, OnPickLine)
ON_BN_CLICKED(CNewColorSchemeDlg::kText, OnPickText)
END_MESSAGE_MAP()

CNewColorSchemeDlg::CNewColorSchemeDlg(const ColorInfo* scheme, CWnd* parent) : CDialog(IDD, parent)
{
    // A null scheme leaves m_scheme as default-constructed.
    if (scheme)
        m_scheme.CopyFrom(*scheme);
}

void CNewColorSchemeDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kName, m_name);
    DDX_Control(pDX, kTextSwatch, m_text);
    DDX_Control(pDX, kShadowSwatch, m_shadow);
    DDX_Control(pDX, kLineSwatch, m_line);
    DDX_Control(pDX, kForegroundSwatch, m_foreground);
    DDX_Control(pDX, kBackgroundSwatch, m_background);
}

BOOL CNewColorSchemeDlg::OnInitDialog()
{
    // The name shown, read back and shown again; the swatches from the scheme.
    CDialog::OnInitDialog();
    UpdateData(TRUE);
    UpdateData(FALSE);
    // The base call above ran DoDataExchange, which attached the swatches to their controls.
    m_foreground.SetColor(m_scheme.front);
    m_background.SetColor(m_scheme.back);
    m_shadow.SetColor(m_scheme.shadow);
    m_line.SetColor(m_scheme.line);
    m_text.SetColor(m_scheme.text);
    return TRUE;
}

void CNewColorSchemeDlg::OnPickColor(CColorSwatch& swatch)
{
    // The standard colour dialog, starting at the swatch's colour.
    CColorDialog dialog(swatch.GetColor(), 0, this);
    // Cancel leaves the swatch's colour alone.
    if (dialog.DoModal() == IDOK)
        swatch.SetColor(dialog.GetColor());
}

void CNewColorSchemeDlg::OnOK()
{
    // A scheme needs a name; then it takes the name and the five colours.
    if (!UpdateData(TRUE))
        return;
    // Tested after UpdateData, because m_name holds the typed text only once the exchange has run.
    if (m_name.IsEmpty()) {
        AfxMessageBox(kNoNameMessage, MB_OK);
        if (CWnd* name = GetDlgItem(kName))
            name->SetFocus();
        // Without EndDialog the dialog stays open, the picked colours still in the swatches.
        return;
    }
    m_scheme.name = m_name;
    m_scheme.front = m_foreground.GetColor();
    m_scheme.back = m_background.GetColor();
    m_scheme.shadow = m_shadow.GetColor();
    m_scheme.line = m_line.GetColor();
    m_scheme.text = m_text.GetColor();
    // Ends the dialog directly; CDialog::OnOK would read the fields a second time.
    EndDialog(IDOK);
}
