/*
 * Turns a class's list of handler macros into a static table of entries, each pairing a match key
 * with a small function that unpacks wParam and lParam and calls the member. A class declares its
 * map in its body and defines it between the begin and end macros; each map links to its base's
 * map through a function pointer. CCmdTarget::OnCmdMsg walks that chain for commands,
 * notifications and update requests, and the first match that does not decline ends the search.
 * CCmdUI::DoUpdate uses the same route twice: for an update handler, then to learn whether a
 * command handler exists.
 */
#pragma once
// Message maps: static tables that tie Win32-numbered messages, commands, control notifications
// and update-UI requests to typed member handlers, searched from the most derived class to its bases.

#include "platform/afx/object.h"
#include "platform/base/win_geometry.h"
#include "platform/base/win_types.h"
#include "platform/win/win_messages.h"

#include <string>

// Forward declarations are enough for this header, but the macros below call members such as
// CWnd::FromHandle, so a source file that expands those needs the full class definitions.
class CCmdTarget;
class CCmdUI;
class CWnd;
class CDC;
class CScrollBar;
struct NMHDR;

// How an entry's thunk is called.
enum AfxSig : int {
    // Marks the end of a table. OnCmdMsg's loop stops on this value alone, so a table without such
    // an entry would be read past its end.
    AfxSig_end = 0,
    AfxSig_message,   // window message: thunk(target, wParam, lParam) returns the result
    AfxSig_command,   // WM_COMMAND with a code: thunk(target, id, 0)
    // A zero answer makes OnCmdMsg go on with the rest of this table and then the base maps.
    AfxSig_commandEx, // the same, the thunk answers whether it handled the command
    // The CCmdUI travels as an LPARAM. The return value is ignored; the item's m_bContinueRouting
    // decides whether the search goes on.
    AfxSig_updateUI,  // update-UI: thunk(target, id, CCmdUI*)
    AfxSig_notify,    // WM_NOTIFY: thunk(target, id, AFX_NOTIFY*)
    AfxSig_notifyEx,  // the same, the thunk answers whether it handled the notification
};

using AFX_PMSG_THUNK = LRESULT (*)(CCmdTarget*, WPARAM, LPARAM);

// One row of a message map. OnCmdMsg takes a row when nMessage and nCode are equal to what it
// looks for and the id lies within nID to nLastID, both ends included. Rows are tried in table
// order, so of two matching rows the earlier one runs first.
struct AFX_MSGMAP_ENTRY {
    // Kept unsigned, so a signed constant has to be cast the same way in the table and in the
    // search or the two would not compare equal.
    UINT nMessage; // window message, WM_COMMAND, WM_NOTIFY or CN_UPDATE_COMMAND_UI (as unsigned)
    // Zero for update-UI rows and for window message rows.
    UINT nCode;    // control notification code (WM_COMMAND) or notify code (WM_NOTIFY)
    UINT nID;      // first control or command id
    UINT nLastID;  // last id of a range (== nID for one id)
    // Selects how OnCmdMsg calls pfn and reads its answer, so it must agree with what the thunk
    // expects in lParam and returns.
    AfxSig nSig;
    // Null in the closing row, which is never called.
    AFX_PMSG_THUNK pfn;
};

struct AFX_MSGMAP {
    // Null in CCmdTarget's own map, which ends the walk. It is a function, not a pointer to the
    // map, so a base's table is only asked for when the search gets that far.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// The pExtra of a WM_NOTIFY request. The notify thunks read both members without a null test, so a
// caller that wants the handler run must pass one of these.
struct AFX_NOTIFY {
    // Where the handler leaves its result for the sender of the notification; this is separate
    // from whether the notification counts as handled.
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// Filled by OnCmdMsg when the caller only asks whether a handler exists.
struct AFX_CMDHANDLERINFO {
    // The object whose map held the match. Passing this struct to OnCmdMsg stops it from calling
    // the handler, so a query has no side effects.
    CCmdTarget* pTarget = nullptr;
};

// Base of the classes that can receive commands. Its own map is empty and has no base, so a
// request that reaches it unmatched makes OnCmdMsg return FALSE.
class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)

public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // Routes a command (nCode CN_COMMAND or a control code), an update-UI request
    // (CN_UPDATE_COMMAND_UI, pExtra the CCmdUI) or a notification (MAKELONG(code, WM_NOTIFY), pExtra an
    // AFX_NOTIFY) through this object's message map. With pHandlerInfo set it only tells whether a
    // handler exists. Returns TRUE when handled.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // Virtual, so a search begun through a base pointer starts at the most derived class that
    // declares a map. A class without a map of its own inherits the nearest one above it.
    virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); }

