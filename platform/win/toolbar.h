#pragma once
// The toolbar: buttons by command id with 16 x 16 pictures from a strip with a key colour,
// separators (a wide one can hold a control), drop-down buttons with their notification, tooltips from
// the string table, and update-UI through the owner's command routing.

#include "platform/base/pixel_buffer.h"
#include "platform/win/doc_view.h"
#include "platform/win/image_list.h"

#include <string>
#include <vector>

constexpr UINT TBBS_BUTTON = 0x0000;
constexpr UINT TBBS_SEPARATOR = 0x0001;
constexpr UINT TBBS_CHECKBOX = 0x0002;
constexpr UINT TBSTYLE_DROPDOWN = 0x0008;
constexpr UINT TBBS_DROPDOWN = TBSTYLE_DROPDOWN;
constexpr UINT TBBS_CHECKED = 0x00010000;
constexpr UINT TBBS_DISABLED = 0x00040000;
constexpr DWORD TBSTYLE_FLAT = 0x0800;
constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
constexpr DWORD TBSTYLE_EX_DRAWDDARROWS = 0x0001;
constexpr DWORD CBRS_TOP = 0x1000;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0800;

struct NMTOOLBAR {
    NMHDR hdr;
    int iItem = 0; // the command id of the button
    RECT rcButton{0, 0, 0, 0};
};

// A toolbar resource: the picture strip (16 pixels per image), its key colour and the button ids
// (0 for a separator).
struct ToolBarTemplate {
    UINT id = 0;
    vistrel::PixelBuffer strip;
    COLORREF keyColor = RGB(192, 192, 192);
    std::vector<UINT> items;
};

namespace vistrel {
void RegisterToolBarTemplate(const ToolBarTemplate* t);
// String table entries; a command's prompt is "status text\ntooltip".
void RegisterString(UINT id, const std::string& text);
} // namespace vistrel
BOOL AfxLoadString(UINT nID, CString& rString);

class CToolBar;

// The toolbar's common-control side: its image list and extended style.
class CToolBarCtrl {
public:
    explicit CToolBarCtrl(CToolBar& bar) : m_bar(bar) {}
    // The list is kept by pointer (the caller owns it); returns the previous one.
    CImageList* SetImageList(CImageList* pImageList);
    CImageList* GetImageList() const { return m_images; }
    // Returns the previous extended style.
    DWORD SetExtendedStyle(DWORD dwExStyle);
    DWORD GetExtendedStyle() const { return m_exStyle; }

private:
    CToolBar& m_bar;
    CImageList* m_images = nullptr;
    DWORD m_exStyle = 0;
};

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)

public:
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                  CRect rcBorders = CRect(0, 0, 0, 0), UINT nID = AFX_IDW_TOOLBAR);
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR)
    {
        return CreateEx(pParentWnd, 0, dwStyle, CRect(0, 0, 0, 0), nID);
    }
    BOOL LoadToolBar(UINT nIDResource);
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    int GetCount() const { return int(m_buttons.size()); }
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    // For a separator, iImage is its width (room for a control placed over it).
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    CString GetToolTipText(UINT nID) const;
    const vistrel::PixelBuffer& Strip() const { return m_strip; }
    CToolBarCtrl& GetToolBarCtrl() { return m_ctrl; }
    const CToolBarCtrl& GetToolBarCtrl() const { return m_ctrl; }
    // The tool under the point: the button's command id with its tooltip, while the bar shows tips.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    COLORREF KeyColor() const { return m_key; }

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    // Presses a button as a click would (drop-down buttons notify instead).
    void PressButton(int nIndex);
    // Presses the arrow part of a drop-down button.
    void PressDropArrow(int nIndex);

    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnPaint();
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    static constexpr int kButtonWidth = 23;
    static constexpr int kButtonHeight = 22;
    static constexpr int kSeparatorWidth = 8;
    // With drop-down arrows drawn, a drop-down button is this much wider; its arrow part drops the
    // menu down and its face runs the command.
    static constexpr int kDropArrowWidth = 12;

    DECLARE_MESSAGE_MAP()

private:
    struct Button {
        UINT id = 0;
        UINT style = 0;
        int image = 0;
    };
    int HitTest(CPoint p) const;
    int ButtonWidth(int nIndex) const;
    bool OnDropArrow(int nIndex, CPoint p) const;
    void Notify(int nIndex, bool dropDown);
    void DrawPicture(CDC& dc, const Button& b, const CRect& face) const;
    CToolBarCtrl m_ctrl{*this};
    std::vector<Button> m_buttons;
    vistrel::PixelBuffer m_strip;
    COLORREF m_key = RGB(192, 192, 192);
    int m_pressed = -1;
};
