#pragma once
// Where a window lies inside another: the layout checks of dialogs and frames.

#include "platform/win/wnd.h"

// A window's rectangle in the client coordinates of an ancestor.
inline CRect RectIn(CWnd* ancestor, CWnd* w)
{
    CRect r;
    w->GetWindowRect(&r);
    ancestor->ScreenToClient(&r);
    return r;
}
