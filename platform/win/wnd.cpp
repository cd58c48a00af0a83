/*
 * Implements the window model in memory: CWnd objects are entered in a shared handle table, hang
 * in a parent-child tree and answer messages by direct calls. CreateEx attaches a window before it
 * sends WM_CREATE; DestroyTree takes it out of the shared state again. SendMessage runs
 * WindowProc, which tries the handlers and message maps through OnWndMsg and then falls back to
 * DefWindowProc. Geometry, style and paint calls change the model first and then tell the backend.
 * Handlers may destroy windows while they run, so code here looks a handle up again after sending
 * a message.
 */
#include "platform/win/wnd.h"

#include "platform/afx/exception.h"
#include "platform/win/dialog.h"
#include "platform/win/gdi_objects.h"
#include "platform/win/icons.h"
#include "platform/win/owner_draw.h"
#include "platform/win/sys_menu.h"
#include "platform/win/tool_tips.h"
#include "platform/win/win_app.h"
#include "platform/win/window_colors.h"

#include "platform/base/deferred_reports.h"
#include "platform/win/window_backend.h"
#include "platform/win/window_system.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <strings.h>
#include <unordered_map>

namespace vistrel {

namespace {

// The font each window was given (WM_SETFONT) when its class keeps none of its own.
std::unordered_map<HWND, void*>& WindowFonts()
{
    static std::unordered_map<HWND, void*> fonts;
    return fonts;
}

} // namespace

WindowSystem& Sys()
{
    static WindowSystem* s = new WindowSystem; // outlives static windows destroyed at exit
    return *s;
}

// The 64-bit tick is cut to 32 bits, so this stamp wraps after about 49.7 days. Timer due times in
// SetTimer use the uncut value instead.
DWORD Now()
{
    return DWORD(Backend().TickCount());
}

} // namespace vistrel

using vistrel::Sys;
using vistrel::WindowSystemAccess;

// ---------------------------------------------------------------------------------------------
// Window classes

const char* AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, void*, void*)
{
    // The name is built from the style and cursor alone, so registering the same pair again finds
    // the existing entry: emplace does not replace it. The returned pointer is the map key's own
    // text, and std::map nodes do not move, so it stays valid as long as the entry does.
    char name[64];
    std::snprintf(name, sizeof name, "Afx:%x:%p", nClassStyle, static_cast<void*>(hCursor));
    auto& classes = Sys().classes;
    auto it = classes.emplace(name, vistrel::WindowClass{nClassStyle, hCursor}).first;
    return it->first.c_str();
}

// ---------------------------------------------------------------------------------------------
// CWnd: life cycle

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::CWnd() = default;

// Calls DestroyTree and not DestroyWindow, because PostNcDestroy may delete the object, which is
// already being destroyed. Virtual calls made from here reach CWnd's own versions, since the
// derived parts are gone by now.
CWnd::~CWnd()
{
    if (m_hWnd)
        DestroyTree();
}

// Doubles as the test for whether a window still exists: DestroyTree erases the entry, so a stale
// handle gives null. Callers keep the handle across a SendMessage and ask here before they touch
// the object again.
CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    auto& h = Sys().handles;
    auto it = h.find(hWnd);
    return it == h.end() ? nullptr : it->second;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&)
{
    return TRUE;
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

// Returns TRUE only if the window still exists at the end. When WM_CREATE is refused,
// DestroyWindow runs PostNcDestroy, which may delete this object, so a caller must not assume it
// survives a FALSE.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, void* lpParam)
{
    if (m_hWnd)
        return FALSE;
    CREATESTRUCT cs;
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName ? lpszClassName : "";
    cs.lpszName = lpszWindowName ? lpszWindowName : "";
    cs.style = LONG(dwStyle);
    cs.x = rect.left;
    cs.y = rect.top;
    // The structure carries a size, not a far corner: a rect of (10, 20, 110, 70) gives cx 100 and
    // cy 50.
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.hwndParent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    // The control id travels in the menu field, as in Win32; Attach reads it back for child
    // windows only.
    cs.hMenu = reinterpret_cast<HMENU>(uintptr_t(nID));
    cs.lpCreateParams = lpParam;
    // PreCreateWindow gets the structure by reference and may change it, so the checks and Attach
    // below use cs and not the original arguments.
    if (!PreCreateWindow(cs))
        return FALSE;
    // A child needs a parent that is in the handle table; a pop-up may come without one.
    if ((DWORD(cs.style) & WS_CHILD) && !FromHandle(cs.hwndParent))
        return FALSE;
    // The window is in the table and the tree before WM_CREATE goes out, so its handler can
    // already create children or send messages to it.
    Attach(FromHandle(cs.hwndParent), cs);
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    // The WM_CREATE handler may have destroyed the window even though it did not return -1; then
    // there is nothing to size or paint and the result is FALSE.
    if (m_hWnd) {
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(m_rect.Width(), m_rect.Height()));
        if (m_dwStyle & WS_VISIBLE)
            Invalidate();
    }
    return m_hWnd != nullptr;
}

void CWnd::Attach(CWnd* parent, const CREATESTRUCT& cs)
{
    auto& s = Sys();
    // Handles are numbers from a counter that only goes up here: 0x1000, then 0x1010, 0x1020. A
    // handle is therefore not given out twice, and an old one cannot come to mean a newer window.
    m_hWnd = reinterpret_cast<HWND>(s.nextHandle);
    s.nextHandle += 0x10;
    s.handles[m_hWnd] = this;
    m_dwStyle = DWORD(cs.style);
    m_dwExStyle = cs.dwExStyle;
    m_text = cs.lpszName;
    m_className = cs.lpszClass;
    // Only a child has a control id; for other windows the field would hold a menu, so the id is
    // 0.
    m_nID = (m_dwStyle & WS_CHILD) ? UINT(reinterpret_cast<uintptr_t>(cs.hMenu)) : 0;
    // A negative width or height becomes zero, so the right and bottom edges do not fall before
    // the left and top.
    m_rect = CRect(cs.x, cs.y, cs.x + std::max(0, cs.cx), cs.y + std::max(0, cs.cy));
    // Classes made by AfxRegisterWndClass bring their style and cursor. An unregistered name keeps
    // the members' initial values, apart from the system classes below.
    auto cls = s.classes.find(m_className);
    if (cls != s.classes.end()) {
        m_classStyle = cls->second.style;
        m_hClassCursor = cls->second.cursor;
    } else if (strcasecmp(m_className.c_str(), "LISTBOX") == 0 || m_className == "#32770") {
        m_classStyle = CS_DBLCLKS; // the system's list box and dialog classes take double clicks
    }
    // What the caller passed as parent becomes the real parent of a WS_CHILD window but only the
    // owner of any other. The difference matters for coordinates, which follow m_pParent and
    // ignore the owner.
    m_pParent = (m_dwStyle & WS_CHILD) ? parent : nullptr;
    if (!m_pParent)
        m_pOwner = parent;
    if (m_pParent)
        m_pParent->m_children.push_back(this);
    else
        s.topLevels.push_back(m_hWnd);
    // The backend hears of the window last, when its handle, style, text, rectangle and place in
    // the tree are all set.
    vistrel::Backend().WindowCreated(this);
}

