#pragma once
// The window model: a tree of windows with rectangles, styles, text, visibility, enabled state and
// control ids, fed with Win32-numbered messages through message maps. Input, timers, capture and focus
// follow Win32's rules; a backend (headless or GTK) supplies the clock, native surfaces and modal answers.

#include "platform/base/cstring.h"
#include "platform/win/cmd_target.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct HWND__;
using HWND = HWND__*;
struct HCURSOR__;
using HCURSOR = HCURSOR__*;
struct HMENU__;
using HMENU = HMENU__*;
struct HICON__;
using HICON = HICON__*;
struct HACCEL__;
using HACCEL = HACCEL__*;
struct HDC__;
using HDC = HDC__*;
// A brush's handle is the brush object itself, as every GDI object's here (gdi_objects.h).
using HBRUSH = void*;

class CCreateContext;
class CDC;
class CFont;
class CMenu;
namespace vistrel {
class WindowSystemAccess;
}

using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;
using LPINT = int*;
using DWORD_PTR = uintptr_t;

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt{0, 0};
};
using LPMSG = MSG*;

struct CREATESTRUCT {
    void* lpCreateParams = nullptr; // the creation context, when there is one
    HMENU hMenu = nullptr;
    HWND hwndParent = nullptr;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    LONG style = 0;
    std::string lpszName;
    std::string lpszClass;
    DWORD dwExStyle = 0;
};
using LPCREATESTRUCT = CREATESTRUCT*;

// What a control's WM_CTLCOLOR* request carries when its parent reflects it back to the control
// (WM_REFLECT_BASE + WM_CTLCOLOR, ON_WM_CTLCOLOR_REFLECT).
constexpr unsigned WM_REFLECT_BASE = 0xBC00;
struct AFX_CTLCOLOR {
    HWND hWnd = nullptr;
    HDC hDC = nullptr;
    UINT nCtlType = 0;
};

struct NMHDR {
    HWND hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};
using LPNMHDR = NMHDR*;

// A tool of a window's tool tips: the area it covers (client coordinates), its id and its tip.
struct TOOLINFO {
    HWND hwnd = nullptr;
    UINT_PTR uId = 0;
    RECT rect{0, 0, 0, 0};
    CString text;
};

// SetWindowPos flags.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

// Registers a window class style (CS_DBLCLKS, ...) and cursor under a generated name, as the class
// library's AfxRegisterWndClass does.
const char* AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, void* hbrBackground = nullptr,
                                void* hIcon = nullptr);

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)

