#pragma once
// The window layer's defaults for colour requests (WM_CTLCOLOR*), shared by the window procedure,
// the controls that paint themselves and the backends.

#include "platform/win/wnd.h"

namespace vistrel {

inline bool IsCtlColorMessage(UINT message)
{
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

// What DefWindowProc answers: the system's text colour and background (the window colour for edits
// and list boxes, the button face for the rest) set on the context, and the background's brush.
HBRUSH DefaultCtlColor(HDC hDC, UINT message);

// The colours a control is painted in, as its parent answers the colour request (message) for it.
struct ControlColors {
    COLORREF text = 0;
    COLORREF textBackground = 0;
    bool opaqueText = true; // OPAQUE background mode: text boxes take textBackground
    bool hasBrush = false;  // the background is filled with brush
    COLORREF brush = 0;
};
// Asks the control's parent, through a context of the control's own (font included); without a parent
// the defaults. The answer's brush is the one the parent keeps: only its colour is read.
ControlColors QueryControlColors(CWnd* control, UINT message);

} // namespace vistrel