// The public way to end a window. After it returns TRUE the object may be gone, so callers must
// not touch it unless they know its PostNcDestroy keeps it.
BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    DestroyTree();
    PostNcDestroy(); // may delete this
    return TRUE;
}

// Takes the window and its subtree out of every table that names it, without calling PostNcDestroy
// for the window itself. The order matters: WM_DESTROY goes out while children and handle still
// exist, WM_NCDESTROY once the children are gone, and the handle is cleared at the very end.
void CWnd::DestroyTree()
{
    auto& s = Sys();
    SendMessage(WM_DESTROY);
    // Children go first; a child's PostNcDestroy may delete it, so work on a copy.
    while (!m_children.empty()) {
        // The last child is read afresh on each pass, as handlers may have changed the list
        // meanwhile. After DestroyWindow the pointer is only compared, not followed, since the
        // child may be deleted; the pop makes sure the loop moves on.
        CWnd* child = m_children.back();
        child->DestroyWindow();
        if (!m_children.empty() && m_children.back() == child)
            m_children.pop_back(); // a child that refused to go is detached anyway
    }
    SendMessage(WM_NCDESTROY);
    if (s.capture == m_hWnd) {
        s.capture = nullptr;
        vistrel::Backend().CaptureChanged(nullptr);
    }
    // Focus is dropped without a WM_KILLFOCUS, as the window has already had its last message.
    if (s.focus == m_hWnd)
        s.focus = nullptr;
    if (s.active == m_hWnd) {
        // The owner of an active pop-up that goes is active again (a modal dialog's window, say),
        // when it is still there.
        s.active = nullptr;
        // m_pOwner may point to a window that was deleted earlier, so it is not followed directly.
        // It is compared with the live entries of the handle table, and only a match is used.
        if (!m_pParent && m_pOwner)
            for (const auto& [h, w] : s.handles)
                if (w == m_pOwner && h != m_hWnd)
                    s.active = w->GetTopLevelParent()->m_hWnd;
    }
    if (s.mainWnd == this)
        s.mainWnd = nullptr;
    if (s.lastDownWnd == m_hWnd)
        s.lastDownValid = false;
    vistrel::ForgetToolTipsOf(m_hWnd);
    vistrel::ForgetWindowIcons(m_hWnd);
    vistrel::ForgetSystemMenu(m_hWnd);
    vistrel::WindowFonts().erase(m_hWnd);
    // Timers and queued messages for this handle go too, so that the message loop does not meet
    // work for a window that no longer exists.
    std::erase_if(s.timers, [this](const vistrel::TimerEntry& t) { return t.hwnd == m_hWnd; });
    std::erase_if(s.queue, [this](const MSG& m) { return m.hwnd == m_hWnd; });
    if (m_pParent)
        std::erase(m_pParent->m_children, this);
    else
        std::erase(s.topLevels, m_hWnd);
    // The backend is told while the handle still resolves to this object and before m_hWnd is
    // cleared, so it can still look up what it kept under that handle.
    vistrel::Backend().WindowDestroyed(this);
    s.handles.erase(m_hWnd);
    m_hWnd = nullptr;
    m_pParent = nullptr;
}

// ---------------------------------------------------------------------------------------------
// CWnd: messages

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without a handle there is no window to receive the message, so the answer is 0 and no
    // handler runs.
    if (!m_hWnd)
        return 0;
    // Sends nest: a handler may send this same window another message. The outer message is kept
    // here and put back afterwards, so that Default called later in the outer handler still passes
    // on the right one.
    MSG saved = m_currentMsg;
    const HWND self = m_hWnd;
    m_currentMsg = MSG{m_hWnd, message, wParam, lParam, 0, Sys().cursorPos};
    LRESULT r = WindowProc(message, wParam, lParam);
    // A window that destroyed itself in its handler may be deleted already: touch nothing of it.
    if (FromHandle(self) != this)
        return r;
    // The outer message is put back only if its handle still belongs to this object or there was
    // none, that is, when this was the outermost send.
    if (FromHandle(saved.hwnd) == this || saved.hwnd == nullptr)
        m_currentMsg = saved;
    return r;
}

