/*
 * Shows a set of protection bits as check boxes and turns the boxes back into bits. One table,
 * kFields, pairs each check field with its bit, and the constructor, the two set-all buttons and
 * the OK handler all walk it, so the directions cannot drift apart. The caller's mask goes in
 * through the dialog runner registered at the end and is replaced only when the dialog ends with
 * IDOK.
 */
#include "dialogs/protection_dlg.h"

#include "common/shape_codes.h"
#include "editor/dialog_runners.h"

// A further protection bit needs an entry and a larger array size here, a field, a control id and
// a DDX_Check line.
const CProtectionDlg::Field CProtectionDlg::kFields[12] = {
    {&CProtectionDlg::m_aspectRatio, LOCK_ASPECT},
    {&CProtectionDlg::m_fromDeletion, LOCK_DELETION},
    {&CProtectionDlg::m_endPoint, LOCK_END},
    {&CProtectionDlg::m_format, LOCK_FORMAT},
    {&CProtectionDlg::m_height, LOCK_HEIGHT},
    {&CProtectionDlg::m_rotation, LOCK_ROTATION},
    {&CProtectionDlg::m_fromSelection, LOCK_SELECTION},
    {&CProtectionDlg::m_beginPoint, LOCK_BEGIN},
    {&CProtectionDlg::m_text, LOCK_TEXT},
    {&CProtectionDlg::m_width, LOCK_WIDTH},
    {&CProtectionDlg::m_xPosition, LOCK_X},
    {&CProtectionDlg::m_yPosition, LOCK_Y},
};

BEGIN_MESSAGE_MAP(CProtectionDlg, CDialog)
ON_BN_CLICKED(CProtectionDlg::kSelectAll, OnSelectAll)
ON_BN_CLICKED(CProtectionDlg::kNone, OnNone)
ON_BN_CLICKED(CProtectionDlg::kOkButton, OnOkButton)
END_MESSAGE_MAP()

CProtectionDlg::CProtectionDlg(DWORD mask, CWnd* parent) : CDialog(IDD, parent), m_mask(mask)
{
    for (const Field& f : kFields)
        this->*f.field = (mask & f.bit) ? 1 : 0;
}

void CProtectionDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, kAspectRatio, m_aspectRatio);
    DDX_Check(pDX, kFromDeletion, m_fromDeletion);
    DDX_Check(pDX, kEndPoint, m_endPoint);
    DDX_Check(pDX, kFormat, m_format);
    DDX_Check(pDX, kHeight, m_height);
    DDX_Check(pDX, kRotation, m_rotation);
    DDX_Check(pDX, kFromSelection, m_fromSelection);
    DDX_Check(pDX, kBeginPoint, m_beginPoint);
    DDX_Check(pDX, kText, m_text);
    DDX_Check(pDX, kWidth, m_width);
    DDX_Check(pDX, kXPosition, m_xPosition);
    DDX_Check(pDX, kYPosition, m_yPosition);
}

BOOL CProtectionDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The base call has already put the constructor's fields into the boxes, so this reads back
    // the same values.
    UpdateData(TRUE);
    return TRUE;
}

void CProtectionDlg::SetAllFields(int value)
{
    for (const Field& f : kFields)
        this->*f.field = value;
    // Fields to boxes; without it the change would not show, and OnOkButton would read the old
    // boxes back.
    UpdateData(FALSE);
}

void CProtectionDlg::OnSelectAll()
{
    SetAllFields(1);
}

void CProtectionDlg::OnNone()
{
    SetAllFields(0);
}

void CProtectionDlg::OnOkButton()
{
    // The boxes into the fields.
    UpdateData(TRUE);
    // The mask from zero: only the twelve bits of the boxes.
    DWORD mask = 0;
    for (const Field& f : kFields)
        if (this->*f.field)
            mask |= f.bit;
    m_mask = mask;
    // Done.
    EndDialog(IDOK);
}

void CProtectionDlg::OnOK()
{
    OnOkButton();
}

namespace {

const bool registered = [] {
    vistrel::GetDialogRunners().protection = [](DWORD& mask, CKanvoView&) {
        CProtectionDlg dialog(mask, nullptr);
        const INT_PTR result = dialog.DoModal();
        // On any other result the caller's bits stay untouched, including those outside the
        // twelve.
        if (result == IDOK)
            mask = dialog.GetMask();
        return result;
    };
    return true;
}();

} // namespace