public:
    CWnd();
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    // Called on objects only: a null window pointer is checked by the caller.
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The window object of a live handle, or null for null, unknown or destroyed handles.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd) { return FromHandle(hWnd); }

    // Creation. A child's rectangle is in its parent's client coordinates, a top-level window's in
    // screen coordinates.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, void* lpParam = nullptr);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual BOOL DestroyWindow();
    virtual void PostNcDestroy() {}

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    LRESULT Default();
    const MSG* GetCurrentMessage() const { return &m_currentMsg; }

    // Tool tips. A window's tools are found by OnToolHitTest (the tool's id, or -1 for none); the
    // tool-tip filter follows the pointer through the messages it is given and shows the tip of the
    // tool under it, hiding it on a press, a key or when the pointer leaves.
    virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const;
    void FilterToolTipMessage(MSG* pMsg);

    // Tree and ids.
    CWnd* GetParent() const;
    CWnd* GetOwner() const { return m_pOwner ? m_pOwner : GetParent(); }
    void SetOwner(CWnd* pOwner) { m_pOwner = pOwner; }
    CWnd* GetTopLevelParent() const;
    class CFrameWnd* GetParentFrame() const;
    CWnd* SetParent(CWnd* pWndNewParent);
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const { return int(m_nID); }
    int SetDlgCtrlID(int nID);
    BOOL IsChild(const CWnd* pWnd) const;
    CWnd* GetWindow(UINT nCmd) const;
    const std::vector<CWnd*>& Children() const { return m_children; }
    CWnd* GetDescendantWindow(int nID, BOOL bOnlyPerm = FALSE) const;

    // Geometry.
    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    static CWnd* WindowFromPoint(POINT point);
    CWnd* ChildWindowFromPoint(POINT point) const;

    // Style, text, visibility, enabled state. With flags, a style change is followed by SetWindowPos
    // with them (SWP_FRAMECHANGED redraws the frame), neither moving nor sizing the window.
    DWORD GetStyle() const { return m_dwStyle; }
    DWORD GetExStyle() const { return m_dwExStyle; }
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    // WM_SETFONT and WM_GETFONT: the font the window draws its text in (null: the system's).
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;
    UINT GetClassStyle() const { return m_classStyle; }
    // The class name the window was created with.
    const std::string& ClassName() const { return m_className; }
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const { return (m_dwStyle & WS_DISABLED) == 0; }
    // Whether the window is minimised (WS_MINIMIZE).
    BOOL IsIconic() const;
    void SetWindowText(LPCTSTR lpszString);
    void SetWindowText(const std::string& text) { SetWindowText(text.c_str()); }
    std::string GetWindowText() const { return m_text; }
    void GetWindowText(CString& rString) const { rString = CString(m_text); }
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    int GetWindowTextLength() const { return int(m_text.size()); }
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    std::string GetDlgItemText(int nID) const;
    int GetDlgItemText(int nID, CString& rString) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;

    // The frame's icons (WM_SETICON, WM_GETICON): the big one for the window, the small one for its
    // caption. SetIcon returns the icon it replaces.
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    HICON GetIcon(BOOL bBigIcon) const;
    // The window's system menu, made on first use with the standard items when the window has
    // WS_SYSMENU; the items a program appends send WM_SYSCOMMAND with their ids. bRevert TRUE puts the
    // standard menu back and returns null. Null for a window without WS_SYSMENU.
    CMenu* GetSystemMenu(BOOL bRevert) const;

    // Painting: the update area is the union of invalidated rectangles in client coordinates.
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE) const;
    void UpdateWindow();
    void RedrawWindow()
    {
        Invalidate();
        UpdateWindow();
    }
    BOOL NeedsErase() const { return m_bEraseOnPaint; }

    // Timers on the backend's clock; restarting an id re-arms it.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void* lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // Capture and focus.
    CWnd* SetCapture();
    static CWnd* GetCapture();
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetActiveWindow();
    static CWnd* GetActiveWindow();
    // The window a modal window of pParent is owned by: pParent when given; else the main window, or
    // the application's, or the active window, for a control that opens a dialog of its own inside
    // another program's window; always a top-level window (a pop-up is never owned by a child).
    // Null when there is none of them.
    static CWnd* GetSafeOwner(CWnd* pParent = nullptr);

    // Scroll bars kept by the window (WS_HSCROLL / WS_VSCROLL).
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    int GetScrollPos(int nBar) const;
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const;
    void ShowScrollBar(UINT nBar, BOOL bShow = TRUE);
    // Whether a bar shows: asked for by its style bit or ShowScrollBar, and with a range to move in.
    BOOL IsScrollBarShown(int nBar) const;

    // Default handlers; derived classes name them in their message maps.
    int OnCreate(LPCREATESTRUCT) { return int(Default()); }
    void OnDestroy() { Default(); }
    void OnClose() { Default(); }
    void OnSize(UINT, int, int) { Default(); }
    void OnPaint() { Default(); }
    BOOL OnEraseBkgnd(CDC*) { return BOOL(Default()); }
    void OnTimer(UINT_PTR) { Default(); }
    void OnMouseMove(UINT, CPoint) { Default(); }
    void OnLButtonDown(UINT, CPoint) { Default(); }
    void OnLButtonUp(UINT, CPoint) { Default(); }
    void OnLButtonDblClk(UINT, CPoint) { Default(); }
    void OnRButtonDown(UINT, CPoint) { Default(); }
    void OnRButtonUp(UINT, CPoint) { Default(); }
    BOOL OnMouseWheel(UINT, short, CPoint) { return BOOL(Default()); }
    void OnKeyDown(UINT, UINT, UINT) { Default(); }
    void OnKeyUp(UINT, UINT, UINT) { Default(); }
    void OnChar(UINT, UINT, UINT) { Default(); }
    BOOL OnSetCursor(CWnd*, UINT, UINT) { return BOOL(Default()); }
    void OnSetFocus(CWnd*) { Default(); }
    void OnKillFocus(CWnd*) { Default(); }
    void OnCaptureChanged(CWnd*) { Default(); }
    void OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
    void OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
    void OnContextMenu(CWnd*, CPoint) { Default(); }
    UINT OnGetDlgCode() { return UINT(Default()); }
    // The colours a control (or the dialog itself) is painted in: the brush of its background, with
    // the text and text-background colours set on pDC. This default first offers the request to the
    // control (ON_WM_CTLCOLOR_REFLECT), then gives the system's colours.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    // The system colours changed (SetSysColors). A top-level window passes the message on to all its
    // descendants.
    void OnSysColorChange() { Default(); }
    void OnSysCommand(UINT, LPARAM) { Default(); }
    HCURSOR OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }

    // WM_COMMAND and WM_NOTIFY routing.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A request the parent got for this control and handed back (owner-draw measure, draw, delete and
    // compare); TRUE when the control answered it.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    // Subclassing by id: this object takes the place of the parent's control nID, which it replaces with
    // the same class, text, style, rectangle, id and z-order, keeping its state (CopyControlState).
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // Takes over the state of the control object this one replaces (items, selection, range, image...);
    // each control class copies what it keeps, then calls its base.
    virtual void CopyControlState(const CWnd& previous) { (void)previous; }
    // Called once this object has taken the control's place (SubclassDlgItem, DDX_Control), with its
    // state copied: the class's chance to adjust the window it now is.
    virtual void PreSubclassWindow() {}

    // Backend-private data of the native window (a GTK widget, a headless surface).
    void* m_pNative = nullptr;
    // The font of the dialog template this window's controls were made from (the font its dialog units
    // were measured with), null for a window made otherwise. Controls keep no font of their own from it:
    // a backend that draws them natively draws their text in it.
    CFont* m_pTemplateFont = nullptr;

    DECLARE_MESSAGE_MAP()