protected:
    // Static, so END_MESSAGE_MAP can store its address as the link to the base map; a virtual call
    // there would lead back to the most derived map.
    static const AFX_MSGMAP* GetThisMessageMap();
};

// The user-interface item being updated: a menu item, a toolbar button or a child control.
class CCmdUI {
public:
    // An id of 0 stands for an item without a command: DoUpdate returns TRUE at once and leaves it
    // unchanged.
    UINT m_nID = 0;
    UINT m_nIndex = 0;
    // When null, the base class's Enable only sets its flag, and SetCheck and SetText do nothing.
    CWnd* m_pOther = nullptr; // a control or bar, or null
    // Cleared by DoUpdate and set by Enable. If it is still FALSE after routing, DoUpdate may
    // choose the enabled state itself, so an override of Enable must set it or its choice can be
    // replaced.
    BOOL m_bEnableChanged = FALSE;
    // OnCmdMsg clears this before each update handler, so a request to continue counts for that
    // one handler only.
    BOOL m_bContinueRouting = FALSE;

    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL bOn = TRUE);
    // A subclass for an item that is not a window overrides this, since the base version only
    // sends BM_SETCHECK to m_pOther.
    virtual void SetCheck(int nCheck = 1);
    // Goes through the virtual SetCheck, so overriding that one covers both.
    virtual void SetRadio(BOOL bOn = TRUE) { SetCheck(bOn ? 1 : 0); }
    // The base version writes the text only when it differs from the window's current text, so
    // repeated updates do not set it again. Null counts as empty in that comparison.
    virtual void SetText(LPCTSTR lpszText);
    // Called from inside an update handler to let later rows and base maps also see the request;
    // if none of them ends it, OnCmdMsg returns FALSE.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks pTarget's routing for an update handler; without one the item is enabled exactly when
    // a command handler exists (when bDisableIfNoHndler is set).
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

// Declares the message map of a class (inside the class body).
#define DECLARE_MESSAGE_MAP()                                                                                          \
protected:                                                                                                             \
    static const AFX_MSGMAP* GetThisMessageMap();                                                                      \
                                                                                                                       \
public:                                                                                                                \
    const AFX_MSGMAP* GetMessageMap() const override                                                                   \
    {                                                                                                                  \
        return GetThisMessageMap();                                                                                    \
    }                                                                                                                  \
                                                                                                                       \
private:

// Opens the body of theClass::GetThisMessageMap and its table, so only entry macros may stand
// between this and END_MESSAGE_MAP. The aliases give the thunks and the closing macro fixed names
// for the two classes. Because the thunks are written inside a member function, they can call
// private and protected handlers.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                         \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                                    \
    {                                                                                                                  \
        using ThisClass [[maybe_unused]] = theClass;                                                                   \
        using TheBaseClass [[maybe_unused]] = baseClass;                                                               \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// Adds the closing row and links the table to the base's map. The table and map are local statics,
// so the returned pointer stays valid for the rest of the program. If baseClass declares no map of
// its own, the name finds the nearest one it inherits.
#define END_MESSAGE_MAP()                                                                                              \
    {                                                                                                                  \
        0, 0, 0, 0, AfxSig_end, nullptr                                                                                \
    }                                                                                                                  \
    }                                                                                                                  \
    ;                                                                                                                  \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};                      \
    return &messageMap;                                                                                                \
    }

// The leading + turns a lambda without captures into a plain function pointer, the type a row
// stores. The static_cast is unchecked; it holds because the map was reached through the target's
// own class or one of its bases. A body is one macro argument, so a comma in it must be inside
// parentheses.
#define AFX_THUNK(body)                                                                                                \
    +[](CCmdTarget* _t, [[maybe_unused]] WPARAM wParam, [[maybe_unused]] LPARAM lParam) -> LRESULT {                   \
        [[maybe_unused]] ThisClass* self = static_cast<ThisClass*>(_t);                                                \
        body                                                                                                           \
    }
