#pragma once
// The shape-library side bar: a column of folder buttons, 22 pixels high, those up to the selected
// folder stacked at the top and the rest at the bottom; between them the item area shows the selected
// folder's items (icons with labels) or the one child window the folder carries. Every change a user
// makes is first offered to the owner through OutBarNotify, which may refuse it.

#include "platform/base/cstring.h"
#include "platform/win/gdi_objects.h"
#include "platform/win/wnd.h"

#include <list>
#include <string>
#include <vector>

class CImageList;
class CDC;
class CKVEditItem;

// The notification message sent to the owner: first parameter the code, second an OutBarNotifyInfo
// that lives for the call. The answer 1 allows the change.
constexpr UINT OutBarNotify = WM_USER + 1018;

struct OutBarNotifyInfo {
    int index = -1;
    int from = -1;
    int to = -1;
    const char* text = "";
    bool isFolder = false;
};

class COutBarItem {
public:
    COutBarItem(int image, DWORD data, const std::string& label) : m_nImage(image), m_dwData(data), m_label(label) {}
    virtual ~COutBarItem() = default;
    int m_nImage;
    DWORD m_dwData;
    std::string m_label;
};

class COutBarFolder {
public:
    COutBarFolder(const std::string& name, DWORD data) : m_name(name), m_dwData(data) {}
    virtual ~COutBarFolder();
    COutBarFolder(const COutBarFolder&) = delete;
    COutBarFolder& operator=(const COutBarFolder&) = delete;
    // The item at a position, or null outside the items.
    COutBarItem* ItemAt(int i) const;
    int ItemCount() const { return int(m_items.size()); }

    std::string m_name;
    DWORD m_dwData;
    CImageList* m_pLargeImageList = nullptr; // borrowed; null: the bar's
    CImageList* m_pSmallImageList = nullptr;
    CWnd* m_pChild = nullptr; // borrowed; null: the folder shows items
    BOOL m_bSmallIcons = FALSE;
    std::list<COutBarItem*> m_items; // owned
};

class CKVOutBarCtrl : public CWnd {
    DECLARE_DYNCREATE(CKVOutBarCtrl)

public:
    // Bar style bits.
    static constexpr DWORD fSmallIcon = 0x001;
    static constexpr DWORD fDragItems = 0x080;
    static constexpr DWORD fAnimation = 0x100;
    static constexpr DWORD fSelHighlight = 0x200;
    // Commands the bar answers.
    static constexpr UINT ID_LARGE_ICONS = 52778;
    static constexpr UINT ID_SMALL_ICONS = 52779;
    static constexpr UINT ID_REMOVE_FOLDER = 52780;
    static constexpr UINT ID_RENAME_FOLDER = 52781;
    // Notification codes.
    enum {
        NM_OB_ITEMCLICK = 1,
        NM_OB_ONLABELENDEDIT = 2,
        NM_OB_ONGROUPENDEDIT = 3,
        NM_OB_DRAGITEM = 4,
        NM_FOLDERCHANGE = 5,
        NM_OB_ITEMHOVER = 6,
        NM_OB_ONITEMDELETE = 7,
        NM_OB_ONFOLDERDELETE = 8,
        NM_OB_BEGINDRAG = 9,
    };
    // Hit-test codes.
    enum { htNothing = -1, htFolder = 0, htItem = 1, htUpScroll = 2, htDownScroll = 3 };

    CKVOutBarCtrl();
    ~CKVOutBarCtrl() override;

