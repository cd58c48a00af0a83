#pragma once
// The common dialogs: file open and save with the class library's filter strings, and the colour
// dialog. Both are answered by the backend (headless: the test's hook).

#include "platform/win/window_backend.h"
#include "platform/win/wnd.h"

#include <string>
#include <vector>

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;
constexpr DWORD CC_ANYCOLOR = 0x00000100;

struct OPENFILENAME {
    DWORD Flags = 0;
    DWORD nFilterIndex = 1;
    std::string lpstrTitle;
    std::string lpstrInitialDir;
};

class CFileDialog {
public:
    CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                CWnd* pParentWnd = nullptr);
    virtual ~CFileDialog() = default;
    virtual INT_PTR DoModal();

    CString GetPathName() const { return CString(m_path); }
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    // The filter's (description, pattern) pairs, from "Text (*.txt)|*.txt|All|*.*||".
    static std::vector<std::pair<std::string, std::string>> ParseFilter(const std::string& filter);

    OPENFILENAME m_ofn;

protected:
    BOOL m_bOpen;
    std::string m_defExt;
    std::string m_path;
    std::string m_filter;
    CWnd* m_pParent;
};

struct CHOOSECOLOR {
    COLORREF rgbResult = 0;
    COLORREF* lpCustColors = nullptr;
    DWORD Flags = 0;
};

class CColorDialog {
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
    virtual ~CColorDialog() = default;
    virtual INT_PTR DoModal();
    COLORREF GetColor() const { return m_cc.rgbResult; }
    CHOOSECOLOR m_cc;
    static COLORREF* GetSavedCustomColors();

protected:
    CWnd* m_pParent;
};