// Queues the message without running a handler. Time and cursor position are those of the posting,
// not of the later dispatch, and DestroyTree removes the entry if the window goes first.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_hWnd)
        return FALSE;
    Sys().queue.push_back(MSG{m_hWnd, message, wParam, lParam, vistrel::Now(), Sys().cursorPos});
    return TRUE;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep)
{
    // Handlers may create or destroy windows: walk handles, not pointers.
    std::vector<HWND> kids;
    for (CWnd* c : m_children)
        kids.push_back(c->m_hWnd);
    for (HWND h : kids) {
        CWnd* c = FromHandle(h);
        if (!c)
            continue;
        c->SendMessage(message, wParam, lParam);
        // The child is looked up again because the message just sent may have destroyed it; its
        // own children are then walked from a fresh list.
        if (bDeep && (c = FromHandle(h)) != nullptr)
            c->SendMessageToDescendants(message, wParam, lParam, TRUE);
    }
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

// Returns TRUE when a handler took the message, with its answer in *pResult; FALSE sends
// WindowProc on to DefWindowProc. Commands and notifications branch off first, as they are routed
// by control id and code and not by message number.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            *pResult = 1;
            return TRUE;
        }
        return FALSE;
    }
    if (message == WM_NOTIFY) {
        LRESULT r = 0;
        if (lParam && OnNotify(wParam, lParam, &r)) {
            *pResult = r;
            return TRUE;
        }
        return FALSE;
    }
    // The maps are walked from the most derived class to its bases and the first matching entry
    // wins, so a derived handler hides a base one. An entry signed AfxSig_end closes each table.
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e) {
            if (e->nSig == AfxSig_message && e->nMessage == message) {
                *pResult = e->pfn(this, wParam, lParam);
                return TRUE;
            }
        }
        if (map->pfnGetBaseMap == nullptr)
            break;
    }
    // Owner-draw and colour requests the parent does not take itself go back to the control that sent
    // them.
    if (lParam && (message == WM_DRAWITEM || message == WM_MEASUREITEM || message == WM_DELETEITEM ||
                   message == WM_COMPAREITEM || vistrel::IsCtlColorMessage(message))) {
        // Each request names its control in a different place: colour requests in lParam itself,
        // most owner-draw structures in hwndItem. The measure structure has no window handle, so
        // its control is found by id among the direct children.
        CWnd* child = nullptr;
        if (vistrel::IsCtlColorMessage(message))
            child = FromHandle(reinterpret_cast<HWND>(lParam));
        else if (message == WM_DRAWITEM)
            child = FromHandle(reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem);
        else if (message == WM_DELETEITEM)
            child = FromHandle(reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->hwndItem);
        else if (message == WM_COMPAREITEM)
            child = FromHandle(reinterpret_cast<COMPAREITEMSTRUCT*>(lParam)->hwndItem);
        else
            child = GetDlgItem(int(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->CtlID));
        // Only a control that belongs to this window gets the request back. Excluding this window
        // itself keeps a message from being reflected to its own sender again.
        if (child && child != this && child->GetParent() == this &&
            child->OnChildNotify(message, wParam, lParam, pResult))
            return TRUE;
    }
    return FALSE;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // A colour request goes to the control's reflection entry; a null brush leaves it to the parent.
    if (vistrel::IsCtlColorMessage(message)) {
        // The control kind is the distance from the first colour message: WM_CTLCOLOREDIT (0x0133)
        // less WM_CTLCOLORMSGBOX (0x0132) gives 1, which is CTLCOLOR_EDIT.
        AFX_CTLCOLOR request{reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam),
                             message - WM_CTLCOLORMSGBOX};
        LRESULT brush = 0;
        // The request is sent through the control's own message map under the reflected number,
        // which lies outside the colour range, so it cannot be reflected a second time.
        if (OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&request), &brush) && brush) {
            *pResult = brush;
            return TRUE;
        }
    }
    return FALSE;
}

// Repeats the message being handled with the parameters SendMessage stored. Values a handler
// changed in its own arguments are therefore not seen by the default processing.
LRESULT CWnd::Default()
{
    return DefWindowProc(m_currentMsg.message, m_currentMsg.wParam, m_currentMsg.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // The question climbs the parent chain, since each parent's default asks its own parent first.
    // The first window to answer TRUE has set the cursor, and the windows below it leave it alone.
    case WM_SETCURSOR:
        // The parent gets the first say; otherwise the class cursor is shown in the client area.
        if (m_pParent && m_pParent->SendMessage(WM_SETCURSOR, wParam, lParam))
            return TRUE;
        if (LOWORD(UINT_PTR(lParam)) == HTCLIENT && m_hClassCursor) {
            ::SetCursor(m_hClassCursor);
            return TRUE;
        }
        return FALSE;
    // Zero tells the sender that the background was not erased here.
    case WM_ERASEBKGND:
        return 0;
    // Nothing is drawn, but the update area must be emptied, or the window would go on counting as
    // needing paint.
    case WM_PAINT:
        ValidateRect(nullptr);
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(vistrel::DefaultCtlColor(reinterpret_cast<HDC>(wParam), message));
    case WM_SYSCOLORCHANGE:
        // A top-level window tells its descendants.
        if (!(m_dwStyle & WS_CHILD))
            SendMessageToDescendants(WM_SYSCOLORCHANGE, wParam, lParam, TRUE);
        return 0;
    // Only a press on the caption of a window that is not a child starts a move. The call runs its
    // own message loop and returns when the move has ended, so this message can take as long as
    // the drag.
    case WM_NCLBUTTONDOWN:
        if (int(wParam) == HTCAPTION && !(m_dwStyle & WS_CHILD))
            vistrel::TrackWindowMove(this, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    // The text is copied into m_text, so the caller's buffer need not outlive the call. A null
    // pointer sets an empty text.
    case WM_SETTEXT:
        m_text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        vistrel::Backend().WindowChanged(this);
        return TRUE;
    case WM_SYSCOMMAND:
        vistrel::DefaultSystemCommand(this, UINT(wParam));
        return 0;
    case WM_SETICON:
        return vistrel::SetWindowIconMessage(this, wParam, reinterpret_cast<HICON>(lParam));
    case WM_GETICON:
        return reinterpret_cast<LRESULT>(vistrel::WindowIcon(m_hWnd, wParam == ICON_BIG));
    // Only the font's handle is remembered, not a copy of the font, so whoever created the font
    // must keep it alive while the window uses it. A null handle removes the entry, and WM_GETFONT
    // then answers 0.
    case WM_SETFONT:
        if (wParam)
            vistrel::WindowFonts()[m_hWnd] = reinterpret_cast<void*>(wParam);
        else
            vistrel::WindowFonts().erase(m_hWnd);
        vistrel::Backend().WindowChanged(this);
        if (lParam)
            Invalidate();
        return 0;
    case WM_GETFONT: {
        const auto it = vistrel::WindowFonts().find(m_hWnd);
        return it == vistrel::WindowFonts().end() ? 0 : reinterpret_cast<LRESULT>(it->second);
    }
    case WM_GETTEXTLENGTH:
        return LRESULT(m_text.size());
    // wParam is the buffer size with the closing zero included. With the text Hello and a size of
    // 4, n is 3: the buffer gets Hel and a zero, and the answer is 3.
    case WM_GETTEXT: {
        if (wParam == 0 || !lParam)
            return 0;
        size_t n = std::min<size_t>(m_text.size(), size_t(wParam) - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), m_text.data(), n);
        reinterpret_cast<char*>(lParam)[n] = 0;
        return LRESULT(n);
    }
    case WM_MOUSEWHEEL:
        // Unhandled wheel input travels up to the parent.
        if (m_pParent)
            return m_pParent->SendMessage(message, wParam, lParam);
        return 0;
    case WM_CONTEXTMENU:
        if (m_pParent)
            m_pParent->SendMessage(message, wParam, lParam);
        return 0;
    default:
        return 0;
    }
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

namespace {

// Records what an update handler says of a command's enabled state, touching no window.
class CommandEnableProbe : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        enabled = bOn != FALSE;
        // Marks that the handler gave an answer about the enabled state, as an update handler's
        // caller can check this flag.
        m_bEnableChanged = TRUE;
    }
    // Checks and texts are ignored: the probe stands for no real menu item or button, and asking
    // about a command must not alter one.
    void SetCheck(int) override {}
    void SetText(LPCTSTR) override {}
    // Starts as true, so a command without an update handler counts as enabled.
    bool enabled = true;
};

} // namespace

