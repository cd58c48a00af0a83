#pragma once
// Cursors: the system's standard shapes and our own pictures with hot spots, and the caret.

#include "platform/base/pixel_buffer.h"
#include "platform/win/wnd.h"

inline LPCTSTR MAKEINTRESOURCE(int id)
{
    return reinterpret_cast<LPCTSTR>(static_cast<uintptr_t>(static_cast<WORD>(id)));
}
inline bool IS_INTRESOURCE(LPCTSTR p)
{
    return (reinterpret_cast<uintptr_t>(p) >> 16) == 0;
}

#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)

// What a cursor handle stands for.
struct HCURSOR__ {
    int systemId = 0; // 32512... for the standard shapes, 0 for a picture
    vistrel::PixelBuffer picture;
    POINT hotSpot{0, 0};
    int resourceId = 0;
};

// A standard cursor (hInstance null and an IDC_ name) or a registered cursor resource by id.
HCURSOR LoadCursor(void* hInstance, LPCTSTR lpCursorName);

namespace vistrel {
// Registers our own cursor picture under a resource id; the handle lives for the process.
HCURSOR RegisterCursorResource(int id, PixelBuffer picture, POINT hotSpot);
} // namespace vistrel

// The class library's wait cursor: shown while the object lives, the cursor before it put back at
// the end.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    HCURSOR m_previous;
};

// The caret of the focused window.
BOOL CreateCaret(CWnd* pWnd, int nWidth, int nHeight);
BOOL DestroyCaret();
BOOL SetCaretPos(int x, int y);
CPoint GetCaretPos();
BOOL ShowCaret(CWnd* pWnd);
BOOL HideCaret(CWnd* pWnd);
namespace vistrel {
struct CaretState {
    HWND owner = nullptr;
    CSize size;
    CPoint pos;
    int hideCount = 1; // created hidden, as on Windows
};
const CaretState& Caret();
} // namespace vistrel
