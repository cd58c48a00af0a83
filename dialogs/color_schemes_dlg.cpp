#include "dialogs/color_schemes_dlg.h"

#include "dialogs/format_dialog.h"
#include "dialogs/new_color_scheme_dlg.h"
#include "document/document_file.h"
#include "document/kanvo_doc.h"
#include "editor/dialog_runners.h"
#include "editor/kanvo_view.h"
#include "shapes/base_obj.h"

#include <algorithm>
#include <filesystem>

namespace {

// The class library's message for an archive that does not read.
constexpr const char* kBadFileMessage = "Unexpected file format.";

// The new colour over the record's own alpha.
DWORD KeepAlpha(DWORD own, DWORD colour)
{
    return (own & 0xFF000000u) | (colour & 0x00FFFFFFu);
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return !a.empty() && !b.empty() && (a == b || std::filesystem::equivalent(a, b, ec));
}

} // namespace

BEGIN_MESSAGE_MAP(CColorSchemesDlg, CDialog)
ON_BN_CLICKED(CColorSchemesDlg::kDefine, OnDefine)
ON_BN_CLICKED(CColorSchemesDlg::kModify, OnModify)
ON_BN_CLICKED(CColorSchemesDlg::kDelete, OnDelete)
ON_BN_CLICKED(CColorSchemesDlg::kApply, OnApply)
ON_CONTROL(LBN_SELCHANGE, CColorSchemesDlg::kList, OnSelChange)
ON_CONTROL(LBN_DBLCLK, CColorSchemesDlg::kList, OnOK)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CColorSchemesDlg::CColorSchemesDlg(const CString& currentName, CKanvoView* view, CWnd* parent)
    : CDialog(IDD, parent), m_currentName(currentName), m_pView(view)
{
}

CColorSchemesDlg::~CColorSchemesDlg() = default;

void CColorSchemesDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kTextSwatch, m_text);
    DDX_Control(pDX, kShadowSwatch, m_shadow);
    DDX_Control(pDX, kLineSwatch, m_line);
    DDX_Control(pDX, kFrontSwatch, m_front);
    DDX_Control(pDX, kBackSwatch, m_back);
    DDX_Control(pDX, kList, m_list);
}

const ColorInfo* CColorSchemesDlg::GetScheme(int index) const
{
    return index >= 0 && index < GetSchemeCount() ? m_schemes[size_t(index)].get() : nullptr;
}

BOOL CColorSchemesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The schemes of the file; the first whose name is the current one, ignoring case, selected.
    ReadSchemes();
    for (int i = 0; i < GetSchemeCount(); ++i)
        if (m_schemes[size_t(i)]->name.CompareNoCase(m_currentName.c_str()) == 0) {
            m_list.SetCurSel(i);
            ShowScheme(*m_schemes[size_t(i)]);
            break;
        }
    // The two radio buttons are kept hidden, the first checked.
    for (int id : {kRadio, kOtherRadio})
        if (auto* radio = dynamic_cast<CButton*>(GetDlgItem(id))) {
            radio->SetCheck(id == kRadio ? BST_CHECKED : BST_UNCHECKED);
            radio->ShowWindow(SW_HIDE);
        }
    EnableApply(false);
    return TRUE;
}

void CColorSchemesDlg::ReadSchemes()
{
    // A file that is missing or does not open leaves the list empty, without a message.
    m_readFrom = vistrel::FindColorSchemeFile();
    std::string bytes;
    if (m_readFrom.empty() || !ReadWholeFile(m_readFrom.c_str(), &bytes))
        return;
    vistrel::ColorSchemeRead read = vistrel::ParseColorSchemes(bytes);
    for (auto& scheme : read.schemes)
        InsertScheme(GetSchemeCount(), std::move(scheme));
    if (read.damaged) {
        // The schemes before the damage stay; the file is kept under its backup name once a
        // change replaces it.
        m_readDamaged = true;
        AfxMessageBox(kBadFileMessage, MB_OK);
    }
}

int CColorSchemesDlg::InsertScheme(int index, std::unique_ptr<ColorInfo> scheme)
{
    index = std::clamp(index, 0, GetSchemeCount());
    ColorInfo* record = scheme.get();
    m_schemes.insert(m_schemes.begin() + index, std::move(scheme));
    m_list.InsertString(index, record->name.c_str());
    m_list.SetItemData(index, reinterpret_cast<DWORD_PTR>(record));
    return index;
}

void CColorSchemesDlg::RemoveScheme(int index)
{
    if (index < 0 || index >= GetSchemeCount())
        return;
    m_list.DeleteString(UINT(index));
    m_schemes.erase(m_schemes.begin() + index);
}

void CColorSchemesDlg::ShowScheme(const ColorInfo& scheme)
{
    // The swatches take the record's colours.
    m_front.SetColor(scheme.front);
    m_back.SetColor(scheme.back);
    m_shadow.SetColor(scheme.shadow);
    m_line.SetColor(scheme.line);
    m_text.SetColor(scheme.text);
}

void CColorSchemesDlg::EnableApply(bool enable)
{
    if (CWnd* apply = GetDlgItem(kApply))
        apply->EnableWindow(enable);
}

void CColorSchemesDlg::OnSelChange()
{
    // The selected scheme becomes the current one.
    const ColorInfo* scheme = GetScheme(m_list.GetCurSel());
    if (!scheme)
        return;
    m_currentName = scheme->name;
    ShowScheme(*scheme);
    EnableApply(true);
}

