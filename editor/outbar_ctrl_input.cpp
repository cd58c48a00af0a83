// The side bar's interaction: hit testing, hover looks, the press loops of folder buttons, items and
// scroll arrows, the drop marker, folder selection with its sliding switch, the selected item's
// animation, removal, the bar's commands and the notifications that let the owner refuse a change.

#include "editor/outbar_ctrl.h"

#include "editor/outbar_edit.h"
#include "platform/win/dc.h"
#include "platform/win/image_list.h"
#include "platform/win/win_messages.h"

#include <algorithm>
#include <memory>

namespace {

// Timer ids are per window, so these three must stay distinct. ArrowPress starts and stops
// kArrowTimer itself and handles its messages inside its own loop, while OnTimer serves the other
// two.
constexpr UINT_PTR kHoverTimer = 1;
constexpr UINT_PTR kArrowTimer = 2;
constexpr UINT_PTR kHighlightTimer = 3;

// The GET_ macros read signed coordinates. While the bar holds the capture the pointer may be left
// of or above the client area, so x = -5 must arrive as -5 and not as 65531.
CPoint MsgPoint(const MSG& m)
{
    return CPoint(GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam));
}

// The next message of a press loop; false for a quit request, which is posted again for the outer
// loop.
bool NextPressMessage(MSG& msg)
{
    // GetMessage returns 0 only for WM_QUIT, and that message is then already off the queue.
    // Without posting it again the outer loop would never learn that the program is to end.
    if (GetMessage(&msg, nullptr, 0, 0))
        return true;
    PostQuitMessage(int(msg.wParam));
    return false;
}