// Window message rows carry zero code and ids, since the message number is their whole key.
#define AFX_MSG_ENTRY(msg, body) {msg, 0, 0, 0, AfxSig_message, AFX_THUNK(body)},
// The coordinates are taken as signed 16-bit values, so a low word of 0xFFF6 gives x = -10, as
// happens left of the origin.
#define AFX_PT_ARG CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))

// Commands, notifications and update-UI.
#define ON_COMMAND(id, fn)                                                                                             \
    {                                                                                                                  \
        WM_COMMAND, 0, UINT(id), UINT(id), AfxSig_command, AFX_THUNK(self->fn(); return 0;)                            \
    }                                                                                                                  \
    ,
// One handler serves the whole range and is told by its argument which id arrived: with ids 100 to
// 109, command 103 calls fn(103).
#define ON_COMMAND_RANGE(id, idLast, fn)                                                                               \
    {                                                                                                                  \
        WM_COMMAND, 0, UINT(id), UINT(idLast), AfxSig_command, AFX_THUNK(self->fn(UINT(wParam)); return 0;)            \
    }                                                                                                                  \
    ,
// The handler's answer is returned, so FALSE passes the command on to later rows and base maps,
// where ON_COMMAND would end the search.
#define ON_COMMAND_EX(id, fn)                                                                                          \
    {                                                                                                                  \
        WM_COMMAND, 0, UINT(id), UINT(id), AfxSig_commandEx, AFX_THUNK(return self->fn(UINT(wParam));)                 \
    }                                                                                                                  \
    ,
// Same row as ON_COMMAND but for the code, so a control's different notifications with one id
// reach different handlers.
#define ON_CONTROL(code, id, fn)                                                                                       \
    {                                                                                                                  \
        WM_COMMAND, UINT(code), UINT(id), UINT(id), AfxSig_command, AFX_THUNK(self->fn(); return 0;)                   \
    }                                                                                                                  \
    ,
#define ON_CONTROL_RANGE(code, id, idLast, fn)                                                                         \
    {                                                                                                                  \
        WM_COMMAND, UINT(code), UINT(id), UINT(idLast), AfxSig_command, AFX_THUNK(self->fn(UINT(wParam)); return 0;)   \
    }                                                                                                                  \
    ,
// BN_CLICKED is 0 in Win32, so this gives the same row as ON_COMMAND; with both for one id, the
// first in the table takes the click.
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_UPDATE_COMMAND_UI(id, fn)                                                                                   \
    {                                                                                                                  \
        UINT(CN_UPDATE_COMMAND_UI), 0, UINT(id), UINT(id), AfxSig_updateUI,                                            \
            AFX_THUNK(self->fn(reinterpret_cast<CCmdUI*>(lParam)); return 0;)                                          \
    }                                                                                                                  \
    ,
// The handler is not given the id as an argument; it reads m_nID from the CCmdUI to tell the items
// of the range apart.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, fn)                                                                     \
    {                                                                                                                  \
        UINT(CN_UPDATE_COMMAND_UI), 0, UINT(id), UINT(idLast), AfxSig_updateUI,                                        \
            AFX_THUNK(self->fn(reinterpret_cast<CCmdUI*>(lParam)); return 0;)                                          \
    }                                                                                                                  \
    ,
// Notification codes are often negative, and OnCmdMsg compares only the low 16 bits of its nCode.
// WORD cuts the table's value to match: -2 becomes 0xFFFE, where a plain UINT cast would give
// 0xFFFFFFFE and never match.
#define ON_NOTIFY(code, id, fn)                                                                                        \
    {                                                                                                                  \
        WM_NOTIFY, UINT(WORD(code)), UINT(id), UINT(id), AfxSig_notify,                                                \
            AFX_THUNK(auto* n = reinterpret_cast<AFX_NOTIFY*>(lParam); self->fn(n->pNMHDR, n->pResult); return 0;)     \
    }                                                                                                                  \
    ,
#define ON_NOTIFY_RANGE(code, id, idLast, fn)                                                                          \
    {                                                                                                                  \
        WM_NOTIFY, UINT(WORD(code)), UINT(id), UINT(idLast), AfxSig_notify,                                            \
            AFX_THUNK(auto* n = reinterpret_cast<AFX_NOTIFY*>(lParam); self->fn(UINT(wParam), n->pNMHDR, n->pResult);  \
                      return 0;)                                                                                       \
    }                                                                                                                  \
    ,
