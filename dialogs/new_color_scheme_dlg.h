#pragma once
// The New Color Scheme dialog (dialog 208): the name and the five colours of one scheme, each
// colour picked with the standard colour dialog and shown in its swatch.

#include "dialogs/color_info.h"
#include "dialogs/color_swatch.h"
#include "platform/win/dialog.h"

class CNewColorSchemeDlg : public CDialog {
public:
    static constexpr UINT IDD = 208;
    static constexpr int kName = 3042;
    // The swatches.
    static constexpr int kForegroundSwatch = 3055;
    static constexpr int kBackgroundSwatch = 3056;
    static constexpr int kLineSwatch = 3057;
    static constexpr int kTextSwatch = 3058;
    static constexpr int kShadowSwatch = 3059;
    // The buttons that pick each colour.
    static constexpr int kForeground = 3052;
    static constexpr int kBackground = 3053;
    static constexpr int kShadow = 3054;
    static constexpr int kLine = 3037;
    static constexpr int kText = 3040;
    // The text shown when OK finds no name.
    static constexpr const char* kNoNameMessage = "Please enter a name for the color scheme.";

    // Edits a copy of the scheme; the name starts empty (the opener may set m_name).
    CNewColorSchemeDlg(const ColorInfo* scheme, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnPickForeground() { OnPickColor(m_foreground); }
    void OnPickBackground() { OnPickColor(m_background); }
    void OnPickShadow() { OnPickColor(m_shadow); }
    void OnPickLine() { OnPickColor(m_line); }
    void OnPickText() { OnPickColor(m_text); }

    CString m_name;
    CColorSwatch m_text;
    CColorSwatch m_shadow;
    CColorSwatch m_line;
    CColorSwatch m_foreground;
    CColorSwatch m_background;
    // After OK: the scheme as edited.
    ColorInfo m_scheme;

    DECLARE_MESSAGE_MAP()

private:
    // The colour dialog from the swatch's colour; after OK the swatch shows the one chosen.
    void OnPickColor(CColorSwatch& swatch);
};
