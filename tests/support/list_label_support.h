#pragma once
// Checks of an icon view's labels: what a label shows in its cell, read back from a picture of the
// view, and whether the label's lines fit below the icon.

#include "platform/win/dc.h"
#include "platform/win/list_ctrl.h"

#include <string>
#include <vector>

namespace list_labels {

// Long shape names of the libraries that need three lines or more in an 80-pixel cell.
inline const std::vector<std::string>& LongNames()
{
    static const std::vector<std::string> names = {
        "Wavy Document with Dark Corner",       "Box Callout, Bent Leader Line",
        "Underlined Callout, Bent Leader Line", "Hub with Centre and Spokes Outlined",
        "Supercalifragilisticexpialidocious",
    };
    return names;
}

// The height of one label line in the view's font.
inline int LineHeight(CListCtrl& list)
{
    CDC dc;
    // The view's font, the GUI font while none was set.
    CFont* font = list.GetFont();
    if (!font)
        font = CFont::FromHandle(GetStockObject(DEFAULT_GUI_FONT));
    CFont* old = dc.SelectObject(font);
    CRect one(0, 0, 0, 0);
    dc.DrawText("Ag", 2, &one, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    dc.SelectObject(old);
    return one.Height();
}

// The rows of an item's cell below the lines that fit under its icon, in view coordinates: nothing
// of a label may show there (a line cut through is a label that does not fit).
inline CRect BelowWholeLines(CListCtrl& list, int item, CSize spacing)
{
    CPoint cell;
    CRect label;
    list.GetItemPosition(item, &cell);
    list.GetItemRect(item, &label, LVIR_LABEL);
    const int h = LineHeight(list);
    const int bottom = cell.y + spacing.cy;
    const int lines = h > 0 ? (bottom - label.top) / h : 0;
    return CRect(cell.x, label.top + lines * h, cell.x + spacing.cx, bottom);
}

} // namespace list_labels