// The low word of wParam is the command id and the high word the notification code: 0x0001E101
// gives id 0xE101 and code 1. TRUE means the command was taken, which includes a disabled one that
// was not run.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    int nCode = HIWORD(wParam);
    HWND hCtl = reinterpret_cast<HWND>(lParam);
    if (hCtl == nullptr) {
        // A menu command or an accelerator (code 1). One that its update handler disables is
        // taken and not run.
        if (nID == 0)
            return FALSE;
        CommandEnableProbe probe;
        probe.m_nID = nID;
        // The command's update handler is asked just before the command runs, so the decision
        // rests on the present state and not on how the menu last looked.
        OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        if (!probe.enabled)
            return TRUE;
        // Menu commands (code 0) and accelerators (code 1) are routed alike, so that one handler
        // serves both.
        nCode = CN_COMMAND;
    } else if (!FromHandle(hCtl)) {
        // A notification from a control that has been destroyed since is not routed.
        return FALSE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* nmh = reinterpret_cast<NMHDR*>(lParam);
    AFX_NOTIFY notify{pResult, nmh};
    // The notification code and WM_NOTIFY are packed into one number, so a notification cannot be
    // mistaken for a command code. A code of -2 becomes 0xFFFE in the low word, with 0x004E above
    // it.
    return OnCmdMsg(UINT(nmh->idFrom), int(MAKELONG(WORD(nmh->code), WORD(WM_NOTIFY))), &notify, nullptr);
}

// ---------------------------------------------------------------------------------------------
// CWnd: tree

CWnd* CWnd::GetParent() const
{
    // A window without a real parent reports its owner, so the result does not prove that this
    // window is a child in the tree.
    return m_pParent ? m_pParent : m_pOwner;
}

// Follows real parents only and stops at the first window without one; owners are not followed, so
// a dialog is its own top-level window.
CWnd* CWnd::GetTopLevelParent() const
{
    const CWnd* w = this;
    while (w->m_pParent)
        w = w->m_pParent;
    return const_cast<CWnd*>(w);
}

// Returns the former parent, also when nothing was changed. A move under itself or one of its
// descendants is refused, because the tree would become a ring and the loops that climb it would
// not end.
CWnd* CWnd::SetParent(CWnd* pNew)
{
    CWnd* old = m_pParent;
    if (!m_hWnd || pNew == m_pParent || (pNew && (pNew == this || IsChild(pNew))))
        return old;
    auto& s = Sys();
    if (m_pParent)
        std::erase(m_pParent->m_children, this);
    else
        std::erase(s.topLevels, m_hWnd);
    // m_rect keeps its numbers, but they are now read relative to the new parent, so the window
    // may appear elsewhere on the screen until it is moved. It goes to the end of its new list,
    // which is the topmost place.
    m_pParent = pNew;
    if (pNew) {
        m_dwStyle |= WS_CHILD;
        pNew->m_children.push_back(this);
    } else {
        m_dwStyle &= ~WS_CHILD;
        s.topLevels.push_back(m_hWnd);
    }
    vistrel::Backend().WindowChanged(this);
    return old;
}

// Looks at direct children only; with duplicate ids the first in list order is returned.
CWnd* CWnd::GetDlgItem(int nID) const
{
    for (CWnd* c : m_children)
        if (int(c->m_nID) == nID)
            return c;
    return nullptr;
}

// Searches depth first: a child's whole subtree is searched before its next sibling, so with
// duplicate ids a deep match can win over a later direct child.
CWnd* CWnd::GetDescendantWindow(int nID, BOOL) const
{
    for (CWnd* c : m_children) {
        if (int(c->m_nID) == nID)
            return c;
        if (CWnd* d = c->GetDescendantWindow(nID))
            return d;
    }
    return nullptr;
}

int CWnd::SetDlgCtrlID(int nID)
{
    int old = int(m_nID);
    m_nID = UINT(nID);
    return old;
}

// True for a descendant at any depth, but not for the window itself, for null or for a window that
// is merely owned.
BOOL CWnd::IsChild(const CWnd* pWnd) const
{
    for (const CWnd* w = pWnd ? pWnd->m_pParent : nullptr; w; w = w->m_pParent)
        if (w == this)
            return TRUE;
    return FALSE;
}

constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_CHILD = 5;

// Next and previous follow the order of the parent's child list, where new windows are added at
// the end. Windows without a parent have no siblings here, so they give null for both.
CWnd* CWnd::GetWindow(UINT nCmd) const
{
    if (nCmd == GW_CHILD)
        return m_children.empty() ? nullptr : m_children.front();
    if (!m_pParent)
        return nullptr;
    const auto& sib = m_pParent->m_children;
    auto it = std::find(sib.begin(), sib.end(), this);
    if (it == sib.end())
        return nullptr;
    if (nCmd == GW_HWNDNEXT)
        return (it + 1) == sib.end() ? nullptr : *(it + 1);
    if (nCmd == GW_HWNDPREV)
        return it == sib.begin() ? nullptr : *(it - 1);
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// CWnd: geometry

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    // Starts from the window's own client origin, because ClientToScreen already adds m_rect's
    // position; starting from m_rect would count that position twice.
    CRect r(0, 0, m_rect.Width(), m_rect.Height());
    ClientToScreen(&r);
    *lpRect = r;
}