// Here the handler's return value says whether it handled the notification, while its result for
// the sender still goes through pResult.
#define ON_NOTIFY_EX(code, id, fn)                                                                                     \
    {                                                                                                                  \
        WM_NOTIFY, UINT(WORD(code)), UINT(id), UINT(id), AfxSig_notifyEx,                                              \
            AFX_THUNK(auto* n = reinterpret_cast<AFX_NOTIFY*>(lParam);                                                 \
                      return self->fn(UINT(wParam), n->pNMHDR, n->pResult);)                                           \
    }                                                                                                                  \
    ,

// Window messages with typed arguments.
#define ON_MESSAGE(msg, fn) AFX_MSG_ENTRY(UINT(msg), return self->fn(wParam, lParam);)
// The handler's value is returned to the sender; under Win32 rules -1 from it stops the window's
// creation.
#define ON_WM_CREATE() AFX_MSG_ENTRY(WM_CREATE, return self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));)
#define ON_WM_DESTROY() AFX_MSG_ENTRY(WM_DESTROY, self->OnDestroy(); return 0;)
#define ON_WM_CLOSE() AFX_MSG_ENTRY(WM_CLOSE, self->OnClose(); return 0;)
#define ON_WM_SIZE()                                                                                                   \
    AFX_MSG_ENTRY(WM_SIZE, self->OnSize(UINT(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;)
// Signed extraction keeps negative positions, such as a window partly left of its parent.
#define ON_WM_MOVE() AFX_MSG_ENTRY(WM_MOVE, self->OnMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;)
// The handler is passed no device context and has to obtain its own.
#define ON_WM_PAINT() AFX_MSG_ENTRY(WM_PAINT, self->OnPaint(); return 0;)
// wParam is used directly as a CDC pointer, not as an HDC looked up through CDC::FromHandle as in
// the colour messages, so whoever sends this message must pass the object's address. The handler's
// answer goes back to the sender.
#define ON_WM_ERASEBKGND() AFX_MSG_ENTRY(WM_ERASEBKGND, return self->OnEraseBkgnd(reinterpret_cast<CDC*>(wParam));)
#define ON_WM_TIMER() AFX_MSG_ENTRY(WM_TIMER, self->OnTimer(UINT_PTR(wParam)); return 0;)
// Passes the key and button flags from wParam and the point from lParam, then answers 0 whatever
// the handler does.
#define AFX_MOUSE_ENTRY(msg, fn) AFX_MSG_ENTRY(msg, self->fn(UINT(wParam), AFX_PT_ARG); return 0;)
#define ON_WM_MOUSEMOVE() AFX_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_MOUSE_ENTRY(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_MOUSE_ENTRY(WM_MBUTTONUP, OnMButtonUp)
// The cast to short keeps the direction of the turn: a high word of 0xFF88 becomes -120, where an
// unsigned reading would be 65416. Unlike the other mouse entries, it returns the handler's
// answer.
#define ON_WM_MOUSEWHEEL()                                                                                             \
    AFX_MSG_ENTRY(WM_MOUSEWHEEL, return self->OnMouseWheel(UINT(LOWORD(wParam)), short(HIWORD(wParam)), AFX_PT_ARG);)
// Splits lParam into the repeat count (low word) and the key flags (high word), both widened to
// UINT.
#define AFX_KEY_ENTRY(msg, fn)                                                                                         \
    AFX_MSG_ENTRY(msg, self->fn(UINT(wParam), UINT(LOWORD(UINT_PTR(lParam))), UINT(HIWORD(UINT_PTR(lParam))));         \
                  return 0;)
#define ON_WM_KEYDOWN() AFX_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_KEY_ENTRY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_KEY_ENTRY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() AFX_KEY_ENTRY(WM_SYSKEYDOWN, OnSysKeyDown)
// The low word of lParam is the hit-test code and the high word the mouse message that caused the
// request. The handler's answer is returned, since a nonzero one ends further cursor handling.
#define ON_WM_SETCURSOR()                                                                                              \
    AFX_MSG_ENTRY(WM_SETCURSOR,                                                                                        \
                  return self->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)),                           \
                                           UINT(LOWORD(UINT_PTR(lParam))), UINT(HIWORD(UINT_PTR(lParam))));)
// wParam names the other window in the change: the one losing focus here, the one gaining it in
// ON_WM_KILLFOCUS.
#define ON_WM_SETFOCUS()                                                                                               \
    AFX_MSG_ENTRY(WM_SETFOCUS, self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); return 0;)