// Keeps the class library's temporary objects alive while a press loop runs.
struct TempMapLock {
    // The lock is counted by the library and released by the destructor, so every way out of a
    // press loop, a break included, undoes exactly one lock.
    TempMapLock() { AfxLockTempMaps(); }
    ~TempMapLock() { AfxUnlockTempMaps(); }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Notifications

LRESULT CKVOutBarCtrl::Notify(int code, OutBarNotifyInfo& info)
{
    CWnd* owner = GetOwner();
    // With no owner window the answer is 0. Callers act only on the answer 1, so a bar without an
    // owner refuses hover looks, clicks, moves, removals and folder changes.
    if (!owner || !owner->m_hWnd)
        return 0;
    // SendMessage returns after the owner has handled the notification, so info and the text it
    // points to may live on the caller's stack. The owner has to copy the text if it wants to keep
    // it.
    return owner->SendMessage(OutBarNotify, WPARAM(code), reinterpret_cast<LPARAM>(&info));
}

// Builds the notification for a folder, or for an item of the selected folder, and returns the
// owner's answer. An index that finds nothing, such as the -1 sent when a hover ends, goes out
// with an empty text.
LRESULT CKVOutBarCtrl::NotifySimple(int code, int index, bool isFolder)
{
    std::string text;
    if (isFolder) {
        if (COutBarFolder* f = GetFolder(index))
            text = f->m_name;
    } else if (COutBarItem* item = GetItem(m_nSelFolder, index)) {
        text = item->m_label;
    }
    OutBarNotifyInfo info;
    info.index = index;
    info.text = text.c_str();
    info.isFolder = isFolder;
    return Notify(code, info);
}

// ---------------------------------------------------------------------------------------------
// Hit test and hover

int CKVOutBarCtrl::HitTest(const CPoint& point, int& index)
{
    // The index stays -1 for arrows and for empty space; only folder and item hits set it.
    index = -1;
    if (GetFolderCount() == 0)
        return htNothing;
    // The arrows are tested first because they lie over the item area, where an item beneath them
    // would otherwise take the hit. An arrow whose flag is off is skipped, whatever its rectangle
    // still holds.
    if (m_bUpArrow && m_rcUpArrow.PtInRect(point))
        return htUpScroll;
    if (m_bDownArrow && m_rcDownArrow.PtInRect(point))
        return htDownScroll;
    for (int i = 0; i < GetFolderCount(); ++i) {
        CRect r;
        GetFolderRect(i, r);
        if (r.PtInRect(point)) {
            index = i;
            return htFolder;
        }
    }
    CRect a;
    GetItemAreaRect(a);
    const BOOL small = HasSmallIcons(m_nSelFolder);
    // Items scrolled off the top are skipped. The rectangles run downwards, so the first one
    // starting below the item area ends the search.
    for (int i = m_nFirstItem; i < GetItemCount(); ++i) {
        CRect r;
        // With small icons the whole item rectangle counts. With large icons only the icon and the
        // label do, so the space beside them is no hit.
        if (small) {
            GetItemRect(m_nSelFolder, i, r);
            if (r.PtInRect(point)) {
                index = i;
                return htItem;
            }
            if (r.top > a.bottom)
                return htNothing;
        } else {
            GetIconRect(m_nSelFolder, i, r);
            if (r.PtInRect(point)) {
                index = i;
                return htItem;
            }
            if (r.top > a.bottom)
                return htNothing;
            GetLabelRect(m_nSelFolder, i, r);
            // The label's hit area reaches 3 pixels higher, towards the icon: a label whose top is
            // at 60 is hit from 57 on.
            r.top -= 3;
            if (r.PtInRect(point)) {
                index = i;
                return htItem;
            }
            if (r.top > a.bottom)
                return htNothing;
        }
    }
    return htNothing;
}

// Turns the hit under the pointer into a hover look. A look of the other kind is taken off first,
// so a folder button and an item are not left lit together when the pointer crosses from one to
// the other.
void CKVOutBarCtrl::OnMouseMove(CPoint point)
{
    int index = -1;
    const int code = HitTest(point, index);
    if (code != htFolder && m_nHoverFolder >= 0)
        HighlightFolder(-1);
    if (code != htItem && m_nHoverItem >= 0)
        HighlightItem(-1, FALSE);
    if (code == htFolder || code == htItem) {
        if (code == htFolder)
            HighlightFolder(index);
        else
            HighlightItem(index, FALSE);
        // No mouse moves arrive once the pointer has left the bar, so a timer has to notice that.
        // Setting the same id again restarts the wait, and the first check comes 100 ms after the
        // last move over a folder or item.
        SetTimer(kHoverTimer, 100);
    }
}

// Moves the hover look to the given folder button, or takes it off for -1. The last argument of
// DrawFolderButton is the look: 0 at rest, 1 pressed, 2 hovered.
void CKVOutBarCtrl::HighlightFolder(int index)
{
    // While a child window of the bar has the focus, buttons get no hover look.
    CWnd* focus = GetFocus();
    if (focus && focus != this && IsChild(focus))
        return;
    // The folder already hovered needs no repaint.
    if (index == m_nHoverFolder)
        return;
    // Old look off, new look on.
    if (m_hWnd) {
        CClientDC dc(this);
        CRect r;
        if (m_nHoverFolder >= 0 && GetFolderRect(m_nHoverFolder, r))
            DrawFolderButton(&dc, m_nHoverFolder, r, 0);
        if (index >= 0 && GetFolderRect(index, r))
            DrawFolderButton(&dc, index, r, 2);
    }
    // The new hovered folder is remembered.
    m_nHoverFolder = index;
}

// Limits drawing to the item area without the visible scroll arrows. Highlights are drawn straight
// to the window outside WM_PAINT, and without this a half scrolled item would paint over an arrow
// or a folder button.
void CKVOutBarCtrl::ClipToItems(CDC& dc)
{
    CRect a;
    GetItemAreaRect(a);
    dc.IntersectClipRect(&a);
    if (m_bUpArrow)
        dc.ExcludeClipRect(&m_rcUpArrow);
    if (m_bDownArrow)
        dc.ExcludeClipRect(&m_rcDownArrow);
}

// Moves the hover or pressed look to an item of the selected folder, or takes it off for -1. The
// owner is asked before anything is drawn, and on a refusal m_nHoverItem keeps its value, so the
// next call for a different item asks again.
void CKVOutBarCtrl::HighlightItem(int index, BOOL bPressed)
{
    // The focus rule of the buttons.
    CWnd* focus = GetFocus();
    // OnLButtonDown gives the bar the focus before it calls ItemPress, and that is what lets the
    // pressed look get past this test.
    if (focus && focus != this && IsChild(focus))
        return;
    // Nothing new.
    if (index == m_nHoverItem && bPressed == m_bLastHighlightPressed)
        return;
    // The pressed look is dropped once drawn.
    m_bHoverPressed = FALSE;
    // The pressed state is compared separately from the index, so the same item can go from
    // hovered to pressed and back without the pointer leaving it.
    m_bLastHighlightPressed = bPressed;
    // The owner may refuse the look.
    if (NotifySimple(NM_OB_ITEMHOVER, index, false) != 1)
        return;
    // The old look off.
    std::unique_ptr<CClientDC> dc;
    // The device context is kept for both drawings, so the old and the new look share one
    // clipping. Without a window only the state changes.
    if (m_hWnd) {
        dc = std::make_unique<CClientDC>(this);
        ClipToItems(*dc);
        if (IsValidItem(m_nHoverItem))
            DrawItemHighlight(dc.get(), m_nHoverItem, m_nSelFolder, FALSE);
    }
    // The animated or framed selected item gets no hover look.
    if ((m_nHighlightPeriod > 0 && index == m_nSelItem) || ((m_dwFlags & fSelHighlight) && index == m_nSelItem)) {
        // The hover index is cleared because no hover look is on screen now; the next call then
        // has no old look to take off.
        m_nHoverItem = -1;
        return;
    }
    // The new look on.
    m_nHoverItem = index;
    m_bHoverPressed = bPressed;
    if (dc && IsValidItem(index))
        DrawItemHighlight(dc.get(), index, m_nSelFolder, TRUE);
}

// ---------------------------------------------------------------------------------------------
// Presses

void CKVOutBarCtrl::OnLButtonDown(CPoint point)
{
    // A click gives the bar the focus.
    if (GetFocus() != this)
        SetFocus();
    // What the click hit.
    int index = -1;
    const int code = HitTest(point, index);
    // The kind of an earlier drag's marker is forgotten. DrawDropMark sets it again with the first
    // marker it draws.
    m_nDropMarkKind = -1;
    // Each kind of hit starts its own tracking.
    switch (code) {
    case htFolder:
        FolderPress(index);
        break;
    case htItem:
        ItemPress(index);
        break;
    case htDownScroll:
        ArrowPress(true);
        break;
    case htUpScroll:
        ArrowPress(false);
        break;
    default:
        break;
    }
    // Off an item, no item stays hovered.
    if (code != htItem)
        m_nHoverItem = -1;
}

// Tracks a press on a folder button until the button goes up or the capture is lost, and opens the
// folder on release. It runs its own message loop, so it returns only when the press is over.
void CKVOutBarCtrl::FolderPress(int folder)
{
    CRect r;
    GetFolderRect(folder, r);
    // The capture is elsewhere: only the repaint.
    if (CWnd* held = GetCapture(); held && held != this) {
        InvalidateRect(&r, FALSE);
        return;
    }
    // The bar holds the pointer while the button is down.
    SetCapture();
    {
        // The inner block releases the device context before the loop starts; the loop takes a new
        // one for each redraw.
        CClientDC dc(this);
        DrawFolderButton(&dc, folder, r, 1);
    }
    bool pressed = true;
    // The tracking loop runs until the capture is lost.
    TempMapLock lock;
    while (GetCapture() == this) {
        MSG msg;
        if (!NextPressMessage(msg))
            break;
        // Key presses other than Escape are taken off the queue and dropped, so typing does not
        // reach any window during the press.
        if (msg.message == WM_KEYDOWN) {
            if (msg.wParam == VK_ESCAPE)
                DispatchMessage(&msg);
        } else if (msg.message == WM_MOUSEMOVE) {
            const bool over = r.PtInRect(MsgPoint(msg)) != FALSE;
            // Drawing happens only when the pointer crosses the button's edge, not on every move,
            // which avoids flicker.
            if (over != pressed) {
                CClientDC dc(this);
                DrawFolderButton(&dc, folder, r, over ? 1 : 0);
                pressed = over;
            }
        } else if (msg.message == WM_LBUTTONUP) {
            // The capture goes before SetSelFolder, because that asks the owner, who may open
            // windows that need the mouse themselves.
            ReleaseCapture();
            if (pressed) {
                CClientDC dc(this);
                DrawFolderButton(&dc, folder, r, 0);
                pressed = false;
            }
            int index = -1;
            // Releasing over the folder already open changes nothing, and releasing off all the
            // buttons cancels the press.
            if (HitTest(MsgPoint(msg), index) == htFolder && index != m_nSelFolder)
                SetSelFolder(index);
            break;
        } else if (msg.message != WM_NULL) {
            DispatchMessage(&msg);
        }
    }
    // The capture was taken away while pressed: the button is drawn again.
    if (GetCapture() == this)
        ReleaseCapture();
    // The flag is still set here only when the loop ended without a button release, by a lost
    // capture or a quit request. The pressed look is then still on screen.
    if (pressed)
        InvalidateRect(&r, FALSE);
}

// Tracks a press on an item, which ends as a click, as a move within the folder or as nothing.
// Leaving all items while fDragItems is set turns the press into a drag, and a drag does not turn
// back into a click even if it ends on its own item.
void CKVOutBarCtrl::ItemPress(int item)
{
    // No drop mark until the drag reaches a place.
    m_nDropMarkPos = -1;
    CRect r;
    GetItemRect(m_nSelFolder, item, r);
    bool pressed = true, dragging = false;
    // The capture is elsewhere: no loop.
    const bool loop = !(GetCapture() && GetCapture() != this);
    if (loop) {
        // The bar holds the pointer and shows the item pressed.
        SetCapture();
        HighlightItem(item, TRUE);
        TempMapLock lock;
        // The drag loop runs until the capture is lost.
        while (GetCapture() == this) {
            MSG msg;
            if (!NextPressMessage(msg))
                break;
            if (msg.message == WM_MOUSEMOVE) {
                const CPoint pt = MsgPoint(msg);
                int t = -1;
                const int q = HitTest(pt, t);
                if (dragging) {
                    CClientDC dc(this);
                    CRect last, a;
                    // The bottom of the last item separates a place after the list from a place on
                    // an item. Below it, but still inside the item area, the drop goes to the end.
                    GetItemRect(m_nSelFolder, GetItemCount() - 1, last);
                    GetItemAreaRect(a);
                    if (q == htItem)
                        DrawDropMark(&dc, item, t);
                    else if (pt.y > last.bottom && pt.y < a.bottom)
                        DrawDropMark(&dc, item, GetItemCount());
                    else
                        DrawDropMark(&dc, item, -1);
                } else if (q == htItem && t == item) {
                    if (!pressed) {
                        HighlightItem(item, TRUE);
                        pressed = true;
                        m_bButtonDownOnItem = TRUE;
                    }
                } else if (q == htItem) {
                    // Over a different item the press only loses its look. The drag starts when
                    // the pointer reaches something that is no item, so sliding straight onto a
                    // neighbour does not start one.
                    if (pressed) {
                        HighlightItem(item, FALSE);
                        pressed = false;
                        m_bButtonDownOnItem = FALSE;
                    }
                } else if (m_dwFlags & fDragItems) {
                    // Leaving the item for anything else starts a drag within the folder.
                    HighlightItem(item, TRUE);
                    pressed = true;
                    dragging = true;
                    NotifySimple(NM_OB_BEGINDRAG, item, false);
                    m_bButtonDownOnItem = TRUE;
                }
            } else if (msg.message == WM_LBUTTONUP) {
                // The capture is given back before the owner is told, since the owner may open a
                // window of its own in answer to a click or a drop.
                ReleaseCapture();
                if (pressed) {
                    HighlightItem(-1, FALSE);
                    pressed = false;
                }
                const CPoint pt = MsgPoint(msg);
                int t = -1;
                const int q = HitTest(pt, t);
                CRect last, a;
                GetItemRect(m_nSelFolder, GetItemCount() - 1, last);
                GetItemAreaRect(a);
                const int count = GetItemCount();
                if (!dragging && q == htItem && t == item) {
                    // A click.
                    if (NotifySimple(NM_OB_ITEMCLICK, item, false) == 1) {
                        // An animation step may have left the previously selected item's icon
                        // shifted. It is drawn once at rest, because the timer will move only the
                        // new item from now on.
                        if (m_nHighlightPeriod > 0 && m_nSelItem >= 0 && m_nSelItem != item)
                            DrawItemIcon(0, 0, m_nSelItem);
                        if ((m_dwFlags & fSelHighlight) && IsValidItem(m_nSelItem)) {
                            CRect old;
                            // The old item's rectangle is invalidated before m_nSelItem changes
                            // and the new one's after it, so both the lost and the gained frame
                            // are repainted.
                            GetIconRect(m_nSelFolder, m_nSelItem, old);
                            old.InflateRect(1, 1);
                            InvalidateRect(&old, TRUE);
                        }
                        m_nSelItem = item;
                        if (m_dwFlags & fSelHighlight) {
                            CRect now;
                            GetIconRect(m_nSelFolder, item, now);
                            now.InflateRect(1, 1);
                            InvalidateRect(&now, TRUE);
                        }
                    }
                } else if (dragging && (q == htItem ? t != item : (pt.y > last.bottom && pt.y < a.bottom))) {
                    // A drop before item t, or after the last item.
                    const int to = q == htItem ? t : count;
                    OutBarNotifyInfo info;
                    // The owner gets the move in from and to, where to equals the item count for a
                    // drop after the last item. The list changes only if the answer is 1.
                    info.index = q == htItem ? item : count;
                    info.from = item;
                    info.to = to;
                    COutBarItem* moved = GetItem(m_nSelFolder, item);
                    info.text = moved ? moved->m_label.c_str() : "";
                    if (Notify(NM_OB_DRAGITEM, info) == 1) {
                        COutBarFolder* f = GetFolder(m_nSelFolder);
                        // The target is looked up before the removal, while the indexes still
                        // match the ones the owner saw. With A B C D, dragging item 0 onto item 2
                        // finds C, removes A and inserts it before C, giving B A C D. A null
                        // target stands for the end of the list.
                        COutBarItem* before = f ? f->ItemAt(to) : nullptr;
                        if (f && moved) {
                            // Only the pointer leaves the list here; the item object itself lives
                            // on and is inserted again below.
                            f->m_items.remove(moved);
                            auto at =
                                before ? std::find(f->m_items.begin(), f->m_items.end(), before) : f->m_items.end();
                            f->m_items.insert(at, moved);
                        }
                    }
                }
                break;
            } else if (msg.message != WM_NULL) {
                DispatchMessage(&msg);
            }
        }
    }
    // A drag that ended in place is a click on the item.
    if (loop) {
        if (GetCapture() == this)
            ReleaseCapture();
        if (dragging)
            Invalidate(TRUE);
    }
    m_bButtonDownOnItem = FALSE;
    if (pressed)
        InvalidateRect(&r, FALSE);
}

// Scrolls the item list while an arrow is held, one item per timer tick, and once more on release.
// Both directions share this code through references to the right arrow's rectangle and flags.
void CKVOutBarCtrl::ArrowPress(bool down)
{
    // Another window holding the pointer keeps it.
    if (GetCapture() && GetCapture() != this)
        return;
    CRect& rc = down ? m_rcDownArrow : m_rcUpArrow;
    BOOL& pressedFlag = down ? m_bDownPressed : m_bUpPressed;
    BOOL& shownFlag = down ? m_bDownArrow : m_bUpArrow;
    const UINT kind = down ? DFCS_SCROLLDOWN : DFCS_SCROLLUP;
    auto drawArrow = [&](bool pushed) {
        CClientDC dc(this);
        CRect r = rc;
        dc.DrawFrameControl(&r, DFC_SCROLL, kind | (pushed ? DFCS_PUSHED : 0));
    };
    CRect a;
    GetItemAreaRect(a);
    // Whether the list can move one item further that way.
    auto canMove = [&]() {
        // Upwards the limit is the first item. Downwards scrolling is possible while the last
        // item's bottom lies below the item area, so it stops as soon as that item is fully in
        // view.
        if (!down)
            return m_nFirstItem > 0;
        CRect last;
        GetItemRect(m_nSelFolder, GetItemCount() - 1, last);
        return last.bottom > a.bottom;
    };
    auto scroll = [&]() {
        m_nFirstItem += down ? 1 : -1;
        InvalidateRect(&a, TRUE);
        // The repaint is forced at once so that each step shows before the next one follows.
        UpdateWindow();
    };
    // The bar holds the pointer and shows the arrow pressed.
    SetCapture();
    drawArrow(true);
    // The timer's first tick comes after 300 ms, so a short click scrolls just once, on release.
    // Holding the arrow for about a second gives three ticks and the release step, four items in
    // all if the list is long enough.
    SetTimer(kArrowTimer, 300);
    bool pushed = true;
    // The scroll loop runs until the capture is lost.
    TempMapLock lock;
    while (GetCapture() == this) {
        MSG msg;
        if (!NextPressMessage(msg))
            break;
        if (msg.message == WM_TIMER) {
            // Hover checks and the selected item's animation therefore stand still while an arrow
            // is held. No ticks count either while the pointer is off the arrow.
            if (msg.wParam != kArrowTimer || !pushed)
                continue; // other timers' messages are dropped
            // A timer message carries no pointer position in lParam, so the position comes from
            // msg.pt, which is in screen coordinates.
            CPoint pt(msg.pt);
            ScreenToClient(&pt);
            if (rc.PtInRect(pt)) {
                pressedFlag = TRUE;
                // At the end of the list the press is over even though the button is still down;
                // the code after the loop gives the capture back.
                if (!canMove())
                    break;
                scroll();
            } else {
                pressedFlag = FALSE;
            }
        } else if (msg.message == WM_KEYDOWN) {
            if (msg.wParam == VK_ESCAPE)
                DispatchMessage(&msg);
        } else if (msg.message == WM_MOUSEMOVE) {
            const bool inside = rc.PtInRect(MsgPoint(msg)) != FALSE;
            if (inside && !pushed) {
                drawArrow(true);
                pushed = true;
                shownFlag = TRUE;
                pressedFlag = TRUE;
            } else if (!inside && pushed) {
                drawArrow(false);
                pushed = false;
                shownFlag = FALSE;
                pressedFlag = FALSE;
            }
        } else if (msg.message == WM_LBUTTONUP) {
            ReleaseCapture();
            if (pushed)
                drawArrow(false);
            shownFlag = FALSE;
            // The limit is checked again because the timer ticks may already have reached the end
            // of the list.
            if (rc.PtInRect(MsgPoint(msg)) && canMove())
                scroll();
            break;
        } else if (msg.message != WM_NULL) {
            DispatchMessage(&msg);
        }
    }
    // Scrolling stops with the button.
    KillTimer(kArrowTimer);
    if (GetCapture() == this)
        ReleaseCapture();
    pressedFlag = FALSE;
    // With the flag off, HitTest and ClipToItems ignore this arrow until the flag is set again.
    shownFlag = FALSE;
    InvalidateRect(&a, TRUE);
}

// ---------------------------------------------------------------------------------------------
// The drop marker

int CKVOutBarCtrl::GetDropMarkRect(int pos, CRect& rect)
{
    // Computes where the marker for a drop before item pos goes and returns its kind: 0 before the
    // first item, 1 between two items, 2 after the last. DrawDropMark draws the line at the
    // rectangle's top and picks the wedges by the kind.
    CRect b;
    GetItemAreaRect(b);
    b.DeflateRect(2, 0);
    const int n = GetItemCount();
    CRect t;
    // A position after the last item has no item of its own, so the last item's rectangle is used
    // and the mark hangs below its bottom.
    GetItemRect(m_nSelFolder, pos < n ? pos : pos - 1, t);
    // For an item whose top is at 100, y is 96. The line then lies at 98 for the first item, at 87
    // between large icons and at 95 between small ones. After a last item ending at 100 it lies at
    // 106.
    const int y = pos >= n ? t.bottom + 6 : t.top - 4;
    if (pos == 0) {
        rect = CRect(b.left, y + 2, b.right, y + 7);
        return 0;
    }
    if (pos >= n) {
        rect = CRect(b.left, y, b.right, y + 5);
        return 2;
    }
    rect = CRect(b.left, y - 9, b.right, y);
    if (HasSmallIcons(m_nSelFolder))
        rect.OffsetRect(0, 8);
    return 1;
}

// Moves the drop marker to pos, or takes it away for a negative pos. ItemPress calls it on each
// mouse move of a drag, so an unchanged position must cost nothing.
void CKVOutBarCtrl::DrawDropMark(CDC* pDC, int /*dragged*/, int pos)
{
    // The mark already there needs no redraw.
    if (pos == m_nDropMarkPos)
        return;
    // The old marker's band is painted over.
    if (m_nDropMarkPos >= 0) {
        CRect m;
        GetDropMarkRect(m_nDropMarkPos, m);
        // The band covers just the rows the marker used: the line and 4 rows of wedges below it
        // for kind 0, on both sides for kind 1, above it for kind 2. The bottom edge is exclusive,
        // hence 5 below and 1 for the line alone.
        CRect band(m.left, m.top, m.right, m.top + 5);
        if (m_nDropMarkKind == 1)
            band = CRect(m.left, m.top - 4, m.right, m.top + 5);
        else if (m_nDropMarkKind == 2)
            band = CRect(m.left, m.top - 4, m.right, m.top + 1);
        InvalidateRect(&band, TRUE);
        // The erasing paint has to happen now. Left pending, it would come after the new marker is
        // drawn and could wipe out part of it where the bands meet.
        UpdateWindow();
    }
    // The new mark drawn where the drop would go.
    m_nDropMarkPos = pos;
    if (pos < 0 || !pDC)
        return;
    // The line with its wedges.
    CRect m;
    m_nDropMarkKind = GetDropMarkRect(pos, m);
    CPen* old = pDC->SelectObject(&m_penMark);
    pDC->MoveTo(m.left, m.top);
    pDC->LineTo(m.right, m.top);
    // These are row widths going away from the line, 7, 5, 3 and 1 pixels on the left and 6, 4 and
    // 2 on the right, so each end narrows to a point.
    static const int kLeft[4] = {7, 5, 3, 1}, kRight[3] = {6, 4, 2};
    // Direction 1 draws the wedges below the line and -1 above it. The first place has none above
    // and the last place none below, so they point into the list.
    for (int dir : {1, -1}) {
        if ((dir == 1 && m_nDropMarkKind == 2) || (dir == -1 && m_nDropMarkKind == 0))
            continue;
        for (int k = 0; k < 4; ++k) {
            pDC->MoveTo(m.left, m.top + dir * (k + 1));
            pDC->LineTo(m.left + kLeft[k], m.top + dir * (k + 1));
        }
        for (int k = 0; k < 3; ++k) {
            pDC->MoveTo(m.right - kRight[k], m.top + dir * (k + 1));
            pDC->LineTo(m.right, m.top + dir * (k + 1));
        }
    }
    // The pen belongs to the bar and the device context to the caller, so the context gets its
    // former pen back.
    pDC->SelectObject(old);
}

// ---------------------------------------------------------------------------------------------
// Folder selection and the switch

int CKVOutBarCtrl::SetSelFolder(int index)
{
    // Only an existing folder can be opened.
    if (GetFolderCount() == 0 || !GetFolder(index))
        return 0;
    // The owner may refuse.
    const LRESULT answer = NotifySimple(NM_FOLDERCHANGE, index, true);
    // The owner's own answer is handed back, so a caller can tell a refusal from success, which is
    // 1. Nothing has been changed by then.
    if (answer != 1)
        return int(answer);
    // The old folder's window is hidden.
    if (CWnd* old = GetFolderWnd(m_nSelFolder))
        old->ShowWindow(SW_HIDE);
    // The switch is animated when the bar asks for it.
    if (index != m_nSelFolder && m_nSelFolder >= 0 && (m_dwFlags & fAnimation) && m_nAnimationDelay >= 0)
        AnimateFolderSwitch(m_nSelFolder, index);
    // The new folder opens at its first item.
    m_nSelFolder = index;
    // Item indexes belong to the selected folder, so a scroll position or selection from the old
    // folder would mean other items here.
    m_nFirstItem = 0;
    m_nSelItem = -1;
    // The new folder's window fills the item area.
    if (CWnd* child = GetFolderWnd(index)) {
        CRect a;
        GetItemAreaRect(a);
        child->MoveWindow(&a, TRUE);
        child->ShowWindow(SW_SHOW);
    }
    // The whole bar repainted.
    Invalidate(TRUE);
    return 1;
}

// Slides the new folder over the old one by copying two prepared pictures to the window step by
// step. It has to run before m_nSelFolder changes, since the positions and the scroll offset are
// read for the folder still open.
void CKVOutBarCtrl::AnimateFolderSwitch(int iFrom, int iTo)
{
    if (GetFolderCount() == 0 || !GetFolder(iFrom) || !GetFolder(iTo) || !m_hWnd)
        return;
    CRect a;
    GetItemAreaRect(a);
    const int w = a.Width(), hA = a.Height(), h = m_nButtonHeight;
    if (w <= 0 || hA + 2 * h <= 0)
        return;
    CClientDC client(this);
    struct Picture {
        CDC dc;
        CBitmap bitmap;
        CBitmap* old = nullptr;
    } pFrom, pTo;
    for (Picture* p : {&pFrom, &pTo}) {
        p->dc.CreateCompatibleDC(&client);
        // The pictures are two button heights taller than the item area, which leaves room for a
        // folder button above the contents and for copies that start further down.
        p->bitmap.CreateCompatibleBitmap(&client, w, hA + 2 * h);
        p->old = p->dc.SelectObject(&p->bitmap);
    }
    // A folder's contents drawn into a picture: the item area at (0, y0), framed inside r.
    auto contents = [&](Picture& p, int g, int y0, const CRect& r) {
        p.dc.FillSolidRect(&r, m_clrBack);
        p.dc.Draw3dRect(&r, SysFrame(), SysShadow());
        if (CWnd* child = GetFolderWnd(g)) {
            const BOOL wasVisible = child->IsWindowVisible();
            // The child is made visible without being activated so that it can paint, and hidden
            // again afterwards if it was hidden before. It is handed the picture's device context
            // in wParam.
            child->ShowWindow(SW_SHOWNA);
            const CPoint oldOrg = p.dc.SetViewportOrg(0, y0);
            child->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(p.dc.m_hDC));
            child->SendMessage(WM_PAINT, reinterpret_cast<WPARAM>(p.dc.m_hDC));
            p.dc.SetViewportOrg(oldOrg);
            if (!wasVisible)
                child->ShowWindow(SW_HIDE);
        } else {
            // The items as they lie in the item area, the first one at the top.
            const int first = m_nFirstItem;
            // A folder not yet open will start at its first item, so it is drawn unscrolled. The
            // real scroll position is put back right after the drawing.
            if (g != m_nSelFolder)
                m_nFirstItem = 0;
            // The origin is moved so that the item area's corner lands at (0, y0). With the area
            // at (3, 45) and y0 = 20 the origin is (-3, -25), which puts point (3, 45) at (0, 20).
            const CPoint oldOrg = p.dc.SetViewportOrg(-a.left, y0 - a.top);
            DrawItemArea(&p.dc, g, a);
            p.dc.SetViewportOrg(oldOrg);
            m_nFirstItem = first;
        }
    };
    const CRect whole(0, 0, w, hA + 2 * h), below(0, h, w, hA + 2 * h), button(0, 0, w, h);
    if (iTo > iFrom) {
        contents(pFrom, iFrom, 0, whole);
        contents(pTo, iTo, h, below);
        DrawFolderButton(&pTo.dc, iTo, button, 0);
        CRect F, T;
        GetFolderRect(iFrom, F);
        GetFolderRect(iTo, T);
        // Opening a later folder moves its button upwards, one button height per frame. With h =
        // 20, F.bottom = 40 and T.top = 200 the frames are at 180, 160 and so on down to 60, seven
        // in all.
        for (int y = T.top - h; y > F.bottom; y -= h) {
            client.BitBlt(a.left, F.bottom + 1, w, y - F.bottom - 1, &pFrom.dc, 0, h, SRCCOPY);
            client.BitBlt(a.left, y, w, a.bottom - y + h, &pTo.dc, 0, 0, SRCCOPY);
            // The delay blocks the thread, so a switch of seven frames at 20 ms holds up input for
            // about 140 ms.
            Sleep(DWORD(m_nAnimationDelay));
        }
    } else {
        contents(pFrom, iFrom, h, below);
        DrawFolderButton(&pFrom.dc, iFrom, button, 0);
        contents(pTo, iTo, 0, whole);
        CRect F;
        GetFolderRect(iFrom, F);
        // Opening an earlier folder moves the old folder's button and contents downwards,
        // uncovering the new contents above them. With h = 20, F.top = 40 and a.bottom = 200, y
        // runs from 41 to 141 in six frames.
        for (int y = F.top + 1; y < a.bottom - 2 * h; y += h) {
            client.BitBlt(a.left, F.top + 1, w, y - F.top - 1, &pTo.dc, 0, 2 * h, SRCCOPY);
            client.BitBlt(a.left, y, w, a.bottom - y, &pFrom.dc, 0, 0, SRCCOPY);
            Sleep(DWORD(m_nAnimationDelay));
        }
    }
    // A bitmap cannot be deleted while it is selected into a device context, so the former ones go
    // back before the pictures are destroyed.
    for (Picture* p : {&pFrom, &pTo})
        p->dc.SelectObject(p->old);
}

