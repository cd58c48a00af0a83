#pragma once
// The Protection dialog (dialog 231): one check box per protection bit of a shape's LockState, a
// button that checks them all and one that clears them all. It edits a mask only: the view's
// Protection command hands it the bits to show and writes the mask back into the selection.

#include "platform/win/dialog.h"

class CProtectionDlg : public CDialog {
public:
    static constexpr UINT IDD = 231;
    // The check boxes.
    static constexpr int kWidth = 3145;
    static constexpr int kHeight = 3146;
    static constexpr int kAspectRatio = 3147;
    static constexpr int kXPosition = 3148;
    static constexpr int kYPosition = 3149;
    static constexpr int kRotation = 3150;
    static constexpr int kBeginPoint = 3151;
    static constexpr int kEndPoint = 3152;
    static constexpr int kText = 3153;
    static constexpr int kFormat = 3154;
    static constexpr int kFromSelection = 3155;
    static constexpr int kFromDeletion = 3067;
    // The buttons.
    static constexpr int kSelectAll = 3156;
    static constexpr int kNone = 3157;
    static constexpr int kOkButton = 3027;

    // Keeps the mask and checks the field of each of its bits.
    CProtectionDlg(DWORD mask, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // The Ok button and the Enter key alike: the mask from the boxes, then IDOK.
    void OnOK() override;
    void OnOkButton();
    void OnSelectAll();
    void OnNone();

    // After IDOK: the twelve bits chosen, nothing else.
    DWORD GetMask() const { return m_mask; }

    // The check fields (1 checked, 0 clear).
    int m_aspectRatio = 0;
    int m_fromDeletion = 0;
    int m_endPoint = 0;
    int m_format = 0;
    int m_height = 0;
    int m_rotation = 0;
    int m_fromSelection = 0;
    int m_beginPoint = 0;
    int m_text = 0;
    int m_width = 0;
    int m_xPosition = 0;
    int m_yPosition = 0;

    DECLARE_MESSAGE_MAP()

private:
    // Each check field with its LockState bit.
    struct Field {
        int CProtectionDlg::*field;
        DWORD bit;
    };
    static const Field kFields[12];
    void SetAllFields(int value);

    DWORD m_mask;
};