// The model has no separate frame area: the client area is as large as the window's rectangle and
// starts at (0, 0).
void CWnd::GetClientRect(LPRECT lpRect) const
{
    *lpRect = CRect(0, 0, m_rect.Width(), m_rect.Height());
}

// Does nothing at all when neither position nor size changes, so callers may repeat a move without
// causing messages. Otherwise the new rectangle is stored before WM_MOVE and WM_SIZE go out, and
// their handlers already read the new values.
void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    CRect r(x, y, x + std::max(0, nWidth), y + std::max(0, nHeight));
    bool moved = r.TopLeft() != m_rect.TopLeft();
    bool sized = r.Size() != m_rect.Size();
    if (!moved && !sized)
        return;
    // The parent must repaint the area being left, so the old rectangle is invalidated before
    // m_rect is overwritten.
    if (bRepaint && m_pParent) {
        CRect old = m_rect;
        m_pParent->InvalidateRect(&old);
    }
    m_rect = r;
    vistrel::Backend().WindowChanged(this);
    if (moved)
        SendMessage(WM_MOVE, 0, MAKELPARAM(r.left, r.top));
    // The WM_MOVE handler may have destroyed the window, so the handle is checked again before the
    // size message and the repaint.
    if (sized && m_hWnd)
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.Width(), r.Height()));
    if (bRepaint && m_hWnd)
        Invalidate();
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

// The window given for the stacking order is not used; the order does not change here.
BOOL CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT nFlags)
{
    if (!m_hWnd)
        return FALSE;
    // A part that is not to change is filled in from the present rectangle. With both flags set,
    // MoveWindow finds no difference and returns at once, leaving only the frame and visibility
    // flags to act.
    if (nFlags & SWP_NOMOVE) {
        x = m_rect.left;
        y = m_rect.top;
    }
    if (nFlags & SWP_NOSIZE) {
        cx = m_rect.Width();
        cy = m_rect.Height();
    }
    MoveWindow(x, y, cx, cy, (nFlags & SWP_NOREDRAW) == 0);
    if (nFlags & SWP_FRAMECHANGED) {
        // The frame styles changed: the backend redraws the window's edge, the client repaints.
        vistrel::Backend().WindowChanged(this);
        if (!(nFlags & SWP_NOREDRAW))
            Invalidate();
    }
    if (nFlags & SWP_SHOWWINDOW)
        ShowWindow(SW_SHOWNA);
    if (nFlags & SWP_HIDEWINDOW)
        ShowWindow(SW_HIDE);
    return TRUE;
}

// A window's client origin on the screen is the exact sum of its own and its parents' origins;
// a coordinate moved by it is clamped to the int range as the rectangle arithmetic clamps
// (win_geometry.h), never wrapped.
void CWnd::ClientToScreen(LPPOINT p) const
{
    // The offsets are summed in 64 bits, as a deep tree of large origins could pass the int range.
    // A child at (10, 20) in a top-level window at (100, 200) gives (110, 220), so the client
    // point (5, 5) becomes (115, 225).
    int64_t dx = 0, dy = 0;
    for (const CWnd* w = this; w; w = w->m_pParent) {
        dx += w->m_rect.left;
        dy += w->m_rect.top;
    }
    p->x = win_geometry::Add(p->x, dx);
    p->y = win_geometry::Add(p->y, dy);
}

void CWnd::ClientToScreen(LPRECT r) const
{
    // The corners are moved and clamped one by one, so a rectangle pushed against the end of the
    // int range gets smaller instead of wrapping round.
    CPoint topLeft(r->left, r->top), bottomRight(r->right, r->bottom);
    ClientToScreen(&topLeft);
    ClientToScreen(&bottomRight);
    *r = CRect(topLeft, bottomRight);
}

void CWnd::ScreenToClient(LPPOINT p) const
{
    int64_t dx = 0, dy = 0;
    for (const CWnd* w = this; w; w = w->m_pParent) {
        dx += w->m_rect.left;
        dy += w->m_rect.top;
    }
    p->x = win_geometry::Sub(p->x, dx);
    p->y = win_geometry::Sub(p->y, dy);
}

void CWnd::ScreenToClient(LPRECT r) const
{
    CPoint topLeft(r->left, r->top), bottomRight(r->right, r->bottom);
    ScreenToClient(&topLeft);
    ScreenToClient(&bottomRight);
    *r = CRect(topLeft, bottomRight);
}

CWnd* CWnd::ChildWindowFromPoint(POINT point) const
{
    // point is in this window's client coordinates; the topmost visible, enabled child wins.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        CWnd* c = *it;
        if ((c->m_dwStyle & WS_VISIBLE) && !(c->m_dwStyle & WS_DISABLED) && CRect(c->m_rect).PtInRect(point))
            return c;
    }
    return nullptr;
}

