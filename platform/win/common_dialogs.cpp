#include "platform/win/common_dialogs.h"

#include "platform/win/dialog.h"

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_bOpen(bOpenFileDialog), m_defExt(lpszDefExt ? lpszDefExt : ""), m_path(lpszFileName ? lpszFileName : ""),
      m_filter(lpszFilter ? lpszFilter : ""), m_pParent(pParentWnd)
{
    m_ofn.Flags = dwFlags;
}

std::vector<std::pair<std::string, std::string>> CFileDialog::ParseFilter(const std::string& filter)
{
    std::vector<std::string> parts;
    std::string cur;
    for (char c : filter) {
        if (c == '|') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty())
        parts.push_back(cur);
    std::vector<std::pair<std::string, std::string>> out;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty() && parts[i + 1].empty())
            break;
        out.emplace_back(parts[i], parts[i + 1]);
    }
    return out;
}

INT_PTR CFileDialog::DoModal()
{
    if (CWnd::GetCapture())
        ReleaseCapture();
    vistrel::FileDialogRequest req;
    req.open = m_bOpen;
    req.title = m_ofn.lpstrTitle;
    req.defaultExt = m_defExt;
    req.fileName = m_path;
    req.filter = m_filter;
    req.filterIndex = int(m_ofn.nFilterIndex);
    req.initialDir = m_ofn.lpstrInitialDir;
    req.flags = m_ofn.Flags;
    CWnd* owner = m_pParent ? m_pParent : AfxGetMainWnd();
    if (!vistrel::Backend().FileDialog(owner, req) || req.fileName.empty())
        return IDCANCEL;
    m_path = req.fileName;
    const std::vector<std::pair<std::string, std::string>> filters = ParseFilter(m_filter);
    const int count = int(filters.size());
    m_ofn.nFilterIndex = DWORD(req.filterIndex >= 1 && req.filterIndex <= count ? req.filterIndex : 1);
    // A name typed without an extension gets one, as the system dialog adds it: the extension of
    // the chosen filter when its pattern names a single one ("*.png"), else the default one.
    std::string name = m_path.substr(m_path.find_last_of('/') == std::string::npos ? 0 : m_path.find_last_of('/') + 1);
    if (!m_defExt.empty() && name.find('.') == std::string::npos) {
        std::string extension = m_defExt;
        if (count > 0) {
            const std::string& pattern = filters[m_ofn.nFilterIndex - 1].second;
            if (pattern.size() > 2 && pattern.compare(0, 2, "*.") == 0 &&
                pattern.find_first_of("*?;", 2) == std::string::npos)
                extension = pattern.substr(2);
        }
        m_path += "." + extension;
    }
    return IDOK;
}

CString CFileDialog::GetFileName() const
{
    size_t slash = m_path.find_last_of('/');
    return CString(slash == std::string::npos ? m_path : m_path.substr(slash + 1));
}

CString CFileDialog::GetFileExt() const
{
    std::string name = GetFileName().str();
    size_t dot = name.find_last_of('.');
    return CString(dot == std::string::npos ? std::string() : name.substr(dot + 1));
}

CString CFileDialog::GetFileTitle() const
{
    std::string name = GetFileName().str();
    size_t dot = name.find_last_of('.');
    return CString(dot == std::string::npos ? name : name.substr(0, dot));
}

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : m_pParent(pParentWnd)
{
    m_cc.rgbResult = clrInit;
    m_cc.Flags = dwFlags | (clrInit ? CC_RGBINIT : 0);
    m_cc.lpCustColors = GetSavedCustomColors();
}

COLORREF* CColorDialog::GetSavedCustomColors()
{
    static COLORREF colors[16] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                  0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    return colors;
}

INT_PTR CColorDialog::DoModal()
{
    if (CWnd::GetCapture())
        ReleaseCapture();
    vistrel::ColorDialogRequest req;
    req.color = m_cc.rgbResult;
    req.flags = m_cc.Flags;
    for (int i = 0; i < 16; ++i)
        req.customColors[i] = m_cc.lpCustColors ? m_cc.lpCustColors[i] : 0xFFFFFF;
    CWnd* owner = m_pParent ? m_pParent : AfxGetMainWnd();
    if (!vistrel::Backend().ColorDialog(owner, req))
        return IDCANCEL;
    m_cc.rgbResult = req.color & 0xFFFFFF;
    if (m_cc.lpCustColors)
        for (int i = 0; i < 16; ++i)
            m_cc.lpCustColors[i] = req.customColors[i];
    return IDOK;
}