// ---------------------------------------------------------------------------------------------
// The selected item's animation, removal, destruction

int CKVOutBarCtrl::SetHighlightAnimation(int ms)
{
    // Starts the animation timer for a positive period and stops it for zero or less. Without a
    // window only the period is stored and the result is 0; no timer runs then.
    int result = 0;
    if (m_hWnd)
        result = ms > 0 ? int(SetTimer(kHighlightTimer, UINT(ms))) : int(KillTimer(kHighlightTimer));
    m_nHighlightPeriod = ms;
    return result;
}

// Takes the hover looks off once the pointer has left the client area, and moves the selected
// item's icon one step on.
void CKVOutBarCtrl::OnTimer(UINT_PTR id)
{
    if (id == kHoverTimer) {
        // The pointer position is the one stored with the timer message, in screen coordinates, so
        // it is converted before the comparison.
        CPoint p(GetCurrentMessage()->pt);
        ScreenToClient(&p);
        CRect c;
        GetClientRect(&c);
        if (!c.PtInRect(p)) {
            HighlightFolder(-1);
            HighlightItem(-1, FALSE);
            KillTimer(kHoverTimer);
        }
    } else if (id == kHighlightTimer && IsValidItem(m_nSelItem)) {
        // The counter runs from -1 to 10, twelve ticks per round. Ticks 0 to 3 move the icon to
        // one side, back, to the other side and back; the other eight leave it at rest. At a
        // period of 100 ms that is one shake every 1.2 seconds.
        if (++m_nHighlightTick > 10)
            m_nHighlightTick = -1;
        switch (m_nHighlightTick) {
        case 0:
            DrawItemIcon(-1, 1, m_nSelItem);
            break;
        case 1:
        case 3:
            DrawItemIcon(0, 0, m_nSelItem);
            break;
        case 2:
            DrawItemIcon(1, 1, m_nSelItem);
            break;
        default:
            break;
        }
    }
}

