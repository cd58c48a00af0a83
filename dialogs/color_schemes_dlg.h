#pragma once
// The Color Schemes dialog (dialog 207): the schemes of the scheme file in a list, the colours of
// the one selected, and the buttons that define, modify, delete and apply schemes. Applying
// recolours the view's selection, or with nothing selected every shape and the defaults for new
// shapes, and gives the document the scheme's name.
//
// The file is written when the dialog closes (after OK and Cancel alike), and only when the list
// changed: see color_info.h for where it is read and written.

#include "dialogs/color_info.h"
#include "dialogs/color_swatch.h"
#include "platform/win/dialog.h"
#include "platform/win/list_box.h"

#include <memory>
#include <string>
#include <vector>

class CKanvoView;

class CColorSchemesDlg : public CDialog {
public:
    static constexpr UINT IDD = 207;
    // The swatches.
    static constexpr int kTextSwatch = 3044;
    static constexpr int kFrontSwatch = 3047;
    static constexpr int kBackSwatch = 3048;
    static constexpr int kShadowSwatch = 3049;
    static constexpr int kLineSwatch = 3050;
    static constexpr int kList = 3045;
    // The buttons.
    static constexpr int kDefine = 3030;
    static constexpr int kModify = 3032;
    static constexpr int kDelete = 3034;
    static constexpr int kApply = 3038;
    static constexpr int kRadio = 3051;
    static constexpr int kOtherRadio = 3046;
    // The text shown by Modify and Delete without a selection.
    static constexpr const char* kNoSchemeMessage = "No color scheme is selected.";

    CColorSchemesDlg(const CString& currentName, CKanvoView* view, CWnd* parent = nullptr);
    ~CColorSchemesDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnSelChange();
    void OnDefine();
    void OnModify();
    void OnDelete();
    void OnApply();
    void OnDestroy();

    // The schemes in list order (each entry's item data is its record).
    int GetSchemeCount() const { return int(m_schemes.size()); }
    const ColorInfo* GetScheme(int index) const;
    const CString& GetCurrentName() const { return m_currentName; }

    CColorSwatch m_text;
    CColorSwatch m_shadow;
    CColorSwatch m_line;
    CColorSwatch m_front;
    CColorSwatch m_back;
    CListBox m_list;

    DECLARE_MESSAGE_MAP()

private:
    void ReadSchemes();
    void WriteSchemes();
    // Puts a record into the list at index (its text the name) and returns the index.
    int InsertScheme(int index, std::unique_ptr<ColorInfo> scheme);
    void RemoveScheme(int index);
    void ShowScheme(const ColorInfo& scheme);
    void EnableApply(bool enable);

    CString m_currentName;
    CKanvoView* m_pView;
    std::vector<std::unique_ptr<ColorInfo>> m_schemes;
    // Define, Modify or Delete changed the list: the file is written at the close.
    bool m_changed = false;
    // The file the list came from, and whether its reading stopped on bad data.
    std::string m_readFrom;
    bool m_readDamaged = false;
};