#define ON_WM_KILLFOCUS()                                                                                              \
    AFX_MSG_ENTRY(WM_KILLFOCUS, self->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); return 0;)
// The window gaining the capture comes in lParam, not in wParam as with the focus messages.
#define ON_WM_CAPTURECHANGED()                                                                                         \
    AFX_MSG_ENTRY(WM_CAPTURECHANGED, self->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));         \
                  return 0;)
// The position has only 16 bits, so 70000 would arrive as 70000 - 65536 = 4464; a handler for
// longer ranges must ask the scroll bar itself. The cast to CScrollBar is unchecked, so the
// handler should not count on the window's actual class.
#define ON_WM_HSCROLL()                                                                                                \
    AFX_MSG_ENTRY(WM_HSCROLL,                                                                                          \
                  self->OnHScroll(UINT(LOWORD(wParam)), UINT(HIWORD(wParam)),                                          \
                                  reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam))));    \
                  return 0;)
#define ON_WM_VSCROLL()                                                                                                \
    AFX_MSG_ENTRY(WM_VSCROLL,                                                                                          \
                  self->OnVScroll(UINT(LOWORD(wParam)), UINT(HIWORD(wParam)),                                          \
                                  reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam))));    \
                  return 0;)
#define ON_WM_CONTEXTMENU()                                                                                            \
    AFX_MSG_ENTRY(WM_CONTEXTMENU, self->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), AFX_PT_ARG);   \
                  return 0;)
// In Win32 lParam is 0 when the change comes from a ShowWindow call and otherwise tells the cause.
#define ON_WM_SHOWWINDOW() AFX_MSG_ENTRY(WM_SHOWWINDOW, self->OnShowWindow(BOOL(wParam), UINT(lParam)); return 0;)
#define ON_WM_GETDLGCODE() AFX_MSG_ENTRY(WM_GETDLGCODE, return self->OnGetDlgCode();)
// Every WM_CTLCOLOR* message to OnCtlColor(CDC*, CWnd*, UINT nCtlColor); the reflected request to
// the control's own CtlColor(CDC*, UINT nCtlColor). A null brush from CtlColor leaves the request
// to the parent.
#define AFX_CTLCOLOR_ENTRY(msg)                                                                                        \
    AFX_MSG_ENTRY(msg, return reinterpret_cast<LRESULT>(self->OnCtlColor(                                              \
                           CDC::FromHandle(reinterpret_cast<HDC>(wParam)),                                             \
                           CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), UINT(msg - WM_CTLCOLORMSGBOX)));)
// Expands to seven rows with one handler. The kind is the distance from the first message:
// WM_CTLCOLORMSGBOX gives 0, WM_CTLCOLOREDIT 1 and WM_CTLCOLORSTATIC 6, which relies on the
// messages being numbered consecutively.
#define ON_WM_CTLCOLOR()                                                                                               \
    AFX_CTLCOLOR_ENTRY(WM_CTLCOLORMSGBOX)                                                                              \
    AFX_CTLCOLOR_ENTRY(WM_CTLCOLOREDIT)                                                                                \
    AFX_CTLCOLOR_ENTRY(WM_CTLCOLORLISTBOX)                                                                             \
    AFX_CTLCOLOR_ENTRY(WM_CTLCOLORBTN)                                                                                 \
    AFX_CTLCOLOR_ENTRY(WM_CTLCOLORDLG)                                                                                 \
    AFX_CTLCOLOR_ENTRY(WM_CTLCOLORSCROLLBAR)                                                                           \
    AFX_CTLCOLOR_ENTRY(WM_CTLCOLORSTATIC)
// A single row is enough here, because the reflected request uses one message for each kind of
// control and carries the kind in the structure lParam points to.
#define ON_WM_CTLCOLOR_REFLECT()                                                                                       \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR, auto* c = reinterpret_cast<AFX_CTLCOLOR*>(lParam);                    \
                  return reinterpret_cast<LRESULT>(self->CtlColor(CDC::FromHandle(c->hDC), c->nCtlType));)
#define ON_WM_SYSCOLORCHANGE() AFX_MSG_ENTRY(WM_SYSCOLORCHANGE, self->OnSysColorChange(); return 0;)
#define ON_WM_ENABLE() AFX_MSG_ENTRY(WM_ENABLE, self->OnEnable(BOOL(wParam)); return 0;)