// Removes an item of the selected folder if the owner agrees, returning 1 on success, 0 for a bad
// index and otherwise the owner's answer. The owner is asked while the item still exists, so its
// text can be read.
int CKVOutBarCtrl::RemoveItem(int index)
{
    if (GetFolderCount() == 0 || !IsValidItem(index))
        return 0;
    const LRESULT answer = NotifySimple(NM_OB_ONITEMDELETE, index, false);
    if (answer != 1)
        return int(answer);
    COutBarFolder* f = GetFolder(m_nSelFolder);
    COutBarItem* item = f->ItemAt(index);
    f->m_items.remove(item);
    delete item;
    if (m_nSelItem == index)
        m_nSelItem = -1;
    if (m_nHoverItem >= GetItemCount())
        m_nHoverItem = -1;
    if (m_hWnd)
        Invalidate(TRUE);
    return 1;
}

// Removes a folder if the owner agrees, with the same return values as RemoveItem. The folder
// object is deleted last, because its child window is still needed to switch the display.
int CKVOutBarCtrl::RemoveFolder(int index)
{
    if (GetFolderCount() == 0 || !GetFolder(index))
        return 0;
    const LRESULT answer = NotifySimple(NM_OB_ONFOLDERDELETE, index, true);
    if (answer != 1)
        return int(answer);
    COutBarFolder* removed = m_folders[size_t(index)];
    // The selected folder is remembered by pointer because its index may stay the same while the
    // folder changes. Removing folder 0 while it is open leaves index 0, which is now the former
    // folder 1.
    COutBarFolder* wasSelected = GetFolder(m_nSelFolder);
    // Removing the open folder or one before it selects the folder ahead of the removed one, or
    // folder 0. With folder 3 open, removing folder 2 selects folder 1. Removing a later folder
    // leaves the selection alone.
    if (m_nSelFolder >= index)
        m_nSelFolder = std::max(0, index - 1);
    m_folders.erase(m_folders.begin() + index);
    COutBarFolder* selected = GetFolder(m_nSelFolder);
    if (selected != wasSelected) {
        // Another folder shows now: its items from the top, and its window instead of the removed one's.
        m_nFirstItem = 0;
        m_nSelItem = -1;
        m_nHoverItem = -1;
        // Two folders may share one child window. It is then not hidden, since the newly selected
        // folder shows it as well.
        if (removed->m_pChild && (!selected || selected->m_pChild != removed->m_pChild) && removed->m_pChild->m_hWnd)
            removed->m_pChild->ShowWindow(SW_HIDE);
        if (selected && selected->m_pChild && selected->m_pChild->m_hWnd) {
            CRect a;
            GetItemAreaRect(a);
            selected->m_pChild->MoveWindow(&a, TRUE);
            selected->m_pChild->ShowWindow(SW_SHOW);
        }
    }
    if (m_nHoverFolder >= GetFolderCount())
        m_nHoverFolder = -1;
    delete removed;
    if (m_hWnd)
        Invalidate(TRUE);
    return 1;
}