void CColorSchemesDlg::OnDefine()
{
    // A new scheme just after the selected one, or at the top; it is selected and current.
    ColorInfo defaults;
    CNewColorSchemeDlg dialog(&defaults, this);
    if (dialog.DoModal() != IDOK)
        return;
    const int selected = m_list.GetCurSel();
    auto scheme = std::make_unique<ColorInfo>();
    scheme->CopyFrom(dialog.m_scheme);
    const int index = InsertScheme(selected < 0 ? 0 : selected + 1, std::move(scheme));
    m_changed = true;
    m_list.SetCurSel(index);
    m_currentName = m_schemes[size_t(index)]->name;
    ShowScheme(*m_schemes[size_t(index)]);
    EnableApply(true);
}

void CColorSchemesDlg::OnModify()
{
    // The selected scheme edited and put back in its place, the list left without a selection.
    const int selected = m_list.GetCurSel();
    const ColorInfo* old = GetScheme(selected);
    if (!old) {
        AfxMessageBox(kNoSchemeMessage, MB_OK);
        return;
    }
    CNewColorSchemeDlg dialog(old, this);
    dialog.m_name = m_currentName;
    if (dialog.DoModal() != IDOK)
        return;
    auto scheme = std::make_unique<ColorInfo>();
    scheme->CopyFrom(dialog.m_scheme);
    RemoveScheme(selected);
    const int index = InsertScheme(selected, std::move(scheme));
    m_changed = true;
    m_list.SetCurSel(-1);
    ShowScheme(*m_schemes[size_t(index)]);
    EnableApply(true);
}

void CColorSchemesDlg::OnDelete()
{
    // The selected scheme removed, without asking.
    const int selected = m_list.GetCurSel();
    if (!GetScheme(selected)) {
        AfxMessageBox(kNoSchemeMessage, MB_OK);
        return;
    }
    RemoveScheme(selected);
    m_changed = true;
    EnableApply(true);
}

void CColorSchemesDlg::OnApply()
{
    if (!m_pView)
        return;
    CKanvoDoc* doc = m_pView->GetKanvoDocument();
    // The document takes the scheme's name.
    if (doc)
        doc->m_ColorSchemeName = m_currentName;
    const DWORD line = vistrel::ArgbFromColorRef(m_line.GetColor());
    const DWORD front = vistrel::ArgbFromColorRef(m_front.GetColor());
    const DWORD back = vistrel::ArgbFromColorRef(m_back.GetColor());
    const DWORD shadow = vistrel::ArgbFromColorRef(m_shadow.GetColor());
    const DWORD text = vistrel::ArgbFromColorRef(m_text.GetColor());
    const std::vector<CBaseObj*> selection = m_pView->GetSelection();
    if (!selection.empty()) {
        // Every entry of the selection.
        for (CBaseObj* shape : selection) {
            shape->SetColors(line, front, back, shadow, shadow, text);
            shape->InvalidateOffset(0, 0);
        }
    } else {
        // Both sets of defaults, each record keeping its alpha, then every shape.
        CKanvoView& v = *m_pView;
        for (LINEINFO* r : {&v.DefaultLine, &v.WorkLine})
            r->Color = KeepAlpha(r->Color, line);
        for (SHADOWINFO* r : {&v.DefaultShadow, &v.WorkShadow}) {
            r->ForeColor = KeepAlpha(r->ForeColor, shadow);
            r->BackColor = KeepAlpha(r->BackColor, shadow);
        }
        for (REGIONINFO* r : {&v.DefaultRegion, &v.WorkRegion}) {
            r->ForeColor = KeepAlpha(r->ForeColor, front);
            r->BackColor = KeepAlpha(r->BackColor, back);
        }
        for (TEXTINFO* r : {&v.DefaultText, &v.WorkText})
            r->Color = KeepAlpha(r->Color, text);
        if (doc)
            for (CBaseObj* shape : doc->GetShapeList()) {
                shape->SetColors(line, front, back, shadow, shadow, text);
                shape->InvalidateOffset(0, 0);
            }
    }
    // Nothing left to apply.
    EnableApply(false);
}

void CColorSchemesDlg::OnOK()
{
    OnApply();
    EndDialog(IDOK);
}

void CColorSchemesDlg::OnDestroy()
{
    CDialog::OnDestroy();
    WriteSchemes();
}

void CColorSchemesDlg::WriteSchemes()
{
    // Only a changed list is written, whole, into the user's folder.
    if (!m_changed)
        return;
    const std::string path = vistrel::UserColorSchemeFile();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // A file whose reading stopped on bad data is kept under its backup name first.
    if (m_readDamaged && SameFile(m_readFrom, path)) {
        std::string old;
        const std::string backup = vistrel::ColorSchemeBackupFile(path);
        if (ReadWholeFile(path.c_str(), &old) && !ReplaceFile(backup.c_str(), old)) {
            AfxMessageBox(CString("Unable to keep the color scheme file as " + backup + "; it was not replaced."),
                          MB_OK);
            return;
        }
    }
    std::vector<const ColorInfo*> schemes;
    for (const auto& s : m_schemes)
        schemes.push_back(s.get());
    if (!ReplaceFile(path.c_str(), vistrel::FormatColorSchemes(schemes)))
        AfxMessageBox(CString("Unable to save the color schemes to " + path + "."), MB_OK);
}

namespace {

const bool registered = [] {
    vistrel::GetDialogRunners().colorSchemes = [](const CString& scheme, CKanvoView& view) {
        // The view's own name, else the name of the scheme the document had applied last.
        CString current = scheme;
        if (current.IsEmpty())
            if (CKanvoDoc* doc = view.GetKanvoDocument())
                current = doc->m_ColorSchemeName;
        CColorSchemesDlg dialog(current, &view, nullptr);
        return dialog.DoModal();
    };
    return true;
}();

} // namespace
