#pragma once
// Modal dialogs built from templates, data exchange and validation with the class library's rules,
// and message boxes.

#include "platform/win/controls.h"
#include "platform/win/dialog_template.h"

#include <memory>
#include <vector>

class CDialog;

namespace vistrel {
// Creates the template's controls as children of parent, placed from dialog units with baseUnits.
void CreateTemplateControls(CWnd* parent, const DialogTemplate& t, CSize baseUnits,
                            std::vector<std::unique_ptr<CWnd>>& owned);

// An item whose class is a class identifier ("{0D00DB79-...}") names a control of the component
// layer, which registers the maker of such controls: it makes the item's window (its id and style) at
// rect, in the parent's client pixels, and activates the control in it, or returns null and reports
// why. Without a maker, or when it fails, the dialog has no such control.
bool IsClassIdItem(const DialogItemTemplate& item);
using ClassIdControlMaker = std::unique_ptr<CWnd> (*)(CWnd* parent, const DialogItemTemplate& item, const RECT& rect);
void SetClassIdControlMaker(ClassIdControlMaker maker);
} // namespace vistrel

// Shows a message box (answered by the backend) and returns the button pressed.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(const CString& text, UINT nType = MB_OK, UINT nIDHelp = 0);

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    BOOL m_bSaveAndValidate; // TRUE: controls to members, with validation
    CWnd* m_pDlgWnd;

    // Notes the control that the following validation concerns and returns it (null when missing).
    CWnd* PrepareCtrl(int nIDC);
    CWnd* PrepareEditCtrl(int nIDC);
    // Focuses the last prepared control (selecting an edit's text) and abandons the exchange.
    [[noreturn]] void Fail();

private:
    CWnd* m_pLastCtrl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};

// Text exchange. Reading numbers accepts surrounding white space only; a bad number shows the class
// library's message ("Please enter an integer." ...) and fails.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
void DDX_Text(CDataExchange* pDX, int nIDC, short& value);
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// The index of the checked radio button of the group that starts at nIDC (-1 for none).
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
// Makes rControl the window object of the dialog's control nIDC (once).
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// Validation; runs only while saving. A value out of range shows "Please enter an integer between %1
// and %2." (or the matching text) and fails; the member keeps the value already read.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal);
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal);
void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal);
void DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal);
void DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars);

class CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Runs the dialog modally: builds it from its template, OnInitDialog, a nested loop (the backend
    // answers through its hook), then destroys it. Returns the EndDialog result, or -1 when the template
    // is missing.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);
    // TRUE while the dialog runs modally and has not been ended.
    BOOL IsModalLoopRunning() const { return m_bInModalLoop && m_nModalResult == -1; }
    UINT GetTemplateID() const { return m_nIDTemplate; }

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX) { (void)pDX; }
    // Exchanges all fields; while saving it stops at the first bad field and returns FALSE.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // Test and hook helpers: presses a button as a click would, types into an edit.
    void ClickButton(int nID);
    void NextDlgCtrl();

    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The dialog manager's defaults: a paint erases the background with the brush the dialog's own
    // WM_CTLCOLORDLG answer gives (the button face unless a handler says otherwise).
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Dialog units to pixels with this dialog's font.
    void MapDialogRect(LPRECT lpRect) const;
    LRESULT HandleInitDialog(WPARAM, LPARAM);
    // The close box: Cancel, as the dialog manager takes it.
    LRESULT HandleClose(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

protected:
    // Builds the window and its controls from the template without running a loop.
    BOOL CreateFromTemplate(CWnd* pParent);

    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;
    INT_PTR m_nModalResult = -1;
    BOOL m_bInModalLoop = FALSE;
    CSize m_baseUnits{6, 13};
    std::vector<std::unique_ptr<CWnd>> m_ownedControls;

public:
    // Deletes a control object that the template made, once another object has taken its place.
    void ReleaseOwnedControl(CWnd* control);
};