// Sends the deletion notifications, each folder's items before the folder itself. Nothing is freed
// here, so the texts stay valid throughout.
void CKVOutBarCtrl::OnDestroy()
{
    // The owner hears of every item and folder; the answers change nothing here.
    for (int f = 0; f < GetFolderCount(); ++f) {
        COutBarFolder* folder = m_folders[size_t(f)];
        int i = 0;
        for (COutBarItem* item : folder->m_items) {
            OutBarNotifyInfo info;
            info.index = i++;
            info.text = item->m_label.c_str();
            Notify(NM_OB_ONITEMDELETE, info);
        }
        OutBarNotifyInfo info;
        info.index = f;
        info.text = folder->m_name.c_str();
        info.isFolder = true;
        Notify(NM_OB_ONFOLDERDELETE, info);
    }
}

// Tells whether the pointer is over a folder button. WindowProc then answers TRUE, which keeps the
// default handling from setting the window class's cursor over it.
BOOL CKVOutBarCtrl::OnSetCursor()
{
    CPoint p(GetCurrentMessage()->pt);
    ScreenToClient(&p);
    int index = -1;
    for (int i = 0; i < GetFolderCount(); ++i) {
        CRect r;
        GetFolderRect(i, r);
        if (r.PtInRect(p))
            index = i;
    }
    return index >= 0;
}

