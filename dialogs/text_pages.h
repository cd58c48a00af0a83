#pragma once
// The pages of the Text dialog: the Font page (template 3061) with the text, face, style, size,
// strikethrough, underline, text colour and a live preview of the font; the Paragraph page (211)
// and the Char page (210), which exist with their templates but change nothing.

#include "dialogs/style_combos.h"
#include "platform/win/gdi_objects.h"
#include "platform/win/property_sheet.h"
#include "platform/win/up_down.h"

#include <string>
#include <vector>

class CTextDlg;

class CTextFontPage : public CPropertyPage {
    DECLARE_DYNCREATE(CTextFontPage)

public:
    static constexpr UINT kTemplateId = 3061;
    static constexpr int kFaceBox = 3062;
    static constexpr int kStyleBox = 3063;
    static constexpr int kSizeBox = 3064;
    static constexpr int kStrikethroughCheck = 3067;
    static constexpr int kUnderlineCheck = 3068;
    static constexpr int kPreview = 3069;
    static constexpr int kColorBox = 3085;
    static constexpr int kTextEdit = 3186;
    // The entries of the style box, in order.
    enum StyleEntry { kRegular = 0, kItalic = 1, kBold = 2, kBoldItalic = 3 };
    // The word the preview shows.
    static constexpr const char* kPreviewSample = "Lumenfold";

    CTextFontPage();
    explicit CTextFontPage(CTextDlg* owner);
    ~CTextFontPage() override;

    void SetOwner(CTextDlg* owner) { m_pOwner = owner; }
    CTextDlg* GetOwner() const { return m_pOwner; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnFaceChange();
    void OnSizeChange();
    void OnStyleChange();
    void OnColorChange();
    void OnTextChange();
    void OnPaint();

    // Draws the preview off-screen at the size of the preview static and hands it to the static.
    void DrawPreview();
    // The style box's entry (-1: none) as font style bits, without underline and strikethrough.
    int SelectedStyleBits() const;
    int SelectedStyleEntry() const;
    // Bold and italic of a style entry; false, leaving both, for no entry.
    static bool EntryStyle(int entry, BOOL* bold, BOOL* italic);
    // The family the preview shows when the face name cannot be made.
    static CString FallbackFace();

    // Fills the face box with the installed font families, one entry per name.
    void FillFaceList();
    // Adds the names to a sorted box, then removes each entry equal (case-sensitively) to the one
    // after it, walking from the last entry to the first.
    static void AddFaceNames(CComboBox& box, const std::vector<std::string>& names);

    // The page's values (what its controls show).
    COLORREF m_textColor = 0;
    int m_bStrikethrough = FALSE;
    int m_bUnderline = FALSE;
    CString m_text;
    CString m_face;
    int m_size = 12;

    // Its controls, once the page is made.
    CStatic m_preview;
    CComboBox m_styleBox;
    CComboBox m_sizeBox;
    CComboBox m_faceBox;
    CColorCombo m_colorBox;

    DECLARE_MESSAGE_MAP()

private:
    CTextDlg* m_pOwner = nullptr;
    // The picture the preview static shows (the static does not own it).
    CBitmap m_previewPicture;
};

class CTextParaPage : public CPropertyPage {
public:
    static constexpr UINT kTemplateId = 211;
    static constexpr int kAlignBox = 3072;
    static constexpr int kBeforeEdit = 3073;
    static constexpr int kBeforeSpin = 3074;
    static constexpr int kFirstLineEdit = 3075;
    static constexpr int kFirstLineSpin = 3076;
    static constexpr int kAfterEdit = 3077;
    static constexpr int kAfterSpin = 3078;

    CTextParaPage();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnIndentSpin(NMHDR* pNMHDR, LRESULT* pResult);

    CTextDlg* m_pOwner = nullptr;
    CSpinButtonCtrl m_firstLineSpin;
    CSpinButtonCtrl m_beforeSpin;
    CSpinButtonCtrl m_afterSpin;
    CComboBox m_alignBox;
    int m_firstLine = 0;
    int m_before = 0;
    int m_after = 0;
    // The alignment the page opens with (the record's HAlignMode); set before it is shown.
    int m_alignMode = -1;

    DECLARE_MESSAGE_MAP()
};

class CTextCharPage : public CPropertyPage {
    DECLARE_DYNCREATE(CTextCharPage)

public:
    static constexpr UINT kTemplateId = 210;
    CTextCharPage();
};
