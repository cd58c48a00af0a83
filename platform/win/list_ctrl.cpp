/*
 * A list view in icon layout: items sit in a grid of equal cells, filled row by row, and the
 * window scrolls vertically by m_scrollY pixels. Cell places an item in unscrolled content
 * coordinates; GetItemRect turns that into client rectangles, which painting, hit testing and
 * invalidation share. WindowProc turns mouse and keyboard input into selection, focus and hot-item
 * changes; SetItemState makes the state changes and reports them to the parent through Notify.
 * Code that changes the items, the spacing or the size calls UpdateScrollRange afterwards, which
 * brings m_scrollY back into range.
 */
#include "platform/win/list_ctrl.h"

#include "platform/win/control_paint.h"
#include "platform/win/image_list.h"
#include "platform/win/tool_tips.h"
#include "platform/win/window_backend.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr UINT_PTR kHotTimer = 0x4C56; // checks that the pointer is still over the view
constexpr int kIconTop = 2;            // icon below the cell's top
constexpr int kLabelGap = 2;           // label below the icon
constexpr int kLabelInset = 2;         // label narrower than the cell on each side
// GetItemRect measures with these flags and DrawItem draws with them; if the two differed, the
// text would not fill the rectangle computed for it.
constexpr UINT kLabelFormat = DT_CENTER | DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX;

} // namespace

// Spacing and colours are read from the system once, here. Passing negative values to
// SetIconSpacing reads the system spacing again.
CListCtrl::CListCtrl()
    : m_spacing(GetSystemMetrics(SM_CXICONSPACING), GetSystemMetrics(SM_CYICONSPACING)),
      m_bkColor(GetSysColor(COLOR_WINDOW)), m_textColor(GetSysColor(COLOR_WINDOWTEXT)),
      m_textBkColor(GetSysColor(COLOR_WINDOW))
{
}

CListCtrl::~CListCtrl() = default;

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("SysListView32", "", dwStyle, rect, pParentWnd, nID);
}

BOOL CListCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::CreateEx(dwExStyle, "SysListView32", "", dwStyle, rect, pParentWnd, nID);
}

// ---------------------------------------------------------------------------------------------
// Items

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
{
    // An index outside 0..count, negative ones included, appends. The returned index tells the
    // caller where the item really went.
    if (nItem < 0 || nItem > GetItemCount())
        nItem = GetItemCount();
    Item item;
    item.text = lpszItem ? lpszItem : "";
    item.image = nImage;
    m_items.insert(m_items.begin() + nItem, std::move(item));
    // The hot item and the mark are kept as indexes, so they move with their items: with m_hot at
    // 3, inserting at 2 makes it 4. The value -1 for none stays put, since nItem is at least 0
    // here.
    if (m_hot >= nItem)
        ++m_hot;
    if (m_mark >= nItem)
        ++m_mark;
    UpdateScrollRange();
    if (m_hWnd)
        Invalidate();
    return nItem;
}