// Fits the child windows of all folders to the item area, the hidden ones too. Their visibility
// and stacking order stay as they are.
void CKVOutBarCtrl::OnSize()
{
    CRect a;
    GetItemAreaRect(a);
    for (COutBarFolder* f : m_folders)
        if (f->m_pChild && f->m_pChild->m_hWnd)
            f->m_pChild->SetWindowPos(nullptr, a.left, a.top, a.Width(), a.Height(), SWP_NOZORDER);
}

// ---------------------------------------------------------------------------------------------
// Commands and messages

BOOL CKVOutBarCtrl::IsCommandEnabled(UINT id)
{
    // Of the two icon sizes only the one not in use can be chosen. The other commands are always
    // enabled.
    switch (id) {
    case ID_LARGE_ICONS:
        return HasSmallIcons(m_nSelFolder);
    case ID_SMALL_ICONS:
        return !HasSmallIcons(m_nSelFolder);
    default:
        return TRUE;
    }
}

// Handles the bar's own commands and leaves the rest to the base class. The range test relies on
// the bar's command ids being numbered without a gap from ID_LARGE_ICONS to ID_RENAME_FOLDER.
BOOL CKVOutBarCtrl::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (nID < ID_LARGE_ICONS || nID > ID_RENAME_FOLDER)
        return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    // With pHandlerInfo set, the library only asks whether a handler exists, so nothing may be
    // carried out here.
    if (pHandlerInfo) {
        pHandlerInfo->pTarget = this;
        return TRUE;
    }
    if (nCode == CN_UPDATE_COMMAND_UI) {
        if (auto* ui = static_cast<CCmdUI*>(pExtra))
            ui->Enable(IsCommandEnabled(nID));
        return TRUE;
    }
    // A command that is disabled at the moment is reported as not handled.
    if (nCode != CN_COMMAND || !IsCommandEnabled(nID))
        return FALSE;
    switch (nID) {
    case ID_LARGE_ICONS:
    case ID_SMALL_ICONS:
        SetSmallIcons(nID == ID_SMALL_ICONS, m_nSelFolder);
        Invalidate(TRUE);
        break;
    case ID_REMOVE_FOLDER:
        RemoveFolder(0);
        break;
    default:
        EditFolderLabel(0);
        break;
    }
    return TRUE;
}

// Dispatches the bar's messages by hand. Cases that break also go on to the base class, and those
// that return keep the message from it.
LRESULT CKVOutBarCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return TRUE; // every painting covers the whole client area
    case WM_MOUSEMOVE:
        OnMouseMove(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        break;
    case WM_LBUTTONDOWN:
        // This call returns only after the whole press, since the press loops run inside it.
        OnLButtonDown(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        break;
    case WM_TIMER:
        OnTimer(UINT_PTR(wParam));
        return 0;
    case WM_SETCURSOR:
        if (OnSetCursor())
            return TRUE;
        break;
    case WM_SIZE: {
        // The arrow rectangles belong to the old size, so the arrows are switched off before
        // anything can hit them.
        m_bUpArrow = m_bDownArrow = FALSE;
        LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        OnSize();
        return r;
    }
    case WM_DESTROY:
        // The owner is told before the base class handles the message, while the bar's window
        // still exists.
        OnDestroy();
        break;
    case OutBarNotify:
        // The bar uses this same message number to notify its owner. Arriving here it concerns a
        // label edit, and lParam is then the edit object and not an OutBarNotifyInfo.
        return OnEditEnded(int(wParam), reinterpret_cast<CKVEditItem*>(lParam));
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