// Takes a screen point and finds the top-level window first, then goes down child by child. The
// answer is the deepest window that accepts the point, or null when there is none.
CWnd* CWnd::WindowFromPoint(POINT point)
{
    auto& s = Sys();
    // Both lists are read from the end, because the last entry lies on top.
    for (auto it = s.topLevels.rbegin(); it != s.topLevels.rend(); ++it) {
        CWnd* w = FromHandle(*it);
        if (!w || !(w->m_dwStyle & WS_VISIBLE) || !CRect(w->m_rect).PtInRect(point))
            continue;
        // A disabled top-level window still covers what lies beneath it, so the search ends
        // without a result instead of falling through to the window below.
        if (w->m_dwStyle & WS_DISABLED)
            return nullptr;
        CPoint local(point.x - w->m_rect.left, point.y - w->m_rect.top);
        for (;;) {
            // The topmost visible, enabled child under the point that does not let the mouse through
            // (a static without the notify style answers HTTRANSPARENT).
            CWnd* hit = nullptr;
            for (auto c = w->m_children.rbegin(); c != w->m_children.rend() && !hit; ++c) {
                CWnd* k = *c;
                // A child's rectangle is tested in its parent's client coordinates, while the hit
                // test message carries the screen point. Hidden, disabled or transparent children
                // are passed over, so the point may go to a sibling beneath or stay with the
                // parent.
                if ((k->m_dwStyle & WS_VISIBLE) && !(k->m_dwStyle & WS_DISABLED) && CRect(k->m_rect).PtInRect(local) &&
                    int(k->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y))) != HTTRANSPARENT)
                    hit = k;
            }
            if (!hit)
                break;
            // The point is made relative to the child before its own children are tried: (30, 40)
            // in the parent becomes (20, 20) in a child at (10, 20).
            local.Offset(-hit->m_rect.left, -hit->m_rect.top);
            w = hit;
        }
        return w;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// CWnd: style, text, visibility

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD old = m_dwStyle;
    // Bits are removed first and then added, so a bit named in both arguments ends up set.
    m_dwStyle = (m_dwStyle & ~dwRemove) | dwAdd;
    if (old != m_dwStyle)
        vistrel::Backend().WindowChanged(this);
    // nFlags asks for further work, such as SWP_FRAMECHANGED. Move and size are masked out, so the
    // zeros passed as a rectangle have no effect.
    if (old != m_dwStyle && nFlags)
        SetWindowPos(nullptr, 0, 0, 0, 0, nFlags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
    return old != m_dwStyle;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD old = m_dwExStyle;
    m_dwExStyle = (m_dwExStyle & ~dwRemove) | dwAdd;
    if (old != m_dwExStyle && nFlags)
        SetWindowPos(nullptr, 0, 0, 0, 0, nFlags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
    return old != m_dwExStyle;
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->m_hObject : nullptr), bRedraw);
}

// The font is asked for by message and not read from the table, so a control class that keeps its
// own font can answer. The cast is needed because SendMessage is not const.
CFont* CWnd::GetFont() const
{
    return CFont::FromHandle(reinterpret_cast<HGDIOBJ>(const_cast<CWnd*>(this)->SendMessage(WM_GETFONT)));
}

// Returns whether the window was visible before, not whether the call succeeded. The model knows
// only shown and hidden, so each command other than SW_HIDE shows the window.
BOOL CWnd::ShowWindow(int nCmdShow)
{
    if (!m_hWnd)
        return FALSE;
    BOOL wasVisible = (m_dwStyle & WS_VISIBLE) != 0;
    bool show = nCmdShow != SW_HIDE;
    if (show == bool(wasVisible))
        return wasVisible;
    // The message goes out while the old visibility still holds. Its handler may destroy the
    // window, hence the check that follows.
    SendMessage(WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (!m_hWnd)
        return wasVisible;
    if (show) {
        m_dwStyle |= WS_VISIBLE;
        Invalidate();
    } else {
        m_dwStyle &= ~WS_VISIBLE;
        // The parent has to paint the area the hidden window uncovers.
        if (m_pParent) {
            CRect r = m_rect;
            m_pParent->InvalidateRect(&r);
        }
        // Hiding the focused window or an ancestor of it drops the focus.
        CWnd* f = GetFocus();
        if (f && (f == this || IsChild(f)))
            Sys().focus = nullptr;
    }
    vistrel::Backend().WindowChanged(this);
    return wasVisible;
}

BOOL CWnd::IsIconic() const
{
    return m_hWnd && (m_dwStyle & WS_MINIMIZE) != 0;
}

// The window's own style bit is not enough: one hidden ancestor hides the whole subtree.
BOOL CWnd::IsWindowVisible() const
{
    if (!m_hWnd)
        return FALSE;
    for (const CWnd* w = this; w; w = w->m_pParent)
        if (!(w->m_dwStyle & WS_VISIBLE))
            return FALSE;
    return TRUE;
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    // The result tells whether the window was disabled before, so enabling a disabled window
    // returns TRUE. If the state already fits, no message is sent.
    BOOL wasDisabled = (m_dwStyle & WS_DISABLED) != 0;
    if (bool(bEnable) == !wasDisabled)
        return wasDisabled;
    if (bEnable)
        m_dwStyle &= ~WS_DISABLED;
    else
        m_dwStyle |= WS_DISABLED;
    // A disabled window must not keep receiving input. Focus is taken from it and its descendants
    // without a WM_KILLFOCUS, and the capture is released if this window itself holds it.
    if (!bEnable) {
        CWnd* f = GetFocus();
        if (f && (f == this || IsChild(f)))
            Sys().focus = nullptr;
        if (GetCapture() == this)
            ReleaseCapture();
    }
    SendMessage(WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    vistrel::Backend().WindowChanged(this);
    Invalidate();
    return wasDisabled;
}

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszString ? lpszString : ""));
}

// Copies as much as fits and always closes the text with a zero; the count returned leaves that
// zero out. It reads m_text directly and sends no WM_GETTEXT.
int CWnd::GetWindowText(LPTSTR buf, int nMaxCount) const
{
    if (!buf || nMaxCount <= 0)
        return 0;
    size_t n = std::min<size_t>(m_text.size(), size_t(nMaxCount) - 1);
    std::memcpy(buf, m_text.data(), n);
    buf[n] = 0;
    return int(n);
}

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString)
{
    if (CWnd* c = GetDlgItem(nID))
        c->SetWindowText(lpszString);
}

std::string CWnd::GetDlgItemText(int nID) const
{
    CWnd* c = GetDlgItem(nID);
    return c ? c->GetWindowText() : std::string();
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    rString = CString(GetDlgItemText(nID));
    return rString.GetLength();
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned)
{
    // The same bits print differently by bSigned: 0xFFFFFFFF becomes -1 or 4294967295. Either form
    // fits well within the buffer.
    char buf[32];
    if (bSigned)
        std::snprintf(buf, sizeof buf, "%d", int(nValue));
    else
        std::snprintf(buf, sizeof buf, "%u", nValue);
    SetDlgItemText(nID, buf);
}