protected:
    friend class vistrel::WindowSystemAccess;

    void Attach(CWnd* parent, const CREATESTRUCT& cs);
    void DestroyTree();

    UINT m_nID = 0;
    DWORD m_dwStyle = 0;
    DWORD m_dwExStyle = 0;
    UINT m_classStyle = 0;
    HCURSOR m_hClassCursor = nullptr;
    std::string m_className;
    std::string m_text;
    CRect m_rect;              // window rectangle in parent client (child) or screen (top level) coordinates
    CWnd* m_pParent = nullptr; // null for top-level windows
    CWnd* m_pOwner = nullptr;
    std::vector<CWnd*> m_children; // bottom of the z-order first
    CRect m_updateRect;            // client coordinates; empty when nothing is to be painted
    BOOL m_bEraseOnPaint = FALSE;
    MSG m_currentMsg;
    struct ScrollInfo {
        int nMin = 0, nMax = 100, nPos = 0;
        BOOL bShown = FALSE;
    } m_scroll[2];
};

// Free functions of the window system.
CWnd* AfxGetMainWnd();
void AfxSetMainWnd(CWnd* pWnd);
BOOL ReleaseCapture();
short GetKeyState(int nVirtKey);
DWORD GetTickCount();
UINT GetDoubleClickTime();
BOOL GetCursorPos(LPPOINT lpPoint);
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();
// Sounds the system's sound for a message box type (MB_ICONEXCLAMATION, ...), through the backend:
// the desktop's bell in GTK, a log entry headless.
BOOL MessageBeep(UINT uType);