BOOL CListCtrl::DeleteItem(int nItem)
{
    if (nItem < 0 || nItem >= GetItemCount())
        return FALSE;
    m_items.erase(m_items.begin() + nItem);
    // The hot item and the mark follow the shift: an index at the deleted item becomes -1, a later
    // one drops by one. No notification is sent for the deletion.
    if (m_hot == nItem)
        m_hot = -1;
    else if (m_hot > nItem)
        --m_hot;
    if (m_pressItem == nItem)
        m_pressItem = -1;
    if (m_mark == nItem)
        m_mark = -1;
    else if (m_mark > nItem)
        --m_mark;
    UpdateScrollRange();
    if (m_hWnd)
        Invalidate();
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems()
{
    m_items.clear();
    m_hot = -1;
    m_pressItem = -1;
    m_mark = -1;
    // Set here because UpdateScrollRange does nothing while there is no window.
    m_scrollY = 0;
    UpdateScrollRange();
    if (m_hWnd)
        Invalidate();
    return TRUE;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    // There is a single column, so sub-item 0 is the one that has text; others read as empty.
    if (nItem < 0 || nItem >= GetItemCount() || nSubItem != 0)
        return CString();
    return CString(m_items[size_t(nItem)].text);
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    if (nItem < 0 || nItem >= GetItemCount() || nSubItem != 0)
        return FALSE;
    // The wrapped label cached in the item needs no reset here: ShownLabel compares the text it
    // was made from and notices the change.
    m_items[size_t(nItem)].text = lpszText ? lpszText : "";
    if (m_hWnd)
        Invalidate();
    return TRUE;
}

int CListCtrl::GetItemImage(int nItem) const
{
    return nItem >= 0 && nItem < GetItemCount() ? m_items[size_t(nItem)].image : -1;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    if (nItem < 0 || nItem >= GetItemCount())
        return FALSE;
    m_items[size_t(nItem)].data = dwData;
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    return nItem >= 0 && nItem < GetItemCount() ? m_items[size_t(nItem)].data : 0;
}

// nMask picks the bits to change and nState gives their new values; an nItem of -1 addresses the
// whole list. Each real change repaints the item and sends LVN_ITEMCHANGED, so one call can
// produce several notifications when other items lose their selection or focus.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    if (nItem < -1 || nItem >= GetItemCount())
        return FALSE;
    // With exclusive bits the last item wins: setting LVIS_FOCUSED for all items takes the focus
    // from each one in turn and leaves it on the last.
    if (nItem == -1) {
        // Every item.
        for (int i = 0; i < GetItemCount(); ++i)
            SetItemState(i, nState, nMask);
        return TRUE;
    }
    // The others are cleared before the new item is set, so the parent hears of the deselection
    // first and does not see two selected items. The nested calls pass a state of 0, so they do
    // not come back into these loops.
    if ((GetStyle() & LVS_SINGLESEL) && (nMask & LVIS_SELECTED) && (nState & LVIS_SELECTED))
        for (int i = 0; i < GetItemCount(); ++i)
            if (i != nItem && (m_items[size_t(i)].state & LVIS_SELECTED))
                SetItemState(i, 0, LVIS_SELECTED);
    // One item at most has the focus.
    if ((nMask & LVIS_FOCUSED) && (nState & LVIS_FOCUSED))
        for (int i = 0; i < GetItemCount(); ++i)
            if (i != nItem && (m_items[size_t(i)].state & LVIS_FOCUSED))
                SetItemState(i, 0, LVIS_FOCUSED);
    Item& it = m_items[size_t(nItem)];
    const UINT old = it.state;
    // Bits outside the mask survive. With a state of 3 (focused and selected), nState 0 and nMask
    // 2, the result is 1: deselected, still focused.
    it.state = (it.state & ~nMask) | (nState & nMask);
    // Setting what is already set is silent, which lets SelectOnly and SelectRange run over items
    // without checking whether they are selected already.
    if (it.state != old) {
        if (m_hWnd) {
            CRect r;
            GetItemRect(nItem, &r, LVIR_BOUNDS);
            InvalidateRect(&r);
        }
        // Sent after the new state is stored, so a handler that calls GetItemState reads the new
        // value.
        Notify(LVN_ITEMCHANGED, nItem, CPoint(0, 0), it.state, old);
    }
    return TRUE;
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const
{
    return nItem >= 0 && nItem < GetItemCount() ? (m_items[size_t(nItem)].state & nMask) : 0;
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const
{
    // The search starts after nItem, so -1 starts at the first item. An item must have all the
    // flags asked for; with neither LVNI_SELECTED nor LVNI_FOCUSED given, want is 0 and the next
    // item matches whatever its state.
    for (int i = std::max(0, nItem + 1); i < GetItemCount(); ++i) {
        const UINT want = UINT(nFlags) & (LVNI_SELECTED | LVNI_FOCUSED);
        if ((m_items[size_t(i)].state & want) == want)
            return i;
    }
    return -1;
}

int CListCtrl::GetSelectedCount() const
{
    return int(std::count_if(m_items.begin(), m_items.end(), [](const Item& it) { return it.state & LVIS_SELECTED; }));
}

int CListCtrl::SetSelectionMark(int iIndex)
{
    const int old = m_mark;
    // An index outside the list clears the mark instead of failing. The mark is the fixed end of
    // Shift selections and is separate from the focus.
    m_mark = iIndex >= 0 && iIndex < GetItemCount() ? iIndex : -1;
    return old;
}

// Clears the other items itself, so it also works in multiple-selection lists, where SetItemState
// leaves them alone. Selection and focus are set in one call, giving one notification for nItem
// rather than two.
void CListCtrl::SelectOnly(int nItem)
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (i != nItem && (m_items[size_t(i)].state & LVIS_SELECTED))
            SetItemState(i, 0, LVIS_SELECTED);
    SetItemState(nItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// The ends may come in either order. The mark is not moved, so later Shift selections turn around
// the same item: with the mark at 2, Shift-click on 5 selects 2 to 5, and then on 1 it deselects 3
// to 5 and leaves 1 to 2. The focus goes to nTo, the moving end. Both indexes must lie in the
// list.
void CListCtrl::SelectRange(int nFrom, int nTo)
{
    const int lo = std::min(nFrom, nTo), hi = std::max(nFrom, nTo);
    for (int i = 0; i < GetItemCount(); ++i)
        if ((i < lo || i > hi) && (m_items[size_t(i)].state & LVIS_SELECTED))
            SetItemState(i, 0, LVIS_SELECTED);
    for (int i = lo; i <= hi; ++i)
        SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    SetItemState(nTo, LVIS_FOCUSED, LVIS_FOCUSED);
}

// Returns true when the key was used, and WindowProc then keeps it from the base class. The target
// index is worked out first, then the modifier keys decide whether it extends the selection, moves
// the focus alone or becomes the sole selection.
bool CListCtrl::NavigateByKey(UINT vk)
{
    const int count = GetItemCount();
    // Navigation keys are used up in an empty list too, though there is nothing to move to.
    if (count == 0)
        return vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN || vk == VK_HOME || vk == VK_END;
    // From the focused item, else from the selection mark.
    int from = GetNextItem(-1, LVNI_FOCUSED);
    // This may still be -1, when no item has the focus and no mark is set.
    if (from < 0)
        from = m_mark;
    int to = 0;
    switch (vk) {
    case VK_LEFT:
        to = from - 1;
        break;
    case VK_RIGHT:
        to = from + 1;
        break;
    case VK_UP:
        to = from - Columns();
        break;
    case VK_DOWN:
        to = from + Columns();
        break;
    case VK_HOME:
        to = 0;
        break;
    case VK_END:
        to = count - 1;
        break;
    default:
        return false;
    }
    // Without a starting item, the keys go to the first item and End to the last. Otherwise the
    // target is held within the list: with 10 items in 4 columns, Down from 8 aims at 12 and lands
    // on 9, and Up from 2 aims at -2 and lands on 0.
    to = from < 0 && vk != VK_END ? 0 : std::clamp(to, 0, count - 1);
    const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    if (shift && !(GetStyle() & LVS_SINGLESEL)) {
        // Without a mark the range is just the target item.
        SelectRange(m_mark >= 0 ? m_mark : to, to);
    } else if (ctrl && !(GetStyle() & LVS_SINGLESEL)) {
        // Control moves the focus and leaves the selection and the mark as they are.
        SetItemState(to, LVIS_FOCUSED, LVIS_FOCUSED);
    } else {
        SelectOnly(to);
        m_mark = to;
    }
    EnsureVisible(to, FALSE);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Looks

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    // The reference lets one piece of code replace either list. An unknown type binds to
    // m_pNormal, but the check below returns before anything is written.
    CImageList*& slot = nImageListType == LVSIL_SMALL ? m_pSmall : m_pNormal;
    if (nImageListType != LVSIL_NORMAL && nImageListType != LVSIL_SMALL)
        return nullptr;
    // The control keeps plain pointers and does not delete the replaced list; it goes back to the
    // caller.
    CImageList* old = slot;
    slot = pImageList;
    UpdateScrollRange();
    if (m_hWnd)
        Invalidate();
    return old;
}

CImageList* CListCtrl::GetImageList(int nImageListType) const
{
    return nImageListType == LVSIL_SMALL ? m_pSmall : nImageListType == LVSIL_NORMAL ? m_pNormal : nullptr;
}

DWORD CListCtrl::SetIconSpacing(int cx, int cy)
{
    // The previous spacing is packed with the width in the low word and the height in the high
    // word.
    const DWORD old = DWORD(MAKELONG(WORD(m_spacing.cx), WORD(m_spacing.cy)));
    // A negative value takes the system's spacing, and 0 becomes 1 so that a cell keeps some size.
    m_spacing.cx = cx < 0 ? GetSystemMetrics(SM_CXICONSPACING) : std::max(1, cx);
    m_spacing.cy = cy < 0 ? GetSystemMetrics(SM_CYICONSPACING) : std::max(1, cy);
    UpdateScrollRange();
    if (m_hWnd)
        Invalidate();
    return old;
}

BOOL CListCtrl::SetColour(COLORREF& slot, COLORREF cr)
{
    slot = cr;
    if (m_hWnd)
        Invalidate();
    return TRUE;
}

DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle)
{
    const DWORD old = m_exStyle;
    // The new value replaces all the bits; there is no mask to keep some of the old ones.
    m_exStyle = dwNewStyle;
    // Once no style that tracks the pointer is left, mouse moves no longer update the hot item, so
    // it is dropped here. SetHot(-1) stops its timer too.
    if (!(m_exStyle & (LVS_EX_ONECLICKACTIVATE | LVS_EX_TRACKSELECT | LVS_EX_UNDERLINEHOT)))
        SetHot(-1);
    return old;
}

HCURSOR CListCtrl::SetHotCursor(HCURSOR hc)
{
    HCURSOR old = m_hotCursor;
    m_hotCursor = hc;
    return old;
}

CFont* CListCtrl::ViewFont() const
{
    return m_hFont ? CFont::FromHandle(m_hFont) : CFont::FromHandle(GetStockObject(DEFAULT_GUI_FONT));
}

// ---------------------------------------------------------------------------------------------
// Geometry

int CListCtrl::Edge() const
{
    // The edge is painted inside the client area, so the layout has to leave room for it. The
    // widths match PaintView: two nested rectangles for the client edge, one for the static edge.
    // The client edge wins when both styles are set.
    if (GetExStyle() & WS_EX_CLIENTEDGE)
        return 2;
    return (GetExStyle() & WS_EX_STATICEDGE) ? 1 : 0;
}

namespace {

constexpr const char* kEllipsis = "\xE2\x80\xA6"; // U+2026

int TextWidth(CDC& dc, const std::string& text)
{
    return text.empty() ? 0 : int(dc.GetTextExtent(text.c_str(), int(text.size())).cx);
}

// The longest start of text that fits width with the ellipsis after it (just the ellipsis when
// none does), cut at a character's start and without the blanks before the ellipsis.
std::string Elide(CDC& dc, const std::string& text, int width)
{
    // Byte offsets at which characters start, taking the text as UTF-8, where a continuation byte
    // has the form 10xxxxxx. With the text's length added at the end, starts[n] is the byte length
    // of the first n characters: the bytes 61 C3 A9 give 0, 1, 3.
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    starts.push_back(text.size());
    auto cut = [&](size_t n) {
        std::string s = text.substr(0, starts[n]);
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        return s + kEllipsis;
    };
    // The start at 0 is taken as fitting without being measured, which is how a width too small
    // for anything still yields the bare ellipsis.
    size_t lo = 0, hi = starts.size() - 1; // characters kept: lo fits, hi does not
    if (TextWidth(dc, cut(hi)) <= width)
        return cut(hi);
    // A binary search, to measure few strings. If 3 of 5 characters fit, mid goes 2 (fits), 3
    // (fits), 4 (too wide), and the loop ends with lo at 3.
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        (TextWidth(dc, cut(mid)) <= width ? lo : hi) = mid;
    }
    return cut(lo);
}

// The text wrapped between words into lines no wider than width, at most maxLines of them: the
// last line shown takes what remains, cut with an ellipsis when it does not fit; a word wider than
// a line is cut the same way. The lines are joined by line breaks.
std::string FitLabel(CDC& dc, const std::string& text, int width, int maxLines)
{
    // Runs of blanks and line breaks count as one separator, so line breaks in the item's text do
    // not reach the label.
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& w : words) {
        const std::string longer = line.empty() ? w : line + " " + w;
        // A word that starts a line is taken whatever its width; if it is too wide, the last loop
        // cuts it.
        if (line.empty() || TextWidth(dc, longer) <= width) {
            line = longer;
        } else {
            lines.push_back(line);
            line = w;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    // maxLines must be at least 1, or the index below would wrap around; ShownLabel sees to that.
    // With maxLines at 2 and the lines "one", "two" and "three", the rest is "two three", and the
    // cut version becomes the second line.
    if (int(lines.size()) > maxLines) {
        // The last line shown holds the rest of the text, which cannot fit.
        std::string rest;
        for (size_t i = size_t(maxLines) - 1; i < lines.size(); ++i)
            rest += (rest.empty() ? "" : " ") + lines[i];
        lines.resize(size_t(maxLines));
        lines.back() = Elide(dc, rest, width);
    }
    std::string out;
    for (std::string& l : lines) {
        // Catches lines made of one word that is too wide.
        if (TextWidth(dc, l) > width)
            l = Elide(dc, l, width);
        out += (out.empty() ? "" : "\n") + l;
    }
    return out;
}

} // namespace

// The label as painted: wrapped, and cut with an ellipsis where needed. The result is cached in
// the item even though the method is const, because GetItemRect asks for it on each call and
// HitTest calls that twice per item.
std::string CListCtrl::ShownLabel(int nItem) const
{
    if (nItem < 0 || nItem >= GetItemCount())
        return std::string();
    const Item& it = m_items[size_t(nItem)];
    if (it.text.empty())
        return std::string();
    // The space below the icon, inside the cell.
    const CRect cell = Cell(nItem);
    const int width = cell.Width() - 2 * kLabelInset;
    // With a cell 75 high and an icon 32 high, 75 - (2 + 32 + 2) leaves 39 pixels, or three lines
    // of 13. The value can be negative when the icon is taller than the cell.
    const int height = cell.bottom - (cell.top + kIconTop + IconSize().cy + kLabelGap);
    // The cache holds as long as everything the wrapping depends on is the same. Spacing and icon
    // size enter through width and height, so the setters need not clear anything. A new input to
    // the wrapping must be added here and stored below.
    if (it.shownFrom == it.text && it.shownWidth == width && it.shownHeight == height && it.shownFont == m_hFont)
        return it.shown;
    CDC dc;
    CFont* old = dc.SelectObject(ViewFont());
    CRect one(0, 0, 0, 0);
    // DT_CALCRECT measures without drawing; the height of a single line serves as the line height.
    dc.DrawText("Ag", 2, &one, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    // At least one line, as a label never vanishes altogether.
    const int lines = std::max(1, height / std::max(1, int(one.Height())));
    it.shown = FitLabel(dc, it.text, std::max(1, width), lines);
    dc.SelectObject(old);
    it.shownFrom = it.text;
    it.shownWidth = width;
    it.shownHeight = height;
    it.shownFont = m_hFont;
    return it.shown;
}

// Finds the item whose tip should show and returns its index, or -1 when the point is on no item
// or the item has no text. pTI may be null when just the index is wanted.
INT_PTR CListCtrl::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    UINT flags = 0;
    const int i = HitTest(point, &flags);
    if (i < 0 || m_items[size_t(i)].text.empty())
        return -1;
    if (pTI) {
        pTI->hwnd = m_hWnd;
        pTI->uId = UINT_PTR(i);
        GetItemRect(i, &pTI->rect, LVIR_BOUNDS);
        // The whole text, not the shortened label. The pointer refers to the item's own string, so
        // it is good only until that text changes or the item goes away.
        pTI->text = m_items[size_t(i)].text.c_str();
    }
    return INT_PTR(i);
}

CSize CListCtrl::IconSize() const
{
    // Without a created image list icons have no size: the label moves up to the cell's top, and
    // only the label can be hit.
    return m_pNormal && m_pNormal->IsCreated() ? m_pNormal->GetImageSize() : CSize(0, 0);
}

int CListCtrl::Columns() const
{
    CRect c;
    GetClientRect(&c);
    // At least 1, since Cell and ContentHeight divide by it. A client width of 320 with an edge of
    // 2 and a spacing of 75 gives 316 / 75 = 4 columns.
    return std::max(1, (c.Width() - 2 * Edge()) / std::max(1, int(m_spacing.cx)));
}

// The result is in content coordinates; callers subtract m_scrollY to get client coordinates. With
// 4 columns, an edge of 2 and a spacing of 75 by 75, item 6 is in column 2 of row 1, so its cell
// starts at (152, 77).
CRect CListCtrl::Cell(int nItem) const
{
    const int cols = Columns();
    const int x = Edge() + (nItem % cols) * m_spacing.cx, y = Edge() + (nItem / cols) * m_spacing.cy;
    return CRect(x, y, x + m_spacing.cx, y + m_spacing.cy);
}

int CListCtrl::ContentHeight() const
{
    // Rounds up, so a partly filled last row counts: 9 items in 4 columns give (9 + 3) / 4 = 3
    // rows.
    const int rows = (GetItemCount() + Columns() - 1) / Columns();
    return rows * m_spacing.cy + 2 * Edge();
}

// Gives the item's icon, label or joined rectangle in client coordinates, with scrolling applied.
// It returns FALSE and leaves lpRect alone for a bad index, so callers can pass -1 for no item.
BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
    if (!lpRect || nItem < 0 || nItem >= GetItemCount())
        return FALSE;
    CRect cell = Cell(nItem);
    cell.OffsetRect(0, -m_scrollY);
    const CSize icon = IconSize();
    const int ix = cell.left + (cell.Width() - icon.cx) / 2;
    const CRect iconRect(ix, cell.top + kIconTop, ix + icon.cx, cell.top + kIconTop + icon.cy);
    // The label: the text's wrapped size, centred under the icon, within the cell.
    CRect label(cell.left + kLabelInset, iconRect.bottom + kLabelGap, cell.right - kLabelInset,
                iconRect.bottom + kLabelGap);
    const std::string text = ShownLabel(nItem);
    if (!text.empty()) {
        CDC dc;
        CFont* old = dc.SelectObject(ViewFont());
        CRect calc = label;
        // The text already has its line breaks from ShownLabel, so this measures the block that
        // DrawItem will paint.
        dc.DrawText(text.c_str(), int(text.size()), &calc, kLabelFormat | DT_CALCRECT);
        dc.SelectObject(old);
        // Shrinks the label to its text and centres it: in a space 71 wide, a text 40 wide moves
        // 15 to the right. A click beside a short label therefore misses the item.
        const int w = std::min(label.Width(), calc.Width());
        label.left += (label.Width() - w) / 2;
        label.right = label.left + w;
        label.bottom = std::min(cell.bottom, label.top + calc.Height());
    }
    switch (nCode) {
    case LVIR_ICON:
        *lpRect = iconRect;
        break;
    case LVIR_LABEL:
        *lpRect = label;
        break;
    // Any other code, LVIR_BOUNDS among them, gets icon and label together. An empty label is left
    // out of the union.
    default:
        *lpRect = label.IsRectEmpty() ? iconRect : (iconRect | label);
        break;
    }
    return TRUE;
}

BOOL CListCtrl::GetItemPosition(int nItem, LPPOINT lpPoint) const
{
    if (!lpPoint || nItem < 0 || nItem >= GetItemCount())
        return FALSE;
    // The position is the corner of the item's cell, not of its icon.
    CRect cell = Cell(nItem);
    *lpPoint = CPoint(cell.left, cell.top - m_scrollY);
    return TRUE;
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    // The first item in index order whose icon or label holds the point wins. The gap between icon
    // and label belongs to neither, so a point there hits nothing.
    for (int i = 0; i < GetItemCount(); ++i) {
        CRect icon, label;
        GetItemRect(i, &icon, LVIR_ICON);
        GetItemRect(i, &label, LVIR_LABEL);
        UINT flags = icon.PtInRect(pt) ? LVHT_ONITEMICON : label.PtInRect(pt) ? LVHT_ONITEMLABEL : 0;
        if (flags) {
            if (pFlags)
                *pFlags = flags;
            return i;
        }
    }
    if (pFlags)
        *pFlags = LVHT_NOWHERE;
    return -1;
}

void CListCtrl::UpdateScrollRange()
{
    if (!m_hWnd)
        return;
    CRect c;
    GetClientRect(&c);
    // The furthest scroll position, in pixels: content 229 high in a client area 150 high gives
    // 79. It is 0 when everything fits, which also hides the bar.
    const int most = std::max(0, ContentHeight() - c.Height());
    // Callers may move m_scrollY past either end and leave it to this line to bring it back.
    m_scrollY = std::clamp(m_scrollY, 0, most);
    // As a list view does, the vertical bar shows whenever the items pass the client area.
    SetScrollRange(SB_VERT, 0, most, FALSE);
    SetScrollPos(SB_VERT, m_scrollY);
    ShowScrollBar(SB_VERT, most > 0);
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK)
{
    CRect r, c;
    if (!GetItemRect(nItem, &r, LVIR_BOUNDS))
        return FALSE;
    GetClientRect(&c);
    // With bPartialOK, an item of which some part shows is left where it is.
    if (bPartialOK && r.bottom > c.top && r.top < c.bottom)
        return TRUE;
    // The rectangle is in client coordinates, so the overshoot can be added to the scroll
    // position: an item ending at 180 in a client area 150 high scrolls by 30 more. An item that
    // starts above the top is aligned by its top, even if it also passes the bottom.
    int y = m_scrollY;
    if (r.top < c.top)
        y += r.top - c.top;
    else if (r.bottom > c.bottom)
        y += r.bottom - c.bottom;
    if (y != m_scrollY) {
        m_scrollY = y;
        UpdateScrollRange();
        Invalidate();
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Painting

bool CListCtrl::SelectionShown() const
{
    // This affects the look alone: a selected item keeps its state while the view lacks the focus.
    return (GetStyle() & LVS_SHOWSELALWAYS) || GetFocus() == this;
}

// Paints one item at its place in the client area, icon first and then label. With forDrag set it
// leaves out the selection, hot and background looks, for CreateDragImage. nItem must be valid, as
// it is used as an index unchecked.
void CListCtrl::DrawItem(CDC& dc, int nItem, bool forDrag)
{
    const Item& it = m_items[size_t(nItem)];
    CRect icon, label;
    GetItemRect(nItem, &icon, LVIR_ICON);
    GetItemRect(nItem, &label, LVIR_LABEL);
    const bool selected = !forDrag && (it.state & LVIS_SELECTED) && SelectionShown();
    // A selected icon is blended with the highlight, or with the face colour while the view lacks
    // the focus.
    const bool focused = GetFocus() == this;
    const COLORREF selBack = focused ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_3DFACE);
    if (m_pNormal && it.image >= 0)
        m_pNormal->DrawEx(&dc, it.image, icon.TopLeft(), CSize(0, 0), CLR_NONE, selected ? selBack : CLR_DEFAULT,
                          ILD_TRANSPARENT | (selected ? ILD_BLEND50 : 0));
    const std::string shown = ShownLabel(nItem);
    if (shown.empty())
        return;
    // LVS_EX_TRACKSELECT by itself makes an item hot for the cursor but does not underline its
    // label.
    const bool hot = !forDrag && nItem == m_hot && (m_exStyle & (LVS_EX_ONECLICKACTIVATE | LVS_EX_UNDERLINEHOT));
    COLORREF text = m_textColor;
    if (selected) {
        dc.FillSolidRect(&label, selBack);
        text = focused ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_BTNTEXT);
    } else if (m_textBkColor != CLR_NONE && !forDrag) {
        // Not filled for a drag image, where the key colour around the letters has to stay so that
        // it becomes transparent.
        dc.FillSolidRect(&label, m_textBkColor);
    }
    if (hot && !selected)
        text = GetSysColor(COLOR_HOTLIGHT);
    // Hot labels are underlined.
    CFont underlined;
    // The underlined font is declared outside the block below because it must outlive the drawing;
    // the old font is selected back before it is destroyed.
    CFont* font = ViewFont();
    if (hot) {
        LOGFONT lf = font->LogFont();
        lf.lfUnderline = 1;
        underlined.CreateFontIndirect(&lf);
        font = &underlined;
    }
    CFont* oldFont = dc.SelectObject(font);
    const COLORREF oldText = dc.SetTextColor(text);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    CRect box = label;
    box.InflateRect(1, 0);
    dc.DrawText(shown.c_str(), int(shown.size()), &box, kLabelFormat);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldText);
    dc.SelectObject(oldFont);
}

