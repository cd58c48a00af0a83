#pragma once
// Icons: pictures compiled in as icon resources (a large image and a small one), loaded by id, drawn
// on device contexts with their transparency, shown by a window's frame (WM_SETICON) and by a static
// control of style SS_ICON.

#include "platform/base/pixel_buffer.h"
#include "platform/win/dc.h"
#include "platform/win/wnd.h"

#include <cstddef>

constexpr unsigned WM_ICONERASEBKGND = 0x0027;
constexpr unsigned WM_QUERYDRAGICON = 0x0037;
constexpr unsigned WM_GETICON = 0x007F;
constexpr unsigned WM_SETICON = 0x0080;
constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;
// A static control showing the icon its text names ("#128" or "128"); it takes the icon's size.
constexpr DWORD SS_ICON = 0x3;
constexpr DWORD SS_TYPEMASK = 0x1F;
constexpr unsigned STM_SETICON = 0x0170;
constexpr unsigned STM_GETICON = 0x0171;

// The picture dragged for a minimised window (CWnd::OnQueryDragIcon).
#define ON_WM_QUERYDRAGICON()                                                                                          \
    AFX_MSG_ENTRY(WM_QUERYDRAGICON, return reinterpret_cast<LRESULT>(self->OnQueryDragIcon());)

namespace vistrel {

// An icon resource: its large picture (32 x 32) and small picture (16 x 16), embedded picture names.
// Without a small picture the large one is scaled down.
struct IconResource {
    UINT id = 0;
    const char* picture = "";
    const char* smallPicture = "";
};

// Table registration, kept by pointer; later entries replace earlier ones of the same id. Pictures are
// decoded when the icon is first loaded.
void RegisterIconResources(const IconResource* table, size_t count);
template <size_t N> void RegisterIconResources(const IconResource (&table)[N])
{
    RegisterIconResources(table, N);
}

// A new icon of the two pictures (the caller destroys it with DestroyIcon); an empty small picture is
// made from the large one. Null when the large picture is empty.
HICON CreateIconFromPixels(const PixelBuffer& large, const PixelBuffer& small = {});
// Whether the handle is a live icon.
bool IsIcon(HICON icon);
// The icon's large or small picture; empty for no icon.
PixelBuffer IconPixels(HICON icon, bool small = false);
// The icons a window was given with WM_SETICON (null when none); a window that goes forgets them.
HICON WindowIcon(HWND window, bool big);
void ForgetWindowIcons(HWND window);
// WM_SETICON's default handling: the window keeps the icon (ICON_BIG or ICON_SMALL), the backend shows
// it, and the icon it replaces is returned.
LRESULT SetWindowIconMessage(CWnd* window, WPARAM which, HICON icon);

} // namespace vistrel

// The shared icon of an icon resource (the same handle on every load, never to be destroyed), or null
// when the id names no icon or its picture does not decode; hInstance is ignored.
HICON LoadIcon(void* hInstance, LPCTSTR lpIconName);
// Destroys an icon made by CreateIconFromPixels; shared icons stay. FALSE for no icon.
BOOL DestroyIcon(HICON hIcon);
// Draws the icon's large picture at its own size with its transparency, its upper-left corner at (x, y)
// in logical coordinates. FALSE without an icon or a context.
BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon);