// The blocking message read of nested loops that hold the capture (press loops): the next queued
// message, else a due timer as WM_TIMER, else it waits for the backend's next event. Input arriving
// meanwhile is queued for it. FALSE for WM_QUIT. When nothing can come any more (headless, with no
// steps left) the capture is released, the backend told, and a WM_NULL message returned.
BOOL GetMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
// Sends the message to its window; a class-library exception leaving the handler is reported in the
// standard message box and the message answered 0 (-1 for WM_CREATE).
LRESULT DispatchMessage(const MSG* lpMsg);
inline BOOL TranslateMessage(const MSG*)
{
    return FALSE; // characters come with their key already
}
void PostQuitMessage(int nExitCode);
void AfxPostQuitMessage(int nExitCode);
// The class library's temporary handle maps: nothing to keep alive here.
inline void AfxLockTempMaps() {}
inline BOOL AfxUnlockTempMaps(BOOL = TRUE)
{
    return TRUE;
}
// Blocks the thread; the headless backend moves its virtual clock, the GTK backend shows what was
// drawn before sleeping.
void Sleep(DWORD dwMilliseconds);

namespace vistrel {

// Pumps queued messages until the queue is empty, then runs the idle update (WM_IDLEUPDATECMDUI to
// every descendant of every visible top-level window). Returns the number of messages handled.
int PumpMessages();
// Handles one queued message, if any: pre-translation chain, then dispatch. A WM_QUIT is taken and
// kept for TakeQuitRequest.
bool PumpOneMessage();
// The exit code of a quit request the pump took since the last call, if any.
std::optional<int> TakeQuitRequest();
// Sends the idle update-UI message to all top-level windows and their descendants.
void RunIdleUpdate();
// Dispatches a message as a message loop would: the pre-translation chain from the target up to its
// top-level window (accelerators, dialog keys), then WindowProc.
// Returns true when a pre-translation step consumed the message.
bool DispatchWithTranslation(const MSG& msg);
// Dispatches to the window procedure with the exception guard of DispatchMessage.
LRESULT DispatchGuarded(const MSG& msg);
// While one lives, input is queued instead of dispatched and timers are not fired: a blocking
// message read or a sleeping thread takes nothing from the loop.
class DispatchHold {
public:
    DispatchHold();
    ~DispatchHold();
    DispatchHold(const DispatchHold&) = delete;
    DispatchHold& operator=(const DispatchHold&) = delete;
    // Whether a hold is in force now.
    static bool Active();
};
// Fires every timer whose time has come on the backend's clock, earliest first.
void FireDueTimers();
// The earliest due time of any timer, or UINT64_MAX when none is armed.
uint64_t NextTimerDue();

// Input arriving from a backend, in screen coordinates. Mouse input goes to the capturing window, else
// to the enabled visible window under the pointer; keys go to the focused window after accelerators.
enum class MouseButton { Left, Right, Middle };
void InputMouseMove(POINT screen);
void InputMouseDown(MouseButton b, POINT screen);
void InputMouseUp(MouseButton b, POINT screen);
// The wheel goes where the other mouse input goes, whether or not that window has the focus, as X
// delivers it. delta counts as WM_MOUSEWHEEL does (120 a notch, positive away from the user); keys
// (MK_SHIFT, MK_CONTROL) are the modifiers the backend saw held with it, which may be pressed while
// another program has the keyboard.
void InputMouseWheel(int delta, POINT screen, UINT keys);
void InputKeyDown(UINT vk, UINT ch = 0);
void InputKeyUp(UINT vk);
// Clears key and button state and the double-click memory (tests start from a clean slate).
void ResetInputState();
// Moves a top-level window with the pointer as a drag of its caption does, from a press of the left
// button at the screen point start, until the button is released or the capture lost
// (WM_NCLBUTTONDOWN with HTCAPTION).
void TrackWindowMove(CWnd* top, POINT start);
// Moves w in its parent's z-order to just below sibling (before it in the child list).
void MoveBefore(CWnd* w, CWnd* sibling);
// Live top-level windows in creation order.
std::vector<CWnd*> TopLevelWindows();
// Paints every visible window with a pending update area, each parent before its children.
void UpdateAllWindows();
// Whether a visible window has an update area, or a message waits in the queue.
bool AnyUpdatePending();
bool MessagesPending();

// A nested message loop for modal states (dialogs, press loops): runs until Continue() turns false.
// Capture is dropped when the loop begins. Returns false if the backend can deliver no further events
// while Continue() is still true (the headless backend then ends the loop).
bool RunModalLoop(bool (*Continue)(void*), void* ctx);

} // namespace vistrel