// Fills the background, draws the edge and then the items in view. RestoreDC at the end undoes
// both clip rectangles, so the caller's device context comes back unchanged.
void CListCtrl::PaintView(CDC& dc)
{
    CRect c;
    GetClientRect(&c);
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(&c);
    if (m_bkColor != CLR_NONE)
        dc.FillSolidRect(&c, m_bkColor);
    if (Edge() == 1) {
        dc.Draw3dRect(&c, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT));
    } else if (Edge() == 2) {
        dc.Draw3dRect(&c, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT));
        CRect in = c;
        in.DeflateRect(1, 1);
        dc.Draw3dRect(&in, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
    }
    CRect inner = c;
    inner.DeflateRect(Edge(), Edge());
    // Keeps items that are scrolled partly out from painting over the edge.
    dc.IntersectClipRect(&inner);
    for (int i = 0; i < GetItemCount(); ++i) {
        CRect r;
        GetItemRect(i, &r, LVIR_BOUNDS);
        if (r.bottom >= inner.top && r.top <= inner.bottom)
            DrawItem(dc, i, false);
    }
    dc.RestoreDC(saved);
}

// Returns a new one-image list that the caller must delete, or null when the index is bad, the
// item has no area or a bitmap cannot be made. lpPoint, if given, receives the item's top left
// corner in client coordinates.
CImageList* CListCtrl::CreateDragImage(int nItem, LPPOINT lpPoint)
{
    CRect bounds;
    if (!GetItemRect(nItem, &bounds, LVIR_BOUNDS) || bounds.IsRectEmpty())
        return nullptr;
    // The item drawn on a key colour that becomes transparent.
    constexpr COLORREF kKey = RGB(255, 0, 254);
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap bm;
    if (!bm.CreateBitmap(bounds.Width(), bounds.Height(), 1, 32, nullptr))
        return nullptr;
    CBitmap* old = mem.SelectObject(&bm);
    mem.FillSolidRect(0, 0, bounds.Width(), bounds.Height(), kKey);
    // DrawItem works in client coordinates; moving the origin puts the item's corner at the
    // bitmap's (0, 0).
    mem.SetViewportOrg(-bounds.left, -bounds.top);
    DrawItem(mem, nItem, true);
    // The bitmap leaves the device context before the image list reads it, as GDI expects.
    mem.SelectObject(old);
    auto* list = new CImageList;
    if (!list->Create(bounds.Width(), bounds.Height(), ILC_COLOR32 | ILC_MASK, 1, 0) || list->Add(&bm, kKey) < 0) {
        delete list;
        return nullptr;
    }
    if (lpPoint)
        *lpPoint = bounds.TopLeft();
    return list;
}