// The whole text must be a number, with blanks allowed around it: " 42 " gives 42, while "12a"
// gives 0 and a FALSE in *lpTrans. As 0 is also a valid value, a caller who must tell them apart
// has to pass lpTrans.
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const
{
    std::string t = GetDlgItemText(nID);
    const char* p = t.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    char* end = nullptr;
    // The conversion functions set errno on overflow but do not clear it on success, so an older
    // error would otherwise make a good number fail.
    errno = 0;
    long long v = bSigned ? std::strtoll(p, &end, 10) : (long long)std::strtoull(p, &end, 10);
    bool ok = end != p && errno == 0 && *p != '+';
    while (ok && (*end == ' ' || *end == '\t'))
        ++end;
    ok = ok && *end == 0 && (bSigned ? (v >= INT32_MIN && v <= INT32_MAX) : (*p != '-' && v <= UINT32_MAX));
    if (lpTrans)
        *lpTrans = ok ? TRUE : FALSE;
    // A negative number comes back as its unsigned bit pattern: -5 becomes 4294967291, and the
    // caller casts it back to int.
    return ok ? UINT(v) : 0;
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck)
{
    if (CWnd* c = GetDlgItem(nIDButton))
        c->SendMessage(BM_SETCHECK, nCheck, 0);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const
{
    CWnd* c = GetDlgItem(nIDButton);
    // A missing control reads as unchecked.
    return c ? UINT(c->SendMessage(BM_GETCHECK, 0, 0)) : 0;
}

// ---------------------------------------------------------------------------------------------
// CWnd: painting

void CWnd::Invalidate(BOOL bErase)
{
    InvalidateRect(nullptr, bErase);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase)
{
    if (!m_hWnd)
        return;
    CRect client(0, 0, m_rect.Width(), m_rect.Height());
    CRect r = lpRect ? CRect(*lpRect) : client;
    // A rectangle with swapped edges counts as empty, so it is put in order before it is clipped
    // to the client area. In a 100 by 50 client, (-5, -5, 10, 10) leaves (0, 0, 10, 10); one lying
    // wholly outside leaves nothing and no paint is asked for.
    r.NormalizeRect();
    r = r & client;
    if (r.IsRectEmpty())
        return;
    // Only one rectangle is kept, the smallest that holds both, so two small areas in opposite
    // corners make the whole space between them due for painting.
    m_updateRect = m_updateRect | r;
    // The flag is only ever raised here: a later call without bErase does not cancel an erase
    // already asked for. ValidateRect clears it.
    if (bErase)
        m_bEraseOnPaint = TRUE;
    vistrel::Backend().InvalidateRequested(this);
}

void CWnd::ValidateRect(LPCRECT lpRect)
{
    // Null validates the whole window.
    if (!lpRect) {
        m_updateRect.SetRectEmpty();
        m_bEraseOnPaint = FALSE;
        return;
    }
    CRect r(*lpRect);
    // Only a rectangle that covers the whole update area empties it; partial validation keeps the union.
    if ((r & m_updateRect) == m_updateRect) {
        m_updateRect.SetRectEmpty();
        m_bEraseOnPaint = FALSE;
    }
}

BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL) const
{
    if (lpRect)
        *lpRect = m_updateRect;
    return !m_updateRect.IsRectEmpty();
}

// Paints at once by a direct WM_PAINT and not through the queue, and only if something is due and
// the window and its ancestors are visible.
void CWnd::UpdateWindow()
{
    if (!m_hWnd || m_updateRect.IsRectEmpty() || !IsWindowVisible())
        return;
    HWND self = m_hWnd;
    SendMessage(WM_PAINT);
    // The paint handler may have destroyed the window, so the object is touched again only if the
    // handle still leads to it.
    CWnd* w = FromHandle(self);
    if (w == this && !m_updateRect.IsRectEmpty())
        ValidateRect(nullptr); // a handler that painted nothing still ends the paint
    // Messages held back while painting are shown now that the paint is over.
    for (const std::string& text : vistrel::DeferredReports::TakeAll())
        vistrel::Backend().MessageBox(FromHandle(self), text, "", MB_OK | MB_ICONEXCLAMATION);
}

// ---------------------------------------------------------------------------------------------
// CWnd: timers

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void*)
{
    if (!m_hWnd)
        return 0;
    auto& s = Sys();
    // Shorter intervals are raised to 10 ms, so a timer set with 0 at tick 5000 falls due at 5010
    // and cannot keep the loop busy without pause.
    nElapse = std::max<UINT>(nElapse, 10); // USER_TIMER_MINIMUM
    uint64_t due = vistrel::Backend().TickCount() + nElapse;
    // Setting a timer that already exists restarts it with the new interval instead of adding a
    // second one. It also gets a new order number and so comes after timers already armed for the
    // same moment.
    for (auto& t : s.timers) {
        if (t.hwnd == m_hWnd && t.id == nIDEvent) {
            t.elapse = nElapse;
            t.due = due;
            t.order = ++s.timerOrder;
            return nIDEvent;
        }
    }
    s.timers.push_back({m_hWnd, nIDEvent, nElapse, due, ++s.timerOrder});
    return nIDEvent ? nIDEvent : 1;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    auto& s = Sys();
    size_t n =
        std::erase_if(s.timers, [&](const vistrel::TimerEntry& t) { return t.hwnd == m_hWnd && t.id == nIDEvent; });
    // A WM_TIMER already queued for it is dropped too, as Windows does.
    std::erase_if(s.queue,
                  [&](const MSG& m) { return m.hwnd == m_hWnd && m.message == WM_TIMER && m.wParam == nIDEvent; });
    return n ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------------------------
// CWnd: capture and focus

CWnd* CWnd::SetCapture()
{
    auto& s = Sys();
    CWnd* old = FromHandle(s.capture);
    if (s.capture == m_hWnd)
        return old;
    // The new holder is recorded before the old one is told, so a WM_CAPTURECHANGED handler that
    // asks for the capture already sees the new state.
    s.capture = m_hWnd;
    if (old)
        old->SendMessage(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(m_hWnd));
    vistrel::Backend().CaptureChanged(this);
    return old;
}

CWnd* CWnd::GetCapture()
{
    return FromHandle(Sys().capture);
}

CWnd* CWnd::SetFocus()
{
    auto& s = Sys();
    CWnd* old = FromHandle(s.focus);
    if (!m_hWnd || old == this)
        return old;
    HWND oldH = s.focus;
    // The focus is recorded before either window hears of it, so GetFocus inside the WM_KILLFOCUS
    // handler returns the new window.
    s.focus = m_hWnd;
    vistrel::Backend().FocusChanged(this);
    if (old)
        old->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(m_hWnd), 0);
    // The WM_KILLFOCUS handler may have moved the focus on or destroyed this window; then the
    // WM_SETFOCUS would be untrue and is left out.
    if (s.focus == m_hWnd)
        SendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(oldH), 0);
    return old;
}

