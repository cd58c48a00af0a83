#include "dialogs/custom_page_size_dlg.h"

#include "platform/base/number_text.h"
#include "platform/win/toolbar.h"

#include <cctype>
#include <cmath>
#include <limits>

BEGIN_MESSAGE_MAP(CCustomPageSizeDlg, CDialog)
ON_CBN_SELCHANGE(CCustomPageSizeDlg::kUnitList, OnUnitChange)
END_MESSAGE_MAP()

CCustomPageSizeDlg::CCustomPageSizeDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CCustomPageSizeDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, kUnitList, m_unit);
    DDX_Text(pDX, kWidthEdit, m_widthText);
    DDX_Text(pDX, kHeightEdit, m_heightText);
    DDX_Text(pDX, kWidthUnitLabel, m_widthUnit);
    DDX_Text(pDX, kHeightUnitLabel, m_heightUnit);
}

double CCustomPageSizeDlg::SizeFromText(const CString& text)
{
    // The number reader turns infinities and NaN into 0, which would pass as "no height": such
    // texts are told apart first.
    const char* p = text.GetString();
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    if (*p == '+' || *p == '-')
        ++p;
    auto startsWith = [p](const char* word) {
        for (size_t i = 0; word[i]; ++i)
            if (std::tolower(static_cast<unsigned char>(p[i])) != word[i])
                return false;
        return true;
    };
    if (startsWith("inf") || startsWith("nan"))
        return std::numeric_limits<double>::quiet_NaN();
    return vistrel::TextToDouble(text.GetString());
}

void CCustomPageSizeDlg::OnUnitChange()
{
    UpdateData(TRUE);
    m_widthUnit = m_heightUnit = m_unit == kMillimetres ? "mm" : "in";
    UpdateData(FALSE);
}

void CCustomPageSizeDlg::OnOK()
{
    // The fields, and the unit's limit.
    if (!UpdateData(TRUE))
        return;
    const int limit = m_unit == kMillimetres ? kMillimetreLimit : kInchLimit;
    // A width in range, then a height no larger than the limit (one of 0 or below passes: the
    // caller ignores it); NaN fails both comparisons.
    const double w = SizeFromText(m_widthText);
    const double h = SizeFromText(m_heightText);
    int refused = 0;
    if (!(w > 0.0 && w <= double(limit)))
        refused = kWidthEdit;
    else if (std::isnan(h) || h > double(limit))
        refused = kHeightEdit;
    if (!refused) {
        EndDialog(IDOK);
        return;
    }
    // The range message; the dialog stays open at the refused field.
    CString format;
    if (!AfxLoadString(kRangeMessage, format))
        format = "The digit must be a value between %d to %d.";
    CString message;
    message.Format(format.GetString(), 0, limit);
    AfxMessageBox(message, MB_OK);
    if (CWnd* field = GetDlgItem(refused)) {
        field->SetFocus();
        field->SendMessage(EM_SETSEL, 0, -1);
    }
}