// ---------------------------------------------------------------------------------------------
// Input and notifications

LRESULT CListCtrl::Notify(UINT code, int nItem, CPoint pt, UINT newState, UINT oldState)
{
    CWnd* parent = GetParent();
    // Without a parent or a window nobody can be told, so state changes made before creation pass
    // silently.
    if (!parent || !m_hWnd)
        return 0;
    NMITEMACTIVATE nm; // begins as NMLISTVIEW does
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = UINT_PTR(GetDlgCtrlID());
    nm.hdr.code = code;
    nm.iItem = nItem;
    nm.uNewState = newState;
    nm.uOldState = oldState;
    nm.uChanged = code == LVN_ITEMCHANGED ? LVIF_STATE : 0;
    nm.ptAction = pt;
    nm.lParam = LPARAM(GetItemData(nItem));
    LRESULT result = 0;
    // The control's own handler comes first; when it takes the notification, the parent gets no
    // WM_NOTIFY.
    if (OnReflectedNotify(&nm.hdr, &result))
        return result;
    return parent->SendMessage(WM_NOTIFY, WPARAM(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&nm));
}

void CListCtrl::SetHot(int nItem)
{
    if (nItem == m_hot)
        return;
    auto invalidate = [this](int i) {
        CRect r;
        if (m_hWnd && GetItemRect(i, &r, LVIR_BOUNDS))
            InvalidateRect(&r);
    };
    // Both the old and the new hot item change their look, so both are repainted. For -1
    // GetItemRect fails and nothing is invalidated.
    invalidate(m_hot);
    m_hot = nItem;
    invalidate(m_hot);
    if (m_hWnd) {
        // Mouse moves stop arriving once the pointer is outside the window, so a timer checks for
        // that every 100 ms while an item is hot.
        if (m_hot >= 0)
            SetTimer(kHotTimer, 100);
        else
            KillTimer(kHotTimer);
    }
}