CWnd* CWnd::GetFocus()
{
    return FromHandle(Sys().focus);
}

CWnd* CWnd::SetActiveWindow()
{
    CWnd* old = FromHandle(Sys().active);
    // A child cannot be active itself, so its top-level window is recorded. No activation message
    // is sent.
    Sys().active = GetTopLevelParent()->m_hWnd;
    return old;
}

CWnd* CWnd::GetActiveWindow()
{
    return FromHandle(Sys().active);
}

CWnd* CWnd::GetSafeOwner(CWnd* pParent)
{
    CWinApp* app = AfxGetApp();
    // Candidates are tried in order: the parent given, the main window, the application's own main
    // window, then the active window. The first that is really in the handle table wins, and its
    // top-level window is returned so that a dialog is not owned by a child.
    for (CWnd* w : {pParent, AfxGetMainWnd(), app ? app->m_pMainWnd : nullptr, GetActiveWindow()})
        if (w && w->m_hWnd && FromHandle(w->m_hWnd) == w)
            return w->GetTopLevelParent();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// CWnd: scroll bars

int CWnd::SetScrollPos(int nBar, int nPos, BOOL)
{
    if (nBar != SB_HORZ && nBar != SB_VERT)
        return 0;
    auto& sb = m_scroll[nBar];
    int old = sb.nPos;
    // The position is kept within the range: with 0 to 10, a request for 15 stores 10. The inner
    // max is there because std::clamp requires its upper bound not to lie below the lower one.
    sb.nPos = std::clamp(nPos, sb.nMin, std::max(sb.nMin, sb.nMax));
    if (sb.nPos != old)
        vistrel::Backend().ScrollBarsChanged(this);
    return old;
}

int CWnd::GetScrollPos(int nBar) const
{
    return (nBar == SB_HORZ || nBar == SB_VERT) ? m_scroll[nBar].nPos : 0;
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL)
{
    if (nBar != SB_HORZ && nBar != SB_VERT)
        return;
    auto& sb = m_scroll[nBar];
    const ScrollInfo before = sb;
    sb.nMin = nMinPos;
    // A maximum below the minimum is raised to it, giving an empty range. The position is then
    // pulled into the new range, so shrinking 0 to 100 down to 0 to 10 moves a position of 50 to
    // 10.
    sb.nMax = std::max(nMinPos, nMaxPos);
    sb.nPos = std::clamp(sb.nPos, sb.nMin, sb.nMax);
    if (sb.nMin != before.nMin || sb.nMax != before.nMax || sb.nPos != before.nPos)
        vistrel::Backend().ScrollBarsChanged(this);
}

void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const
{
    if (nBar != SB_HORZ && nBar != SB_VERT)
        return;
    *lpMinPos = m_scroll[nBar].nMin;
    *lpMaxPos = m_scroll[nBar].nMax;
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow)
{
    const BOOL before[2] = {m_scroll[SB_HORZ].bShown, m_scroll[SB_VERT].bShown};
    if (nBar == SB_HORZ || nBar == SB_BOTH)
        m_scroll[SB_HORZ].bShown = bShow;
    if (nBar == SB_VERT || nBar == SB_BOTH)
        m_scroll[SB_VERT].bShown = bShow;
    if (m_scroll[SB_HORZ].bShown != before[0] || m_scroll[SB_VERT].bShown != before[1])
        vistrel::Backend().ScrollBarsChanged(this);
}

BOOL CWnd::IsScrollBarShown(int nBar) const
{
    if (nBar != SB_HORZ && nBar != SB_VERT)
        return FALSE;
    const ScrollInfo& sb = m_scroll[nBar];
    const DWORD styleBit = nBar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
    // Either the flag from ShowScrollBar or the window style asks for the bar, but with an empty
    // range there is nothing to scroll and it stays hidden.
    return (sb.bShown || (m_dwStyle & styleBit)) && sb.nMax > sb.nMin;
}

// ---------------------------------------------------------------------------------------------
// Free functions

CWnd* AfxGetMainWnd()
{
    return Sys().mainWnd;
}

// Stores the pointer without taking ownership; DestroyTree clears it when that window goes.
void AfxSetMainWnd(CWnd* pWnd)
{
    Sys().mainWnd = pWnd;
}

BOOL ReleaseCapture()
{
    auto& s = Sys();
    CWnd* old = CWnd::FromHandle(s.capture);
    // Cleared before the message is sent, so the old holder's handler sees that no window has the
    // capture. When there was no holder, neither a message nor a backend call is made.
    s.capture = nullptr;
    if (old) {
        old->SendMessage(WM_CAPTURECHANGED, 0, 0);
        vistrel::Backend().CaptureChanged(nullptr);
    }
    return TRUE;
}

short GetKeyState(int nVirtKey)
{
    if (nVirtKey < 0 || nVirtKey > 255)
        return 0;
    // The top bit marks a key as down, which makes the short negative, so callers may test for a
    // value below 0. The toggle bit that Win32 keeps in the lowest bit is not supplied.
    return Sys().keys[nVirtKey] ? short(0x8000) : 0;
}

DWORD GetTickCount()
{
    return vistrel::Now();
}

UINT GetDoubleClickTime()
{
    return 500;
}

BOOL GetCursorPos(LPPOINT lpPoint)
{
    *lpPoint = Sys().cursorPos;
    return TRUE;
}

namespace vistrel {

// Puts w directly before sibling in their parent's list, and so just beneath it in the stacking
// order. Nothing happens unless both are different children of the same parent.
void MoveBefore(CWnd* w, CWnd* sibling)
{
    CWnd* parent = w ? WindowSystemAccess::Parent(w) : nullptr;
    if (!parent || !sibling || WindowSystemAccess::Parent(sibling) != parent || w == sibling)
        return;
    auto& kids = WindowSystemAccess::Kids(parent);
    // w is taken out first and the sibling searched for afterwards, because the erase shifts the
    // entries and would make an earlier iterator invalid.
    std::erase(kids, w);
    kids.insert(std::find(kids.begin(), kids.end(), sibling), w);
    Backend().WindowChanged(w);
}

} // namespace vistrel
