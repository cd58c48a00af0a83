#pragma once
// The paint step of controls that draw themselves through CDC: on the device context that
// WM_PAINT's first parameter names (a picture asked of the control), else on the window.

#include "platform/win/dc.h"

namespace vistrel {

template <typename Paint> void PaintControl(CWnd& wnd, WPARAM wParam, Paint&& paint)
{
    if (CDC* target = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) {
        paint(*target);
    } else {
        CPaintDC dc(&wnd);
        paint(dc);
    }
}

} // namespace vistrel