    virtual int SetHighlightAnimation(int ms);
    virtual DWORD GetFolderData(int iFolder = -1);
    virtual CWnd* GetFolderWnd(int iFolder = -1);
    virtual int AddFolderWnd(LPCTSTR pszText, CWnd* pWnd, DWORD exData = 0);
    virtual CString GetItemText(int index);
    virtual int SetAnimationDelay(int ms);
    virtual int GetAnimationDelay() const { return m_nAnimationDelay; }
    virtual void SetItemImage(int index, int iImage);
    virtual void SetItemData(int index, DWORD dwData);
    virtual int GetItemImage(int index);
    virtual DWORD GetItemData(int index);
    virtual int RemoveItem(int index);
    virtual void SetItemText(int index, LPCTSTR text);
    virtual void EditItemLabel(int index);
    virtual void SetFolderText(int index, LPCTSTR text);
    virtual void EditFolderLabel(int index);
    virtual CImageList* GetFolderImageList(int index, BOOL bSmall);
    virtual CImageList* GetImageList(DWORD dwImageList);
    virtual CImageList* SetFolderImageList(int folder, CImageList* pImageList, DWORD dwImageList);
    virtual CImageList* SetImageList(CImageList* pImageList, DWORD dwImageList);
    virtual int RemoveFolder(int index);
    virtual int GetSelFolder() const { return m_nSelFolder; }
    virtual int GetFolderCount() const { return int(m_folders.size()); }
    virtual int SetSelFolder(int index);
    virtual int GetItemCount();
    virtual int InsertItem(int folder, int index, LPCTSTR text, int image = -1, DWORD exData = 0);
    virtual int AddFolder(LPCTSTR cFolderName, DWORD exData);
    virtual void ModifyBarStyle(DWORD& dwRemove, DWORD& dwAdd, UINT nFlags = 0);
    virtual DWORD GetBarStyle() const { return m_dwFlags; }
    virtual void SetSmallIcons(BOOL bSet, int iFolder = -1);
    virtual BOOL HasSmallIcons(int iFolder = -1);
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwFlag = 0xFC);
    virtual BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                          DWORD dwFlag = 0xFC);
    virtual void SetBarFont(CFont* pFont);
    virtual CFont* GetBarFont() { return &m_font; }
    virtual COutBarFolder* GetFolder(int index);
    virtual COutBarItem* GetItem(int folder, int index);
    virtual void SetBarBkColor(COLORREF color);
    virtual void SetBarTextColor(COLORREF color);
    virtual void GetLabelRect(int iFolder, int iIndex, CRect& rect);
    virtual void GetIconRect(int iFolder, int iIndex, CRect& rect);
    virtual void GetItemAreaRect(CRect& rect);
    virtual void GetItemRect(int iFolder, int iIndex, CRect& rect);
    virtual BOOL GetFolderRect(int iIndex, CRect& rect);
    virtual void DrawFolderItem(CDC* pDC, int iFolder, CRect rc, int index, BOOL bOnlyImage = FALSE);
    virtual void DrawDropMark(CDC* pDC, int dragged, int pos);
    virtual void DrawItemIcon(int xOffset, int yOffset, int index);
    virtual void DrawFolderButton(CDC* pDC, int iIdx, CRect rect, int nState);
    virtual void DrawItemHighlight(CDC* pDC, int index, int iFolder, BOOL bOn);
    virtual void DrawItemArea(CDC* pDC, int iFolder, CRect rc);
    virtual void GetVisibleRange(int iFolder, int& first, int& last);
    virtual int GetDropMarkRect(int pos, CRect& rect);
    virtual CSize GetItemExtent(int iFolder, int iIndex, int nPart);
    virtual void AnimateFolderSwitch(int iFrom, int iTo);
    virtual void HighlightItem(int index, BOOL bPressed = FALSE);
    virtual void HighlightFolder(int index);
    virtual int HitTest(const CPoint& point, int& index);
    virtual BOOL IsValidItem(int index);

    // State read by tests and by the rename box.
    int GetHoverFolder() const { return m_nHoverFolder; }
    int GetHoverItem() const { return m_nHoverItem; }
    BOOL IsHoverItemPressed() const { return m_bHoverPressed; }
    int GetSelItem() const { return m_nSelItem; }
    int GetFirstItem() const { return m_nFirstItem; }
    void SetFirstItem(int first) { m_nFirstItem = first; }
    int GetDropMarkPos() const { return m_nDropMarkPos; }
    int GetDropMarkKind() const { return m_nDropMarkKind; }
    int GetHighlightTick() const { return m_nHighlightTick; }
    BOOL IsUpArrowShown() const { return m_bUpArrow; }
    BOOL IsDownArrowShown() const { return m_bDownArrow; }
    CRect GetUpArrowRect() const { return m_rcUpArrow; }
    CRect GetDownArrowRect() const { return m_rcDownArrow; }
    COLORREF GetBarBkColor() const { return m_clrBack; }
    // Whether command id is enabled now (the update-UI state of 52778 to 52781).
    BOOL IsCommandEnabled(UINT id);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The bar's commands, and their enabled states for update-UI requests.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    // The load-time system colours the painting and the folder switch use.
    static COLORREF SysShadow();
    static COLORREF SysFrame();
    // Sends OutBarNotify to the owner and returns its answer.
    LRESULT Notify(int code, OutBarNotifyInfo& info);
    LRESULT NotifySimple(int code, int index, bool isFolder);
    int Gap(int iFolder);
    // Item i's stack position Y(i) and the scroll offset S of the selected folder's first item.
    int StackTop(int iFolder, int iIndex);
    int ScrollOffset(int iFolder);
    void OnPaint();
    void OnMouseMove(CPoint point);
    void OnLButtonDown(CPoint point);
    void OnTimer(UINT_PTR id);
    BOOL OnSetCursor();
    void OnSize();
    void OnDestroy();
    LRESULT OnEditEnded(int code, CKVEditItem* pEdit);
    // The press loops.
    void FolderPress(int folder);
    void ItemPress(int item);
    void ArrowPress(bool down);
    // Clips a context to the item area less the shown arrows.
    void ClipToItems(CDC& dc);

    int m_nButtonHeight = 22;
    int m_nSelFolder = 0;
    int m_nHoverFolder = -1;
    int m_nHoverItem = -1;
    int m_nSelItem = -1;
    int m_nFirstItem = 0;
    int m_nLargeGap = 8;
    int m_nSmallGap = 10;
    int m_nDropMarkPos = -1;
    int m_nDropMarkKind = -1;
    int m_nHighlightTick = 0;
    int m_nHighlightPeriod = 0;
    int m_nAnimationDelay = 10;
    BOOL m_bUpArrow = FALSE, m_bDownArrow = FALSE;
    BOOL m_bUpPressed = FALSE, m_bDownPressed = FALSE;
    BOOL m_bHoverPressed = FALSE;
    BOOL m_bButtonDownOnItem = FALSE;
    CFont m_font;
    CPen m_penMark;
    CImageList* m_pLargeImageList = nullptr;
    CImageList* m_pSmallImageList = nullptr;
    DWORD m_dwFlags = 0xFC;
    CRect m_rcUpArrow, m_rcDownArrow;
    int m_nSmallLabelGap = 4;
    int m_nLargeLabelGap = 3;
    int m_nItemLeftMargin = 5;
    int m_nItemTopMargin = 5;
    std::vector<COutBarFolder*> m_folders;
    COLORREF m_clrBack;
    COLORREF m_clrText;
    BOOL m_bBackSet = FALSE, m_bTextSet = FALSE;
    // The pressed argument of the previous HighlightItem, kept per bar.
    BOOL m_bLastHighlightPressed = FALSE;
};
