#pragma once
// The Text dialog (template 209): creates a text box at a point or edits the text and font of a
// text box or of a shape's label. A property sheet shows its one page, the Font page; the
// Paragraph page is built with the dialog but never shown.

#include "dialogs/text_pages.h"
#include "platform/win/property_sheet.h"
#include "shapes/style_records.h"

class CKanvoView;
class CTextObj;
class CDC;

class CTextDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 209;
    static constexpr int kApplyButton = 3060;
    // Mode: non-zero creates a text box at the record's insertion point, 0 edits the selection.
    static constexpr int kEditMode = 0;
    static constexpr int kCreateMode = 1;

    CTextDlg(const TEXTINFO* record, const CString& text, int mode, CKanvoView* view, CWnd* pParentWnd);

    // Enables or disables Apply and sets the modified flag to the same value.
    void EnableApply(BOOL on);
    BOOL IsModified() const { return m_bModified; }
    int GetMode() const { return m_mode; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnApply();

    // The page's text measured on a device context in the page's font, in whole pixels; updates
    // the dialog's record from the page first.
    CSize MeasureText(const CString& text, CDC* dc);
    // Writes the page's font and text into an existing text box or label and sizes it to the text.
    void EditText(CTextObj* target);

    // The record as the page last left it, and the text the dialog opened with.
    const TEXTINFO& Record() const { return m_record; }
    const CString& OpeningText() const { return m_text; }
    CTextFontPage& FontPage() { return m_fontPage; }
    CPropertySheet& Sheet() { return m_sheet; }

    DECLARE_MESSAGE_MAP()

private:
    // The text box the edit mode writes into: the first selected shape when it is a text box,
    // else its first label; none for a group, a multiple selection or no selection.
    CTextObj* EditTarget() const;
    // Creates the text box of the create mode at the insertion point.
    void CreateText();
    // Copies the page's format (style entry, colour, face, size, underline, strikethrough) into a
    // record; bold and italic stay as they are when no style entry is selected.
    void TakePageFormat(TEXTINFO& record) const;

    int m_mode = kEditMode;
    CPropertySheet m_sheet;
    CTextFontPage m_fontPage;
    CTextParaPage m_paraPage;
    CKanvoView* m_pView = nullptr;
    TEXTINFO m_record;
    CString m_text;
    BOOL m_bModified = FALSE;
};