// Takes over the items and looks of another list control. If previous is of another kind, just the
// base class state is copied. The image lists are shared by pointer. The hot item, the press and
// the capture state belong to the pointer's dealings with the old window and are not taken over.
void CListCtrl::CopyControlState(const CWnd& previous)
{
    CWnd::CopyControlState(previous);
    auto* from = dynamic_cast<const CListCtrl*>(&previous);
    if (!from)
        return;
    m_items = from->m_items;
    m_pNormal = from->m_pNormal;
    m_pSmall = from->m_pSmall;
    m_spacing = from->m_spacing;
    m_bkColor = from->m_bkColor;
    m_textColor = from->m_textColor;
    m_textBkColor = from->m_textBkColor;
    m_exStyle = from->m_exStyle;
    m_hotCursor = from->m_hotCursor;
    m_hFont = from->m_hFont;
    m_mark = from->m_mark;
    m_redraw = from->m_redraw;
    m_scrollY = from->m_scrollY;
    // The copied scroll position comes from a window that may have another size, so it is fitted
    // to this one.
    UpdateScrollRange();
    Invalidate();
}

LRESULT CListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The pointer's messages pass the tool-tip filter first: an item's tip is its whole label.
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_KEYDOWN:
        vistrel::RelayToToolTips(*this, message, wParam, lParam);
        break;
    default:
        break;
    }
    const bool tracks = (m_exStyle & (LVS_EX_ONECLICKACTIVATE | LVS_EX_TRACKSELECT | LVS_EX_UNDERLINEHOT)) != 0;
    switch (message) {
    case WM_SETREDRAW:
        // Items can still change while redrawing is off; turning it on again repaints the whole
        // view once.
        m_redraw = wParam != 0;
        if (m_redraw)
            Invalidate();
        return 0;
    case WM_PAINT:
        if (!m_redraw) {
            // Without this the area would stay invalid and Windows would go on sending WM_PAINT.
            ValidateRect(nullptr); // painting stopped: what shows stays
            return 0;
        }
        vistrel::PaintControl(*this, wParam, [this](CDC& dc) { PaintView(dc); });
        return 0;
    case WM_ERASEBKGND:
        return TRUE; // the paint covers the whole client area
    case WM_SIZE:
        // A new width can change the number of columns, and with it the content height.
        UpdateScrollRange();
        Invalidate();
        break;
    case WM_SETFONT:
        // Just the handle is kept. ShownLabel compares it with the one it wrapped for, so labels
        // are wrapped anew for the new font.
        m_hFont = reinterpret_cast<void*>(wParam);
        if (lParam)
            Invalidate();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_hFont);
    case LVM_GETITEMCOUNT:
        return GetItemCount();
    case LVM_DELETEALLITEMS:
        return DeleteAllItems();
    case LVM_GETSELECTIONMARK:
        return m_mark;
    case LVM_SETSELECTIONMARK:
        return SetSelectionMark(int(lParam));
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Selected items look different with and without the focus.
        if (GetSelectedCount() > 0)
            Invalidate();
        break;
    case WM_GETDLGCODE:
        // Without this a dialog would use the arrow keys to move between its controls instead of
        // passing them on.
        return 0x0001; // DLGC_WANTARROWS
    case WM_KEYDOWN:
        if (NavigateByKey(UINT(wParam)))
            return 0;
        break;
    case WM_LBUTTONDOWN: {
        const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        SetFocus();
        const int hit = HitTest(pt);
        const bool multi = !(GetStyle() & LVS_SINGLESEL);
        if (hit >= 0) {
            // Shift selects from the mark, Control toggles one item, a plain click selects only it.
            if (multi && (wParam & MK_SHIFT) && m_mark >= 0) {
                SelectRange(m_mark, hit);
            } else if (multi && (wParam & MK_CONTROL)) {
                // The exclusive or flips the selected bit, and the mask keeps the others out of
                // it.
                SetItemState(hit, (m_items[size_t(hit)].state & LVIS_SELECTED) ^ LVIS_SELECTED, LVIS_SELECTED);
                SetItemState(hit, LVIS_FOCUSED, LVIS_FOCUSED);
                m_mark = hit;
            } else {
                SelectOnly(hit);
                m_mark = hit;
            }
            // Whether this is a click or a drag is settled later: WM_MOUSEMOVE starts a drag when
            // the pointer goes far enough, WM_LBUTTONUP makes a click. The capture brings both
            // messages here even when the pointer leaves the window.
            m_pressItem = hit;
            m_pressPoint = pt;
            m_tracking = true;
            SetCapture();
        } else {
            // A press on empty space clears the selection; the focus and the mark stay.
            SetItemState(-1, 0, LVIS_SELECTED);
        }
        return 0;
    }
    case WM_MOUSEMOVE: {
        const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        if (m_tracking && m_pressItem >= 0 && (wParam & MK_LBUTTON)) {
            // The pointer must go beyond the system's drag distance on one axis: with a distance
            // of 4, a move of 4 is still a click and 5 starts a drag.
            if (std::abs(pt.x - m_pressPoint.x) > GetSystemMetrics(SM_CXDRAG) ||
                std::abs(pt.y - m_pressPoint.y) > GetSystemMetrics(SM_CYDRAG)) {
                // The press became a drag: the parent takes over from here.
                const int item = m_pressItem;
                // The press is forgotten and the capture released before the parent is told, so
                // its handler can take the capture for the drag, and the later button release does
                // not count as a click here.
                m_tracking = false;
                m_pressItem = -1;
                if (GetCapture() == this)
                    ReleaseCapture();
                Notify(LVN_BEGINDRAG, item, m_pressPoint);
            }
            return 0;
        }
        if (tracks) {
            SetHot(HitTest(pt));
            if (m_hot >= 0 && m_hotCursor)
                ::SetCursor(m_hotCursor);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        // Copied first, because the fields are reset below and releasing the capture also brings
        // WM_CAPTURECHANGED, which clears them.
        const bool wasPress = m_tracking;
        const int item = m_pressItem;
        m_tracking = false;
        m_pressItem = -1;
        if (GetCapture() == this)
            ReleaseCapture();
        // A click needs the release on the same item as the press; letting go elsewhere cancels
        // it.
        if (wasPress && item >= 0 && HitTest(pt) == item) {
            Notify(UINT(NM_CLICK), item, pt);
            if (m_exStyle & LVS_EX_ONECLICKACTIVATE)
                Notify(LVN_ITEMACTIVATE, item, pt);
        }
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        const int hit = HitTest(pt);
        // With LVS_EX_ONECLICKACTIVATE the first click's release has already activated the item,
        // so a double click must not do it again.
        if (hit >= 0 && !(m_exStyle & LVS_EX_ONECLICKACTIVATE))
            Notify(LVN_ITEMACTIVATE, hit, pt);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Another window took the capture, so the release may not come here; the press is dropped
        // rather than left half done.
        m_tracking = false;
        m_pressItem = -1;
        break;
    case WM_TIMER:
        if (wParam == kHotTimer) {
            CPoint p;
            GetCursorPos(&p);
            ScreenToClient(&p);
            CRect c;
            GetClientRect(&c);
            // SetHot(-1) also stops this timer.
            if (!c.PtInRect(p))
                SetHot(-1);
            return 0;
        }
        break;
    case WM_SETCURSOR:
        if (tracks && m_hotCursor && m_hot >= 0) {
            ::SetCursor(m_hotCursor);
            // TRUE keeps the default handling from putting the ordinary cursor back.
            return TRUE;
        }
        break;
    case WM_MOUSEWHEEL: {
        // The cast restores the sign, since HIWORD is unsigned: 0xFF88 becomes -120.
        const int delta = int(int16_t(HIWORD(wParam)));
        // One notch moves half a cell: a delta of 120 with a cell height of 75 scrolls up by 75 /
        // 2 = 37 pixels. A negative delta scrolls down.
        m_scrollY -= delta / 120 * m_spacing.cy / 2;
        UpdateScrollRange();
        Invalidate();
        return 0;
    }
    case WM_VSCROLL: {
        CRect c;
        GetClientRect(&c);
        // A line is half a cell and a page is the client height. The cases do not check the
        // limits, because UpdateScrollRange clamps the result.
        switch (LOWORD(wParam)) {
        case SB_LINEUP:
            m_scrollY -= m_spacing.cy / 2;
            break;
        case SB_LINEDOWN:
            m_scrollY += m_spacing.cy / 2;
            break;
        case SB_PAGEUP:
            m_scrollY -= c.Height();
            break;
        case SB_PAGEDOWN:
            m_scrollY += c.Height();
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // The thumb's position is already in pixels, as UpdateScrollRange sets the bar's range
            // in pixels.
            m_scrollY = int(HIWORD(wParam));
            break;
        default:
            break;
        }
        UpdateScrollRange();
        Invalidate();
        return 0;
    }
    case WM_DESTROY:
        KillTimer(kHotTimer);
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
